/*
 * Works out which device file a port opens and lists the serial devices present. forPortNo turns a
 * 1-based port number into a ttyUSB name, present lists the by-id directory, and builtIn keeps the
 * ttyS files that a probe, by default isUart, accepts. resolve keeps m_configured and m_stable
 * between calls: the first by-id link found for a configured device is remembered and preferred
 * while it exists, and both are reset when the configured device changes.
 */
#include "comm/portdevice.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

PortDevice::PortDevice(QString byIdDir) : m_byIdDir(std::move(byIdDir)) {}

QString PortDevice::forPortNo(int portNo)
{
    // Port 1 gives /dev/ttyUSB0 and port 3 gives /dev/ttyUSB2.
    return QStringLiteral("/dev/ttyUSB") + QString::number(portNo - 1);
}

QStringList PortDevice::present(const QString &byIdDir)
{
    QStringList out;
    const QFileInfoList links =
        QDir(byIdDir).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &f : links)
        out << f.absoluteFilePath();
    return out;
}

QStringList PortDevice::builtIn(const QString &devDir, const Answers &answers)
{
    QFileInfoList files = QDir(devDir).entryInfoList({QStringLiteral("ttyS*")}, QDir::System | QDir::Files);
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        // Sorting by the number after "ttyS" puts ttyS10 after ttyS2, where name order would put
        // it before. A suffix that is not a number counts as 0.
        return a.fileName().mid(4).toInt() < b.fileName().mid(4).toInt();
    });
    QStringList out;
    for (const QFileInfo &f : files)
        if (answers(f.absoluteFilePath()))
            out << f.absoluteFilePath();
    return out;
}

bool PortDevice::isUart(const QString &device)
{
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the probe from
    // taking the port as a controlling terminal.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info{};
    // The ioctl fails on devices without a serial driver, and PORT_UNKNOWN marks a device file
    // with no UART behind it.
    const bool uart = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return uart;
}

QString PortDevice::stableName(const QString &device, const QString &byIdDir)
{
    // Symlinks are resolved here, and the result is empty when the device does not exist.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QFileInfoList links =
        QDir(byIdDir).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links)
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    return {};
}

QString PortDevice::resolve(const QString &configured)
{
    if (configured != m_configured) {
        m_configured = configured;
        m_stable.clear();
    }
    // The adapter found first wins over whatever now sits at its old kernel
    // name, which may be another adapter; it is remembered while it is away.
    if (!m_stable.isEmpty() && QFileInfo::exists(m_stable))
        return m_stable;
    const QString found = stableName(configured, m_byIdDir);
    // The stable name is taken only once per configured device. For example, /dev/ttyUSB0 linked
    // from usb-A stores usb-A. When the adapter is unplugged the kernel name is returned instead.
    // When it comes back as ttyUSB1, usb-A exists again and is returned.
    if (m_stable.isEmpty())
        m_stable = found;
    return found.isEmpty() ? configured : found;
}
