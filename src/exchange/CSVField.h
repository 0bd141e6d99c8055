#pragma once

#include <QString>

// One field of the CSV reader's current line: its name, "field" followed by its 1-based place in
// the line, and its text as read. The reader hands out a copy, made when asked for; a copy a
// caller keeps holds its name and value when the reader moves on.
class CSVField {
public:
    CSVField(const QString &name, const QString &value) : Name(name), Value(value) {}

    QString Name;
    QString Value;
};
