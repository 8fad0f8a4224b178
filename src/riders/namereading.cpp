/*
 * Gets a name's reading from an external text analyser and turns it into half-width katakana. The
 * analyser gets the name on standard input and writes its trace to standard output. eachWord walks
 * the trace's text-analysis section; fromAnalysis joins the katakana readings and unreadIn
 * collects written words that hold letters but have no reading. ReadingSuggester runs one analyser
 * at a time in the background and answers through suggested; readingOf does the same while
 * blocking.
 */
#include "riders/namereading.h"

#include <QHash>
#include <QProcess>

namespace NameReading {

namespace {

const QHash<QChar, QString> &table()
{
    // Built once, on the first call, as a function-local static; each character of full maps to
    // the string at the same index in half, so ガ becomes two characters, ｶﾞ.
    static const QHash<QChar, QString> t = [] {
        // Full-width katakana, then the half-width form, in pairs of lines.
        const QString full =
            QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨ"
                           "ラリルレロワヲンァィゥェォッャュョーガギグゲゴザジズゼゾダヂヅデドバビブ"
                           "ベボパピプペポヴヮヰヱヵヶ・「」、。");
        const QStringList half{"ｱ",  "ｲ",  "ｳ",  "ｴ",  "ｵ",  "ｶ",  "ｷ",  "ｸ",  "ｹ",  "ｺ",  "ｻ",  "ｼ",  "ｽ",  "ｾ",
                               "ｿ",  "ﾀ",  "ﾁ",  "ﾂ",  "ﾃ",  "ﾄ",  "ﾅ",  "ﾆ",  "ﾇ",  "ﾈ",  "ﾉ",  "ﾊ",  "ﾋ",  "ﾌ",
                               "ﾍ",  "ﾎ",  "ﾏ",  "ﾐ",  "ﾑ",  "ﾒ",  "ﾓ",  "ﾔ",  "ﾕ",  "ﾖ",  "ﾗ",  "ﾘ",  "ﾙ",  "ﾚ",
                               "ﾛ",  "ﾜ",  "ｦ",  "ﾝ",  "ｧ",  "ｨ",  "ｩ",  "ｪ",  "ｫ",  "ｯ",  "ｬ",  "ｭ",  "ｮ",  "ｰ",
                               "ｶﾞ", "ｷﾞ", "ｸﾞ", "ｹﾞ", "ｺﾞ", "ｻﾞ", "ｼﾞ", "ｽﾞ", "ｾﾞ", "ｿﾞ", "ﾀﾞ", "ﾁﾞ", "ﾂﾞ", "ﾃﾞ",
                               "ﾄﾞ", "ﾊﾞ", "ﾋﾞ", "ﾌﾞ", "ﾍﾞ", "ﾎﾞ", "ﾊﾟ", "ﾋﾟ", "ﾌﾟ", "ﾍﾟ", "ﾎﾟ", "ｳﾞ", "ﾜ",  "ｲ",
                               "ｴ",  "ｶ",  "ｹ",  "･",  "｢",  "｣",  "､",  "｡"};
        QHash<QChar, QString> h;
        // The loop runs over full's length, so half must have at least as many entries.
        for (qsizetype i = 0; i < full.size(); ++i)
            h.insert(full.at(i), half.at(i));
        return h;
    }();
    return t;
}

bool isKatakana(QChar c)
{
    // The range 0x30A1–0x30FA leaves out the middle dot ・ (0x30FB) and needs ー (0x30FC) added
    // separately, so a word holding ・ does not count as a reading.
    return (c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA) || c == u'ー';
}

} // namespace

QString halfWidthKatakana(const QString &text)
{
    QString out;
    for (QChar c : text) {
        // Hiragana sits 0x60 below its katakana.
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
            c = QChar(c.unicode() + 0x60);
        const auto it = table().constFind(c);
        // Characters outside the table, such as kanji or Latin letters, are copied unchanged.
        out += it == table().constEnd() ? QString(c) : *it;
    }
    return out;
}

