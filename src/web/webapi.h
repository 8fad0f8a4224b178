#pragma once

#include "db/database.h"
#include "queries/resultsselection.h"

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

#include <functional>

// What the web view learns from the running timing: the day, the members-only
// setting and the decoder's state. Called on the thread that owns the API.
struct WebSource {
    std::function<QDate()> today;
    std::function<bool()> membersOnly;
    std::function<bool()> decoderConnected;
    std::function<qint64()> msSinceLastRecord; // -1: nothing yet
    std::function<qint64()> maxLapMs;          // 最大ラップ; unset or 0: none
};

struct WebReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
};

// The JSON the phones read: what the public screens show, through the same
// statements, on a connection of its own. Every statement is read to its end
// and finished before the reply, so none keeps a read snapshot open.
class WebApi {
public:
    static constexpr int kDefaultLimit = 100;
    static constexpr int kMaxLimit = 1000;
    static constexpr int kTriesBeforeWait = 3;
    // Wrong tries for one rider from all addresses together before his
    // page waits for everyone; each such wait is twice the one before.
    static constexpr int kRiderTriesBeforeWait = 10;
    static constexpr char kConnectionName[] = "web";

    // Throws DbError when the database cannot be opened.
    WebApi(const QString &dataDir, WebSource source, const QString &connectionName = QLatin1String(kConnectionName));

    // One GET of path (already decoded) with its query; password is the
    // X-Rider-Password header, null when absent; client the address it came
    // from; a refusal says why in the language ("ja" or "en").
    WebReply get(const QString &path, const QUrlQuery &query, const QByteArray &password, const QString &client = {},
                 const QString &language = {});

    // Today's visible passings after a passing number, oldest first, as
    // /api/passings gives them; and the newest one's number (0: none).
    // Throw DbError.
    QJsonArray passingsAfter(qint64 uc, int limit);
    qint64 newestPassing();

    // How long a rider's laps stay locked, for the address that gave the
    // third wrong password in a row; from any other he still gets in.
    void setWaitMs(int ms) { m_waitMs = ms; }

private:
    // One method per endpoint and per ranking kind; each names its
    // parameters and JSON keys. A refusal is thrown and `get` makes it the
    // reply, with its status, in one place.
    QJsonValue answer(const QString &path, const QUrlQuery &query, const QByteArray &password, const QString &client);
    QJsonObject day();
    QJsonArray passings(const QUrlQuery &query);
    ResultsSelection selection(const QUrlQuery &query) const;
    QJsonArray ranking(const ResultsSelection &s);
    QJsonArray bests(const ResultsSelection &s);
    QJsonArray lapRanking(const ResultsSelection &s);
    QJsonArray periodRanking(const ResultsSelection &s);
    QJsonArray runRanking(const ResultsSelection &s);
    QJsonArray bestLaps(const ResultsSelection &s);
    QJsonArray periodResults(const ResultsSelection &s);
    QJsonArray runBests(const ResultsSelection &s);
    QJsonArray riderLaps(const QString &tpid, const QByteArray &password, const QString &client);
    void checkPassword(const QString &tpid, const QByteArray &password, const QString &client);

    // Wrong tries of riders and addresses kept at most before those not
    // locked are forgotten.
    static constexpr int kMaxTriesKept = 4096;
    void forgetOldTries();

    struct Tries {
        int wrong = 0;
        QElapsedTimer lockedSince;
    };

    DatabaseConnection m_connection;
    WebSource m_source;
    QHash<std::pair<QString, QString>, Tries> m_tries; // by rider and client address
    struct RiderTries {
        int wrong = 0;
        int waits = 0; // locks so far, for the doubling
        QElapsedTimer lockedSince;
    };
    QHash<QString, RiderTries> m_riderTries; // by rider, whatever the address
    int m_waitMs = 30000;
};
