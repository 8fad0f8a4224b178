/*
 * Runs a timing day without a window and reports it as lines on err, each prefixed with the
 * program name. It takes the data folder's lock and loads the settings. It can also start the
 * simulated decoder and point the port at it. It then starts a RunningDay and says its state. From
 * then on the signals of the link, controller and journal, and a once-a-second bad-input poll, are
 * turned into lines. This goes on until a termination signal closes the day, saves the settings
 * and quits the event loop; failures before the loop return 1.
 */
#include "app/headlesstiming.h"

#include "app/translation.h"

#include "admin/databasebackup.h"
#include "app/signalwatcher.h"
#include "common/clock.h"
#include "db/sql.h"
#include "health/badinputlog.h"
#include "live/decoderjournal.h"
#include "live/decoderlink.h"
#include "live/runningday.h"
#include "live/simulation.h"
#include "live/timingcontroller.h"
#include "settings/datadir.h"
#include "settings/datadirlock.h"
#include "settings/language.h"
#include "settings/settings.h"
#include "sim/ptydecoder.h"
#include "web/webview.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

QString portState(DecoderLink &link)
{
    // Open: the device. Closed: the link's last reason, or its last error when there is no reason,
    // shown in parentheses only when non-empty.
    if (link.isOpen())
        return CommandLine::tr("デコーダー: 接続中 %1").arg(link.deviceName());
    const QString reason = (link.lastReason().isEmpty() ? link.lastError() : link.lastReason()).trimmed();
    return CommandLine::tr("デコーダー: 未接続 %1%2。接続されると自動的に開きます。")
        .arg(link.deviceName(), reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason));
}

} // namespace

int runHeadlessTiming(const QString &dataDir, TimingOptions options, bool simulate, QTextStream &err)
{
    const auto say = [&err](const QString &line) { err << "kyte-practice: " << line << Qt::endl; };
    DataDirLock lock;
    // This local holds the lock for the whole run; a folder that is already locked ends the run
    // with 1.
    if (const QString why = lock.acquire(dataDir); !why.isEmpty()) {
        say(why);
        return 1;
    }
    DatabaseBackup::removeLeftovers(dataDir);
    bool newFolder = false;
    QStringList problems;
    // Problems reading the settings are said, but they do not stop the run.
    Settings settings = Language::folderSettings(dataDir, QLocale::system(), &newFolder, &problems);
    for (const QString &p : problems)
        say(p);
    std::unique_ptr<PtyDecoder> simulator;
    if (simulate) {
        // Demo announcements are set only in a folder just created, so existing settings stay as
        // they were.
        if (newFolder)
            demoAnnouncements(settings);
        QString why;
        simulator = startSimulation(dataDir, &why);
        if (!simulator) {
            say(CommandLine::tr("模擬デコーダーを起動できません: %1").arg(why));
            return 1;
        }
        // The simulator's device replaces any --port given.
        options.portDevice = simulator->devicePath();
        say(CommandLine::tr("模擬デコーダー %1").arg(options.portDevice));
    }

    SystemClock clock;
    RunningDay day(settings, dataDir, clock, std::move(options));
    // A database that cannot be prepared ends the run before the event loop starts.
    try {
        day.start();
    } catch (const DbError &e) {
        say(CommandLine::tr("データベースを準備できませんでした: %1").arg(e.message()));
        return 1;
    }
    say(CommandLine::tr("計測中 (画面なし) %1").arg(day.controller().today().toString(Qt::ISODate)));
    say(portState(day.link()));
    if (day.web().isOn())
        say(CommandLine::tr("ライブ表示: %1").arg(day.web().addresses().join(QStringLiteral("  "))));
    else if (!day.webProblem().isEmpty())
        say(day.webProblem());
    if (!day.journal().lastError().isEmpty())
        say(day.journal().lastError());
    if (const QString report = day.controller().startReport().text(); !report.isEmpty()) {
        for (const QString &line : report.split(u'\n'))
            say(line);
    }

    DecoderLink *link = &day.link();
    // The handlers capture say by reference and use day as their context, so they are dropped
    // along with day before say goes out of scope.
    QObject::connect(link, &DecoderLink::portLost, &day, [&say, link] { say(portState(*link)); });
    QObject::connect(link, &DecoderLink::portReopened, &day, [&say, link] { say(portState(*link)); });
    TimingController *c = &day.controller();
    QObject::connect(c, &TimingController::storageFailed, &day, [&say](const QString &message) {
        say(CommandLine::tr("計測データを保存できません。通過記録は保持され、自動的に再試行します: %1").arg(message));
    });
    QObject::connect(c, &TimingController::storageRecovered, &day,
                     [&say] { say(CommandLine::tr("計測データの保存を再開しました。")); });
    QObject::connect(c, &TimingController::dayChanged, &day, [&say, c] {
        say(CommandLine::tr("日付が変わりました: %1").arg(c->today().toString(Qt::ISODate)));
    });
    QObject::connect(
        c, &TimingController::transponderTurnedWeak, &day, [&say](const QString &tpid, const QString &reason) {
            say(CommandLine::tr("トランスポンダー %1 の電波が弱くなっています (%2)。取り付けと電池を確認して"
                                "ください。")
                    .arg(tpid, reason));
        });
    const auto sayDayCopy = [&say](const RunningDay::DayCopy &copy) {
        say(copy.error.isEmpty() ? CommandLine::tr("日次バックアップを作りました: %1").arg(copy.path)
                                 : CommandLine::tr("日次バックアップを作れませんでした: %1").arg(copy.error));
    };
    QObject::connect(&day, &RunningDay::dayCopied, &day, sayDayCopy);
    QObject::connect(&day.journal(), &DecoderJournal::failed, &day, say);
    QObject::connect(&day.journal(), &DecoderJournal::capReached, &day, [&say](const QString &path) {
        say(CommandLine::tr("デコーダー記録 %1 が1日の上限に達したため、本日はこれ以上記録しません"
                            "（計測は続いています）。")
                .arg(path));
    });

    // Bad input from the decoder line, at most one line a second: the
    // service's log says what the health page counts.
    BadInputLog badInput(c->decoderHealth());
    QTimer badInputTimer;
    // next() gives an empty line when there is nothing new, so at most one line is said each
    // second.
    QObject::connect(&badInputTimer, &QTimer::timeout, &day, [&] {
        if (const QString line = badInput.next(); !line.isEmpty())
            say(line);
    });
    badInputTimer.start(1000);

    int exitCode = 0;
    bool closing = false;
    SignalWatcher signals;
    QObject::connect(&signals, &SignalWatcher::terminationRequested, &day, [&] {
        // A second signal while closing (systemd, then the terminal) changes nothing.
        if (std::exchange(closing, true))
            return;
        try {
            // A failed close still lets the settings be saved. Either failure makes the exit code
            // 1, and the loop is quit afterwards.
            day.close();
            say(CommandLine::tr("当日のデータを保存しました。"));
            if (const std::optional<RunningDay::DayCopy> copy = day.finishDayCopy())
                sayDayCopy(*copy);
        } catch (const DbError &e) {
            say(CommandLine::tr("当日のデータを保存できませんでした: %1").arg(e.message()));
            exitCode = 1;
        }
        if (const QString why = SettingsFile::save(settings, DataDir::settingsPath(dataDir), true); !why.isEmpty()) {
            say(CommandLine::tr("設定ファイルを保存できませんでした: %1").arg(why));
            exitCode = 1;
        }
        QCoreApplication::quit();
    });
    // Returns only after the termination handler has quit the loop; exitCode carries its outcome.
    QCoreApplication::exec();
    return exitCode;
}
