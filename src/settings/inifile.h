#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// An INI document as Windows reads and writes it: sections in brackets,
// key=value lines, section and key names matched without regard to case,
// values trimmed and freed of one pair of enclosing quotes. Lines the program
// does not know (other keys, comments) are kept as they are on save.
class IniFile {
public:
    // Text in code page 932 with CR LF or LF line ends (a UTF-8 BOM is honoured).
    static IniFile fromBytes(const QByteArray &bytes);
    // Code page 932, CR LF line ends.
    QByteArray toBytes() const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    // Replaces the key's line where it stands, or adds it at the end of its
    // section (the section at the end of the file when it is new).
    void setValue(const QString &section, const QString &key, const QString &value);

private:
    qsizetype sectionStart(const QString &section) const; // line after the header, or -1
    qsizetype sectionEnd(qsizetype start) const;          // first line of the next section
    qsizetype keyLine(qsizetype start, qsizetype end, const QString &key) const;

    QStringList m_lines;
};
