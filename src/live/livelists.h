#pragma once

#include "health/missedmarks.h"
#include "queries/displayqueries.h"
#include "queries/resultsselection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>

class TimingController;

// What the timing window's screens show of the running day: the lists of
// passings, rankings and riders, and the "通過漏れ?" marks. Read again after
// passings at most every kRefreshEveryMs (a burst shows together), and only
// the lists a screen has given a statement. A run without a window has none.
//
// Screens read the lists through const views; what a list shows is changed
// here (`show`, `reopen`, `showResults`), never by reaching into a query.
class LiveLists : public QObject {
    Q_OBJECT
public:
    enum class List {
        Passings,      // `Qtime`
        FastLaps,      // `Qtop`: the measurement screen's fast laps, the results screen's ranking
        Unregistered,  // `Qmi`
        Riders,        // `Qpuser`
        Participants,  // `Qprt`
        PeriodResults, // `Qperiod`
        BestLaps,      // `Qbest`
        RunRanking,    // `Qclap`
        RunBests,      // `QBClap`
    };
    static constexpr int kLists = 9;

    // Opens the unregistered and the rider list and reads the marks.
    explicit LiveLists(TimingController &controller, QObject *parent = nullptr);

    // The grids are re-opened at most this often; a burst shows together.
    static constexpr int kRefreshEveryMs = 100;
    // A refresh of the grids is waiting for its interval to end.
    bool refreshPending() const { return m_refreshLater.isActive(); }
    // The data changed under the lists (a maintenance tool wrote to the
    // tables): every open list is read again now, the rider lists and the
    // marks included.
    void rereadLists();
    // No refresh after the day's close.
    void stop() { m_refreshLater.stop(); }

    // A list as a grid shows it: its statement and its rows.
    const DisplayQuery &list(List l) const { return m_lists[index(l)]; }
    // The rows for a view to show and fetch from; the statement stays the lists'.
    QSqlQueryModel *rows(List l) { return m_lists[index(l)].model(); }
    // A screen shows `text` in a list. Throws DbError (the list keeps its rows).
    void show(List l, QueryText text);
    // Reads a list again as its statement stands. Throws DbError.
    void reopen(List l);
    // The results screen's lists for a selection (see ResultsLists::apply).
    void showResults(const ResultsSelection &s, unsigned which);

    // "無効処理" and "表示更新の一時停止" of the results screen.
    void setInvalidationMode(bool on) { m_invalidationMode = on; }
    void setDisplayPaused(bool on) { m_displayPaused = on; }
    bool invalidationMode() const { return m_invalidationMode; }
    bool displayPaused() const { return m_displayPaused; }

    // The laps of the day marked "通過漏れ?", as of the last refresh.
    const QSet<int> &missedPassings() const { return m_marks.marked(); }
    // Reads the marks of the whole day again (a lap was struck out or
    // restored, the limit changed). Throws DbError.
    void readMissedPassings();

Q_SIGNALS:
    // The lists were re-opened after passings.
    void displayRefreshed();
    // A transponder nobody owns passed; the unregistered list shows it.
    void unregisteredAdded(const QString &tpid);

private:
    static int index(List l) { return int(l); }
    DisplayQuery &query(List l) { return m_lists[index(l)]; }
    void reopenQuietly(List l);
    // The rider lists and the marks, a refusal kept quiet.
    void readQuietly();
    void requestRefresh();
    void refresh();

    TimingController &m_controller;
    std::array<DisplayQuery, kLists> m_lists;
    MissedMarks m_marks;
    bool m_invalidationMode = false;
    bool m_displayPaused = false;
    QString m_newUnregistered; // a transponder that passed since the last refresh
    QTimer m_refreshLater;     // the grids, once the refresh interval is over
    QElapsedTimer m_lastRefresh;
};
