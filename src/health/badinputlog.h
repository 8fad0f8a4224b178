#pragma once

#include "health/decoderhealth.h"

#include <QString>

// What went wrong on the decoder line since it was last asked, as one line
// for a log: the kinds of bad input that grew, by how much and in all. Asked
// once a second, it keeps a noisy line from flooding the log.
class BadInputLog {
public:
    // What `health` counts now is the starting point.
    explicit BadInputLog(const DecoderHealth &health);
    // Empty when nothing bad came since the last call.
    QString next();

private:
    struct Counts {
        qint64 noise = 0, refused = 0, duplicates = 0;
        int held = 0;
    };
    Counts now() const;

    const DecoderHealth &m_health;
    Counts m_last;
};
