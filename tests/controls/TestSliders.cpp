/*
 * Checks how the slider turns a mouse position into a value, when it reports a change, and what it
 * writes into its binary track record. Mouse handlers are called directly with coordinates, so
 * value, prevValue and the ValueChanged signal can be compared after each step. The fields value
 * and prevValue work as a pair: the first follows the thumb, the second holds the last reported
 * value. The final test covers SliderExtensions, which keeps a prevValue of its own.
 */
#include "controls/SliderExtensions.h"
#include "controls/SuperSlider.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstring>

namespace {

class SliderProbe : public SuperSlider {
public:
    using SuperSlider::GetThumbWidth;
    using SuperSlider::GetValueFromCoords;
    using SuperSlider::MouseDown;
    using SuperSlider::MouseDrag;
    using SuperSlider::MouseUp;
    // Stands in for the platform check, so both branches can be tested on one machine.
    bool osx = true;

protected:
    bool IsOSX() const override { return osx; }
};

// The zoom slider of the icon view.
void makeZoomSlider(SliderProbe &slider)
{
    slider.Minimum = 80;
    slider.Maximum = 213;
    slider.Round = true;
    slider.resize(148, 20);
}

template <typename T>
T field(const QByteArray &record, int offset)
{
    T value;
    // Copied byte by byte because a field may lie at an offset unsuitable for a direct cast. The
    // caller must pick the type with the field's width and an offset that fits within the record;
    // nothing is checked here.
    std::memcpy(&value, record.constData() + offset, sizeof value);
    return value;
}

} // namespace

