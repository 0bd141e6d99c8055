#include "sitedata/DrawnPageCheck.h"

#include <cstdlib>

namespace {

// The viewport is a whole number of CSS pixels; at a fractional scale the viewer's logical size
// may round the other way.
bool sameSize(QSize viewport, QSize viewer)
{
    return std::abs(viewport.width() - viewer.width()) <= 1 && std::abs(viewport.height() - viewer.height()) <= 1;
}

} // namespace

DrawnPageCheck::PageFacts DrawnPageCheck::Read(const QVariant &answer)
{
    const QVariantList facts = answer.toList();
    if (facts.size() != 4)
        return {};
    return {QSize(facts.at(0).toInt(), facts.at(1).toInt()), facts.at(2).toInt(), facts.at(3).toBool()};
}

bool DrawnPageCheck::ReadyToLook(const PageFacts &facts, QSize viewerSize, bool paintWaitOver)
{
    if (!sameSize(facts.viewport, viewerSize))
        return false;
    if (facts.frames < mLookFrames) {
        // The page was laid out again and counts anew: what was seen before is of no use.
        mLastLook = QImage();
        mLookFrames = 0;
    }
    mFrames = facts.frames;
    return (facts.painted || paintWaitOver) && facts.frames >= mLookFrames + kSettleFrames;
}

bool DrawnPageCheck::Settled(const QImage &shown)
{
    if ((!mLastLook.isNull() && shown == mLastLook) || ++mLooks >= kMaxLooks)
        return true;
    mLastLook = shown;
    mLookFrames = mFrames;
    return false;
}

void DrawnPageCheck::Reset()
{
    *this = DrawnPageCheck();
}
