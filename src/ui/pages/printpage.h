#pragma once

#include "queries/displayqueries.h"
#include "ui/pages/timingpage.h"

#include <QDate>

#include <functional>

class GridModel;
class DayDeletionBox;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QTableView;
class RunningDay;

// "印刷" (印刷 > ラップタイム): days on the calendar, a rider from the list,
// the rider's passings, then the lap-time report or the results file.
class PrintPage : public TimingPage {
    Q_OBJECT
public:
    explicit PrintPage(RunningDay &day, QWidget *parent = nullptr);

    void enter() override;
    bool isProtected() const override;

    // Where the day deletion with its own password box goes.
    QWidget *dayDeletionArea() const { return m_dayDeletion; }
    QDate rangeStart() const { return m_start; }
    QDate rangeEnd() const { return m_end; }

private:
    void calendarClicked(const QDate &date);
    void takeRange();
    void showRange();
    void search();
    void chooseRider(const QModelIndex &index);
    void print();
    void exportResults();
    void openRiders(QueryText text, const QString &positionOn = {});
    void showStep(int step);
    void attempt(const std::function<void()> &work);

    RunningDay &m_day;
    DisplayQuery m_riders;
    DisplayQuery m_passings;
    QCalendarWidget *m_calendar;
    QLineEdit *m_search;
    QTableView *m_riderGrid;
    QLineEdit *m_tpid;
    QLineEdit *m_name;
    QTableView *m_passingGrid;
    QLabel *m_step;
    QWidget *m_dayDeletion;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void highlight(const QDate &from, const QDate &to);

    QDate m_anchor;   // where the last range began (shift-click extends it)
    QDate m_dragFrom; // where the mouse went down
    bool m_pressed = false;
    bool m_shift = false;
    QDate m_start;
    QDate m_end;
    DayDeletionBox *m_deletion = nullptr;
};
