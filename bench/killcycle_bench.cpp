// The PC loses power again and again while cars pass: the program timing
// without a screen on a decoder pty, SIGKILLed at random moments (300 times
// unless told otherwise), started again on the same folder each time. Then
// one clean run, and the day is compared with a fresh replay of its journal.
// Prints what was sent, journalled, stored, healed, stored twice and stored
// at a time never sent, and the rows that differ from the replay.
//
//   killcycle_bench [kills]
#include "datafolder.h"
#include "live/decoderjournal.h"
#include "live/journaltimeline.h"
#include "ptypair.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kCars = 12;

// Car i is transponder 3000001 + i, so the twelve cars are 3000001 to 3000012.
QByteArray car(int i)
{
    return QByteArray::number(3000001 + i);
}

// Sleeping 2 ms between slices keeps the wait from spinning a core that the program under test
// needs.
void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// Starts the program and waits for its clock command; false when it never came.
bool startProgram(QProcess &p, const QString &dir, Pty &decoder)
{
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(KYTE_BIN),
            {QStringLiteral("--headless"), QStringLiteral("--data-dir"), dir, QStringLiteral("--port"), decoder.path});
    if (!p.waitForStarted())
        return false;
    QByteArray heard;
    QElapsedTimer waited;
    waited.start();
    // Output is accumulated across reads, so a ",0,9," split between two reads is still found; the
    // wait gives up after 30 s or once the process stops running.
    while (!(heard += decoder.readAvailable()).contains(",0,9,")) {
        if (waited.elapsed() > 30000 || p.state() != QProcess::Running)
            return false;
        pump(5);
    }
    return true;
}

int healedIn(const QByteArray &said)
{
    // Every match in the program's standard error adds its number, so two messages of 3 and 5 give
    // 8.
    static const QRegularExpression re(QStringLiteral("保存されていなかった通過 (\\d+) 件"));
    int n = 0;
    for (auto m = re.globalMatch(QString::fromUtf8(said)); m.hasNext();)
        n += m.next().captured(1).toInt();
    return n;
}

