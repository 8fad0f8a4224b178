#pragma once

#include "announce/announcementqueue.h"
#include "announce/spokenlanguage.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Settings;

enum class LapStatus { Ok, Min, Max };

// What the passing processor knows about one stored passing that the
// announcement needs.
struct AnnouncedPassing {
    LapStatus status = LapStatus::Max;
    int lap = 0;     // lap count after this passing, 0 on a lap-0 passing
    QString lapText; // 12-character time texts
    QString totalText;
    int run = 1;
    QString periodMark = QStringLiteral("0");
    QString reading;     // the rider's unamek
    QString englishName; // what the English voice says for him (englishName())
    QString number;      // the rider's tpno, empty when the rider has none
    bool sectionBest = false;
    bool personalBest = false;
    bool overallBest = false;
    bool personalRunBest = false;
    bool overallRunBest = false;
    QString runTimeText;        // the run time that set a personal run best
    QString overallRunTimeText; // the new overall best run time
};

struct Composition {
    QString text;
    QList<SoundRequest> sounds;    // raised whether or not the text is queued
    bool best = false;             // a best is said or played: the announcement is never dropped
    bool firstOverallBest = false; // the day's first overall best: said nothing, the day now has passings
};

// The text said for a passing, its pieces in a fixed order, and the sounds
// to play instead of spoken bests. totalInterval: say the total every that
// many laps (values below 1 never match). In English the same pieces are said
// in fixed English words; the words of the settings are the Japanese voice's.
Composition compose(const AnnouncedPassing &p, const Settings &s, int totalInterval, bool dayHasPassings,
                    SpokenLanguage language = SpokenLanguage::Japanese);

// What the English voice says for a rider: his English reading when he gave
// one, else his name in Latin letters; empty when neither can be read aloud.
QString englishName(const QString &name, const QString &englishReading);

// Said for a transponder nobody registered.
QString unregisteredText(const Settings &s, SpokenLanguage language);

// The phrases an announcement of this rider may open with: the name with its
// word after it, and the number (what compose() says first).
QStringList openingPhrases(const QString &reading, const QString &number, const Settings &s);
// The same for the English voice.
QStringList englishOpeningPhrases(const QString &englishName, const QString &number);
