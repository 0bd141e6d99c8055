// The details pane: the program's own pages load, a user's click on a web link goes to the
// browser and the page stays, and nothing else navigates.

#include "mainwindow/CCDomainDetails.h"

#include "app/MenuBar.h"
#include "app/MenuRouter.h"
#include "platform/FolderItem.h"
#include "windowing/WindowList.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QWindow>
#include <QtTest>

// Runs a real CCDomainDetails pane on the web engine and checks what the page, the browser
// callback and the Edit menu do. One table tests the static navigation decision alone; the other
// tests load HTML through LoadPage, wait for DocumentLoaded, and then click, dispatch commands or
// read the page's state. Each test gets a new pane whose OpenInBrowser only records the address in
// mOpened, so a click starts no browser. The temporary folder is shared by the whole run and is
// the base that relative links resolve against.
Q_DECLARE_METATYPE(DetailsPage::Decision)

namespace {

// A page whose whole area is one link, so that a click anywhere follows it.
QString FullPageLink(const QString &href)
{
    // The address goes in unescaped between single quotes, so a quote inside it ends the
    // attribute. The percent signs of the sizes survive arg() because no digit follows them.
    return QStringLiteral("<html><body style='margin:0'><a id='link' href='%1' style='display:block;position:absolute;"
                          "left:0;top:0;width:100%;height:100%'>link</a></body></html>")
        .arg(href);
}

} // namespace

class TestDetailsPane : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Made in init and dropped in cleanup, which Qt Test runs around each data row too, so no
    // page, focus or selection carries over.
    std::unique_ptr<CCDomainDetails> mPane;
    QList<QUrl> mOpened;

    // No test writes index.html itself: the name only places the page in the folder, so that
    // style.css or other.html beside it can be found.
    FolderItem base() const { return FolderItem(mDir.filePath(QStringLiteral("index.html"))); }

    void load(const QString &html)
    {
        // The spy must exist before LoadPage is called, or a signal sent early would be missed and
        // the wait would run its full ten seconds.
        QSignalSpy loaded(mPane.get(), &CCDomainDetails::DocumentLoaded);
        mPane->LoadPage(html, base());
        QVERIFY(loaded.wait(10000));
    }

    void clickMiddle()
    {
        // Qt WebEngine takes mouse input in a child widget, which the view names as its focus
        // proxy. A click sent to the view itself would not reach the page.
        QWidget *target = mPane->HTMLViewer1()->focusProxy();
        QVERIFY(target);
        const QPoint middle = target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, middle);
    }

