// A rider who turned データ表示 off is in no list that riders see: the
// measurement and results screens in every ranking, the search, the riders'
// display, the consecutive-lap page's all-riders grid and report (data and
// command line) and the live web view. The staff's rider list keeps him.
#include "common/cp932.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "reports/clapreport.h"
#include "settings/settings.h"
#include "timing/standings.h"
#include "ui/fonts.h"
#include "ui/ridersdisplay.h"
#include "ui/tfprac.h"
#include "web/webview.h"

#include "datafolder.h"
#include "localhttp.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// The two riders are told apart by name and by transponder. A cell that shows only the tpid still
// counts as a mention of the hidden rider.
const QString kShown = QStringLiteral("山田");
const QString kHidden = QStringLiteral("隠岐");
const QString kHiddenTpid = QStringLiteral("1000002");

// Reads the display text of every cell, row by row. A grid with no model yields an empty list.
QStringList cellsOf(QTableView *grid)
{
    QStringList cells;
    QAbstractItemModel *m = grid->model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
    return cells;
}

// Every cell of every grid under `w`.
QStringList cellsUnder(QWidget *w)
{
    // Takes every grid below w, not only the grids on screen. A filter therefore has to hold on
    // every page the container keeps.
    QStringList cells;
    for (QTableView *grid : w->findChildren<QTableView *>())
        cells << cellsOf(grid);
    return cells;
}

bool mentionsHidden(const QStringList &texts)
{
    // Substring tests, so "▼隠岐" or a line that joins the tpid and the name still matches.
    return std::any_of(texts.begin(), texts.end(),
                       [](const QString &t) { return t.contains(kHidden) || t.contains(kHiddenTpid); });
}

bool mentionsShown(const QStringList &texts)
{
    // The counterweight to mentionsHidden: a blank or failed surface would otherwise pass for
    // hiding the rider.
    return std::any_of(texts.begin(), texts.end(), [](const QString &t) { return t.contains(kShown); });
}

// A day where both riders ran six laps; the hidden one was the fastest.
struct Day {
    QTemporaryDir dir;
    Settings settings;
    quint16 webPort = freeTcpPort();
    std::unique_ptr<TFprac> w;
    Day()
    {
        // The two registrations differ only in the hidden rider's extra fields "Y" and "1".
        registerRiders(dir.path(), {{QStringLiteral("1000001"), kShown, QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("1")},
                                    {kHiddenTpid, kHidden, QStringLiteral("ｵｷ"), QStringLiteral("2"),
                                     QStringLiteral("Y"), QStringLiteral("1")}});
        TimingOptions o = recordedSpeech();
        // The live web view listens on a port that is free, and the web api case queries it.
        o.webPort = webPort;
        w = std::make_unique<TFprac>(settings, dir.path(), kMorning, o);
        w->show();
        takeMessages();
        quint32 record = 0;
        // Each rider passes seven times, which makes six laps, and the records are numbered 1 to
        // 14 in turn. The shown rider ends at 36000 + 6 × 12.5 = 36075, and the hidden rider at
        // 36001 + 6 × 11.25 = 36068.5, so the hidden rider is the faster one.
        for (int lap = 0; lap <= 6; ++lap) {
            w->controller()->receive(decoderLine("1000001", 36000 + lap * 12.5, ++record));
            w->controller()->receive(decoderLine(kHiddenTpid.toLatin1(), 36001 + lap * 11.25, ++record));
        }
        // receive() is not followed by processRecords() here, so the table is polled for up to 20
        // s until all 14 passings are stored.
        QTRY_COMPARE_WITH_TIMEOUT(peekRows(dir.path(), QStringLiteral("select count(*) from practice")),
                                  QStringList{"14"}, 20000);
    }
    ~Day()
    {
        // The command cases reset w after closing timing themselves, so only a window that still
        // exists is closed here.
        if (w)
            w->closeTiming();
    }
};

} // namespace

