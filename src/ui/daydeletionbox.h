#pragma once

#include <QDate>
#include <QFuture>
#include <QList>
#include <QSqlDatabase>
#include <QWidget>

class AdminPasswordCheck;
class Clock;
class QLineEdit;

// The print page's day deletion: the field "PW" and the button
// "選択した日のデータ削除". The page hands in the days its calendar selects;
// the first of them is deleted after the administrator password and a
// confirmation, with a backup of the database made first.
class DayDeletionBox : public QWidget {
    Q_OBJECT
public:
    DayDeletionBox(QSqlDatabase db, QString dataDir, const Clock &clock, QWidget *parent = nullptr);

    // The calendar's selection, earliest first.
    void setSelectedDates(const QList<QDate> &days);
    void setSelectedDate(const QDate &day) { setSelectedDates({day}); }

    // "選択した日のデータ削除": the password is checked off the window's
    // thread, then the day is deleted after a confirmation.
    void deleteSelected();

Q_SIGNALS:
    // The day's passings are gone: the rider list must be opened again.
    void dayDeleted(const QDate &day);

private:
    void checked(bool accepted, const QString &problem);
    void backupAndDelete(const QDate &day);
    void deleteAfterBackup(const QDate &day, const QFuture<QString> &copy);

    QSqlDatabase m_db;
    QString m_dataDir;
    const Clock &m_clock;
    QList<QDate> m_days;
    QLineEdit *m_password;
    AdminPasswordCheck *m_check;
};
