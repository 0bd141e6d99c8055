#include "controls/EmbeddedWindowHost.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QWindow>

EmbeddedWindowHost::EmbeddedWindowHost(QWidget *content, QWidget *parent) : QWidget(parent), mContent(content)
{
    setFocusPolicy(Qt::ClickFocus);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        mContent->setParent(this);
        mFill = mContent;
        return;
    }
    mContent->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // The window is made for OpenGL from the start: made for raster and changed once the content
    // adds its OpenGL part, Qt would replace it, and the container would keep the one deleted.
    auto *drawsThroughOpenGL = new QOpenGLWidget(mContent);
    drawsThroughOpenGL->hide();
    mContent->winId();
    // Presses anywhere in the content, down to the widgets it makes as pages load.
    qApp->installEventFilter(this);
    mFill = QWidget::createWindowContainer(mContent->windowHandle(), this);
    mFill->setFocusPolicy(Qt::NoFocus);
}

EmbeddedWindowHost::~EmbeddedWindowHost()
{
    // The content goes with its window before the container, which would otherwise delete the
    // window under it; no press is looked at on the way.
    if (Embedded()) {
        qApp->removeEventFilter(this);
        delete mContent;
    }
}

bool EmbeddedWindowHost::IsEmbeddedWindow(const QWidget *widget)
{
    return widget->isWindow() && widget->windowHandle() && widget->windowHandle()->parent();
}

bool EmbeddedWindowHost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == mContent || mContent->isAncestorOf(widget))
            setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

void EmbeddedWindowHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sized to nothing (a pane slid shut), the content's window is kept off the screen, and Qt
    // maps it again only on the content's own resize, not on the container's.
    if (Embedded() && !size().isEmpty())
        mContent->resize(size());
    mFill->setGeometry(rect());
}