class TestHiddenRider : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void cleanup() { takeMessages(); }

    // Every surface riders see, each read as they would read it; the
    // hidden rider was the fastest, so a missing filter shows him on top.
    void publicSurfaces_data()
    {
        QTest::addColumn<QString>("surface");
        for (const char *surface : {"measurement", "results, every ranking", "results search", "riders display",
                                    "clap print page, all riders", "clap report data", "clap report command",
                                    "lap report command", "results file command", "web api"})
            QTest::newRow(surface) << QString::fromLatin1(surface);
    }
    void publicSurfaces()
    {
        QFETCH(QString, surface);
        Day d;
        QStringList texts;
        if (surface == u"measurement") {
            d.w->showPage(TFprac::Measurement);
            // Reads every grid beside DBGrid1 on its page, so a neighbouring list cannot show the
            // rider either.
            texts = cellsUnder(d.w->findChild<QTableView *>(QStringLiteral("DBGrid1"))->parentWidget());
        } else if (surface == u"results, every ranking" || surface == u"results search") {
            d.w->showPage(TFprac::Results);
            auto *ranking = d.w->findChild<QComboBox *>(QStringLiteral("CBoxsentaku"));
            QWidget *page = ranking->parentWidget();
            if (surface == u"results search") {
                // The second search, "100000", is a prefix of both tpids. The hidden rider must
                // therefore be filtered out, not merely fail to match.
                for (const QString &looked : {kHidden, QStringLiteral("100000")}) {
                    enterText(page, "Edit19", looked);
                    texts << cellsUnder(page);
                }
            } else {
                // A choice of -1 reads the ranking as the page opens, before any pick. Each choice
                // is checked on its own so that a failure reports its index, and each must still
                // show the shown rider.
                for (int choice = -1; choice < ranking->count(); ++choice) {
                    if (choice >= 0)
                        ranking->setCurrentIndex(choice);
                    const QStringList cells = cellsUnder(page);
                    QVERIFY2(!mentionsHidden(cells) && mentionsShown(cells), qPrintable(QString::number(choice)));
                    texts << cells;
                }
            }
        } else if (surface == u"riders display") {
            RidersDisplay *display = d.w->openRidersDisplay();
            QVERIFY(display);
            display->refresh();
            // Joins the tpid and the name of each board line, and adds the latest line as well.
            for (const ResultsQueries::BoardLine &l : display->lines())
                texts << l.tpid + l.uname;
            texts << display->latest();
        } else if (surface == u"clap print page, all riders") {
            d.w->showPage(TFprac::PrintRuns);
            d.w->findChild<QDateEdit *>(QStringLiteral("DTPs"))->setDate(kMorning.today());
            auto *classes = d.w->findChild<QComboBox *>(QStringLiteral("CBclass4"));
            // For run lengths 2 to 5, the first class is picked again, so the grid is read once
            // for each length.
            for (int n = 2; n <= 5; ++n) {
                d.w->findChild<QSpinBox *>(QStringLiteral("UpDn2"))->setValue(n);
                Q_EMIT classes->activated(0);
                texts << cellsOf(d.w->findChild<QTableView *>(QStringLiteral("DBGrid18")));
            }
        } else if (surface == u"clap report data") {
            for (int n = 2; n <= 5; ++n) {
                // The same run lengths, read straight from the report data for all classes, with
                // no page in between.
                const ClapReport r = ClapReportData::allRidersReport(d.w->controller()->session().db(),
                                                                     kMorning.today(), kAllClasses, n);
                for (const ClapRow &row : r.rows)
                    texts << row.tpid + row.uname;
            }
        } else if (surface.endsWith(u"command")) {
            // The window is closed and destroyed first, so the separate process works on the day
            // as closing left it.
            d.w->closeTiming();
            d.w.reset();
            // On the archived day, as a script at the track would print it;
            // the lap report and the results file are the shown rider's.
            QTemporaryDir out;
            const QString file = out.filePath(QStringLiteral("out"));
            QStringList args{"--data-dir", d.dir.path()};
            if (surface == u"clap report command")
                args << QStringList{"--report", "clap", "--laps", "2", "--date", "2026-12-11", "--pdf", file};
            else if (surface == u"lap report command")
                args << QStringList{"--report", "laps", "--tpid", "1000001", "--from", "2026-12-11", "--pdf", file};
            else
                args << QStringList{"--export-results", "--tpid", "1000001", "--from", "2026-12-11", "--csv", file};
            QProcess kyte;
            // KYTE_BIN is the program path given at build time. The run must finish within 60 s
            // and exit with code 0.
            kyte.start(QStringLiteral(KYTE_BIN), args);
            QVERIFY(kyte.waitForFinished(60000));
            QCOMPARE(kyte.exitCode(), 0);
            if (surface == u"results file command") {
                QFile csv(file);
                QVERIFY(csv.open(QIODevice::ReadOnly));
                // The results file is written in CP932, so it is decoded before the Japanese names
                // are compared.
                texts << Cp932::decode(csv.readAll());
            } else {
                QProcess text;
                // pdftotext writes the PDF's text to standard output when given "-" as its target.
                text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
                QVERIFY(text.waitForFinished(30000));
                texts << QString::fromUtf8(text.readAllStandardOutput());
            }
        } else if (surface == u"web api") {
            QVERIFY(d.w->day()->web().isOn());
            // Eleven paths, each of which must answer 200. /api/day comes first because the
            // passings count below reads texts.first().
            for (const char *path :
                 {"/api/day", "/api/passings", "/api/rankings?kind=lap", "/api/rankings?kind=period",
                  "/api/rankings?kind=clap2", "/api/rankings?kind=clap3", "/api/rankings?kind=clap5",
                  "/api/bests?kind=lap", "/api/bests?kind=period", "/api/bests?kind=clap2", "/api/bests?kind=clap4"}) {
                const QString answer = QString::fromUtf8(httpGet(d.webPort, path));
                QVERIFY2(answer.startsWith(QStringLiteral("HTTP/1.1 200")), path);
                texts << answer;
            }
            // Only the shown rider's seven passings are counted.
            QVERIFY2(texts.first().contains(QStringLiteral("\"passings\":7")), qPrintable(texts.first()));
            // His own laps are not served either, password or none.
            const QString own = QString::fromUtf8(httpGet(d.webPort, "/api/riders/1000002/laps"));
            QVERIFY2(own.startsWith(QStringLiteral("HTTP/1.1 404")), qPrintable(own));
        }
        // Every case ends with the same pair of checks: the hidden rider is never mentioned and
        // the shown rider is.
        QVERIFY2(!mentionsHidden(texts), qPrintable(texts.join(u' ')));
        QVERIFY2(mentionsShown(texts), qPrintable(texts.join(u' ')));
    }

    // Staff keep seeing him where riders cannot look.
    void staffListKeepsHim()
    {
        Day d;
        openPage(*d.w, TFprac::Admin1);
        // The hiding applies only to what riders see. Among the grids on the staff page, the
        // hidden rider must still appear.
        QVERIFY(mentionsHidden(cellsUnder(d.w->findChild<QTableView *>(QStringLiteral("DBGrid3"))->parentWidget())));
    }
};

QTEST_MAIN(TestHiddenRider)
#include "tst_hiddenrider.moc"
