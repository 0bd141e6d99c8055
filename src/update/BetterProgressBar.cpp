/*
 * Divides large totals by one power of ten; SetMaximum chooses it, so it has to run before
 * SetValue.
 */
#include "update/BetterProgressBar.h"

BetterProgressBar::BetterProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
}

void BetterProgressBar::SetMaximum(qint64 maximum)
{
    mScale = 1;
    // 5,000,000 ends with a scale of 1000 and 5000 shown.
    while (maximum / mScale > kMaxShown)
        mScale *= 10;
    const qint64 shown = maximum / mScale;
    if (qint64(this->maximum()) != shown)
        setMaximum(int(shown));
}

void BetterProgressBar::SetValue(qint64 value)
{
    const qint64 shown = value / mScale;
    if (maximum() > 0 && shown <= maximum())
        setValue(int(shown));
}
