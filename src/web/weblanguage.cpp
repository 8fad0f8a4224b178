/*
 * Picks the language of a web reply and renders messages in it. `choose` takes an explicitly asked
 * known language first, then the Accept-Language entries by weight, then the program's own
 * language. `translate` looks English texts up in a translator loaded once, and otherwise returns
 * the source text.
 */
#include "web/weblanguage.h"

#include "settings/language.h"

#include <QList>
#include <QTranslator>

#include <algorithm>
#include <cstdio>

namespace {

const QTranslator &english()
{
    // Loaded on first use and kept for the process. A failed load still returns the translator,
    // whose empty answers make `translate` fall back to the source text.
    static const QTranslator *const loaded = [] {
        auto *t = new QTranslator;
        if (!t->load(QStringLiteral(":/i18n/kyte_en.qm")))
            std::fputs("kyte-practice: the live view has no English texts in this build; Japanese is used.\n", stderr);
        return t;
    }();
    return *loaded;
}

// The language of one entry of Accept-Language ("en-GB", "ja", "*"); empty
// for any other.
QString languageOf(const QByteArray &tag, const QString &program)
{
    if (tag == "*")
        return program;
    const qsizetype dash = tag.indexOf('-');
    // Only the primary subtag counts, lowercased: "en-GB" and "EN" both give "en".
    const QString primary = QString::fromLatin1(dash < 0 ? tag : tag.left(dash)).toLower();
    return Language::isKnown(primary) ? primary : QString();
}

} // namespace

QString WebLanguage::ofProgram()
{
    // The English translation says "en" here; without one the program speaks
    // Japanese.
    const QString code = tr("ja", "the code of the language of this translation");
    return Language::isKnown(code) ? code : QString::fromLatin1(Language::kJapanese);
}

QString WebLanguage::choose(const QString &asked, const QByteArray &acceptLanguage, const QString &program)
{
    if (Language::isKnown(asked))
        return asked;
    struct Entry {
        QByteArray tag;
        double q = 1;
    };
    QList<Entry> entries;
    for (const QByteArray &part : acceptLanguage.split(',')) {
        const QList<QByteArray> fields = part.split(';');
        Entry e{fields.first().trimmed(), 1};
        bool valid = !e.tag.isEmpty();
        for (qsizetype i = 1; i < fields.size() && valid; ++i) {
            const QByteArray param = fields.at(i).trimmed();
            // An unreadable weight sets `valid` to false, which drops the entry.
            if (param.startsWith("q=") || param.startsWith("Q="))
                e.q = param.mid(2).toDouble(&valid);
        }
        // q=0 is "not this one"; a weight that is no weight counts as none.
        if (valid && e.q > 0 && e.q <= 1)
            entries << e;
    }
    // The stable sort keeps header order among equal weights. For "fr, ja, en;q=0.8", the order is
    // fr, ja, en; "fr" is unknown, so "ja" wins.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.q > b.q; });
    for (const Entry &e : std::as_const(entries))
        if (const QString language = languageOf(e.tag, program); !language.isEmpty())
            return language;
    return program;
}

QString WebLanguage::translate(const QString &language, const char *context, const char *source)
{
    // Only English is looked up; any other language, or a message without a translation, gets the
    // source text.
    if (language == QLatin1String(Language::kEnglish))
        if (const QString text = english().translate(context, source); !text.isEmpty())
            return text;
    return QString::fromUtf8(source);
}
