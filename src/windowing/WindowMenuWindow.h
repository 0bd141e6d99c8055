#pragma once

#include "app/MenuHandler.h"

#include <QMainWindow>

// The base of the program's windows. From its first showing a window stands in the Window menu
// (unless it is floating, a sheet or a drawer, or asks to stay out); the Window menu's Minimize
// and Zoom act on it and are offered only where it has those title-bar buttons; it can resize
// and move itself smoothly. Geometry (Left, Top, Width, Height) is the content area's, in
// global coordinates.
class WindowMenuWindow : public QMainWindow, public MenuHandler {
    Q_OBJECT
public:
    explicit WindowMenuWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    bool IsZoomed = false;
    int OldWidth = 0;
    int OldHeight = 0;
    int OldLeft = 0;
    int OldTop = 0;
    bool IgnoreFromWindowMenu = false;
    // Global top of the content area.
    int TopQPX() const;

    // Window properties the menus and the Window menu work with.
    int Frame() const;
    void setFrame(int frame);
    bool MinimizeButton() const;
    void setMinimizeButton(bool shown);
    bool ZoomIcon() const;
    void setZoomIcon(bool shown);
    QString Title() const { return windowTitle(); }
    void setTitle(const QString &title) { setWindowTitle(title); }
    virtual int Left() const;
    virtual int Top() const;
    virtual void setLeft(int left);
    virtual void setTop(int top);
    int Width() const { return width(); }
    int Height() const { return height(); }
    void setWidth(int width) { resize(width, height()); }
    void setHeight(int height) { resize(width(), height); }
    // Maximises the window (Zoom).
    void Maximize() { showMaximized(); }
    // Shows the window application-modal and returns once it has been closed.
    void ShowModal();
    // Shows the window modal to `parent` (a sheet of it; application-modal without a parent) and
    // returns once the window has been hidden or closed, as a sheet that hands a choice back ends
    // its caller's wait by hiding itself.
    void ShowModalWithin(QWidget *parent);

    // Menu handlers, bound to the Window menu's item names for every window.
    bool WindowMinimize();
    bool WindowZoom();
    bool WindowNextWindow();

    // Animates the content to (Width + deltaWidth) x (Height + deltaHeight) with the anchor
    // (SmoothWindowMotion::Anchor) kept in place; SmoothMotionFinished follows.
    void SmoothResize(int deltaWidth, int deltaHeight, int anchor);
    // Animates the content area to the given global top, left and size.
    void SmoothMovementQPX(int top, int left, int width, int height);

    // Nudges one control's geometry and text size by its kind; a non-widget is left alone.
    static void ProcessControl(QObject *control);

    void enableMenuItems() override;

signals:
    void SmoothMotionFinished();
    // The window's close was accepted.
    void Closed();

protected:
    // Raised once, at the first showing, after the window has joined the Window menu.
    virtual void Open() {}
    // When the window is asked to close; true keeps it open. `appQuitting` during Quit.
    virtual bool CancelClose(bool appQuitting) { return false; }
    // After the window's close was accepted.
    virtual void Close() {}

    // The base steps of opening, before Open; a base class below the window may add its own.
    virtual void OpenHandler() { Open(); }

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setTitleBarButton(Qt::WindowType hint, bool shown);

    bool mOpened = false;
};
