/*
 * Finds Japanese text in C++ source and in plain pages. japaneseLiterals walks the source
 * character by character, skips comments and reports each string literal holding Japanese
 * characters with its starting line and whether a Qt translation call opens it. Meanwhile it
 * builds a copy without comments and with every literal shrunk to "S", which opensTranslation
 * matches with regular expressions. japaneseLines does the same per line.
 */
#include "literalscan.h"

#include <QRegularExpression>

namespace {

bool hasJapanese(const QString &s)
{
    return std::any_of(s.cbegin(), s.cend(), isJapanese);
}

// Whether the code before a literal (comments out, other literals as "S")
// opens a translated text.
bool opensTranslation(const QString &before)
{
    // Trailing "S" pieces are stripped so the call before the first of several concatenated
    // literals is found.
    static const QRegularExpression adjacent(QStringLiteral("\\s*\"S\"\\s*$"));
    // A literal matches as first or second argument of tr and its no-op macros, or as the argument
    // after the context of translate and its macros; only the last 200 characters are examined.
    static const QRegularExpression call(
        QStringLiteral("(\\b(tr|QT_TR_NOOP|QT_TR_N_NOOP)\\s*\\(\\s*(\"S\"\\s*,\\s*)?"
                       "|\\b(translate|QT_TRANSLATE_NOOP|QT_TRANSLATE_N_NOOP)\\s*\\(\\s*\"S\"\\s*,\\s*)$"));
    QString code = before;
    // "a" "b": the text is the pieces together; what opens it stands before the first.
    for (auto m = adjacent.match(code); m.hasMatch(); m = adjacent.match(code))
        code.truncate(m.capturedStart());
    return call.match(code.right(200)).hasMatch();
}

} // namespace

bool isJapanese(QChar c)
{
    // Covers CJK punctuation, hiragana and katakana, katakana extensions, CJK ideographs from
    // extension A through the unified block, and halfwidth and fullwidth forms.
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0x3400 && u <= 0x9FFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

QList<FoundText> japaneseLiterals(const QString &cpp)
{
    QList<FoundText> found;
    QString code; // the source without comments, each literal as "S"
    int line = 1;
    const qsizetype n = cpp.size();
    auto at = [&](qsizetype i) { return i < n ? cpp.at(i) : QChar(); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = cpp.at(i);
        if (c == u'/' && at(i + 1) == u'/') {
            while (i < n && cpp.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && at(i + 1) == u'*') {
            const qsizetype end = cpp.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            // An unclosed block comment runs to the end; its newlines still count toward line
            // numbers.
            line += int(QStringView(cpp).mid(i, stop - i).count(u'\n'));
            i = stop;
        } else if (c == u'"' || (c == u'R' && at(i + 1) == u'"')) {
            const int startLine = line;
            QString text;
            if (c == u'R') {
                const qsizetype open = cpp.indexOf(u'(', i + 2);
                // The raw-string delimiter sits between R" and the parenthesis; the literal ends
                // at ) plus delimiter plus quote.
                const QString close = u')' + cpp.mid(i + 2, open - i - 2) + u'"';
                const qsizetype end = cpp.indexOf(close, open);
                const qsizetype stop = end < 0 ? n : end + close.size();
                text = cpp.mid(open + 1, (end < 0 ? n : end) - open - 1);
                line += int(text.count(u'\n'));
                i = stop;
            } else {
                qsizetype j = i + 1;
                // A backslash skips the next character, so escaped quotes do not end the literal;
                // a newline ends an unclosed one.
                while (j < n && cpp.at(j) != u'"' && cpp.at(j) != u'\n')
                    j += cpp.at(j) == u'\\' ? 2 : 1;
                text = cpp.mid(i + 1, j - i - 1);
                i = j + 1;
            }
            if (hasJapanese(text))
                found.append({startLine, text, opensTranslation(code)});
            code += QStringLiteral("\"S\"");
        } else if (c == u'\'' && !(i > 0 && cpp.at(i - 1).isLetterOrNumber())) {
            qsizetype j = i + 1;
            while (j < n && cpp.at(j) != u'\'' && cpp.at(j) != u'\n')
                j += cpp.at(j) == u'\\' ? 2 : 1;
            code += QStringLiteral("' '");
            i = j + 1;
        } else {
            if (c == u'\n')
                ++line;
            code += c;
            ++i;
        }
    }
    return found;
}

QList<FoundText> japaneseLines(const QString &page)
{
    QList<FoundText> found;
    const QStringList lines = page.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (hasJapanese(lines.at(i)))
            found.append({i + 1, lines.at(i).trimmed(), false});
    return found;
}
