/*
 * Runs the report command without a window: run checks the options, opens the data folder's
 * database and writes a lap or consecutive-lap sheet as a PDF, or a rider's passings as CSV text.
 * runReportCommand builds the GUI application and installs the language before the options exist,
 * so their help texts come out translated. It then turns each Refusal and DbError thrown below
 * into a message on stderr and an exit code. The codes are 0 when something was written, 2 for
 * command-line mistakes, and 1 for data, database and file failures.
 */
#include "app/reportcommand.h"

#include "app/translation.h"

#include "db/bulkcopy.h"
#include "db/database.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "db/transaction.h"
#include "reports/clapreport.h"
#include "reports/lapreport.h"
#include "reports/reportpainter.h"
#include "reports/resultsfile.h"
#include "riders/riderregistry.h"
#include "settings/datadir.h"
#include "settings/settings.h"
#include "timing/standings.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Every option of the report command, built afresh wherever it is needed. parser.isSet matches an
// option by its names, so the separate instances built in reportOptions, wantsReport and
// runReportCommand all refer to the same options.
struct ReportOptions {
    // Gives tr() this struct's context, so each description is translated when an instance is
    // built, which happens after the language is installed.
    Q_DECLARE_TR_FUNCTIONS(ReportOptions)

public:
    QCommandLineOption dataDir{QStringLiteral("data-dir"), tr("データフォルダ。"), QStringLiteral("DIR")};
    QCommandLineOption report{QStringLiteral("report"),
                              tr("laps (ラップタイム) または clap (連続ラップ) の帳票を PDF に書く。"),
                              QStringLiteral("KIND")};
    QCommandLineOption exportResults{QStringLiteral("export-results"),
                                     tr("選手の計測データをテキスト (CSV) に書き出す。")};
    QCommandLineOption tpid{QStringLiteral("tpid"), tr("トランスポンダーID。"), QStringLiteral("T")};
    QCommandLineOption from{QStringLiteral("from"), tr("対象日付 (最初の日)。"), QStringLiteral("YYYY-MM-DD")};
    QCommandLineOption to{QStringLiteral("to"), tr("対象日付 (最後の日)。"), QStringLiteral("YYYY-MM-DD")};
    QCommandLineOption date{QStringLiteral("date"), tr("印刷対象日付。"), QStringLiteral("YYYY-MM-DD")};
    QCommandLineOption laps{QStringLiteral("laps"), tr("計測周回数 (2〜5)。"), QStringLiteral("N")};
    QCommandLineOption clas{QStringLiteral("class"), tr("クラス (省略時は全表示)。"), QStringLiteral("C")};
    QCommandLineOption pdf{QStringLiteral("pdf"), tr("書き出す PDF ファイル。"), QStringLiteral("OUT")};
    QCommandLineOption csv{QStringLiteral("csv"), tr("書き出すテキストファイル。"), QStringLiteral("OUT")};
};

// A mistake on the command line or in the data, said in the run's language.
struct Refusal {
    QString message;
    // 2 means a command-line mistake; refusals about the data, the folder or a file pass 1
    // instead.
    int code = 2;
};

// Returns a null QDate when an optional option is absent. A value that is present but does not
// parse is refused, even for an optional option.
QDate dateOption(const QCommandLineParser &parser, const QCommandLineOption &option, bool required)
{
    // The option's first name, shown as --name in the messages.
    const QString name = option.names().constFirst();
    if (!parser.isSet(option)) {
        if (required)
            throw Refusal{CommandLine::tr("--%1 YYYY-MM-DD を指定してください。").arg(name)};
        return {};
    }
    const QDate d = QDate::fromString(parser.value(option), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw Refusal{
            CommandLine::tr("--%1 の日付「%2」が正しくありません (YYYY-MM-DD)。").arg(name, parser.value(option))};
    return d;
}

// An option given with an empty value counts as missing. `what` is only the placeholder shown in
// the message.
QString required(const QCommandLineParser &parser, const QCommandLineOption &option, const QString &what)
{
    if (!parser.isSet(option) || parser.value(option).isEmpty())
        throw Refusal{CommandLine::tr("--%1 %2 を指定してください。").arg(option.names().constFirst(), what)};
    return parser.value(option);
}

// A rider is known when registered or when any passing carries the TPID.
void checkRider(const QSqlDatabase &db, const QString &tpid)
{
    // The command line is well formed but the data has no such rider, so this refusal uses code 1.
    if (!RiderRegistry(db).isKnown(tpid))
        throw Refusal{CommandLine::tr("トランスポンダーID「%1」の選手は登録されていません。").arg(tpid), 1};
}

// A sheet without a single passing is written all the same (the documented
// exit status stays 0), but whoever asked is told, so that it is not taken
// for a rider who did not ride.
QString rangeText(const QDate &start, const QDate &end)
{
    const QString f = QStringLiteral("yyyy-MM-dd");
    // A single day prints as one date; a longer range prints both ends joined by a separator.
    return start == end ? start.toString(f) : CommandLine::tr("%1 〜 %2").arg(start.toString(f), end.toString(f));
}

// Written whole or not at all.
void writePdf(const QString &out, const std::function<void(QPagedPaintDevice &)> &paint)
{
    // QSaveFile writes to a temporary file and replaces out only on commit, so a failed write
    // leaves any earlier file as it was.
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly))
        throw Refusal{CommandLine::tr("%1 に書き込めません: %2").arg(out, file.errorString()), 1};
    {
        // The writer lives in its own scope, so its destruction finishes the PDF into the file
        // before commit; committing first would save an incomplete document.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Kyte Practice"));
        writer.setResolution(600);
        paint(writer);
    }
    if (!file.commit())
        throw Refusal{CommandLine::tr("%1 に書き込めません: %2").arg(out, file.errorString()), 1};
}

