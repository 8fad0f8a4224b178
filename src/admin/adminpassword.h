#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QString>

// The administrator password of a data folder. Only a salted, slow hash
// (Argon2id) is kept, in a file its owner alone may read; a missing file is
// the empty password. The typed text is compared exactly: case-sensitive,
// nothing trimmed.
class AdminPassword {
    Q_DECLARE_TR_FUNCTIONS(AdminPassword)

public:
    static constexpr char kFileName[] = "adminpassword";
    // Accepted by every check whatever is stored.
    static inline const QString kMaster = QStringLiteral("tarumobex");

    explicit AdminPassword(const QString &dataDir);

    struct Check {
        bool accepted = false;
        // Set when the stored hash could not be used: only the master
        // password opens until a new password is set.
        QString problem;
    };
    // Reads the file afresh on every call. Slow by design (a large part of a
    // second): a window runs it through AdminPasswordCheck. A hash costlier
    // than four times what change() writes, or a file that is not a plain
    // file, is refused as damaged rather than left to run for minutes.
    Check check(const QString &typed) const;

    // Stores the hash of `password` (empty is allowed: it sets the password
    // back to none). Returns an empty string on success, else the reason; the
    // old password then stays.
    QString change(const QString &password);

    QString path() const { return m_path; }

private:
    QString damaged(const QString &why) const;

    QString m_path;
};

// One check at a time, off the calling thread; `finished` comes back on it.
class AdminPasswordCheck : public QObject {
    Q_OBJECT
public:
    explicit AdminPasswordCheck(QString dataDir, QObject *parent = nullptr);
    ~AdminPasswordCheck() override;

    // Ignored while a check runs. After three wrong passwords in a row for
    // the folder, each check first waits, longer every time (delayMs), so
    // guessing costs time; the right one starts the count over.
    void start(const QString &typed);
    bool isRunning() const { return m_check.isValid() || m_waiting; }
    // How long the next check waits before it runs.
    int nextWaitMs() const { return delayMs(wrongInARow(m_dataDir)); }
    // What a panel shows while a check of `waitMs` is under way.
    static QString checkingText(int waitMs);

    // Checks under way in the whole program, waiting ones too (tests wait
    // for none).
    static int underWay();
    // The wait before a check after `wrongInARow` wrong passwords.
    static int delayMs(int wrongInARow);
    // Wrong passwords in a row for the folder, in this program.
    static int wrongInARow(const QString &dataDir);

Q_SIGNALS:
    void finished(bool accepted, const QString &problem);

private:
    void run(const QString &typed);

    QString m_dataDir;
    QFuture<AdminPassword::Check> m_check;
    bool m_waiting = false;
};
