#pragma once

#include "announce/announcementqueue.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

struct Settings;

// One sound file player: holds at most one file name; play returns at once
// and the sound goes on in the background, from the start on every play.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Takes the file name and opens it. On failure the player stays closed
    // but keeps the name.
    virtual bool open(const QString &fileName) = 0;
    virtual void close() = 0;
    // False when the player is closed or the sound cannot be played.
    virtual bool play() = 0;
    virtual void stop() = 0;

    virtual QString fileName() const = 0;
    virtual bool isOpen() const = 0;
    // The player's own words for its last failure.
    virtual QString errorString() const = 0;
};

// The five players MP1, MP2, MP3, MPclap, MPclapz, one per sound request and
// in the same order.
class SoundPlayers {
public:
    using Factory = std::function<std::unique_ptr<SoundPlayer>()>;
    explicit SoundPlayers(const Factory &make);

    SoundPlayer &player(SoundRequest r) { return *m_players[index(r)]; }
    static QString playerName(SoundRequest r);
    static QString fileSetting(const Settings &settings, SoundRequest r);
    static QString &fileSetting(Settings &settings, SoundRequest r);

    // Opens every player whose file setting is not empty; failures are ignored.
    void openFromSettings(const Settings &settings);
    // A file chosen for a sound: close, keep the name in the settings, open.
    // An open failure is ignored: the name stays and the player stays closed.
    void choose(SoundRequest r, const QString &fileName, Settings &settings);
    // Plays if a file is set; false on any failure.
    bool play(SoundRequest r);
    // Stops all five in order; a failing one does not keep the others playing.
    void stopAll();

private:
    static std::size_t index(SoundRequest r) { return static_cast<std::size_t>(r); }
    std::array<std::unique_ptr<SoundPlayer>, kSoundRequestCount> m_players;
};
