#include "live/replay.h"

#include "announce/recordingengine.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "live/decoderjournal.h"
#include "live/journaltimeline.h"
#include "settings/datadir.h"
#include "settings/settings.h"
#include "timing/timingsession.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Bytes handed over per receive event: what the port delivers in a burst.
constexpr qint64 kChunk = 4096;
// A line of progress every so many passings: a sign of life for whoever waits.
constexpr int kProgressEvery = 200;

struct Counts {
    int passings = 0;     // through the passing processor
    int stored = 0;       // rows written
    int unregistered = 0; // a transponder nobody owns, registered as seen
    int notCounted = 0;   // not a paying member
    int beforeClock = 0;  // held back: before their connection's clock command
    int dropped = 0;      // lines the filter drops: status lines, short codes
    int retimed = 0;      // stored already, timed again behind a passing the folder lacked
};

// The timing window's receive and processing path without the window: the
// same reader, time base and session the live run has.
class Replayer {
public:
    Replayer(const QSqlDatabase &db, const Settings &settings, RecordingEngine &said, QTextStream &err)
        : m_session(db, settings), m_said(said), m_err(err)
    {
        m_session.onPassing = [this](const PassingResult &r) { count(r); };
    }

    void start(const QDate &day) { m_session.start(day); }

    // Every passing of the journal, the ones the day holds already skipped.
    void timeJournal(const JournalTimeline &timeline)
    {
        // Every run counts: the folder may lack the passings of any of them.
        QList<TimingSession::JournalPassing> all = timeline.passings;
        for (TimingSession::JournalPassing &p : all)
            p.mayBeMissing = true;
        int processed = 0;
        const TimingSession::Healed healed =
            m_session.heal(all, [this, &processed](const PassingResult &r, bool recovered) {
                if (recovered) {
                    count(r);
                    ++m_counts.passings;
                } else {
                    ++m_counts.retimed;
                }
                speakAll();
                if (++processed % kProgressEvery == 0)
                    m_err << QCoreApplication::translate("Replay", "リプレイ: 通過 %1 件").arg(processed) << Qt::endl;
            });
        m_journalSkipped =
            int(timeline.passings.size() + timeline.health.duplicates()) - healed.recovered - healed.rederived;
        m_counts.beforeClock += timeline.heldBeforeClock;
        m_counts.dropped += timeline.dropped;
    }

    void receive(const QByteArray &bytes)
    {
        m_reader.receive(bytes);
        drain();
    }
    Counts finish()
    {
        m_counts.beforeClock += m_reader.heldPassings();
        m_session.close();
        return m_counts;
    }
    int skipped() const { return m_session.skipped() + m_journalSkipped; }
    const Counts &counts() const { return m_counts; }

private:
    void count(const PassingResult &r)
    {
        m_counts.stored += r.uc > 0;
        m_counts.unregistered += r.kind == PassingResult::Kind::Unregistered;
        m_counts.notCounted += r.kind == PassingResult::Kind::NotCounted;
    }

    void speakAll()
    {
        AnnouncementQueue &queue = m_session.announcements();
        while (!queue.isEmpty()) {
            if (!m_said.speak(queue.takeFirst()))
                throw std::runtime_error(QCoreApplication::translate("Replay", "アナウンスを書き出せません: %1")
                                             .arg(m_said.lastError())
                                             .toStdString());
        }
        queue.clearSoundRequests();
    }

    void drain()
    {
        // Each tick ends at a dropped record; tick until the queue is empty.
        RecordQueue &records = m_reader.records();
        while (!records.isEmpty()) {
            const qsizetype before = records.size();
            const int skippedBefore = m_session.skipped();
            const int n = m_session.ambdataset(m_reader, m_timeBase);
            m_counts.dropped += int(before - records.size()) - n - (m_session.skipped() - skippedBefore);
            speakAll();
            for (int i = 0; i < n; ++i) {
                if (++m_counts.passings % kProgressEvery == 0)
                    m_err << QCoreApplication::translate("Replay", "リプレイ: 通過 %1 件").arg(m_counts.passings)
                          << Qt::endl;
            }
        }
    }

    TimingSession m_session;
    RecordReader m_reader;
    TimeBase m_timeBase;
    Counts m_counts;
    int m_journalSkipped = 0; // journal passings the day held, or held twice
    RecordingEngine &m_said;
    QTextStream &m_err;
};

