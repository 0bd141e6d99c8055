/*
 * Builds the sheet's controls at fixed positions, loads three stored choices into its check boxes
 * and, on OK, saves them and hands them to the main window. The constructor makes all the
 * controls, so Open and the button actions use the pointers without checking them. Both buttons
 * end in close(), after which Qt deletes the window; sOpen is a QPointer and turns null at that
 * moment, so a later instance() makes a new sheet. ShowWithin returns without waiting, so the
 * answer arrives only through the button actions.
 */
#include "mainwindow/WNDWhatToUpdate.h"

#include "app/MainWindowAccess.h"
#include "app/SystemFonts.h"
#include "app/kCommonStrings.h"
#include "controls/cAppIcon.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "windowing/ButtonKeys.h"
#include "windowing/WindowList.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr QSize kMinimumSize(64, 64);
constexpr int kMaximumSide = 32000;

} // namespace

WNDWhatToUpdate *WNDWhatToUpdate::instance()
{
    if (!sOpen)
        sOpen = new WNDWhatToUpdate;
    return sOpen;
}

WNDWhatToUpdate *WNDWhatToUpdate::Current()
{
    return sOpen;
}

WNDWhatToUpdate::WNDWhatToUpdate()
{
    // Layout goes first: it creates the central widget that _CreateControls0 uses as the parent of
    // the controls.
    Layout();
    CreateControls();
}

void WNDWhatToUpdate::Layout()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WNDWhatToUpdate"));
    setFrame(WindowList::kSheetFrame);
    setTitle(QStringLiteral("Update Domain Details"));
    setCentralWidget(new QWidget(this));
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSide, kMaximumSide);
    // 445 by 227 lies between the minimum and maximum set above, so the size is taken unclamped.
    resize(kSize);
}

void WNDWhatToUpdate::CreateControls()
{
    _CreateControls0();
}

void WNDWhatToUpdate::_CreateControls0()
{
    QWidget *content = centralWidget();
    const auto name = [](QWidget *control, const char *controlName) {
        control->setObjectName(QLatin1String(controlName));
    };

    mGroupBox1 = new QGroupBox(QStringLiteral("Update the following domain details."), content);
    name(mGroupBox1, "GroupBox1");
    mGroupBox1->setFont(SystemFonts::Named(QStringLiteral("System")));
    const QRect group(96, 71, 329, 96);
    mGroupBox1->setGeometry(group);
    // The check boxes' frames are window coordinates; they sit inside the group box.
    const auto inGroup = [&group](QWidget *control, const QRect &frame) {
        // A child's geometry counts from its parent's corner, so the group's corner is subtracted:
        // chkThumbnails at (107, 135) less (96, 71) lands at (11, 64) inside the box.
        control->setGeometry(frame.translated(-group.topLeft()));
    };

    mchkThumbnails = new QCheckBox(QStringLiteral("Domain Thumbnail"), mGroupBox1);
    name(mchkThumbnails, "chkThumbnails");
    inGroup(mchkThumbnails, QRect(107, 135, 159, 20));

    mchkWhois = new QCheckBox(QStringLiteral("Whois Details"), mGroupBox1);
    name(mchkWhois, "chkWhois");
    inGroup(mchkWhois, QRect(107, 106, 141, 20));

    mchkDomainDetails = new QCheckBox(QStringLiteral("Domain Details"), mGroupBox1);
    name(mchkDomainDetails, "chkDomainDetails");
    inGroup(mchkDomainDetails, QRect(253, 106, 134, 20));

    // Child widgets inherit their parent's font, here the one set on the group box, so the small
    // font has to be set on the boxes themselves.
    for (QCheckBox *box : {mchkThumbnails, mchkWhois, mchkDomainDetails})
        box->setFont(SystemFonts::SmallSystem());

    mStaticText1 = new QLabel(content);
    name(mStaticText1, "StaticText1");
    mStaticText1->setFont(SystemFonts::SmallSystem());
    mStaticText1->setWordWrap(true);
    mStaticText1->setGeometry(102, 14, 323, 20);

    mPushButton1 = new QPushButton(kCommonStrings::kOK(), content);
    name(mPushButton1, "PushButton1");
    // The right edge, 345 + 80 = 425, lines up with the group box's, 96 + 329. Cancel ends at 333,
    // which leaves a gap of 12.
    mPushButton1->setGeometry(345, 187, 80, 20);
    ButtonKeys::MakeDefault(mPushButton1);
    connect(mPushButton1, &QPushButton::clicked, this, &WNDWhatToUpdate::PushButton1_Action);

    mPushButton2 = new QPushButton(kCommonStrings::kCancel(), content);
    name(mPushButton2, "PushButton2");
    mPushButton2->setGeometry(253, 187, 80, 20);
    ButtonKeys::MakeCancel(mPushButton2);
    connect(mPushButton2, &QPushButton::clicked, this, &WNDWhatToUpdate::PushButton2_Action);

    mcAppIcon1 = new cAppIcon(content);
    name(mcAppIcon1, "cAppIcon1");
    mcAppIcon1->setGeometry(20, 14, cAppIcon::kIconSize, cAppIcon::kIconSize);
    mcAppIcon1->setFocusPolicy(Qt::NoFocus);

    mStaticText2 = new QLabel(QStringLiteral("Update the following details for the selected domains. Your selections "
                                             "are saved for the next time you update your domain details."),
                              content);
    name(mStaticText2, "StaticText2");
    mStaticText2->setFont(SystemFonts::SmallSystem());
    mStaticText2->setWordWrap(true);
    mStaticText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps QLabel from guessing whether the string is markup.
    mStaticText2->setTextFormat(Qt::PlainText);
    mStaticText2->setGeometry(96, 13, 323, 46);

    // Each call places its second widget right after its first, so the calls must follow the chain
    // from OK and Cancel to the check boxes.
    setTabOrder(mPushButton1, mPushButton2);
    setTabOrder(mPushButton2, mchkThumbnails);
    setTabOrder(mchkThumbnails, mchkWhois);
    setTabOrder(mchkWhois, mchkDomainDetails);
}

