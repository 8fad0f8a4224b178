#pragma once

#include "announce/speechengine.h"

#include <QFile>
#include <QList>
#include <QStringList>

// An engine that speaks nothing: it keeps every text it is given and, when
// told to, appends each one as a UTF-8 line to a file (the announcements of a
// replay). Tests read back what the speech output said. Its audio lasts no
// time at all, unless it is told to hold each text's audio until endAudio().
class RecordingEngine : public SpeechEngine {
public:
    RecordingEngine() = default;

    // Appends from now on to `path`, keeping what the file holds. Returns an
    // empty string on success, else the reason in Japanese.
    QString appendTo(const QString &path);

    // Every text is kept; false when it could not be written to the file.
    bool speak(const QString &text) override;
    void stopAndClear() override;
    void reset() override { ++m_resets; }
    void warm(const QStringList &phrases) override { m_warmed = phrases; }

    // On: a text's audio starts when nothing is playing and lasts until
    // endAudio(), as a real voice's would.
    void holdAudio(bool on) { m_hold = on; }
    // Ends the audio playing; the next text taken starts. False when none plays.
    bool endAudio();
    bool isPlaying() const { return !m_playing.isEmpty(); }

    const QStringList &texts() const { return m_texts; }
    const QStringList &warmed() const { return m_warmed; }
    int stops() const { return m_stops; }
    int resets() const { return m_resets; }
    QString lastError() const { return m_lastError; }

private:
    bool write(const QString &text);

    QStringList m_texts;
    QStringList m_warmed;
    QFile m_file;
    bool m_hold = false;
    QList<quint64> m_playing; // the first plays, the rest wait
    int m_stops = 0;
    int m_resets = 0;
    QString m_lastError;
};
