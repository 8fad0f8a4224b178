// Time from speak() to the first audio sample being ready, for a typical lap
// announcement, made afresh and taken from the cache. Prints its figures;
// asserts nothing. Targets: under 600 ms made afresh, under 50 ms cached.
#include "announce/openjtalkengine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct Sample {
    double readyMs = 0; // speak() to audio ready
    double callMs = 0;  // time spent inside speak() itself
    qint64 audioMs = 0;
    bool cached = false;
};

Sample measure(OpenJTalkEngine &engine, const QString &text)
{
    Sample s;
    QEventLoop loop;
    QElapsedTimer clock;
    const auto c = QObject::connect(&engine, &OpenJTalkEngine::audioReady, &loop,
                                    [&](const QString &t, qint64 audioMs, bool cached) {
                                        if (t != text)
                                            return;
                                        s.readyMs = clock.nsecsElapsed() / 1e6;
                                        s.audioMs = audioMs;
                                        s.cached = cached;
                                        loop.quit();
                                    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    clock.start();
    engine.speak(text);
    s.callMs = clock.nsecsElapsed() / 1e6;
    loop.exec();
    QObject::disconnect(c);
    return s;
}

void report(const char *what, std::vector<Sample> v)
{
    std::sort(v.begin(), v.end(), [](const Sample &a, const Sample &b) { return a.readyMs < b.readyMs; });
    double call = 0;
    for (const Sample &s : v)
        call = std::max(call, s.callMs);
    std::printf(
        "%-28s n=%2zu  ready median %7.1f ms  min %7.1f  max %7.1f  | speak() call max %5.2f ms | audio %5.2f s\n",
        what, v.size(), v[v.size() / 2].readyMs, v.front().readyMs, v.back().readyMs, call,
        v[v.size() / 2].audioMs / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    OpenJTalkEngine engine;
    if (const QString problem = engine.setup().problem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
        return 1;
    }
    // Audio is dropped here: what counts is when it is ready.
    engine.setPlaybackEnabled(false);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    measure(engine, QStringLiteral("計測開始")); // start the thread and warm the disk cache

    std::vector<Sample> fresh, cached, shortFresh;
    for (int i = 0; i < runs; ++i) {
        const QString lap = QStringLiteral("ﾀﾅｶ選手,12ﾊﾞﾝ、%1周目,,1分05秒ｲﾁﾆｨｻﾝ").arg(i + 2);
        fresh.push_back(measure(engine, lap));
        cached.push_back(measure(engine, lap));
        shortFresh.push_back(measure(engine, QStringLiteral("%1周目,58秒ｻﾝﾖﾝｺﾞｰ").arg(i + 2)));
    }
    // With playback on, speak() also looks for the audio output on the caller's thread.
    OpenJTalkEngine playing;
    std::vector<Sample> withDevice;
    for (int i = 0; i < runs; ++i)
        withDevice.push_back(measure(playing, QStringLiteral("ﾀﾅｶ選手,12ﾊﾞﾝ、%1周目,,1分05秒ｲﾁﾆｨｻﾝ").arg(i + 2)));

    std::printf("speak to first audio sample ready (Open JTalk)\n");
    report("lap announcement, uncached", fresh);
    report("lap announcement, cached", cached);
    report("short lap text, uncached", shortFresh);
    report("lap, uncached, playback on", withDevice);
    std::printf("targets: uncached < 600 ms, cached < 50 ms\n");
    return 0;
}
