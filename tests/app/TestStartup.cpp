// The application's opening against a fresh home: what the first start makes, when the quiet
// version check starts, a data folder that cannot be had, library files that cannot be used as
// they are, a quit asked for while a start-up message shows, and settings that cannot be saved.

#include "mainwindow/Startup.h"

#include "../database/LibraryFixture.h"
#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "app/Clock.h"
#include "app/MGlobals.h"
#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "app/QuitSignals.h"
#include "app/StartupHooks.h"
#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "prefs/Preferences.h"
#include "prefswindow/WNDPreferences.h"
#include "windowing/MenuBar1.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

using TestFiles::ReadFile;
using TestFiles::WriteFile;

// The first entry of the result, or an empty string when the statement gives no rows.
QString Query(const QString &path, const QString &sql)
{
    return LibraryFixture::rows(path, sql).value(0);
}

// Write permissions mean nothing to the superuser: as root, a test takes on the user "nobody" for
// the time it needs a folder to be read-only, as an ordinary user meets it.
class AsOrdinaryUser {
public:
    // Does nothing unless the test runs as root. The whole tree changes owner first, while the
    // process still has the right to do that. The group is switched before the user, because a
    // process that has given up the root user may no longer take on a foreign group.
    explicit AsOrdinaryUser(const QString &tree)
    {
        if (::geteuid() != 0)
            return;
        // The iterator lists only what lies inside the tree, so the tree's own folder is put in by
        // hand.
        QStringList paths{tree};
        for (QDirIterator it(tree, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            paths << it.next();
        for (const QString &path : paths)
            QVERIFY(::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0);
        // The real ids change too, since access() asks about them; the saved ones bring root back.
        mSwitched = ::setresgid(kNobody, kNobody, 0) == 0 && ::setresuid(kNobody, kNobody, 0) == 0;
        QVERIFY(mSwitched);
    }
    // The saved ids left at 0 by the constructor are what permits the way back. As a destructor it
    // also runs when a failing check leaves the block early, so later tests are root again.
    ~AsOrdinaryUser()
    {
        if (mSwitched) {
            QVERIFY(::setresuid(0, 0, 0) == 0);
            QVERIFY(::setresgid(0, 0, 0) == 0);
        }
    }

private:
    // Serves as user id and as group id.
    static constexpr uid_t kNobody = 65534;
    bool mSwitched = false;
};

// A presenter that, while its message shows, gets the signal a desktop sends to end a program and
// runs the event loop as a message box does, until the request has arrived.
class SignalledPresenter final : public Presenter {
public:
    // Registers itself as the one presenter for as long as it lives, so no other may be alive
    // beside it.
    SignalledPresenter() { Presenter::setInstance(this); }
    ~SignalledPresenter() override { Presenter::setInstance(nullptr); }
    QList<Message> messages;
    Button ShowMessage(const Message &message) override
    {
        messages << message;
        ::raise(SIGTERM);
        // Waits until the request is seen, five seconds at most. A request that never comes only
        // warns here; the test then fails when it looks at QuitRequested itself.
        if (!QTest::qWaitFor([] { return Startup::QuitRequested(); }, 5000))
            qWarning("the quit request did not arrive");
        // Had the request not ended it, the user would have set the library aside.
        return Button::Alternate;
    }
    QString GetOpenFile(const FileRequest &) override { return {}; }
    QString GetSaveFile(const FileRequest &) override { return {}; }
    QString GetFolder(const FileRequest &) override { return {}; }
    void Beep() override {}
};

} // namespace

// Every test has a home folder of its own, made in init and removed in cleanup. Tests call
// Startup::Open, or Startup::OpenLibrary where write permissions matter, and release
// DBGlobals::MyDB before they read the library file, since releasing it may still write. The
// helpers above the slots are not run as tests.
class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> mHome;
    // Counts the quiet version checks that would have started; the hook set in initTestCase adds
    // one and checks nothing.
    int mChecks = 0;

