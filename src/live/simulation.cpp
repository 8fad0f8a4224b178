#include "live/simulation.h"

#include "db/database.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "settings/settings.h"
#include "sim/ptydecoder.h"

#include <QDateTime>

namespace {

const char *const kReadings[] = {"ｲﾁ", "ﾆ", "ｻﾝ", "ﾖﾝ", "ｺﾞ"};

void registerCars(const QString &dataDir, const TrackOptions &track)
{
    const DatabaseConnection connection(dataDir);
    const QSqlDatabase db = connection.db();
    tableupdate(db);
    for (int i = 0; i < track.transponders.size(); ++i) {
        // A demo car seen before only as an unknown transponder (a row with
        // no name) becomes the demo rider; a real rider's row is left alone.
        execSql(db,
                QStringLiteral("insert into puser (tpid,uname,unamek,tpno,syori,payd,clas,kdp,ksound) "
                               "values (?,?,?,?,'Y','Y','デモ','0','0') "
                               "on conflict(tpid) do update set uname=excluded.uname, unamek=excluded.unamek, "
                               "tpno=excluded.tpno, syori='Y', payd='Y', clas='デモ' "
                               "where coalesce(puser.uname,'')=''"),
                {QString::fromLatin1(track.transponders[i]), QStringLiteral("デモ%1").arg(i + 1),
                 QStringLiteral("ﾃﾞﾓ") + QString::fromUtf8(kReadings[i % 5]), i + 1});
    }
}

} // namespace

void demoAnnouncements(Settings &settings)
{
    settings.Name = 1;
    settings.Syuu = 1;
    settings.ALap = 1;
}

std::unique_ptr<PtyDecoder> startSimulation(const QString &dataDir, QString *error)
{
    SimOptions options;
    options.track.seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
    try {
        registerCars(dataDir, options.track);
    } catch (const DbError &e) {
        *error = e.message();
        return nullptr;
    }
    auto sim = std::make_unique<PtyDecoder>(options);
    if (!sim->open(error))
        return nullptr;
    sim->start();
    return sim;
}
