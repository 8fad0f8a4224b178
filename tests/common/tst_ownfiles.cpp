// Closing the program's own files and folders to others, but never a folder
// that is shared by design or a path that only links somewhere.
#include "common/ownfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

int modeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

class TestOwnFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tighten_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // clang-format off
        QTest::newRow("folder open to others") << true << 0755 << 0700;
        QTest::newRow("folder shared with the sticky bit") << true << 01777 << 01777;
        QTest::newRow("folder writable by all") << true << 0777 << 0777;
        QTest::newRow("file readable by all") << false << 0644 << 0600;
        QTest::newRow("file already closed") << false << 0600 << 0600;
        // clang-format on
    }
    void tighten()
    {
        QFETCH(bool, folder);
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x"));
        if (folder)
            QVERIFY(::mkdir(QFile::encodeName(path).constData(), 0700) == 0);
        else
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(before)) == 0);
        OwnFiles::tighten(path);
        QCOMPARE(QString::number(modeOf(path), 8), QString::number(after, 8));
    }

    // A link is left as it is, and so is what it points at.
    void linkIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target"));
        const QString link = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0644) == 0);
        QVERIFY(QFile::link(target, link));
        OwnFiles::tighten(link);
        QCOMPARE(modeOf(target), 0644);
    }
};

QTEST_GUILESS_MAIN(TestOwnFiles)
#include "tst_ownfiles.moc"
