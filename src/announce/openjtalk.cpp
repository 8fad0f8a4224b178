/*
 * Turns announcement text into Open JTalk input and command-line options, and runs the synthesiser
 * as a child process. prepareText() normalises the text and phrases() splits it. voiceOptions()
 * maps the clamped setting scales onto five presets and two lookup tables. synthesize() checks the
 * setup, starts the program with arguments(), sends UTF-8 text on stdin and accepts stdout only if
 * it parses as a WAV.
 */
#include "announce/openjtalk.h"

#include "announce/wavaudio.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <array>

QString OpenJTalkSetup::problem() const
{
    // The program counts as found either on PATH or as an executable path given directly.
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable())
        return QCoreApplication::translate("Speech",
                                           "音声合成プログラム %1 が見つかりません（open-jtalk パッケージ）。")
            .arg(program);
    // The dictionary is a folder, and its sys.dic file stands for the whole of it.
    if (!QFileInfo::exists(dictionary + QStringLiteral("/sys.dic")))
        return QCoreApplication::translate("Speech", "音声合成の辞書が見つかりません: %1").arg(dictionary);
    if (!QFileInfo(voice).isReadable())
        return QCoreApplication::translate("Speech", "音声合成の声が見つかりません: %1").arg(voice);
    return {};
}

