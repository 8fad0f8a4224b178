/*
 * Runs the web server on a thread of its own and keeps the state it needs from the timing. start
 * and stop create and delete the server only through the context living on m_thread, while
 * m_server and m_port are read on the owner's side. The server reads the timing's WebState through
 * lambdas that copy it under m_mutex, which serialises them with setState. addresses turns this
 * machine's IPv4 interfaces into page URLs, ranked so a QR code shows the likeliest one.
 */
#include "web/webview.h"

#include "common/handoff.h"
#include "db/sql.h"
#include "web/webserver.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkInterface>

#include <algorithm>

WebView::WebView(QString dataDir, QObject *parent) : QObject(parent), m_dataDir(std::move(dataDir))
{
    m_thread.setObjectName(QStringLiteral("web"));
}

WebView::~WebView()
{
    // The server is deleted first, through the thread. Only then is the thread quit and joined,
    // and the context it hosted is deleted after that.
    stop();
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait();
    }
    delete m_context;
}

QString WebView::start(quint16 port)
{
    // A running server is stopped first, so starting again on another port closes the old
    // listener; a port of 0 is refused and leaves the view off.
    stop();
    if (port == 0)
        return tr("ライブ表示のポート番号は 1〜65535 です。");
    if (!m_thread.isRunning()) {
        // Made before the thread starts, so the thread sees it whole.
        if (!m_context) {
            m_context = new Handoff;
            m_context->moveToThread(&m_thread);
        }
        // The thread is started once and reused across later stops and starts.
        m_thread.start();
    }
    WebSource source;
    // Each function copies the state afresh on every call, on the web thread; an invalid date
    // falls back to today's.
    source.today = [this] {
        const QDate d = state().today;
        return d.isValid() ? d : QDate::currentDate();
    };
    source.membersOnly = [this] { return state().membersOnly; };
    source.decoderConnected = [this] { return state().decoderConnected; };
    source.maxLapMs = [this] { return state().maxLapMs; };
    source.msSinceLastRecord = [this] {
        const qint64 at = state().lastRecordAtMs;
        // -1 means no line yet; a clock set back gives 0 rather than a negative age.
        return at < 0 ? qint64(-1) : std::max<qint64>(0, QDateTime::currentMSecsSinceEpoch() - at);
    };
    QString why;
    WebServer *server = nullptr;
    // The server and its database connection are made, used and deleted on
    // the web thread alone.
    m_context->call([&] {
        try {
            auto made = std::make_unique<WebServer>(m_dataDir, source);
            // On a failed listen, `made` deletes the server on the web thread; only a listening
            // server is released.
            if (made->listen(QHostAddress::Any, port) == 0) {
                why = tr("ライブ表示のポート %1 を開けません (ほかのプログラムが使っていませんか)。").arg(port);
                return;
            }
            server = made.release();
        } catch (const DbError &e) {
            why = tr("ライブ表示のデータベースを開けません: %1").arg(e.message());
        }
    });
    // Each of the two failures sets why, so a null server always comes with a reason.
    if (!server)
        return why;
    m_server = server;
    m_port = port;
    Q_EMIT switched(true);
    return {};
}

void WebView::stop()
{
    if (!m_server)
        return;
    // m_server is cleared before the deletion is handed over, so passingsStored and liveClients
    // treat the view as off from here on.
    WebServer *server = std::exchange(m_server, nullptr);
    m_context->call([server] { delete server; });
    m_port = 0;
    Q_EMIT switched(false);
}

int WebView::addressRank(const QString &interfaceName, const QHostAddress &address)
{
    const bool bridge = interfaceName.startsWith(u"docker") || interfaceName.startsWith(u"veth") ||
                        interfaceName.startsWith(u"br-") || interfaceName.startsWith(u"virbr");
    if (bridge || address.isLinkLocal())
        return 2;
    const bool privateNet = address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8) ||
                            address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12) ||
                            address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
    return privateNet ? 0 : 1;
}

QStringList WebView::addresses() const
{
    if (!isOn())
        return {};
    // The QR code shows the first: a phone on the track's Wi-Fi is most likely
    // on a private network; containers' bridges and link-local come last.
    QList<std::pair<int, QString>> found;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                found.append({addressRank(i.name(), e.ip()),
                              QStringLiteral("http://%1:%2/").arg(e.ip().toString()).arg(m_port)});
    }
    // A stable sort keeps the interfaces' own order within each rank.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    for (const auto &f : found)
        out << f.second;
    // With no usable interface, localhost is the one address given.
    return out.isEmpty() ? QStringList{QStringLiteral("http://localhost:%1/").arg(m_port)} : out;
}

QString WebView::pageUrl() const
{
    // value(0) is empty when the list is empty, which happens only when the view is off.
    return addresses().value(0);
}

void WebView::setState(const WebState &state)
{
    std::lock_guard lock(m_mutex);
    m_state = state;
}

WebState WebView::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void WebView::passingsStored()
{
    // A stop() hands its deletion over behind this, so the server is still
    // there when it runs.
    if (WebServer *server = m_server)
        m_context->post([server] { server->publishPassings(); });
}

int WebView::liveClients() const
{
    if (!m_server)
        return 0;
    int n = 0;
    WebServer *server = m_server;
    // The count is read on the web thread, where the server and its list live.
    m_context->call([server, &n] { n = server->liveClients(); });
    return n;
}
