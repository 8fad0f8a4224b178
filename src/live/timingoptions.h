#pragma once

#include "announce/speechengine.h"

#include <QString>

#include <functional>
#include <memory>

// How the timing window meets the outside world, chosen on the command line.
struct TimingOptions {
    // --port: the decoder's device; empty: the port number of the settings.
    QString portDevice;
    // No decoder port at all (a picture of the screens).
    bool withoutPort = false;
    // --snapshot: pages are shown as they are, no password panel over them.
    bool unguarded = false;
    // The voice; null: Open JTalk. Tests give a recording engine.
    std::function<std::unique_ptr<SpeechEngine>()> makeEngine;
};
