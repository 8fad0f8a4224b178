// --snapshot: the program draws a page of the day to a PNG without a display
// or a decoder, and leaves the data folder as it found it.
#include "datafolder.h"
#include "programrun.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ProgramRun;

// Prepends the data folder to the given arguments and runs the program with no display.
Run snapshot(const QString &dataDir, const QStringList &args)
{
    return runWithoutDisplay(QStringList{QStringLiteral("--data-dir"), dataDir} + args);
}

QByteArray digest(const QString &path)
{
    // A file that cannot be opened yields an empty digest rather than an error.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestSnapshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        // Each row pairs a page name with the PNG size it must produce: 1000 by 724 for the desk
        // pages, 1920 by 1080 for the riders' display.
        QTest::newRow("results") << "results" << QSize(1000, 724);
        QTest::newRow("measurement") << "measurement" << QSize(1000, 724);
        QTest::newRow("a page other work fills") << "admin2" << QSize(1000, 724);
        QTest::newRow("riders' display") << "display" << QSize(1920, 1080);
    }
    void pages()
    {
        QFETCH(QString, page);
        QTemporaryDir dir;
        registerRiders(dir.path(), {{"1000001", "山田", "ﾔﾏﾀﾞ", "1"}});
        // peekRows also runs writes. This puts one lap of today into practice so each page has
        // something of the day to draw.
        peekRows(dir.path(), QStringLiteral("insert into practice (uc,tpid,pdate,uname,lap,ltime,ltimev,del,delpe) "
                                            "values (1,'1000001',date('now','localtime'),'山田',1,'10.000',10000,"
                                            "'0','0')"));
        // The hash is taken after the insert, so the comparison below covers only the snapshot
        // run.
        const QByteArray before = digest(dir.path() + QStringLiteral("/Lapdesk.db"));
        const QString png = dir.path() + QStringLiteral("/shot.png");
        const Run r = snapshot(dir.path(), {QStringLiteral("--snapshot"), page, QStringLiteral("--png"), png});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QImage shot(png);
        // QTEST compares the image size with the "size" column of the current row.
        QTEST(shot.size(), "size");
        // The folder's database is read, never written.
        QCOMPARE(digest(dir.path() + QStringLiteral("/Lapdesk.db")), before);
    }

    void unknownPageIsRefused()
    {
        QTemporaryDir dir;
        const QString png = dir.path() + QStringLiteral("/shot.png");
        const Run r =
            snapshot(dir.path(), {QStringLiteral("--snapshot"), QStringLiteral("kekka"), QStringLiteral("--png"), png});
        // An unknown page exits with 2, names a valid page in its error, and writes no PNG.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("results")), qPrintable(r.err));
        QVERIFY(!QFile::exists(png));
    }
};

QTEST_GUILESS_MAIN(TestSnapshot)
#include "tst_snapshot.moc"
