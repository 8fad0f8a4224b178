#pragma once

#include "db/sql.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// One `puser` row as the program uses it.
struct Rider {
    QString tpid;
    QString uname;
    QString unamek; // the reading that is said
    QVariant tpno;  // null when the rider has no number
    QString syori;
    QString payd;
    QString clas;
    QString kdp = QStringLiteral("0");
    QString ksound = QStringLiteral("0");
};

// The rider table `puser`: every read and write of it goes through here
// (the table layout itself lives with the database). Throws DbError.
class RiderRegistry {
public:
    explicit RiderRegistry(QSqlDatabase db);

    std::optional<Rider> find(const QString &tpid) const;
    // A transponder the decoder saw that nobody registered: no name, not
    // announced, not paid.
    void addUnregistered(const QString &tpid);
    // Keeps the columns a Rider does not carry (passw, LCODE, JCODE).
    void insertOrUpdate(const Rider &rider);
    // Returns whether the rider was added.
    bool insertIfMissing(const Rider &rider);
    // Adds the rider, or takes over the row of a transponder seen before
    // without a name; a named rider's row is left alone. Returns whether
    // the rider was written.
    bool insertOrClaimUnnamed(const Rider &rider);
    void remove(const QString &tpid);
    // Riders whose name, reading or transponder contains text, by tpid; `%`
    // and `_` in text are plain characters.
    QList<Rider> search(const QString &text, bool onlyUnregistered) const;

    // Statement parts for the grids, which show `puser` columns as they are.
    static QString allRidersSql();          // every column, by tpid
    static QString unregisteredRidersSql(); // riders without a name, by tpid
    // Joined as `b` to passings `a`: riders on display, with members only
    // those who paid.
    static QString visibleRidersTable();
    static QString visibleRidersCondition(bool membersOnly);

private:
    QSqlDatabase m_db;
    mutable PreparedStatements m_sql;
};
