#pragma once

#include "ui/pages/timingpage.h"

#include <functional>

class ConversionJob;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class RunningDay;
class TableViewer;
struct Settings;

// The tab "管理２": the protection flags ("画面プロテクト"), the button
// "チェック" that shows and hides the maintenance panel (table viewer,
// statement box, restore of a whole date), the old data conversion and the
// switch of the live view for riders' phones.
// Always behind the password panel.
class Admin2Page : public TimingPage {
    Q_OBJECT
public:
    explicit Admin2Page(RunningDay &day, QWidget *parent = nullptr);
    ~Admin2Page() override;

    // Screen entry: the maintenance panel starts hidden, at its place.
    void enter() override;
    bool isProtected() const override;

private:
    QWidget *maintenancePanel();
    QWidget *conversionRow();
    QWidget *liveViewBox();
    void switchLiveView(bool on);
    void showLiveView();
    void openTable(const QString &name);
    void openTyped();
    void executeTyped();
    void restoreDate();
    void convert();
    void executeAfterBackup(const QString &sql, const QString &backup);
    void restoreAfterBackup(const QDate &day, const QString &backup);
    // The backup off the window's thread, its progress on the status line;
    // `next` hears the copy's path. A copy that failed is said, and nothing
    // follows.
    void backupThen(std::function<void(const QString &path)> next);
    void say(const QString &text, bool problem = false);

    RunningDay &m_day;
    Settings &m_settings;
    QWidget *m_maintenance = nullptr;
    TableViewer *m_viewer = nullptr;
    QTableView *m_grid = nullptr;
    QComboBox *m_tables = nullptr;
    QLineEdit *m_tableName = nullptr;
    QCheckBox *m_editable = nullptr;
    QPlainTextEdit *m_sql = nullptr;
    QDateEdit *m_restoreDate = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_convert = nullptr;
    QLabel *m_convertLabel = nullptr;
    QProgressBar *m_convertBar = nullptr;
    QLabel *m_convertNote = nullptr;
    ConversionJob *m_job = nullptr;
    QCheckBox *m_web = nullptr;
    QLineEdit *m_webPort = nullptr;
    QLabel *m_webAddress = nullptr;
};
