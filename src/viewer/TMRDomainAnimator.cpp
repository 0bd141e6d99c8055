/*
 * Counts the running updates of each domain id and sends out timer ticks for them. AddDomainId
 * starts the timer when it is off, and each timeout goes out as Action. Removing the last id emits
 * Done but leaves the timer running, so stopping it is up to the handler of Done.
 */
#include "viewer/TMRDomainAnimator.h"

#include "platform/RuntimeException.h"

#include <limits>

namespace {
constexpr int kDefaultPeriod = 50;
constexpr int kModeOff = 0;
constexpr int kModeOnce = 1;
constexpr int kModeRepeating = 2;
} // namespace

TMRDomainAnimator::TMRDomainAnimator(QObject *parent) : QTimer(parent)
{
    setInterval(kDefaultPeriod);
    connect(this, &QTimer::timeout, this, &TMRDomainAnimator::Action);
}

int TMRDomainAnimator::Mode() const
{
    // The mode is read from the timer, not stored, so a single shot that has fired reads as 0.
    if (!isActive())
        return kModeOff;
    return isSingleShot() ? kModeOnce : kModeRepeating;
}

void TMRDomainAnimator::setMode(int mode)
{
    if (mode == kModeOff) {
        stop();
        return;
    }
    setSingleShot(mode == kModeOnce);
    start();
}

void TMRDomainAnimator::AddDomainId(qint32 id)
{
    auto found = mCounts.find(id);
    if (found != mCounts.end()) {
        ++found.value();
    } else {
        mOrder.append(id);
        mCounts.insert(id, 1);
        emit DomainAdded(id);
    }
    if (Mode() == kModeOff) {
        setMode(kModeRepeating);
        emit Start();
    }
}

void TMRDomainAnimator::forget(qint32 id)
{
    // Both containers must hold the same ids: Count and GetDomainID read mOrder, the lookups by id
    // read mCounts.
    mCounts.remove(id);
    mOrder.removeOne(id);
}

void TMRDomainAnimator::RemoveDomainID(qint32 id)
{
    auto found = mCounts.find(id);
    if (found == mCounts.end())
        return;
    if (found.value() > 1) {
        --found.value();
        return;
    }
    forget(id);
    // The id is already gone here, and a handler that adds an id again keeps Done from being sent.
    emit DomainRemoved(id);
    // Last, because the owner's handler of Done stops the timer from inside this call.
    if (mOrder.isEmpty())
        emit Done();
}

void TMRDomainAnimator::RemoveIDFromDictionary(qint32 id)
{
    if (!mCounts.contains(id))
        return;
    forget(id);
    if (mOrder.isEmpty())
        emit Done();
}

qint32 TMRDomainAnimator::GetDomainID(int index) const
{
    try {
        if (index < 0)
            throw OutOfBoundsException(QStringLiteral("No pending domain at position %1").arg(index));
        return index < Count() ? mOrder.at(index) : 0;
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("TMRDomainAnimator.GetDomainID i=%1 Domain Count: %2").arg(index).arg(Count()));
    }
}

void TMRDomainAnimator::CheckStartUp()
{
    if (Mode() == kModeOff && !mOrder.isEmpty())
        setMode(kModeRepeating);
}

bool TMRDomainAnimator::IsCheckingDomainID(qint64 id) const
{
    // An id outside the 32-bit range can never have been marked.
    if (id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        return false;
    // The range check has to come first, as the cast would turn 4294967301 into 5.
    return mCounts.contains(qint32(id));
}
