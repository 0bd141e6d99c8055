#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

// A row to insert: column names with their values, in the order they were added. Every value is
// bound as a parameter when the row is inserted.
class DatabaseRecord {
public:
    void Column(const QString &name, const QVariant &value) { mColumns.emplace_back(name, value); }
    void IntegerColumn(const QString &name, qint64 value) { Column(name, value); }
    void DoubleColumn(const QString &name, double value) { Column(name, value); }

    int FieldCount() const { return int(mColumns.size()); }
    const QString &FieldName(int index) const { return mColumns.at(size_t(index)).first; }
    const QVariant &FieldValue(int index) const { return mColumns.at(size_t(index)).second; }

private:
    std::vector<std::pair<QString, QVariant>> mColumns;
};
