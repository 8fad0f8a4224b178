/*
 * Plays one sound file through Qt Multimedia. The QMediaPlayer and QAudioOutput are made lazily on
 * the first play, and only when an audio output device exists. open() only checks that the file is
 * a readable regular file and records the state. play() builds or reuses the player, sets the
 * source when it differs, then rewinds and starts. Failures from the file check, the device lookup
 * and the player's errorOccurred signal all end up in m_error.
 */
#include "announce/mediasoundplayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

MediaSoundPlayer::MediaSoundPlayer(QObject *parent) : QObject(parent) {}

MediaSoundPlayer::~MediaSoundPlayer() = default;

bool MediaSoundPlayer::open(const QString &fileName)
{
    // Closing first means a failed open leaves the player closed but still holding the new name.
    close();
    m_fileName = fileName;
    const QFileInfo info(fileName);
    if (!info.isFile() || !info.isReadable()) {
        m_error = QCoreApplication::translate("Speech", "サウンドファイルを開けません: %1").arg(fileName);
        return false;
    }
    m_open = true;
    m_error.clear();
    // A player that already exists gets the new source now; otherwise play() sets it once the
    // player is made.
    if (m_player)
        m_player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    return true;
}

void MediaSoundPlayer::close()
{
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    m_open = false;
}

bool MediaSoundPlayer::ensurePlayer()
{
    if (m_player)
        return true;
    // With no output device no player is created, so play() returns false, and a later call looks
    // for a device again.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        m_error = QCoreApplication::translate("Speech", "音声出力装置がありません。");
        return false;
    }
    m_output = new QAudioOutput(this);
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) { m_error = text; });
    return true;
}

bool MediaSoundPlayer::play()
{
    if (!m_open || !ensurePlayer())
        return false;
    const QUrl source = QUrl::fromLocalFile(QFileInfo(m_fileName).absoluteFilePath());
    if (m_player->source() != source)
        m_player->setSource(source);
    // From the start on every play, as a rewinding player does.
    m_player->stop();
    m_player->setPosition(0);
    m_player->play();
    // Only an error already known at this point affects the result; one raised later still reaches
    // m_error through the errorOccurred connection.
    return m_player->error() == QMediaPlayer::NoError;
}

void MediaSoundPlayer::stop()
{
    if (m_player)
        m_player->stop();
}
