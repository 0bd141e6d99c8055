// The add and remove pair: which half a press, a drag and a release reach, the enabled states,
// and which of its six pictures it draws in each state.

#include "prefswindow/AddRemoveButtons.h"

#include "RenderProbe.h"
#include "app/Resources.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A mouse event in the control's coordinates, with the buttons held while it happens.
void mouse(AddRemoveButtons &pair, QEvent::Type type, int x, int y)
{
    // Qt names no button for a move, and by the time of a release the button is no longer among
    // those held. A move sent here is thus a drag with the left button down.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, y), pair.mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
    // sendEvent returns after the event has been handled, so a test can check the result at once,
    // and the pair need not be shown.
    QApplication::sendEvent(&pair, &event);
}

// What the pair raised, in order: "add", "remove".
struct Recorder {
    QStringList raised;
    // The half reported with each press: 1 for add, 2 for remove, 0 for neither.
    QList<int> pressedHalves;
    // The lambdas keep the address of this recorder, so it must stay in place for as long as the
    // pair can raise anything.
    explicit Recorder(AddRemoveButtons &pair)
    {
        QObject::connect(&pair, &AddRemoveButtons::Add, [this] { raised << QStringLiteral("add"); });
        QObject::connect(&pair, &AddRemoveButtons::Remove, [this] { raised << QStringLiteral("remove"); });
        QObject::connect(&pair, &AddRemoveButtons::MouseDown,
                         [this](int, int, int half) { pressedHalves << half; });
    }
};

