// The PC loses power again and again mid-practice: the program on a decoder
// pty, killed outright at random moments while cars pass, then started
// again. What it committed stays, once, on the clock the decoder gave, and
// the decoder journal holds the line of every passing the database holds.
#include "datafolder.h"
#include "live/decoderjournal.h"
#include "ptypair.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

constexpr int kCars = 10;

QByteArray car(int i)
{
    return QByteArray::number(3000001 + i);
}

// Stored passings as "tpid|ptimev", today's and archived ones, each row once.
QStringList storedPassings(const QString &dir)
{
    return peekRows(dir, QStringLiteral("select tpid, ptimev from practice union all select tpid, ptimev from "
                                        "practice2 where uc not in (select uc from practice) order by 1, 2"));
}

// Every byte the journals of the folder say the decoder sent, in order.
QByteArray journalledBytes(const QString &dir)
{
    QByteArray all;
    const QDir folder(DecoderJournal::folderIn(dir));
    for (const QString &name : folder.entryList({QStringLiteral("*.amb")}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        JournalReader reader(f);
        QString why;
        if (!reader.readHeader(&why))
            continue;
        while (const std::optional<JournalEntry> e = reader.next())
            if (e->kind == JournalEntry::Received)
                all += e->bytes;
    }
    return all;
}

} // namespace

class TestKillCycle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedAtRandomMomentsLosesNothingCommitted()
    {
        QTemporaryDir dir;
        QList<RiderRow> riders;
        for (int i = 0; i < kCars; ++i)
            riders.append({QString::fromLatin1(car(i)), QStringLiteral("R%1").arg(i), QStringLiteral("ｱ"),
                           QString::number(i + 1)});
        registerRiders(dir.path(), riders);

        Pty decoder; // the test keeps its hold: the line outlives every program run
        QRandomGenerator rng(20261212);
        QHash<QString, int> sent;         // "tpid|ms" -> times sent
        QHash<QString, QByteArray> lines; // "tpid|ms" -> the decoder's line
        double seconds = 36000;
        QStringList committed;
        int cycles = 0;
        for (; cycles < 30; ++cycles) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QStringLiteral(KYTE_BIN), {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--port"),
                                               decoder.path, QStringLiteral("--start")});
            QVERIFY(p.waitForStarted());
            QByteArray heard;
            QTRY_VERIFY_WITH_TIMEOUT((heard += decoder.readAvailable()).contains(",0,9,"), 30000);

            // Cars pass in bursts until the power goes, some time in the next 1.5 s.
            QElapsedTimer running;
            running.start();
            const qint64 killAt = 50 + rng.bounded(1450);
            while (running.elapsed() < killAt) {
                QByteArray burst;
                for (int n = 1 + rng.bounded(3); n > 0; --n) {
                    seconds += 0.001 * (1 + rng.bounded(400));
                    const QByteArray code = car(rng.bounded(kCars));
                    const QString key = QString::fromLatin1(code) + u'|' + QString::number(qRound64(seconds * 1000));
                    lines[key] = decoderLine(code, seconds);
                    burst += lines[key];
                    ++sent[key];
                }
                QVERIFY(decoder.send(burst));
                QTest::qWait(rng.bounded(40));
            }
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(10000));
            decoder.readAvailable(); // whatever it said before it died

            QCOMPARE(peekRows(dir.path(), QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            const QStringList now = storedPassings(dir.path());
            const QSet<QString> unique(now.cbegin(), now.cend());
            QVERIFY2(unique.size() == now.size(), "a passing stored twice");
            for (const QString &row : std::as_const(committed))
                QVERIFY2(unique.contains(row), qPrintable(QStringLiteral("lost after a kill: ") + row));
            for (const QString &row : now)
                QVERIFY2(sent.value(row) == 1, qPrintable(QStringLiteral("never sent at that time: ") + row));
            // The journal is the way back after a lost database: it never
            // holds less than the database.
            const QByteArray journalled = journalledBytes(dir.path());
            for (const QString &row : now)
                QVERIFY2(
                    journalled.contains(lines.value(row)),
                    qPrintable(QStringLiteral("stored but not in the journal after kill %1: ").arg(cycles + 1) + row));
            committed = now;
        }
        qInfo("%d kills, %lld passings sent, %lld stored", cycles, qlonglong(sent.size()), qlonglong(committed.size()));
        // Most of what was sent was timed: the program did run between the kills.
        QVERIFY2(committed.size() > sent.size() / 2, qPrintable(QString::number(committed.size())));
    }
};

QTEST_GUILESS_MAIN(TestKillCycle)
#include "tst_killcycle.moc"
