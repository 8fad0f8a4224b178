#pragma once

#include <QSqlDatabase>
#include <QWidget>

class QLineEdit;
class QTableWidget;

// The settings page's rider announce list `PG1` with its search box `Edit2`:
// a tick per rider for `syori`, written back when the page is left. Without
// ticks (`PGpick`, `EdPick`) it is the registration page's list to pick from.
class RiderAnnounceList : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Announce, Pick };
    RiderAnnounceList(QSqlDatabase db, Kind kind, QWidget *parent = nullptr);

    // Throws DbError.
    void rebuild();
    // Every row's tick to `syori`. Throws DbError.
    void writeBack();

Q_SIGNALS:
    // Double click: the transponder; Enter: the rider as well.
    void picked(const QString &tpid, bool withRider);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QString currentTpid() const;

    QSqlDatabase m_db;
    Kind m_kind;
    QLineEdit *m_search;
    QTableWidget *m_grid;
};
