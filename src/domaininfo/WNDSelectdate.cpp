/*
 * Runs a popup date picker in which a calendar and a date field both write to d. GetDate presets
 * the two controls and shows the popup; the handlers then store a choice in d, and a single click
 * or a field change is copied to the other control with that control's signals blocked. Closing
 * ends in closeEvent, which gives up sOpen and emits d once, before Qt deletes the widget.
 */
#include "domaininfo/WNDSelectdate.h"

#include "app/Clock.h"
#include "app/MGlobals.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QApplication>
#include <QDateEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextCharFormat>

namespace {
const QColor kBackground(86, 86, 86);
constexpr double kAlpha = 0.9;
} // namespace

WNDSelectdate *WNDSelectdate::instance()
{
    if (!sOpen)
        sOpen = new WNDSelectdate;
    return sOpen;
}

WNDSelectdate *WNDSelectdate::Current()
{
    return sOpen;
}

WNDSelectdate::WNDSelectdate()
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
}

void WNDSelectdate::CreateControls()
{
    mCalendar = new QCalendarWidget(this);
    mCalendar->setObjectName(QStringLiteral("CalendarControl1"));
    mCalendar->setGeometry(9, 46, 135, 143);
    mCalendar->setFirstDayOfWeek(Qt::Sunday);
    mCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    mCalendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    mCalendar->setGridVisible(false);
    // The weekend is drawn like every other day.
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::Text));
    mCalendar->setWeekdayTextFormat(Qt::Saturday, plain);
    mCalendar->setWeekdayTextFormat(Qt::Sunday, plain);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    mCalendar->setFont(small);
    // activated also fires on Return or Enter, so the keyboard can choose and close too.
    connect(mCalendar, &QCalendarWidget::activated, this, &WNDSelectdate::CalendarControl1_DayDoubleClicked);
    connect(mCalendar, &QCalendarWidget::clicked, this, &WNDSelectdate::CalendarControl1_DayClicked);

    // The calendar gets at least the room it needs to show a whole month, and the picker grows
    // around it.
    const QSize calendar = mCalendar->minimumSizeHint().expandedTo(mCalendar->size());
    mCalendar->resize(calendar);
    // At the preset 135 by 143 the sum is 144 by 189, which kSize raises to 144 by 190; a calendar
    // needing 200 by 160 gives 209 by 206.
    setFixedSize(QSize(9 + calendar.width(), 46 + calendar.height()).expandedTo(kSize));

    mDateField = new QDateEdit(kFieldStart, this);
    mDateField->setObjectName(QStringLiteral("DateControl1"));
    mDateField->setGeometry(9, 11, 125, 23);
    mDateField->setCalendarPopup(false);
    connect(mDateField, &QDateEdit::dateChanged, this, &WNDSelectdate::DateControl1_ValueChanged);
}

void WNDSelectdate::GetDate(QWidget *anchor, const QDateTime &date)
{
    MGlobals::SelectDateWindowVisible = true;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);
    setWindowOpacity(kAlpha);
    if (date.isValid()) {
        const QSignalBlocker calendarQuiet(mCalendar);
        // Unblocked, setDate could run DateControl1_ValueChanged, and the preset date would count
        // as chosen although the user picked nothing.
        const QSignalBlocker fieldQuiet(mDateField);
        mCalendar->setSelectedDate(date.date());
        mDateField->setDate(date.date());
    }
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
}

void WNDSelectdate::CalendarControl1_DayClicked(const QDate &day)
{
    d = QDateTime(day, Clock::Now().time());
    // Without this, a day that differs from the field's would come back through dateChanged and
    // reset the time in d to midnight.
    const QSignalBlocker fieldQuiet(mDateField);
    mDateField->setDate(day);
}

void WNDSelectdate::CalendarControl1_DayDoubleClicked(const QDate &day)
{
    d = QDateTime(day, Clock::Now().time());
    close();
}

void WNDSelectdate::DateControl1_ValueChanged(const QDate &day)
{
    d = QDateTime(day, QTime(0, 0));
    const QSignalBlocker calendarQuiet(mCalendar);
    mCalendar->setSelectedDate(day);
}

void WNDSelectdate::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (mClosed)
        return;
    // Set before the signal, so a slot that closes the picker again cannot have Closed emitted
    // twice.
    mClosed = true;
    MGlobals::SelectDateWindowVisible = false;
    // Cleared before Closed is emitted, because the widget is deleted only later: a slot that
    // calls instance() gets a new picker, not this one.
    if (sOpen == this)
        sOpen = nullptr;
    emit Closed(d);
}

void WNDSelectdate::mousePressEvent(QMouseEvent *event)
{
    // A press outside closes the picker. On a date button it must not reach the button as well,
    // or the button would open the next picker at once.
    const QWidget *under = QApplication::widgetAt(event->globalPosition().toPoint());
    if (!rect().contains(event->position().toPoint()) && under && under->inherits("FWDateButton"))
        setAttribute(Qt::WA_NoMouseReplay);
    // The base class closes a popup on a press outside its rectangle, so the attribute has to be
    // set before this call.
    QWidget::mousePressEvent(event);
}
