#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The small turning wheel that says "busy": twelve spokes, the brightest one stepping round
// while the wheel is visible. Drawn, so it is sharp at any pixel density; it takes no focus.
class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpokes = 12;
    static constexpr int kStepMs = 80;

    explicit ProgressWheel(QWidget *parent = nullptr);

    // The spoke drawn brightest now, 0 to kSpokes - 1.
    int Step() const { return mStep; }
    // Whether the wheel is turning (it turns only while shown).
    bool IsTurning() const { return mTimer.isActive(); }
    // The spokes' colour; an invalid colour (the default) follows the palette's text colour.
    void SetSpokeColour(const QColor &colour);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer mTimer;
    int mStep = 0;
    QColor mSpokeColour;
};
