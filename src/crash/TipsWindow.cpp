/*
 * Keeps a balloon's look as ready images and paints from them. The setters empty p to mark it out
 * of date; redrawBackground then draws p and its mask again and combines them into pic, which is
 * all that paintEvent shows. The first showing runs Open once, which adapts the colours of the
 * controls placed on the balloon.
 */
#include "crash/TipsWindow.h"

#include "crash/TipsBalloon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextEdit>

namespace {

void setColours(QWidget *control, const QColor &text, const QColor &base)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    // An invalid base colour leaves the control's background as it was.
    if (base.isValid())
        palette.setColor(QPalette::Base, base);
    control->setPalette(palette);
}

} // namespace

TipsWindow::TipsWindow(QWidget *parent) : OSXWindow(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // A balloon informs; it never takes the focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Lets the alpha of pic show what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the object, so it has to be created with new, and a pointer kept beyond the
    // closing must be guarded.
    setAttribute(Qt::WA_DeleteOnClose);
}

void TipsWindow::setMsg(const QString &text)
{
    mmsg = text;
    // Marks the drawing as out of date without redrawing, so several changes can share one
    // rebuild.
    p = QImage();
}

void TipsWindow::setIcon(const QImage &icon)
{
    mIcon = icon;
    p = QImage();
    redrawBackground();
}

void TipsWindow::DoRefresh()
{
    redrawBackground();
    update();
}

void TipsWindow::ShowAt(int left, int top)
{
    move(left, top);
    redrawBackground();
}

void TipsWindow::ShowAt(QWidget *control)
{
    if (!control)
        return;
    const QRect target(control->mapToGlobal(QPoint(0, 0)), control->size());
    // The arrow's tip stands half of (width - arrow width) from the balloon's left edge.
    const int tip = (width() - TipsBalloon::kArrowWidth) / 2;
    QPoint at;
    switch (ArrowDirection) {
    case TipsBalloon::kArrowUp:
        // A 200 wide balloon has its tip at 90, so a control centred on x = 300 puts the left edge
        // at 210. QRect's bottom() is the last row inside, hence the 1 added to start below it.
        at = QPoint(target.center().x() - tip, target.bottom() + 1);
        break;
    case TipsBalloon::kArrowDown:
        at = QPoint(target.center().x() - tip, target.top() - height());
        break;
    case TipsBalloon::kFreeLeft:
        at = QPoint(target.right() + 1, target.center().y() - height() / 2);
        break;
    case TipsBalloon::kFreeRight:
        at = QPoint(target.left() - width(), target.center().y() - height() / 2);
        break;
    default:
        at = QPoint(target.center().x() - width() / 2, target.bottom() + 1);
        break;
    }
    ShowAt(at.x(), at.y());
}

void TipsWindow::showEvent(QShowEvent *event)
{
    OSXWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and do not count as opening.
    if (!mOpened && !event->spontaneous()) {
        mOpened = true;
        Open();
    }
}

void TipsWindow::Open()
{
    setHideTitleBar(true);
    // Reaches nested controls too, but only those that exist at the first showing.
    for (QWidget *control : findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(control)) {
            setColours(label, Qt::white, QColor());
            QFont font = label->font();
            font.setBold(false);
            label->setFont(font);
        } else if (qobject_cast<QLineEdit *>(control) || qobject_cast<QTextEdit *>(control)
                   || qobject_cast<QPlainTextEdit *>(control)) {
            setColours(control, EditFieldBackGroundColor, QColor(43, 43, 43));
            control->setAttribute(Qt::WA_MacShowFocusRect, false);
        }
    }
}

void TipsWindow::redrawBackground()
{
    const qreal ratio = devicePixelRatioF();
    // The ratio is compared too, so a rebuild after a move to a screen of another pixel density
    // draws afresh.
    if (p.isNull() || p.deviceIndependentSize().toSize() != size() || p.devicePixelRatio() != ratio) {
        p = TipsBalloon::Picture(size(), ArrowDirection, mIcon, mmsg, ratio);
        mMask = TipsBalloon::Mask(size(), ArrowDirection, ratio);
    }
    pic = TipsBalloon::Combine(p, mMask);
}

void TipsWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Source mode replaces pixels instead of blending: filling with transparent then really clears
    // the old image, and pic's own alpha arrives unchanged.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    // Before the first rebuild there is nothing to show.
    if (!pic.isNull())
        painter.drawImage(QPoint(0, 0), pic);
}
