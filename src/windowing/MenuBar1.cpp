/*
 * Builds the application's menu bar as a tree of named MenuItem objects. The constructor runs five
 * builders, one per menu, and each first adds its title with AddMenu and then its entries through
 * AddItem and AddSeparator, which find the parent by name. A parent must therefore exist before
 * its children, and the order of the calls is the order on screen. NewItem picks the type and the
 * Qt menu role from a class name. AddItem returns the appended item, so a builder can still change
 * its enabling, index, role or shortcuts.
 */
#include "windowing/MenuBar1.h"

#include "app/Localizable.h"
#include "app/mLocalization.h"
#include "platform/RuntimeException.h"
#include "windowing/CharacterPaletteMenuItem.h"
#include "windowing/ShowToolbarMenuItem.h"

namespace {

// Item classes that only place their items on other desktops (the application menu there).
const QString kAppleMenuItem = QStringLiteral("AppleMenuItem");
const QString kPrefsMenuItem = QStringLiteral("PrefsMenuItem");
const QString kQuitMenuItem = QStringLiteral("QuitMenuItem");

// A function rather than a constant, so the lookup runs when the Edit menu is built and not during
// static initialisation.
QString kEditPreferences()
{
    return Localizable::Lookup("App", "kEditPreferences", QStringLiteral("Preferences..."));
}

// Two class names have a type of their own here; any other name goes to MenuItem::Create. The
// three names above also get a Qt menu role, by which macOS moves an item to the application menu,
// while on other desktops the item stays where its builder put it. For any other name no role is
// set here.
MenuItem *NewItem(const QString &className)
{
    if (className == QLatin1String("ShowToolbarMenuItem"))
        return new ShowToolbarMenuItem;
    if (className == QLatin1String("CharacterPaletteMenuItem"))
        return new CharacterPaletteMenuItem;
    auto *item = MenuItem::Create(className);
    if (className == kAppleMenuItem)
        item->setMenuRole(QAction::ApplicationSpecificRole);
    else if (className == kPrefsMenuItem)
        item->setMenuRole(QAction::PreferencesRole);
    else if (className == kQuitMenuItem)
        item->setMenuRole(QAction::QuitRole);
    return item;
}

} // namespace

MenuBar1 &MenuBar1::instance()
{
    // Built on the first call and never deleted, so no destructor runs for the bar during static
    // destruction, when the application object may already be gone.
    static MenuBar1 *bar = new MenuBar1;
    return *bar;
}

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    // The calls give the order of the bar: File, Edit, View, Window, Help. Each builder appends
    // without looking for an earlier menu, so calling one again would add a second menu of the
    // same name.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

// The name is the key by which AddItem finds the menu later, and the text is what the user sees;
// an & in it marks the mnemonic letter.
MenuItem *MenuBar1::AddMenu(const QString &name, const QString &text)
{
    auto *title = new MenuItem(name, text);
    Append(title);
    return title;
}

MenuItem *MenuBar1::AddItem(const QString &menu, const QString &submenu, const QString &className, const QString &name,
                            const QString &text, const QString &shortcut)
{
    // The search goes at most two levels down: for FindFind it takes EditMenu from the bar and
    // then EditzFind below that. A submenu is thus an ordinary item that was added earlier and now
    // receives children.
    MenuItem *parent = Child(menu);
    if (parent && !submenu.isEmpty())
        parent = parent->Child(submenu);
    // Checked before the item is created, so a throw leaves nothing allocated. When a submenu was
    // asked for, the message names it, whichever of the two levels was not found.
    if (!parent)
        throw NilObjectException(QStringLiteral("MenuBar1: no menu named ") + (submenu.isEmpty() ? menu : submenu));
    MenuItem *item = NewItem(className);
    item->setName(name);
    // Set for every new item; builders turn it off afterwards on the returned item where a command
    // must stay disabled.
    item->AutoEnable = true;
    item->SetText(text);
    item->SetKeyboardShortcut(shortcut);
    parent->Append(item);
    return item;
}

// The number of arguments selects the overload: three or four arrive here, five or six go to the
// full form. Giving a class name therefore means passing the submenu too, as {} for none.
MenuItem *MenuBar1::AddItem(const QString &menu, const QString &name, const QString &text, const QString &shortcut)
{
    return AddItem(menu, {}, {}, name, text, shortcut);
}

