#pragma once

#include "exchange/CSVParser.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DomainLibrary;
class FolderItem;

// What the CSV import asks of the user before it writes a line: which library column each field
// of the file goes into. The import itself (writing the lines into the library) belongs to the
// main window; it calls, in this order, OpenReader, Choices::ForTable and ImportCSVWindow::AskMapping.
namespace CSVImport {

inline const QString kDoNotImport = QStringLiteral("Do not Import");
inline const QString kFTPPasswordLabel = QStringLiteral("FTP Password");
inline const QString kFTPPasswordColumn = QStringLiteral("FTPPassword");

// The texts a field's choice may hold, each with the column it stands for: "Do not Import", the
// display heading of every listable column of the table in table order, and "FTP Password" last.
struct Choices {
    QStringList Labels;
    QStringList Columns;

    // False when the table's columns could not be read (the library has said why): there are
    // then no choices to offer.
    [[nodiscard]] static bool ForTable(DomainLibrary &library, const QString &table, Choices &choices);
    // U: the index of the last choice, "FTP Password"; also the most fields a file can map.
    int LastIndex() const { return int(Labels.size()) - 1; }
    // The index of the label, letter case ignored; -1 when it is none of them.
    int IndexOf(const QString &label) const;
};

// The user's answer.
struct Mapping {
    struct Field {
        QString FieldName; // "field" and the field's 1-based place, as the reader names it
        QString Label;     // the choice as the list shows it
        QString Column;    // the library column, or kFTPPasswordColumn
    };

    // False after Cancel or when the window was closed otherwise: nothing is imported.
    bool Import = false;
    // The first line holds headings and is not imported; the reader is already past it.
    bool FirstLineIsHeader = false;
    // The mapped fields, in field order; fields left at "Do not Import" are not listed.
    QList<Field> Fields;

    // The mapped field of that name; nullptr when the field is not imported.
    const Field *ForField(const QString &fieldName) const;
};

// A reader over the file at its first line. When the file cannot be read, holds no data, is too
// large, is no text or its first line has too many fields, the user hears the beep and is told
// why, and the answer is nullptr.
std::unique_ptr<CSVParser> OpenReader(const FolderItem &file);

// Why a file whose line `line` has more fields than the reader takes was not imported.
QString TooManyFields(int line);

} // namespace CSVImport
