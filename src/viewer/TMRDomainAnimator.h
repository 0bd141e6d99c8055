#pragma once

#include <QHash>
#include <QList>
#include <QTimer>

// Counts, per domain id, the detail updates that have started and not yet ended, and tells the
// owner when a domain gets its first pending update, when its last one ends and when no domain
// is pending any more. The owner animates the pending domains in view on every Action.
class TMRDomainAnimator : public QTimer {
    Q_OBJECT
public:
    explicit TMRDomainAnimator(QObject *parent = nullptr);

    // 0 off, 1 once, 2 repeating.
    int Mode() const;
    void setMode(int mode);
    int Period() const { return interval(); }
    void setPeriod(int milliseconds) { setInterval(milliseconds); }

    void AddDomainId(qint32 id);
    void RemoveDomainID(qint32 id);
    int Count() const { return int(mOrder.size()); }
    // The id at a position of the pending ids; 0 past the last one.
    qint32 GetDomainID(int index) const;
    // Runs the timer again when domains are still pending; raises nothing.
    void CheckStartUp();
    // Drops the id whatever its count, without DomainRemoved.
    void RemoveIDFromDictionary(qint32 id);
    bool IsCheckingDomainID(qint64 id) const;
    // The pending count of an id, 0 when it is not pending.
    int PendingCount(qint32 id) const { return mCounts.value(id, 0); }

signals:
    void DomainRemoved(qint32 id);
    void Done();
    void Start();
    void DomainAdded(qint32 id);
    // Once per period while the mode is not 0.
    void Action();

private:
    void forget(qint32 id);

    // Ids in the order they became pending, and their pending counts (each at least 1).
    QList<qint32> mOrder;
    QHash<qint32, int> mCounts;
};
