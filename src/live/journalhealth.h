#pragma once

#include "health/decoderhealth.h"

#include <QString>

// The decoder's counts of a day as its journal holds them: what a picture of
// the health page (--snapshot) shows without the running program's memory.
// Times are ms since the epoch. A missing or damaged file gives what it has.
DecoderHealth journalDecoderHealth(const QString &path);
