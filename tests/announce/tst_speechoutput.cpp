/*
 * Drives SpeechOutput by calling its Timer2Timer tick by hand, and checks what is heard, in order,
 * through one shared log: LoggingEngine adds "speak:" entries and FakePlayer adds "play:" entries
 * named after each sound slot. Rig wires an AnnouncementQueue, the engine, the players and two
 * stopped timers into one SpeechOutput. The queue's clock is a plain field, so a test sets time,
 * queue contents and raised sound requests directly. Other engines make speech reenter, throw or
 * refuse. Where a delay or held audio is involved, QTRY_COMPARE lets the Qt event loop run until
 * the later entries appear.
 */
#include "announce/announcementqueue.h"
#include "announce/recordingengine.h"
#include "announce/soundplayer.h"
#include "announce/speechengine.h"
#include "announce/speechoutput.h"
#include "settings/settings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// What was heard, in order: "speak:TEXT" and "play:MP2".
using Log = QStringList;

// Logs each text before handing it to RecordingEngine, so speech and sounds share one ordered log;
// the base call's result is returned unchanged.
class LoggingEngine : public RecordingEngine {
public:
    explicit LoggingEngine(Log &log) : m_log(log) {}
    bool speak(const QString &text) override
    {
        m_log << QStringLiteral("speak:") + text;
        return RecordingEngine::speak(text);
    }

private:
    Log &m_log;
};

class FakePlayer : public SoundPlayer {
public:
    FakePlayer(Log &log, QString name) : m_log(log), m_name(std::move(name)) {}
    bool open(const QString &fileName) override
    {
        m_fileName = fileName;
        // Any path containing "missing" fails to open, which is how the tests stand for an absent
        // sound file; the name is remembered either way.
        m_open = !fileName.contains(QLatin1String("missing"));
        return m_open;
    }
    void close() override { m_open = false; }
    bool play() override
    {
        // Every call is logged, open or not; only the return value says whether the file had
        // opened.
        m_log << QStringLiteral("play:") + m_name;
        return m_open;
    }
    void stop() override {}
    QString fileName() const override { return m_fileName; }
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return {}; }

private:
    Log &m_log;
    QString m_name;
    QString m_fileName;
    bool m_open = false;
};

// Each call of the returned factory makes a player named after the next SoundRequest in turn: the
// first player for request 0, the second for request 1, and so on.
SoundPlayers::Factory fakePlayers(Log &log)
{
    // The counter sits in a shared_ptr so that every copy of the lambda advances one count; the
    // log is captured by reference and must outlive every player.
    auto n = std::make_shared<int>(0);
    return [&log, n] {
        return std::make_unique<FakePlayer>(log, SoundPlayers::playerName(static_cast<SoundRequest>((*n)++)));
    };
}

Settings withSounds(int delay)
{
    Settings s;
    s.DelayTime = delay;
    s.Sound1 = QStringLiteral("/sounds/section.wav");
    s.Sound2 = QStringLiteral("/sounds/best.wav");
    s.Sound3 = QStringLiteral("/sounds/overall.wav");
    s.Soundclap = QStringLiteral("/sounds/run.wav");
    s.Soundclapz = QStringLiteral("/sounds/runall.wav");
    return s;
}

// One timing window's worth of speech output, timers stopped as before start-up.
// The queue's clock is `now`, moved by hand.
struct Rig {
    // Members are built in declaration order, so log exists before engine and players take
    // references to it, and output, declared last, finds every part built. Players open here, as
    // at start-up, but the timers only get intervals and stay stopped.
    explicit Rig(Settings s = withSounds(0)) : settings(std::move(s)), engine(log), players(fakePlayers(log))
    {
        timer1.setInterval(200);
        timer2.setInterval(250);
        players.openFromSettings(settings);
    }

