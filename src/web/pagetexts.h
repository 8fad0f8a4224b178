#pragma once

#include <QByteArray>
#include <QString>

// The words of the phone page, which holds none of its own: /api/texts
// gives them in the phone's language, once per page load, so the live
// messages carry data alone.
class PageTexts {
public:
    // {"lang": "en", "languages": {"ja": "日本語", "en": "English"},
    //  "texts": {"title": "Live timing", ...}}; each language's made once.
    static QByteArray json(const QString &language);
};
