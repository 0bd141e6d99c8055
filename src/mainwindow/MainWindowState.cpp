/*
 * Turns stored preference values into a view and a window frame at opening, and writes them back
 * with the group order at closing. StoredFrame comes before PlaceOnScreens, which needs a real
 * frame. The preference writes and the group order are independent: a failed order leaves the
 * preferences untouched.
 */
#include "mainwindow/MainWindowState.h"

#include "app/SystemLog.h"
#include "database/TransactionOwner.h"
#include "database/cDB.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"

namespace MainWindowState {

ViewChoice ChooseView(int viewMode, int viewSize)
{
    if (viewMode == 0)
        return ViewChoice::Icons;
    if (viewMode == 1)
        return viewSize == kLargeListRowHeight ? ViewChoice::LargeList : ViewChoice::List;
    return ViewChoice::Unchanged;
}

std::optional<QRect> StoredFrame(int left, int top, int width, int height)
{
    if (left == -1 || top == -1)
        return std::nullopt;
    return QRect(left, top, width, height);
}

QRect PlaceOnScreens(const QRect &frame, const QList<QRect> &screens, const QRect &primary)
{
    // One shared pixel is enough to keep the frame; an empty screen list falls through to
    // centring.
    for (const QRect &screen : screens) {
        if (screen.intersects(frame))
            return frame;
    }
    QRect centred(QPoint(0, 0), frame.size());
    // An 800 by 600 frame on a 1920 by 1080 primary screen at the origin lands at 560, 240.
    centred.moveCenter(primary.center());
    return centred;
}

void WriteClosingState(Preferences &preferences, const ClosingState &state)
{
    using namespace PreferenceKeys;
    preferences.SetValue(kMainTop, state.top);
    preferences.SetValue(kMainLeft, state.left);
    preferences.SetValue(kMainWidth, state.width);
    preferences.SetValue(kMainHeight, state.height);
    preferences.SetValue(SplitterPosition(0), state.splitterPosition);
    preferences.SetValue(kViewMode, state.viewMode);
    preferences.SetValue(kViewSize, state.viewSize);
}

bool WriteGroupOrder(cDB &library, const QList<GroupPosition> &groups)
{
    // Held until the function returns, so the check for an open transaction and the writes that
    // follow come under one lock.
    auto lock = library.Lock();
    // Work of another's still open is neither joined, committed nor rolled back here.
    if (library.TransactionHeld()) {
        SystemLog::Write(QStringLiteral("WNDMain.CancelClose: the order of the groups was not stored: another "
                                        "operation's transaction is open."));
        return false;
    }
    // Declared after the lock, so it is destroyed before the lock is released.
    const TransactionOwner owner(library, QStringLiteral("the order of the groups"));
    for (const GroupPosition &group : groups) {
        library.SQLExecute(QStringLiteral("UPDATE groups SET sortOrder=? WHERE groupid=?"), {group.row, group.groupId});
        if (library.LastErrorCode != 0) {
            // Copied before the rollback, which may change LastErrorCode, so that the log names
            // the error of the failed update.
            const int code = library.LastErrorCode;
            library.RollBackDB();
            SystemLog::Write(QStringLiteral("WNDMain.CancelClose: the order of the groups was not stored (error %1 "
                                            "at group %2); the groups keep their earlier order.")
                                 .arg(code)
                                 .arg(group.groupId));
            return false;
        }
    }
    // The library has told why an order it could not commit is not kept.
    return library.CommitDB();
}

} // namespace MainWindowState
