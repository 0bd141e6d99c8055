/*
 * Gives a main window its frame codes, title-bar buttons, modal waits, smooth motion and opening
 * and closing sequence. The first show adds the window to the Window menu and runs OpenHandler; a
 * close asks CancelClose first, then runs Close and emits Closed, which ends a wait in ShowModal.
 * Geometry changes go through WindowList or SmoothWindowMotion, and both work on the content
 * rectangle, without the desktop's frame. Flag changes hide a Qt window, so the setters that make
 * them show it again if it was visible.
 */
#include "windowing/WindowMenuWindow.h"

#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "app/GlobalMethods.h"
#include "platform/RuntimeException.h"
#include "windowing/SmoothWindowMotion.h"
#include "windowing/WindowList.h"
#include "windowing/WindowMenuManager.h"

#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

WindowMenuWindow::WindowMenuWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    // Started before the window can be shown, so that its first show is already followed.
    WindowList::StartTracking();
    AddMenuHandler(QStringLiteral("WindowMinimize"), [this] { return WindowMinimize(); });
    AddMenuHandler(QStringLiteral("WindowZoom"), [this] { return WindowZoom(); });
    AddMenuHandler(QStringLiteral("WindowNextWindow"), [this] { return WindowNextWindow(); });
}

int WindowMenuWindow::TopQPX() const
{
    return geometry().top();
}

int WindowMenuWindow::Frame() const
{
    return WindowList::Frame(this);
}

// Replaces the window flags as a whole, including any title-bar buttons chosen earlier, so
// setMinimizeButton and setZoomIcon belong after it.
void WindowMenuWindow::setFrame(int frame)
{
    using namespace WindowList;
    Qt::WindowFlags type = Qt::Window;
    Qt::WindowModality modality = Qt::NonModal;
    switch (frame) {
    case kMovableModalFrame:
    case kModalDialogFrame:
        type = Qt::Dialog;
        modality = Qt::ApplicationModal;
        break;
    case kFloatingFrame:
        type = Qt::Tool;
        break;
    case kGlobalFloatingFrame:
        type = Qt::Tool | Qt::WindowStaysOnTopHint;
        break;
    case kSheetFrame:
        type = Qt::Sheet;
        modality = Qt::WindowModal;
        break;
    case kDrawerFrame:
        type = Qt::Drawer;
        break;
    case kModelessDialogFrame:
        type = Qt::Dialog;
        break;
    case kPlainBoxFrame:
    case kShadowedBoxFrame:
    case kRoundedFrame:
        type = Qt::Window | Qt::FramelessWindowHint;
        break;
    // Document, metal and unknown codes all become a plain, non-modal window; the stored code
    // still tells them apart.
    default:
        break;
    }
    setProperty("Frame", frame);
    // Read beforehand because setWindowFlags hides the window. The modality is changed while it is
    // hidden, as Qt applies a new modality only at the next show.
    const bool shown = isVisible();
    setWindowFlags(type);
    setWindowModality(modality);
    if (shown)
        show();
}

bool WindowMenuWindow::MinimizeButton() const
{
    return WindowList::HasTitleBarButton(this, Qt::WindowMinimizeButtonHint);
}

void WindowMenuWindow::setMinimizeButton(bool shown)
{
    setTitleBarButton(Qt::WindowMinimizeButtonHint, shown);
}

bool WindowMenuWindow::ZoomIcon() const
{
    return WindowList::HasTitleBarButton(this, Qt::WindowMaximizeButtonHint);
}

void WindowMenuWindow::setZoomIcon(bool shown)
{
    setTitleBarButton(Qt::WindowMaximizeButtonHint, shown);
}

