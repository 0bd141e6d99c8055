#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QCalendarWidget;
class QDateEdit;

// The small date picker that drops down under a date button: a date field above a month calendar.
// A click on a day chooses it (with the present time of day) and keeps the picker open, a double
// click chooses it and closes the picker, a change in the field chooses the field's date. It is a
// popup: a click anywhere else closes it. Whatever closes it, Closed reports the date last chosen,
// or an invalid date when none was, and the picker goes away; the next one starts afresh.
class WNDSelectdate : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{144, 190};
    // The date the field shows when the picker is given none.
    static inline const QDate kFieldStart = QDate(2009, 9, 23);

    // The open picker, or a new one.
    static WNDSelectdate *instance();
    // The open picker, or nullptr.
    static WNDSelectdate *Current();

    // The date chosen so far; invalid until the user chooses one.
    QDateTime d;

    // Shows the picker hanging from the lower edge of `anchor`, on `date` when it is valid.
    void GetDate(QWidget *anchor, const QDateTime &date);
    QCalendarWidget *CalendarControl1() const { return mCalendar; }
    QDateEdit *DateControl1() const { return mDateField; }

    void CalendarControl1_DayClicked(const QDate &day);
    void CalendarControl1_DayDoubleClicked(const QDate &day);
    void DateControl1_ValueChanged(const QDate &day);

signals:
    void Closed(const QDateTime &chosen);

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    WNDSelectdate();
    void CreateControls();

    QCalendarWidget *mCalendar = nullptr;
    QDateEdit *mDateField = nullptr;
    bool mClosed = false;
    static inline QPointer<WNDSelectdate> sOpen;
};
