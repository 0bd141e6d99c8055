#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

// Keys typed right after a window asked for the keyboard still reach the window that had it,
// until the window system has made the change, which for a window shown for the first time
// takes a while. Started with a field of the window, the window system's keys for the other
// windows go to that field instead, until a key reaches the window itself, the user clicks,
// another window is made modal, or LimitMs pass.
class TypeAhead : public QObject {
    Q_OBJECT
public:
    explicit TypeAhead(QWidget *window);
    ~TypeAhead() override;

    void Start(QWidget *field);
    void Stop();

    // How long keys for other windows are taken for the field at most; long enough for the
    // slowest first showing, short enough that a refused change of the keyboard costs nothing.
    static inline int LimitMs = 1500;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Forward(QEvent *event);

    QWidget *mWindow;
    QPointer<QWidget> mField;
    bool mInstalled = false;
    QElapsedTimer mSince;
};
