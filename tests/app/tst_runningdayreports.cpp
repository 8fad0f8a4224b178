// A rider asks for his sheet during the day: the lap report, the results file
// and the consecutive-lap report of today hold every passing timed so far,
// although the archive holds only those up to the last close; and a report
// asked for while timing writes never fails for it.
#include "common/cp932.h"
#include "datafolder.h"
#include "headlessprogram.h"
#include "reportrun.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The one rider both tests register; it is written into every decoder line and passed as --tpid to
// each report.
const QString kA = QStringLiteral("1000001");

int count(const QString &dir, const QString &sql)
{
    // Takes the first column of the first row as an integer; with no rows, value(0) gives an empty
    // string, which reads as 0.
    return peekRows(dir, sql).value(0).toInt();
}

} // namespace

class TestRunningDayReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void todaysSheetsHoldEveryPassingOnce()
    {
        QTemporaryDir dir;
        registerRiders(dir.path(), {{kA, QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"), {}}});
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Both counters live outside the sessions, so the second session goes on from where the
        // first stopped: record numbers keep rising and no passing time repeats.
        quint32 record = 0;
        double seconds = 100;
        auto pass = [&](HeadlessProgram &program, int n) {
            QByteArray lines;
            for (int i = 0; i < n; ++i, seconds += 12.5)
                lines += decoderLine(kA.toLatin1(), seconds, ++record);
            return program.decoder.send(lines);
        };

        // A morning session, closed: three passings archived.
        {
            // The scope ends this program before the practice2 count below, so that count shows
            // what the close itself archived.
            HeadlessProgram program;
            QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path()));
            QVERIFY(pass(program, 3));
            // Timing stores passings after they arrive, so the count is polled for up to 10 s
            // rather than read once.
            QTRY_COMPARE_WITH_TIMEOUT(count(dir.path(), QStringLiteral("select count(*) from practice")), 3, 10000);
            QCOMPARE(program.stop(), 0);
        }
        QCOMPARE(count(dir.path(), QStringLiteral("select count(*) from practice2")), 3);

        // Timing again: five more, none of them archived yet.
        HeadlessProgram program;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path()));
        QVERIFY(pass(program, 5));
        // The three archived in the morning plus the five just sent.
        const int n = 8;
        QTRY_COMPARE_WITH_TIMEOUT(count(dir.path(), QStringLiteral("select count(*) from practice")), n, 10000);
        // The five new passings are only in practice, so a report that read practice2 alone would
        // miss them.
        QCOMPARE(count(dir.path(), QStringLiteral("select count(*) from practice2")), 3);
        // Each stored time must appear exactly once per report. A missing time fails the check,
        // and so does one counted both from practice and from practice2.
        const QStringList times = peekRows(dir.path(), QStringLiteral("select ptime from practice order by uc"));
        const QStringList runEnds =
            peekRows(dir.path(), QStringLiteral("select ptime from practice where l2timev>0 order by uc"));
        // With eight passings, at least five rows means at least two come from the unarchived
        // session, so the consecutive-lap check covers it.
        QVERIFY(runEnds.size() >= 5);

        QTemporaryDir out;
        const QString laps = out.filePath(QStringLiteral("laps.pdf"));
        ReportRun r =
            runReport({"--data-dir", dir.path(), "--report", "laps", "--tpid", kA, "--from", today, "--pdf", laps});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString lapText = pdfText(laps);
        for (const QString &t : times)
            QVERIFY2(lapText.count(t) == 1, qPrintable(t + QStringLiteral(" in the lap report:\n") + lapText));

        const QString csv = out.filePath(QStringLiteral("results.csv"));
        r = runReport({"--data-dir", dir.path(), "--export-results", "--tpid", kA, "--from", today, "--csv", csv});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The results file is decoded as CP932 before the times are searched for in it.
        const QString csvText = Cp932::decode(f.readAll());
        for (const QString &t : times)
            QVERIFY2(csvText.count(t) == 1, qPrintable(t + QStringLiteral(" in the results file:\n") + csvText));

        const QString clap = out.filePath(QStringLiteral("clap.pdf"));
        // This report takes a single --date rather than --from, and --laps 2; its text is checked
        // against the l2timev rows only.
        r = runReport({"--data-dir", dir.path(), "--report", "clap", "--laps", "2", "--date", today, "--tpid", kA,
                       "--pdf", clap});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString clapText = pdfText(clap);
        for (const QString &t : runEnds)
            QVERIFY2(clapText.count(t) == 1,
                     qPrintable(t + QStringLiteral(" in the consecutive-lap report:\n") + clapText));
        QCOMPARE(program.stop(), 0);
    }

    // Reports asked for while timing writes ten passings a second: every
    // one is written, none fails because the database is busy.
    void reportsBesideBusyTiming()
    {
        QTemporaryDir dir;
        registerRiders(dir.path(), {{kA, QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"), {}}});
        HeadlessProgram program;
        QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir.path()));
        quint32 record = 0;
        double seconds = 100;
        // The timer fires only while this thread runs its event loop, which here means during the
        // qWait calls below.
        QTimer feed;
        QObject::connect(&feed, &QTimer::timeout, [&] {
            seconds += 12.5;
            program.decoder.send(decoderLine(kA.toLatin1(), seconds, ++record));
        });
        feed.start(100);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("laps.pdf"));
        QStringList failures;
        // Runs are sequential, and each lasts at least one 10 ms wait, so the 200 runs overlap
        // many writes by the running program.
        for (int run = 0; run < 200; ++run) {
            QProcess report;
            report.start(QStringLiteral(KYTE_BIN),
                         {"--data-dir", dir.path(), "--report", "laps", "--tpid", kA, "--from", today, "--pdf", pdf});
            // The feed goes on while the report runs.
            while (report.state() != QProcess::NotRunning)
                QTest::qWait(10);
            // A crash or a nonzero exit counts as a failure; its stderr is kept so the message can
            // show the first one.
            if (report.exitStatus() != QProcess::NormalExit || report.exitCode() != 0)
                failures << QString::fromUtf8(report.readAllStandardError());
        }
        // The feed stops before the final count, so record no longer changes while it is compared.
        feed.stop();
        QVERIFY2(failures.isEmpty(),
                 qPrintable(QStringLiteral("%1 failed, first: %2").arg(failures.size()).arg(failures.value(0))));
        // Timing did write all along.
        QTRY_COMPARE_WITH_TIMEOUT(count(dir.path(), QStringLiteral("select count(*) from practice")), int(record),
                                  10000);
        // More than 200 feeds means more than 20 s of timing overlapped the report runs.
        QVERIFY(record > 200);
        QCOMPARE(program.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRunningDayReports)
#include "tst_runningdayreports.moc"
