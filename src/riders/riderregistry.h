#pragma once

#include "db/sql.h"

#include <QDate>
#include <QList>
#include <QPair>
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

// What the administration page saves for a rider; the rules of RiderRules
// are applied before (number, class).
struct RiderEdit {
    QString tpid;
    QString uname;
    QString unamek;
    QString tpno;
    QString clas;
    QString passw;
    bool syori = false;
    bool payd = false;
    // The reading the English voice says; not given: kept as it is.
    std::optional<QString> englishReading = {};
};

// What the registration page enters for a transponder.
struct Registration {
    QString tpid;
    QString uname;
    QString unamek;
    QString tpno;
    QString clas;
};

// A rider's own choices: `kdp` and `ksound` as item numbers, 0 "ON", 1 "OFF".
struct PersonalSettings {
    QString passw;
    int kdp = 0;
    int ksound = 0;
};

// The rider table `puser`: every read and write of it goes through here
// (the table layout itself lives with the database). Throws DbError.
class RiderRegistry {
public:
    explicit RiderRegistry(QSqlDatabase db);

    std::optional<Rider> find(const QString &tpid) const;
    // Registered, or carried by a passing of today or of the archive: a
    // rider a report can be asked for.
    bool isKnown(const QString &tpid) const;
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
    // The reading the English voice says for the rider, kept beside `puser`;
    // empty when he gave none (or the table is not there yet).
    QString englishReading(const QString &tpid) const;
    // An empty reading removes it.
    void setEnglishReading(const QString &tpid, const QString &reading);
    // Riders whose name, reading or transponder contains text, by tpid; `%`
    // and `_` in text are plain characters.
    QList<Rider> search(const QString &text, bool onlyUnregistered) const;

    // The administration page's "登録": the rider's row, his row among
    // today's participants and his passings of the `passingDays` in the
    // running day's table (the archive keeps what it was stored with; reports
    // read the running day's copy), all or nothing. An empty tpid does
    // nothing; returns whether something was saved.
    bool save(const RiderEdit &edit, const QList<QDate> &passingDays);
    // "新規登録": takes over a listed transponder or adds it, announced and
    // formally registered either way. Returns whether the row was there.
    bool registerRider(const Registration &r);
    // The announce ticks of the settings page's list: tpid, announced.
    void setAnnounced(const QList<QPair<QString, bool>> &ticks);
    // Empty `kdp` and `ksound` read as "ON".
    std::optional<PersonalSettings> personal(const QString &tpid) const;
    // Also hides or shows the rider among today's participants. Returns
    // false, changing nothing, when the rider is no longer listed.
    bool savePersonal(const QString &tpid, const PersonalSettings &p);

    // The administration list's search: the statement and its values.
    static QString searchSql(bool onlyUnregistered);
    static QVariantList searchBinds(const QString &text);

    // Statement parts for the grids, which show `puser` columns as they are.
    static QString allRidersSql();          // every column, by tpid
    static QString unregisteredRidersSql(); // riders without a name, by tpid
    // Joined as `b` to passings `a`: riders on display, with members only
    // those who paid.
    static QString visibleRidersTable();
    static QString visibleRidersCondition(bool membersOnly);
    // Rows whose rider has not hidden himself (`kdp` '1') from what riders see.
    static QString shownCondition(const QString &kdpColumn = QStringLiteral("kdp"));

private:
    QSqlDatabase m_db;
    mutable PreparedStatements m_sql;
};
