#pragma once

#include "windowing/OSXWindow.h"

#include <QColor>
#include <QImage>
#include <QString>

// A tip balloon: a small window without a title bar showing a dark, slightly see-through rounded
// panel with an arrow, an optional icon and a short message (TipsBalloon draws it). The balloon
// is drawn once and kept; it is drawn again only when its message or icon changed or its size no
// longer fits. It takes no focus, and it ends when it is closed.
class TipsWindow : public OSXWindow {
    Q_OBJECT
public:
    explicit TipsWindow(QWidget *parent = nullptr);

    // Where the arrow is (TipsBalloon: 0 top, 1 bottom, 2 and 3 a free strip left or right).
    int ArrowDirection = 1;
    // The text colour that text-entry controls of the balloon get when it opens.
    QColor EditFieldBackGroundColor = QColor(239, 239, 239);

    static inline int ArrowUp = 0;
    static inline int ArrowDown = 1;

    QString msg() const { return mmsg; }
    // Takes the new text; it shows from the next rebuild (DoRefresh).
    void setMsg(const QString &text);
    QImage Icon() const { return mIcon; }
    // Takes the icon (a null picture for none) and rebuilds at once.
    void setIcon(const QImage &icon);

    // Rebuilds and repaints the whole balloon.
    void DoRefresh();
    // Moves the balloon's top-left corner to (left, top), in screen coordinates, and rebuilds.
    void ShowAt(int left, int top);
    // Puts the balloon beside the control, its arrow (or free strip) towards it, and rebuilds.
    void ShowAt(QWidget *control);

    // The image painted now; null before the first rebuild.
    QImage CurrentImage() const { return pic; }

protected:
    virtual void Open();
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void redrawBackground();

    QImage mIcon;
    QString mmsg;
    QImage p;
    // The mask made with p: the panel and the arrow of the direction p was drawn for.
    QImage mMask;
    QImage pic;
    bool mOpened = false;
};
