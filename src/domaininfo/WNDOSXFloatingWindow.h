#pragma once

#include "app/MenuHandler.h"
#include "controls/WindowControls.h"
#include "windowing/OSXWindow.h"

#include <QImage>
#include <QList>
#include <QRect>

// The dark, translucent floating panel: no system title bar, a black body with rounded corners at
// 217/255 opacity, a two-tone title strip with the centred title, and a light frame round every
// text field that is shown. It restyles its labels and text controls for the dark background when
// it opens, can be dragged by any point of its background, fades out over 0.3 seconds on every
// close but one during quit, and closes on File > Close.
class WNDOSXFloatingWindow : public OSXWindow, public MenuHandler, public WindowControls {
    Q_OBJECT
public:
    explicit WNDOSXFloatingWindow(QWidget *parent = nullptr);
    ~WNDOSXFloatingWindow() override;

    static constexpr int kCornerArc = 20;
    static constexpr int kHeaderHeight = 20;
    static constexpr int kBodyMask = 38; // mask grey of the body: 217/255 opaque
    // How long the fade before a close lasts; 0 closes at once.
    static inline int CloseFadeMs = 300;

    // Brings the background up to date (rebuilt when `force` or the size changed), repaints the
    // window and recomputes its shadow.
    void DoRefresh(bool force);

    // The background picture of a panel of that size and title, with the frames of the given
    // text-field rectangles (window coordinates), for a screen of that pixel ratio. Corners outside
    // the body are transparent.
    static QImage DrawBackground(const QSize &size, const QString &title, const QList<QRect> &fieldFrames,
                                 qreal ratio = 1.0);
    // Where a drag moves the window: the point clicked stays under the pointer, and the top never
    // goes above `screenTop`.
    static QPoint DragTarget(const QPoint &windowPos, const QPoint &pointer, const QPoint &down, int screenTop);

    // The controls the window placed, in its order; the panel's rules walk these.
    QList<QWidget *> Controls() const override { return mControls.Controls(); }
    // Registers a placed control.
    void AddControl(QWidget *control) { mControls.Add(control); }

    // The frames of the text fields shown now, in window coordinates: of each, the part its page
    // shows.
    QList<QRect> ShownFieldFrames() const;
    QImage BackgroundPicture() const { return p; }

    bool FileClose();

signals:
    // The window has been closed (after the fade).
    void Closed();

protected:
    // Events for the subclass: the end of opening, and a click on the background.
    virtual void Open() {}
    virtual void MouseDown(int x, int y) {}
    // The window is closing (after the fade); unsaved work is not asked about.
    virtual void Close() {}
    // True keeps the window open; `appQuitting` while the program quits.
    virtual bool CancelClose(bool appQuitting);

    int DownY = 0;
    int DownX = 0;
    int headerHeight = 0;

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void redrawBackground(bool force);
    void Restyle();
    void FadeOut();

    QImage p;
    WindowControlList mControls;
    bool mOpened = false;
    bool mDragging = false;
    bool mClosing = false;
};
