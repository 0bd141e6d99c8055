#pragma once

#include <QByteArray>
#include <QWidget>

#include <array>

// A slider drawn by the desktop style from a track description record that the control fills on
// every paint: small size, round or pointed thumb, tick marks, reversed direction, live or
// deferred reporting, and snapping back when the mouse is dragged out. The value and range are
// the control's own; mouse positions become values by its own arithmetic.
class SuperSlider : public QWidget {
    Q_OBJECT
public:
    // Fields of the track description record, by byte offset.
    enum RecordOffset {
        kKind = 0, kBoundsTop = 2, kBoundsLeft = 4, kBoundsBottom = 6, kBoundsRight = 8, kMin = 10, kMax = 14,
        kValue = 18, kReserved = 22, kAttributes = 26, kEnableState = 28, kFiller = 29, kThumbDirection = 30,
        kPressState = 31, kRecordSize = 32
    };
    enum Kind { kMediumSlider = 2, kSmallSlider = 6 };
    enum Attribute { kHorizontal = 1 << 0, kRightToLeft = 1 << 1, kShowThumb = 1 << 2, kThumbNotGhost = 1 << 3 };
    enum ThumbDirection { kThumbPlain = 0, kThumbUpward = 1, kThumbDownward = 2 };
    static constexpr int kThumbPressed = 8;

    explicit SuperSlider(QWidget *parent = nullptr);

    int Minimum = 0;
    int Maximum = 0;
    int value = 0;
    bool reverseDirection = false;
    bool small = false;
    int prevValue = 0;
    bool LiveScroll = false;
    bool Round = false;
    bool TickMarks = false;
    int NumTickMarks = 0;
    bool PointsDownRight = false;
    bool AbortOnDragOut = false;

    void SetValue(int v);

    // The record as the last paint (or this call) filled it.
    QByteArray TrackRecord();
    // Whether a paint draws tick marks.
    bool DrawsTickMarks() const { return TickMarks && !Round; }
    bool ThumbIsPressed() const { return ThumbPressed; }

signals:
    void ValueChanged();
    void Open();

protected:
    int GetThumbWidth() const;
    int GetValueFromCoords(int x, int y) const;
    int GetBits() const;
    // Whether the small size is available; it is on every supported desktop.
    virtual bool IsOSX() const;

    // The framework's mouse events in the control's coordinates.
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseUp(int x, int y);

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    QByteArray DrawInfo;
    bool ThumbPressed = false;
    int startValue = 0;
    bool refreshed = false;
    std::array<bool, 32> Values{};

private:
    void FillDrawInfo();
    void ReportIfChanged();
    void Repaint();
    bool mOpened = false;
};
