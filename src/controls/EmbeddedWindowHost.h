#pragma once

#include <QWidget>

// Shows a widget that draws through OpenGL (a web view) in a native window of its own inside the
// host. As a plain child it would have Qt compose the whole outer window through OpenGL at every
// flush, so that the smallest change there (a progress wheel's square) cost a frame of the whole
// window; embedded, only the content's own area is composed and the outer window flushes only
// what changed.
//
// The content's window never takes the keyboard: a press in it gives the focus to the host, which
// is part of the outer window's focus chain, consumes no key and lets the keys go on to its
// parents. The content is selected and scrolled with the mouse; commands reach it through the
// host's parents (the Edit menu's Copy and Select All).
//
// Only X11 gives child windows that Qt draws into through OpenGL; elsewhere (the offscreen
// platform of the tests) the content is a plain child, focused as any child is.
class EmbeddedWindowHost : public QWidget {
    Q_OBJECT
public:
    // Takes `content`, a widget without parent, and owns it.
    EmbeddedWindowHost(QWidget *content, QWidget *parent = nullptr);
    ~EmbeddedWindowHost() override;

    // Whether `widget` is a window shown inside another one (Qt counts it among the top-level
    // widgets, the user sees part of the window around it).
    static bool IsEmbeddedWindow(const QWidget *widget);

    // Whether the content is in a window of its own.
    bool Embedded() const { return mContent->isWindow(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *mContent;
    // What fills the host: the window container, or the content itself.
    QWidget *mFill = nullptr;
};
