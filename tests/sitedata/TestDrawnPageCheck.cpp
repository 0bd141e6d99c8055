/*
 * Checks when a drawn page counts as ready to capture, using made-up frame counts and solid colour
 * pictures in place of a real page. A probe's answer is read into facts, ReadyToLook judges them,
 * and after a yes Settled is handed a picture and tells whether to take it. The checker carries
 * state from one look to the next, so the calls must keep that order and a new page needs a new
 * checker or a Reset.
 */
#include "sitedata/DrawnPageCheck.h"

#include <QtTest>

namespace {

using Facts = DrawnPageCheck::PageFacts;
constexpr QSize kViewer{993, 660};
constexpr int kEnough = DrawnPageCheck::kSettleFrames;

QImage picture(const QColor &colour)
{
    // The pixels of a new QImage are undefined until fill, and without it two pictures of one
    // colour could compare as different.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

// The test table carries the facts as a metatype, and this macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(DrawnPageCheck::PageFacts)

class TestDrawnPageCheck : public QObject {
    Q_OBJECT
private slots:
    void read_takesTheProbesAnswerOrNothing_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QSize>("viewport");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("painted");
        QTest::newRow("answer") << QVariant(QVariantList{993, 660, 5, true}) << QSize(993, 660) << 5 << true;
        QTest::newRow("no answer (the page went)") << QVariant() << QSize() << 0 << false;
        // Two of the four values give the default facts as a whole; the width and height that did
        // arrive are not kept.
        QTest::newRow("short answer") << QVariant(QVariantList{993, 660}) << QSize() << 0 << false;
    }
    void read_takesTheProbesAnswerOrNothing()
    {
        QFETCH(QVariant, answer);
        QFETCH(QSize, viewport);
        QFETCH(int, frames);
        QFETCH(bool, painted);
        const Facts facts = DrawnPageCheck::Read(answer);
        QCOMPARE(facts.viewport, viewport);
        QCOMPARE(facts.frames, frames);
        QCOMPARE(facts.painted, painted);
    }

    void readyToLook_whenPaintedAtTheViewersSizeForSomeFrames_data()
    {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<bool>("paintWaitOver");
        QTest::addColumn<bool>("ready");
        QTest::newRow("drawn") << Facts{kViewer, kEnough, true} << false << true;
        // Makes 994 by 659, which still counts as the viewer's size.
        QTest::newRow("a pixel off, from rounding") << Facts{kViewer + QSize(1, -1), kEnough, true} << false << true;
        // Painted and with plenty of frames, so the height of 217 against 660 is all that holds it
        // back.
        QTest::newRow("still at the size before") << Facts{QSize(993, 217), 50, true} << false << false;
        QTest::newRow("too few frames at the size") << Facts{kViewer, kEnough - 1, true} << false << false;
        QTest::newRow("not painted (an older page on view)") << Facts{kViewer, 50, false} << false << false;
        QTest::newRow("nothing to paint, waited long enough") << Facts{kViewer, kEnough, false} << true << true;
        // The end of the paint wait lifts the paint condition alone; size and frames are still
        // required.
        QTest::newRow("no answer") << Facts{} << true << false;
    }
    void readyToLook_whenPaintedAtTheViewersSizeForSomeFrames()
    {
        QFETCH(Facts, facts);
        QFETCH(bool, paintWaitOver);
        QFETCH(bool, ready);
        DrawnPageCheck check;
        QCOMPARE(check.ReadyToLook(facts, kViewer, paintWaitOver), ready);
    }

    // A frame still on its way changes what the viewer shows: the picture is taken when a look
    // some frames after another finds the same.
    void settled_whenTwoLooksSomeFramesApartAgree()
    {
        DrawnPageCheck check;
        QVERIFY(check.ReadyToLook({kViewer, kEnough, true}, kViewer, false));
        QVERIFY(!check.Settled(picture(Qt::white)));
        // The next look waits for more frames.
        QVERIFY(!check.ReadyToLook({kViewer, kEnough + 1, true}, kViewer, false));
        QVERIFY(check.ReadyToLook({kViewer, 2 * kEnough, true}, kViewer, false));
        // Yellow differs from the white of the look before, so this look only becomes the one to
        // compare with; the third look matches it and settles.
        QVERIFY(!check.Settled(picture(Qt::yellow)));
        QVERIFY(check.ReadyToLook({kViewer, 3 * kEnough, true}, kViewer, false));
        QVERIFY(check.Settled(picture(Qt::yellow)));
    }

    // A page laid out again counts its frames anew, and a look from before does not count.
    void settled_startsAgainWhenThePageCountsAnew()
    {
        DrawnPageCheck check;
        // Ten must be above kSettleFrames, so that this look is ready and the lower count after it
        // reads as a new start.
        QVERIFY(check.ReadyToLook({kViewer, 10, true}, kViewer, false));
        QVERIFY(!check.Settled(picture(Qt::yellow)));
        QVERIFY(check.ReadyToLook({kViewer, kEnough, true}, kViewer, false));
        QVERIFY(!check.Settled(picture(Qt::yellow)));
        QVERIFY(check.ReadyToLook({kViewer, 2 * kEnough, true}, kViewer, false));
        QVERIFY(check.Settled(picture(Qt::yellow)));
    }

    // A page that changes from frame to frame is taken after a few looks, not kept waiting.
    void settled_takesAnAnimatedPageAfterItsLooks()
    {
        DrawnPageCheck check;
        // No two neighbours are alike, so agreement cannot end the loop and the look limit has to.
        // With five colours, kMaxLooks can be five at most.
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta};
        int looks = 0;
        for (int i = 0; i < colours.size(); ++i) {
            QVERIFY(check.ReadyToLook({kViewer, (i + 1) * kEnough, true}, kViewer, false));
            ++looks;
            if (check.Settled(picture(colours.at(i))))
                break;
        }
        QCOMPARE(looks, DrawnPageCheck::kMaxLooks);

        // Reset must forget the looks already counted, or the red picture below would be past the
        // limit and taken at once.
        check.Reset();
        QVERIFY(check.ReadyToLook({kViewer, kEnough, true}, kViewer, false));
        QVERIFY(!check.Settled(picture(Qt::red)));
    }
};

QTEST_MAIN(TestDrawnPageCheck)
#include "TestDrawnPageCheck.moc"
