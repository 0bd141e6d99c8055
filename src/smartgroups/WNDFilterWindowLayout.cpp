// The smart group sheet's controls, where they stand, and the sheet's height for its rows.

#include "smartgroups/WNDFilterWindow.h"

#include "app/Resources.h"
#include "app/SystemFonts.h"
#include "app/kCommonStrings.h"
#include "controls/TextFieldUndo.h"
#include "smartgroups/EnhancedPopup.h"
#include "smartgroups/FocusField.h"
#include "smartgroups/SmartGroupQuery.h"
#include "windowing/SmoothWindowMotion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// The well behind the rows, in the sheet's coordinates.
constexpr QPoint kWellOrigin(20, 131);
// The well spans x 20 to 594, as the separator line above it does; PlaceRows keeps this width and
// changes only the height.
constexpr int kWellWidth = 574;

// Each row control's left edge, width and height, and how far its top stands below the top of
// the row's buttons.
struct RowPlace {
    // Measured from the sheet's left edge; inWell converts it for a control whose parent is the
    // well.
    int left;
    int offset;
    int width;
    int height;
};
constexpr RowPlace kCriteriaPlace{37, 4, 180, 20};
constexpr RowPlace kTypePlace{229, 4, 134, 20};
constexpr RowPlace kContentPlace{376, 3, 137, 20};
// Ends at 463 + 50 = 513, the right edge of a full-width value field (376 + 137), so the two
// overlap unless the field is narrowed while the label shows.
constexpr RowPlace kDaysPlace{463, 4, 50, 20};
constexpr RowPlace kRemovePlace{524, 0, 27, CriteriaRowLayout::kButtonHeight};
// Starts where the remove button ends, 524 + 27 = 551, so the two touch without overlapping.
constexpr RowPlace kAddPlace{551, 0, 27, CriteriaRowLayout::kButtonHeight};
// Ends at 23 + 13 = 36, one pixel before the criterion popup, and its middle (7 + 6.5) is close to
// the popup's (4 + 10).
constexpr RowPlace kMarkPlace{23, 7, 13, 13};

// The bottom line: the limit on the left, Cancel and OK on the right.
constexpr int kCancelLeft = 406;
constexpr int kOKLeft = 498;
constexpr int kPushButtonWidth = 80;
constexpr int kPushButtonHeight = 20;
constexpr int kLimitCheckLeft = 20;
constexpr int kLimitCheckWidth = 72;
constexpr int kLimitFieldLeft = 94;
constexpr int kLimitFieldWidth = 74;
constexpr int kLimitUnitLeft = 174;
constexpr int kLimitUnitWidth = 120;

// The parent owns the label. An empty frame is passed where PlaceRows sets the position later.
QLabel *label(QWidget *parent, const char *name, const QRect &frame, const QString &text, bool small)
{
    auto *control = new QLabel(text, parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(frame);
    control->setFont(small ? SystemFonts::SmallSystem() : SystemFonts::Named(QString()));
    control->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return control;
}

// A child widget is placed relative to its parent, so the well's origin is taken off: x 37 on the
// sheet becomes 17 in the well.
QRect inWell(const QRect &frame)
{
    return frame.translated(-kWellOrigin);
}

// With a top of 140, the operator popup's place gives the frame (229, 144, 134, 20) in the sheet's
// coordinates.
QRect rowFrame(const RowPlace &place, int top)
{
    return QRect(place.left, top + place.offset, place.width, place.height);
}

// The mark of a row read from a condition of another form: an amber disc with "!", drawn for the
// screen's pixel ratio.
QPixmap noteMarkPicture(qreal ratio)
{
    const QSize size(kMarkPlace.width, kMarkPlace.height);
    // At a ratio of 2 the 13 by 13 mark gets 26 by 26 pixels; once the ratio is set on the
    // picture, the painter still draws in the 13 by 13 units.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so it is cleared before the painter opens.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0x8A, 0x00));
    // Half a unit is left free on each side, so the smoothed edge of the disc is not cut off.
    painter.drawEllipse(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    QFont font = SystemFonts::SmallSystem(true);
    font.setPixelSize(size.height() - 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(size)), Qt::AlignCenter, QStringLiteral("!"));
    return picture;
}

} // namespace

