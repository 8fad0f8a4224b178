#include "announce/speakcommand.h"
#include "app/datadir.h"
#include "app/fonts.h"
#include "app/replay.h"
#include "app/settings.h"
#include "app/signalwatcher.h"
#include "app/simulation.h"
#include "app/tfprmain.h"
#include "common/clock.h"
#include "ptydecoder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QSplashScreen>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

QPixmap splashPicture()
{
    QPixmap pm(420, 180);
    pm.fill(QColor(0x1f, 0x3a, 0x5f));
    QPainter p(&pm);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 26, QFont::Bold));
    p.drawText(pm.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Kyte Practice"));
    p.setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));
    p.drawText(pm.rect().adjusted(0, 90, 0, 0), Qt::AlignCenter, QStringLiteral("起動しています…"));
    return pm;
}

// The commands that run without a window.
bool headless(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--replay" || a.startsWith("--replay=") || a == "--speak" || a.startsWith("--speak="))
            return true;
    }
    return false;
}

struct Options {
    QCommandLineOption dataDir{QStringLiteral("data-dir"), QStringLiteral("Folder of Lapdesk.ini and Lapdesk.db."),
                               QStringLiteral("DIR")};
    QCommandLineOption replay{QStringLiteral("replay"),
                              QStringLiteral("Time a recorded decoder capture without a window, then archive."),
                              QStringLiteral("FILE")};
    QCommandLineOption announceTo{QStringLiteral("announce-to"),
                                  QStringLiteral("With --replay: write every announcement to FILE, one per line."),
                                  QStringLiteral("FILE")};
    QCommandLineOption speak{
        QStringLiteral("speak"),
        QStringLiteral("Say TEXT with the voice settings of the data folder into --wav, then end."),
        QStringLiteral("TEXT")};
    QCommandLineOption wav{QStringLiteral("wav"), QStringLiteral("With --speak: the WAV file to write."),
                           QStringLiteral("OUT")};
    QCommandLineOption simulate{QStringLiteral("simulate"),
                                QStringLiteral("Time a simulated decoder on a pseudo-terminal (implies --start).")};
    QCommandLineOption start{QStringLiteral("start"),
                             QStringLiteral("Open the timing window at once, as if 実行 had been pressed.")};
    QCommandLineOption port{QStringLiteral("port"),
                            QStringLiteral("The decoder's serial device, instead of the port number of the settings."),
                            QStringLiteral("DEVICE")};
};

// Parses the command line into `parser`; returns the data folder, created if
// needed, or an empty string after telling why it cannot be used.
QString prepare(QCoreApplication &app, QCommandLineParser &parser, const Options &o)
{
    QCoreApplication::setApplicationName(QStringLiteral("kyte-practice"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KYTE_VERSION));
    parser.setApplicationDescription(QStringLiteral("Kyte Practice: lap timing for RC car practice"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({o.dataDir, o.replay, o.announceTo, o.speak, o.wav, o.port, o.simulate, o.start});
    parser.process(app);

    const QString dataDir = DataDir::resolve(parser.value(o.dataDir), qEnvironmentVariable("KYTE_DATA_DIR"));
    if (!QDir().mkpath(dataDir)) {
        std::fprintf(stderr, "kyte-practice: cannot create the data folder %s\n", qPrintable(dataDir));
        return {};
    }
    return dataDir;
}

int runHeadless(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const Options o;
    const QString dataDir = prepare(app, parser, o);
    if (dataDir.isEmpty())
        return 1;
    QTextStream err(stderr);
    if (parser.isSet(o.speak))
        return runSpeak(dataDir, parser.value(o.speak), parser.value(o.wav), err);
    SystemClock clock;
    return runReplay(dataDir, parser.value(o.replay), parser.value(o.announceTo), clock, err);
}

} // namespace

int main(int argc, char *argv[])
{
    if (headless(argc, argv))
        return runHeadless(argc, argv);

    QApplication app(argc, argv);
    installFontSubstitutes();
    QCommandLineParser parser;
    const Options o;
    const QString dataDir = prepare(app, parser, o);
    if (dataDir.isEmpty())
        return 1;

    QSplashScreen splash(splashPicture());
    splash.show();
    app.processEvents();

    Settings settings = SettingsFile::load(DataDir::settingsPath(dataDir));
    SystemClock clock;
    TimingOptions timing;
    timing.portDevice = parser.value(o.port);
    std::unique_ptr<PtyDecoder> simulator;
    if (parser.isSet(o.simulate)) {
        QString why;
        simulator = startSimulation(dataDir, &why);
        if (!simulator) {
            std::fprintf(stderr, "kyte-practice: the simulated decoder could not start: %s\n", qPrintable(why));
            return 1;
        }
        timing.portDevice = simulator->devicePath();
        std::fprintf(stderr, "kyte-practice: simulated decoder on %s\n", qPrintable(timing.portDevice));
    }
    TFprmain launcher(settings, dataDir, clock, timing);
    // A shutdown while timing must not lose the day: archive, save, leave.
    SignalWatcher signals;
    QObject::connect(&signals, &SignalWatcher::terminationRequested, &launcher, [&launcher] {
        launcher.shutDown();
        QCoreApplication::exit(0);
    });
    launcher.show();
    splash.finish(&launcher);
    if (parser.isSet(o.start) || simulator)
        QTimer::singleShot(0, &launcher, &TFprmain::run);
    return app.exec();
}
