/*
 * Draws a row of picture buttons with an optional grip and turns mouse events into clicks or width
 * changes. Painting also does the layout: DrawActionBar sets each button's left edge and InTab
 * tests the pointer against it, so hits follow the last painting. A press picks a button, kept in
 * ButtonPressed, or the grip, flagged by DoResize, and the drag and release act on that choice.
 * Without a background picture nothing is drawn or laid out; OpenBar fetches it when the bar is
 * first shown.
 */
#include "controls/ActionBar.h"

#include "app/HelpTags.h"
#include "app/PixelLines.h"
#include "app/Presenter.h"
#include "app/Resources.h"
#include "app/SystemLog.h"
#include "controls/WindowControls.h"
#include "platform/Basic.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kRightBorder(0xCA, 0xCA, 0xCA);
const QColor kGripDark(0x8C, 0x8C, 0x8C);
const QColor kGripLight(0xFF, 0xFF, 0xFF);

// Said once per run: every bar without its grip picture has the same cause.
bool &missingGripReported()
{
    static bool reported = false;
    return reported;
}

void reportMissingGrip()
{
    if (missingGripReported())
        return;
    // Set before the message is shown, so another bar opening while it is up does not report
    // again.
    missingGripReported() = true;
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    Presenter::Message message;
    message.icon = Presenter::Icon::Caution;
    message.message = executable + QStringLiteral(" could not load the required resources") + QStringLiteral("\n\n")
        + QStringLiteral("You may need to download a new version");
    SystemLog::Write(QStringLiteral("ActionBar: no grip picture; drawing a plain grip"));
    Presenter::instance().ShowMessage(message);
}

} // namespace

ActionBar::ActionBar(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a mouse button is held, and the grip cursor and
    // help tags would not follow the pointer.
    setMouseTracking(true);
}

ActionBar::~ActionBar()
{
    HelpTags::HideTag();
}

void ActionBar::AddButton(const ButtonRef &button)
{
    Buttons << button;
    ++ButtonCount;
}

ActionButton *ActionBar::GetButtonByIdentifier(const QString &identifier) const
{
    if (identifier.isEmpty())
        return nullptr;
    for (const ButtonRef &button : Buttons) {
        if (button && Basic::SameText(button->Identifier, identifier))
            return button.get();
    }
    return nullptr;
}

ActionButton *ActionBar::InTab(int x) const
{
    // Both ends of a button count as inside, so neighbours overlap: with 30-wide buttons at 0 and
    // 29, x = 29 and x = 30 lie in both, and the one added first wins.
    for (int i = 0; i < ButtonCount && i < Buttons.size(); ++i) {
        ActionButton *button = Buttons.at(i).get();
        if (button && button->Left() <= x && x <= button->Left() + button->GetWidth())
            return button;
    }
    return nullptr;
}

void ActionBar::SetResizerPic(const QImage &picture)
{
    ResizerImage = picture;
}

void ActionBar::AddControl(QWidget *control, bool adjustWidth, bool keepCenter)
{
    mLinked << LinkedControl{control, adjustWidth, keepCenter};
}

QList<QWidget *> ActionBar::LinkedControls() const
{
    QList<QWidget *> controls;
    // A control deleted since it was linked stays in the list as null, so callers must check each
    // entry.
    for (const LinkedControl &linked : mLinked)
        controls << linked.control.data();
    return controls;
}

void ActionBar::CollectNearbyControls(int top, int bottom)
{
    // Links made earlier with AddControl are dropped too, so add those after collecting.
    mLinked.clear();
    const WindowControls *controls = WindowControls::Of(this);
    if (!controls)
        return;
    const QRect bar = WindowGeometry::Frame(this);
    for (QWidget *control : controls->Controls()) {
        if (WindowGeometry::IsPagePanel(control) || qobject_cast<ActionBar *>(control))
            continue;
        const QRect frame = WindowGeometry::Frame(control);
        // The control must fit wholly between top and bottom, but only its left edge is tested
        // across: for a bar at 0 that is 200 wide, a control starting at 205 is taken and one at
        // 206 is not.
        if (top <= frame.top() && frame.top() + frame.height() <= bottom && bar.left() <= frame.left()
            && frame.left() <= bar.left() + bar.width() + kCollectSlack)
            AddControl(control, false, false);
    }
}

