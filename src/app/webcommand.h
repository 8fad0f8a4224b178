#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

struct Settings;
class TFprmain;

// --web PORT: the LAN web view for riders' phones, served beside the timing
// window for this run.
QCommandLineOption webOption();
// Starts the view when the option is given. False after saying why on
// stderr (a port that is no port, one already taken, no database).
bool startWebView(const QCommandLineParser &parser, const QString &dataDir, const Settings &settings,
                  TFprmain &launcher);
