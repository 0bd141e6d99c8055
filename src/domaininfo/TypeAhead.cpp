#include "domaininfo/TypeAhead.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

TypeAhead::TypeAhead(QWidget *window) : QObject(window), mWindow(window) {}

TypeAhead::~TypeAhead()
{
    Stop();
}

void TypeAhead::Start(QWidget *field)
{
    if (!mInstalled)
        QCoreApplication::instance()->installEventFilter(this);
    mInstalled = true;
    mField = field;
    mSince.start();
}

void TypeAhead::Stop()
{
    if (mInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    mInstalled = false;
    mField = nullptr;
}

bool TypeAhead::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // A click says where the user means to work now.
        Stop();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // Taken where the window system delivers a key, to a window, before the window hands it to
    // its focused control; a key sent to a control directly is meant for that control.
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window || !mField)
        return false;
    const QWindow *modal = QGuiApplication::modalWindow();
    if (mSince.hasExpired(LimitMs) || (modal && modal != mWindow->windowHandle())) {
        Stop();
        return false;
    }
    if (window == mWindow->windowHandle()) {
        // The keyboard has come to the window; what follows is typed where the user sees it.
        if (type == QEvent::KeyPress)
            Stop();
        return false;
    }
    if (window->type() == Qt::Popup)
        return false;
    return Forward(event);
}

bool TypeAhead::Forward(QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
    copy.setAccepted(event->isAccepted());
    QCoreApplication::sendEvent(mField.data(), &copy);
    if (key->type() != QEvent::ShortcutOverride)
        return true;
    // A key the field does not take as typing stays a shortcut of the window it was meant for.
    event->setAccepted(copy.isAccepted());
    return copy.isAccepted();
}