void ActionBar::ResizeLinkedControls(int delta)
{
    const int barRight = WindowGeometry::Left(this) + width();
    // Position decides first: the flags count only for a control starting at or beyond the bar's
    // right end, and there keepCenter outranks adjustWidth.
    for (const LinkedControl &linked : mLinked) {
        QWidget *control = linked.control;
        if (!control)
            continue;
        const int left = WindowGeometry::Left(control);
        if (left < barRight)
            WindowGeometry::SetWidth(control, control->width() + delta);
        else if (linked.keepCenter)
            WindowGeometry::SetLeft(control, left + delta / 2); // C++ division truncates toward zero
        else if (linked.adjustWidth) {
            // Moving and narrowing by the same amount holds the right edge still: left 205 and
            // width 300 with delta 10 become 215 and 290, both ending at 505.
            WindowGeometry::SetLeft(control, left + delta);
            WindowGeometry::SetWidth(control, control->width() - delta);
        } else
            WindowGeometry::SetLeft(control, left + delta);
    }
    emit ControlsResized(delta);
}

void ActionBar::DrawPlainGrip(QPainter &g, int left)
{
    // Three ridges, for a bar whose grip picture the bundle lacks.
    for (int x = left + 4; x <= left + 10; x += 3) {
        PixelLines::Line(g, x, 4, x, height() - 5, kGripDark);
        PixelLines::Line(g, x + 1, 4, x + 1, height() - 5, kGripLight);
    }
}

void ActionBar::DrawActionBar(QPainter &g)
{
    if (ActionBarBackground.isNull())
        return;
    // Pictures are placed by their logical size; one made for another ratio is drawn smoothly.
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const int barWidth = width();
    // At least 1, since a step of 0 would keep the loop below from ending.
    const int tile = qMax(1, Resources::LogicalSize(ActionBarBackground).width());
    for (int x = 0; x <= barWidth; x += tile)
        g.drawImage(x, 0, ActionBarBackground);

    // The right end of the space still free. In a bar 200 wide with a grip it starts at 184; a
    // first right-aligned button 30 wide goes to 154, the next to 124.
    int right = barWidth;
    if (IncludeResizer) {
        right = barWidth - kResizerWidth;
        if (ResizerImage.isNull())
            DrawPlainGrip(g, right);
        else
            g.drawImage(right, 0, ResizerImage);
    }
    int left = 0;
    for (int i = 0; i < ButtonCount && i < Buttons.size(); ++i) {
        ActionButton *button = Buttons.at(i).get();
        if (!button)
            continue;
        // The held button looks pressed even when the press has just switched a toggle off.
        const bool down = button == ButtonPressed || button->VALUE();
        const QImage picture = down ? button->GetPictureDown() : button->GetPictureNormal();
        if (button->Align == 0) {
            g.drawImage(left, 0, picture);
            button->SetLeft(left);
            // Neighbours share one column, so their border lines coincide.
            left += button->GetWidth() - 1;
        } else {
            right -= button->GetWidth();
            button->SetLeft(right);
            g.drawImage(right, 0, picture);
        }
    }
    if (!DontDrawRightBorder) {
        PixelLines::Line(g, barWidth - 1, 0, barWidth - 1, height(), kRightBorder);
    }
}

bool ActionBar::MouseDown(int x, int y)
{
    mLastX = x;
    mLastY = y;
    DoResize = false;
    if (ActionButton *button = InTab(x)) {
        ButtonPressed = button;
        button->SetVALUE(!button->VALUE());
        update();
        return true;
    }
    if (IncludeResizer && x > width() - kResizerWidth) {
        DoResize = true;
        return true;
    }
    ButtonPressed = nullptr;
    return false;
}