    QString dataFolder() const { return mHome->dataHome() + QStringLiteral("/Sitemarq"); }
    QString libraryFile() const { return dataFolder() + QStringLiteral("/Sitemarq Database"); }

    // A library as a first start makes it, with some domains, closed again.
    void makeLibrary()
    {
        // This presenter is gone when the helper returns. Callers make their own afterwards, so
        // the messages they count come from the second start alone.
        FakePresenter presenter;
        QVERIFY(Startup::Open());
        // Closes the library, so that the statement below works on a file nobody else has open.
        DBGlobals::MyDB.reset();
        // The recursion counts from 1 to 300 and gives each domain 200 letters of notes, 60,000 in
        // all. That makes the file long enough to lose real content when it is cut, and the 300 is
        // the count by which later tests know this library again.
        LibraryFixture::run(libraryFile(), QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
            "INSERT INTO domains (domainName, Notes) SELECT 'http://d' || i || '.com', printf('%.200c', 'n') FROM n;"));
    }

    // The library file spoilt in one of the ways a start meets; answers the words the message uses.
    QString spoilLibrary(const QString &kind)
    {
        makeLibrary();
        if (kind == "text") {
            // The line has 31 bytes, so 700 of them make 21,700 bytes of text with no database
            // header in front.
            TestFiles::WriteFile(libraryFile(), QByteArray("Notes kept in the wrong place.\n").repeated(700));
            return QStringLiteral("is not a database at all");
        }
        if (kind == "empty") {
            TestFiles::WriteFile(libraryFile(), QByteArray());
            return QStringLiteral("is empty");
        }
        if (kind == "truncated") {
            QFile file(libraryFile());
            // Keeps the first 45 percent: of 100,000 bytes, 45,000 stay. The header survives, so
            // the file still looks like a database, but pages it counts on are gone.
            file.resize(file.size() * 45 / 100);
            return QStringLiteral("is damaged");
        }
        if (kind == "missing tables") {
            LibraryFixture::run(libraryFile(), QStringLiteral("DROP TABLE groups; DROP TABLE tags;"));
            return QStringLiteral("is a database, but not a Sitemarq library: it lacks the tables groups, tags.");
        }
        // Ends the program, so a mistyped kind cannot pass for a spoilt library, and no answer is
        // needed on this path.
        qFatal("unknown kind");
    }

    // One set of rows for both the quit test and the set-aside test, so a new kind added here and
    // in spoilLibrary is tried both ways.
    void spoiltLibraries()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"text", "empty", "truncated", "missing tables"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

