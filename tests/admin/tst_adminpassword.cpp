// The administrator password file and the protection rules, without a screen.
#include "admin/adminpassword.h"
#include "admin/protection.h"
#include "settings/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file under `dir` that holds `needle` in any of the encodings a
// careless writer might use.
QStringList filesHolding(const QString &dir, const QString &needle)
{
    const QList<QByteArray> forms{needle.toUtf8(), needle.toLatin1(),
                                  QByteArray(reinterpret_cast<const char *>(needle.utf16()), needle.size() * 2)};
    QStringList hits;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray all = f.readAll();
        for (const QByteArray &form : forms)
            if (all.contains(form))
                hits << f.fileName();
    }
    return hits;
}

} // namespace

class TestAdminPassword : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // stored: what was set last (null: never set); typed: the entry.
    void check_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // clang-format off
        QTest::newRow("none, empty") << QString() << "" << true;
        QTest::newRow("none, text") << QString() << "abc" << false;
        QTest::newRow("none, master") << QString() << "tarumobex" << true;
        QTest::newRow("set, right") << "Pit-4" << "Pit-4" << true;
        QTest::newRow("set, case differs") << "Pit-4" << "pit-4" << false;
        QTest::newRow("set, empty") << "Pit-4" << "" << false;
        QTest::newRow("set, master") << "Pit-4" << "tarumobex" << true;
        QTest::newRow("master upper case") << "Pit-4" << "TARUMOBEX" << false;
        QTest::newRow("trailing space kept") << "ab " << "ab " << true;
        QTest::newRow("trailing space needed") << "ab " << "ab" << false;
        QTest::newRow("japanese") << "管理者" << "管理者" << true;
        QTest::newRow("set back to empty") << "" << "" << true;
        QTest::newRow("set back to empty, old text") << "" << "Pit-4" << false;
        // clang-format on
    }

    void check()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        AdminPassword pw(dir.path());
        if (!stored.isNull())
            QCOMPARE(pw.change(stored), QString());
        const AdminPassword::Check c = pw.check(typed);
        QCOMPARE(c.accepted, accepted);
        QVERIFY(c.problem.isEmpty());
    }

    // The folder never holds the password itself, and the hash is the owner's only.
    void changeLeavesNoPlainText()
    {
        QTemporaryDir dir;
        AdminPassword pw(dir.path());
        QCOMPARE(pw.change(QStringLiteral("old-secret")), QString());
        const QString secret = QStringLiteral("Kyte管理7781");
        QCOMPARE(pw.change(secret), QString());
        QVERIFY(pw.check(secret).accepted);
        QVERIFY(!pw.check(QStringLiteral("old-secret")).accepted);
        QCOMPARE(filesHolding(dir.path(), secret), QStringList());
        QCOMPARE(filesHolding(dir.path(), QStringLiteral("old-secret")), QStringList());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(pw.path()) & others, QFile::Permissions());
        QVERIFY(QFile::permissions(pw.path()) & QFile::ReadOwner);
        // Only one file: no temporary copy left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"adminpassword"});
    }

    // A file that is not a hash is said so; it is not taken as "no password".
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("plain text") << QByteArray("secret\n");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("cut short") << QByteArray("$argon2id$v=19$m=65536,t=2,p=1$abc");
        QTest::newRow("binary") << QByteArray(300, '\xff');
    }

    void damagedFile()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        AdminPassword pw(dir.path());
        writeRaw(pw.path(), contents);
        for (const QString &typed : {QString(), QStringLiteral("secret"), QString::fromLatin1(contents)}) {
            const AdminPassword::Check c = pw.check(typed);
            QVERIFY(!c.accepted);
            QVERIFY(c.problem.contains(QStringLiteral("正しくありません")));
        }
        QVERIFY(pw.check(QStringLiteral("tarumobex")).accepted);
        // Setting a new password mends it.
        QCOMPARE(pw.change(QStringLiteral("new")), QString());
        QVERIFY(pw.check(QStringLiteral("new")).accepted);
    }

    // A hash asking for more than four times the costs the program writes
    // would hold a check for minutes (and gigabytes): it is refused at once as
    // damaged, and only the master password opens.
    void costlyHash_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("memory just above 4x") << QByteArray("m=65536,") << QByteArray("m=262145,");
        QTest::newRow("memory 4 GiB") << QByteArray("m=65536,") << QByteArray("m=4194304,");
        QTest::newRow("passes just above 4x") << QByteArray(",t=2,") << QByteArray(",t=9,");
        QTest::newRow("passes 2^32-1") << QByteArray(",t=2,") << QByteArray(",t=4294967295,");
        QTest::newRow("lanes above 4x") << QByteArray(",p=1$") << QByteArray(",p=5$");
    }

    void costlyHash()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QTemporaryDir dir;
        AdminPassword pw(dir.path());
        QCOMPARE(pw.change(QStringLiteral("Pit-4")), QString());
        QFile f(pw.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray hash = f.readAll();
        f.close();
        QVERIFY(hash.contains(from));
        writeRaw(pw.path(), hash.replace(from, to));
        const AdminPassword::Check c = pw.check(QStringLiteral("Pit-4"));
        QVERIFY(!c.accepted);
        QVERIFY2(c.problem.contains(QStringLiteral("正しくありません")), qPrintable(c.problem));
        QVERIFY(pw.check(AdminPassword::kMaster).accepted);
    }

    // A pipe or a folder in the file's place: refused at once, never waited on.
    void notAPlainFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "folder";
    }

    void notAPlainFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        AdminPassword pw(dir.path());
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(pw.path()).constData(), 0600), 0);
        else
            QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(AdminPassword::kFileName)));
        const AdminPassword::Check c = pw.check(QString());
        QVERIFY(!c.accepted);
        QVERIFY2(c.problem.contains(QStringLiteral("正しくありません")), qPrintable(c.problem));
        QVERIFY(pw.check(AdminPassword::kMaster).accepted);
    }

    // The check runs on a thread of its own and answers on the caller's.
    void checkOffThread()
    {
        QTemporaryDir dir;
        QCOMPARE(AdminPassword(dir.path()).change(QStringLiteral("Pit-4")), QString());
        AdminPasswordCheck check(dir.path());
        QSignalSpy done(&check, &AdminPasswordCheck::finished);
        check.start(QStringLiteral("Pit-4"));
        QVERIFY(check.isRunning());
        QCOMPARE(AdminPasswordCheck::underWay(), 1);
        check.start(QStringLiteral("other")); // one at a time
        QVERIFY(done.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
        QCOMPARE(done.first().at(0).toBool(), true);
        QCOMPARE(AdminPasswordCheck::underWay(), 0);
        check.start(QStringLiteral("pit-4"));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 30000);
        QCOMPARE(done.last().at(0).toBool(), false);
        QVERIFY(done.last().at(1).toString().isEmpty());
    }

    // Guessing costs time: from the fourth wrong password in a row each
    // check waits longer first, up to half a minute.
    void backOff_data()
    {
        QTest::addColumn<int>("wrongInARow");
        QTest::addColumn<int>("delayMs");
        for (const auto &[wrong, ms] :
             {std::pair{0, 0}, {2, 0}, {3, 1000}, {4, 2000}, {6, 8000}, {8, 30000}, {50, 30000}})
            QTest::addRow("%d wrong", wrong) << wrong << ms;
    }
    void backOff()
    {
        QFETCH(int, wrongInARow);
        QTEST(AdminPasswordCheck::delayMs(wrongInARow), "delayMs");
    }

    // Wrong tries are counted for the folder, whichever panel asked; the
    // right password starts over; a check waiting its turn is under way and
    // a window closed meanwhile does not wait for it.
    void wrongTriesAddUpPerFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(AdminPassword(dir.path()).change(QStringLiteral("Pit-4")), QString());
        const auto checkWith = [&dir](const QString &typed) {
            AdminPasswordCheck check(dir.path());
            QSignalSpy done(&check, &AdminPasswordCheck::finished);
            check.start(typed);
            return QTest::qWaitFor([&done] { return !done.isEmpty(); }, 60000) && done.first().at(0).toBool();
        };
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(!checkWith(QStringLiteral("guess")));
            QCOMPARE(AdminPasswordCheck::wrongInARow(dir.path()), i);
        }
        QTemporaryDir other;
        QCOMPARE(AdminPasswordCheck::wrongInARow(other.path()), 0);
        {
            AdminPasswordCheck waiting(dir.path());
            waiting.start(QStringLiteral("Pit-4"));
            QVERIFY(waiting.isRunning());
            QCOMPARE(AdminPasswordCheck::underWay(), 1);
        }
        QCOMPARE(AdminPasswordCheck::underWay(), 0);
        QVERIFY(checkWith(QStringLiteral("Pit-4")));
        QCOMPARE(AdminPasswordCheck::wrongInARow(dir.path()), 0);
    }

    void failedWriteKeepsTheOldPassword()
    {
        QTemporaryDir dir;
        AdminPassword pw(dir.path());
        QCOMPARE(pw.change(QStringLiteral("kept")), QString());
        // A folder where the file should be makes the rename fail.
        AdminPassword blocked(dir.filePath(QStringLiteral("missing/folder")));
        QVERIFY(blocked.change(QStringLiteral("x")).contains(QStringLiteral("保存できません")));
        QVERIFY(pw.check(QStringLiteral("kept")).accepted);
    }

    void pagesAsk_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("flagsOn");
        QTest::addColumn<bool>("asks");
        const struct {
            GuardedPage page;
            const char *name;
            bool always;
        } pages[] = {{GuardedPage::Measurement, "計測", false}, {GuardedPage::Setup, "設定", false},
                     {GuardedPage::Print, "印刷", false},       {GuardedPage::PrintRuns, "印刷連続Lap", false},
                     {GuardedPage::Admin1, "管理１", true},     {GuardedPage::Admin2, "管理２", true}};
        for (const auto &p : pages)
            for (bool on : {false, true})
                QTest::addRow("%s %s", p.name, on ? "on" : "off") << int(p.page) << on << (p.always || on);
    }

    void pagesAsk()
    {
        QFETCH(int, page);
        QFETCH(bool, flagsOn);
        QFETCH(bool, asks);
        Settings s;
        s.GDp2 = s.GDp3 = s.GDp4 = s.GDp5 = flagsOn ? 1 : 0;
        QCOMPARE(Protection::asksPassword(GuardedPage(page), s), asks);
    }

    // Each flag covers its own page and no other.
    void flagsAreSeparate()
    {
        Settings s;
        s.GDp4 = 1;
        QVERIFY(Protection::asksPassword(GuardedPage::Print, s));
        QVERIFY(!Protection::asksPassword(GuardedPage::PrintRuns, s));
        QVERIFY(!Protection::asksPassword(GuardedPage::Measurement, s));
        QVERIFY(!Protection::asksPassword(GuardedPage::Setup, s));
        QVERIFY(!Protection::exitLocked(s));
        s.CEnd = 1;
        QVERIFY(Protection::exitLocked(s));
    }
};

QTEST_GUILESS_MAIN(TestAdminPassword)
#include "tst_adminpassword.moc"
