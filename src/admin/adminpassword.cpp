#include "admin/adminpassword.h"

#include "common/durablefile.h"

#include <QDir>
#include <QFile>

#include <sodium.h>

namespace {

const QString kDamaged = QStringLiteral("管理者パスワードのファイル %1 が正しくありません（%2）。"
                                        "マスターパスワードで開き、パスワードを設定し直してください。");

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

AdminPassword::AdminPassword(const QString &dataDir) : m_path(QDir(dataDir).filePath(QString::fromLatin1(kFileName))) {}

AdminPassword::Check AdminPassword::check(const QString &typed) const
{
    if (typed == kMaster)
        return {true, {}};
    QFile file(m_path);
    if (!file.exists())
        return {typed.isEmpty(), {}};
    if (!file.open(QIODevice::ReadOnly))
        return {false, kDamaged.arg(m_path, file.errorString())};
    // One line; anything longer is not ours.
    QByteArray stored = file.read(crypto_pwhash_STRBYTES + 1);
    if (stored.endsWith('\n'))
        stored.chop(1);
    if (!sodiumReady())
        return {false, kDamaged.arg(m_path, QStringLiteral("libsodium を初期化できません"))};
    if (!stored.startsWith(crypto_pwhash_STRPREFIX) || stored.size() >= crypto_pwhash_STRBYTES ||
        crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
        return {false, kDamaged.arg(m_path, QStringLiteral("パスワードのハッシュではありません"))};
    const QByteArray bytes = typed.toUtf8();
    return {crypto_pwhash_str_verify(stored.constData(), bytes.constData(), bytes.size()) == 0, {}};
}

QString AdminPassword::change(const QString &password)
{
    if (!sodiumReady())
        return QStringLiteral("libsodium を初期化できません。");
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QStringLiteral("パスワードのハッシュを作れませんでした（メモリ不足）。");
    const QString why = writeFileDurably(m_path, QByteArray(hash) + '\n', QFile::ReadOwner | QFile::WriteOwner);
    return why.isEmpty() ? QString() : QStringLiteral("パスワードを保存できませんでした。\n%1\n%2").arg(m_path, why);
}
