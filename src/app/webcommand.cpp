#include "app/webcommand.h"

#include "db/sql.h"
#include "live/decoderlink.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "ui/tfprac.h"
#include "ui/tfprmain.h"
#include "web/webserver.h"

#include <QHostAddress>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPointer>

#include <cstdio>

namespace {

const QString kName = QStringLiteral("web");

// The addresses a phone on the LAN can use, for the message at start.
QStringList lanAddresses(quint16 port)
{
    QStringList out;
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            out << QStringLiteral("http://%1:%2/").arg(a.toString()).arg(port);
    return out.isEmpty() ? QStringList{QStringLiteral("http://localhost:%1/").arg(port)} : out;
}

void say(const QString &what)
{
    std::fprintf(stderr, "kyte-practice: %s\n", qPrintable(what));
}

// Started from a desktop, the message would go unseen on stderr alone.
void fail(const QString &why)
{
    say(why);
    QMessageBox::critical(nullptr, QStringLiteral("Kyte Practice"), why);
}

} // namespace

QCommandLineOption webOption()
{
    return {kName,
            QStringLiteral("ライブ表示 (LAN) を PORT で公開する: ライダーのスマートフォンで通過・ランキング・"
                           "自分のラップを見られる。"),
            QStringLiteral("PORT")};
}

bool startWebView(const QCommandLineParser &parser, const QString &dataDir, const Settings &settings,
                  TFprmain &launcher)
{
    if (!parser.isSet(kName))
        return true;
    bool ok = false;
    const uint port = parser.value(kName).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        fail(QStringLiteral("--web にはポート番号 (1〜65535) を指定してください: %1").arg(parser.value(kName)));
        return false;
    }
    QPointer<TFprmain> window(&launcher);
    const auto controller = [window]() -> TimingController * {
        TFprac *timing = window ? window->timingWindow() : nullptr;
        return timing ? timing->controller() : nullptr;
    };
    WebSource source;
    source.today = [controller] {
        TimingController *c = controller();
        return c ? c->today() : QDate::currentDate();
    };
    const Settings *s = &settings;
    source.membersOnly = [s] { return s->Pay == 0; };
    source.decoderConnected = [window] {
        TFprac *timing = window ? window->timingWindow() : nullptr;
        return timing && timing->decoderLink() && timing->decoderLink()->isOpen();
    };
    source.msSinceLastRecord = [controller] {
        TimingController *c = controller();
        return c ? c->msSinceLastLine() : qint64(-1);
    };
    try {
        auto *server = new WebServer(dataDir, source, &launcher);
        if (server->listen(QHostAddress::Any, quint16(port)) == 0) {
            delete server;
            fail(QStringLiteral("ライブ表示のポート %1 を開けません (ほかのプログラムが使っていませんか)。").arg(port));
            return false;
        }
        say(QStringLiteral("ライブ表示: %1").arg(lanAddresses(quint16(port)).join(QStringLiteral("  "))));
    } catch (const DbError &e) {
        fail(QStringLiteral("ライブ表示のデータベースを開けません: %1").arg(e.message()));
        return false;
    }
    return true;
}
