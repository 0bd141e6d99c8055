/*
 * Writes domain ids as drag data and reads them back from a drop. Reading is all or nothing: one
 * malformed piece discards the whole list.
 */
#include "app/DomainDragData.h"

#include <QMimeData>
#include <limits>

namespace DomainDragData {

QString MimeType()
{
    return QStringLiteral("application/x-sitemarq-DOMN");
}

QByteArray Encode(const QList<qint64> &domainIds)
{
    QByteArray data;
    for (qint64 id : domainIds)
        data += QByteArray::number(id) + ',';
    return data;
}

QList<qint64> Decode(const QByteArray &data)
{
    if (data.isEmpty() || !data.endsWith(','))
        return {};
    QList<qint64> ids;
    // The final comma is cut first, or splitting would add an empty last piece: "12,7," gives "12"
    // and "7".
    const QList<QByteArray> pieces = data.left(data.size() - 1).split(',');
    for (const QByteArray &piece : pieces) {
        // Digits only: no sign, no spaces, no empty piece, no leading zero, no overflow.
        if (piece.isEmpty() || piece.size() > 18 || piece.startsWith('0'))
            return {};
        for (char c : piece)
            if (c < '0' || c > '9')
                return {};
        // Cannot overflow: 18 digits stay below the qint64 limit of about 9.2e18.
        ids.append(piece.toLongLong());
    }
    return ids;
}

QList<qint64> FromDrop(const QMimeData *mime, bool fromThisProgram)
{
    if (!fromThisProgram || !mime || !mime->hasFormat(MimeType()))
        return {};
    return Decode(mime->data(MimeType()));
}

} // namespace DomainDragData
