#pragma once

// Archived passings written straight into `practice2`, as a closed day
// leaves them, for the report tests.
#include "db/datekey.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "testdb.h"
#include "timing/timetext.h"

#include <QDate>

struct Passing {
    QString tpid;
    QDate day;
    int lap = 0;   // 0: the restart that opens a run
    qint64 ms = 0; // lap time; 0 on a restart
    int sno = 1;
    QString del = QStringLiteral("0");
    QString period = QStringLiteral("0");
    QString delpe = QStringLiteral("0");
    qint64 lapsMs[4] = {}; // 2- to 5-lap times
};

class Archive {
public:
    Archive() { tableupdate(db.db()); }

    // Passings of one rider, numbered on from the last; the clock and the
    // total follow from the lap times.
    void add(const Passing &p, const QString &uname = QStringLiteral("山田 太郎"),
             const QString &clas = QStringLiteral("A"), const QString &table = QStringLiteral("practice2"))
    {
        ++m_uc;
        m_total = p.lap == 0 ? 0 : m_total + p.ms;
        m_clock += p.lap == 0 ? 60000 : p.ms;
        db.exec(QStringLiteral("insert into ") + table +
                    QStringLiteral(" (uc,tpid,pdate,ptime,ptimev,ltime,ltimev,ttime,ttimev,uname,tpno,lap,rank,clas,"
                                   "sno,srank,period,mukou,del,delpe,l2time,l2timev,l3time,l3timev,l4time,l4timev,"
                                   "l5time,l5timev) values (?,?,?,?,?,?,?,?,?,?,1,?,null,?,?,null,?,'0',?,?,?,?,?,?,"
                                   "?,?,?,?)"),
                {m_uc,
                 p.tpid,
                 DateKey::stored(p.day),
                 clockText(m_clock),
                 m_clock,
                 timeText(p.ms),
                 p.ms,
                 timeText(m_total),
                 m_total,
                 uname,
                 p.lap,
                 clas,
                 p.sno,
                 p.period,
                 p.del,
                 p.delpe,
                 timeText(p.lapsMs[0]),
                 p.lapsMs[0],
                 timeText(p.lapsMs[1]),
                 p.lapsMs[1],
                 timeText(p.lapsMs[2]),
                 p.lapsMs[2],
                 timeText(p.lapsMs[3]),
                 p.lapsMs[3]});
    }

    // A run: its restart, then laps with the 2- to 5-lap times they close.
    void run(const QString &tpid, const QDate &day, int sno, const QList<qint64> &laps,
             const QString &uname = QStringLiteral("山田 太郎"), const QString &table = QStringLiteral("practice2"))
    {
        m_clock = std::max(m_clock, qint64(36000000));
        add({tpid, day, 0, 0, sno}, uname, QStringLiteral("A"), table);
        for (int i = 0; i < laps.size(); ++i) {
            Passing p{tpid, day, i + 1, laps[i], sno};
            for (int n = 2; n <= 5; ++n) {
                if (i + 1 < n)
                    continue;
                qint64 sum = 0;
                for (int j = i + 1 - n; j <= i; ++j)
                    sum += laps[j];
                p.lapsMs[n - 2] = sum;
            }
            add(p, uname, QStringLiteral("A"), table);
        }
    }

    qint64 lastUc() const { return m_uc; }

    TestDb db;

private:
    qint64 m_uc = 0;
    qint64 m_clock = 36000000; // 10:00
    qint64 m_total = 0;
};
