#pragma once

class MegaListbox;

// The look the lists of the CSV and duplicate windows share: a heading row, rows in the small
// system font with alternating backgrounds, single selection, a vertical scroll bar only while
// it is needed, no type-select and no Tab between cells.
namespace ExchangeLists {

// With `gradient` the selected rows are drawn with the blue gradient and white text.
void Style(MegaListbox *list, int rowHeight, bool gradient);

} // namespace ExchangeLists
