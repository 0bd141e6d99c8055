/*
 * Decide maps a snapshot of the window's controls to menu states, reading no control and keeping
 * nothing between calls. It picks the delete target first, because the rule for enabling the
 * delete item depends on it.
 */
#include "mainwindow/MainWindowMenuState.h"

#include "app/Clock.h"
#include "lists/cLibraryListbox.h"

#include <QLocale>

namespace MainWindowMenuState {

namespace {
// Rows above this height make the large list.
constexpr int kLargeListHeight = 60;
} // namespace

State Decide(const Input &input)
{
    State state;
    state.updateDomainDetails = input.viewerSelCount > 0;
    state.editDomain = input.viewerSelCount == 1;
    state.editSmartGroup = input.smartGroupSelected;
    state.deleteTarget = DeleteTargetFor(input.viewerHasFocus, input.listHasFocus);
    if (state.deleteTarget == DeleteTarget::Domains) {
        state.deleteEnabled = state.updateDomainDetails;
    } else {
        // The heading and the whole library are no groups.
        state.deleteEnabled = input.listSelCount == 1 && input.listIndex > cLibraryListbox::kLibraryRow;
    }
    state.asIconsChecked = input.viewerMode == 0;
    state.asLargeListChecked = input.viewerMode == 1 && input.objectHeight > kLargeListHeight;
    state.asListChecked = input.viewerMode == 1 && input.objectHeight < kLargeListHeight;
    state.lastSyncText = LastSyncText(input.lastIcalSync);
    state.exportDomainReport = input.viewerSelCount == 1;
    state.enableLabels = input.viewerSelCount > 0;
    return state;
}

DeleteTarget DeleteTargetFor(bool viewerHasFocus, bool listHasFocus)
{
    // The list must hold the focus alone: with both flags set, or neither, the domains are the
    // target.
    return listHasFocus && !viewerHasFocus ? DeleteTarget::Group : DeleteTarget::Domains;
}

QString LastSyncText(double lastIcalSync)
{
    // Only an exact zero reads as never; other values are formatted with month names of the
    // default QLocale.
    const QString date = lastIcalSync == 0
        ? QStringLiteral("Never")
        : QLocale().toString(Clock::FromTotalSeconds(lastIcalSync).date(), QStringLiteral("MMM d, yyyy"));
    return QStringLiteral("    Last iCal Sync: ") + date;
}

} // namespace MainWindowMenuState