private slots:
    void initTestCase()
    {
        MenuRouter::instance().SetMenuBar(&MenuBar1::instance());
        StartupHooks::SetQuietVersionCheck([this] { ++mChecks; });
    }

    void init()
    {
        mHome = std::make_unique<TestHome>();
        mChecks = 0;
        // The store is the program's one; each test starts it from its own file or from nothing.
        WriteFile(mHome->configHome() + QStringLiteral("/com.velkweb.sitemarq.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportableItem><dictionary/></TransportableItem>");
        Preferences::instance().Load();
        // The file served only to empty the store. Left in place, it would be a settings file in a
        // home that has to look fresh.
        QFile::remove(mHome->configHome() + QStringLiteral("/com.velkweb.sitemarq.xml"));
    }

    void cleanup()
    {
        // Released while its folder still exists, since the library writes its options at that
        // moment; only then may the home go.
        DBGlobals::MyDB.reset();
        Clock::SetTestTime(QDateTime());
        mHome.reset();
    }

    void firstStart_makesTheFolderTheLibraryAndThePreferences()
    {
        FakePresenter presenter;
        QVERIFY(!QDir(dataFolder()).exists());
        QVERIFY(Startup::Open());
        QVERIFY(presenter.messages.isEmpty());
        // No check starts on the very first run. The row "never checked" further down does start
        // one, but there a settings file is already present.
        QCOMPARE(mChecks, 0);
        QVERIFY(QFileInfo(dataFolder()).isDir());
        QVERIFY(DBGlobals::MyDB && DBGlobals::MyDB->LinksDb->IsConnected());
        QVERIFY(!MGlobals::ColumnHeaders.isEmpty());
        QVERIFY(!MenuAccessors::ViewToggleDomainDetailsView()->isVisible());

        Startup::CancelClose();
        QVERIFY(QFile::exists(dataFolder() + QStringLiteral("/com.velkweb.sitemarq.xml")));
        // The library's options are written when it is released at the end of the run.
        DBGlobals::MyDB.reset();
        // Query opens the file by its path, so it sees only what has really been written.
        const QString library = dataFolder() + QStringLiteral("/Sitemarq Database");
        QCOMPARE(Query(library, QStringLiteral("SELECT keyvalue FROM options WHERE key = 'version'")),
                 QStringLiteral(SITEMARQ_VERSION));
        QCOMPARE(Query(library, QStringLiteral("SELECT COUNT(*) FROM groups")), QStringLiteral("9"));
    }

    void versionCheck_startsWhenThePreferencesSayItIsDue_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<bool>("started");
        const double now = Clock::TotalSeconds(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
        // Builds the entry for a check made some days before now, at 86,400 seconds a day: 7 days
        // take off 604,800 and 5 days 432,000. The format 'f' with no decimals writes out every
        // digit; the default keeps six significant ones and would shift the time by days.
        const auto last = [now](double days) {
            return QByteArray("<item><key>Last_Update_Check</key><double>") + QByteArray::number(now - days * 86400, 'f', 0)
                + "</double></item>";
        };
        QTest::newRow("never checked") << QByteArray() << true;
        // Exactly seven days is already due and five is not yet; the rows leave open where between
        // them the limit lies.
        QTest::newRow("seven days ago") << last(7) << true;
        QTest::newRow("five days ago") << last(5) << false;
        // This row has no earlier check either, so by the first row it would be due; the setting
        // alone holds it back.
        QTest::newRow("turned off") << QByteArray("<item><key>Check_Version</key><boolean>0</boolean></item>")
                                    << false;
    }
    void versionCheck_startsWhenThePreferencesSayItIsDue()
    {
        QFETCH(QByteArray, items);
        QFETCH(bool, started);
        FakePresenter presenter;
        // The same moment the rows were reckoned from, so the distance to the last check is
        // exactly the stated number of days.
        Clock::SetTestTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
        WriteFile(dataFolder() + QStringLiteral("/com.velkweb.sitemarq.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportableItem><dictionary>" + items
                      + "</dictionary></TransportableItem>");
        QVERIFY(Startup::Open());
        QCOMPARE(mChecks, started ? 1 : 0);
    }

    void aFileWhereTheDataFolderShouldBe_isOneMessageAndNoLibrary()
    {
        FakePresenter presenter;
        LogCapture log;
        WriteFile(dataFolder(), "not a folder");
        QVERIFY(!Startup::Open());
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(presenter.messages.first().message, QStringLiteral("Unable To Create Database"));
        // The library object is there but has no connection, a state that closing the application
        // must be able to deal with.
        QVERIFY(!DBGlobals::MyDB->LinksDb);
        // Closing after the failed start must add no second message and must leave the file where
        // the folder should be untouched.
        Startup::CancelClose();
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY(QFileInfo(dataFolder()).isFile());
    }

    void aDataFolderThatCannotBeMade_namesTheReason()
    {
        FakePresenter presenter;
        // A folder of the kernel's, where nobody can make a folder, not even the superuser.
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", "/proc/sys");
        const bool opened = Startup::Open();
        // Put back before the first check, since a failing one returns and would leave the other
        // tests with this data folder.
        qputenv("XDG_DATA_HOME", old);
        QVERIFY(!opened);
        QCOMPARE(presenter.messages.size(), 1);
        const QString explanation = presenter.messages.first().explanation;
        // The fixed text ends with "quit." and an empty line, and the reason follows. An
        // explanation that stopped at the empty line would have lost it.
        QVERIFY2(explanation.contains(QStringLiteral("quit.\r\r")) && !explanation.endsWith(QStringLiteral("\r\r")),
                 qPrintable(explanation));
    }

    void spoiltLibrary_isOneMessage_andQuitLeavesTheFileAsItWas_data() { spoiltLibraries(); }
    void spoiltLibrary_isOneMessage_andQuitLeavesTheFileAsItWas()
    {
        QFETCH(QString, kind);
        const QString words = spoilLibrary(kind);
        // Read after the spoiling and before the start, so the comparison at the end covers
        // everything the start and the closing do.
        const QByteArray before = ReadFile(libraryFile());
        FakePresenter presenter;
        // Action is the Quit button and Alternate the other one, as the captions checked below
        // confirm.
        presenter.buttonAnswers << Presenter::Button::Action;
        QVERIFY(!Startup::Open());
        QCOMPARE(presenter.messages.size(), 1);
        const Presenter::Message &message = presenter.messages.first();
        QCOMPARE(message.message, QStringLiteral("Sitemarq cannot open its library."));
        // The quoted path and the words must stand side by side, so the message has to name the
        // right file and the right kind of damage together.
        QVERIFY2(message.explanation.contains(QStringLiteral("\"") + libraryFile() + QStringLiteral("\" ") + words),
                 qPrintable(message.explanation));
        QCOMPARE(message.actionCaption, QStringLiteral("Quit"));
        QCOMPARE(message.alternateCaption, QStringLiteral("Set Aside and Start New"));
        // Nothing SQLite says and no statement reach the message.
        QVERIFY2(!message.explanation.contains(QStringLiteral("SELECT")) && !message.explanation.contains("malformed"),
                 qPrintable(message.explanation));

        DBGlobals::MyDB.reset();
        Startup::CancelClose();
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(ReadFile(libraryFile()), before);
        // The pattern would also catch a set-aside copy or a journal file beside the library, so a
        // single name means nothing was left behind.
        QCOMPARE(QDir(dataFolder()).entryList({QStringLiteral("Sitemarq*")}, QDir::Files),
                 QStringList{"Sitemarq Database"});
    }

    void spoiltLibrary_setAside_startsWithANewLibrary_data() { spoiltLibraries(); }
    void spoiltLibrary_setAside_startsWithANewLibrary()
    {
        QFETCH(QString, kind);
        spoilLibrary(kind);
        const QByteArray before = ReadFile(libraryFile());
        // The name of the set-aside file carries the date, so the day has to be fixed before the
        // start.
        Clock::SetTestTime(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        const QString aside = dataFolder() + QStringLiteral("/Sitemarq Database (set aside 2024-03-01)");
        FakePresenter presenter;
        presenter.buttonAnswers << Presenter::Button::Alternate;
        QVERIFY(Startup::Open());
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY(presenter.messages.first().explanation.contains(
            QStringLiteral("\"Sitemarq Database (set aside 2024-03-01)\"")));
        // The spoilt file must be moved byte for byte, not repaired or written anew.
        QCOMPARE(ReadFile(aside), before);

        QVERIFY(DBGlobals::MyDB->LinksDb->IsConnected());
        // The spoilt library was made with 300 domains, so none shows that this is a different
        // one.
        QCOMPARE(DBGlobals::MyDB->GetDomainCount(), 0);
        DBGlobals::MyDB.reset();
        // Nine groups are what firstStart_makesTheFolderTheLibraryAndThePreferences finds in a new
        // library.
        QCOMPARE(Query(libraryFile(), QStringLiteral("SELECT COUNT(*) FROM groups")), QStringLiteral("9"));
        QCOMPARE(presenter.messages.size(), 1);
    }

    // Another program holding the library (the sqlite3 shell's BEGIN EXCLUSIVE) is said in plain
    // words, with Quit or Try Again; the file is never offered to be set aside, and trying again
    // opens it once the other program has let go.
    void libraryHeldByAnotherProgram_isSaid_andOpensWhenLetGo_data()
    {
        QTest::addColumn<QList<Presenter::Button>>("answers");
        QTest::addColumn<bool>("letsGo");
        QTest::addColumn<bool>("opened");
        using B = Presenter::Button;
        QTest::newRow("quit") << QList<B>{B::Action} << false << false;
        QTest::newRow("try again once it has let go") << QList<B>{B::Alternate} << true << true;
        // The file stays held throughout, so the first answer leads to a second message and only
        // the Quit after it ends the start: two answers, two messages.
        QTest::newRow("try again while it holds on, then quit") << QList<B>{B::Alternate, B::Action} << false << false;
    }
    void libraryHeldByAnotherProgram_isSaid_andOpensWhenLetGo()
    {
        QFETCH(QList<Presenter::Button>, answers);
        QFETCH(bool, letsGo);
        QFETCH(bool, opened);
        makeLibrary();
        const QByteArray before = ReadFile(libraryFile());
        FakePresenter presenter;
        presenter.buttonAnswers.append(answers);
        bool ok = false;
        {
            // Holds the library until Finish is called or the block ends, so the start inside the
            // block meets it locked.
            FailingLibrary::OtherWriterOfFile other(libraryFile());
            // Called while the message shows, so the file is free by the time the answer Try Again
            // is acted on.
            if (letsGo)
                presenter.onShow = [&other](const Presenter::Message &) { other.Finish(); };
            ok = Startup::Open();
            // The function refers to other, so it is taken off before other goes out of scope.
            presenter.onShow = nullptr;
        }
        QCOMPARE(ok, opened);
        QCOMPARE(presenter.messages.size(), answers.size());
        for (const Presenter::Message &message : std::as_const(presenter.messages)) {
            QCOMPARE(message.message, QStringLiteral("Another program is using the library."));
            QVERIFY2(message.explanation.startsWith(QStringLiteral("The library \"") + libraryFile()
                                                    + QStringLiteral("\" is held by another program")),
                     qPrintable(message.explanation));
            QCOMPARE(message.actionCaption, QStringLiteral("Quit"));
            QCOMPARE(message.alternateCaption, QStringLiteral("Try Again"));
        }
        // All 300 domains show that the library held before was opened, not a new one.
        if (opened)
            QCOMPARE(DBGlobals::MyDB->GetDomainCount(), 300);
        DBGlobals::MyDB.reset();
        Startup::CancelClose();
        QCOMPARE(presenter.messages.size(), answers.size());
        // An opened library writes its options when released, so only one that was not opened has
        // to be the same to the byte.
        if (!opened)
            QCOMPARE(ReadFile(libraryFile()), before);
        QCOMPARE(QDir(dataFolder()).entryList({QStringLiteral("Sitemarq*")}, QDir::Files),
                 QStringList{"Sitemarq Database"});
    }

    void setAside_neverOverwritesAnEarlierOne()
    {
        spoilLibrary(QStringLiteral("text"));
        Clock::SetTestTime(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        const QString first = dataFolder() + QStringLiteral("/Sitemarq Database (set aside 2024-03-01)");
        // Takes the name that today's set-aside file would get, so the start has to find another.
        WriteFile(first, "set aside this morning");
        FakePresenter presenter;
        presenter.buttonAnswers << Presenter::Button::Alternate;
        QVERIFY(Startup::Open());
        QCOMPARE(ReadFile(first), QByteArray("set aside this morning"));
        // chopped(1) takes off the closing bracket, so the name ends in "(set aside 2024-03-01,
        // 2)". "Notes kept" is how the text written by spoilLibrary begins.
        QVERIFY(ReadFile(first.chopped(1) + QStringLiteral(", 2)")).startsWith("Notes kept"));
    }

    void newerLibrary_isSaid_andLeftAsItIs()
    {
        makeLibrary();
        LibraryFixture::run(libraryFile(), QStringLiteral("UPDATE options SET keyvalue='9.9' WHERE key='version';"
                                                          "UPDATE domains SET LastUpdated='2020-01-01 00:00:00';"));
        // Read after the version was changed to 9.9, so the comparison at the end is with the
        // newer library and not with the one makeLibrary left.
        const QByteArray before = ReadFile(libraryFile());
        FakePresenter presenter;
        QVERIFY(!Startup::Open());
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(presenter.messages.first().message,
                 QStringLiteral("The library was made by a newer version of Sitemarq."));
        QVERIFY2(presenter.messages.first().explanation.contains(
                     QStringLiteral("Sitemarq 9.9; this is Sitemarq " SITEMARQ_VERSION ".")),
                 qPrintable(presenter.messages.first().explanation));
        // There is no second button, so this message gives no way to set a newer library aside.
        QCOMPARE(presenter.messages.first().alternateCaption, QString());
        DBGlobals::MyDB.reset();
        Startup::CancelClose();
        QCOMPARE(ReadFile(libraryFile()), before);
    }

    void readOnlyLibrary_isSaidAtStart_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<Presenter::Button>("answer");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("opened");
        QTest::newRow("folder, quit") << "folder" << Presenter::Button::Action
                                      << "Sitemarq cannot save changes to its library." << "folder" << false;
        QTest::newRow("folder, continue") << "folder" << Presenter::Button::Alternate
                                          << "Sitemarq cannot save changes to its library." << "folder" << true;
        QTest::newRow("file, continue") << "file" << Presenter::Button::Alternate
                                        << "Sitemarq cannot save changes to its library." << "file" << true;
        // With no library in the folder there is nothing to open for reading only, so even the
        // answer to continue ends without one and the headline speaks of making it.
        QTest::newRow("folder without a library") << "empty folder" << Presenter::Button::Alternate
                                                  << "Sitemarq cannot make its library." << "folder" << false;
    }
    void readOnlyLibrary_isSaidAtStart()
    {
        QFETCH(QString, readOnly);
        QFETCH(Presenter::Button, answer);
        QFETCH(QString, headline);
        QFETCH(QString, named);
        QFETCH(bool, opened);
        if (readOnly == "empty folder")
            QDir().mkpath(dataFolder());
        else
            makeLibrary();
        const QByteArray before = ReadFile(libraryFile());
        const QString target = readOnly == "file" ? libraryFile() : dataFolder();
        // Done after the library was made, since it could not be made here any more. The execute
        // bit stays, as a folder without it cannot be entered.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
        FakePresenter presenter;
        presenter.buttonAnswers << answer;
        {
            // The switch lasts for this block alone; the permissions below are given back under
            // the user the test began with.
            AsOrdinaryUser user(mHome->path());
            // OpenLibrary is called directly, so the test itself puts a library object in place
            // first.
            DBGlobals::MyDB = std::make_shared<DomainLibrary>();
            QCOMPARE(Startup::OpenLibrary(FolderItem(dataFolder())), opened);
            if (opened)
                QCOMPARE(DBGlobals::MyDB->GetDomainCount(), 300);
            // Closing the library at the end tries no write that would fail.
            DBGlobals::MyDB.reset();
        }
        // Write permission comes back before the checks, so that cleanup can remove the home even
        // if one of them fails.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(presenter.messages.first().message, headline);
        QVERIFY2(presenter.messages.first().explanation.startsWith(
                     (named == "file" ? QStringLiteral("The library \"") : QStringLiteral("The folder \"")) + target),
                 qPrintable(presenter.messages.first().explanation));
        QCOMPARE(ReadFile(libraryFile()), before);
    }

    void quitSignal_whileAStartUpMessageShows_endsTheStartUp()
    {
        spoilLibrary(QStringLiteral("truncated"));
        const QByteArray before = ReadFile(libraryFile());
        QuitSignals::Install(&Startup::RequestQuit);
        // The request outlives a test, so one left from earlier would end this start before its
        // message.
        Startup::ResetQuitRequest();
        SignalledPresenter presenter;
        const bool opened = Startup::Open();
        const bool requested = Startup::QuitRequested();
        // Read above and cleared here before the first check, so a failure cannot carry the
        // request into the next test.
        Startup::ResetQuitRequest();
        QVERIFY(!opened);
        QVERIFY(requested);
        QCOMPARE(presenter.messages.size(), 1);
        // The quit won over the answer: nothing was set aside.
        DBGlobals::MyDB.reset();
        QCOMPARE(ReadFile(libraryFile()), before);
        QCOMPARE(QDir(dataFolder()).entryList({QStringLiteral("Sitemarq*")}, QDir::Files),
                 QStringList{"Sitemarq Database"});
    }

    // A message shown after the request would wait for an answer with nothing left to close it.
    void quitRequest_beforeALibraryMessage_endsTheStartUpWithoutIt()
    {
        makeLibrary();
        // A read-only folder is sure to bring a message, as readOnlyLibrary_isSaidAtStart shows,
        // so its absence below is due to the request.
        QFile::setPermissions(dataFolder(), QFile::ReadOwner | QFile::ExeOwner);
        FakePresenter presenter;
        Startup::ResetQuitRequest();
        Startup::RequestQuit();
        // Starts as true, so the check below passes only if OpenLibrary really answered false.
        bool opened = true;
        {
            AsOrdinaryUser user(mHome->path());
            DBGlobals::MyDB = std::make_shared<DomainLibrary>();
            opened = Startup::OpenLibrary(FolderItem(dataFolder()));
            DBGlobals::MyDB.reset();
        }
        Startup::ResetQuitRequest();
        QFile::setPermissions(dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!opened);
        QVERIFY(presenter.messages.isEmpty());
    }

    void settingsThatCannotBeSaved_areToldOnce_atQuit()
    {
        FakePresenter presenter;
        QVERIFY(Startup::Open());
        // A folder where the file should be: no writer gets past that, not even the superuser.
        QVERIFY(QDir().mkpath(dataFolder() + QStringLiteral("/com.velkweb.sitemarq.xml/in the way")));
        // Changes a setting through the store, so there is something to save when the window
        // closes and at the end.
        Preferences::instance().SetBooleanValue(QStringLiteral("Check_Version"), false);
        WNDPreferences *window = WNDPreferences::instance();
        window->show();
        window->close();
        delete window;
        // Closing the window must not complain; the one message is kept for CancelClose.
        QVERIFY(presenter.messages.isEmpty());

        Startup::CancelClose();
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(presenter.messages.first().message, QStringLiteral("Your settings could not be saved."));
        const QString settingsFile = dataFolder() + QStringLiteral("/com.velkweb.sitemarq.xml");
        // The cause follows the colon and is not compared, since its words depend on the system.
        QVERIFY2(presenter.messages.first().explanation.startsWith(QStringLiteral("Sitemarq could not write \"")
                                                                   + settingsFile + QStringLiteral("\": ")),
                 qPrintable(presenter.messages.first().explanation));
    }

    void applicationHandlers_areBoundForTheWholeApplication()
    {
        Startup::_ApplicationAddMenuHandlers();
        for (const char *name : {"EditPreferences", "WindowBringAllToFront", "HelpVELKDomainLibraryHelp",
                                 "HelpMoreSEOSoftware"})
            QVERIFY2(MenuRouter::instance().Application().HasMenuHandler(QLatin1String(name)), name);
    }

    void editPreferences_showsTheOnePreferencesWindow()
    {
        // Bound again here so that this test also works when it is run by itself.
        Startup::_ApplicationAddMenuHandlers();
        MenuHandler &application = MenuRouter::instance().Application();
        // A false answer does not mean that nothing happened: the same call has already shown the
        // window, as the next lines check.
        QVERIFY(!application.handleMenu(QStringLiteral("EditPreferences")));
        WNDPreferences *window = WNDPreferences::Current();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // The second call must find the open window and not make another, so the pointer stays the
        // same.
        application.handleMenu(QStringLiteral("EditPreferences"));
        QCOMPARE(WNDPreferences::Current(), window);
        delete window;
    }
};

QTEST_MAIN(TestStartup)
#include "TestStartup.moc"
