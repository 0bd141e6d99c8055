#pragma once

#include <QProgressBar>

// A progress bar for 64-bit maximums and values: both are divided by a power of ten (Scale) so
// that the bar's own maximum stays at or below kMaxShown, however large the total.
class BetterProgressBar : public QProgressBar {
    Q_OBJECT
public:
    static constexpr qint64 kMaxShown = 30000;

    explicit BetterProgressBar(QWidget *parent = nullptr);

    // Chooses the smallest Scale that brings the maximum to kMaxShown or below, and sets the
    // bar's maximum when it changes.
    virtual void SetMaximum(qint64 maximum);
    // Shows the value when the bar has a maximum and the scaled value does not exceed it;
    // otherwise the bar keeps what it shows.
    virtual void SetValue(qint64 value);

    qint64 Scale() const { return mScale; }

private:
    qint64 mScale = 1;
};
