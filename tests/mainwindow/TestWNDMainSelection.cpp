// The main window as the user's selection leads it: the details pane and the domain report show
// the domain selected as the library holds it, and the File menu's commands act on that
// selection wherever the keyboard focus is.

#include "CommandsTestBed.h"

#include "controls/Splitter.h"
#include "controls/TextFieldUndo.h"
#include "domaininfo/FWPushbutton.h"
#include "mainwindow/DomainTile.h"
#include "mainwindow/WNDWhatToUpdate.h"
#include "prefswindow/TBPrefs.h"
#include "prefswindow/WNDPreferences.h"

#include <QScopeGuard>
#include <QStandardPaths>

class TestWNDMainSelection : public QObject, public CommandsTestBed {
    Q_OBJECT

    void storeRegistration(qint64 id, const QString &registrar, const QString &owner)
    {
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET registrar=?, Owner=? WHERE domainId=?"),
                                    {registrar, owner, id});
        DBGlobals::MyDB->CommitDB();
    }

    // Opens the domain info window on the selected domain with Ctrl+D; nullptr when it did not show.
    static WNDDomainInfo *editWithKeys()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
        WNDDomainInfo *info = WNDDomainInfo::Current();
        return info && QTest::qWaitForWindowExposed(info) ? info : nullptr;
    }

    // Alpha clicked in the window, then the domain info panel opened on it with its key and brought
    // to the front; nothing when it did not open.
    WNDDomainInfo *editAlphaWithKeys(CommandsWindow *window)
    {
        activate(window);
        waitForPage([this] { clickDomain(kAlpha); });
        if (!QTest::qWaitFor([window] { return !window->TMRSetFocus()->isActive(); }))
            return nullptr;
        WNDDomainInfo *info = editWithKeys();
        if (info)
            activate(info);
        return info;
    }

    // Replaces the text of a field of the domain info window as typing does.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QCOMPARE(field->text(), text);
    }

    qint64 idOf(const QString &name) const
    {
        return value(QStringLiteral("SELECT domainId FROM domains WHERE domainName='%1'").arg(name)).toLongLong();
    }

    qint64 selectedId() const
    {
        DomainViewer *viewer = mWindow->Displayer();
        return viewer->SelCount() == 1 ? viewer->GetDomainId(viewer->Listindex()) : -1;
    }

    // Records, for every page the pane loads from now on, the domain it is of (-1: no domain's)
    // and the domain selected then, as "page/selected".
    QStringList *watchPages()
    {
        auto *loads = new QStringList;
        connect(mWindow->CCDomainDetails1(), &CCDomainDetails::DocumentLoaded, mWindow, [this, loads] {
            *loads << QStringLiteral("%1/%2").arg(mWindow->mPageDomain).arg(selectedId());
        });
        connect(mWindow, &QObject::destroyed, [loads] { delete loads; });
        return loads;
    }

    // Adds a domain as another program does, and answers when it is stored and selected.
    qint64 addFromOutside(const QString &name)
    {
        mWindow->AddNamedDomain(name);
        mWindow->StoreAddedDomains();
        const qint64 id = idOf(name);
        return selectedId() == id ? id : -1;
    }

    // A point of the domain's row or tile where a click selects it, in any view.
    QPoint pointOn(qint64 id)
    {
        DomainViewer *viewer = mWindow->Displayer();
        RenderProbe::Render(*viewer);
        for (int y = viewer->HeaderHeight() + 1; y < viewer->height(); y += 3) {
            for (int x = 2; x < viewer->width(); x += 3) {
                const cDisplayObjectRef found = ViewerHit::At(*viewer, x, y);
                if (found && found->GetDomainId() == id && !mWindow->Displayer_PreventObjectClick(viewer, x, y))
                    return QPoint(x, y);
            }
        }
        return {};
    }

    // How much of the domain's place the viewer draws in the colour of a selection in its view.
    int drawnSelected(qint64 id)
    {
        DomainViewer *viewer = mWindow->Displayer();
        const QImage shot = RenderProbe::Render(*viewer, QStringLiteral("viewer-mode%1").arg(viewer->Mode()));
        const cDisplayObjectRef domain = viewer->GetObjectForDomainID(id);
        const QRect place = QRect(domain->x - viewer->ScrollX, domain->y - viewer->ScrollY, viewer->ObjectWidth,
                                  viewer->ObjectHeight) &
                            viewer->rect();
        const QColor selection = viewer->Mode() == 0 ? DomainTile::kIconSelection : DomainTile::kSelectedRow;
        int count = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x)
                count += RenderProbe::Differs(RenderProbe::At(shot, x, y), selection.rgb(), 10) ? 0 : 1;
        }
        return count;
    }

    // Every page of the site comes after three seconds, as not found.
    static void answerSlowly(LoopbackHttpServer &site)
    {
        site.setFallback([](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Response response{404, {}, {}};
            response.delayMs = 3000;
            return response;
        });
    }

    QWidget *keyboardWidget() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }

