#include "live/simulation.h"

#include "db/database.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "riders/riderregistry.h"
#include "settings/settings.h"
#include "sim/ptydecoder.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

// The Japanese voice's reading of the demo riders, whatever the language.
const char *const kReadings[] = {"ｲﾁ", "ﾆ", "ｻﾝ", "ﾖﾝ", "ｺﾞ"};

void registerCars(const QString &dataDir, const TrackOptions &track)
{
    const DatabaseConnection connection(dataDir);
    const QSqlDatabase db = connection.db();
    tableupdate(db);
    RiderRegistry riders(db);
    for (int i = 0; i < track.transponders.size(); ++i) {
        // A demo car seen before only as an unknown transponder (a row with
        // no name) becomes the demo rider; a real rider's row is left alone.
        riders.insertOrClaimUnnamed(
            {QString::fromLatin1(track.transponders[i]), QCoreApplication::translate("Simulation", "デモ%1").arg(i + 1),
             QStringLiteral("ﾃﾞﾓ") + QString::fromUtf8(kReadings[i % 5]), i + 1, QStringLiteral("Y"),
             QStringLiteral("Y"), QCoreApplication::translate("Simulation", "デモ")});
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
    // Something for the decoder health to show: the last car's transponder
    // goes weak, and the loop misses a passing now and then.
    options.track.weak = options.track.transponders.last();
    options.track.dropEvery = 97;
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