    // An announced passing at `at` ms, as the passing processor hands it over.
    void passing(const QString &text, qint64 at, QList<SoundRequest> sounds = {})
    {
        Announcement a;
        a.text = text;
        a.passedAtMs = at;
        // An entry counts as best when it brings sounds or its text holds the marker string, which
        // is how queue_holds_only_recent_plain_laps makes bests from text alone.
        a.best = !sounds.isEmpty() || text.contains(QStringLiteral("ﾍﾞｽﾄ"));
        a.sounds = std::move(sounds);
        queue.append(std::move(a));
    }

    Log log;
    Settings settings;
    qint64 now = 0;
    // The queue reads its time from now, so tests move the clock by assigning to it instead of
    // waiting.
    AnnouncementQueue queue{[this] { return now; }};
    LoggingEngine engine;
    SoundPlayers players;
    QTimer timer1;
    QTimer timer2;
    SpeechOutput output{queue, engine, players, settings, &timer1, &timer2};
};

// Speaks by ticking again, as a nested event loop inside a speech call would.
class ReentrantEngine : public RecordingEngine {
public:
    SpeechOutput *nestOnce = nullptr;
    bool speak(const QString &text) override
    {
        RecordingEngine::speak(text);
        // std::exchange clears the pointer before the nested tick, so speak calls inside that tick
        // do not nest again and recursion stops after one level.
        if (SpeechOutput *o = std::exchange(nestOnce, nullptr))
            o->Timer2Timer();
        return true;
    }
};

class ThrowingEngine : public RecordingEngine {
public:
    bool speak(const QString &) override { throw std::runtime_error("voice gone"); }
};

class RefusingEngine : public RecordingEngine {
public:
    bool speak(const QString &text) override
    {
        // Records the text like the base class but reports failure.
        RecordingEngine::speak(text);
        return false;
    }
};

} // namespace

