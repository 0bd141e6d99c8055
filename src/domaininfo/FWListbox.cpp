#include "domaininfo/FWListbox.h"

#include "platform/Basic.h"
#include "viewer/mGraphics.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>

namespace {
constexpr int kSelectAll = 1000000;
constexpr int kWheelNotch = 120;
// The characters the list hands on for the two keys that remove a row.
constexpr int kBackspace = 8;
constexpr int kForwardDelete = 127;
} // namespace

FWListbox::FWListbox(QWidget *parent)
    : MegaListbox(parent)
{
    // The cell editor takes the list's colours: light text on the panel's dark field colour.
    QPalette colours = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, kRowColor);
        colours.setColor(group, QPalette::Text, kEditorText);
    }
    setPalette(colours);
    viewport()->setAutoFillBackground(true);
}

bool FWListbox::CellBackgroundPaintEvent(CellGraphics &g, int row, int column)
{
    QPainter &p = g.painter;
    QColor rule = kRuleColor;
    if (row >= 0 && row < ListCount() && Selected(row)) {
        mGraphics::gradient(p, 0, g.Height, kSelectedTop, kSelectedBottom);
        rule = kSelectedRule;
        p.setPen(rule);
        p.drawLine(0, 0, g.Width, 0);
    } else {
        p.fillRect(0, 0, g.Width, g.Height, kRowColor);
    }
    p.setPen(rule);
    p.drawLine(0, g.Height - 1, g.Width, g.Height - 1);
    return true;
}

bool FWListbox::CellTextPaintEvent(CellGraphics &g, int row, int column, int x, int y)
{
    QPainter &p = g.painter;
    if (row < ListCount()) {
        p.setPen(Qt::black);
        const QFontMetrics metrics = p.fontMetrics();
        const QString text = metrics.elidedText(Cell(row, column), Qt::ElideRight, qMax(0, g.Width - x));
        p.drawText(x, y + 1, text);
        p.setPen(Qt::white);
    }
    return MegaListbox::CellTextPaintEvent(g, row, column, x, y);
}

bool FWListbox::KeyDownEvent(const QString &key)
{
    // Delete does what Backspace does, the owner having the first say as for Backspace.
    const bool deleteKey = key == Basic::Chr(kForwardDelete);
    if (deleteKey && DeleteKeyEvent())
        return true;
    if (SelCount() == 1 && (deleteKey || key == Basic::Chr(kBackspace)))
        RemoveSingleRow(ListIndex());
    return false;
}

bool FWListbox::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!MegaListbox::edit(index, trigger, event))
        return false;
    for (QLineEdit *editor : viewport()->findChildren<QLineEdit *>()) {
        if (editor->hasFocus() || editor->isVisible()) {
            editor->setSelection(0, kSelectAll);
            editor->setFrame(false);
        }
    }
    emit CellGotFocus(index.row(), index.column());
    return true;
}

void FWListbox::SetColumnPercents(const QList<int> &percents)
{
    mPercents = percents;
    ApplyColumnPercents();
}

void FWListbox::ApplyColumnPercents()
{
    const int total = width();
    int used = 0;
    for (int c = 0; c < mPercents.size() && c < ColumnCount(); ++c) {
        // The last column takes what is left, so the columns always fill the list.
        const int share = c == mPercents.size() - 1 ? total - used : total * mPercents.at(c) / 100;
        SetColumnWidthActual(c, share);
        used += share;
    }
}

void FWListbox::resizeEvent(QResizeEvent *event)
{
    MegaListbox::resizeEvent(event);
    ApplyColumnPercents();
}

void FWListbox::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    // As the dark scroller counts the wheel: lines per notch, positive towards the user.
    const QPoint delta = -event->angleDelta() * QApplication::wheelScrollLines() / kWheelNotch;
    if (onMouseWheel && onMouseWheel(at.x(), at.y(), delta.x(), delta.y())) {
        event->accept();
        return;
    }
    MegaListbox::wheelEvent(event);
}
