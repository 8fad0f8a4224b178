// Timing without a screen on a decoder pty, the program killed between the
// journal and the database: a passing the decoder sent is on the disk in the
// journal only. The next start times it in its place, as if nothing had
// happened, and says so; the day then equals a fresh replay of its journal.
#include "datafolder.h"
#include "headlessprogram.h"
#include "live/decoderjournal.h"
#include "settings/settings.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QList<RiderRow> kRiders{
    {"1000001", "山田", "ﾔﾏﾀﾞ", "1"}, {"1000002", "O'Brien", "ｵﾌﾞﾗｲｴﾝ", "2"}, {"1000003", "佐藤", "ｻﾄｳ", "3"}};

void prepare(const QString &dir)
{
    registerRiders(dir, kRiders);
    Settings s;
    s.Pay = 1;
    s.PeriodTime = 20;
    s.Maxt = QStringLiteral("15");
    QVERIFY(SettingsFile::save(s, dir + QStringLiteral("/Lapdesk.ini")).isEmpty());
}

struct Passing {
    QByteArray tpid;
    double seconds;
};

// Three cars lapping 6 to 8 s, in passing order.
QList<Passing> practice(int count)
{
    QList<Passing> out;
    QList<double> next{36000.0, 36002.1, 36004.4};
    int n = 0;
    while (out.size() < count) {
        const qsizetype car = std::min_element(next.cbegin(), next.cend()) - next.cbegin();
        out.append({kRiders[car].tpid.toLatin1(), next[car]});
        next[car] += 6 + (++n * 37 % 20) / 10.0;
    }
    return out;
}

int storedRows(const QString &dir)
{
    const QStringList n = peekRows(dir, QStringLiteral("select count(*) from practice"));
    return n.isEmpty() ? -1 : n.first().toInt();
}

bool send(HeadlessProgram &p, const QList<Passing> &passings, qsizetype from, qsizetype to)
{
    QByteArray bytes;
    for (qsizetype i = from; i < to; ++i)
        bytes += decoderLine(passings[i].tpid, passings[i].seconds, quint32(i + 1));
    return p.decoder.send(bytes);
}

// Waits until the program said `what` on stderr, keeping what it said.
bool heard(HeadlessProgram &p, QByteArray &said, const QString &what, int waitMs = 20000)
{
    QDeadlineTimer deadline(waitMs);
    while (!said.contains(what.toUtf8())) {
        if (deadline.hasExpired())
            return false;
        p.process.waitForReadyRead(100);
        said += p.process.readAllStandardError();
    }
    return true;
}

bool start(HeadlessProgram &p, const QString &dir)
{
    p.channels = QProcess::ForwardedOutputChannel;
    return p.start(QStringLiteral(KYTE_BIN), dir);
}

} // namespace

