// The two print pages offscreen, driven through their objectNames on two
// archived days.
#include "announce/recordingengine.h"
#include "common/clock.h"
#include "settings/settings.h"
#include "ui/fonts.h"
#include "ui/pages/printpage.h"
#include "ui/tfprac.h"

#include "datafolder.h"
#include "windowtest.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QDate kDay1(2026, 12, 5);
const QDate kDay2(2026, 12, 6);

// A row of the archive: uc, tpid, name, day, lap, lap time in ms, run.
QString row(int uc, const char *tpid, const char *name, const char *day, int lap, int ms, int sno)
{
    return QStringLiteral("(%1,'%2','%3','%4','10:00:%5.000',%6,'%7',%8,'A',%9,%10,'0','0','0','0',"
                          "'0.000',0,'0.000',0,'0.000',0,'0.000',0)")
        .arg(uc)
        .arg(QLatin1String(tpid), QString::fromUtf8(name), QLatin1String(day))
        .arg(uc % 60, 2, 10, QLatin1Char('0'))
        .arg(QStringLiteral("%1.000").arg(ms / 1000).rightJustified(12))
        .arg(ms)
        .arg(lap)
        .arg(sno)
        .arg(ms);
}

QStringList column(QTableView *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}

// Closes the next modal window once it is up (a preview or a password dialog).
void closeNextModal(QString *seen = nullptr)
{
    QTimer::singleShot(200, [seen] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            if (seen)
                *seen = QString::fromLatin1(w->metaObject()->className());
            w->close();
        }
    });
}

struct Day {
    QTemporaryDir dir;
    Settings settings;
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(10, 0))};
    std::unique_ptr<TFprac> window;

    Day()
    {
        registerRiders(dir.path(), {{"1000001", "山田", "ﾔﾏﾀﾞ", "1"}, {"1000002", "佐藤", "ｻﾄｳ", "2"}});
        peekRows(dir.path(), QStringLiteral("update puser set passw='abc' where tpid='1000002'"));
        const QStringList rows{
            row(1, "1000001", "山田", "2026-12-05", 0, 0, 1),     row(2, "1000001", "山田", "2026-12-05", 1, 12000, 1),
            row(3, "1000001", "山田", "2026-12-05", 2, 11000, 1), row(4, "1000001", "山田", "2026-12-05", 3, 11500, 1),
            row(5, "1000002", "佐藤", "2026-12-05", 0, 0, 1),     row(6, "1000002", "佐藤", "2026-12-05", 1, 13000, 1),
            row(7, "1000002", "佐藤", "2026-12-05", 2, 13500, 1), row(8, "1000001", "山田", "2026-12-06", 0, 0, 1),
            row(9, "1000001", "山田", "2026-12-06", 1, 10500, 1)};
        peekRows(dir.path(), QStringLiteral("insert into practice2 (uc,tpid,uname,pdate,ptime,ltimev,ltime,lap,clas,"
                                            "sno,ttimev,period,mukou,del,delpe,l2time,l2timev,l3time,l3timev,"
                                            "l4time,l4timev,l5time,l5timev) values ") +
                                 rows.join(u','));
        peekRows(dir.path(), QStringLiteral("update practice2 set ttime=ltime, l2timev=ltimev*2, "
                                            "l2time=ltime where lap>=2"));
        TimingOptions o;
        o.makeEngine = [] { return std::make_unique<RecordingEngine>(); };
        window = std::make_unique<TFprac>(settings, dir.path(), clock, o);
        window->show();
    }
    ~Day() { window->closeTiming(); }

    template <class T> T *find(const char *name) { return window->findChild<T *>(QString::fromLatin1(name)); }
    void clickRow(QTableView *g, int r)
    {
        QVERIFY(r >= 0 && r < g->model()->rowCount());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 0)).center());
    }
    // A day clicked on the calendar, with Shift to extend the range.
    void clickDay(const QDate &d, bool shift = false)
    {
        auto *calendar = find<QCalendarWidget>("MC1");
        QWidget *viewport = calendar->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        calendar->setSelectedDate(d);
        Q_EMIT calendar->clicked(d);
    }
};

} // namespace

class TestPrintPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }

    // A click takes one day, a shift-click stretches it to a range; the list
    // holds the riders of the days chosen.
    void calendarRange()
    {
        Day d;
        d.window->showPage(TFprac::Print);
        auto *page = d.window->findChild<PrintPage *>();
        d.clickDay(kDay2);
        QCOMPARE(column(d.find<QTableView>("DBGrid4"), 0), QStringList{"1000001"});
        d.clickDay(kDay1, true);
        QCOMPARE(page->rangeStart(), kDay1);
        QCOMPARE(page->rangeEnd(), kDay2);
        QCOMPARE(column(d.find<QTableView>("DBGrid4"), 0), (QStringList{"1000001", "1000002"}));
        QVERIFY(page->dayDeletionArea());
    }

    // The day deletion sits on the page and takes the day the calendar
    // chose; the rider list is opened again without it.
    void dayDeletion()
    {
        Day d;
        d.window->showPage(TFprac::Print);
        d.clickDay(kDay1);
        QCOMPARE(column(d.find<QTableView>("DBGrid4"), 0), (QStringList{"1000001", "1000002"}));
        answerConfirm(QMessageBox::Yes);
        enterText(d.window.get(), "EdDelPW", QString()); // no administrator password set
        takeMessages();
        QCOMPARE(peekRows(d.dir.path(), QStringLiteral("select distinct pdate from practice2")),
                 QStringList{"2026-12-06"});
        QCOMPARE(column(d.find<QTableView>("DBGrid4"), 0), QStringList());
    }

    // A rider without a password is chosen at once; print runs the six
    // steps and opens the preview.
    void chooseAndPrint()
    {
        Day d;
        d.window->showPage(TFprac::Print);
        d.find<QPushButton>("CuteButton5")->click();
        QCOMPARE(takeMessages(), QStringList{"表内のデータをクリックし、対象データを選択してください。"});
        d.clickDay(kDay1);
        d.clickRow(d.find<QTableView>("DBGrid4"), 0);
        QCOMPARE(d.find<QLineEdit>("Edit10")->text(), QStringLiteral("1000001"));
        QCOMPARE(d.find<QLineEdit>("Edit11")->text(), QStringLiteral("山田"));
        QCOMPARE(d.find<QTableView>("DBGrid6")->model()->rowCount(), 4);
        QString seen;
        closeNextModal(&seen);
        d.find<QPushButton>("CuteButton5")->click();
        QCOMPARE(seen, QStringLiteral("QPrintPreviewDialog"));
        QCOMPARE(d.find<QLabel>("Label87")->text(), QStringLiteral("Step 6"));
        QCOMPARE(peekRows(d.dir.path(), QStringLiteral("select uc, rank, srank from pracwork where rank<>'' "
                                                       "order by rank")),
                 (QStringList{"3|1|1", "4|2|2", "2|3|"}));
        // The list is the calendar's again, on the chosen rider.
        QCOMPARE(column(d.find<QTableView>("DBGrid4"), 0), (QStringList{"1000001", "1000002"}));
    }

    // A rider with a password who closes the dialog without Enter is refused.
    void wrongPassword()
    {
        Day d;
        d.window->showPage(TFprac::Print);
        d.clickDay(kDay1);
        QString seen;
        closeNextModal(&seen);
        d.clickRow(d.find<QTableView>("DBGrid4"), 1);
        QCOMPARE(seen, QStringLiteral("TFpassw"));
        QCOMPARE(takeMessages(), QStringList{"パスワードが違います。"});
        QVERIFY(d.find<QLineEdit>("Edit10")->text().isEmpty());
        QCOMPARE(d.find<QTableView>("DBGrid6")->model()->rowCount(), 0);
    }

    // The consecutive-lap page: the day's riders, every rider's best run,
    // one rider's runs, and the preview.
    void clapPage()
    {
        Day d;
        d.window->showPage(TFprac::PrintRuns);
        d.find<QSpinBox>("UpDn2")->setValue(2);
        QCOMPARE(d.find<QLineEdit>("Edclap2")->text(), QStringLiteral("2"));
        d.find<QDateEdit>("DTPs")->setDate(kDay1);
        QCOMPARE(column(d.find<QTableView>("DBGrid17"), 0), (QStringList{"1000001", "1000002"}));
        auto *classes = d.find<QComboBox>("CBclass4");
        QCOMPARE(classes->itemText(0), QStringLiteral("全表示"));
        Q_EMIT classes->activated(0);
        QCOMPARE(column(d.find<QTableView>("DBGrid18"), 0), (QStringList{"山田", "佐藤"}));
        d.clickRow(d.find<QTableView>("DBGrid17"), 0);
        QCOMPARE(column(d.find<QTableView>("DBGrid18"), 1), (QStringList{"1-2", "2-3"}));
        QString seen;
        closeNextModal(&seen);
        d.find<QPushButton>("CuteButton26")->click();
        QCOMPARE(seen, QStringLiteral("QPrintPreviewDialog"));

        // A double click on the TPID box shows the statement that wrote the
        // report's last row, and hides it again.
        auto *statement = d.find<QPlainTextEdit>("MEclapsql");
        QVERIFY(!statement->isVisible());
        QTest::mouseDClick(d.find<QLineEdit>("Edit43"), Qt::LeftButton);
        QVERIFY(statement->isVisible());
        QVERIFY2(statement->toPlainText().startsWith(QStringLiteral("update clapdata set tpid=?")) &&
                     statement->toPlainText().contains(QStringLiteral("'1000001'")),
                 qPrintable(statement->toPlainText()));
        QTest::mouseDClick(d.find<QLineEdit>("Edit43"), Qt::LeftButton);
        QVERIFY(!statement->isVisible());
    }
};

QTEST_MAIN(TestPrintPages)
#include "tst_printpages.moc"
