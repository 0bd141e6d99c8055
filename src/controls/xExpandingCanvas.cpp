#include "controls/xExpandingCanvas.h"

#include "controls/WindowControls.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

xExpandingCanvas::xExpandingCanvas(QWidget *parent) : QWidget(parent) {}

xExpandingCanvas::~xExpandingCanvas()
{
    emit Close();
    LinkedControls.clear();
}

int xExpandingCanvas::Size() const
{
    return HorizontalExpand ? width() : height();
}

void xExpandingCanvas::SetSize(int size)
{
    if (HorizontalExpand)
        WindowGeometry::SetWidth(this, size);
    else
        WindowGeometry::SetHeight(this, size);
}

int xExpandingCanvas::Position(const QWidget *control) const
{
    return HorizontalExpand ? WindowGeometry::Left(control) : WindowGeometry::Top(control);
}

void xExpandingCanvas::MoveBy(QWidget *control, int shift) const
{
    if (HorizontalExpand)
        WindowGeometry::SetLeft(control, WindowGeometry::Left(control) + shift);
    else
        WindowGeometry::SetTop(control, WindowGeometry::Top(control) + shift);
}

void xExpandingCanvas::SetExpanded(bool value, bool animate)
{
    if (value == Expanded)
        return;
    Expanded = value;
    DoExpand(animate);
}

void xExpandingCanvas::ToggleExpanded()
{
    SetExpanded(!Expanded, true);
}

void xExpandingCanvas::AddControl(QWidget *control)
{
    for (const QPointer<QWidget> &linked : LinkedControls) {
        if (linked == control)
            return;
    }
    LinkedControls << control;
}

void xExpandingCanvas::RemoveControl(QWidget *control)
{
    for (int i = 0; i < LinkedControls.size(); ++i) {
        if (LinkedControls.at(i) == control) {
            LinkedControls.removeAt(i);
            return;
        }
    }
}

void xExpandingCanvas::DoExpand(bool animate)
{
    // Qt keeps a nested section's own shown or hidden state while its container hides and shows,
    // so the nested sections need not be set aside first.
    setVisible(Expanded);

    int shift = 0;
    int edge = 0;
    if (Expanded) {
        shift = OldSize;
        SetSize(OldSize);
        edge = Position(this);
    } else {
        OldSize = Size();
        shift = -OldSize;
        edge = Position(this) + OldSize;
    }

    if (LinkedControls.isEmpty()) {
        if (const WindowControls *controls = WindowControls::Of(this)) {
            for (QWidget *control : controls->Controls()) {
                const QWidget *container = WindowGeometry::Container(control);
                const bool onWindow = !container || WindowGeometry::IsPagePanel(container);
                if (control != this && onWindow && Position(control) >= edge)
                    MoveBy(control, shift);
            }
        }
    } else {
        for (const QPointer<QWidget> &control : LinkedControls) {
            if (control)
                MoveBy(control, shift);
        }
    }

    if (!PreventResize && !UpdateParent(animate, HorizontalExpand ? shift : 0, HorizontalExpand ? 0 : shift))
        return; // the section went away with its window while the window was resized

    if (Expanded)
        emit HasExpanded();
    else
        emit HasCollapsed();
}

bool xExpandingCanvas::UpdateParent(bool animate, int dx, int dy)
{
    // The animation runs the event loop, where a timer or a socket may close the window and
    // delete it with this section; neither is touched after that.
    const QPointer<xExpandingCanvas> self(this);
    const QWidget *container = WindowGeometry::Container(this);
    if (!container || WindowGeometry::IsPagePanel(container)) {
        const QPointer<QWidget> window = this->window();
        const QSize target = window->size() + QSize(dx, dy);
        if (animate && !PreventAnimation)
            SmoothSetWindowFrame(window->x(), window->y(), target.width(), target.height());
        if (!window)
            return false;
        // The window ends at the target size whatever the animation did.
        window->resize(target);
        return !self.isNull();
    }
    QWidget *parent = parentWidget();
    if (auto *resizing = dynamic_cast<xResizingControlContainer *>(parent))
        resizing->ContentResized(this, dx, dy);
    else
        parent->resize(parent->width() + dx, parent->height() + dy);
    return !self.isNull();
}

void xExpandingCanvas::ContentResized(QWidget *, int dx, int dy)
{
    resize(width() + dx, height() + dy);
    if (Expanded)
        UpdateParent(true, dx, dy);
    else
        OldSize += HorizontalExpand ? dx : dy;
}

void xExpandingCanvas::SmoothSetWindowFrame(int, int, int width, int height)
{
    QWidget *window = this->window();
    if (!window->isVisible())
        return;
    QPropertyAnimation animation(window, "size");
    animation.setDuration(kAnimationMs);
    animation.setEndValue(QSize(width, height));
    QEventLoop wait;
    // Any stop ends the wait, also one that never reaches the end (the window going away), and a
    // guard ends it should the animation never run at all.
    connect(&animation, &QAbstractAnimation::stateChanged, &wait, [&wait](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Stopped)
            wait.quit();
    });
    QTimer::singleShot(kAnimationMs * kAnimationGuardFactor, &wait, &QEventLoop::quit);
    animation.start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void xExpandingCanvas::OpenSection()
{
    if (mOpened)
        return;
    mOpened = true;
    if (!Expanded)
        DoExpand(false);
    emit Open();
}

bool xExpandingCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        OpenSection();
    return QWidget::event(event);
}