class TestSliders : public QObject {
    Q_OBJECT
private slots:
    void valueFromCoords_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("expected");
        QTest::newRow("start of track") << false << 7 << 80;
        QTest::newRow("end of track") << false << 140 << 213;
        // The track starts at half the thumb, x = 7, so 73 - 7 = 66 steps and 80 + 66 = 146.
        QTest::newRow("middle") << false << 73 << 146;
        QTest::newRow("left of track clamps") << false << 0 << 80;
        QTest::newRow("right of track clamps") << false << 147 << 213;
        QTest::newRow("reversed start") << true << 7 << 213;
        QTest::newRow("reversed end") << true << 140 << 80;
        // Positions off the track are held to its ends in reverse as well, so -50 gives the
        // maximum, as the start of the track does.
        QTest::newRow("reversed outside") << true << -50 << 213;
        QTest::newRow("reversed far outside") << true << 500 << 80;
    }
    void valueFromCoords()
    {
        QFETCH(bool, reverse);
        QFETCH(int, x);
        QFETCH(int, expected);
        SliderProbe slider;
        makeZoomSlider(slider);
        slider.reverseDirection = reverse;
        QCOMPARE(slider.GetThumbWidth(), 15);
        QCOMPARE(slider.GetValueFromCoords(x, 5), expected);
    }

    void valueFromCoords_verticalAndSquareMeasureAlongTheHeight()
    {
        SliderProbe slider;
        slider.Minimum = 0;
        slider.Maximum = 100;
        slider.resize(20, 20); // square: measured along its height, thumb 14, half 7, track 6
        // The position 10 is 3 into a track of 6, half of the range 0 to 100. The x coordinate
        // plays no part.
        QCOMPARE(slider.GetValueFromCoords(0, 10), 50);
        slider.resize(20, 114); // track 100
        // The thumb takes 14 of the 114, and (57 - 7) / 100 gives 50 again.
        QCOMPARE(slider.GetValueFromCoords(99, 57), 50);
    }

    void valueFromCoords_controlNoLongerThanItsThumbStaysAtTheStart()
    {
        SliderProbe slider;
        slider.Minimum = 10;
        slider.Maximum = 20;
        // A width of 14 equals the thumb and leaves a track of 0, which cannot be divided by; the
        // smaller size below makes it negative. Both must give the minimum.
        slider.resize(14, 10);
        QCOMPARE(slider.GetValueFromCoords(13, 5), 10);
        slider.resize(5, 3);
        QCOMPARE(slider.GetValueFromCoords(5, 3), 10);
    }

    void thumbWidth_smallEvenWithoutTheSmallSize()
    {
        SliderProbe slider;
        slider.osx = false;
        slider.small = true;
        slider.resize(100, 20);
        // The thumb is 12 wide whatever the platform flag says, while the kind written to the
        // record does depend on it: 2 without, 6 with.
        QCOMPARE(slider.GetThumbWidth(), 12);
        QCOMPARE(field<qint16>(slider.TrackRecord(), SuperSlider::kKind), qint16(2));
        slider.osx = true;
        QCOMPARE(field<qint16>(slider.TrackRecord(), SuperSlider::kKind), qint16(6));
        slider.small = false;
        slider.Round = false;
        QCOMPARE(slider.GetThumbWidth(), 14);
    }

    void trackRecord_describesTheControl()
    {
        QWidget window;
        // Declared after its parent window, so it is destroyed first and the window does not try
        // to delete it.
        SliderProbe slider;
        slider.setParent(&window);
        makeZoomSlider(slider);
        slider.move(30, 40);
        slider.reverseDirection = true;
        slider.value = 150;
        slider.Round = false;
        slider.PointsDownRight = true;
        slider.setEnabled(false);
        const QByteArray record = slider.TrackRecord();
        QCOMPARE(record.size(), 32);
        // The bounds are in the parent's coordinates and drawn in from the widget: 40 + 2 = 42 and
        // 30 + 2 = 32 at the top left, 40 + 20 - 4 = 56 and 30 + 148 - 4 = 174 at the bottom
        // right.
        QCOMPARE(field<qint16>(record, SuperSlider::kBoundsTop), qint16(42));
        QCOMPARE(field<qint16>(record, SuperSlider::kBoundsLeft), qint16(32));
        QCOMPARE(field<qint16>(record, SuperSlider::kBoundsBottom), qint16(56));
        QCOMPARE(field<qint16>(record, SuperSlider::kBoundsRight), qint16(174));
        QCOMPARE(field<qint32>(record, SuperSlider::kMin), 80);
        QCOMPARE(field<qint32>(record, SuperSlider::kMax), 213);
        QCOMPARE(field<qint32>(record, SuperSlider::kValue), 150);
        QCOMPARE(field<quint16>(record, SuperSlider::kAttributes), quint16(0b1111));
        QCOMPARE(quint8(record.at(SuperSlider::kEnableState)), quint8(1));
        QCOMPARE(quint8(record.at(SuperSlider::kThumbDirection)), quint8(2));
        QCOMPARE(quint8(record.at(SuperSlider::kPressState)), quint8(0));
        // Now taller than wide, no longer reversed and with a round thumb; PointsDownRight is
        // still set, yet the thumb direction drops from 2 to 0.
        slider.resize(10, 100);
        slider.reverseDirection = false;
        slider.Round = true;
        QCOMPARE(field<quint16>(slider.TrackRecord(), SuperSlider::kAttributes), quint16(0b1100));
        QCOMPARE(quint8(slider.TrackRecord().at(SuperSlider::kThumbDirection)), quint8(0));
    }

    void tickMarks_neverOnARoundThumb()
    {
        SuperSlider slider;
        slider.TickMarks = true;
        slider.Round = true;
        QVERIFY(!slider.DrawsTickMarks());
        slider.Round = false;
        QVERIFY(slider.DrawsTickMarks());
    }

    void deferredReporting_onlyAtMouseUp()
    {
        SliderProbe slider;
        makeZoomSlider(slider);
        // Assigning the field reports nothing; only SetValue and the mouse handlers do.
        slider.value = 80;
        slider.show();
        QSignalSpy changed(&slider, &SuperSlider::ValueChanged);
        slider.MouseDown(73, 5);
        QVERIFY(slider.ThumbIsPressed());
        slider.MouseDrag(140, 5);
        QCOMPARE(slider.value, 213);
        QCOMPARE(changed.count(), 0);
        slider.MouseUp(140, 5);
        QCOMPARE(changed.count(), 1);
        // After the report the previous value catches up with the current one, which is what lets
        // the second click at the same spot pass silently.
        QCOMPARE(slider.prevValue, 213);
        QVERIFY(!slider.ThumbIsPressed());
        slider.MouseDown(140, 5);
        slider.MouseUp(140, 5);
        QCOMPARE(changed.count(), 1); // ended where the last report left it
    }

    void liveReporting_handlerSeesPreviousValue()
    {
        SliderProbe slider;
        makeZoomSlider(slider);
        slider.LiveScroll = true;
        slider.value = 80;
        slider.show();
        QList<QPair<int, int>> reports;
        // The handler runs during the signal, so it can still read the old value; prevValue must
        // be updated only after the signal returns.
        connect(&slider, &SuperSlider::ValueChanged, this, [&] { reports << qMakePair(slider.prevValue, slider.value); });
        slider.MouseDown(73, 5);
        slider.MouseDrag(140, 5);
        // A drag that does not change the value adds no report, and neither does the release after
        // it.
        slider.MouseDrag(140, 5);
        slider.MouseUp(140, 5);
        QCOMPARE(reports, (QList<QPair<int, int>>{{80, 146}, {146, 213}}));
    }

    void abortOnDragOut_snapsBackOncePerExcursion()
    {
        SliderProbe slider;
        makeZoomSlider(slider);
        slider.AbortOnDragOut = true;
        slider.value = 100;
        slider.show();
        QSignalSpy changed(&slider, &SuperSlider::ValueChanged);
        slider.MouseDown(140, 5);
        QCOMPARE(slider.value, 213);
        // The control is 148 wide, so 150 is outside. The value returns to the 100 it had before
        // the press, and one report goes out.
        slider.MouseDrag(150, 5); // out
        QCOMPARE(slider.value, 100);
        QVERIFY(!slider.ThumbIsPressed());
        QCOMPARE(changed.count(), 1);
        slider.MouseDrag(160, 5);
        QCOMPARE(changed.count(), 1);
        slider.MouseDrag(73, 5); // back in
        QCOMPARE(slider.value, 146);
        QVERIFY(slider.ThumbIsPressed());
        slider.MouseDrag(0, 5); // out again, on the edge
        QCOMPARE(slider.value, 100);
        QCOMPARE(changed.count(), 2);
        // The release ends outside with 100 already reported by the second excursion, so there is
        // nothing left to tell.
        slider.MouseUp(-5, 5);
        QCOMPARE(changed.count(), 2); // the restored value is the last reported one
    }

    void setValue_reportsOnlyAChange()
    {
        SuperSlider slider;
        slider.show();
        QSignalSpy changed(&slider, &SuperSlider::ValueChanged);
        slider.SetValue(5);
        slider.SetValue(5);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(slider.prevValue, 5);
    }

    void sliderExtensions_firstChangeMeasuredFromMinimum()
    {
        SliderExtensions slider;
        slider.setRange(80, 213);
        // Set before show() and not seen by the handler. The first report still gives 80, the
        // minimum, as the previous value and not 120; from the second on it is the value before
        // the change.
        slider.setValue(120);
        slider.show();
        QList<int> previous;
        connect(&slider, &SliderExtensions::ValueChanged, this, [&] { previous << slider.prevValue; });
        slider.setValue(130);
        slider.setValue(125);
        QCOMPARE(previous, (QList<int>{80, 130}));
        QCOMPARE(slider.prevValue, 125);
    }
};

QTEST_MAIN(TestSliders)
#include "TestSliders.moc"
