#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The sound requests, in the order they are played.
enum class SoundRequest { SectionBest, PersonalBest, OverallBest, PersonalRunBest, OverallRunBest };
inline constexpr int kSoundRequestCount = 5;

// Hand-over from the passing processor to the speech output: at most one text
// per announced passing (an empty text counts), and five sound request flags
// that are not tied to any text. Only the speech output takes from it.
class AnnouncementQueue {
public:
    void append(const QString &text) { m_texts.append(text); }
    bool isEmpty() const { return m_texts.isEmpty(); }
    qsizetype size() const { return m_texts.size(); }
    const QString &first() const { return m_texts.first(); }
    QString takeFirst() { return m_texts.takeFirst(); }
    const QStringList &texts() const { return m_texts; }

    void raise(SoundRequest r) { m_requests[index(r)] = true; }
    bool isRaised(SoundRequest r) const { return m_requests[index(r)]; }
    void clear(SoundRequest r) { m_requests[index(r)] = false; }
    void clearSoundRequests() { m_requests.fill(false); }

private:
    static std::size_t index(SoundRequest r) { return static_cast<std::size_t>(r); }

    QStringList m_texts;
    std::array<bool, kSoundRequestCount> m_requests{};
};
