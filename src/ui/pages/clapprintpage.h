#pragma once

#include "queries/displayqueries.h"
#include "ui/pages/timingpage.h"

#include <QDate>

#include <functional>

class GridModel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QLabel;
class QTableView;
class RunningDay;

// "印刷連続Lap": one day's runs of n laps, of one rider (every run, fastest
// first) or of every rider (each one's best run), shown and printed.
class ClapPrintPage : public TimingPage {
    Q_OBJECT
public:
    explicit ClapPrintPage(RunningDay &day, QWidget *parent = nullptr);

    void enter() override;
    bool isProtected() const override;
    bool offersSpeechStop() const override { return !isProtected(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int laps() const;
    QDate chosenDay() const;
    // The class of the all-riders list, as the reports know it.
    QString chosenClass() const;
    void dayChanged();
    void chooseRider(const QModelIndex &index);
    void showRiderRuns();
    void showAllRiders();
    void printRider();
    void printAll();
    void fillClasses();
    void attempt(const std::function<void()> &work);

    RunningDay &m_day;
    DisplayQuery m_riders;
    DisplayQuery m_rows;
    QDateEdit *m_date;
    QSpinBox *m_laps;
    QLineEdit *m_lapsBox;
    QTableView *m_riderGrid;
    QLineEdit *m_tpid;
    QLineEdit *m_name;
    QPlainTextEdit *m_statement;
    QComboBox *m_class;
    QTableView *m_rowGrid;
    // Above the rows: what they are, and what 印刷 prints.
    QLabel *m_shown;
    GridModel *m_rowModel;
    bool m_riderView = true;
};