void WindowMenuWindow::setTitleBarButton(Qt::WindowType hint, bool shown)
{
    Qt::WindowFlags flags = windowFlags();
    if (!flags.testFlag(Qt::CustomizeWindowHint)) {
        // Spell out the buttons the window had, so only the one asked for changes.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
        // These getters still see the old flags, since `flags` is a local copy. Hiding the
        // minimise button of a plain document window therefore keeps its maximise button.
        if (MinimizeButton())
            flags |= Qt::WindowMinimizeButtonHint;
        if (ZoomIcon())
            flags |= Qt::WindowMaximizeButtonHint;
    }
    flags.setFlag(hint, shown);
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible)
        show();
}

int WindowMenuWindow::Left() const
{
    return geometry().left();
}

int WindowMenuWindow::Top() const
{
    return geometry().top();
}

void WindowMenuWindow::setLeft(int left)
{
    // Where windows cannot place themselves, this just sets the present size again.
    WindowList::SetContentGeometry(this, QRect(left, Top(), width(), height()));
}

void WindowMenuWindow::setTop(int top)
{
    WindowList::SetContentGeometry(this, QRect(Left(), top, width(), height()));
}

// Returns once the window has closed or been destroyed; a refused close emits no Closed and the
// wait goes on. Nothing of the window is touched after the loop, as it may be gone by then.
void WindowMenuWindow::ShowModal()
{
    if (!isModal())
        setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &WindowMenuWindow::Closed, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

namespace {
// Ends a modal wait when the watched window is hidden.
class HideWatcher : public QObject {
public:
    // Owned by the window, so it goes when the window does, but it points at a loop on the
    // caller's stack and must not outlive that either.
    HideWatcher(QWidget *window, QEventLoop *loop) : QObject(window), mLoop(loop) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            mLoop->quit();
        return false;
    }

private:
    QEventLoop *mLoop;
};
} // namespace

void WindowMenuWindow::ShowModalWithin(QWidget *parent)
{
    // The flags are passed along because setParent without them would turn the window into an
    // embedded child widget.
    if (parent && parentWidget() != parent->window())
        setParent(parent->window(), windowFlags());
    // With a parent just that parent's window is blocked; without one, the whole application.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QEventLoop loop;
    const QPointer<HideWatcher> watcher = new HideWatcher(this, &loop);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    // Opening code run by show() may already have hidden the window. That hide's quit came before
    // the loop ran and has no effect on it, so exec() would wait without end.
    if (isVisible())
        loop.exec();
    // Null if the window was destroyed during the wait, and deleting null does nothing.
    delete watcher.data();
}

bool WindowMenuWindow::WindowMinimize()
{
    WindowMenuManager::Minimize(this);
    return false;
}

bool WindowMenuWindow::WindowZoom()
{
    WindowMenuManager::Zoom(this);
    return false;
}

bool WindowMenuWindow::WindowNextWindow()
{
    WindowMenuManager::NextWindow();
    return true;
}

void WindowMenuWindow::SmoothResize(int deltaWidth, int deltaHeight, int anchor)
{
    // Starts from the running motion's end, not the present geometry, so requests add up: a width
    // of 400 widened by 50 twice in quick succession ends at 500.
    const QRect from = SmoothWindowMotion::Destination(this);
    const QRect target =
        SmoothWindowMotion::ResizeTarget(from, from.width() + deltaWidth, from.height() + deltaHeight, anchor);
    // A motion replaced before its end emits no SmoothMotionFinished; the signal comes from the
    // one that finishes.
    SmoothWindowMotion::Animate(this, target, [this] { emit SmoothMotionFinished(); });
}

// Takes top before left, whereas QRect wants left first.
void WindowMenuWindow::SmoothMovementQPX(int top, int left, int width, int height)
{
    SmoothWindowMotion::Animate(this, QRect(left, top, width, height), [this] { emit SmoothMotionFinished(); });
}

