#include "db/database.h"

#include "common/ownfiles.h"
#include "db/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The tables as they come with an installation; tableupdate adds the rest.
// Text columns default to '' so that a value never written compares equal to ''.
const char *const kInstalledPractice =
    "create table if not exists practice (uc integer"
    ",TPID varchar(7) default '',PDATE date,PTIME varchar(12) default '',PTIMEV integer"
    ",LTIME varchar(12) default '',LTIMEV integer,TTIME varchar(12) default '',TTIMEV integer"
    ",UNAME varchar(30) default '',TPNO smallint,LAP smallint)";

const char *const kInstalledPuser = "create table if not exists puser (tpid varchar(7) not null primary key"
                                    ",uname varchar(30) default '',unamek varchar(40) default '',tpno smallint"
                                    ",syori varchar(1) default '',payd varchar(1) default '')";

struct IndexDef {
    const char *name;
    const char *table;
    const char *columns;
};

const IndexDef kIndexes[] = {
    {"ix_practice_tpid_uc", "practice", "tpid, uc"},
    // The live grids: newest first, and the fastest laps with struck-out ones last.
    {"ix_practice_pdate_uc", "practice", "pdate, uc"},
    {"ix_practice_pdate_del_ltimev", "practice", "pdate, del, ltimev"},
    {"ix_practice2_pdate", "practice2", "pdate"},
    {"ix_practice2_tpid_pdate", "practice2", "tpid, pdate"},
    // Tells at start-up which passings never reached the archive.
    {"ix_practice2_uc", "practice2", "uc"},
    // The class boxes list the archive's classes without reading the archive.
    {"ix_practice2_clas", "practice2", "clas"},
    {"ix_sanka_tpid", "sanka", "tpid"},
};

} // namespace

namespace Database {

QString filePath(const QString &dataDir)
{
    return QDir(dataDir).filePath(QLatin1String(kFileName));
}

QString fileProblem(const QString &dataDir)
{
    const QString path = filePath(dataDir);
    const QFileInfo info(path);
    if (!info.isSymLink() && !info.exists())
        return {};
    if (info.isFile())
        return {};
    QString what = info.isDir() ? QCoreApplication::translate("Database", "フォルダ")
                                : QCoreApplication::translate("Database", "デバイスなどの特殊なファイル");
    if (info.isSymLink())
        what = info.exists()
                   ? QCoreApplication::translate("Database", "%1 (%2) へのリンク").arg(info.symLinkTarget(), what)
                   : QCoreApplication::translate("Database", "存在しない %1 へのリンク").arg(info.symLinkTarget());
    //: %2 names what the path is instead: a folder, a device, a link.
    return QCoreApplication::translate(
               "Database",
               "データベースファイル %1 は通常のファイルではなく、%2です。ここには計測データを保存できないため、"
               "起動しません。%1 を移すか消して、通常のファイルにしてください。")
        .arg(QDir::toNativeSeparators(path), what);
}

QStringList damage(const QSqlDatabase &db, int limit)
{
    QSqlQuery q = execSql(db, QStringLiteral("select * from pragma_integrity_check(?)"), {limit});
    QStringList found;
    while (q.next())
        found << q.value(0).toString();
    if (found == QStringList{QStringLiteral("ok")})
        return {};
    return found;
}

QSqlDatabase open(const QString &dataDir, const QString &connectionName)
{
    if (!OwnFiles::makeFolder(dataDir))
        throw DbError(QCoreApplication::translate("Database", "データフォルダを作成できません: %1").arg(dataDir));
    if (const QString why = fileProblem(dataDir); !why.isEmpty())
        throw DbError(why);
    // SQLite gives its -wal and -shm files the mode of the database file.
    const QString path = filePath(dataDir);
    OwnFiles::makeFile(path);
    OwnFiles::tighten(path + QStringLiteral("-wal"));
    OwnFiles::tighten(path + QStringLiteral("-shm"));

    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    if (db.isOpen())
        db.close();
    db.setDatabaseName(path);
    if (!db.open())
        throw DbError(QCoreApplication::translate(
                          "Database", "データベースファイル %1 を開けません。ファイルはそのまま残してあります。\n"
                                      "データフォルダの書き込み権限とディスクの空きを確認してください。")
                          .arg(db.databaseName()),
                      db.lastError().text());
    try {
        // SQLite reads the file only at the first statement.
        selectValue(db, QStringLiteral("select count(*) from sqlite_master"));
    } catch (const DbError &e) {
        db.close();
        //: %2 is what the engine's error code says of the file.
        throw DbError(QCoreApplication::translate(
                          "Database", "データベースファイル %1 を開けません。ファイルはそのまま残してあります。\n%2")
                          .arg(db.databaseName(), e.heading()),
                      e.detail());
    }

    execSql(db, QStringLiteral("pragma journal_mode=WAL"));
    execSql(db, QStringLiteral("pragma synchronous=FULL"));
    // Once the layout is versioned, the upgrade re-creates a lost table in
    // its current form; the installed form would lack columns for good.
    if (!tableExists(db, QStringLiteral("checkv")))
        createInstalledTables(db);
    return db;
}

void createInstalledTables(const QSqlDatabase &db)
{
    execSql(db, QLatin1String(kInstalledPractice));
    execSql(db, QLatin1String(kInstalledPuser));
}

void close(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool tableExists(const QSqlDatabase &db, const QString &table)
{
    return selectValue(
               db, QStringLiteral("select count(*) from sqlite_master where type='table' and name=? collate nocase"),
               {table})
               .toInt() > 0;
}

void ensureIndexes(const QSqlDatabase &db)
{
    for (const IndexDef &ix : kIndexes) {
        if (!tableExists(db, QLatin1String(ix.table)))
            continue;
        try {
            execSql(db, QStringLiteral("create index if not exists %1 on %2 (%3)")
                            .arg(QLatin1String(ix.name), QLatin1String(ix.table), QLatin1String(ix.columns)));
        } catch (const DbError &e) {
            // The columns every passing is looked up by are not there: a
            // table of an old layout the upgrade did not reach.
            if (!e.detail().contains(QLatin1String("no such column")))
                throw;
            throw DbError(QCoreApplication::translate(
                              "Database", "データベース %1 の表 %2 は古い形式か壊れています (列 %3 が使えません)。"
                                          "ファイルは変更していません。バックアップから戻すか、データフォルダを"
                                          "別の場所に移して新しく始めてください。")
                              .arg(db.databaseName(), QLatin1String(ix.table), QLatin1String(ix.columns)),
                          e.detail());
        }
    }
}

void ensureOwnTables(const QSqlDatabase &db)
{
    execSql(db, QStringLiteral("create table if not exists sighting (pdate date, tpid varchar(7), ptimev integer)"));
    execSql(db, QStringLiteral("create table if not exists passinghealth (uc integer, pdate date, tpid varchar(7),"
                               " hits integer, strength integer)"));
    // What a rider keeps beside `puser`, whose layout other programs read:
    // the reading the English voice says, when he gave one.
    execSql(db, QStringLiteral("create table if not exists riderextra (tpid varchar(7) not null primary key,"
                               " readingen varchar(60))"));
}

} // namespace Database

DatabaseConnection::DatabaseConnection(const QString &dataDir, QString name) : m_name(std::move(name))
{
    try {
        m_db = Database::open(dataDir, m_name);
    } catch (const DbError &) {
        m_db = QSqlDatabase();
        Database::close(m_name);
        throw;
    }
}

DatabaseConnection::~DatabaseConnection()
{
    m_db = QSqlDatabase();
    Database::close(m_name);
}
