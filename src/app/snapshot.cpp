/*
 * Draws one page of the timing window into a PNG without a screen. runSnapshot checks the size,
 * page and output, then copies the database and the day's decoder journal into a temporary folder.
 * It opens the window on that copy, with NoDialogs answering any modal dialog, grabs the page and
 * saves it, so the data folder itself is only read. Exit codes are 2 for wrong arguments and 1
 * when the copy, the day's data or the output fails.
 */
#include "app/snapshot.h"

#include "app/translation.h"

#include "announce/recordingengine.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "live/decoderjournal.h"
#include "settings/datadir.h"
#include "settings/settings.h"
#include "ui/ridersdisplay.h"
#include "ui/tfprac.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

namespace {

const QString kDatabase = QStringLiteral("/Lapdesk.db");

struct PageName {
    const char *name;
    PageId id;
};

// The names --snapshot accepts, listed in this order in messages. display and results open the
// same page, but display also opens the riders display.
constexpr PageName kPages[] = {
    {"start", PageId::Start},     {"measurement", PageId::Measurement},
    {"results", PageId::Results}, {"display", PageId::Results},
    {"print", PageId::Print},     {"clap-print", PageId::PrintRuns},
    {"settings", PageId::Setup},  {"admin1", PageId::Admin1},
    {"admin2", PageId::Admin2},   {"registration", PageId::Riders},
    {"health", PageId::Health},
};

// A consistent copy of the folder's database, read without writing to it.
QString copyDatabase(const QString &from, const QString &to)
{
    // A missing file is not an error here: nothing is copied, and the empty reason means success.
    if (!QFile::exists(from))
        return {};
    const QString name = QStringLiteral("snapshot-source");
    QString why;
    {
        // The named connection lives in its own scope, so no handle to it is left when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(from);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            why = db.lastError().text();
        } else {
            try {
                // VACUUM INTO writes a consistent copy of the whole database to the given path
                // while only reading the source.
                execSql(db, QStringLiteral("vacuum into ?"), {to});
            } catch (const DbError &e) {
                why = e.message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return why;
}

// Drawn without a screen, nobody could answer a dialog: what a modal one
// would have said goes to stderr, and it closes as soon as it opens. The
// copy's folder is named as the data folder it was made from.
class NoDialogs : public QObject {
public:
    NoDialogs(QTextStream &err, QString copy, QString dataDir)
        : m_err(err), m_copy(std::move(copy)), m_dataDir(std::move(dataDir))
    {
        qApp->installEventFilter(this);
    }
    ~NoDialogs() override { qApp->removeEventFilter(this); }
    NoDialogs(const NoDialogs &) = delete;
    NoDialogs &operator=(const NoDialogs &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        // Only the Show event of a modal dialog is handled; every other event passes through
        // untouched.
        if (event->type() != QEvent::Show || !dialog || !dialog->isModal())
            return false;
        QStringList said;
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            said << box->text() << box->informativeText() << box->detailedText();
        else
            said << dialog->windowTitle();
        // Empty parts, such as an absent informative text, are dropped before joining.
        said.removeAll(QString());
        // Paths in the message point at the temporary copy, so they are rewritten to the data
        // folder the user named.
        m_err << "kyte-practice: " << said.join(u'\n').replace(m_copy, m_dataDir) << Qt::endl;
        // The reject is queued, so it runs after the dialog has finished showing; returning false
        // lets the Show itself go ahead.
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }

private:
    QTextStream &m_err;
    QString m_copy;
    QString m_dataDir;
};

void settle()
{
    // Five rounds let work queued by earlier rounds, including queued dialog rejects, run before
    // the grab.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

QString snapshotPageNames()
{
    QStringList names;
    for (const PageName &p : kPages)
        names << QString::fromLatin1(p.name);
    return names.join(QStringLiteral(", "));
}

int runSnapshot(const QString &dataDir, const QString &page, const QString &png, QTextStream &err, const QString &size)
{
    // The window size used when --size is not given.
    QSize windowSize(1000, 724);
    if (!size.isEmpty()) {
        const QStringList wh = size.split(u'x');
        bool okW = false, okH = false;
        // Example: 1366x768 splits into two numbers and is accepted. 1366 alone gives a null size
        // with okW false and is refused, as is anything outside 320x240 to 8000x8000.
        windowSize = wh.size() == 2 ? QSize(wh[0].toInt(&okW), wh[1].toInt(&okH)) : QSize();
        if (!okW || !okH || windowSize.width() < 320 || windowSize.height() < 240 || windowSize.width() > 8000 ||
            windowSize.height() > 8000) {
            err << "kyte-practice: "
                << CommandLine::tr("--size は 幅x高さ (例 1366x768) で指定してください: %1").arg(size) << Qt::endl;
            return 2;
        }
    }
    const PageName *chosen = nullptr;
    for (const PageName &p : kPages)
        if (page == QLatin1String(p.name))
            chosen = &p;
    if (!chosen) {
        err << "kyte-practice: "
            << CommandLine::tr("画面名「%1」はありません。使える画面名: %2").arg(page, snapshotPageNames()) << Qt::endl;
        return 2;
    }
    if (png.isEmpty()) {
        err << "kyte-practice: " << CommandLine::tr("--snapshot には --png FILE を指定してください。") << Qt::endl;
        return 2;
    }
    QTemporaryDir copy;
    if (!copy.isValid()) {
        err << "kyte-practice: " << CommandLine::tr("作業フォルダを作成できません。") << Qt::endl;
        return 1;
    }
    // The folder's database is checked before copying, so a problem with it is reported in its own
    // words rather than as a failed read.
    if (const QString why = Database::fileProblem(dataDir); !why.isEmpty()) {
        err << "kyte-practice: " << why << Qt::endl;
        return 1;
    }
    if (const QString why = copyDatabase(dataDir + kDatabase, copy.path() + kDatabase); !why.isEmpty()) {
        err << "kyte-practice: " << CommandLine::tr("データベースを読み取れません: %1").arg(why) << Qt::endl;
        return 1;
    }
    Settings settings = SettingsFile::load(DataDir::settingsPath(dataDir));
    SystemClock clock;
    // The day's decoder journal, for the decoder's counts on the health page.
    const QString journal = QStringLiteral("/") + DecoderJournal::fileName(clock.today());
    // A missing journal only leaves the copy without it, since the copy's result is not checked.
    if (QDir().mkpath(DecoderJournal::folderIn(copy.path())))
        QFile::copy(DecoderJournal::folderIn(dataDir) + journal, DecoderJournal::folderIn(copy.path()) + journal);
    TimingOptions options;
    options.snapshot = true;
    options.makeEngine = [] { return std::make_unique<RecordingEngine>(); };

    QPixmap picture;
    {
        // NoDialogs lives exactly as long as the window, so it catches dialogs raised while the
        // window opens, runs and closes.
        const NoDialogs noDialogs(err, copy.path(), dataDir);
        TFprac window(settings, copy.path(), clock, options);
        window.resize(windowSize);
        window.show();
        // Returning here destroys the window and the filter first, then removes the temporary
        // folder.
        if (!window.day()) {
            err << "kyte-practice: " << CommandLine::tr("当日のデータを開けませんでした。") << Qt::endl;
            return 1;
        }
        window.showPage(chosen->id);
        settle();
        // The display page is grabbed from the riders display at 1920x1080, not from the main
        // window.
        if (QLatin1String(chosen->name) == QLatin1String("display")) {
            RidersDisplay *display = window.openRidersDisplay();
            display->resize(1920, 1080);
            display->refresh();
            settle();
            picture = display->grab();
        } else {
            picture = window.grab();
        }
        // Closed inside the scope, so dialogs raised by the window's shutdown are still caught.
        window.closeTiming();
    }
    // QSaveFile replaces an existing PNG only once the whole picture is written. The temporary
    // copy is removed when copy goes out of scope.
    QSaveFile out(png);
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.commit()) {
        err << "kyte-practice: " << CommandLine::tr("%1 に書き込めません: %2").arg(png, out.errorString()) << Qt::endl;
        return 1;
    }
    return 0;
}