class TestJournalHeal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedBetweenJournalAndCommit_data()
    {
        QTest::addColumn<bool>("storedBehindIt"); // later passings were stored before the heal
        QTest::newRow("healed at the next start") << false;
        QTest::newRow("later passings stored first") << true;
    }
    void killedBetweenJournalAndCommit()
    {
        QFETCH(bool, storedBehindIt);
        QTemporaryDir dir;
        prepare(dir.path());
        const QList<Passing> passings = practice(40);
        constexpr int kLost = 17;
        // The commit of that one passing fails: it is journalled, not stored,
        // when the power goes.
        const QString inject = QStringLiteral("create trigger lost before insert on practice when new.tpid='%1' and "
                                              "new.ptimev=%2 begin select raise(abort, 'power cut'); end")
                                   .arg(QString::fromLatin1(passings[kLost].tpid))
                                   .arg(qRound64(passings[kLost].seconds * 1000));
        peekRows(dir.path(), inject);
        {
            HeadlessProgram p;
            QVERIFY(start(p, dir.path()));
            QVERIFY(send(p, passings, 0, kLost));
            QTRY_COMPARE_WITH_TIMEOUT(storedRows(dir.path()), kLost, 20000);
            QVERIFY(send(p, passings, kLost, kLost + 1));
            QByteArray said;
            QVERIFY2(heard(p, said, QStringLiteral("計測データを保存できません")), said.constData());
            ::kill(static_cast<pid_t>(p.process.processId()), SIGKILL);
            QVERIFY(p.process.waitForFinished(10000));
        }
        if (storedBehindIt) {
            // The next run cannot store it either, and times on behind it.
            HeadlessProgram p;
            QVERIFY(start(p, dir.path()));
            QByteArray said;
            QVERIFY2(heard(p, said, QStringLiteral("取り戻せませんでした")), said.constData());
            QVERIFY(send(p, passings, kLost + 1, passings.size()));
            QTRY_COMPARE_WITH_TIMEOUT(storedRows(dir.path()), int(passings.size()) - 1, 20000);
            QCOMPARE(p.stop(), 0);
        }
        peekRows(dir.path(), QStringLiteral("drop trigger lost"));
        {
            HeadlessProgram p;
            QVERIFY(start(p, dir.path()));
            QByteArray said;
            if (storedBehindIt) {
                QVERIFY2(heard(p, said,
                               QStringLiteral("通過 1 件を取り戻し、その後の通過 %1 件を計測し直しました")
                                   .arg(passings.size() - kLost - 1)),
                         said.constData());
            } else {
                QVERIFY2(heard(p, said, QStringLiteral("前回の計測は正常に終了していません")), said.constData());
                QVERIFY2(heard(p, said, QStringLiteral("保存されていなかった通過 1 件を取り戻しました")),
                         said.constData());
                QVERIFY(send(p, passings, kLost + 1, passings.size()));
            }
            QTRY_COMPARE_WITH_TIMEOUT(storedRows(dir.path()), int(passings.size()), 20000);
            QCOMPARE(p.stop(), 0);
        }

        // The same records timed without a break: a fresh replay of the journal.
        QTemporaryDir fresh;
        prepare(fresh.path());
        const QString journal =
            DecoderJournal::folderIn(dir.path()) + u'/' + DecoderJournal::fileName(QDate::currentDate());
        QProcess replay;
        replay.start(QStringLiteral(KYTE_BIN),
                     {QStringLiteral("--data-dir"), fresh.path(), QStringLiteral("--replay"), journal});
        QVERIFY(replay.waitForFinished(60000));
        QCOMPARE(replay.exitCode(), 0);
        for (const QString &sql : {QStringLiteral("select * from practice2 order by uc"),
                                   QStringLiteral("select * from sanka order by tpid")}) {
            const QStringList want = peekRows(fresh.path(), sql);
            QVERIFY(!want.isEmpty());
            QCOMPARE(peekRows(dir.path(), sql), want);
        }
    }

    // Timing without a screen says in its log what bad input came, not a
    // line per record: a burst of noise is one line, and good passings
    // around it are timed.
    void badInputIsLogged()
    {
        QTemporaryDir dir;
        prepare(dir.path());
        HeadlessProgram p;
        QVERIFY(start(p, dir.path()));
        QByteArray burst = decoderLine("1000001", 36000);
        for (int i = 0; i < 200; ++i)
            burst += QByteArray(20, 'z') + "\r\n";
        burst += "\x01@\t101\t5\t1000002\t\t12\t80\t\r\n"; // no time
        burst += decoderLine("1000001", 36000) + decoderLine("1000001", 36007.5);
        QVERIFY(p.decoder.send(burst));
        QByteArray said;
        QVERIFY2(heard(p, said, QStringLiteral("時刻が読めないレコード +1 (計 1)")), said.constData());
        QVERIFY2(heard(p, said, QStringLiteral("重複したレコード +1 (計 1)")), said.constData());
        QVERIFY2(heard(p, said, QStringLiteral("(計 200)")), said.constData());
        // A line a second at most, not a line a record.
        QVERIFY2(said.count(QStringLiteral("デコーダーからの入力").toUtf8()) <= 3, said.constData());
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(dir.path()), 2, 10000);
        QCOMPARE(p.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestJournalHeal)
#include "tst_journalheal.moc"
