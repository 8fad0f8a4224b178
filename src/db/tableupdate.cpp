#include "db/tableupdate.h"

#include "db/bulkcopy.h"
#include "db/database.h"
#include "db/sql.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

struct Statement {
    const char *sql;
    bool forgiven = true; // a failure ends the step instead of the whole update
};

struct Step {
    int limit; // runs while the version is not greater than this
    QList<Statement> statements;
    int newVersion;
    void (*then)(const QSqlDatabase &) = nullptr; // runs after the statements, may throw
};

void copyPracticeIntoPractice2(const QSqlDatabase &db)
{
    BulkCopy::replace(db, QStringLiteral("practice2"), QStringLiteral("practice"));
}

#define PASSING_COLUMNS_AFTER_UC                                                                                       \
    ",TPID varchar(7),PDATE date,PTIME varchar(12),PTIMEV integer"                                                     \
    ",LTIME varchar(12),LTIMEV integer,TTIME varchar(12),TTIMEV integer"                                               \
    ",UNAME varchar(30),TPNO smallint,LAP smallint,rank smallint"                                                      \
    ",CLAS varchar(20),KBEST integer,KSBEST integer,SNO smallint"                                                      \
    ",SRANK smallint"

#define CONSECUTIVE_COLUMNS                                                                                            \
    " add L2Time varchar(12),add L2Timev integer"                                                                      \
    ",add L3Time varchar(12),add L3Timev integer"                                                                      \
    ",add L4Time varchar(12),add L4Timev integer"                                                                      \
    ",add L5Time varchar(12),add L5Timev integer"

#define CONSECUTIVE_RESET                                                                                              \
    " set L2Time='0.000',l2timev='0'"                                                                                  \
    ",l3time='0.000',l3timev='0'"                                                                                      \
    ",l4time='0.000',l4timev='0'"                                                                                      \
    ",l5time='0.000',l5timev='0'"

const QList<Step> &steps()
{
    static const QList<Step> table = {
        {1, {{"alter table puser add clas varchar(20)"}}, 2},
        {2, {{"alter table practice add rank smallint,add clas varchar(20)"}}, 3},
        {3, {{"alter table puser add LCODE integer,add JCODE integer"}, {"update puser set lcode=0,jcode=0"}}, 4},
        {4, {{"alter table practice add kbest integer,add ksbest integer"}}, 5},
        {5, {{"alter table practice add SNO smallint,add SRANK smallint"}}, 6},
        {6, {{"alter table practice add period varchar(1)"}}, 7},
        {7,
         {{"alter table puser add passw varchar(10),add kdp varchar(1) default '0',add ksound varchar(1) default '0'"},
          {"update puser set kdp='0',ksound='0'"}},
         8},
        {8, {{"create table sanka (tpid integer,uname varchar(30),clas varchar(20),ptimev integer)"}}, 9},
        {9, {{"alter table sanka add payd varchar(1)"}}, 10},
        {10,
         {{"alter table sanka add PERIODT varchar(12),add PERIODTV integer"
           ",add PERIPTIME varchar(12),add LAP smallint,add BLAP smallint"
           ",add BLAPT varchar(12),add BLAPV integer,add BLAPPT varchar(12)"
           ",add KDP varchar(1)"}},
         11},
        {11, {{"create table practice2 (uc integer" PASSING_COLUMNS_AFTER_UC ")"}}, 12, copyPracticeIntoPractice2},
        // pracwork gets `period` right away, so that it has the layout of the
        // other passing tables from the start.
        {12, {{"create table pracwork (uc integer" PASSING_COLUMNS_AFTER_UC ",period varchar(1))"}}, 13},
        {13,
         {{"drop table sanka", false},
          {"create table sanka (tpid varchar(7),uname varchar(30)"
           ",clas varchar(20),ptimev integer"
           ",payd varchar(1),PERIODT varchar(12),PERIODTV integer"
           ",PERIPTIME varchar(12),LAP smallint,BLAP smallint"
           ",BLAPT varchar(12),BLAPV integer"
           ",BLAPPT varchar(12),KDP varchar(1))"}},
         14},
        {14,
         {{"alter table practice add mukou varchar(1)"},
          {"alter table practice2 add mukou varchar(1)"},
          {"alter table pracwork add mukou varchar(1)"},
          {"update practice set mukou='0'"},
          {"update practice2 set mukou='0'"},
          {"update pracwork set mukou='0'"}},
         15},
        {15,
         {{"alter table practice add del varchar(1),add delpe varchar(1)"},
          {"alter table practice2 add del varchar(1),add delpe varchar(1)"},
          {"alter table pracwork add del varchar(1),add delpe varchar(1)"},
          {"update practice set del='0',delpe='0'"},
          {"update practice2 set del='0',delpe='0'"},
          {"update pracwork set del='0',delpe='0'"}},
         16},
        {16,
         {{"alter table practice" CONSECUTIVE_COLUMNS},
          {"alter table practice2" CONSECUTIVE_COLUMNS},
          {"alter table pracwork" CONSECUTIVE_COLUMNS},
          {"update practice2" CONSECUTIVE_RESET},
          {"update pracwork" CONSECUTIVE_RESET}},
         17},
        {17,
         {{"alter table sanka add L2Lap varchar(5)"
           ",add L2Time varchar(12),add L2Timev integer"
           ",add L3Lap varchar(5),add L3Time varchar(12),add L3Timev integer"
           ",add L4Lap varchar(5),add L4Time varchar(12),add L4Timev integer"
           ",add L5Lap varchar(5),add L5Time varchar(12),add L5Timev integer"}},
         18},
        // Version 19 is never written: the step after 18 writes 20.
        {19,
         {{"create table sankawork (TPID varchar(7),UNAME varchar(30)"
           ",CLAS varchar(20),PDATE date,PTIMEV integer"
           ",PAYD varchar(1),LAP smallint"
           ",L2lap varchar(5),L2Time varchar(12),L2Timev integer"
           ",L3lap varchar(5),L3Time varchar(12),L3Timev integer"
           ",L4lap varchar(5),L4Time varchar(12),L4Timev integer"
           ",L5lap varchar(5),L5Time varchar(12),L5Timev integer)"}},
         20},
        {20, {{"alter table sanka add kdisp varchar(1)"}}, 21},
        {21, {{"alter table sankawork add kdisp varchar(1)"}}, 22},
        {22,
         {{"create table CLAPDATA (UC integer,TPID varchar(7),UNAME varchar(30)"
           ",CLAS varchar(20),PDATE date,PTIME varchar(12)"
           ",PAYD varchar(1),LAP smallint"
           ",CLAPT varchar(12),CLAPTV integer"
           ",L1 varchar(12),L1v integer,L1p smallint"
           ",L2 varchar(12),L2v integer,L2p smallint"
           ",L3 varchar(12),L3v integer,L3p smallint"
           ",L4 varchar(12),L4v integer,L4p smallint"
           ",L5 varchar(12),L5v integer,L5p smallint)"},
          // The 1000 fixed report rows, numbered 1 to 1000.
          {"insert into clapdata (uc) with recursive n(k) as (select 1 union all select k+1 from n where k<1000) "
           "select k from n"},
          {"update clapdata set ptime='0.000',clapt='0.000',claptv=0"
           ",L1='0.000',L1v=0,L1p=0,L2='0.000',L2v=0,L2p=0,L3='0.000',L3v=0,L3p=0"
           ",L4='0.000',L4v=0,L4p=0,L5='0.000',L5v=0,L5p=0"}},
         23},
    };
    return table;
}

