#pragma once

#include "controls/ActionButton.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

// A strip of picture buttons lined up from the left or the right edge. A completed click on a
// button raises ButtonAction; a button is momentary or a toggle and may show a help tag. The bar
// may end in a grip that changes its width within Minimum and Maximum and applies the same change
// to linked controls: those starting inside the bar's span widen, those beyond its right end move
// (or move and narrow, or move by half).
class ActionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kResizerWidth = 16;
    // A release closer than this to the press, in both directions, completes the click.
    static constexpr int kClickTolerance = 6;
    // The grip moves the edge only while the pointer is on or beyond this line inside the edge.
    static constexpr int kGripLine = 8;
    // How far right of the bar a control may start and still be collected.
    static constexpr int kCollectSlack = 5;

    explicit ActionBar(QWidget *parent = nullptr);
    ~ActionBar() override;

    using ButtonRef = std::shared_ptr<ActionButton>;

    // The button held by the current press, from mouse-down to mouse-up.
    ActionButton *ButtonPressed = nullptr;
    bool IncludeResizer = false;
    int Minimum = 0;
    int Maximum = 0;
    bool DontDrawRightBorder = false;
    QImage ActionBarBackground;

    void AddButton(const ButtonRef &button);
    ActionButton *InTab(int x) const;
    void DrawActionBar(QPainter &g);
    void CollectNearbyControls(int top, int bottom);
    void SetResizerPic(const QImage &picture);
    void AddControl(QWidget *control, bool adjustWidth, bool keepCenter);
    ActionButton *GetButtonByIdentifier(const QString &identifier) const;

    // The linked controls, in order.
    QList<QWidget *> LinkedControls() const;

signals:
    void Open();
    void ButtonAction(ActionButton *button);
    void ControlsResized(int delta);

protected:
    // The framework's mouse events in the bar's coordinates.
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseUp(int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void MouseExit();

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

    QImage ResizerImage;
    int mLastX = 0;
    int mLastY = 0;

private:
    struct LinkedControl {
        QPointer<QWidget> control;
        bool adjustWidth = false;
        bool keepCenter = false;
    };

    void ResizeLinkedControls(int delta);
    void DrawPlainGrip(QPainter &g, int left);
    void OpenBar();

    QList<ButtonRef> Buttons;
    int ButtonCount = 0;
    QList<LinkedControl> mLinked;
    bool DoResize = false;
    bool mOpened = false;
};
