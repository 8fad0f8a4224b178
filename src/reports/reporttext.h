#pragma once

#include <QCoreApplication>

// The context of the reports' own texts: headings, labels, marks, messages.
// The results file's header is data other programs read and is not one of them.
class ReportText {
    Q_DECLARE_TR_FUNCTIONS(ReportText)
};