private slots:
    void init()
    {
        mOpened.clear();
        mPane = std::make_unique<CCDomainDetails>();
        mPane->resize(400, 300);
        // Set before a page is loaded, so that even the first click lands in the list.
        mPane->Page()->OpenInBrowser = [this](const QUrl &url) { mOpened << url; };
        mPane->show();
        QVERIFY(QTest::qWaitForWindowExposed(mPane.get()));
    }

    void cleanup() { mPane.reset(); }

    void decision_forEachKindOfNavigation_data()
    {
        QTest::addColumn<QUrl>("url");
        // The navigation type travels as an int and is cast back just before Decide is called.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("programLoad");
        QTest::addColumn<DetailsPage::Decision>("expected");
        using D = DetailsPage::Decision;
        const int click = QWebEnginePage::NavigationTypeLinkClicked;
        const int typed = QWebEnginePage::NavigationTypeTyped;
        const int redirect = QWebEnginePage::NavigationTypeRedirect;
        const int form = QWebEnginePage::NavigationTypeFormSubmitted;
        // The program's own load passes only in the main frame: the row for a frame of that page
        // has the same flag and a web address, and is still refused.
        QTest::newRow("the program's page") << QUrl("data:text/html,x") << typed << true << true << D::Load;
        QTest::newRow("click on http") << QUrl("http://example.test/") << click << true << false << D::Browser;
        // QUrl turns the scheme into lower case when it parses, so this address must be treated
        // like any https one.
        QTest::newRow("click on HTTPS in capitals") << QUrl("HTTPS://example.test/") << click << true << false << D::Browser;
        QTest::newRow("click in a frame") << QUrl("https://example.test/") << click << false << false << D::Browser;
        QTest::newRow("click on a file") << QUrl("file:///etc/passwd") << click << true << false << D::Refuse;
        QTest::newRow("click on javascript") << QUrl("javascript:alert(1)") << click << true << false << D::Refuse;
        QTest::newRow("click on mailto") << QUrl("mailto:a@example.test") << click << true << false << D::Refuse;
        // A web address alone is not enough for the browser: the same kind of address that is
        // opened on a click is refused as a redirect or a sent form.
        QTest::newRow("redirect to http") << QUrl("http://example.test/") << redirect << true << false << D::Refuse;
        QTest::newRow("form sent") << QUrl("https://example.test/") << form << true << false << D::Refuse;
        QTest::newRow("a frame of the program's page") << QUrl("https://example.test/") << typed << false << true
                                                       << D::Refuse;
        QTest::newRow("typed address, not the program's") << QUrl("file:///tmp/x.html") << typed << true << false
                                                           << D::Refuse;
    }
    void decision_forEachKindOfNavigation()
    {
        QFETCH(QUrl, url);
        QFETCH(int, type);
        QFETCH(bool, mainFrame);
        QFETCH(bool, programLoad);
        QFETCH(DetailsPage::Decision, expected);
        QCOMPARE(DetailsPage::Decide(url, QWebEnginePage::NavigationType(type), mainFrame, programLoad), expected);
    }

    void programPage_loadsOnceWithItsBaseAndNoScript()
    {
        // Written before the load, because the page names it by a relative address that resolves
        // only through the base.
        QFile style(mDir.filePath(QStringLiteral("style.css")));
        QVERIFY(style.open(QIODevice::WriteOnly));
        style.write("body { margin: 0 }");
        style.close();
        // Fetching the style sheet must not count as a second document, hence the check for
        // exactly one signal below.
        QSignalSpy loaded(mPane.get(), &CCDomainDetails::DocumentLoaded);
        mPane->LoadPage(QStringLiteral("<html><head><title>Details</title><link rel='stylesheet' href='style.css'>"
                                       "<script>document.title = 'script ran';</script></head><body>domain</body>"
                                       "</html>"),
                        base());
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.size(), 1);
        // The signal's first argument is an image, which is null for this page.
        QVERIFY(loaded.first().first().value<QImage>().isNull());
        // The script stands after the title element and would have replaced the title, so finding
        // "Details" shows that it did not run.
        QCOMPARE(mPane->HTMLViewer1()->title(), QStringLiteral("Details"));
        // RemoveFilename keeps the slash at the end, while the folder's path has none, so one is
        // added before comparing.
        QCOMPARE(mPane->HTMLViewer1()->url().adjusted(QUrl::RemoveFilename), QUrl::fromLocalFile(mDir.path() + "/"));
    }

    void clickOnAWebLink_opensTheBrowserAndThePageStays_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("http") << "http://example.test/page" << QUrl("http://example.test/page");
        QTest::newRow("https") << "https://example.test/page" << QUrl("https://example.test/page");
        // The quote after "page" closes the href, and the template's own closing quote then ends
        // target='_blank. The link thus asks for a new window, and must still open in the browser.
        QTest::newRow("new window") << "https://example.test/page' target='_blank" << QUrl("https://example.test/page");
    }
    void clickOnAWebLink_opensTheBrowserAndThePageStays()
    {
        QFETCH(QString, href);
        QFETCH(QUrl, opened);
        load(FullPageLink(href));
        const QUrl shown = mPane->HTMLViewer1()->url();
        // A new spy, made after the first load has ended, so that its count holds only loads
        // caused by the click.
        QSignalSpy loaded(mPane.get(), &CCDomainDetails::DocumentLoaded);
        clickMiddle();
        // Compares the whole list, so a click that opened the address twice by then would fail as
        // well.
        QTRY_COMPARE(mOpened, QList<QUrl>({opened}));
        // The comparison above ends as soon as the address arrives. The extra wait gives a
        // navigation inside the pane time to show itself.
        QTest::qWait(200);
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(mPane->HTMLViewer1()->url(), shown);
    }

    void clickOnAnotherLink_isRefused()
    {
        // The target really exists beside the page, so a missing file cannot be the reason that it
        // does not appear.
        QFile other(mDir.filePath(QStringLiteral("other.html")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("<html><head><title>Other</title></head></html>");
        other.close();
        load(FullPageLink(QStringLiteral("other.html")));
        QSignalSpy loaded(mPane.get(), &CCDomainDetails::DocumentLoaded);
        clickMiddle();
        // A refusal sends no signal to wait for, so a fixed time has to pass before the absence of
        // a load means anything.
        QTest::qWait(500);
        QVERIFY(mOpened.isEmpty());
        QCOMPARE(loaded.size(), 0);
        QVERIFY(mPane->HTMLViewer1()->title() != QLatin1String("Other"));
    }

    // With the pane focused by a click in its page, Edit > Select All selects the page and Edit >
    // Copy copies it; the editing commands the page cannot carry out stay disabled.
    void editMenu_selectAllAndCopyServeThePage()
    {
        MenuBar bar;
        auto *edit = new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        bar.Append(edit);
        const QStringList commands{"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"};
        for (const QString &name : commands)
            edit->Append(new MenuItem(name, name));
        MenuRouter::instance().SetMenuBar(&bar);
        // The router keeps a pointer to a menu bar that lives on this stack. The guard is declared
        // after the bar, so it clears the pointer before the bar is destroyed, also when a failed
        // check returns early.
        const auto guard = qScopeGuard([] { MenuRouter::instance().SetMenuBar(nullptr); });
        // Brings the menus up to date first, then lists the enabled commands in the order of the
        // list above, which the expected lists must follow.
        const auto enabled = [&] {
            MenuRouter::instance().UpdateMenus();
            QStringList on;
            for (const QString &name : commands)
                if (bar.FindItem(name)->isEnabled())
                    on << name;
            return on;
        };

        load(QStringLiteral("<html><body><p>alpha.example</p><p>Registrar Inc.</p></body></html>"));
        mPane->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mPane.get()));
        // With text on the clipboard, Paste has something to offer and must still stay disabled.
        // The known text also shows later that Copy replaced it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        clickMiddle();
        QTRY_VERIFY(mPane->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(enabled(), QStringList{"EditSelectAll"});

        QVERIFY(MenuRouter::instance().Dispatch(bar.FindItem(QStringLiteral("EditSelectAll"))));
        // The page lives in another process, so the selection and the clipboard change some time
        // after Dispatch returns; both are therefore polled.
        QTRY_VERIFY(mPane->Page()->hasSelection());
        QCOMPARE(enabled(), (QStringList{"EditCopy", "EditSelectAll"}));
        QVERIFY(MenuRouter::instance().Dispatch(bar.FindItem(QStringLiteral("EditCopy"))));
        QTRY_VERIFY(QGuiApplication::clipboard()->text().contains(QLatin1String("alpha.example")));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QLatin1String("Registrar Inc.")));
    }

    // On X11 the page draws in a native window of its own: the window around it draws without
    // OpenGL, so that a small change there is flushed alone. Shown shut (a pane that slides open
    // from nothing) and opened after, the page comes on the screen.
    void page_drawsInAWindowOfItsOwnThatComesOnScreenWhenThePaneOpens()
    {
        // Tracking begins before this test's windows are made; the loop at the end looks for the
        // page's view among the windows listed.
        WindowList::StartTracking();
        QWidget outer;
        outer.resize(400, 300);
        auto *details = new CCDomainDetails(&outer);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("No native child windows on this platform; the run on an X server tries this.");
        // Height 0 is the shut pane. The page is loaded in this state and the pane is opened only
        // afterwards.
        details->setGeometry(0, 0, 400, 0);
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));
        QSignalSpy loaded(details, &CCDomainDetails::DocumentLoaded);
        details->LoadPage(QStringLiteral("<html><body style='background:#fc8'>details</body></html>"), base());
        QVERIFY(loaded.wait(10000));

        details->setGeometry(0, 0, 400, 300);
        QVERIFY(outer.windowHandle()->surfaceType() != QSurface::OpenGLSurface);
        // A widget has a window handle of its own only when it is native, so a null here would
        // mean that the page draws inside the outer window.
        QWindow *page = details->HTMLViewer1()->windowHandle();
        QVERIFY(page);
        QTRY_VERIFY(page->isExposed());
        QCOMPARE(page->parent(QWindow::IncludeTransients), outer.windowHandle());
        // Relative to the outer window: the pane lies at 0,0 and the page fills its 400 x 300.
        QCOMPARE(page->geometry(), QRect(0, 0, 400, 300));
        // The page's window is part of the pane, not a window of the Window menu.
        for (int i = 0; i < WindowList::WindowCount(); ++i)
            QVERIFY(WindowList::Window(i) != details->HTMLViewer1());
    }

    void scrollPosition_isReadAndSetWithTheScriptsOff()
    {
        // Much taller than the 300 pixel pane, so that a position of 300 can be reached and is not
        // cut back.
        load(QStringLiteral("<html><body><div style='height:5000px'>tall</div></body></html>"));
        mPane->SetScrollPosition(300);
        // No valid position is negative, so the check cannot pass before an answer has come.
        int position = -1;
        // The answer comes through a callback. Each try asks again and waits 50 ms; as the
        // variable lies outside the lambda, an answer that comes late still counts in the next
        // try.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                mPane->ReadScrollPosition([&](int y) { position = y; });
                QTest::qWait(50);
                return position == 300;
            }(),
            5000);
    }
};

QTEST_MAIN(TestDetailsPane)
#include "TestDetailsPane.moc"
