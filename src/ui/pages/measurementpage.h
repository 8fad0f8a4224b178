#pragma once

#include "ui/pages/timingpage.h"

class QPlainTextEdit;
class LiveLists;
class QTableView;
class TimingController;
struct Settings;

// The tab "計測": every passing of the day (`DBGrid1`), the fastest laps
// (`DBGrid5`), transponders without a rider (`DBGrid2`) and the raw decoder
// lines (`Memo1`). It only shows; the live lists re-open its queries.
class MeasurementPage : public TimingPage {
    Q_OBJECT
public:
    MeasurementPage(Settings &settings, TimingController &controller, LiveLists &lists, QWidget *parent = nullptr);

    // Screen entry: the passing and fast-lap texts for today, opened.
    void enter() override;
    bool offersSpeechStop() const override { return true; }
    bool isProtected() const override;

    // The last raw lines as received, oldest first.
    void showRawMonitor(const QList<QByteArray> &lines);

    // Moves the unregistered list to a transponder just added.
    void showUnregistered(const QString &tpid);

private:
    const Settings &m_settings;
    TimingController &m_controller;
    LiveLists &m_lists;
    QTableView *m_passings;
    QTableView *m_fastLaps;
    QTableView *m_unregistered;
    QPlainTextEdit *m_monitor;
};
