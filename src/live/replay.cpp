#include "live/replay.h"

#include "announce/recordingengine.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "decoder/recorddecode.h"
#include "decoder/recordreader.h"
#include "settings/datadir.h"
#include "settings/settings.h"
#include "timing/timingsession.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Bytes handed over per receive event: what the port delivers in a burst.
constexpr qint64 kChunk = 4096;
// A line of progress every so many passings: a sign of life for whoever waits.
constexpr int kProgressEvery = 200;

} // namespace

int runReplay(const QString &dataDir, const QString &capture, const QString &announceTo, const Clock &clock,
              QTextStream &err)
{
    QFile in(capture);
    if (!in.open(QIODevice::ReadOnly)) {
        err << "kyte-practice: デコーダーの記録 " << capture << " を読めません: " << in.errorString() << Qt::endl;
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
            err << "kyte-practice: アナウンスの書き出し先 " << announceTo << " に書けません: " << why << Qt::endl;
            return 2;
        }
    }

    QStringList problems;
    const Settings settings = SettingsFile::load(DataDir::settingsPath(dataDir), &problems);
    for (const QString &p : std::as_const(problems))
        err << "kyte-practice: " << p << Qt::endl;
    int passings = 0;
    int stored = 0;
    int skipped = 0;
    try {
        const DatabaseConnection connection(dataDir);
        TimingSession session(connection.db(), settings);
        session.start(clock.today());
        session.setSkipStored(true);
        session.onPassing = [&stored](const PassingResult &r) { stored += r.uc > 0; };
        RecordReader reader;
        TimeBase timeBase; // no port, so no clock command: the first record sets it
        AnnouncementQueue &queue = session.announcements();

        const auto speakAll = [&] {
            while (!queue.isEmpty()) {
                if (!said.speak(queue.takeFirst()))
                    throw std::runtime_error(("アナウンスを書き出せません: " + said.lastError()).toStdString());
            }
            queue.clearSoundRequests();
        };
        const auto drain = [&] {
            // Each tick ends at a dropped record; tick until the queue is empty.
            while (!reader.records().isEmpty()) {
                const int n = session.ambdataset(reader, timeBase);
                speakAll();
                for (int i = 0; i < n; ++i) {
                    if (++passings % kProgressEvery == 0)
                        err << "リプレイ: 通過 " << passings << " 件" << Qt::endl;
                }
            }
        };
        while (!in.atEnd()) {
            reader.receive(in.read(kChunk));
            drain();
        }
        skipped = session.skipped();
        session.close();
    } catch (const std::runtime_error &e) { // DbError too
        err << "kyte-practice: リプレイは通過 " << passings << " 件で止まりました。それまでの保存分は残っています。\n"
            << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    err << "リプレイ完了: 通過 " << passings << " 件、保存 " << stored << " 件、保存済みのため省略 " << skipped
        << " 件。日次保存しました。" << Qt::endl;
    return 0;
}
