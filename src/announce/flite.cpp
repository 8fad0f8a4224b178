#include "announce/flite.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <mutex>

#include <flite/flite.h>

extern "C" {
cst_voice *register_cmu_us_slt(const char *voxdir);
cst_voice *register_cmu_us_rms(const char *voxdir);
}

namespace {

// slt (a US woman) is the clearest of the voices built in: the most energy
// for its peak (RMS 0.14 of full scale against 0.08 for rms and awb, 0.04
// for kal16), crisp consonants up to 8 kHz, clean pauses between words and
// an even pace. rms (a US man) is the male item. awb (Scottish) puts little
// above 4 kHz and kal16 (an older diphone voice) sounds buzzy and below
// 1.5 kHz mostly; both are harder to follow over track noise.
struct VoiceItem {
    const char *name;
    double pitchShift; // Hz added to the voice's own mean pitch
};
constexpr std::array<VoiceItem, 5> kItems{{
    {"slt", 0.0},   // "男性１&女性１"
    {"rms", 0.0},   // "男性１"
    {"slt", 0.0},   // "女性１"
    {"rms", -15.0}, // "男性２"
    {"slt", 25.0},  // "女性２"
}};

constexpr std::array<double, 10> kRates{0.60, 0.70, 0.80, 0.90, 1.00, 1.10, 1.20, 1.35, 1.50, 1.70};

std::mutex g_flite; // the library keeps state of its own: one phrase at a time

cst_voice *voiceNamed(const QString &name)
{
    static bool initialised = false;
    static cst_voice *slt = nullptr;
    static cst_voice *rms = nullptr;
    if (!initialised) {
        flite_init();
        slt = register_cmu_us_slt(nullptr);
        rms = register_cmu_us_rms(nullptr);
        initialised = true;
    }
    return name == QLatin1String("rms") ? rms : slt;
}

QString valueOf(const QStringList &arguments, const QString &key)
{
    for (const QString &a : arguments)
        if (a.startsWith(key + u'='))
            return a.mid(key.size() + 1);
    return {};
}

QString num(double v)
{
    return QString::number(v, 'f', 3);
}

} // namespace

namespace Flite {

QStringList voiceNames()
{
    QStringList names;
    for (const VoiceItem &item : kItems)
        names << QLatin1String(item.name);
    return names;
}

QString prepareText(const QString &text)
{
    static const QRegularExpression leadingPauses(QStringLiteral("^[\\s,.]+"));
    QString t = text.normalized(QString::NormalizationForm_KC);
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.remove(leadingPauses);
    return t.simplified();
}

QStringList phrases(const QString &text)
{
    return splitFirstPhrase(prepareText(text), prepareText);
}

QStringList arguments(const VoiceProperties &voice)
{
    const VoiceItem &item = kItems[std::size_t(qBound(1, voice.SpeakerName, 5) - 1)];
    const bool male = QLatin1String(item.name) == QLatin1String("rms");
    const int pitch = qBound(1, male ? voice.PitchForMan : voice.PitchForWoman, 10) - 5;
    const int volume = qBound(1, voice.Volume, 10) - 5;
    const double gain = volume <= 0 ? 3.0 * volume : 1.2 * volume; // dB, as the Japanese voice
    return {QStringLiteral("voice=") + QLatin1String(item.name),
            QStringLiteral("stretch=") + num(1.0 / kRates[std::size_t(qBound(1, voice.Speed, 10) - 1)]),
            QStringLiteral("pitch=") + num(item.pitchShift + 6.0 * pitch), QStringLiteral("gain=") + num(gain)};
}

WavAudio forPlaying(const WavAudio &audio, bool first, bool last)
{
    return phraseForPlaying(audio, first, last);
}

SynthesisResult synthesize(const QStringList &arguments, const QString &text)
{
    const QString prepared = prepareText(text);
    if (prepared.isEmpty())
        return {{}, QCoreApplication::translate("Speech", "読み上げる文字がありません。")};
    WavAudio audio;
    {
        const std::lock_guard lock(g_flite);
        cst_voice *voice = voiceNamed(valueOf(arguments, QStringLiteral("voice")));
        if (!voice)
            return {{}, QCoreApplication::translate("Speech", "英語の音声合成 (Flite) の声がありません。")};
        const double stretch = valueOf(arguments, QStringLiteral("stretch")).toDouble();
        feat_set_float(voice->features, "duration_stretch", float(stretch > 0 ? stretch : 1.0));
        // The voice's own mean pitch, set once, is where every shift starts.
        if (!feat_present(voice->features, "kyte_f0_mean"))
            feat_set_float(voice->features, "kyte_f0_mean",
                           get_param_float(voice->features, "int_f0_target_mean", 110));
        const float mean = feat_float(voice->features, "kyte_f0_mean");
        feat_set_float(voice->features, "int_f0_target_mean",
                       mean + float(valueOf(arguments, QStringLiteral("pitch")).toDouble()));
        cst_wave *wave = flite_text_to_wave(prepared.toUtf8().constData(), voice);
        if (!wave || wave->num_samples <= 0) {
            if (wave)
                delete_wave(wave);
            return {{}, QCoreApplication::translate("Speech", "音声合成に失敗しました: %1").arg(prepared)};
        }
        audio.sampleRate = wave->sample_rate;
        audio.channels = wave->num_channels;
        audio.bitsPerSample = 16;
        const double factor = std::pow(10.0, valueOf(arguments, QStringLiteral("gain")).toDouble() / 20.0);
        const qsizetype n = qsizetype(wave->num_samples) * wave->num_channels;
        audio.pcm.resize(n * 2);
        auto *out = reinterpret_cast<qint16 *>(audio.pcm.data());
        for (qsizetype i = 0; i < n; ++i)
            out[i] = qint16(qBound(-32768.0, std::round(wave->samples[i] * factor), 32767.0));
        delete_wave(wave);
    }
    return {audio.toWav(), {}};
}

} // namespace Flite
