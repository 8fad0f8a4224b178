#pragma once

#include "timing/passingdecision.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

// One stored `practice` row, as the standings need it.
struct StoredPassing {
    int uc = 0;
    QString tpid, uname, clas, clock, lapText, totalText;
    QString number; // tpno, empty when the rider had none
    QString period = QStringLiteral("0");
    qint64 passingMs = 0, totalMs = 0;
    int lapMs = 0, lap = 0, run = 1;
    bool lapStruckOut = false, periodStruckOut = false; // del, delpe
    std::array<QString, 4> runText;
    std::array<int, 4> runMs{}; // 2- to 5-lap times, negative while they hold a struck-out lap
};

struct LapBest {
    int lap = 0, ms = 0;
    QString text, clock;
};

struct RunBest {
    QString range = QStringLiteral("0"), text = QStringLiteral("0.000");
    int ms = 0;
};

struct PeriodResult {
    QString text, clock;
    qint64 totalMs = 0;
    int laps = 0;
};

// One rider's figures after the passings so far.
struct RiderStanding {
    qint64 firstMs = 0;
    QString firstClock;
    PeriodResult period;
    LapBest best;       // fastest counted lap
    LapBest struckBest; // fastest struck-out lap, shown only when no lap counts
    std::array<RunBest, 4> runs;
    StoredPassing last;     // the newest passing
    int sectionBest = 0;    // fastest counted lap of the current run
    bool runStruck = false; // the current run holds a struck-out lap

    // The best lap the standings show: a counted lap, else the fastest
    // struck-out one, else the first passing's placeholders.
    LapBest shownBest() const;
};

// The day's standings as a fold over its passings in `uc` order: live timing
// adds each passing it stores, a rebuild adds the stored rows one by one, so
// both reach the same figures. Counted laps are those not struck out of
// riders with a number; only they make bests.
class DayFold {
public:
    struct Participant {
        QString tpid, uname, clas;
        bool operator==(const Participant &) const = default;
    };

    // Returns true when the passing brings a new participant (transponder,
    // name and class) to the standings.
    bool add(const StoredPassing &p);

    const RiderStanding *rider(const QString &tpid) const;
    const QList<Participant> &participants() const { return m_participants; }
    int overallBestLap() const { return m_overallBestLap; }
    // Fastest counted n-lap time of the day, n = 2 ... 5; 0 = none.
    int overallBestRun(int n) const { return m_overallBestRuns[n - 2]; }
    int passings() const { return m_passings; }
    // Whether a rider with a number made a lap today, struck out since or
    // not: the day's first overall best is behind it.
    bool hadOverallBest() const { return m_numberedLaps > 0; }

    // What the next passing of the rider is judged against; none before the
    // rider's first passing.
    std::optional<PreviousPassing> previous(const QString &tpid) const;

private:
    QHash<QString, RiderStanding> m_riders;
    QList<Participant> m_participants;
    QSet<Participant> m_seen;
    int m_overallBestLap = 0;
    std::array<int, 4> m_overallBestRuns{};
    int m_passings = 0;
    int m_numberedLaps = 0;
};

// Gives every consecutive-lap time of one rider's passings (oldest first) the
// sign it must have — negative exactly while a struck-out lap lies inside it,
// however many that are — and its text, which never carries the sign.
void signRuns(QList<StoredPassing> &riderRows);

size_t qHash(const DayFold::Participant &p, size_t seed = 0);

// The row a decided passing is stored as.
StoredPassing storedPassing(const PassingDecision &d, const QString &tpid, const QString &uname, const QString &clas,
                            qint64 passingMs);
