#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QWidget>

#include <functional>

class LiveLists;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class ReadingSuggester;

// The rider part of "管理１": search, the list `DBGrid3` on `Qpuser` with
// "削除", the edit fields with "登録", and the rider list file. The list
// is the live lists' rider list: it shows what the search asks of them.
class RiderAdminPanel : public QWidget {
    Q_OBJECT
public:
    // `passingDays`: the days whose passings a save renames (the running
    // day and the print page's first selected day).
    RiderAdminPanel(QSqlDatabase db, LiveLists &lists, std::function<QList<QDate>()> passingDays,
                    ReadingSuggester *readings, QWidget *parent = nullptr);

    // Where the days whose passings a save renames come from.
    void setPassingDays(std::function<QList<QDate>()> passingDays) { m_passingDays = std::move(passingDays); }
    // Page entry: the list re-opened with its search (transponders the
    // decoder added meanwhile appear) and the class list rebuilt.
    void refresh();
    void refreshClasses();
    // "テキストから取り込み" after its question and file dialog; the result
    // goes to the line under the buttons.
    void importFrom(const QString &path);
    // "テキストへ書き出し" after its file dialog: the name as chosen, ".CSV"
    // added when needed.
    void exportTo(const QString &chosen);

Q_SIGNALS:
    // Riders were saved, deleted or imported.
    void ridersChanged();

private:
    QWidget *listPart();
    QWidget *editPart();
    void search();
    void showRider(int row);
    void save();
    void deleteCurrent();
    void askImport();
    void askExport();
    void reopenAt(const QString &tpid);
    void fail(const QString &what, const QString &why);
    // Reads the rider list again. Throws DbError.
    void reopenList();

    QSqlDatabase m_db;
    LiveLists &m_lists;
    std::function<QList<QDate>()> m_passingDays;
    QLineEdit *m_search = nullptr;
    QCheckBox *m_onlyUnregistered = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_tpid = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_reading = nullptr;
    QLineEdit *m_englishReading = nullptr; // what the English voice says
    QLineEdit *m_password = nullptr;
    QLineEdit *m_number = nullptr;
    QComboBox *m_class = nullptr;
    QCheckBox *m_payd = nullptr;
    QCheckBox *m_syori = nullptr;
    QLabel *m_fileResult = nullptr;
    // The row "削除" was opened on, as it read then.
    QSqlRecord m_menuRow;
};

// The voice's dictionary, which suggests readings.
struct ReadingTool voiceReadingTool();
// Enter in `from` moves the focus to `to`.
void focusOnEnter(QLineEdit *from, QWidget *to);
// When a name is typed and its reading box is empty, the reading is
// suggested into it.
void suggestReading(QLineEdit *name, QLineEdit *reading, ReadingSuggester *readings);
