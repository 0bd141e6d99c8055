#pragma once

#include <QMutex>
#include <QString>
#include <QTimer>
#include <QWidget>

class BetterProgressBar;
class QLabel;
class QPushButton;
class messenger;

// The small window that shows an update archive being unpacked: the entry under way, a bar of
// the bytes done against the total, and Cancel. The unpacking thread posts into pending fields
// (Update, Finish, from its own thread); the window applies them on the main thread every 200 ms,
// or at once when nothing was applied for ten ticks, so the controls change at a bounded rate
// however often progress arrives. The pending fields are guarded by one lock; only the main
// thread touches the controls. The window closes only itself, after Finish: any other close
// (the close command, the program quitting) counts as Cancel.
class ZipProgressWin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 346;
    static constexpr int kHeight = 79;
    static constexpr int kTimerPeriodMs = 200;
    static constexpr qint64 kTicksBetweenApplications = 10;

    ZipProgressWin();
    ~ZipProgressWin() override;

    // Main thread, once, right after construction: clears Cancel, empties the name, sets the
    // bar to 0 of 0, keeps the messenger and shows the window.
    void Setup(messenger *receiver);
    // Any thread: sets `cancel` when the user asked to stop; else posts the values (a bar change
    // still pending is not replaced) and applies them at once when the last application is ten
    // ticks old.
    void Update(const QString &name, qint64 maximum, qint64 value, bool &cancel);
    // Any thread: the window closes itself at its next application, without showing what is
    // still pending.
    void Finish();

    // Sixtieths of a second on a steady clock.
    static qint64 Ticks();

    BetterProgressBar *progBar = nullptr;
    QLabel *nameTxt = nullptr;
    QPushButton *cancelBut = nullptr;
    QTimer CloseAndUpdateTimer;

    bool Cancelled();

protected:
    void cancelBut_Action();
    void CloseAndUpdateTimer_Action();
    void closeEvent(QCloseEvent *event) override;

private:
    void updateCtrls();

    QMutex mLock;
    bool cancelled = false;
    bool closing = false;
    qint64 newMax = 0;
    qint64 newVal = 0;
    bool setBar = false;
    QString newName;
    bool setName = false;
    bool wantToClose = false;
    qint64 lastUpdate = 0;
    messenger *m = nullptr;
};
