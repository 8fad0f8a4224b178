/*
 * Rebuilds a day's decoder health counts by replaying its journal. Each entry kind updates a
 * RecordReader and a TimeBase the way the live run did. Received bytes go through the reader, and
 * the rise in line, noise and passing counts for each entry is reported to DecoderHealth. Decoded
 * records add their passing times. A file that cannot be opened, or whose header fails, yields
 * default health.
 */
#include "live/journalhealth.h"

#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "live/decoderjournal.h"

#include <QDateTime>
#include <QFile>

#include <memory>

DecoderHealth journalDecoderHealth(const QString &path)
{
    DecoderHealth health;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return health;
    JournalReader journal(file);
    QString why;
    if (!journal.readHeader(&why))
        return health;
    // Each start of the program began with an empty reader and no time base.
    auto reader = std::make_unique<RecordReader>();
    TimeBase base;
    // Collects the held passings of readers that each Started entry throws away.
    int heldBefore = 0;
    while (const std::optional<JournalEntry> e = journal.next()) {
        switch (e->kind) {
        case JournalEntry::Started:
            // Counted before the reader is replaced, or that run's held passings would be lost.
            heldBefore += reader->heldPassings();
            reader = std::make_unique<RecordReader>();
            base.clear();
            health.timesRestart();
            break;
        case JournalEntry::Connected:
            if (e->clockFollows)
                reader->holdUntilClock();
            break;
        case JournalEntry::Sent:
            if (e->what == "clock") {
                reader->clockSet();
                base.clear();
                health.timesRestart();
            }
            break;
        case JournalEntry::Received: {
            // Counts are taken before receive so only this entry's share is reported; for example,
            // 10 lines before and 13 after reports 3.
            const qint64 lines = reader->lineCount();
            const qint64 noise = reader->noiseCount();
            const qint64 passings = reader->passingCount();
            reader->receive(e->bytes);
            const QTime time = QTime::fromString(QString::fromLatin1(e->time), QStringLiteral("hh:mm:ss.zzz"));
            health.linesReceived(QDateTime(journal.day(), time).toMSecsSinceEpoch(), int(reader->lineCount() - lines),
                                 int(reader->noiseCount() - noise), int(reader->passingCount() - passings));
            for (const QByteArray &record : std::as_const(reader->records())) {
                if (const std::optional<DecodedPassing> p = decodeRecord(record, base))
                    health.passingTime(p->ms);
            }
            // Cleared so the next Received entry does not decode these records a second time.
            reader->records().clear();
            break;
        }
        default:
            break;
        }
    }
    // The last run's reader is never replaced in the loop, so its held passings are added here.
    health.setHeldBeforeClock(heldBefore + reader->heldPassings());
    return health;
}
