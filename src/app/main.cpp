#include "admin/databasebackup.h"
#include "announce/speakcommand.h"
#include "app/headlesstiming.h"
#include "app/reportcommand.h"
#include "app/riderlistcommand.h"
#include "app/signalwatcher.h"
#include "app/snapshot.h"
#include "app/translation.h"
#include "app/webcommand.h"
#include "common/background.h"
#include "common/clock.h"
#include "live/replay.h"
#include "live/simulation.h"
#include "settings/datadir.h"
#include "settings/datadirlock.h"
#include "settings/language.h"
#include "settings/settings.h"
#include "sim/ptydecoder.h"
#include "ui/fonts.h"
#include "ui/tfprmain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QScopeGuard>
#include <QSplashScreen>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

QPixmap splashPicture()
{
    QPixmap pm(420, 180);
    pm.fill(QColor(0x1f, 0x3a, 0x5f));
    QPainter p(&pm);
    p.setPen(Qt::white);
    p.setFont(Fonts::pGothic(26, QFont::Bold));
    p.drawText(pm.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Kyte Practice"));
    p.setFont(Fonts::pGothic(11));
    p.drawText(pm.rect().adjusted(0, 90, 0, 0), Qt::AlignCenter, CommandLine::tr("起動しています…"));
    return pm;
}

struct Options {
    Q_DECLARE_TR_FUNCTIONS(Options)

public:
    // Qt's own help and version options describe themselves in English.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, tr("この使い方を表示する。")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, tr("バージョンを表示する。")};
    QCommandLineOption dataDir{QStringLiteral("data-dir"), tr("Lapdesk.ini と Lapdesk.db を置くデータフォルダ。"),
                               QStringLiteral("DIR")};
    QCommandLineOption port{QStringLiteral("port"),
                            tr("デコーダーのシリアルデバイス (設定のポート番号の代わりに使う)。"),
                            QStringLiteral("DEVICE")};
    QCommandLineOption start{QStringLiteral("start"), tr("起動してすぐに「実行」と同じく計測画面を開く。")};
    QCommandLineOption simulate{
        QStringLiteral("simulate"),
        tr("疑似端末上の模擬デコーダーで計測する (--start を含む。デモ車をライダー登録する)。")};
    QCommandLineOption replay{QStringLiteral("replay"),
                              tr("記録したデコーダーのデータ (またはデータフォルダの journal/ にある"
                                 "デコーダー記録) を画面なしで計測し、日次保存して終了する。"
                                 "既に保存済みの通過は取り込まない。"),
                              QStringLiteral("FILE")};
    QCommandLineOption announceTo{QStringLiteral("announce-to"),
                                  tr("--replay と共に: アナウンスを1行ずつ FILE に書く。"), QStringLiteral("FILE")};
    QCommandLineOption speak{QStringLiteral("speak"),
                             tr("TEXT をデータフォルダの音声設定で読み上げて --wav に書き、終了する。"),
                             QStringLiteral("TEXT")};
    QCommandLineOption wav{QStringLiteral("wav"), tr("--speak と共に: 書き出す WAV ファイル。"), QStringLiteral("OUT")};
    QCommandLineOption sound{QStringLiteral("sound"),
                             tr("--speak と共に: 言葉の後に再生遅延タイムをおいて続けるサウンド (WAV)。"),
                             QStringLiteral("FILE")};
    QCommandLineOption snapshot{QStringLiteral("snapshot"),
                                tr("計測画面の PAGE を画面なしで描いて --png に書き、終了する "
                                   "(ポートは開かない)。PAGE: %1")
                                    .arg(snapshotPageNames()),
                                QStringLiteral("PAGE")};
    QCommandLineOption png{QStringLiteral("png"), tr("--snapshot と共に: 書き出す PNG ファイル。"),
                           QStringLiteral("FILE")};
    QCommandLineOption size{QStringLiteral("size"), tr("--snapshot と共に: 計測画面の大きさ (省略時は 1000x724)。"),
                            QStringLiteral("WxH")};
    QCommandLineOption headlessTiming{
        QStringLiteral("headless"),
        tr("画面なしで計測する: デコーダー (--port か --simulate)・データベース・音声・デコーダー記録・"
           "ライブ表示 (--web か設定)。SIGTERM (Ctrl+C) で「閉じる」と同じく日次保存して終了する。")};
};

// The options a window may be opened with; anything else runs without one.
QList<QCommandLineOption> windowOptions(const Options &o)
{
    return {o.dataDir, o.port, o.start, o.simulate, webOption(), languageOption()};
}

void addOptions(QCommandLineParser &parser, const Options &o)
{
    parser.addOptions({o.help, o.version, o.dataDir, o.port, o.start, o.simulate, o.replay, o.announceTo, o.speak,
                       o.wav, o.sound, o.snapshot, o.png, o.size, o.headlessTiming});
    parser.addOptions(riderListOptions());
    parser.addOptions(reportOptions());
    parser.addOption(webOption());
    parser.addOption(languageOption());
}

void describe(QCommandLineParser &parser, const Options &o)
{
    QCoreApplication::setApplicationName(QStringLiteral("kyte-practice"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KYTE_VERSION));
    parser.setApplicationDescription(CommandLine::tr("Kyte Practice: RC カー練習走行のラップ計測"));
    addOptions(parser, o);
}

enum class Mode { Report, Snapshot, Headless, WithoutWindow, Window };

// What the command line asks for, read before there is an application: the
// options' help is in the run's language, which --lang or the data folder
// gives. Mistakes are said later, by the mode that reads the options for good.
struct Invocation {
    Mode mode = Mode::Window;
    QString language; // --lang as given
    QString dataDir;  // --data-dir as given
};

Invocation readInvocation(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const Options o;
    addOptions(parser, o);
    const bool understood = parser.parse(arguments);
    Invocation run{Mode::Window, parser.value(languageOption()), parser.value(o.dataDir)};
    if (wantsReport(parser)) {
        run.mode = Mode::Report;
    } else if (parser.isSet(o.snapshot)) {
        run.mode = Mode::Snapshot;
    } else if (parser.isSet(o.headlessTiming)) {
        run.mode = Mode::Headless;
    } else if (!understood || !parser.positionalArguments().isEmpty()) {
        // Help, version and mistakes on the command line print their text
        // on a server instead of failing for want of a display.
        run.mode = Mode::WithoutWindow;
    } else {
        QStringList window;
        for (const QCommandLineOption &w : windowOptions(o))
            window += w.names();
        for (const QString &given : parser.optionNames())
            if (!window.contains(given))
                run.mode = Mode::WithoutWindow;
    }
    return run;
}

// The data folder, created if needed, or an empty string after saying why
// (on stderr, and in a window when there is a screen).
QString dataFolder(const QCommandLineParser &parser, const Options &o, bool window = false)
{
    const QString dataDir = DataDir::resolve(parser.value(o.dataDir), qEnvironmentVariable("KYTE_DATA_DIR"));
    if (const QString why = DataDir::prepare(dataDir); !why.isEmpty()) {
        std::fprintf(stderr, "kyte-practice: %s\n", qPrintable(why));
        if (window)
            QMessageBox::critical(nullptr, QStringLiteral("Kyte Practice"), why);
        return {};
    }
    return dataDir;
}

// The options read in the run's language (help and version end here, and so
// does a --lang that names no language of ours).
void readCommandLine(QCoreApplication &app, QCommandLineParser &parser, const Options &o)
{
    describe(parser, o);
    parser.process(app);
    if (QString why; !languageOptionValid(parser, &why)) {
        std::fprintf(stderr, "kyte-practice: %s\n", qPrintable(why));
        std::exit(2);
    }
    if (parser.isSet(o.help))
        parser.showHelp(0);
    if (parser.isSet(o.version))
        parser.showVersion();
}

// Before the options are made: their help is in the run's language.
void speakChosenLanguage(QCoreApplication &app, const Invocation &run)
{
    installLanguage(app, chosenLanguage(run.language, run.dataDir));
}

int runWithoutWindow(int argc, char *argv[], const Invocation &run)
{
    QCoreApplication app(argc, argv);
    speakChosenLanguage(app, run);
    QCommandLineParser parser;
    const Options o;
    readCommandLine(app, parser, o);
    QTextStream err(stderr);
    if (wantsRiderList(parser)) {
        const QString dataDir = dataFolder(parser, o);
        QTextStream out(stdout);
        return dataDir.isEmpty() ? 1 : runRiderList(parser, dataDir, out, err);
    }
    if (!parser.isSet(o.speak) && !parser.isSet(o.replay)) {
        err << "kyte-practice: "
            << (parser.isSet(o.wav)
                    ? CommandLine::tr("--wav は --speak と一緒に使います。--help で使い方を表示します。")
                    : CommandLine::tr("--announce-to は --replay と一緒に使います。--help "
                                      "で使い方を表示します。"))
            << Qt::endl;
        return 2;
    }
    const QString dataDir = dataFolder(parser, o);
    if (dataDir.isEmpty())
        return 1;
    if (parser.isSet(o.speak))
        return runSpeak(dataDir, parser.value(o.speak), parser.value(o.wav), err, parser.value(o.sound),
                        Spoken::ofLocale(QLocale()));
    DataDirLock lock;
    if (const QString why = lock.acquire(dataDir); !why.isEmpty()) {
        err << "kyte-practice: " << why << Qt::endl;
        return 1;
    }
    SystemClock clock;
    return runReplay(dataDir, parser.value(o.replay), parser.value(o.announceTo), clock, err);
}

// Drawn offscreen: no display needed, none disturbed.
int runSnapshotCommand(int argc, char *argv[], const Invocation &run)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    speakChosenLanguage(app, run);
    installFontSubstitutes();
    QCommandLineParser parser;
    const Options o;
    readCommandLine(app, parser, o);
    const QString dataDir = dataFolder(parser, o);
    if (dataDir.isEmpty())
        return 1;
    QTextStream err(stderr);
    return runSnapshot(dataDir, parser.value(o.snapshot), parser.value(o.png), err, parser.value(o.size));
}

