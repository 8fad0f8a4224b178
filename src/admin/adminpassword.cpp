/*
 * Checks a typed administrator password against an argon2id hash kept as one line in a file in the
 * data folder, and writes a new hash there. The master password is always accepted, and while no
 * file exists so is an empty one. AdminPasswordCheck runs the check in the background, waits first
 * after three or more wrong passwords in a row for the same folder, and reports through finished;
 * g_underWay counts checks started and not yet finished, whether waiting or hashing.
 */
#include "admin/adminpassword.h"

#include "common/background.h"
#include "common/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

#include <sodium.h>

namespace {

// What change() writes, times four: a file asking for more would hold the
// check for minutes and take gigabytes.
constexpr quint64 kMaxMemoryKiB = 4ull * crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr quint64 kMaxPasses = 4ull * crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr quint64 kMaxLanes = 4;

// Rejects a stored hash whose memory, passes or lanes exceed the limits above. The ten-digit cap
// on each number keeps toULongLong from overflowing, and a string of any other form fails the
// match.
bool withinCosts(const QByteArray &stored)
{
    static const QRegularExpression costs(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=([0-9]{1,10})\\$"));
    const QRegularExpressionMatch m = costs.match(QString::fromLatin1(stored));
    return m.hasMatch() && m.captured(1).toULongLong() <= kMaxMemoryKiB && m.captured(2).toULongLong() <= kMaxPasses &&
           m.captured(3).toULongLong() <= kMaxLanes;
}

std::atomic<int> g_underWay{0};
// Wrong passwords in a row by data folder, kept on the window's thread.
QHash<QString, int> g_wrongInARow;

// A function-local static initialises libsodium once, even when the first caller is a background
// check.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QString AdminPassword::damaged(const QString &why) const
{
    return tr("管理者パスワードのファイル %1 が正しくありません（%2）。"
              "マスターパスワードで開き、パスワードを設定し直してください。")
        .arg(m_path, why);
}

AdminPassword::AdminPassword(const QString &dataDir) : m_path(QDir(dataDir).filePath(QString::fromLatin1(kFileName))) {}

AdminPassword::Check AdminPassword::check(const QString &typed) const
{
    // This comes first, so the master password opens even a damaged or unreadable file.
    if (typed == kMaster)
        return {true, {}};
    QFile file(m_path);
    if (!file.exists())
        return {typed.isEmpty(), {}};
    // A pipe or a device would hold the check forever.
    if (!QFileInfo(m_path).isFile())
        return {false, damaged(tr("通常のファイルではありません"))};
    if (!file.open(QIODevice::ReadOnly))
        return {false, damaged(file.errorString())};
    // One line; anything longer is not ours.
    QByteArray stored = file.read(crypto_pwhash_STRBYTES + 1);
    // A valid hash is shorter than crypto_pwhash_STRBYTES, which counts the terminating NUL.
    // Reading one byte more means an overlong line is still at least STRBYTES long after the
    // newline is chopped, and it is rejected below. An empty file fails the prefix test.
    if (stored.endsWith('\n'))
        stored.chop(1);
    if (!sodiumReady())
        return {false, damaged(tr("libsodium を初期化できません"))};
    // needs_rehash returns a negative value for a string it cannot parse.
    if (!stored.startsWith(crypto_pwhash_STRPREFIX) || stored.size() >= crypto_pwhash_STRBYTES ||
        !withinCosts(stored) ||
        crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
        return {false, damaged(tr("パスワードのハッシュではありません"))};
    const QByteArray bytes = typed.toUtf8();
    return {crypto_pwhash_str_verify(stored.constData(), bytes.constData(), bytes.size()) == 0, {}};
}

QString AdminPassword::change(const QString &password)
{
    if (!sodiumReady())
        return tr("libsodium を初期化できません。");
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return tr("パスワードのハッシュを作れませんでした（メモリ不足）。");
    // The file is readable and writable by its owner only, and the newline at the end is what
    // check() chops.
    const QString why = writeFileDurably(m_path, QByteArray(hash) + '\n', QFile::ReadOwner | QFile::WriteOwner);
    return why.isEmpty() ? QString() : tr("パスワードを保存できませんでした。\n%1\n%2").arg(m_path, why);
}

AdminPasswordCheck::AdminPasswordCheck(QString dataDir, QObject *parent)
    : QObject(parent), m_dataDir(std::move(dataDir))
{
}

AdminPasswordCheck::~AdminPasswordCheck()
{
    // A hash under way ends on its own; nothing of it calls back.
    if (isRunning())
        --g_underWay;
}

int AdminPasswordCheck::underWay()
{
    return g_underWay;
}

int AdminPasswordCheck::delayMs(int wrongInARow)
{
    constexpr int kFree = 3;
    constexpr int kLongestMs = 30000;
    if (wrongInARow < kFree)
        return 0;
    // Three wrong passwords in a row start the wait at 1 s, and it doubles with each further one:
    // 4 gives 2 s and 7 gives 16 s. From 8 on, the shift stops at 32 s and is capped to 30 s.
    return std::min(kLongestMs, 1000 << std::min(wrongInARow - kFree, 5));
}

QString AdminPasswordCheck::checkingText(int waitMs)
{
    // The wait is rounded up to whole seconds, e.g. 1,500 ms shows 2.
    return waitMs > 0 ? tr("パスワードの間違いが続いたため、%1 秒待ってから確認します…").arg((waitMs + 999) / 1000)
                      : tr("確認しています…");
}

int AdminPasswordCheck::wrongInARow(const QString &dataDir)
{
    return g_wrongInARow.value(dataDir);
}

void AdminPasswordCheck::start(const QString &typed)
{
    if (isRunning())
        return;
    // The check is counted before any delay, so one still waiting shows in underWay().
    ++g_underWay;
    const int delay = delayMs(wrongInARow(m_dataDir));
    if (delay == 0) {
        run(typed);
        return;
    }
    // A timer, not a sleeping thread: closing the window never waits for it.
    m_waiting = true;
    QTimer::singleShot(delay, this, [this, typed] {
        m_waiting = false;
        run(typed);
    });
}

void AdminPasswordCheck::run(const QString &typed)
{
    // The background work gets copies of the folder and the typed text and builds its own
    // AdminPassword, so it reads nothing of this object.
    m_check = Background::run<AdminPassword::Check>(
        this,
        [dir = m_dataDir, typed](QPromise<AdminPassword::Check> &promise) {
            promise.addResult(AdminPassword(dir).check(typed));
        },
        [this](const QFuture<AdminPassword::Check> &done) {
            m_check = {};
            --g_underWay;
            const AdminPassword::Check result = done.result();
            // An accepted password clears the count for this folder. Each refusal, including a
            // damaged file, adds one and lengthens the next delay.
            if (result.accepted)
                g_wrongInARow.remove(m_dataDir);
            else
                ++g_wrongInARow[m_dataDir];
            Q_EMIT finished(result.accepted, result.problem);
        });
}
