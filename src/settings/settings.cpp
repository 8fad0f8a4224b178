/*
 * Maps Settings members to Lapdesk.ini keys and converts between them through IniFile. Two tables
 * hold member pointers and drive both reading and writing, so a new setting needs a member and one
 * table entry. Reading parses integers leniently, repairs the lap limits and splits Yomi. Writing
 * starts from the existing file's bytes so that other lines survive. save() adds an optional
 * backup and a durable replacement.
 */
#include "settings/settings.h"

#include "common/durablefile.h"
#include "settings/inifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

#include <variant>

namespace {

constexpr double kSecondsPerDay = 86400;

// One key: its section, its name as written, and the int or text member it fills, so one lambda
// can read or write any entry.
struct Key {
    const char *section;
    const char *name;
    std::variant<int Settings::*, QString Settings::*> member;
};

// The macros build the same Key from the stringified member name, so the key in the file is
// spelled like the member unless a Key is written out by hand.
#define INT_KEY(section, key)                                                                                          \
    Key                                                                                                                \
    {                                                                                                                  \
        section, #key, &Settings::key                                                                                  \
    }
#define TEXT_KEY(section, key)                                                                                         \
    Key                                                                                                                \
    {                                                                                                                  \
        section, #key, &Settings::key                                                                                  \
    }

// Every key in the order of the file; Yomi follows them.
const Key kKeys[] = {
    INT_KEY("Env", Pcom1),
    INT_KEY("Env", Speed),
    INT_KEY("Env", Vol),
    INT_KEY("Env", Short),
    INT_KEY("Env", Start),
    TEXT_KEY("Env", Mint),
    TEXT_KEY("Env", Maxt),
    INT_KEY("Env", Name),
    INT_KEY("Env", Syuu),
    INT_KEY("Env", Total),
    INT_KEY("Env", Num),
    INT_KEY("Env", Best),
    INT_KEY("Env", SBest),
    INT_KEY("Env", ABest),
    INT_KEY("Env", ALap),
    INT_KEY("Env", Pay),
    TEXT_KEY("Env", Keisyo),
    TEXT_KEY("Env", Wsbest),
    TEXT_KEY("Env", Wssbest),
    TEXT_KEY("Env", Wsabest),
    INT_KEY("Env", Speaker),
    INT_KEY("Env", Voicem),
    INT_KEY("Env", Voicew),
    INT_KEY("Env", Voiceint),
    INT_KEY("Env", Voicetype),
    TEXT_KEY("Env", DcID),
    TEXT_KEY("Env", Img1),
    TEXT_KEY("Env", Img2),
    TEXT_KEY("Env", Mitouroku),
    TEXT_KEY("Env", Periodsd),
    INT_KEY("Env", Times),
    INT_KEY("Env", Timems),
    TEXT_KEY("Env", Sound1),
    TEXT_KEY("Env", Sound2),
    TEXT_KEY("Env", Sound3),
    INT_KEY("Env", Sndchoice1),
    INT_KEY("Env", Sndchoice2),
    INT_KEY("Env", Sndchoice3),
    INT_KEY("Dppl", GDp2),
    INT_KEY("Dppl", GDp3),
    INT_KEY("Dppl", GDp4),
    INT_KEY("Dppl", GDp5),
    INT_KEY("Dppl", GDp6),
    INT_KEY("Dppl", GDp7),
    INT_KEY("Env", CEnd),
    INT_KEY("Env", Dbg7a),
    INT_KEY("Env", Dbg7b),
    INT_KEY("Env", Dbg7c),
    INT_KEY("Env", Dbg7d),
    INT_KEY("Env", Dbg7e),
    INT_KEY("Env", Dbg7f),
    INT_KEY("Env", Dbg7g),
    INT_KEY("Env", Dbg7h),
    INT_KEY("Env", Dbg7i),
    INT_KEY("Env", Dbg7j),
    INT_KEY("Env", ClPage),
    TEXT_KEY("Dppl", InfoText),
    INT_KEY("Dppl", Infosize),
    TEXT_KEY("Dppl", Infofont),
    INT_KEY("Dppl", Infocolor),
    INT_KEY("Dppl", Infobold),
    INT_KEY("Dppl", Infoita),
    INT_KEY("Env", PeriodTime),
    INT_KEY("Env", DelayTime),
    INT_KEY("Env", Clapbest),
    INT_KEY("Env", Sndchoiceclap),
    // The original writer spells this key "CLapsu"; keys match without regard to case.
    Key{"Env", "CLapsu", &Settings::Clapsu},
    TEXT_KEY("Env", Wsclap),
    INT_KEY("Env", Clapbestz),
    INT_KEY("Env", Sndchoiceclapz),
    TEXT_KEY("Env", Wsclapz),
    TEXT_KEY("Env", Soundclap),
    TEXT_KEY("Env", Soundclapz),
    INT_KEY("Env", NextDay),
    INT_KEY("Env", DayCheck),
    INT_KEY("Time", GPS),
};

// Keys of this program alone: written only once they leave their defaults, so
// a settings file that never had them is saved as it was.
const Key kOwnKeys[] = {
    INT_KEY("Kyte", BigScreen),    INT_KEY("Kyte", BigFull),   TEXT_KEY("Kyte", PortDevice),
    INT_KEY("Kyte", SpeechMaxLag), TEXT_KEY("Kyte", Language), INT_KEY("Web", WebOn),
    INT_KEY("Web", WebPort),       INT_KEY("Kyte", WeakHits),  INT_KEY("Kyte", WeakStrength),
};

#undef INT_KEY
#undef TEXT_KEY

const QString kEnv = QStringLiteral("Env");
const QString kYomi = QStringLiteral("Yomi");

// Integer reading of INI files: decimal or hexadecimal ("$1F", "0x1F"), with an
// optional sign; anything else gives the default.
int readInt(const QString &text, int fallback)
{
    // Group 1 is the sign, group 2 the decimal digits, and group 3 the hex digits after "$" or
    // "0x". For example, "-$1F" gives -31, while "1.5" or "" give the fallback.
    static const QRegularExpression form(QStringLiteral("^([+-]?)(?:(\\d+)|(?:\\$|0[xX])([0-9A-Fa-f]+))$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return fallback;
    bool ok = false;
    // Too many digits make toLongLong fail. The int range is checked after the sign is applied, so
    // "-2147483648" is kept and "2147483648" gives the fallback.
    const qint64 magnitude = m.capturedLength(2) ? m.captured(2).toLongLong(&ok) : m.captured(3).toLongLong(&ok, 16);
    const qint64 v = m.captured(1) == u'-' ? -magnitude : magnitude;
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return fallback;
    return int(v);
}

void replaceUnset(QString &value, const QString &replacement)
{
    if (value.isEmpty() || value == u'0')
        value = replacement;
}

// A value as a message quotes it: a line of the file may be any length, the
// message has to stay readable.
QString quotedValue(const QString &value)
{
    // A 30-character value shows its first 20 characters, an ellipsis and the count 30. When the
    // 20th character is a high surrogate the cut is made at 19, so a surrogate pair is not split.
    constexpr qsizetype kShown = 20;
    if (value.size() <= kShown)
        return value;
    const qsizetype cut = value.at(kShown - 1).isHighSurrogate() ? kShown - 1 : kShown;
    return QCoreApplication::translate("SettingsFile", "%1…（%2 文字）")
        .arg(value.left(cut), QString::number(value.size()));
}

} // namespace

QString Settings::infoTextShown() const
{
    // Only the untouched default text is translated; anything else is shown as stored.
    return InfoText == QString::fromUtf8(kInfoTextDefault) ? QCoreApplication::translate("Settings", kInfoTextDefault)
                                                           : InfoText;
}

bool Settings::sayTotalAtLap(int lap) const
{
    // Laps count from 1, and only an entry of exactly "1" says the total.
    return lap >= 1 && lap <= Yomi.size() && Yomi[lap - 1] == u'1';
}

namespace SettingsFile {

QStringList parseYomi(const QString &text)
{
    QStringList entries;
    QString rest = text;
    // The result always has kYomiEntries entries, because once no comma is left the rest is
    // repeated. For example, "1,0," gives "1", then "0", then "" for the remaining 98 laps.
    for (int i = 0; i < Settings::kYomiEntries; ++i) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma < 0) {
            entries << rest;
        } else {
            entries << rest.left(comma);
            rest = rest.mid(comma + 1);
        }
    }
    return entries;
}

QString yomiText(const QStringList &entries)
{
    QString text;
    // Missing entries become "1", and entries past 100 are dropped. The trailing comma is never
    // read back, because parseYomi stops after 100 entries.
    for (int i = 0; i < Settings::kYomiEntries; ++i)
        text += entries.value(i, QStringLiteral("1")) + u',';
    return text;
}

bool isUsableLapLimit(const QString &seconds)
{
    bool ok = false;
    const double v = seconds.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && v > 0 && v <= kSecondsPerDay;
}

Settings fromBytes(const QByteArray &bytes, QStringList *problems)
{
    const IniFile ini = IniFile::fromBytes(bytes);
    Settings s;
    // An absent key keeps the default. An unreadable integer also keeps it, because the current
    // value is passed as readInt's fallback.
    const auto read = [&ini, &s](const Key &k) {
        const std::optional<QString> v = ini.value(QLatin1String(k.section), QLatin1String(k.name));
        if (!v)
            return;
        if (auto intMember = std::get_if<int Settings::*>(&k.member))
            s.*(*intMember) = readInt(*v, s.*(*intMember));
        else
            s.*std::get<QString Settings::*>(k.member) = *v;
    };
    for (const Key &k : kKeys)
        read(k);
    for (const Key &k : kOwnKeys)
        read(k);
    // These run before the usability check, so an empty or "0" limit becomes the default without a
    // problem line.
    replaceUnset(s.Mint, QStringLiteral("5"));
    replaceUnset(s.Maxt, QStringLiteral("15"));
    const auto keepUsable = [problems](QString &value, const char *why, const QString &fallback) {
        if (isUsableLapLimit(value))
            return;
        if (problems)
            *problems << QCoreApplication::translate("SettingsFile", why).arg(quotedValue(value), fallback);
        value = fallback;
    };
    keepUsable(s.Mint,
               QT_TRANSLATE_NOOP("SettingsFile",
                                 "設定ファイルの最小ラップ (Mint) の値「%1」は使えないため、%2 秒にしました。"),
               QStringLiteral("5"));
    keepUsable(s.Maxt,
               QT_TRANSLATE_NOOP("SettingsFile",
                                 "設定ファイルの最大ラップ (Maxt) の値「%1」は使えないため、%2 秒にしました。"),
               QStringLiteral("15"));
    // Without a Yomi key, the default list is written as text and parsed again, which gives 100
    // entries of "1".
    s.Yomi = parseYomi(ini.value(kEnv, kYomi).value_or(yomiText(s.Yomi)));
    return s;
}

Settings load(const QString &path, QStringList *problems)
{
    QFile f(path);
    // A missing or unreadable file gives plain defaults and no problem line.
    if (!f.open(QIODevice::ReadOnly))
        return Settings();
    return fromBytes(f.readAll(), problems);
}

QByteArray toBytes(const Settings &s, const QByteArray &existing)
{
    IniFile ini = IniFile::fromBytes(existing);
    const auto text = [](const Settings &from, const Key &k) {
        return std::visit(
            [&from](auto member) {
                if constexpr (std::is_same_v<decltype(member), int Settings::*>)
                    return QString::number(from.*member);
                else
                    return from.*member;
            },
            k.member);
    };
    // Keys a file lacks are appended at the end of their section in table order, and a missing
    // section goes at the end of the file.
    for (const Key &k : kKeys)
        ini.setValue(QLatin1String(k.section), QLatin1String(k.name), text(s, k));
    for (const Key &k : kOwnKeys) {
        const QString value = text(s, k);
        // An own key that is already present is still written at its default, so an old value in
        // the file does not outlive a reset.
        if (value != text(Settings(), k) || ini.value(QLatin1String(k.section), QLatin1String(k.name)))
            ini.setValue(QLatin1String(k.section), QLatin1String(k.name), value);
    }
    ini.setValue(kEnv, kYomi, yomiText(s.Yomi));
    return ini.toBytes();
}

QString save(const Settings &settings, const QString &path, bool keepPrevious)
{
    // It lives in the data folder, whose files are the user's alone.
    constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QByteArray existing;
    QFile f(path);
    if (f.exists()) {
        // Never replace a file we could not read: its other lines would be lost.
        if (!f.open(QIODevice::ReadOnly))
            return f.errorString();
        existing = f.readAll();
        f.close();
        // The backup comes first; if it cannot be written, the settings file is not replaced.
        if (keepPrevious) {
            if (const QString why = writeFileDurably(path + QStringLiteral(".bak"), existing, kOwnerOnly);
                !why.isEmpty())
                return why;
        }
    }
    return writeFileDurably(path, toBytes(settings, existing), kOwnerOnly);
}

} // namespace SettingsFile
