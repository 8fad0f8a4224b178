// How soon a rider hears his lap, and whether the voice keeps up with a busy
// track. Prints its figures; asserts nothing.
//
// 1. First audio after the passing: from the moment the passing processor
//    hands its announcement over to the moment its first audio plays (with no
//    sound device: would play), with Open JTalk, or with Flite when the
//    second argument is "en" (English announcements). "before": each text made
//    whole and taken by the next Timer2 tick, as it used to be; "after": the
//    announcement starts at once and its first phrase is made first, the
//    riders' names and numbers made ahead. Both run interleaved on the same
//    machine at the same time, so its load falls on both alike.
// 2. Backlog: 30 cars on 12 s laps for 10 simulated minutes, each lap said
//    for 5.7 s (7.2 s with a best, 3 % of the laps). "before": every text
//    handed to the voice at once, as it used to be; "after": the speech
//    output with SpeechMaxLag 10 s.
#include "announce/announcementqueue.h"
#include "announce/composition.h"
#include "announce/openjtalkengine.h"
#include "announce/soundplayer.h"
#include "announce/speechengines.h"
#include "announce/speechoutput.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

const QStringList kNames{
    QStringLiteral("ﾀﾅｶ"),   QStringLiteral("ｽｽﾞｷ"),  QStringLiteral("ｻﾄｳ"),   QStringLiteral("ﾀｶﾊｼ"),
    QStringLiteral("ﾜﾀﾅﾍﾞ"), QStringLiteral("ｲﾄｳ"),   QStringLiteral("ﾔﾏﾓﾄ"),  QStringLiteral("ﾅｶﾑﾗ"),
    QStringLiteral("ｺﾊﾞﾔｼ"), QStringLiteral("ｶﾄｳ"),   QStringLiteral("ﾖｼﾀﾞ"),  QStringLiteral("ﾔﾏﾀﾞ"),
    QStringLiteral("ｻｻｷ"),   QStringLiteral("ﾔﾏｸﾞﾁ"), QStringLiteral("ﾏﾂﾓﾄ"),  QStringLiteral("ｲﾉｳｴ"),
    QStringLiteral("ｷﾑﾗ"),   QStringLiteral("ﾊﾔｼ"),   QStringLiteral("ｼﾐｽﾞ"),  QStringLiteral("ﾔﾏｻﾞｷ"),
    QStringLiteral("ﾓﾘ"),    QStringLiteral("ｱﾍﾞ"),   QStringLiteral("ｲｹﾀﾞ"),  QStringLiteral("ﾊｼﾓﾄ"),
    QStringLiteral("ﾔﾏｼﾀ"),  QStringLiteral("ｲｼｶﾜ"),  QStringLiteral("ﾅｶｼﾞﾏ"), QStringLiteral("ﾏｴﾀﾞ"),
    QStringLiteral("ﾌｼﾞﾀ"),  QStringLiteral("ｵｶﾞﾜ")};
const QStringList kEnglishNames{
    QStringLiteral("Tanaka"),    QStringLiteral("Suzuki"),    QStringLiteral("Sato"),      QStringLiteral("Takahashi"),
    QStringLiteral("Watanabe"),  QStringLiteral("Ito"),       QStringLiteral("Yamamoto"),  QStringLiteral("Nakamura"),
    QStringLiteral("Kobayashi"), QStringLiteral("Kato"),      QStringLiteral("Yoshida"),   QStringLiteral("Yamada"),
    QStringLiteral("Sasaki"),    QStringLiteral("Yamaguchi"), QStringLiteral("Matsumoto"), QStringLiteral("Inoue"),
    QStringLiteral("Kimura"),    QStringLiteral("Hayashi"),   QStringLiteral("Shimizu"),   QStringLiteral("Yamazaki"),
    QStringLiteral("Mori"),      QStringLiteral("Abe"),       QStringLiteral("Ikeda"),     QStringLiteral("Hashimoto"),
    QStringLiteral("Yamashita"), QStringLiteral("Ishikawa"),  QStringLiteral("Nakajima"),  QStringLiteral("Maeda"),
    QStringLiteral("Fujita"),    QStringLiteral("Ogawa")};
SpokenLanguage g_language = SpokenLanguage::Japanese;

