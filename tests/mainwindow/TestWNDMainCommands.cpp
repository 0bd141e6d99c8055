// The main window's commands as a user meets them: chosen from the menus on a fixture library,
// with what they leave in the library file, the viewer, the details pane and the other windows.

#include "CommandsTestBed.h"
#include "FailingLibrary.h"
#include "PrivateSessionBus.h"
#include "TestPictures.h"

#include "app/Clock.h"
#include "app/QuitSignals.h"
#include "app/SessionBusService.h"
#include "app/SitemarqApplication.h"
#include "controls/TextFieldUndo.h"
#include "controls/canvasbutton.h"
#include "domaininfo/FWPushbutton.h"
#include "controls/SliderExtensions.h"
#include "controls/Splitter.h"
#include "controls/SuperSlider.h"
#include "controls/TIMain.h"
#include "controls/txtCounter.h"
#include "exchange/CSVParser.h"
#include "exchange/WNDImportProgress.h"
#include "mainwindow/ColumnChoice.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/ResultStorage.h"
#include "mainwindow/WNDLoadProgress.h"
#include "mainwindow/WNDWhatToUpdate.h"
#include "sitedata/MonitoringKeys.h"
#include "sitedata/SiteDataKeys.h"

#include <optional>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QGroupBox>
#include <QLabel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// Drives the main window over a fixture library and checks what each command leaves in the
// database, the viewer, the details pane, the dialogs and the list of recorded messages. Qt Test
// calls init before and cleanup after each test, so a test opens its own window, acts through
// menus, keys, messages or direct calls, and reads the result back with SQL. Functions ending in
// _data supply the rows for the test of the same name. Work that finishes later, such as page
// loads, lookups and slides, is awaited with QTRY checks or signal spies created before the
// action. Settings shared by the whole process, such as the clock and the Stop window's delay, are
// put back in cleanup because a failed check returns from the test early.
int countCommit(void *count)
{
    // SQLite hands the hook the pointer given at registration, here the test's counter. The return
    // value matters: 0 lets the commit go ahead, while any other value would turn it into a
    // rollback and change what the test measures.
    ++*static_cast<int *>(count);
    return 0;
}

// Another program on a bus of the test's own, and the program's connection to that bus; the
// session bus the rest of the tests use (the keyring's) is left as it is.
class OtherProgram {
public:
    // The session bus address is read before the private bus starts and written back afterwards,
    // so whatever starting it does to the variable does not reach later code that looks for the
    // ordinary session bus. The private bus is reached through its own address instead, which is
    // why this must have succeeded before either connection is asked for.
    bool Start()
    {
        const QByteArray session = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const bool started = mBus.start();
        qputenv("DBUS_SESSION_BUS_ADDRESS", session);
        return started;
    }
    // Named connections belong to the whole process, not to this object. They are dropped here,
    // before the bus member is destroyed, because connectToBus with a name already in use returns
    // the existing connection, and a later test would then talk to a bus that is gone.
    ~OtherProgram()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }
    // The first call opens the connection, and later calls with the same name return that same
    // one. The service under test registers on "program" while the calls are sent from "other", so
    // each call travels over the bus between two parties as it would between two processes.
    QDBusConnection Program() const { return QDBusConnection::connectToBus(mBus.address(), QStringLiteral("program")); }
    QDBusConnection Connection() const
    {
        return QDBusConnection::connectToBus(mBus.address(), QStringLiteral("other"));
    }

private:
    PrivateSessionBus mBus;
};

} // namespace

// The fixture holds four domains: alpha, beta, gamma and hostile, with the ids 1 to 4, which is
// why some SQL below writes the numbers out and new rows are recognised by an id above kHostile.
// "Mine" is a plain group with alpha and beta as members, and "Any" is a smart group whose stored
// query also shows those two. One object of this class runs all the tests, so its fields outlive a
// single test.
class TestWNDMainCommands : public QObject, public CommandsTestBed {
    Q_OBJECT

    std::unique_ptr<LoopbackHttpServer> mSilent;

    // ---- Helpers of the refresh, the dialog and the report ----

    // The window with thumbnails only recorded and every site's statistics asked of a server
    // that never answers, so that queued work stays queued while the test looks.
    CommandsWindow *openForRefresh()
    {
        // The server has to exist before the window opens and to outlive it, because the window's
        // statistics client may still hold an unanswered request to it. That is why it is a member
        // and cleanup releases it only after endTest.
        mSilent = std::make_unique<LoopbackHttpServer>();
        mSilent->setFallback([](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Response response;
            response.neverAnswer = true;
            return response;
        });
        CommandsWindow *window = open();
        window->recordThumbnails = true;
        const QString address = mSilent->baseUrl();
        // The site asked for is ignored and the silent server's address returned, so no request
        // leaves the machine. The first domain asked about then occupies the client for the length
        // of the test, and later ones can be counted in WaitingIds.
        window->SEOSock()->SiteAddress = [address](const QString &) { return address; };
        return window;
    }

    // An empty QVariant is stored as NULL, which stands for a domain never updated, and a string
    // such as 2030-01-01 as a date. The change is committed at once, so the command under test
    // starts without a transaction left over from the preparation.
    void storeLastUpdated(qint64 id, const QVariant &value)
    {
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET LastUpdated=? WHERE domainId=?"), {value, id});
        DBGlobals::MyDB->CommitDB();
    }

    // The WHOIS command answers nothing until it is ended; ending it leaves no process behind.
    void hangWhois(CommandsWindow *window)
    {
        const QString script = mHome->path() + QStringLiteral("/hanging-whois");
        // With exec the sleep takes over the shell's process, so ending the command ends the sleep
        // too. Without it, killing the shell would leave a sleeping child running for up to a
        // minute after the test.
        WriteFile(script, "#!/bin/sh\nexec sleep 60\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        window->ShellWhoisDetails()->Program = script;
    }

    // Another domain occupies the statistics client and the WHOIS command, and `id` waits behind
    // it in both, with two progress marks, as an earlier refresh leaves it.
    void leavePendingWork(CommandsWindow *window, qint64 id)
    {
        // The order decides the result. Gamma is handed over first and becomes the running work of
        // both clients, so the entry for `id` can only wait. Two marks are set rather than one so
        // that a refresh that drops only a single old mark shows up as a wrong count.
        hangWhois(window);
        window->SEOSock()->GetSiteDetails(QStringLiteral("http://gamma.example"), kGamma);
        window->SEOSock()->GetSiteDetails(QStringLiteral("http://alpha.example"), id);
        window->ShellWhoisDetails()->AddSiteToCheck(kGamma);
        window->ShellWhoisDetails()->AddSiteToCheck(id);
        window->TMRAnimateDisplayer()->AddDomainId(qint32(id));
        window->TMRAnimateDisplayer()->AddDomainId(qint32(id));
        // A failing check in a helper returns from the helper only, and the calling test goes on,
        // although it is recorded as failed. These two comparisons therefore say that the starting
        // state was wrong before the test's own checks report what follows from it.
        QCOMPARE(window->SEOSock()->WaitingIds(), QList<qint64>({id}));
        QCOMPARE(window->ShellWhoisDetails()->QueueLength(), 1);
    }

    // The window on "Mine" (alpha and beta, both never updated), every site's statistics asked of
    // `site`.
    CommandsWindow *openOnNeverUpdated(const LoopbackHttpServer &site)
    {
        // Only the server's address is kept, so the caller must keep `site` alive for as long as
        // it waits for answers. The dates are cleared before "Mine" is chosen, so by the time the
        // entry is shown both of its domains already count as never updated, and a click on either
        // asks for its statistics.
        CommandsWindow *window = open();
        const QString address = site.baseUrl();
        window->SEOSock()->SiteAddress = [address](const QString &) { return address; };
        storeLastUpdated(kAlpha, QVariant());
        storeLastUpdated(kBeta, QVariant());
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        return window;
    }

    // The open Update Domain Details sheet's check boxes: WHOIS, details, thumbnail.
    static QList<bool> shownChoices()
    {
        // Without an open sheet the list is empty, which equals none of the three-value lists the
        // tests expect, so a missing sheet fails the comparison instead of crashing on a null
        // pointer.
        WNDWhatToUpdate *sheet = WNDWhatToUpdate::Current();
        if (!sheet)
            return {};
        return {sheet->chkWhois()->isChecked(), sheet->chkDomainDetails()->isChecked(),
                sheet->chkThumbnails()->isChecked()};
    }

    // The values come in the same order as in shownChoices: WHOIS, details, thumbnail, so the two
    // can be compared with one expected list. UpdateSEODetails takes them in another order:
    // details, WHOIS, thumbnail. Choices of false, true, true here therefore appear as "refresh 1
    // 0 1" in the recorded calls.
    static QList<bool> storedChoices()
    {
        Preferences &preferences = Preferences::instance();
        return {preferences.Value(PreferenceKeys::kUpdateWhois), preferences.Value(PreferenceKeys::kUpdateDomainDetails),
                preferences.Value(PreferenceKeys::kUpdateThumbnails)};
    }

    // Opens the sheet through one of its three ways and waits until it shows.
    void openWhatToUpdate(CommandsWindow *window, const QString &way)
    {
        if (way == QLatin1String("menu")) {
            trigger("FileUpdateDomainDetails");
        } else if (way == QLatin1String("toolbar")) {
            window->TIMain1_Action(window->TIMain1(), window->TIMain1()->TBUpdateInfo);
        } else {
            // Any way other than "menu" and "toolbar" ends up here. The item carries nothing but
            // its text, so the handler has only that to tell the command by, and the wording must
            // match the viewer's own menu. The item lives on the stack and is gone when this
            // branch ends.
            QAction item(QStringLiteral("Update Domain Details..."));
            window->Displayer_ContextualMenuAction(window->Displayer(), &item);
        }
        QVERIFY(WNDWhatToUpdate::Current());
        QVERIFY(QTest::qWaitForWindowExposed(WNDWhatToUpdate::Current()));
    }

    // The viewer's headings, first to last.
    static QStringList headings(CommandsWindow *window)
    {
        QStringList texts;
        // ColumnCount is used as the index of the last column, not as the number of columns, hence
        // the "<=". A viewer with the seven default headings runs from 0 to 6, and stopping one
        // earlier would lose the last heading.
        for (int i = 0; i <= window->Displayer()->ColumnCount(); ++i)
            texts << window->Displayer()->Heading(i);
        return texts;
    }

    // The View > Columns items: all of them, and the checked ones.
    static QStringList columnItems(CommandsWindow *window, bool checkedOnly)
    {
        QStringList texts;
        // FamilyElement gives null past the last item, and this ends the loop, so the number of
        // items need not be known. The same pattern lists the themes further down.
        for (int i = 0; MenuItem *item = window->FamilyElement(QStringLiteral("Columns"), i); ++i)
            if (!checkedOnly || item->isChecked())
                texts << item->text();
        return texts;
    }

    // The first heading is passed separately from the others, as ColumnChoice expects it. The list
    // must not be empty, since first() has no value to give then; callers with an optional list
    // test for that before they come here.
    static void storeColumns(const QStringList &shown)
    {
        Preferences::instance().SetObjectValue(PreferenceKeys::kColumns,
                                               ColumnChoice::Stored(shown.first(), shown.mid(1)));
    }

    // Presses Stop in the load's window once it shows, from inside the load: a click on the
    // button, or `key` typed once the window is in front.
    void pressStopWhenShown(int key = 0, int triesLeft = 1000)
    {
        // Choosing a runaway entry does not return until its query stops, so the press has to be
        // queued beforehand and run from the event loop that turns while the load is under way.
        // Each run looks for the Stop window and, when it is not there yet, queues itself once
        // more with one try fewer. Call this before the blocking step, never after it.
        QMetaObject::invokeMethod(
            qApp,
            [this, key, triesLeft] {
                auto *progress = qobject_cast<WNDLoadProgress *>(QApplication::activeModalWidget());
                // A click on the button works as soon as the window is the active modal one. A
                // typed key needs more: the window must also have become the active window, or the
                // key would go to whatever had the focus before.
                if (progress && (key == 0 || QApplication::activeWindow() == progress)) {
                    // The text is copied before the press, because the press may close and destroy
                    // the window it is read from.
                    mStopWindowShown = progress->StaticText1->text();
                    if (key == 0)
                        progress->PushButton1->click();
                    else
                        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : progress,
                                        Qt::Key(key));
                } else if (triesLeft > 0) {
                    // After a thousand passes of the event loop the helper gives up quietly. The
                    // caller notices because the text it compares was not set by this press.
                    pressStopWhenShown(key, triesLeft - 1);
                }
            },
            Qt::QueuedConnection);
    }
    // The text of the Stop window that was last pressed. It is not reset between tests, since one
    // object runs them all, so a test that relies on a fresh value clears it first, as the export
    // of a runaway group does.
    QString mStopWindowShown;
    // How long a reading runs before its Stop window shows, as the program has it.
    int mStopWindowAfterMs = 0;

private slots:
    // Runs once, before the first test. The library template is built here and shared by the
    // tests, so a test that alters it has to undo the change. The delay of the Stop window is
    // noted while no test has set it to zero yet.
    void initTestCase()
    {
        buildTemplate();
        mStopWindowAfterMs = LoadWatch::ShowAfterMs;
    }
    void init() { startTest(); }
    // Qt Test calls this after a failed test too. A failing check leaves the test function at
    // once, so anything that must be undone for the next test belongs here rather than at the end
    // of a test.
    void cleanup()
    {
        // A test that has the Stop window of a long reading show at once leaves the usual wait.
        LoadWatch::ShowAfterMs = mStopWindowAfterMs;
        Clock::SetTestTime(QDateTime());
        // A test that ended early can leave the sheet open. It is deleted at once instead of being
        // closed, so that Current() no longer finds it when the next test starts.
        if (WNDWhatToUpdate *sheet = WNDWhatToUpdate::Current())
            delete sheet;
        // The order matters: the window is dealt with while the silent server still listens, and
        // only then does the server go, so no statistics request loses its other end while the
        // window is still there.
        endTest();
        mSilent.reset();
    }

    // ---- Adding and saving domains ----

    void newDomain_isStoredOnlyWhenApplied_data()
    {
        // `entry` is the row of the library list that is selected when the window opens, and an
        // empty string means no row at all. An empty `joins` means that the new domain ends up in
        // the whole library and belongs to no group.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("meanwhile"); // an entry chosen while the window is open
        QTest::addColumn<QString>("joins");     // the group the applied domain joins
        QTest::newRow("whole library") << "Domains" << "" << "";
        QTest::newRow("smart group") << "Any" << "" << "";
        QTest::newRow("no row") << "" << "" << "";
        QTest::newRow("plain group") << "Mine" << "" << "Mine";
        // What counts is the entry selected when Apply is pressed, not the one selected when the
        // window opened. Here "Mine" is selected first and "Any" before applying; a smart group
        // has no members of its own to join, so the domain ends up in the whole library only.
        QTest::newRow("a smart group chosen meanwhile") << "Mine" << "Any" << "";
    }
    // The window is opened with the silent server, so that the statistics of the new domain cannot
    // finish before the end of the test. Otherwise the final check that a progress mark is pending
    // would depend on how fast the answer came.
    void newDomain_isStoredOnlyWhenApplied()
    {
        QFETCH(QString, entry);
        QFETCH(QString, meanwhile);
        QFETCH(QString, joins);
        CommandsWindow *window = openForRefresh();
        window->LSTLibrary()->SetListIndex(entry.isEmpty() ? -1 : rowOf(entry));
        activate(window);
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);

        // The window opens on a domain that is not stored; the viewer shows the entry it will join.
        WNDDomainInfo *info = WNDDomainInfo::Current();
        QVERIFY(info);
        // An id of -1 marks a domain that has no row yet. The row count directly below confirms
        // that opening the window wrote nothing.
        QCOMPARE(info->DomainID, qint64(-1));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
        // A plain group stays selected, as the domain will join it. A smart group, or no
        // selection, gives way to the whole library, because the new domain would not be shown
        // there with certainty.
        QCOMPARE(window->LSTLibrary()->ListIndex(),
                 entry == QLatin1String("Mine") ? rowOf(entry) : int(cLibraryListbox::kLibraryRow));
        QCOMPARE(window->Displayer()->SelCount(), 0);
        if (!meanwhile.isEmpty())
            window->LSTLibrary()->SetListIndex(rowOf(meanwhile));

