#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The program-wide setting variables, named after their keys in Lapdesk.ini.
// The member initialisers are the defaults of a missing file or key.
// The pages change them in place; the launcher writes the file within a
// second of a change (SettingsAutosave) and again when it closes, and a run
// without a window writes it when it stops.
struct Settings {
    // [Env]
    int Pcom1 = 0; // port index; the port number is Pcom1 + 1
    int Speed = 5;
    int Vol = 5;
    int Short = 5;
    int Start = 5;
    QString Mint = QStringLiteral("5");  // seconds, decimals allowed
    QString Maxt = QStringLiteral("15"); // whole seconds
    int Name = 0;
    int Syuu = 0;
    int Total = 0;
    int Num = 0;
    int Best = 0;
    int SBest = 0;
    int ABest = 0;
    int ALap = 0;
    int Pay = 0; // 0: members (riders who paid) only; see membersOnly()
    QString Keisyo = QStringLiteral("選手");
    QString Wsbest = QStringLiteral("ﾍﾞｽﾄ。");
    QString Wssbest = QStringLiteral("ﾍﾞｽ。");
    QString Wsabest = QStringLiteral("ﾍﾞｽﾄﾗｯﾌﾟ,ｵﾌﾞｵｰﾙ。");
    int Speaker = 0;
    int Voicem = 5;
    int Voicew = 5;
    int Voiceint = 5;
    int Voicetype = 5;
    QString DcID;
    QString Img1;
    QString Img2;
    QString Mitouroku = QStringLiteral("未登録のトランスポンダーです。");
    QString Periodsd = QStringLiteral("ピリオド計測終了です。");
    int Times = 0;
    int Timems = 0;
    QString Sound1;
    QString Sound2;
    QString Sound3;
    int Sndchoice1 = 0;
    int Sndchoice2 = 0;
    int Sndchoice3 = 0;
    int CEnd = 0;
    int Dbg7a = 16645629;
    int Dbg7b = 7878200;
    int Dbg7c = 1507058;
    int Dbg7d = 7878200;
    int Dbg7e = 1791;
    int Dbg7f = 16645629;
    int Dbg7g = 16645629;
    int Dbg7h = 9211020;
    int Dbg7i = 1791;
    int Dbg7j = 15244797;
    int ClPage = 16645629;
    int PeriodTime = 300;
    int DelayTime = 0;
    int Clapbest = 0;
    int Sndchoiceclap = 0;
    int Clapsu = 3;
    QString Wsclap = QStringLiteral("連続ラップ個人ベスト");
    int Clapbestz = 0;
    int Sndchoiceclapz = 0;
    QString Wsclapz = QStringLiteral("連続ラップベスト");
    QString Soundclap;
    QString Soundclapz;
    int NextDay = 0;
    int DayCheck = 10;

    // [Dppl]
    int GDp2 = 0;
    int GDp3 = 0;
    int GDp4 = 0;
    int GDp5 = 0;
    int GDp6 = 0;
    int GDp7 = 0;
    // Written to the file as it is in every language; infoTextShown() is
    // what the page shows.
    static constexpr char kInfoTextDefault[] =
        QT_TRANSLATE_NOOP("Settings", "この部分は自由に書き換えが出来ます。文字上を右クリックしてください。");
    QString InfoText = QString::fromUtf8(kInfoTextDefault);
    int Infosize = 0;
    QString Infofont = QStringLiteral("ＭＳ Ｐゴシック");
    int Infocolor = 8404992; // 0x804000
    int Infobold = 0;
    int Infoita = 0;

    // [Time]
    int GPS = 0;

    // [Kyte] the riders' display: screen number (-1: another screen than the
    // timing window's) and 1 when it fills its screen.
    int BigScreen = -1;
    int BigFull = 0;
    // [Kyte] the decoder's adapter by its stable /dev/serial/by-id name, chosen
    // on "管理１"; empty: the port number `Pcom1`.
    QString PortDevice;
    // [Kyte] seconds an announcement may wait for the voice before it is
    // dropped (bests never are); 0: never dropped.
    int SpeechMaxLag = 10;
    // [Kyte] a transponder heard fewer times or weaker than this (the median
    // of its last passings) is marked weak. Decoders put their loop's noise at
    // 0 to 30, a sound transponder well above 40 and at tens of hits.
    int WeakHits = 5;
    int WeakStrength = 40;
    // [Kyte] the program's language, "ja" or "en" (see settings/language.h).
    QString Language = QStringLiteral("ja");

    // [Web] the live view for riders' phones on the LAN: 1 when it is served
    // while timing runs, and on which port.
    int WebOn = 0;
    int WebPort = 8080;

    // Per lap count 1 ... 100: "1" = say the total time at that lap.
    QStringList Yomi = QStringList(kYomiEntries, QStringLiteral("1"));

    static constexpr int kYomiEntries = 100;

    bool sayTotalAtLap(int lap) const;
    // The info text, the default one in the program's language.
    QString infoTextShown() const;

    bool operator==(const Settings &) const = default;

    // "会員のみ": riders who have not paid are neither listed nor counted.
    bool membersOnly() const { return Pay == 0; }
};

// Reading and writing DATA_DIR/Lapdesk.ini.
namespace SettingsFile {

inline constexpr char kFileName[] = "Lapdesk.ini";

// A missing file or key gives the default; an integer key whose text is not a
// number gives its default; an empty or "0" Mint/Maxt gives "5"/"15". A lap
// limit that is no usable number of seconds (negative, huge, "nan") gives its
// default too, and `problems` gets a line saying so.
Settings load(const QString &path, QStringList *problems = nullptr);
Settings fromBytes(const QByteArray &bytes, QStringList *problems = nullptr);

// Whether a lap limit's text is a number of seconds timing can use:
// more than 0 and at most a day.
bool isUsableLapLimit(const QString &seconds);

// Writes every variable under its key, keeping the lines of the file that are
// not ours. All or nothing: a power cut leaves the old file or the new one.
// With `keepPrevious` the file as it was is first kept beside it as
// "Lapdesk.ini.bak" (the launcher does so at its first save of a run).
// Returns an empty string on success, else the reason in words.
QString save(const Settings &settings, const QString &path, bool keepPrevious = false);
QByteArray toBytes(const Settings &settings, const QByteArray &existing = {});

// The Yomi text: split by the first "," of the rest, so a shorter list
// repeats its last value for the remaining laps; written as 100 entries, each
// followed by ",".
QStringList parseYomi(const QString &text);
QString yomiText(const QStringList &entries);

} // namespace SettingsFile