const QStringList kDigits{QStringLiteral("ｾﾞﾛ"), QStringLiteral("ｲﾁ"),  QStringLiteral("ﾆｨ"), QStringLiteral("ｻﾝ"),
                          QStringLiteral("ﾖﾝ"),  QStringLiteral("ｺﾞｰ"), QStringLiteral("ﾛｸ"), QStringLiteral("ﾅﾅ"),
                          QStringLiteral("ﾊﾁ"),  QStringLiteral("ｷｭｳ")};

Settings announceSettings()
{
    Settings s;
    s.Name = 1;
    s.Num = 1;
    s.Syuu = 1;
    s.ALap = 1;
    return s;
}

// What compose() says for rider i at lap k: name, number, lap, lap time.
QString lapText(int rider, int lap, QRandomGenerator &random)
{
    const int ms = 11000 + random.bounded(2000);
    if (g_language == SpokenLanguage::English) {
        AnnouncedPassing p;
        p.status = LapStatus::Ok;
        p.lap = lap;
        p.lapText = QStringLiteral("      %1.%2").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
        p.englishName = kEnglishNames.at(rider);
        p.number = QString::number(rider + 1);
        return compose(p, announceSettings(), 1, true, SpokenLanguage::English).text;
    }
    QString decimals;
    for (int d = 100; d > 0; d /= 10)
        decimals += kDigits.at((ms % 1000) / d % 10);
    return QStringLiteral("%1選手,%2ﾊﾞﾝ、%3周目,,%4秒%5")
        .arg(kNames.at(rider))
        .arg(rider + 1)
        .arg(lap)
        .arg(ms / 1000)
        .arg(decimals);
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// One way of speaking, with its own engine, queue and Timer2.
struct Voice {
    explicit Voice(bool after) : settings(announceSettings()), players([] { return std::unique_ptr<SoundPlayer>(); })
    {
        engine->setPlaybackEnabled(false);
        engine->setFirstPhraseFirst(after);
        timer2.setInterval(250);
        output.setStartAtOnce(after);
        QObject::connect(&output, &SpeechOutput::announcementStarted, &output,
                         [this](const QString &, qint64 lag, bool) { lastLag = lag; });
        timer2.start();
    }

    // Handed over at a random moment of Timer2's rhythm; ms until it plays.
    std::optional<double> firstAudio(const QString &text)
    {
        lastLag.reset();
        QEventLoop wait;
        QTimer::singleShot(QRandomGenerator::global()->bounded(250), &wait, &QEventLoop::quit);
        wait.exec();
        // Until the whole text is made, so the next one starts alone.
        bool done = false;
        const auto c = QObject::connect(engine.get(), &PhraseSpeechEngine::finished, engine.get(),
                                        [&](const QString &t) { done = done || t == text; });
        queue.append(text);
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(c);
        return lastLag ? std::optional<double>(double(*lastLag)) : std::nullopt;
    }

    Settings settings;
    std::unique_ptr<PhraseSpeechEngine> engine = makeSpeechEngine(g_language);
    SoundPlayers players;
    AnnouncementQueue queue;
    QTimer timer2;
    SpeechOutput output{queue, *engine, players, settings, nullptr, &timer2};
    std::optional<qint64> lastLag;
};

void firstAudio(int runs)
{
    Voice before(false);
    Voice after(true);
    QStringList phrases;
    for (int i = 0; i < kNames.size(); ++i)
        phrases << (g_language == SpokenLanguage::English
                        ? englishOpeningPhrases(kEnglishNames.at(i), QString::number(i + 1))
                        : openingPhrases(kNames.at(i), QString::number(i + 1), after.settings));
    QEventLoop warmed;
    QObject::connect(after.engine.get(), &PhraseSpeechEngine::warmed, &warmed, &QEventLoop::quit);
    QElapsedTimer warming;
    warming.start();
    after.engine->warm(phrases);
    warmed.exec();
    std::printf("made ahead: %lld phrases of %lld riders in %.1f s\n", qlonglong(phrases.size()),
                qlonglong(kNames.size()), warming.elapsed() / 1000.0);

    QRandomGenerator random(7);
    std::vector<double> b, a, cold;
    for (int i = 0; i < runs; ++i) {
        const QString text = lapText(i % kNames.size(), 2 + i, random);
        // Alternating which goes first, so neither always follows the other.
        for (int side = 0; side < 2; ++side) {
            const bool doAfter = (side == 0) == (i % 2 == 0);
            if (const auto ms = (doAfter ? after : before).firstAudio(text))
                (doAfter ? a : b).push_back(*ms);
        }
        // A number nobody was made ahead for, names off: its first phrase is made now.
        QString unknown = lapText(0, 2 + i, random);
        unknown = unknown.mid(unknown.indexOf(u',') + 1)
                      .replace(QRegularExpression(QStringLiteral("^( number )?[0-9]+")),
                               g_language == SpokenLanguage::English ? QStringLiteral("number %1").arg(200 + i)
                                                                     : QString::number(200 + i));
        if (const auto ms = after.firstAudio(unknown))
            cold.push_back(*ms);
    }
    std::printf("first audio after the passing (lap announcement, %d passings each; without a sound device\n"
                "this is when its first samples are ready to go to the sound system)\n",
                runs);
    std::printf("  before  median %6.0f ms   p95 %6.0f ms   (n=%zu)\n", percentile(b, 0.5), percentile(b, 0.95),
                b.size());
    std::printf("  after   median %6.0f ms   p95 %6.0f ms   (n=%zu)\n", percentile(a, 0.5), percentile(a, 0.95),
                a.size());
    std::printf("  after, first phrase not made ahead (a number first heard today)\n");
    std::printf("          median %6.0f ms   p95 %6.0f ms   (n=%zu)\n", percentile(cold, 0.5), percentile(cold, 0.95),
                cold.size());
    std::printf("  goal    median ≤ 150 ms, p95 ≤ 250 ms\n");
}

// A voice on simulated time: each text plays for its length, one after another.
class SimulatedVoice : public SpeechEngine {
public:
    explicit SimulatedVoice(qint64 &now) : m_now(now) {}
    bool speak(const QString &text) override
    {
        m_waiting.append({take(), text.contains(QStringLiteral("ﾍﾞｽﾄ")) ? 7200 : 5700});
        startNext();
        return true;
    }
    void stopAndClear() override {}
    void reset() override {}

    // Plays until `until`; after every text that ends, `ended` is called.
    void runUntil(qint64 until, const std::function<void()> &ended)
    {
        while (m_playing && m_endsAt <= until) {
            m_now = m_endsAt;
            report(std::exchange(m_playing, 0), Progress::Ended);
            startNext();
            ended();
        }
        m_now = until;
    }
    qsizetype waiting() const { return m_waiting.size(); }

private:
    void startNext()
    {
        if (m_playing || m_waiting.isEmpty())
            return;
        const auto [n, ms] = m_waiting.takeFirst();
        m_playing = n;
        m_endsAt = m_now + ms;
        report(n, Progress::Started);
    }

    qint64 &m_now;
    QList<std::pair<quint64, qint64>> m_waiting;
    quint64 m_playing = 0;
    qint64 m_endsAt = 0;
};

struct Passing {
    qint64 at;
    int rider;
    bool best;
};

QList<Passing> track(int cars, qint64 lapMs, qint64 untilMs)
{
    QRandomGenerator random(11);
    QList<Passing> passings;
    for (int c = 0; c < cars; ++c) {
        qint64 t = random.bounded(int(lapMs));
        while (t < untilMs) {
            passings.append({t, c, random.bounded(100) < 3});
            t += lapMs - 500 + random.bounded(1000);
        }
    }
    std::sort(passings.begin(), passings.end(), [](const Passing &x, const Passing &y) { return x.at < y.at; });
    return passings;
}

void backlog()
{
    constexpr qint64 kMinute = 60000;
    const QList<Passing> passings = track(30, 12000, 10 * kMinute);
    std::printf("\nbacklog: 30 cars, 12 s laps, 10 simulated minutes (%lld passings, %lld bests)\n",
                qlonglong(passings.size()),
                qlonglong(std::count_if(passings.begin(), passings.end(), [](const Passing &p) { return p.best; })));

    // Before: every text handed over at once.
    std::vector<qsizetype> beforeWaiting;
    std::vector<qint64> beforeLag;
    {
        qint64 now = 0;
        SimulatedVoice voice(now);
        QList<qint64> passedAt;
        qsizetype heard = 0;
        voice.setProgressListener([&](quint64 n, SpeechEngine::Progress p) {
            if (p == SpeechEngine::Progress::Started)
                beforeLag.push_back(now - passedAt.at(qsizetype(n - 1)));
            else
                ++heard;
        });
        qsizetype next = 0;
        for (int minute = 1; minute <= 10; ++minute) {
            while (next < passings.size() && passings.at(next).at < minute * kMinute) {
                voice.runUntil(passings.at(next).at, [] {});
                passedAt.append(now);
                voice.speak(passings.at(next).best ? QStringLiteral("ﾍﾞｽﾄ") : QStringLiteral("lap"));
                ++next;
            }
            voice.runUntil(minute * kMinute, [] {});
            beforeWaiting.push_back(voice.waiting());
        }
    }

    // After: the speech output, SpeechMaxLag 10 s.
    std::vector<qsizetype> afterWaiting;
    std::vector<qint64> afterLag;
    qint64 bestsHeard = 0, worstBestLag = 0, worstPlainLag = 0;
    int dropped = 0;
    {
        qint64 now = 0;
        SimulatedVoice voice(now);
        Settings settings;
        settings.SpeechMaxLag = 10;
        SoundPlayers players([] { return std::unique_ptr<SoundPlayer>(); });
        AnnouncementQueue queue([&now] { return now; });
        SpeechOutput output(queue, voice, players, settings, nullptr, nullptr);
        output.setStartAtOnce(false); // ticked by hand below
        QObject::connect(&output, &SpeechOutput::announcementStarted, [&](const QString &, qint64 lag, bool best) {
            afterLag.push_back(lag);
            if (best) {
                ++bestsHeard;
                worstBestLag = std::max(worstBestLag, lag);
            } else {
                worstPlainLag = std::max(worstPlainLag, lag);
            }
        });
        const auto tick = [&] { output.Timer2Timer(); };
        qsizetype next = 0;
        for (int minute = 1; minute <= 10; ++minute) {
            while (next < passings.size() && passings.at(next).at < minute * kMinute) {
                voice.runUntil(passings.at(next).at, tick);
                Announcement a;
                a.best = passings.at(next).best;
                a.text = a.best ? QStringLiteral("ﾍﾞｽﾄ") : QStringLiteral("lap");
                queue.append(a);
                tick();
                ++next;
            }
            voice.runUntil(minute * kMinute, tick);
            tick();
            afterWaiting.push_back(queue.size());
        }
        dropped = output.droppedCount();
    }

    std::printf("  waiting announcements at the end of each minute\n  minute ");
    for (int m = 1; m <= 10; ++m)
        std::printf("%6d", m);
    std::printf("\n  before ");
    for (qsizetype w : beforeWaiting)
        std::printf("%6lld", qlonglong(w));
    std::printf("\n  after  ");
    for (qsizetype w : afterWaiting)
        std::printf("%6lld", qlonglong(w));
    const auto worst = [](const std::vector<qint64> &v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    };
    std::printf("\n  before: %zu said, the last of them %.0f s after its passing (worst %.0f s)\n", beforeLag.size(),
                beforeLag.empty() ? 0.0 : beforeLag.back() / 1000.0, worst(beforeLag) / 1000.0);
    std::printf("  after:  %zu said, %d dropped as too late; plain laps said at most %.1f s after their passing\n",
                afterLag.size(), dropped, worstPlainLag / 1000.0);
    const qint64 bests = std::count_if(passings.begin(), passings.end(), [](const Passing &p) { return p.best; });
    std::printf("  after:  bests said %lld of %lld (the rest still waiting: %lld), worst %.1f s after the passing\n",
                bestsHeard, qlonglong(bests), qlonglong(bests - bestsHeard), worstBestLag / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[2], "en") == 0)
        g_language = SpokenLanguage::English;
    if (const QString problem = OpenJTalkSetup{}.problem();
        g_language == SpokenLanguage::Japanese && !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    firstAudio(runs);
    if (g_language == SpokenLanguage::Japanese)
        backlog(); // simulated time: the same for either voice
    return 0;
}
