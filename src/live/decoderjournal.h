#pragma once

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>

#include <optional>

class Clock;
class QIODevice;

// The decoder journal: every byte received from the decoder and every command
// sent to it, with marks for connections and for the program's start and
// close, appended to `journal/YYYY-MM-DD.amb` in the data folder — one file per
// timing day. `--replay` of such a file times the day again exactly as the live
// run did (the marks say where a connection began and when its clock was set).
//
// The file is text headed entries, each one line that a person can read,
// followed by its bytes where it has any; decoder bytes are never taken for a
// mark, whatever they are:
//
//   KYTE-DECODER-JOURNAL 1 2026-12-12       first line of the file
//   B 10:00:00.000 <version>                a running day started (empty reader, no time base)
//   O 10:00:00.010 clock=1 /dev/ttyUSB0     a connection opened; clock=1: its clock
//                                           command follows, lines before it are not timed
//   S 10:00:00.011 protocol 14              a command sent: 14 bytes, then LF
//   D 10:00:00.250 42                       one receive event: 42 bytes, then LF
//   X 10:05:00.000 lost                     the connection ended (lost or closed)
//   V 00:00:00.000 base=0 hold=0            the day went on from yesterday's file
//   E 18:00:00.000                          the running day closed and archived
//   L 14:00:00.000                          the day's cap was reached: nothing follows
//
// The journal is the way back after a lost database, so it must never hold
// less than the database: every entry goes to the file as it is made, and
// received bytes that end a line are on the disk (fdatasync) before the
// records they carry are timed. The decoder sends at most a few dozen lines a
// second; bytes that end no line are only written, the next line end syncs them.
class DecoderJournal : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultCap = 200LL * 1024 * 1024;

    // Files go to `folder` (created when needed); `day` names the first one.
    DecoderJournal(QString folder, const QDate &day, const Clock &clock, qint64 cap = kDefaultCap,
                   QObject *parent = nullptr);
    ~DecoderJournal() override;

    static QString folderIn(const QString &dataDir);
    static QString fileName(const QDate &day);

    // Opens (or continues) the day's file; false and `lastError` when it
    // cannot. A journal that failed drops what it is given.
    bool open();
    QString lastError() const { return m_error; }
    QString path() const;
    bool isCapped() const { return m_capped; }

    void started();
    void closed();
    void connected(const QString &device, bool clockFollows);
    void disconnected(const QByteArray &why);
    void sent(const QByteArray &what, const QByteArray &bytes);
    void received(const QByteArray &bytes);
    // The day changed: the next file, headed with what the day carries over.
    void rotate(const QDate &day, std::optional<qint64> timeBase, bool holding);

    // Puts what was written on the disk now.
    void flush();

Q_SIGNALS:
    // The day's file reached its cap; nothing more is written to it today.
    void capReached(const QString &path);
    // The file could not be written; the reason, once until it works again.
    void failed(const QString &reason);

private:
    void entry(char kind, const QByteArray &args, const QByteArray *bytes = nullptr);
    void write(const QByteArray &data);
    QByteArray stamp();
    void fail(const QString &reason);

    QString m_folder;
    QDate m_day;
    const Clock &m_clock;
    qint64 m_cap;
    QFile m_file;
    qint64 m_size = 0; // of the file
    bool m_capped = false;
    bool m_failing = false;
    QString m_error;
    int m_stampBaseMs = 0;
    QElapsedTimer m_sinceStamp;
};

// One entry of a journal as `JournalReader` hands it back.
struct JournalEntry {
    enum Kind { Started, Closed, Connected, Disconnected, Sent, Received, Continued, Capped };
    Kind kind = Received;
    QByteArray time;                // hh:mm:ss.zzz as written
    QByteArray what;                // Sent: "protocol", "clock" or "command"; Disconnected: why; Connected: device
    QByteArray bytes;               // Sent, Received
    bool clockFollows = false;      // Connected
    std::optional<qint64> timeBase; // Continued
    bool holding = false;           // Continued
};

// Reads a journal back, entry by entry, for `--replay`.
class JournalReader {
public:
    static constexpr const char *kMagic = "KYTE-DECODER-JOURNAL";
    // Whether the file starting with `head` is a journal (not a raw capture).
    static bool isJournal(const QByteArray &head);

    explicit JournalReader(QIODevice &in) : m_in(in) {}
    // Reads the first line; false with the reason when it is no journal.
    bool readHeader(QString *error);
    QDate day() const { return m_day; }
    // The next entry; none at the end. A damaged or cut-off entry (the
    // program died mid-write) ends the file: `damaged` says so.
    std::optional<JournalEntry> next();
    bool damaged() const { return m_damaged; }

private:
    QIODevice &m_in;
    QDate m_day;
    bool m_damaged = false;
};
