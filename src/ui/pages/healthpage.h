#pragma once

#include "ui/pages/timingpage.h"

class QLabel;
class QTableWidget;
class QTimer;
class TimingController;

// 表示 > デコーダー状態: the decoder's counts and, per transponder seen
// today, the hits and strength of its last passings with the weak mark.
// It only shows what the controller and the health queries give.
class HealthPage : public TimingPage {
    Q_OBJECT
public:
    static constexpr int kRefreshEveryMs = 2000;

    explicit HealthPage(TimingController &controller, QWidget *parent = nullptr);

    void enter() override;
    void leave() override;

private:
    void refresh();
    void showDecoder();
    void showTransponders();

    TimingController &m_controller;
    QTimer *m_timer;
    QLabel *m_linesPerMinute;
    QLabel *m_records;
    QLabel *m_noise;
    QLabel *m_held;
    QLabel *m_resets;
    QLabel *m_refused;
    QLabel *m_duplicates;
    QLabel *m_lastRecord;
    QLabel *m_rule;
    QTableWidget *m_transponders;
};
