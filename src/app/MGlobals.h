#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

// Values every window shares: the column tables, the placeholder pictures, the open-window flags,
// a few conversions and the program's message box. Used on the main thread only.
namespace MGlobals {

// Display heading of every listable column, parallel to DBNames: index i of one belongs to
// index i of the other, and both always have the same length.
inline QStringList ColumnHeaders;
// The domains table's column at the same index.
inline QStringList DBNames;
inline QImage NoThumbnailPic;
inline QImage NoFavIconPicture;
inline bool DomainInfoVisible = false;
inline bool SelectDateWindowVisible = false;
inline bool GetThumbPicWindowVisible = false;

int BoolToInt(bool value);

// Replaces both column tables by the 29 built-in columns.
void SetColumnHeaders();

// Loads the placeholder pictures "nothumb.png" and "default-fav-icon.png" from the resources.
void LoadResources();

// The heading of the first column named `columnName` (letter case ignored); empty when none.
QString GetDisplayColumnNameForDBName(const QString &columnName);
// The column name of the first column headed `heading` (letter case ignored); empty when none.
QString GetDBNameForDisplayColumnName(const QString &heading);

// A four-character code read as a 32-bit number, first byte most significant ("chrp" gives
// 1667789424). Missing bytes of a shorter code count as 0; bytes after the fourth are ignored.
quint32 OSTypeToUInt(const QString &code);

// The program's message box: the text up to its first carriage return is the message, the text
// after its last one the explanation; stop icon; OK, and Cancel when style > 0.
// Answers 6 for OK, 7 for Cancel, 0 otherwise.
int MsgBox(const QString &text, int style, QWidget *parent);

} // namespace MGlobals
