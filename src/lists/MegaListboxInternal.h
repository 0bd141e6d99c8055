/*
 * Gives the item data roles, the pixel and tick limits for input, and the colours of row buttons,
 * drag marks and the unfocused selection.
 */
#pragma once

// The list's private constants, shared by the files that implement MegaListbox; no other code
// includes this header.

#include <QColor>

namespace MegaListboxInternal {

enum Roles {
    // Starting above Qt::UserRole keeps these clear of Qt's own roles.
    kTagRole = Qt::UserRole + 1,
    kStateRole,
    kTypeRole,
    kOffsetRole,
    kRowTagRole,
};

constexpr int kScrollBarStrip = 16;
constexpr int kButtonGap = 5;
constexpr int kButtonPadding = 16;
constexpr int kButtonCorner = 16;
// Larger than the text of a cell; QLineEdit cuts the selection at the text's end.
constexpr int kEditorSelectAll = 1000000;
// Counted in Ticks() units, so half a second.
constexpr int kTypeBurstTicks = 30;
constexpr int kClickTolerance = 6;

const QColor kUnfocusedStart(0xA1, 0xB0, 0xCF);
const QColor kUnfocusedEnd(0x71, 0x85, 0xAB);
const QColor kUnfocusedTop(0x91, 0xA0, 0xC0);
const QColor kDraggedColumn(0xB0, 0xB0, 0xB0);
const QColor kDragOutline(0x3E, 0x54, 0xDE);
const QColor kPlainButton(0x88, 0x99, 0xBC);
const QColor kPlainCaptionSelected(0x88, 0xA0, 0xC6);
const QColor kBevelTop(0xF6, 0xF6, 0xF6);
const QColor kBevelBottom(0xE2, 0xE2, 0xE2);
const QColor kBevelOutline(0xA0, 0xA0, 0xA0);
const QColor kBevelCaption(0x22, 0x22, 0x22);

} // namespace MegaListboxInternal
