#include "comm/portdevice.h"

#include <QDir>
#include <QFileInfo>

PortDevice::PortDevice(QString byIdDir) : m_byIdDir(std::move(byIdDir)) {}

QString PortDevice::forPortNo(int portNo)
{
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

QString PortDevice::stableName(const QString &device, const QString &byIdDir)
{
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
    if (m_stable.isEmpty())
        m_stable = found;
    return found.isEmpty() ? configured : found;
}