#undef PASSING_COLUMNS_AFTER_UC
#undef CONSECUTIVE_COLUMNS
#undef CONSECUTIVE_RESET

// checkv holds one row; a table left empty (a crash between its creation and
// its first row in an older program) counts as version 1.
void ensureVersionTable(const QSqlDatabase &db)
{
    Transaction tx(db);
    if (!Database::tableExists(db, QStringLiteral("checkv")))
        execSql(db, QStringLiteral("create table checkv (checkv smallint)"));
    if (!selectValue(db, QStringLiteral("select count(*) from checkv")).toInt())
        execSql(db, QStringLiteral("insert into checkv values (1)"));
    tx.commit();
}

int readVersion(const QSqlDatabase &db)
{
    return selectValue(db, QStringLiteral("select checkv from checkv")).toInt();
}

// Runs the statements of a step until one fails. A failure that is not
// forgiven propagates.
void runStatements(const QSqlDatabase &db, const Step &step)
{
    for (const Statement &st : step.statements) {
        for (const QString &sql : sqliteStatements(QLatin1String(st.sql))) {
            try {
                execSql(db, sql);
            } catch (const DbError &) {
                if (!st.forgiven)
                    throw;
                return;
            }
        }
    }
    try {
        if (step.then)
            step.then(db);
    } catch (const DbError &) {
        // Same as a failing statement: the step ends here.
    }
}

void runStep(const QSqlDatabase &db, const Step &step)
{
    // One transaction per step: a power cut in the middle leaves the step
    // undone and its version unwritten, so it runs again whole next time.
    Transaction tx(db);
    runStatements(db, step); // the version is written whether or not the step completed
    try {
        execSql(db, QStringLiteral("update checkv set checkv=?"), {step.newVersion});
    } catch (const DbError &) {
        // A failing version write is ignored, as the step's failures are.
    }
    tx.commit();
}

void runSteps(const QSqlDatabase &db)
{
    ensureVersionTable(db);
    for (const Step &step : steps()) {
        if (readVersion(db) <= step.limit)
            runStep(db, step);
    }
}

struct Column {
    QString name;
    QString type;
    QVariant defaultValue; // SQL text, as the schema holds it
    bool primaryKey = false;
};

struct TableLayout {
    QString name;
    QList<Column> columns;
};

QList<Column> columnsOf(const QSqlDatabase &db, const QString &table)
{
    QList<Column> out;
    QSqlQuery q = execSql(db, QStringLiteral("select name, type, dflt_value, pk from pragma_table_info(?)"), {table});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3).toInt() != 0});
    return out;
}

