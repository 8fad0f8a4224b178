#include "db/sql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QStorageInfo>

namespace {

QString joined(const QString &heading, const QString &detail)
{
    return detail.isEmpty() ? heading : QCoreApplication::translate("DbError", "%1\n詳細: %2").arg(heading, detail);
}

// SQLite's primary result codes (the low byte of an extended code).
enum SqliteCode {
    Perm = 3,
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoErr = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADb = 26
};

QString headingFor(int code)
{
    switch (code & 0xff) {
    case Full:
        return QCoreApplication::translate(
            "DbError", "ディスクがいっぱいで書き込めません。不要なファイルを消して空きを作ってください。"
                       "通過記録は保持され、空きができると保存されます。");
    case Corrupt:
    case NotADb:
        // Said at start-up as well as while timing: the timing's own
        // message tells the staff the passings are kept meanwhile.
        return QCoreApplication::translate(
            "DbError", "データベースファイルが壊れています。バックアップから戻すか、サポートに連絡してください。");
    case Perm:
    case ReadOnly:
    case CantOpen:
        return QCoreApplication::translate(
            "DbError", "データベースファイルに書き込めません。データフォルダとファイルの書き込み権限を"
                       "確認してください。");
    case Busy:
    case Locked:
        return QCoreApplication::translate(
            "DbError", "データベースを別のプログラムが使っています。そのプログラムを閉じてください。");
    case IoErr:
        return QCoreApplication::translate(
            "DbError", "ディスクの読み書きに失敗しました。ディスクやUSBメモリの接続を確認してください。");
    default:
        return QCoreApplication::translate("DbError", "データベースの処理に失敗しました。");
    }
}

// What the first 100 bytes of the database file say against themselves; a
// flipped byte there is taken by the engine for a read-only file or an
// unknown format.
bool headerDamaged(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = f.read(100);
    if (h.size() < 100)
        return false; // an empty file is a new database
    const auto byte = [&h](int i) { return quint8(h.at(i)); };
    const int pageSize = byte(16) << 8 | byte(17);
    const bool pageSizeOk = pageSize == 1 || (pageSize >= 512 && (pageSize & (pageSize - 1)) == 0);
    const quint32 schemaFormat = quint32(byte(44)) << 24 | byte(45) << 16 | byte(46) << 8 | byte(47);
    return !h.startsWith(QByteArrayLiteral("SQLite format 3\0")) || !pageSizeOk || byte(18) < 1 || byte(18) > 2 ||
           byte(19) < 1 || byte(19) > 2 || byte(21) != 64 || byte(22) != 32 || byte(23) != 32 || schemaFormat > 4;
}

// At least this much room on the disk and still "full": a damaged page can
// make the engine say so (a page number past its limit); the check tells.
constexpr qint64 kRoomLeft = 64LL * 1024 * 1024;

struct Verdict {
    QDateTime at;
    bool damaged = false;
};

// Whether a "full" database on a disk with room is damaged. The check reads
// the whole file, so its verdict is kept a minute: a retry on every passing
// must not check again each time.
bool failsItsCheck(const QSqlDatabase &db)
{
    static QMutex guard;
    static QHash<QString, Verdict> verdicts;
    const QString path = db.databaseName();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        const QMutexLocker locked(&guard);
        const auto it = verdicts.constFind(path);
        if (it != verdicts.cend() && it->at.secsTo(now) < 60)
            return it->damaged;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool damaged =
        q.exec(QStringLiteral("pragma quick_check(1)")) && q.next() && q.value(0).toString() != QLatin1String("ok");
    const QMutexLocker locked(&guard);
    verdicts.insert(path, {now, damaged});
    return damaged;
}

// The engine's code, corrected where a damaged file makes it say something
// else (no write permission, a full disk, an unknown format).
int trueCode(int code, const QSqlError &error, const QSqlDatabase &db)
{
    const QString path = db.isValid() ? db.databaseName() : QString();
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return code;
    switch (code & 0xff) {
    case ReadOnly:
    case Perm:
    case CantOpen:
        return headerDamaged(path) ? Corrupt : code;
    case Full:
        if (headerDamaged(path))
            return Corrupt;
        if (QStorageInfo(QFileInfo(path).absolutePath()).bytesAvailable() >= kRoomLeft && failsItsCheck(db))
            return Corrupt;
        return code;
    default:
        if (error.databaseText().contains(QLatin1String("unsupported file format")) && headerDamaged(path))
            return Corrupt;
        return code;
    }
}

} // namespace

DbError::DbError(const QString &heading, const QString &detail)
    : std::runtime_error(joined(heading, detail).toStdString()), m_heading(heading), m_detail(detail)
{
}

DbError DbError::fromSql(const QSqlError &error, const QString &sql, const QSqlDatabase &db)
{
    return DbError(headingFor(trueCode(error.nativeErrorCode().toInt(), error, db)),
                   error.text() + QStringLiteral(" [") + sql + u']');
}

QSqlQuery execSql(const QSqlDatabase &db, const QString &sql, const QVariantList &binds, Rows rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(rows == Rows::ForwardOnly);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : binds)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        throw DbError::fromSql(q.lastError(), sql, db);
    return q;
}

QVariant selectValue(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = execSql(db, sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

QString likeContaining(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'%', QStringLiteral("\\%"));
    text.replace(u'_', QStringLiteral("\\_"));
    return u'%' + text + u'%';
}

QString sqlName(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QSqlQuery &PreparedStatements::exec(const QString &sql, const QVariantList &binds)
{
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DbError::fromSql(q.lastError(), sql, m_db);
        it = m_queries.insert(sql, q);
    }
    QSqlQuery &q = *it;
    q.finish();
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw DbError::fromSql(q.lastError(), sql, m_db);
    return q;
}
