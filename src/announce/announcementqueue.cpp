/*
 * Holds the announcements between the passing processor and the speech output. Each append gets
 * the next id and a time on the injected clock, then the append callback runs. The speaker picks
 * with next(), removes by id, and dropOlderThan prunes plain entries that arrived too late.
 */
#include "announce/announcementqueue.h"

#include "announce/composition.h"

#include <chrono>

qint64 steadyNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void AnnouncementQueue::append(const QString &text)
{
    Announcement a;
    a.text = text;
    append(std::move(a));
}

void AnnouncementQueue::append(Announcement a)
{
    // Ids start at 1 and only grow, so a removed id is never reused.
    a.id = ++m_lastId;
    if (a.passedAtMs < 0)
        a.passedAtMs = now();
    m_entries.append(std::move(a));
    if (m_onAppend)
        m_onAppend();
}

void AnnouncementQueue::announce(const Composition &said, bool queued)
{
    if (!queued) {
        // Unqueued, only the sound flags are raised; the text is not kept.
        for (SoundRequest s : said.sounds)
            raise(s);
        return;
    }
    Announcement a;
    a.text = said.text;
    a.best = said.best;
    a.sounds = said.sounds;
    append(std::move(a));
}

QStringList AnnouncementQueue::texts() const
{
    QStringList t;
    t.reserve(m_entries.size());
    for (const Announcement &a : m_entries)
        t << a.text;
    return t;
}

const Announcement &AnnouncementQueue::next() const
{
    for (const Announcement &a : m_entries) {
        if (a.best)
            return a;
    }
    // The caller must check isEmpty() first.
    return m_entries.first();
}

bool AnnouncementQueue::remove(quint64 id)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).id == id) {
            m_entries.removeAt(i);
            return true;
        }
    }
    return false;
}

int AnnouncementQueue::dropOlderThan(qint64 maxLagMs)
{
    if (maxLagMs <= 0)
        return 0;
    const qint64 t = now();
    // Example: maxLagMs 5000 at now 20000: a plain entry passed at 14000 (lag 6000) goes, one at
    // 15000 (lag exactly 5000) stays.
    return int(m_entries.removeIf([&](const Announcement &a) { return !a.best && t - a.passedAtMs > maxLagMs; }));
}
