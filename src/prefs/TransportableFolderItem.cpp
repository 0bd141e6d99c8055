#include "prefs/TransportableFolderItem.h"

#include "prefs/TransportManager.h"

#include <QDir>
#include <QFileInfo>

TransportableFolderItem::TransportableFolderItem(const QDomNode &node)
{
    const std::optional<QString> text = TransportManager::FirstChildText(node);
    if (!text)
        return;
    // The reference is an absolute path; anything else is not a reference and gives no file.
    // A file that is gone keeps its reference, so a setting survives a volume being away.
    const QString path = QString::fromUtf8(TransportManager::DecodeBase64(*text));
    if (QDir::isAbsolutePath(path))
        Value = FolderItem(path);
}

QDomElement TransportableFolderItem::AsXMLElement() const
{
    if (Value.IsNull())
        return {};
    const QString absolutePath = QFileInfo(Value.NativePath()).absoluteFilePath();
    return TransportManager::NewXMLTextElement(
        QLatin1String(kElementName), TransportManager::EncodeBase64Lines(absolutePath.toUtf8()));
}
