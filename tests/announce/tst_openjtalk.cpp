/*
 * Tests the Japanese voice, which passes text and voice settings to the open_jtalk synthesiser and
 * gets WAV bytes back. The tests cover how announcement text is prepared and split into phrases,
 * how voice controls become synthesiser options, the WavAudio trimming, joining and round trip,
 * and the speak command that writes a WAV file. The queued engine is checked for order, reuse of
 * made audio, progress reports, stopping and the missing-device notice. The helpers at the top
 * measure the synthesiser's output with their own RIFF reader, make test tones and measure the
 * loudness of a stretch of audio. initTestCase fails the run at once when the synthesiser setup
 * reports a problem, so every later call to synthesize can assume it is installed.
 */
#include "announce/openjtalk.h"
#include "announce/openjtalkengine.h"
#include "announce/speakcommand.h"
#include "announce/wavaudio.h"
#include "settings/datadir.h"
#include "settings/settings.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtEndian>

#include <cmath>
#include <numbers>

// Lets QTest::addColumn<VoiceProperties> and QFETCH keep the struct in a QVariant, which the data
// rows of every_control_changes_the_options need.
Q_DECLARE_METATYPE(VoiceProperties)

namespace {

// Shared announcement: its zero-padded "05" seconds and the comma after the name are what
// text_help and phrases expect to see changed and split.
const QString kExample = QStringLiteral("ﾀﾅｶ選手,12ﾊﾞﾝ、5周目,,1分05秒ｲﾁﾆｨｻﾝ");

// Read straight from the RIFF header, independent of the engine's own reader.
struct Heard {
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;
    // The number of frames divided by the sample rate; for example 32000 mono samples at 16000 Hz
    // give 2.0 s.
    double seconds = 0;
    double peak = 0; // of full scale
    // Root mean square of all samples, on the same full-scale range as peak.
    double rms = 0;
};

// Walks the RIFF chunks from offset 12 and measures the first 16-bit data chunk that follows a
// usable fmt chunk; it returns nullopt for anything that is not RIFF/WAVE or has no such chunk.
std::optional<Heard> listen(const QByteArray &wav)
{
    // 44 bytes is the smallest header holding RIFF, fmt and data; "WAVE" must sit at offset 8.
    if (wav.size() < 44 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return std::nullopt;
    Heard h;
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        // Each chunk is a 4-byte id and a little-endian 4-byte size, with the body starting 8
        // bytes in.
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        const char *body = wav.constData() + pos + 8;
        if (id == "fmt ") {
            h.channels = qFromLittleEndian<quint16>(body + 2);
            h.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
            // Standard fmt layout: a 2-byte format tag, then channels at +2, rate at +4, a 4-byte
            // byte rate and a 2-byte block align, then bits per sample at +14.
            h.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data" && h.bits == 16 && h.channels > 0 && h.sampleRate > 0) {
            // The declared size is capped at the bytes actually present, so a truncated file is
            // measured by what it holds; each 16-bit sample is 2 bytes.
            const qsizetype samples = qMin<qsizetype>(size, wav.size() - pos - 8) / 2;
            // samples counts every channel, so it is divided by channels to get frames before
            // dividing by the rate.
            h.seconds = double(samples) / h.channels / h.sampleRate;
            double sum = 0;
            for (qsizetype i = 0; i < samples; ++i) {
                // Dividing by 32768 maps the most negative sample to exactly -1.0.
                const double v = qFromLittleEndian<qint16>(body + 2 * i) / 32768.0;
                h.peak = qMax(h.peak, std::abs(v));
                sum += v * v;
            }
            // An empty data chunk gives rms 0 instead of dividing by zero.
            h.rms = samples ? std::sqrt(sum / samples) : 0;
            return h;
        }
        // RIFF pads odd-sized chunks with one byte: a 5-byte chunk moves pos on by 14, not 13.
        pos += 8 + size + (size & 1);
    }
    // Reached when no data chunk came after a 16-bit fmt chunk; a data chunk that precedes its fmt
    // chunk is skipped over.
    return std::nullopt;
}

// On failure it warns rather than failing, so the all-zero Heard makes the caller's checks on
// bits, channels and length fail with a visible reason.
Heard synth(const QString &text, const VoiceProperties &voice = {})
{
    const OpenJTalk::Result r = OpenJTalk::synthesize(OpenJTalkSetup{}, voice, text);
    if (!r.error.isEmpty())
        qWarning("%s", qUtf8Printable(r.error));
    const auto h = listen(r.wav);
    return h.value_or(Heard{});
}

// `ms` of a tone (or of silence, at amplitude 0) at `rate`, in `channels`.
WavAudio tone(int rate, int channels, int ms, double amplitude)
{
    WavAudio a;
    a.sampleRate = rate;
    a.channels = channels;
    a.bitsPerSample = 16;
    // Frames are widened before multiplying; 800 ms at 22050 Hz gives 17640 frames.
    const qint64 frames = qint64(ms) * rate / 1000;
    // Two bytes for each sample of each channel: 17640 stereo frames take 70560 bytes.
    a.pcm.resize(frames * channels * 2);
    auto *s = reinterpret_cast<qint16 *>(a.pcm.data());
    for (qint64 f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            s[f * channels + c] = qint16(amplitude * 32767 * std::sin(2 * std::numbers::pi * 880 * double(f) / rate));
    }
    return a;
}

// The loudness of one stretch of mono 16-bit audio.
double rmsOf(const WavAudio &a, int fromMs, int toMs)
{
    // For audio with more than one channel, only the first sample of each frame is measured.
    const auto *s = reinterpret_cast<const qint16 *>(a.pcm.constData());
    const qint64 from = qint64(fromMs) * a.sampleRate / 1000;
    // The end is capped at the audio's length; a start at or past the end returns 0.
    const qint64 to = qMin(a.frames(), qint64(toMs) * a.sampleRate / 1000);
    double sum = 0;
    for (qint64 f = from; f < to; ++f)
        sum += double(s[f * a.channels]) * s[f * a.channels] / (32768.0 * 32768.0);
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Captureless lambdas convert to this function pointer, so each data row states only what it
// changes from a default VoiceProperties.
VoiceProperties with(void (*change)(VoiceProperties &))
{
    VoiceProperties v;
    change(v);
    return v;
}

} // namespace

class TestOpenJTalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test; a QFAIL here stops the whole run, naming the setup problem and
    // the script that installs the synthesiser.
    void initTestCase()
    {
        const QString problem = OpenJTalkSetup{}.problem();
        if (!problem.isEmpty())
            QFAIL(qPrintable(problem + QStringLiteral(" (scripts/setup.sh installs it)")));
    }

