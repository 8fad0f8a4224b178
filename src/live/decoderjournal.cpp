/*
 * Writes the decoder journal and reads it back. Every record goes through entry, which builds a
 * head line of kind, stamp and arguments plus any raw bytes, checks it against the cap and hands
 * it to write as one unbuffered call; flush syncs with fdatasync. A write or sync failure closes
 * the file through fail, and entries are dropped until open succeeds again. JournalReader parses
 * the format line by line, reading counted bytes without looking inside them, and stops for good
 * at the first malformed entry.
 */
#include "live/decoderjournal.h"

#include "common/clock.h"
#include "common/durablefile.h"
#include "common/ownfiles.h"

#include <QDir>
#include <QIODevice>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

constexpr int kFormatVersion = 1;
// In next a longer head line comes back without its LF and ends the file as damaged.
constexpr qint64 kMaxHeadLine = 4096;
constexpr qint64 kDayMs = 24 * 3600 * 1000;
// The stamps follow the clock again after this long (it may have been set).
constexpr qint64 kRestampEveryMs = 1000;

// Two decimal digits; v must be 0 to 99.
void appendTwo(QByteArray &out, int v)
{
    out += char('0' + v / 10);
    out += char('0' + v % 10);
}

QByteArray timeText(int ms)
{
    // Wraps into one day, negatives too. E.g. 36061250 ms gives 10:01:01.250.
    ms = int(((ms % kDayMs) + kDayMs) % kDayMs);
    QByteArray out;
    out.reserve(12);
    appendTwo(out, ms / 3600000);
    out += ':';
    appendTwo(out, ms / 60000 % 60);
    out += ':';
    appendTwo(out, ms / 1000 % 60);
    out += '.';
    out += char('0' + ms / 100 % 10);
    appendTwo(out, ms % 100);
    return out;
}

// Whether the file's last entry is the cap mark (a second start the same day).
bool endsCapped(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    // The cap mark is "L ", a 12-character stamp and LF, 15 bytes; with the LF of the entry before
    // it, the last 16 bytes start with "\nL ".
    f.seek(f.size() - 16);
    const QByteArray tail = f.read(16);
    return tail.endsWith('\n') && tail.startsWith("\nL ");
}

} // namespace

DecoderJournal::DecoderJournal(QString folder, const QDate &day, const Clock &clock, qint64 cap, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_day(day), m_clock(clock), m_cap(cap)
{
}

DecoderJournal::~DecoderJournal()
{
    flush();
}

QString DecoderJournal::folderIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("journal"));
}

QString DecoderJournal::fileName(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".amb");
}

QString DecoderJournal::path() const
{
    return QDir(m_folder).filePath(fileName(m_day));
}

bool DecoderJournal::open()
{
    // Called again after a failure and by rotate, so cap and failure state are reset before
    // trying.
    m_file.close();
    m_capped = false;
    m_failing = false;
    m_error.clear();
    if (!OwnFiles::makeFolder(m_folder)) {
        fail(tr("デコーダー記録のフォルダ %1 を作れません。").arg(m_folder));
        return false;
    }
    // Days an earlier version journalled readable by others.
    OwnFiles::tightenFolder(m_folder, {QStringLiteral("*.amb")});
    m_file.setFileName(path());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        fail(tr("デコーダー記録 %1 を開けません: %2").arg(path(), m_file.errorString()));
        return false;
    }
    // Append mode continues an existing file, whose size counts toward the cap.
    m_size = m_file.size();
    m_capped = m_size >= m_cap || endsCapped(path());
    m_sinceStamp.invalidate();
    // Only an empty file gets the header, so reopening the same day continues under its first
    // header.
    if (m_size == 0) {
        write(QByteArray(JournalReader::kMagic) + ' ' + QByteArray::number(kFormatVersion) + ' ' +
              m_day.toString(Qt::ISODate).toLatin1() + '\n');
        // The new file's name must outlive a power cut as its bytes do.
        flush();
        syncFolder(m_folder);
    }
    // write or flush may have failed, and fail closes the file.
    if (!m_file.isOpen())
        return false;
    // A capped file still opens but entry drops everything; the signal tells the caller at once.
    if (m_capped)
        Q_EMIT capReached(path());
    return true;
}

