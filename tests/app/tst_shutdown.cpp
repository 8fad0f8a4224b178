// A PC shut down while timing: the program itself, on a decoder pty, gets
// SIGTERM (or Ctrl+C) and must archive the day and save the settings.
#include "db/database.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "ptyend.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

int count(const QString &dir, const QString &sql)
{
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(dir + QStringLiteral("/Lapdesk.db"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return n;
}

QByteArray decoderLine(const char *tpid, const char *seconds)
{
    return QByteArray("\x01@\t101\t1\t") + tpid + '\t' + seconds + "\t12\t80\t\r\n";
}

} // namespace

class TestShutdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalArchivesTheDay_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalArchivesTheDay()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        {
            QSqlDatabase db = Database::open(dir.path());
            tableupdate(db);
            execSql(db,
                    QStringLiteral(
                        "insert into puser (tpid,uname,unamek,payd,syori) values ('1000001','山田','ﾔﾏﾀﾞ','Y','Y')"));
        }
        Database::close();
        PtyEnd decoder;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(KYTE_BIN), {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--port"),
                                           decoder.path, QStringLiteral("--start")});
        QVERIFY(p.waitForStarted());
        // The clock command says the timing window is up and the port open.
        QByteArray sent;
        QTRY_VERIFY_WITH_TIMEOUT((sent += decoder.read()).contains(",0,9,"), 20000);
        ::close(decoder.slave);
        decoder.slave = -1;
        decoder.write(decoderLine("1000001", "100.000") + decoderLine("1000001", "112.500"));
        QTRY_COMPARE_WITH_TIMEOUT(count(dir.path(), QStringLiteral("select count(*) from practice")), 2, 10000);

        ::kill(static_cast<pid_t>(p.processId()), signal);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Lapdesk.ini"))));
        QCOMPARE(count(dir.path(), QStringLiteral("select count(*) from practice2")), 2);
        QCOMPARE(count(dir.path(), QStringLiteral("pragma integrity_check")), 0); // "ok" reads as 0
    }
};

QTEST_GUILESS_MAIN(TestShutdown)
#include "tst_shutdown.moc"
