/*
 * Reads a day's decoder journal back into runs, passings and health counts, replaying each entry
 * kind on a RecordReader and TimeBase as the live run did. Passings are de-duplicated by
 * transponder and time and tagged with the run that received them. Only once the whole file is
 * read does each passing learn whether its run ended with a close.
 */
#include "live/journaltimeline.h"

#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "live/decoderjournal.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <memory>

namespace {

QTime timeOf(const QByteArray &stamp)
{
    return QTime::fromString(QString::fromLatin1(stamp), QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

JournalTimeline JournalTimeline::read(const QString &path)
{
    QFile file(path);
    // A missing file gives an empty timeline with no error; one that exists but will not open
    // carries the open error.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        JournalTimeline t;
        t.error = file.errorString();
        return t;
    }
    return read(file);
}

JournalTimeline JournalTimeline::read(QIODevice &in)
{
    JournalTimeline t;
    JournalReader journal(in);
    if (!journal.readHeader(&t.error))
        return t;
    t.day = journal.day();
    auto reader = std::make_unique<RecordReader>();
    TimeBase base;
    // Parallel to t.passings: the index in t.runs of the run that received each passing.
    QList<qsizetype> runOf; // of each passing
    // One passing per transponder and millisecond; later copies only count as duplicates dropped.
    QSet<std::pair<QString, qint64>> seen;
    while (const std::optional<JournalEntry> e = journal.next()) {
        const QTime at = timeOf(e->time);
        // A file the day change began goes on with the run of yesterday's.
        if (e->kind == JournalEntry::Started || t.runs.isEmpty())
            t.runs.append({at, at, false});
        switch (e->kind) {
        case JournalEntry::Started:
            t.heldBeforeClock += reader->heldPassings();
            reader = std::make_unique<RecordReader>();
            base.clear();
            t.health.timesRestart();
            break;
        case JournalEntry::Closed:
            t.runs.last().closed = true;
            break;
        case JournalEntry::Connected:
            // Each connection resets the reader before any holding that follows.
            reader->newConnection();
            if (e->clockFollows)
                reader->holdUntilClock();
            break;
        case JournalEntry::Sent:
            if (e->what == "clock") {
                reader->clockSet();
                base.clear();
                t.health.timesRestart();
            }
            break;
        case JournalEntry::Continued:
            // The time base and holding state are restored from the entry, or the base is cleared
            // when it records none.
            if (e->timeBase)
                base.set(*e->timeBase);
            else
                base.clear();
            if (e->holding)
                reader->holdUntilClock();
            break;
        case JournalEntry::Capped:
            // The raw stamp is kept for the caller to show.
            t.cappedAt.append(e->time);
            break;
        case JournalEntry::Received: {
            const qint64 lines = reader->lineCount();
            const qint64 noise = reader->noiseCount();
            const qint64 passings = reader->passingCount();
            reader->receive(e->bytes);
            t.health.linesReceived(QDateTime(t.day, at).toMSecsSinceEpoch(), int(reader->lineCount() - lines),
                                   int(reader->noiseCount() - noise), int(reader->passingCount() - passings));
            for (const QByteArray &record : std::as_const(reader->records())) {
                const std::optional<DecodedPassing> p = decodeRecord(record, base, t.day);
                // Any record that does not decode counts as dropped, but it counts as refused only
                // when it is a passing record.
                if (!p) {
                    ++t.dropped;
                    t.health.recordsRefused(isPassingRecord(record) ? 1 : 0);
                } else if (!seen.contains({p->tpid, p->ms})) {
                    seen.insert({p->tpid, p->ms});
                    t.health.passingTime(p->ms);
                    t.passings.append({*p, true});
                    // The passing belongs to the current run, the last one appended.
                    runOf.append(t.runs.size() - 1);
                } else {
                    t.health.duplicatesDropped(1);
                }
            }
            reader->records().clear();
            break;
        }
        case JournalEntry::Disconnected:
            break;
        }
        // Every entry kind moves the run's last-entry time, so it marks the last thing the run
        // wrote.
        t.runs.last().lastEntry = at;
    }
    // Only a run that died may have received a passing it never stored.
    for (qsizetype i = 0; i < t.passings.size(); ++i)
        t.passings[i].mayBeMissing = !t.runs[runOf[i]].closed;
    // The final reader is never replaced in the loop, so its held passings are added here.
    t.heldBeforeClock += reader->heldPassings();
    t.health.setHeldBeforeClock(t.heldBeforeClock);
    t.damaged = journal.damaged();
    return t;
}
