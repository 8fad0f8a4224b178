/*
 * Carries out --import-riders and --export-riders without a window. The two option names are used
 * both to declare the options and to query them. runRiderList refuses the pair given together,
 * takes the data folder's lock, opens the database, updates its tables and runs one of the two.
 * Exit codes are 2 for both options at once, 1 for a lock, database, file or data problem, and 0
 * on success.
 */
#include "app/riderlistcommand.h"

#include "app/translation.h"

#include "db/database.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "riders/riderlist.h"
#include "settings/datadirlock.h"

namespace {

// The same strings declare the options and look them up in parser.isSet, so the declaration and
// the queries cannot disagree.
const QString kImport = QStringLiteral("import-riders");
const QString kExport = QStringLiteral("export-riders");

} // namespace

QList<QCommandLineOption> riderListOptions()
{
    return {
        {kImport,
         CommandLine::tr(
             "ライダーリストのファイル (「テキストから取り込み」と同じ形式) から、未登録のトランスポンダーの"
             "ライダーを追加して終了する。"),
         QStringLiteral("FILE")},
        {kExport, CommandLine::tr("全ライダーをライダーリストのファイル FILE に書き出して終了する (名前はそのまま)。"),
         QStringLiteral("FILE")},
    };
}

bool wantsRiderList(const QCommandLineParser &parser)
{
    return parser.isSet(kImport) || parser.isSet(kExport);
}

int runRiderList(const QCommandLineParser &parser, const QString &dataDir, QTextStream &out, QTextStream &err)
{
    // Refused before the lock is taken, so a usage mistake never touches the folder.
    if (parser.isSet(kImport) && parser.isSet(kExport)) {
        err << "kyte-practice: " << CommandLine::tr("--import-riders と --export-riders は一緒に使えません。")
            << Qt::endl;
        return 2;
    }
    // The lock is held until return, covering the connection and every write below.
    DataDirLock lock;
    if (const QString why = lock.acquire(dataDir); !why.isEmpty()) {
        err << "kyte-practice: " << why << Qt::endl;
        return 1;
    }
    try {
        const DatabaseConnection connection(dataDir);
        // Riders written into a damaged file could be lost with it, and a
        // success message would hide that it needs restoring.
        if (parser.isSet(kImport)) {
            if (const QStringList found = Database::damage(connection.db()); !found.isEmpty()) {
                err << "kyte-practice: "
                    << CommandLine::tr("データベースファイル %1 は壊れています (整合性検査で問題が見つかりました)。"
                                       "ライダーは取り込んでいません。バックアップから戻すか、サポートに連絡して"
                                       "ください。\n詳細: %2")
                           .arg(Database::filePath(dataDir), found.join(QStringLiteral("\n")))
                    << Qt::endl;
                return 1;
            }
        }
        // The layout update runs only after the damage check, so a damaged file is refused before
        // anything is written to it.
        tableupdate(connection.db());
        if (parser.isSet(kExport)) {
            const QString file = parser.value(kExport);
            // Nobody is there to choose: nothing is written replaced.
            if (const QList<RiderList::ExportProblem> problems = RiderList::exportProblems(connection.db());
                !problems.isEmpty()) {
                err << "kyte-practice: " << RiderList::problemsText(problems) << '\n'
                    << CommandLine::tr(
                           "%1 には何も書き出していません。名前などを直してからもう一度書き出してください。")
                           .arg(file)
                    << Qt::endl;
                return 1;
            }
            // Reached only when no export problem was found; a non-empty return is the reason the
            // file could not be written.
            if (const QString why = RiderList::exportTo(connection.db(), file); !why.isEmpty()) {
                err << "kyte-practice: " << CommandLine::tr("%1 に書き出せません: %2").arg(file, why) << Qt::endl;
                return 1;
            }
            return 0;
        }
        QString why;
        // An import fails in two ways. A non-empty why means the file itself could not be used. A
        // false structureOk means the summary describes a failure, so it goes to err rather than
        // out. Both give code 1.
        const RiderList::ImportResult r = RiderList::importFile(connection.db(), parser.value(kImport), &why);
        if (!why.isEmpty()) {
            err << "kyte-practice: " << why << Qt::endl;
            return 1;
        }
        if (!r.structureOk) {
            err << "kyte-practice: " << r.summary() << Qt::endl;
            return 1;
        }
        out << r.summary() << Qt::endl;
        return 0;
    } catch (const DbError &e) {
        err << "kyte-practice: " << e.message() << Qt::endl;
        return 1;
    }
}