// Builds the sheet once, with row 0 as its first row. The order matters: the central widget, the
// window font and the well must exist before CreateRow uses them, and mLibraryColumns must be
// filled by then, as the criterion popup is built from it. Nothing here adds row 0 to mLayout, so
// the layout has to know it already.
void WNDFilterWindow::CreateControls()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);
    // Set before the first row is made, since CreateRow derives the bold font of its buttons from
    // the window's font.
    setFont(SystemFonts::Named(QString()));

    ImageWellBack = new QFrame(content);
    ImageWellBack->setObjectName(QStringLiteral("ImageWellBack"));
    ImageWellBack->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The height is only a starting value; PlaceRows replaces it with the layout's height for the
    // rows.
    ImageWellBack->setGeometry(QRect(kWellOrigin, QSize(kWellWidth, CriteriaRowLayout::kWellHeight)));

    CreateRow(0);

    PushButton1 = new QPushButton(kCommonStrings::kOK(), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &WNDFilterWindow::PushButton1_Action);
    PushButton2 = new QPushButton(kCommonStrings::kCancel(), content);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    connect(PushButton2, &QPushButton::clicked, this, &WNDFilterWindow::PushButton2_Action);

    Canvas1 = new QLabel(content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 14, 32, 32);
    Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Canvas1->setPixmap(QPixmap::fromImage(Resources::GetPNGPicture(QStringLiteral("smart-folder.png"))));

    StaticText3 = label(content, "StaticText3", QRect(64, 14, 530, 32), kCreateNewSmartGroupMsg(), false);
    StaticText3->setWordWrap(true);

    Separator1 = new QFrame(content);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Separator1->setGeometry(20, 91, 574, 1);

    // Wide enough for the whole text in the small font; the designed 165 pixels cut it short.
    StaticText2 = label(content, "StaticText2", QRect(108, 101, 240, 20), kFollowingCriteriaMsg(), true);

    popAnyAll = new QComboBox(content);
    popAnyAll->setObjectName(QStringLiteral("popAnyAll"));
    popAnyAll->setGeometry(35, 102, 65, 20);
    // Fills in Any at index 0 and All at index 1, the positions the query code relies on.
    popAnyAll_Open();

    StaticText1 = label(content, "StaticText1", QRect(20, 102, 15, 20), kCommonStrings::kIf(), true);

    txtGroupName = new TextFieldUndo(content);
    txtGroupName->setObjectName(QStringLiteral("txtGroupName"));
    txtGroupName->setGeometry(112, 57, 232, 22);

    StaticText4 = label(content, "StaticText4", QRect(22, 58, 85, 20), QStringLiteral("Group Name:"), false);

    chkLimit = new QCheckBox(kLimitTo(), content);
    chkLimit->setObjectName(QStringLiteral("chkLimit"));
    txtLimit = new TextFieldUndo(content);
    txtLimit->setObjectName(QStringLiteral("txtLimit"));
    // Restrains typing only: an empty field is accepted here and judged when OK is pressed, and
    // setText is not checked by a validator.
    txtLimit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(SmartGroupQuery::kLimitDigits)), txtLimit));
    // Matches the unchecked box at the start, because toggled is emitted only when the state
    // changes.
    txtLimit->setEnabled(false);
    connect(chkLimit, &QCheckBox::toggled, txtLimit, &QWidget::setEnabled);
    lblLimit = label(content, "lblLimit", QRect(), kLimitUnit(), false);

    // Stays hidden until EditSmartFolder meets parts of a stored query that it could not read into
    // rows.
    lblUnread = label(content, "lblUnread", QRect(350, 101, 244, 20), kUnreadMsg(), true);
    lblUnread->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblUnread->setStyleSheet(QStringLiteral("color: #B06000;"));
    lblUnread->hide();

    // Each call puts its second control right after its first, so the chain has to be built from
    // front to back. AddControl later inserts a new row behind the operator popup of the row
    // above, which keeps popAnyAll, OK and Cancel after the rows.
    setTabOrder(txtGroupName, txtContent(0));
    setTabOrder(txtContent(0), popCriteria(0));
    setTabOrder(popCriteria(0), popType(0));
    setTabOrder(popType(0), popAnyAll);
    setTabOrder(popAnyAll, PushButton1);
    setTabOrder(PushButton1, PushButton2);

    PlaceRows();
    ResizeSheet(false);
}

