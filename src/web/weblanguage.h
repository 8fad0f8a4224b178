#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The language of one phone's page and answers. The program's translator
// speaks only the program's language; a phone may ask for the other one, so
// the view looks texts up on its own: Japanese is the text of the code,
// English comes from the program's translation.
class WebLanguage {
    Q_DECLARE_TR_FUNCTIONS(WebLanguage)
public:
    // The language the program runs in: that of its installed translation.
    static QString ofProgram();

    // A phone's language: `asked` (the page's switch) when it is "ja" or
    // "en"; else the first of the two in its Accept-Language by preference
    // ("*" is the program's); else the program's.
    static QString choose(const QString &asked, const QByteArray &acceptLanguage, const QString &program);

    // `source` of `context`, a text marked with QT_TRANSLATE_NOOP, in the
    // language; the Japanese itself when no English is known.
    static QString translate(const QString &language, const char *context, const char *source);
};
