// The English voice: which engine speaks which language, what Flite makes of
// an announcement, and that it keeps to the phrase engine's rules.
#include "announce/flite.h"
#include "announce/fliteengine.h"
#include "announce/openjtalkengine.h"
#include "announce/recordingengine.h"
#include "announce/speakcommand.h"
#include "announce/speechengines.h"
#include "announce/spokenlanguage.h"
#include "announce/wavaudio.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cmath>

namespace {

const QString kExample = QStringLiteral("Tanaka, number 12, lap 3, twelve point three four five, personal best");

double rmsOf(const WavAudio &a)
{
    const auto *s = reinterpret_cast<const qint16 *>(a.pcm.constData());
    const qsizetype n = a.pcm.size() / 2;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / double(n)) / 32768.0 : 0;
}

} // namespace

class TestFlite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void engineByLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("english");
        QTest::newRow("en") << "en" << true;
        QTest::newRow("ja") << "ja" << false;
        QTest::newRow("unknown: Japanese") << "fr" << false;
        QTest::newRow("none: Japanese") << "" << false;
    }
    void engineByLanguage()
    {
        QFETCH(QString, code);
        QFETCH(bool, english);
        const SpokenLanguage language = Spoken::fromCode(code);
        QCOMPARE(language == SpokenLanguage::English, english);
        const std::unique_ptr<PhraseSpeechEngine> engine = makeSpeechEngine(language);
        QCOMPARE(dynamic_cast<FliteEngine *>(engine.get()) != nullptr, english);
        QCOMPARE(dynamic_cast<OpenJTalkEngine *>(engine.get()) != nullptr, !english);
    }

    // The speech test button says its text in the run's language.
    void speechTestInTheRunLanguage()
    {
        RecordingEngine engine;
        QVERIFY(speechTest(engine, SpokenLanguage::Japanese));
        QVERIFY(speechTest(engine, SpokenLanguage::English));
        QCOMPARE(engine.texts(), (QStringList{kSpeechTestText, kSpeechTestTextEnglish}));
    }

    void phrasesOpenWithTheName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("phrases");
        QTest::newRow("name first") << kExample
                                    << QStringList{"Tanaka,",
                                                   "number 12, lap 3, twelve point three four five, personal best"};
        QTest::newRow("no comma") << "unregistered transponder" << QStringList{"unregistered transponder"};
        QTest::newRow("leading pauses and full width") << " , Ｔａｎａｋａ,\nlap 3" << QStringList{"Tanaka,", "lap 3"};
        QTest::newRow("nothing to say") << " , " << QStringList{};
    }
    void phrasesOpenWithTheName()
    {
        QFETCH(QString, text);
        QTEST(Flite::phrases(text), "phrases");
    }

    // The voice items, speed, volume and pitch each change what is made:
    // they are part of the cache key.
    void controlsChangeTheArguments()
    {
        const VoiceProperties plain;
        QStringList seen{Flite::arguments(plain).join(u' ')};
        for (auto change :
             {+[](VoiceProperties &v) { v.Speed = 9; }, +[](VoiceProperties &v) { v.Volume = 2; },
              +[](VoiceProperties &v) { v.SpeakerName = 2; }, +[](VoiceProperties &v) { v.PitchForWoman = 8; }}) {
            VoiceProperties v = plain;
            change(v);
            const QString args = Flite::arguments(v).join(u' ');
            QVERIFY2(!seen.contains(args), qPrintable(args));
            seen << args;
        }
    }

    // --speak under English: Flite's 16 kHz voice, an announcement's length,
    // loud enough, and the pause between its phrases where the comma is.
    void speakCommandUsesFliteInEnglish()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("en.wav"));
        QString messages;
        QTextStream err(&messages);
        QCOMPARE(runSpeak(dir.path(), kExample, out, err, {}, SpokenLanguage::English), 0);
        QVERIFY2(messages.isEmpty(), qPrintable(messages));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const std::optional<WavAudio> a = WavAudio::parse(f.readAll());
        QVERIFY(a);
        QCOMPARE(a->sampleRate, 16000);
        QCOMPARE(a->channels, 1);
        QVERIFY2(a->durationMs() > 2500 && a->durationMs() < 9000, qPrintable(QString::number(a->durationMs())));
        QVERIFY(rmsOf(*a) > 0.02);

        QCOMPARE(runSpeak(dir.path(), QStringLiteral(" , "), out, err, {}, SpokenLanguage::English), 1);
    }

    // Made ahead, the name is heard from the cache; every text is started
    // and ended in order, as with the Japanese voice.
    void engineMakesNamesAheadAndReports()
    {
        FliteEngine engine;
        engine.setPlaybackEnabled(false);
        QStringList events;
        engine.setProgressListener([&](quint64 n, SpeechEngine::Progress p) {
            events << (p == SpeechEngine::Progress::Started ? QStringLiteral("S%1") : QStringLiteral("E%1")).arg(n);
        });
        QSignalSpy warmed(&engine, &FliteEngine::warmed);
        engine.warm({QStringLiteral("Tanaka,"), QStringLiteral("number 12,")});
        QTRY_COMPARE_WITH_TIMEOUT(warmed.count(), 1, 20000);

        QSignalSpy ready(&engine, &FliteEngine::audioReady);
        for (const QString &t : {kExample, QString(), QStringLiteral("number 12, lap 4")})
            QVERIFY(engine.speak(t));
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 6, 20000);
        QCOMPARE(events, (QStringList{"S1", "E1", "S2", "E2", "S3", "E3"}));
        QCOMPARE(ready.count(), 2);
        QVERIFY(ready.at(0).at(2).toBool()); // "Tanaka," was made ahead
        QVERIFY(ready.at(1).at(2).toBool()); // "number 12," too
        engine.setProgressListener({});
    }

    // A stop drops what waits; the engine goes on with the next text, and
    // closing it while a phrase is being made waits for nothing else.
    void stopDropsWhatWaits()
    {
        FliteEngine engine;
        engine.setPlaybackEnabled(false);
        QSignalSpy done(&engine, &FliteEngine::finished);
        for (int i = 1; i <= 5; ++i)
            engine.speak(QStringLiteral("lap %1, twelve point three four five").arg(i));
        engine.stopAndClear();
        engine.speak(QStringLiteral("personal best"));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("personal best"));
        // Made in turn: a dropped text that still ran would end before this one.
        engine.speak(QStringLiteral("lap 6"));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 20000);
        QCOMPARE(done.at(1).at(0).toString(), QStringLiteral("lap 6"));
        engine.speak(kExample);
    }
};

QTEST_GUILESS_MAIN(TestFlite)
#include "tst_flite.moc"
