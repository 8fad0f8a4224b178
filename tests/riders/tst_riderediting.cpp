// What the rider pages store: the administration page's save, the
// registration, the announce ticks, the delete and the personal settings.
#include "db/datekey.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "riders/riderregistry.h"
#include "riders/riderrules.h"
#include "testdb.h"

#include <QSqlRecord>
#include <QTest>

namespace {

// Two days, so that save can be given both the running day and another calendar day; the fixture
// stores a passing on each.
const QDate kToday(2026, 12, 12);
const QDate kYesterday(2026, 12, 11);

// A rider with a participant row, passings today and yesterday and one in
// the archive.
struct Track {
    // Declared before riders, so the database exists when the registry is built from db.db();
    // members are set up in the order they are declared.
    TestDb db;
    RiderRegistry riders{db.db()};
    Track()
    {
        // tableupdate runs before the inserts, so the tables they name exist in the test database.
        tableupdate(db.db());
        // One registered rider, 1000001, with tpno 5, class A, both flags 0 and an empty password;
        // save_data's expected rows show which of these a save replaces.
        db.exec(QStringLiteral("insert into puser (tpid,uname,unamek,tpno,syori,payd,clas,passw,kdp,ksound) "
                               "values ('1000001','Old','ｵｰﾙﾄﾞ',5,'Y','Y','A','','0','0')"));
        db.exec(QStringLiteral("insert into sanka (tpid,uname,clas) values ('1000001','Old','A')"));
        // uc gets the day of the month and pdate the stored date key, so passingsOf can pick out
        // each day's row.
        for (const QDate &d : {kToday, kYesterday})
            db.exec(QStringLiteral("insert into practice (uc,tpid,pdate,uname,clas) values (?,'1000001',?,'Old','A')"),
                    {d.day(), DateKey::stored(d)});
        // The archive row is dated yesterday and must keep Old|A after every save.
        db.exec(QStringLiteral("insert into practice2 (uc,tpid,pdate,uname,clas) values (1,'1000001',?,'Old','A')"),
                {DateKey::stored(kYesterday)});
    }
    // Joins each result row's columns with | and the rows with /, so a query compares as one
    // string, such as 1000001|N/2000002|Y; no rows give an empty string.
    QString row(const QString &sql, const QVariantList &binds = {}) const
    {
        QSqlQuery q = execSql(db.db(), sql, binds);
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            out << values.join(u'|');
        }
        return out.join(u'/');
    }
    QString passingsOf(const QDate &d) const
    {
        return row(QStringLiteral("select uname,clas from practice where pdate=?"), {DateKey::stored(d)});
    }
};

} // namespace

class TestRiderEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numberRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<bool>("refused");
        // clang-format off
        QTest::newRow("empty") << "" << "99" << "99" << false;
        // adminNumber turns empty, blank and 0 into 99, but registrationNumber keeps 0; both drop
        // leading zeros, keep negatives, and refuse letters and 40000.
        QTest::newRow("zero") << "0" << "99" << "0" << false;
        QTest::newRow("spaces") << "  " << "99" << "99" << false;
        QTest::newRow("a number") << "12" << "12" << "12" << false;
        QTest::newRow("negative") << "-3" << "-3" << "-3" << false;
        QTest::newRow("leading zero") << "07" << "7" << "7" << false;
        QTest::newRow("letters") << "ab" << "" << "" << true;
        QTest::newRow("too large for the column") << "40000" << "" << "" << true;
        // clang-format on
    }
    void numberRules()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const RiderRules::Number admin = RiderRules::adminNumber(typed);
        const RiderRules::Number registration = RiderRules::registrationNumber(typed);
        // A refused input is known only by a non-empty error; its text is not compared.
        QCOMPARE(!admin.error.isEmpty(), refused);
        QCOMPARE(!registration.error.isEmpty(), refused);
        if (!refused) {
            QTEST(admin.text, "admin");
            QTEST(registration.text, "registration");
        }
    }

    void save_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("yesterday");
        // clang-format off
        QTest::newRow("number 0 is 99") << "0" << "B" << kToday << "New|ﾆｭｰ|99|B|pw|N|Y" << "New|B" << "Old|A";
        // The stored columns are uname, unamek, tpno, clas, passw, syori and payd: the edit's
        // false and true become N and Y, and className turns an empty class into -.
        QTest::newRow("empty number is 99, empty class is -") << "" << "" << kToday << "New|ﾆｭｰ|99|-|pw|N|Y" << "New|-" << "Old|A";
        // When day is yesterday, both days' passings take the new name and class; when day is
        // today, only today's do, and yesterday's keep Old|A.
        QTest::newRow("another calendar day renames that day too") << "8" << "C" << kYesterday << "New|ﾆｭｰ|8|C|pw|N|Y" << "New|C" << "New|C";
        // clang-format on
    }
    void save()
    {
        QFETCH(QString, number);
        QFETCH(QString, cls);
        QFETCH(QDate, day);
        Track t;
        RiderEdit e{QStringLiteral("1000001"),
                    QStringLiteral("New"),
                    QStringLiteral("ﾆｭｰ"),
                    RiderRules::adminNumber(number).text,
                    RiderRules::className(cls),
                    QStringLiteral("pw"),
                    false,
                    true};
        // The running day's passings, and those of the print calendar's day.
        QVERIFY(t.riders.save(e, {kToday, day}));
        QTEST(t.row(QStringLiteral("select uname,unamek,tpno,clas,passw,syori,payd from puser")), "stored");
        // The participant row takes the new name, and the class as className made it.
        QCOMPARE(t.row(QStringLiteral("select uname,clas from sanka")), QStringLiteral("New|") + e.clas);
        QTEST(t.passingsOf(kToday), "today");
        QTEST(t.passingsOf(kYesterday), "yesterday");
        // The archive keeps what it was stored with.
        QCOMPARE(t.row(QStringLiteral("select uname,clas from practice2")), QStringLiteral("Old|A"));
    }

    void saveWithoutTpidDoesNothing()
    {
        Track t;
        // A default RiderEdit has no tpid, so save returns false and the stored rider is
        // unchanged, even though a name was set.
        RiderEdit e;
        e.uname = QStringLiteral("X");
        QVERIFY(!t.riders.save(e, {kToday}));
        QCOMPARE(t.row(QStringLiteral("select uname from puser")), QStringLiteral("Old"));
    }

    void nameWithQuoteIsStoredAsTyped()
    {
        Track t;
        RiderEdit e;
        e.tpid = QStringLiteral("1000001");
        e.uname = QStringLiteral("O'Brien");
        e.tpno = QStringLiteral("99");
        e.clas = QStringLiteral("-");
        QVERIFY(t.riders.save(e, {kToday}));
        // The apostrophe must come back unchanged in today's passing row.
        QCOMPARE(t.passingsOf(kToday), QStringLiteral("O'Brien|-"));
    }

    void registerRider_data()
    {
        QTest::addColumn<QString>("tpid");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("stored");
        // addUnregistered lists 2000002 before registration. Registering it returns true and fills
        // that same row, so the count stays at 2; a transponder not listed yet gets a new row and
        // returns false, making 3. Either way syori and payd are stored as Y.
        QTest::newRow("a transponder the decoder added") << "2000002" << true << "2000002|Sato|ｻﾄｳ|3|Y|Y|B|0|0";
        QTest::newRow("a new transponder") << "3000003" << false << "3000003|Sato|ｻﾄｳ|3|Y|Y|B|0|0";
    }
    void registerRider()
    {
        QFETCH(QString, tpid);
        QFETCH(bool, listed);
        Track t;
        t.riders.addUnregistered(QStringLiteral("2000002"));
        QTEST(t.riders.registerRider(
                  {tpid, QStringLiteral("Sato"), QStringLiteral("ｻﾄｳ"), QStringLiteral("3"), QStringLiteral("B")}),
              "listed");
        QTEST(t.row(QStringLiteral("select tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound from puser where tpid=?"),
                    {tpid}),
              "stored");
        QCOMPARE(t.db.count(QStringLiteral("select count(*) from puser")), listed ? 2 : 3);
    }

    void registrationWithoutNumberStores99()
    {
        Track t;
        t.riders.registerRider({QStringLiteral("3000003"),
                                QStringLiteral("Ito"),
                                {},
                                RiderRules::registrationNumber(QString()).text,
                                QStringLiteral("-")});
        QCOMPARE(t.riders.find(QStringLiteral("3000003"))->tpno, QVariant(99));
    }

    void deleteKeepsPassings()
    {
        Track t;
        // remove deletes only the puser row: both passings, the archive row and the participant
        // row stay.
        t.riders.remove(QStringLiteral("1000001"));
        QCOMPARE(t.db.count(QStringLiteral("select count(*) from puser")), 0);
        QCOMPARE(t.db.count(QStringLiteral("select count(*) from practice where tpid='1000001'")), 2);
        QCOMPARE(t.db.count(QStringLiteral("select count(*) from practice2 where tpid='1000001'")), 1);
        QCOMPARE(t.db.count(QStringLiteral("select count(*) from sanka where tpid='1000001'")), 1);
    }

    void announceTicksAreWrittenBack()
    {
        Track t;
        t.riders.addUnregistered(QStringLiteral("2000002"));
        // setAnnounced takes pairs of tpid and tick and writes each tick into syori as Y or N,
        // both for the registered rider and for the one only added as unregistered.
        t.riders.setAnnounced({{QStringLiteral("1000001"), false}, {QStringLiteral("2000002"), true}});
        QCOMPARE(t.row(QStringLiteral("select tpid,syori from puser order by tpid")),
                 QStringLiteral("1000001|N/2000002|Y"));
        // The administration list shows it at its next refresh.
        QCOMPARE(t.riders.search(QStringLiteral("1000001"), false).value(0).syori, QStringLiteral("N"));
    }

    void personalSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("box1");
        QTest::addColumn<QString>("box2");
        QTest::addColumn<QString>("password");
        // clang-format off
        QTest::newRow("unchanged boxes keep it") << "abc" << "abc" << "abc" << "abc";
        // personalPassword gives the boxes' text only when both boxes agree, so two empty boxes
        // clear it; boxes that differ keep the stored password.
        QTest::newRow("a new password in both") << "abc" << "xyz" << "xyz" << "xyz";
        QTest::newRow("both cleared removes it") << "abc" << "" << "" << "";
        QTest::newRow("boxes differ: stored stays") << "abc" << "xyz" << "xy" << "abc";
        // clang-format on
    }
    void personalSettings()
    {
        QFETCH(QString, stored);
        QFETCH(QString, box1);
        QFETCH(QString, box2);
        Track t;
        t.db.exec(QStringLiteral("update puser set passw=?"), {stored});
        const QString password = RiderRules::personalPassword(stored, box1, box2);
        QTEST(password, "password");
        // The settings are the password, kdp 1 and ksound 0. kdp is written to the participant row
        // as well as to puser.
        t.riders.savePersonal(QStringLiteral("1000001"), {password, 1, 0});
        const PersonalSettings p = *t.riders.personal(QStringLiteral("1000001"));
        QTEST(p.passw, "password");
        QCOMPARE(p.kdp, 1);
        QCOMPARE(p.ksound, 0);
        QCOMPARE(t.row(QStringLiteral("select kdp,ksound from puser")), QStringLiteral("1|0"));
        QCOMPARE(t.row(QStringLiteral("select kdp from sanka")), QStringLiteral("1"));
    }

    void emptyFlagsReadAsOn()
    {
        Track t;
        t.db.exec(QStringLiteral("update puser set kdp='',ksound=null"));
        // An empty kdp and a null ksound both read back as 0.
        const PersonalSettings p = *t.riders.personal(QStringLiteral("1000001"));
        QCOMPARE(p.kdp, 0);
        QCOMPARE(p.ksound, 0);
        // A tpid with no puser row gives no settings at all, rather than defaults.
        QVERIFY(!t.riders.personal(QStringLiteral("9999999")));
    }
};

// Runs without a GUI application; only the database is used.
QTEST_GUILESS_MAIN(TestRiderEditing)
#include "tst_riderediting.moc"
