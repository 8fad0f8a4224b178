/*
 * Moves passings between the day table `practice` and the archive `practice2`, each public
 * function running inside one Transaction that it commits at its end. archiveDays is the shared
 * step: it replaces the archive's copy of each given day whole with the day's current rows.
 * loadAtStart archives any leftover days before it reads the counter and reloads the day, so those
 * leftover rows are part of what it loads.
 */
#include "db/dayarchive.h"

#include "db/bulkcopy.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "db/transaction.h"

#include <QSqlQuery>

namespace DayArchive {

namespace {

QVariantList daysIn(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q = execSql(db, sql);
    QVariantList days;
    while (q.next())
        days << q.value(0);
    return days;
}

void archiveDays(const QSqlDatabase &db, const QVariantList &days)
{
    for (const QVariant &day : days) {
        // `is ?` rather than `= ?` so that a day whose pdate is null matches too; with `=` its old
        // copy would never be deleted and each archive would add another copy.
        execSql(db, QStringLiteral("delete from practice2 where pdate is ?"), {day});
        BulkCopy::append(db, QStringLiteral("practice2"), QStringLiteral("practice"), QStringLiteral("pdate is ?"),
                         {day});
    }
}

} // namespace

Loaded loadAtStart(const QSqlDatabase &db, const QDate &day)
{
    Transaction tx(db);
    // Whole days are archived again when any of their rows has a uc the archive lacks, not just
    // those rows.
    archiveDays(db, daysIn(db, QStringLiteral("select distinct pdate from practice where uc not in "
                                              "(select uc from practice2 where uc is not null)")));
    Loaded l;
    // max over an empty archive is null, which toInt turns into 0.
    l.ucCounter = selectValue(db, QStringLiteral("select max(uc) as ucn from practice2")).toInt();
    const QString key = DateKey::stored(day);
    l.dayHasPassings =
        selectValue(db, QStringLiteral("select count(*) from practice2 where pdate=?"), {key}).toInt() > 0;
    BulkCopy::replace(db, QStringLiteral("practice"), QStringLiteral("practice2"), QStringLiteral("pdate=?"), {key});
    tx.commit();
    return l;
}

void correctDay(const QSqlDatabase &db, const QString &set, const QVariantList &setValues, const QString &where,
                const QVariantList &whereValues)
{
    Transaction tx(db);
    // The archive first: its rows are found through the day's rows as they
    // are before the change (a `where` may test the column being set).
    execSql(db,
            QStringLiteral("update practice2 set ") + set +
                QStringLiteral(" where uc in (select uc from practice where ") + where + u')',
            setValues + whereValues);
    execSql(db, QStringLiteral("update practice set ") + set + QStringLiteral(" where ") + where,
            setValues + whereValues);
    tx.commit();
}

void archive(const QSqlDatabase &db)
{
    Transaction tx(db);
    archiveDays(db, daysIn(db, QStringLiteral("select distinct pdate from practice")));
    tx.commit();
}

void closeDay(const QSqlDatabase &db)
{
    Transaction tx(db);
    archiveDays(db, daysIn(db, QStringLiteral("select distinct pdate from practice")));
    // These deletes must come after the archive step, which reads `practice`; in the other order
    // the day's passings would be gone before they reached the archive.
    execSql(db, QStringLiteral("delete from sanka"));
    execSql(db, QStringLiteral("delete from sankawork"));
    execSql(db, QStringLiteral("delete from practice"));
    execSql(db, QStringLiteral("update clapdata set ptime='0.000',clapt='0.000',claptv=0,L1='0.000',L1v=0,L1p=0,"
                               "L2='0.000',L2v=0,L2p=0,L3='0.000',L3v=0,L3p=0,L4='0.000',L4v=0,L4p=0,L5='0.000',"
                               "L5v=0,L5p=0"));
    tx.commit();
}

} // namespace DayArchive
