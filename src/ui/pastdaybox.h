#pragma once

#include <QDate>
#include <QWidget>

class Clock;
class QDateEdit;

// The launcher's hidden tool (shown by a double click on its picture): the
// archived passings of a picked past day become today's, to be loaded with
// today's at the next "実行". Asks first and makes a backup; the timing
// window is not open meanwhile, so it uses a connection of its own.
class PastDayBox : public QWidget {
    Q_OBJECT
public:
    PastDayBox(QString dataDir, const Clock &clock, QWidget *parent = nullptr);

    // "過去のデータを当日のデータに変更".
    void moveToToday();
    // Stays hidden until `picture` is double-clicked.
    void revealOnDoubleClick(QWidget *picture);

private:
    void backupAndMove(const QDate &picked, const QDate &today);

    struct Moved {
        QString backup;
        int rows = 0;
    };

    QString m_dataDir;
    const Clock &m_clock;
    QDateEdit *m_date;
};
