/*
 * Drives the domain window through its own widgets and checks what reaches the library, the
 * keyring, the preferences and the updater. Qt Test calls init() before and cleanup() after each
 * test function and data row, so a test starts from a new library with three domains and a
 * recording presenter. A typical test opens a domain through openOn(), edits fields, presses Apply
 * (FWPBOK), then reads the row back with value(), the password through KeyChainManager and the
 * sent messages from mUpdater. The window, the library and the presenter are reached through
 * global instances, so a test that swaps one has to put it back or leave that to cleanup().
 */
#include "DomainInfoFixture.h"

#include "app/DomainNameRule.h"
#include "app/MainWindowAccess.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextFieldUndo.h"
#include "controls/xExpandingCanvas.h"
#include "domaininfo/FWDateButton.h"
#include "domaininfo/FWDisclosure.h"
#include "domaininfo/FWListbox.h"
#include "domaininfo/FWPushbutton.h"
#include "domaininfo/KeyChainManager.h"
#include "domaininfo/PanelProgressWheel.h"
#include "domaininfo/WNDSelectdate.h"
#include "whois/DomainQuery.h"
#include "whois/WhoisSettings.h"

#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "FakeWhois.h"
#include "TestHome.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QShortcut>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>

using namespace DomainInfoFixture;

namespace {

// The .invalid ending is reserved and never resolves, so nothing can reach a real host. The name
// is also the key under which the tests store keyring items, which is why init() and cleanup()
// remove the items for this server.
const QString kServer = QStringLiteral("ftp.example.sitemarq-test.invalid");

// A whois answer with one line for each field the window takes over. The dates carry a time that
// the window's date fields are compared without, and the two Name Server lines have to become two
// rows. The domain name differs from that of domain 2, which shows that a lookup leaves the name
// field alone.
const QByteArray kAnswer = "Domain Name: EXAMPLE.COM\n"
                           "Registrar URL: http://www.example-registrar.test\n"
                           "Creation Date: 1995-08-14T04:00:00Z\n"
                           "Registry Expiry Date: 2030-08-13T04:00:00Z\n"
                           "Registrar: Example Registrar, Inc.\n"
                           "Registrant Organization: Example Org\n"
                           "Name Server: A.IANA-SERVERS.NET\n"
                           "Name Server: B.IANA-SERVERS.NET\n";

// Stands in for the main window where a test needs a parent for the domain window or a rival for
// the keyboard. Text that turns up in `viewer` is text that went to the wrong window.
class FakeMain : public MainWindowAccess {
public:
    QWidget window;
    // Has to stay declared after `window`, because members are initialized in declaration order
    // and the field takes `window` as its parent. The parent also deletes it, so there is no
    // delete here.
    QLineEdit *viewer = new QLineEdit(&window);
    QWidget *Window() override { return &window; }
    QWidget *Displayer() override { return viewer; }

    // Shown in front, with the keyboard in the viewer.
    void showActive()
    {
        window.setGeometry(20, 40, 300, 300);
        window.show();
        window.activateWindow();
        // Activation is answered by the window system through the event loop, so this waits rather
        // than compares once. On failure the macro returns from this function, which therefore has
        // to return void.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        viewer->setFocus();
    }
};

// Types `text` as the window system delivers keys: each to the window that has the keyboard as
// the key is typed, `gapMs` after the one before.
void typeAsTheUser(const QString &text, int gapMs)
{
    // toLatin1() gives 0 for a character outside Latin-1, so `text` has to stay within plain
    // characters. The focus window is asked for anew on each pass, which lets the keyboard change
    // hands in the middle of a text.
    for (const QChar c : text)
        QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1(), {}, gapMs);
}

// Answers each message box that shows with a press of Return, as the user would, and keeps what
// it said.
class MessageAnswerer : public QObject {
public:
    QStringList answered;
    MessageAnswerer()
    {
        // A modal message box runs its own event loop inside the call that shows it, so the test
        // function cannot go on to answer it. The timer still fires in that inner loop and presses
        // the key from there.
        mTimer.setInterval(5);
        connect(&mTimer, &QTimer::timeout, this, [this] {
            // The cast gives null both when no modal widget is up and when it is another kind of
            // dialog, and both are left alone. A box that exists but is not yet visible is left
            // for the next tick, 5 ms later.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // The text is taken before the key press, since the press closes the box and its owner
            // may destroy it.
            answered << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        mTimer.start();
    }

private:
    QTimer mTimer;
};

} // namespace

// The rows from init() have fixed roles. Domain 1 has its fields filled in, with the FTP login
// anna and an empty password column. Domain 2 has little more than a name, and tests add a server
// or login where they need one. Domain 3 still has the placeholder name, which the name rule would
// refuse if it were typed. Qt Test runs the slots in the order they are declared.
class TestWNDDomainInfo : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> mHome;
    // Holds the library file. It has to outlive the open library, so cleanup() closes the library
    // before resetting this.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<FakePresenter> mPresenter;
    // Unlike the pointers above, this one object serves the whole run, so init() has to empty its
    // messages. Otherwise the checks for exactly one message would count those of earlier tests.
    RecordingUpdater mUpdater;
    QStringList mCustom; // the columns of "Account" and "Renewal"

    // Shows domain `id` in the window, which instance() creates if there is none and otherwise
    // hands back as it is. An id of -1 gives a new domain, and an id without a row leaves the
    // window empty with Apply disabled. The window reports its saves to mUpdater.
    WNDDomainInfo *openOn(qint64 id)
    {
        WNDDomainInfo *window = WNDDomainInfo::instance();
        window->EditDomain(id, &mUpdater);
        return window;
    }

private slots:
    void init()
    {
        mHome = std::make_unique<TestHome>();
        mDir = std::make_unique<QTemporaryDir>();
        mPresenter = std::make_unique<FakePresenter>();
        mUpdater.messages.clear();
        defaultPreferences();
        mCustom = openLibrary(*mDir);
        // The doubled quotes are SQL escapes, so the registrar is O'Reilly Names and the owner Ann
        // O'Neil. Values with a quote in them show that loading and saving do not break on one.
        // The \n is a real line break inside the notes.
        DBGlobals::MyDB->SQLExecute(
            "INSERT INTO domains (domainId, domainName, registrar, registrarUrl, Owner, Expiring, Created, FTPServer, "
            "FTPLogin, FTPPassword, HostingCompany, HostingcompanyURL, checkDomain, Notes, blogUrl, nameservers) "
            "VALUES (1, 'http://example.com', 'O''Reilly Names', 'http://reg.test', 'Ann O''Neil', '2030-08-13', "
            "'1995-08-14', ?, 'anna', '', 'Hostco', 'http://host.test', 1, 'first line\nit''s noted', "
            "'http://blog.test', 'ns1.example.com,ns2.example.com')",
            {kServer});
        // The column name comes from openLibrary(), so it has to be joined into the statement; a
        // bound parameter can stand for a value but not for a column.
        DBGlobals::MyDB->SQLExecute("UPDATE domains SET " + mCustom[0] + "='acct-7' WHERE domainId=1");
        // Columns not named here stay NULL, which value() and the window's fields show as empty
        // text. Several tests count on domain 2 having neither server, login nor password.
        DBGlobals::MyDB->SQLExecute("INSERT INTO domains (domainId, domainName, checkDomain) VALUES "
                                    "(2, 'http://other.org', 0), (3, 'Enter Domain Name', NULL)");
        // Without the commit the rows would sit in an open transaction, where a failed save that
        // rolls back would take them away too and the file would not hold them yet.
        DBGlobals::MyDB->CommitDB();
        // Cleared before the test as well as after it: an item left by a run that stopped midway
        // would fill a password field that a test expects to be empty. The three logins are those
        // the tests use on kServer, the empty one included.
        for (const char *login : {"", "anna", "bert"})
            KeyChainManager::RemoveFTPPassword(kServer, QString::fromLatin1(login));
    }
    void cleanup()
    {
        // Comes first, because the directory with the library file is removed further down.
        closeLibrary();
        for (const char *login : {"", "anna", "bert"})
            KeyChainManager::RemoveFTPPassword(kServer, QString::fromLatin1(login));
        // For a domain without a server the item is kept under the domain's name, so the loop over
        // kServer does not reach it.
        KeyChainManager::RemovePasswordOfDomain("http://other.org", QString(), "dora");
        MainWindowAccess::setInstance(nullptr);
        mPresenter.reset();
        mDir.reset();
        mHome.reset();
    }

