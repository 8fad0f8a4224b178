#pragma once

// Finds the Japanese texts written in a source file, and whether each goes
// through the translation system, so that none reaches the user untranslated.
#include <QList>
#include <QString>

struct FoundText {
    int line = 0;
    QString text; // as written between the quotes (or the whole line of a page file)
    bool translatable = false;
};

// True for a character of Japanese script (kana, kanji, full- and half-width forms).
bool isJapanese(QChar c);

// The Japanese string literals of C++ source, comments left out. A literal is
// translatable when it is the text of tr(), QT_TR_NOOP(), translate(context, ...)
// or QT_TRANSLATE_NOOP(context, ...), alone or as part of adjacent literals.
QList<FoundText> japaneseLiterals(const QString &cpp);

// Every line of a page file (HTML, script) with Japanese on it: a page takes
// its words from the program, so any is untranslatable.
QList<FoundText> japaneseLines(const QString &page);
