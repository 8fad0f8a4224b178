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
    const QString text = bytes.startsWith(bom) ? QString::fromUtf8(bytes.mid(3)) : Cp932::decode(bytes);
    IniFile ini;
    ini.m_lines = text.split(u'\n');
    for (QString &l : ini.m_lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    if (!ini.m_lines.isEmpty() && ini.m_lines.back().isEmpty())
        ini.m_lines.removeLast(); // the final line end
    return ini;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const QString &l : m_lines)
        text += l + QStringLiteral("\r\n");
    return Cp932::encode(text);
}

qsizetype IniFile::sectionStart(const QString &section) const
{
    QString name;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (isSectionHeader(m_lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype start) const
{
    qsizetype i = start;
    while (i < m_lines.size() && !isSectionHeader(m_lines[i]))
        ++i;
    return i;
}

qsizetype IniFile::keyLine(qsizetype start, qsizetype end, const QString &key) const
{
    for (qsizetype i = start; i < end; ++i) {
        if (keyOf(m_lines[i]).compare(key, Qt::CaseInsensitive) == 0)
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
    return readValue(m_lines[line]);
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + u'=' + writtenValue(value);
    qsizetype start = sectionStart(section);
    if (start < 0) {
        m_lines << u'[' + section + u']' << line;
        return;
    }
    const qsizetype end = sectionEnd(start);
    const qsizetype existing = keyLine(start, end, key);
    if (existing >= 0) {
        m_lines[existing] = line;
        return;
    }
    qsizetype at = end;
    while (at > start && m_lines[at - 1].trimmed().isEmpty())
        --at; // keep the blank line that separates sections after the new key
    m_lines.insert(at, line);
}