private slots:
    void initTestCase() { buildTemplate(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    // ---- The page after an edit ----

    // Edited in the domain info window and applied, the domain's registration shows in the pane
    // and in a report asked for at once, as the library holds it.
    void savedEdit_showsInThePaneAndInTheReport()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed here; scripts/packages.txt installs it");
        CommandsWindow *window = open();
        activate(window);
        storeRegistration(kAlpha, QStringLiteral("Registrar Three"), QStringLiteral("Owner Three"));
        waitForPage([this] { clickDomain(kAlpha); });
        QVERIFY(paneText().contains(QLatin1String("Registrar Three / Owner Three")));
        QTRY_VERIFY(!window->TMRSetFocus()->isActive());

        WNDDomainInfo *info = editWithKeys();
        QVERIFY(info);
        QCOMPARE(info->DomainID, kAlpha);
        retype(info->txtRegistrar, QStringLiteral("Registrar Nine"));
        retype(info->CBOwner, QStringLiteral("Owner Nine"));
        QSignalSpy loaded(window->CCDomainDetails1(), &CCDomainDetails::DocumentLoaded);
        QTest::mouseClick(info->FWPBOK, Qt::LeftButton, {}, info->FWPBOK->rect().center());
        QCOMPARE(value(QStringLiteral("SELECT registrar || ' / ' || Owner FROM domains WHERE domainId=1")),
                 QStringLiteral("Registrar Nine / Owner Nine"));
        QCOMPARE(window->Displayer()->GetObjectForDomainID(kAlpha)->GetPropertyAsString(QStringLiteral("registrar")),
                 QStringLiteral("Registrar Nine"));

        // The report is asked for before the pane has shown the edit.
        const QString path = mHome->path() + QStringLiteral("/alpha.pdf");
        mPresenter->pathAnswers.enqueue(path);
        trigger("FileExportDomainReport");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 30000);
        const QString report = pdfText(path);
        QVERIFY2(report.contains(QLatin1String("Registrar Nine / Owner Nine")), qPrintable(report));
        QVERIFY(!report.contains(QLatin1String("Three")));

        QVERIFY(loaded.size() > 0 || loaded.wait(15000));
        QVERIFY(window->tempfield()->toPlainText().contains(QLatin1String("Registrar Nine / Owner Nine")));
        const QString shown = paneText();
        QVERIFY2(shown.contains(QLatin1String("Registrar Nine / Owner Nine")), qPrintable(shown));
        QVERIFY(mPresenter->messages.isEmpty());
        // Nothing is fetched for a name that stayed.
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 0);
    }

    // ---- The pane follows the selection ----

    // A domain added while the one added before shows, its WHOIS data being fetched slowly: the
    // pane shows no page while the new domain's statistics come from a slow site, then the new
    // domain's page, without waiting for the other's WHOIS data; never the page of the one before.
    void addedDomain_thePaneShowsNoOtherDomainWhileItsDataIsFetched()
    {
        mWhois->setDelaySecondsFor(QStringLiteral("slowwhois-example.com"), 8);
        LoopbackHttpServer site;
        LoopbackHttpServer slowSite;
        answerSlowly(slowSite);
        CommandsWindow *window = open();
        activate(window);
        window->SEOSock()->SiteAddress = [fast = site.baseUrl(), slow = slowSite.baseUrl()](const QString &name) {
            return name.contains(QLatin1String("slow-example")) ? slow : fast;
        };
        const qint64 first = addFromOutside(QStringLiteral("slowwhois-example.com"));
        QVERIFY(first > 0);
        QTRY_VERIFY_WITH_TIMEOUT(window->mPageDomain == first && window->mPageReady, 15000);
        QVERIFY(paneText().contains(QLatin1String("slowwhois-example.com")));
        // Update Domain Details, WHOIS only.
        window->UpdateSEODetails(false, true, false);
        QVERIFY(window->TMRAnimateDisplayer()->IsCheckingDomainID(first));

        const QStringList *loads = watchPages();
        const qint64 second = addFromOutside(QStringLiteral("slow-example.com"));
        QVERIFY(second > 0);
        QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(second)), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!paneText().contains(QLatin1String("slowwhois-example.com")), 2500);
        QVERIFY(window->TMRAnimateDisplayer()->IsCheckingDomainID(second));

        QTRY_VERIFY_WITH_TIMEOUT(window->mPageDomain == second && window->mPageReady, 15000);
        QVERIFY(window->TMRAnimateDisplayer()->IsCheckingDomainID(first));
        QVERIFY(paneText().contains(QLatin1String("slow-example.com")));
        QVERIFY(window->tempfield()->toPlainText().contains(QLatin1String("slow-example.com")));
        QTRY_COMPARE_WITH_TIMEOUT(window->TMRAnimateDisplayer()->Count(), 0, 15000);
        QTRY_VERIFY(window->mPageReady);
        QCOMPARE(window->mPageDomain, second);
        for (const QString &load : *loads)
            QVERIFY2(load == QStringLiteral("-1/%1").arg(second) || load == QStringLiteral("%1/%1").arg(second),
                     qPrintable(loads->join(QLatin1Char(' '))));
    }

    // A domain renamed in the domain info window has its new site's data fetched, its WHOIS data
    // slowly. Meanwhile the pane shows no page of its old name, and once another domain is
    // chosen, only that one's: the page the end of the work makes is of the domain selected then.
    void renamedDomain_theEndOfItsWorkShowsOnlyTheDomainSelectedThen()
    {
        mWhois->setDelaySecondsFor(QStringLiteral("slow-example.com"), 3);
        LoopbackHttpServer site;
        CommandsWindow *window = open();
        activate(window);
        window->recordThumbnails = true;
        window->SEOSock()->SiteAddress = [address = site.baseUrl()](const QString &) { return address; };
        waitForPage([this] { clickDomain(kAlpha); });
        QTRY_VERIFY(!window->TMRSetFocus()->isActive());

        WNDDomainInfo *info = editWithKeys();
        QVERIFY(info);
        retype(info->txtDomain, QStringLiteral("http://slow-example.com"));
        const QStringList *loads = watchPages();
        QTest::mouseClick(info->FWPBOK, Qt::LeftButton, {}, info->FWPBOK->rect().center());
        QCOMPARE(value(QStringLiteral("SELECT domainName FROM domains WHERE domainId=1")),
                 QStringLiteral("http://slow-example.com"));
        QVERIFY(window->TMRAnimateDisplayer()->IsCheckingDomainID(kAlpha));
        QTRY_VERIFY_WITH_TIMEOUT(!paneText().contains(QLatin1String("alpha.example")), 2000);
        // The thumbnail window has nothing to give.
        window->SendMessage(QStringLiteral("DomainThumbnail"), QVariant(), kAlpha);

        waitForPage([this] { clickDomain(kBeta); });
        QVERIFY(paneText().contains(QLatin1String("beta.example")));
        QVERIFY(window->TMRAnimateDisplayer()->IsCheckingDomainID(kAlpha));
        QTRY_COMPARE_WITH_TIMEOUT(window->TMRAnimateDisplayer()->Count(), 0, 15000);
        QTRY_VERIFY(window->mPageReady);
        QCOMPARE(window->mPageDomain, kBeta);
        QVERIFY(paneText().contains(QLatin1String("beta.example")));
        for (const QString &load : *loads)
            QVERIFY2(!load.startsWith(QStringLiteral("%1/").arg(kAlpha)) || load.endsWith(QStringLiteral("/%1").arg(kAlpha)),
                     qPrintable(loads->join(QLatin1Char(' '))));
        QVERIFY(mWhois->runs().last().join(QLatin1Char(' ')).contains(QLatin1String("slow-example.com")));

        waitForPage([this] { clickDomain(kAlpha); });
        QVERIFY(paneText().contains(QLatin1String("slow-example.com")));
    }

    // ---- What the pane says ----

    // The pane says what it shows or waits for: the domain whose details are being fetched for its
    // page, how many domains are selected when several are, and that none is only when none is.
    void pane_saysWhatItIsDoing()
    {
        LoopbackHttpServer slowSite;
        answerSlowly(slowSite);
        CommandsWindow *window = open();
        activate(window);
        window->SEOSock()->SiteAddress = [address = slowSite.baseUrl()](const QString &) { return address; };
        QTRY_VERIFY_WITH_TIMEOUT(paneText().contains(QLatin1String("No domain selected")), 15000);
        // Beta was never updated: its page waits for its details.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET LastUpdated=NULL WHERE domainId=2"));
        DBGlobals::MyDB->CommitDB();
        DomainViewer *viewer = window->Displayer();

        waitForPage([&] { QTest::mouseClick(viewer, Qt::LeftButton, {}, pointOn(kBeta)); });
        QCOMPARE(selectedId(), kBeta);
        QString shown = paneText();
        QVERIFY2(shown.contains(QLatin1String("beta.example")) && shown.contains(QLatin1String("fetched")),
                 qPrintable(shown));

        waitForPage([&] { QTest::mouseClick(viewer, Qt::LeftButton, Qt::ControlModifier, pointOn(kAlpha)); });
        QCOMPARE(viewer->SelCount(), 2);
        shown = paneText();
        QVERIFY2(shown.contains(QLatin1String("2 domains selected")), qPrintable(shown));

        waitForPage([&] { QTest::mouseClick(viewer, Qt::LeftButton, Qt::ControlModifier, pointOn(kBeta)); });
        QCOMPARE(selectedId(), kAlpha);
        shown = paneText();
        QVERIFY2(shown.contains(QLatin1String("alpha.example")), qPrintable(shown));

        waitForPage([&] { QTest::mouseClick(viewer, Qt::LeftButton, Qt::ControlModifier, pointOn(kAlpha)); });
        QCOMPARE(viewer->SelCount(), 0);
        shown = paneText();
        QVERIFY2(shown.contains(QLatin1String("No domain selected")), qPrintable(shown));
    }

    // The pane's own page shows its headline whole in a pane dragged down to a few lines, from
    // the top of a page that scrolls for the rest.
    void pane_saysItInALowPaneToo()
    {
        CommandsWindow *window = open();
        activate(window);
        CCDomainDetails *pane = window->CCDomainDetails1();
        const int low = 40;
        Splitter *splitter = window->Splitter1();
        const QPoint grip = splitter->rect().center();
        const QPoint dropped = grip + QPoint(0, pane->height() - low);
        QTest::mousePress(splitter, Qt::LeftButton, {}, grip);
        QTest::mouseMove(splitter, dropped);
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, dropped);
        QCOMPARE(pane->height(), low);

        DomainViewer *viewer = window->Displayer();
        viewer->setFocus();
        waitForPage([viewer] { QTest::keyClick(viewer, Qt::Key_A, Qt::ControlModifier); });
        QVERIFY(paneText().contains(QLatin1String("domains selected")));
        // Where the headline stands in the page, and how much of the page the pane shows.
        const QString place = QStringLiteral(
            "(() => { const box = document.querySelector('h1').getBoundingClientRect();"
            " return [box.top + window.scrollY, box.bottom + window.scrollY, window.innerHeight]; })()");
        QTRY_COMPARE(paneScript(place).toList().value(2).toInt(), pane->height());
        const QVariantList shown = paneScript(place).toList();
        QVERIFY2(shown.value(0).toDouble() >= 0 && shown.value(1).toDouble() <= shown.value(2).toDouble(),
                 qPrintable(QStringLiteral("headline from %1 to %2 in a pane of %3")
                                .arg(shown.value(0).toDouble())
                                .arg(shown.value(1).toDouble())
                                .arg(shown.value(2).toInt())));
    }

    // ---- The selection as it is drawn ----

    // New Domain empties the selection and the viewer draws it empty, in every view, also once the
    // window has been hidden and shown again.
    void newDomain_theDomainSelectedBeforeIsDrawnUnselected_data()
    {
        QTest::addColumn<int>("viewKey");
        QTest::newRow("list") << int(Qt::Key_1);
        QTest::newRow("large list") << int(Qt::Key_2);
        QTest::newRow("icons") << int(Qt::Key_3);
    }
    void newDomain_theDomainSelectedBeforeIsDrawnUnselected()
    {
        QFETCH(int, viewKey);
        CommandsWindow *window = open();
        activate(window);
        DomainViewer *viewer = window->Displayer();
        viewer->setFocus();
        QTest::keyClick(viewer, Qt::Key(viewKey), Qt::ControlModifier);
        const int unselected = drawnSelected(kBeta);
        const QPoint beta = pointOn(kBeta);
        QVERIFY(!beta.isNull());
        QTest::mouseClick(viewer, Qt::LeftButton, {}, beta);
        QCOMPARE(selectedId(), kBeta);
        QVERIFY(drawnSelected(kBeta) > unselected + 100);

        QTest::keyClick(viewer, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(WNDDomainInfo::Current() && QTest::qWaitForWindowExposed(WNDDomainInfo::Current()));
        QCOMPARE(viewer->SelCount(), 0);
        QCOMPARE(drawnSelected(kBeta), unselected);
        window->hide();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(drawnSelected(kBeta), unselected);
    }

    // ---- The menu's shortcuts while the domain info panel has the keyboard ----

    // Export Domain Report's keys work in the panel as on the main window, with the panel open
    // and right after Apply; so does New Domain's.
    void panelWithTheKeyboard_theMenusShortcutsWork()
    {
        CommandsWindow *window = open();
        WNDDomainInfo *info = editAlphaWithKeys(window);
        QVERIFY(info);
        info->txtRegistrar->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), info->txtRegistrar);
        const auto askedForTheReport = [this] {
            return mPresenter->fileRequests.size() == 1 &&
                   mPresenter->fileRequests.takeLast().title == QStringLiteral("Save the domain report to...");
        };

        QTest::keyClick(keyboardWidget(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(askedForTheReport());

        retype(info->txtRegistrar, QStringLiteral("Registrar Nine"));
        QTest::mouseClick(info->FWPBOK, Qt::LeftButton, {}, info->FWPBOK->rect().center());
        QCOMPARE(value(QStringLiteral("SELECT registrar FROM domains WHERE domainId=1")),
                 QStringLiteral("Registrar Nine"));
        // The panel has gone and handed the keyboard back to the viewer.
        QTRY_COMPARE(QApplication::focusWidget(), window->Displayer());
        QTest::keyClick(keyboardWidget(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(askedForTheReport());

        QTest::keyClick(keyboardWidget(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(window->Displayer()->SelCount(), 0);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // ---- The menu's keys in text fields ----

    // Gives the keyboard to a text field, shown and in front: the domain info panel's name on a
    // new domain, its registrar or FTP password on alpha, the main window's search field, or the
    // calendar field of Preferences.
    QLineEdit *focusField(const QString &field)
    {
        QLineEdit *line = nullptr;
        if (field == QLatin1String("new domain's name")) {
            mWindow->Displayer()->setFocus();
            QTest::keyClick(keyboardWidget(), Qt::Key_N, Qt::ControlModifier);
            WNDDomainInfo *info = WNDDomainInfo::Current();
            line = info ? info->txtDomain : nullptr;
        } else if (field == QLatin1String("registrar") || field == QLatin1String("password")) {
            WNDDomainInfo *info = editWithKeys();
            line = !info ? nullptr : field == QLatin1String("registrar") ? info->txtRegistrar : info->txtFTPPassword;
        } else if (field == QLatin1String("search")) {
            line = mWindow->SearchFieldToolbarItem1()->Field();
        } else if (field == QLatin1String("preferences")) {
            WNDPreferences *preferences = WNDPreferences::instance();
            preferences->show();
            preferences->TBPrefs1_Action(preferences->TBPrefs1()->TBiCal);
            line = preferences->txtCalendar();
        }
        if (!line)
            return nullptr;
        activate(line->window());
        line->setFocus();
        return QTest::qWaitFor([line] { return QApplication::focusWidget() == line; }) ? line : nullptr;
    }

    // The main menu's keys that a text field has editing keys of its own on (on X11 a line edit
    // deletes its line on Ctrl+U, goes to its end on Ctrl+E and deletes a character on Ctrl+D;
    // Ctrl+Alt+N types an "n" wherever the key is not a shortcut) run their command from a text
    // field as from anywhere else in its window, and leave the field as it was typed: the main
    // window's commands from the panel and the search field where the menu offers them (New
    // Domain leaves no domain selected to update or edit), none from Preferences, which leaves
    // the main window's commands to it for when it is in front.
    void menuKeys_inATextField_runTheCommandAndLeaveTheText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("runs");
        const std::pair<const char *, const char *> keys[] = {{"Ctrl+U", "FileUpdateDomainDetails"},
                                                              {"Ctrl+E", "FileExportAsCSV"},
                                                              {"Ctrl+D", "FileEditDomain"},
                                                              {"Ctrl+Alt+N", "FileNewSmartGroup"}};
        for (const char *field : {"new domain's name", "registrar", "password", "search", "preferences"}) {
            for (const auto &[key, command] : keys) {
                const bool selectionCommand = QByteArray(key) == "Ctrl+U" || QByteArray(key) == "Ctrl+D";
                const bool runs = QByteArray(field) != "preferences"
                                  && (QByteArray(field) != "new domain's name" || !selectionCommand);
                QTest::addRow("%s, %s", field, key) << QString::fromLatin1(field) << QKeySequence(QLatin1String(key))
                                                    << QString::fromLatin1(command) << runs;
            }
        }
    }
    void menuKeys_inATextField_runTheCommandAndLeaveTheText()
    {
        QFETCH(QString, field);
        QFETCH(QKeySequence, key);
        QFETCH(QString, command);
        QFETCH(bool, runs);
        CommandsWindow *window = open();
        activate(window);
        waitForPage([this] { clickDomain(kAlpha); });
        QTRY_VERIFY(!window->TMRSetFocus()->isActive());
        const auto closePreferences = qScopeGuard([] { delete WNDPreferences::Current(); });
        QLineEdit *line = focusField(field);
        QVERIFY(line);
        QTest::keyClicks(line, QStringLiteral("typed.example"));
        QTest::keyClick(line, Qt::Key_Left);
        QTest::keyClick(line, Qt::Key_Left, Qt::ShiftModifier);
        const auto state = [line] {
            return QStringLiteral("%1|%2|%3").arg(line->text(), line->selectedText()).arg(line->cursorPosition());
        };
        const QString before = state();
        // The command is only counted: its sheets and windows are other tests' business.
        int ran = 0;
        window->AddMenuHandler(command, [&ran] {
            ++ran;
            return true;
        });

        QTest::keyClick(line, key[0].key(), key[0].keyboardModifiers());
        QCOMPARE(ran, runs ? 1 : 0);
        QCOMPARE(state(), before);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // Keys typed while the panel of a new domain comes up go on into its name field; a menu key
    // among them runs its command as well and leaves the name as typed.
    void menuKey_typedAheadIntoANewDomainsName_leavesTheName()
    {
        CommandsWindow *window = open();
        activate(window);
        window->Displayer()->setFocus();
        QTRY_VERIFY(window->Displayer()->HasFocus);
        int exports = 0;
        window->AddMenuHandler(QStringLiteral("FileExportAsCSV"), [&exports] {
            ++exports;
            return true;
        });
        QWindow *hadKeyboard = QGuiApplication::focusWindow();
        QTest::keyClick(hadKeyboard, Qt::Key_N, Qt::ControlModifier);
        WNDDomainInfo *info = WNDDomainInfo::Current();
        QVERIFY(info);
        for (const char key : {'a', 'b', 'c'})
            QTest::keyClick(hadKeyboard, key);
        // Update Domain Details waits for a domain selected; Export As CSV is offered.
        QTest::keyClick(hadKeyboard, Qt::Key_U, Qt::ControlModifier);
        QTest::keyClick(hadKeyboard, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(exports, 1);
        QCOMPARE(info->txtDomain->text(), QStringLiteral("abc"));
    }

    // Update Domain Details' key in a field of the domain info panel shows the sheet that asks what
    // to update and leaves the field as typed, which Apply then stores.
    void updateKey_inAPanelField_asksWhatToUpdateAndApplyStoresTheField()
    {
        CommandsWindow *window = open();
        WNDDomainInfo *info = editAlphaWithKeys(window);
        QVERIFY(info);
        retype(info->txtRegistrar, QStringLiteral("Registrar Nine"));

        QTest::keyClick(info->txtRegistrar, Qt::Key_U, Qt::ControlModifier);
        QVERIFY(WNDWhatToUpdate::Current());
        QVERIFY(QTest::qWaitForWindowExposed(WNDWhatToUpdate::Current()));
        QCOMPARE(info->txtRegistrar->text(), QStringLiteral("Registrar Nine"));
        QPushButton *cancel = WNDWhatToUpdate::Current()->PushButton2();
        QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
        QTRY_VERIFY(!WNDWhatToUpdate::Current());

        QTest::mouseClick(info->FWPBOK, Qt::LeftButton, {}, info->FWPBOK->rect().center());
        QCOMPARE(value(QStringLiteral("SELECT registrar FROM domains WHERE domainId=1")),
                 QStringLiteral("Registrar Nine"));
    }

    // ---- The commands act on the selection wherever the focus is ----

    // File > Delete Domain... deletes the selected domains with the focus in the details pane or
    // the search field as with it in the viewer, and is offered only with domains selected; with
    // the focus in the library list it is Delete Group and deletes the group chosen there.
    void deleteCommand_actsOnTheViewersSelectionWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("details pane") << "pane";
        QTest::newRow("search field") << "search";
        QTest::newRow("viewer") << "viewer";
    }
    void deleteCommand_actsOnTheViewersSelectionWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        CommandsWindow *window = open();
        activate(window);
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        waitForPage([this] { clickDomain(kBeta); });
        QTRY_VERIFY(!window->TMRSetFocus()->isActive());
        if (focus == QLatin1String("pane")) {
            QWidget *page = window->CCDomainDetails1()->HTMLViewer1()->focusProxy();
            QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
            QTRY_COMPARE(QApplication::focusWidget(), page);
        } else if (focus == QLatin1String("search")) {
            QLineEdit *field = window->SearchFieldToolbarItem1()->Field();
            QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
            QTRY_COMPARE(QApplication::focusWidget(), field);
        }
        QTRY_COMPARE(window->Displayer()->HasFocus, focus == QLatin1String("viewer"));
        QVERIFY(!window->LSTLibrary()->HasFocus);

        MenuItem *remove = window->MenuItemNamed(QStringLiteral("FileDeleteDomain"));
        MenuRouter::instance().UpdateMenus();
        QCOMPARE(remove->text(), QStringLiteral("Delete Domain..."));
        QVERIFY(remove->isEnabled());
        trigger("FileDeleteDomain");
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("Are you sure you want to remove the selected domain(s) from the current group?"));
        QCOMPARE(shownIds(), QList<qint64>({kAlpha}));
        QCOMPARE(rowOf(QStringLiteral("Mine")), window->LSTLibrary()->ListIndex());
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM groupRelations WHERE domainId=2")), QStringLiteral("0"));

        // With nothing selected there is nothing to delete.
        window->Displayer()->RemoveAllSelection();
        MenuRouter::instance().UpdateMenus();
        QCOMPARE(remove->text(), QStringLiteral("Delete Domain..."));
        QVERIFY(!remove->isEnabled());

        // The library list takes the command for its group.
        window->LSTLibrary()->setFocus();
        QTRY_VERIFY(window->LSTLibrary()->HasFocus);
        MenuRouter::instance().UpdateMenus();
        QCOMPARE(remove->text(), QStringLiteral("Delete Group"));
        QVERIFY(remove->isEnabled());
        trigger("FileDeleteDomain");
        QCOMPARE(rowOf(QStringLiteral("Mine")), -1);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
    }
};

QTEST_MAIN(TestWNDMainSelection)
#include "TestWNDMainSelection.moc"
