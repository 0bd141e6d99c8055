#pragma once

#include <QDomElement>
#include <QMetaType>
#include <QString>
#include <memory>

class TransportableItem;
// Values are shared: one value may sit in several collections and lives while anyone holds it.
// An empty reference is "nothing".
using TransportableItemRef = std::shared_ptr<TransportableItem>;

// One typed setting that can write itself as an XML element and be rebuilt from one (each
// class has a constructor taking the element). TransportManager turns values into whole
// documents and documents back into values.
class TransportableItem {
public:
    // The type codes that Type() answers; stored files depend on nothing but the element names.
    enum TypeCode : int {
        kStringType = 1,
        kIntegerType = 2,
        kDoubleType = 3,
        kBooleanType = 4,
        kArrayType = 5,
        kDictionaryType = 6,
        kColorType = 7,
        kFolderItemType = 8,
        kBinaryType = 9,
    };

    virtual ~TransportableItem() = default;

    virtual int Type() const = 0;
    // The value's element, made in TransportManager's factory document. A file value without a
    // file answers a null element.
    virtual QDomElement AsXMLElement() const = 0;

    // The text of a complete document holding this value (TransportManager::Save).
    QString Save() const;
};

Q_DECLARE_METATYPE(TransportableItemRef)
