#pragma once

#include "queries/resultsqueries.h"
#include "web/qrcode.h"

#include <QWidget>

class QPainter;

class ResultsPage;
class LiveLists;
class TimingController;
class WebView;
struct Settings;

// The riders' display, for a second monitor or a TV by the driver stand: the
// running order of the results screen's ranking choice and the latest
// passings, in type sized to the window. It never takes the keyboard focus
// from the timing window; a double click switches full screen.
class RidersDisplay : public QWidget {
    Q_OBJECT
public:
    RidersDisplay(Settings &settings, TimingController &controller, LiveLists &lists, ResultsPage &page,
                  QWidget *parent = nullptr);

    // Onto the screen it was on last (else one the timing window is not on),
    // full screen if it was.
    void open();
    void refresh();
    // While the view is on, its QR code and address stand at the bottom
    // right, where riders waiting by the screen read them.
    void setLiveView(WebView *view);

    const QList<ResultsQueries::BoardLine> &lines() const { return m_lines; }
    const QStringList &latest() const { return m_latest; }
    // The ranking text's height in pixels for a window this high.
    static int rankingPixelSize(int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int rankingLineCount() const;
    void rememberScreen();
    void takeLiveView();
    void paintLiveView(QPainter &p, const QRect &band, int line);

    Settings &m_settings;
    TimingController &m_controller;
    ResultsPage &m_page;
    QList<ResultsQueries::BoardLine> m_lines;
    QStringList m_latest;
    WebView *m_web = nullptr;
    QString m_liveUrl;
    QrCode m_liveCode{QString()};
};
