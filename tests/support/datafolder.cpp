/*
 * Prepares and inspects a program data folder from outside the program. registerRiders writes
 * riders through Database into tables brought to the current layout. peekRows reads rows back over
 * a separately named SQLite connection that it removes again afterwards. decoderLine builds one
 * passing as decoder 101 sends it.
 */
#include "datafolder.h"

#include "db/database.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "sim/tracksim.h"

#include <QSqlQuery>
#include <QSqlRecord>

void registerRiders(const QString &dataDir, const QList<RiderRow> &riders)
{
    {
        // The inner block ends this handle, and every copy of it, before Database::close runs, so
        // the close finds no connection still in use.
        QSqlDatabase db = Database::open(dataDir);
        tableupdate(db);
        // Each rider is stored with syori 'Y'. An empty number is stored as NULL rather than as an
        // empty string.
        for (const RiderRow &r : riders)
            execSql(
                db,
                QStringLiteral("insert into puser (tpid,uname,unamek,tpno,payd,syori,kdp) values (?,?,?,?,?,'Y',?)"),
                {r.tpid, r.name, r.reading, r.number.isEmpty() ? QVariant() : QVariant(r.number), r.payd, r.kdp});
    }
    Database::close();
}

QStringList peekRows(const QString &dataDir, const QString &sql)
{
    const QString name = QStringLiteral("peek");
    QStringList out;
    {
        // A connection name of its own leaves the program's usual connection alone. The block
        // drops db and q before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dataDir + QStringLiteral("/Lapdesk.db"));
        if (!db.open())
            return {QStringLiteral("cannot open")};
        QSqlQuery q = execSql(db, sql);
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << q.value(i).toString();
            // For example, a row ('1000001', 'A', 12000) becomes "1000001|A|12000".
            out << v.join(u'|');
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

QByteArray decoderLine(const QByteArray &tpid, double seconds, quint32 record)
{
    // Seconds are written with three decimals, so 12.5 becomes "12.500".
    return DecoderWire::passing("101", record, tpid, QByteArray::number(seconds, 'f', 3), 12, 80);
}
