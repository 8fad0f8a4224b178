#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

// A pseudo-terminal stands in for the decoder's adapter: the port opens the
// slave by name, the test plays the decoder on the master.
struct Pty {
    int master = -1;
    int slave = -1; // held so the test can stop and start the line
    QString path;

    Pty()
    {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            path = QString::fromLocal8Bit(name);
            ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~Pty()
    {
        unplug();
        if (slave >= 0)
            ::close(slave);
    }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    void unplug()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }

    bool send(const QByteArray &bytes)
    {
        qsizetype done = 0;
        QDeadlineTimer deadline(5000);
        while (done < bytes.size() && !deadline.hasExpired()) {
            const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else
                QTest::qWait(5);
        }
        return done == bytes.size();
    }

    // The test's own hold on the line: let go once the port has it, so
    // closing the master is an unplugged adapter.
    void releaseSlave()
    {
        if (slave >= 0)
            ::close(slave);
        slave = -1;
    }

    // What the decoder has received so far, without waiting.
    QByteArray readAvailable()
    {
        QByteArray got;
        char chunk[4096];
        for (ssize_t n; (n = ::read(master, chunk, sizeof chunk)) > 0;)
            got.append(chunk, n);
        return got;
    }

    // What the decoder has received, waiting up to `waitMs` for `size` bytes.
    QByteArray receive(qsizetype size, int waitMs = 5000)
    {
        QByteArray got;
        char chunk[4096];
        QDeadlineTimer deadline(waitMs);
        while (got.size() < size && !deadline.hasExpired()) {
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n > 0)
                got.append(chunk, n);
            else
                QTest::qWait(5);
        }
        return got;
    }
};
