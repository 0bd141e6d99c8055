#pragma once

#include "app/PropertyNames.h"
#include "app/PropertyValues.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>

// One displayed domain: its values keyed by domains column name (letter case ignored) beside the
// display state the viewer keeps for it. A plain value holder: it never draws or touches the
// database. Shared by the viewer, the main window, the domain info window and their messages.
//
// A library of 100,000 domains is held as as many objects, so the names live in a table shared
// by the objects of one load (PropertyNames) and the values are packed (PropertyValues); stored
// pictures stay compressed until they are drawn.
class cDisplayObject {
public:
    cDisplayObject();
    // An object holding `values` under `names`, one value per name.
    cDisplayObject(PropertyNames::Ref names, PropertyValues values);
    // Copied, never moved: an object moved from would be left without its table of names.
    cDisplayObject(const cDisplayObject &) = default;
    cDisplayObject &operator=(const cDisplayObject &) = default;

    int x = 0;
    int y = 0;
    bool Selected = false;
    int State = 0;

    QVariant RowTag() const { return mRowTag; }
    void setRowTag(const QVariant &tag) { mRowTag = tag; }

    // Stores the value under the key, replacing an entry of the same name in any letter case.
    void AddProperty(const QString &key, const QVariant &value);
    // The value under the key, or nothing. A stored picture is decoded (through PictureCache).
    QVariant GetProperty(const QString &key) const;
    // "domainId" as a number: 0 when missing, -1 when negative.
    qint64 GetDomainId() const;
    // Replaces the value only where the key exists; never adds an entry.
    void EditProperty(const QString &key, const QVariant &value);
    // Index access in the entries' order; an index outside 0 to PropertyCount()-1 throws
    // OutOfBoundsException.
    QVariant GetPropertyById(int index) const;
    // The value as the viewer shows it (dates as Today/Yesterday/Tomorrow or abbreviated,
    // numbers grouped in thousands with an empty text for 0).
    QString GetPropertyAsString(const QString &key) const;
    int PropertyCount() const;
    QString GetKey(int index) const;
    int GetPropertyType(int index) const;
    int GetPropertyType(const QString &key) const;
    // The picture under the key as it is held, compressed (its size, its file), without decoding
    // it; nothing when the key holds anything else.
    StoredPictureRef GetStoredPicture(const QString &key) const;
    // The UTF-8 of a text held at an index, without making a QString of it (a sort of 100,000
    // objects reads each once); false for any other value.
    bool GetPropertyText(int index, QByteArrayView &utf8) const { return mValues.TextAt(index, utf8); }

    // The index of the key (letter case ignored), -1 when absent; with Names() it lets a caller
    // that reads one key of many objects look it up once per table.
    int IndexOfKey(const QString &key) const { return mNames->IndexOf(key); }
    const PropertyNames &Names() const { return *mNames; }

    // The display text of a value, as GetPropertyAsString gives it.
    static QString DisplayText(const QVariant &value);

private:
    PropertyNames::Ref mNames;
    PropertyValues mValues;
    QVariant mRowTag;
};

using cDisplayObjectRef = std::shared_ptr<cDisplayObject>;
Q_DECLARE_METATYPE(cDisplayObjectRef)