int run(const QCommandLineParser &parser, const ReportOptions &o, QTextStream &err)
{
    // --export-results takes precedence: when it is set the --report value is never checked.
    const bool exporting = parser.isSet(o.exportResults);
    const QString kind = parser.value(o.report);
    if (!exporting && kind != QLatin1String("laps") && kind != QLatin1String("clap"))
        throw Refusal{CommandLine::tr("--report には laps または clap を指定してください。")};
    // Exporting needs --csv and a sheet needs --pdf; whichever of the two is not used is ignored.
    const QString out =
        exporting ? required(parser, o.csv, QStringLiteral("OUT")) : required(parser, o.pdf, QStringLiteral("OUT"));
    const bool clap = !exporting && kind == QLatin1String("clap");
    QDate start, end;
    int n = 0;
    // A consecutive-lap sheet covers a single --date and needs --laps within the report's bounds.
    // Lap sheets and exports cover --from to --to for one --tpid.
    if (clap) {
        start = end = dateOption(parser, o.date, true);
        bool ok = false;
        n = required(parser, o.laps, QStringLiteral("N")).toInt(&ok);
        if (!ok || n < ClapReportData::kMinLaps || n > ClapReportData::kMaxLaps)
            throw Refusal{CommandLine::tr("--laps は 2 から 5 で指定してください。")};
    } else {
        // This only checks that --tpid is present; the value is read again once the database is
        // open.
        required(parser, o.tpid, QStringLiteral("T"));
        start = dateOption(parser, o.from, true);
        // --to is optional: with --from alone the range is that one day. An end before the start
        // is refused.
        end = dateOption(parser, o.to, false);
        if (!end.isValid())
            end = start;
        if (end < start)
            throw Refusal{CommandLine::tr("--to の日付が --from より前です。")};
    }

    // The folder comes from --data-dir or the KYTE_DATA_DIR environment variable, as resolve
    // decides. A non-empty text from prepare is the reason the folder cannot be used.
    const QString dataDir = DataDir::resolve(parser.value(o.dataDir), qEnvironmentVariable("KYTE_DATA_DIR"));
    if (const QString why = DataDir::prepare(dataDir); !why.isEmpty())
        throw Refusal{why, 1};
    const Settings settings = SettingsFile::load(DataDir::settingsPath(dataDir));
    DatabaseConnection connection(dataDir, QStringLiteral("report"));
    const QSqlDatabase db = connection.db();
    // A program timing on the same folder may hold the write lock a moment.
    execSql(db, QStringLiteral("pragma busy_timeout=10000"));
    // Brings the tables to the current layout before anything reads them or shadows them.
    tableupdate(db);

    const QString tpid = parser.value(o.tpid);
    // In clap mode --tpid is optional. When it is given, an unknown rider is refused before any
    // scratch table is touched.
    if (!tpid.isEmpty())
        checkRider(db, tpid);
    // Taken once, so the time printed on the sheet is the same wherever paint uses it.
    const QDateTime now = QDateTime::currentDateTime();
    // The scratch tables are the print pages' business: the report writes to
    // copies of its own, so a page open in the program keeps its rows, and
    // timing on the same folder never waits for the report nor the report
    // for timing (a write lock taken after a read fails at once in WAL).
    BulkCopy::shadow(db, QStringLiteral("pracwork"), QStringLiteral("practice2"));
    for (const char *table : {"clapdata", "sankawork"})
        BulkCopy::shadow(db, QLatin1String(table), QLatin1String(table));
    // One read of the database throughout: the report is of one moment.
    Transaction scratch(db);
    if (clap) {
        // With --tpid the sheet shows one rider's runs; without it, every rider's, narrowed to
        // --class or to kAllClasses when no class is given.
        const ClapReport report = parser.isSet(o.tpid)
                                      ? ClapReportData::riderReport(db, tpid, start, n)
                                      : ClapReportData::allRidersReport(
                                            db, start, parser.isSet(o.clas) ? parser.value(o.clas) : kAllClasses, n);
        // Only the copy gets the registry's name and class for display; report stays as built and
        // is used for the empty-rows test below.
        ClapReport shown = report;
        // A rider known only from passings has no registry entry, so find can return nothing, and
        // the name then stays empty.
        if (shown.uname.isEmpty() && !shown.allRiders)
            if (const std::optional<Rider> r = RiderRegistry(db).find(tpid)) {
                shown.uname = r->uname;
                shown.clas = r->clas;
            }
        // Missing pictures are reported on stderr but do not stop the sheet.
        const ReportPictures pictures = ReportPictures::load(settings.Img1, settings.Img2);
        for (const QString &m : pictures.missing)
            err << "kyte-practice: " << m << Qt::endl;
        writePdf(out, [&](QPagedPaintDevice &d) { paintClapReport(d, shown, pictures, now); });
        // An empty sheet still exits with 0; only this warning tells it apart from a full one.
        if (report.rows.isEmpty())
            err << "kyte-practice: "
                << CommandLine::tr("%1 に %2 周の連続ラップがありません。見出しだけの帳票を書きました。")
                       .arg(rangeText(start, end))
                       .arg(n)
                << Qt::endl;
        return 0;
    }
    // copyDays is called over the same start and end before makedata builds the report.
    LapReportData::copyDays(db, start, end);
    LapReport report = LapReportData::makedata(db, tpid, start, end);
    if (report.uname.isEmpty())
        if (const std::optional<Rider> r = RiderRegistry(db).find(tpid))
            report.uname = r->uname;
    // The two outputs fail in different ways: ResultsFile returns a reason as text, which is
    // thrown here with code 1, while writePdf throws on its own.
    if (exporting) {
        if (const QString why = ResultsFile::write(out, report); !why.isEmpty())
            throw Refusal{why, 1};
    } else {
        const ReportPictures pictures = ReportPictures::load(settings.Img1, settings.Img2);
        for (const QString &m : pictures.missing)
            err << "kyte-practice: " << m << Qt::endl;
        writePdf(out, [&](QPagedPaintDevice &d) { paintLapReport(d, report, pictures, now); });
    }
    // One warning serves both outputs, naming either a text or a sheet, and gives the range and
    // TPID that turned up no passings.
    if (report.rows.isEmpty())
        err << "kyte-practice: "
            << (exporting ? CommandLine::tr(
                                "%1 にトランスポンダーID「%2」の通過はありません。見出しだけのテキストを書きました。")
                          : CommandLine::tr(
                                "%1 にトランスポンダーID「%2」の通過はありません。見出しだけの帳票を書きました。"))
                   .arg(rangeText(start, end), tpid)
            << Qt::endl;
    return 0;
}

} // namespace

