/*
 * Finds, names and readies the data folder. resolve() picks the folder from the command line, the
 * environment or the per-user data location; settingsPath() puts the settings file inside it; and
 * prepare() checks the folder before anything is opened in it. prepare() returns an empty string
 * when the folder can be used, or else a message for the staff, so callers resolve the folder
 * first and then prepare it.
 */
#include "settings/datadir.h"

#include "common/ownfiles.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataDir {

QString resolve(const QString &fromCommandLine, const QString &fromEnvironment)
{
    QString dir = fromCommandLine;
    if (dir.isEmpty())
        dir = fromEnvironment;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kyte-practice");
    // A relative choice becomes absolute against the current directory, and cleanPath drops "."
    // and ".." parts, so "data/../x" run from /home/u gives /home/u/x.
    return QDir::cleanPath(QDir(dir).absolutePath());
}

QString settingsPath(const QString &dataDir)
{
    return QDir(dataDir).filePath(QLatin1String(SettingsFile::kFileName));
}

QString prepare(const QString &dataDir)
{
    const QString shown = QDir::toNativeSeparators(dataDir);
    const QFileInfo info(dataDir);
    // A path that exists as a file is refused before any attempt to create a folder there.
    if (info.exists() && !info.isDir())
        return QCoreApplication::translate(
                   "DataDir", "データフォルダ %1 はファイルです。フォルダを指定してください (--data-dir)。")
            .arg(shown);
    // The user's alone: it holds riders' passwords. One made open by an
    // earlier version is closed here.
    if (!OwnFiles::makeFolder(dataDir))
        return QCoreApplication::translate("DataDir",
                                           "データフォルダ %1 を作成できません。場所と書き込み権限を確認してください。")
            .arg(shown);
    // The check comes after creation because a folder can exist and still not be writable.
    if (!QFileInfo(dataDir).isWritable())
        return QCoreApplication::translate("DataDir",
                                           "データフォルダ %1 に書き込めません。書き込み権限を確認してください。")
            .arg(shown);
    // Whatever an earlier version left open to others.
    OwnFiles::tightenFolder(dataDir, {QStringLiteral("Lapdesk.*"), QStringLiteral("adminpassword*")});
    return {};
}

} // namespace DataDir
