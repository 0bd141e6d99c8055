/*
 * Gives a list its fixed look and input behaviour in one call; only the row height and the use of
 * the gradient vary by caller.
 */
#include "exchange/ExchangeLists.h"

#include "app/SystemFonts.h"
#include "lists/MegaListbox.h"

#include <QColor>
#include <QPainter>

namespace ExchangeLists {

void Style(MegaListbox *list, int rowHeight, bool gradient)
{
    list->SetHasHeading(true);
    list->SetRowHeight(rowHeight);
    list->DefaultRowHeight = rowHeight;
    list->SetSelectionType(0);
    list->SetScrollBarVertical(true);
    list->SetScrollBarHorizontal(false);
    list->UseAlternateRows = true;
    list->EvenColor = QColor(0xED, 0xF3, 0xFE);
    list->OddColor = QColor(0xFF, 0xFF, 0xFF);
    list->UseGradient = gradient;
    // These colours are set even when `gradient` is false; UseGradient alone carries the choice.
    list->SelectionGradientStart = QColor(0x50, 0xAB, 0xE9);
    list->SelectionGradientEnd = QColor(0x02, 0x76, 0xD7);
    list->SelectionGradientTop = QColor(0x0F, 0x91, 0xE0);
    list->EnableTypeSelection = false;
    list->EnableTabColumns = false;
    list->ShowHelpTag = false;
    list->setFont(SystemFonts::SmallSystem());
    // Captures nothing, so it stays valid however long the list keeps it; it sets the painter's
    // font and draws nothing itself.
    list->onCellTextPaint = [](CellGraphics &g, int, int, int, int) {
        g.painter.setFont(SystemFonts::SmallSystem());
        return false;
    };
}

} // namespace ExchangeLists
