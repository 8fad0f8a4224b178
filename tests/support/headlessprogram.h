#pragma once

#include "localhttp.h"
#include "ptypair.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>

// The program timing without a window (--headless) on a data folder,
// serving the web view on a free port; the decoder a pty the test plays,
// or the simulated one.
class HeadlessProgram {
public:
    HeadlessProgram() = default;
    HeadlessProgram(const HeadlessProgram &) = delete;
    HeadlessProgram &operator=(const HeadlessProgram &) = delete;
    ~HeadlessProgram() { stop(); }

    // Starts it and waits until it times (the clock command on the pty) and
    // its web view answers. False after `waitMs` without both.
    bool start(const QString &binary, const QString &dataDir, bool simulate = false, int waitMs = 30000)
    {
        webPort = freeTcpPort();
        QStringList args{QStringLiteral("--headless"), QStringLiteral("--data-dir"), dataDir, QStringLiteral("--web"),
                         QString::number(webPort)};
        args << moreArguments;
        if (simulate)
            args << QStringLiteral("--simulate");
        else
            args << QStringLiteral("--port") << decoder.path;
        process.setProcessChannelMode(channels);
        process.start(binary, args);
        if (!process.waitForStarted())
            return false;
        QDeadlineTimer deadline(waitMs);
        if (!simulate) {
            QByteArray heard;
            while (!(heard += decoder.readAvailable()).contains(",0,9,")) {
                if (deadline.hasExpired() || process.state() != QProcess::Running)
                    return false;
                QTest::qWait(20);
            }
            decoder.releaseSlave();
        }
        while (!webAnswers()) {
            if (deadline.hasExpired() || process.state() != QProcess::Running)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    // SIGTERM, as systemd stops it; the exit code, -1 when it did not end.
    int stop(int waitMs = 20000)
    {
        if (process.state() == QProcess::NotRunning)
            return process.exitCode();
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        if (!process.waitForFinished(waitMs)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(webPort).arg(path); }

    QProcess process;
    // Given to the program besides, as "--lang en".
    QStringList moreArguments;
    // ForwardedOutputChannel to read what it says on stderr.
    QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels;
    Pty decoder;
    quint16 webPort = 0;

private:
    bool webAnswers() const
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, webPort);
        return s.waitForConnected(200);
    }
};
