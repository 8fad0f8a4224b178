#pragma once

#include "web/webapi.h"

#include <QAbstractHttpServer>

// The LAN web view: the page from the program's resources and the JSON API.
// Only GET; nothing outside the resources is ever read from disk.
class WebServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    WebServer(const QString &dataDir, WebSource source, QObject *parent = nullptr);

    WebApi &api() { return m_api; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    WebApi m_api;
};
