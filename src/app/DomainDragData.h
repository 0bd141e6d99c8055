#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QMimeData;

// The private drag data of the selected domains ("DOMN"): each domain id as decimal text followed
// by ",", in the order of selection. Offered only inside the program; a drop must come from a drag
// this program started and is read strictly.
namespace DomainDragData {

// The MIME type that carries the "DOMN" format.
QString MimeType();

QByteArray Encode(const QList<qint64> &domainIds);

// The ids of well-formed data: one or more positive decimal ids, each followed by ",", nothing
// else. Anything else gives an empty list.
QList<qint64> Decode(const QByteArray &data);

// The ids of a drop, empty unless the drag began in this program (`fromThisProgram`, a drop
// event whose source() is set) and carries well-formed data.
QList<qint64> FromDrop(const QMimeData *mime, bool fromThisProgram);

} // namespace DomainDragData
