#include "domaininfo/FWDateButton.h"

#include "app/StringFunctions.h"
#include "app/mLocalization.h"
#include "domaininfo/WNDSelectdate.h"

#include <QLocale>

FWDateButton::FWDateButton(QWidget *parent)
    : FWPushbutton(parent)
{
    connect(this, &canvasbutton::Action, this, &FWDateButton::Event_Action);
}

QString FWDateButton::CaptionFor(const QDateTime &date, int width)
{
    if (!date.isValid())
        return mLocalization::kNoDate();
    const QString longDate = QLocale().toString(date.date(), QLocale::LongFormat);
    return StringFunctions::TruncString(longDate, width - kCaptionMargin, true, QStringLiteral("smallsystem"), 0);
}

void FWDateButton::SetDateValue(const QDateTime &date)
{
    if (!date.isValid()) {
        MyDate = QDateTime();
        SetCaption(mLocalization::kNoDate());
        return;
    }
    if (MyDate.isValid() && MyDate.toSecsSinceEpoch() == date.toSecsSinceEpoch())
        return;
    MyDate = date;
    SetCaption(CaptionFor(date, width()));
}

void FWDateButton::Event_Action()
{
    // A click while a picker is open, this button's or the other's, only closes it.
    if (WNDSelectdate *open = WNDSelectdate::Current()) {
        open->close();
        return;
    }
    WNDSelectdate *picker = WNDSelectdate::instance();
    connect(picker, &WNDSelectdate::Closed, this, [this](const QDateTime &chosen) {
        if (chosen.isValid())
            SetDateValue(chosen);
    });
    picker->GetDate(this, MyDate);
}
