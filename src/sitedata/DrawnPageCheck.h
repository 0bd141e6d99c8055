#pragma once

#include <QImage>
#include <QSize>
#include <QVariant>

// Decides when the viewer shows a page drawn whole, so that its picture may be taken: the page
// says it has been painted and has produced frames at the viewer's size, and two looks at the
// viewer some frames apart find the same picture (a page resized or newly loaded reaches the
// viewer a little after the page has drawn it). A page that changes from frame to frame is taken
// after a few looks all the same.
class DrawnPageCheck {
public:
    // What the page says of itself, as the thumbnail window's probe answers.
    struct PageFacts {
        QSize viewport; // in CSS pixels
        int frames = 0; // drawn at that size since the page was first asked
        bool painted = false;
    };

    // Frames the page must have produced at the viewer's size before each look.
    static constexpr int kSettleFrames = 3;
    static constexpr int kMaxLooks = 4;

    // The probe's answer: [width, height, frames, painted]; anything else says nothing.
    static PageFacts Read(const QVariant &answer);

    // Whether the viewer is worth a look now. A page that never records a paint (all white, no
    // text) is looked at once `paintWaitOver`.
    bool ReadyToLook(const PageFacts &facts, QSize viewerSize, bool paintWaitOver);
    // Records what the viewer shows at a look; true when that is the picture to take.
    bool Settled(const QImage &shown);
    void Reset();

private:
    QImage mLastLook;
    // The page's count of frames at the last look.
    int mLookFrames = 0;
    int mLooks = 0;
    int mFrames = 0;
};
