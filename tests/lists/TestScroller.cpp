/*
 * Tests a scroll bar widget that moves a bound list. Two static functions turn sizes into a thumb
 * height and a thumb position into a value; the remaining slots check how binding, presses, drags,
 * the wheel and painting use them. Most build a ListWithScroller, bind it, and then read WidgetTop
 * and WidgetHeight. The thumb's top runs from 4 to the height less 8 less the thumb, and the
 * maximum for a bound list is its row count plus one. Rows and row height are set before binding,
 * so the first layout already uses them.
 */
#include "lists/MegaListbox.h"
#include "lists/cScroller.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The using declarations make the mouse handlers callable from the tests, which can then pass
// exact coordinates without sending events.
class ScrollerProbe : public cScroller {
public:
    using cScroller::cScroller;
    using cScroller::MouseDown;
    using cScroller::MouseDrag;
    using cScroller::MouseWheel;
};

// A list and its scroller side by side in a window, as the domain info window places them.
struct ListWithScroller {
    // Declared first because the other two members take it as parent while they are being
    // constructed. It also deletes them when the pair goes out of scope.
    QWidget window;
    MegaListbox *list = new MegaListbox(&window);
    ScrollerProbe *scroller = new ScrollerProbe(&window);

    ListWithScroller(int height, int rowHeight, int rows)
    {
        window.resize(300, 200);
        list->setGeometry(0, 0, 200, height);
        list->SetColumnCount(1);
        // The scroller starts where the list ends and is 12 wide, which is why a hidden scroller
        // lets the list grow from 200 to 212.
        scroller->setGeometry(200, 0, 12, height);
        for (int i = 0; i < rows; ++i)
            list->AddRow(QString::number(i));
        scroller->SetRowHeight(rowHeight);
    }
};

} // namespace

