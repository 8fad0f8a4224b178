#pragma once

#include "announce/composition.h"
#include "db/sql.h"
#include "timing/timingstate.h"

#include <QSqlDatabase>
#include <QString>

class AnnouncementQueue;
struct Settings;

// What became of one passing.
struct PassingResult {
    enum class Kind { NotCounted, Unregistered, First, Lap, Restart };
    Kind kind = Kind::NotCounted;
    QString tpid;
    int uc = 0;          // of the stored row, 0 when nothing was stored
    bool queued = false; // a text went to the announcement queue
    QString text;        // the composed text, queued or not
};

// `ambdataset` for one decoded passing: finds the rider, classifies the
// passing against the lap limits, stores its row in `practice` with lap,
// total, run, bests, consecutive times and period mark, keeps the rider's
// `sanka` row current and hands the announcement over.
//
// Everything one passing writes is one transaction, and the in-memory state,
// the sound requests and the queued text change only after it committed: a
// passing that throws DbError has changed nothing and can be processed again.
class PassingProcessor {
public:
    PassingProcessor(QSqlDatabase db, const Settings &settings, TimingState &state, AnnouncementQueue &queue);

    PassingResult process(const QString &tpid, qint64 passingMs);

private:
    struct Rider;
    struct Previous;

    PassingResult unregistered(const QString &tpid);
    bool lookUpPrevious(const QString &tpid, Previous &out) const;

    QSqlDatabase m_db;
    mutable PreparedStatements m_sql;
    const Settings &m_settings;
    TimingState &m_state;
    AnnouncementQueue &m_queue;
};