// A raw capture: the bytes as the decoder sent them, on today's date; with no
// port there is no clock command, so the first record sets the time base.
void replayCapture(QFile &in, Replayer &r, const QDate &today)
{
    r.start(today);
    while (!in.atEnd())
        r.receive(in.read(kChunk));
}

// A decoder journal: its day's passings as the live run queued them. What
// the folder holds of that day already stays; what it lacks is timed in its
// place, as live timing would have timed it.
void replayJournal(QFile &in, Replayer &r, QTextStream &err)
{
    const JournalTimeline timeline = JournalTimeline::read(in);
    if (!timeline.error.isEmpty())
        throw std::runtime_error(timeline.error.toStdString());
    r.start(timeline.day);
    r.timeJournal(timeline);
    for (const QByteArray &at : timeline.cappedAt)
        err << "kyte-practice: "
            << QCoreApplication::translate(
                   "Replay", "デコーダー記録は %1 に1日の上限に達しています。それ以後の通過は記録にありません。")
                   .arg(QString::fromLatin1(at))
            << Qt::endl;
    if (timeline.damaged)
        err << "kyte-practice: "
            << QCoreApplication::translate("Replay",
                                           "デコーダー記録の途中から先が読めません (書きかけで終わっています)。"
                                           "読めたところまでを計測しました。")
            << Qt::endl;
}

} // namespace

int runReplay(const QString &dataDir, const QString &capture, const QString &announceTo, const Clock &clock,
              QTextStream &err)
{
    QFile in(capture);
    if (!in.open(QIODevice::ReadOnly)) {
        err << "kyte-practice: "
            << QCoreApplication::translate("Replay", "デコーダーの記録 %1 を読めません: %2")
                   .arg(capture, in.errorString())
            << Qt::endl;
        return 2;
    }
    RecordingEngine said;
    if (!announceTo.isEmpty()) {
        QFile out(announceTo);
        QString why;
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            why = out.errorString();
        out.close();
        if (why.isEmpty())
            why = said.appendTo(announceTo);
        if (!why.isEmpty()) {
            err << "kyte-practice: "
                << QCoreApplication::translate("Replay", "アナウンスの書き出し先 %1 に書けません: %2")
                       .arg(announceTo, why)
                << Qt::endl;
            return 2;
        }
    }

    QStringList problems;
    const Settings settings = SettingsFile::load(DataDir::settingsPath(dataDir), &problems);
    for (const QString &p : std::as_const(problems))
        err << "kyte-practice: " << p << Qt::endl;
    const bool isJournal = JournalReader::isJournal(in.peek(64));
    Counts counts;
    int skipped = 0;
    int passings = 0;
    try {
        const DatabaseConnection connection(dataDir);
        Replayer r(connection.db(), settings, said, err);
        try {
            if (isJournal)
                replayJournal(in, r, err);
            else
                replayCapture(in, r, clock.today());
        } catch (...) {
            passings = r.counts().passings;
            throw;
        }
        skipped = r.skipped();
        counts = r.finish();
    } catch (const std::runtime_error &e) { // DbError too
        if (passings == 0)
            err << "kyte-practice: " << QCoreApplication::translate("Replay", "リプレイを始められませんでした。")
                << '\n';
        else
            err << "kyte-practice: "
                << QCoreApplication::translate("Replay",
                                               "リプレイは通過 %1 件で止まりました。それまでの保存分は残っています。")
                       .arg(passings)
                << '\n';
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    err << QCoreApplication::translate("Replay", "リプレイ完了: 通過 %1 件、保存 %2 件、保存済みのため省略 %3 件。"
                                                 "計測しなかった通過: 未登録 %4 件、会員以外 %5 件、時計設定前 %6 件。"
                                                 "読み捨てた行 %7 件 (状態行など)。日次保存しました。")
               .arg(counts.passings)
               .arg(counts.stored)
               .arg(skipped)
               .arg(counts.unregistered)
               .arg(counts.notCounted)
               .arg(counts.beforeClock)
               .arg(counts.dropped)
        << Qt::endl;
    if (counts.retimed > 0)
        err << QCoreApplication::translate("Replay", "保存済みの通過 %1 件は、取り戻した通過の後ろで計測し直しました。")
                   .arg(counts.retimed)
            << Qt::endl;
    return 0;
}
