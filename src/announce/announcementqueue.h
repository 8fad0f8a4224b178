#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

struct Composition;

// The sound requests, in the order they are played.
enum class SoundRequest { SectionBest, PersonalBest, OverallBest, PersonalRunBest, OverallRunBest };
inline constexpr int kSoundRequestCount = 5;

// Milliseconds on a clock that never jumps (not the time of day).
using SteadyClock = std::function<qint64()>;
qint64 steadyNowMs();

// One announced passing on its way to the voice.
struct Announcement {
    quint64 id = 0; // given by the queue, unique in it
    QString text;
    qint64 passedAtMs = -1; // on the queue's clock; -1: never too late
    bool best = false;      // a best is never dropped and goes before plain laps
    // Played once this text's audio has ended.
    QList<SoundRequest> sounds;
};

// Hand-over from the passing processor to the speech output: at most one
// announcement per announced passing (an empty text counts), the sounds of its
// bests with it, and five sound request flags for sounds whose passing said
// nothing. Only the speech output takes from it.
class AnnouncementQueue {
public:
    explicit AnnouncementQueue(SteadyClock clock = steadyNowMs) : m_clock(std::move(clock)) {}

    // A plain announcement, passed now.
    void append(const QString &text);
    // Stamped with now when its time is not set.
    void append(Announcement a);
    // What the passing processor hands over: with `queued` the text and its
    // sounds as one announcement, otherwise only the sounds, as flags.
    void announce(const Composition &said, bool queued);

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QString &first() const { return m_entries.first().text; }
    // The oldest text; its sounds go with it.
    QString takeFirst() { return m_entries.takeFirst().text; }
    QStringList texts() const;
    const QList<Announcement> &entries() const { return m_entries; }

    // The one to say next: the oldest best, else the oldest.
    const Announcement &next() const;
    // False when it is no longer queued.
    bool remove(quint64 id);
    // Drops plain announcements passed more than maxLagMs ago (0: none);
    // returns how many.
    int dropOlderThan(qint64 maxLagMs);

    qint64 now() const { return m_clock(); }
    // Told after every append (the speech output starts at once).
    void setOnAppend(std::function<void()> f) { m_onAppend = std::move(f); }

    void raise(SoundRequest r) { m_requests[index(r)] = true; }
    bool isRaised(SoundRequest r) const { return m_requests[index(r)]; }
    void clear(SoundRequest r) { m_requests[index(r)] = false; }
    void clearSoundRequests() { m_requests.fill(false); }

private:
    static std::size_t index(SoundRequest r) { return static_cast<std::size_t>(r); }

    SteadyClock m_clock;
    std::function<void()> m_onAppend;
    QList<Announcement> m_entries;
    quint64 m_lastId = 0;
    std::array<bool, kSoundRequestCount> m_requests{};
};
