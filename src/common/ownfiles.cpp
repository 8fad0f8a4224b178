#include "common/ownfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool isHome(const QString &path)
{
    return QFileInfo(path).canonicalFilePath() == QFileInfo(QDir::homePath()).canonicalFilePath();
}

} // namespace

namespace OwnFiles {

void tighten(const QString &path)
{
    struct stat st {};
    // Never through a link: what it points at may be someone else's business.
    if (::lstat(native(path).constData(), &st) != 0 || st.st_uid != ::geteuid())
        return;
    // A folder meant to be shared (sticky or writable by all, like /tmp) or the
    // home folder itself may be named as the data folder: closing those would
    // break other programs, so only the files in them are closed.
    if (S_ISDIR(st.st_mode) && ((st.st_mode & (S_ISVTX | S_IWOTH)) != 0 || isHome(path)))
        return;
    if ((S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) && (st.st_mode & 077) != 0)
        ::chmod(native(path).constData(), st.st_mode & 0700);
}

bool makeFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (!QFileInfo(clean).isDir()) {
        if (!QDir().mkpath(QFileInfo(clean).absolutePath()))
            return false;
        // Created closed: nobody can look in between creation and a chmod.
        if (::mkdir(native(clean).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    tighten(clean);
    return QFileInfo(clean).isDir();
}

bool makeFile(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != EEXIST)
        return false;
    tighten(path);
    return true;
}

void tightenFolder(const QString &folder, const QStringList &nameFilters)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    tighten(folder);
    for (const QString &name : dir.entryList(nameFilters, QDir::Files | QDir::Hidden | QDir::System))
        tighten(dir.filePath(name));
}

} // namespace OwnFiles
