#pragma once

#include <QHash>
#include <QPair>

// The work each domain's progress marks stand for, by kind: a mark is added with each request and
// ends with its answer. When a domain's marks are dropped (a refresh starting anew, a deletion), the
// work already under way still answers later; those answers end none of the marks added for the
// domain since, so a wheel turns until the work it stands for is done.
class MarkedWork {
public:
    enum class Kind { Whois, Thumbnail };

    // A request that answers once has been made, under a mark.
    void Requested(Kind kind, qint64 id);
    // A waiting request was taken back; it will not answer.
    void Withdrawn(Kind kind, qint64 id);
    // The domain's marks have gone: what is under way for it now stands for no mark.
    void MarksDropped(qint64 id);
    // An answer has come: whether it ends one of the domain's marks. An answer to a request made
    // elsewhere ends one, as its maker expects.
    bool Answered(Kind kind, qint64 id);

private:
    struct Work {
        int underWay = 0;
        // How many of those under way were asked for before the marks were last dropped.
        int unmarked = 0;
    };
    QHash<QPair<qint64, int>, Work> mWork;
};
