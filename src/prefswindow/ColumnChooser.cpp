#include "prefswindow/ColumnChooser.h"

#include "app/MGlobals.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableString.h"

#include <memory>

namespace ColumnChooser {

QStringList HeadingsToTick(const QString &shownColumnNames)
{
    const QString names = shownColumnNames.isEmpty() ? PreferenceKeys::kDefaultColumns : shownColumnNames;
    QStringList headings;
    for (const QString &name : names.split(QLatin1Char(','))) {
        const QString heading = MGlobals::GetDisplayColumnNameForDBName(name);
        if (!heading.isEmpty())
            headings << heading;
    }
    return headings;
}

bool DragReorderAllowed(int y, int rowHeight)
{
    return y >= rowHeight + kDragFreeMargin;
}

bool RefusesDrop(int selectedRow)
{
    return selectedRow == 0;
}

TransportableItemRef StoredColumns(const QStringList &rowTexts, const QList<bool> &ticked)
{
    auto columns = std::make_shared<TransportableArray>();
    for (int row = 0; row < rowTexts.size() && row < ticked.size(); ++row) {
        if (ticked.at(row))
            columns->Append(std::make_shared<TransportableString>(rowTexts.at(row)));
    }
    return columns;
}

} // namespace ColumnChooser