// The layout an empty database gets from the installed tables and, with
// `upgraded`, the steps after them, so there is one description of it: the
// statements themselves.
QList<TableLayout> referenceLayout(bool upgraded)
{
    const QString name = upgraded ? QStringLiteral("layout-reference") : QStringLiteral("layout-installed");
    QList<TableLayout> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            throw DbError(QCoreApplication::translate("Database", "SQLite を開けません。"));
        Database::createInstalledTables(db);
        if (upgraded)
            runSteps(db);
        {
            QSqlQuery q = execSql(db, QStringLiteral("select name from sqlite_master where type='table' "
                                                     "and name not like 'sqlite%' order by rowid"));
            while (q.next())
                out.append({q.value(0).toString(), {}});
        }
        for (TableLayout &t : out)
            t.columns = columnsOf(db, t.name);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

const QList<TableLayout> &currentLayout()
{
    static const QList<TableLayout> layout = referenceLayout(true);
    return layout;
}

QString definition(const Column &c)
{
    QString d = c.name + u' ' + c.type;
    if (c.primaryKey)
        d += QStringLiteral(" not null primary key");
    if (!c.defaultValue.isNull())
        d += QStringLiteral(" default ") + c.defaultValue.toString();
    return d;
}

// Table and column names come from the layout above, never from outside.
void createMissingTables(const QSqlDatabase &db)
{
    Transaction tx(db);
    for (const TableLayout &t : currentLayout()) {
        if (Database::tableExists(db, t.name))
            continue;
        QStringList defs;
        for (const Column &c : t.columns)
            defs << definition(c);
        execSql(db, QStringLiteral("create table %1 (%2)").arg(t.name, defs.join(u',')));
    }
    tx.commit();
}

// An installed table without one of its own columns (dropped by hand, or a
// table of some other program) would fail at the first passing: said at the
// start instead, before anything is written. Columns the steps add may be
// missing where a step failed; that stays as it always was.
void checkInstalledColumns(const QSqlDatabase &db)
{
    static const QList<TableLayout> installed = referenceLayout(false);
    for (const TableLayout &t : installed) {
        QStringList have;
        for (const Column &c : columnsOf(db, t.name))
            have << c.name.toLower();
        QStringList missing;
        for (const Column &c : t.columns)
            if (!have.contains(c.name.toLower()))
                missing << c.name;
        if (!missing.isEmpty())
            throw DbError(QCoreApplication::translate(
                              "Database", "データベース %1 の表 %2 は古い形式か壊れています (列 %3 がありません)。"
                                          "ファイルは変更していません。バックアップから戻すか、データフォルダを"
                                          "別の場所に移して新しく始めてください。")
                              .arg(db.databaseName(), t.name, missing.join(QStringLiteral(", "))));
    }
}

} // namespace

QStringList sqliteStatements(const QString &statement)
{
    static const QRegularExpression alterAdd(QStringLiteral("^(alter\\s+table\\s+\\S+\\s+)add\\s+(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression moreAdds(QStringLiteral("\\s*,\\s*add\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression textColumn(QStringLiteral("(varchar\\s*\\(\\s*\\d+\\s*\\))(?!\\s+default)"),
                                               QRegularExpression::CaseInsensitiveOption);

    QStringList out;
    const QRegularExpressionMatch m = alterAdd.match(statement);
    if (m.hasMatch()) {
        for (const QString &column : m.captured(2).split(moreAdds))
            out << m.captured(1) + QStringLiteral("add ") + column;
    } else {
        out << statement;
    }
    for (QString &s : out)
        s.replace(textColumn, QStringLiteral("\\1 default ''"));
    return out;
}

namespace {

// Riders imported by older versions may hold no 表示 / 音声 flag at all; the
// public lists show only '0', so such a rider vanished from them. Nothing
// left empty means "ON". Finds nothing once mended.
void mendEmptyFlags(const QSqlDatabase &db)
{
    Transaction tx(db);
    for (const char *column : {"kdp", "ksound"})
        execSql(db, QStringLiteral("update puser set %1='0' where %1 is null or %1<>'1' and %1<>'0'")
                        .arg(QLatin1String(column)));
    execSql(db, QStringLiteral("update sanka set kdp='0' where kdp is null or kdp<>'1' and kdp<>'0'"));
    tx.commit();
}

} // namespace

void tableupdate(const QSqlDatabase &db)
{
    runSteps(db);
    try {
        createMissingTables(db);
    } catch (const DbError &e) {
        throw DbError(QCoreApplication::translate(
                          "Database", "データベース %1 の表を修復できませんでした。ファイルは変更していません。"
                                      "バックアップから戻すか、データフォルダを別の場所に移して新しく始めてください。\n"
                                      "詳細: %2")
                          .arg(db.databaseName(), e.message()));
    }
    checkInstalledColumns(db);
    Database::ensureOwnTables(db);
    Database::ensureIndexes(db);
    mendEmptyFlags(db);
}
