#pragma once

#include "controls/xResizingControlContainer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// A collapsible section: a container whose children are its content. Collapsing hides it, moves
// the window's controls below it up by its height and makes the window (or the enclosing
// container) shorter by as much; expanding does the reverse. A section inside another section
// reports its change of size to the outer one, and the change travels out to the window. Every
// section starts collapsed: it collapses as it opens, and the window expands the ones it wants.
class xExpandingCanvas : public QWidget, public xResizingControlContainer {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 100;
    // How many animation times the window resize may take before the section stops waiting.
    static constexpr int kAnimationGuardFactor = 10;

    explicit xExpandingCanvas(QWidget *parent = nullptr);
    ~xExpandingCanvas() override;

    // When true, a change of state moves the controls but leaves the window's size alone.
    bool PreventResize = false;
    // When true, the window is resized at once instead of smoothly.
    bool PreventAnimation = false;

    void SetExpanded(bool value, bool animate);
    void ToggleExpanded();
    void AddControl(QWidget *control);
    void RemoveControl(QWidget *control);
    bool GetExpanded() const { return Expanded; }
    void ContentResized(QWidget *control, int dx, int dy) override;

    // Runs the section's opening (collapse, then Open) unless it already ran; the first polish of
    // the section runs it too, before the window is first shown.
    void OpenSection();

signals:
    void Open();
    void HasExpanded();
    void HasCollapsed();
    void Close();

protected:
    // Animates the window to the frame (content-area coordinates); returns when done.
    virtual void SmoothSetWindowFrame(int left, int top, int width, int height);
    void DoExpand(bool animate);
    // False when the section went away (closed with its window) while its window was resized.
    bool UpdateParent(bool animate, int dx, int dy);

    bool event(QEvent *event) override;

    bool HorizontalExpand = false;
    bool Expanded = false;
    QList<QPointer<QWidget>> LinkedControls;
    int OldSize = 0;

private:
    int Size() const;
    void SetSize(int size);
    int Position(const QWidget *control) const;
    void MoveBy(QWidget *control, int shift) const;
    bool mOpened = false;
};