QByteArray DecoderJournal::stamp()
{
    // Reads the clock at most once every kRestampEveryMs and adds monotonic elapsed time between,
    // so stamps within that span never step back. E.g. base 36000000 and 250 ms elapsed give
    // 10:00:00.250.
    if (!m_sinceStamp.isValid() || m_sinceStamp.elapsed() >= kRestampEveryMs) {
        m_stampBaseMs = m_clock.now().time().msecsSinceStartOfDay();
        m_sinceStamp.start();
    }
    return timeText(m_stampBaseMs + int(m_sinceStamp.elapsed()));
}

void DecoderJournal::fail(const QString &reason)
{
    // Closing on every failure makes entry drop what follows; the signal fires once until open
    // clears m_failing.
    m_file.close();
    if (m_failing)
        return;
    m_failing = true;
    m_error = reason;
    Q_EMIT failed(reason);
}

void DecoderJournal::entry(char kind, const QByteArray &args, const QByteArray *bytes)
{
    if (!m_file.isOpen() || m_capped)
        return;
    QByteArray head;
    head.reserve(32 + args.size());
    head += kind;
    head += ' ';
    head += stamp();
    if (!args.isEmpty()) {
        head += ' ';
        head += args;
    }
    head += '\n';
    // The cap counts head, bytes and their LF. E.g. cap 1000, size 990, 20-byte head: 1010 > 1000,
    // so the cap mark is written in place of the entry, even past the cap, and nothing follows.
    if (m_size + head.size() + (bytes ? bytes->size() + 1 : 0) > m_cap) {
        m_capped = true;
        write(QByteArray("L ") + stamp() + '\n');
        flush();
        Q_EMIT capReached(path());
        return;
    }
    // Head and bytes share one buffer, so they reach the file in one write call.
    if (bytes) {
        head.reserve(head.size() + bytes->size() + 1);
        head += *bytes;
        head += '\n';
    }
    write(head);
}

void DecoderJournal::write(const QByteArray &data)
{
    // Unbuffered: one write(2), in the kernel's hands even if the program dies next.
    if (m_file.write(data) != data.size()) {
        fail(tr("デコーダー記録 %1 に書けません: %2").arg(path(), m_file.errorString()));
        return;
    }
    // m_size grows only by complete writes; a short write goes to fail instead.
    m_size += data.size();
}

void DecoderJournal::flush()
{
    if (m_file.isOpen() && ::fdatasync(m_file.handle()) != 0)
        fail(tr("デコーダー記録 %1 をディスクに書けません: %2")
                 .arg(path(), QString::fromLocal8Bit(std::strerror(errno))));
}

void DecoderJournal::started()
{
    entry('B', QByteArrayLiteral("kyte-practice " KYTE_VERSION));
}

void DecoderJournal::closed()
{
    // The E entry is synced before the file closes; later entries are dropped on the closed file.
    entry('E', {});
    flush();
    m_file.close();
}

void DecoderJournal::connected(const QString &device, bool clockFollows)
{
    entry('O', (clockFollows ? QByteArray("clock=1 ") : QByteArray("clock=0 ")) + device.toUtf8());
}

void DecoderJournal::disconnected(const QByteArray &why)
{
    entry('X', why);
}

void DecoderJournal::sent(const QByteArray &what, const QByteArray &bytes)
{
    entry('S', what + ' ' + QByteArray::number(bytes.size()), &bytes);
}

void DecoderJournal::received(const QByteArray &bytes)
{
    // Bytes without CR or LF are only written; the next line end syncs them too.
    entry('D', QByteArray::number(bytes.size()), &bytes);
    // A line that ends here is timed next.
    if (bytes.contains('\r') || bytes.contains('\n'))
        flush();
}

void DecoderJournal::rotate(const QDate &day, std::optional<qint64> timeBase, bool holding)
{
    if (day == m_day)
        return;
    flush();
    m_file.close();
    m_day = day;
    // If open fails no V entry is made; the failure is already reported.
    if (!open())
        return;
    entry('V',
          "base=" + (timeBase ? QByteArray::number(*timeBase) : QByteArray("-")) + " hold=" + (holding ? "1" : "0"));
}

