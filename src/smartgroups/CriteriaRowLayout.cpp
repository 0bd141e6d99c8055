/*
 * Keeps the row indexes in one list ordered from top to bottom and derives pixel tops and
 * neighbours from a row's position in it, so adding or removing a row shifts those below without
 * further bookkeeping.
 */
#include "smartgroups/CriteriaRowLayout.h"

#include <algorithm>

CriteriaRowLayout::CriteriaRowLayout() : mOrder{0} {}

int CriteriaRowLayout::Add(int below)
{
    const int at = int(mOrder.indexOf(below));
    if (at < 0)
        return -1;
    const int index = mNextIndex++;
    // With rows 0 and 1 on screen in that order, adding below 0 makes row 2 and the order 0, 2, 1.
    mOrder.insert(at + 1, index);
    return index;
}

bool CriteriaRowLayout::Remove(int index)
{
    if (!RemoveEnabled() || !Has(index))
        return false;
    mOrder.removeOne(index);
    return true;
}

QList<int> CriteriaRowLayout::Indexes() const
{
    QList<int> indexes = mOrder;
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

int CriteriaRowLayout::Top(int index) const
{
    const int at = int(mOrder.indexOf(index));
    // In the order 0, 2, 1, row 1 is at position 2: 140 + 31 * 2 = 202.
    return at < 0 ? -1 : kFirstRowTop + kPitch * at;
}

int CriteriaRowLayout::Above(int index) const
{
    const int at = int(mOrder.indexOf(index));
    return at > 0 ? mOrder.at(at - 1) : -1;
}

int CriteriaRowLayout::Below(int index) const
{
    const int at = int(mOrder.indexOf(index));
    return at >= 0 && at + 1 < mOrder.size() ? mOrder.at(at + 1) : -1;
}
