// The data folder holds riders' passwords and every passing: the folder and
// the program's files in it are the user's alone, whatever the umask, and
// those an earlier version left open to others are closed at the start.
#include "datafolder.h"
#include "headlessprogram.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The permission bits of a file or folder, -1 when there is none.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void makeFile(const QString &path, int mode)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

void makeFolder(const QString &path, int mode)
{
    QVERIFY(QDir().mkpath(path));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

const QString kOldJournal = QStringLiteral("journal/2020-01-01.amb");
const QString kOldBackup = QStringLiteral("backup/Lapdesk-20200101-120000.db");

// What a run must leave the user's alone, by path in the folder ("" the folder).
QMap<QString, int> ownModes(const QString &today, bool older)
{
    QMap<QString, int> modes{{QString(), 0700},
                             {QStringLiteral("Lapdesk.db"), 0600},
                             {QStringLiteral("journal"), 0700},
                             {QStringLiteral("journal/") + today + QStringLiteral(".amb"), 0600}};
    if (older) {
        // Left 0644 by an earlier version: the settings, their copy, the
        // administrator password.
        for (const char *file : {"Lapdesk.ini", "Lapdesk.ini.bak", "adminpassword"})
            modes.insert(QString::fromLatin1(file), 0600);
        modes.insert(kOldJournal, 0600);
        modes.insert(QStringLiteral("backup"), 0700);
        modes.insert(kOldBackup, 0600);
    }
    return modes;
}

QString modesIn(const QString &dir, const QMap<QString, int> &wanted)
{
    QStringList out;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        out << QStringLiteral("%1=%2")
                   .arg(it.key().isEmpty() ? QStringLiteral(".") : it.key())
                   .arg(modeOf(QDir(dir).filePath(it.key())), 0, 8);
    return out.join(u' ');
}

QString expected(const QMap<QString, int> &wanted)
{
    QStringList out;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        out << QStringLiteral("%1=%2").arg(it.key().isEmpty() ? QStringLiteral(".") : it.key()).arg(it.value(), 0, 8);
    return out.join(u' ');
}

} // namespace

class TestFileModes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The usual umask, under which files are made readable by everyone.
        ::umask(022);
    }

    void dataFolderIsTheUsersAlone_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("a folder the program creates") << false;
        QTest::newRow("a folder an earlier version left open") << true;
    }
    void dataFolderIsTheUsersAlone()
    {
        QFETCH(bool, older);
        QTemporaryDir top;
        const QString dir = top.filePath(QStringLiteral("tracks/data"));
        if (older) {
            registerRiders(dir, {{QStringLiteral("1000001"), QStringLiteral("山田"), QStringLiteral("ﾔﾏﾀﾞ"), "1"}});
            makeFolder(dir, 0755);
            QVERIFY(::chmod(QFile::encodeName(dir + QStringLiteral("/Lapdesk.db")).constData(), 0644) == 0);
            makeFolder(dir + QStringLiteral("/journal"), 0755);
            makeFile(QDir(dir).filePath(kOldJournal), 0644);
            makeFolder(dir + QStringLiteral("/backup"), 0755);
            makeFile(QDir(dir).filePath(kOldBackup), 0644);
            for (const char *file : {"Lapdesk.ini", "Lapdesk.ini.bak", "adminpassword"})
                makeFile(QDir(dir).filePath(QString::fromLatin1(file)), 0644);
        }
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QMap<QString, int> wanted = ownModes(today, older);
        {
            HeadlessProgram program;
            QVERIFY(program.start(QStringLiteral(KYTE_BIN), dir));
            QVERIFY(program.decoder.send(decoderLine("1000001", 100) + decoderLine("1000001", 112.5, 2)));
            const QString journal = QDir(dir).filePath(QStringLiteral("journal/") + today + QStringLiteral(".amb"));
            const auto journalled = [&journal] {
                QFile f(journal);
                return f.open(QIODevice::ReadOnly) && f.readAll().contains("1000001");
            };
            QTRY_VERIFY_WITH_TIMEOUT(journalled(), 10000);
            // While it times: the engine's own files beside the database too.
            QMap<QString, int> running = wanted;
            running.insert(QStringLiteral("Lapdesk.db-wal"), 0600);
            running.insert(QStringLiteral("Lapdesk.db-shm"), 0600);
            running.insert(QStringLiteral("Lapdesk.lock"), 0600);
            QCOMPARE(modesIn(dir, running), expected(running));
            QCOMPARE(program.stop(), 0);
        }
        QCOMPARE(modesIn(dir, wanted), expected(wanted));
    }
};

QTEST_GUILESS_MAIN(TestFileModes)
#include "tst_filemodes.moc"
