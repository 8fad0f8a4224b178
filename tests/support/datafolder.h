#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A data folder as the program finds it, for tests that run the program or
// its windows on one: riders registered, rows read back beside the program.

struct RiderRow {
    QString tpid;
    QString name;
    QString reading;
    QString number; // empty: none
    QString payd = QStringLiteral("Y");
    QString kdp = QStringLiteral("0");
};

// Riders whose passings are announced, in a database brought to the current
// layout; the connection is closed again.
void registerRiders(const QString &dataDir, const QList<RiderRow> &riders);

// Rows of a query on the folder's database through a connection of its own,
// each row's values joined with "|".
QStringList peekRows(const QString &dataDir, const QString &sql);

// A passing as decoder 101 sends it, the time in seconds.
QByteArray decoderLine(const QByteArray &tpid, double seconds, quint32 record = 1);