class TestSpeechOutput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Within one tick the raised sound is expected right after the first text, then the remaining
    // texts, with the request cleared and both timers left running.
    void sounds_follow_first_text_of_tick()
    {
        Rig rig;
        rig.queue.append(QStringLiteral("A"));
        rig.queue.append(QStringLiteral("B"));
        rig.queue.append(QStringLiteral("C"));
        rig.queue.raise(SoundRequest::PersonalBest);
        rig.output.Timer2Timer();
        QCOMPARE(rig.log, (Log{"speak:A", "play:MP2", "speak:B", "speak:C"}));
        QVERIFY(rig.queue.isEmpty());
        QVERIFY(!rig.queue.isRaised(SoundRequest::PersonalBest));
        QVERIFY(rig.timer1.isActive());
        QVERIFY(rig.timer2.isActive());
    }

    void empty_text_is_still_spoken()
    {
        Rig rig;
        // An empty text is expected to reach the engine, not be skipped.
        rig.queue.append(QString());
        rig.queue.append(QStringLiteral("ﾀﾅｶ選手,"));
        rig.output.Timer2Timer();
        QCOMPARE(rig.engine.texts(), (QStringList{QString(), "ﾀﾅｶ選手,"}));
    }

    // While speech is stopped, queued texts are discarded rather than held back: after resuming,
    // only the text added later is heard.
    void speech_stop_drops_texts_but_plays_sounds()
    {
        Rig rig;
        rig.output.setSpeechStop(true);
        rig.queue.append(QStringLiteral("A"));
        rig.queue.append(QStringLiteral("B"));
        rig.queue.raise(SoundRequest::OverallBest);
        rig.output.Timer2Timer();
        QCOMPARE(rig.log, (Log{"play:MP3"}));
        QVERIFY(rig.queue.isEmpty());

        rig.output.setSpeechStop(false);
        rig.queue.append(QStringLiteral("C"));
        rig.output.Timer2Timer();
        QCOMPARE(rig.engine.texts(), QStringList{"C"});
    }

    // A raised sound with nothing to say stays raised; the next tick that speaks plays it after
    // its text.
    void sound_without_text_waits_for_next_text()
    {
        Rig rig;
        rig.queue.raise(SoundRequest::SectionBest);
        rig.output.Timer2Timer();
        QVERIFY(rig.log.isEmpty());
        QVERIFY(rig.queue.isRaised(SoundRequest::SectionBest));
        rig.queue.append(QStringLiteral("A"));
        rig.output.Timer2Timer();
        QCOMPARE(rig.log, (Log{"speak:A", "play:MP1"}));
    }

    void five_sounds_in_table_order_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("no delay") << 0;
        QTest::newRow("delay 40 ms") << 40;
        // A negative delay is expected to act like zero.
        QTest::newRow("negative delay from the settings file") << -100;
    }

    void five_sounds_in_table_order()
    {
        QFETCH(int, delay);
        Rig rig(withSounds(delay));
        rig.queue.append(QStringLiteral("A"));
        rig.queue.append(QStringLiteral("B"));
        // Raised from last to first, so the table order in which they are heard cannot come from
        // the order of raising.
        for (int i = kSoundRequestCount - 1; i >= 0; --i)
            rig.queue.raise(static_cast<SoundRequest>(i));
        rig.output.Timer2Timer();
        for (int i = 0; i < kSoundRequestCount; ++i)
            QVERIFY(!rig.queue.isRaised(static_cast<SoundRequest>(i)));
        const Log sounds{"play:MP1", "play:MP2", "play:MP3", "play:MPclap", "play:MPclapz"};
        if (delay <= 0) {
            // Played at once, before the next text.
            QCOMPARE(rig.log, Log{"speak:A"} + sounds + Log{"speak:B"});
        } else {
            // The delay holds nothing up: the texts are through, the sounds follow.
            QCOMPARE(rig.log, (Log{"speak:A", "speak:B"}));
            // Timer1 is expected to run while sounds are pending; QTRY_COMPARE spins the event
            // loop until the log matches or its timeout passes.
            QVERIFY(rig.timer1.isActive());
            QTRY_COMPARE(rig.log, (Log{"speak:A", "speak:B"} + sounds));
        }
    }

    void missing_sound_file_is_silently_not_heard()
    {
        Settings s = withSounds(0);
        s.Sound2 = QStringLiteral("/sounds/missing.wav");
        Rig rig(s);
        // The failed open leaves the player closed but still holding the chosen path, and the
        // request is cleared even though nothing could be heard.
        QVERIFY(!rig.players.player(SoundRequest::PersonalBest).isOpen());
        QCOMPARE(rig.players.player(SoundRequest::PersonalBest).fileName(), s.Sound2);
        rig.queue.append(QStringLiteral("A"));
        rig.queue.raise(SoundRequest::PersonalBest);
        rig.output.Timer2Timer();
        QCOMPARE(rig.engine.texts(), QStringList{"A"});
        QVERIFY(!rig.queue.isRaised(SoundRequest::PersonalBest));
    }

    void no_sound_file_set_plays_nothing()
    {
        // Default Settings name no sound files, so the raised request is used up with no play
        // entry.
        Rig rig(Settings{});
        rig.queue.append(QStringLiteral("A"));
        rig.queue.raise(SoundRequest::OverallRunBest);
        rig.output.Timer2Timer();
        QCOMPARE(rig.log, Log{"speak:A"});
        QVERIFY(!rig.queue.isRaised(SoundRequest::OverallRunBest));
    }

    // However the speech call fails, the queue moves on and both timers run.
    void failing_speech_keeps_timers_running_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("record cannot be written") << "full";
        QTest::newRow("speak refuses") << "refuse";
        QTest::newRow("speak throws") << "throw";
    }

    void failing_speech_keeps_timers_running()
    {
        QFETCH(QString, kind);
        std::unique_ptr<RecordingEngine> engine;
        if (kind == QLatin1String("full")) {
            engine = std::make_unique<RecordingEngine>();
            // /dev/full opens but fails every write, so appendTo succeeds, which an empty string
            // signals, and later writes fail; where it is absent this row is skipped.
            if (!QFile::exists(QStringLiteral("/dev/full")))
                QSKIP("no /dev/full here");
            QCOMPARE(engine->appendTo(QStringLiteral("/dev/full")), QString());
        } else if (kind == QLatin1String("refuse")) {
            engine = std::make_unique<RefusingEngine>();
        } else {
            engine = std::make_unique<ThrowingEngine>();
        }
        Log log;
        Settings settings = withSounds(0);
        // Plain engines here log nothing, so only sounds reach the log.
        AnnouncementQueue queue;
        SoundPlayers players(fakePlayers(log));
        players.openFromSettings(settings);
        QTimer timer1, timer2;
        SpeechOutput output(queue, *engine, players, settings, &timer1, &timer2);
        queue.append(QStringLiteral("A"));
        queue.append(QStringLiteral("B"));
        queue.raise(SoundRequest::PersonalBest);
        // Even when speak throws, the tick is expected to return, drain the queue, play the raised
        // sound and start both timers.
        output.Timer2Timer();
        QVERIFY(queue.isEmpty());
        QCOMPARE(log, Log{"play:MP2"});
        QVERIFY(timer1.isActive());
        QVERIFY(timer2.isActive());
        if (kind == QLatin1String("full"))
            QVERIFY(!engine->lastError().isEmpty());
    }

    void entry_taken_meanwhile_says_talk_false()
    {
        Log log;
        Settings settings;
        AnnouncementQueue queue;
        ReentrantEngine engine;
        SoundPlayers players(fakePlayers(log));
        // Null timers are passed; the tick is expected to run without them.
        SpeechOutput output(queue, engine, players, settings, nullptr, nullptr);
        engine.nestOnce = &output;
        QSignalSpy messages(&output, &SpeechOutput::message);
        queue.append(QStringLiteral("A"));
        queue.append(QStringLiteral("B"));
        // The nested tick runs while the outer one is inside speak for A; the expected result is A
        // twice, then B, an empty queue and a single "talk false" message.
        output.Timer2Timer();
        QVERIFY(queue.isEmpty());
        QCOMPARE(engine.texts(), (QStringList{"A", "A", "B"}));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("talk false"));
    }

    void tick_without_texts_keeps_running_timer_rhythm()
    {
        Rig rig;
        // Timer1 is started long and left to run down a little, so a restart would show as more
        // remaining time.
        rig.timer1.start(60000);
        QTest::qWait(30);
        const int before = rig.timer1.remainingTime();
        rig.output.Timer2Timer();
        QVERIFY(rig.timer1.remainingTime() <= before);
        QVERIFY(rig.timer2.isActive());
    }

    void start_sets_voice_clears_requests_and_runs_timers()
    {
        Settings s = withSounds(0);
        s.Speed = 9;
        s.Vol = 2;
        s.Speaker = 3;
        s.Voicem = 7;
        s.Voicew = 1;
        s.Voiceint = 6;
        s.Voicetype = 10;
        s.Sound3 = QStringLiteral("/sounds/missing.wav");
        Rig rig(s);
        rig.queue.raise(SoundRequest::OverallBest);
        rig.output.start();
        QVERIFY(!rig.queue.isRaised(SoundRequest::OverallBest));
        QVERIFY(rig.timer1.isActive());
        QVERIFY(rig.timer2.isActive());
        // Speaker 3 is expected as 4 in the third field; the last two values match what speechTest
        // sets.
        const VoiceProperties expected{9, 2, 4, 7, 1, 6, 10, true, 2};
        QCOMPARE(rig.engine.voice(), expected);
        QCOMPARE(rig.engine.stops(), 0); // a voice set up cuts nothing short
        QCOMPARE(rig.engine.resets(), 1);
        // Sound3 names a missing file, so only the section sound's player is open.
        QVERIFY(rig.players.player(SoundRequest::SectionBest).isOpen());
        QVERIFY(!rig.players.player(SoundRequest::OverallBest).isOpen());
    }

    void setvoice_leaves_speed_and_volume_alone()
    {
        RecordingEngine engine;
        engine.setSpeed(8);
        engine.setVolume(3);
        Settings s;
        s.Speed = 1;
        s.Vol = 10;
        // With default Settings, SpeakerName is expected to be 1 while Speed and Volume keep the
        // engine's own values.
        setvoice(engine, s);
        QCOMPARE(engine.voice().Speed, 8);
        QCOMPARE(engine.voice().Volume, 3);
        QCOMPARE(engine.voice().SpeakerName, 1);
    }

    void speech_test_speaks_fixed_text()
    {
        RecordingEngine engine;
        QVERIFY(speechTest(engine, SpokenLanguage::Japanese));
        QCOMPARE(engine.texts(), QStringList{QStringLiteral("音声テスト,32秒ﾅﾅｺﾞｰｺﾞｰ")});
        QCOMPARE(engine.stops(), 1);
        QCOMPARE(engine.resets(), 1);
        QVERIFY(engine.voice().SymbolRangeSpace);
        QCOMPARE(engine.voice().NumRead, 2);
    }

    void delay_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("message");
        QTest::newRow("number") << "250" << 250 << "";
        QTest::newRow("zero") << "0" << 0 << "";
        QTest::newRow("spaces around") << " 120 " << 120 << "";
        QTest::newRow("letters keep the old delay") << "1.5秒" << 300 << "遅延タイムには数値以外は入力できません。";
        QTest::newRow("empty keeps the old delay") << "" << 300 << "遅延タイムには数値以外は入力できません。";
        QTest::newRow("negative keeps the old delay") << "-5" << 300 << "遅延タイムには0以上の数値を入力してください。";
    }

    void delay_text()
    {
        QFETCH(QString, text);
        QFETCH(int, delay);
        QFETCH(QString, message);
        Settings s;
        s.DelayTime = 300;
        // An empty string means success. Otherwise the old 300 ms stays and a message comes back:
        // one for non-numeric input, empty text and decimals included, another for negatives.
        // Spaces around the number are accepted.
        QCOMPARE(applyDelayText(text, s), message);
        QCOMPARE(s.DelayTime, delay);
    }

    // The words of a best are heard in full before its sound, and the sound
    // before the next announcement's words.
    void best_sound_follows_its_words_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("no delay") << 0;
        QTest::newRow("delay 60 ms") << 60;
    }

    void best_sound_follows_its_words()
    {
        QFETCH(int, delay);
        Rig rig(withSounds(delay));
        // Held audio keeps the engine playing after speak returns until endAudio, so the test
        // decides when the words finish.
        rig.engine.holdAudio(true);
        rig.passing(QStringLiteral("ﾀﾅｶ選手,12ﾊﾞﾝ、5周目,,1分05秒ｲﾁﾆｨｻﾝ"), 0, {SoundRequest::PersonalBest});
        rig.passing(QStringLiteral("ｽｽﾞｷ選手,"), 100);
        rig.output.Timer2Timer();
        QCOMPARE(rig.log, Log{"speak:ﾀﾅｶ選手,12ﾊﾞﾝ、5周目,,1分05秒ｲﾁﾆｨｻﾝ"});

        // A voice setting changed meanwhile cuts nothing short.
        rig.settings.Voicem = 9;
        setvoice(rig.engine, rig.settings);
        rig.output.Timer2Timer();
        QVERIFY(rig.engine.isPlaying());
        QCOMPARE(rig.log.size(), 1);

        // Once the words end, the sound comes at once with no delay, or only after DelayTime;
        // either way the next passing's words wait for it.
        QVERIFY(rig.engine.endAudio());
        const Log words{"speak:ﾀﾅｶ選手,12ﾊﾞﾝ、5周目,,1分05秒ｲﾁﾆｨｻﾝ"};
        if (delay > 0)
            QCOMPARE(rig.log, words); // the delay runs first
        else
            QCOMPARE(rig.log, words + Log{"play:MP2"});
        const Log all = words + Log{"play:MP2", "speak:ｽｽﾞｷ選手,"};
        QTRY_COMPARE(rig.log, all);
    }

    // Laps that waited longer than SpeechMaxLag are dropped and counted; a
    // best never is, and goes before the plain laps waiting with it.
    void late_laps_are_dropped_bests_are_not_data()
    {
        QTest::addColumn<int>("maxLag");
        QTest::addColumn<Log>("heard");
        QTest::addColumn<int>("dropped");
        // Worked: at 12000 ms B has waited 11000 and is dropped, the best C goes first, D has
        // waited 3000. At 20000 ms D has waited 11000 and is dropped, E 6000 is kept: two dropped.
        QTest::newRow("10 s") << 10 << Log{"speak:A", "speak:C ﾍﾞｽﾄ", "play:MP2", "speak:E"} << 2;
        QTest::newRow("0: never dropped")
            << 0 << Log{"speak:A", "speak:C ﾍﾞｽﾄ", "play:MP2", "speak:B", "speak:D", "speak:E"} << 0;
    }

    void late_laps_are_dropped_bests_are_not()
    {
        QFETCH(int, maxLag);
        QFETCH(Log, heard);
        QFETCH(int, dropped);
        Settings s = withSounds(0);
        s.SpeechMaxLag = maxLag;
        Rig rig(s);
        rig.engine.holdAudio(true);
        QSignalSpy droppedSpy(&rig.output, &SpeechOutput::droppedChanged);
        QSignalSpy started(&rig.output, &SpeechOutput::announcementStarted);

        rig.passing(QStringLiteral("A"), 0);
        rig.output.Timer2Timer();
        rig.passing(QStringLiteral("B"), 1000);
        rig.passing(QStringLiteral("C ﾍﾞｽﾄ"), 1500, {SoundRequest::PersonalBest});
        rig.passing(QStringLiteral("D"), 9000);
        rig.now = 12000; // A ends: B has waited 11 s, the best 10.5 s
        rig.engine.endAudio();
        rig.output.Timer2Timer();
        rig.passing(QStringLiteral("E"), 14000);
        rig.now = 20000; // the best ends: D has waited 11 s, E 6 s
        rig.engine.endAudio();
        rig.output.Timer2Timer();
        // Further ticks, each after the current audio ends, speak what is left one entry per tick
        // when nothing was dropped.
        rig.engine.endAudio();
        rig.output.Timer2Timer();
        rig.engine.endAudio();
        rig.output.Timer2Timer();

        QCOMPARE(rig.log, heard);
        QVERIFY(rig.queue.isEmpty());
        QCOMPARE(rig.output.droppedCount(), dropped);
        // No signal counts as zero; otherwise its last value must equal droppedCount.
        QCOMPARE(droppedSpy.isEmpty() ? 0 : droppedSpy.last().at(0).toInt(), dropped);
        // The best started 10.5 s after its passing, and was said all the same.
        QCOMPARE(started.at(1).at(0).toString(), QStringLiteral("C ﾍﾞｽﾄ"));
        // 10500 is 12000, when A ended, minus C's passing at 1500.
        QCOMPARE(started.at(1).at(1).toLongLong(), 10500);
        QVERIFY(started.at(1).at(2).toBool());
    }

    // However long a voice takes, the queue holds only the laps of the last
    // SpeechMaxLag seconds besides the bests.
    void queue_holds_only_recent_plain_laps()
    {
        Settings s;
        s.SpeechMaxLag = 10;
        Rig rig(s);
        rig.engine.holdAudio(true);
        for (int i = 0; i < 100; ++i) {
            rig.now = i * 400;
            rig.passing(i % 25 == 0 ? QStringLiteral("ﾍﾞｽﾄ %1").arg(i) : QStringLiteral("lap %1").arg(i), rig.now);
            rig.output.Timer2Timer();
        }
        // 40 s of passings every 0.4 s, the first text still playing.
        QCOMPARE(rig.engine.texts().size(), 1);
        int bests = 0;
        for (const Announcement &a : rig.queue.entries()) {
            QVERIFY2(a.best || rig.now - a.passedAtMs <= 10000, qPrintable(a.text));
            bests += a.best ? 1 : 0;
        }
        // Worked: now ends at 99 × 400 = 39600 ms, so plain laps from 29600 ms on are kept, i 74
        // to 99 less the best at 75: 25, with i 74 at exactly 10000 ms still kept. Of the bests at
        // 0, 25, 50 and 75, the first is playing: 3 wait. Dropped: 100 − 1 − 3 − 25 = 71.
        QCOMPARE(bests, 3); // the first one is playing
        QCOMPARE(rig.queue.size(), 3 + 25);
        QCOMPARE(rig.output.droppedCount(), 100 - 1 - 3 - 25);
    }

    // "音声ストップ" drops a best's words but its sound is still heard.
    void speech_stop_still_plays_a_best_sound()
    {
        Rig rig;
        rig.output.setSpeechStop(true);
        rig.passing(QStringLiteral("ﾍﾞｽﾄ"), 0, {SoundRequest::OverallBest});
        rig.output.Timer2Timer();
        QCOMPARE(rig.log, Log{"play:MP3"});
    }

    void choosing_a_sound_file()
    {
        Log log;
        Settings s;
        SoundPlayers players(fakePlayers(log));
        // Choosing a file stores its path in the settings even when it fails to open; the player's
        // open state shows the outcome.
        players.choose(SoundRequest::PersonalRunBest, QStringLiteral("/sounds/run.wav"), s);
        QCOMPARE(s.Soundclap, QStringLiteral("/sounds/run.wav"));
        QVERIFY(players.player(SoundRequest::PersonalRunBest).isOpen());
        players.choose(SoundRequest::PersonalRunBest, QStringLiteral("/sounds/missing.wav"), s);
        QCOMPARE(s.Soundclap, QStringLiteral("/sounds/missing.wav"));
        QVERIFY(!players.player(SoundRequest::PersonalRunBest).isOpen());
    }

    void recording_to_a_file_appends_utf8_lines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("said.txt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier\n");
        }
        RecordingEngine engine;
        // An empty string means the file opened; lines go after the existing content.
        QCOMPARE(engine.appendTo(path), QString());
        QVERIFY(engine.speak(QStringLiteral("ﾀﾅｶ選手,12ﾊﾞﾝ、5周目,,1分05秒ｲﾁﾆｨｻﾝ")));
        QVERIFY(engine.speak(QString()));
        QVERIFY(engine.speak(QStringLiteral("two\nlines")));
        // Readable while the engine still holds the file: every line is flushed.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each text becomes one UTF-8 line: the empty text gives an empty line, and a newline
        // inside a text becomes a space.
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("earlier\nﾀﾅｶ選手,12ﾊﾞﾝ、5周目,,1分05秒ｲﾁﾆｨｻﾝ\n\ntwo lines\n"));
    }

    void recording_file_that_cannot_be_opened()
    {
        QTemporaryDir dir;
        RecordingEngine engine;
        // A folder cannot be opened as the record file, so a message comes back, yet speaking
        // still succeeds and keeps the text in memory.
        const QString why = engine.appendTo(dir.path()); // a folder
        QVERIFY(why.startsWith(QStringLiteral("アナウンスの記録ファイルを開けません")));
        QVERIFY(engine.speak(QStringLiteral("A")));
        QCOMPARE(engine.texts(), QStringList{"A"});
    }
};

// Timers and QTRY waits need a QCoreApplication, but no GUI.
QTEST_GUILESS_MAIN(TestSpeechOutput)
#include "tst_speechoutput.moc"
