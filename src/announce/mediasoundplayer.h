#pragma once

#include "announce/soundplayer.h"

#include <QObject>

class QAudioOutput;
class QMediaPlayer;

// A sound file player on Qt Multimedia. The media player is only made once a
// file is opened and an audio output exists: without a device (or without
// the GStreamer plugins a player needs) nothing is played and nothing breaks.
class MediaSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit MediaSoundPlayer(QObject *parent = nullptr);
    ~MediaSoundPlayer() override;

    bool open(const QString &fileName) override;
    void close() override;
    bool play() override;
    void stop() override;

    QString fileName() const override { return m_fileName; }
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return m_error; }

private:
    bool ensurePlayer();

    QString m_fileName;
    bool m_open = false;
    QString m_error;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
};