class TestScroller : public QObject {
    Q_OBJECT
private slots:
    void thumbSize_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("size");
        // 68 / 17 = 4 rows fit out of 20, a fifth of the height or about 13 pixels, which is too
        // small to grab and becomes 20.
        QTest::newRow("raised to the minimum") << 68 << 17 << 20 << 20;
        QTest::newRow("three quarters") << 96 << 16 << 8 << 72;
        QTest::newRow("exactly fits") << 96 << 16 << 6 << 96;
        // Six rows fit where five are needed, so the share is 1.2 and 96 * 1.2 is cut to 115. The
        // size is not limited to the height, so a result above it shows that no scrolling is
        // needed.
        QTest::newRow("more room than rows") << 96 << 16 << 5 << 115;
        // A row height or maximum of zero would mean dividing by zero, so both cases give the
        // largest int, which also counts as everything fitting.
        QTest::newRow("rows of no height all fit") << 96 << 0 << 5 << std::numeric_limits<int>::max();
        QTest::newRow("nothing to show") << 96 << 16 << 0 << std::numeric_limits<int>::max();
    }
    void thumbSize()
    {
        QFETCH(int, height);
        QFETCH(int, rowHeight);
        QFETCH(int, maximum);
        QFETCH(int, size);
        QCOMPARE(cScroller::ThumbSize(height, rowHeight, maximum), size);
    }

    void valueFromTop_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::newRow("top") << 4 << 96 << 8 << 1;
        // 16 is the lowest top for this thumb, 96 - 8 - 72. Six of the eight positions are visible
        // at once, so the value ends at 2 and not at 8.
        QTest::newRow("bottom of a 72-pixel thumb") << 16 << 96 << 8 << 2;
        QTest::newRow("no maximum counts as one") << 50 << 96 << 0 << 2;
        // With hardly any height there is no distance to divide by, and the value stays at the
        // first position, 1.
        QTest::newRow("too short for a track") << 4 << 12 << 8 << 1;
        QTest::newRow("shorter still") << 9 << 3 << 8 << 1;
    }
    void valueFromTop()
    {
        QFETCH(int, top);
        QFETCH(int, height);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QCOMPARE(cScroller::ValueFromTop(top, height, maximum), value);
    }

    void binding_aListThatFits_hidesOnce_andRowsAddedShowItAgain()
    {
        // Four rows give a maximum of 5 while 96 / 16 = 6 fit. The share of 1.2 is above one, so
        // the bar hides.
        ListWithScroller pair(96, 16, 4);
        QSignalSpy hidden(pair.scroller, &cScroller::HideScrollBar);
        QSignalSpy shown(pair.scroller, &cScroller::ShowScrollBar);
        QSignalSpy changed(pair.scroller, &cScroller::ValueChanged);
        // A child is visible only inside a shown window, so the visibility checks below mean
        // something only after this.
        pair.window.show();
        pair.scroller->BindListbox(pair.list);
        QCOMPARE(changed.first(), (QList<QVariant>{0, 0}));
        QCOMPARE(hidden.count(), 1);
        // A height of -1 marks the thumb as hidden.
        QCOMPARE(pair.scroller->WidgetHeight, -1);
        QVERIFY(!pair.scroller->isVisible());
        QCOMPARE(pair.list->width(), 212);

        pair.list->AddRow(QStringLiteral("4"));
        pair.scroller->ListRowsChanged(); // 5 rows: share 1.0, stays showing
        QCOMPARE(shown.count(), 1);
        QCOMPARE(pair.scroller->WidgetHeight, 96);
        QVERIFY(pair.scroller->isVisible());
        QCOMPARE(pair.list->width(), 200);
        pair.list->AddRow(QStringLiteral("5"));
        pair.scroller->ListRowsChanged();
        // The signals report a change between hidden and showing. The bar was already showing, so
        // another row adds no further signal.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(hidden.count(), 1);
    }

    void thumbRunsAcrossTheTrack_valueFollows()
    {
        ListWithScroller pair(96, 16, 7);
        pair.window.show();
        pair.scroller->BindListbox(pair.list);
        QCOMPARE(pair.scroller->WidgetHeight, 72);
        QCOMPARE(pair.scroller->WidgetTop, 4);
        QVERIFY(pair.scroller->SetValue(4));
        // Values count from 1 while the list's scroll position counts from 0, so value 1 goes with
        // position 0.
        QCOMPARE(pair.scroller->Value(), 1);
        QCOMPARE(pair.list->ScrollPosition(), 0);
        // Far beyond the end, the thumb stops at its lowest top, 96 - 8 - 72 = 16. The opposite
        // end is checked below, where -50 becomes 4.
        pair.scroller->SetValue(1000);
        QCOMPARE(pair.scroller->WidgetTop, 16);
        QCOMPARE(pair.scroller->Value(), 2);
        pair.scroller->SetWidgetTop(-50);
        QCOMPARE(pair.scroller->WidgetTop, 4);
    }

    void writingValue_scrollsTheListButLeavesTheThumb()
    {
        ListWithScroller pair(96, 16, 7);
        pair.scroller->BindListbox(pair.list);
        QSignalSpy changed(pair.scroller, &cScroller::ValueChanged);
        // Writes the value and reports it but does not place the thumb, so from here on WidgetTop
        // and Value() need not agree.
        pair.scroller->WriteValue(2);
        QCOMPARE(changed.first(), (QList<QVariant>{0, 2}));
        QCOMPARE(pair.scroller->WidgetTop, 4);
        QCOMPARE(pair.scroller->Value(), 2);
    }

    void press_onlyOnTheThumbStartsADrag()
    {
        ListWithScroller pair(96, 16, 7);
        pair.scroller->BindListbox(pair.list);
        QVERIFY(!pair.scroller->MouseDown(5, 90)); // the track below the thumb
        QCOMPARE(pair.scroller->WidgetTop, 4);
        // The thumb covers 4 to 76, and its lower edge still counts as a hit.
        QVERIFY(pair.scroller->MouseDown(5, 76));
        QCOMPARE(pair.scroller->OriginalY, 76);
        // The allowed distance from the press is 5 pixels in either direction, inclusive: 71 to 81
        // around 76.
        QVERIFY(pair.scroller->isWithinOriginalY(81));
        QVERIFY(pair.scroller->isWithinOriginalY(71));
        QVERIFY(!pair.scroller->isWithinOriginalY(82));
        QVERIFY(!pair.scroller->isWithinOriginalY(70));
    }

    void drag_movesByThePointersStep_clamped_andReportsEveryStep()
    {
        ListWithScroller pair(200, 10, 99); // maximum 100, thumb 40
        pair.scroller->BindListbox(pair.list);
        QCOMPARE(pair.scroller->WidgetHeight, 40);
        QSignalSpy changed(pair.scroller, &cScroller::ValueChanged);
        QVERIFY(pair.scroller->MouseDown(5, 14)); // caught 10 below the thumb's top
        // The pointer moves from 14 to 34, so the top goes from 4 to 4 + 20 = 24.
        pair.scroller->MouseDrag(5, 34);
        QCOMPARE(pair.scroller->WidgetTop, 24);
        pair.scroller->MouseDrag(5, 34); // no movement: still reported
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last(), (QList<QVariant>{0, pair.scroller->Value()}));
        pair.scroller->MouseDrag(5, 500);
        QCOMPARE(pair.scroller->WidgetTop, 152); // 200 - 8 - 40
        // The value after a drag must be the one the static function gives for the same top,
        // height and maximum.
        QCOMPARE(pair.scroller->Value(), cScroller::ValueFromTop(152, 200, 100));
    }

    void drag_pinnedAtAnEnd_resumesUnderThePointer()
    {
        ListWithScroller pair(200, 10, 99);
        pair.scroller->BindListbox(pair.list);
        QVERIFY(pair.scroller->MouseDown(5, 14)); // grab offset 10
        // Overshooting must not lose the grab offset. If each step were simply added to the
        // clamped top, coming back from -40 to 10 would push the thumb down by 50 at once. Instead
        // it waits until the pointer passes 14, the top end plus the offset of 10.
        pair.scroller->MouseDrag(5, -40);
        QCOMPARE(pair.scroller->WidgetTop, 4);
        pair.scroller->MouseDrag(5, 10); // still above where the thumb was caught
        QCOMPARE(pair.scroller->WidgetTop, 4);
        pair.scroller->MouseDrag(5, 20); // 6 past the catch point
        QCOMPARE(pair.scroller->WidgetTop, 10);
        pair.scroller->MouseDrag(5, 400);
        pair.scroller->MouseDrag(5, 170); // below the bottom catch point 162: pinned
        QCOMPARE(pair.scroller->WidgetTop, 152);
        // Back above 162, the top is again the pointer less the grab offset: 150 - 10 = 140.
        pair.scroller->MouseDrag(5, 150);
        QCOMPARE(pair.scroller->WidgetTop, 140);
    }

    void wheel_movesTheThumbByPixels_alsoWhileHidden()
    {
        ListWithScroller pair(200, 10, 99);
        pair.scroller->BindListbox(pair.list);
        // The wheel delta is added to the thumb's top as pixels, 4 + 3 = 7, and the result is
        // clamped like a drag.
        QVERIFY(pair.scroller->MouseWheel(3));
        QCOMPARE(pair.scroller->WidgetTop, 7);
        pair.scroller->MouseWheel(-100);
        QCOMPARE(pair.scroller->WidgetTop, 4);

        ListWithScroller fits(96, 16, 2);
        fits.scroller->BindListbox(fits.list);
        QCOMPARE(fits.scroller->WidgetHeight, -1);
        QSignalSpy changed(fits.scroller, &cScroller::ValueChanged);
        // Even with the thumb hidden the wheel is accepted, moves the stored top and reports a
        // change.
        QVERIFY(fits.scroller->DoMouseWheel(3));
        QCOMPARE(fits.scroller->WidgetTop, 7);
        QCOMPARE(changed.count(), 1);
    }

    void unbound_usesItsOwnMaximum()
    {
        ScrollerProbe scroller;
        scroller.resize(12, 96);
        scroller.SetRowHeight(16);
        QSignalSpy hidden(&scroller, &cScroller::HideScrollBar);
        // The sign is dropped, so -8 acts as 8, and the thumb is 96 * 6 / 8 = 72 pixels high.
        scroller.SetMaximum(-8);
        QCOMPARE(scroller.Maximum(), 8);
        QCOMPARE(scroller.WidgetHeight, 72);
        scroller.SetMaximum(0); // nothing to show: hidden rather than a division by zero
        QCOMPARE(scroller.WidgetHeight, -1);
        QCOMPARE(hidden.count(), 1);
        QImage shot(12, 96, QImage::Format_RGB32);
        scroller.render(&shot);
        // The point lies inside the area the 72-pixel thumb covered a moment ago, so the track
        // colour here shows that the thumb is no longer drawn.
        QCOMPARE(shot.pixel(5, 50), qRgb(0x25, 0x25, 0x25)); // track, no thumb
    }

    void painting_darkTrackAndLightThumb()
    {
        ListWithScroller pair(96, 16, 7);
        pair.scroller->BindListbox(pair.list);
        // The image has the scroller's own size, so pixel coordinates are the same as widget
        // coordinates.
        QImage shot(12, 96, QImage::Format_RGB32);
        pair.scroller->render(&shot);
        QCOMPARE(shot.pixel(5, 0), qRgb(0xC3, 0xC3, 0xC3));
        QCOMPARE(shot.pixel(11, 50), qRgb(0xC3, 0xC3, 0xC3));
        // The thumb covers y = 4 to 76, so 40 hits it, while 2 and 86 hit the track above and
        // below. The track is slightly lighter near the top, hence the two different dark values.
        QCOMPARE(shot.pixel(5, 40), qRgb(0xDD, 0xDD, 0xDD));
        QCOMPARE(shot.pixel(5, 2), qRgb(0x2B, 0x2B, 0x2B));
        QCOMPARE(shot.pixel(5, 86), qRgb(0x25, 0x25, 0x25));
    }
};

QTEST_MAIN(TestScroller)
#include "TestScroller.moc"