namespace OpenJTalk {

namespace {

// A base pitch shift in half tones and an all-pass value; male and female say which pitch settings
// move the base pitch.
struct Preset {
    double halfTones;
    double allPass;
    bool male;
    bool female;
};

// "男性１&女性１", "男性１", "女性１", "男性２", "女性２"
constexpr std::array<Preset, 5> kPresets{{
    {2.0, 0.57, true, true},
    {0.0, 0.55, true, false},
    {8.0, 0.59, false, true},
    {-3.5, 0.52, true, false},
    {5.0, 0.64, false, true},
}};

// Indexed by speed setting 1..10, so setting 5 gives the normal rate 1.00.
constexpr std::array<double, 10> kRates{0.60, 0.70, 0.80, 0.90, 1.00, 1.10, 1.20, 1.35, 1.50, 1.70};
constexpr std::array<double, 6> kIntonation{0.40, 0.55, 0.70, 0.85, 1.00, 1.30};

int clampTo(int v, int lo, int hi)
{
    return qBound(lo, v, hi);
}

QString num(double v)
{
    // Three fixed decimals, so 0.8 becomes "0.800" and no exponent form reaches the command line.
    return QString::number(v, 'f', 3);
}

} // namespace

QString prepareText(const QString &text)
{
    // Zeros go only when a digit and a time unit follow and no digit precedes them: "05秒" becomes
    // "5秒", "105秒" stays, and "00秒" becomes "0秒". Full-width digits count as digits.
    static const QRegularExpression leadingZeros(QStringLiteral("(?<![0-9０-９])[0０]+(?=[0-9０-９]+(時間|分|秒))"));
    static const QRegularExpression leadingPauses(QStringLiteral("^[\\s,，、。.．]+"));
    // A time said straight after a word ("ベスト01分…", "ｻﾝ2分…") runs into it.
    static const QRegularExpression wordThenNumber(QStringLiteral("(?<=[ァ-ヶーｦ-ﾟ])(?=[0-9０-９])"));
    QString t = text;
    t.replace(leadingZeros, QString());
    // Runs after the zeros are removed: "ｻﾝ05分" becomes "ｻﾝ5分", then "ｻﾝ、5分".
    t.replace(wordThenNumber, QStringLiteral("、"));
    t.remove(leadingPauses);
    // One utterance per text: line breaks would end it early.
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

QStringList phrases(const QString &text)
{
    return splitFirstPhrase(prepareText(text), prepareText);
}

WavAudio forPlaying(const WavAudio &audio, bool first, bool last)
{
    return phraseForPlaying(audio, first, last);
}

QStringList voiceOptions(const VoiceProperties &v)
{
    // Settings outside the range are clamped, so speaker 0 uses the first preset and 9 the fifth.
    const Preset &p = kPresets[std::size_t(clampTo(v.SpeakerName, 1, 5) - 1)];
    // Centred on 5: setting 1 gives -4 and setting 10 gives +5.
    const int man = clampTo(v.PitchForMan, 1, 10) - 5;
    const int woman = clampTo(v.PitchForWoman, 1, 10) - 5;
    double pitch = p.halfTones;
    // Example: preset 1 with man 7 and woman 3 gives 2.0 + 0.4 × (2 − 2) = 2.0; preset 3 with
    // woman 10 gives 8.0 + 0.8 × 5 = 12.0.
    if (p.male && p.female)
        pitch += 0.4 * (man + woman);
    else
        pitch += 0.8 * (p.male ? man : woman);

    const int volume = clampTo(v.Volume, 1, 10) - 5;
    // The voice peaks near -7 dB, so there is less room upwards than down.
    const double gain = volume <= 0 ? 3.0 * volume : 1.2 * volume;

    const int quality = clampTo(v.Voicechanger, 1, 10) - 5;
    // Example: quality 10 on preset 5 gives 0.64 + 0.012 × 5 = 0.70.
    const double allPass = qBound(0.30, p.allPass + 0.012 * quality, 0.80);
    // Only settings above the centre add post-filtering: 10 gives 0.30, and 5 or less gives 0.
    const double postFilter = quality > 0 ? 0.06 * quality : 0.0;

    return {QStringLiteral("-r"),  num(kRates[std::size_t(clampTo(v.Speed, 1, 10) - 1)]),
            QStringLiteral("-g"),  num(gain),
            QStringLiteral("-fm"), num(pitch),
            QStringLiteral("-jf"), num(kIntonation[std::size_t(clampTo(v.Intonation, 1, 6) - 1)]),
            QStringLiteral("-a"),  num(allPass),
            QStringLiteral("-b"),  num(postFilter)};
}

QStringList arguments(const OpenJTalkSetup &setup, const VoiceProperties &voice)
{
    return QStringList{QStringLiteral("-x"), setup.dictionary, QStringLiteral("-m"), setup.voice} +
           voiceOptions(voice) + QStringList{QStringLiteral("-ow"), QStringLiteral("/dev/stdout")};
}

Result synthesize(const OpenJTalkSetup &setup, const VoiceProperties &voice, const QString &text, int timeoutMs)
{
    const QString prepared = prepareText(text);
    // The empty-text check runs before the setup probe, so an empty text reports that error even
    // when the setup is broken.
    if (prepared.isEmpty())
        return {{}, QCoreApplication::translate("Speech", "読み上げる文字がありません。")};
    if (const QString problem = setup.problem(); !problem.isEmpty())
        return {{}, problem};

    QProcess process;
    process.start(setup.program, arguments(setup, voice));
    if (!process.waitForStarted(timeoutMs))
        return {{}, QCoreApplication::translate("Speech", "音声合成を始められません: %1").arg(process.errorString())};
    // The newline ends the single line of text, and closing the write channel gives the program
    // end of input.
    process.write(prepared.toUtf8() + '\n');
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        // After a timeout the process is killed and given a second to end, so QProcess is not
        // destroyed while the child still runs.
        process.kill();
        process.waitForFinished(1000);
        return {{}, QCoreApplication::translate("Speech", "音声合成が終わりません。")};
    }
    const QByteArray wav = process.readAllStandardOutput();
    // A zero exit still fails unless stdout parses as a WAV; the reason shown is the program's
    // stderr.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !WavAudio::parse(wav))
        return {{},
                QCoreApplication::translate("Speech", "音声合成に失敗しました: %1")
                    .arg(QString::fromUtf8(process.readAllStandardError()).trimmed())};
    return {wav, {}};
}

} // namespace OpenJTalk
