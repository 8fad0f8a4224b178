#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Which device file a port opens. A USB adapter plugged in again may come back
// under another /dev/ttyUSB number, but its /dev/serial/by-id name stays; so
// once a device was found under a stable name, that name is used again.
class PortDevice {
public:
    static constexpr const char *kByIdDir = "/dev/serial/by-id";

    explicit PortDevice(QString byIdDir = QString::fromLatin1(kByIdDir));

    // Port number n is the n-th USB serial adapter.
    static QString forPortNo(int portNo);

    // The file to open for the device the owner configured.
    QString resolve(const QString &configured);

    // The serial adapters present, by their stable names, in name order.
    static QStringList present(const QString &byIdDir = QString::fromLatin1(kByIdDir));

    // The serial ports built into the machine (`ttyS*` under `devDir`) that
    // answer as a UART, in number order: the kernel keeps a device file for
    // every possible one, most with no port behind it.
    using Answers = std::function<bool(const QString &device)>;
    static QStringList builtIn(const QString &devDir = QStringLiteral("/dev"), const Answers &answers = isUart);
    static bool isUart(const QString &device);

    // The by-id link that leads to `device`, or empty.
    static QString stableName(const QString &device, const QString &byIdDir);

private:
    QString m_byIdDir;
    QString m_configured;
    QString m_stable;
};
