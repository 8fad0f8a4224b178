#pragma once

#include "health/decoderhealth.h"
#include "timing/timingsession.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

class QIODevice;

// A day's decoder journal read back as live timing saw it: the passings its
// reader queued, in order, each marked with whether the run of the program
// that received it ended normally; the runs themselves; and the decoder's
// counts. What the journal's marks say is applied as the live run applied it
// (a start begins an empty reader, a connection drops a line the last one
// cut off, lines before a connection's clock command are not timed).
struct JournalTimeline {
    struct Run {
        QTime started;
        QTime lastEntry;     // the last thing the run wrote
        bool closed = false; // it ended with "閉じる" (the day archived)
    };

    QDate day;
    QList<TimingSession::JournalPassing> passings;
    QList<Run> runs;
    DecoderHealth health;
    int heldBeforeClock = 0; // passings not timed: before their connection's clock
    int dropped = 0;         // queued lines that are no passing (status lines, damage)
    QList<QByteArray> cappedAt;
    bool damaged = false; // the file ends in a cut-off entry
    QString error;        // why it could not be read; empty when it was (or there is none)

    // A file that is not there gives an empty timeline without an error.
    static JournalTimeline read(const QString &path);
    static JournalTimeline read(QIODevice &in);

    // The last run did not reach its close: the program was killed or the
    // power failed while it timed.
    bool lastRunEndedAbnormally() const { return !runs.isEmpty() && !runs.last().closed; }
};
