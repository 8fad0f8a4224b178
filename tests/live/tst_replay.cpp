// The `--replay` command run as staff run it: the program's binary on a data
// folder, a decoder capture, and the announcement file.
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "datafolder.h"
#include "db/sql.h"
#include "live/decoderjournal.h"
#include "live/decoderlink.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "ptypair.h"
#include "settings/settings.h"
#include "timing/strikeout.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString kUnregistered = QStringLiteral("未登録のトランスポンダーです。");

// Riders registered in `dir`, announced, with a Lapdesk.ini that says name,
// lap count and lap time.
void prepare(const QString &dir, const QList<RiderRow> &riders, int pay = Settings().Pay)
{
    registerRiders(dir, riders);
    Settings s;
    s.Pay = pay;
    s.Name = 1;
    s.Syuu = 1;
    s.ALap = 1;
    s.Start = 0;
    QVERIFY(SettingsFile::save(s, dir + QStringLiteral("/Lapdesk.ini")).isEmpty());
}

QStringList replayArgs(const QString &dir, const QString &capture, const QString &announceTo = {})
{
    QStringList a{QStringLiteral("--data-dir"), dir, QStringLiteral("--replay"), capture};
    if (!announceTo.isEmpty())
        a << QStringLiteral("--announce-to") << announceTo;
    return a;
}

int run(const QStringList &args, QByteArray *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(KYTE_BIN), args);
    if (!p.waitForFinished(120000))
        return -1;
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A long practice: `riders` cars lapping 12 to 18 s, in passing order.
QByteArray longCapture(int riders, int laps, double start = 36000)
{
    QList<QPair<double, QString>> passings;
    QRandomGenerator rng(7);
    for (int r = 0; r < riders; ++r) {
        double t = start + rng.bounded(5.0);
        for (int l = 0; l <= laps; ++l) {
            passings.append({t, QStringLiteral("20%1").arg(r, 5, 10, QLatin1Char('0'))});
            t += 12 + rng.bounded(6.0);
        }
    }
    std::sort(passings.begin(), passings.end());
    QByteArray out;
    for (int i = 0; i < passings.size(); ++i)
        out += decoderLine(passings[i].second.toLatin1(), passings[i].first, quint32(i + 1));
    return out;
}

// A session recorded by kyte-decoder-sim: three cars, one nobody owns,
// status lines, pit stops.
const QString kCapture = QStringLiteral(TEST_DATA_DIR "/replay-capture.txt");

int passingsIn(const QString &capture, const QByteArray &tpid)
{
    QFile f(capture);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int n = 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        n += fields.size() > 4 && fields[3] == tpid;
    }
    return n;
}

const QByteArray kDone = QStringLiteral("日次保存しました").toUtf8();

// Waits until the decoder has received `what`, adding what came to `sent`.
bool awaitCommand(Pty &decoder, const QByteArray &what, QByteArray &sent)
{
    QDeadlineTimer deadline(10000);
    while (!sent.contains(what) && !deadline.hasExpired()) {
        sent += decoder.readAvailable();
        QTest::qWait(5);
    }
    return sent.contains(what);
}

// Strikes out, as staff do on the results screen, the rider's lap passed at
// `ptimev` — or, with `period`, the period result closed there.
bool strike(const QString &dataDir, const QString &tpid, qint64 ptimev, bool period)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("strike"));
        db.setDatabaseName(dataDir + QStringLiteral("/Lapdesk.db"));
        if (db.open()) {
            QSqlQuery q = execSql(
                db, QStringLiteral("select uc, ptime, period from practice where tpid=? and ptimev=?"), {tpid, ptimev});
            if (q.next() && (!period || q.value(2).toString() == u'1')) {
                const int uc = q.value(0).toInt();
                const QString ptime = q.value(1).toString();
                q.finish();
                if (period)
                    Strikeout::strikePeriod(db, tpid, ptime);
                else
                    Strikeout::strikeLap(db, uc);
                done = true;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("strike"));
    return done;
}

// A journal of one run on the decoder's own clock (no clock command), each
// line one receive event; `closed`: the run ended with "閉じる".
void writeJournal(const QString &dataDir, const QDate &day, const QList<QByteArray> &lines, bool closed = true)
{
    const FixedClock clock(QDateTime(day, QTime(10, 0)));
    DecoderJournal journal(DecoderJournal::folderIn(dataDir), day, clock);
    QVERIFY(journal.open());
    journal.started();
    journal.connected(QStringLiteral("/dev/ttyUSB0"), false);
    for (const QByteArray &line : lines)
        journal.received(line);
    if (closed)
        journal.closed();
}

