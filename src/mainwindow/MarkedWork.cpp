#include "mainwindow/MarkedWork.h"

#include <algorithm>

namespace {

QPair<qint64, int> keyOf(MarkedWork::Kind kind, qint64 id)
{
    return {id, int(kind)};
}

} // namespace

void MarkedWork::Requested(Kind kind, qint64 id)
{
    ++mWork[keyOf(kind, id)].underWay;
}

void MarkedWork::Withdrawn(Kind kind, qint64 id)
{
    const auto found = mWork.find(keyOf(kind, id));
    if (found == mWork.end())
        return;
    Work &work = found.value();
    --work.underWay;
    work.unmarked = std::min(work.unmarked, work.underWay);
    if (work.underWay <= 0)
        mWork.erase(found);
}

void MarkedWork::MarksDropped(qint64 id)
{
    for (const Kind kind : {Kind::Whois, Kind::Thumbnail}) {
        const auto found = mWork.find(keyOf(kind, id));
        if (found != mWork.end())
            found->unmarked = found->underWay;
    }
}

bool MarkedWork::Answered(Kind kind, qint64 id)
{
    const auto found = mWork.find(keyOf(kind, id));
    if (found == mWork.end())
        return true;
    Work &work = found.value();
    // The work under way is served in no fixed order; whichever answers first is counted as the
    // oldest, so a mark may last longer than its own work but never ends before it.
    const bool ownsMark = work.unmarked == 0;
    if (!ownsMark)
        --work.unmarked;
    if (--work.underWay <= 0)
        mWork.erase(found);
    return ownsMark;
}
