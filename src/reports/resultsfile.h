#pragma once

#include "reports/lapreport.h"

#include <QByteArray>
#include <QString>

// The results file: the lap-time report's rows as comma-separated text for a
// spreadsheet, in code page 932 with CR LF line ends, as Windows tools read it.
namespace ResultsFile {

QByteArray bytes(const LapReport &report);

// "UsersResult" + TPID + ".CSV".
QString defaultName(const QString &tpid);
// ".CSV" appended unless the name already ends in "csv" in any case.
QString withCsvSuffix(const QString &name);

// All or nothing: an existing file is replaced only once the new one is
// complete. Returns an empty string on success, else the reason in Japanese.
QString write(const QString &path, const LapReport &report);

} // namespace ResultsFile
