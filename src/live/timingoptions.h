#pragma once

#include "announce/speechengine.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// How the timing window meets the outside world, chosen on the command line.
struct TimingOptions {
    // --port: the decoder's device; empty: the port number of the settings.
    QString portDevice;
    // --snapshot, a picture of the pages: no decoder port, no password panel
    // over a page, no decoder or audio state to speak of.
    bool snapshot = false;
    // The language announcements are made in; none: that of the run's texts
    // (the default locale's).
    std::optional<SpokenLanguage> language;
    // The voice; null: the run language's. Tests give a recording engine.
    std::function<std::unique_ptr<SpeechEngine>()> makeEngine;
    // Open on the measurement screen instead of the start page (--simulate).
    bool openMeasurement = false;
    // Whether the PC has a sound output; null: ask Qt Multimedia.
    std::function<bool()> hasAudioOutput;
    // The largest decoder journal file of one day.
    qint64 journalCap = 200LL * 1024 * 1024;
    // --web: the live view's port for this run, whatever the settings say;
    // 0: as the settings say.
    quint16 webPort = 0;
};
