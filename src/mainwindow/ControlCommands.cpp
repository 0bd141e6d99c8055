/*
 * Maps the text or name of a clicked menu item, button or toolbar item to an enum value the caller
 * can switch on. Each lookup owns a table of text functions and commands, and firstMatch walks it
 * in order. Menu lookups compare with localized texts, the action bar and toolbar with fixed
 * identifiers. The tables are built at the first call and not changed afterwards.
 */
#include "mainwindow/ControlCommands.h"

#include "app/mLocalization.h"
#include "platform/Basic.h"
#include "whois/URLFunctions.h"

#include <functional>
#include <utility>

namespace ControlCommands {

namespace {

// The first entry whose text equals `text`, in the table's order.
template <class Command, size_t N>
Command firstMatch(const QString &text, const std::pair<std::function<QString()>, Command> (&table)[N])
{
    // The text function is called at each comparison, not when the table is built, so the static
    // tables hold no copy of a localized text that could go stale. If two entries had the same
    // text, the earlier one would win.
    for (const auto &[entry, command] : table)
        if (Basic::SameText(text, entry()))
            return command;
    return Command::None;
}

// Wraps an identifier that is not localized, so that it fits the same table type as the menu
// texts.
QString fixed(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

LibraryMenu LibraryMenuCommand(const QString &itemText)
{
    // A new item needs its enum value and a row here; without the row its click comes back as
    // None.
    static const std::pair<std::function<QString()>, LibraryMenu> table[] = {
        {[] { return mLocalization::kNewGroup(); }, LibraryMenu::NewGroup},
        {[] { return mLocalization::kNewSmartGroup(); }, LibraryMenu::NewSmartGroup},
        {[] { return mLocalization::kEditSmartGroup(); }, LibraryMenu::EditSmartGroup},
        {[] { return mLocalization::kRename(); }, LibraryMenu::Rename},
        {[] { return mLocalization::kDeleteGroup(); }, LibraryMenu::DeleteGroup},
    };
    return firstMatch(itemText, table);
}

ViewerMenu ViewerMenuCommand(const QString &itemText)
{
    static const std::pair<std::function<QString()>, ViewerMenu> table[] = {
        {[] { return mLocalization::kEditDomain(); }, ViewerMenu::EditDomain},
        {[] { return mLocalization::kNewDomain(); }, ViewerMenu::NewDomain},
        {[] { return mLocalization::kExportDomainReport(); }, ViewerMenu::ExportDomainReport},
        {[] { return mLocalization::kopenINBrowser(); }, ViewerMenu::OpenInBrowser},
        {[] { return mLocalization::kUpdateDomainDetails(); }, ViewerMenu::UpdateDomainDetails},
        {[] { return mLocalization::kDeleteDomain(); }, ViewerMenu::DeleteDomain},
    };
    return firstMatch(itemText, table);
}

ActionBarButton ActionBarCommand(const QString &identifier)
{
    // These strings must match the identifiers given to the buttons, apart from letter case; they
    // are not display texts and must not be translated.
    static const std::pair<std::function<QString()>, ActionBarButton> table[] = {
        {[] { return fixed("add"); }, ActionBarButton::Add},
        {[] { return fixed("delete"); }, ActionBarButton::Delete},
        {[] { return fixed("View Icons"); }, ActionBarButton::ViewIcons},
        {[] { return fixed("View Large List"); }, ActionBarButton::ViewLargeList},
        {[] { return fixed("View List"); }, ActionBarButton::ViewList},
    };
    return firstMatch(identifier, table);
}

ToolbarItem ToolbarCommand(const QString &itemName)
{
    // The differing "TB" and "Tb" spellings do no harm, as the comparison ignores letter case.
    static const std::pair<std::function<QString()>, ToolbarItem> table[] = {
        {[] { return fixed("TBAddDomain"); }, ToolbarItem::AddDomain},
        {[] { return fixed("TbEditInfo"); }, ToolbarItem::EditInfo},
        {[] { return fixed("TBUpdateInfo"); }, ToolbarItem::UpdateInfo},
    };
    return firstMatch(itemName, table);
}

QString BrowserAddress(const QString &domainName)
{
    return URLFunctions::DomainAddress(domainName);
}

} // namespace ControlCommands
