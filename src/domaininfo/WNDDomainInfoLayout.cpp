/*
 * Builds the window's controls in code, at fixed positions, and connects their signals to the
 * handlers. CreateControls runs three building steps in order, because later steps place controls
 * in the pages and canvases made by earlier ones; tab order and lists follow once all controls
 * exist. Nearly everything goes through place, which turns window coordinates into those of the
 * container, and label, field and button add the common look on top. At the end the sections are
 * closed and the window gets the height that is left.
 */
#include "domaininfo/WNDDomainInfo.h"

#include "app/SystemFonts.h"
#include "app/Resources.h"
#include "app/StringFunctions.h"
#include "app/mLocalization.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextFieldUndo.h"
#include "controls/WindowControls.h"
#include "controls/canvasbutton.h"
#include "controls/xExpandingCanvas.h"
#include "domaininfo/FWDateButton.h"
#include "domaininfo/FWDisclosure.h"
#include "domaininfo/FWLine.h"
#include "domaininfo/FWListbox.h"
#include "domaininfo/FWPushbutton.h"
#include "domaininfo/PanelProgressWheel.h"
#include "lists/cScroller.h"
#include "whois/DomainQuery.h"
#include "whois/Whois.h"
#include "windowing/WindowTransition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>

namespace {
constexpr int kFieldHeight = 18;
// Also a marker: label centres a plain text of exactly this width, so changing the width of a
// single caption changes its alignment too.
constexpr int kLabelWidth = 100;
constexpr int kPages = 3;
const QString kCaptionFont = QStringLiteral("SmallSystem");
} // namespace

void WNDDomainInfo::Layout()
{
    setWindowTitle(QStringLiteral("Domain Information"));
    setObjectName(QStringLiteral("WNDDomainInfo"));
    // FitSections passes this minimum to FitFrame, so it also counts when the sections change the
    // height.
    setMinimumSize(64, 64);
    resize(kWidth, kHeight);
}

// Creates a control, names it, positions it and registers it with AddControl, which is how loops
// over Controls() come to see it. A null container means the central widget, which keeps the
// control in view on each page. The Qt parent owns the result, so callers do not delete it.
template <class T>
T *WNDDomainInfo::place(QWidget *container, const char *name, int left, int top, int width, int height)
{
    QWidget *parent = container ? container : centralWidget();
    auto *control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    // Positions are window coordinates, also inside a container.
    const QPoint origin = container ? container->mapTo(centralWidget(), QPoint(0, 0)) : QPoint(0, 0);
    // The container needs its final position before anything is placed in it, because the origin
    // is read at this moment. For example txtRegistrar at (115, 142) in the canvas at (3, 79) gets
    // the local position (112, 63).
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
    AddControl(control);
    return control;
}