    // First of all, so it is the program's first showing of the window, which takes longest:
    // what is typed right after New Domain goes into the name field, also the keys that the
    // window system still hands to the main window until it has given the window the keyboard
    // (a window system answers that later than this headless one, which answers at once: the
    // first keys are typed to the main window here as they would reach it there).
    void typing_rightAfterNewDomainGoesIntoTheName()
    {
        FakeMain main;
        MainWindowAccess::setInstance(&main);
        main.showActive();
        // New Domain is reached through a shortcut on the main window, so the domain window is
        // opened from inside the handling of a key event, as it is when a user presses the keys.
        QShortcut newDomain(QKeySequence(Qt::CTRL | Qt::Key_N), &main.window);
        connect(&newDomain, &QShortcut::activated, this,
                [this] { WNDDomainInfo::instance()->NewDomain(&mUpdater); });

        // Taken before the shortcut runs, because by the time the handler returns the domain
        // window may have the keyboard. The first four letters are sent to this window on purpose.
        QWindow *hadKeyboard = QGuiApplication::focusWindow();
        QTest::keyClick(hadKeyboard, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(WNDDomainInfo::Current());
        for (const char key : {'a', 'b', 'c', 'd'})
            QTest::keyClick(hadKeyboard, key, {}, 20);
        // These go to whichever window has the keyboard by now. Together with the four letters
        // before, the name field has to read abcd + efgh1.com, with no letter lost, doubled or out
        // of order.
        typeAsTheUser(QStringLiteral("efgh1.com"), 20);

        WNDDomainInfo *window = WNDDomainInfo::Current();
        QCOMPARE(window->txtDomain->text(), QString("abcdefgh1.com"));
        QCOMPARE(main.viewer->text(), QString());
        // The text is checked first and the activation after it with a wait, so the letters must
        // have arrived whether or not the window system has finished switching windows.
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QCOMPARE(QApplication::focusWidget(), window->txtDomain);
        window->close();
    }

    // A message of the window takes the keyboard with it, and when it goes the window system may
    // give it to the main window: the window comes back to the front with the keyboard in the
    // field the message was about, so the next key goes there.
    void messages_giveTheKeyboardBackToTheFieldTheyWereAbout_data()
    {
        QTest::addColumn<QString>("cause");
        // Holds the object name of the field, which the test looks up with findChild().
        QTest::addColumn<QString>("field");
        QTest::newRow("no name") << "no name" << "txtDomain";
        QTest::newRow("a name the rule refuses") << "refused name" << "txtDomain";
        QTest::newRow("a change the library refuses") << "library" << "txtRegistrar";
        QTest::newRow("a name whois cannot look up") << "whois" << "txtDomain";
    }
    void messages_giveTheKeyboardBackToTheFieldTheyWereAbout()
    {
        QFETCH(QString, cause);
        QFETCH(QString, field);
        FakeMain main;
        MainWindowAccess::setInstance(&main);
        main.showActive();
        // Message boxes have to be real here, since the subject is what they do to the keyboard;
        // FakePresenter would just record the text.
        QtPresenter shown;
        Presenter::setInstance(&shown);
        // Declared after `shown`, so it is destroyed first and the fake is back in place before
        // `shown` goes out of scope. It also runs when a failed check returns early.
        const auto restore = qScopeGuard([this] { Presenter::setInstance(mPresenter.get()); });
        // The trigger makes SQLite abort any UPDATE of a domain with a known text, which gives a
        // write error without touching the file from outside.
        if (cause == QLatin1String("library")) {
            DBGlobals::MyDB->SQLExecute(
                "CREATE TRIGGER refuse BEFORE UPDATE ON domains BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
            // Creating a trigger is part of the transaction in SQLite, so without this commit the
            // rollback of the failed save would remove the trigger as well.
            DBGlobals::MyDB->CommitDB();
        }
        WNDDomainInfo *window = WNDDomainInfo::instance();
        window->NewDomain(&mUpdater);
        // The refused name is typed key by key into the empty name field of a new domain. The
        // other causes start from domain 2, which is stored and can be updated.
        if (cause != QLatin1String("refused name"))
            window->EditDomain(2, &mUpdater);
        QTRY_COMPARE(QApplication::activeWindow(), window);

        MessageAnswerer answerer;
        if (cause == QLatin1String("no name")) {
            window->txtDomain->clear();
            // The focus is put in another field first. If it stayed in the name field, the check
            // below could not tell whether the window had moved it there.
            window->txtRegistrar->setFocus();
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        } else if (cause == QLatin1String("refused name")) {
            typeAsTheUser(QStringLiteral("bad name!"), 0);
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        } else if (cause == QLatin1String("library")) {
            window->txtRegistrar->setFocus();
            typeAsTheUser(QStringLiteral("Unsaved"), 0);
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        } else {
            // Not a name that can be looked up, so the window answers at once and no whois command
            // runs.
            window->txtDomain->setText("not a name");
            window->FWPBDomainInfo->Press();
        }
        // This does not wait, so the message has to be shown and answered within the key press or
        // Press() above. More than one message would fail as well.
        QCOMPARE(answerer.answered.size(), 1);
        QCOMPARE(WNDDomainInfo::Current(), window);

        auto *expected = window->findChild<QWidget *>(field);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QCOMPARE(QApplication::focusWidget(), expected);
        // The new letter has to land at the end of what was there. If the text came back selected,
        // typing z would replace it, and with the cursor at the start the z would come first. For
        // the empty name the field simply reads z.
        const QString before = qobject_cast<QLineEdit *>(expected)->text();
        typeAsTheUser(QStringLiteral("z"), 0);
        QCOMPARE(qobject_cast<QLineEdit *>(expected)->text(), before + "z");
        QCOMPARE(main.viewer->text(), QString());
        window->close();
    }

    void newWindow_showsTheDefaultSectionsAndEmptyFields()
    {
        WNDDomainInfo *window = WNDDomainInfo::instance();
        QCOMPARE(WNDDomainInfo::instance(), window);
        QVERIFY(MGlobals::DomainInfoVisible);
        // -1 means the window shows a domain that has no row yet; Apply then inserts rather than
        // updates.
        QCOMPARE(window->DomainID, qint64(-1));
        // 233 for the window with its sections closed, plus 145 and 94 for the two that are open
        // at the start.
        QCOMPARE(window->height(), 472);
        // The triangles are not numbered like the canvases they open: triangle 3 goes with canvas
        // 1, triangle 1 with canvas 2 and triangle 2 with canvas 3. Mind this when a section is
        // opened by number in a test.
        QVERIFY(window->FWDisclosure3->Value() && window->xExpandingCanvas1->isVisible());
        QVERIFY(window->FWDisclosure1->Value() && window->xExpandingCanvas2->isVisible());
        QVERIFY(!window->FWDisclosure2->Value() && !window->xExpandingCanvas3->isVisible());
        QCOMPARE(window->FWPBCreationDate->Caption(), QString("No Date"));
        QCOMPARE(window->txtFTPPassword->echoMode(), QLineEdit::Password);
        QVERIFY(!window->PWQuery->isVisible());
        QVERIFY(window->FWPBDomainInfo->isVisible());
        QVERIFY(window->FWPBOK->isEnabled());
        QCOMPARE(window->LSTCustomfields->ListCount(), 2);
        QCOMPARE(window->LSTCustomfields->Cell(1, 0), QString("Renewal"));
        // The visible name is in column 0 and the library column it belongs to is in that cell's
        // tag. Saving depends on the tag, as two fields may carry any names the user likes.
        QCOMPARE(window->LSTCustomfields->CellTag(1, 0).toString(), mCustom[1]);
        // The Apply and Notes buttons follow the closed sections up.
        QCOMPARE(window->FWPBOK->y(), 759 - 190 - 28 - 109);
    }

    void load_fillsEveryField()
    {
        // The password column of domain 1 is empty, so the text expected below can have come from
        // nowhere but the keyring.
        QVERIFY(KeyChainManager::StoreFTPPassword(kServer, "anna", "from-keyring"));
        WNDDomainInfo *window = openOn(1);
        QCOMPARE(window->DomainID, qint64(1));
        // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
        QCOMPARE(window->myUpdater, static_cast<Updater *>(&mUpdater));
        QCOMPARE(window->txtDomain->text(), QString("http://example.com"));
        QCOMPARE(window->txtRegistrar->text(), QString("O'Reilly Names"));
        QCOMPARE(window->txtRegistrarURL->text(), QString("http://reg.test"));
        QCOMPARE(window->CBOwner->text(), QString("Ann O'Neil"));
        QCOMPARE(window->FWPBExpiresDate->DateValue().date(), QDate(2030, 8, 13));
        QCOMPARE(window->FWPBCreationDate->DateValue().date(), QDate(1995, 8, 14));
        QCOMPARE(window->txtFTPServer->text(), kServer);
        QCOMPARE(window->txtFTPLogin->text(), QString("anna"));
        QCOMPARE(window->txtFTPPassword->text(), QString("from-keyring"));
        QCOMPARE(window->txtHost->text(), QString("Hostco"));
        QCOMPARE(window->txtHostURL->text(), QString("http://host.test"));
        QVERIFY(window->chkCheckDomain->isChecked());
        QCOMPARE(window->txtNotes->Text(), QString("first line\nit's noted"));
        QCOMPARE(window->txtBlogURL->text(), QString("http://blog.test"));
        // The row keeps the name servers as one comma-separated text, which the window splits into
        // one row per server.
        QCOMPARE(window->LSTNameServers->GetColumnAsArray(0), (QStringList{"ns1.example.com", "ns2.example.com"}));
        QCOMPARE(window->LSTCustomfields->Cell(0, 1), QString("acct-7"));
        QCOMPARE(window->LSTCustomfields->Cell(1, 1), QString());
        QVERIFY(window->FWPBOK->isEnabled());
        QVERIFY(mPresenter->messages.isEmpty());

        // The next domain shows none of the former's values.
        window->EditDomain(2, &mUpdater);
        // Domain 2 has NULL here, and an empty date has to replace the former one rather than
        // leave it standing. The same goes for the password and the lists below.
        QVERIFY(!window->FWPBExpiresDate->DateValue().isValid());
        QCOMPARE(window->FWPBExpiresDate->Caption(), QString("No Date"));
        QCOMPARE(window->txtFTPPassword->text(), QString());
        QCOMPARE(window->LSTNameServers->ListCount(), 0);
        QCOMPARE(window->LSTCustomfields->Cell(0, 1), QString());
        QVERIFY(!window->chkCheckDomain->isChecked());
    }

    // EditDomain() with kNoDomain blanks the fields but leaves the window bound to the former
    // domain and its updater. Because DomainID still names a real row, Apply has to be disabled,
    // or the blanks would be saved over domain 1.
    void load_noSingleDomain_emptiesAndDisablesApply()
    {
        WNDDomainInfo *window = openOn(1);
        // A second updater, so that the check on myUpdater can tell whether the one passed with
        // kNoDomain was taken over.
        RecordingUpdater other;
        window->EditDomain(WNDDomainInfo::kNoDomain, &other);
        QCOMPARE(window->DomainID, qint64(1));
        QCOMPARE(window->myUpdater, static_cast<Updater *>(&mUpdater));
        QCOMPARE(window->txtDomain->text(), QString());
        QCOMPARE(window->txtNotes->Text(), QString());
        QCOMPARE(window->LSTNameServers->ListCount(), 0);
        // The custom field rows stay, as they describe the library and not the domain.
        QCOMPARE(window->LSTCustomfields->ListCount(), 2);
        QVERIFY(!window->FWPBCreationDate->DateValue().isValid());
        QVERIFY(window->chkCheckDomain->isChecked()); // left as it was
        QVERIFY(!window->FWPBOK->isEnabled());
        // Return presses Apply when that is enabled. Here the window has to stay open and send
        // nothing, so the key must not get round the disabled button.
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(WNDDomainInfo::Current());
        QVERIFY(mUpdater.messages.isEmpty());
    }

    // Domain 3 still has the placeholder as its name. With the text selected, the first key typed
    // replaces it.
    void load_placeholderNameTakesTheFocusSelected()
    {
        WNDDomainInfo *window = openOn(3);
        QCOMPARE(window->focusWidget(), window->txtDomain);
        QCOMPARE(window->txtDomain->selectedText(), QString("Enter Domain Name"));
    }

    // The keyring is asked first and the column serves as a fallback. The first load shows
    // old-column, and after an item is stored for the same server and login the second load shows
    // that instead.
    void load_columnPasswordOnlyWhenTheKeyringHasNone()
    {
        DBGlobals::MyDB->SQLExecute("UPDATE domains SET FTPPassword='old-column' WHERE domainId=1");
        DBGlobals::MyDB->CommitDB();
        WNDDomainInfo *window = openOn(1);
        QCOMPARE(window->txtFTPPassword->text(), QString("old-column"));
        QVERIFY(KeyChainManager::StoreFTPPassword(kServer, "anna", "keyring"));
        // Editing the id that is already shown reads everything again, which is what lets the
        // newly stored item appear.
        window->EditDomain(1, &mUpdater);
        QCOMPARE(window->txtFTPPassword->text(), QString("keyring"));
    }

    // When the field gets the focus while it is empty, the window looks up the item for the server
    // and login now in the fields. This catches a password that was stored after the domain was
    // loaded.
    void passwordField_asksTheKeyringWhenEmpty()
    {
        WNDDomainInfo *window = openOn(1);
        QCOMPARE(window->txtFTPPassword->text(), QString());
        QVERIFY(KeyChainManager::StoreFTPPassword(kServer, "anna", "stored-since"));
        // The signal is emitted directly, so the handler runs even if the window does not have the
        // keyboard at this moment.
        emit window->txtFTPPassword->GotFocus();
        QCOMPARE(window->txtFTPPassword->text(), QString("stored-since"));
        window->txtFTPPassword->setText("typed");
        emit window->txtFTPPassword->GotFocus();
        QCOMPARE(window->txtFTPPassword->text(), QString("typed")); // typed text is never overwritten
        // Without a server the item for anna on kServer no longer matches, and nothing is kept
        // under the name of domain 1, so the field has to stay empty.
        window->txtFTPServer->clear();
        window->txtFTPPassword->clear();
        emit window->txtFTPPassword->GotFocus();
        QCOMPARE(window->txtFTPPassword->text(), QString());
    }

    // Id 99 has no row, as when a domain was deleted meanwhile. That is not treated as an error to
    // report; the window is just empty and cannot save.
    void load_rowGoneDisablesApply()
    {
        WNDDomainInfo *window = openOn(99);
        QCOMPARE(window->txtDomain->text(), QString());
        QVERIFY(!window->FWPBOK->isEnabled());
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // Follows one Apply through every place it writes to: the row, the keyring, the message to the
    // updater, and the window's own flag. It ends by loading the domain again to see that reading
    // and writing agree.
    void save_writesTheRowThePasswordAndTellsTheUpdater()
    {
        WNDDomainInfo *window = openOn(1);
        window->txtRegistrar->setText("New Registrar");
        window->CBOwner->setText("Bob's Holdings");
        window->txtNotes->SetText("it's a 'note'");
        // The time of day has to be dropped on the way to the library, which stores 2031-01-02.
        window->FWPBExpiresDate->SetDateValue(QDateTime(QDate(2031, 1, 2), QTime(9, 30)));
        window->txtFTPPassword->setText("typed-secret-42");
        window->chkCheckDomain->setChecked(false);
        window->LSTNameServers->AddRow("ns3.example.com");
        window->LSTCustomfields->SetCell(1, 1, "yearly");
        // The window destroys itself after a successful Apply, and that may happen later from the
        // event loop. The guarded pointer turns null at that point, so `window` must not be used
        // from here on until it is assigned again.
        QPointer<WNDDomainInfo> guard(window);
        window->FWPBOK->Press();
        QTRY_VERIFY(guard.isNull());
        QVERIFY(!MGlobals::DomainInfoVisible);

        QCOMPARE(value("SELECT registrar FROM domains WHERE domainId=1"), QString("New Registrar"));
        QCOMPARE(value("SELECT Owner FROM domains WHERE domainId=1"), QString("Bob's Holdings"));
        QCOMPARE(value("SELECT Notes FROM domains WHERE domainId=1"), QString("it's a 'note'"));
        QCOMPARE(value("SELECT Expiring FROM domains WHERE domainId=1"), QString("2031-01-02"));
        // Not edited, so it has to come back in the form it was stored in; a date field that
        // rewrote its value in another format would show here.
        QCOMPARE(value("SELECT Created FROM domains WHERE domainId=1"), QString("1995-08-14"));
        QCOMPARE(value("SELECT nameservers FROM domains WHERE domainId=1"),
                 QString("ns1.example.com,ns2.example.com,ns3.example.com"));
        QCOMPARE(value("SELECT " + mCustom[0] + " || '|' || " + mCustom[1] + " FROM domains WHERE domainId=1"),
                 QString("acct-7|yearly"));
        QCOMPARE(value("SELECT checkDomain FROM domains WHERE domainId=1"), QString("0"));
        // The typed password must not be in the column. It goes to the keyring under the server
        // and login, which is checked two lines down.
        QCOMPARE(value("SELECT FTPPassword FROM domains WHERE domainId=1"), QString());
        // A save that updated more rows than its own would have changed domain 2 as well.
        QCOMPARE(value("SELECT registrar FROM domains WHERE domainId=2"), QString());
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(kServer, "anna"), QString("typed-secret-42"));
        // Closed so that the file is complete when its bytes are read, and opened again right
        // after because value() and the window need the library.
        DBGlobals::MyDB->CloseDB();
        QVERIFY(!fileBytes(*mDir).contains("typed-secret-42"));
        DBGlobals::MyDB->NewDB(kFile, FolderItem(mDir->path()));

        QCOMPARE(mUpdater.messages.size(), 1);
        const Message &sent = mUpdater.messages.first();
        QCOMPARE(sent.name, QString("domainchanged"));
        QCOMPARE(sent.value, qint64(1));
        QCOMPARE(sent.object->GetDomainId(), qint64(1));
        QCOMPARE(sent.object->GetProperty("Owner").toString(), QString("Bob's Holdings"));
        // The object sent to the updater carries the saved columns, but the password property
        // stays empty there too.
        QCOMPARE(sent.object->GetProperty("FTPPassword").toString(), QString());
        QCOMPARE(sent.object->GetProperty(mCustom[1]).toString(), QString("yearly"));
        QCOMPARE(sent.object->GetProperty("checkDomain").toInt(), 0);

        // Reopened, the domain shows what was saved.
        window = openOn(1);
        QCOMPARE(window->txtRegistrar->text(), QString("New Registrar"));
        QCOMPARE(window->txtFTPPassword->text(), QString("typed-secret-42"));
        QCOMPARE(window->FWPBExpiresDate->DateValue().date(), QDate(2031, 1, 2));
        QCOMPARE(window->LSTNameServers->ListCount(), 3);
        QCOMPARE(window->LSTCustomfields->Cell(1, 1), QString("yearly"));
    }

    // An older library's password of a domain without an FTP server goes to the keyring under the
    // domain at the next save, and the library keeps none.
    void save_domainWithoutAServerKeepsItsPasswordInTheKeyringOnly()
    {
        DBGlobals::MyDB->SQLExecute("UPDATE domains SET FTPLogin='dora', FTPPassword='old-no-server' WHERE domainId=2");
        DBGlobals::MyDB->CommitDB();
        WNDDomainInfo *window = openOn(2);
        // Nothing is in the keyring yet, so the text comes from the column of the older library.
        QCOMPARE(window->txtFTPPassword->text(), QString("old-no-server"));
        window->txtNotes->SetText("saved");
        window->FWPBOK->Press();
        QVERIFY(!WNDDomainInfo::Current());
        QVERIFY(mPresenter->messages.isEmpty());
        QCOMPARE(value("SELECT Notes || '|' || FTPPassword FROM domains WHERE domainId=2"), QString("saved|"));
        DBGlobals::MyDB->CloseDB();
        // Looking at the column alone would not be enough: SQLite can leave the bytes of an
        // overwritten value in unused parts of a page, so the whole file is searched.
        QVERIFY(!fileBytes(*mDir).contains("old-no-server"));
        DBGlobals::MyDB->NewDB(kFile, FolderItem(mDir->path()));

        window = openOn(2);
        QCOMPARE(window->txtFTPPassword->text(), QString("old-no-server"));
        // Clearing the field and giving it the focus forces a new lookup, which shows that the
        // item can be found under the domain's name when there is no server.
        window->txtFTPPassword->clear();
        emit window->txtFTPPassword->GotFocus();
        QCOMPARE(window->txtFTPPassword->text(), QString("old-no-server"));
    }

    // A password kept under the domain's own name goes along when the domain is renamed or given
    // another login or a server, and nothing is left under the old place, where no one reads it.
    void save_domainWithoutAServerTakesItsKeyringPasswordAlong_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("fieldEmptied");
        QTest::newRow("renamed") << "renamed.org" << "" << "dora" << false;
        // An emptied field does not mean that the password should be dropped: the item still has
        // to move to the new name.
        QTest::newRow("renamed, the field emptied") << "renamed.org" << "" << "dora" << true;
        QTest::newRow("another login") << "" << "" << "doris" << false;
        QTest::newRow("a server given") << "" << "ftp.other.org" << "dora" << false;
    }
    void save_domainWithoutAServerTakesItsKeyringPasswordAlong()
    {
        QFETCH(QString, name);
        QFETCH(QString, server);
        QFETCH(QString, login);
        QFETCH(bool, fieldEmptied);
        DBGlobals::MyDB->SQLExecute("UPDATE domains SET FTPLogin='dora' WHERE domainId=2");
        DBGlobals::MyDB->CommitDB();
        // The empty second argument is the server, so the item is filed under the domain name and
        // the login.
        QVERIFY(KeyChainManager::StorePasswordOfDomain("http://other.org", QString(), "dora", "kept"));
        WNDDomainInfo *window = openOn(2);
        QCOMPARE(window->txtFTPPassword->text(), QString("kept"));
        if (!name.isEmpty())
            window->txtDomain->setText(name);
        // For the rows without a server this writes an empty text over an empty field and changes
        // nothing.
        window->txtFTPServer->setText(server);
        window->txtFTPLogin->setText(login);
        if (fieldEmptied)
            window->txtFTPPassword->clear();
        window->FWPBOK->Press();
        QVERIFY(!WNDDomainInfo::Current());
        QVERIFY(mPresenter->messages.isEmpty());

        // Read back from the library, because saving tidies the name and the item is filed under
        // the name as stored, not as typed.
        const QString stored = value("SELECT domainName FROM domains WHERE domainId=2");
        const QString moved = KeyChainManager::GetPasswordOfDomain(stored, server, login);
        // Removed before the comparisons, since a failed one returns from the test at once and
        // cleanup() does not know the new name, login or server. The value to compare was already
        // copied.
        KeyChainManager::RemovePasswordOfDomain(stored, server, login);
        QCOMPARE(moved, QString("kept"));
        QCOMPARE(KeyChainManager::GetPasswordOfDomain("http://other.org", QString(), "dora"), QString());
    }

    // Items are told apart by server and login together. With the server alone as the key, saving
    // bert-pw would overwrite anna-pw.
    void save_twoLoginsOnOneServerKeepTheirOwnPasswords()
    {
        DBGlobals::MyDB->SQLExecute("UPDATE domains SET FTPServer=?, FTPLogin='bert' WHERE domainId=2", {kServer});
        DBGlobals::MyDB->CommitDB();
        WNDDomainInfo *window = openOn(1);
        window->txtFTPPassword->setText("anna-pw");
        window->FWPBOK->Press();
        window = openOn(2);
        // Anna's item exists for this server by now, and it must not be offered for bert.
        QCOMPARE(window->txtFTPPassword->text(), QString());
        window->txtFTPPassword->setText("bert-pw");
        window->FWPBOK->Press();
        QCOMPARE(openOn(1)->txtFTPPassword->text(), QString("anna-pw"));
        QCOMPARE(openOn(2)->txtFTPPassword->text(), QString("bert-pw"));
    }

    // A domain without a login on a server where another domain has one reads its own password, in
    // whichever order the two were stored, and an Apply of other edits keeps it.
    void save_domainWithoutALoginKeepsItsOwnPassword_data()
    {
        QTest::addColumn<bool>("loginFirst");
        QTest::newRow("the login's password saved first") << true;
        QTest::newRow("the password without a login saved first") << false;
    }
    void save_domainWithoutALoginKeepsItsOwnPassword()
    {
        QFETCH(bool, loginFirst);
        // Gives domain 2 the server of domain 1 but leaves its login NULL, which is looked up in
        // the keyring as an empty login.
        DBGlobals::MyDB->SQLExecute("UPDATE domains SET FTPServer=? WHERE domainId=2", {kServer});
        DBGlobals::MyDB->CommitDB();
        // Pairs of domain id and password to type, saved in this order or reversed.
        QList<std::pair<qint64, QString>> saves = {{1, "pwA"}, {2, "pwB"}};
        if (!loginFirst)
            std::reverse(saves.begin(), saves.end());
        for (const auto &[id, password] : std::as_const(saves)) {
            WNDDomainInfo *window = openOn(id);
            // The other domain's password is not this one's.
            QCOMPARE(window->txtFTPPassword->text(), QString());
            window->txtFTPPassword->setText(password);
            window->FWPBOK->Press();
        }

        WNDDomainInfo *window = openOn(2);
        QCOMPARE(window->txtFTPPassword->text(), QString("pwB"));
        // An edit that has nothing to do with the password. The Apply still writes the keyring
        // from what the field holds, so both items are checked afterwards.
        window->txtNotes->SetText("edited");
        window->FWPBOK->Press();
        QCOMPARE(value("SELECT Notes FROM domains WHERE domainId=2"), QString("edited"));
        // The empty login has to find the item stored without a login and not any item for the
        // server; the next line checks the reverse.
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(kServer, QString()), QString("pwB"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(kServer, "anna"), QString("pwA"));

        window = openOn(2);
        QCOMPARE(window->txtFTPPassword->text(), QString("pwB"));
        window->txtFTPPassword->clear();
        emit window->txtFTPPassword->GotFocus();
        QCOMPARE(window->txtFTPPassword->text(), QString("pwB"));
        QCOMPARE(openOn(1)->txtFTPPassword->text(), QString("pwA"));
    }

    void save_newDomainIsInsertedOnceAndReportedAsAdded()
    {
        // Shows a filled domain first, so that leftovers from it would be visible in the new one.
        WNDDomainInfo *window = openOn(1);
        window->NewDomain(&mUpdater);
        // Nothing of the domain shown before is carried over.
        QCOMPARE(window->txtRegistrar->text(), QString());
        QVERIFY(!window->chkCheckDomain->isChecked());
        // NewDomain() stores nothing. The count stays at 3 until Apply is pressed and is 4
        // afterwards, so a new domain that is closed without Apply leaves no row.
        QCOMPARE(value("SELECT count(*) FROM domains"), QString("3"));
        window->txtDomain->setText("fresh.example");
        window->txtHost->setText("Fresh Host");
        window->LSTCustomfields->SetCell(0, 1, "acct-9");
        QPointer<WNDDomainInfo> guard(window);
        window->FWPBOK->Press();
        QTRY_VERIFY(guard.isNull());

        QCOMPARE(value("SELECT count(*) FROM domains"), QString("4"));
        const QString id = value("SELECT domainId FROM domains WHERE domainName='http://fresh.example'");
        QCOMPARE(value("SELECT HostingCompany || '|' || " + mCustom[0] + " FROM domains WHERE domainId=?", {id}),
                 QString("Fresh Host|acct-9"));
        QCOMPARE(mUpdater.messages.size(), 1);
        const Message &sent = mUpdater.messages.first();
        QCOMPARE(sent.name, QString("domainadded"));
        // The id is not known before the insert, so the message has to carry the one the library
        // gave the new row.
        QCOMPARE(sent.value, id.toLongLong());
        QCOMPARE(sent.object->GetDomainId(), id.toLongLong());
        QCOMPARE(sent.object->GetProperty("domainName").toString(), QString("http://fresh.example"));
    }

    void save_tidiesTheNameAndRefusesAnEmptyOne()
    {
        WNDDomainInfo *window = openOn(2);
        window->txtDomain->setText("  renamed  ");
        window->FWPBOK->Press();
        QCOMPARE(value("SELECT domainName FROM domains WHERE domainId=2"), QString("http://renamed.com"));

        window = openOn(2);
        window->txtDomain->setText("");
        window->FWPBOK->Press();
        QCOMPARE(mPresenter->beeps, 1);
        QCOMPARE(mPresenter->messages.last().message, QString("Please enter a domain name to add to your library."));
        QCOMPARE(WNDDomainInfo::Current(), window);
        QCOMPARE(value("SELECT domainName FROM domains WHERE domainId=2"), QString("http://renamed.com"));
        // The one message belongs to the first save. The refused one must not send a second.
        QCOMPARE(mUpdater.messages.size(), 1);
    }

    void save_refusesANameTheRuleRefuses_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("typed");
        // Four dots, each replaced by 60 letters and a dot, make 4 x 61 = 244 characters; the 56
        // letters at the end bring it to 300. No single part is longer than 60, so it is the total
        // length that is out of range.
        const QString longName = QString(4, QLatin1Char('.')).replace(".", QString(60, QLatin1Char('a')) + ".")
                                 + QString(56, QLatin1Char('b'));
        QTest::newRow("300 characters") << qint64(2) << longName;
        QTest::newRow("quotes and markup") << qint64(2) << "o'brien's-<b>shop</b>.com";
        QTest::newRow("a blank inside") << qint64(2) << "my shop.com";
        // U+202E reverses the display of what follows, so the text on screen would differ from the
        // stored name.
        QTest::newRow("right-to-left override") << qint64(2) << QString::fromUtf8("moc.\u202Eshop");
        QTest::newRow("new domain") << qint64(-1) << "o'brien.com";
    }
    void save_refusesANameTheRuleRefuses()
    {
        QFETCH(qint64, id);
        QFETCH(QString, typed);
        WNDDomainInfo *window = WNDDomainInfo::instance();
        if (id < 0)
            window->NewDomain(&mUpdater);
        else
            window->EditDomain(id, &mUpdater);
        // Counted before the Apply. For a new domain a refused name must not leave a row behind,
        // and the unchanged count shows that.
        const int rows = value("SELECT count(*) FROM domains").toInt();
        window->txtDomain->setText(typed);
        window->txtRegistrar->setText("Kept Registrar");
        window->FWPBOK->Press();

        // The window stays with what was typed (tidied as the field tidies it) and says why.
        QCOMPARE(WNDDomainInfo::Current(), window);
        QCOMPARE(window->txtDomain->text(), DomainInfoRecord::TidyDomainName(typed));
        QCOMPARE(window->txtRegistrar->text(), QString("Kept Registrar"));
        // This asks the window for its focus widget, not the application, so it holds even while
        // the window is not the active one.
        QCOMPARE(window->focusWidget(), window->txtDomain);
        QCOMPARE(mPresenter->beeps, 1);
        QCOMPARE(mPresenter->messages.size(), 1);
        // The reason is taken from the rule itself, applied to the tidied text, so the wording can
        // change in one place without breaking this test.
        QCOMPARE(mPresenter->messages.last().explanation,
                 DomainNameRule::Check(window->txtDomain->text()).reason);
        QVERIFY(!mPresenter->messages.last().explanation.isEmpty());
        QVERIFY(mUpdater.messages.isEmpty());
        QCOMPARE(value("SELECT count(*) FROM domains").toInt(), rows);
        QCOMPARE(value("SELECT domainName FROM domains WHERE domainId=2"), QString("http://other.org"));
    }

