#include "announce/speakcommand.h"

#include "announce/openjtalkengine.h"
#include "common/durablefile.h"
#include "settings/datadir.h"
#include "settings/settings.h"

#include <QTextStream>

int runSpeak(const QString &dataDir, const QString &text, const QString &wavPath, QTextStream &err)
{
    if (wavPath.isEmpty()) {
        err << QStringLiteral("書き出すWAVファイルを --wav で指定してください。") << Qt::endl;
        return 2;
    }
    // A folder without a settings file speaks with the default voice.
    const Settings settings = SettingsFile::load(DataDir::settingsPath(dataDir));
    OpenJTalkEngine engine;
    applySpeedAndVolume(engine, settings);
    setvoice(engine, settings);
    const OpenJTalk::Result result = engine.renderWav(text);
    if (!result.error.isEmpty()) {
        err << result.error << Qt::endl;
        return 1;
    }
    if (const QString why = writeFileDurably(wavPath, result.wav); !why.isEmpty()) {
        err << QStringLiteral("WAVファイルを書き込めません: %1 (%2)").arg(wavPath, why) << Qt::endl;
        return 1;
    }
    return 0;
}
