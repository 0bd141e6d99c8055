#pragma once

#include <QString>

#include <memory>

// One field of the CSV reader's current line: its name, "field" followed by its 1-based place in
// the line, and its text as read.
class CSVField {
public:
    CSVField(const QString &name, const QString &value) : Name(name), Value(value) {}

    QString Name;
    QString Value;
};

// The reader hands out the field itself; a field a caller still holds keeps its name and value
// when the reader moves on.
using CSVFieldRef = std::shared_ptr<CSVField>;
