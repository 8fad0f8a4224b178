#pragma once

#include <QString>
#include <QTime>

// What a start of the running day found in the day's journal: whether the
// run before it died, and what was brought back. Staff see it on the status
// area and the service's log.
struct StartReport {
    bool abnormalEnd = false;
    QTime lastRunEnded; // the last thing the run that died wrote
    QTime startedAt;
    int recovered = 0; // passings the journal held and the day lacked
    int rederived = 0; // stored passings timed again behind them
    QString healError; // the day could not be healed: why

    // Empty when there is nothing to say.
    QString text() const;
};
