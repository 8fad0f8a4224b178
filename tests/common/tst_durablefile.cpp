/*
 * Checks writeFileDurably, which returns an empty string on success and a reason on failure. A
 * successful write replaces the contents, applies the requested permissions and leaves no extra
 * file in the folder. FileSizeLimit simulates a full disk for as long as it is in scope, so a
 * write can be stopped before the first byte, midway or at the last byte; the old contents must
 * then survive and no temporary file may remain. A directory at the target path must also make the
 * call fail and stay untouched.
 */
#include "common/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

const QByteArray kOld = QByteArrayLiteral("[Setup]\r\nEnv=1\r\n");

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file shows
// up plainly in a failed comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A device that fills up after `limit` bytes of any one file: writes beyond
// it fail with EFBIG (SIGXFSZ ignored), as on a full disk. Lifted again when
// it goes out of scope.
class FileSizeLimit {
public:
    // m_ok is true only if both getrlimit and setrlimit succeed; the test checks ok() before
    // relying on the limit.
    explicit FileSizeLimit(rlim_t limit)
    {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Because restoring happens at the end of scope, the checks that follow the block, readAll
    // included, run under the normal limit.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_ok = false;
};

} // namespace

class TestDurableFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Lapdesk.ini"));
        QVERIFY(writeFileDurably(path, kOld).isEmpty());
        const QByteArray next = QByteArrayLiteral("[Setup]\r\nEnv=2\r\n");
        // Owner-only permissions must leave group and others without read access, which the next
        // checks confirm.
        QCOMPARE(writeFileDurably(path, next, QFile::ReadOwner | QFile::WriteOwner), QString());
        QCOMPARE(readAll(path), next);
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        // Only the target may remain in the folder after a successful write.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Lapdesk.ini"});
    }

    // A write that fails at any point keeps the old file whole and leaves no
    // temporary file behind, and says so.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("secret");
        // clang-format off
        QTest::newRow("full before the first byte") << 0 << 100 << false;
        QTest::newRow("full midway") << 4096 << 1024 * 1024 << false;
        QTest::newRow("full midway, owner-only file") << 4096 << 1024 * 1024 << true;
        // With a 64 KiB limit and 64 KiB plus one byte of data, all but the final byte fit, so the
        // failure comes at the very end.
        QTest::newRow("full at the last bytes") << 64 * 1024 << 64 * 1024 + 1 << false;
        // clang-format on
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, limit);
        QFETCH(int, size);
        QFETCH(bool, secret);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Lapdesk.ini"));
        QVERIFY(writeFileDurably(path, kOld).isEmpty());

        QString why;
        {
            // The old file was written before this block, so the lowered limit touches only the
            // new write.
            FileSizeLimit full{rlim_t(limit)};
            QVERIFY(full.ok());
            why = writeFileDurably(path, QByteArray(size, 'x'),
                                   secret ? QFile::ReadOwner | QFile::WriteOwner : QFile::Permissions());
        }
        QVERIFY2(!why.isEmpty(), "a failed write reported as success");
        QCOMPARE(readAll(path), kOld);
        // QDir::Hidden also lists dot-files, so a hidden temporary name left behind would still be
        // caught.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Lapdesk.ini"});
    }

    void directoryInTheWay()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Lapdesk.ini"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Lapdesk.ini")));
        QFile keep(path + QStringLiteral("/keep"));
        QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write(kOld) == kOld.size());
        keep.close();
        // Writing onto a directory path must report failure; the checks after it show the
        // directory and its file are kept and no file appears beside it.
        QVERIFY(!writeFileDurably(path, kOld).isEmpty());
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(readAll(keep.fileName()), kOld);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
