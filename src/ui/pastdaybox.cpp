/*
 * Lets the operator pick a past day and turn its archived passings into today's. moveToToday
 * checks the pick on a short-lived connection, stops on today or on a day with no archived rows,
 * and then asks for confirmation. Only after a yes does backupAndMove run the backup and the move
 * in the background and report the row count and the backup's name. The box starts on yesterday's
 * date and stays hidden until revealOnDoubleClick's filter sees a double click on the picture.
 */
#include "ui/pastdaybox.h"

#include "admin/databasebackup.h"
#include "admin/maintenance.h"
#include "common/background.h"
#include "common/clock.h"
#include "db/database.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "ui/dialogs/confirmbox.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/errorbox.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

PastDayBox::PastDayBox(QString dataDir, const Clock &clock, QWidget *parent)
    : QWidget(parent), m_dataDir(std::move(dataDir)), m_clock(clock), m_date(new QDateEdit(this))
{
    setObjectName(QStringLiteral("PLpastday"));
    m_date->setObjectName(QStringLiteral("DTpastday"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // Starts on the day before the clock's today.
    m_date->setDate(m_clock.today().addDays(-1));
    auto *button = new QPushButton(tr("過去のデータを当日のデータに変更"), this);
    button->setObjectName(QStringLiteral("BTpastday"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_date);
    layout->addWidget(button, 1);
    connect(button, &QPushButton::clicked, this, &PastDayBox::moveToToday);
}

namespace {

// An event filter that shows its target on any double click on the watched widget. It passes every
// event on, so the watched widget still handles it as before.
class DoubleClickReveal : public QObject {
public:
    DoubleClickReveal(QWidget *target, QObject *parent) : QObject(parent), m_target(target) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            m_target->show();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_target;
};

} // namespace

void PastDayBox::revealOnDoubleClick(QWidget *picture)
{
    hide();
    // The filter is parented to the box, so it is deleted together with the box.
    picture->installEventFilter(new DoubleClickReveal(this, this));
}

void PastDayBox::moveToToday()
{
    const QDate picked = m_date->date();
    const QDate today = m_clock.today();
    // Moving today onto itself has nothing to do, so it stops before any connection is opened.
    if (picked == today) {
        tellOperator(this, tr("%1 は当日です。変更するデータはありません。").arg(DateKey::dateText(picked)));
        return;
    }
    try {
        // This connection lives only for the count: its scope ends with the try block, before the
        // question is asked.
        const DatabaseConnection connection(m_dataDir, QStringLiteral("launcher"));
        if (Maintenance::archivedRows(connection.db(), picked) == 0) {
            tellOperator(this, tr("%1 のデータはありません。").arg(DateKey::dateText(picked)));
            return;
        }
    } catch (const DbError &e) {
        showDbError(this, tr("過去のデータを当日のデータに変更できませんでした。"), e);
        return;
    }
    // The lambda captures the dates as they were checked, not as the date field may read after the
    // question.
    confirmThen(this, tr("確認してください。"), Maintenance::moveQuestion(picked),
                [this, picked, today] { backupAndMove(picked, today); });
}

void PastDayBox::backupAndMove(const QDate &picked, const QDate &today)
{
    // The copy and the move run off the window's thread, the box idle
    // meanwhile. Should the launcher close during the copy, it stops and the
    // day stays where it was; a move under way ends in its transaction.
    setEnabled(false);
    Background::run<Moved>(
        this,
        [dataDir = m_dataDir, now = m_clock.now(), picked, today](QPromise<Moved> &promise) {
            Moved moved;
            // The backup comes first and polls the promise's cancellation; when it stops there, no
            // row has been moved yet.
            moved.backup = DatabaseBackup::makeOnOwnConnection(dataDir, now, {}, [&] { return promise.isCanceled(); });
            // A separate connection, opened on the worker thread rather than shared with the
            // window's thread.
            const DatabaseConnection connection(dataDir, QStringLiteral("pastday"));
            moved.rows = Maintenance::moveDayToToday(connection.db(), picked, today);
            promise.addResult(moved);
        },
        [this, picked, today](const QFuture<Moved> &done) {
            // Re-enabled first, so the box is usable again whether a count or an error follows.
            setEnabled(true);
            try {
                // A DbError reaching this point through resultOf is handled by the catch below, on
                // the window's thread.
                const Moved moved = Background::resultOf(done);
                tellOperator(this, tr("%1 のデータ %2 件を当日（%3）のデータに変更しました。\n変更前のデータ: %4")
                                       .arg(DateKey::dateText(picked))
                                       .arg(moved.rows)
                                       .arg(DateKey::dateText(today), moved.backup));
            } catch (const DbError &e) {
                showDbError(this, tr("過去のデータを当日のデータに変更できませんでした。"), e);
            }
        });
}
