#pragma once

#include <QWidget>

class DisplayQuery;
class GridModel;
class QPlainTextEdit;
class QTableView;
struct Settings;

// The tab "計測": every passing of the day (`DBGrid1`), the fastest laps
// (`DBGrid5`), transponders without a rider (`DBGrid2`) and the raw decoder
// lines (`Memo1`). It only shows; the timing window re-opens its queries.
class MeasurementScreen : public QWidget {
    Q_OBJECT
public:
    MeasurementScreen(const Settings &settings, DisplayQuery &qtime, DisplayQuery &qtop, DisplayQuery &qmi,
                      QWidget *parent = nullptr);

    // Screen entry: the passing and fast-lap texts for today, opened.
    void enter(const QDate &today);

    // The last raw lines as received, oldest first.
    void showRawMonitor(const QList<QByteArray> &lines);

    // Moves the unregistered list to a transponder just added.
    void showUnregistered(const QString &tpid);

private:
    const Settings &m_settings;
    DisplayQuery &m_qtime;
    DisplayQuery &m_qtop;
    DisplayQuery &m_qmi;
    QTableView *m_passings;
    QTableView *m_fastLaps;
    QTableView *m_unregistered;
    QPlainTextEdit *m_monitor;
};

// A read-only grid in the program's style on `model`, columns sized as listed.
QTableView *makeGrid(const QString &objectName, GridModel *model, QWidget *parent);
