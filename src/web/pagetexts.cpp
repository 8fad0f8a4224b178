/*
 * Builds the JSON that the phone page fetches for its words. Each key of kTexts is paired with its
 * Japanese source, translated into the requested language. The language code and each language's
 * own name are added alongside. json() builds the two documents once and then only hands them out.
 */
#include "web/pagetexts.h"

#include "settings/language.h"
#include "web/weblanguage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// This is the same context the QT_TRANSLATE_NOOP marks below use, and translations are looked up
// under it.
constexpr char kContext[] = "PageTexts";

// The page's keys and their Japanese; "%1" and "%2" are filled in by the
// page.
struct PageText {
    const char *key;
    const char *source;
};

// QT_TRANSLATE_NOOP only marks each text for extraction and leaves the Japanese as it is; the
// translation itself happens in make().
constexpr PageText kTexts[] = {
    {"title", QT_TRANSLATE_NOOP("PageTexts", "ライブ計測")},
    {"tabLive", QT_TRANSLATE_NOOP("PageTexts", "通過")},
    {"tabRanking", QT_TRANSLATE_NOOP("PageTexts", "ランキング")},
    {"tabMine", QT_TRANSLATE_NOOP("PageTexts", "自分のラップ")},
    {"kindLap", QT_TRANSLATE_NOOP("PageTexts", "ラップタイム")},
    {"kindPeriod", QT_TRANSLATE_NOOP("PageTexts", "ピリオド")},
    {"kindRun", QT_TRANSLATE_NOOP("PageTexts", "%1連続")},
    {"classPlaceholder", QT_TRANSLATE_NOOP("PageTexts", "クラス (空欄で全表示)")},
    {"ranking", QT_TRANSLATE_NOOP("PageTexts", "ランキング")},
    {"bests", QT_TRANSLATE_NOOP("PageTexts", "ベスト")},
    {"pickRider", QT_TRANSLATE_NOOP("PageTexts", "ライダーを選ぶ")},
    {"tpidPlaceholder", QT_TRANSLATE_NOOP("PageTexts", "トランスポンダー番号")},
    {"passwordPlaceholder", QT_TRANSLATE_NOOP("PageTexts", "パスワード (設定した人のみ)")},
    {"show", QT_TRANSLATE_NOOP("PageTexts", "表示")},
    {"timing", QT_TRANSLATE_NOOP("PageTexts", "%1 ・計測中")},
    {"waitingForDecoder", QT_TRANSLATE_NOOP("PageTexts", "%1 ・デコーダー待ち")},
    {"offline", QT_TRANSLATE_NOOP("PageTexts", "接続できません")},
    {"average", QT_TRANSLATE_NOOP("PageTexts", "平均 %1")},
    {"error", QT_TRANSLATE_NOOP("PageTexts", "エラー")},
    {"missed", QT_TRANSLATE_NOOP("PageTexts", "通過漏れ?")},
    {"bestLapPlace", QT_TRANSLATE_NOOP("PageTexts", "ベストラップ %1位 / %2人")},
    {"periodPlace", QT_TRANSLATE_NOOP("PageTexts", "ピリオド %1位 / %2人")},
    {"languageSwitch", QT_TRANSLATE_NOOP("PageTexts", "言語")},
};

QByteArray make(const QString &language)
{
    QJsonObject texts;
    for (const PageText &t : kTexts)
        texts.insert(QLatin1String(t.key), WebLanguage::translate(language, kContext, t.source));
    // Each language by its own name, whichever the page speaks.
    const QJsonObject languages{{QLatin1String(Language::kJapanese), QStringLiteral("日本語")},
                                {QLatin1String(Language::kEnglish), QStringLiteral("English")}};
    // lang repeats the language the texts were made in.
    return QJsonDocument(QJsonObject{{QStringLiteral("lang"), language},
                                     {QStringLiteral("languages"), languages},
                                     {QStringLiteral("texts"), texts}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray PageTexts::json(const QString &language)
{
    // These are function-local statics, built once on the first call and reused afterwards, so a
    // translation loaded later does not change them.
    static const QByteArray japanese = make(QLatin1String(Language::kJapanese));
    static const QByteArray english = make(QLatin1String(Language::kEnglish));
    // Only the exact English code selects English; any other code, including an empty or unknown
    // one, gets Japanese.
    return language == QLatin1String(Language::kEnglish) ? english : japanese;
}
