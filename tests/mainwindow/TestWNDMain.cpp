// The main window as a user meets it: opened on a fixture library with fixture preferences,
// resized, typed into, its menus chosen by name, activated and closed.

#include "mainwindow/WNDMain.h"

#include "../database/LibraryFixture.h"
#include "FakePresenter.h"
#include "MainWindowTestBed.h"
#include "TestHome.h"
#include "app/MGlobals.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "app/WorkerThreads.h"
#include "controls/SliderExtensions.h"
#include "controls/Splitter.h"
#include "controls/SuperSlider.h"
#include "controls/TIMain.h"
#include "database/DBGlobals.h"
#include "exchange/ThreadSyncCal.h"
#include "exchange/WNDFindDuplicateDomains.h"
#include "exchange/WNDiCalSync.h"
#include "exchange/iCal.h"
#include "mainwindow/CCDomainDetails.h"
#include "lists/cLibraryListbox.h"
#include "mainwindow/MainWindowLayout.h"
#include "prefs/Preferences.h"
#include "prefswindow/WNDPreferences.h"
#include "smartgroups/FocusField.h"
#include "smartgroups/WNDFilterWindow.h"
#include "viewer/TMRDomainAnimator.h"
#include "windowing/MenuBar1.h"
#include "windowing/SearchFieldToolbarItem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest>


namespace {

// Calls `first` at the first paint of a window.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *window, std::function<void()> first) : mFirst(std::move(first))
    {
        // A filter gets the event before the window does, so the callback sees the state just
        // before anything is drawn.
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && mFirst) {
            watched->removeEventFilter(this);
            // The filter is removed and the function is emptied before it runs, so a paint caused
            // by the callback itself cannot call it a second time.
            std::exchange(mFirst, {})();
        }
        // The event is passed on. Returning true would swallow the first paint and leave the
        // window undrawn.
        return false;
    }

private:
    std::function<void()> mFirst;
};

// The window with the commands it calls at opening and from its menus recorded instead of run.
class ProbeWindow : public WNDMain {
public:
    // Keeps the calls in the order they came. The opening fills it too, so tests that look at one
    // later action clear it first or skip those entries.
    QStringList calls;
    // Kept apart from `calls`, so the texts that the search field's timer sends can be compared as
    // a whole list, with nothing else in between.
    QStringList filters;

    void SetViewToIcons() override { calls << QStringLiteral("SetViewToIcons"); }
    void SetViewToList() override { calls << QStringLiteral("SetViewToList"); }
    void SetViewToLargeList() override { calls << QStringLiteral("SetViewToLargeList"); }
    void LoadDefaultHTML() override { calls << QStringLiteral("LoadDefaultHTML"); }
    void UpdateListHeaders(bool applyWidths) override
    {
        calls << QStringLiteral("UpdateListHeaders(%1)").arg(applyWidths ? "true" : "false");
    }
    void ColumnsChanged() override { calls << QStringLiteral("ColumnsChanged"); }
    void LoadThemes() override { calls << QStringLiteral("LoadThemes"); }
    void RecreateViewColumnsMenu() override { calls << QStringLiteral("RecreateViewColumnsMenu"); }
    void LSTLibrary_GroupSelected(cLibraryListbox *, const QString &sql) override
    {
        calls << QStringLiteral("GroupSelected: ") + sql;
    }
    void Displayer_KeyDown(DomainViewer *, const QString &key) override
    {
        // The key is written as its character code because the arrow keys arrive as control
        // characters: Down is recorded as "KeyDown 31". An empty key gives 0 instead of reading
        // past the end.
        calls << QStringLiteral("KeyDown %1").arg(key.isEmpty() ? 0 : key.at(0).unicode());
    }
    void FilterDomains(const QString &text) override { filters << text; }
    // The scroll bars, the header filler and the preview pane follow the viewer's content and
    // mode, which the handlers' own tests cover; here the controls keep the layout's frames.
    void Displayer_UpdateBars(DomainViewer *, int, int) override {}
    void Displayer_ViewChanged(DomainViewer *) override {}
    void cHeaderSpacer_Open(MainWindowCanvas *) override {}
    void CNVSmallPreview_Open(cSitePreview *) override {}
    bool FileNewDomain() override { return record(QStringLiteral("FileNewDomain")); }
    bool FileImportCSV() override { return record(QStringLiteral("FileImportCSV")); }
    bool SortBy(int index) override { return record(QStringLiteral("SortBy(%1)").arg(index)); }
    bool LabelLabelItem(int index) override { return record(QStringLiteral("LabelLabelItem(%1)").arg(index)); }

private:
    bool record(const QString &call)
    {
        // Lets an overridden command that returns a bool log itself and answer true in a single
        // expression.
        calls << call;
        return true;
    }
};

using MainWindowTestBed::kDatabaseName;
using IntegerSettings = QList<QPair<QString, int>>;

QString Describe(const QKeySequence &key)
{
    // The portable form is the same on each platform and in each language, so the shortcuts can be
    // compared with fixed text such as "Ctrl+Shift+N". An item without a shortcut gives an empty
    // string.
    return key.toString(QKeySequence::PortableText);
}

// Every item below `menu` as "path|text|shortcut", in menu order.
void CollectMenu(MenuItem *menu, const QString &path, QStringList &rows)
{
    for (int i = 0; i < menu->Count(); ++i) {
        MenuItem *item = menu->Item(i);
        // Skipping a hidden item also skips what is below it, because the recursion further down
        // is not reached.
        if (!item || !item->isVisible())
            continue;
        const QString here = path.isEmpty() ? item->Name() : path + QLatin1Char('/') + item->Name();
        // A separator is written "-"; it has no text of its own.
        const QString text = item->isSeparator() ? QStringLiteral("-") : item->text();
        // The row is added before the submenu is walked, so a menu stands directly above its own
        // items, as in "FileMenu|&File|" followed by "FileMenu/FileNewDomain|New Domain|Ctrl+N".
        rows << here + QLatin1Char('|') + text + QLatin1Char('|') + Describe(item->shortcut());
        CollectMenu(item, here, rows);
    }
}

} // namespace

