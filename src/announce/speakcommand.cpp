/*
 * Implements the --speak command. It loads the settings from the data folder and builds an engine
 * for the language with the settings' speed, volume and voice. It renders the text with the
 * blocking renderWav, optionally adds DelayTime of silence and a sound WAV, and writes the result
 * with writeFileDurably. Exit status is 2 when --wav is missing, 1 on any other failure and 0 on
 * success.
 */
#include "announce/speakcommand.h"

#include "announce/speechengines.h"
#include "announce/spokenlanguage.h"
#include "announce/wavaudio.h"
#include "common/durablefile.h"
#include "settings/datadir.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <optional>

int runSpeak(const QString &dataDir, const QString &text, const QString &wavPath, QTextStream &err,
             const QString &soundPath, SpokenLanguage language)
{
    if (wavPath.isEmpty()) {
        err << QCoreApplication::translate("Speech", "書き出すWAVファイルを --wav で指定してください。") << Qt::endl;
        return 2;
    }
    // A folder without a settings file speaks with the default voice.
    const Settings settings = SettingsFile::load(DataDir::settingsPath(dataDir));
    const std::unique_ptr<PhraseSpeechEngine> engine = makeSpeechEngine(language);
    applySpeedAndVolume(*engine, settings);
    setvoice(*engine, settings);
    // renderWav synthesises on this thread, so the engine's worker thread is never started.
    const SynthesisResult result = engine->renderWav(text);
    if (!result.error.isEmpty()) {
        err << result.error << Qt::endl;
        return 1;
    }
    QByteArray bytes = result.wav;
    if (!soundPath.isEmpty()) {
        QFile file(soundPath);
        std::optional<WavAudio> sound;
        if (file.open(QIODevice::ReadOnly))
            sound = WavAudio::parse(file.readAll());
        if (!sound) {
            err << QCoreApplication::translate("Speech", "サウンドファイルを読めません（16ビットPCMのWAVのみ）: %1")
                       .arg(soundPath)
                << Qt::endl;
            return 1;
        }
        // result.wav came from renderWav's toWav, so parsing it again is expected to succeed.
        WavAudio words = *WavAudio::parse(result.wav);
        // A negative DelayTime adds no silence.
        words.appendSilence(qMax(0, settings.DelayTime));
        words.append(*sound);
        bytes = words.toWav();
    }
    // writeFileDurably returns a reason string, empty on success.
    if (const QString why = writeFileDurably(wavPath, bytes); !why.isEmpty()) {
        err << QCoreApplication::translate("Speech", "WAVファイルを書き込めません: %1 (%2)").arg(wavPath, why)
            << Qt::endl;
        return 1;
    }
    return 0;
}
