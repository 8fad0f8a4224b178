/*
 * Validates the typed port and switches the running day's LAN view on or off, keeping WebOn and
 * WebPort in the settings in step with what actually happened.
 */
#include "live/liveviewswitch.h"

#include "live/runningday.h"
#include "settings/settings.h"
#include "web/webview.h"

#include <QCoreApplication>

namespace LiveViewSwitch {

QString parsePort(const QString &text, quint16 *port)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // For example, " 8080 " is accepted after trimming, while "0", "70000" or "abc" return the
    // message and leave `port` untouched.
    if (!ok || value < 1 || value > 65535)
        return QCoreApplication::translate("LiveViewSwitch",
                                           "ライブ表示のポート番号には 1〜65535 の整数を入力してください。");
    *port = quint16(value);
    return {};
}

QString apply(RunningDay &day, bool on, const QString &portText)
{
    Settings &settings = day.settings();
    WebView &view = day.web();
    quint16 port = 0;
    const QString bad = parsePort(portText, &port);
    // Invalid text never blocks turning the view off; it only keeps the stored port unchanged.
    if (!on) {
        day.serveWeb(0);
        settings.WebOn = 0;
        // Ticked again, the view comes back where it was (--web's port too).
        if (bad.isEmpty())
            settings.WebPort = port;
        return {};
    }
    if (!bad.isEmpty())
        return bad;
    // The server restarts only when it is off or on a different port.
    if (!view.isOn() || view.port() != port) {
        if (QString why = day.serveWeb(port); !why.isEmpty()) {
            // On failure WebOn is 0 and WebPort keeps its previous value.
            settings.WebOn = 0;
            return why;
        }
    }
    settings.WebOn = 1;
    settings.WebPort = port;
    return {};
}

QString shownPort(RunningDay &day)
{
    const WebView &view = day.web();
    return QString::number(view.isOn() ? view.port() : day.settings().WebPort);
}

} // namespace LiveViewSwitch
