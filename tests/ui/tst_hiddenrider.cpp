// A rider who turned データ表示 off is in no list that riders see: the results
// screen in every ranking, its search, the riders' display, the all-riders
// consecutive-lap report (data and command line) and the live web view. The
// staff's rider list keeps him.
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
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const QString kShown = QStringLiteral("山田");
const QString kHidden = QStringLiteral("隠岐");
const QString kHiddenTpid = QStringLiteral("1000002");

// Every cell of every grid under `w`.
QStringList cellsUnder(QWidget *w)
{
    QStringList cells;
    for (QTableView *grid : w->findChildren<QTableView *>()) {
        QAbstractItemModel *m = grid->model();
        for (int r = 0; m && r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
    }
    return cells;
}

bool mentionsHidden(const QStringList &texts)
{
    return std::any_of(texts.begin(), texts.end(),
                       [](const QString &t) { return t.contains(kHidden) || t.contains(kHiddenTpid); });
}

bool mentionsShown(const QStringList &texts)
{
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
        registerRiders(dir.path(), {{QStringLiteral("1000001"), kShown, QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("1")},
                                    {kHiddenTpid, kHidden, QStringLiteral("ｵｷ"), QStringLiteral("2"),
                                     QStringLiteral("Y"), QStringLiteral("1")}});
        TimingOptions o = recordedSpeech();
        o.webPort = webPort;
        w = std::make_unique<TFprac>(settings, dir.path(), kMorning, o);
        w->show();
        takeMessages();
        quint32 record = 0;
        for (int lap = 0; lap <= 6; ++lap) {
            w->controller()->receive(decoderLine("1000001", 36000 + lap * 12.5, ++record));
            w->controller()->receive(decoderLine(kHiddenTpid.toLatin1(), 36001 + lap * 11.25, ++record));
        }
        QTRY_COMPARE_WITH_TIMEOUT(peekRows(dir.path(), QStringLiteral("select count(*) from practice")),
                                  QStringList{"14"}, 20000);
    }
    ~Day()
    {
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

    void resultsScreenAndRidersDisplay()
    {
        Day d;
        d.w->showPage(TFprac::Results);
        QWidget *page = d.w->findChild<QComboBox *>(QStringLiteral("CBoxsentaku"))->parentWidget();
        RidersDisplay *display = d.w->openRidersDisplay();
        QVERIFY(display);
        auto *ranking = page->findChild<QComboBox *>(QStringLiteral("CBoxsentaku"));
        for (int choice = -1; choice < ranking->count(); ++choice) {
            if (choice >= 0)
                ranking->setCurrentIndex(choice);
            display->refresh();
            const QStringList cells = cellsUnder(page);
            QVERIFY2(!mentionsHidden(cells), qPrintable(QStringLiteral("ranking %1").arg(choice)));
            QVERIFY2(mentionsShown(cells), qPrintable(QStringLiteral("ranking %1").arg(choice)));
            QStringList board;
            for (const ResultsQueries::BoardLine &l : display->lines())
                board << l.tpid + l.uname;
            board << display->latest();
            QVERIFY2(!mentionsHidden(board), qPrintable(board.join(u' ')));
            QVERIFY2(mentionsShown(board), qPrintable(board.join(u' ')));
        }
        // Looked for by name: still not there.
        enterText(page, "Edit19", kHidden);
        QVERIFY(!mentionsHidden(cellsUnder(page)));
        enterText(page, "Edit19", QStringLiteral("100000"));
        QVERIFY(!mentionsHidden(cellsUnder(page)));
        QVERIFY(mentionsShown(cellsUnder(page)));
    }

    void allRidersReport()
    {
        Day d;
        for (int n = 2; n <= 5; ++n) {
            const ClapReport r =
                ClapReportData::allRidersReport(d.w->controller()->session().db(), kMorning.today(), kAllClasses, n);
            QStringList rows;
            for (const ClapRow &row : r.rows)
                rows << row.tpid + row.uname;
            QVERIFY2(!mentionsHidden(rows), qPrintable(rows.join(u' ')));
            QVERIFY2(mentionsShown(rows), qPrintable(rows.join(u' ')));
        }
        d.w->closeTiming();
        d.w.reset();
        // The command line, on the archived day.
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("clap.pdf"));
        QProcess kyte;
        kyte.start(QStringLiteral(KYTE_BIN), {"--data-dir", d.dir.path(), "--report", "clap", "--laps", "2", "--date",
                                              "2026-12-11", "--pdf", pdf});
        QVERIFY(kyte.waitForFinished(60000));
        QCOMPARE(kyte.exitCode(), 0);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(!mentionsHidden({shown}), qPrintable(shown));
        QVERIFY2(mentionsShown({shown}), qPrintable(shown));
    }

    void webView()
    {
        Day d;
        QVERIFY(d.w->day()->web().isOn());
        QStringList answers;
        for (const char *path : {"/api/day", "/api/passings", "/api/rankings?kind=lap", "/api/rankings?kind=period",
                                 "/api/rankings?kind=clap2", "/api/rankings?kind=clap3", "/api/rankings?kind=clap5",
                                 "/api/bests?kind=lap", "/api/bests?kind=clap2", "/api/bests?kind=clap4"}) {
            const QString answer = QString::fromUtf8(httpGet(d.webPort, path));
            QVERIFY2(answer.startsWith(QStringLiteral("HTTP/1.1 200")), path);
            QVERIFY2(!mentionsHidden({answer}), qPrintable(answer));
            answers << answer;
        }
        QVERIFY(mentionsShown(answers));
        // Only the shown rider's seven passings are counted.
        QVERIFY2(answers.first().contains(QStringLiteral("\"passings\":7")), qPrintable(answers.first()));
    }

    // Staff keep seeing him where riders cannot look.
    void staffListKeepsHim()
    {
        Day d;
        openPage(*d.w, TFprac::Admin1);
        QVERIFY(mentionsHidden(cellsUnder(d.w->findChild<QTableView *>(QStringLiteral("DBGrid3"))->parentWidget())));
    }
};

QTEST_MAIN(TestHiddenRider)
#include "tst_hiddenrider.moc"
