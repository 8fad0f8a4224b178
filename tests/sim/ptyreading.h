#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// The program's end of a simulator's pseudo-terminal, with plain POSIX calls:
// the serial component is not what these tests look at.
class PtyEnd {
public:
    explicit PtyEnd(const QString &path)
    {
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        termios t{};
        ::tcgetattr(m_fd, &t);
        cfmakeraw(&t);
        ::tcsetattr(m_fd, TCSANOW, &t);
    }
    ~PtyEnd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PtyEnd(const PtyEnd &) = delete;
    PtyEnd &operator=(const PtyEnd &) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // What one read delivers within `waitMs`; empty when nothing came. `gone`
    // turns true once the simulator has closed its side.
    QByteArray read(int waitMs, bool *gone = nullptr)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return {};
        char buf[4096];
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0) {
            if (gone)
                *gone = true;
            return {};
        }
        return QByteArray(buf, n);
    }

    bool write(const QByteArray &bytes) { return ::write(m_fd, bytes.constData(), bytes.size()) == bytes.size(); }

private:
    int m_fd = -1;
};
