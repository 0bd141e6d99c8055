#pragma once

#include <QString>

// A kind of file the program opens or saves, as the file dialogs show it.
class FileType {
public:
    QString Name;
    QString Extensions; // one extension with its point: ".csv"
    QString MacType;    // kept for files moved from the Mac; nothing here reads it
    QString MacCreator;

    // The file dialogs' filter: "CSV (*.csv)".
    QString nameFilter() const;
};
