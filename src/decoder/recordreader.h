#pragma once

#include <QByteArray>
#include <QList>

// Received decoder lines minus their first two fields, oldest first. Only the
// reader appends; only the passing processor removes the head.
using RecordQueue = QList<QByteArray>;

// `CommAMBReceive`: turns the bytes the port delivers into lines, shows them in
// the raw monitor, remembers the decoder ID and queues each line as a record.
// Bytes are handled as single bytes; nothing but TAB and CR is interpreted.
class RecordReader {
public:
    static constexpr int kMonitorLines = 18;
    // A line longer than this is noise on the wire: its head is cut off and
    // shown in the raw monitor so the buffer cannot grow without end.
    static constexpr qsizetype kMaxLineBytes = 1024;

    // One receive event with the bytes read from the port, in order.
    void receive(const QByteArray &bytes);

    // False before the first receive event and while one is cutting lines;
    // Timer1 only processes records while it is true.
    bool isReceiving() const { return m_receiving; }

    // A new connection to the decoder: the bytes of a line the last one cut
    // off can never end well, so they are shown as a fragment and dropped,
    // and the first whole line of the new connection is a record again.
    void newConnection();

    // A connection opened whose clock command has not gone out yet: the
    // decoder still counts on its old clock, so the lines that complete from
    // now on are shown in the raw monitor but not queued for timing.
    void holdUntilClock() { m_holding = true; }
    // The clock command went out: lines are queued again, except one whose
    // first bytes had already arrived (it was sent before the clock was set).
    void clockSet();
    bool isHolding() const { return m_holding; }
    // Passings held back so far (lines with a transponder code; status lines
    // are not counted).
    int heldPassings() const { return m_heldPassings; }
    // Lines received so far, every kind.
    qint64 lineCount() const { return m_lineCount; }
    // Of them, lines that are no record, and fragments cut off before a record.
    qint64 noiseCount() const { return m_noiseCount; }
    // Of them, passing records (the ones held back before the clock included).
    qint64 passingCount() const { return m_passingCount; }

    RecordQueue &records() { return m_records; }
    const RecordQueue &records() const { return m_records; }

    // `Memo1`: the last 18 raw lines as received.
    const QList<QByteArray> &rawMonitor() const { return m_monitor; }

    // Field 2 of the most recently received line.
    const QByteArray &lastDecoderId() const { return m_lastDecoderId; }

    // Bytes waiting for the end of their line.
    const QByteArray &pending() const { return m_buffer; }

    // Line splitter: takes the first complete line off `buffer`; an empty
    // result means there is none (or the line itself was empty).
    static QByteArray nextLine(QByteArray &buffer);
    // Field cutter: takes the text up to the first TAB off `line`; without a
    // TAB the field is empty and the line stays as it is.
    static QByteArray nextField(QByteArray &line);
    // A record starts with SOH. When a line holds a second one, the text
    // before it is a fragment of noise that lost its line end: it is taken
    // off and returned, and the line keeps the record after it.
    static QByteArray cutFragment(QByteArray &line);

private:
    void show(const QByteArray &line);
    void boundBuffer();

    QByteArray m_buffer;
    RecordQueue m_records;
    QList<QByteArray> m_monitor;
    QByteArray m_lastDecoderId;
    bool m_receiving = false;
    bool m_holding = false;
    bool m_holdPartial = false; // the line now in the buffer began before the clock
    int m_heldPassings = 0;
    qint64 m_lineCount = 0;
    qint64 m_noiseCount = 0;
    qint64 m_passingCount = 0;
};
