#include "app/datadir.h"
#include "app/fonts.h"
#include "app/settings.h"
#include "app/tfprmain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QSplashScreen>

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kyte-practice"));
    QApplication::setApplicationVersion(QStringLiteral(KYTE_VERSION));
    installFontSubstitutes();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kyte Practice: lap timing for RC car practice"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"),
                                           QStringLiteral("Folder of Lapdesk.ini and Lapdesk.db."), QStringLiteral("DIR"));
    parser.addOption(dataDirOption);
    parser.process(app);

    const QString dataDir = DataDir::resolve(parser.value(dataDirOption), qEnvironmentVariable("KYTE_DATA_DIR"));
    if (!QDir().mkpath(dataDir)) {
        std::fprintf(stderr, "kyte-practice: cannot create the data folder %s\n", qPrintable(dataDir));
        return 1;
    }

    QSplashScreen splash(splashPicture());
    splash.show();
    app.processEvents();

    Settings settings = SettingsFile::load(DataDir::settingsPath(dataDir));
    TFprmain launcher(settings, dataDir);
    launcher.show();
    splash.finish(&launcher);
    return app.exec();
}
