#include "live/simulation.h"

#include "db/database.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "riders/riderregistry.h"
#include "sim/ptydecoder.h"

#include <QDateTime>

namespace {

const char *const kReadings[] = {"ｲﾁ", "ﾆ", "ｻﾝ", "ﾖﾝ", "ｺﾞ"};

void registerCars(const QString &dataDir, const TrackOptions &track)
{
    const DatabaseConnection connection(dataDir);
    const QSqlDatabase db = connection.db();
    tableupdate(db);
    RiderRegistry riders(db);
    for (int i = 0; i < track.transponders.size(); ++i) {
        riders.insertIfMissing({QString::fromLatin1(track.transponders[i]), QStringLiteral("デモ%1").arg(i + 1),
                                QStringLiteral("ﾃﾞﾓ") + QString::fromUtf8(kReadings[i % 5]), i + 1, QStringLiteral("Y"),
                                QStringLiteral("Y"), QStringLiteral("デモ")});
    }
}

} // namespace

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
