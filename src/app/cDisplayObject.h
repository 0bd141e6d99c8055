#pragma once

#include "platform/Dictionary.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>

// One displayed domain: its values keyed by domains column name (letter case ignored) beside the
// display state the viewer keeps for it. A plain value holder: it never draws or touches the
// database. Shared by the viewer, the main window, the domain info window and their messages.
class cDisplayObject {
public:
    cDisplayObject() = default;

    Dictionary Properties;
    int x = 0;
    int y = 0;
    bool Selected = false;
    int State = 0;

    QVariant RowTag() const { return mRowTag; }
    void setRowTag(const QVariant &tag) { mRowTag = tag; }

    // Stores the value under the key, replacing an entry of the same name in any letter case.
    void AddProperty(const QString &key, const QVariant &value);
    // The value under the key, or nothing.
    QVariant GetProperty(const QString &key) const;
    // "domainId" as a number: 0 when missing, -1 when negative.
    qint64 GetDomainId() const;
    // Replaces the value only where the key exists; never adds an entry.
    void EditProperty(const QString &key, const QVariant &value);
    QVariant GetPropertyById(int index) const;
    // The value as the viewer shows it (dates as Today/Yesterday/Tomorrow or abbreviated,
    // numbers grouped in thousands with an empty text for 0).
    QString GetPropertyAsString(const QString &key) const;
    int PropertyCount() const;
    QString GetKey(int index) const;
    int GetPropertyType(int index) const;
    int GetPropertyType(const QString &key) const;

    // The display text of a value, as GetPropertyAsString gives it.
    static QString DisplayText(const QVariant &value);

private:
    QVariant mRowTag;
};

using cDisplayObjectRef = std::shared_ptr<cDisplayObject>;
Q_DECLARE_METATYPE(cDisplayObjectRef)
