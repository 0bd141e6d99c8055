#pragma once

#include "windowing/WindowMenuWindow.h"

class QLabel;
class QPushButton;
class cAppIcon;

// The second window after an unhandled error: the user chooses between ending the program at once
// (iChoice 1) and keeping it running (iChoice 0). Either button closes the window; a window closed
// any other way leaves iChoice 0, which means Keep Open.
class wndCrashQuit : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 475;
    static constexpr int kHeight = 140;
    enum { kKeepOpen = 0, kForceQuit = 1 };

    explicit wndCrashQuit(QWidget *parent = nullptr);

    int iChoice = kKeepOpen;

    cAppIcon *cvsAppIcon = nullptr;
    QLabel *lblBigBoldInfo = nullptr;
    QLabel *lblSmallInfo = nullptr;
    QPushButton *btnForceQuit = nullptr;
    QPushButton *btnKeepOpen = nullptr;

    void btnForceQuit_Action();
    void btnKeepOpen_Action();

private:
    void Constructor();
};