void WNDWhatToUpdate::ShowWithin(QWidget *parent)
{
    // Passing the current flags keeps the sheet a window of its own; setParent without them would
    // embed it in the parent as a plain child. setParent also hides the widget, so it runs only
    // when the owner differs and before show().
    if (parent && parentWidget() != parent->window())
        setParent(parent->window(), windowFlags());
    // Set before show(), because a change of modality on a visible window has no effect until it
    // is hidden and shown again.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (parent) {
        // A sheet drops from the middle of its window's top edge.
        const QRect owner = parent->window()->geometry();
        // For an owner at left 100 and 1000 wide, a 445 wide sheet goes to 100 + 555 / 2 = 377 in
        // whole numbers.
        move(owner.left() + (owner.width() - width()) / 2, owner.top());
    }
    show();
    raise();
    activateWindow();
}

void WNDWhatToUpdate::Open()
{
    // Loading goes one way: a box the user changes reaches the preferences only through
    // PushButton1_Action.
    Preferences &preferences = Preferences::instance();
    mchkThumbnails->setChecked(preferences.Value(PreferenceKeys::kUpdateThumbnails));
    mchkWhois->setChecked(preferences.Value(PreferenceKeys::kUpdateWhois));
    mchkDomainDetails->setChecked(preferences.Value(PreferenceKeys::kUpdateDomainDetails));
}

void WNDWhatToUpdate::PushButton1_Action()
{
    // The choices are stored before the main window is looked up, so they are kept even when there
    // is none.
    Preferences &preferences = Preferences::instance();
    preferences.SetValue(PreferenceKeys::kUpdateThumbnails, mchkThumbnails->isChecked());
    preferences.SetValue(PreferenceKeys::kUpdateWhois, mchkWhois->isChecked());
    preferences.SetValue(PreferenceKeys::kUpdateDomainDetails, mchkDomainDetails->isChecked());
    // The arguments run details, WHOIS, thumbnails, the reverse of the order used above; all are
    // bools, so the compiler would not notice a swap. The call is made even when no box is
    // checked.
    if (MainWindowAccess *main = MainWindowAccess::instance())
        main->UpdateSEODetails(mchkDomainDetails->isChecked(), mchkWhois->isChecked(), mchkThumbnails->isChecked());
    close();
}

void WNDWhatToUpdate::PushButton2_Action()
{
    close();
}
