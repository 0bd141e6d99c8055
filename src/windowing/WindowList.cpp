/*
 * Keeps a front-to-back order of the application's windows by watching their events, and answers
 * the window queries from it. One Tracker, made on first use, filters the events of the whole
 * application: shows and activations move a window to the front of its list, while closes and
 * hides set marks on the window that IsClosed reads. The queries build a fresh list of visible
 * windows each time, so an index holds only until the order next changes. The QApplication must
 * exist before the first call, since the filter is installed on it.
 */
#include "windowing/WindowList.h"

#include "app/MenuRouter.h"
#include "controls/EmbeddedWindowHost.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace WindowList {

namespace {

const char *const kFrameProperty = "Frame";
const char *const kClosingProperty = "sitemarqClosing";
const char *const kClosedProperty = "sitemarqClosed";

// Menus, embedded windows, popups, tool tips and splash screens are windows to Qt too, but would
// upset the order if they counted.
bool IsListedWindow(const QWidget *widget)
{
    if (!widget || !widget->isWindow() || qobject_cast<const QMenu *>(widget)
        || EmbeddedWindowHost::IsEmbeddedWindow(widget))
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

// Follows shows, activations and closings of every window of the application.
class Tracker : public QObject {
public:
    static Tracker &instance()
    {
        static Tracker *tracker = [] {
            auto *made = new Tracker;
            qApp->installEventFilter(made);
            MenuRouter::instance().SetFrontWindowProvider([] { return Window(0); });
            MenuRouter::instance().SetMainWindowProvider([] { return FrontMainWindow(); });
            return made;
        }();
        return *tracker;
    }

    // Hidden windows are skipped but keep their place in mOrder. Visible windows the filter never
    // saw, such as those shown before tracking began, follow behind the known ones.
    QList<QWidget *> order()
    {
        QList<QWidget *> windows;
        for (const QPointer<QWidget> &window : std::as_const(mOrder)) {
            if (window && window->isVisible())
                windows << window.data();
        }
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (IsListedWindow(window) && window->isVisible() && !windows.contains(window))
                windows << window;
        }
        return windows;
    }

    void toFront(QWidget *window)
    {
        mOrder.removeAll(window);
        // Deleted windows have turned into null pointers by now; dropping them here keeps the list
        // from growing.
        mOrder.removeAll(nullptr);
        mOrder.prepend(window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // The filter sees every event of the application's objects, so the cheap type test comes
        // before the casts and window checks.
        if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Close && type != QEvent::Hide)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        if (!IsListedWindow(window))
            return false;
        switch (type) {
        case QEvent::Show:
            // Showing a window again makes it open again, whatever marks its last closing left.
            window->setProperty(kClosingProperty, false);
            window->setProperty(kClosedProperty, false);
            toFront(window);
            break;
        case QEvent::WindowActivate:
            toFront(window);
            break;
        case QEvent::Close:
            // Qt hides a window right after its close was accepted, before control returns to
            // the event loop; a refused close is followed by no hide, and the mark goes then.
            window->setProperty(kClosingProperty, true);
            // With the window as context, the call is dropped if the window is deleted first.
            QTimer::singleShot(0, window, [window] { window->setProperty(kClosingProperty, false); });
            break;
        default:
            // A hide counts as a closing only straight after a close event; a plain hide() leaves
            // the window unclosed.
            if (window->property(kClosingProperty).toBool())
                window->setProperty(kClosedProperty, true);
            break;
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> mOrder;
};

} // namespace

void StartTracking()
{
    Tracker::instance();
}

int WindowCount()
{
    return int(Tracker::instance().order().size());
}

QWidget *Window(int index)
{
    const QList<QWidget *> windows = Tracker::instance().order();
    return index >= 0 && index < windows.size() ? windows.at(index) : nullptr;
}

QWidget *FrontMainWindow()
{
    for (QWidget *window : Tracker::instance().order()) {
        // Dialogs are not auxiliary, so a modal or modeless dialog in front is returned here.
        if (!IsAuxiliaryFrame(Frame(window)))
            return window;
    }
    return nullptr;
}

void Show(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    // The activation event may come later, or not at all if the desktop refuses it, so the order
    // is updated at once and Window(0) already gives this window.
    Tracker::instance().toFront(window);
}

int Frame(const QWidget *window)
{
    if (!window)
        return kDocumentFrame;
    // A given code wins because the window type cannot express them all: a window set to
    // kPlainBoxFrame has type Qt::Window and would read back as kDocumentFrame.
    const QVariant given = window->property(kFrameProperty);
    if (given.isValid())
        return given.toInt();
    const Qt::WindowFlags flags = window->windowFlags();
    switch (window->windowType()) {
    case Qt::Tool:
        return flags.testFlag(Qt::WindowStaysOnTopHint) ? kGlobalFloatingFrame : kFloatingFrame;
    case Qt::Sheet:
        return kSheetFrame;
    case Qt::Drawer:
        return kDrawerFrame;
    case Qt::Dialog:
        // Window modality is tested first, so a dialog that blocks only its parent window counts
        // as a sheet, not as a modal dialog.
        if (window->windowModality() == Qt::WindowModal)
            return kSheetFrame;
        return window->windowModality() == Qt::ApplicationModal ? kModalDialogFrame : kModelessDialogFrame;
    default:
        return window->windowModality() == Qt::WindowModal ? kSheetFrame : kDocumentFrame;
    }
}

bool IsAuxiliaryFrame(int frame)
{
    return frame == kFloatingFrame || frame == kGlobalFloatingFrame || frame == kSheetFrame || frame == kDrawerFrame;
}

bool HasTitleBarButton(const QWidget *window, int buttonHint)
{
    if (!window)
        return false;
    const Qt::WindowFlags flags = window->windowFlags();
    // Once customised, the hints spell out the buttons, so the flag itself is the answer.
    if (flags.testFlag(Qt::CustomizeWindowHint))
        return flags & Qt::WindowFlags(buttonHint);
    // Without customisation a document window gets every title-bar button from the desktop.
    return window->windowType() == Qt::Window && !flags.testFlag(Qt::FramelessWindowHint);
}

bool IsClosed(const QWidget *window)
{
    // A guarded pointer to a deleted window arrives here as null, hence null counts as closed.
    if (!window)
        return true;
    Tracker::instance();
    return window->property(kClosedProperty).toBool();
}

bool CanPlaceWindows()
{
    // A prefix test, as Qt's Wayland platform names include variants such as "wayland-egl".
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void SetContentGeometry(QWidget *window, const QRect &content)
{
    if (CanPlaceWindows())
        window->setGeometry(content);
    else
        window->resize(content.size());
}

} // namespace WindowList
