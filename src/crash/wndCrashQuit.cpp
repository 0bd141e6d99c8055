/*
 * Lays out the after-crash question at fixed coordinates and records the answer. Each button's
 * handler stores its value in iChoice and then closes the window, so the code that showed it
 * modally can read the choice afterwards.
 */
#include "crash/wndCrashQuit.h"

#include "app/Localizable.h"
#include "controls/cAppIcon.h"
#include "crash/CrashWindowParts.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString text(const char *name, const char *builtIn)
{
    return Localizable::Lookup("wndCrashQuit", name, QString::fromUtf8(builtIn));
}

} // namespace

wndCrashQuit::wndCrashQuit(QWidget *parent) : WindowMenuWindow(parent)
{
    Constructor();
}

void wndCrashQuit::Constructor()
{
    using namespace CrashWindowParts;

    // Comes first, since the content widget it answers is the parent of every control below.
    QWidget *content = MakeModalDialog(this, QString(), QSize(kWidth, kHeight));

    cvsAppIcon = new cAppIcon(content);
    cvsAppIcon->setGeometry(20, 14, 64, 64);
    // MakeLabel shrinks the font if a longer translation would not fit the 32 pixels of height.
    lblBigBoldInfo = MakeLabel(content,
                               text("kBigInfo", "This program may have become unstable due to the recent "
                                                "malfunction. What would you like to do?"),
                               QRect(96, 14, 359, 32), kSystemFontPixels, true);
    lblSmallInfo = MakeLabel(content,
                             text("kSmallInfo", "Choosing to leave the program running may result in data loss, "
                                                "or continued instability."),
                             QRect(96, 54, 359, 26), kSmallSystemFontPixels, false);

    btnForceQuit = new QPushButton(text("kForceQuit", "Force Quit"), content);
    // Ends at 354 + 101 = 455, level with the labels' right edge (96 + 359); Keep Open ends 12
    // pixels before it.
    btnForceQuit->setGeometry(354, 100, 101, 20);
    btnForceQuit->setAutoDefault(false);
    connect(btnForceQuit, &QPushButton::clicked, this, &wndCrashQuit::btnForceQuit_Action);

    btnKeepOpen = new QPushButton(text("kKeepOpen", "Keep Open"), content);
    btnKeepOpen->setGeometry(241, 100, 101, 20);
    btnKeepOpen->setAutoDefault(false);
    connect(btnKeepOpen, &QPushButton::clicked, this, &wndCrashQuit::btnKeepOpen_Action);
    // The buttons were created in the other order, so Tab is told to reach Keep Open first.
    setTabOrder(btnKeepOpen, btnForceQuit);
}

void wndCrashQuit::btnForceQuit_Action()
{
    // Set before closing, as the caller reads it once the window is gone.
    iChoice = kForceQuit;
    close();
}

void wndCrashQuit::btnKeepOpen_Action()
{
    iChoice = kKeepOpen;
    close();
}
