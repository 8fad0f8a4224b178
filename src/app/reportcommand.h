#pragma once

// --report laps|clap ... --pdf OUT and --export-results ... --csv OUT: the
// reports of the print pages without a window or a display.
#include <QCommandLineOption>
#include <QList>

bool wantsReportCommand(int argc, char *argv[]);
// Their options, for the program's --help (the data folder's is the program's).
QList<QCommandLineOption> reportOptions();
int runReportCommand(int argc, char *argv[]);
