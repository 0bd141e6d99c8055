#pragma once

#include <QWidget>

class QPainter;

// An add and a remove button side by side on one 45 x 20 control, drawn from pictures, each half
// with its own enabled state. A click released over an enabled half raises Add or Remove; while
// the mouse is held the pressed look follows the pointer from half to half.
class AddRemoveButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 45;
    static constexpr int kHeight = 20;
    // The add half is the columns 1 to 22, the remove half the columns from 23 to the right edge;
    // column 0 belongs to neither.
    static constexpr int kAddLeft = 1;
    static constexpr int kAddRight = 22;
    static constexpr int kRemoveLeft = 23;

    // The halves, as PressedHalf and MouseDown report them.
    enum Half { None = 0, AddHalf = 1, RemoveHalf = 2 };

    explicit AddRemoveButtons(QWidget *parent = nullptr);

    bool AddEnabled() const { return mAddEnabled; }
    bool RemoveEnabled() const { return mRemoveEnabled; }
    void SetAddEnabled(bool enabled);
    void SetRemoveEnabled(bool enabled);
    // Raise their event whatever the state of the half.
    void PushAdd();
    void PushRemove();

    // Draws the control into `g`, its origin at the control's top left corner.
    void Update(QPainter &g) const;
    // The half shown pressed now.
    int PressedHalf() const { return mButton; }

signals:
    void Add();
    void Remove();
    // At the control's first showing.
    void Open();
    // After every press, once the pressed half (a Half) is known.
    void MouseDown(int x, int y, int half);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The enabled half under column x, or None.
    Half HalfAt(int x) const;
    bool WithinHeight(int y) const { return y >= 1 && y < height(); }

    int mButton = None;
    bool mAddEnabled = true;
    bool mRemoveEnabled = true;
    bool mOpened = false;
};
