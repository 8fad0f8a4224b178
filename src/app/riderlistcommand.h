#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QTextStream>

// --import-riders FILE and --export-riders FILE: the rider list file of
// "管理１" without a window, for clubs that keep their members elsewhere.
QList<QCommandLineOption> riderListOptions();
bool wantsRiderList(const QCommandLineParser &parser);
// Takes the data folder's lock like the timing window and brings its tables
// to the current layout first. Returns the exit code; says why on err, the
// import's result on out.
int runRiderList(const QCommandLineParser &parser, const QString &dataDir, QTextStream &out, QTextStream &err);