// Four riders lapping 6 to 9 s, with pit stops, a car nobody owns and a
// status line: `count` decoder lines in passing order.
QList<QByteArray> practiceLines(int count)
{
    QList<QByteArray> lines;
    QRandomGenerator rng(11);
    QList<double> next{36000.0, 36001.3, 36002.9, 36004.1, 36005.0};
    const QList<QByteArray> cars{"1000001", "1000002", "1000003", "1000004", "7777777"};
    while (lines.size() < count) {
        const qsizetype car = std::min_element(next.cbegin(), next.cend()) - next.cbegin();
        lines.append(decoderLine(cars[car], next[car], quint32(lines.size() + 1)));
        if (lines.size() % 29 == 0)
            lines.append("\x01#\t101\t9\t0\t9.5\t3\t\r\n");
        next[car] += 6 + rng.bounded(3.0) + (rng.bounded(20) == 0 ? 30 : 0);
    }
    return lines;
}

const QString kRowColumns = QStringLiteral(
    "select uc,tpid,ptimev,ltimev,lap,sno,ttimev,L2Timev,L3Timev,L4Timev,L5Timev,period,kbest,ksbest from ");

} // namespace

class TestReplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A capture of three riders (one not a paying member) and a transponder
    // nobody owns: rows for the members, the texts in speaking order.
    void storesRowsAndAnnouncements()
    {
        QTemporaryDir dir;
        prepare(dir.path(), {{"1000001", "山田", "ﾔﾏﾀﾞ", "1", "Y"},
                             {"1000002", "O'Brien", "ｵﾌﾞﾗｲｴﾝ", "2", "Y"},
                             {"1000003", "佐藤", "ｻﾄｳ", "3", "N"}});
        const QString out = dir.filePath(QStringLiteral("said.txt"));
        QByteArray err;
        QCOMPARE(run(replayArgs(dir.path(), kCapture, out), &err), 0);
        const QList<int> sent{passingsIn(kCapture, "1000001"), passingsIn(kCapture, "1000002")};
        QVERIFY(sent[0] > 20 && sent[1] > 20);
        const int all = sent[0] + sent[1] + passingsIn(kCapture, "1000003") + passingsIn(kCapture, "7777777");
        QVERIFY2(QString::fromUtf8(err).contains(
                     QStringLiteral("通過 %1 件、保存 %2 件、保存済みのため省略 0 件。計測しなかった通過: "
                                    "未登録 1 件、会員以外 %3 件、時計設定前 0 件。読み捨てた行 ")
                         .arg(all)
                         .arg(sent[0] + sent[1])
                         .arg(all - sent[0] - sent[1] - 1)),
                 err.constData());

        // Members only: the rider who has not paid is not timed.
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select tpid,count(*) from practice2 group by tpid")),
                 (QStringList{QStringLiteral("1000001|%1").arg(sent[0]), QStringLiteral("1000002|%1").arg(sent[1])}));
        // The capture's pit stops show as restarts.
        QVERIFY(peekRows(dir.path(), QStringLiteral("select max(sno) from practice2")).first().toInt() > 1);
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select count(*) from practice2 where uc not in "
                                                     "(select uc from practice)")),
                 QStringList{"0"});

        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList said = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Registered on its first passing, then a non-member: said once.
        QCOMPARE(said.count(kUnregistered), 1);
        // Every stored passing is said once, in the order it was stored.
        const QStringList stored = peekRows(
            dir.path(), QStringLiteral("select unamek, lap from practice2 join puser using (tpid) order by uc"));
        QStringList riderTexts = said;
        riderTexts.removeAll(kUnregistered);
        QCOMPARE(riderTexts.size(), stored.size());
        for (int i = 0; i < stored.size(); ++i) {
            const QStringList v = stored[i].split(u'|');
            const QString start = v[0] + QStringLiteral("選手,");
            if (v[1] == u'0')
                QCOMPARE(riderTexts[i], start + QStringLiteral("計測開始"));
            else
                QVERIFY2(riderTexts[i].startsWith(start + v[1] + QStringLiteral("周目,")) &&
                             riderTexts[i].contains(u'秒'),
                         qPrintable(riderTexts[i]));
        }
    }

    // Staff replay a capture to recover a day; doing it twice stores nothing twice.
    void replayingAgainStoresNothingTwice()
    {
        QTemporaryDir dir;
        prepare(dir.path(), {{"1000001", "山田", "ﾔﾏﾀﾞ", "1", "Y"}, {"1000002", "O'Brien", "ｵﾌﾞﾗｲｴﾝ", "2", "Y"}});
        const QString capture = kCapture;
        QCOMPARE(run(replayArgs(dir.path(), capture)), 0);
        const QStringList once = peekRows(dir.path(), kRowColumns + QStringLiteral("practice2 order by uc"));
        QByteArray err;
        QCOMPARE(run(replayArgs(dir.path(), capture), &err), 0);
        const int all = passingsIn(capture, "1000001") + passingsIn(capture, "1000002") +
                        passingsIn(capture, "1000003") + passingsIn(capture, "7777777");
        // The passings that stored no row (the two cars nobody owned) were seen too.
        QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("保存 0 件、保存済みのため省略 %1 件").arg(all)),
                 err.constData());
        QCOMPARE(peekRows(dir.path(), kRowColumns + QStringLiteral("practice2 order by uc")), once);
    }

    // A later session of the same day is a new one, however its decoder
    // counted: nothing of it is taken for stored.
    void laterSessionIsNotTakenForStored()
    {
        QTemporaryDir dir;
        prepare(dir.path(), {{"2000000", "A", "ｱ", "1", "Y"}, {"2000001", "B", "ﾋﾞｰ", "2", "Y"}});
        for (const double start : {36000.0, 100.0}) {
            QFile f(dir.filePath(QStringLiteral("session.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(longCapture(2, 10, start));
            f.close();
            QCOMPARE(run(replayArgs(dir.path(), f.fileName())), 0);
        }
        QCOMPARE(peekRows(dir.path(), QStringLiteral("select count(*) from practice2")), QStringList{"44"});
    }

    // A live day on a decoder pty — a passing on the decoder's old clock
    // before each clock command, a status line, a car nobody owns, noise, the
    // adapter pulled and plugged in again, the window closed and opened again
    // — then its journal replayed into a fresh folder with the same riders
    // and settings: the same rows, every column.
    void journalReplaysTheLiveDay()
    {
        const QList<RiderRow> riders{{"1000001", "山田", "ﾔﾏﾀﾞ", "1", "Y"},
                                     {"1000002", "O'Brien", "ｵﾌﾞﾗｲｴﾝ", "2", "Y"}};
        QTemporaryDir live;
        prepare(live.path(), riders);
        Settings s = SettingsFile::load(live.filePath(QStringLiteral("Lapdesk.ini")));
        s.DcID = QStringLiteral("101");
        s.Pay = 1; // everyone timed: the car nobody owns is registered by its first record
        QVERIFY(SettingsFile::save(s, live.filePath(QStringLiteral("Lapdesk.ini"))).isEmpty());
        const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
        TimingOptions options;
        options.portDevice = live.filePath(QStringLiteral("decoder"));
        options.makeEngine = [] { return std::make_unique<RecordingEngine>(); };
        const auto waitProcessed = [](RunningDay &day, qint64 lines) {
            QTRY_COMPARE_WITH_TIMEOUT(day.controller().linesReceived(), lines, 5000);
            QTRY_VERIFY(day.controller().reader().records().isEmpty());
        };
        double t = 36000.5;
        const auto laps = [&t](int n) {
            QByteArray out;
            for (int i = 0; i < n; ++i) {
                out += decoderLine(i % 2 ? "1000002" : "1000001", t, quint32(i));
                t += 6.25;
            }
            return out;
        };
        {
            auto decoder = std::make_unique<Pty>();
            QVERIFY(QFile::link(decoder->path, options.portDevice));
            RunningDay day(s, live.path(), clock, options);
            day.start();
            decoder->releaseSlave();
            QByteArray sent;
            QVERIFY(awaitCommand(*decoder, ",0,37,", sent));
            QVERIFY(decoder->send(decoderLine("1000001", 4.5)));
            QVERIFY(awaitCommand(*decoder, ",0,9,", sent));
            QVERIFY(decoder->send(laps(6) + "\x01#\t101\t9\t0\t9.5\t3\t\r\n" + decoderLine("7777777", t) +
                                  QByteArray(3000, 'z') + laps(4).left(50)));
            QVERIFY(decoder->send(laps(4).mid(50)));
            waitProcessed(day, 13); // the noise rides on the next line's first field

            decoder.reset();
            QTRY_VERIFY(!day.link().isOpen());
            Pty back;
            QVERIFY(QFile::remove(options.portDevice));
            QVERIFY(QFile::link(back.path, options.portDevice));
            QTRY_VERIFY_WITH_TIMEOUT(day.link().isOpen(), 10000);
            back.releaseSlave();
            sent.clear();
            QVERIFY(awaitCommand(back, ",0,37,", sent));
            QVERIFY(back.send(decoderLine("1000002", 2.25)));
            QVERIFY(awaitCommand(back, ",0,9,", sent));
            t += 40; // a stop in the pits
            QVERIFY(back.send(laps(5)));
            waitProcessed(day, 19);
            QCOMPARE(day.controller().untimedPassings(), 2);
            day.close();
        }
        {
            Pty decoder;
            QVERIFY(QFile::remove(options.portDevice));
            QVERIFY(QFile::link(decoder.path, options.portDevice));
            RunningDay day(s, live.path(), clock, options);
            day.start();
            decoder.releaseSlave();
            QByteArray sent;
            QVERIFY(awaitCommand(decoder, ",0,9,", sent));
            QVERIFY(decoder.send(laps(5)));
            waitProcessed(day, 5);
            day.close();
        }
        const QString journal = live.filePath(QStringLiteral("journal/2026-12-11.amb"));
        QVERIFY(QFile::exists(journal));
        const QStringList liveRows = peekRows(live.path(), QStringLiteral("select * from practice2 order by uc"));
        QCOMPARE(liveRows.size(), 6 + 4 + 5 + 5);

        QTemporaryDir fresh;
        prepare(fresh.path(), riders);
        QVERIFY(SettingsFile::save(s, fresh.filePath(QStringLiteral("Lapdesk.ini"))).isEmpty());
        QByteArray err;
        QCOMPARE(run(replayArgs(fresh.path(), journal), &err), 0);
        QVERIFY2(err.contains(QStringLiteral("時計設定前 2 件").toUtf8()), err.constData());
        QCOMPARE(peekRows(fresh.path(), QStringLiteral("select * from practice2 order by uc")), liveRows);
        QCOMPARE(peekRows(fresh.path(), QStringLiteral("select tpid from puser where uname='' or uname is null")),
                 QStringList{"7777777"});

        // Replayed into the live day's own folder (a recovery run on the
        // wrong folder): nothing is stored twice, the car nobody owned included.
        QCOMPARE(run(replayArgs(live.path(), journal), &err), 0);
        QVERIFY2(err.contains(QStringLiteral("保存 0 件").toUtf8()), err.constData());
        QCOMPARE(peekRows(live.path(), QStringLiteral("select * from practice2 order by uc")), liveRows);
    }

    // A folder that lacks some of a journal's passings — a run killed
    // between the journal and the database, a recovery cut short — given
    // the whole journal: only what is missing is stored, each in its place,
    // and the riders' later rows are timed again behind it, so the day is
    // the one a fresh replay of the journal makes, row for row.
    void journalHealsAPartDay_data()
    {
        QTest::addColumn<QList<int>>("missing"); // lines of the journal the folder lacks
        QTest::addColumn<bool>("strikeOut");     // a lap struck out and a period struck before the heal
        QTest::newRow("the second half") << QList<int>{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74,
                                                       75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89}
                                         << false;
        QTest::newRow("one passing mid-run") << QList<int>{37} << false;
        QTest::newRow("a rider's first passing") << QList<int>{0} << false;
        QTest::newRow("scattered, the last one too") << QList<int>{5, 23, 24, 51, 89} << false;
        QTest::newRow("one passing, strike-outs kept") << QList<int>{37} << true;
    }
    void journalHealsAPartDay()
    {
        QFETCH(QList<int>, missing);
        QFETCH(bool, strikeOut);
        const QList<RiderRow> riders{{"1000001", "山田", "ﾔﾏﾀﾞ", "1", "Y"},
                                     {"1000002", "O'Brien", "ｵﾌﾞﾗｲｴﾝ", "2", "Y"},
                                     {"1000003", "佐藤", "ｻﾄｳ", "", "Y"},
                                     {"1000004", "鈴木", "ｽｽﾞｷ", "4", "N"}};
        Settings s;
        s.Pay = 1;
        s.PeriodTime = 40;
        s.Maxt = QStringLiteral("15");
        QTemporaryDir fresh, healed, partial;
        for (const QTemporaryDir *d : {&fresh, &healed}) {
            registerRiders(d->path(), riders);
            QVERIFY(SettingsFile::save(s, d->path() + QStringLiteral("/Lapdesk.ini")).isEmpty());
        }
        const QDate day(2026, 12, 11);
        const QList<QByteArray> lines = practiceLines(90);
        QList<QByteArray> some;
        for (int i = 0; i < lines.size(); ++i)
            if (!missing.contains(i))
                some.append(lines[i]);
        writeJournal(fresh.path(), day, lines);
        writeJournal(partial.path(), day, some);
        const QString journal = fresh.filePath(QStringLiteral("journal/2026-12-11.amb"));
        QCOMPARE(run(replayArgs(fresh.path(), journal)), 0);
        QCOMPARE(run(replayArgs(healed.path(), partial.filePath(QStringLiteral("journal/2026-12-11.amb")))), 0);

        // Staff strike a lap and a period result out on the part day; the same
        // passings are struck on the whole one.
        QStringList struck;
        if (strikeOut) {
            struck << peekRows(fresh.path(), QStringLiteral("select ptimev from practice where tpid='1000001' and "
                                                            "lap=9 and sno=1"))
                   << peekRows(fresh.path(), QStringLiteral("select ptimev from practice where tpid='1000002' and "
                                                            "period='1' order by uc desc limit 1"));
            QCOMPARE(struck.size(), 2);
            for (const QTemporaryDir *d : {&fresh, &healed}) {
                QVERIFY(strike(d->path(), QStringLiteral("1000001"), struck[0].toLongLong(), false));
                QVERIFY(strike(d->path(), QStringLiteral("1000002"), struck[1].toLongLong(), true));
            }
        }

        QByteArray err;
        QCOMPARE(run(replayArgs(healed.path(), journal), &err), 0);
        const qsizetype lacked =
            std::count_if(missing.cbegin(), missing.cend(), [&lines](int i) { return !lines[i].contains("#\t"); });
        QVERIFY2(err.contains(QStringLiteral("保存 %1 件").arg(lacked).toUtf8()), err.constData());
        const QString rows = QStringLiteral("select * from practice2 order by uc");
        QVERIFY(peekRows(fresh.path(), rows).size() > 60);
        QCOMPARE(peekRows(healed.path(), rows), peekRows(fresh.path(), rows));
        const QString standings = QStringLiteral("select * from sanka order by tpid");
        QCOMPARE(peekRows(healed.path(), standings), peekRows(fresh.path(), standings));
        if (strikeOut) {
            QCOMPARE(peekRows(healed.path(), QStringLiteral("select ptimev from practice2 where del='1'")),
                     struck.mid(0, 1));
            QVERIFY(peekRows(healed.path(), QStringLiteral("select ptimev from practice2 where delpe='1'"))
                        .contains(struck[1]));
        }

        // Once healed, the journal has nothing more to give.
        QCOMPARE(run(replayArgs(healed.path(), journal), &err), 0);
        QVERIFY2(err.contains(QStringLiteral("保存 0 件").toUtf8()), err.constData());
    }

    // One program per data folder: a second one is refused and changes nothing.
    void folderInUseIsRefused()
    {
        QTemporaryDir dir;
        QLockFile held(dir.filePath(QStringLiteral("Lapdesk.lock")));
        QVERIFY(held.tryLock(0));
        QByteArray err;
        QCOMPARE(run(replayArgs(dir.path(), kCapture), &err), 1);
        QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("使用中")), err.constData());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Lapdesk.db"))));
    }

    void errors_data()
    {
        QTest::addColumn<QByteArray>("database"); // bytes of Lapdesk.db, empty: none
        QTest::addColumn<QString>("capture");
        QTest::addColumn<QByteArray>("message");
        // clang-format off
        QTest::newRow("missing capture") << QByteArray() << QStringLiteral("/nonexistent/capture.txt") << QStringLiteral("を読めません").toUtf8();
        QTest::newRow("not a database") << QByteArray(8192, 'x') << kCapture << QStringLiteral("リプレイを始められませんでした").toUtf8();
        // clang-format on
    }
    // A clear message, a failing status, and the data folder as it was.
    void errors()
    {
        QFETCH(QByteArray, database);
        QFETCH(QString, capture);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        QFile db(dir.filePath(QStringLiteral("Lapdesk.db")));
        if (!database.isEmpty()) {
            QVERIFY(db.open(QIODevice::WriteOnly));
            db.write(database);
            db.close();
        }
        QByteArray err;
        const int status = run(replayArgs(dir.path(), capture), &err);
        QVERIFY(status > 0);
        QVERIFY2(err.contains(message), err.constData());
        if (database.isEmpty()) {
            QVERIFY(!db.exists());
        } else {
            QVERIFY(db.open(QIODevice::ReadOnly));
            QCOMPARE(db.readAll(), database);
        }
    }

    // Killed at many points mid-stream and started again until it finishes:
    // the database stays sound, nothing committed goes missing or doubles,
    // and the day ends exactly as one uninterrupted replay. With everyone
    // timed, cars nobody owns are registered by their first record, which
    // stores no passing: a run started again must not time that record.
    // Timing closed and started again at any point gives what one
    // uninterrupted run gives: the same standings, and after the cut the
    // same announcements, bests included.
    void cutIntoTwoReplays_data()
    {
        QTest::addColumn<int>("cut"); // lines of the capture in the first replay
        for (int cut : {12, 40, 77, 110})
            QTest::newRow(qPrintable(QStringLiteral("after line %1").arg(cut))) << cut;
    }
    void cutIntoTwoReplays()
    {
        QFETCH(int, cut);
        const QList<RiderRow> riders = {{"1000001", "山田", "ﾔﾏﾀﾞ", "1", "Y"},
                                        {"1000002", "O'Brien", "ｵﾌﾞﾗｲｴﾝ", "2", "Y"},
                                        {"1000003", "佐藤", "ｻﾄｳ", "", "Y"}};
        Settings s;
        s.Pay = 1;
        s.Name = s.Syuu = s.ALap = 1;
        s.SBest = s.Best = s.ABest = s.Clapbest = s.Clapbestz = 1;
        s.PeriodTime = 40;
        s.Maxt = QStringLiteral("20"); // the capture laps in about 16 s
        QTemporaryDir whole, parts;
        for (const QTemporaryDir *d : {&whole, &parts}) {
            registerRiders(d->path(), riders);
            QVERIFY(SettingsFile::save(s, d->path() + QStringLiteral("/Lapdesk.ini")).isEmpty());
        }
        QFile f(kCapture);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QByteArray first, second;
        for (qsizetype i = 0; i < lines.size(); ++i)
            (i < cut ? first : second) += lines[i] + (i + 1 < lines.size() ? "\n" : "");
        const auto write = [&parts](const QString &name, const QByteArray &bytes) {
            QFile out(parts.filePath(name));
            return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        };
        QVERIFY(write(QStringLiteral("first.txt"), first));
        QVERIFY(write(QStringLiteral("second.txt"), second));

        const auto said = [](const QString &file) {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                                : QStringList{QStringLiteral("(none)")};
        };
        QCOMPARE(run(replayArgs(whole.path(), kCapture, whole.filePath(QStringLiteral("said.txt")))), 0);
        QCOMPARE(run(replayArgs(parts.path(), parts.filePath(QStringLiteral("first.txt")),
                                parts.filePath(QStringLiteral("said1.txt")))),
                 0);
        QCOMPARE(run(replayArgs(parts.path(), parts.filePath(QStringLiteral("second.txt")),
                                parts.filePath(QStringLiteral("said2.txt")))),
                 0);

        const QString rows = kRowColumns.chopped(6) + QStringLiteral(",ltime,ttime,L2Time,L3Time,L4Time,L5Time,"
                                                                     "del,delpe from practice2 order by uc");
        QCOMPARE(peekRows(parts.path(), rows), peekRows(whole.path(), rows));
        const QString standings = QStringLiteral("select * from sanka order by rowid");
        // The three riders and the car nobody owned, timed once registered.
        QCOMPARE(peekRows(whole.path(), standings).size(), 4);
        QCOMPARE(peekRows(parts.path(), standings), peekRows(whole.path(), standings));
        const QStringList all = said(whole.filePath(QStringLiteral("said.txt")));
        const QStringList before = said(parts.filePath(QStringLiteral("said1.txt")));
        QVERIFY2(all.join(u'\n').contains(QStringLiteral("ﾍﾞｽﾄ")), qPrintable(all.join(u'\n')));
        QCOMPARE(said(parts.filePath(QStringLiteral("said2.txt"))), all.mid(before.size()));
    }

    void killedAndResumed_data()
    {
        QTest::addColumn<int>("registered"); // of the 30 cars
        QTest::addColumn<int>("pay");
        QTest::newRow("registered riders, members only") << 30 << 0;
        QTest::newRow("cars nobody owns, everyone timed") << 10 << 1;
        QTest::newRow("cars nobody owns, members only") << 10 << 0;
    }
    void killedAndResumed()
    {
        QFETCH(int, registered);
        QFETCH(int, pay);
        QList<RiderRow> riders;
        for (int r = 0; r < registered; ++r)
            riders.append({QStringLiteral("20%1").arg(r, 5, 10, QLatin1Char('0')), QStringLiteral("R%1").arg(r),
                           QStringLiteral("ｱ"), QString::number(r + 1), QStringLiteral("Y")});
        QTemporaryDir work;
        const QString capture = work.filePath(QStringLiteral("long.txt"));
        {
            QFile f(capture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(longCapture(30, 100));
        }
        QTemporaryDir clean, killed;
        prepare(clean.path(), riders, pay);
        prepare(killed.path(), riders, pay);
        QCOMPARE(run(replayArgs(clean.path(), capture)), 0);

        int kills = 0;
        QStringList committed;
        for (int attempt = 0; attempt < 40; ++attempt) {
            QProcess p;
            p.setReadChannel(QProcess::StandardError);
            p.start(QStringLiteral(KYTE_BIN), replayArgs(killed.path(), capture));
            QVERIFY(p.waitForStarted());
            // Wait for a sign that it is mid-stream, then kill at once. Passings
            // that store nothing go through again on every run, so the mark
            // moves on from run to run.
            const int wanted = 1 + attempt % 3 + attempt / 2;
            int seen = 0;
            QByteArray err;
            while (seen < wanted && p.waitForReadyRead(60000)) {
                err += p.readAll();
                seen = QString::fromUtf8(err).count(QStringLiteral("リプレイ: 通過"));
                if (err.contains(kDone))
                    break;
            }
            if (!err.contains(kDone) && p.state() == QProcess::Running) {
                ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
                ++kills;
            }
            p.waitForFinished(60000);
            if (p.exitStatus() == QProcess::NormalExit) {
                QCOMPARE(p.exitCode(), 0);
                break;
            }
            QCOMPARE(peekRows(killed.path(), QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            const QStringList now =
                peekRows(killed.path(), QStringLiteral("select tpid, ptimev from practice union all "
                                                       "select tpid, ptimev from practice2 where uc not in "
                                                       "(select uc from practice) order by 1, 2"));
            for (const QString &row : std::as_const(committed))
                QVERIFY2(now.count(row) == 1, qPrintable(row));
            committed = now;
        }
        qInfo("killed %d times", kills);
        QVERIFY2(kills >= 3, qPrintable(QString::number(kills)));
        QCOMPARE(peekRows(killed.path(), QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        QCOMPARE(peekRows(killed.path(), QStringLiteral("select count(*) from (select tpid, ptimev from practice2 "
                                                        "group by tpid, ptimev having count(*) > 1)")),
                 QStringList{"0"});
        QCOMPARE(peekRows(killed.path(), kRowColumns + QStringLiteral("practice2 order by uc")),
                 peekRows(clean.path(), kRowColumns + QStringLiteral("practice2 order by uc")));
        QCOMPARE(peekRows(killed.path(), QStringLiteral("select * from puser order by tpid")),
                 peekRows(clean.path(), QStringLiteral("select * from puser order by tpid")));
    }
};

QTEST_GUILESS_MAIN(TestReplay)
#include "tst_replay.moc"
