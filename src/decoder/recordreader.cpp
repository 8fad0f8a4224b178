#include "decoder/recordreader.h"

#include "decoder/recorddecode.h"

namespace {
constexpr char kCr = '\r';
constexpr char kTab = '\t';
constexpr char kSoh = '\x01';
// What a line queues: field 3 onwards.
QByteArray recordPart(QByteArray line)
{
    RecordReader::nextField(line);
    if (!line.isEmpty())
        RecordReader::nextField(line);
    return line;
}

} // namespace

QByteArray RecordReader::nextLine(QByteArray &buffer)
{
    const qsizetype p = buffer.indexOf(kCr);
    if (p < 0)
        return {};
    const QByteArray line = buffer.left(p);
    // The byte after the CR goes whatever it is; it should be the LF. A CR at
    // the very end leaves its LF to arrive in front of the next line's first
    // field, which is never used.
    buffer.remove(0, qMin(p + 2, buffer.size()));
    return line;
}

QByteArray RecordReader::nextField(QByteArray &line)
{
    const qsizetype p = line.indexOf(kTab);
    if (p < 0)
        return {};
    const QByteArray field = line.left(p);
    line.remove(0, p + 1);
    return field;
}

QByteArray RecordReader::cutFragment(QByteArray &line)
{
    const qsizetype soh = line.lastIndexOf(kSoh);
    if (soh <= 0)
        return {};
    const QByteArray fragment = line.left(soh);
    line.remove(0, soh);
    return fragment;
}

void RecordReader::receive(const QByteArray &bytes)
{
    m_receiving = false;
    m_buffer.append(bytes);
    // Empty lines are skipped rather than ending the event, so complete
    // passings behind one never wait for the decoder's next line.
    while (m_buffer.contains(kCr)) {
        QByteArray line = nextLine(m_buffer);
        if (line.isEmpty())
            continue;
        ++m_lineCount;
        // The LF of a CR that ended the last chunk is no fragment.
        if (const QByteArray fragment = cutFragment(line); !fragment.isEmpty() && fragment != "\n") {
            show(fragment);
            ++m_noiseCount;
        }
        show(line);
        // A decoder's lines start with SOH; a line without it that carries
        // no passing came from somewhere else on the wire.
        const bool passing = isPassingRecord(recordPart(line));
        if (passing)
            ++m_passingCount;
        else if (!line.startsWith(kSoh))
            ++m_noiseCount;
        nextField(line);
        if (!line.isEmpty())
            m_lastDecoderId = nextField(line);
        if (m_holding || m_holdPartial) {
            m_holdPartial = false;
            m_heldPassings += passing ? 1 : 0;
            continue;
        }
        m_records.append(line);
    }
    boundBuffer();
    m_receiving = true;
}

void RecordReader::newConnection()
{
    m_holdPartial = false;
    // A lone LF is the tail of the last complete line, not a fragment.
    if (m_buffer.isEmpty() || m_buffer == "\n") {
        m_buffer.clear();
        return;
    }
    show(m_buffer);
    ++m_noiseCount;
    m_buffer.clear();
}

void RecordReader::clockSet()
{
    m_holding = false;
    // A lone LF is the tail of the last complete line, not the start of one.
    m_holdPartial = m_buffer.size() > (m_buffer.startsWith('\n') ? 1 : 0);
}

void RecordReader::show(const QByteArray &line)
{
    m_monitor.append(line);
    while (m_monitor.size() > kMonitorLines)
        m_monitor.removeFirst();
}

void RecordReader::boundBuffer()
{
    if (m_buffer.size() <= kMaxLineBytes)
        return;
    show(m_buffer.left(m_buffer.size() - kMaxLineBytes));
    m_buffer = m_buffer.right(kMaxLineBytes);
}
