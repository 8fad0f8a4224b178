/*
 * Deletes one day's data in a chain of asynchronous steps. deleteSelected starts the administrator
 * password check and clears the field. checked then requires a selected day and asks for
 * confirmation. backupAndDelete disables the box while a database backup runs in the background.
 * deleteAfterBackup deletes the day on the window's connection, emits dayDeleted and names the
 * backup to the operator. Only the first of the selected dates is ever used.
 */
#include "ui/daydeletionbox.h"

#include "admin/adminpassword.h"
#include "admin/databasebackup.h"
#include "admin/maintenance.h"
#include "common/background.h"
#include "common/clock.h"
#include "db/datekey.h"
#include "db/sql.h"
#include "ui/dialogs/confirmbox.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/errorbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DayDeletionBox::DayDeletionBox(QSqlDatabase db, QString dataDir, const Clock &clock, QWidget *parent)
    : QWidget(parent), m_db(std::move(db)), m_dataDir(std::move(dataDir)), m_clock(clock),
      m_password(new QLineEdit(this)), m_check(new AdminPasswordCheck(m_dataDir, this))
{
    setObjectName(QStringLiteral("PLdaydelete"));
    auto *label = new QLabel(QStringLiteral("PW"), this);
    m_password->setObjectName(QStringLiteral("EdDelPW"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setFixedWidth(100);
    label->setBuddy(m_password);
    auto *button = new QPushButton(tr("選択した日のデータ削除"), this);
    button->setObjectName(QStringLiteral("BTdelday"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &DayDeletionBox::deleteSelected);
    // Pressing Enter in the field does the same as the button.
    connect(m_password, &QLineEdit::returnPressed, this, &DayDeletionBox::deleteSelected);
    connect(m_check, &AdminPasswordCheck::finished, this, &DayDeletionBox::checked);
}

void DayDeletionBox::setSelectedDates(const QList<QDate> &days)
{
    m_days = days;
}

void DayDeletionBox::deleteSelected()
{
    // The typed password does not stay for the next person at the desk.
    m_check->start(m_password->text());
    m_password->clear();
}

void DayDeletionBox::checked(bool accepted, const QString &problem)
{
    if (!accepted) {
        // A non-empty problem from the check is added on a second line after the wrong-password
        // text.
        tellOperator(this,
                     problem.isEmpty() ? tr("パスワードが違います。") : tr("パスワードが違います。") + u'\n' + problem);
        m_password->setFocus();
        return;
    }
    // The day is checked only after the password is accepted. An invalid first date counts as no
    // selection.
    if (m_days.isEmpty() || !m_days.first().isValid()) {
        tellOperator(this, tr("削除する日をカレンダーで選んでください。"));
        return;
    }
    // The day is captured by value, so changing the calendar selection while the question is open
    // does not change the day that gets deleted.
    const QDate day = m_days.first();
    confirmThen(this, tr("よろしいですか？"), Maintenance::deleteQuestion(day), [this, day] { backupAndDelete(day); });
}

void DayDeletionBox::backupAndDelete(const QDate &day)
{
    // The copy is made off the window's thread, the box idle meanwhile; should
    // the window close first, the copy stops and the day stays.
    setEnabled(false);
    Background::watch<QString>(this, DatabaseBackup::makeInBackground(m_dataDir, m_clock.now()),
                               [this, day](const QFuture<QString> &copy) {
                                   // The box is enabled again before the delete is attempted, so
                                   // it is usable whether the delete succeeds or throws.
                                   setEnabled(true);
                                   deleteAfterBackup(day, copy);
                               });
}

void DayDeletionBox::deleteAfterBackup(const QDate &day, const QFuture<QString> &copy)
{
    try {
        // If taking the backup's result throws a DbError, deleteDay is skipped and the error is
        // shown under the same message as a failed delete.
        const QString backup = Background::resultOf(copy);
        // On the window's connection: the running day follows what it writes.
        Maintenance::deleteDay(m_db, day);
        // Emitted only after deleteDay returned without throwing, so listeners reopen the rider
        // list only for a day that is really gone.
        Q_EMIT dayDeleted(day);
        tellOperator(this, tr("%1 のデータを削除しました。\n削除前のデータ: %2").arg(DateKey::dateText(day), backup));
    } catch (const DbError &e) {
        showDbError(this, tr("%1 のデータを削除できませんでした。").arg(DateKey::dateText(day)), e);
    }
}
