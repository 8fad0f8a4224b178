/*
 * Test fixture for the timing path. It owns a TestDb, Settings, TimingState and AnnouncementQueue
 * and hands them to a PassingProcessor, so each pass goes through the processor and tests read the
 * effects back from practice and sanka. Members are built in declaration order, so db exists
 * before processor takes its handle. The constructor then brings the tables to the current layout
 * and sets the timing day.
 */
#pragma once

#include "announce/announcementqueue.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "settings/settings.h"
#include "testdb.h"
#include "timing/passingprocessor.h"
#include "timing/timingstate.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

// A day at the track: a fresh database, settings, state and queue, and a
// passing processor wired to them.
struct Track {
    TestDb db;
    Settings settings;
    TimingState state;
    AnnouncementQueue queue;
    PassingProcessor processor;

    static QDate day() { return QDate(2026, 12, 11); }

    explicit Track(SpokenLanguage language = SpokenLanguage::Japanese)
        : processor(db.db(), settings, state, queue, language)
    {
        tableupdate(db.db());
        state.timingDay = day();
        settings.Pay = 1; // everyone is timed unless a test says otherwise
    }

    void rider(const QString &tpid, const QString &number = QStringLiteral("7"),
               const QString &payd = QStringLiteral("Y"), const QString &syori = QStringLiteral("Y"),
               const QString &ksound = QStringLiteral("0"))
    {
        // Every rider gets class 'A', kdp '0' and the name "Rider <tpid>". An empty number is
        // stored as NULL.
        db.exec(QStringLiteral("insert into puser (tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound) "
                               "values (?,?,?,?,?,?,'A','0',?)"),
                {tpid, QStringLiteral("Rider ") + tpid, QStringLiteral("ﾗｲﾀﾞｰ"),
                 number.isEmpty() ? QVariant() : QVariant(number), syori, payd, ksound});
    }

    PassingResult pass(const QString &tpid, qint64 ms) { return processor.process(tpid, ms); }

    // Passings at the given lap times after a first passing at `start`.
    void laps(const QString &tpid, qint64 start, std::initializer_list<int> lapMs)
    {
        // For example, start 100000 with laps {12000, 11000} gives passings at 100000, 112000 and
        // 123000.
        qint64 t = start;
        pass(tpid, t);
        for (int l : lapMs)
            pass(tpid, t += l);
    }

    // Only the first row is read, and an empty map means no row. Field names are lowered so
    // lookups such as "lap" work whatever case the schema uses.
    static QVariantMap map(QSqlQuery &q)
    {
        QVariantMap m;
        if (q.next()) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                m.insert(r.fieldName(i).toLower(), q.value(i));
        }
        return m;
    }
    QVariantMap row(int uc)
    {
        QSqlQuery q = execSql(db.db(), QStringLiteral("select * from practice where uc=?"), {uc});
        return map(q);
    }
    QVariantMap sanka(const QString &tpid)
    {
        QSqlQuery q = execSql(db.db(), QStringLiteral("select * from sanka where tpid=?"), {tpid});
        return map(q);
    }
    int count(const QString &sql) { return db.count(sql); }
};
