#pragma once

#include "windowing/BorderWindowSupport.h"
#include "windowing/WindowMenuWindow.h"

#include <QPoint>

// A window that can be dragged by bands along the top and bottom of its content (a textured
// bottom bar, say) wherever no control takes the click, keeps its active and minimised state
// from the window events, and passes those events on to its subclass.
class AsyncDragWindow : public WindowMenuWindow {
    Q_OBJECT
public:
    explicit AsyncDragWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    void setLeft(int left) override;
    void setTop(int top) override;
    bool Active() const { return bIsFront; }
    bool Minimized() const { return bWindowCollapsed; }
    // Metal windows are only allowed when composited.
    bool Composite = false;

    // Gives the window a content border and drag bands `top` and `bottom` points high; true
    // when applied.
    bool SetBorder(int top, int bottom);
    BorderWindowSupport::HIContentBorderMetrics GetWindowBorder() const { return mBorder; }

protected:
    // Events for the subclass. Moves and resizes are not reported one by one here: Qt gives
    // no start and end of a window drag.
    virtual void MoveStarted() {}
    virtual void ResizeStarted() {}
    virtual void Moved() {}
    virtual void MoveCompleted() {}
    virtual void ResizeCompleted() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void Restore() {}
    // A click that no control took and that starts no drag; true when taken.
    virtual bool MouseDown(int x, int y) { return false; }
    virtual void Minimize() {}
    // True keeps a click in a drag band from dragging the window.
    virtual bool PreventDrag(int x, int y) { return false; }

    // Hands the window to the desktop's window move, from the pointer's position.
    virtual void StartDrag();
    // Shows the content border; repaints the bands.
    virtual void ApplyContentBorder(const BorderWindowSupport::HIContentBorderMetrics &border);

    void OpenHandler() override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool SetWindowBorder(int top, int bottom);

    int lastTop = 0;
    int lastLeft = 0;
    bool bIsFront = false;
    bool bWindowCollapsed = false;
    int iBottomBorder = 0;
    int iTopBorder = 0;
    BorderWindowSupport::HIContentBorderMetrics mBorder;
    // Where a drag by hand started, when the desktop offers no window move.
    QPoint mDragOffset;
    bool mDraggingByHand = false;
};