// The pair drawn through its own Update, at the ratio of the pictures.
QImage drawn(const AddRemoveButtons &pair)
{
    const int ratio = Resources::PictureRatio();
    QImage image(AddRemoveButtons::kWidth * ratio, AddRemoveButtons::kHeight * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined content. Without the fill, pixels that the pair leaves alone
    // would differ at random between two images.
    image.fill(Qt::transparent);
    QPainter g(&image);
    pair.Update(g);
    return image;
}

// The two pictures at their places, as the pair should show them.
QImage composed(const QImage &add, const QImage &remove)
{
    // Size, format, ratio and fill match those in drawn(), so a comparison of the two images can
    // differ only in what was painted.
    const int ratio = Resources::PictureRatio();
    QImage image(AddRemoveButtons::kWidth * ratio, AddRemoveButtons::kHeight * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.drawImage(0, 0, add);
    g.drawImage(AddRemoveButtons::kRemoveLeft, 0, remove);
    return image;
}

} // namespace

class TestAddRemoveButtons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every picture is there and each of the six differs from the others, so a drawing tells them apart.
        const QList<QImage> pictures = {Resources::PicAdd(),    Resources::PicAddDisabled(),    Resources::PicAddPressed(),
                                        Resources::PicRemove(), Resources::PicRemoveDisabled(), Resources::PicRemovePressed()};
        for (const QImage &picture : pictures)
            QVERIFY(!picture.isNull());
        // Indexes 0 to 2 are the add pictures and 3 to 5 the remove pictures. The loops visit the
        // pairs 0-1, 0-2 and 1-2 in each group.
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) {
                QVERIFY(pictures.at(i) != pictures.at(j));
                QVERIFY(pictures.at(3 + i) != pictures.at(3 + j));
            }
    }

    void click_theHalfUnderTheReleaseDecides_data()
    {
        QTest::addColumn<int>("pressX");
        QTest::addColumn<int>("releaseX");
        QTest::addColumn<int>("releaseY");
        QTest::addColumn<int>("pressedHalf");
        QTest::addColumn<QStringList>("raised");
        const QStringList none;
        const QStringList add{QStringLiteral("add")};
        const QStringList remove{QStringLiteral("remove")};
        // The add half covers x 1 to 22 and the remove half x 23 to 44. The control is 45 wide, so
        // x 45 is already outside.
        QTest::newRow("x 0 belongs to neither half") << 0 << 0 << 10 << 0 << none;
        QTest::newRow("x 1, the add half's first column") << 1 << 1 << 10 << 1 << add;
        QTest::newRow("x 22, the add half's last column") << 22 << 22 << 10 << 1 << add;
        QTest::newRow("x 23, the remove half's first column") << 23 << 23 << 10 << 2 << remove;
        QTest::newRow("x 44, the right edge") << 44 << 44 << 10 << 2 << remove;
        QTest::newRow("released right of the control") << 40 << 45 << 10 << 2 << none;
        // The half where the press began does not matter: the release alone picks what is raised.
        QTest::newRow("pressed on add, released on remove") << 10 << 30 << 10 << 1 << remove;
        QTest::newRow("pressed on remove, released on add") << 30 << 10 << 10 << 2 << add;
        // A release counts from y 1 to y 19. Row 0 lies inside the control and still raises
        // nothing.
        QTest::newRow("released on the top row, y 0") << 10 << 10 << 0 << 1 << none;
        QTest::newRow("released on the bottom row, y 19") << 10 << 10 << 19 << 1 << add;
        QTest::newRow("released below the control, y 20") << 10 << 10 << 20 << 1 << none;
    }
    void click_theHalfUnderTheReleaseDecides()
    {
        QFETCH(int, pressX);
        QFETCH(int, releaseX);
        QFETCH(int, releaseY);
        QFETCH(int, pressedHalf);
        AddRemoveButtons pair;
        Recorder recorder(pair);
        mouse(pair, QEvent::MouseButtonPress, pressX, 10);
        // MouseDown comes with every press here, even at x 0, where it reports half 0.
        QCOMPARE(recorder.pressedHalves, QList<int>{pressedHalf});
        QCOMPARE(pair.PressedHalf(), pressedHalf);
        mouse(pair, QEvent::MouseButtonRelease, releaseX, releaseY);
        QTEST(recorder.raised, "raised");
        // The release clears the pressed half in every row, including those that raise nothing.
        QCOMPARE(pair.PressedHalf(), 0);
    }

    void press_atTheTopRowStillPressesAHalf()
    {
        // Only the release looks at the height: a press on row 0 shows its half pressed.
        AddRemoveButtons pair;
        Recorder recorder(pair);
        mouse(pair, QEvent::MouseButtonPress, 30, 0);
        QCOMPARE(pair.PressedHalf(), 2);
        QCOMPARE(recorder.pressedHalves, QList<int>{2});
    }

    void drag_thePressedLookFollowsThePointer()
    {
        AddRemoveButtons pair;
        Recorder recorder(pair);
        mouse(pair, QEvent::MouseButtonPress, 10, 10);
        QCOMPARE(drawn(pair), composed(Resources::PicAddPressed(), Resources::PicRemove()));
        // Dragging from add to remove moves the pressed look across; it is not tied to the half
        // where the press began.
        mouse(pair, QEvent::MouseMove, 30, 10);
        QCOMPARE(pair.PressedHalf(), 2);
        QCOMPARE(drawn(pair), composed(Resources::PicAdd(), Resources::PicRemovePressed()));
        // Outside both halves, above and below, nothing shows pressed.
        for (const QPoint &outside : {QPoint(30, 0), QPoint(30, 20), QPoint(0, 10)}) {
            mouse(pair, QEvent::MouseMove, outside.x(), outside.y());
            QCOMPARE(pair.PressedHalf(), 0);
        }
        QCOMPARE(drawn(pair), composed(Resources::PicAdd(), Resources::PicRemove()));
        // Coming back in with the button still down shows a half pressed again, here on the bottom
        // row, y 19.
        mouse(pair, QEvent::MouseMove, 5, 19);
        QCOMPARE(pair.PressedHalf(), 1);
        // Add was the last half shown pressed, but the release is at x 30. Its own position is
        // used, not that of the last move.
        mouse(pair, QEvent::MouseButtonRelease, 30, 10);
        QCOMPARE(recorder.raised, QStringList{QStringLiteral("remove")});
    }

    void disabledHalf_takesNoClickButPushStillRaises()
    {
        AddRemoveButtons pair;
        Recorder recorder(pair);
        pair.SetRemoveEnabled(false);
        QVERIFY(pair.AddEnabled());
        QVERIFY(!pair.RemoveEnabled());
        mouse(pair, QEvent::MouseButtonPress, 30, 10);
        // The press is still reported, with half 0, because a disabled half cannot be pressed.
        QCOMPARE(recorder.pressedHalves, QList<int>{0});
        QCOMPARE(drawn(pair), composed(Resources::PicAdd(), Resources::PicRemoveDisabled()));
        mouse(pair, QEvent::MouseMove, 35, 10);
        QCOMPARE(pair.PressedHalf(), 0);
        mouse(pair, QEvent::MouseButtonRelease, 30, 10);
        QVERIFY(recorder.raised.isEmpty());

        // PushRemove and PushAdd raise directly without asking for the enabled state: remove is
        // still off here. A caller that cares has to check first.
        pair.PushRemove();
        pair.PushAdd();
        QCOMPARE(recorder.raised, (QStringList{QStringLiteral("remove"), QStringLiteral("add")}));

        // With the add half off, its last column still belongs to it, not to the remove half.
        recorder.raised.clear();
        pair.SetAddEnabled(false);
        pair.SetRemoveEnabled(true);
        // A click on each side of the border: x 22 falls on the disabled add half and raises
        // nothing, x 23 raises remove, so one entry is expected.
        for (const int x : {22, 23}) {
            mouse(pair, QEvent::MouseButtonPress, x, 10);
            mouse(pair, QEvent::MouseButtonRelease, x, 10);
        }
        QCOMPARE(recorder.raised, QStringList{QStringLiteral("remove")});
    }

    void drawing_picturesOfEachState_data()
    {
        QTest::addColumn<bool>("addEnabled");
        QTest::addColumn<bool>("removeEnabled");
        QTest::addColumn<bool>("controlEnabled");
        QTest::addColumn<QImage>("add");
        QTest::addColumn<QImage>("remove");
        QTest::newRow("both enabled") << true << true << true << Resources::PicAdd() << Resources::PicRemove();
        QTest::newRow("add disabled") << false << true << true << Resources::PicAddDisabled() << Resources::PicRemove();
        QTest::newRow("remove disabled") << true << false << true << Resources::PicAdd() << Resources::PicRemoveDisabled();
        // Disabling the whole control shows both halves disabled, although their own flags are
        // still true.
        QTest::newRow("control disabled, halves enabled")
            << true << true << false << Resources::PicAddDisabled() << Resources::PicRemoveDisabled();
    }
    void drawing_picturesOfEachState()
    {
        QFETCH(bool, addEnabled);
        QFETCH(bool, removeEnabled);
        QFETCH(bool, controlEnabled);
        QFETCH(QImage, add);
        QFETCH(QImage, remove);
        AddRemoveButtons pair;
        pair.SetAddEnabled(addEnabled);
        pair.SetRemoveEnabled(removeEnabled);
        pair.setEnabled(controlEnabled);
        QCOMPARE(drawn(pair), composed(add, remove));
    }

    void disablingAPressedHalf_keepsItPressedUntilTheRelease()
    {
        AddRemoveButtons pair;
        Recorder recorder(pair);
        mouse(pair, QEvent::MouseButtonPress, 10, 10);
        // Switching a half off does not clear a press in progress, and the pressed picture takes
        // precedence over the disabled one.
        pair.SetAddEnabled(false);
        QCOMPARE(pair.PressedHalf(), 1);
        QCOMPARE(drawn(pair), composed(Resources::PicAddPressed(), Resources::PicRemove()));
        mouse(pair, QEvent::MouseButtonRelease, 10, 10);
        QCOMPARE(pair.PressedHalf(), 0);
        // The enabled state is looked at again on release, so a half disabled in the meantime
        // raises nothing.
        QVERIFY(recorder.raised.isEmpty());
    }

    void layout_anyOtherSizeBecomes45By20()
    {
        QWidget window;
        auto *pair = new AddRemoveButtons(&window);
        // The size asked for, 53 by 28, is not kept: once the window is shown the pair is 45 by 20
        // at the same position.
        pair->setGeometry(311, 182, 53, 28);
        QSignalSpy opened(pair, &AddRemoveButtons::Open);
        window.show();
        QCOMPARE(pair->geometry(), QRect(311, 182, 45, 20));
        QCOMPARE(opened.count(), 1);
        // Open comes with the first show only; hiding and showing the window again must not repeat
        // it.
        window.hide();
        window.show();
        QCOMPARE(opened.count(), 1);
    }

    void render_theShownControlDrawsBothHalvesWhole()
    {
        QWidget window;
        window.resize(60, 30);
        // On plain white, whatever differs from white was drawn by the pair.
        RenderProbe::FillBackground(window, Qt::white);
        auto *pair = new AddRemoveButtons(&window);
        pair->move(5, 5);
        window.show();
        const QImage render = RenderProbe::Render(window, QStringLiteral("AddRemoveButtons"));
        const QRect drawnArea = RenderProbe::Bounds(render, [](QRgb c) { return RenderProbe::Differs(c, qRgb(255, 255, 255)); });
        // The drawn area fills the control from (5, 5) over 45 by 20, so neither half is cut off
        // and nothing spills out.
        QCOMPARE(drawnArea, QRect(5, 5, 45, 20));
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestAddRemoveButtons)
#include "TestAddRemoveButtons.moc"