int runHeadlessTimingCommand(int argc, char *argv[], const Invocation &run)
{
    // A shutdown signal must wait for the day to be archived, from the start.
    SignalWatcher::catchEarly();
    // The timing hut's PC may have no screen at all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    speakChosenLanguage(app, run);
    QCommandLineParser parser;
    const Options o;
    readCommandLine(app, parser, o);
    QTextStream err(stderr);
    for (const QCommandLineOption &other : {o.replay, o.speak}) {
        if (parser.isSet(other)) {
            err << "kyte-practice: "
                << CommandLine::tr("--headless は --%1 と一緒に使えません。--help で使い方を表示します。")
                       .arg(other.names().constFirst())
                << Qt::endl;
            return 2;
        }
    }
    TimingOptions timing;
    timing.portDevice = parser.value(o.port);
    if (QString why; !webPortOption(parser, &timing.webPort, &why)) {
        err << "kyte-practice: " << why << Qt::endl;
        return 2;
    }
    const QString dataDir = dataFolder(parser, o);
    if (dataDir.isEmpty())
        return 1;
    return runHeadlessTiming(dataDir, std::move(timing), parser.isSet(o.simulate), err);
}

bool hasScreen()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    const Invocation run = readInvocation(argc, argv);
    switch (run.mode) {
    case Mode::Report:
        return runReportCommand(argc, argv, run.language, run.dataDir);
    case Mode::Snapshot:
        return runSnapshotCommand(argc, argv, run);
    case Mode::Headless:
        return runHeadlessTimingCommand(argc, argv, run);
    case Mode::WithoutWindow:
        return runWithoutWindow(argc, argv, run);
    case Mode::Window:
        break;
    }
    // From here a shutdown signal never kills the program outright: it waits
    // for the event loop, which archives the day and saves the settings.
    SignalWatcher::catchEarly();
    if (!hasScreen()) {
        // The application that translates is made for a screen only.
        QCoreApplication app(argc, argv);
        speakChosenLanguage(app, run);
        // A mistyped option is the first thing to say, screen or not.
        QCommandLineParser parser;
        const Options o;
        readCommandLine(app, parser, o);
        std::fprintf(stderr, "kyte-practice: %s\n",
                     qPrintable(CommandLine::tr("画面がありません (DISPLAY が設定されていません)。"
                                                "画面なしで使えるのは --replay と --speak です。--help "
                                                "で使い方を表示します。")));
        return 1;
    }

    QApplication app(argc, argv);
    // After the windows, whose going cancels their work, and before the
    // application: nothing is left half-written.
    const auto drain = qScopeGuard(&Background::waitForAll);
    speakChosenLanguage(app, run);
    installFontSubstitutes();
    QCommandLineParser parser;
    const Options o;
    readCommandLine(app, parser, o);
    const QString dataDir = dataFolder(parser, o, true);
    if (dataDir.isEmpty())
        return 1;
    DataDirLock lock;
    if (const QString why = lock.acquire(dataDir); !why.isEmpty()) {
        std::fprintf(stderr, "kyte-practice: %s\n", qPrintable(why));
        QMessageBox::critical(nullptr, QStringLiteral("Kyte Practice"), why);
        return 1;
    }
    DatabaseBackup::removeLeftovers(dataDir);

    QSplashScreen splash(splashPicture());
    splash.show();
    app.processEvents();

    bool newFolder = false;
    QStringList settingsProblems;
    Settings settings = Language::folderSettings(dataDir, QLocale::system(), &newFolder, &settingsProblems);
    SystemClock clock;
    TimingOptions timing;
    timing.portDevice = parser.value(o.port);
    if (QString why; !webPortOption(parser, &timing.webPort, &why)) {
        std::fprintf(stderr, "kyte-practice: %s\n", qPrintable(why));
        QMessageBox::critical(nullptr, QStringLiteral("Kyte Practice"), why);
        return 1;
    }
    if (parser.isSet(o.simulate)) {
        timing.openMeasurement = true;
        if (newFolder)
            demoAnnouncements(settings);
    }
    std::unique_ptr<PtyDecoder> simulator;
    if (parser.isSet(o.simulate)) {
        QString why;
        simulator = startSimulation(dataDir, &why);
        if (!simulator) {
            std::fprintf(stderr, "kyte-practice: %s\n",
                         qPrintable(CommandLine::tr("模擬デコーダーを起動できません: %1").arg(why)));
            return 1;
        }
        timing.portDevice = simulator->devicePath();
        std::fprintf(stderr, "kyte-practice: %s\n",
                     qPrintable(CommandLine::tr("模擬デコーダー %1").arg(timing.portDevice)));
    }
    TFprmain launcher(settings, dataDir, clock, timing);
    // 管理１'s language applies from the next timing window on, unless this
    // run was told its language.
    if (!parser.isSet(languageOption()))
        launcher.setBeforeEachRun([&app, &settings] { installLanguage(app, settings.Language); });
    // A shutdown while timing must not lose the day: archive, save, leave.
    SignalWatcher signals;
    bool shutDown = false;
    QObject::connect(&signals, &SignalWatcher::terminationRequested, &launcher, [&launcher, &shutDown] {
        shutDown = true;
        launcher.shutDown();
        QCoreApplication::exit(0);
    });
    launcher.show();
    // Waits for the window to show, running the event loop: a signal may
    // have been handled in there already, before exec() could hear of it.
    splash.finish(&launcher);
    if (shutDown)
        return 0;
    if (!settingsProblems.isEmpty()) {
        std::fprintf(stderr, "kyte-practice: %s\n", qPrintable(settingsProblems.join(u'\n')));
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kyte Practice"), settingsProblems.join(u'\n'),
                                    QMessageBox::Ok, &launcher);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    if (parser.isSet(o.start) || simulator)
        QTimer::singleShot(0, &launcher, &TFprmain::run);
    return app.exec();
}