QSet<QString> asSet(const QStringList &rows)
{
    // Duplicate rows collapse here; the doubled count printed later is the list size minus this
    // set's size.
    return QSet<QString>(rows.cbegin(), rows.cend());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int kills = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    QTemporaryDir dir, fresh;
    QList<RiderRow> riders;
    // Every fourth car (i = 3, 7, 11) gets an empty last field; the others get i + 1.
    for (int i = 0; i < kCars; ++i)
        riders.append({QString::fromLatin1(car(i)), QStringLiteral("R%1").arg(i), QStringLiteral("ｱ"),
                       i % 4 == 3 ? QString() : QString::number(i + 1)});
    Settings s;
    s.Pay = 1;
    s.PeriodTime = 30;
    s.Maxt = QStringLiteral("20");
    for (const QTemporaryDir *d : {&dir, &fresh}) {
        registerRiders(d->path(), riders);
        SettingsFile::save(s, d->path() + QStringLiteral("/Lapdesk.ini"));
    }

    Pty decoder; // held across runs: the line outlives every program
    QRandomGenerator rng(20261213);
    QHash<QString, QSet<qint64>> sentTimes;
    QList<double> next;
    // Each car's first passing lands between 36000 and 36008 s.
    for (int i = 0; i < kCars; ++i)
        next << 36000 + rng.bounded(8.0);
    int sent = 0, healed = 0, failedStarts = 0;
    QElapsedTimer total;
    total.start();
    // Cycles 0 to kills-1 end in SIGKILL and the last ends cleanly; a failed start still uses up
    // its cycle, so a failure on the last one leaves no clean run.
    for (int cycle = 0; cycle <= kills; ++cycle) {
        QProcess p;
        if (!startProgram(p, dir.path(), decoder)) {
            ++failedStarts;
            p.kill();
            p.waitForFinished();
            continue;
        }
        const bool last = cycle == kills;
        QElapsedTimer running;
        running.start();
        // A killed run lives 30 to 1229 ms; the last one gets 1500 ms of traffic, one more second
        // to settle, then SIGTERM.
        const qint64 killAt = last ? 1500 : 30 + rng.bounded(1200);
        while (running.elapsed() < killAt) {
            QByteArray burst;
            for (int n = 1 + rng.bounded(3); n > 0; --n) {
                // The car with the earliest next time is sent first, so times rise across cars on
                // the line; with next times 36002.1 and 36001.4, the second car goes first and
                // then moves 8 to 14 s on.
                const qsizetype c = std::min_element(next.cbegin(), next.cend()) - next.cbegin();
                burst += decoderLine(car(int(c)), next[c], quint32(sent + 1));
                // Sent times are kept in milliseconds per transponder, so 36001.4 s is stored as
                // 36001400, the form later compared with ptimev.
                sentTimes[QString::fromLatin1(car(int(c)))].insert(qRound64(next[c] * 1000));
                next[c] += 8 + rng.bounded(6.0);
                ++sent;
            }
            decoder.send(burst);
            pump(rng.bounded(40));
        }
        if (last) {
            pump(1000);
            ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        } else {
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        }
        p.waitForFinished(30000);
        healed += healedIn(p.readAllStandardError());
        // Whatever the dead program wrote to the decoder is discarded, so the next start waits
        // only for the new program's clock command.
        decoder.readAvailable();
        if (cycle % 25 == 0)
            std::fprintf(stderr, "%d kills, %d sent, %.0f s\n", cycle, sent, total.elapsed() / 1000.0);
    }

    const QString journal =
        DecoderJournal::folderIn(dir.path()) + u'/' + DecoderJournal::fileName(QDate::currentDate());
    const JournalTimeline timeline = JournalTimeline::read(journal);
    QSet<QString> journalled;
    for (const auto &j : timeline.passings)
        journalled.insert(j.passing.tpid + u'|' + QString::number(j.passing.ms));

    const QString day =
        QStringLiteral("select tpid || '|' || ptimev from practice2 where pdate=date('now','localtime')");
    const QStringList storedRows = peekRows(dir.path(), day);
    const QSet<QString> stored = asSet(storedRows);
    int misTimed = 0;
    for (const QString &row : stored) {
        const QStringList v = row.split(u'|');
        // A stored row counts as mis-timed when its time is not among those sent for that
        // transponder.
        misTimed += !sentTimes.value(v[0]).contains(v[1].toLongLong());
    }
    int lost = 0;
    for (const QString &j : journalled) {
        const QString tpid = j.section(u'|', 0, 0);
        // Only passings of registered cars are expected in the table, so a journalled passing of
        // any other transponder is not counted as lost.
        const bool stores = riders.end() != std::find_if(riders.begin(), riders.end(),
                                                         [&tpid](const RiderRow &r) { return r.tpid == tpid; });
        lost += stores && !stored.contains(j);
    }

    QProcess replay;
    replay.start(QStringLiteral(KYTE_BIN),
                 {QStringLiteral("--data-dir"), fresh.path(), QStringLiteral("--replay"), journal});
    replay.waitForFinished(600000);
    int differences = 0;
    for (const QString &sql :
         {QStringLiteral("select * from practice2 order by uc"), QStringLiteral("select * from sanka order by tpid")}) {
        const QStringList a = peekRows(dir.path(), sql);
        const QStringList b = peekRows(fresh.path(), sql);
        // Rows are compared in order, and value() gives an empty string past the end, so each
        // extra row on either side counts as one difference.
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
            differences += a.value(i) != b.value(i);
    }

    std::printf("kills %d (starts that failed %d) in %.0f s\n", kills, failedStarts, total.elapsed() / 1000.0);
    std::printf("sent %d  journalled %lld  stored %lld  healed %d  doubled %lld  mis-timed %d\n", sent,
                qlonglong(journalled.size()), qlonglong(stored.size()), healed,
                qlonglong(storedRows.size() - stored.size()), misTimed);
    std::printf("lost (journalled, not stored) %d  rows differing from a fresh replay %d (replay exit %d)\n", lost,
                differences, replay.exitCode());
    // The exit code is 0 only when nothing journalled was lost and the day matches the fresh
    // replay row for row.
    return lost == 0 && differences == 0 ? 0 : 1;
}
