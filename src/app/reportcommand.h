#pragma once

// --report laps|clap ... --pdf OUT and --export-results ... --csv OUT: the
// reports of the print pages without a window or a display.
bool wantsReportCommand(int argc, char *argv[]);
int runReportCommand(int argc, char *argv[]);
