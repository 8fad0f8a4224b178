/*
 * Checks the colours chosen for a passing row from its lap, period and two strike marks, and for
 * the three ranking views from their mark. Each data row is fed to `passingRowColour` with default
 * `Settings`, apart from one test that changes a colour setting. The ranking test compares the
 * colour each view gets for the same mark.
 */
#include "settings/settings.h"
#include "ui/rowcolours.h"

#include <QTest>

class TestRowColours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowColour_data()
    {
        QTest::addColumn<QString>("lap");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("del");
        QTest::addColumn<QString>("delpe");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        const QColor yellow(242, 254, 22), white(253, 253, 253), blue(56, 54, 120), red(255, 6, 0), grey(140, 140, 140),
            pink(253, 157, 232);
        // clang-format off
        QTest::newRow("run start") << "0" << "0" << "0" << "0" << yellow << blue;
        QTest::newRow("lap") << "3" << "0" << "0" << "0" << white << blue;
        QTest::newRow("run start ending a period") << "0" << "1" << "0" << "0" << red << white;
        QTest::newRow("struck lap") << "3" << "0" << "1" << "0" << white << grey;
        QTest::newRow("struck lap ending a period") << "3" << "1" << "1" << "0" << white << grey;
        QTest::newRow("struck period") << "3" << "1" << "1" << "1" << red << pink;
        // "00" is drawn like an ordinary lap, not a run start, so the lap is matched as the string
        // "0" and not parsed as a number.
        QTest::newRow("compared as text") << "00" << "0" << "0" << "0" << white << blue;
        // clang-format on
    }
    void rowColour()
    {
        QFETCH(QString, lap);
        QFETCH(QString, period);
        QFETCH(QString, del);
        QFETCH(QString, delpe);
        const RowColour c = passingRowColour(Settings(), lap, period, del, delpe);
        QTEST(c.background, "background");
        QTEST(c.text, "text");
    }

    void rowColourFollowsTheSettings()
    {
        Settings s;
        s.Dbg7c = 0x0000FF; // COLORREF: red
        // `Dbg7c` is read as a Windows COLORREF, whose low byte is red, so 0x0000FF becomes
        // QColor(255, 0, 0) as the run start's background. The other three marks are left empty.
        QCOMPARE(passingRowColour(s, QStringLiteral("0"), {}, {}, {}).background, QColor(255, 0, 0));
    }

    void rankingColours_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("lapGrey");
        QTest::addColumn<bool>("periodGrey");
        QTest::addColumn<bool>("yellow");
        // The period ranking greys anything but "0", an empty mark too; the
        // lap ranking and the selection look for "1" only.
        QTest::newRow("0") << "0" << false << false << false;
        QTest::newRow("1") << "1" << true << true << true;
        QTest::newRow("empty") << "" << false << true << false;
        QTest::newRow("2") << "2" << false << true << false;
    }
    void rankingColours()
    {
        QFETCH(QString, mark);
        const QColor grey(128, 128, 128), yellow(255, 255, 0);
        QTEST(lapRankingColour(mark).text == grey, "lapGrey");
        QTEST(periodRankingColour(mark).text == grey, "periodGrey");
        QTEST(selectedParticipantColour(mark).background == yellow, "yellow");
        // `lapRankingColour` leaves the background as an invalid QColor for every mark in the
        // table.
        QVERIFY(!lapRankingColour(mark).background.isValid());
    }
};

QTEST_MAIN(TestRowColours)
#include "tst_rowcolours.moc"
