#pragma once

#include <QFuture>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// "旧データの変換": the 2- to 5-lap times of every archived passing computed
// again from the lap times, each rider's rows in `uc` order. A time is the sum
// of the last n laps of the rider's run, 0 while the run is shorter, negative
// exactly while a struck-out lap lies inside it (its text stays positive).
// Times never take laps of another transponder.
//
// All or nothing: the archive is read first (other connections go on
// writing meanwhile), then the rows whose times change are written in one
// transaction; if the archive changed in between, it is read again.
namespace OldDataConversion {

// "select count(uc) as cnt from practice2": the N of the confirmation.
qint64 recordCount(const QSqlDatabase &db);

struct Progress {
    qint64 done = 0;
    qint64 total = 0;
    bool writing = false; // false: rows read and computed; true: changed rows written
};
// Returns false to stop; the archive then stays as it was.
using ProgressFn = std::function<bool(const Progress &)>;

struct Result {
    qint64 rows = 0;
    qint64 changed = 0;
};

// Throws DbError (also when stopped); nothing is written then.
Result run(const QSqlDatabase &db, const ProgressFn &progress = {});

} // namespace OldDataConversion

// The conversion off the window's thread, on a connection of its own, with
// the backup made there first. Signals arrive on the thread that owns the job.
class ConversionJob : public QObject {
    Q_OBJECT
public:
    explicit ConversionJob(QObject *parent = nullptr);
    ~ConversionJob() override; // stops a running conversion (nothing written) and waits

    // False when one is already running.
    bool start(const QString &dataDir, const QDateTime &now);
    bool isRunning() const;

Q_SIGNALS:
    void backupMade(const QString &path);
    void progress(qint64 done, qint64 total, bool writing);
    void finished(qint64 rows, qint64 changed);
    void failed(const QString &message);

private:
    QFuture<void> m_run;
};