    // Rows show what prepareText does: a leading zero before a counter such as 分, 秒 or 時間 is
    // dropped ("05秒" to "5秒", "00秒" to "0秒"), pauses at the start are dropped, a text of pauses
    // alone becomes empty, and doubled commas further in are kept.
    void text_help_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("voiced");
        // clang-format off
        QTest::newRow("lap example") << kExample << "ﾀﾅｶ選手,12ﾊﾞﾝ、5周目,,1分5秒ｲﾁﾆｨｻﾝ";
        QTest::newRow("zero seconds") << ",1分00秒ｺﾞｰｾﾞﾛｾﾞﾛ" << "1分0秒ｺﾞｰｾﾞﾛｾﾞﾛ";
        QTest::newRow("run best with hours") << "01時間23分45秒ﾛｸﾅﾅﾊﾁ" << "1時間23分45秒ﾛｸﾅﾅﾊﾁ";
        // Only a single leading zero goes: 10, 105 and 20 are unchanged, and "05" with no time
        // counter after it stays as written.
        QTest::newRow("ten and one hundred five stay") << "10秒 105秒 20分" << "10秒 105秒 20分";
        QTest::newRow("numbers without counter stay") << "05ﾊﾞﾝ、" << "05ﾊﾞﾝ、";
        QTest::newRow("total after best") << ",,ﾄｰﾀﾙ,2分05秒ﾛｸﾅﾅﾊﾁ" << "ﾄｰﾀﾙ,2分5秒ﾛｸﾅﾅﾊﾁ";
        QTest::newRow("speech test text") << "音声テスト,32秒ﾅﾅｺﾞｰｺﾞｰ" << "音声テスト,32秒ﾅﾅｺﾞｰｺﾞｰ";
        QTest::newRow("only pauses") << ",,、" << "";
        // Where a word runs straight into a time, a "、" pause is put between them.
        QTest::newRow("run best word then time") << ",連続ラップ個人ベスト01分05秒ｲﾁﾆｨｻﾝ" << "連続ラップ個人ベスト、1分5秒ｲﾁﾆｨｻﾝ";
        QTest::newRow("total right after decimals") << "58秒ｻﾝﾖﾝｺﾞｰ2分05秒ﾛｸﾅﾅﾊﾁ" << "58秒ｻﾝﾖﾝｺﾞｰ、2分5秒ﾛｸﾅﾅﾊﾁ";
        QTest::newRow("half-width word then time") << ",ﾍﾞｽﾄﾗｯﾌﾟ,ｵﾌﾞｵｰﾙ12秒ｻﾝ" << "ﾍﾞｽﾄﾗｯﾌﾟ,ｵﾌﾞｵｰﾙ、12秒ｻﾝ";
        // clang-format on
    }

    void text_help()
    {
        QFETCH(QString, text);
        QFETCH(QString, voiced);
        QCOMPARE(OpenJTalk::prepareText(text), voiced);
    }

    // phrases splits after the first pause, comma or "、", into the opening phrase and the rest,
    // with the rest prepared as in text_help ("05秒" becomes "5秒"). Pauses that trail a lone name
    // stay in one phrase, and pauses alone give no phrases.
    void phrases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("phrases");
        QTest::newRow("name first") << kExample << QStringList{"ﾀﾅｶ選手,", "12ﾊﾞﾝ、5周目,,1分5秒ｲﾁﾆｨｻﾝ"};
        QTest::newRow("number first") << "12ﾊﾞﾝ、3周目,,58秒ｻﾝﾖﾝｺﾞｰ" << QStringList{"12ﾊﾞﾝ、", "3周目,,58秒ｻﾝﾖﾝｺﾞｰ"};
        QTest::newRow("no comma") << "計測開始" << QStringList{"計測開始"};
        QTest::newRow("only the name") << "ﾀﾅｶ選手," << QStringList{"ﾀﾅｶ選手,"};
        QTest::newRow("name then pauses") << "ﾀﾅｶ選手,,、" << QStringList{"ﾀﾅｶ選手,,、"};
        QTest::newRow("nothing to say") << ",," << QStringList{};
    }

    void phrases()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, phrases);
        QCOMPARE(OpenJTalk::phrases(text), phrases);
    }

    // Silence around a sound is cut to what is asked; a silent piece stays.
    void trimming_silence()
    {
        // 500 ms of silence, a 200 ms tone and 500 ms of silence, joined with append.
        WavAudio a = tone(48000, 1, 500, 0);
        a.append(tone(48000, 1, 200, 0.5));
        a.append(tone(48000, 1, 500, 0));
        // Keeps 30 ms before the sound and 250 ms after it, so 30 + 200 + 250 = 480 ms, within 2
        // ms of rounding.
        const WavAudio t = a.trimmed(30, 250);
        QVERIFY2(qAbs(t.durationMs() - 480) <= 2, qPrintable(QString::number(t.durationMs())));
        // The first 25 ms lies inside the kept 30 ms of silence, and 40 to 220 ms inside the tone,
        // which runs from 30 to 230 ms.
        QVERIFY(rmsOf(t, 0, 25) < 0.001);
        QVERIFY(rmsOf(t, 40, 220) > 0.3);
        const WavAudio silent = tone(48000, 1, 300, 0);
        // With no sound to trim around, the audio comes back unchanged.
        QCOMPARE(silent.trimmed(0, 0).pcm, silent.pcm);
    }

    // A best's sound follows its words after the playback delay, whatever
    // its rate and channels.
    void speak_command_with_a_sound_after_the_words()
    {
        QTemporaryDir dir;
        Settings s;
        s.DelayTime = 300;
        // save returns an empty string on success; the delay goes into the temporary data folder
        // that runSpeak reads.
        QCOMPARE(SettingsFile::save(s, DataDir::settingsPath(dir.path())), QString());
        const QString chime = dir.filePath(QStringLiteral("chime.wav"));
        {
            QFile f(chime);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The chime is 22050 Hz stereo, whatever rate and channels the words have, so the
            // length check below only holds if the joined chime keeps its 800 ms.
            f.write(tone(22050, 2, 800, 0.5).toWav());
        }
        QString messages;
        QTextStream err(&messages);
        const QString words = dir.filePath(QStringLiteral("words.wav"));
        const QString both = dir.filePath(QStringLiteral("both.wav"));
        // Arguments are the data folder, the text, the output file, the message stream and an
        // optional sound file; 0 means success.
        QCOMPARE(runSpeak(dir.path(), kExample, words, err), 0);
        QCOMPARE(runSpeak(dir.path(), kExample, both, err, chime), 0);
        QVERIFY2(messages.isEmpty(), qPrintable(messages));
        QFile fw(words), fb(both);
        QVERIFY(fw.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
        const auto w = WavAudio::parse(fw.readAll());
        const auto b = WavAudio::parse(fb.readAll());
        QVERIFY(w && b);
        const int wordsMs = int(w->durationMs());
        // The result is the words, then the 300 ms delay, then the 800 ms chime; the words' bytes
        // come first unchanged.
        QVERIFY2(qAbs(int(b->durationMs()) - (wordsMs + 300 + 800)) <= 2, qPrintable(QString::number(b->durationMs())));
        QCOMPARE(b->pcm.left(w->pcm.size()), w->pcm);
        QVERIFY(rmsOf(*b, wordsMs + 10, wordsMs + 290) < 0.001);  // the delay
        QVERIFY(rmsOf(*b, wordsMs + 310, wordsMs + 1090) > 0.25); // the chime

        // A missing sound file gives status 1 and a message saying the sound file cannot be read.
        QCOMPARE(runSpeak(dir.path(), kExample, both, err, dir.filePath(QStringLiteral("none.wav"))), 1);
        QVERIFY(messages.contains(QStringLiteral("サウンドファイルを読めません")));
    }

    // Each voice control must change what the synthesiser is told.
    void every_control_changes_the_options_data()
    {
        QTest::addColumn<VoiceProperties>("low");
        QTest::addColumn<VoiceProperties>("high");
        // clang-format off
        QTest::newRow("Speed") << with([](VoiceProperties &v) { v.Speed = 1; }) << with([](VoiceProperties &v) { v.Speed = 10; });
        QTest::newRow("Volume") << with([](VoiceProperties &v) { v.Volume = 1; }) << with([](VoiceProperties &v) { v.Volume = 10; });
        // The comma operator sets both fields; speakers 2 and 3 are the ones the row names call
        // the male and female voices.
        QTest::newRow("PitchForMan, male voice") << with([](VoiceProperties &v) { v.SpeakerName = 2, v.PitchForMan = 1; }) << with([](VoiceProperties &v) { v.SpeakerName = 2, v.PitchForMan = 10; });
        QTest::newRow("PitchForWoman, female voice") << with([](VoiceProperties &v) { v.SpeakerName = 3, v.PitchForWoman = 1; }) << with([](VoiceProperties &v) { v.SpeakerName = 3, v.PitchForWoman = 10; });
        QTest::newRow("PitchForMan, mixed voice") << with([](VoiceProperties &v) { v.PitchForMan = 1; }) << with([](VoiceProperties &v) { v.PitchForMan = 10; });
        QTest::newRow("PitchForWoman, mixed voice") << with([](VoiceProperties &v) { v.PitchForWoman = 1; }) << with([](VoiceProperties &v) { v.PitchForWoman = 10; });
        QTest::newRow("Intonation") << with([](VoiceProperties &v) { v.Intonation = 1; }) << with([](VoiceProperties &v) { v.Intonation = 6; });
        QTest::newRow("Voicechanger") << with([](VoiceProperties &v) { v.Voicechanger = 1; }) << with([](VoiceProperties &v) { v.Voicechanger = 10; });
        // clang-format on
    }

    void every_control_changes_the_options()
    {
        QFETCH(VoiceProperties, low);
        QFETCH(VoiceProperties, high);
        QVERIFY(OpenJTalk::voiceOptions(low) != OpenJTalk::voiceOptions(high));
        // Every step in between is heard too, not only the ends.
        VoiceProperties mid = low;
        // Integer midpoint of each field: Speed 1 and 10 give 5; a field a row leaves alone is
        // equal in low and high, so it keeps its value.
        mid.Speed = (low.Speed + high.Speed) / 2;
        mid.Volume = (low.Volume + high.Volume) / 2;
        mid.PitchForMan = (low.PitchForMan + high.PitchForMan) / 2;
        mid.PitchForWoman = (low.PitchForWoman + high.PitchForWoman) / 2;
        mid.Intonation = (low.Intonation + high.Intonation) / 2;
        mid.Voicechanger = (low.Voicechanger + high.Voicechanger) / 2;
        QVERIFY(OpenJTalk::voiceOptions(mid) != OpenJTalk::voiceOptions(low));
        QVERIFY(OpenJTalk::voiceOptions(mid) != OpenJTalk::voiceOptions(high));
        // And the synthesiser takes the options: the audio itself differs.
        const QString text = QStringLiteral("計測開始");
        const OpenJTalk::Result a = OpenJTalk::synthesize(OpenJTalkSetup{}, low, text);
        const OpenJTalk::Result b = OpenJTalk::synthesize(OpenJTalkSetup{}, high, text);
        QVERIFY2(a.error.isEmpty() && b.error.isEmpty(), qPrintable(a.error + b.error));
        // Comparing the WAV bytes shows the synthesiser acts on the options, not just that the
        // options differ.
        QVERIFY(a.wav != b.wav);
    }

    void five_distinct_speakers_and_safe_ranges()
    {
        QSet<QString> seen;
        for (int s = 1; s <= 5; ++s) {
            VoiceProperties v;
            v.SpeakerName = s;
            // Each speaker's joined options must differ, so five entries stay in the set.
            seen.insert(OpenJTalk::voiceOptions(v).join(' '));
        }
        QCOMPARE(seen.size(), 5);
        // Values outside the controls' ranges (an edited settings file) act as the nearest end.
        VoiceProperties wild{99, -3, 0, 42, -42, 77, 0, true, 2};
        VoiceProperties ends{10, 1, 1, 10, 1, 6, 1, true, 2};
        QCOMPARE(OpenJTalk::voiceOptions(wild), OpenJTalk::voiceOptions(ends));
    }

    void example_texts_make_plausible_audio_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        QTest::newRow("lap announcement") << kExample << 3.0 << 10.0;
        QTest::newRow("speech test") << QStringLiteral("音声テスト,32秒ﾅﾅｺﾞｰｺﾞｰ") << 2.0 << 6.0;
    }

    void example_texts_make_plausible_audio()
    {
        QFETCH(QString, text);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        const Heard h = synth(text);
        QCOMPARE(h.bits, 16);
        QCOMPARE(h.channels, 1);
        QVERIFY(h.sampleRate >= 16000);
        QVERIFY2(h.seconds >= minSeconds && h.seconds <= maxSeconds, qPrintable(QString::number(h.seconds)));
        // rms above 0.01 rules out silent output, and a peak below 0.999 rules out clipping.
        QVERIFY2(h.rms > 0.01, "the audio is silent");
        QVERIFY2(h.peak < 0.999, "the audio clips");
    }

    void speed_and_volume_are_heard()
    {
        VoiceProperties slow, fast, quiet, loud;
        slow.Speed = 1;
        fast.Speed = 10;
        quiet.Volume = 1;
        loud.Volume = 10;
        const Heard s = synth(kExample, slow);
        const Heard f = synth(kExample, fast);
        // The fastest setting must take under 60% of the slowest setting's time for the same text.
        QVERIFY2(f.seconds < 0.6 * s.seconds,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(f.seconds).arg(s.seconds)));
        const Heard q = synth(kExample, quiet);
        const Heard l = synth(kExample, loud);
        // The loudest setting needs over three times the quietest's rms without clipping.
        QVERIFY(l.rms > 3 * q.rms);
        QVERIFY2(l.peak < 0.999, "the loudest setting clips");
    }

    void empty_text_and_missing_synthesiser_are_errors()
    {
        // A text of pauses alone leaves nothing to synthesize, so it reports an error.
        QVERIFY(!OpenJTalk::synthesize(OpenJTalkSetup{}, {}, QStringLiteral(",,")).error.isEmpty());
        OpenJTalkSetup broken;
        broken.program = QStringLiteral("/nonexistent/open_jtalk");
        const OpenJTalk::Result r = OpenJTalk::synthesize(broken, {}, kExample);
        QVERIFY(r.wav.isEmpty());
        QVERIFY(r.error.contains(QStringLiteral("見つかりません")));
        OpenJTalkEngine engine(broken);
        // The warning naming open_jtalk must be emitted; ignoreMessage fails the test otherwise.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("open_jtalk")));
        QVERIFY(!engine.speak(kExample));
    }

    void engine_speaks_in_order_and_reuses_audio()
    {
        OpenJTalkEngine engine;
        // With playback off the engine only makes audio, so the test runs without a sound device.
        engine.setPlaybackEnabled(false);
        QSignalSpy ready(&engine, &OpenJTalkEngine::audioReady);
        QSignalSpy done(&engine, &OpenJTalkEngine::finished);
        const QStringList texts{QStringLiteral("計測開始"), QString(), kExample, QStringLiteral("計測開始")};
        for (const QString &t : texts)
            QVERIFY(engine.speak(t));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 4, 20000);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(done.at(i).at(0).toString(), texts.at(i));
        // The empty text has nothing to hear; the repeated one comes from the cache.
        QCOMPARE(ready.count(), 3);
        QCOMPARE(ready.at(0).at(2).toBool(), false);
        QCOMPARE(ready.at(2).at(0).toString(), QStringLiteral("計測開始"));
        QCOMPARE(ready.at(2).at(2).toBool(), true);
        QCOMPARE(ready.at(2).at(1).toLongLong(), ready.at(0).at(1).toLongLong());

        // A different voice is different audio.
        engine.setSpeed(10);
        QVERIFY(engine.speak(QStringLiteral("計測開始")));
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 4, 20000);
        QCOMPARE(ready.at(3).at(2).toBool(), false);
        QVERIFY(ready.at(3).at(1).toLongLong() < ready.at(0).at(1).toLongLong());
    }

    // Each text taken is started and then ended, in order; a stop ends what
    // it drops at once. A name made ahead is heard from the cache.
    void engine_reports_progress_and_makes_names_ahead()
    {
        OpenJTalkEngine engine;
        engine.setPlaybackEnabled(false);
        QStringList events;
        engine.setProgressListener([&](quint64 n, SpeechEngine::Progress p) {
            // Each text taken gets the next number from 1, reported as S when started and E when
            // ended.
            events << (p == SpeechEngine::Progress::Started ? QStringLiteral("S%1") : QStringLiteral("E%1")).arg(n);
        });
        QSignalSpy warmed(&engine, &OpenJTalkEngine::warmed);
        // Makes the two opening phrases ahead; warmed fires once for the whole list.
        engine.warm({QStringLiteral("ﾀﾅｶ選手,"), QStringLiteral("12ﾊﾞﾝ、")});
        QTRY_COMPARE_WITH_TIMEOUT(warmed.count(), 1, 20000);

        QSignalSpy ready(&engine, &OpenJTalkEngine::audioReady);
        for (const QString &t : {kExample, QString(), QStringLiteral("計測開始")})
            QVERIFY(engine.speak(t));
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 6, 20000);
        QCOMPARE(events, (QStringList{"S1", "E1", "S2", "E2", "S3", "E3"}));
        QCOMPARE(ready.at(0).at(0).toString(), kExample);
        QVERIFY(ready.at(0).at(2).toBool()); // its first phrase was made ahead

        events.clear();
        QVERIFY(engine.speak(QStringLiteral("5周目")));
        QVERIFY(engine.speak(QStringLiteral("6周目")));
        engine.stopAndClear();
        // Both queued texts are ended at once by the stop, without being started; numbering goes
        // on from 4.
        QCOMPARE(events, (QStringList{"E4", "E5"}));
        // The texts are made in turn: anything dropped that still ran would
        // come before the next one.
        QVERIFY(engine.speak(QStringLiteral("7周目")));
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 4, 20000);
        QCOMPARE(events, (QStringList{"E4", "E5", "S6", "E6"}));
        // Clears the listener before the captured local events goes out of scope.
        engine.setProgressListener({});
    }

    void stop_drops_what_waits()
    {
        OpenJTalkEngine engine;
        engine.setPlaybackEnabled(false);
        QSignalSpy done(&engine, &OpenJTalkEngine::finished);
        for (int i = 1; i <= 5; ++i)
            engine.speak(QStringLiteral("%1周目").arg(i));
        engine.stopAndClear();
        engine.speak(QStringLiteral("ﾍﾞｽﾄ"));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        // Dropped texts emit no finished, so the first finished is the text spoken after the stop.
        QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("ﾍﾞｽﾄ"));
        // Made in turn: a dropped text that still ran would end before this one.
        engine.speak(QStringLiteral("計測開始"));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 20000);
        QCOMPARE(done.at(1).at(0).toString(), QStringLiteral("計測開始"));
    }

    void without_audio_device_speech_is_dropped_with_one_notice()
    {
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has an audio output");
        int notices = 0;
        // A QtMessageHandler must be a plain function pointer, so the lambda cannot capture
        // notices and reaches it through this static pointer.
        static int *counter = nullptr;
        counter = &notices;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
                if (type == QtWarningMsg && m.contains(QStringLiteral("音声出力デバイスがありません")))
                    ++*counter;
            });
        OpenJTalkEngine engine;
        QSignalSpy done(&engine, &OpenJTalkEngine::finished);
        for (int i = 0; i < 3; ++i)
            QVERIFY(engine.speak(QStringLiteral("計測開始")));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 3, 20000);
        // The previous handler is put back before the comparison, since a failing QCOMPARE returns
        // early and would leave this handler in place.
        qInstallMessageHandler(previous);
        // Three texts without a device give only one warning.
        QCOMPARE(notices, 1);
    }

    // Only where a sound device exists (not on CI): texts go out one after another.
    void with_audio_device_texts_play_in_order()
    {
        if (QMediaDevices::audioOutputs().isEmpty())
            QSKIP("no audio output here");
        OpenJTalkEngine engine;
        QSignalSpy done(&engine, &OpenJTalkEngine::finished);
        const QStringList texts{kExample, QStringLiteral("計測開始"), QString(), QStringLiteral("計測開始")};
        for (const QString &t : texts)
            QVERIFY(engine.speak(t));
        // Real playback takes longer than making audio, hence the 30 s timeout.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 4, 30000);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(done.at(i).at(0).toString(), texts.at(i));
    }

    void speak_command_writes_the_voice_of_the_data_folder()
    {
        QTemporaryDir dir;
        Settings fast;
        fast.Speed = 10;
        // Only Speed is changed, so the two outputs differ by speed alone.
        QCOMPARE(SettingsFile::save(fast, DataDir::settingsPath(dir.path())), QString());
        QString messages;
        QTextStream err(&messages);
        const QString fastWav = dir.filePath(QStringLiteral("fast.wav"));
        QCOMPARE(runSpeak(dir.path(), kExample, fastWav, err), 0);
        QVERIFY(messages.isEmpty());

        // The data folder has no settings file, so the default voice is used; its WAV still goes
        // into the first folder.
        QTemporaryDir plain; // no settings file: the default voice
        const QString plainWav = dir.filePath(QStringLiteral("plain.wav"));
        QCOMPARE(runSpeak(plain.path(), kExample, plainWav, err), 0);

        QFile a(fastWav), b(plainWav);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const auto ha = listen(a.readAll());
        const auto hb = listen(b.readAll());
        QVERIFY(ha && hb);
        // Over a second rules out near-empty output; under 85% of the default length shows the
        // saved speed was read.
        QVERIFY(ha->seconds > 1.0);
        QVERIFY(ha->seconds < 0.85 * hb->seconds);
    }

    void speak_command_failures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wav");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Status 1 is used for text or file failures and 2 when no output is named, with a message
        // mentioning --wav.
        QTest::newRow("nothing to say") << QString() << "out.wav" << 1 << "読み上げる文字がありません";
        QTest::newRow("no output named") << kExample << QString() << 2 << "--wav";
        QTest::newRow("folder missing") << kExample << "no/such/folder/out.wav" << 1 << "WAVファイルを書き込めません";
    }

    void speak_command_failures()
    {
        QFETCH(QString, text);
        QFETCH(QString, wav);
        QFETCH(int, status);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QString messages;
        QTextStream err(&messages);
        // An empty name is passed as is, so that row reaches runSpeak with no output path rather
        // than the folder's path.
        const QString out = wav.isEmpty() ? wav : dir.filePath(wav);
        QCOMPARE(runSpeak(dir.path(), text, out, err), status);
        QVERIFY2(messages.contains(says), qPrintable(messages));
        // A failed run must not leave an output file behind.
        if (!out.isEmpty())
            QVERIFY(!QFile::exists(out));
    }

    void wav_round_trip()
    {
        WavAudio a;
        a.sampleRate = 22050;
        a.channels = 1;
        a.bitsPerSample = 16;
        // 22050 mono 16-bit frames take 44100 bytes, which is exactly 1000 ms.
        a.pcm = QByteArray(22050 * 2, '\x01');
        const auto back = WavAudio::parse(a.toWav());
        QVERIFY(back);
        QCOMPARE(back->durationMs(), 1000);
        QCOMPARE(back->pcm, a.pcm);
        // A RIFF/WAVE header of 12 bytes with no chunks does not parse.
        QVERIFY(!WavAudio::parse(QByteArray("RIFF\0\0\0\0WAVE", 12)));
    }
};

// Supplies main with a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(TestOpenJTalk)
#include "tst_openjtalk.moc"
