#pragma once

#include "app/Presenter.h"
#include "mainwindow/CSVDomainImport.h"

#include <QString>

// What the user is told when a CSV import ends, whatever way it ended: how many domains were
// imported and, line by line, what was left out and why; or why nothing was imported.
namespace CSVImportReport {

struct Told {
    QString message;
    QString explanation;
    Presenter::Icon icon = Presenter::Icon::Note;
};

// The end of an import that ran: stored, refused at a line, not committed, or cancelled.
Told EndOf(const CSVDomainImport::Result &result);
// An import the reading of the file ended at a line of more fields than a line may have.
Told TooManyFields(int line);

// "line 4", "lines 4, 9, 12" or "lines 4, 9, ... and 3 more".
QString LineList(const CSVDomainImport::Lines &lines);

} // namespace CSVImportReport
