#include "settings/datadir.h"

#include "settings/settings.h"

#include <QDir>
#include <QStandardPaths>

namespace DataDir {

QString resolve(const QString &fromCommandLine, const QString &fromEnvironment)
{
    QString dir = fromCommandLine;
    if (dir.isEmpty())
        dir = fromEnvironment;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kyte-practice");
    return QDir::cleanPath(QDir(dir).absolutePath());
}

QString settingsPath(const QString &dataDir)
{
    return QDir(dataDir).filePath(QLatin1String(SettingsFile::kFileName));
}

} // namespace DataDir
