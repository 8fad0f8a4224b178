/*
 * Owns one SoundPlayer per SoundRequest, each made by the given factory. A request's enum value,
 * through index(), selects its player, its name and its Settings member, the last through a
 * pointer-to-member table.
 */
#include "announce/soundplayer.h"

#include "settings/settings.h"

SoundPlayers::SoundPlayers(const Factory &make)
{
    for (auto &p : m_players)
        p = make();
}

QString SoundPlayers::playerName(SoundRequest r)
{
    // Indexed by the request's enum value, so the order must follow SoundRequest.
    static const char *const names[] = {"MP1", "MP2", "MP3", "MPclap", "MPclapz"};
    return QLatin1String(names[index(r)]);
}

namespace {

// Same order as the names. Both fileSetting overloads read through it, and the non-const one lets
// choose() assign the name.
QString Settings::*const kFileSettings[] = {&Settings::Sound1, &Settings::Sound2, &Settings::Sound3,
                                            &Settings::Soundclap, &Settings::Soundclapz};

} // namespace

QString SoundPlayers::fileSetting(const Settings &settings, SoundRequest r)
{
    return settings.*kFileSettings[index(r)];
}

QString &SoundPlayers::fileSetting(Settings &settings, SoundRequest r)
{
    return settings.*kFileSettings[index(r)];
}

void SoundPlayers::openFromSettings(const Settings &settings)
{
    for (int i = 0; i < kSoundRequestCount; ++i) {
        const auto r = static_cast<SoundRequest>(i);
        const QString file = fileSetting(settings, r);
        // Open failures are ignored, and the player keeps the name.
        if (!file.isEmpty())
            player(r).open(file);
    }
}

void SoundPlayers::choose(SoundRequest r, const QString &fileName, Settings &settings)
{
    SoundPlayer &p = player(r);
    p.close();
    fileSetting(settings, r) = fileName;
    p.open(fileName);
}

bool SoundPlayers::play(SoundRequest r)
{
    SoundPlayer &p = player(r);
    // Only the name is checked: a player whose open failed still has its name, so its play() runs
    // and its own false is returned.
    if (p.fileName().isEmpty())
        return false;
    return p.play();
}

void SoundPlayers::stopAll()
{
    for (auto &p : m_players)
        p->stop();
}
