#pragma once

#include <QList>
#include <QRect>
#include <QtGlobal>

#include <optional>

class Preferences;
class cDB;

// What the main window keeps between runs, apart from the window: the view mode and the
// geometry it restores at opening, and the state and group order it writes at closing.
namespace MainWindowState {

enum class ViewChoice { Unchanged, Icons, List, LargeList };

// The view stored as "view_mode" (0 icons, 1 list) and "view_size" (the row height; 65 is the
// large list). Any other mode leaves the viewer as it is.
ViewChoice ChooseView(int viewMode, int viewSize);
// The row height that makes the list the large list.
constexpr int kLargeListRowHeight = 65;

// The stored frame (content area, global coordinates) when both "Main_Left" and "Main_Top" are
// stored (neither is -1); nothing otherwise, whatever the size keys hold.
std::optional<QRect> StoredFrame(int left, int top, int width, int height);

// Where a stored frame goes: where it was when some part of it lies on one of the screens;
// otherwise (a screen that is gone) centred on the primary screen, keeping its size. The window
// then fits it to the screen it lies on (WindowPlacement::FitFrame).
QRect PlaceOnScreens(const QRect &frame, const QList<QRect> &screens, const QRect &primary);

// The seven values the window stores when it closes.
struct ClosingState {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    int splitterPosition = 0;
    int viewMode = 0;
    int viewSize = 0;
};
// Writes "Main_Top", "Main_Left", "Main_Width", "Main_Height", "Splitter_Position", "view_mode"
// and "view_size", in this order, as integers.
void WriteClosingState(Preferences &preferences, const ClosingState &state);

// A group row of the library list: its row number (its place) and its group id.
struct GroupPosition {
    int row = 0;
    qint64 groupId = 0;
};
// Stores each group's row as its sortOrder, in a transaction of its own: a failing statement rolls
// back the order alone, is logged, and ends the writing. Another operation's transaction still
// open is left alone and nothing is written. Answers whether every row was written.
bool WriteGroupOrder(cDB &library, const QList<GroupPosition> &groups);

} // namespace MainWindowState
