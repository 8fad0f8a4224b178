// The running day without a window: what it builds, in which order it lets
// go, and that a failed start leaves nothing behind.
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "live/decoderlink.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"

#include "datafolder.h"
#include "ptypair.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

namespace {

TimingOptions quietOn(const QString &device)
{
    TimingOptions o;
    o.portDevice = device;
    o.makeEngine = [] { return std::make_unique<RecordingEngine>(); };
    return o;
}

bool connectionRegistered()
{
    return QSqlDatabase::contains(QLatin1String(Database::kConnectionName));
}

} // namespace

class TestRunningDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A database file that is no database: the start says so and holds
    // nothing, so the next start on a sound folder is not in its way.
    void failedStartHoldsNothing()
    {
        QTemporaryDir bad;
        QFile f(bad.filePath(QLatin1String(Database::kFileName)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        Settings s;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        {
            RunningDay day(s, bad.path(), clock, quietOn(QStringLiteral("/dev/no-such-decoder")));
            QVERIFY_THROWS_EXCEPTION(DbError, day.start());
            QVERIFY(!day.isStarted());
            QVERIFY(!connectionRegistered());
        }
        QTemporaryDir good;
        RunningDay day(s, good.path(), clock, quietOn(QStringLiteral("/dev/no-such-decoder")));
        day.start();
        QVERIFY(day.isStarted());
        QVERIFY(!day.link().isOpen()); // timing goes on without the port
        day.close();
    }

    // Decoder bytes reach the controller through the link's signal, the clock
    // command clears the time base, the close archives, and the connection is
    // gone with the day.
    void decoderToArchiveAndLetGo()
    {
        QTemporaryDir dir;
        registerRiders(dir.path(), {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"),
                                     QStringLiteral("1")}});
        Settings s;
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        Pty decoder;
        QVERIFY(!decoder.path.isEmpty());
        {
            RunningDay day(s, dir.path(), clock, quietOn(decoder.path));
            day.start();
            QVERIFY(day.link().isOpen());
            decoder.releaseSlave();
            QByteArray sent;
            QTRY_VERIFY((sent += decoder.readAvailable()).contains("\x01?,,0,9,36000,\r\n"));
            QVERIFY(decoder.send(decoderLine("1000001", 36000.5) + decoderLine("1000001", 36012.25)));
            QTRY_COMPARE(day.controller().reader().records().size(), 2);
            day.controller().processRecords();
            day.close();
            QVERIFY(connectionRegistered());
        }
        QVERIFY(!connectionRegistered());
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select trim(ltime) from practice2 order by uc")),
                 (QStringList{"0.000", "11.750"}));
    }
};

QTEST_GUILESS_MAIN(TestRunningDay)
#include "tst_runningday.moc"