namespace {

// Each word of the trace's text analysis: what was written, and its reading.
template <typename Each> void eachWord(const QString &trace, Each each)
{
    // inside is set only by the exact section title; the next bracketed line after it ends the
    // walk, and blank lines are skipped. Field 8 is empty when a line has fewer than nine fields,
    // so such a word is passed with an empty reading.
    bool inside = false;
    for (const QString &line : trace.split(u'\n')) {
        const QString l = line.trimmed();
        if (l.startsWith(u'[')) {
            if (inside)
                break;
            inside = l == QStringLiteral("[Text analysis result]");
            continue;
        }
        if (!inside || l.isEmpty())
            continue;
        each(l.section(u',', 0, 0), l.section(u',', 8, 8));
    }
}

bool isReading(const QString &word)
{
    // An empty word is not a reading, nor is any word holding a character outside the katakana
    // test, such as punctuation.
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), isKatakana);
}

} // namespace

QString fromAnalysis(const QString &trace)
{
    QString reading;
    eachWord(trace, [&reading](const QString &, const QString &word) {
        if (isReading(word))
            reading += word;
    });
    return halfWidthKatakana(reading);
}

QString unreadIn(const QString &trace)
{
    QString unread;
    // Words with no letters (pauses, punctuation) are left out. isSurrogate is needed because a
    // character outside the BMP arrives as surrogate halves, which isLetter does not count as
    // letters.
    eachWord(trace, [&unread](const QString &written, const QString &word) {
        if (!isReading(word) &&
            std::any_of(written.begin(), written.end(), [](QChar c) { return c.isLetter() || c.isSurrogate(); }))
            unread += written;
    });
    return unread;
}

} // namespace NameReading

namespace {

QStringList arguments(const ReadingTool &tool)
{
    // The trace is read from the process's standard output, and the wave output is discarded.
    return {QStringLiteral("-x"),  tool.dictionary,
            QStringLiteral("-m"),  tool.voice,
            QStringLiteral("-ot"), QStringLiteral("/dev/stdout"),
            QStringLiteral("-ow"), QStringLiteral("/dev/null")};
}

} // namespace

ReadingSuggester::ReadingSuggester(ReadingTool tool, QObject *parent) : QObject(parent), m_tool(std::move(tool)) {}

ReadingSuggester::~ReadingSuggester()
{
    // Disconnecting first keeps the kill from running the finished handler on an object being
    // destroyed; the wait is capped at one second.
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void ReadingSuggester::suggest(const QString &name)
{
    // Any earlier request is cut off and its process deleted later, so only the latest name is
    // ever answered.
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
        m_process->deleteLater();
        m_process = nullptr;
    }
    // A blank name still cancels the earlier request, but starts nothing.
    if (name.trimmed().isEmpty())
        return;
    // Kept so the signal carries the name that was asked about, even if the caller's text has
    // changed since.
    m_name = name;
    m_process = new QProcess(this);
    QProcess *p = m_process;
    connect(p, &QProcess::finished, this, [this, p] {
        const QString trace = QString::fromUtf8(p->readAllStandardOutput());
        const QString reading = NameReading::fromAnalysis(trace);
        const QString unread = NameReading::unreadIn(trace);
        // m_process is cleared before the emit, so a slot that calls suggest again does not kill
        // this finished process.
        p->deleteLater();
        m_process = nullptr;
        if (!reading.isEmpty() || !unread.isEmpty())
            Q_EMIT suggested(m_name, reading, unread);
    });
    // No analyser installed: the operator types the reading, as before.
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
        // Only FailedToStart is handled here, because a process that never started emits no
        // finished; other errors are still followed by finished.
        if (e != QProcess::FailedToStart)
            return;
        p->deleteLater();
        m_process = nullptr;
    });
    p->start(m_tool.program, arguments(m_tool));
    // The name goes in as one UTF-8 line, and closing the write channel marks the end of the
    // input.
    p->write(name.toUtf8() + '\n');
    p->closeWriteChannel();
}

QString ReadingSuggester::readingOf(const ReadingTool &tool, const QString &name, int timeoutMs)
{
    QProcess p;
    p.start(tool.program, arguments(tool));
    // Each wait gets the whole timeout, so the call can block for up to twice timeoutMs. A timeout
    // returns empty, and QProcess's destructor ends a process still running.
    if (!p.waitForStarted(timeoutMs))
        return {};
    p.write(name.toUtf8() + '\n');
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs))
        return {};
    return NameReading::fromAnalysis(QString::fromUtf8(p.readAllStandardOutput()));
}
