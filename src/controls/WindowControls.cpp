/*
 * Finds the list of controls belonging to a window and converts control positions between parent
 * and window coordinates. A lookup asks the window object itself first and then a table shared by
 * the whole process, from which an entry leaves when its window is destroyed. The geometry
 * functions all measure from the same content widget, so their results can be compared across
 * containers.
 */
#include "controls/WindowControls.h"

#include <QHash>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

QHash<const QWidget *, const WindowControls *> &registered()
{
    static QHash<const QWidget *, const WindowControls *> lists;
    return lists;
}

// The widget whose coordinates are the window's: a main window's central widget, else the window.
const QWidget *contentOf(const QWidget *window)
{
    if (const auto *main = qobject_cast<const QMainWindow *>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

QPoint originInWindow(const QWidget *control)
{
    const QWidget *content = contentOf(control->window());
    if (control == content || !control->parentWidget())
        return control->pos();
    // mapTo needs content to be the parent itself or one of its ancestors.
    return control->parentWidget()->mapTo(content, control->pos());
}

} // namespace

const WindowControls *WindowControls::Of(const QWidget *control)
{
    if (!control)
        return nullptr;
    const QWidget *window = control->window();
    // The interface is unrelated to QWidget, so only a run-time cast across the object can find
    // it.
    if (const auto *own = dynamic_cast<const WindowControls *>(window))
        return own;
    return registered().value(window, nullptr);
}

void WindowControls::Register(QWidget *window, const WindowControls *controls)
{
    if (!controls) {
        registered().remove(window);
        return;
    }
    registered().insert(window, controls);
    // By then the pointer serves only as a key and is not followed; removing a key that is already
    // gone does nothing.
    QObject::connect(window, &QObject::destroyed, [window] { registered().remove(window); });
}

QList<QWidget *> WindowControlList::Controls() const
{
    QList<QWidget *> alive;
    for (const QPointer<QWidget> &control : mControls) {
        // A QPointer turns null when its widget is destroyed, so dead controls drop out and the
        // order stays.
        if (control)
            alive << control.data();
    }
    return alive;
}

namespace WindowGeometry {

QRect Frame(const QWidget *control)
{
    return QRect(originInWindow(control), control->size());
}

QRect ShownFrame(const QWidget *control)
{
    const QWidget *content = contentOf(control->window());
    QRect shown = Frame(control);
    // A control at top 80, 50 high, on a page covering 0 to 99 is cut to height 20.
    for (const QWidget *parent = control->parentWidget(); parent && parent != content && !parent->isWindow();
         parent = parent->parentWidget())
        shown &= Frame(parent);
    return shown;
}

int Left(const QWidget *control) { return originInWindow(control).x(); }
int Top(const QWidget *control) { return originInWindow(control).y(); }

void SetLeft(QWidget *control, int left)
{
    // move() counts from the parent: with x 10 in a container at 100, asking for 150 gives 10 +
    // 150 - 110 = 50.
    control->move(control->x() + left - Left(control), control->y());
}

void SetTop(QWidget *control, int top)
{
    control->move(control->x(), control->y() + top - Top(control));
}

// Qt refuses negative sizes; a control squeezed past zero is drawn empty.
void SetWidth(QWidget *control, int width) { control->resize(qMax(0, width), control->height()); }
void SetHeight(QWidget *control, int height) { control->resize(control->width(), qMax(0, height)); }

QSize ContentSize(const QWidget *control)
{
    return contentOf(control->window())->size();
}

bool IsPagePanel(const QWidget *widget)
{
    return qobject_cast<const QStackedWidget *>(widget) || qobject_cast<const QTabWidget *>(widget);
}

QWidget *Container(const QWidget *control)
{
    QWidget *parent = control->parentWidget();
    if (!parent || control->isWindow() || parent == contentOf(control->window()) || parent == control->window())
        return nullptr;
    // A page of a page panel belongs to the panel.
    if (QWidget *grand = parent->parentWidget()) {
        // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is one level
        // further up.
        if (qobject_cast<QStackedWidget *>(grand))
            return qobject_cast<QTabWidget *>(grand->parentWidget()) ? grand->parentWidget() : grand;
    }
    return parent;
}

} // namespace WindowGeometry
