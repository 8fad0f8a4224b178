/*
 * Recomputes the 2- to 5-lap times of every archived passing in practice2 and writes back only the
 * rows whose stored times differ. compute reads the archive in transponder and uc order, carrying
 * PreviousLaps from row to row and summing a Fingerprint of what it read. stage then puts the new
 * times into a temp table of the connection. run takes the write lock, compares the archive's
 * current Fingerprint with the one it read, and either applies one update or reads again, with
 * three attempts in all. ConversionJob makes the backup and runs all of this on a pool thread over
 * its own connection.
 */
#include "admin/oldconversion.h"

#include "admin/databasebackup.h"
#include "db/database.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "timing/consecutivelaps.h"
#include "timing/timetext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPromise>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// What says whether the archive changed between reading and writing.
struct Fingerprint {
    // Compared as a whole: an added row moves rows and maxRowid, a removed row moves rows, and a
    // changed lap, strike or uc moves its sum.
    qint64 rows = 0;
    qint64 maxRowid = 0;
    qint64 lapSum = 0;
    qint64 struck = 0;
    qint64 ucSum = 0;
    bool operator==(const Fingerprint &) const = default;
};

Fingerprint fingerprintNow(const QSqlDatabase &db)
{
    // coalesce gives zeros on an empty archive, which are the values compute leaves in a
    // Fingerprint when it reads no rows. sum(del='1') counts the struck rows.
    QSqlQuery q = execSql(db, QStringLiteral("select count(*), coalesce(max(rowid),0), coalesce(sum(ltimev),0),"
                                             " coalesce(sum(del='1'),0), coalesce(sum(uc),0) from practice2"));
    q.next();
    return {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong(),
            q.value(4).toLongLong()};
}

struct Change {
    qint64 rowid;
    // The 2- to 5-lap times in ms, in l2 … l5 order.
    std::array<int, 4> ms;
};

QString textOf(int ms)
{
    // Writes the text of the magnitude, so a struck time of -65432 gets the text of 65432.
    return ms == 0 ? QStringLiteral("0.000") : timeText(std::abs(ms));
}

void stopped()
{
    throw DbError(
        QCoreApplication::translate("OldDataConversion", "旧データの変換を中止しました。データは変わっていません。"));
}

// Reads the archive and computes; the rows whose stored times differ come back.
std::vector<Change> compute(const QSqlDatabase &db, Fingerprint &seen, qint64 &rows,
                            const OldDataConversion::ProgressFn &progress)
{
    // Counted apart from the read, because other connections may add rows meanwhile; hence the
    // max(total, rows) below.
    const qint64 total = selectValue(db, QStringLiteral("select count(*) from practice2")).toLongLong();
    QSqlQuery q =
        execSql(db, QStringLiteral("select rowid, tpid, uc, del, ltimev, l2timev, l3timev, l4timev, l5timev,"
                                   " l2time, l3time, l4time, l5time from practice2 order by tpid, uc, rowid"));
    std::vector<Change> changes;
    seen = {};
    rows = 0;
    QString tpid;
    PreviousLaps previous;
    while (q.next()) {
        const qint64 rowid = q.value(0).toLongLong();
        const QString rowTpid = q.value(1).toString();
        const bool struck = q.value(3).toString() == QLatin1String("1");
        const int lap = q.value(4).toInt();
        // A new transponder starts with empty previous laps, so no time takes laps from another
        // transponder. The query's order keeps each transponder's rows together and in uc order.
        if (rows == 0 || rowTpid != tpid)
            previous = {};
        tpid = rowTpid;

        ConsecutiveTimes c = consecutiveTimes(lap, 0, previous);
        // A struck row makes all four of its times negative.
        if (struck)
            for (int &ms : c.ms)
                ms = -std::abs(ms);
        // Holds what the transponder's next row builds on: this lap, its strike and its first
        // three times.
        previous = {lap, struck, {c.ms[0], c.ms[1], c.ms[2]}};

        bool differs = false;
        for (int i = 0; i < 4 && !differs; ++i) {
            const QVariant v = q.value(5 + i);
            // Columns 5 … 8 are the stored values and 9 … 12 their texts. A null value, a
            // different value or a different text each mark the row.
            differs = v.isNull() || v.toInt() != c.ms[i] || q.value(9 + i).toString() != textOf(c.ms[i]);
        }
        if (differs)
            changes.push_back({rowid, c.ms});

        ++rows;
        // Sums exactly the rows read, so the result can be matched against fingerprintNow later.
        seen.rows = rows;
        seen.maxRowid = std::max(seen.maxRowid, rowid);
        seen.lapSum += lap;
        seen.struck += struck ? 1 : 0;
        seen.ucSum += q.value(2).toLongLong();
        // Reports at every 1000th row and at the last one, so 2500 rows report at 1000, 2000 and
        // 2500. A false from the callback stops the run.
        if (progress && (rows % 1000 == 0 || rows == total) && !progress({rows, std::max(total, rows), false}))
            stopped();
    }
    return changes;
}