static QString describe(const QRect &frame)
{
    // Serves the failure messages of the screen test, where the bare check would not say which
    // frame was wrong.
    return QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

// Opens a real main window on a copy of a library built once in initTestCase() and drives it
// through its controls, menus, keys and activation. init() makes a fresh home directory and a
// presenter that collects messages; cleanup() closes the window and drops both, so preferences and
// library changes stay within one test or data row. Most tests call open(), which writes the given
// preferences first; tests that must act between the construction and the showing of the window
// use openLibrary() and create a ProbeWindow themselves. ProbeWindow records commands instead of
// running them, so the checks compare its lists with the expected calls.
class TestWNDMain : public QObject {
    Q_OBJECT

    QTemporaryDir mTemplate;
    std::unique_ptr<TestHome> mHome;
    std::unique_ptr<FakePresenter> mPresenter;
    // A plain pointer that the test keeps up to date: a test that deletes the window has to set it
    // to null or to a new window, because cleanup() closes whatever it points to.
    ProbeWindow *mWindow = nullptr;

    QString libraryPath() const { return MainWindowTestBed::LibraryPath(*mHome); }

    // Opens the window on a copy of the fixture library with these preferences.
    ProbeWindow *open(const QList<QPair<QString, int>> &preferences = {})
    {
        // Kept in the member as well as returned, because a failed check leaves the test function
        // early and cleanup() must still find the window.
        mWindow = MainWindowTestBed::Open<ProbeWindow>(*mHome, mTemplate.filePath(kDatabaseName),
                                                       MainWindowTestBed::IntegerItems(preferences));
        return mWindow;
    }

    // The library a window opens, on a copy of the fixture, with no window yet.
    void openLibrary()
    {
        // The steps depend on each other: the preferences are written before Load() reads them,
        // and the folder is made before the copy, since QFile::copy() creates no folders and does
        // not overwrite an existing file.
        MainWindowTestBed::WritePreferences(mHome->configHome(), {});
        Preferences::instance().Load();
        QDir().mkpath(mHome->dataHome() + QStringLiteral("/Sitemarq"));
        QFile::copy(mTemplate.filePath(kDatabaseName), libraryPath());
        // The window finds its library through this global, so it has to be in place before a
        // ProbeWindow is created.
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(kDatabaseName, FolderItem(mHome->dataHome() + QStringLiteral("/Sitemarq")));
    }

    cDisplayObjectRef addDomain(const QString &name)
    {
        auto domain = std::make_shared<cDisplayObject>();
        domain->AddProperty(QStringLiteral("domainName"), name);
        // Puts the object straight into the viewer. No row is written to the library, so these
        // domains exist on the screen alone, which is enough for tests of selection, focus and
        // menus.
        mWindow->Displayer()->AddObject(domain);
        return domain;
    }

    void activate(QWidget *window)
    {
        window->activateWindow();
        // Activation comes back from the window system through the event loop, so it is polled
        // for. A failed check here returns from this helper; the calling test then goes on with
        // its next line, with the failure recorded.
        QTRY_VERIFY(window->isActiveWindow());
    }

private slots:
    void initTestCase()
    {
        // This home and presenter last for the building of the template alone. The finished file
        // lies in mTemplate, outside that home, and stays there for the copies.
        TestHome home;
        FakePresenter presenter;
        DomainLibrary library;
        library.NewDB(kDatabaseName, FolderItem(mTemplate.path()));
        // The one group added to a new library. Its SQL is NULL, which makes it an ordinary group:
        // later tests find it can be deleted but not edited as a smart group.
        library.SQLExecute(QStringLiteral("INSERT INTO groups (groupName, groupSql) VALUES ('Mine', NULL)"));
        library.CommitDB();
        // Committed and closed before the first test runs, so the file on disk is complete when it
        // is copied.
        library.CloseDB();
        MGlobals::SetColumnHeaders();
    }

    void init()
    {
        mHome = std::make_unique<TestHome>();
        mPresenter = std::make_unique<FakePresenter>();
    }

    void cleanup()
    {
        // The window goes first, because closing it writes preferences and the group order into
        // the home directory and may report messages. Dropping the home or the presenter earlier
        // would take these away from under it.
        MainWindowTestBed::Close(mWindow);
        mWindow = nullptr;
        mPresenter.reset();
        mHome.reset();
    }

    // ---- Opening ----

    void newWindow_startsWithTheInitialValuesAndIsTheOneMainWindow()
    {
        // Constructed but not shown, so these are the values from before the opening, when no
        // preference or library has been applied yet.
        mWindow = new ProbeWindow;
        QCOMPARE(WNDMain::instance(), mWindow);
        QCOMPARE(WNDMain::instance(), WNDMain::existing());
        QCOMPARE(MainWindowAccess::instance(), static_cast<MainWindowAccess *>(mWindow));
        QCOMPARE(mWindow->LastSelectedID, -1);
        QCOMPARE(mWindow->Increaser, 2);
        QCOMPARE(mWindow->ThemeIndex, 0);
        QVERIFY(mWindow->domainsDown.isEmpty());
        QVERIFY(mWindow->pProgressWheel.isEmpty());
        QVERIFY(mWindow->LabelColors.isEmpty());
        QVERIFY(!mWindow->DidOpened);
        QVERIFY(!mWindow->PreventFilter);
        // Timers are created off but for the hourly check, which the opening switches off.
        QVERIFY(mWindow->TMRCheckDomains()->isActive());
        QVERIFY(!mWindow->TMRFilterList()->isActive());
        // The delay that the search field tests build on: their waits of 600 and 700 ms are chosen
        // to outlast it.
        QCOMPARE(mWindow->TMRFilterList()->interval(), 500);
        // Deletes the window directly so that the two checks below can see the constructor's
        // registration undone.
        delete mWindow;
        mWindow = nullptr;
        QVERIFY(!WNDMain::existing());
        QVERIFY(!MainWindowAccess::instance());
    }

    void open_withNothingStored_showsTheLibraryAtTheDesignSize()
    {
        ProbeWindow *window = open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Sitemarq"));
        QCOMPARE(window->ContentSize(), QSize(1043, 531));
        // The order matters as well as the names: view, headers, themes and menus come first and
        // the domains are loaded last. These are the seven calls that the activation test later
        // skips with mid(7).
        QCOMPARE(window->calls,
                 QStringList({"SetViewToLargeList", "LoadDefaultHTML", "UpdateListHeaders(true)", "ColumnsChanged",
                              "LoadThemes", "RecreateViewColumnsMenu", "GroupSelected: SELECT * FROM Domains"}));

        const QStringList rows = window->LSTLibrary()->GetColumnAsArray(0);
        QCOMPARE(rows.mid(0, 2), QStringList({"LIBRARY", "Domains"}));
        QVERIFY(rows.contains(QStringLiteral("My Domains")));
        QVERIFY(rows.contains(QStringLiteral("Mine")));
        // Two fixed rows, the heading LIBRARY and the entry Domains, followed by ten groups, one
        // of them the 'Mine' of the template.
        QCOMPARE(rows.size(), 2 + 10);
        QCOMPARE(window->LSTLibrary()->ListIndex(), 1);

        // The availability test is neither timed nor offered.
        QVERIFY(!window->TMRCheckDomains()->isActive());
        QVERIFY(!window->MenuItemNamed(QStringLiteral("FileCheckServerStatus")));
        QVERIFY(!window->sldWinZoomView()->isVisible());
        // The slider is hidden and also moved far out of the window, which is why the layout test
        // leaves it out of its comparison.
        QCOMPARE(window->sldWinZoomView()->y(), -500);
        QVERIFY(window->SearchFieldToolbarItem1()->SearchIcon());
        QCOMPARE(window->SearchFieldToolbarItem1()->Field()->parentWidget(), window->TIMain1());
        // An empty field says what it is for.
        QCOMPARE(window->SearchFieldToolbarItem1()->Field()->placeholderText(), QStringLiteral("Search"));
    }

    // A large library never leaves the window unpainted at the start: the window is drawn first,
    // the library's domains are read right after, and also when no paint comes at all.
    void open_drawsTheWindowBeforeReadingTheDomains_data()
    {
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("on the screen") << true;
        QTest::newRow("never drawn") << false;
    }
    void open_drawsTheWindowBeforeReadingTheDomains()
    {
        QFETCH(bool, onScreen);
        // open() is not used here, because the watch has to be installed after the window exists
        // and before it is shown.
        openLibrary();
        mWindow = new ProbeWindow;
        QStringList readAtFirstPaint;
        bool painted = false;
        FirstPaint watch(mWindow, [&] {
            painted = true;
            // Takes a copy of the matching calls at the moment of the first paint. Checking the
            // list later could not tell whether the domains had been read before or after it.
            readAtFirstPaint = mWindow->calls.filter(QStringLiteral("GroupSelected"));
        });
        // With this attribute the window counts as shown for Qt but does not appear, which stands
        // for a start at which no first paint arrives to set off the reading.
        if (!onScreen)
            mWindow->setAttribute(Qt::WA_DontShowOnScreen);
        mWindow->show();
        // show() has returned and the event loop has not run since, so the reading must still be
        // outstanding here. The polling below then lets it happen.
        QVERIFY(mWindow->FillingAtStart());
        QTRY_COMPARE(mWindow->calls.filter(QStringLiteral("GroupSelected")),
                     QStringList{QStringLiteral("GroupSelected: SELECT * FROM Domains")});
        QVERIFY(!mWindow->FillingAtStart());
        QCOMPARE(mWindow->LSTLibrary()->ListIndex(), int(cLibraryListbox::kLibraryRow));
        if (onScreen) {
            // Checked first because readAtFirstPaint is also empty when no paint came at all, and
            // the next comparison would then pass without showing anything.
            QVERIFY(painted);
            QCOMPARE(readAtFirstPaint, QStringList());
        }
    }

    void open_aLibraryErrorWhileTheWindowShows_isToldAfterwards()
    {
        openLibrary();
        // Every query of the opening now fails.
        DBGlobals::MyDB->LinksDb->Close();
        mWindow = new ProbeWindow;
        mWindow->show();
        // The failing queries have run into the closed database by now or are still to come, but
        // no message may appear while show() is at work. The polling in the next line lets the
        // event loop deliver them.
        QVERIFY(mPresenter->messages.isEmpty());
        QTRY_VERIFY(!mPresenter->messages.isEmpty());
        for (const Presenter::Message &message : mPresenter->messages)
            QVERIFY2(message.explanation.contains(QStringLiteral("not connected")), qPrintable(message.explanation));
    }

    void open_namesTheLabelsAndLoadsTheWheel()
    {
        ProbeWindow *window = open();
        QStringList labels;
        // The loop ends at the first index for which FamilyElement() returns null, so it collects
        // the labels however many there are and the comparison below also checks their number.
        for (int i = 0; MenuItem *item = window->FamilyElement(QStringLiteral("LabelLabelItem"), i); ++i)
            labels << item->text();
        QCOMPARE(labels, QStringList({"None", "Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
        QCOMPARE(window->MenuItemNamed(QStringLiteral("ViewLabel"))->Count(), 8);
        QCOMPARE(window->LabelColors.size(), 8);
        // Colours and labels share their index: 1 is Red in both lists and 7 is Gray. Index 0
        // belongs to None.
        QCOMPARE(window->LabelColors.at(1), QColor(0xFF, 0x9F, 0x98));
        QCOMPARE(window->LabelColors.at(7), QColor(0xC5, 0xC5, 0xC5));
        QCOMPARE(window->pProgressWheel.size(), 24);
        for (const QImage &frame : window->pProgressWheel)
            QVERIFY(!frame.isNull());

        // A window opened again in the same run does not add another set of labels.
        delete mWindow;
        mWindow = new ProbeWindow;
        mWindow->show();
        QCOMPARE(mWindow->MenuItemNamed(QStringLiteral("ViewLabel"))->Count(), 8);
    }

    void open_restoresTheStoredViewMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("call");
        // Modes alone do not tell the two lists apart: mode 1 is the small list at size 24 and the
        // large one at size 65. Mode 0 gives icons, and the unknown mode 2 sets no view at all.
        QTest::newRow("list") << 1 << 24 << "SetViewToList";
        QTest::newRow("large list") << 1 << 65 << "SetViewToLargeList";
        QTest::newRow("icons") << 0 << 24 << "SetViewToIcons";
        QTest::newRow("unknown mode") << 2 << 65 << "";
    }
    void open_restoresTheStoredViewMode()
    {
        QFETCH(int, mode);
        QFETCH(int, size);
        QFETCH(QString, call);
        ProbeWindow *window = open({{"view_mode", mode}, {"view_size", size}});
        const QStringList views = window->calls.filter(QStringLiteral("SetViewTo"));
        QCOMPARE(views, call.isEmpty() ? QStringList() : QStringList{call});
    }

    void open_restoresTheStoredGeometry_data()
    {
        QTest::addColumn<IntegerSettings>("stored");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("placed");
        using Keys = IntegerSettings;
        QTest::newRow("all four") << Keys{{"Main_Left", 40}, {"Main_Top", 60}, {"Main_Width", 900}, {"Main_Height", 600}}
                                  << QSize(900, 600) << true;
        // The stored 500 x 300 is raised to the minimum of 851 x 400, and the stored position is
        // still used.
        QTest::newRow("a size below the minimum")
            << Keys{{"Main_Left", 40}, {"Main_Top", 60}, {"Main_Width", 500}, {"Main_Height", 300}} << QSize(851, 400)
            << true;
        // Width and height are stored but the top is missing, and the size falls back to the
        // design's 1043 x 531 as well. The position and the size are restored together or not at
        // all.
        QTest::newRow("only the left") << Keys{{"Main_Left", 40}, {"Main_Width", 900}, {"Main_Height", 600}}
                                       << QSize(1043, 531) << false;
        // A top of -1 counts as not stored, so this row behaves like the one before it.
        QTest::newRow("top not stored") << Keys{{"Main_Left", 40}, {"Main_Top", -1}, {"Main_Width", 900}}
                                        << QSize(1043, 531) << false;
    }
    void open_restoresTheStoredGeometry()
    {
        QFETCH(IntegerSettings, stored);
        QFETCH(QSize, size);
        QFETCH(bool, placed);
        ProbeWindow *window = open(stored);
        QCOMPARE(window->ContentSize(), size);
        if (placed)
            QCOMPARE(QPoint(window->Left(), window->Top()), QPoint(40, 60));
    }

    // On a screen smaller than the window (a 1440 x 900 screen at a scale factor of 2 is 720 x 450)
    // the window is cut to the screen down to its minimum; its title bar, menus and toolbar are
    // never above the screen's top.
    void open_keepsTheTitleBarOnTheScreen_data()
    {
        QTest::addColumn<IntegerSettings>("stored");
        using Keys = IntegerSettings;
        QTest::newRow("nothing stored") << Keys{};
        QTest::newRow("stored on a larger screen")
            << Keys{{"Main_Left", 300}, {"Main_Top", 200}, {"Main_Width", 3000}, {"Main_Height", 2000}};
        QTest::newRow("stored above the screen")
            << Keys{{"Main_Left", 100}, {"Main_Top", -300}, {"Main_Width", 900}, {"Main_Height", 500}};
    }
    void open_keepsTheTitleBarOnTheScreen()
    {
        QFETCH(IntegerSettings, stored);
        ProbeWindow *window = open(stored);
        window->show();
        // The frame around the content is known once the window system has shown the window, so
        // the position cannot be judged before this.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect area = window->screen()->availableGeometry();
        // Once the frame is known, the window is fitted with it.
        QTRY_VERIFY2(area.contains(window->frameGeometry().topLeft()), qPrintable(describe(window->frameGeometry())));
        const QRect frame = window->frameGeometry();
        const QSize content = window->ContentSize();
        // Two outcomes are right: the window ends within the screen, or it is already at its
        // minimum width and cannot shrink further. On a screen 720 wide the minimum of 851 still
        // sticks out on the right.
        QVERIFY2(frame.right() <= area.right() || content.width() == MainWindowLayout::kMinWidth,
                 qPrintable(describe(frame)));
        QVERIFY2(frame.bottom() <= area.bottom() || content.height() == MainWindowLayout::kMinHeight,
                 qPrintable(describe(frame)));
        // A window that is too large even at its minimum must start exactly at the screen's
        // corner, so that what is cut off lies to the right or below and the title bar stays
        // reachable.
        if (frame.right() > area.right() || frame.bottom() > area.bottom())
            QCOMPARE(frame.topLeft(), area.topLeft());
    }

    // ---- Layout and resizing ----

    void layout_everyControlAtItsFrame_atTheDesignAndTheSmallestSize()
    {
        ProbeWindow *window = open();
        // Compares the live controls with the frames that the layout table computes for the given
        // content size. The same lambda runs three times, so a control that drifts on shrinking
        // and growing back is caught by the last run.
        const auto check = [window](QSize content) {
            for (const MainWindowLayout::ControlFrame &frame : MainWindowLayout::Controls()) {
                if (frame.name == QLatin1String("TIMain1") || frame.name == QLatin1String("sldWinZoomView"))
                    continue;
                auto *control = qobject_cast<QWidget *>(window->Member(frame.name));
                // Member() looks the control up by its name in the table. A wrong name, or a
                // member that is no widget, gives null here and is reported by that name.
                QVERIFY2(control, qPrintable(frame.name));
                QCOMPARE(control->geometry(), MainWindowLayout::FrameAt(frame, content));
            }
        };
        check(QSize(1043, 531));
        window->SetContentSize(QSize(851, 400));
        QCOMPARE(window->ContentSize(), QSize(851, 400));
        check(QSize(851, 400));
        // Back to the design size, every control is where it started.
        window->SetContentSize(QSize(1043, 531));
        check(QSize(1043, 531));
        // The window cannot be made smaller than its minimum.
        window->SetContentSize(QSize(500, 200));
        QCOMPARE(window->ContentSize(), QSize(851, 400));
    }

    void resizing_pinsTheSplitterAtItsHighestPlace()
    {
        ProbeWindow *window = open();
        Splitter *splitter = window->Splitter1();
        // The user has raised the splitter to its highest place.
        splitter->HorizontalSplit(150 - splitter->y());
        QCOMPARE(splitter->y(), 150);
        // The window loses 131 in height while the splitter is already at its highest place. Had
        // it moved up with the window it would be at 19; instead the controls below it give up the
        // space.
        window->SetContentSize(QSize(1043, 400));
        QCOMPARE(splitter->y(), 150);
        QCOMPARE(window->CCDomainDetails1()->y(), 158);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge: the
        // details must end 40 above the bottom of the content.
        QCOMPARE(window->CCDomainDetails1()->geometry().bottom() + 1, 400 - 40);
        QCOMPARE(window->Displayer()->height(), 118);
        QCOMPARE(window->VScroll()->height(), 118 - window->Displayer()->HeaderHeight());
        QCOMPARE(window->HScroll()->y(), 135);
        QCOMPARE(window->REFiller()->y(), 135);
    }

    void resized_halvesTheRememberedViewerHeightWhenTheViewerGotLower()
    {
        ProbeWindow *window = open();
        // The remembered height is set larger than the viewer can be, so the correction on
        // shrinking has something to change.
        window->LastDomainInfoHeight = 400;
        window->SetContentSize(QSize(1043, 450));
        // Polled for because the correction follows the resize later, from the event loop.
        QTRY_COMPARE(window->LastDomainInfoHeight, window->Displayer()->height() / 2);
        const int halved = window->LastDomainInfoHeight;
        window->SetContentSize(QSize(1043, 531));
        // Checks that something does not happen, so it has to wait: a late correction gets 300 ms
        // to show itself before the value is compared.
        QTest::qWait(300);
        QCOMPARE(window->LastDomainInfoHeight, halved);
    }

    void preventDrag_onTheZoomSliderOnly()
    {
        ProbeWindow *window = open();
        const QRect zoom = window->ZoomView()->geometry();
        // PreventDrag() takes positions in the window, where the menus and the toolbar lie above
        // the content. The frames are relative to the central widget, so they are converted first.
        const auto at = [window](QPoint content) { return window->centralWidget()->mapTo(window, content); };
        const QPoint onIt = at(zoom.topLeft() + QPoint(5, 5));
        // One column past the slider still counts as on it, one row below does not. With a left of
        // 10 and a width of 100, x = 110 is inside, whereas y = top + height is outside.
        const QPoint rightColumn = at(QPoint(zoom.left() + zoom.width(), zoom.top() + 5));
        const QPoint rowBelow = at(QPoint(zoom.left() + 5, zoom.top() + zoom.height()));
        QVERIFY(window->PreventDrag(onIt.x(), onIt.y()));
        QVERIFY(window->PreventDrag(rightColumn.x(), rightColumn.y()));
        QVERIFY(!window->PreventDrag(rowBelow.x(), rowBelow.y()));
    }

    // ---- Keys ----

    void keys_reachTheViewerOnlyWhenNoListOrFieldHasTheFocus()
    {
        ProbeWindow *window = open();
        activate(window);
        for (const char *name : {"a.example", "b.example", "c.example"})
            addDomain(QLatin1String(name));
        // Drops what the opening recorded, so the empty list further down speaks of the Down key
        // alone.
        window->calls.clear();
        QLineEdit *field = window->SearchFieldToolbarItem1()->Field();

        field->setFocus();
        QTRY_VERIFY(window->SearchFieldToolbarItem1()->HasFocus);
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(window->Displayer()->SelCount(), 0);
        QVERIFY(window->calls.isEmpty());

        window->LSTLibrary()->setFocus();
        QTRY_VERIFY(window->LSTLibrary()->HasFocus);
        QTest::keyClick(window->LSTLibrary(), Qt::Key_Down);
        QCOMPARE(window->Displayer()->SelCount(), 0);
        // Looks at the KeyDown entries alone, because the key moves the selection of the list
        // itself and may record the loading of a group.
        QVERIFY(window->calls.filter(QStringLiteral("KeyDown")).isEmpty());

        // With the focus nowhere in particular the viewer takes it and the key.
        window->setFocus();
        QTRY_VERIFY(!window->LSTLibrary()->HasFocus);
        QTest::keyClick(window, Qt::Key_Down);
        QVERIFY(window->Displayer()->HasFocus);
        QCOMPARE(window->Displayer()->SelCount(), 1);
        // The code 31 is the character under which the viewer passes on the Down key. Exactly one
        // entry shows that the key was handed over once, not once by the window and again by the
        // viewer.
        QCOMPARE(window->calls.filter(QStringLiteral("KeyDown")), QStringList({"KeyDown 31"}));
    }

    // ---- Search field ----

    void searchField_filtersOnce500msAfterTheLastKey()
    {
        ProbeWindow *window = open();
        activate(window);
        QLineEdit *field = window->SearchFieldToolbarItem1()->Field();
        field->setFocus();
        QElapsedTimer clock;
        // Started before the typing, so the measured time includes it and is at least as long as
        // the wait after the last key.
        clock.start();
        QTest::keyClicks(field, QStringLiteral("exa"));
        QVERIFY(window->SearchFieldToolbarItem1()->CancelButton());
        // Three keys have been typed and nothing is filtered yet. Each key starts the wait anew;
        // without that, "e" and "ex" would also be sent.
        QVERIFY(window->filters.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(window->filters, QStringList({"exa"}), 3000);
        // The timer may be coarse by a few per cent, never by a tenth.
        QVERIFY(clock.elapsed() >= 450);
        // Waits longer than the 500 ms interval once more, to show that the timer does not fire a
        // second time.
        QTest::qWait(600);
        QCOMPARE(window->filters.size(), 1);

        // Deleting the last characters hides the cancel button and filters with nothing.
        window->filters.clear();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!window->SearchFieldToolbarItem1()->CancelButton());
        QTRY_COMPARE_WITH_TIMEOUT(window->filters, QStringList({""}), 3000);
    }

    void searchField_cancelFiltersAtOnce()
    {
        ProbeWindow *window = open();
        activate(window);
        QLineEdit *field = window->SearchFieldToolbarItem1()->Field();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("ab"));
        QToolButton *cancel = nullptr;
        // The cancel button is no member that a test can ask for, so it is found among the field's
        // tool buttons by the tool tip of its action.
        for (QToolButton *button : field->findChildren<QToolButton *>()) {
            if (button->defaultAction() && button->defaultAction()->toolTip() == QLatin1String("Cancel"))
                cancel = button;
        }
        QVERIFY(cancel && cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Compared at once, without polling: the click must filter directly and not by way of the
        // timer.
        QCOMPARE(window->filters, QStringList({""}));
        QCOMPARE(field->text(), QString());
        QVERIFY(!window->SearchFieldToolbarItem1()->CancelButton());
        // The filtering the typing had asked for does not follow.
        QTest::qWait(700);
        QCOMPARE(window->filters, QStringList({""}));
    }

    // ---- Menus ----

    void menus_matchTheTableWithNoKeyOnTwoEnabledItems()
    {
        ProbeWindow *window = open();
        QStringList rows;
        CollectMenu(&MenuBar1::instance(), QString(), rows);
        // In menu order, because the rows are compared by position. Items that are hidden, such as
        // the server check, are missing since CollectMenu skips them. The window records
        // LoadThemes and RecreateViewColumnsMenu without running them, so those menus stand here
        // without what the two would do.
        const QStringList golden = {
            "FileMenu|&File|",
            "FileMenu/FileNewDomain|New Domain|Ctrl+N",
            "FileMenu/FileNewGroup|New Group|Ctrl+Shift+N",
            "FileMenu/FileNewSmartGroup|New Smart Group|Ctrl+Alt+N",
            "FileMenu/UntitledSeparator4|-|",
            "FileMenu/FileEditSmartGroup|Edit Smart Group|",
            "FileMenu/FileEditDomain|Edit Domain|Ctrl+D",
            "FileMenu/UntitledSeparator18|-|",
            "FileMenu/FileFindDuplicateDomains|Find Duplicate Domains...|",
            "FileMenu/UntitledSeparator10|-|",
            "FileMenu/FileDeleteDomain|Delete Domain...|",
            "FileMenu/UntitledSeparator9|-|",
            "FileMenu/FileUpdateDomainDetails|Update Domain Details...|Ctrl+U",
            "FileMenu/UntitledSeparator12|-|",
            "FileMenu/FileSyncWithiCal|Sync With iCal|",
            "FileMenu/FileLastSyncNever|     Last Sync: Never|",
            "FileMenu/UntitledSeparator0|-|",
            "FileMenu/FileImportCSV|Import CSV...|Ctrl+Shift+O",
            "FileMenu/UntitledSeparator|-|",
            "FileMenu/FileExportAsCSV|Export As CSV...|Ctrl+E",
            "FileMenu/FileExportDomainReport|Export Domain Report...|Ctrl+Shift+E",
            "FileMenu/UntitledSeparator5|-|",
            "FileMenu/FilePageSetup|Page Setup...|Ctrl+Shift+P",
            "FileMenu/FilePrint|Print...|Ctrl+P",
            "FileMenu/UntitledSeparator8|-|",
            "FileMenu/FileClose|Close Window|Ctrl+W",
            "FileMenu/FileQuit|&Quit|Ctrl+Q",
            "EditMenu|&Edit|",
            "EditMenu/EditUndo|&Undo|Ctrl+Z",
            "EditMenu/EditRedo|Redo|Ctrl+Shift+Z",
            "EditMenu/UntitledMenu1|-|",
            "EditMenu/EditCut|Cu&t|Ctrl+X",
            "EditMenu/EditCopy|&Copy|Ctrl+C",
            "EditMenu/EditPaste|&Paste|Ctrl+V",
            "EditMenu/EditClear|&Delete|",
            "EditMenu/EditSelectAll|Select &All|Ctrl+A",
            "EditMenu/UntitledMenu0|-|",
            "EditMenu/EditzFind|Find|",
            "EditMenu/EditzFind/FindFind|Find...|",
            "EditMenu/EditzFind/FindFindAgain|Find Again|",
            "EditMenu/EditzFind/FindFindPrevious|Find Previous|",
            "EditMenu/EditzFind/FindUseSelectionForFind|Use Selection For Find|",
            "EditMenu/EditzFind/FindScrollToSelection|Scroll To Selection|",
            "EditMenu/EditSpelling|Spelling|",
            "EditMenu/EditSpelling/SpellingSpelling|Spelling...|",
            "EditMenu/EditSpelling/SpellingCheckSpelling|Check Spelling|",
            "EditMenu/EditSpelling/SpellingCheckSpellingAs|Check Spelling As You Type|",
            "EditMenu/EditSpeech|Speech|",
            "EditMenu/EditSpeech/SpeechStartSpeaking|Start Speaking|",
            "EditMenu/EditSpeech/SpeechStopSpeaking|Stop Speaking|",
            "EditMenu/UntitledSeparator1|-|",
            "EditMenu/EditSpecialCharacters|Special Characters...|",
            "EditMenu/EditPreferences|Preferences...|Ctrl+,",
            "ViewMenu|&View|",
            "ViewMenu/ViewList|As List|Ctrl+1",
            "ViewMenu/ViewAsLargeList|As Large List|Ctrl+2",
            "ViewMenu/ViewAsIcons|As Thumbnails|Ctrl+3",
            "ViewMenu/UntitledSeparator11|-|",
            "ViewMenu/ViewColumns|Columns|",
            "ViewMenu/ViewColumns/Columns|Columns|",
            "ViewMenu/ViewSortBy|Sort By|",
            "ViewMenu/ViewSortBy/SortBy|Untitled|",
            "ViewMenu/UntitledSeparator17|-|",
            "ViewMenu/ViewLabel|Label|",
            "ViewMenu/ViewLabel/LabelLabelItem|None|",
            "ViewMenu/ViewLabel/LabelLabelItem|Red|",
            "ViewMenu/ViewLabel/LabelLabelItem|Orange|",
            "ViewMenu/ViewLabel/LabelLabelItem|Yellow|",
            "ViewMenu/ViewLabel/LabelLabelItem|Green|",
            "ViewMenu/ViewLabel/LabelLabelItem|Blue|",
            "ViewMenu/ViewLabel/LabelLabelItem|Purple|",
            "ViewMenu/ViewLabel/LabelLabelItem|Gray|",
            "ViewMenu/UntitledSeparator6|-|",
            "ViewMenu/ViewTheme|Theme|",
            "ViewMenu/ViewTheme/ThemeThemes|Themes|",
            // Hidden by the application's opening, which this test leaves out.
            "ViewMenu/ViewToggleDomainDetailsView|Toggle Domain Details View|",
            "ViewMenu/UntitledSeparator7|-|",
            "ViewMenu/ViewGoToWebSite|Go To Website...|",
            "ViewMenu/ViewOpenBlogFeed|Open Blog Feed...|",
            "ViewMenu/UntitledSeparator15|-|",
        };
        QCOMPARE(rows.mid(0, golden.size()), golden);
        // The toolbar item names itself by whether the toolbar shows; Window and Help follow.
        QVERIFY(rows.at(golden.size()).startsWith(QStringLiteral("ViewMenu/ViewShowToolbar|")));
        // The extra 1 skips the toolbar row, whose text depends on the state of the toolbar and is
        // checked by its start alone.
        const QStringList tail = rows.mid(golden.size() + 1);
        QCOMPARE(tail.mid(0, 6), QStringList({"WindowMenu|Window|", "WindowMenu/WindowMinimize|Minimize|Ctrl+M",
                                              "WindowMenu/WindowZoom|Zoom|", "WindowMenu/UntitledSeparator2|-|",
                                              "WindowMenu/WindowBringAllToFront|Bring All To Front|",
                                              "WindowMenu/UntitledSeparator3|-|"}));
        QVERIFY(tail.contains(QStringLiteral("HelpMenu/HelpVELKDomainLibraryHelp|Sitemarq Help|Ctrl+?")));
        QVERIFY(tail.contains(QStringLiteral("HelpMenu/HelpAbout|About Sitemarq|")));

        // In every state of focus and selection, no key stands on two enabled items.
        activate(window);
        addDomain(QStringLiteral("a.example"));
        addDomain(QStringLiteral("b.example"));
        // The states build on each other: focus in the viewer with nothing selected, then with one
        // domain selected, then focus in the library list while that selection remains.
        for (int state = 0; state < 3; ++state) {
            if (state == 0)
                window->Displayer()->setFocus();
            if (state == 1)
                window->Displayer()->SelectObject(window->Displayer()->GetObject(0), false, true);
            if (state == 2)
                window->LSTLibrary()->setFocus();
            // The focus change must have arrived before UpdateMenus() works out which items are
            // enabled, or the state before would be tested again.
            QApplication::processEvents();
            MenuRouter::instance().UpdateMenus();
            // Made anew for each state, so a key may belong to two items as long as they are not
            // enabled at the same time.
            QHash<QString, QString> owners;
            // A named std::function, because the lambda has to call itself for the submenus.
            const std::function<void(MenuItem *)> walk = [&](MenuItem *menu) {
                for (int i = 0; i < menu->Count(); ++i) {
                    MenuItem *item = menu->Item(i);
                    if (!item)
                        continue;
                    // Comes before the test for enabled, so the items of a disabled submenu are
                    // looked at as well.
                    walk(item);
                    if (!item->isEnabled() || !item->isVisible())
                        continue;
                    for (const QKeySequence &key : item->shortcuts()) {
                        const QString text = Describe(key);
                        QVERIFY2(!owners.contains(text),
                                 qPrintable(text + QStringLiteral(": ") + owners.value(text) + QStringLiteral(" and ")
                                            + item->Name()));
                        owners.insert(text, item->Name());
                    }
                }
            };
            walk(&MenuBar1::instance());
        }
    }

    void menus_aChosenItemReachesTheWindowsHandler()
    {
        ProbeWindow *window = open();
        activate(window);
        window->calls.clear();
        window->MenuItemNamed(QStringLiteral("FileNewDomain"))->trigger();
        window->MenuItemNamed(QStringLiteral("FileImportCSV"))->trigger();
        // The members of a menu family share one name and are told apart by their index, which
        // must reach the handler as its argument: the third label gives LabelLabelItem(2).
        window->FamilyElement(QStringLiteral("LabelLabelItem"), 2)->trigger();
        window->FamilyElement(QStringLiteral("SortBy"), 0)->trigger();
        QCOMPARE(window->calls, QStringList({"FileNewDomain", "FileImportCSV", "LabelLabelItem(2)", "SortBy(0)"}));
    }

    // New Smart Group and Edit Smart Group show the smart group sheet on the window; what it says
    // on OK is stored in the library list, and an edited group is loaded again.
    void menus_smartGroupCommandsGoThroughTheSheet()
    {
        ProbeWindow *window = open();
        activate(window);
        cLibraryListbox *list = window->LSTLibrary();
        const int rows = list->ListCount();
        const auto answerSheet = [window](const QString &value) {
            // The answer is queued before the command is triggered, because trigger() returns only
            // after the sheet has been dealt with. The timer fires in the event loop that runs
            // meanwhile, when the sheet is on the screen.
            QTimer::singleShot(0, window, [window, value] {
                WNDFilterWindow *sheet = window->findChild<WNDFilterWindow *>();
                QVERIFY(sheet && sheet->isVisible());
                sheet->txtContent(0)->setText(value);
                sheet->PushButton1_Action();
            });
        };

        answerSheet(QStringLiteral("shop"));
        window->MenuItemNamed(QStringLiteral("FileNewSmartGroup"))->trigger();
        QCOMPARE(list->ListCount(), rows + 1);
        // `rows` was counted before the command, so as an index it points to the row that was
        // added at the end.
        QCOMPARE(list->Cell(rows, 0), QStringLiteral("New Smart Group"));
        // The two blanks before the equals sign belong to the generated text, and the comparison
        // is exact.
        QCOMPARE(list->GetGroup(rows)->SQL, QStringLiteral("SELECT * FROM Domains WHERE domainName  = 'shop'"));

        list->SetListIndex(rows);
        // The enabling of the menu items is worked out on request, so it has to be renewed after
        // the selection has changed.
        MenuRouter::instance().UpdateMenus();
        QVERIFY(window->MenuItemNamed(QStringLiteral("FileEditSmartGroup"))->isEnabled());
        window->calls.clear();
        answerSheet(QStringLiteral("store"));
        window->MenuItemNamed(QStringLiteral("FileEditSmartGroup"))->trigger();
        const QString edited = QStringLiteral("SELECT * FROM Domains WHERE domainName  = 'store'");
        QCOMPARE(list->GetGroup(rows)->SQL, edited);
        QCOMPARE(window->calls, QStringList{QStringLiteral("GroupSelected: ") + edited});
        // The sheet is removed later by the event loop, so its disappearance is polled for and not
        // checked at once.
        QTRY_VERIFY(!window->findChild<WNDFilterWindow *>());
    }

    void menus_findDuplicatesAndSyncOpenTheirWindows()
    {
        ProbeWindow *window = open();
        activate(window);
        window->MenuItemNamed(QStringLiteral("FileFindDuplicateDomains"))->trigger();
        // A QPointer becomes null by itself when its window is destroyed, so it can be tested
        // safely after the window has gone. The sync window below relies on this.
        QPointer<WNDFindDuplicateDomains> duplicates = WNDFindDuplicateDomains::Current();
        QVERIFY(duplicates && duplicates->isVisible());
        delete duplicates.data();

        // The command leaves the menu answer to the application, as the other commands that only
        // start something do.
        QVERIFY(!window->handleMenu(QStringLiteral("FileSyncWithiCal")));
        QPointer<WNDiCalSync> sync = WNDiCalSync::Current();
        QVERIFY(sync && sync->isVisible());
        QCOMPARE(sync->parentWidget(), window);
        // The run ends, records its date and the window closes.
        QTRY_VERIFY(!sync);
        MenuRouter::instance().UpdateMenus();
        QVERIFY(window->MenuItemNamed(QStringLiteral("FileLastSyncNever"))->text() != "    Last iCal Sync: Never");
        delete iCal::iCalSync();
    }

    void removeIDFromQueue_dropsTheDomainFromTheAnimator()
    {
        ProbeWindow *window = open();
        window->TMRAnimateDisplayer()->AddDomainId(7);
        window->TMRAnimateDisplayer()->AddDomainId(8);
        // Called through the interface type, as code that does not know the window's own class
        // would call it.
        static_cast<MainWindowAccess *>(window)->RemoveIDFromQueue(7);
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 1);
        // Id 8 has moved up to index 0, so the entry was taken out of the list and not just
        // blanked.
        QCOMPARE(window->TMRAnimateDisplayer()->GetDomainID(0), 8);
    }

    void enabling_followsTheWindowsSelectionAndFocus()
    {
        ProbeWindow *window = open();
        activate(window);
        const cDisplayObjectRef first = addDomain(QStringLiteral("a.example"));
        addDomain(QStringLiteral("b.example"));
        const auto item = [window](const char *name) { return window->MenuItemNamed(QLatin1String(name)); };
        const auto label = [window](int i) { return window->FamilyElement(QStringLiteral("LabelLabelItem"), i); };

        window->Displayer()->setFocus();
        QTRY_VERIFY(window->Displayer()->HasFocus);
        // The items keep the state of the last update, so each change of focus or selection in
        // this test is followed by this call before it is checked.
        MenuRouter::instance().UpdateMenus();
        QVERIFY(!item("FileUpdateDomainDetails")->isEnabled());
        QVERIFY(!item("FileEditDomain")->isEnabled());
        QVERIFY(!item("FileExportDomainReport")->isEnabled());
        QCOMPARE(item("FileDeleteDomain")->text(), QStringLiteral("Delete Domain..."));
        QVERIFY(!item("FileDeleteDomain")->isEnabled());
        // The text has been replaced by the update: the menu table itself starts with "Last Sync:
        // Never", as the golden list above shows.
        QCOMPARE(item("FileLastSyncNever")->text(), QStringLiteral("    Last iCal Sync: Never"));
        QVERIFY(!item("FileLastSyncNever")->isEnabled());

        window->Displayer()->SelectObject(first, false, true);
        MenuRouter::instance().UpdateMenus();
        QVERIFY(item("FileUpdateDomainDetails")->isEnabled());
        QVERIFY(item("FileEditDomain")->isEnabled());
        QVERIFY(item("FileExportDomainReport")->isEnabled());
        QVERIFY(item("FileDeleteDomain")->isEnabled());
        QVERIFY(label(0)->isEnabled() && label(7)->isEnabled());

        window->LSTLibrary()->setFocus();
        QTRY_VERIFY(window->LSTLibrary()->HasFocus);
        MenuRouter::instance().UpdateMenus();
        // One menu item serves two commands. The focus decides: in the viewer it deletes domains,
        // in the library list it deletes the selected group, and its text follows.
        QCOMPARE(item("FileDeleteDomain")->text(), QStringLiteral("Delete Group"));
        // The whole library is no group to delete; a group is.
        QCOMPARE(window->LSTLibrary()->ListIndex(), cLibraryListbox::kLibraryRow);
        QVERIFY(!item("FileDeleteDomain")->isEnabled());
        // Looks the row up by its text, because the position of 'Mine' depends on the groups that
        // come with a new library.
        window->LSTLibrary()->SetListIndex(window->LSTLibrary()->GetColumnAsArray(0).indexOf(QStringLiteral("Mine")));
        MenuRouter::instance().UpdateMenus();
        QVERIFY(item("FileDeleteDomain")->isEnabled());
        // 'Mine' has no SQL, so there are no conditions to edit although the group can be deleted.
        QVERIFY(!item("FileEditSmartGroup")->isEnabled());
    }

    // ---- Activation ----

    void activation_restoresTheSplitterOnceAndPacesTheAnimator()
    {
        ProbeWindow *window = open({{"Splitter_Position", 200}});
        activate(window);
        QCOMPARE(window->Splitter1()->y(), 200);
        // The controls above the splitter gave up the space, those below it took it.
        QCOMPARE(window->Displayer()->height(), 269 - 83);
        // The 83 is the way the splitter went, from 283 up to the stored 200. The details follow
        // it from 290 to 207, and the viewer above loses the same 83 in height.
        QCOMPARE(window->CCDomainDetails1()->y(), 290 - 83);
        QCOMPARE(window->REFiller()->y(), window->HScroll()->y());
        // The animator's period is 50 while the window is active and 500 while another one is, so
        // it works at a tenth of the pace in the background.
        QCOMPARE(window->TMRAnimateDisplayer()->Period(), 50);
        QVERIFY(window->SearchFieldToolbarItem1()->Enabled());
        // mid(7) skips the seven calls of the opening, one of which rebuilds this menu itself. The
        // first activation must not rebuild it again.
        QVERIFY(!window->calls.mid(7).contains(QStringLiteral("RecreateViewColumnsMenu")));

        QWidget other;
        other.show();
        activate(&other);
        QCOMPARE(window->TMRAnimateDisplayer()->Period(), 500);
        QVERIFY(!window->SearchFieldToolbarItem1()->Enabled());

        window->Splitter1()->HorizontalSplit(20);
        activate(window);
        // 200 plus the 20 just moved. If the second activation applied the stored position again,
        // the splitter would jump back to 200 and undo what the user did.
        QCOMPARE(window->Splitter1()->y(), 220);
        QVERIFY(window->calls.mid(7).contains(QStringLiteral("RecreateViewColumnsMenu")));
        QCOMPARE(window->TMRAnimateDisplayer()->Period(), 50);
    }

    void activation_keepsAStoredSplitterInsideTheWindow()
    {
        ProbeWindow *window = open({{"Splitter_Position", 5000}});
        activate(window);
        // The stored 5000 lies far below the window, so the splitter is held at its lowest place,
        // where its lower edge is at 492, 39 above the end of the content.
        QCOMPARE(window->Splitter1()->geometry().bottom() + 1, 531 - 39);
    }

    // ---- Closing ----

    // Quit, or the window's close button: the program ends either way, and the Preferences window
    // refreshes this window from the library before the library closes.
    void closing_closesThePreferencesWindowFirst_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::newRow("quit") << true;
        QTest::newRow("close button") << false;
    }
    void closing_closesThePreferencesWindowFirst()
    {
        QFETCH(bool, quitting);
        ProbeWindow *window = open();
        WNDPreferences *preferences = WNDPreferences::instance();
        preferences->show();
        // Typed but not confirmed. The value can reach the file only if closing the Preferences
        // window stores it.
        preferences->txtCalendar()->setText(QStringLiteral("Renewals"));
        window->calls.clear();
        // CancelClose() answers whether closing is to be stopped, so false is the go-ahead. This
        // is the path of quitting; the other branch closes the window as its button does.
        if (quitting)
            QVERIFY(!window->CancelClose(true));
        else
            QVERIFY(window->close());
        QTRY_VERIFY(!WNDPreferences::Current());
        // Its settings were stored before the main window saved its own.
        QFile file(mHome->configHome() + QStringLiteral("/com.velkweb.sitemarq.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Both keys must be in the file: the calendar name from the Preferences window and the
        // width from the main window, so the later save has not overwritten the earlier one.
        QVERIFY(text.contains(QStringLiteral("<key>CalendarName</key><string>Renewals</string>")));
        QVERIFY(text.contains(QStringLiteral("<key>Main_Width</key>")));
        // value(0) gives an empty string on an empty list, so a missing call fails the comparison
        // instead of reading past the end.
        QCOMPARE(window->calls.value(0), QStringLiteral("UpdateListHeaders(false)"));
        // The refresh that the Preferences window sets off reads the library. Had the library been
        // closed before it, an error message would be waiting here.
        QVERIFY2(mPresenter->messages.isEmpty(), qPrintable(mPresenter->messages.value(0).message));
    }

    void closing_storesTheStateAndTheGroupOrderAndClosesTheLibrary()
    {
        ProbeWindow *window = open({{"Main_Left", 40}, {"Main_Top", 60}, {"Main_Width", 900}, {"Main_Height", 600}});
        activate(window);
        // Moves the splitter up by 30, away from where the opening put it, so a position that was
        // not saved on closing would show.
        window->Splitter1()->HorizontalSplit(-30);
        window->Displayer()->setMode(0);
        window->Displayer()->ObjectHeight = 130;
        // A worker still running when the window closes is stopped first.
        QThread worker;
        // A plain QThread runs an event loop and does not end by itself. That it is finished after
        // the closing shows that it was told to stop and waited for; destroying it while it still
        // ran would abort the program.
        worker.start();
        WorkerThreads::Add(&worker);

        QVERIFY(window->close());
        QVERIFY(worker.isFinished());
        QVERIFY(!DBGlobals::MyDB->LinksDb->IsConnected());

        QFile file(mHome->configHome() + QStringLiteral("/com.velkweb.sitemarq.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The position of the splitter is read from the window, which still exists after close()
        // because closing does not delete it. The other values are those given at the opening or
        // set above.
        for (const QString &expected :
             {QStringLiteral("<key>Main_Top</key><integer>60</integer>"),
              QStringLiteral("<key>Main_Left</key><integer>40</integer>"),
              QStringLiteral("<key>Main_Width</key><integer>900</integer>"),
              QStringLiteral("<key>Main_Height</key><integer>600</integer>"),
              QStringLiteral("<key>Splitter_Position</key><integer>%1</integer>").arg(window->Splitter1()->y()),
              QStringLiteral("<key>view_mode</key><integer>0</integer>"),
              QStringLiteral("<key>view_size</key><integer>130</integer>")})
            QVERIFY2(text.contains(expected), qPrintable(expected));

        // Each group stored with the row that shows it, so the list comes back in this order.
        const QStringList rows = window->LSTLibrary()->GetColumnAsArray(0);
        QStringList expected;
        // Starts at row 2, behind the heading and the entry Domains, which are not stored groups.
        // The first group is therefore expected with the sort order 2, its row number.
        for (int row = 2; row < rows.size(); ++row)
            expected << rows.at(row) + QLatin1Char('|') + QString::number(row);
        // Read from the file by its path, since the window's own connection is closed by now. This
        // way the check covers what was really committed.
        QCOMPARE(LibraryFixture::rows(libraryPath(), QStringLiteral("SELECT groupName, sortOrder FROM groups ORDER BY sortOrder")),
                 expected);
    }
};

QTEST_MAIN(TestWNDMain)
#include "TestWNDMain.moc"
