#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class cDB;

// The writes of work that reaches the window on its own (WHOIS answers, statistics, thumbnails,
// the availability check's verdicts, domains other programs add, the other windows' messages).
// One that arrives while the library's transaction is held (an import, a batch, a change of a
// group, a read the user may stop, or a failure being told: cDB::TransactionHeld) waits here, and
// what waits is stored in the order it came, each write in a transaction of its own, as soon as
// the library is free again. Nothing accepted is dropped because the program itself was busy.
class WaitingWrites : public QObject {
public:
    // `library` is asked each time, since the library can be opened anew or closed.
    WaitingWrites(std::function<cDB *()> library, QObject *parent);

    // True when `write` waits: the library is held, or earlier writes wait and go first. False:
    // the caller stores it now. `what` names it for the user should it never be stored; a name
    // added by another program is named by itself, a result by its kind.
    bool WaitIfHeld(std::function<void()> write, const QString &what);
    // Stores what waits, in order, for as long as the library is free; asks to be called again
    // when it is held.
    void Release();
    // At close: stores what waits while the library is free; what the library still holds back
    // is given up, and its names are answered, for the user to be told.
    QStringList StoreBeforeClose();
    int Count() const { return int(mWaiting.size()); }

private:
    struct Write {
        std::function<void()> store;
        QString what;
    };
    bool held() const;
    void watch();

    std::function<cDB *()> mLibrary;
    QList<Write> mWaiting;
    // A write taken from the queue is being stored: the one running is not held again.
    bool mReleasing = false;
    // The library will call Release when it is free.
    bool mWatching = false;
};
