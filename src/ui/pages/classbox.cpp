/*
 * Refills a class box with "-" and then every class that the classes query returns, keeps only "-"
 * if that query throws a DbError, and then selects "-".
 */
#include "ui/pages/classbox.h"

#include "db/sql.h"
#include "queries/resultsqueries.h"

#include <QComboBox>

void fillClassBox(QComboBox *box, const QSqlDatabase &db)
{
    QStringList items{QStringLiteral("-")};
    try {
        const QueryText q = ResultsQueries::classes();
        QSqlQuery rows = execSql(db, q.sql, q.binds);
        while (rows.next())
            items << rows.value(0).toString();
    } catch (const DbError &) {
        // A class can still be typed.
    }
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(0);
}
