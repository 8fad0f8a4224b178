#pragma once

#include "announce/speechengine.h"

#include <QFile>
#include <QStringList>

// An engine that speaks nothing: it keeps every text it is given and, when
// told to, appends each one as a UTF-8 line to a file (the announcements of a
// replay). Tests read back what the speech output said.
class RecordingEngine : public SpeechEngine {
public:
    RecordingEngine() = default;

    // Appends from now on to `path`, keeping what the file holds. Returns an
    // empty string on success, else the reason in Japanese.
    QString appendTo(const QString &path);

    // Every text is kept; false when it could not be written to the file.
    bool speak(const QString &text) override;
    void stopAndClear() override { ++m_stops; }
    void reset() override { ++m_resets; }

    const QStringList &texts() const { return m_texts; }
    int stops() const { return m_stops; }
    int resets() const { return m_resets; }
    QString lastError() const { return m_lastError; }

private:
    QStringList m_texts;
    QFile m_file;
    int m_stops = 0;
    int m_resets = 0;
    QString m_lastError;
};