// The report options for --help; --data-dir is left out because the program lists its own.
QList<QCommandLineOption> reportOptions()
{
    const ReportOptions o;
    return {o.report, o.exportResults, o.tpid, o.from, o.to, o.date, o.laps, o.clas, o.pdf, o.csv};
}

// True when either of the two command-selecting options is set, whatever else is given.
bool wantsReport(const QCommandLineParser &parser)
{
    const ReportOptions o;
    return parser.isSet(o.report) || parser.isSet(o.exportResults);
}

int runReportCommand(int argc, char *argv[], const QString &language, const QString &dataDir)
{
    // Fonts and the PDF writer need a GUI application, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Installed before ReportOptions is built, so its tr() descriptions come out in the chosen
    // language.
    installLanguage(app, chosenLanguage(language, dataDir));
    QCommandLineParser parser;
    const ReportOptions o;
    parser.addOptions({o.dataDir, o.report, o.exportResults, o.tpid, o.from, o.to, o.date, o.laps, o.clas, o.pdf, o.csv,
                       languageOption()});
    QTextStream err(stderr);
    // Unknown options and missing values are usage errors (code 2), reported before anything is
    // opened.
    if (!parser.parse(app.arguments())) {
        err << "kyte-practice: " << parser.errorText() << Qt::endl;
        return 2;
    }
    if (QString why; !languageOptionValid(parser, &why)) {
        err << "kyte-practice: " << why << Qt::endl;
        return 2;
    }
    // A Refusal carries its own exit code, while a database error always gives 1; other exceptions
    // are not caught here.
    try {
        return run(parser, o, err);
    } catch (const Refusal &r) {
        err << "kyte-practice: " << r.message << Qt::endl;
        return r.code;
    } catch (const DbError &e) {
        err << "kyte-practice: " << e.message() << Qt::endl;
        return 1;
    }
}
