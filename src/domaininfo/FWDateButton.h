#pragma once

#include "domaininfo/FWPushbutton.h"

#include <QDateTime>

// The dark-panel button that holds one date, or none, and shows it as its caption (the longest of
// the user's date forms that fits: the long date, without its weekday, with the month abbreviated,
// or the short date, shortened in the middle only where even that does not fit). A click drops the date picker down under the button and the
// date chosen there is taken when the picker closes; a click while any picker is open only closes
// that picker. The owner reads the date with DateValue; the button passes no Action on.
class FWDateButton : public FWPushbutton {
    Q_OBJECT
public:
    explicit FWDateButton(QWidget *parent = nullptr);

    // Room the caption leaves at the sides.
    static constexpr int kCaptionMargin = 20;
    // The font of the captions, drawn bold.
    static inline const QString kCaptionFont = QStringLiteral("SmallSystem");

    QDateTime DateValue() const { return MyDate; }
    // An invalid date stands for no date.
    void SetDateValue(const QDateTime &date);

    // The caption of a date on a button of that width.
    static QString CaptionFor(const QDateTime &date, int width);

    void Event_Action();

private:
    QDateTime MyDate;
};
