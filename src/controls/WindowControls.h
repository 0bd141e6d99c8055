#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

// The controls a window placed, in the window's order. Controls that act on "the window's
// controls" (splitter, action bar, collapsible section) walk this list and never the window's
// child widgets, which also hold Qt's own scroll bars, viewports and helpers. A window registers
// each control it places; a window class may instead hand out its own list by implementing this
// interface.
class WindowControls {
public:
    virtual ~WindowControls() = default;
    virtual QList<QWidget *> Controls() const = 0;

    // The list of the window that holds `control`: the window itself when it implements this
    // interface, else the list registered for that window with Register; nullptr when neither.
    static const WindowControls *Of(const QWidget *control);
    // Registers the list of controls of `window` (not owned; it must outlive the registration,
    // which ends when the window is destroyed or the list is registered again as nullptr).
    static void Register(QWidget *window, const WindowControls *controls);
};

// A plain list of controls that a window fills in its layout order.
class WindowControlList final : public WindowControls {
public:
    void Add(QWidget *control) { mControls << control; }
    QList<QWidget *> Controls() const override;

private:
    QList<QPointer<QWidget>> mControls;
};

// Geometry of controls in window coordinates, also for controls inside a container, and the
// container rules of the window layout.
namespace WindowGeometry {

// The control's frame with its left and top measured from the window's content area.
QRect Frame(const QWidget *control);
// The part of that frame its containers leave in view (a page shorter than what it holds cuts
// it); empty when none.
QRect ShownFrame(const QWidget *control);
int Left(const QWidget *control);
int Top(const QWidget *control);
// Moves the control so that its left (top) edge lies at the window coordinate.
void SetLeft(QWidget *control, int left);
void SetTop(QWidget *control, int top);
void SetWidth(QWidget *control, int width);
void SetHeight(QWidget *control, int height);

// The size of the window's content area, the space that window coordinates cover.
QSize ContentSize(const QWidget *control);

// The container that holds the control: nullptr for a control placed on the window itself (or on
// a main window's central widget); the page panel for a control on one of its pages.
QWidget *Container(const QWidget *control);
// A page panel: a stack of pages (QStackedWidget or QTabWidget).
bool IsPagePanel(const QWidget *widget);

} // namespace WindowGeometry
