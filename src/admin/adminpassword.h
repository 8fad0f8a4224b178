#pragma once

#include <QString>

// The administrator password of a data folder. Only a salted, slow hash
// (Argon2id) is kept, in a file its owner alone may read; a missing file is
// the empty password. The typed text is compared exactly: case-sensitive,
// nothing trimmed.
class AdminPassword {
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
    // Reads the file afresh on every call.
    Check check(const QString &typed) const;

    // Stores the hash of `password` (empty is allowed: it sets the password
    // back to none). Returns an empty string on success, else the reason in
    // Japanese; the old password then stays.
    QString change(const QString &password);

    QString path() const { return m_path; }

private:
    QString m_path;
};
