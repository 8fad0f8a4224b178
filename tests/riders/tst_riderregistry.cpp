/*
 * Tests RiderRegistry against a fresh TestDb brought to the current layout by tableupdate. The
 * tests cover lookup by whole TPID, telling a transponder known from registration or from a
 * passing in practice or practice2, unregistered placeholders, insert or update that keeps columns
 * a Rider does not carry, insertIfMissing, search in which LIKE wildcard characters are plain
 * text, and remove. The helpers rider(), fields() and tpids() build riders and flatten results so
 * each check is one text comparison.
 */
#include "db/sql.h"
#include "db/tableupdate.h"
#include "riders/riderregistry.h"
#include "testdb.h"

#include <QTest>

namespace {

Rider rider(const QString &tpid, const QString &uname, const QString &unamek = QStringLiteral("ﾗｲﾀﾞｰ"))
{
    // Fills tpid, the two names, tpno 7 and the three one-letter fields in Rider's field order;
    // kdp and ksound are left unset here.
    return {tpid, uname, unamek, 7, QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("A")};
}

// A fresh database at the current layout with its registry.
struct Registry {
    TestDb db;
    // Declared after db, so it is built on db's connection; the constructor body then brings the
    // schema to the current layout before any test uses it.
    RiderRegistry riders{db.db()};
    Registry() { tableupdate(db.db()); }
};

// Every field in one text, the number empty when the rider has none.
QString fields(const Rider &r)
{
    // A null tpno shows as an empty field, so a rider without a number reads differently from one
    // numbered 0.
    return QStringList{r.tpid, r.uname, r.unamek, r.tpno.isNull() ? QString() : r.tpno.toString(), r.syori, r.payd,
                       r.clas, r.kdp,   r.ksound}
        .join(u'|');
}

// Keeps the list's order, so the search tests compare the order of the results as well as the
// TPIDs.
QStringList tpids(const QList<Rider> &list)
{
    QStringList out;
    for (const Rider &r : list)
        out << r.tpid;
    return out;
}

} // namespace

class TestRiderRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void find_data()
    {
        QTest::addColumn<QString>("tpid");
        QTest::addColumn<bool>("found");
        QTest::newRow("registered") << "1000001" << true;
        QTest::newRow("unknown") << "1000009" << false;
        // Lookup is by whole TPID: '100000' is a prefix of the stored '1000001' and still finds
        // nothing.
        QTest::newRow("a prefix is no match") << "100000" << false;
    }
    void find()
    {
        QFETCH(QString, tpid);
        Registry t;
        // Inserted with SQL rather than through the registry, so find is tested on a row it did
        // not write itself.
        t.db.exec(QStringLiteral("insert into puser (tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound) "
                                 "values ('1000001','Aoki','ｱｵｷ',12,'Y','N','B','1','1')"));
        const std::optional<Rider> r = t.riders.find(tpid);
        QTEST(r.has_value(), "found");
        if (r)
            QCOMPARE(fields(*r), QStringLiteral("1000001|Aoki|ｱｵｷ|12|Y|N|B|1|1"));
    }

    // Known by registration or by any passing, today's or archived.
    void isKnown_data()
    {
        QTest::addColumn<QString>("tpid");
        QTest::addColumn<bool>("known");
        // clang-format off
        QTest::newRow("registered")        << "1000001" << true;
        QTest::newRow("passed today")      << "1000002" << true;
        QTest::newRow("passed in archive") << "1000003" << true;
        QTest::newRow("never seen")        << "1000004" << false;
        // A quote inside a TPID is taken as a value: it gives no match and no error.
        QTest::newRow("a quote")           << "1'"      << false;
        // clang-format on
    }
    void isKnown()
    {
        QFETCH(QString, tpid);
        Registry r;
        r.riders.insertOrUpdate(rider(QStringLiteral("1000001"), QStringLiteral("山田")));
        // 1000002 has a row only in practice and 1000003 only in practice2, with no puser row, so
        // a passing in either table is enough to make a transponder known.
        r.db.exec(QStringLiteral("insert into practice (uc,tpid,pdate) values (1,'1000002','2026-12-11')"));
        r.db.exec(QStringLiteral("insert into practice2 (uc,tpid,pdate) values (1,'1000003','2026-12-01')"));
        QTEST(r.riders.isKnown(tpid), "known");
    }

    void addUnregisteredTwice()
    {
        Registry t;
        t.riders.addUnregistered(QStringLiteral("7654321"));
        // A second addUnregistered of the same TPID throws DbError and must leave the first row as
        // it was.
        QVERIFY_THROWS_EXCEPTION(DbError, t.riders.addUnregistered(QStringLiteral("7654321")));
        const std::optional<Rider> r = t.riders.find(QStringLiteral("7654321"));
        QVERIFY(r);
        // A placeholder has empty names, no tpno, syori and payd 'N', and both flags '0'.
        QCOMPARE(fields(*r), QStringLiteral("7654321||||N|N||0|0"));
        // With empty text and onlyUnregistered set, the search lists exactly this placeholder.
        QCOMPARE(tpids(t.riders.search(QString(), true)), QStringList{QStringLiteral("7654321")});
    }

    void insertOrUpdate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote") << "O'Brien";
        // A name shaped like SQL must be stored character for character; the comparison below
        // checks it, and puser must still exist for find to answer.
        QTest::newRow("statement-like") << "x'); drop table puser; --";
        QTest::newRow("japanese") << "青木 太郎";
    }
    void insertOrUpdate()
    {
        QFETCH(QString, name);
        Registry t;
        Rider r = rider(QStringLiteral("1000001"), name);
        // A null tpno must come back null, not as 0.
        r.tpno = QVariant();
        t.riders.insertOrUpdate(r);
        QCOMPARE(fields(*t.riders.find(r.tpid)), fields(r));

        // An update keeps what a Rider does not carry.
        t.db.exec(QStringLiteral("update puser set passw='pw', lcode=3 where tpid=?"), {r.tpid});
        r.uname = name + QStringLiteral(" Jr");
        r.tpno = 21;
        r.ksound = QStringLiteral("1");
        t.riders.insertOrUpdate(r);
        QCOMPARE(fields(*t.riders.find(r.tpid)), fields(r));
        QCOMPARE(t.db.count(QStringLiteral("select count(*) from puser where passw='pw' and lcode=3")), 1);
    }

    void insertIfMissingKeepsTheRegisteredRider()
    {
        Registry t;
        // insertIfMissing answers true only when it inserted; the second call finds the TPID and
        // keeps the name 'Aoki'.
        QVERIFY(t.riders.insertIfMissing(rider(QStringLiteral("1000001"), QStringLiteral("Aoki"))));
        QVERIFY(!t.riders.insertIfMissing(rider(QStringLiteral("1000001"), QStringLiteral("Demo"))));
        QCOMPARE(t.riders.find(QStringLiteral("1000001"))->uname, QStringLiteral("Aoki"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onlyUnregistered");
        QTest::addColumn<QStringList>("found");
        // clang-format off
        QTest::newRow("empty text: everyone by tpid") << "" << false << QStringList{"1000001", "1000002", "1000003", "1000004", "1000005"};
        // As a LIKE wildcard '%' would match every rider; only '50% Club' actually contains it.
        QTest::newRow("% is a plain character") << "%" << false << QStringList{"1000001"};
        // As a wildcard '_' would also match 'AxB' in 1000003's name; only the literal 'A_B' may
        // match.
        QTest::newRow("_ is a plain character") << "A_B" << false << QStringList{"1000002"};
        // A backslash matches itself rather than escaping the next character.
        QTest::newRow("\\ is a plain character") << "C\\D" << false << QStringList{"1000004"};
        QTest::newRow("quote in the name") << "O'B" << false << QStringList{"1000003"};
        // The search text is matched against the reading as well as the name.
        QTest::newRow("by reading") << "ﾌﾞﾗ" << false << QStringList{"1000003"};
        // It is also matched against the TPID: '0005' occurs only in 1000005.
        QTest::newRow("by transponder") << "0005" << false << QStringList{"1000005"};
        // '100' occurs in every TPID, but onlyUnregistered narrows the result to the placeholder
        // made by addUnregistered.
        QTest::newRow("unregistered only") << "100" << true << QStringList{"1000005"};
        QTest::newRow("nothing") << "zz" << false << QStringList{};
        // clang-format on
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(bool, onlyUnregistered);
        Registry t;
        t.riders.insertOrUpdate(rider(QStringLiteral("1000001"), QStringLiteral("50% Club")));
        t.riders.insertOrUpdate(rider(QStringLiteral("1000002"), QStringLiteral("A_B")));
        t.riders.insertOrUpdate(
            rider(QStringLiteral("1000003"), QStringLiteral("O'Brien AxB"), QStringLiteral("ｵﾌﾞﾗｲｴﾝ")));
        t.riders.insertOrUpdate(rider(QStringLiteral("1000004"), QStringLiteral("C\\D")));
        t.riders.addUnregistered(QStringLiteral("1000005"));
        QTEST(tpids(t.riders.search(text, onlyUnregistered)), "found");
    }

    void removeTakesOneRider()
    {
        Registry t;
        t.riders.insertOrUpdate(rider(QStringLiteral("1000001"), QStringLiteral("Aoki")));
        t.riders.insertOrUpdate(rider(QStringLiteral("1000002"), QStringLiteral("Baba")));
        t.riders.remove(QStringLiteral("1000001"));
        // Removing an unknown TPID does nothing and throws nothing.
        t.riders.remove(QStringLiteral("1000009")); // unknown: nothing happens
        QVERIFY(!t.riders.find(QStringLiteral("1000001")));
        QVERIFY(t.riders.find(QStringLiteral("1000002")));
    }
};

QTEST_GUILESS_MAIN(TestRiderRegistry)
#include "tst_riderregistry.moc"