void ActionBar::MouseUp(int x, int y)
{
    ActionButton *button = ButtonPressed;
    if (!button)
        return;
    // Both distances are taken from the press, as mLastX changes later only in a grip drag. Moving
    // 5 across and 5 down still clicks; 6 either way does not.
    if (qAbs(x - mLastX) < kClickTolerance && qAbs(y - mLastY) < kClickTolerance) {
        // Raised before a momentary button is reset, so a handler still sees the VALUE set by the
        // press.
        emit ButtonAction(button);
        if (!button->Toggle)
            button->SetVALUE(false);
    } else if (!button->Toggle) {
        // A momentary button released away from itself goes back up instead of staying down.
        button->SetVALUE(false);
    }
    ButtonPressed = nullptr;
    update();
}

void ActionBar::MouseDrag(int x, int)
{
    if (!DoResize || x == mLastX)
        return;
    int step = x - mLastX;
    mLastX = x;
    const int barWidth = width();
    // After the pointer has run past a limit, the edge waits for it to return. At width 200 the
    // line is 192: steps left are refused while x is above it, steps right while x is below it.
    if ((step < 0 && x > barWidth - kGripLine) || (step > 0 && x < barWidth - kGripLine))
        return;
    // A step that would pass a limit is cut to land on it: width 245, Maximum 250 and step 10 give
    // 5. Both limits start at 0, so a bar with a grip needs them set first.
    if (barWidth + step >= Maximum)
        step = Maximum - barWidth;
    else if (barWidth + step <= Minimum)
        step = Minimum - barWidth;
    if (step == 0)
        return;
    // The controls go first because they are sorted by the bar's old right end. Were a bar of 200
    // widened by 10 beforehand, a control at 205 would count as inside and widen instead of
    // moving.
    ResizeLinkedControls(step);
    WindowGeometry::SetWidth(this, barWidth + step);
}

void ActionBar::MouseMove(int x, int)
{
    // Only the split cursor is put back to the arrow, so a different cursor set elsewhere is left
    // alone.
    if (IncludeResizer && x > width() - kResizerWidth)
        setCursor(Qt::SplitHCursor);
    else if (cursor().shape() == Qt::SplitHCursor)
        setCursor(Qt::ArrowCursor);

    ActionButton *button = InTab(x);
    if (button && !button->helptag.isEmpty()) {
        const QPoint at = mapToGlobal(QPoint(button->Left(), height()));
        HelpTags::ShowTag(at.x(), at.y(), button->helptag);
    } else {
        HelpTags::HideTag();
    }
}

void ActionBar::MouseExit()
{
    if (cursor().shape() == Qt::SplitHCursor)
        setCursor(Qt::ArrowCursor);
    HelpTags::HideTag();
}

void ActionBar::OpenBar()
{
    // Fetched before Open is raised, so a handler can replace it. The grip is checked afterwards,
    // which lets a handler supply that picture as well.
    ActionBarBackground = Resources::ActionBarPic();
    emit Open();
    if (IncludeResizer && ResizerImage.isNull())
        reportMissingGrip();
}

void ActionBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time a hidden bar reappears; the flag keeps the opening to the
    // first.
    if (mOpened)
        return;
    mOpened = true;
    OpenBar();
}

void ActionBar::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    DrawActionBar(g);
}

void ActionBar::mousePressEvent(QMouseEvent *event)
{
    // A press on neither button nor grip is ignored, so Qt offers it to the parent widget.
    if (!MouseDown(event->position().toPoint().x(), event->position().toPoint().y()))
        event->ignore();
}

void ActionBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() == Qt::NoButton)
        MouseMove(at.x(), at.y());
    else
        MouseDrag(at.x(), at.y());
}

void ActionBar::mouseReleaseEvent(QMouseEvent *event)
{
    MouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}

void ActionBar::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    MouseExit();
}