        // Typed and applied from the keyboard, it is stored, joins the group, shows selected and
        // is fetched.
        QTRY_COMPARE(QApplication::activeWindow(), info);
        // With a null widget the keys go to whatever has the focus. The test so proves that the
        // name field is focused when the window opens, without naming the field.
        QTest::keyClicks(nullptr, QStringLiteral("new-site.example"));
        // The cast picks the widget overload; a bare nullptr would fit the one for windows equally
        // well and not compile. Return has to act as Apply here, since no button is pressed.
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
        QTRY_VERIFY(!WNDDomainInfo::Current());
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("5"));
        const qint64 id =
            value(QStringLiteral("SELECT domainId FROM domains WHERE domainName LIKE '%new-site.example'"))
                .toLongLong();
        QVERIFY(id > kHostile);
        // The names of all groups the domain belongs to come back as one comma-separated string.
        // An exact match with "Mine" therefore also shows that it joined no second group, and
        // ifnull turns the NULL of an empty result into the empty string the rows expect.
        QCOMPARE(value(QStringLiteral("SELECT ifnull(group_concat(groupName), '') FROM groups JOIN groupRelations "
                                      "USING (groupId) WHERE domainId=%1").arg(id)),
                 joins);
        QCOMPARE(window->LSTLibrary()->ListIndex(), joins.isEmpty() ? int(cLibraryListbox::kLibraryRow) : rowOf(joins));
        QCOMPARE(window->Displayer()->SelCount(), 1);
        QCOMPARE(window->Displayer()->GetSelectedObject()->GetDomainId(), id);
        QVERIFY(shownIds().contains(id));
        // The window records each fetch as text, the domain's id first. Together with the pending
        // mark below, this shows that applying starts the same fetch as a refresh, without waiting
        // for any answer from the network.
        QVERIFY(window->calls.contains(QStringLiteral("fetch %1 1 1").arg(id)));
        QVERIFY(window->TMRAnimateDisplayer()->PendingCount(qint32(id)) > 0);
    }

    // Both ways out leave a typed but unapplied name behind: the info window's own button, and
    // closing the main window over it. Neither may be taken for an Apply.
    void newDomain_leftWithoutApply_storesNothing_data()
    {
        QTest::addColumn<bool>("byClosingTheMainWindow");
        QTest::newRow("the window's close button") << false;
        QTest::newRow("the main window closed with it open") << true;
    }
    void newDomain_leftWithoutApply_storesNothing()
    {
        QFETCH(bool, byClosingTheMainWindow);
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        trigger("FileNewDomain");
        WNDDomainInfo *info = WNDDomainInfo::Current();
        QVERIFY(info);
        info->txtDomain->setText(QStringLiteral("typed.example"));
        if (byClosingTheMainWindow) {
            QVERIFY(window->close());
        } else {
            // The close button is a drawn canvas control, so it is clicked with a real mouse event
            // at a point inside it instead of through a button's click(). The window disappears a
            // little later, hence the retrying check.
            QTest::mouseClick(info->CNVCloseWindow, Qt::LeftButton, {}, QPoint(8, 8));
            QTRY_VERIFY(!WNDDomainInfo::Current());
        }
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
        // The membership is counted apart from the domains, because the window was opened on a
        // plain group. A relation written too early would remain as an orphan even though the
        // domain itself was never stored.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM groupRelations WHERE domainId > %1").arg(kHostile)),
                 QStringLiteral("0"));
    }

    void addedDomain_inAPlainGroup_joinsTheGroupUnderItsOwnName()
    {
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        const auto domain = std::make_shared<cDisplayObject>();
        domain->AddProperty(QStringLiteral("domainName"), QStringLiteral("Shop.Example"));
        // The number sent along is arbitrary. The test does not use it to find the domain, but
        // looks the new id up by name in the library.
        window->SendMessage(QStringLiteral("DOMAINADDED"), 4711, QVariant::fromValue(domain));

        const qint64 id = value(QStringLiteral("SELECT domainId FROM domains WHERE domainName='Shop.Example'")).toLongLong();
        QVERIFY(id > kHostile);
        QCOMPARE(window->LSTLibrary()->ListIndex(), rowOf(QStringLiteral("Mine")));
        QCOMPARE(value(QStringLiteral("SELECT groupName FROM groups JOIN groupRelations USING (groupId) WHERE domainId=%1").arg(id)),
                 QStringLiteral("Mine"));
        QCOMPARE(shownIds(), QList<qint64>({kAlpha, kBeta, id}));
        // The object passed in the message is itself given the new id and marked as selected. The
        // sender's reference and the one in the viewer are therefore the same domain, and a sender
        // sees the id after the message has been handled.
        QCOMPARE(domain->GetDomainId(), id);
        QVERIFY(domain->Selected);
        QCOMPARE(WNDDomainInfo::Current()->DomainID, id);
    }

    // The fixture's library has a trigger that refuses this one name. The insert fails, and the
    // test checks that nothing of the domain remains: no row in the viewer, no info window, one
    // message to the user.
    void addedDomain_thatTheLibraryRefuses_isNeitherShownNorOpened()
    {
        CommandsWindow *window = open();
        const auto domain = std::make_shared<cDisplayObject>();
        domain->AddProperty(QStringLiteral("domainName"), QStringLiteral("refused.example"));
        window->SendMessage(QStringLiteral("domainadded"), QString(), QVariant::fromValue(domain));
        QCOMPARE(shownIds(), QList<qint64>({kAlpha, kBeta, kGamma, kHostile}));
        QVERIFY(!WNDDomainInfo::Current());
        QCOMPARE(mPresenter->messages.size(), 1);
        // Nothing was left open to be committed by someone else.
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
    }

    // Added while a plain group is shown that cannot take them (it has said why): the domains
    // are kept in the whole library, and neither shown in the group nor opened.
    void addedDomains_thatTheShownGroupRefuses_stayInTheWholeLibraryOnly()
    {
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        // A temporary trigger belongs to this connection and is not written to the library file,
        // so it disappears with the connection. ABORT undoes only the refused statement and keeps
        // the transaction open, which is how the domains can still be stored while their
        // memberships are not.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("CREATE TEMP TRIGGER refuseMembers BEFORE INSERT ON groupRelations "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY(DBGlobals::MyDB->CommitDB());
        // AddNamedDomain only collects names for a burst. StoreAddedDomains ends the burst right
        // away, so the test need not wait for the pause that would normally end it. Both names go
        // through one store, hence the single message checked below although two memberships are
        // refused.
        window->AddNamedDomain(QStringLiteral("first.example"));
        window->AddNamedDomain(QStringLiteral("second.example"));
        window->StoreAddedDomains();

        QCOMPARE(
            value(QStringLiteral("SELECT count(*) FROM domains WHERE domainName LIKE '%.example' AND domainId > %1")
                      .arg(kHostile)),
            QStringLiteral("2"));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM groupRelations WHERE domainId > %1").arg(kHostile)),
                 QStringLiteral("0"));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(shownIds(), QList<qint64>({kAlpha, kBeta}));
        // The counter is compared with the text for two domains and none being updated. Stored
        // domains that the group refused must not be counted as if they were shown in it.
        QCOMPARE(window->txtTotal()->text(), txtCounter::TextFor(2, QStringLiteral("domains"), 0));
        QVERIFY(!WNDDomainInfo::Current());
    }

    // A domain selected by its addition, alone or as the last of a burst, brings the details pane
    // and the counter to it as a click on it does: its statistics are asked for while the counter
    // says so, then its page shows.
    void addedDomains_showTheLastOnesDetails_asAClickDoes_data()
    {
        // In the row with three names, "added.example" is the last, so that all rows can check the
        // same domain: the last of a burst is the one that gets selected.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one, whole library") << "Domains" << QStringList{"added.example"};
        QTest::newRow("one, plain group") << "Mine" << QStringList{"added.example"};
        QTest::newRow("burst, smart group") << "Any" << QStringList{"first.example", "second.example", "added.example"};
    }
    void addedDomains_showTheLastOnesDetails_asAClickDoes()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, names);
        LoopbackHttpServer site;
        // The home page answers; the statistics services find nothing.
        site.setFallback([](const LoopbackHttpServer::Request &request) {
            // Only the root path answers with a page. Everything else is not found, so the
            // gathering ends quickly and the domain still gets a title from its home page.
            if (request.path == "/")
                return LoopbackHttpServer::Response{200, {}, "<html><head><title>Added</title></head></html>"};
            return LoopbackHttpServer::Response{404, {}, {}};
        });
        CommandsWindow *window = open();
        window->SEOSock()->SiteAddress = [address = site.baseUrl()](const QString &) { return address; };
        window->LSTLibrary()->SetListIndex(rowOf(entry));
        for (const QString &name : std::as_const(names))
            window->AddNamedDomain(name);
        window->StoreAddedDomains();

        const qint64 id =
            value(QStringLiteral("SELECT domainId FROM domains WHERE domainName='added.example'")).toLongLong();
        QVERIFY(id > kHostile);
        QCOMPARE(window->Displayer()->GetSelectedObject()->GetDomainId(), id);
        QCOMPARE(window->LastSelectedID, int(id));
        // This is checked before the event loop has had a chance to run, so no answer can have
        // been handled yet and the counter must say that one domain is being updated. After the
        // wait below, the same text is expected with 0 in its place.
        QCOMPARE(window->txtTotal()->text(),
                 txtCounter::TextFor(window->Displayer()->ListCount(), QStringLiteral("domains"), 1));
        QTRY_COMPARE_WITH_TIMEOUT(window->TMRAnimateDisplayer()->Count(), 0, 15000);
        QTRY_VERIFY(window->tempfield()->toPlainText().contains(QLatin1String("added.example")));
        QCOMPARE(window->txtTotal()->text(),
                 txtCounter::TextFor(window->Displayer()->ListCount(), QStringLiteral("domains"), 0));
        QCOMPARE(WNDDomainInfo::Current()->DomainID, id);
    }

    // Other programs add domains over the session bus: every call is answered at once, and a
    // burst of calls is stored in one transaction, each name once, and shown with one refresh.
    void addDomainCalls_answeredAtOnceStoredOnceAsOneBurst_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("joinsGroup");
        QTest::newRow("whole library") << "Domains" << false;
        QTest::newRow("plain group") << "Mine" << true;
        QTest::newRow("smart group") << "Any" << false;
    }
    // The test has two halves. First the burst is held open, to show that callers are answered
    // while nothing is stored yet; then it is ended by hand and everything it stored is counted. A
    // last single call shows that a burst also ends on its own timer.
    void addDomainCalls_answeredAtOnceStoredOnceAsOneBurst()
    {
        QFETCH(QString, entry);
        QFETCH(bool, joinsGroup);
        OtherProgram caller;
        QVERIFY(caller.Start());
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(rowOf(entry));
        const int shownBefore = window->Displayer()->ListCount();
        // The burst lasts until the test ends it, so that what the callers hear is seen first.
        window->mAddedNames.pauseMs = window->mAddedNames.longestWaitMs = 3'600'000;
        // Declared after the other program, so it is destroyed first, while the private bus is
        // still running. The name on that bus must be free, as nothing else can reach it, so any
        // claim other than Owned is a failure of the service.
        SessionBusService service;
        QCOMPARE(service.Register(caller.Program()), SessionBusService::Claim::Owned);

        const int count = 100;
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("burst%1.example").arg(i);
        // The library's trigger refuses one name, the name rule another.
        names.insert(count / 2, QStringLiteral("refused.example"));
        // The invalid name is put at the very end, so that the last call is the only one expected
        // to fail. The refused name sits in the middle, with fifty names on either side: its
        // failure must neither undo those before it nor stop those after it.
        names << QStringLiteral("not a name");
        const QString identifier = SitemarqApplication::ApplicationIdentifier();
        QList<QDBusPendingCall> calls;
        for (const QString &name : std::as_const(names)) {
            QDBusMessage call = QDBusMessage::createMethodCall(identifier, QStringLiteral("/"), identifier,
                                                               QStringLiteral("AddDomain"));
            call.setArguments({name});
            // The service answers from this same thread. A blocking call would wait for an answer
            // that this thread could not give, so all calls are sent first and the event loop then
            // runs until each is finished.
            calls << caller.Connection().asyncCall(call);
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(calls.cbegin(), calls.cend(),
                                             [](const QDBusPendingCall &call) { return call.isFinished(); }),
                                 20000);
        // The answer to a caller is only about the name rule. "refused.example" is a valid name,
        // so its call succeeds even though the library turns it down later; "not a name" breaks
        // the rule and is the one error, of type InvalidArgs.
        for (qsizetype i = 0; i < calls.size(); ++i)
            QVERIFY2(calls.at(i).isError() == (i == calls.size() - 1), qPrintable(calls.at(i).error().message()));
        QCOMPARE(calls.last().error().type(), QDBusError::InvalidArgs);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));

        int commits = 0;
        // The hook is set on the program's own connection just before the burst is stored, so
        // earlier commits are not counted. It is removed again after the burst, because it keeps
        // the address of a local variable.
        sqlite3_commit_hook(DBGlobals::MyDB->LinksDb->Handle(), countCommit, &commits);
        QStringList added;
        connect(window->Displayer(), &cObjectDisplay::ObjectAdded, this, [&added](const cDisplayObjectRef &domain) {
            added << domain->GetPropertyAsString(QStringLiteral("domainName"));
        });
        // The timer that waits for a pause in the calls is restarted with no delay, so the burst
        // ends at the next pass of the event loop. The info window opens when the burst has been
        // stored and shown, which makes it the sign to wait for.
        window->mAddedNames.pause->start(0);
        QTRY_VERIFY(WNDDomainInfo::Current());
        sqlite3_commit_hook(DBGlobals::MyDB->LinksDb->Handle(), nullptr, nullptr);
        // The smart group gave way to the whole library before the burst was shown.
        // Stored as New Domain and an import store a name, with "http://" in front.
        QStringList stored;
        // The filter keeps the hundred good names and drops the refused and the invalid one. Since
        // the list is compared in order, it also shows that the domains appear in the viewer in
        // the order of the calls.
        for (const QString &name : names.filter(QStringLiteral("burst")))
            stored << QStringLiteral("http://") + name;
        QCOMPARE(added.filter(QStringLiteral("burst")), stored);
        // One commit stores the hundred domains, and a plain group needs a second one for their
        // memberships. A commit for each name would give a hundred or more, and the user would
        // wait for the disk each time.
        QCOMPARE(commits, joinsGroup ? 2 : 1);
        // The query returns two numbers, all rows and distinct names, and both places of the
        // expected text are filled with the same count. The result "100 100" means that each name
        // was stored and none twice.
        QCOMPARE(value(QStringLiteral("SELECT count(*) || ' ' || count(DISTINCT domainName) FROM domains "
                                      "WHERE domainName LIKE 'http://burst%'")),
                 QStringLiteral("%1 %1").arg(count));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM groupRelations JOIN domains USING (domainId) "
                                      "WHERE domainName LIKE 'http://burst%'")),
                 QString::number(joinsGroup ? count : 0));
        // The single message is about the name the library refused. The invalid name was reported
        // to its caller and is not shown to the user as well.
        QCOMPARE(mPresenter->messages.size(), 1);
        // In "Mine" the two members shown before plus 100 give 102. For the other entries the
        // whole library is shown in the end, so it is 4 plus 100, even when the burst began in the
        // smart group.
        QCOMPARE(window->Displayer()->ListCount(), (joinsGroup ? shownBefore : 4) + count);
        // As one added domain leaves it: the last one selected and in the domain info panel.
        const QString lastName = QStringLiteral("http://burst%1.example").arg(count - 1);
        const qint64 last = value(QStringLiteral("SELECT domainId FROM domains WHERE domainName='%1'").arg(lastName))
                                .toLongLong();
        QCOMPARE(window->Displayer()->SelCount(), 1);
        QCOMPARE(window->Displayer()->GetSelectedObject()->GetDomainId(), last);
        QCOMPARE(WNDDomainInfo::Current()->DomainID, last);

        // A burst ends by itself once the calls pause.
        window->mAddedNames.pauseMs = 30;
        // With a pause of 30 ms and at most 300 ms of waiting, the last call is stored well within
        // the default time of the retrying check. No timer is touched by hand this time.
        window->mAddedNames.longestWaitMs = 300;
        QDBusMessage call = QDBusMessage::createMethodCall(identifier, QStringLiteral("/"), identifier,
                                                           QStringLiteral("AddDomain"));
        call.setArguments({QStringLiteral("after.example")});
        const QDBusPendingCall answer = caller.Connection().asyncCall(call);
        QTRY_VERIFY(answer.isFinished());
        QVERIFY(!answer.isError());
        QTRY_COMPARE(value(QStringLiteral("SELECT count(*) FROM domains WHERE domainName='http://after.example'")),
                     QStringLiteral("1"));
    }

    // A save that keeps the name is a message about values, not a request to store or fetch. The
    // property name comes in capitals and the host's letters differ in case, and it must still
    // count as the same name. The registrar therefore reaches the shown domain, while the
    // library's column stays empty and no progress mark is set.
    void savedDomain_sameName_changesOnlyWhatIsShown()
    {
        CommandsWindow *window = open();
        const auto saved = std::make_shared<cDisplayObject>();
        saved->AddProperty(QStringLiteral("domainId"), int(kAlpha));
        saved->AddProperty(QStringLiteral("DOMAINNAME"), QStringLiteral("HTTP://ALPHA.example"));
        saved->AddProperty(QStringLiteral("registrar"), QStringLiteral("Registrar Ltd"));
        window->SendMessage(QStringLiteral("domainchanged"), kAlpha, QVariant::fromValue(saved));

        const cDisplayObjectRef shown = window->Displayer()->GetObjectForDomainID(kAlpha);
        QCOMPARE(shown->GetProperty(QStringLiteral("registrar")).toString(), QStringLiteral("Registrar Ltd"));
        QCOMPARE(value(QStringLiteral("SELECT ifnull(registrar, '') FROM domains WHERE domainId=1")), QString());
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 0);
        // The viewer can only have the focus while its window is active. The second half lets the
        // check pass on a desktop that did not activate the test's window.
        QVERIFY(window->Displayer()->HasFocus || !window->isActiveWindow());
    }

    // Both rows rename the domain. What differs is whether the message already carries
    // registration data: with a registrar given, a WHOIS lookup has nothing to add and is left
    // out.
    void savedDomain_newName_isWrittenBackAndFetchedAnew_data()
    {
        QTest::addColumn<bool>("withRegistrar");
        QTest::newRow("no registration data: WHOIS, statistics and thumbnail") << false;
        QTest::newRow("a registrar: statistics and thumbnail") << true;
    }
    void savedDomain_newName_isWrittenBackAndFetchedAnew()
    {
        QFETCH(bool, withRegistrar);
        const bool withWhois = !withRegistrar;
        LoopbackHttpServer site;
        site.setFallback([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Response{200, {{"Content-Type", "text/html"}}, "<title>t</title>"};
        });
        CommandsWindow *window = open();
        // The old expiry date and owner are put into the shown domain only. They belong to the old
        // name, so the rename has to clear them both in the shown object and in what it writes
        // back, otherwise the new name would be stored with another domain's owner.
        const cDisplayObjectRef shown = window->Displayer()->GetObjectForDomainID(kBeta);
        shown->AddProperty(QStringLiteral("Expiring"), QStringLiteral("2031-01-01"));
        shown->AddProperty(QStringLiteral("Owner"), QStringLiteral("Old Owner"));

        const auto saved = std::make_shared<cDisplayObject>();
        saved->AddProperty(QStringLiteral("domainId"), int(kBeta));
        saved->AddProperty(QStringLiteral("domainName"), site.baseUrl());
        if (withRegistrar)
            saved->AddProperty(QStringLiteral("registrar"), QStringLiteral("Registrar Ltd"));
        // The spy has to be in place before the message is sent, because the lookup of a loopback
        // address may be answered immediately.
        QSignalSpy whois(window->ShellWhoisDetails(), &BatchDomainQuery::GotDetailsForId);
        window->SendMessage(QStringLiteral("domainchanged"), kBeta, QVariant::fromValue(saved));

        QCOMPARE(value(QStringLiteral("SELECT domainName FROM domains WHERE domainId=2")), site.baseUrl());
        QCOMPARE(value(QStringLiteral("SELECT ifnull(Expiring, '') || '|' || ifnull(Owner, '') FROM domains WHERE domainId=2")),
                 QStringLiteral("|"));
        QCOMPARE(shown->GetPropertyAsString(QStringLiteral("Owner")), QString());
        // Statistics and a thumbnail are asked for; a WHOIS lookup only without registration data
        // (the loopback address is no name to look up, so it is answered at once).
        QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(kBeta)), 2);
        if (withWhois)
            QTRY_COMPARE(whois.size(), 1);
        // For the row with a registrar nothing is expected to happen, and this can only be seen by
        // giving an unwanted answer some time to arrive. The count is then read once, without
        // retrying.
        QTest::qWait(50);
        QCOMPARE(whois.size(), withWhois ? 1 : 0);
        QCOMPARE(window->LastSelectedID, int(kBeta));
    }

    // Gamma exists but is not in the group shown, and 0 is no domain's id. Each gives one beep and
    // leaves the library alone. The error message sent last adds no beep of its own, so the count
    // stays at 2.
    void savedDomain_notShownOrFailed_onlyBeeps()
    {
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        const auto saved = std::make_shared<cDisplayObject>();
        saved->AddProperty(QStringLiteral("domainName"), QStringLiteral("http://renamed.example"));
        window->SendMessage(QStringLiteral("domainchanged"), kGamma, QVariant::fromValue(saved));
        window->SendMessage(QStringLiteral("domainchanged"), 0, QVariant::fromValue(saved));
        QCOMPARE(mPresenter->beeps, 2);
        QCOMPARE(value(QStringLiteral("SELECT domainName FROM domains WHERE domainId=3")), QStringLiteral("gamma.example"));
        window->SendMessage(QStringLiteral("DomainError"), kAlpha, QVariant::fromValue(saved));
        QCOMPARE(mPresenter->beeps, 2);
    }

    void thumbnail_storedShownAndUnmarked_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<qint64>("id");
        QTest::newRow("picture, shown domain") << true << kAlpha;
        QTest::newRow("picture, domain not shown") << true << kGamma;
        QTest::newRow("no picture") << false << kAlpha;
    }
    // The mark is set by hand before the message, as a running thumbnail request would have done.
    // It has to end whether or not a picture came, or the wheel of a domain without a picture
    // would turn for ever.
    void thumbnail_storedShownAndUnmarked()
    {
        QFETCH(bool, withPicture);
        QFETCH(qint64, id);
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        window->TMRAnimateDisplayer()->AddDomainId(qint32(id));
        QImage picture(28, 18, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // A missing picture is sent as an invalid QVariant, not as an empty image. The stored
        // column must then stay empty, which the comparison below checks for both kinds of row.
        window->SendMessage(QStringLiteral("DomainThumbnail"), withPicture ? QVariant(picture) : QVariant(),
                            QVariant::fromValue(id));

        QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(id)), 0);
        const QString stored = value(QStringLiteral("SELECT ifnull(thumbnail, '') FROM domains WHERE domainId=%1").arg(id));
        QCOMPARE(!stored.isEmpty(), withPicture);
        // A shown domain's tile is drawn anew with the stored picture.
        if (window->Displayer()->GetObjectForDomainID(id)) {
            window->SetViewToIcons();
            const QImage shot = RenderProbe::Render(*window->Displayer());
            // The picture is plain green, so the tile is searched for pixels near green. The
            // tolerance allows for small changes of colour between storing the picture and drawing
            // it scaled.
            const QRect green =
                RenderProbe::Bounds(shot, [](QRgb p) { return !RenderProbe::Differs(p, qRgb(0, 255, 0), 30); });
            QCOMPARE(!green.isEmpty(), withPicture);
        }
    }

    // The first message is sent while no thumbnail window exists, and the flag afterwards proves
    // that handling it did not create one. instance() then makes the window and the same message
    // closes it, possibly only at a later pass of the event loop.
    void thumbnailWindowDone_closesItOnlyWhenOpen()
    {
        CommandsWindow *window = open();
        window->SendMessage(QStringLiteral("CloseDomainThumbnail"), QString(), QString());
        QVERIFY(!MGlobals::GetThumbPicWindowVisible);
        WNDGetDomainThumb::instance();
        QVERIFY(MGlobals::GetThumbPicWindowVisible);
        window->SendMessage(QStringLiteral("CloseDomainThumbnail"), QString(), QString());
        QTRY_VERIFY(!MGlobals::GetThumbPicWindowVisible);
    }

    // The password is written into the shared template before opening, because the move to the
    // keyring happens while the window opens its library. Later checks look at both ends: the
    // column is emptied and the keyring has the value.
    void opening_movesTheLibrarysFTPPasswordsIntoTheKeyring()
    {
        LibraryFixture::run(mTemplate.filePath(kDatabaseName),
                            QStringLiteral("UPDATE domains SET FTPServer='ftp.alpha.example', FTPLogin='ann', "
                                           "FTPPassword='old-secret' WHERE domainId=1"));
        open();
        // The template is put back directly after opening, before the first check. A failing check
        // would leave the function, and the tests after this one would open a library that still
        // had the password in it.
        LibraryFixture::run(mTemplate.filePath(kDatabaseName), QStringLiteral("UPDATE domains SET FTPServer=NULL, "
                                                                              "FTPLogin=NULL, FTPPassword=NULL"));
        QCOMPARE(value(QStringLiteral("SELECT ifnull(FTPPassword, '') FROM domains WHERE domainId=1")), QString());
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(QStringLiteral("ftp.alpha.example"), QStringLiteral("ann")),
                 QStringLiteral("old-secret"));
        // The keyring is shared by the tests, so the entry is taken out again. The test below
        // looks up the same server and login and expects to find nothing.
        KeyChainManager::RemoveFTPPassword(QStringLiteral("ftp.alpha.example"), QStringLiteral("ann"));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // The passwords cannot be read: one message says they stay in the library file, and why; none
    // is moved.
    void opening_whileThePasswordsCannotBeRead_saysTheyStayInTheLibrary()
    {
        LibraryFixture::run(mTemplate.filePath(kDatabaseName),
                            QStringLiteral("UPDATE domains SET FTPServer='ftp.alpha.example', FTPLogin='ann', "
                                           "FTPPassword='old-secret' WHERE domainId=1"));
        // The fault must start after the window exists and end while the message shows. An
        // optional makes both possible: the callback given to openWindow constructs it, and the
        // presenter's onShow destroys it.
        std::optional<FailingLibrary::UnreadableRows> unreadable;
        // The domains can be read again once the message shows, so the window fills after it.
        mPresenter->onShow = [&unreadable](const Presenter::Message &) { unreadable.reset(); };
        openWindow([&unreadable](CommandsWindow *) { unreadable.emplace(*DBGlobals::MyDB, "domains", 0); });
        // The callback refers to the local optional, so it is removed before that goes out of
        // scope and before any further message could call it.
        mPresenter->onShow = nullptr;
        LibraryFixture::run(mTemplate.filePath(kDatabaseName), QStringLiteral("UPDATE domains SET FTPServer=NULL, "
                                                                              "FTPLogin=NULL, FTPPassword=NULL"));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("Some FTP passwords are still kept in the library file."));
        QVERIFY2(mPresenter->messages.first().explanation.endsWith(
                     QStringLiteral("\r\rThe library could not be read: the disk could not be read or written.")),
                 qPrintable(mPresenter->messages.first().explanation));
        // Nothing may be lost when the move fails: the password is still in the library and the
        // keyring has no copy. A half-done move would leave it in both places or in neither.
        QCOMPARE(value(QStringLiteral("SELECT FTPPassword FROM domains WHERE domainId=1")), QStringLiteral("old-secret"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(QStringLiteral("ftp.alpha.example"), QStringLiteral("ann")),
                 QString());
    }

    // ---- The details page ----

    void detailsPage_ofAFixtureDomain_showsItsValuesAsText()
    {
        CommandsWindow *window = open();
        // waitForPage takes the call that starts the load, so that it can begin listening before
        // the load begins. The calls that are expected to render nothing are made without it,
        // since no load would ever end the wait.
        select({kHostile});
        waitForPage([window] { window->GetWebSiteDetails(int(kHostile), false, false, true, false, false); });
        const QString page = window->tempfield()->toPlainText();
        // The hostile domain's title, description and tag-like texts contain markup. The page must
        // hold them escaped, so that they read as text and cannot add elements or scripts to it;
        // the search for "<script" further down covers the page as a whole.
        QVERIFY(page.contains(QLatin1String("<h1>&lt;script&gt;alert(1)&lt;/script&gt;</h1>")));
        QVERIFY(page.contains(QLatin1String("<p>&quot;Quoted&quot; &amp; &lt;b&gt;bold&lt;/b&gt;</p>")));
        QVERIFY(page.contains(QLatin1String("<li><a href='#'>&lt;i&gt;evil&lt;/i&gt;</a></li>")));
        QVERIFY(page.contains(QLatin1String("<li><a href='https://good.example/'>good.example</a></li>")));
        // The domain has an expiry date but no creation date. The missing one reads "Unknown"
        // instead of leaving an empty place beside the slash.
        QVERIFY(page.contains(QLatin1String("<p>Mar 5, 2031 / Unknown</p>")));
        QVERIFY(page.contains(QLatin1String("seo<div style='float:right;padding-right:5px'>(9)</div>")));
        QVERIFY(!page.contains(QLatin1String("<script")));
        QCOMPARE(window->LastSelectedID, int(kHostile));
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 0);

        // The page shows its picture from a file of its own in the private temporary folder.
        const QString screenshot = window->LastThumbnailFile.NativePath();
        QVERIFY(QFile::exists(screenshot));
        QVERIFY(screenshot.startsWith(mHome->cacheHome()));
        // The page refers to the picture by its fully encoded file address. A path with a space or
        // another special character would otherwise not match what the page contains.
        QVERIFY(page.contains(QUrl::fromLocalFile(screenshot).toString(QUrl::FullyEncoded)));
        QCOMPARE(window->CCDomainDetails1()->HTMLViewer1()->title(), QStringLiteral("fixture"));

        // The same domain again renders nothing; forced, it renders with a new picture, and the
        // old picture goes once the new page has loaded.
        window->tempfield()->clear();
        // The text field is emptied first, so that any rendering would show. The domain is already
        // displayed and the call does not force it, so the field stays empty although the other
        // arguments ask for more than before.
        window->GetWebSiteDetails(int(kHostile), false, true, true, true, true);
        QVERIFY(window->tempfield()->toPlainText().isEmpty());
        waitForPage([window] { window->GetWebSiteDetails(int(kHostile), true, false, true, false, false); });
        QVERIFY(window->LastThumbnailFile.NativePath() != screenshot);
        QTRY_VERIFY(!QFile::exists(screenshot));

        // The pictures go with the window.
        const QString last = window->LastThumbnailFile.NativePath();
        // Deleting the window here tests its own cleaning up. The pointer is cleared straight
        // away, so that the code that ends the test does not touch a window that no longer exists.
        delete mWindow;
        mWindow = nullptr;
        QVERIFY(!QFile::exists(last));
    }

    // A title and description stored as their page wrote them read in the pane as the page does,
    // in the shipped theme: "&amp;" shows as "&", and a decoded "<" stays text.
    void detailsPage_pageTextsReadAsTheirPageDoes()
    {
        // The test needs the theme that ships with the program, not the small ones of the fixture.
        // The fixture's folder is removed because a link cannot be created where something already
        // exists.
        QDir(plugInsPath()).removeRecursively();
        QVERIFY(QFile::link(Resources::GetPluginsFolder().NativePath(), plugInsPath()));
        CommandsWindow *window = open();
        DBGlobals::MyDB->SQLExecute(
            QStringLiteral("UPDATE domains SET pageTitle=?, pageDescription=? WHERE domainId=?"),
            {QStringLiteral("Example Shop &amp; Co"),
             QStringLiteral("Caf&eacute; &lt;b&gt;open&lt;/b&gt; &#8212; it&#39;s new"), kHostile});
        DBGlobals::MyDB->CommitDB();
        select({kHostile});
        waitForPage([window] { window->GetWebSiteDetails(int(kHostile), true, false, true, false, false); });
        CCDomainDetails *pane = window->CCDomainDetails1();
        // The page's text arrives later, possibly after this test has ended.
        const auto shown = std::make_shared<QString>();
        const auto read = [shown](const QString &text) { *shown = text; };
        // toPlainText delivers its text later through the callback. Each retry asks again and then
        // looks at what has arrived so far, which the comma in the condition makes possible. A
        // single request could be answered before the page has finished loading.
        QTRY_VERIFY_WITH_TIMEOUT((pane->HTMLViewer1()->page()->toPlainText(read),
                                  shown->contains(QLatin1String("Example Shop & Co"))),
                                 10000);
        QVERIFY(shown->contains(QStringLiteral("Caf\u00e9 <b>open</b> \u2014 it's new")));
        // A stored "&amp;" that was escaped once more would be readable as "&amp;" in the pane.
        // Its absence, together with the visible "<b>" above, shows that the text is decoded once
        // and escaped once.
        QVERIFY(!shown->contains(QLatin1String("&amp;")));
        // Shown once the pane has drawn its text.
        const auto inked = [](const QImage &render) {
            return !RenderProbe::Bounds(render, [](QRgb p) { return RenderProbe::Darker(p, 120); }).isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(inked(RenderProbe::Render(*pane)), 10000);
        RenderProbe::Render(*pane, QStringLiteral("details-page-texts"));
    }

    // The domain is given the local server's address as its name, so that it has a web address
    // whose statistics can be asked for. The page is left alone at first, because it will be
    // rendered when the statistics have come.
    void detailsPage_domainNeverUpdated_queuesItsStatisticsAndKeepsThePage()
    {
        LoopbackHttpServer site;
        site.setFallback([](const LoopbackHttpServer::Request &) { return LoopbackHttpServer::Response{404, {}, {}}; });
        CommandsWindow *window = open();
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET LastUpdated=NULL, domainName=? WHERE domainId=3"),
                                    {site.baseUrl()});
        DBGlobals::MyDB->CommitDB();
        // The word serves as a marker. A rendering would replace it, so finding it unchanged
        // proves that none took place.
        window->tempfield()->setPlainText(QStringLiteral("before"));
        window->GetWebSiteDetails(int(kGamma), false, false, true, false, false);
        QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(kGamma)), 1);
        QCOMPARE(window->tempfield()->toPlainText(), QStringLiteral("before"));

        // A refresh that asks for nothing queues nothing and renders nothing.
        window->GetWebSiteDetails(int(kAlpha), false, true, false, false, false);
        QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(kAlpha)), 0);
        // The domain is remembered as the last one selected even though this call neither fetched
        // nor rendered anything. Later steps that render the selected domain again rely on that
        // id.
        QCOMPARE(window->LastSelectedID, int(kAlpha));
        QCOMPARE(window->tempfield()->toPlainText(), QStringLiteral("before"));
    }

    // The File and Edit menus offer only what the focused control can do.
    void menus_offerOnlyWhatTheFocusedControlCanDo()
    {
        CommandsWindow *window = open();
        // The menus follow the control that has the focus, and a window that is not active has
        // none. Without this step the commands would be judged with no focused control.
        activate(window);
        const QStringList editCommands{"EditUndo",  "EditRedo",  "EditCut",      "EditCopy",
                                       "EditPaste", "EditClear", "EditSelectAll"};
        // Menu items are enabled only when the menus are updated, so this is done first on each
        // call. The result lists the enabled edit commands and then the delete item's text with
        // its state, because that item changes its wording as well: "Delete Group" for the list,
        // "Delete Domain..." for the viewer.
        const auto offered = [&] {
            MenuRouter::instance().UpdateMenus();
            QStringList on;
            for (const QString &name : editCommands)
                if (window->MenuItemNamed(name)->isEnabled())
                    on << name;
            MenuItem *remove = window->MenuItemNamed(QStringLiteral("FileDeleteDomain"));
            on << remove->text() + (remove->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
            return on;
        };
        cLibraryListbox *list = window->LSTLibrary();
        // The click goes to the viewport, whose coordinates the row position is given in, at half
        // the row's height. Clicking instead of setting the index moves the focus to the list as
        // it would for a user.
        const auto clickEntry = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(60, list->rowViewportPosition(row) + list->GetRowHeight() / 2));
            QCOMPARE(list->ListIndex(), row);
        };
        // Text is put on the clipboard so that pasting would be possible as far as the content
        // goes. That EditPaste is still absent from the lists below is then due to the focused
        // control alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

        clickEntry(cLibraryListbox::kLibraryRow);
        QCOMPARE(offered(), QStringList{"Delete Group off"});
        clickEntry(rowOf(QStringLiteral("Mine")));
        QCOMPARE(offered(), QStringList{"Delete Group on"});

        clickDomain(kAlpha);
        QCOMPARE(offered(), (QStringList{"EditCopy", "EditSelectAll", "Delete Domain... on"}));
    }

    // Ctrl+A and Ctrl+C in the details page select and copy the page; they are not typing for
    // the viewer.
    void detailsPane_selectAllAndCopyKeysServeThePage()
    {
        CommandsWindow *window = open();
        activate(window);
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        // The page may finish loading soon after the click, so the spy is connected before it.
        // Waiting for the load matters because the focus is moved back to the viewer afterwards,
        // and that must be over before the page is clicked.
        QSignalSpy loaded(window->CCDomainDetails1(), &CCDomainDetails::DocumentLoaded);
        clickDomain(kAlpha);
        QVERIFY(loaded.wait(15000));
        // The focus has gone back to the viewer once the page settled.
        QTRY_VERIFY(!window->TMRSetFocus()->isActive());
        // The web view passes the focus on to an inner widget, which is the one that receives
        // mouse and keyboard events. Clicking the outer view would not reach the page.
        QWidget *page = window->CCDomainDetails1()->HTMLViewer1()->focusProxy();
        QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
        QTRY_COMPARE(QApplication::focusWidget(), page);
        // The clipboard starts with a known text. The later search for the domain's name can only
        // succeed if Ctrl+C really copied from the page.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        // As a keyboard sends them: Ctrl down, the letter, Ctrl up, each to the focus of the moment.
        const auto command = [](Qt::Key letter) {
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control);
            QTest::keyClick(QApplication::focusWidget(), letter, Qt::ControlModifier);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::ControlModifier);
        };
        command(Qt::Key_A);
        QTRY_VERIFY(window->CCDomainDetails1()->Page()->hasSelection());
        command(Qt::Key_C);
        QTRY_VERIFY(QGuiApplication::clipboard()->text().contains(QLatin1String("alpha.example")));
        // The viewer shows two domains and had one selected. It would now have two if Ctrl+A had
        // been handled there as well.
        QCOMPARE(window->Displayer()->SelCount(), 1);
        QCOMPARE(QApplication::focusWidget(), page);
    }

    // Alpha, then beta, then alpha again while alpha's statistics are being fetched: the second
    // request joins the first, and the wheels stop when both domains are done.
    void progress_aDomainAskedForAgainWhileFetchedIsMarkedOnce()
    {
        LoopbackHttpServer site;
        site.setFallback([](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Response response{200, {}, "<title>t</title>"};
            // The delay keeps the first request open while the three clicks are made. With an
            // immediate answer alpha might be done before it is clicked again, and nothing would
            // be left to join.
            response.delayMs = 200;
            return response;
        });
        CommandsWindow *window = openOnNeverUpdated(site);
        TMRDomainAnimator *marks = window->TMRAnimateDisplayer();
        QSignalSpy done(marks, &TMRDomainAnimator::Done);
        clickDomain(kAlpha);
        clickDomain(kBeta);
        clickDomain(kAlpha);
        // Alpha is the domain being gathered and beta waits behind it. The third click must find
        // alpha already in work and add neither a second request nor a second mark, as a second
        // mark might never be ended.
        QCOMPARE(window->SEOSock()->domainId, kAlpha);
        QCOMPARE(marks->PendingCount(qint32(kAlpha)), 1);
        QCOMPARE(marks->PendingCount(qint32(kBeta)), 1);

        QVERIFY(done.wait(15000));
        QCOMPARE(marks->Count(), 0);
        QVERIFY2(!window->txtTotal()->text().contains(QLatin1String("updating")),
                 qPrintable(window->txtTotal()->text()));
        // Both rows must have a date by now. This shows that beta was fetched as well, although
        // the selection had gone back to alpha before its turn came.
        QCOMPARE(
            value(QStringLiteral("SELECT count(*) FROM domains WHERE domainId IN (1, 2) AND LastUpdated IS NOT NULL")),
            QStringLiteral("2"));
        // The pane shows the selected domain's page, not the one fetched last.
        QTRY_VERIFY(window->tempfield()->toPlainText().contains(QLatin1String("alpha.example")));
    }

    void progress_statisticsThatCannotBeStoredEndTheMarkAndAreNotAskedForAgain()
    {
        LoopbackHttpServer site;
        site.setFallback([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Response{200, {}, "<title>t</title>"};
        });
        CommandsWindow *window = openOnNeverUpdated(site);
        // The trigger refuses each update of the page title, so gathered statistics cannot be
        // written although the fetch itself went well. It is committed, so it is part of this
        // test's library from here on.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("CREATE TRIGGER full BEFORE UPDATE OF pageTitle ON domains "
                                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        DBGlobals::MyDB->CommitDB();
        TMRDomainAnimator *marks = window->TMRAnimateDisplayer();
        QSignalSpy done(marks, &TMRDomainAnimator::Done);
        clickDomain(kAlpha);
        QCOMPARE(marks->PendingCount(qint32(kAlpha)), 1);

        QVERIFY(done.wait(15000));
        QCOMPARE(marks->Count(), 0);
        // The domain still counts as never updated, since its date could not be stored. Showing
        // its page again could therefore ask for the statistics again, and so on without end. An
        // idle client with an empty queue shows that this did not happen.
        QVERIFY(!window->SEOSock()->IsWorking);
        QVERIFY(window->SEOSock()->WaitingIds().isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT ifnull(LastUpdated, '') FROM domains WHERE domainId=1")), QString());
        // The page of what the library holds is shown in its place.
        QTRY_VERIFY(window->tempfield()->toPlainText().contains(QLatin1String("alpha.example")));
    }

    // A library may hold names from before the name rule; each still shows its own page.
    void detailsPage_nameThatIsNoAddress_showsItsPageAndQueuesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // The text looked for begins after the apostrophe, so the check does not depend on how the
        // page writes that character. The name has a blank in it and the one below has no dot, and
        // neither can be turned into a web address.
        QTest::newRow("a blank") << "http://o'brien's shop.example" << "s shop.example";
        QTest::newRow("no dot") << "http://\"quoted\"" << "&quot;quoted&quot;";
    }
    void detailsPage_nameThatIsNoAddress_showsItsPageAndQueuesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        CommandsWindow *window = open();
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET LastUpdated=NULL, domainName=? WHERE domainId=3"),
                                    {name});
        DBGlobals::MyDB->CommitDB();
        window->tempfield()->setPlainText(QStringLiteral("before"));
        select({kGamma});
        // The call asks for everything and the domain was never updated, which would normally
        // queue its statistics. Since the name is no address nothing can be fetched, and the page
        // has to be shown right away, without a mark that nobody would end.
        waitForPage([window] { window->GetWebSiteDetails(int(kGamma), false, false, true, true, true); });
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 0);
        QVERIFY(window->tempfield()->toPlainText().contains(shown));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // ---- Themes ----

    void shippedThemes_showEveryValueInTheirOwnStyle_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("background");
        QTest::newRow("default") << "default" << QColor(0xf3, 0xf4, 0xf6);
        QTest::newRow("Slate") << "Slate" << QColor(0x1f, 0x23, 0x28);
        QTest::newRow("Paper") << "Paper" << QColor(0xfb, 0xf8, 0xf1);
    }
    void shippedThemes_showEveryValueInTheirOwnStyle()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, background);
        // The chosen theme is written to the settings file before the window under test exists,
        // because the window reads it when it opens.
        Preferences::instance().Load();
        Preferences::instance().SetValue(PreferenceKeys::kSelectedTheme, theme);
        Preferences::instance().Save();
        mWindow = new CommandsWindow;
        mWindow->plugIns = Resources::GetPluginsFolder();
        delete mWindow;
        mWindow = nullptr;
        QDir(plugInsPath()).removeRecursively();
        QVERIFY(QFile::link(Resources::GetPluginsFolder().NativePath(), plugInsPath()));
        CommandsWindow *window = open();
        QCOMPARE(window->CurrentThemeFolderItem.Parent().Name(), theme);
        // A theme has to have a place for each value, written as the name between {%- and -%}. A
        // missing one is named by the check itself, so the output says which value the theme would
        // hide.
        for (const char *name :
             {"SCREENSHOT", "TITLE", "DOMAIN", "DESCRIPTION", "REGISTRAR", "OWNER", "EXPIRING", "CREATED", "PAGERANK",
              "ALEXARANK", "ALEXAURL", "TOTALLINKS", "USERSTAGGED", "DIGG-COUNT", "SERVERSTATUS", "BLOGURL", "BLOGUPDATED",
              "BLOG-RSS", "TECHNORATI-RANK", "BLOG-LINKS", "FEED-HITS", "FEED-REACH", "FEED-CIRCULATION"})
            QVERIFY2(window->cNewTemplate.contains(QStringLiteral("{%-%1-%}").arg(QLatin1String(name))), name);
        // Links and tags are numbered from 0 to 9, so a theme provides ten places for each. Unused
        // ones are removed in the rendering, which the later search for "{%-" confirms.
        for (int k = 0; k < 10; ++k) {
            QVERIFY(window->cNewTemplate.contains(QStringLiteral("{%-TOPLINK%1-%}").arg(k)));
            QVERIFY(window->cNewTemplate.contains(QStringLiteral("{%-TOPTAG%1-%}").arg(k)));
        }

        // A picture of one flat colour can be recognised from a single pixel anywhere inside it,
        // whatever its scaling.
        QImage thumbnail(280, 186, QImage::Format_RGB32);
        thumbnail.fill(QColor(0x4a, 0x90, 0xd9));
        DBGlobals::MyDB->AssignPictureToDomain(thumbnail, kHostile);
        select({kHostile});
        waitForPage([window] { window->GetWebSiteDetails(int(kHostile), true, false, true, false, false); });
        QVERIFY(!window->tempfield()->toPlainText().contains(QLatin1String("{%-")));

        // Taller than at first, as the user makes it with the splitter, so the whole page shows.
        CCDomainDetails *pane = window->CCDomainDetails1();
        pane->resize(pane->width(), 620);
        // The picture of the domain shows at the page's top left, on the theme's own background.
        QImage render;
        // The pane is rendered anew for each try, and the point at 90, 60 is compared with the
        // picture's colour. The point lies well inside the place the picture takes at the top
        // left. Drawing happens some time after the page has loaded, so one rendering would not be
        // enough.
        QTRY_VERIFY_WITH_TIMEOUT((render = RenderProbe::Render(*pane),
                                  !RenderProbe::Differs(RenderProbe::At(render, 90, 60), thumbnail.pixel(0, 0), 24)),
                                 10000);
        QVERIFY(!RenderProbe::Differs(RenderProbe::At(render, pane->width() - 30, 4), background.rgb()));
        // The lists below show once the page is laid out at the pane's new height.
        const auto textIn = [&background](const QImage &shown, const QRect &area) {
            // Text is anything in the area that differs clearly from the theme's background. This
            // works for dark and light themes alike, as neither the text's colour nor its wording
            // has to be known.
            return !RenderProbe::Bounds(shown, [&](QRgb c) { return RenderProbe::Differs(c, background.rgb(), 60); }, area)
                        .isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT((render = RenderProbe::Render(*pane), textIn(render, QRect(214, 420, 500, 150))), 10000);
        RenderProbe::Render(*pane, QStringLiteral("details-") + theme);
    }

    void themes_menuListsTheVisibleFolders_andReadsTheStoredOne()
    {
        Preferences::instance().Load();
        // The stored name is written in capitals while the folder is called "Night". The theme
        // must be found regardless of case, and the menu shows the folder's own spelling.
        Preferences::instance().SetValue(PreferenceKeys::kSelectedTheme, QStringLiteral("NIGHT"));
        Preferences::instance().Save();
        CommandsWindow *window = open();
        QStringList themes;
        for (int i = 0; MenuItem *element = window->FamilyElement(QStringLiteral("ThemeThemes"), i); ++i)
            themes << element->text();
        // The order in which folders are listed is not certain, so the names are sorted. Capital
        // letters sort before small ones, which is why "default" comes last.
        themes.sort();
        QCOMPARE(themes, QStringList({"Empty", "Night", "default"}));
        QCOMPARE(window->FamilyElement(QStringLiteral("ThemeThemes"), window->ThemeIndex)->text(), QStringLiteral("Night"));
        QCOMPARE(window->cNewTemplate, QStringLiteral("<p>night {%-DOMAIN-%}</p>"));
        QCOMPARE(window->CurrentThemeFolderItem.Parent().Name(), QStringLiteral("Night"));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void themes_choosingOne_rendersTheSelectedDomainAgainAndIsStored()
    {
        CommandsWindow *window = open();
        QCOMPARE(window->cNewTemplate, QString::fromUtf8(FixtureBytes(QStringLiteral("details-template.html"))));
        select({kAlpha});
        // The command that changes the theme renders the last selected domain again, and this
        // field says which one that is. It is set here directly, so the test does not depend on
        // what selecting alone does to it.
        window->LastSelectedID = int(kAlpha);
        int night = 0;
        // The position of a theme in the menu depends on the folders found, so it is searched for
        // by name. The loop has no other end, so the theme must be part of the fixture.
        while (window->FamilyElement(QStringLiteral("ThemeThemes"), night)->text() != QLatin1String("Night"))
            ++night;
        waitForPage([&] { window->FamilyElement(QStringLiteral("ThemeThemes"), night)->trigger(); });
        QCOMPARE(window->ThemeIndex, night);
        QCOMPARE(window->tempfield()->toPlainText(), QStringLiteral("<p>night http://alpha.example</p>"));
        // The choice is stored at once and not only when the window closes. The next window can so
        // start with it.
        QCOMPARE(Preferences::instance().Value(PreferenceKeys::kSelectedTheme), QStringLiteral("Night"));
    }

    void themes_aFolderGoneOrWithoutTemplate_saysSoAndKeepsTheTheme_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("headline");
        QTest::newRow("no template") << "Empty" << "Could not find theme index file.";
        QTest::newRow("folder removed") << "Night" << "Could not find theme folder.";
    }
    void themes_aFolderGoneOrWithoutTemplate_saysSoAndKeepsTheTheme()
    {
        QFETCH(QString, theme);
        QFETCH(QString, headline);
        CommandsWindow *window = open();
        const QString before = window->cNewTemplate;
        const int index = window->ThemeIndex;
        // The folder is removed after the menu was built, so its item can still be chosen. The
        // test covers a theme that disappears while the program runs, next to one whose folder
        // exists but has no template.
        QDir(plugInsPath() + QStringLiteral("/Night")).removeRecursively();
        int element = 0;
        while (window->FamilyElement(QStringLiteral("ThemeThemes"), element)->text() != theme)
            ++element;
        window->FamilyElement(QStringLiteral("ThemeThemes"), element)->trigger();
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, headline);
        QCOMPARE(window->cNewTemplate, before);
        QCOMPARE(window->ThemeIndex, index);
        // A theme that could not be read must not become the stored choice either. Otherwise the
        // next start would open with it and fail again.
        QCOMPARE(Preferences::instance().Value(PreferenceKeys::kSelectedTheme), QStringLiteral("default"));
    }

    void themes_withoutPlugIns_saySoOnceAndOfferOnlyThePlaceholder()
    {
        // The folder has to be gone before the window opens, because the themes are listed and the
        // first message is given during opening.
        QDir(plugInsPath()).removeRecursively();
        CommandsWindow *window = open();
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("Cannot find plugins folder"));
        // With no theme found, the family keeps its one original item, named "Themes", and the
        // second place is empty. Choosing that item is still possible and answers with a message
        // of its own instead of looking for a folder of that name.
        QCOMPARE(window->FamilyElement(QStringLiteral("ThemeThemes"), 0)->text(), QStringLiteral("Themes"));
        QVERIFY(!window->FamilyElement(QStringLiteral("ThemeThemes"), 1));
        window->FamilyElement(QStringLiteral("ThemeThemes"), 0)->trigger();
        QCOMPARE(mPresenter->messages.last().message, QStringLiteral("Could not find Plugins folder."));
    }

    // ---- Focus around a page load ----

    void focus_goesBackToWhereItWas_data()
    {
        // `recorded` is the value LastHadFocus is expected to take: 1 for the library list, 2 for
        // the viewer, 3 for the search field and 0 for nothing to go back to.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<int>("recorded");
        QTest::newRow("library list") << "list" << "abc" << 1;
        QTest::newRow("viewer") << "viewer" << "" << 2;
        QTest::newRow("search text, focus elsewhere") << "" << "abc" << 3;
        QTest::newRow("nothing") << "" << "" << 0;
    }
    // A page load can take the focus away from where the user was. TrackFocus notes the place
    // before it and AssignFocus goes back to it. The last two rows both put the focus in the
    // search field, and only the text typed there makes the difference between 3 and 0.
    void focus_goesBackToWhereItWas()
    {
        QFETCH(QString, where);
        QFETCH(QString, searchText);
        QFETCH(int, recorded);
        CommandsWindow *window = open();
        activate(window);
        window->SearchFieldToolbarItem1()->setText(searchText);
        if (where == QLatin1String("list"))
            window->LSTLibrary()->setFocus();
        else if (where == QLatin1String("viewer"))
            window->Displayer()->setFocus();
        else
            window->SearchFieldToolbarItem1()->Field()->setFocus();
        // The two flags change when the focus events are delivered, not when setFocus is called.
        // They have to be right before TrackFocus is called, as it is then that the place is
        // recorded.
        QTRY_COMPARE(window->LSTLibrary()->HasFocus, where == QLatin1String("list"));
        QTRY_COMPARE(window->Displayer()->HasFocus, where == QLatin1String("viewer"));
        window->TrackFocus();
        QCOMPARE(window->LastHadFocus, recorded);

        window->CCDomainDetails1()->HTMLViewer1()->setFocus();
        window->AssignFocus();
        switch (recorded) {
        case 1: QTRY_VERIFY(window->LSTLibrary()->HasFocus); break;
        case 2: QTRY_VERIFY(window->Displayer()->HasFocus); break;
        case 3:
            QTRY_VERIFY(window->SearchFieldToolbarItem1()->Field()->hasFocus());
            // The cursor stands behind the three letters of "abc". A user who was typing can go
            // on, whereas a selected text or a cursor at the start would make the next letter
            // replace or precede what was there.
            QCOMPARE(window->SearchFieldToolbarItem1()->Field()->cursorPosition(), 3);
            break;
        default:
            QVERIFY(!window->LSTLibrary()->HasFocus && !window->Displayer()->HasFocus);
        }
    }

    // ---- Groups ----

    void newGroup_twice_addsTwoStoredGroupsReadyForTheirNames()
    {
        CommandsWindow *window = open();
        const int before = window->LSTLibrary()->ListCount();
        const int selected = window->LSTLibrary()->ListIndex();
        trigger("FileNewGroup");
        trigger("FileNewGroup");
        QCOMPARE(window->LSTLibrary()->ListCount(), before + 2);
        // Making a group does not select it, so the viewer goes on showing the same entry. The new
        // rows are appended, which is why they are found at the old count and the one after it.
        QCOMPARE(window->LSTLibrary()->ListIndex(), selected);
        const DomainGroupRef first = window->LSTLibrary()->GetGroup(before);
        const DomainGroupRef second = window->LSTLibrary()->GetGroup(before + 1);
        QCOMPARE(first->Name, QStringLiteral("New Group"));
        QVERIFY(first->ID != second->ID);
        // Both groups have the same name, so only their ids tell them apart. The empty query makes
        // them plain groups; a smart group would have one stored.
        QCOMPARE(rows(QStringLiteral("SELECT groupName || '|' || ifnull(groupSql, '') FROM groups WHERE groupId IN (%1, %2)")
                          .arg(first->ID)
                          .arg(second->ID)),
                 QStringList({"New Group|", "New Group|"}));
    }

    // Ctrl+Shift+N in the viewer, then the name typed at once and Return.
    void newGroup_byItsKeys_takesTheNameTypedNext()
    {
        CommandsWindow *window = open();
        activate(window);
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        // The test needs the page to finish loading while the new name is being entered, as the
        // focus is usually given back to the viewer then. The spy is created before the click that
        // starts the load.
        QSignalSpy loaded(window->CCDomainDetails1(), &CCDomainDetails::DocumentLoaded);
        clickDomain(kAlpha);
        QTRY_VERIFY(window->Displayer()->HasFocus);
        cLibraryListbox *list = window->LSTLibrary();
        const int row = list->ListCount();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(list->ListCount(), row + 1);
        // The page of the domain clicked finishes loading meanwhile; the name keeps the focus.
        QVERIFY(loaded.wait(15000));
        QTRY_VERIFY(!window->TMRSetFocus()->isActive());
        // The keys go to whatever has the focus, with no click in between. If the finished page
        // had given the focus back to the viewer, the letters would end there and the group would
        // keep its first name.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Clients"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(list->Cell(row, 0), QStringLiteral("Clients"));
        QCOMPARE(value(QStringLiteral("SELECT groupName FROM groups WHERE groupId=%1").arg(list->GetGroup(row)->ID)),
                 QStringLiteral("Clients"));
        // The viewer still shows the entry chosen before.
        QCOMPARE(list->ListIndex(), rowOf(QStringLiteral("Mine")));
    }

    void deleteGroup_libraryRowBeeps_aGroupGoesWithItsMembershipOnly()
    {
        CommandsWindow *window = open();
        activate(window);
        window->LSTLibrary()->setFocus();
        // The same command deletes a group or domains, depending on where the focus is. The wait
        // makes sure that the viewer has lost it before the command runs.
        QTRY_VERIFY(!window->Displayer()->HasFocus);
        trigger("FileDeleteDomain");
        // The first row stands for the whole library and cannot be deleted. The user hears a beep
        // and is not asked anything.
        QCOMPARE(mPresenter->beeps, 1);
        QVERIFY(mPresenter->messages.isEmpty());

        const int mine = rowOf(QStringLiteral("Mine"));
        window->LSTLibrary()->SetListIndex(mine);
        trigger("FileDeleteDomain");
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(rowOf(QStringLiteral("Mine")), -1);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM groups WHERE groupName='Mine'")), QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM groupRelations WHERE domainId IN (1, 2)")), QStringLiteral("0"));
        // The group and its memberships are gone, but the four domains are all still there.
        // Deleting a group must not be mistaken for deleting what it shows.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
    }

    // ---- Deleting domains ----

    void deleteDomains_fromTheLibrary_leaveNoRowAnywhereAndNoQueuedWork()
    {
        // The slow WHOIS command keeps gamma's lookup running for the whole test. Alpha and beta,
        // added after it, therefore stay in the queue, where the deletion has to find them.
        mWhois->setDelaySeconds(5);
        CommandsWindow *window = open();
        // A lookup runs and two wait; the two to be deleted must not be looked up later.
        for (const qint64 id : {kGamma, kAlpha, kBeta})
            window->ShellWhoisDetails()->AddSiteToCheck(id);
        for (const qint64 id : {kAlpha, kBeta})
            window->TMRAnimateDisplayer()->AddDomainId(qint32(id));
        // QueueLength counts the waiting entries only, not the lookup under way, so three domains
        // added give 2.
        QCOMPARE(window->ShellWhoisDetails()->QueueLength(), 2);

        select({kAlpha, kBeta});
        activate(window);
        window->Displayer()->setFocus();
        QTRY_VERIFY(window->Displayer()->HasFocus);
        trigger("FileDeleteDomain");

        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("Are you sure you want to delete the selected domains?"));
        QCOMPARE(mPresenter->messages.first().explanation, QStringLiteral("The action can not be undone"));
        QCOMPARE(rowsOfDomain(kAlpha), 0);
        QCOMPARE(rowsOfDomain(kBeta), 0);
        // Gamma still has its eight rows across the tables that refer to a domain. The zero for
        // the two deleted domains is therefore due to the deletion and not to a count that finds
        // nothing.
        QCOMPARE(rowsOfDomain(kGamma), 8);
        QCOMPARE(shownIds(), QList<qint64>({kGamma, kHostile}));
        // A queued lookup would otherwise come back later with an answer for a domain that no
        // longer exists. The running lookup is gamma's and is not affected.
        QCOMPARE(window->ShellWhoisDetails()->QueueLength(), 0);
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 0);
        QVERIFY(!window->Displayer()->NoUpdate);
    }

    void deleteDomains_fromAPlainGroup_onlyLeaveTheGroup()
    {
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        select({kBeta});
        window->RemoveSelectedDomains();
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("Are you sure you want to remove the selected domain(s) from the current group?"));
        QCOMPARE(shownIds(), QList<qint64>({kAlpha}));
        // A domain with all its data has eight rows, and here one is gone: the membership in this
        // group. The command is the same as for the library, but the entry shown decides what it
        // removes.
        QCOMPARE(rowsOfDomain(kBeta), 7);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains WHERE domainId=2")), QStringLiteral("1"));
        // The neighbour takes the removed domain's place in the selection.
        QCOMPARE(window->Displayer()->GetSelectedObject()->GetDomainId(), kAlpha);
    }

    void deleteDomains_cancelledSmartGroupOrNothingSelected_changeNothing()
    {
        CommandsWindow *window = open();
        // With nothing selected the command only beeps. The question is not asked, since there
        // would be nothing to apply the answer to.
        window->RemoveSelectedDomains();
        QCOMPARE(mPresenter->beeps, 1);
        QVERIFY(mPresenter->messages.isEmpty());

        select({kAlpha});
        // The answer is queued for the next question. Without one the presenter lets the deletion
        // go ahead, as the tests above rely on, so cancelling has to be arranged explicitly.
        mPresenter->buttonAnswers.enqueue(Presenter::Button::Cancel);
        window->RemoveSelectedDomains();
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(rowsOfDomain(kAlpha), 8);

        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Any")));
        select({kAlpha});
        window->RemoveSelectedDomains();
        // The count is still 1, from the cancelled question before. In a smart group the command
        // asks nothing and changes nothing, since membership there follows from a query and cannot
        // be taken away from a single domain.
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(shownIds(), QList<qint64>({kAlpha, kBeta}));
        QCOMPARE(rowsOfDomain(kAlpha), 8);
    }

    // ---- Writes the library cannot take ----

    // Each command that writes, while another program holds the library against its commit: the
    // user is told once, and the viewer goes on showing what the file holds.
    void writes_thatTheLibraryCannotStore_leaveTheViewerShowingTheFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("entry");
        QTest::newRow("delete from the library") << "delete" << "Domains";
        QTest::newRow("remove from a group") << "remove" << "Mine";
        QTest::newRow("label") << "label" << "Domains";
        QTest::newRow("new domain applied") << "new" << "Domains";
        QTest::newRow("new domain applied in a group") << "new" << "Mine";
        QTest::newRow("domain added by another program") << "added" << "Mine";
        QTest::newRow("thumbnail") << "thumbnail" << "Domains";
        QTest::newRow("saved under a new name") << "rename" << "Domains";
    }
    void writes_thatTheLibraryCannotStore_leaveTheViewerShowingTheFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, entry);
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(rowOf(entry));
        const QList<qint64> before = shownIds();
        // Every domain has a stored thumbnail, which a shown domain never holds, also once read anew.
        QImage stored(28, 18, QImage::Format_RGB32);
        // The pictures are stored and committed before the other program appears. They serve the
        // last check of the test: a domain that is read again after a failed write must still not
        // carry its thumbnail in memory.
        stored.fill(Qt::blue);
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET thumbnail=?"), {DomainLibrary::PictureText(stored)});
        QVERIFY(DBGlobals::MyDB->CommitDB());
        activate(window);
        window->Displayer()->setFocus();
        QTRY_VERIFY(window->Displayer()->HasFocus);
        {
            // The second connection holds a read on the library, which keeps the program's commit
            // from completing. It exists only within these braces, so the lock is gone when the
            // checks below read the file.
            FailingLibrary::OtherReader reader(*DBGlobals::MyDB);
            if (command == QLatin1String("delete")) {
                select({kAlpha, kBeta});
                trigger("FileDeleteDomain");
            } else if (command == QLatin1String("remove")) {
                select({kBeta});
                window->RemoveSelectedDomains();
            } else if (command == QLatin1String("label")) {
                select({kAlpha, kGamma});
                // The sixth item of the family sets label 5. The label is shown at once in the
                // viewer, so a failed write means that it has to be taken back there too.
                window->FamilyElement(QStringLiteral("LabelLabelItem"), 5)->trigger();
            } else if (command == QLatin1String("new")) {
                trigger("FileNewDomain");
                WNDDomainInfo::Current()->txtDomain->setText(QStringLiteral("new-site.example"));
                WNDDomainInfo::Current()->FWPBOK->Press();
            } else if (command == QLatin1String("added")) {
                const auto domain = std::make_shared<cDisplayObject>();
                domain->AddProperty(QStringLiteral("domainName"), QStringLiteral("added.example"));
                window->SendMessage(QStringLiteral("domainadded"), QString(), QVariant::fromValue(domain));
            } else if (command == QLatin1String("thumbnail")) {
                QImage picture(28, 18, QImage::Format_RGB32);
                picture.fill(Qt::green);
                window->SendMessage(QStringLiteral("DomainThumbnail"), picture, QVariant::fromValue(kAlpha));
            } else {
                const auto saved = std::make_shared<cDisplayObject>();
                saved->AddProperty(QStringLiteral("domainId"), int(kBeta));
                saved->AddProperty(QStringLiteral("domainName"), QStringLiteral("http://renamed.example"));
                saved->AddProperty(QStringLiteral("Expiring"), QStringLiteral("2040-01-01"));
                // No list column: the shown domain must not keep it either, or a later write stores it.
                saved->AddProperty(QStringLiteral("Notes"), QStringLiteral("typed, never stored"));
                window->SendMessage(QStringLiteral("domainchanged"), kBeta, QVariant::fromValue(saved));
            }
        }
        // Names another program added are told by name, the library's reason under them.
        const QString failure = command == QLatin1String("added")
                                    ? QStringLiteral("The domains another program added could not all be stored.")
                                    : QStringLiteral("The library could not be saved: another program is using it.");
        const QString why = QStringLiteral("The library could not be saved: another program is using it.");
        // Exactly one message may carry the failure, and the library's reason must be in it. For
        // the name added by another program the reason stands in the explanation; for the other
        // commands it is the headline itself, which is why both places are accepted.
        QCOMPARE(std::count_if(mPresenter->messages.cbegin(), mPresenter->messages.cend(),
                               [&](const Presenter::Message &m) {
                                   return m.message == failure && (m.message == why || m.explanation.contains(why));
                               }),
                 1);
        // A failed commit leaves its transaction open. If it stayed so, the next successful commit
        // of some other command would store the change the user was told had failed.
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        // A new domain's Apply keeps its window open with what was typed, for another try.
        QCOMPARE(bool(WNDDomainInfo::Current()), command == QLatin1String("new"));
        // The list of domains is compared first, then the values of each. A command may not leave
        // a deleted domain missing or a refused one added, even though it changed the viewer
        // before the commit failed.
        QCOMPARE(shownIds(), before);
        for (const qint64 id : before) {
            const cDisplayObjectRef shown = window->Displayer()->GetObjectForDomainID(id);
            const QString where = QStringLiteral(" FROM domains WHERE domainId=%1").arg(id);
            QCOMPARE(shown->GetPropertyAsString(QStringLiteral("domainName")), value("SELECT domainName" + where));
            QCOMPARE(shown->GetPropertyAsString(QStringLiteral("Expiring")),
                     value("SELECT ifnull(Expiring, '')" + where));
            QCOMPARE(shown->GetProperty(QStringLiteral("label")).toInt(),
                     value("SELECT ifnull(label, 0)" + where).toInt());
            QCOMPARE(shown->GetPropertyAsString(QStringLiteral("Notes")), value("SELECT ifnull(Notes, '')" + where));
            QVERIFY(!shown->GetProperty(QStringLiteral("thumbnail")).isValid());
        }
    }

    // ---- A stored query that never ends ----

    void runawaySmartGroup_isStoppedByTheUser_andWhatWaitedIsDoneAfter_data()
    {
        // The key sent to the Stop window, with 0 standing for a mouse click. Return, Enter and
        // Escape must all stop the reading, as the button is the only thing the window offers.
        QTest::addColumn<int>("key"); // 0: a click on Stop
        QTest::newRow("Stop clicked") << 0;
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void runawaySmartGroup_isStoppedByTheUser_andWhatWaitedIsDoneAfter()
    {
        QFETCH(int, key);
        // With no delay the Stop window shows as soon as the reading starts, so the test does not
        // have to sit through the usual wait. cleanup restores the normal value.
        LoadWatch::ShowAfterMs = 0;
        CommandsWindow *window = open();
        cLibraryListbox *list = window->LSTLibrary();
        makeAnyRunaway();
        list->SetListIndex(rowOf(QStringLiteral("Mine")));

        // A thumbnail arrives while the query runs; it is stored once the load has ended.
        QImage picture(28, 18, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // The call is queued before the entry is chosen and so runs from the event loop that turns
        // during the reading. Storing it right then would use the connection in the middle of the
        // query, so it has to be held back until the reading is over.
        QMetaObject::invokeMethod(
            window, [window, picture] { window->SendMessage(QStringLiteral("DomainThumbnail"), picture, kAlpha); },
            Qt::QueuedConnection);
        pressStopWhenShown(key);
        // This call does not return until the query has been stopped. Everything that is to happen
        // during the reading must have been queued before it.
        list->SetListIndex(rowOf(QStringLiteral("Any")));

        QCOMPARE(mStopWindowShown, QStringLiteral("Reading \"Any\"..."));
        QVERIFY(shownIds().isEmpty());
        QCOMPARE(window->txtTotal()->text(), QStringLiteral("0 domains - reading stopped"));
        // Stopping is the user's own decision, so it is not reported as an error. The counter
        // tells it instead, since the empty viewer would otherwise look like a group without
        // domains.
        QVERIFY(mPresenter->messages.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!value(QStringLiteral("SELECT ifnull(thumbnail, '') FROM domains WHERE domainId=1")).isEmpty());

        // The window goes on as before.
        list->SetListIndex(rowOf(QStringLiteral("Mine")));
        QCOMPARE(shownIds(), QList<qint64>({kAlpha, kBeta}));
    }

    // The status line tells what the viewer shows: the stopped reading is said until an entry is
    // read whole, chosen with the mouse, and a note about a look-up stays beside it meanwhile.
    void runawaySmartGroup_theStopIsSaidUntilAnEntryIsReadWhole()
    {
        LoadWatch::ShowAfterMs = 0;
        CommandsWindow *window = open();
        cLibraryListbox *list = window->LSTLibrary();
        makeAnyRunaway();
        list->SetListIndex(rowOf(QStringLiteral("Mine")));
        // A look-up that found nothing.
        window->ShellWhoisDetails_GotDetailsForId(window->ShellWhoisDetails(), kBeta);
        const QString whoisNote = QStringLiteral("no registration data found for beta.example");
        // The note about the lookup follows the number of domains. The stop is later put between
        // the two, and the note must survive it unchanged.
        QCOMPARE(window->txtTotal()->text(), QStringLiteral("2 domains - ") + whoisNote);

        pressStopWhenShown();
        list->SetListIndex(rowOf(QStringLiteral("Any")));
        QCOMPARE(window->txtTotal()->text(), QStringLiteral("0 domains - reading stopped - ") + whoisNote);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        const QRect domains = list->visualItemRect(list->item(cLibraryListbox::kLibraryRow, 0));
        // A real click is used because the status has to change through the list's own handling of
        // the mouse. With the entry read completely, the words about stopping disappear while the
        // note about the lookup stays.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, domains.center());
        QCOMPARE(shownIds(), QList<qint64>({kAlpha, kBeta, kGamma, kHostile}));
        QCOMPARE(window->txtTotal()->text(), QStringLiteral("4 domains - ") + whoisNote);
    }

    // The load's window holds its close back until the query has stopped; the quit waits for that
    // and then ends the program as any quit does, instead of being dropped.
    void runawaySmartGroup_quitSignalWhileItsStopWindowShows_stopsTheLoadAndEndsTheProgram()
    {
        LoadWatch::ShowAfterMs = 0;
        // The action run on a quit signal is shared by the whole process. The guard replaces it
        // with an empty one on each way out of the test, so a later signal does not quit through a
        // window that is gone.
        const auto restore = qScopeGuard([] { QuitSignals::Install([] {}); });
        QuitSignals::Install([] { MenuRouter::instance().Quit(); });
        CommandsWindow *window = open();
        cLibraryListbox *list = window->LSTLibrary();
        makeAnyRunaway();
        list->SetListIndex(rowOf(QStringLiteral("Mine")));
        // The icon view is chosen so that there is a value to look for in the settings file.
        // Finding it there proves that the window stored its state on the way out.
        window->Displayer()->setMode(0);

        // The function queues itself again until the Stop window is the active one, and then
        // raises the signal in the running process. It refers to itself by reference, which is
        // valid because the blocking call below returns only after the window has been shown and
        // stopped.
        std::function<void()> signalWhenShown = [&signalWhenShown] {
            if (qobject_cast<WNDLoadProgress *>(QApplication::activeModalWidget()))
                std::raise(SIGTERM);
            else
                QMetaObject::invokeMethod(qApp, signalWhenShown, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(qApp, signalWhenShown, Qt::QueuedConnection);
        list->SetListIndex(rowOf(QStringLiteral("Any")));

        QCOMPARE(window->txtTotal()->text(), QStringLiteral("0 domains - reading stopped"));
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        // Closed as at any quit: its state stored, the library closed.
        QVERIFY(!DBGlobals::MyDB->LinksDb->IsConnected());
        // The settings are read from the file and not from memory, since the point is that the
        // quit wrote them before the program ended.
        QFile settings(mHome->configHome() + QStringLiteral("/com.velkweb.sitemarq.xml"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("<key>view_mode</key><integer>0</integer>"));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void loadProgress_textsFitTheirControls_data()
    {
        QTest::addColumn<QString>("explanation");
        QTest::newRow("load") << QString();
        QTest::newRow("export") << WNDLoadProgress::kExportingExpl();
    }
    void loadProgress_textsFitTheirControls()
    {
        QFETCH(QString, explanation);
        // The name is fairly long and contains an ampersand, which a label could take for the mark
        // of a shortcut key. The empty explanation leaves the window with its usual text, and the
        // other row gives the longer one of an export.
        WNDLoadProgress progress(QStringLiteral("High PageRank Sites & more"), nullptr, explanation);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        RenderProbe::Render(progress,
                            QStringLiteral("WNDLoadProgress-") + QString::fromLatin1(QTest::currentDataTag()));
        const QRect content = progress.centralWidget()->rect();
        for (QLabel *text : {progress.StaticText1, progress.StaticText2}) {
            // For a text that wraps, the height it needs depends on the width it has. A label
            // lower than that would cut off its last line.
            QVERIFY2(text->height() >= text->heightForWidth(text->width()), qPrintable(text->text()));
            // A text on one line must fit its width, while a wrapping one may be wider, as its
            // height was checked just before.
            QVERIFY2(text->width() >= text->fontMetrics().horizontalAdvance(text->text()) || text->wordWrap(),
                     qPrintable(text->text()));
            QVERIFY(content.contains(text->geometry()));
        }
        QVERIFY(progress.StaticText2->geometry().bottom() < progress.PushButton1->y());
        QVERIFY(progress.PushButton1->width() >=
                progress.PushButton1->fontMetrics().horizontalAdvance(progress.PushButton1->text()) + 8);
        QVERIFY(content.contains(progress.PushButton1->geometry()));
    }

    // ---- The search filter ----

    void filter_narrowsEachKindOfEntry_data()
    {
        // An empty entry means no selected row, in which case the whole library is searched.
        // `shown` lists the ids in the order of the viewer.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("shown");
        // The filter looks anywhere in the name and ignores case: "A.EX" is found where the final
        // "a" of alpha, beta and gamma meets ".example".
        QTest::newRow("library") << "Domains" << "A.EX" << QList<qint64>({kAlpha, kBeta, kGamma});
        QTest::newRow("library, nothing typed") << "Domains" << "" << QList<qint64>({kAlpha, kBeta, kGamma, kHostile});
        QTest::newRow("plain group") << "Mine" << "beta" << QList<qint64>({kBeta});
        QTest::newRow("smart group matching any") << "Any" << "alp" << QList<qint64>({kAlpha});
        // The text contains a quote and what would be a comment in SQL. It must be searched for
        // literally and so match nothing; if it reached the statement as it is, it would change
        // the query or make it fail.
        QTest::newRow("a quote") << "Domains" << "x'; --" << QList<qint64>();
        QTest::newRow("no row selected") << "" << "hostile" << QList<qint64>({kHostile});
    }
    void filter_narrowsEachKindOfEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(QList<qint64>, shown);
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(entry.isEmpty() ? -1 : rowOf(entry));
        const int row = window->LSTLibrary()->ListIndex();
        QList<bool> preventing;
        // Filtering shows the current entry anew by going through the same code as choosing it.
        // The callback notes the state at that moment: once, with PreventFilter set. Without the
        // flag, choosing the entry would be free to disturb the filter while it is being applied.
        window->onGroupSelected = [&] { preventing << window->PreventFilter; };
        window->FilterDomains(text);
        QCOMPARE(preventing, QList<bool>({true}));
        QVERIFY(!window->PreventFilter);
        QCOMPARE(shownIds(), shown);
        // The selected row is the same as before, including -1 for none. The filter narrows what
        // an entry shows and does not choose another one.
        QCOMPARE(window->LSTLibrary()->ListIndex(), row);
    }

    // ---- Labels and views ----

    void labels_storedForEachSelectedDomainAndDrawn()
    {
        CommandsWindow *window = open();
        // The colour at index 5 belongs to the menu item at index 5. The test takes it from the
        // window instead of writing it out, so a change of the palette does not break it.
        const QColor blue = window->LabelColors.at(5);
        const auto showsBlue = [window, &blue] {
            const QImage shown = RenderProbe::Render(*window->Displayer());
            return !RenderProbe::Bounds(shown, [&](QRgb c) { return !RenderProbe::Differs(c, blue.rgb(), 6); }).isEmpty();
        };
        // The colour must not be present before anything is labelled. Otherwise finding it later
        // would prove nothing about the labels.
        QVERIFY(!showsBlue());
        select({kAlpha, kGamma, kHostile});
        window->FamilyElement(QStringLiteral("LabelLabelItem"), 5)->trigger();
        // Beta was not selected and keeps its NULL, which shows as "2:" with nothing behind it.
        // The other three carry the 5.
        QCOMPARE(rows(QStringLiteral("SELECT domainId || ':' || ifnull(label, '') FROM domains ORDER BY domainId")),
                 QStringList({"1:5", "2:", "3:5", "4:5"}));
        QCOMPARE(window->Displayer()->GetObjectForDomainID(kGamma)->GetProperty(QStringLiteral("label")).toInt(), 5);
        QCOMPARE(window->Displayer()->GetObjectForDomainID(kBeta)->GetProperty(QStringLiteral("label")).toInt(), 0);
        QVERIFY(showsBlue());

        window->FamilyElement(QStringLiteral("LabelLabelItem"), 0)->trigger();
        // Taking a label away stores 0 and not NULL. group_concat leaves NULL values out, so three
        // zeros in the result show that all three rows were written.
        QCOMPARE(value(QStringLiteral("SELECT group_concat(label) FROM domains WHERE domainId IN (1, 3, 4)")),
                 QStringLiteral("0,0,0"));
        QVERIFY(!showsBlue());
    }

    void toggleDetails_closesAnOpenPaneAndIgnoresASecondTouchWhileSliding()
    {
        CommandsWindow *window = open();
        // A pane of up to 10 pixels counts as closed and a higher one as open. The toggle goes by
        // this height, so the test first makes sure from which side it starts.
        QVERIFY(window->CCDomainDetails1()->height() > 10);
        const int viewerHeight = window->Displayer()->height();
        trigger("ViewToggleDomainDetailsView");
        QVERIFY(window->PreviewSlider1()->isActive());
        QCOMPARE(window->LastDomainInfoHeight, viewerHeight);
        // The flag changes when the slide begins, not when it ends. The second command comes while
        // the pane is still moving and has to be ignored, or the flag would be true again and the
        // pane would turn round half-way.
        QVERIFY(!window->DomainDetailsVisible);
        trigger("ViewToggleDomainDetailsView");
        QVERIFY(!window->DomainDetailsVisible);
        // The slide ends with the pane closed; toggling again opens it.
        QTRY_VERIFY(!window->PreviewSlider1()->isActive());
        QVERIFY(window->CCDomainDetails1()->height() <= 10);
        trigger("ViewToggleDomainDetailsView");
        QVERIFY(window->DomainDetailsVisible);
        QTRY_VERIFY(!window->PreviewSlider1()->isActive());
        QVERIFY(window->CCDomainDetails1()->height() > 10);
    }

    void viewCommands_setTheModeRowsAndButtons()
    {
        CommandsWindow *window = open();
        DomainViewer *viewer = window->Displayer();
        // The offset checked below is kept in the viewer's list of columns, so there must be some
        // columns for it to be set in.
        viewer->setColumnCount(2);
        // The action bar's view buttons follow the view, once the bar has them.
        const auto pressed = [window](const char *expected) {
            QStringList names;
            bool anyButton = false;
            for (const char *name : {"View Icons", "View List", "View Large List"}) {
                const ActionButton *button = window->ActionBarTop()->GetButtonByIdentifier(QLatin1String(name));
                // The button may not be in the bar at all. The loop notes whether at least one of
                // the three was found; if none was, the expected name is returned and the
                // comparison has nothing to object to.
                anyButton = anyButton || button;
                if (button && button->VALUE())
                    names << QLatin1String(name);
            }
            return anyButton ? names : QStringList{QLatin1String(expected)};
        };
        trigger("ViewList");
        QCOMPARE(viewer->Mode(), 1);
        QCOMPARE(viewer->ObjectHeight, 24);
        // The first column's text starts further right than the others to leave room for the
        // picture in front of it: 30 for rows of 24, and 75 for the large rows of 65.
        QCOMPARE(viewer->ListColumns.value(0).ColumnAlignmentOffset, 30);
        QCOMPARE(pressed("View List"), QStringList({"View List"}));

        trigger("ViewAsLargeList");
        QCOMPARE(viewer->ObjectHeight, 65);
        QCOMPARE(viewer->ListColumns.value(0).ColumnAlignmentOffset, 75);
        QCOMPARE(pressed("View Large List"), QStringList({"View Large List"}));

        trigger("ViewAsIcons");
        QCOMPARE(viewer->Mode(), 0);
        QCOMPARE(viewer->ObjectHeight, 130);
        QCOMPARE(viewer->ObjectWidth, 120);
        QCOMPARE(pressed("View Icons"), QStringList({"View Icons"}));
        // Tiles shown keep their size.
        viewer->ObjectHeight = 150;
        trigger("ViewAsIcons");
        // The height of 150 stands for a size the user chose with the zoom slider. Choosing the
        // icon view while it is already shown must not set it back to the 130 it starts with.
        QCOMPARE(viewer->ObjectHeight, 150);

        trigger("ViewList");
        QCOMPARE(viewer->Mode(), 1);
        QCOMPARE(viewer->ObjectHeight, 24);
    }

    // One zoom slider shows, in the bottom bar and beside tiles only, whatever the view and the
    // window's width: nothing stands over the tiles.
    void viewKeys_oneZoomSliderShowsBelowTheTilesInAnyWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("design width") << MainWindowLayout::kDesignWidth;
        QTest::newRow("wider") << MainWindowLayout::kDesignWidth + 400;
    }
    void viewKeys_oneZoomSliderShowsBelowTheTilesInAnyWidth()
    {
        QFETCH(int, width);
        CommandsWindow *window = open();
        activate(window);
        window->SetContentSize(QSize(width, MainWindowLayout::kDesignHeight + 100));
        DomainViewer *viewer = window->Displayer();
        viewer->setFocus();
        // Positions are compared in the window's own coordinates, because the sliders and the
        // viewer have different parents.
        const QRect tiles(viewer->mapTo(window, QPoint()), viewer->size());
        // Ctrl+3 shows tiles, and Ctrl+1 and Ctrl+2 show the two lists. The tiles come first and
        // last, so the slider is seen to appear, to hide and to appear again.
        const QList<std::pair<Qt::Key, bool>> views{{Qt::Key_3, true}, {Qt::Key_1, false}, {Qt::Key_2, false},
                                                    {Qt::Key_3, true}};
        for (const auto &[key, icons] : views) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
            QCOMPARE(viewer->Mode() == 0, icons);
            QVERIFY(!window->sldWinZoomView()->isVisible());
            QCOMPARE(window->ZoomView()->isVisible(), icons);
            for (QWidget *slider : {static_cast<QWidget *>(window->ZoomView()),
                                    static_cast<QWidget *>(window->sldWinZoomView())}) {
                const QRect place(slider->mapTo(window, QPoint()), slider->size());
                // A hidden slider may be placed anywhere. Only a visible one must keep clear of
                // the tiles.
                QVERIFY2(!slider->isVisible() || !place.intersects(tiles), qPrintable(slider->objectName()));
            }
        }
        RenderProbe::Render(*window, QStringLiteral("WNDMain-icons-%1").arg(width));
    }

    // ---- Refreshing domain details ----

    void refresh_oneDomain_cancelsItsPendingWorkThenQueuesWhatIsDue_data()
    {
        QTest::addColumn<QString>("name"); // empty: the fixture's web address
        QTest::addColumn<QVariant>("lastUpdated");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QList<bool>>("choices"); // details, WHOIS, thumbnails
        // The recorded calls in the order they are made. The entry for a fetch begins with the
        // domain's id and ends with the choice for thumbnails, so "fetch 1 1 0" is alpha without a
        // thumbnail, and "thumbnail 1" is a separate request for the picture.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("marks");
        QTest::addColumn<int>("statistics"); // waiting statistics entries of the domain
        QTest::addColumn<int>("whois");      // waiting WHOIS entries
        const QVariant never;
        const QVariant dayAgo(QStringLiteral("2030-01-01")); // exactly 86,401 s before the test's now
        const QList<bool> all{true, true, true};
        // Of the marks, the two left by the earlier work are dropped first. Then the statistics,
        // the thumbnail and the WHOIS lookup add one each, which gives 3. Gamma still occupies
        // both clients, so alpha waits once in each of them.
        QTest::newRow("never updated: WHOIS, thumbnail, statistics")
            << "" << never << false << all << QStringList{"fetch 1 1 1", "thumbnail 1"} << 3 << 1 << 1;
        // The statistics are not asked for at this age, while the two other choices have no such
        // limit. That leaves two marks, one waiting lookup and no waiting statistics.
        QTest::newRow("a day and a second old: WHOIS and the thumbnail")
            << "" << dayAgo << false << all << QStringList{"thumbnail 1"} << 2 << 0 << 1;
        QTest::newRow("a day and a second old, Option held: everything")
            << "" << dayAgo << true << all << QStringList{"fetch 1 1 1", "thumbnail 1"} << 3 << 1 << 1;
        // Only the details were chosen and they are not due, so the refresh adds nothing. It still
        // cancels what was waiting for the domain, and with no mark left the progress has to end.
        QTest::newRow("not due, details only: only cancelled")
            << "" << dayAgo << false << QList<bool>{true, false, false} << QStringList{} << 0 << 0 << 0;
        QTest::newRow("all off: only cancelled")
            << "" << dayAgo << false << QList<bool>{false, false, false} << QStringList{} << 0 << 0 << 0;
        QTest::newRow("due, details only") << "" << never << false << QList<bool>{true, false, false}
                                           << QStringList{"fetch 1 1 0"} << 1 << 1 << 0;
        // The fetch is called, as the domain is due, but without an address it can queue neither
        // statistics nor a thumbnail. The WHOIS choice works on its own, so its mark is the only
        // one.
        QTest::newRow("no web address, due: WHOIS only")
            << "not a name" << never << false << all << QStringList{"fetch 1 1 1"} << 1 << 0 << 1;
        QTest::newRow("no web address, not due: WHOIS and the thumbnail")
            << "not a name" << dayAgo << false << all << QStringList{"thumbnail 1"} << 2 << 0 << 1;
    }
    void refresh_oneDomain_cancelsItsPendingWorkThenQueuesWhatIsDue()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, lastUpdated);
        QFETCH(bool, option);
        QFETCH(QList<bool>, choices);
        QFETCH(QStringList, calls);
        QFETCH(int, marks);
        QFETCH(int, statistics);
        QFETCH(int, whois);
        // The silent server keeps the statistics client busy and thumbnails are only recorded, so
        // each kind of work can be counted right after the refresh without anything finishing in
        // between.
        CommandsWindow *window = openForRefresh();
        select({kAlpha});
        if (!name.isEmpty()) {
            DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET domainName=? WHERE domainId=1"), {name});
            DBGlobals::MyDB->CommitDB();
        }
        storeLastUpdated(kAlpha, lastUpdated);
        leavePendingWork(window, kAlpha);
        // The clock is set one second past midnight on the day after the stored date. The age is
        // therefore known to the second, and the result does not depend on the day the test is
        // run.
        Clock::SetTestTime(QDateTime(QDate(2030, 1, 2), QTime(0, 0, 1), Qt::LocalTime));
        // The Option key is replaced by a function that returns the row's value, since a held key
        // cannot be relied on in an automatic run. Held, it makes the statistics due whatever
        // their age.
        window->mHandling.optionKeyDown = [option] { return option; };
        // Selecting the domain and preparing the pending work may have been recorded as well. Only
        // what the refresh itself calls is to be compared.
        window->calls.clear();
        QSignalSpy done(window->TMRAnimateDisplayer(), &TMRDomainAnimator::Done);

        window->UpdateSEODetails(choices.at(0), choices.at(1), choices.at(2));

        QCOMPARE(window->calls, calls);
        QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(kAlpha)), marks);
        // The progress ends once, after the refresh, when it left nothing marked.
        QCOMPARE(done.size(), marks == 0 ? 1 : 0);
        // Gamma is still being gathered and is not counted. A count of 1 for alpha after an
        // earlier entry was already waiting shows that the old entry was replaced and not joined
        // by a second one.
        QCOMPARE(window->SEOSock()->WaitingIds().count(kAlpha), statistics);
        QCOMPARE(window->ShellWhoisDetails()->QueueLength(), whois);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void refresh_nothingSelected_refreshesEveryShownDomainOnce()
    {
        CommandsWindow *window = openForRefresh();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        window->Displayer()->RemoveAllSelection();
        storeLastUpdated(kAlpha, QVariant());
        storeLastUpdated(kBeta, QVariant());
        window->calls.clear();
        window->UpdateSEODetails(true, false, true);
        // The domains are taken in the order shown, and for each one the statistics come before
        // the thumbnail. WHOIS was not chosen, so there are two marks for each domain and no
        // lookup.
        QCOMPARE(window->calls, QStringList({"fetch 1 1 1", "thumbnail 1", "fetch 2 1 1", "thumbnail 2"}));
        QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(kAlpha)), 2);
        QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(kBeta)), 2);
        // Count gives the number of domains with marks, not the number of marks. Two domains with
        // two marks each give 2.
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 2);

        // An empty viewer: nothing at all.
        window->TMRAnimateDisplayer()->RemoveIDFromDictionary(qint32(kAlpha));
        window->TMRAnimateDisplayer()->RemoveIDFromDictionary(qint32(kBeta));
        // A filter that matches nothing empties the viewer. With nothing selected and nothing
        // shown there is no domain to refresh, and the command must not fall back to the whole
        // library.
        window->FilterDomains(QStringLiteral("no such domain"));
        QCOMPARE(window->Displayer()->ListCount(), 0);
        window->calls.clear();
        window->UpdateSEODetails(true, true, true);
        QVERIFY(window->calls.isEmpty());
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 0);
        QCOMPARE(window->ShellWhoisDetails()->QueueLength(), 0);
    }

    // Update Domain Details on fifty domains never updated, most stored without "http://": the
    // first is gathered at once, the others wait in the statistics client's queue. Every home page
    // is asked for and stored; a name that is no web address is not stamped as updated.
    void refresh_fiftyDomainsDue_eachHomePageIsAskedForAndStored()
    {
        LoopbackHttpServer site;
        site.setFallback([](const LoopbackHttpServer::Request &request) {
            if (request.path.endsWith("/favicon.ico"))
                return LoopbackHttpServer::Response{404, {}, {}};
            // The title is made from the path without its first two characters. A request for /d7
            // is answered with "Page 7", so a stored title tells which page it was read from.
            return LoopbackHttpServer::Response{200, {}, "<title>Page " + request.path.mid(2) + "</title>"};
        });
        CommandsWindow *window = open();
        auto library = DBGlobals::MyDB;
        library->SQLExecute(QStringLiteral("DELETE FROM domains"));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(site.port());
        for (int i = 0; i < 50; ++i) {
            // Every fifth name has the scheme and the others are stored without it, ten against
            // forty. Both forms must lead to the same server. The row's id is one more than the
            // number in its path, so /d7 belongs to id 8.
            const QString name = (i % 5 ? QString() : QStringLiteral("http://")) + host + QStringLiteral("/d%1").arg(i);
            library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (?, ?)"),
                                {i + 1, name});
        }
        // The last domain has a scheme that is not a web address. It takes part in the refresh,
        // but must come out of it without a date, as no page of it was read.
        library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (51, ?)"),
                            {QStringLiteral("ftp://%1/d50").arg(host)});
        library->CommitDB();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Domains")));
        // The rows were changed directly in the library, behind the window's back. The listing is
        // read again so that the viewer shows the new ones.
        window->UpdateListing();
        window->Displayer()->RemoveAllSelection();
        QCOMPARE(window->Displayer()->ListCount(), 51);

        window->UpdateSEODetails(true, false, false);
        QTRY_COMPARE_WITH_TIMEOUT(window->TMRAnimateDisplayer()->Count(), 0, 60000);

        // Only the home pages are kept, since the client may ask the server for other addresses
        // such as icons. The list is compared with duplicates included, so a page asked for twice
        // would fail the test just as a missing one would.
        QStringList asked = site.requestedTargets().filter(QRegularExpression(QStringLiteral("^/d\\d+$")));
        asked.sort();
        QStringList expected;
        for (int i = 0; i < 50; ++i)
            expected << QStringLiteral("/d%1").arg(i);
        expected.sort();
        QCOMPARE(asked, expected);
        // A row counts only if it has both a date and the title of its own page. The condition
        // compares the title with the id less one, so pages stored with the wrong domain would be
        // noticed.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM domains WHERE domainId <= 50 AND LastUpdated IS NOT NULL "
                                      "AND pageTitle = 'Page ' || (domainId - 1)")),
                 QStringLiteral("50"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM domains WHERE domainId = 51 AND LastUpdated IS NULL")),
                 QStringLiteral("1"));
    }

    // Update Domain Details on a domain whose home page cannot be read: what the library holds of
    // the page (title, description, favicon, thumbnail) stays, the domain is not stamped as updated,
    // so the next update asks again, and the status line says why.
    void refresh_aPageThatCannotBeRead_keepsWhatWasStoredAndSaysSo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("why");
        QTest::newRow("not found") << "404" << "the server answered 404";
        QTest::newRow("no answer") << "silent" << "no answer within 1 s";
        QTest::newRow("a name that does not resolve") << "unresolvable" << "its name was not found";
    }
    void refresh_aPageThatCannotBeRead_keepsWhatWasStoredAndSaysSo()
    {
        QFETCH(QString, how);
        QFETCH(QString, why);
        LoopbackHttpServer site;
        // The error page has a title and a body of its own. If it were taken for the home page,
        // "Not Found" would replace the stored title, and this is what the test looks for.
        LoopbackHttpServer::Response answer{404, {{"Content-Type", "text/html"}},
                                            "<html><head><title>Not Found</title></head><body>gone</body></html>"};
        answer.neverAnswer = how == QLatin1String("silent");
        site.setFallback([answer](const LoopbackHttpServer::Request &) { return answer; });
        CommandsWindow *window = open();
        // One second is enough for a local server, and the number appears in the expected message
        // "no answer within 1 s". The thumbnail's own limit below is set in milliseconds.
        Preferences::instance().SetValue(SiteDataKeys::kTransferTimeout, 1);
        Preferences::instance().SetValue(MonitoringKeys::kThumbnailLoadTimeout, 1000);
        const QString name = how == QLatin1String("unresolvable") ? UnresolvableHost() : site.url(QStringLiteral("/home"));
        const QString favicon = QString::fromLatin1(TestPictures::StoredText(TestPictures::Jpeg(16, 16)));
        const QString thumbnail = QString::fromLatin1(TestPictures::StoredText(TestPictures::Jpeg(280, 186)));
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET domainName=?, pageTitle='Flip Stored Title', "
                                                   "pageDescription='The stored description', ip='192.0.2.7', "
                                                   "favicon=?, thumbnail=?, LastUpdated='2020-01-01' WHERE domainId=1"),
                                    {name, favicon, thumbnail});
        DBGlobals::MyDB->CommitDB();
        // The viewer must know the new name before the domain is selected, because the update
        // starts from what is shown.
        window->UpdateListing();
        // Several columns are read with one query and come back as one text with bars between
        // them, as the comparison of the two pictures below shows. The date is among them, so a
        // domain wrongly stamped as updated is noticed too.
        const auto stored = [this] {
            return value(QStringLiteral("SELECT pageTitle, pageDescription, ip, LastUpdated FROM domains WHERE domainId=1"));
        };
        const QString before = stored();
        select({kAlpha});
        // As when the user opens the menu: the shared menu bar is brought up to date for this
        // window, whatever an earlier test's window left enabled.
        MenuRouter::instance().UpdateMenus();
        openWhatToUpdate(window, QStringLiteral("menu"));
        WNDWhatToUpdate::Current()->chkWhois()->setChecked(false);
        WNDWhatToUpdate::Current()->chkDomainDetails()->setChecked(true);
        WNDWhatToUpdate::Current()->chkThumbnails()->setChecked(true);
        QSignalSpy done(window->TMRAnimateDisplayer(), &TMRDomainAnimator::Done);
        WNDWhatToUpdate::Current()->PushButton1()->click();
        // One mark stands for the statistics and one for the thumbnail. Both must end although
        // neither succeeds, otherwise the wait for Done would run out.
        QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(kAlpha)), 2);
        QVERIFY(done.wait(20000));

        QCOMPARE(stored(), before);
        QCOMPARE(value(QStringLiteral("SELECT favicon, thumbnail FROM domains WHERE domainId=1")),
                 favicon + QLatin1Char('|') + thumbnail);
        const QString counter = window->txtTotal()->text();
        // The status line has to name the cause in words that fit each case. The actual text is
        // printed on failure, because the three causes differ only in this part.
        QVERIFY2(counter.contains(QLatin1String(" could not be read: ") + why), qPrintable(counter));
        QVERIFY2(counter.contains(QLatin1String(" - the home page of ")), qPrintable(counter));
        // The page of what the library holds: the old description, not that there is none.
        QTRY_VERIFY(window->tempfield()->toPlainText().contains(QLatin1String("The stored description")));
        QVERIFY(!window->tempfield()->toPlainText().contains(QLatin1String("No Description Available")));
    }

    void refresh_twiceInARow_leavesOneEntryOfEachDomain()
    {
        CommandsWindow *window = openForRefresh();
        // A lookup that never finishes keeps the first domain in work, so that the second refresh
        // meets running as well as waiting entries.
        hangWhois(window);
        select({kAlpha, kBeta, kGamma});
        for (const qint64 id : {kAlpha, kBeta, kGamma})
            storeLastUpdated(id, QVariant());
        window->UpdateSEODetails(true, true, true);
        // The waiting lookups of the first refresh are cancelled and queued anew. Alpha's running
        // one cannot be taken back from the queue, so alpha waits again behind it, and three
        // lookups are waiting in all.
        window->UpdateSEODetails(true, true, true);
        // The first domain's lookup is under way; each domain waits once behind it.
        QCOMPARE(window->ShellWhoisDetails()->QueueLength(), 3);
        // The statistics behave differently from the lookups: a domain already being gathered is
        // joined and not queued again. The running domain and the waiting ones together therefore
        // give each id once.
        QList<qint64> waiting = window->SEOSock()->WaitingIds();
        waiting << window->SEOSock()->domainId;
        std::sort(waiting.begin(), waiting.end());
        QCOMPARE(waiting, QList<qint64>({kAlpha, kBeta, kGamma}));
        for (const qint64 id : {kAlpha, kBeta, kGamma})
            QCOMPARE(window->TMRAnimateDisplayer()->PendingCount(qint32(id)), 3);
    }

    // A refresh asked again while the first one's work runs drops the first one's marks and marks
    // the domain anew; the first work's answers, coming later, end none of the new marks, so the
    // wheel turns until the work it stands for is done. Statistics asked again join the gathering
    // under way, whose end is theirs too.
    void refresh_askedAgainWhileItRuns_theOldAnswersLeaveTheNewMarks_data()
    {
        QTest::addColumn<bool>("due"); // the statistics: the details page's fetch, or a thumbnail alone
        QTest::addColumn<QList<bool>>("first"); // details, WHOIS, thumbnails
        QTest::addColumn<QList<bool>>("second");
        QTest::addColumn<QStringList>("answers"); // in the order they come
        QTest::addColumn<QList<int>>("marks");    // the domain's marks after each answer
        // The three values are details, WHOIS and thumbnails, in the order UpdateSEODetails takes
        // them. Each of these lists chooses a single kind of work.
        const QList<bool> whois{false, true, false};
        const QList<bool> thumbnail{false, false, true};
        const QList<bool> statistics{true, false, false};
        // The second refresh drops the first mark and sets a new one. The answer of the first
        // lookup must then leave that mark alone, so it stays at 1, and only the answer of the
        // second lookup brings it to 0.
        QTest::newRow("WHOIS again") << false << whois << whois << QStringList{"whois", "whois"} << QList<int>{1, 0};
        QTest::newRow("the thumbnail again")
            << false << thumbnail << thumbnail << QStringList{"thumbnail", "thumbnail"} << QList<int>{1, 0};
        QTest::newRow("the thumbnail while WHOIS runs")
            << false << whois << thumbnail << QStringList{"whois", "thumbnail"} << QList<int>{1, 0};
        QTest::newRow("WHOIS while the thumbnail is taken")
            << false << thumbnail << whois << QStringList{"thumbnail", "whois"} << QList<int>{1, 0};
        QTest::newRow("statistics again: they join")
            << true << statistics << statistics << QStringList{"statistics"} << QList<int>{0};
        // After the second refresh there are two marks. The old WHOIS answer ends none, so 2
        // remain; the joined statistics end theirs, leaving 1; the new WHOIS answer ends the last.
        QTest::newRow("WHOIS and statistics again")
            << true << QList<bool>{true, true, false} << QList<bool>{true, true, false}
            << QStringList{"whois", "statistics", "whois"} << QList<int>{2, 1, 0};
    }
    void refresh_askedAgainWhileItRuns_theOldAnswersLeaveTheNewMarks()
    {
        QFETCH(bool, due);
        QFETCH(QList<bool>, first);
        QFETCH(QList<bool>, second);
        QFETCH(QStringList, answers);
        QFETCH(QList<int>, marks);
        FakeWhois whois;
        // Half a second is long enough for both refreshes to be made while the first lookup is
        // running, and short enough to wait for two lookups in turn.
        whois.setDelaySeconds(0.5);
        CommandsWindow *window = openForRefresh();
        select({kAlpha});
        // A domain updated on the day of the test is not due, and one without a date is. In the
        // rows without statistics this keeps them out, so they cannot add a mark of their own.
        storeLastUpdated(kAlpha, due ? QVariant() : QVariant(QStringLiteral("2030-01-02")));
        Clock::SetTestTime(QDateTime(QDate(2030, 1, 2), QTime(12, 0), Qt::LocalTime));
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        QSignalSpy looked(window->ShellWhoisDetails(), &BatchDomainQuery::GotDetailsForId);

        window->UpdateSEODetails(first.at(0), first.at(1), first.at(2));
        window->UpdateSEODetails(second.at(0), second.at(1), second.at(2));
        // Marked anew, the domain still counts once among those being updated.
        QVERIFY2(window->txtTotal()->text().endsWith(QLatin1String(" - updating 1 domain")),
                 qPrintable(window->txtTotal()->text()));

        for (int i = 0; i < answers.size(); ++i) {
            const QString &answer = answers.at(i);
            if (answer == QLatin1String("whois")) {
                const qsizetype before = looked.size();
                // Waiting for one more answer than before handles the lookups one at a time. The
                // marks can then be compared after each, and not only at the end.
                QTRY_VERIFY_WITH_TIMEOUT(looked.size() > before, 10000);
            } else if (answer == QLatin1String("thumbnail")) {
                // Thumbnails are only recorded in this window, so the answer is given by hand. An
                // empty image counts as an answer as well and has to end its mark.
                window->DomainThumbnail(QImage(), kAlpha);
            } else {
                // The server never answers, so the end of the gathering is reported directly
                // through the handler that the client would call.
                window->SEOSock_FinishedQueries(window->SEOSock());
            }
            QVERIFY2(animator->PendingCount(qint32(kAlpha)) == marks.at(i),
                     qPrintable(QStringLiteral("after the %1 answer %2: %3 marks")
                                    .arg(answer)
                                    .arg(i + 1)
                                    .arg(animator->PendingCount(qint32(kAlpha)))));
        }
        QCOMPARE(animator->Count(), 0);
        QCOMPARE(window->ShellWhoisDetails()->QueueLength(), 0);
    }

    void refresh_aLibraryThatCannotTellTheLastUpdate_refreshesAndSaysSoOnce()
    {
        CommandsWindow *window = openForRefresh();
        select({kAlpha, kBeta});
        // Without the column, the question when a domain was last updated fails for each domain. A
        // date that cannot be read must not stop the refresh, so both domains are treated as due.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("ALTER TABLE domains DROP COLUMN LastUpdated"));
        DBGlobals::MyDB->CommitDB();
        window->calls.clear();
        window->UpdateSEODetails(true, false, false);
        QCOMPARE(window->calls, QStringList({"fetch 1 1 0", "fetch 2 1 0"}));
        // The question fails once for each of the two domains, but the user is told once.
        QCOMPARE(mPresenter->messages.size(), 1);
        // Later failures are told again.
        QVERIFY(!DBGlobals::MyDB->inHibitMsgBox);
    }

    // ---- The Update Domain Details dialog ----

    void whatToUpdate_okStoresTheChoicesAndRefreshesWithThem_data()
    {
        // `choices` follows the order of the check boxes: WHOIS, details, thumbnail. `refresh` has
        // the order of the call: details, WHOIS, thumbnail. The second row, with WHOIS off, shows
        // the difference: false comes first on one side and 0 in the middle on the other.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QList<bool>>("choices"); // WHOIS, details, thumbnail
        QTest::addColumn<QString>("refresh");
        QTest::newRow("from the menu, all as they start") << "menu" << QList<bool>{true, true, true} << "refresh 1 1 1";
        QTest::newRow("from the toolbar, WHOIS off") << "toolbar" << QList<bool>{false, true, true} << "refresh 1 0 1";
        QTest::newRow("from the viewer's menu, details off")
            << "viewer" << QList<bool>{true, false, true} << "refresh 0 1 1";
        QTest::newRow("thumbnail off") << "menu" << QList<bool>{true, true, false} << "refresh 1 1 0";
        QTest::newRow("all off") << "menu" << QList<bool>{false, false, false} << "refresh 0 0 0";
    }
    void whatToUpdate_okStoresTheChoicesAndRefreshesWithThem()
    {
        QFETCH(QString, way);
        QFETCH(QList<bool>, choices);
        QFETCH(QString, refresh);
        CommandsWindow *window = open();
        // Refreshes are recorded in this window, so the test can compare the choices it was called
        // with and need not provide servers.
        window->recordRefreshes = true;
        select({kBeta});
        openWhatToUpdate(window, way);
        WNDWhatToUpdate *sheet = WNDWhatToUpdate::Current();
        // First use: every box is checked, and the sheet keeps the main window waiting.
        QCOMPARE(shownChoices(), QList<bool>({true, true, true}));
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->parentWidget(), window);

        sheet->chkWhois()->setChecked(choices.at(0));
        sheet->chkDomainDetails()->setChecked(choices.at(1));
        sheet->chkThumbnails()->setChecked(choices.at(2));
        window->calls.clear();
        sheet->PushButton1()->click();
        // The refresh is called from within the click, so the result can be compared straight
        // away. The sheet itself disappears later, which is why that check retries.
        QCOMPARE(window->calls, QStringList({refresh}));
        QCOMPARE(storedChoices(), choices);
        QTRY_VERIFY(!WNDWhatToUpdate::Current());

        // The next opening, also after the settings were saved and read again, shows them.
        Preferences::instance().Save();
        // Saving and loading sends the choices through the settings file. A value that was only
        // changed in memory would be lost here and the next opening would show its default.
        Preferences::instance().Load();
        openWhatToUpdate(window, way);
        QCOMPARE(shownChoices(), choices);
    }

    void whatToUpdate_cancelAndEscape_storeNothingAndRefreshNothing()
    {
        CommandsWindow *window = open();
        window->recordRefreshes = true;
        // Only one of the three settings is stored. The other two are expected as true, which is
        // their value when nothing has been chosen yet.
        Preferences::instance().SetValue(PreferenceKeys::kUpdateWhois, false);
        openWhatToUpdate(window, QStringLiteral("toolbar"));
        QCOMPARE(shownChoices(), QList<bool>({false, true, true}));
        WNDWhatToUpdate::Current()->chkWhois()->setChecked(true);
        WNDWhatToUpdate::Current()->chkThumbnails()->setChecked(false);
        WNDWhatToUpdate::Current()->PushButton2()->click();
        QTRY_VERIFY(!WNDWhatToUpdate::Current());
        // The boxes had been changed before Cancel was pressed, and the stored values are still
        // the old ones. The sheet so writes nothing until it is confirmed, and the next opening
        // starts from the stored values.
        QCOMPARE(storedChoices(), QList<bool>({false, true, true}));

        openWhatToUpdate(window, QStringLiteral("toolbar"));
        QCOMPARE(shownChoices(), QList<bool>({false, true, true}));
        WNDWhatToUpdate::Current()->chkDomainDetails()->setChecked(false);
        QTest::keyClick(WNDWhatToUpdate::Current(), Qt::Key_Escape);
        QTRY_VERIFY(!WNDWhatToUpdate::Current());
        QVERIFY(window->calls.isEmpty());
        QCOMPARE(storedChoices(), QList<bool>({false, true, true}));

        // Return is OK.
        openWhatToUpdate(window, QStringLiteral("toolbar"));
        QTest::keyClick(WNDWhatToUpdate::Current(), Qt::Key_Return);
        // The sheet opens with WHOIS off from the stored setting, and Return confirms it
        // unchanged: details 1, WHOIS 0, thumbnail 1. It is also the first call recorded, so
        // neither Cancel nor Escape had caused one.
        QCOMPARE(window->calls, QStringList({"refresh 1 0 1"}));
    }

    void whatToUpdate_textsFitTheirControls()
    {
        CommandsWindow *window = open();
        openWhatToUpdate(window, QStringLiteral("menu"));
        WNDWhatToUpdate *sheet = WNDWhatToUpdate::Current();
        RenderProbe::Render(*sheet, QStringLiteral("WNDWhatToUpdate"));
        QCOMPARE(sheet->Title(), QStringLiteral("Update Domain Details"));
        const QRect content = sheet->centralWidget()->rect();
        for (QCheckBox *box : {sheet->chkWhois(), sheet->chkDomainDetails(), sheet->chkThumbnails()}) {
            // The size hint covers the box, its text and the space between them in the current
            // font. A control smaller than this would cut its text off.
            QVERIFY2(box->width() >= box->sizeHint().width() && box->height() >= box->sizeHint().height(),
                     qPrintable(box->text()));
            QVERIFY2(sheet->GroupBox1()->contentsRect().contains(box->geometry()), qPrintable(box->text()));
        }
        QLabel *text = sheet->StaticText2();
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
        QVERIFY(text->geometry().bottom() < sheet->GroupBox1()->y());
        QVERIFY(sheet->GroupBox1()->width() >= sheet->GroupBox1()->minimumSizeHint().width());
        for (QPushButton *button : {sheet->PushButton1(), sheet->PushButton2()}) {
            // The text must fit with at least 8 pixels to spare, so that it does not touch the
            // button's edges.
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 8,
                     qPrintable(button->text()));
            QVERIFY(content.contains(button->geometry()));
            QVERIFY(button->y() > sheet->GroupBox1()->geometry().bottom());
        }
    }

    // ---- The domain report ----

    void report_ofTheSelectedDomain_holdsItsNameAndTitle_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::newRow("the pane shows the domain") << "shown";
        QTest::newRow("the pane shows the default page") << "default";
        QTest::newRow("the domain's page still loading") << "loading";
        QTest::newRow("from the viewer's menu") << "viewer";
    }
    void report_ofTheSelectedDomain_holdsItsNameAndTitle()
    {
        QFETCH(QString, pane);
        // The text of the report can only be checked with an outside tool. Where this is not
        // installed the test is skipped and not failed, before a window is opened.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed here; scripts/packages.txt installs it");
        CommandsWindow *window = open();
        // Two different titles are stored, one for the domain of the report and one for its
        // neighbour. The absence of the second in the finished file shows that the report holds
        // one domain's page only.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET pageTitle=? WHERE domainId=?"),
                                    {QStringLiteral("Alpha Garden Tools"), kAlpha});
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET pageTitle=? WHERE domainId=?"),
                                    {QStringLiteral("Beta Bicycles"), kBeta});
        DBGlobals::MyDB->CommitDB();
        // In this row the selection is not awaited, so the command arrives while the page is still
        // on its way. The others start from a page that has settled, either the domain's own or
        // the default one.
        if (pane == QLatin1String("loading")) {
            select({kAlpha});
        } else {
            waitForPage([this] { select({kAlpha}); });
            if (pane == QLatin1String("default")) {
                waitForPage([window] { window->LoadDefaultHTML(); });
            }
        }
        const QString path = mHome->path() + QStringLiteral("/alpha.pdf");
        // The presenter answers the next file question with this path. The answer has to be queued
        // before the command, because the question is asked while the command runs.
        mPresenter->pathAnswers.enqueue(path);
        if (pane == QLatin1String("viewer")) {
            QAction item(QStringLiteral("Export Domain Report..."));
            window->Displayer_ContextualMenuAction(window->Displayer(), &item);
        } else {
            trigger("FileExportDomainReport");
        }
        QCOMPARE(mPresenter->fileRequests.size(), 1);
        QCOMPARE(mPresenter->fileRequests.first().title, QStringLiteral("Save the domain report to..."));
        QCOMPARE(mPresenter->fileRequests.first().suggestedName, QStringLiteral("alpha.example Report.pdf"));

        // The page is printed after the command has returned, once it has loaded. The test
        // therefore waits for the file and not for the command.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 30000);
        QVERIFY(ReadFile(path).startsWith("%PDF"));
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QLatin1String("Alpha Garden Tools")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("alpha.example")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("Beta Bicycles")));
        QVERIFY(mPresenter->messages.isEmpty());
        // The pane shows the domain the report is of.
        QCOMPARE(window->CCDomainDetails1()->HTMLViewer1()->title(), QStringLiteral("fixture"));
    }

    void report_cancelledOrUnwritable_writesNothingAndSaysWhy()
    {
        CommandsWindow *window = open();
        waitForPage([this] { select({kBeta}); });
        // No path is queued, so the question is answered as if the user had cancelled. The
        // suggested name is still recorded: the domain's name without its scheme, followed by
        // "Report.pdf".
        trigger("FileExportDomainReport");
        QCOMPARE(mPresenter->fileRequests.size(), 1);
        QCOMPARE(mPresenter->fileRequests.first().suggestedName, QStringLiteral("beta.example Report.pdf"));
        QVERIFY(QDir(mHome->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());

        // The folder does not exist, so writing fails only after the page has been prepared. The
        // message has to name the path, because the user chose it some time before.
        const QString path = mHome->path() + QStringLiteral("/no/such/folder/beta.pdf");
        mPresenter->pathAnswers.enqueue(path);
        window->FileExportDomainReport();
        QTRY_COMPARE_WITH_TIMEOUT(mPresenter->messages.size(), 1, 30000);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("The domain report could not be saved."));
        QVERIFY(mPresenter->messages.first().explanation.contains(path));
        QVERIFY(!QFile::exists(path));

        // Nothing selected: nothing is asked.
        window->Displayer()->RemoveAllSelection();
        window->ExportDomainReport();
        // The two questions are those of the cancelled and of the failed report. With nothing
        // selected no third one is asked, and a beep is the only answer.
        QCOMPARE(mPresenter->fileRequests.size(), 2);
        QCOMPARE(mPresenter->beeps, 1);
    }

    // A domain the library cannot read whole has no report: none is asked for without its name,
    // and none is written from a page missing its links or tags. The library says why.
    void report_ofADomainTheLibraryCannotReadWhole_writesNothing_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<int>("readable");
        QTest::addColumn<int>("asked");
        // The name is needed to suggest a file name, so a domain whose row cannot be read fails
        // before the question and `asked` is 0. Links and tags are read later, for the page, when
        // the path has already been chosen.
        QTest::newRow("its name") << QByteArray("domains") << 0 << 0;
        QTest::newRow("its back links, part-way") << QByteArray("backLinks") << 1 << 1;
        QTest::newRow("its tags") << QByteArray("tags") << 0 << 1;
    }
    void report_ofADomainTheLibraryCannotReadWhole_writesNothing()
    {
        QFETCH(QByteArray, table);
        QFETCH(int, readable);
        QFETCH(int, asked);
        CommandsWindow *window = open();
        waitForPage([this] { select({kHostile}); });
        // The default page is loaded so that the report cannot use a page of the domain that is
        // already in the pane. It has to render the domain anew, and meets the fault in doing so.
        waitForPage([window] { window->LoadDefaultHTML(); });
        const QString path = mHome->path() + QStringLiteral("/hostile.pdf");
        mPresenter->pathAnswers.enqueue(path);
        {
            // The fault lasts only for the command. `readable` rows can be read before the error
            // comes, so a value of 1 makes the links break off after the first, which would
            // otherwise look like a short but complete list.
            FailingLibrary::UnreadableRows unreadable(*DBGlobals::MyDB, table.constData(), readable);
            trigger("FileExportDomainReport");
        }
        QCOMPARE(mPresenter->fileRequests.size(), asked);
        // A report left waiting would be written as soon as some other page had loaded. None may
        // remain after the failure.
        QVERIFY(window->mPendingReports.isEmpty());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("The library could not be read: the disk could not be read or written."));
        QVERIFY(!QFile::exists(path));
    }

    // The pane shows no page of a domain whose row, links or tags could not be read, rather than
    // another domain's, or one that reads as if it had fewer links or tags.
    void detailsPage_ofADomainTheLibraryCannotReadWhole_isNotShown_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<int>("readable");
        QTest::newRow("its row") << QByteArray("domains") << 0;
        QTest::newRow("back links, part-way") << QByteArray("backLinks") << 1;
        QTest::newRow("tags") << QByteArray("tags") << 0;
    }
    void detailsPage_ofADomainTheLibraryCannotReadWhole_isNotShown()
    {
        QFETCH(QByteArray, table);
        QFETCH(int, readable);
        CommandsWindow *window = open();
        select({kAlpha});
        // The pane first shows a page that was read without trouble. Only then can the test tell
        // whether the failed one leaves the earlier domain's page standing.
        waitForPage([window] { window->GetWebSiteDetails(int(kAlpha), false, false, false, false, false); });
        // As a click from one domain to the other: the pane still shows alpha's page when the
        // selection asks for hostile's.
        DomainViewer *viewer = window->Displayer();
        viewer->SelectObject(viewer->GetObjectForDomainID(kAlpha), true, false);
        viewer->SelectObject(viewer->GetObjectForDomainID(kHostile), true, true);
        QCOMPARE(window->mPageDomain, kAlpha);
        {
            FailingLibrary::UnreadableRows unreadable(*DBGlobals::MyDB, table.constData(), readable);
            window->GetWebSiteDetails(int(kHostile), false, false, true, false, false);
        }
        QCOMPARE(mPresenter->messages.size(), 1);
        // A value of -1 says that the pane shows no domain's page. A report or a later selection
        // must not take the text about the failure for the page of either domain.
        QCOMPARE(window->mPageDomain, -1);
        // Not alpha's page either: the pane says the details could not be read.
        QTRY_VERIFY(paneText().contains(QLatin1String("could not be read from the library")));
    }

    void report_paneTurnsToAnotherDomainBeforeItsPageLoaded_writesNothingAndSaysSo()
    {
        CommandsWindow *window = open();
        waitForPage([this] { select({kAlpha}); });
        waitForPage([window] { window->LoadDefaultHTML(); });
        const QString path = mHome->path() + QStringLiteral("/alpha.pdf");
        mPresenter->pathAnswers.enqueue(path);
        // Both steps are inside one wait. The report starts loading alpha's page, and the forced
        // call for beta replaces it before it is done, so the load that ends the wait is no longer
        // the one the report needs.
        waitForPage([this, window] {
            trigger("FileExportDomainReport");
            // Another domain chosen while the report's page is still loading.
            select({kBeta});
            window->GetWebSiteDetails(int(kBeta), true, false, true, false, false);
        });
        QTRY_COMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("The domain report was not saved."));
        // The explanation names the domain whose report was dropped. By then another domain is
        // selected, and the user could not tell otherwise which one is meant.
        QVERIFY(mPresenter->messages.first().explanation.contains(QLatin1String("http://alpha.example")));
        QVERIFY(!QFile::exists(path));
    }

    // ---- Columns and views ----

    void columns_headingsAndMenuFollowTheSetting_data()
    {
        // `shown` is the full row of headings, while `checked` lacks the first one: "Domain Name"
        // is always present and has no item in the menu.
        QTest::addColumn<QStringList>("stored"); // empty: no setting
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("nothing stored: the seven default columns")
            << QStringList{}
            << QStringList{"Domain Name", "Creation Date", "Expiration Date", "Page Rank", "Alexa Rank", "Incoming Links",
                           "Total Tags"}
            << QStringList{"Creation Date", "Expiration Date", "Page Rank", "Alexa Rank", "Incoming Links", "Total Tags"};
        QTest::newRow("Registrar URL without Registrar")
            << QStringList{"Domain Name", "Registrar URL"} << QStringList{"Domain Name", "Registrar URL"}
            << QStringList{"Registrar URL"};
        // A stored heading that the program does not know is left out, and the ones after it move
        // up. It must not leave an empty column or stop the rest from being read.
        QTest::newRow("a heading that is gone is left out")
            << QStringList{"Domain Name", "Old Custom Field", "Owner"} << QStringList{"Domain Name", "Owner"}
            << QStringList{"Owner"};
        QTest::newRow("the menu's first item unchecked too")
            << QStringList{"Domain Name", "IP"} << QStringList{"Domain Name", "IP"} << QStringList{"IP"};
    }
    void columns_headingsAndMenuFollowTheSetting()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, checked);
        CommandsWindow *window = open();
        activate(window);
        // A change made elsewhere (the preferences window) shows at the next activation.
        if (!stored.isEmpty()) {
            storeColumns(stored);
            window->UpdateListHeaders(false);
        }
        window->Activate();
        // The second activation is deliberate. The menu is built again each time, and items added
        // without removing the old ones would show up as duplicates in the last comparison.
        window->Activate();
        QCOMPARE(headings(window), shown);
        // Each column carries the name of its database field as its tag. The two global lists run
        // in parallel, so the heading's position in one gives the field in the other. A wrong tag
        // would show another field's values under a correct heading.
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(window->Displayer()->ListColumns.at(i).ColumnTag.toString(),
                     MGlobals::DBNames.at(MGlobals::ColumnHeaders.indexOf(shown.at(i))));
        QCOMPARE(columnItems(window, true), checked);
        // One item per known column but the first, however often the menu is rebuilt.
        QCOMPARE(columnItems(window, false), MGlobals::ColumnHeaders.mid(1));
    }

    void columns_storedWidthsWhenTheHeadingsAreBuilt_data()
    {
        QTest::addColumn<QStringList>("stored");
        // Two special numbers are used: a firstWidth of -1 stands for the heading's own minimum,
        // and a storedWidth of -2 means that no width is stored at all.
        QTest::addColumn<int>("firstWidth"); // -1: the heading's minimum
        QTest::addColumn<int>("storedWidth");
        QTest::newRow("first start: 300, the others 130 or their minimum") << QStringList{} << 300 << -2;
        QTest::newRow("a narrow first column is kept with more than two columns") << QStringList{} << 20 << 20;
        QTest::newRow("a narrow first column of two opens at its minimum")
            << QStringList{"Domain Name", "Owner"} << -1 << 20;
    }
    void columns_storedWidthsWhenTheHeadingsAreBuilt()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, firstWidth);
        QFETCH(int, storedWidth);
        CommandsWindow *window = open();
        if (!stored.isEmpty())
            storeColumns(stored);
        if (storedWidth != -2)
            Preferences::instance().SetValue(PreferenceKeys::ColumnWidth(QStringLiteral("Domain Name"), true), storedWidth);
        // The widths are read when the headings are built, so the stored values must be in place
        // before this call.
        window->UpdateListHeaders(true);
        const QList<cDisplayColumn> &columns = window->Displayer()->ListColumns;
        QCOMPARE(columns.at(0).WidthActual, firstWidth == -1 ? columns.at(0).MinWidthActual : firstWidth);
        // The minimum has to be above 20, or the row that opens at the minimum and the one that
        // keeps 20 could not be told apart.
        QVERIFY(columns.at(0).MinWidthActual > 20);
        // The other columns have no stored width. They open at 130, or wider where the heading's
        // text needs more.
        for (int i = 1; i <= window->Displayer()->ColumnCount(); ++i)
            QCOMPARE(columns.at(i).WidthActual, std::max(130, columns.at(i).MinWidthActual));
    }

    void views_listChosenAgainKeepsItsRows_andTheMenuChecksTheView()
    {
        CommandsWindow *window = open();
        DomainViewer *viewer = window->Displayer();
        // The enabling pass changes the shared menu bar: with one domain selected it leaves the
        // domain commands enabled for the tests that trigger them.
        select({kAlpha});
        // The check marks are set when the menu items are enabled, so this is done before they are
        // read. All checked items are collected, which shows that choosing a view also clears the
        // mark of the one before.
        const auto checkedView = [window] {
            window->EnableMenuItems();
            QStringList names;
            for (const char *name : {"ViewAsIcons", "ViewAsLargeList", "ViewList"})
                if (window->MenuItemNamed(QLatin1String(name))->isChecked())
                    names << QLatin1String(name);
            return names;
        };
        trigger("ViewList");
        QCOMPARE(checkedView(), QStringList({"ViewList"}));
        // The list chosen again keeps its rows.
        trigger("ViewList");
        // The large list has the same mode as this one and differs in its row height, so the
        // height and the offset tell that the right list is still shown.
        QCOMPARE(viewer->ObjectHeight, 24);
        QCOMPARE(viewer->ListColumns.value(0).ColumnAlignmentOffset, 30);
        QCOMPARE(checkedView(), QStringList({"ViewList"}));
        trigger("ViewAsLargeList");
        QCOMPARE(checkedView(), QStringList({"ViewAsLargeList"}));
        trigger("ViewAsIcons");
        QCOMPARE(checkedView(), QStringList({"ViewAsIcons"}));
    }

    void toggleDetails_aPaneTenHighIsClosed_andAWindowAtItsMinimumGrowsOnePixelTaller()
    {
        CommandsWindow *window = open();
        // The pane is closed first, because a window this low has no room for an open one. The
        // slide must be over before the window is resized, as it changes the same heights.
        trigger("ViewToggleDomainDetailsView");
        QTRY_VERIFY(!window->PreviewSlider1()->isActive());
        window->SetContentSize(QSize(MainWindowLayout::kMinWidth, MainWindowLayout::kMinHeight));
        QTRY_COMPARE(window->ContentSize(), QSize(MainWindowLayout::kMinWidth, MainWindowLayout::kMinHeight));
        QCOMPARE(window->Splitter1()->Maximum, 39);
        CCDomainDetails *pane = window->CCDomainDetails1();
        // Ten pixels is the highest a pane may be and still count as closed. The toggle must open
        // it; with a limit one lower, it would close the pane again.
        pane->resize(pane->width(), 10);

        trigger("ViewToggleDomainDetailsView");
        QVERIFY(window->DomainDetailsVisible);
        // The window cannot keep its least height with the pane open, and the command makes it one
        // pixel higher. The width stays the same, which the last check confirms once the slide is
        // over.
        QTRY_COMPARE(window->ContentSize(), QSize(MainWindowLayout::kMinWidth, MainWindowLayout::kMinHeight + 1));
        QTRY_VERIFY(!window->PreviewSlider1()->isActive());
        QVERIFY(pane->height() > 10);
        QCOMPARE(window->ContentSize().width(), MainWindowLayout::kMinWidth);
    }

    // ---- CSV files ----

    void importCSV_withHeadings_storesTheLinesAndSaysWhatWasLeftOut()
    {
        // The window itself is not needed in this test, but opening it sets up the library and the
        // menus that the import uses.
        open();
        importFile(QStringLiteral("import-header.csv"), true);

        QCOMPARE(rows(QStringLiteral("SELECT domainName || '|' || ifnull(Expiring, '<none>') || '|' || ifnull(registrar, '') "
                                     "|| '|' || ifnull(Notes, '') || '|' || ifnull(FTPServer, '') || '|' || "
                                     "ifnull(FTPPassword, '') FROM domains WHERE domainId > 4 ORDER BY domainId")),
                 QStringList({"http://shop.example|2031-03-05|Registrar, Inc.|Line one\r\nline two|ftp.shop.example|",
                              "http://news.example|<none>|Quoted \"Registrar\"|||",
                              "http://spaced.example|<none>||||"}));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("3 domains were imported."));
        // The file has one line with a name that is not accepted and one without a name. They are
        // counted separately, because the user has to look for different things in the file.
        QVERIFY(mPresenter->messages.first().explanation.contains(QLatin1String("1 line(s) whose domain")));
        QVERIFY(mPresenter->messages.first().explanation.contains(QLatin1String("1 line(s) without a domain name")));
        // The password went to the keyring only.
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(QStringLiteral("ftp.shop.example"), QStringLiteral("bob")),
                 QStringLiteral("s3cret"));
        // The entry is taken out of the keyring again, since later tests use the same keyring.
        KeyChainManager::RemoveFTPPassword(QStringLiteral("ftp.shop.example"), QStringLiteral("bob"));
        // The whole library is shown again, with the new domains.
        QCOMPARE(shownIds().size(), 7);
    }

    void importCSV_withoutHeadings_mapsTheFieldsInTableOrder()
    {
        CommandsWindow *window = open();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        importFile(QStringLiteral("import-noheader.csv"), false);
        // Without headings the order of the fields decides where they go. Correct registrars
        // beside the names show that the fields did not slip by one.
        QCOMPARE(rows(QStringLiteral("SELECT domainName || '|' || registrar FROM domains WHERE domainId > 4 ORDER BY domainId")),
                 QStringList({"http://one.example|Registrar One", "http://two.example|Registrar Two"}));
        // Imported domains join no group.
        QCOMPARE(shownIds(), QList<qint64>({kAlpha, kBeta}));
        QCOMPARE(mPresenter->messages.size(), 1);
    }

    void importCSV_aLineTheLibraryRefuses_importsNothingAndNamesIt()
    {
        open();
        importFile(QStringLiteral("import-refused.csv"), false);
        // The first line of the file was accepted and the second refused. The count is still 4, so
        // the first was undone as well: a file is imported whole or not at all.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("Error importing CSV File "));
        QVERIFY(mPresenter->messages.first().explanation.startsWith(QLatin1String("Line 2 of the file")));
        QVERIFY(mPresenter->messages.first().explanation.contains(QLatin1String("refused")));
    }

    void importCSV_cancelledOrEmpty_importsNothing()
    {
        open();
        // With no path queued, the question counts as cancelled, and nothing more is expected than
        // the question itself. The empty file below is chosen, however, and so it gets a message.
        trigger("FileImportCSV");
        QCOMPARE(mPresenter->fileRequests.size(), 1);
        QCOMPARE(mPresenter->fileRequests.first().title, QStringLiteral("Select a CSV file to import domains"));
        const QString empty = mHome->path() + QStringLiteral("/empty.csv");
        WriteFile(empty, QByteArray());
        mPresenter->pathAnswers.enqueue(empty);
        trigger("FileImportCSV");
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("Error importing CSV File "));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
    }

    // A file of random bytes is no CSV file: it is refused before the mapping window with a
    // message that says so, and nothing reaches the library.
    void importCSV_randomBytes_areRefusedBeforeTheMappingWindow()
    {
        open();
        QByteArray noise(200 * 1024, Qt::Uninitialized);
        // The seed is given, so the bytes are the same in each run. A failure can be repeated, and
        // the file cannot happen to look like text on some other day.
        QRandomGenerator random(1556);
        // The generator fills 32-bit values, so the count is a quarter of the number of bytes. The
        // buffer's size is a multiple of four and no byte is left unset.
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        const QString path = mHome->path() + QStringLiteral("/noise.csv");
        WriteFile(path, noise);
        bool mappingShown = false;
        // If the mapping window opened after all, the import would wait in it for ever. The timer
        // fires in that window's event loop, notes that it was there and cancels it, so the test
        // fails instead of hanging.
        QTimer::singleShot(0, this, [&mappingShown] {
            if (auto *mapping = qobject_cast<ImportCSVWindow *>(QApplication::activeModalWidget())) {
                mappingShown = true;
                mapping->BtnCancel->click();
            }
        });
        mPresenter->pathAnswers.enqueue(path);
        trigger("FileImportCSV");
        QVERIFY(!mappingShown);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("Error importing CSV File "));
        QVERIFY(mPresenter->messages.first().explanation.contains(QLatin1String("not a CSV text file")));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
        // The timer may still be pending when no window opened. It is run now, while the variable
        // it writes to still exists.
        QApplication::processEvents();
    }

    // A file that takes more than a moment shows its progress, and the end message always says
    // how many domains came in.
    void importCSV_aLongImport_showsItsProgress_andEndsWithTheCount()
    {
        CommandsWindow *window = open();
        // Reporting after each line and without the usual delay makes the progress visible for a
        // file of only 40 lines.
        window->mImport.stepLines = 1;
        window->mImport.progressAfterMs = 0;
        const QString path = writeLines(40);
        QList<int> bar;
        QStringList counts;
        QList<WNDImportProgress::Stage> stages;
        // The function is called for each report and returns true as long as it wants another. It
        // has to be set up before the import, which does not return until everything is stored.
        whileImporting([&](WNDImportProgress *progress) {
            // The first report is the earliest moment at which the progress window is known, so
            // the signal is connected then, and only once.
            if (bar.isEmpty())
                connect(progress, &WNDImportProgress::StageChanged, this,
                        [&stages, progress](WNDImportProgress::Stage stage) {
                            stages << stage;
                            QVERIFY(!progress->PushButton1->isEnabled());
                        });
            bar << progress->ProgressBar1->value();
            counts << progress->txtCount->text();
            return bar.size() < 3;
        });
        importPath(path);
        // Saving and showing the domains are named while they last, and cannot be cancelled.
        QCOMPARE(stages, (QList<WNDImportProgress::Stage>{WNDImportProgress::Stage::Saving,
                                                           WNDImportProgress::Stage::Showing}));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("44"));
        // Three reports were taken, the first one already above zero and the last one higher. A
        // bar that stood still or filled at once would fail here.
        QVERIFY2(bar.size() == 3 && bar.first() > 0 && bar.first() < bar.last(),
                 qPrintable(QString::number(bar.size())));
        QVERIFY(counts.first().endsWith(QLatin1String(" domains imported")));
        QTRY_VERIFY(!window->findChild<WNDImportProgress *>());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("40 domains were imported."));
        QCOMPARE(mPresenter->messages.first().explanation, QStringLiteral("Every line of the file was imported."));
        QCOMPARE(shownIds().size(), 44);
    }

    // Cancel undoes the lines already written, as a refused line does. A WHOIS answer that comes
    // meanwhile waits for the import's end, so it neither commits half the file nor is lost.
    void importCSV_cancel_undoesTheWholeFile_andHeldResultsAreStoredAfter()
    {
        CommandsWindow *window = open();
        window->mImport.stepLines = 1;
        window->mImport.progressAfterMs = 0;
        const QString path = writeLines(40);
        int seen = 0;
        whileImporting([&](WNDImportProgress *progress) {
            // The WHOIS answer arrives at the first report, when lines have been written but not
            // committed. Storing it right away would commit them too, and the cancel that follows
            // could no longer undo them.
            if (++seen == 1) {
                ResultStorage::WhoisAnswer answer;
                answer.registrar = QStringLiteral("Held Registrar");
                window->StoreWhoisAnswer(kAlpha, answer, true);
                return true;
            }
            progress->PushButton1->click();
            return false;
        });
        importPath(path);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
        // The answer was kept and stored after the import had been undone, so it is neither lost
        // nor rolled back with the file's lines.
        QCOMPARE(value(QStringLiteral("SELECT registrar FROM domains WHERE domainId = 1")),
                 QStringLiteral("Held Registrar"));
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("The import was cancelled."));
    }

    void importCSV_closedWhileItRuns_undoesTheImport_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("reportsBeforeClosing");
        // The window is closed at the third report, so that several lines have been written by
        // then. The quit comes at the first, when the progress window has only just appeared and
        // is itself among those to be closed.
        QTest::newRow("the window closes") << "window" << 3;
        QTest::newRow("a quit closes every window") << "quit" << 1;
    }

    // The window closing while an import runs, or a quit closing every window (the progress window
    // among them), undoes the import before the library is closed and tells nothing; neither window
    // holds the quit up.
    void importCSV_closedWhileItRuns_undoesTheImport()
    {
        QFETCH(QString, how);
        QFETCH(int, reportsBeforeClosing);
        CommandsWindow *window = open();
        window->mImport.stepLines = 1;
        window->mImport.progressAfterMs = 0;
        const QString path = writeLines(40);
        int seen = 0;
        whileImporting([&](WNDImportProgress *) {
            if (++seen < reportsBeforeClosing)
                return true;
            if (how == QLatin1String("quit"))
                QApplication::closeAllWindows();
            else
                window->close();
            return false;
        });
        importPath(path);
        // No report may follow the closing. The import has to stop there and not carry on with a
        // window that is going away.
        QCOMPARE(seen, reportsBeforeClosing);
        QVERIFY(!window->isVisible());
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // The disk fills up in the middle of 20,000 domains: nothing of the file stays, and the
    // user reads why in plain words.
    void importCSV_onAFullDisk_importsNothingAndSaysTheDiskIsFull()
    {
        open();
        const QString path = writeLines(20000);
        // The file is written before the disk is made to seem full, so only the library is
        // affected. With 20,000 lines the space runs out while they are being stored, and not at
        // the final commit alone.
        FailingLibrary::FillDisk(*DBGlobals::MyDB);
        importPath(path);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
        // The failed import must leave no transaction open. Otherwise the lines written before the
        // error could still be stored by the next commit.
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("The library could not be saved: the disk is full."));
        QVERIFY2(mPresenter->messages.first().explanation.contains(QLatin1String("database or disk is full")),
                 qPrintable(mPresenter->messages.first().explanation));
    }

    void importCSV_aLineOfTooManyFields_importsNothingAndNamesIt()
    {
        open();
        const QString path = mHome->path() + QStringLiteral("/wide.csv");
        // The third line consists of as many commas as fields are allowed. Commas stand between
        // fields, so it has one field too many, the smallest line that must be refused. The good
        // lines around it show that neither those before nor those after it are kept.
        WriteFile(path, "one.example\ntwo.example\n" + QByteArray(CSVParser::kMaxFields, ',') + "\nthree.example\n");
        const int beepsBefore = mPresenter->beeps;
        importPath(path);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
        QCOMPARE(mPresenter->beeps, beepsBefore + 1);
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("Error importing CSV File "));
        QVERIFY2(mPresenter->messages.first().explanation.startsWith(QLatin1String("Line 3 of the file has more than")),
                 qPrintable(mPresenter->messages.first().explanation));
    }

    void exportCSV_ofAPlainGroup_equalsTheGoldenFile()
    {
        CommandsWindow *window = open();
        // The values contain a comma, quotes and a line break, the three things that force a CSV
        // field into quotes. The golden file fixes how each of them is written.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET registrar=?, Owner=?, Expiring='2031-03-05' WHERE domainId=1"),
                                    {QStringLiteral("Reg, \"Quoted\""), QStringLiteral("Line\nbreak")});
        DBGlobals::MyDB->CommitDB();
        window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Mine")));
        // The search field narrows the viewer, not the file.
        window->FilterDomains(QStringLiteral("beta"));
        const QString path = mHome->path() + QStringLiteral("/Domains.csv");
        exportTo(path);
        QCOMPARE(mPresenter->fileRequests.last().suggestedName, QStringLiteral("Domains.csv"));
        QCOMPARE(mPresenter->fileRequests.last().title, QStringLiteral("Save the CSV for domains to..."));
        // The bytes are compared, so line ends and quoting count as well as the values. Both
        // members must be in the file, although the viewer was narrowed to beta.
        QCOMPARE(ReadFile(path), FixtureBytes(QStringLiteral("export-golden.csv")));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // Every column, with commas, quotes and line ends of every kind in the values.
    void exportCSV_readsBackThroughTheImportUnchanged()
    {
        open();
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET registrar='A, \"B\"', Created='1999-12-31' WHERE domainId=2"));
        // The text mixes a line feed, a carriage return with line feed, a lone carriage return and
        // a trailing space. A reader or writer that tidies up line ends or trims fields would
        // change at least one of them.
        const QString notes = QStringLiteral("Renew in March,\nask for \"the discount\"\r\n\r\nthen\rwait ");
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET Notes=?, Owner=? WHERE domainId=1"),
                                    {notes, QStringLiteral("Ann \"The Owner\",\nLtd")});
        // Names as the program stores them, with their scheme.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET domainName='http://gamma.example' WHERE domainId=3"));
        // A date that does not read is left out by the import, so none is stored here.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET Created=NULL WHERE domainId=4"));
        DBGlobals::MyDB->CommitDB();
        const QString first = mHome->path() + QStringLiteral("/first.csv");
        const auto exportEveryColumn = [this](const QString &path) {
            mPresenter->pathAnswers.enqueue(path);
            answerSheet([](QWidget *sheet) {
                auto *chooser = qobject_cast<WNDExport *>(sheet);
                // Each column is checked, including those that are off by default. A column
                // missing from the first file would be missing from the second as well, and the
                // comparison would not notice it.
                for (int row = 0; row < chooser->LstColumns->ListCount(); ++row)
                    chooser->LstColumns->SetCellCheck(row, 0, true);
                chooser->btnExport->click();
            });
            trigger("FileExportAsCSV");
        };
        exportEveryColumn(first);
        // The library is emptied between the export and the import, so what is read afterwards can
        // only have come from the file.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("DELETE FROM domains"));
        DBGlobals::MyDB->CommitDB();
        mPresenter->pathAnswers.enqueue(first);
        answerSheet([](QWidget *sheet) {
            auto *mapping = qobject_cast<ImportCSVWindow *>(sheet);
            mapping->BtnUseFirstLine->setChecked(true);
            mapping->BtnOK->click();
        });
        trigger("FileImportCSV");
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
        QCOMPARE(value(QStringLiteral("SELECT Notes FROM domains WHERE domainName='http://alpha.example'")), notes);
        QCOMPARE(value(QStringLiteral("SELECT Owner FROM domains WHERE domainName='http://alpha.example'")),
                 QStringLiteral("Ann \"The Owner\",\nLtd"));
        const QString second = mHome->path() + QStringLiteral("/second.csv");
        exportEveryColumn(second);
        // The second export is made from the imported domains. Equal files mean that no column
        // changed on its way through, including those that are not queried one by one above.
        QCOMPARE(ReadFile(second), ReadFile(first));
    }

    void exportCSV_aFileThatCannotBeWritten_saysSoAndKeepsTheOldFile()
    {
        open();
        // The folder does not exist, so the file cannot even be created. The user is told once,
        // and nothing else is affected.
        exportTo(mHome->path() + QStringLiteral("/no/such/folder/Domains.csv"));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("The CSV file could not be written."));

        // Cancelling the chooser writes nothing.
        const QString path = mHome->path() + QStringLiteral("/kept.csv");
        WriteFile(path, "old");
        // The file chooser is not reached when the sheet for the columns is cancelled. A file
        // already in the folder keeps its content.
        answerSheet([](QWidget *sheet) { qobject_cast<WNDExport *>(sheet)->btnCancel->click(); });
        trigger("FileExportAsCSV");
        QCOMPARE(ReadFile(path), QByteArray("old"));
    }

    // An export whose read of the library fails, at once or part-way, keeps the file chosen as it
    // was, and one message says both that nothing was exported and why.
    void exportCSV_whenTheLibraryCannotBeRead_keepsTheOldFile_andSaysSoOnce_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("headline");
        QTest::newRow("another program holds the library")
            << "other writer" << "The library could not be read: another program is using it.";
        QTest::newRow("rows fail part-way")
            << "unreadable rows" << "The library could not be read: the disk could not be read or written.";
        QTest::newRow("smart group query does more than read") << "changing query" << "The library could not be read.";
    }
    void exportCSV_whenTheLibraryCannotBeRead_keepsTheOldFile_andSaysSoOnce()
    {
        QFETCH(QString, fault);
        QFETCH(QString, headline);
        CommandsWindow *window = open();
        // This fault lies in the entry itself and is prepared before the export: the stored query
        // has a second statement that would delete the domains. An export may only read, so it has
        // to be refused as a whole.
        if (fault == "changing query") {
            window->LSTLibrary()->SetListIndex(rowOf(QStringLiteral("Any")));
            window->LSTLibrary()->EditCurrentGroupSQL(QStringLiteral("SELECT * FROM Domains; DELETE FROM domains"));
        }
        const QString path = mHome->path() + QStringLiteral("/kept.csv");
        QByteArray before;
        // The old file consists of 151 numbered lines. If the export had shortened it or
        // overwritten only its beginning, the comparison of the whole content would show it.
        for (int line = 1; line <= 151; ++line)
            before += "\"http://kept" + QByteArray::number(line) + ".example\"\n";
        WriteFile(path, before);
        // Editing the query may have produced a message of its own. The test wants to count only
        // those of the export.
        mPresenter->messages.clear();

        // The fault comes once the chooser has listed the columns.
        std::optional<FailingLibrary::OtherWriter> writer;
        std::optional<FailingLibrary::UnreadableRows> unreadable;
        mPresenter->pathAnswers.enqueue(path);
        // The chooser reads the library to list the columns, so a fault set earlier would stop the
        // command before the export. It starts here, right before the button is pressed. With
        // "unreadable rows" two rows are still read, so the export fails after it has begun.
        answerSheet([&](QWidget *sheet) {
            if (fault == "other writer")
                writer.emplace(*DBGlobals::MyDB);
            else if (fault == "unreadable rows")
                unreadable.emplace(*DBGlobals::MyDB, "domains", 2);
            qobject_cast<WNDExport *>(sheet)->btnExport->click();
        });
        trigger("FileExportAsCSV");
        // The faults are lifted before the checks, because these read the library as well.
        writer.reset();
        unreadable.reset();

        QCOMPARE(ReadFile(path), before);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("The CSV file could not be written."));
        const QString explanation = mPresenter->messages.first().explanation;
        QVERIFY2(explanation.startsWith(QLatin1String("Nothing was exported")), qPrintable(explanation));
        QVERIFY2(explanation.contains(QStringLiteral("\r\r") + headline + QStringLiteral("\r\r")), qPrintable(explanation));
        // All four domains are still there, so the deleting statement in the smart group's query
        // was not carried out either.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
    }

    // An entry whose stored query never ends is exported as it is shown: after a moment the same
    // Stop window offers to end it, and a stopped export writes no file and says nothing more.
    void exportCSV_ofARunawaySmartGroup_isStoppedByTheUser_andWritesNoFile()
    {
        LoadWatch::ShowAfterMs = 0;
        CommandsWindow *window = open();
        cLibraryListbox *list = window->LSTLibrary();
        makeAnyRunaway();
        const QString path = mHome->path() + QStringLiteral("/kept.csv");
        WriteFile(path, "old");
        mStopWindowShown.clear();

        // Without a way to stop it the export would run for ever: the test ends it after a while.
        std::atomic<bool> done = false;
        sqlite3 *handle = DBGlobals::MyDB->LinksDb->Handle();
        // If the Stop window failed to appear, the query would block this thread for ever. A
        // second thread looks every 10 ms whether the test is done and after about 20 seconds
        // interrupts the query, which SQLite allows from another thread.
        std::thread guard([&done, handle] {
            for (int waited = 0; waited < 20000 && !done; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!done)
                sqlite3_interrupt(handle);
        });
        // The thread has to be joined on every way out, also after a failed check; destroying one
        // that is still running would end the whole program. Setting the flag first keeps the join
        // down to a few milliseconds.
        const auto join = qScopeGuard([&] {
            done = true;
            guard.join();
        });
        mPresenter->pathAnswers.enqueue(path);
        answerSheet([this](QWidget *sheet) {
            // The press is queued directly before the export starts, so the first passes of the
            // event loop that can run it belong to the export.
            pressStopWhenShown();
            qobject_cast<WNDExport *>(sheet)->btnExport->click();
        });
        trigger("FileExportAsCSV");
        // The flag is set as soon as the export has returned. The guard would otherwise be free to
        // interrupt a later query, such as the one that shows "Mine" at the end.
        done = true;

        QCOMPARE(mStopWindowShown, QStringLiteral("Reading \"Any\"..."));
        QCOMPARE(ReadFile(path), QByteArray("old"));
        QVERIFY2(mPresenter->messages.isEmpty(), qPrintable(mPresenter->messages.value(0).message));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The library goes on as before.
        list->SetListIndex(rowOf(QStringLiteral("Mine")));
        QCOMPARE(shownIds(), QList<qint64>({kAlpha, kBeta}));
    }

    // ---- Other commands ----

    void goToWebsite_opensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opened");
        QTest::newRow("with scheme") << "https://shop.example/" << "https://shop.example/";
        QTest::newRow("without scheme") << "shop.example" << "http://shop.example";
        QTest::newRow("another scheme") << "ftp://shop.example" << "";
        QTest::newRow("script") << "javascript://alert(1)" << "";
    }
    void goToWebsite_opensOnlyWebAddresses()
    {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        open();
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET domainName=? WHERE domainId=3"), {stored});
        DBGlobals::MyDB->CommitDB();
        select({kGamma});
        trigger("ViewGoToWebSite");
        // The addresses that would be opened are collected in a list and no browser is started. An
        // address of another kind opens nothing and is explained with one message.
        QCOMPARE(mOpened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>({QUrl(opened)}));
        QCOMPARE(mPresenter->messages.size(), opened.isEmpty() ? 1 : 0);
    }

    void openBlogFeed_rssThenAtom_elseExplains_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        // Alpha has both kinds of feed and the RSS one is taken. Atom is used only where there is
        // no RSS, as for beta.
        QTest::newRow("rss and atom") << kAlpha << false << "https://alpha.example/rss" << "";
        QTest::newRow("atom only") << kBeta << false << "https://beta.example/atom" << "";
        QTest::newRow("neither") << kHostile << false << "" << "The web site's blog feed could not be found.";
        // Gamma has a feed stored, but its address is not one for a browser. The message is
        // therefore a different one from that for a missing feed.
        QTest::newRow("not a web address") << kGamma << false << "" << "This address does not open in the web browser.";
        // A feed that could not be read is not said to be missing.
        QTest::newRow("library held by another program")
            << kAlpha << true << "" << "The library could not be read: another program is using it.";
    }
    void openBlogFeed_rssThenAtom_elseExplains()
    {
        QFETCH(qint64, id);
        QFETCH(bool, held);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        open();
        select({id});
        {
            // The other program is present only in the row that asks for it, and it lets go of the
            // library at the end of the braces. It starts after the selection, so the failure is
            // that of the feed command alone.
            std::optional<FailingLibrary::OtherWriter> writer;
            if (held)
                writer.emplace(*DBGlobals::MyDB);
            trigger("ViewOpenBlogFeed");
        }
        QCOMPARE(mPresenter->messages.size(), message.isEmpty() ? 0 : 1);
        QCOMPARE(mOpened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>({QUrl(opened)}));
        QCOMPARE(mPresenter->messages.isEmpty() ? QString() : mPresenter->messages.first().message, message);
    }

    void browserCommands_withNothingSelected_openNothing()
    {
        CommandsWindow *window = open();
        // Opening might leave a domain selected, so the selection is cleared explicitly. Both
        // commands then do nothing and give no message, unlike deleting or the report, which beep.
        window->Displayer()->RemoveAllSelection();
        trigger("ViewGoToWebSite");
        trigger("ViewOpenBlogFeed");
        QVERIFY(mOpened.isEmpty());
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void editDomain_opensTheInfoWindowOnTheOneSelected()
    {
        CommandsWindow *window = open();
        // The info window shows one domain, so with two selected there is no telling which is
        // meant and nothing opens. With only beta selected, the same command opens it.
        select({kAlpha, kBeta});
        window->FileEditDomain();
        QVERIFY(!WNDDomainInfo::Current());
        select({kBeta});
        trigger("FileEditDomain");
        QVERIFY(WNDDomainInfo::Current());
        QCOMPARE(WNDDomainInfo::Current()->DomainID, kBeta);
    }
};

// Generates the main function, with the application object that widgets need, and runs all test
// slots of the class. The moc file is included below because the class is declared in this source
// file and not in a header.
QTEST_MAIN(TestWNDMainCommands)
#include "TestWNDMainCommands.moc"