// --- reading ----------------------------------------------------------------

bool JournalReader::isJournal(const QByteArray &head)
{
    return head.startsWith(QByteArray(kMagic) + ' ');
}

bool JournalReader::readHeader(QString *error)
{
    // trimmed drops the LF before splitting into magic, version and date.
    const QByteArray line = m_in.readLine(kMaxHeadLine).trimmed();
    const QList<QByteArray> f = line.split(' ');
    if (f.size() < 3 || f[0] != kMagic) {
        *error = DecoderJournal::tr("デコーダー記録ではありません。");
        return false;
    }
    if (f[1].toInt() != kFormatVersion) {
        *error = DecoderJournal::tr("デコーダー記録の形式 %1 には対応していません。").arg(QString::fromLatin1(f[1]));
        return false;
    }
    m_day = QDate::fromString(QString::fromLatin1(f[2]), Qt::ISODate);
    if (!m_day.isValid()) {
        *error = DecoderJournal::tr("デコーダー記録の日付が読めません: %1").arg(QString::fromLatin1(f[2]));
        return false;
    }
    return true;
}

std::optional<JournalEntry> JournalReader::next()
{
    if (m_damaged || m_in.atEnd())
        return std::nullopt;
    QByteArray line = m_in.readLine(kMaxHeadLine);
    const auto damaged = [this]() -> std::optional<JournalEntry> {
        m_damaged = true;
        return std::nullopt;
    };
    // A line without LF is cut off, at the end of the file or past kMaxHeadLine bytes.
    if (!line.endsWith('\n') || line.size() < 3)
        return damaged();
    line.chop(1);
    JournalEntry e;
    const char kind = line[0];
    QList<QByteArray> f = line.split(' ');
    if (f.size() < 2 || f[0].size() != 1)
        return damaged();
    e.time = f[1];
    // Everything after the time, spaces and all.
    const qsizetype restAt = 2 + f[1].size() + 1;
    const QByteArray rest = restAt <= line.size() ? line.mid(restAt) : QByteArray();
    // Exactly the counted bytes and then an LF; the bytes are never split into lines, so decoder
    // output cannot read as an entry.
    const auto readBytes = [&](const QByteArray &count) {
        bool ok = false;
        const qint64 n = count.toLongLong(&ok);
        if (!ok || n < 0)
            return false;
        e.bytes = m_in.read(n);
        char lf = 0;
        return e.bytes.size() == n && m_in.getChar(&lf) && lf == '\n';
    };
    switch (kind) {
    case 'B':
        e.kind = JournalEntry::Started;
        break;
    case 'E':
        e.kind = JournalEntry::Closed;
        break;
    case 'L':
        e.kind = JournalEntry::Capped;
        break;
    case 'X':
        e.kind = JournalEntry::Disconnected;
        e.what = rest;
        break;
    case 'O': {
        e.kind = JournalEntry::Connected;
        if (!rest.startsWith("clock="))
            return damaged();
        // The character after "clock=", then the device after it and its space.
        e.clockFollows = rest.mid(6, 1) == "1";
        e.what = rest.mid(8);
        break;
    }
    case 'S':
        e.kind = JournalEntry::Sent;
        if (f.size() != 4 || !readBytes(f[3]))
            return damaged();
        e.what = f[2];
        break;
    case 'D':
        e.kind = JournalEntry::Received;
        if (f.size() != 3 || !readBytes(f[2]))
            return damaged();
        break;
    case 'V':
        e.kind = JournalEntry::Continued;
        // Unknown arguments are ignored; "base=-" leaves no time base and hold stays false unless
        // "hold=1".
        for (const QByteArray &a : f.mid(2)) {
            if (a.startsWith("base=") && a != "base=-") {
                bool ok = false;
                e.timeBase = a.mid(5).toLongLong(&ok);
                if (!ok)
                    return damaged();
            } else if (a == "hold=1") {
                e.holding = true;
            }
        }
        break;
    default:
        return damaged();
    }
    return e;
}