// Shifts and resizes a control by fixed amounts for its kind. The amounts apply to the geometry of
// the moment, so a second call on the same control moves it further: a button 20 high becomes 23,
// then 26.
void WindowMenuWindow::ProcessControl(QObject *control)
{
    auto *widget = qobject_cast<QWidget *>(control);
    if (!widget)
        return;
    QRect frame = widget->geometry();
    const auto smallSystemFont = [widget] {
        return widget->property("TextFont").toString() == QLatin1String("SmallSystem");
    };
    const auto setTextSize = [widget](int size) {
        QFont font = widget->font();
        font.setPointSize(size);
        widget->setFont(font);
    };
    const auto captionless = [](const QWidget *box) {
        const auto *group = qobject_cast<const QGroupBox *>(box);
        return group && group->title().isEmpty();
    };
    // Editable combo boxes must be caught here, before the general combo box branch, which moves
    // them the other way.
    if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->isEditable()) {
        frame.translate(0, 1);
    } else if (qobject_cast<QPushButton *>(widget)) {
        // A button 17 high keeps its top and becomes 20 high; one 24 high moves up 2 and becomes
        // 27.
        if (frame.height() != 17)
            frame.translate(0, -2);
        frame.setHeight(frame.height() + 3);
    } else if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget) ||
               qobject_cast<QPlainTextEdit *>(widget)) {
        // A field 19 high grows to 20 in place, while one 24 high shrinks to 22 and moves down 1.
        if (frame.height() == 19) {
            frame.setHeight(20);
        } else {
            frame.setHeight(frame.height() - 2);
            frame.translate(0, 1);
        }
    } else if (qobject_cast<QComboBox *>(widget)) {
        if (smallSystemFont()) {
            frame.translate(0, -2);
            setTextSize(11);
        } else {
            frame.translate(0, -1);
        }
    } else if (captionless(widget)) {
        frame.translate(0, -7);
        frame.setHeight(frame.height() + 3);
    } else if (qobject_cast<QLabel *>(widget) && smallSystemFont()) {
        setTextSize(11);
    }
    // Comes on top of the control's own shift: a 24-high line edit in an untitled group box moves
    // down 6 in total.
    if (captionless(widget->parentWidget()))
        frame.translate(0, 5);
    widget->setGeometry(frame);
}

void WindowMenuWindow::enableMenuItems()
{
    if (MenuItem *minimize = MenuAccessors::WindowMinimize())
        minimize->setEnabled(MinimizeButton());
    if (MenuItem *zoom = MenuAccessors::WindowZoom())
        zoom->setEnabled(ZoomIcon());
    // Runs last, so whatever it sets on the same items stands over the two states above.
    EnableMenuItems();
}

bool WindowMenuWindow::event(QEvent *event)
{
    // Spontaneous shows come from the window system, for instance when a minimised window is
    // restored, and are no opening.
    if (event->type() == QEvent::Show && !mOpened && !event->spontaneous()) {
        // Set before OpenHandler runs, so that a handler which hides and shows the window again,
        // as setFrame does, cannot start a second opening.
        mOpened = true;
        if (!IgnoreFromWindowMenu && !WindowList::IsAuxiliaryFrame(Frame()))
            WindowMenuManager::Add(this);
        try {
            OpenHandler();
        } catch (const RuntimeException &) {
            // An error must not travel through Qt's event delivery: once the showing is over,
            // the window closes again and the error goes to the unhandled-error report.
            const std::exception_ptr failure = std::current_exception();
            const QPointer<WindowMenuWindow> window(this);
            // qApp is the context, not the window, so the error is reported even if the window has
            // been deleted meanwhile.
            QTimer::singleShot(0, qApp, [window, failure] {
                if (window)
                    window->close();
                try {
                    // Rethrowing the stored pointer keeps the exception's full type, which a copy
                    // made as RuntimeException would lose.
                    std::rethrow_exception(failure);
                } catch (const RuntimeException &error) {
                    GlobalMethods::HandleException(error);
                }
            });
        }
    }
    return QMainWindow::event(event);
}

void WindowMenuWindow::closeEvent(QCloseEvent *event)
{
    // Asked before anything else happens: on a refusal neither Close nor Closed runs, and the
    // window stays open.
    if (CancelClose(MenuRouter::instance().Quitting())) {
        event->ignore();
        return;
    }
    event->accept();
    Close();
    emit Closed();
}