// A separator is an item whose text is "-", with a name like any other. The class name matters in
// the Help menu, where separators take the same role as the items they divide.
void MenuBar1::AddSeparator(const QString &menu, const QString &name, const QString &className)
{
    AddItem(menu, {}, className, name, QStringLiteral("-"));
}

void MenuBar1::Untitled0()
{
    const QString file = QStringLiteral("FileMenu");
    AddMenu(file, QStringLiteral("&File"));
    // Localized texts are read once, while the bar is being built; a later change of language does
    // not reach these items.
    AddItem(file, QStringLiteral("FileNewDomain"), mLocalization::kNewDomain(), QStringLiteral("Cmd+N"));
    AddItem(file, QStringLiteral("FileNewGroup"), QStringLiteral("New Group"), QStringLiteral("Cmd+Shift+N"));
    AddItem(file, QStringLiteral("FileNewSmartGroup"), QStringLiteral("New Smart Group"), QStringLiteral("Cmd+Option+N"));
    // The numbers in separator names follow no order. Each name is only a distinct key, so a new
    // separator needs one not used yet.
    AddSeparator(file, QStringLiteral("UntitledSeparator4"));
    AddItem(file, QStringLiteral("FileEditSmartGroup"), QStringLiteral("Edit Smart Group"));
    AddItem(file, QStringLiteral("FileEditDomain"), mLocalization::kEditDomain(), QStringLiteral("Cmd+D"));
    AddSeparator(file, QStringLiteral("UntitledSeparator18"));
    AddItem(file, QStringLiteral("FileFindDuplicateDomains"), QStringLiteral("Find Duplicate Domains..."));
    AddSeparator(file, QStringLiteral("UntitledSeparator10"));
    AddItem(file, QStringLiteral("FileDeleteDomain"), mLocalization::kDeleteDomain());
    AddSeparator(file, QStringLiteral("UntitledSeparator9"));
    AddItem(file, QStringLiteral("FileCheckServerStatus"), mLocalization::kCheckStatus());
    AddItem(file, QStringLiteral("FileUpdateDomainDetails"), mLocalization::kUpdateDomainDetails(), QStringLiteral("Cmd+U"));
    AddSeparator(file, QStringLiteral("UntitledSeparator12"));
    AddItem(file, QStringLiteral("FileSyncWithiCal"), QStringLiteral("Sync With iCal"));
    // A status line, not a command: it stays disabled.
    AddItem(file, QStringLiteral("FileLastSyncNever"), QStringLiteral("     Last Sync: Never"))->AutoEnable = false;
    AddSeparator(file, QStringLiteral("UntitledSeparator0"));
    AddItem(file, QStringLiteral("FileImportCSV"), QStringLiteral("Import CSV..."), QStringLiteral("Cmd+Shift+O"));
    AddSeparator(file, QStringLiteral("UntitledSeparator"));
    AddItem(file, QStringLiteral("FileExportAsCSV"), QStringLiteral("Export As CSV..."), QStringLiteral("Cmd+E"));
    AddItem(file, QStringLiteral("FileExportDomainReport"), mLocalization::kExportDomainReport(),
            QStringLiteral("Cmd+Shift+E"));
    AddSeparator(file, QStringLiteral("UntitledSeparator5"));
    AddItem(file, QStringLiteral("FilePageSetup"), QStringLiteral("Page Setup..."), QStringLiteral("Cmd+Shift+P"));
    AddItem(file, QStringLiteral("FilePrint"), QStringLiteral("Print..."), QStringLiteral("Cmd+P"));
    AddSeparator(file, QStringLiteral("UntitledSeparator8"));
    AddItem(file, QStringLiteral("FileClose"), QStringLiteral("Close Window"), QStringLiteral("Cmd+W"));
    // Needs the full form, because the class name is what makes NewItem assign QuitRole.
    AddItem(file, {}, kQuitMenuItem, QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Cmd+Q"));
}

void MenuBar1::Untitled1()
{
    const QString edit = QStringLiteral("EditMenu");
    AddMenu(edit, QStringLiteral("&Edit"));
    AddItem(edit, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Cmd+Z"));
    AddItem(edit, QStringLiteral("EditRedo"), QStringLiteral("Redo"), QStringLiteral("Cmd+Shift+Z"));
    AddSeparator(edit, QStringLiteral("UntitledMenu1"));
    AddItem(edit, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Cmd+X"));
    AddItem(edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Cmd+C"));
    AddItem(edit, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Cmd+V"));
    AddItem(edit, QStringLiteral("EditClear"), QStringLiteral("&Delete"));
    AddItem(edit, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"), QStringLiteral("Cmd+A"));
    AddSeparator(edit, QStringLiteral("UntitledMenu0"));

    // Nothing handles the Find and Spelling commands here: they stay disabled, and without
    // their keys, which File > Edit Domain and Export Domain Report use.
    const auto unhandled = [this, edit](const char *submenu, const char *name, const char *text) {
        AddItem(edit, QLatin1String(submenu), {}, QLatin1String(name), QLatin1String(text))->AutoEnable = false;
    };
    // The submenu's own item has to come first: the calls below look up EditzFind by name and
    // would throw without it.
    AddItem(edit, QStringLiteral("EditzFind"), QStringLiteral("Find"));
    unhandled("EditzFind", "FindFind", "Find...");
    unhandled("EditzFind", "FindFindAgain", "Find Again");
    unhandled("EditzFind", "FindFindPrevious", "Find Previous");
    unhandled("EditzFind", "FindUseSelectionForFind", "Use Selection For Find");
    unhandled("EditzFind", "FindScrollToSelection", "Scroll To Selection");
    AddItem(edit, QStringLiteral("EditSpelling"), QStringLiteral("Spelling"));
    unhandled("EditSpelling", "SpellingSpelling", "Spelling...");
    unhandled("EditSpelling", "SpellingCheckSpelling", "Check Spelling");
    unhandled("EditSpelling", "SpellingCheckSpellingAs", "Check Spelling As You Type");
    // Unlike Find and Spelling, the Speech entries keep AutoEnable on.
    AddItem(edit, QStringLiteral("EditSpeech"), QStringLiteral("Speech"));
    AddItem(edit, QStringLiteral("EditSpeech"), {}, QStringLiteral("SpeechStartSpeaking"), QStringLiteral("Start Speaking"));
    AddItem(edit, QStringLiteral("EditSpeech"), {}, QStringLiteral("SpeechStopSpeaking"), QStringLiteral("Stop Speaking"));
    AddSeparator(edit, QStringLiteral("UntitledSeparator1"));
    // Ctrl+Alt+T opens a terminal on most desktops, so the character map has no key.
    AddItem(edit, {}, QStringLiteral("CharacterPaletteMenuItem"), QStringLiteral("EditSpecialCharacters"),
            QStringLiteral("Special Characters..."));
    // The class name gives the item PreferencesRole, so macOS shows it in the application menu and
    // other desktops at the end of Edit.
    AddItem(edit, {}, kPrefsMenuItem, QStringLiteral("EditPreferences"), kEditPreferences(), QStringLiteral("Cmd+,"));
}

void MenuBar1::Untitled2()
{
    const QString view = QStringLiteral("ViewMenu");
    // Adds an item to a submenu and numbers it 0 through Index. It works on the pointer AddItem
    // returns, so the number is set after the item has joined its parent.
    const auto firstElement = [this, view](const char *submenu, const char *name, const char *text) {
        AddItem(view, QLatin1String(submenu), {}, QLatin1String(name), QLatin1String(text))->Index = 0;
    };
    AddMenu(view, QStringLiteral("&View"));
    AddItem(view, QStringLiteral("ViewList"), QStringLiteral("As List"), QStringLiteral("Cmd+1"));
    AddItem(view, QStringLiteral("ViewAsLargeList"), QStringLiteral("As Large List"), QStringLiteral("Cmd+2"));
    AddItem(view, QStringLiteral("ViewAsIcons"), QStringLiteral("As Thumbnails"), QStringLiteral("Cmd+3"));
    AddSeparator(view, QStringLiteral("UntitledSeparator11"));
    // Parent and element show the same text but differ in name: the submenu is found as
    // ViewColumns, the element inside it is called Columns.
    AddItem(view, QStringLiteral("ViewColumns"), QStringLiteral("Columns"));
    firstElement("ViewColumns", "Columns", "Columns");
    AddItem(view, QStringLiteral("ViewSortBy"), QStringLiteral("Sort By"));
    firstElement("ViewSortBy", "SortBy", "Untitled");
    AddSeparator(view, QStringLiteral("UntitledSeparator17"));
    AddItem(view, QStringLiteral("ViewLabel"), QStringLiteral("Label"));
    firstElement("ViewLabel", "LabelLabelItem", "LabelItem");
    AddSeparator(view, QStringLiteral("UntitledSeparator6"));
    AddItem(view, QStringLiteral("ViewTheme"), QStringLiteral("Theme"));
    firstElement("ViewTheme", "ThemeThemes", "Themes");
    AddItem(view, QStringLiteral("ViewToggleDomainDetailsView"), QStringLiteral("Toggle Domain Details View"));
    AddSeparator(view, QStringLiteral("UntitledSeparator7"));
    AddItem(view, QStringLiteral("ViewGoToWebSite"), QStringLiteral("Go To Website..."));
    AddItem(view, QStringLiteral("ViewOpenBlogFeed"), QStringLiteral("Open Blog Feed..."));
    AddSeparator(view, QStringLiteral("UntitledSeparator15"));
    // The class name leads NewItem to construct a ShowToolbarMenuItem; the short form of AddItem
    // would leave the choice to MenuItem::Create.
    AddItem(view, {}, QStringLiteral("ShowToolbarMenuItem"), QStringLiteral("ViewShowToolbar"),
            QStringLiteral("Show/Hide Toolbar"));
}

void MenuBar1::Untitled3()
{
    const QString window = QStringLiteral("WindowMenu");
    AddMenu(window, QStringLiteral("Window"));
    AddItem(window, QStringLiteral("WindowMinimize"), QStringLiteral("Minimize"), QStringLiteral("Cmd+M"));
    AddItem(window, QStringLiteral("WindowZoom"), QStringLiteral("Zoom"));
    AddSeparator(window, QStringLiteral("UntitledSeparator2"));
    // A new fixed command belongs above the closing separator, since the space after it is for the
    // entries of open windows.
    AddItem(window, QStringLiteral("WindowBringAllToFront"), QStringLiteral("Bring All To Front"));
    // The Window menu manager appends one entry per open window after this separator.
    AddSeparator(window, QStringLiteral("UntitledSeparator3"));
}

void MenuBar1::Untitled4()
{
    const QString help = QStringLiteral("HelpMenu");
    AddMenu(help, QStringLiteral("Help"));
    // No shortcut is passed because setShortcuts below replaces the whole list. The first key in
    // that list is the primary one, so Cmd+? comes before F1.
    MenuItem *manual = AddItem(help, QStringLiteral("HelpVELKDomainLibraryHelp"), QStringLiteral("Sitemarq Help"));
    // F1 is where desktops look for help; the written key stays as well.
    manual->setShortcuts({MenuItem::ShortcutFromText(QStringLiteral("Cmd+?")), QKeySequence(Qt::Key_F1)});
    // NewItem has already set ApplicationSpecificRole for this class; the chained call replaces it
    // with AboutRole, which macOS uses for the About entry.
    AddItem(help, {}, kAppleMenuItem, QStringLiteral("HelpAbout"), QStringLiteral("About Sitemarq"))
        ->setMenuRole(QAction::AboutRole);
    AddItem(help, {}, kAppleMenuItem, QStringLiteral("HelpMoreSEOSoftware"), QStringLiteral("More SEO Software..."));
    AddSeparator(help, QStringLiteral("UntitledSeparator13"), kAppleMenuItem);
    // This class name gets no role from NewItem, unlike its neighbours of the kAppleMenuItem
    // class.
    AddItem(help, {}, QStringLiteral("MICheckForUpdate"), QStringLiteral("HelpCheckForUpdate"),
            QStringLiteral("Check For Updates..."));
    AddSeparator(help, QStringLiteral("UntitledSeparator14"), kAppleMenuItem);
}
