// The settings autosave when the disk fills: the write fails part-way, the
// file keeps the settings it had, whole, nothing is left beside it, the
// failure is said once, and the change goes to disk once there is room again.
#include "settings/datadir.h"
#include "settings/settings.h"
#include "settings/settingsautosave.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Files of this process cannot grow past `bytes`: a write beyond fails as on
// a full disk (EFBIG instead of ENOSPC), without a file system of our own.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_was);
        rlimit limit = m_was;
        limit.rlim_cur = bytes;
        m_applied = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_was);
        std::signal(SIGXFSZ, m_signal);
    }
    bool applied() const { return m_applied; }

private:
    rlimit m_was{};
    bool m_applied = false;
    void (*m_signal)(int) = nullptr;
};

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestAutosave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullDiskKeepsThePreviousFile()
    {
        QTemporaryDir dir;
        const QString ini = DataDir::settingsPath(dir.path());
        Settings settings;
        QVERIFY(SettingsFile::save(settings, ini).isEmpty());
        const QByteArray before = contents(ini);
        QVERIFY(before.size() > 1000);
        // As the launcher wires it: the pages change `settings`, the timer looks.
        SettingsAutosave autosave(settings, [&settings, &ini] { return SettingsFile::save(settings, ini); });
        QSignalSpy failed(&autosave, &SettingsAutosave::failed);
        {
            FileSizeLimit full(before.size() / 2);
            QVERIFY(full.applied());
            settings.Keisyo = QStringLiteral("くん");
            QVERIFY(failed.wait(10000));
            QVERIFY(!failed.at(0).at(0).toString().isEmpty());
            QCOMPARE(contents(ini), before);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                     QStringList{QString::fromLatin1(SettingsFile::kFileName)});
            // Each look tries again and fails again, said once for the run of failures.
            QCOMPARE(autosave.saveIfChanged(), failed.at(0).at(0).toString());
            QCOMPARE(failed.count(), 1);
            QCOMPARE(contents(ini), before);
        }
        // Room again: the next look writes the change.
        QTRY_COMPARE_WITH_TIMEOUT(SettingsFile::load(ini).Keisyo, QStringLiteral("くん"), 10000);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(autosave.saveIfChanged(), QString());
    }
};

QTEST_GUILESS_MAIN(TestAutosave)
#include "tst_autosave.moc"
