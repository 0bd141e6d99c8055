#include "domaininfo/FWDateButton.h"

#include "app/StringFunctions.h"
#include "app/SystemFonts.h"
#include "app/mLocalization.h"
#include "domaininfo/WNDSelectdate.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QRegularExpression>

FWDateButton::FWDateButton(QWidget *parent)
    : FWPushbutton(parent)
{
    TextFont = kCaptionFont;
    TextSize = 0;
    connect(this, &canvasbutton::Action, this, &FWDateButton::Event_Action);
}

namespace {

// The user's date forms from the longest to the shortest: the long date, the long date without
// its weekday, the same with the month abbreviated, and the short date.
QStringList DateForms(const QDate &date)
{
    const QLocale locale;
    QString withoutWeekday = locale.dateFormat(QLocale::LongFormat);
    withoutWeekday.remove(QRegularExpression(QStringLiteral("d{4}[,.\\s]*")));
    withoutWeekday.remove(QRegularExpression(QStringLiteral("[,\\s]+$")));
    QString abbreviated = withoutWeekday;
    abbreviated.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return {locale.toString(date, QLocale::LongFormat), locale.toString(date, withoutWeekday),
            locale.toString(date, abbreviated), locale.toString(date, QLocale::ShortFormat)};
}

} // namespace

QString FWDateButton::CaptionFor(const QDateTime &date, int width)
{
    if (!date.isValid())
        return mLocalization::kNoDate();
    // Measured in the bold face the button draws its caption in.
    const QFont face = SystemFonts::Named(kCaptionFont, 0, true);
    const QFontMetricsF metrics(face);
    const int room = width - kCaptionMargin;
    const QStringList forms = DateForms(date.date());
    for (const QString &form : forms) {
        if (metrics.horizontalAdvance(form) <= room)
            return form;
    }
    return StringFunctions::TruncString(forms.last(), room, true, face);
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
