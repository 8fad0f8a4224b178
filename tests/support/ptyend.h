/*
 * A pseudo-terminal pair whose master end the test uses to play the decoder, while the program
 * opens the slave by path. The constructor makes the master non-blocking. write fails the test
 * through QCOMPARE unless every byte went out, and read takes whatever is pending without waiting.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

// The far end of a pseudo-terminal: the decoder.
struct PtyEnd {
    int master = -1;
    int slave = -1;
    QString path;
    PtyEnd()
    {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = QString::fromLocal8Bit(name);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~PtyEnd()
    {
        for (int fd : {master, slave})
            if (fd >= 0)
                ::close(fd);
    }
    void write(const QByteArray &b) const { QCOMPARE(::write(master, b.constData(), b.size()), b.size()); }
    QByteArray read() const
    {
        QByteArray out;
        char buf[512];
        // The loop stops at the first read that returns 0 or -1. With the master non-blocking, an
        // empty line ends it at once instead of blocking.
        for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;)
            out.append(buf, n);
        return out;
    }
};
