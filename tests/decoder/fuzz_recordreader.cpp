// Fuzz target for the record reader: the port may cut the byte stream
// anywhere, and the reader must make the same records of it as of one piece.
//
// Input: byte 0 says how many chunk lengths follow (0-16), each next byte is
// one chunk length minus one; the rest is what the decoder sent, fed in those
// chunks (whatever is left is the last one).
//
// The reader drops the byte after every CR as the LF, even when that byte has
// not arrived yet: a chunk that ends in CR leaves its LF for the next line's
// first field. So exact equality with the one-piece feed is checked for the
// same cuts moved off every position right after a CR; for the cuts as the
// data chose them, the decoded passings must be equal when every CR is
// followed by LF (an LF in front of field 1, which is never used, or alone on
// a line, which decodes to nothing, makes no passing). Neither holds for a
// line longer than the reader keeps: its head is cut off at the end of each
// receive event, so there only the bounds are checked.
//
// Longer run: tests/decoder/fuzz.sh [seconds]
#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "record reader fuzz: %s\n", what);
    std::abort();
}

struct Fed {
    RecordQueue records;
    QList<QByteArray> monitor;
    QByteArray decoderId;
    QByteArray pending;
};

Fed feed(const QByteArray &data, const QList<qsizetype> &cuts)
{
    RecordReader r;
    qsizetype from = 0;
    for (qsizetype cut : cuts + QList<qsizetype>{data.size()}) {
        r.receive(data.mid(from, cut - from));
        from = cut;
        require(r.isReceiving(), "receive event left the receiving flag false");
        require(r.pending().size() <= RecordReader::kMaxLineBytes, "receive buffer grew past its bound");
        require(r.rawMonitor().size() <= RecordReader::kMonitorLines, "raw monitor holds more than 18 lines");
        require(!r.pending().contains('\r'), "a complete line was left in the buffer");
    }
    return {r.records(), r.rawMonitor(), r.lastDecoderId(), r.pending()};
}

QList<DecodedPassing> decodeAll(const RecordQueue &records)
{
    QList<DecodedPassing> out;
    TimeBase base;
    for (const QByteArray &record : records) {
        if (const std::optional<DecodedPassing> p = decodeRecord(record, base)) {
            require(p->tpid.size() <= 7, "transponder code longer than 7");
            out.append(*p);
        }
    }
    return out;
}

bool samePassings(const QList<DecodedPassing> &a, const QList<DecodedPassing> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].tpid != b[i].tpid || a[i].ms != b[i].ms)
            return false;
    return true;
}

bool hasLongLine(const QByteArray &data)
{
    qsizetype run = 0;
    for (const char c : data) {
        run = c == '\r' ? 0 : run + 1;
        if (run > RecordReader::kMaxLineBytes)
            return true;
    }
    return false;
}

bool everyCrHasLf(const QByteArray &data)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        if (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype lengths = bytes[0] % 17;
    qsizetype at = 1;
    QList<qsizetype> sizes;
    while (sizes.size() < lengths && at < static_cast<qsizetype>(size))
        sizes.append(bytes[at++] + 1);
    const QByteArray data(reinterpret_cast<const char *>(bytes) + at, static_cast<qsizetype>(size) - at);

    QList<qsizetype> cuts;
    qsizetype pos = 0;
    for (qsizetype s : sizes) {
        pos += s;
        if (pos >= data.size())
            break;
        cuts.append(pos);
    }
    QList<qsizetype> safeCuts;
    for (qsizetype c : cuts) {
        while (c < data.size() && data[c - 1] == '\r')
            ++c;
        if (c < data.size() && (safeCuts.isEmpty() || safeCuts.last() < c))
            safeCuts.append(c);
    }

    const Fed whole = feed(data, {});
    const Fed chunked = feed(data, cuts);
    const Fed safe = feed(data, safeCuts);
    const QList<DecodedPassing> wholePassings = decodeAll(whole.records);
    const QList<DecodedPassing> chunkedPassings = decodeAll(chunked.records);
    decodeAll(safe.records);

    if (!hasLongLine(data)) {
        require(safe.records == whole.records, "records differ from the one-piece feed");
        require(safe.monitor == whole.monitor, "raw monitor differs from the one-piece feed");
        require(safe.decoderId == whole.decoderId, "last decoder ID differs from the one-piece feed");
        require(safe.pending == whole.pending, "waiting bytes differ from the one-piece feed");
        if (everyCrHasLf(data))
            require(samePassings(chunkedPassings, wholePassings), "passings differ from the one-piece feed");
    }
    return 0;
}
