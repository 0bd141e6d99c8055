#pragma once

#include <QString>

// One group in memory: the library list keeps one per row and the main window makes one for each
// group the user creates. Whether a group is smart is decided by SQL alone.
class DomainGroup {
public:
    DomainGroup() = default;
    DomainGroup(const QString &name, bool smart, const QString &query);

    QString Name;
    // 1 when made for a new smart group; groups read from the library are made with 0.
    int Type = 0;
    QString SQL;
    qint64 ID = 0;
    int SortOrder = 0;
};