// Makes a row's controls with their sizes but no positions; PlaceRows must follow. The index is
// the row's lasting identity, not its place on screen: the connections below capture it, and
// removing another row does not renumber it. It must not be in use already, or the entry in mRows
// would be overwritten and the old controls lost to the accessors.
void WNDFilterWindow::CreateRow(int index)
{
    Row r;
    // The rows stand in the well; the "days" label stands on the sheet itself, above the well.
    r.txtContent = new FocusField(ImageWellBack);
    r.txtContent->setObjectName(QStringLiteral("txtContent"));
    r.txtContent->resize(kContentPlace.width, kContentPlace.height);

    r.popCriteria = new EnhancedPopup(ImageWellBack);
    r.popCriteria->setObjectName(QStringLiteral("popCriteria"));
    r.popCriteria->resize(kCriteriaPlace.width, kCriteriaPlace.height);

    r.popType = new QComboBox(ImageWellBack);
    r.popType->setObjectName(QStringLiteral("popType"));
    r.popType->resize(kTypePlace.width, kTypePlace.height);

    QFont bold = font();
    bold.setBold(true);
    r.BBAdd = new QToolButton(ImageWellBack);
    r.BBAdd->setObjectName(QStringLiteral("BBAdd"));
    r.BBAdd->setText(QStringLiteral("+"));
    r.BBRemove = new QToolButton(ImageWellBack);
    r.BBRemove->setObjectName(QStringLiteral("BBRemove"));
    r.BBRemove->setText(QStringLiteral("-"));
    // Both buttons share one size. Without a focus policy they stay out of the keyboard order, and
    // a click leaves the focus where it was.
    for (QToolButton *button : {r.BBAdd, r.BBRemove}) {
        button->setFont(bold);
        button->setFocusPolicy(Qt::NoFocus);
        button->resize(kAddPlace.width, kAddPlace.height);
    }

    // The well is only its first parent; lblDaysOld_Open moves it to the central widget, and
    // popCriteria_Change decides when it shows.
    r.lblDaysOld = label(ImageWellBack, "lblDaysOld", QRect(), kCommonStrings::kDays(), true);
    r.lblDaysOld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r.lblDaysOld->resize(kDaysPlace.width, kDaysPlace.height);
    r.lblDaysOld->hide();

    r.NoteMark = new QLabel(ImageWellBack);
    r.NoteMark->setObjectName(QStringLiteral("NoteMark"));
    r.NoteMark->resize(kMarkPlace.width, kMarkPlace.height);
    r.NoteMark->setPixmap(noteMarkPicture(devicePixelRatioF()));
    r.NoteMark->hide();

    // Stored before the Open methods run, since they find their controls through the row's index.
    mRows[index] = r;

    connect(r.popCriteria, &EnhancedPopup::Change, this, [this, index] { popCriteria_Change(index); });
    // The signals activated and textEdited come from the user's own actions only, so filling a row
    // from a stored query does not wipe out the marks set on it.
    connect(r.popCriteria, &QComboBox::activated, this, [this, index] { ClearMark(index); });
    connect(r.popType, &QComboBox::activated, this, [this, index] { ClearMark(index); });
    connect(r.txtContent, &QLineEdit::textEdited, this, [this, index] { ClearMark(index); });
    connect(r.BBAdd, &QToolButton::clicked, this, [this, index] { BBAdd_Action(index); });
    connect(r.BBRemove, &QToolButton::clicked, this, [this, index] { BBRemove_Action(index); });

    // The criterion popup is filled with its signals blocked, so popCriteria_Change does not run
    // here; popType_Open therefore supplies the text operators itself.
    popCriteria_Open(index);
    popType_Open(index);
    lblDaysOld_Open(index);
}

// Puts every row and the bottom line where mLayout says. It has to run after each change of the
// layout or of mRows, and mRows may hold only indexes the layout knows.
void WNDFilterWindow::PlaceRows()
{
    for (const auto &[index, r] : mRows) {
        const int top = mLayout.Top(index);
        r.popCriteria->move(inWell(rowFrame(kCriteriaPlace, top)).topLeft());
        r.popType->move(inWell(rowFrame(kTypePlace, top)).topLeft());
        r.txtContent->move(inWell(rowFrame(kContentPlace, top)).topLeft());
        r.BBRemove->move(inWell(rowFrame(kRemovePlace, top)).topLeft());
        r.BBAdd->move(inWell(rowFrame(kAddPlace, top)).topLeft());
        r.NoteMark->move(inWell(rowFrame(kMarkPlace, top)).topLeft());
        // Not converted by inWell, because this label's parent is the central widget.
        r.lblDaysOld->move(rowFrame(kDaysPlace, top).topLeft());
        // The layout gives one answer for all rows, so their remove buttons are enabled or
        // disabled together.
        r.BBRemove->setEnabled(mLayout.RemoveEnabled());
    }
    ImageWellBack->resize(kWellWidth, mLayout.WellHeight());

    // The limit controls and both buttons share this top, so they move down and up together as
    // rows come and go.
    const int bottom = mLayout.PushButtonTop();
    PushButton2->setGeometry(kCancelLeft, bottom, kPushButtonWidth, kPushButtonHeight);
    PushButton1->setGeometry(kOKLeft, bottom, kPushButtonWidth, kPushButtonHeight);
    chkLimit->setGeometry(kLimitCheckLeft, bottom, kLimitCheckWidth, kPushButtonHeight);
    txtLimit->setGeometry(kLimitFieldLeft, bottom, kLimitFieldWidth, kPushButtonHeight);
    lblLimit->setGeometry(kLimitUnitLeft, bottom, kLimitUnitWidth, kPushButtonHeight);
}

// Brings the window to the layout's height, either by a smooth motion or at once. A hidden sheet
// is always set at once; a visible one moves smoothly when asked to, or when a motion is already
// under way.
void WNDFilterWindow::ResizeSheet(bool animated)
{
    const int height = mLayout.SheetHeight();
    // A resize still under way is carried on to the new height, so it never ends at an old one.
    const bool moving = SmoothWindowMotion::Destination(this) != geometry();
    if (isVisible() && (animated || moving)) {
        // setFixedSize left minimum and maximum equal, which would hold the window at its old
        // size, so both are opened up before the motion starts.
        setMinimumSize(64, 64);
        setMaximumSize(32000, 32000);
        // The change is counted from where the window is heading, not from its present height: on
        // its way to 340 with a new height of 380, it is given 40 more.
        SmoothResize(0, height - SmoothWindowMotion::Destination(this).height(), SmoothWindowMotion::kTopRight);
        return;
    }
    // Equal minimum and maximum also keep the user from resizing the sheet by hand.
    setFixedSize(kWidth, height);
}
