/*
 * Lays out the crash report dialog and switches its controls between two tabs. The constructor
 * makes the window modal, fills it through CreateControls and centres it. Controls that belong to
 * a tab are not children of its page: placeOnTab notes each with its tab number in mTabControls,
 * and showTab walks that list to show one set and hide the other. The socket that carries the
 * report is created along with the controls and is closed by Close.
 */
#include "crash/wndCrashReporter.h"

#include "app/Localizable.h"
#include "controls/ProgressWheel.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextFieldUndo.h"
#include "controls/cAppIcon.h"
#include "crash/CrashWindowParts.h"
#include "sitedata/HTTPSocketQPX.h"
#include "windowing/WindowPlacement.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>

namespace {

QString text(const char *name, const char *builtIn)
{
    return Localizable::Lookup("wndCrashReporter", name, QString::fromUtf8(builtIn));
}

// An answer this large is no confirmation; the socket gives up on it.
constexpr qint64 kLargestAnswer = 1024 * 1024;

void setTextColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    // Labels draw their text in the WindowText role. The palette is copied, changed and set back,
    // so its other colours stay.
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

QScreen *screenOfFrontWindow()
{
    // No window of the program may be active, for example while another application is in front;
    // the primary screen then serves.
    if (QWidget *front = QApplication::activeWindow())
        return front->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

wndCrashReporter::wndCrashReporter(QWidget *parent) : WindowMenuWindow(parent)
{
    Constructor();
}

wndCrashReporter::~wndCrashReporter() = default;

void wndCrashReporter::Constructor()
{
    // Fixes the window's size before it is centred below.
    CreateControls(CrashWindowParts::MakeModalDialog(this, text("kTitle", "Crash Reporter"), QSize(kWidth, kHeight)));
    // Centred on the screen of the window the user was working in.
    QScreen *screen = screenOfFrontWindow();
    // Qt answers null when there is no screen at all; the window then stays where it is.
    if (screen)
        WindowPlacement::CentreOn(this, screen->availableGeometry());
}

void wndCrashReporter::CreateControls(QWidget *content)
{
    using namespace CrashWindowParts;

    cvsAppIcon = new cAppIcon(content);
    cvsAppIcon->setGeometry(20, 14, 64, 64);

    sktReport = new HTTPSocketQPX(this);
    // Set here, before any request can be sent, so that the limit covers every answer.
    sktReport->SetMaxBodySize(kLargestAnswer);
    connect(sktReport, &HTTPSocket::pageReceived, this, &wndCrashReporter::sktReport_PageReceived);
    connect(sktReport, &HTTPSocket::error, this, &wndCrashReporter::sktReport_Error);

    lblBigBoldInfo = MakeLabel(content,
                               text("kBigInfo", "This application has encountered an error in its programming. "
                                                "Please submit a report."),
                               QRect(96, 14, 342, 32), kSystemFontPixels, true);
    lblSmallInfo = MakeLabel(content,
                             text("kSmallInfo", "Submitting crash reports helps us locate and fix bugs more "
                                                "effectively than submitting a support request on our website."),
                             QRect(96, 54, 342, 35), kSmallSystemFontPixels, false);

    // The tab panel draws the tabs and their frame; the controls of each tab lie over it at the
    // window's own coordinates and are shown with their tab.
    tabCrashReporter = new QTabWidget(content);
    // Shares the labels' column, from 96 to 96 + 342 = 438, where Submit Report ends as well.
    tabCrashReporter->setGeometry(96, 92, 342, 282);
    tabCrashReporter->addTab(new QWidget, text("kYourDetails", "Your Details"));
    tabCrashReporter->addTab(new QWidget, text("kCrashReportTab", "Crash Report"));
    // Connected only after both tabs are added, because adding the first one already emits
    // currentChanged, at a time when no control has been placed yet.
    connect(tabCrashReporter, &QTabWidget::currentChanged, this, &wndCrashReporter::showTab);

    const char *const boldInfo[3][2] = {{"kName", "Name"},
                                        {"kEMail", "E-Mail Address"},
                                        {"kActivity", "What were you doing when this error occurred?"}};
    // The captions stand 43 pixels apart, and each field starts 17 below its caption's top: 133
    // and 150, 176 and 193, 219 and 236. Moving one means moving the other.
    const int boldTops[3] = {133, 176, 219};
    for (int i = 0; i < 3; ++i) {
        const QRect frame(108, boldTops[i], 318, 13);
        // The frame is given twice on purpose: MakeLabel fits the font to it, and placeOnTab
        // positions the control and ties it to the tab.
        lblSmallBoldInfo[i] = MakeLabel(content, text(boldInfo[i][0], boldInfo[i][1]), frame, kSmallSystemFontPixels, true);
        placeOnTab(lblSmallBoldInfo[i], kDetailsTab, frame);
    }
    lblSmallBlueInfo1 = MakeLabel(content,
                                  text("kWithoutDetails", "Without your name, e-mail address, and steps to reproduce "
                                                          "this error we may not be able to resolve it and contact you "
                                                          "when it is fixed."),
                                  QRect(108, 314, 318, 49), kSmallSystemFontPixels, false);
    // The warning is shown in red, whatever the control's name says.
    setTextColour(lblSmallBlueInfo1, QColor(255, 0, 0));
    placeOnTab(lblSmallBlueInfo1, kDetailsTab, lblSmallBlueInfo1->geometry());

    txtCrashReport = new TextAreaUndo(content);
    // Long lines of the report wrap at the control's width instead of needing sideways scrolling.
    txtCrashReport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtCrashReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeOnTab(txtCrashReport, kReportTab, QRect(117, 133, 307, 230));

    txtActivity = new TextAreaUndo(content);
    txtActivity->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of typing a tab.
    txtActivity->setTabChangesFocus(true);
    placeOnTab(txtActivity, kDetailsTab, QRect(108, 236, 318, 66));

    txtEMail = new TextFieldUndo(content);
    placeOnTab(txtEMail, kDetailsTab, QRect(108, 193, 318, 20));
    txtName = new TextFieldUndo(content);
    placeOnTab(txtName, kDetailsTab, QRect(108, 150, 318, 20));

    btnQuit = new QPushButton(text("kDismiss", "Dismiss"), content);
    btnQuit->setGeometry(96, 386, 84, 20);
    btnQuit->setAutoDefault(false);
    connect(btnQuit, &QPushButton::clicked, this, &wndCrashReporter::btnQuit_Action);
    // The window's cancel button.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through the button's click, so Escape and the mouse take the same path, and Escape does
    // nothing while the button is disabled.
    connect(escape, &QShortcut::activated, btnQuit, &QPushButton::click);

    arwBusy = new ProgressWheel(content);
    arwBusy->setGeometry(291, 389, 16, 16);
    // Starts hidden; its place is the gap just left of Submit Report.
    arwBusy->setVisible(false);

    btnSubmitReport = new QPushButton(text("kSubmitReport", "Submit Report"), content);
    btnSubmitReport->setGeometry(315, 386, 123, 20);
    btnSubmitReport->setAutoDefault(false);
    connect(btnSubmitReport, &QPushButton::clicked, this, &wndCrashReporter::btnSubmitReport_Action);

    // The fields were created in a different order, so the chain is spelled out: name, e-mail,
    // activity, submit, dismiss. Each call links one pair, and they must run in this order to join
    // up.
    setTabOrder(txtName, txtEMail);
    setTabOrder(txtEMail, txtActivity);
    setTabOrder(txtActivity, btnSubmitReport);
    setTabOrder(btnSubmitReport, btnQuit);
    // Called directly because the first tab is already current and no signal will come; without it
    // the controls of both tabs would show on top of each other.
    showTab(kDetailsTab);
    txtName->setFocus();
}

void wndCrashReporter::placeOnTab(QWidget *control, int tab, const QRect &frame)
{
    control->setGeometry(frame);
    // The control and the tab panel are siblings, so it must be stacked above the panel to be seen
    // and clicked.
    control->raise();
    mTabControls.append({control, tab});
}

void wndCrashReporter::showTab(int tab)
{
    // Changing the index emits currentChanged, which calls this method again. The nested call
    // finds the index already equal and only sets visibility, so the recursion ends there, and the
    // outer call then repeats the same settings harmlessly.
    if (tabCrashReporter->currentIndex() != tab)
        tabCrashReporter->setCurrentIndex(tab);
    // The const view keeps the loop from detaching, and so copying, a shared list.
    for (const auto &[control, itsTab] : std::as_const(mTabControls))
        control->setVisible(itsTab == tab);
}

void wndCrashReporter::Close()
{
    // A reply still on its way must not reach a closed window.
    sktReport->CloseQPX();
}
