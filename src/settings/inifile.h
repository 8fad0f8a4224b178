#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// An INI document as Windows reads and writes it: sections in brackets,
// key=value lines, section and key names matched without regard to case,
// values trimmed and freed of one pair of enclosing quotes. Lines the program
// does not change (other keys, comments, bytes that are no CP932) are written
// back byte for byte.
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
    struct Line {
        QString text;
        // The line as read, without its line end, while it is written back so.
        QByteArray raw;
        bool asRead = false;
    };

    qsizetype sectionStart(const QString &section) const; // line after the header, or -1
    qsizetype sectionEnd(qsizetype start) const;          // first line of the next section
    qsizetype keyLine(qsizetype start, qsizetype end, const QString &key) const;

    QList<Line> m_lines;
};
