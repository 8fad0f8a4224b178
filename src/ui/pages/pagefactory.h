#pragma once

#include "ui/pages/timingpage.h"

#include <QList>

class RunningDay;

// Every page of the timing window, in menu order. Without a running day (the
// database could not be opened) only pages that need none are real.
QList<TimingPage *> makeTimingPages(RunningDay *day);
