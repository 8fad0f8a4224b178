#pragma once

// --report laps|clap ... --pdf OUT and --export-results ... --csv OUT: the
// reports of the print pages without a window or a display.
#include <QCommandLineOption>
#include <QList>

#include <QCommandLineParser>

// Their options, for the program's --help (the data folder's is the program's).
QList<QCommandLineOption> reportOptions();
bool wantsReport(const QCommandLineParser &parser);
// `language` and `dataDir`: --lang and --data-dir as given, which choose the
// language of the messages.
int runReportCommand(int argc, char *argv[], const QString &language, const QString &dataDir);
