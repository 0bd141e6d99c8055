// The application's opening against a fresh home: what the first start makes, when the quiet
// version check starts, and a data folder that cannot be had.

#include "mainwindow/Startup.h"

#include "../database/LibraryFixture.h"
#include "FakePresenter.h"
#include "LogCapture.h"
#include "TestHome.h"
#include "app/Clock.h"
#include "app/MGlobals.h"
#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "app/StartupHooks.h"
#include "database/DBGlobals.h"
#include "prefs/Preferences.h"
#include "prefswindow/WNDPreferences.h"
#include "windowing/MenuBar1.h"

#include <QDir>
#include <QFile>
#include <QtTest>


namespace {

QString Query(const QString &path, const QString &sql)
{
    return LibraryFixture::rows(path, sql).value(0);
}

void WriteFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> mHome;
    int mChecks = 0;

    QString dataFolder() const { return mHome->dataHome() + QStringLiteral("/Sitemarq"); }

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
        QFile::remove(mHome->configHome() + QStringLiteral("/com.velkweb.sitemarq.xml"));
    }

    void cleanup()
    {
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
        QCOMPARE(mChecks, 0);
        QVERIFY(QFileInfo(dataFolder()).isDir());
        QVERIFY(DBGlobals::MyDB && DBGlobals::MyDB->LinksDb->IsConnected());
        QVERIFY(!MGlobals::ColumnHeaders.isEmpty());
        QVERIFY(!MenuAccessors::ViewToggleDomainDetailsView()->isVisible());

        Startup::CancelClose();
        QVERIFY(QFile::exists(dataFolder() + QStringLiteral("/com.velkweb.sitemarq.xml")));
        // The library's options are written when it is released at the end of the run.
        DBGlobals::MyDB.reset();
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
        const auto last = [now](double days) {
            return QByteArray("<item><key>Last_Update_Check</key><double>") + QByteArray::number(now - days * 86400, 'f', 0)
                + "</double></item>";
        };
        QTest::newRow("never checked") << QByteArray() << true;
        QTest::newRow("seven days ago") << last(7) << true;
        QTest::newRow("five days ago") << last(5) << false;
        QTest::newRow("turned off") << QByteArray("<item><key>Check_Version</key><boolean>0</boolean></item>")
                                    << false;
    }
    void versionCheck_startsWhenThePreferencesSayItIsDue()
    {
        QFETCH(QByteArray, items);
        QFETCH(bool, started);
        FakePresenter presenter;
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
        QVERIFY(!DBGlobals::MyDB->LinksDb);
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
        qputenv("XDG_DATA_HOME", old);
        QVERIFY(!opened);
        QCOMPARE(presenter.messages.size(), 1);
        const QString explanation = presenter.messages.first().explanation;
        QVERIFY2(explanation.contains(QStringLiteral("quit.\r\r")) && !explanation.endsWith(QStringLiteral("\r\r")),
                 qPrintable(explanation));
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
        Startup::_ApplicationAddMenuHandlers();
        MenuHandler &application = MenuRouter::instance().Application();
        QVERIFY(!application.handleMenu(QStringLiteral("EditPreferences")));
        WNDPreferences *window = WNDPreferences::Current();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        application.handleMenu(QStringLiteral("EditPreferences"));
        QCOMPARE(WNDPreferences::Current(), window);
        delete window;
    }
};

QTEST_MAIN(TestStartup)
#include "TestStartup.moc"