// The new times go to a table of this connection's own first, which takes
// no lock on the archive.
void stage(const QSqlDatabase &db, const std::vector<Change> &changes, const OldDataConversion::ProgressFn &progress)
{
    execSql(db, QStringLiteral("create temp table if not exists conversion (rid integer primary key,"
                               " t2 text, v2 integer, t3 text, v3 integer, t4 text, v4 integer, t5 text, v5 integer)"));
    // The table persists on the connection between attempts, and this delete clears whatever an
    // earlier attempt staged.
    execSql(db, QStringLiteral("delete from temp.conversion"));
    Transaction tx(db);
    const QString sql = QStringLiteral("insert into temp.conversion values (?,?,?,?,?,?,?,?,?)");
    QSqlQuery insert(db);
    if (!insert.prepare(sql))
        throw DbError::fromSql(insert.lastError(), sql, db);
    qint64 staged = 0;
    const qint64 total = qint64(changes.size());
    for (const Change &c : changes) {
        insert.bindValue(0, c.rowid);
        for (int i = 0; i < 4; ++i) {
            // Placeholders pair up per time: i = 0 binds t2 and v2 at 1 and 2, and i = 3 binds t5
            // and v5 at 7 and 8.
            insert.bindValue(1 + 2 * i, textOf(c.ms[i]));
            insert.bindValue(2 + 2 * i, c.ms[i]);
        }
        if (!insert.exec())
            throw DbError::fromSql(insert.lastError(), sql, db);
        ++staged;
        if (progress && (staged % 1000 == 0 || staged == total) && !progress({staged, total, true}))
            stopped();
    }
    insert.finish();
    tx.commit();
}

// A write transaction taken at once, so nobody writes between the check and the updates.
class WriteLock {
public:
    // "begin immediate" takes the write lock now rather than at the first write, waiting as long
    // as the connection's busy timeout allows.
    explicit WriteLock(const QSqlDatabase &db) : m_db(db) { execSql(m_db, QStringLiteral("begin immediate")); }
    ~WriteLock()
    {
        if (m_open) {
            try {
                execSql(m_db, QStringLiteral("rollback"));
            } catch (const DbError &) {
                // Already rolled back by the engine.
            }
        }
    }
    void commit()
    {
        execSql(m_db, QStringLiteral("commit"));
        // Cleared only after commit succeeds; if commit throws, the destructor still rolls back.
        m_open = false;
    }

private:
    QSqlDatabase m_db;
    bool m_open = true;
};

} // namespace

namespace OldDataConversion {

qint64 recordCount(const QSqlDatabase &db)
{
    // count(uc) skips rows whose uc is null, unlike the count(*) that compute reports.
    return selectValue(db, QStringLiteral("select count(uc) as cnt from practice2")).toLongLong();
}

Result run(const QSqlDatabase &db, const ProgressFn &progress)
{
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        Fingerprint seen;
        Result result;
        const std::vector<Change> changes = compute(db, seen, result.rows, progress);
        result.changed = qint64(changes.size());

        if (changes.empty())
            return result; // the archive already holds these times: nothing to lock
        // Staged before the lock, so the lock covers only the check and the one update.
        stage(db, changes, progress);

        WriteLock lock(db);
        // On continue, the lock goes out of scope and rolls back; the third mismatch throws
        // instead.
        if (!(fingerprintNow(db) == seen)) {
            if (attempt < kAttempts)
                continue; // the lock goes, the archive is read again
            throw DbError(QCoreApplication::translate("OldDataConversion",
                                                      "変換中に計測データが変わり続けたため、変換を行いませんでした。"
                                                      "計測の少ない時にもう一度実行してください。"));
        }
        // One statement from the staged rows: the archive stays locked only this long.
        execSql(db, QStringLiteral("update practice2 set l2time=c.t2, l2timev=c.v2, l3time=c.t3, l3timev=c.v3,"
                                   " l4time=c.t4, l4timev=c.v4, l5time=c.t5, l5timev=c.v5"
                                   " from temp.conversion c where practice2.rowid=c.rid"));
        lock.commit();
        return result;
    }
}

} // namespace OldDataConversion

ConversionJob::ConversionJob(QObject *parent) : QObject(parent) {}

ConversionJob::~ConversionJob()
{
    // Cancelling makes the backup's stop callback and the conversion's progress callback end the
    // work with DbError. The wait keeps the job alive while the worker still uses it.
    m_run.cancel();
    m_run.waitForFinished();
}

bool ConversionJob::isRunning() const
{
    return m_run.isRunning();
}

bool ConversionJob::start(const QString &dataDir, const QDateTime &now)
{
    if (isRunning())
        return false;
    // The job outlives the work (its destructor stops it and waits), and its
    // signals are queued to the thread that owns it.
    m_run = QtConcurrent::run([job = this, dataDir, now](QPromise<void> &promise) {
        // Gives each worker thread a connection name of its own.
        const QString name = QStringLiteral("conversion-%1").arg(quintptr(QThread::currentThread()));
        try {
            DatabaseConnection connection(dataDir, name);
            const QSqlDatabase db = connection.db();
            // Long enough for the timing's own short writes to finish first.
            execSql(db, QStringLiteral("pragma busy_timeout=30000"));
            const QString backup =
                DatabaseBackup::make(db, dataDir, now, {}, [&promise] { return promise.isCanceled(); });
            Q_EMIT job->backupMade(backup);
            QElapsedTimer since;
            since.start();
            const auto result = OldDataConversion::run(db, [&](const OldDataConversion::Progress &p) {
                if (promise.isCanceled())
                    return false;
                // A few updates a second are all a label can show.
                if (since.elapsed() >= 50 || p.done == p.total) {
                    since.restart();
                    Q_EMIT job->progress(p.done, p.total, p.writing);
                }
                return true;
            });
            Q_EMIT job->finished(result.rows, result.changed);
        } catch (const DbError &e) {
            // Every DbError, a cancel included, reaches the owner as failed with its message.
            Q_EMIT job->failed(e.message());
        }
    });
    return true;
}