    // A library may hold names from before the rule; editing such a domain's other fields saves.
    void save_keepsAStoredNameTheRuleWouldRefuse()
    {
        // The stored name has blanks in it, and a typed name with a blank is refused. The save
        // therefore has to let a name pass that has not been changed.
        WNDDomainInfo *window = openOn(3);
        window->txtRegistrar->setText("Edited");
        window->FWPBOK->Press();
        QVERIFY(!WNDDomainInfo::Current());
        QVERIFY(mPresenter->messages.isEmpty());
        QCOMPARE(value("SELECT domainName || '|' || registrar FROM domains WHERE domainId=3"),
                 QString("Enter Domain Name|Edited"));
    }

    void save_storesTheRuleName()
    {
        WNDDomainInfo *window = openOn(2);
        window->txtDomain->setText(QString::fromUtf8(" https://münchen.de/ "));
        window->FWPBOK->Press();
        QVERIFY(!WNDDomainInfo::Current());
        QCOMPARE(value("SELECT domainName FROM domains WHERE domainId=2"), QString::fromUtf8("https://münchen.de"));
        QCOMPARE(mUpdater.messages.first().object->GetProperty("domainName").toString(),
                 QString::fromUtf8("https://münchen.de"));
    }

    // The write fails after the name has passed the rule, so the refusal comes from the library.
    // The window has to stay open with the edits, send no message to the updater and show the
    // library's reason.
    void save_failedUpdateKeepsTheWindowAndTheEdits()
    {
        DBGlobals::MyDB->SQLExecute(
            "CREATE TRIGGER refuse BEFORE UPDATE ON domains BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        DBGlobals::MyDB->CommitDB();
        WNDDomainInfo *window = openOn(1);
        window->txtRegistrar->setText("Unsaved Registrar");
        window->FWPBOK->Press();
        QCOMPARE(WNDDomainInfo::Current(), window);
        QCOMPARE(window->txtRegistrar->text(), QString("Unsaved Registrar"));
        QVERIFY(mUpdater.messages.isEmpty());
        QVERIFY(!mPresenter->messages.isEmpty());
        // Either part of the message may carry the library's text; the test does not fix which.
        QVERIFY(mPresenter->messages.last().explanation.contains("refused by test") ||
                mPresenter->messages.last().message.contains("refused by test"));
        QCOMPARE(value("SELECT registrar FROM domains WHERE domainId=1"), QString("O'Reilly Names"));
    }

    // A library that cannot take the change: another program holding it against the commit, or
    // a full disk refusing the change itself.
    void save_thatTheLibraryCannotStore_keepsTheWindowTheEditsTheFileAndTheKeyring_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("headline");
        const QString busy = QStringLiteral("The library could not be saved: another program is using it.");
        const QString full = QStringLiteral("The library could not be saved: the disk is full.");
        QTest::newRow("commit held by another program") << false << qint64(1) << busy;
        // An id of -1 takes the insert path, so both kinds of write are tried against a held
        // commit.
        QTest::newRow("new domain, commit held") << false << qint64(-1) << busy;
        QTest::newRow("disk full") << true << qint64(1) << full;
    }
    void save_thatTheLibraryCannotStore_keepsTheWindowTheEditsTheFileAndTheKeyring()
    {
        QFETCH(bool, diskFull);
        QFETCH(qint64, id);
        QFETCH(QString, headline);
        // The bytes of the whole file, to be compared after the failed save. This is stricter than
        // reading rows back, as it also catches pages written and then left in place.
        const QByteArray before = fileBytes(*mDir);
        WNDDomainInfo *window = openOn(id);
        // A name the rule accepts, so the save gets as far as the library.
        window->txtDomain->setText("kept.example.com");
        window->txtRegistrar->setText("Unsaved Registrar");
        // Long enough to need more room in the file.
        window->txtNotes->SetText(QString(20000, QLatin1Char('n')));
        // The keyring item stays as it was, for the domain the library still holds.
        QVERIFY(KeyChainManager::StoreFTPPassword(kServer, "anna", "stored-before"));
        // Needed for the new domain, whose fields are empty. For domain 1 the server and login are
        // the same as before, so its edit concerns the same keyring item.
        window->txtFTPServer->setText(kServer);
        window->txtFTPLogin->setText("anna");
        window->txtFTPPassword->setText("typed-now");
        {
            // A second connection that is reading keeps SQLite from completing a commit. It is
            // held for this block alone, so it lets go once the failed Apply has returned.
            std::unique_ptr<FailingLibrary::OtherReader> reader;
            if (diskFull)
                FailingLibrary::FillDisk(*DBGlobals::MyDB);
            else
                reader = std::make_unique<FailingLibrary::OtherReader>(*DBGlobals::MyDB);
            window->FWPBOK->Press();
        }
        QCOMPARE(WNDDomainInfo::Current(), window);
        QVERIFY(window->isVisible());
        // Compared by its end, since tidying may have put a scheme in front of what was typed.
        QVERIFY(window->txtDomain->text().endsWith(QString("kept.example.com")));
        QCOMPARE(window->txtRegistrar->text(), QString("Unsaved Registrar"));
        QVERIFY(mUpdater.messages.isEmpty());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, headline);
        // Nothing is left open for a later commit to store or a later rollback to drop.
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        QCOMPARE(fileBytes(*mDir), before);
        // The keyring has no part in the library's transaction and cannot be rolled back with it.
        // So the new password may be stored just when the library has taken the change; otherwise
        // the domain still in the library would be left with the wrong password.
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(kServer, "anna"), QString("stored-before"));

        // Once the library can take it, the same Apply stores the edits.
        sqlite3_exec(DBGlobals::MyDB->LinksDb->Handle(), "PRAGMA max_page_count=1000000", nullptr, nullptr, nullptr);
        QPointer<WNDDomainInfo> guard(window);
        window->FWPBOK->Press();
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(value("SELECT registrar FROM domains WHERE domainName LIKE '%kept.example.com'"),
                 QString("Unsaved Registrar"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(kServer, "anna"), QString("typed-now"));
        // One message for two presses of Apply: the failed one sent nothing.
        QCOMPARE(mUpdater.messages.size(), 1);
    }

    // A custom field typed while another program holds the library: its column cannot be looked
    // up, so nothing of the domain is stored (never the rest without the field). One message says
    // why, the panel keeps what was typed, and once the library is free Apply stores it all. The
    // other program lets go while the panel waits at different points: never, or after the first
    // look failed.
    void save_whileTheColumnsCannotBeRead_storesNothing_data()
    {
        // The number of the wait at which the other program lets go of the library; 0 means it
        // holds on until the writer is destroyed.
        QTest::addColumn<int>("finishesInWait");
        QTest::newRow("held throughout") << 0;
        QTest::newRow("let go at the third wait") << 3;
        QTest::newRow("let go at the fifth wait") << 5;
    }
    void save_whileTheColumnsCannotBeRead_storesNothing()
    {
        QFETCH(int, finishesInWait);
        const QByteArray before = fileBytes(*mDir);
        WNDDomainInfo *window = openOn(1);
        window->txtRegistrar->setText("Registrar Nine");
        window->txtNotes->SetText("paid yearly");
        // This field is the reason the columns have to be looked up: if that failed and the rest
        // were saved anyway, 250 EUR would be lost without a word.
        window->LSTCustomfields->SetCell(0, 1, "250 EUR");
        {
            // Holds the library through the Apply and frees it at the end of the block, so the
            // second Apply below finds it free. The checks are the same for all three rows:
            // letting go partway must not lead to a partial save.
            FailingLibrary::OtherWriter writer(*DBGlobals::MyDB, finishesInWait);
            window->FWPBOK->Press();
        }
        QCOMPARE(WNDDomainInfo::Current(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->txtRegistrar->text(), QString("Registrar Nine"));
        QCOMPARE(window->LSTCustomfields->Cell(0, 1), QString("250 EUR"));
        QVERIFY(mUpdater.messages.isEmpty());
        QCOMPARE(mPresenter->messages.size(), 1);
        // The headline speaks of reading, not saving, because the save stops at the column lookup
        // before it has written anything.
        QCOMPARE(mPresenter->messages[0].message,
                 QString("The library could not be read: another program is using it."));
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        QCOMPARE(fileBytes(*mDir), before);

        QPointer<WNDDomainInfo> guard(window);
        window->FWPBOK->Press();
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(value("SELECT registrar || '|' || Notes || '|' || " + mCustom[0] + " FROM domains WHERE domainId=1"),
                 QString("Registrar Nine|paid yearly|250 EUR"));
        QCOMPARE(mUpdater.messages.size(), 1);
        QCOMPARE(mUpdater.messages[0].object->GetProperty(mCustom[0]).toString(), QString("250 EUR"));
    }

    // Custom fields that could not be read at the start are read as a domain is shown, and shown
    // with it. While they still cannot be read the domain is not shown, so no save can leave them
    // out; the library says why.
    void load_customFieldsNotReadBefore_areReadWithTheDomain()
    {
        // A new library object on the same file, so the custom fields that the former object had
        // loaded are not known any more.
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(kFile, FolderItem(mDir->path()));
        MGlobals::SetColumnHeaders();
        WNDDomainInfo *window = nullptr;
        {
            FailingLibrary::OtherWriter writer(*DBGlobals::MyDB);
            // The direct load fails and gives the first message, and opening the domain tries
            // again and gives the second. That makes the two counted below.
            QVERIFY(!DBGlobals::MyDB->CustomFieldsLoad());
            window = openOn(1);
        }
        QVERIFY(!window->FWPBOK->isEnabled());
        QVERIFY(window->txtDomain->text().isEmpty());
        QCOMPARE(window->LSTCustomfields->ListCount(), 0);
        QCOMPARE(mPresenter->messages.size(), 2);
        // The other program is gone by now, so showing the domain reads the custom fields first
        // and then fills their rows. The message count stays at 2.
        window->EditDomain(1, &mUpdater);
        QVERIFY(window->FWPBOK->isEnabled());
        QCOMPARE(window->LSTCustomfields->GetColumnAsArray(0), (QStringList{"Account", "Renewal"}));
        QCOMPARE(window->LSTCustomfields->CellTag(0, 0).toString(), mCustom[0]);
        QCOMPARE(window->LSTCustomfields->Cell(0, 1), QString("acct-7"));
        QCOMPARE(mPresenter->messages.size(), 2);
    }

    void save_customColumnGoneIsSkipped()
    {
        WNDDomainInfo *window = openOn(1);
        // The column goes while the window still lists it, so the window's row for Renewal points
        // at nothing. The save has to leave out that one value and store the others.
        DBGlobals::MyDB->SQLExecute("ALTER TABLE domains DROP COLUMN " + mCustom[1]);
        DBGlobals::MyDB->CommitDB();
        window->LSTCustomfields->SetCell(1, 1, "nowhere");
        window->txtHost->setText("Still Saved");
        window->FWPBOK->Press();
        QVERIFY(!WNDDomainInfo::Current());
        QCOMPARE(value("SELECT HostingCompany FROM domains WHERE domainId=1"), QString("Still Saved"));
        // The updater's object must not claim a value for a column that no longer exists, so the
        // property is invalid rather than empty.
        QVERIFY(!mUpdater.messages.first().object->GetProperty(mCustom[1]).isValid());
        QCOMPARE(mUpdater.messages.first().object->GetProperty(mCustom[0]).toString(), QString("acct-7"));
    }

    void save_returnInAFieldApplies()
    {
        WNDDomainInfo *window = openOn(2);
        window->txtHost->setText("By Return");
        QTest::keyClick(window->txtHost, Qt::Key_Return);
        QVERIFY(!WNDDomainInfo::Current());
        QCOMPARE(value("SELECT HostingCompany FROM domains WHERE domainId=2"), QString("By Return"));
    }

    void applyKeys_applyAgainAfterARefusedOrFailedApply_data()
    {
        // Qt has two key codes here: Key_Return for the main key and Key_Enter for the one on the
        // number pad. Both have to apply.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inAField");
        QTest::addColumn<bool>("failedWrite");
        QTest::newRow("Return in a field, after a refused name") << int(Qt::Key_Return) << true << false;
        QTest::newRow("Enter in a field, after a refused name") << int(Qt::Key_Enter) << true << false;
        QTest::newRow("Return on the window, after a refused name") << int(Qt::Key_Return) << false << false;
        QTest::newRow("Enter on the window, after a failed write") << int(Qt::Key_Enter) << false << true;
    }
    void applyKeys_applyAgainAfterARefusedOrFailedApply()
    {
        QFETCH(int, key);
        QFETCH(bool, inAField);
        QFETCH(bool, failedWrite);
        WNDDomainInfo *window = openOn(2);
        // In a field, or on the window after a click on its background has taken the focus away.
        const auto press = [&] {
            if (inAField) {
                window->txtHost->setFocus();
                QTest::keyClick(window->txtHost, Qt::Key(key));
            } else {
                // The point lies on the window's background. The click takes the focus from the
                // fields, which the next line makes sure of, so the key is handled by the window
                // itself.
                QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(150, 10));
                QVERIFY(!window->focusWidget());
                QTest::keyClick(window, Qt::Key(key));
            }
        };
        if (failedWrite) {
            DBGlobals::MyDB->SQLExecute(
                "CREATE TRIGGER refuse BEFORE UPDATE ON domains BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
            DBGlobals::MyDB->CommitDB();
        } else {
            // An empty name is refused before anything is written, whereas the trigger lets the
            // save reach the library and fail there.
            window->txtDomain->clear();
        }
        window->txtHost->setText("Second Try");
        press();
        QCOMPARE(WNDDomainInfo::Current(), window);
        // Exactly one message: a key handled by both the field and the window would apply twice
        // and show two.
        QCOMPARE(mPresenter->messages.size(), 1);

        // Takes away the cause and nothing else. The text in txtHost has to survive the first
        // attempt, as it is not typed again.
        if (failedWrite) {
            DBGlobals::MyDB->SQLExecute("DROP TRIGGER refuse");
            DBGlobals::MyDB->CommitDB();
        } else {
            window->txtDomain->setText("http://other.org");
        }
        press();
        QVERIFY(!WNDDomainInfo::Current());
        QCOMPARE(value("SELECT HostingCompany FROM domains WHERE domainId=2"), QString("Second Try"));
        QCOMPARE(mUpdater.messages.size(), 1);
    }

    void sections_followTheTrianglesAndAreRemembered()
    {
        WNDDomainInfo *window = WNDDomainInfo::instance();
        // A real click for the first section, to cover the triangle's own mouse handling. The
        // others are switched with SetValue(), which has to move the sections just the same.
        QTest::mouseClick(window->FWDisclosure2, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(window->xExpandingCanvas3->isVisible());
        // The window grows smoothly.
        QTRY_COMPARE(window->height(), 472 + 190);
        for (FWDisclosure *triangle : {window->FWDisclosure1, window->FWDisclosure2, window->FWDisclosure3})
            triangle->SetValue(false);
        QTRY_COMPARE(window->height(), 233);
        // 566 is the sum of the five section heights, so with everything closed the button is at
        // 193, which is 40 above the bottom of the 233-high window.
        QCOMPARE(window->FWPBOK->y(), 759 - 566);
        window->FWDisclosure2->SetValue(true);
        window->move(120, 80);
        window->close();
        QVERIFY(!WNDDomainInfo::Current());
        // The defaults passed here are the opposite of what is expected, so a value that was not
        // stored at all fails the check.
        QCOMPARE(Preferences::instance().BooleanValue("Section2", false), true);
        QCOMPARE(Preferences::instance().BooleanValue("Section3", true), false);

        window = WNDDomainInfo::instance();
        QCOMPARE(window->pos(), QPoint(120, 80));
        QVERIFY(window->FWDisclosure2->Value());
        QVERIFY(!window->FWDisclosure3->Value());
        QVERIFY(!window->xExpandingCanvas1->isVisible());
        // The section that was open at closing counts from the start: 233 + 190 = 423.
        QCOMPARE(window->height(), 233 + 190);
    }

    // On any screen the panel stays within the screen's free area as its sections open and
    // close, and holds every open section above its Notes and Apply buttons while it has room:
    // a panel the screen cut short takes the height its sections give it again once they fit.
    // Sections are counted as Sections() lists them; the window opens with the first two open.
    void sections_fitThePanelToTheScreenWithItsButtonsInside_data()
    {
        QTest::addColumn<QList<int>>("clicked");
        // On a screen with enough room this goes from 472 to 581, then 487, then 378, as section 4
        // is 109 high and section 1 is 94.
        QTest::newRow("custom fields opened, then FTP and custom fields closed") << QList<int>{4, 1, 4};
        QTest::newRow("every section opened, then each closed") << QList<int>{2, 3, 4, 0, 1, 2, 3, 4};
        QTest::newRow("domain details closed, hosting opened, domain details opened")
            << QList<int>{0, 2, 0};
    }
    void sections_fitThePanelToTheScreenWithItsButtonsInside()
    {
        QFETCH(QList<int>, clicked);
        // In the order of Sections(). Together with `open` this is a model of the window kept
        // apart from its own layout code, and the two are compared after each click.
        const QList<int> sectionHeights{145, 94, 190, 28, 109};
        QList<bool> open{true, true, false, false, false};
        WNDDomainInfo *window = openOn(1);
        const QRect area = window->screen()->availableGeometry();
        const QList<WNDDomainInfo::Section> sections = window->Sections();
        // Step 0 checks the window as it opened, before any click, which is why the click index is
        // step - 1.
        for (int step = 0; step <= clicked.size(); ++step) {
            if (step > 0) {
                const int section = clicked.at(step - 1);
                QTest::mouseClick(sections.at(section).triangle, Qt::LeftButton, {}, QPoint(5, 5));
                open[section] = !open.at(section);
            }
            // The height with no section open; each open section adds its own. With every section
            // open that is 233 + 566 = 799, more than a small screen has.
            int wanted = 233;
            for (int i = 0; i < sections.size(); ++i)
                wanted += open.at(i) ? sectionHeights.at(i) : 0;
            const QByteArray where = "after " + QByteArray::number(step) + " clicks";
            // The height changes gradually, so this waits for the end value. The geometry checks
            // after it rely on that value having been reached.
            QTRY_VERIFY2(window->height() == qMin(wanted, area.height()),
                         where + ": " + QByteArray::number(window->height()) + " tall for " +
                             QByteArray::number(wanted) + " on " + QByteArray::number(area.height()));
            // Uses the frame, so a title bar or border outside the screen's free area counts as
            // well.
            QVERIFY2(area.contains(window->frameGeometry()), where);
            for (QWidget *button : {static_cast<QWidget *>(window->FWPBOK), static_cast<QWidget *>(window->FWPBNotes)})
                QVERIFY2(window->rect().contains(QRect(button->mapTo(window, QPoint(0, 0)), button->size())), where);
            // The page, the canvases and the buttons have different parents, so their rectangles
            // are brought into the window's coordinates before they are compared.
            const QRect page(window->PagePanel1->mapTo(window, QPoint(0, 0)), window->PagePanel1->size());
            QVERIFY2(page.bottom() < window->FWPBOK->y(), where);
            // When the screen is too low, some sections cannot be within the page, so this check
            // applies just to a panel that has its full height.
            if (wanted <= area.height()) {
                for (const WNDDomainInfo::Section &section : sections) {
                    const QRect shown(section.canvas->mapTo(window, QPoint(0, 0)), section.canvas->size());
                    QVERIFY2(!section.canvas->isVisible() || page.contains(shown), where);
                }
            }
            // A field the page leaves out is not framed over the buttons.
            for (const QRect &frame : window->ShownFieldFrames())
                QVERIFY2(page.contains(frame), where);
        }
    }

    void notesPage_turnsAndComesBack()
    {
        WNDDomainInfo *window = openOn(1);
        window->FWPBNotes->Press();
        QCOMPARE(window->PagePanel1->currentIndex(), 1);
        QCOMPARE(window->FWPBNotes->Caption(), QString("Info"));
        QVERIFY(window->txtNotes->isVisible());
        // bottom() is the last row inside a QRect, so + 1 gives the edge below it. In a window 472
        // high the editor ends at 393 in its parent's coordinates: 472 - 55 - 24.
        QCOMPARE(window->txtNotes->geometry().bottom() + 1 + 24, window->height() - 55);
        window->FWPBNotes->Press();
        QCOMPARE(window->PagePanel1->currentIndex(), 0);
        QCOMPARE(window->FWPBNotes->Caption(), QString("Notes"));
    }

    void lists_nameServerButtonsAndCustomFields()
    {
        WNDDomainInfo *window = openOn(1);
        window->FWDisclosure2->SetValue(true);
        window->FWDisclosure5->SetValue(true);
        window->FWPBDomainInfo1->Press();
        window->FWPBDomainInfo1->Press();
        QCOMPARE(window->LSTNameServers->GetColumnAsArray(0),
                 (QStringList{"ns1.example.com", "ns2.example.com", "New Name Server", "New Name Server"}));
        // With no row selected the remove button must do nothing, so the count stays at 4. After
        // that the first row is selected and removed, and the selection stays at index 0, now on
        // the next server.
        window->LSTNameServers->SetListIndex(-1);
        window->FWPBRemoveRow->Press();
        QCOMPARE(window->LSTNameServers->ListCount(), 4);
        window->LSTNameServers->SetListIndex(0);
        window->FWPBRemoveRow->Press();
        QCOMPARE(window->LSTNameServers->Cell(0, 0), QString("ns2.example.com"));
        QCOMPARE(window->LSTNameServers->ListIndex(), 0);

        // Two rows with the same column name. Removing by that name ignores case and takes away
        // the first match alone, so Extra again is the row that remains. A name without a match
        // changes nothing.
        window->AddCustomField("Extra", "ckcustomfield9");
        window->AddCustomField("Extra again", "ckcustomfield9");
        QCOMPARE(window->LSTCustomfields->ListCount(), 4);
        window->RemoveCustomField("CKCUSTOMFIELD9");
        QCOMPARE(window->LSTCustomfields->ListCount(), 3);
        QCOMPARE(window->LSTCustomfields->Cell(2, 0), QString("Extra again"));
        window->RemoveCustomField("ckcustomfield77");
        QCOMPARE(window->LSTCustomfields->ListCount(), 3);

        window->FWPBDomainInfo2->Press();
        QCOMPARE(window->txtFTPPassword->echoMode(), QLineEdit::Normal);
        window->FWPBDomainInfo2->Press();
        QCOMPARE(window->txtFTPPassword->echoMode(), QLineEdit::Password);
    }

    void whois_fillsTheRegistrationFieldsOnly()
    {
        FakeWhois whois;
        whois.setAnswer(kAnswer);
        WNDDomainInfo *window = openOn(2);
        // The spy has to exist before the query starts, so that an early Done cannot be missed.
        QSignalSpy done(window->domaininfo, &DomainQuery::Done);
        window->FWPBDomainInfo->Press();
        // Checked before the event loop runs again: the query runs in the background, and the
        // wheel takes the place of the button until the answer is in.
        QVERIFY(window->QueryRunning());
        QVERIFY(!window->FWPBDomainInfo->isVisible());
        QVERIFY(window->PWQuery->isVisible());
        QVERIFY(done.wait(5000));
        QVERIFY(!window->QueryRunning());
        QVERIFY(window->FWPBDomainInfo->isVisible());
        QVERIFY(!window->PWQuery->isVisible());
        QCOMPARE(whois.runs().size(), 1);
        QCOMPARE(window->txtRegistrar->text(), QString("Example Registrar, Inc."));
        QCOMPARE(window->txtRegistrarURL->text(), QString("http://www.example-registrar.test"));
        QCOMPARE(window->CBOwner->text(), QString("Example Org"));
        QCOMPARE(window->FWPBCreationDate->DateValue().date(), QDate(1995, 8, 14));
        QCOMPARE(window->FWPBExpiresDate->DateValue().date(), QDate(2030, 8, 13));
        QCOMPARE(window->LSTNameServers->ListCount(), 2);
        // The answer names EXAMPLE.COM, but the name field belongs to the user and keeps its text.
        QCOMPARE(window->txtDomain->text(), QString("http://other.org"));
        QVERIFY(mPresenter->messages.isEmpty());
        QCOMPARE(value("SELECT registrar FROM domains WHERE domainId=2"), QString()); // nothing stored
    }

    void whois_lateAnswerNeverFillsTheNextDomain()
    {
        FakeWhois whois;
        whois.setAnswer(kAnswer);
        whois.setDelaySeconds(1);
        WNDDomainInfo *window = openOn(2);
        QSignalSpy done(window->domaininfo, &DomainQuery::Done);
        window->FWPBDomainInfo->Press();
        QVERIFY(window->QueryRunning());
        // Moves on to another domain while the command still runs. That has to cancel the query
        // and bring the button back at once, without waiting for the answer.
        window->EditDomain(3, &mUpdater);
        QVERIFY(!window->QueryRunning());
        QVERIFY(window->FWPBDomainInfo->isVisible());
        // The wait is longer than the command's delay of 1 second, so an answer that was not
        // cancelled would arrive within it and fail the test.
        QVERIFY(!done.wait(1800));
        QCOMPARE(window->txtRegistrar->text(), QString());
        QCOMPARE(window->LSTNameServers->ListCount(), 0);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // Running out of time, a failed command and an empty answer are told apart.
    void whois_noAnswerShowsTheButtonAndWhy_data()
    {
        QTest::addColumn<double>("delay");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("it sleeps") << 5.0 << 0 << QByteArray()
                                   << "The whois command gave no answer for other.org within 1 seconds."
                                   << "Registries can be slow to answer. Try again later.";
        // The line break at the end of the command's error text has to go before the text is put
        // into the sentence.
        QTest::newRow("it fails") << 0.0 << 2 << QByteArray("connect: Connection refused\n")
                                  << "The whois command failed for other.org."
                                  << "Reason: connect: Connection refused. Check that whois is installed and the "
                                     "network can be reached, then try again.";
        QTest::newRow("it prints nothing")
            << 0.0 << 0 << QByteArray() << "The whois command printed nothing for other.org."
            << "The registry may not give out data for this domain. Try again later.";
    }
    void whois_noAnswerShowsTheButtonAndWhy()
    {
        QFETCH(double, delay);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, errors);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        // Only the sleeping command is meant to run out of time: the others have time enough to
        // start and end on a busy machine.
        Preferences::instance().SetValue(WhoisSettings::kCommandTimeout, delay > 0 ? 300 : 20000);
        FakeWhois whois;
        whois.setDelaySeconds(delay);
        whois.setFailure(exitCode, errors);
        WNDDomainInfo *window = openOn(2);
        window->FWPBDomainInfo->Press();
        // As long as the largest limit set above. The button comes back when the query has ended
        // for whatever reason, which makes it the common sign to wait for.
        QTRY_VERIFY_WITH_TIMEOUT(window->FWPBDomainInfo->isVisible(), 20000);
        QVERIFY(!window->PWQuery->isVisible());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, message);
        QCOMPARE(mPresenter->messages.first().explanation, explanation);
        Preferences::instance().SetValue(WhoisSettings::kCommandTimeout, WhoisSettings::kCommandTimeout.Default);
    }

    void whois_wheelClickStopsTheQuery()
    {
        FakeWhois whois;
        whois.setAnswer(kAnswer);
        whois.setDelaySeconds(2);
        WNDDomainInfo *window = openOn(2);
        window->FWPBDomainInfo->Press();
        // The wheel is visible just while a query runs, and a click on it cancels. Both the
        // window's own state and the DomainQuery are checked, as one could end without the other.
        QTest::mouseClick(window->PWQuery, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!window->QueryRunning());
        QVERIFY(!window->domaininfo->IsRunning());
        QVERIFY(window->FWPBDomainInfo->isVisible());
        QCOMPARE(window->txtRegistrar->text(), QString());
    }

    void whois_invalidNameAnswersAtOnce()
    {
        FakeWhois whois;
        WNDDomainInfo *window = openOn(2);
        // The lookup empties the name server list before it checks the name, so this row is gone
        // even though no command was run.
        window->LSTNameServers->AddRow("kept?");
        window->txtDomain->setText("not a name");
        window->FWPBDomainInfo->Press();
        QVERIFY(window->FWPBDomainInfo->isVisible());
        QCOMPARE(window->LSTNameServers->ListCount(), 0);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QString("\"not a name\" is not a domain name the whois command can look up."));
        QVERIFY(whois.runs().isEmpty());
    }

    // The date picker is a window of its own that works for a date button of the domain window.
    // Closing the domain window has to close the picker too, or it would be left pointing at a
    // button that no longer exists.
    void closingWithThePickerOpenIsSafe()
    {
        WNDDomainInfo *window = openOn(1);
        window->FWPBCreationDate->Press();
        QVERIFY(WNDSelectdate::Current());
        QVERIFY(MGlobals::SelectDateWindowVisible);
        window->close();
        QVERIFY(!WNDSelectdate::Current());
        QVERIFY(!MGlobals::SelectDateWindowVisible);
        QVERIFY(!WNDDomainInfo::Current());
    }

    void opening_besideTheMainWindowAboveItWithTheFocusInTheName()
    {
        FakeMain main;
        MainWindowAccess::setInstance(&main);
        main.window.setGeometry(20, 40, 300, 300);
        main.window.show();
        main.window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &main.window);
        main.viewer->setFocus();

        // Created after the main window is set, because the domain window takes its parent and its
        // first position from there.
        WNDDomainInfo *window = WNDDomainInfo::instance();
        window->NewDomain(&mUpdater);
        // A tool window of the main window, which the window manager keeps above it.
        QCOMPARE(window->parentWidget(), &main.window);
        QCOMPARE(window->windowType(), Qt::Tool);
        QCOMPARE(window->windowHandle()->transientParent(), main.window.windowHandle());
        const QRect mainFrame = main.window.frameGeometry();
        // 8 to the right of the main window's frame and level with its top. Without any frame that
        // would be x = 20 + 300 + 8 = 328 and y = 40.
        QCOMPARE(window->pos(), QPoint(mainFrame.x() + mainFrame.width() + 8, mainFrame.y()));

        // Open on a domain, then the user works in the main window and asks for a new domain:
        // what is typed right after goes into the name field.
        window->EditDomain(1, &mUpdater);
        main.window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &main.window);
        main.viewer->setFocus();
        window->NewDomain(&mUpdater);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        // With no widget given, Qt Test sends the keys to the one that has the focus, so the text
        // shows where typing would really go.
        QTest::keyClicks(nullptr, "typed.example");
        QCOMPARE(window->txtDomain->text(), QString("typed.example"));
        QCOMPARE(main.viewer->text(), QString());

        // Moved and closed, it opens where it was last.
        window->move(mainFrame.x() + 5, mainFrame.y() + 7);
        window->close();
        window = WNDDomainInfo::instance();
        // The position was remembered on closing and now takes precedence over the place beside
        // the main window.
        QCOMPARE(window->pos(), QPoint(mainFrame.x() + 5, mainFrame.y() + 7));
        window->close();
    }

    void backgroundClick_handsTheFocusToTheViewer()
    {
        FakeMain main;
        MainWindowAccess::setInstance(&main);
        main.window.show();
        WNDDomainInfo *window = openOn(1);
        window->txtRegistrar->setFocus();
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(150, 10));
        // Asks the main window which of its widgets would get the keys, so the check does not
        // depend on that window being active.
        QCOMPARE(main.window.focusWidget(), main.viewer);
        QVERIFY(window->focusWidget() != window->txtRegistrar || !window->txtRegistrar->hasFocus());
    }
};

// Provides main() with a QApplication, which widgets need. The .moc file is included below because
// the class with Q_OBJECT is defined in a .cpp and its generated code needs to see that
// definition.
QTEST_MAIN(TestWNDDomainInfo)
#include "TestWNDDomainInfo.moc"