QLabel *WNDDomainInfo::label(QWidget *container, const char *name, int left, int top, int width, int height,
                             const QString &text, bool heading)
{
    auto *control = place<QLabel>(container, name, left, top, width, height);
    control->setText(text);
    // Headings and texts of another width are left-aligned; the plain captions beside the fields,
    // all kLabelWidth wide, are centred.
    control->setAlignment(heading || width != kLabelWidth ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    QFont font = SystemFonts::Named(kCaptionFont, 0);
    font.setBold(heading);
    control->setFont(font);
    return control;
}

// All fields share one height, so only the width is passed in.
TextFieldUndo *WNDDomainInfo::field(QWidget *container, const char *name, int left, int top, int width)
{
    auto *control = place<TextFieldUndo>(container, name, left, top, width, kFieldHeight);
    control->setFont(SystemFonts::Named(kCaptionFont, 0));
    return control;
}

FWPushbutton *WNDDomainInfo::button(QWidget *container, const char *name, int left, int top, int width, int height,
                                    const QString &caption)
{
    auto *control = place<FWPushbutton>(container, name, left, top, width, height);
    // Font and size are set before the caption, since SetCaption is what makes the button draw its
    // pictures. The size of the control is already known from place.
    control->TextFont = kCaptionFont;
    control->TextSize = 0;
    control->SetCaption(caption);
    return control;
}

void WNDDomainInfo::CreateControls()
{
    // The order is fixed: the first step makes the pages and the first three canvases, and the
    // second puts controls into xExpandingCanvas3 and both pages.
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    SetTabOrder();
    ConnectLists();
    // The sections close now, before the first showing: a section polished only as it is shown
    // would be shown again by that very showing. They move the controls below them; the window
    // takes its height from them itself (FitSections), which a small screen may cut.
    for (const Section &section : Sections()) {
        section.canvas->PreventResize = true;
        section.canvas->OpenSection();
    }
    // Comes after the loop because SectionsHeight looks at the state of each section, which
    // OpenSection may just have changed.
    resize(kWidth, SectionsHeight());
}

void WNDDomainInfo::_CreateControls0()
{
    PagePanel1 = place<QStackedWidget>(nullptr, "PagePanel1", 0, 24, kWidth, 731);
    // The pages have to exist before the first control, as widget(0) and widget(1) serve as
    // containers below and in _CreateControls1.
    for (int i = 0; i < kPages; ++i)
        PagePanel1->addWidget(new QWidget);
    QWidget *info = PagePanel1->widget(0);
    connect(PagePanel1, &QStackedWidget::currentChanged, this, [this](int page) {
        // Page 1 holds the notes. The scroll bar is brought up to date each time that page comes
        // to the front, whatever caused the change.
        if (page == 1)
            UpdateScrollBar();
    });

    txtDomain = field(info, "txtDomain", 12, 32, 260);
    connect(txtDomain, &TextFieldUndo::LostFocus, this, &WNDDomainInfo::txtDomain_LostFocus);
    // Section headings and triangles are children of the page, not of the canvas, so they stay
    // visible and clickable when their section is closed.
    StaticText14 = label(info, "StaticText14", 38, 61, 222, 20, QStringLiteral("Domain Details"), true);

    // The controls of a section are children of its canvas and are hidden and shown with it. They
    // still use window coordinates, so moving a canvas here also means moving each control in it.
    xExpandingCanvas1 = place<xExpandingCanvas>(info, "xExpandingCanvas1", 3, 79, 292, 145);
    StaticText2 = label(xExpandingCanvas1, "StaticText2", 3, 81, kLabelWidth, 20, QStringLiteral("Created:"), false);
    StaticText3 = label(xExpandingCanvas1, "StaticText3", 3, 112, kLabelWidth, 20, QStringLiteral("Expires:"), false);
    StaticText4 = label(xExpandingCanvas1, "StaticText4", 3, 141, kLabelWidth, 20, QStringLiteral("Registrar:"), false);
    txtRegistrar = field(xExpandingCanvas1, "txtRegistrar", 115, 142, 172);
    StaticText5 = label(xExpandingCanvas1, "StaticText5", 3, 172, kLabelWidth, 20, QStringLiteral("Registrar URL:"), false);
    txtRegistrarURL = field(xExpandingCanvas1, "txtRegistrarURL", 115, 172, 172);
    StaticText6 = label(xExpandingCanvas1, "StaticText6", 3, 201, kLabelWidth, 20, QStringLiteral("Owner:"), false);
    CBOwner = field(xExpandingCanvas1, "CBOwner", 115, 201, 172);
    FWPBCreationDate = place<FWDateButton>(xExpandingCanvas1, "FWPBCreationDate", 115, 81, 171, 20);
    FWPBExpiresDate = place<FWDateButton>(xExpandingCanvas1, "FWPBExpiresDate", 115, 112, 171, 20);
    // Both buttons show the text for a missing date until another caption is set.
    for (FWDateButton *date : {FWPBCreationDate, FWPBExpiresDate})
        date->SetCaption(mLocalization::kNoDate());

    StaticText13 = label(info, "StaticText13", 38, 230, 222, 20, QStringLiteral("FTP Information"), true);
    // Canvas top plus height gives the top of the dividing line below: 249 + 94 = 343 for FWLine3.
    // The same holds for 365 + 190 = 555, 579 + 28 = 607 and 633 + 109 = 742, so a taller section
    // means moving the line and what follows it.
    xExpandingCanvas2 = place<xExpandingCanvas>(info, "xExpandingCanvas2", 3, 249, 292, 94);
    StaticText11 = label(xExpandingCanvas2, "StaticText11", 4, 256, kLabelWidth, 20, QStringLiteral("FTP Server:"), false);
    txtFTPServer = field(xExpandingCanvas2, "txtFTPServer", 116, 256, 171);
    connect(txtFTPServer, &TextFieldUndo::LostFocus, this, &WNDDomainInfo::txtFTPServer_LostFocus);
    StaticText9 = label(xExpandingCanvas2, "StaticText9", 4, 285, kLabelWidth, 20, QStringLiteral("FTP Login:"), false);
    txtFTPLogin = field(xExpandingCanvas2, "txtFTPLogin", 116, 286, 171);
    StaticText10 = label(xExpandingCanvas2, "StaticText10", 4, 316, kLabelWidth, 20, QStringLiteral("FTP Password:"), false);
    txtFTPPassword = field(xExpandingCanvas2, "txtFTPPassword", 116, 316, 144);
    // The password starts out masked; the button beside it switches the echo mode in
    // FWPBDomainInfo2_Action.
    txtFTPPassword->setEchoMode(QLineEdit::Password);
    connect(txtFTPPassword, &TextFieldUndo::GotFocus, this, &WNDDomainInfo::txtFTPPassword_GotFocus);
    FWPBDomainInfo2 = button(xExpandingCanvas2, "FWPBDomainInfo2", 266, 315, 20, 20, QStringLiteral("U"));
    connect(FWPBDomainInfo2, &canvasbutton::Action, this, &WNDDomainInfo::FWPBDomainInfo2_Action);

    StaticText12 = label(info, "StaticText12", 38, 348, 169, 18, QStringLiteral("Hosting Details"), true);
    xExpandingCanvas3 = place<xExpandingCanvas>(info, "xExpandingCanvas3", 3, 365, 292, 190);
    StaticText7 = label(xExpandingCanvas3, "StaticText7", 4, 369, kLabelWidth, 20, QStringLiteral("Host:"), false);
    txtHost = field(xExpandingCanvas3, "txtHost", 116, 370, 171);
    StaticText8 = label(xExpandingCanvas3, "StaticText8", 3, 401, kLabelWidth, 20, QStringLiteral("Host URL:"), false);
    txtHostURL = field(xExpandingCanvas3, "txtHostURL", 116, 400, 171);
    FWPBDomainInfo1 = button(xExpandingCanvas3, "FWPBDomainInfo1", 264, 522, 22, 22, QStringLiteral("+"));
    connect(FWPBDomainInfo1, &canvasbutton::Action, this, &WNDDomainInfo::FWPBDomainInfo1_Action);
}

void WNDDomainInfo::_CreateControls1()
{
    QWidget *info = PagePanel1->widget(0);
    QWidget *notes = PagePanel1->widget(1);

    // Ends at 237 + 22 = 259, five pixels before the plus button made in _CreateControls0.
    FWPBRemoveRow = button(xExpandingCanvas3, "FWPBRemoveRow", 237, 522, 22, 22, QStringLiteral("-"));
    connect(FWPBRemoveRow, &canvasbutton::Action, this, &WNDDomainInfo::FWPBRemoveRow_Action);
    StaticText15 = label(xExpandingCanvas3, "StaticText15", 17, 424, 100, 20, QStringLiteral("Name Servers:"), true);
    // This caption is made as a heading only to be left-aligned, as a plain label 100 wide would
    // be centred. Setting the font again takes the bold away.
    StaticText15->setFont(SystemFonts::Named(kCaptionFont, 0));
    LSTNameServers = place<FWListbox>(xExpandingCanvas3, "LSTNameServers", 16, 448, 256, 68);
    // The scroller shares the list's top and height and starts one pixel inside its right edge, 16
    // + 256 = 272. ListChanged derives the thumb position from the scroller's height, so the two
    // heights belong together. cScroller2 is laid out the same way.
    cScroller1 = place<cScroller>(xExpandingCanvas3, "cScroller1", 271, 448, 21, 68);

    PWQuery = place<PanelProgressWheel>(info, "PWQuery", 281, 33, 16, 16);
    // The wheel lies within the rectangle of the FWPBDomainInfo button, so it starts hidden. A
    // click on it stops the query.
    PWQuery->hide();
    connect(PWQuery, &PanelProgressWheel::Open, this, &WNDDomainInfo::PWQuery_Open);
    connect(PWQuery, &PanelProgressWheel::Clicked, this, &WNDDomainInfo::StopQuery);

    txtNotes = place<TextAreaUndo>(notes, "txtNotes", 18, 39, 269, 691);
    txtNotes->setFont(SystemFonts::Named(kCaptionFont, 0));
    // The text shows no bars of its own; its vertical bar still exists and is moved through
    // ScrollBar1_ValueChanged.
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    FWLine1 = place<FWLine>(info, "FWLine1", 0, 226, 306, 6);
    FWLine2 = place<FWLine>(info, "FWLine2", 0, 555, 306, 6);
    FWLine3 = place<FWLine>(info, "FWLine3", 0, 343, 306, 6);
    FWDisclosure1 = place<FWDisclosure>(info, "FWDisclosure1", 18, 235, 10, 10);
    FWDisclosure2 = place<FWDisclosure>(info, "FWDisclosure2", 18, 352, 10, 10);
    FWPBDomainInfo = button(info, "FWPBDomainInfo", 278, 32, 20, 20, QStringLiteral("i"));
    connect(FWPBDomainInfo, &canvasbutton::Action, this, &WNDDomainInfo::FWPBDomainInfo_Action);
    FWDisclosure3 = place<FWDisclosure>(info, "FWDisclosure3", 18, 66, 10, 10);
    FWLine4 = place<FWLine>(info, "FWLine4", 3, 58, 300, 6);

    xExpandingCanvas4 = place<xExpandingCanvas>(info, "xExpandingCanvas4", 3, 579, 292, 28);
    txtBlogURL = field(xExpandingCanvas4, "txtBlogURL", 115, 584, 171);
    StaticText17 = label(xExpandingCanvas4, "StaticText17", 3, 584, kLabelWidth, 20, QStringLiteral("Blog URL:"), false);
    StaticText16 = label(info, "StaticText16", 38, 562, 231, 18, QStringLiteral("Blog Details"), true);
    FWDisclosure4 = place<FWDisclosure>(info, "FWDisclosure4", 18, 566, 10, 10);
    FWLine5 = place<FWLine>(info, "FWLine5", 0, 607, 306, 6);

    StaticText18 = label(info, "StaticText18", 38, 615, 231, 18, QStringLiteral("Custom Fields"), true);
    FWDisclosure5 = place<FWDisclosure>(info, "FWDisclosure5", 18, 619, 10, 10);
    xExpandingCanvas5 = place<xExpandingCanvas>(info, "xExpandingCanvas5", 3, 633, 292, 109);
    LSTCustomfields = place<FWListbox>(xExpandingCanvas5, "LSTCustomfields", 16, 641, 256, 96);
    cScroller2 = place<cScroller>(xExpandingCanvas5, "cScroller2", 271, 641, 21, 96);
    FWLine6 = place<FWLine>(info, "FWLine6", 0, 742, 306, 6);

    // The line is captured by value, because the loop variable is gone by the time the signal
    // arrives.
    for (FWLine *line : {FWLine1, FWLine2, FWLine3, FWLine4, FWLine5, FWLine6})
        connect(line, &FWLine::OPen, this, [this, line] { LineOpened(line); });
    // Sections() pairs triangles with canvases, so this loop has to come after the last of both is
    // created. The lambda copies the canvas pointer, as the list itself lives only as long as the
    // loop.
    for (const Section &section : Sections()) {
        connect(section.triangle, &canvasbutton::Action, this,
                [this, canvas = section.canvas] { ToggleSection(canvas); });
    }

    domaininfo = new DomainQuery(this);
    domaininfo->setObjectName(QStringLiteral("domaininfo"));
    connect(domaininfo, &DomainQuery::Done, this, &WNDDomainInfo::domaininfo_Done);

    // Canvas1, CBOwner1 and chkCheckDomain sit at x 389 and beyond, apart from the two pages.
    // SetTabOrder takes the latter two out of the keyboard order.
    Canvas1 = place<QLabel>(nullptr, "Canvas1", 561, 88, 32, 32);
    Canvas1->setPixmap(QPixmap::fromImage(Resources::GetPNGPicture(QStringLiteral("domain-pic.png"))));
    CBOwner1 = place<QComboBox>(nullptr, "CBOwner1", 389, 244, 172, 23);
    CBOwner1->setEditable(true);
    chkCheckDomain = place<QCheckBox>(nullptr, "chkCheckDomain", 389, 428, 254, 20);
    chkCheckDomain->setText(QStringLiteral("Check Server Status"));
    chkCheckDomain->setChecked(true);
}

void WNDDomainInfo::_CreateControls2()
{
    CNVCloseWindow = place<canvasbutton>(nullptr, "CNVCloseWindow", 4, 4, 16, 16);
    // Without this, a click on the close button could take the focus from the field being edited.
    CNVCloseWindow->setFocusPolicy(Qt::NoFocus);
    CNVCloseWindow->SetEnablePress(true);
    connect(CNVCloseWindow, &canvasbutton::Open, this, &WNDDomainInfo::CNVCloseWindow_Open);
    connect(CNVCloseWindow, &canvasbutton::Action, this, [this] { close(); });

    wTrans = new WindowTransition(this);
    wTrans->setObjectName(QStringLiteral("wTrans"));
    connect(wTrans, &WindowTransition::ChangeApearance, this, &WNDDomainInfo::wTrans_ChangeApearance);

    // The top of 759 is repeated in kButtonsBottomGap, with which FitPages keeps this button and
    // FWPBNotes at the bottom edge. Both belong to the central widget and so remain in place when
    // the page turns.
    FWPBOK = button(nullptr, "FWPBOK", 208, 759, 80, 20, QStringLiteral("Apply"));
    connect(FWPBOK, &canvasbutton::Action, this, &WNDDomainInfo::FWPBOK_Action);
    // Setting this pointer switches FitPages on, so the page panel, the notes and FWPBOK must be
    // created before it.
    FWPBNotes = button(nullptr, "FWPBNotes", 18, 759, 63, 20, QStringLiteral("Notes"));
    connect(FWPBNotes, &canvasbutton::Action, this, &WNDDomainInfo::FWPBNotes_Action);

    ScrollBar1 = place<QScrollBar>(nullptr, "ScrollBar1", 338, 39, 14, 505);
    ScrollBar1->setRange(0, 100);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(20);
    ScrollBar1->hide();
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &WNDDomainInfo::ScrollBar1_ValueChanged);

    whoisLookup = new Whois(this);
    whoisLookup->setObjectName(QStringLiteral("whoisLookup"));
    connect(whoisLookup, &Whois::Done, this, &WNDDomainInfo::whoisLookup_Done);
}

void WNDDomainInfo::SetTabOrder()
{
    // The keyboard goes through the fields from top to bottom; buttons, triangles and lines
    // never take the focus.
    const QList<QWidget *> order{txtDomain,  txtRegistrar, txtRegistrarURL, CBOwner,        txtFTPServer,
                                 txtFTPLogin, txtFTPPassword, txtHost,       txtHostURL,     LSTNameServers,
                                 txtBlogURL,  LSTCustomfields, txtNotes};
    // Each call puts one widget directly after its predecessor, so the pairs have to be linked
    // from front to back. The 13 widgets make 12 pairs, which is why the loop starts at 1.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    for (QWidget *outside : {static_cast<QWidget *>(CBOwner1), static_cast<QWidget *>(chkCheckDomain)})
        outside->setFocusPolicy(Qt::NoFocus);
}
