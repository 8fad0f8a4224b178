#include "settings/inifile.h"

#include "common/cp932.h"

namespace {

bool isSectionHeader(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.contains(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.indexOf(u']') - 1).trimmed();
    return true;
}

QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

QString readValue(const QString &line)
{
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// The text to write so that readValue() gives back exactly `value`.
QString writtenValue(QString value)
{
    // A line cannot hold a line break.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    const bool needsQuotes =
        value != value.trimmed() || (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front());
    return needsQuotes ? u'"' + value + u'"' : value;
}

} // namespace

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    const bool utf8 = bytes.startsWith(bom);
    // CR and LF are never the second byte of a CP932 character, so lines can
    // be cut before decoding.
    QList<QByteArray> raws = (utf8 ? bytes.mid(bom.size()) : bytes).split('\n');
    if (!raws.isEmpty() && raws.back().isEmpty())
        raws.removeLast(); // the final line end
    IniFile ini;
    ini.m_lines.reserve(raws.size());
    for (QByteArray &raw : raws) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString text = utf8 ? QString::fromUtf8(raw) : Cp932::decode(raw);
        // A UTF-8 file is written back in CP932, so its lines cannot be kept as bytes.
        ini.m_lines.append({text, raw, !utf8});
    }
    return ini;
}

QByteArray IniFile::toBytes() const
{
    QByteArray out;
    for (const Line &l : m_lines)
        out += (l.asRead ? l.raw : Cp932::encode(l.text)) + "\r\n";
    return out;
}

qsizetype IniFile::sectionStart(const QString &section) const
{
    QString name;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (isSectionHeader(m_lines[i].text, &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype start) const
{
    qsizetype i = start;
    while (i < m_lines.size() && !isSectionHeader(m_lines[i].text))
        ++i;
    return i;
}

qsizetype IniFile::keyLine(qsizetype start, qsizetype end, const QString &key) const
{
    for (qsizetype i = start; i < end; ++i) {
        if (keyOf(m_lines[i].text).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype start = sectionStart(section);
    if (start < 0)
        return std::nullopt;
    const qsizetype line = keyLine(start, sectionEnd(start), key);
    if (line < 0)
        return std::nullopt;
    return readValue(m_lines[line].text);
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const Line line{key + u'=' + writtenValue(value), {}, false};
    qsizetype start = sectionStart(section);
    if (start < 0) {
        m_lines << Line{u'[' + section + u']', {}, false} << line;
        return;
    }
    const qsizetype end = sectionEnd(start);
    const qsizetype existing = keyLine(start, end, key);
    if (existing >= 0) {
        // Unchanged, it keeps its bytes (and its spelling of the key).
        if (!m_lines[existing].asRead || readValue(m_lines[existing].text) != value)
            m_lines[existing] = line;
        return;
    }
    qsizetype at = end;
    while (at > start && m_lines[at - 1].text.trimmed().isEmpty())
        --at; // keep the blank line that separates sections after the new key
    m_lines.insert(at, line);
}
