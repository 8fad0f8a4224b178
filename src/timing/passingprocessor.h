#pragma once

#include "db/sql.h"
#include "riders/riderregistry.h"
#include "timing/passingdecision.h"
#include "timing/timingstate.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

class AnnouncementQueue;
struct Settings;

// What became of one passing.
struct PassingResult {
    using Kind = PassingKind;
    Kind kind = Kind::NotCounted;
    QString tpid;
    int uc = 0;          // of the stored row, 0 when nothing was stored
    bool queued = false; // a text went to the announcement queue
    QString text;        // the composed text, queued or not
};

// `ambdataset` for one decoded passing: reads the rider and the previous
// passing, lets decidePassing() rule on it, stores its row in `practice`,
// keeps the rider's `sanka` row current and hands the announcement over.
//
// Everything one passing writes is one transaction, and the in-memory state,
// the sound requests and the queued text change only after it committed: a
// passing that throws DbError has changed nothing and can be processed again.
class PassingProcessor {
public:
    PassingProcessor(QSqlDatabase db, const Settings &settings, TimingState &state, AnnouncementQueue &queue);

    PassingResult process(const QString &tpid, qint64 passingMs);

private:
    PassingResult unregistered(const QString &tpid, qint64 passingMs);
    std::optional<PreviousPassing> lookUpPrevious(const QString &tpid) const;
    void write(const QString &tpid, const Rider &rider, const PassingDecision &d, qint64 passingMs);

    QSqlDatabase m_db;
    mutable PreparedStatements m_sql;
    RiderRegistry m_riders;
    const Settings &m_settings;
    TimingState &m_state;
    AnnouncementQueue &m_queue;
};
