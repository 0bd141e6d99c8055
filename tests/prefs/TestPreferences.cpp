/*
 * Exercises the preferences store against real files in a temporary home: which of two locations
 * is used, how typed values are read and written, and what happens when loading or saving fails.
 * The usual path is to write a settings file, Load it, change values, Save, and compare the bytes
 * on disk or read them back through a second Preferences. FakePresenter collects the messages
 * shown to the user and LogCapture the log text, so failures can be checked from both sides.
 */
#include "FakePresenter.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "TestHome.h"

#include "app/FileCommands.h"
#include "platform/RuntimeException.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableInteger.h"
#include "prefs/TransportableString.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Both possible locations use this same file name; only the folder differs.
const QString kFileName = QStringLiteral("com.velkweb.sitemarq.xml");

QString dataFilePath(const TestHome &home)
{
    return home.dataHome() + QStringLiteral("/Sitemarq/") + kFileName;
}

QString configFilePath(const TestHome &home)
{
    return home.configHome() + QChar('/') + kFileName;
}

using TestFiles::ReadFile;
using TestFiles::WriteFile;

// Gives the permission bits, including set-id and sticky, or -1 if the file cannot be examined. A
// missing file therefore never matches an expected mode.
int fileMode(const QString &path)
{
    struct stat info { };
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Wraps the items exactly as Save writes them, except for the final newline, so the result serves
// both as input and as expected output.
QByteArray settingsFile(const QByteArray &items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TransportableItem><dictionary>" + items
        + "</dictionary></TransportableItem>";
}

// Lets a test run with a small limit on the size of files the process writes, so that a write
// stops part way as on a full disk; the old limit comes back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        // Crossing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error that the code under test can handle. This has to be in
        // place before the limit is lowered.
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOld;
        // Only the soft limit changes. The hard limit stays, so the destructor may raise the soft
        // one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so the signal is still ignored for as long as the small limit
        // applies.
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void firstStart_defaultsThenSaveWritesOnlyStoredKeys()
    {
        TestHome home;
        FakePresenter presenter;
        Preferences prefs;
        prefs.Load();
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(prefs.Value(PreferenceKeys::kCheckVersion), true);
        // Nothing is stored yet, so 632 is the built-in default. Reading it must not store it: the
        // file compared below holds the height alone.
        QCOMPARE(prefs.Value(PreferenceKeys::kMainWidth), 632);

        prefs.SetValue(PreferenceKeys::kMainHeight, 500);
        QVERIFY(prefs.Save());
        const QString path = dataFilePath(home);
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(configFilePath(home)));
        // Settings are readable and writable by their owner only.
        QCOMPARE(fileMode(path), 0600);
        QCOMPARE(
            ReadFile(path), settingsFile("<item><key>Main_Height</key><integer>500</integer></item>") + '\n');
    }

    void save_beforeAnyUseWritesNothing()
    {
        TestHome home;
        Preferences prefs;
        // Having nothing to write counts as success, and no empty file appears.
        QVERIFY(prefs.Save());
        QVERIFY(!QFile::exists(dataFilePath(home)));
    }

    void fileInConfigFolder_isReadAndWrittenInPlace()
    {
        TestHome home;
        // The two files hold different widths, 1 and 800, so the value read tells which file was
        // used. The one in the config folder wins.
        WriteFile(dataFilePath(home), settingsFile("<item><key>Main_Width</key><integer>1</integer></item>"));
        WriteFile(
            configFilePath(home), settingsFile("<item><key>Main_Width</key><integer>800</integer></item>"));
        const QByteArray dataFileBefore = ReadFile(dataFilePath(home));

        Preferences prefs;
        QCOMPARE(prefs.GetPreferencesFile().NativePath(), configFilePath(home));
        prefs.Load();
        QCOMPARE(prefs.IntegerValue(QStringLiteral("Main_Width"), 632), 800);
        prefs.SetIntegerValue(QStringLiteral("Main_Width"), 900);
        QVERIFY(prefs.Save());

        QVERIFY(ReadFile(configFilePath(home)).contains("<integer>900</integer>"));
        // Saving goes back to the file that was read; the other copy must stay the same byte for
        // byte.
        QCOMPARE(ReadFile(dataFilePath(home)), dataFileBefore);
        QCOMPARE(fileMode(configFilePath(home)), 0600);
    }

    void fileInDataFolder_isUsedWhenConfigFolderHasNone()
    {
        TestHome home;
        WriteFile(
            dataFilePath(home), settingsFile("<item><key>Selected_Theme</key><string>dark</string></item>"));
        Preferences prefs;
        prefs.Load();
        QCOMPARE(prefs.Value(PreferenceKeys::kSelectedTheme), QStringLiteral("dark"));
    }

    // The rows put a value under the same key in different element types. The getter of the
    // matching type returns it and the others return their default, without converting.
    void getter_givesDefaultForAValueOfAnotherType_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("string") << QStringLiteral("<string>7</string>");
        QTest::newRow("integer") << QStringLiteral("<integer>7</integer>");
        QTest::newRow("double") << QStringLiteral("<double>7</double>");
        QTest::newRow("boolean") << QStringLiteral("<boolean>1</boolean>");
        QTest::newRow("binary") << QStringLiteral("<binary>Nw==</binary>");
        QTest::newRow("array") << QStringLiteral("<array><string>7</string></array>");
        QTest::newRow("unrecognised") << QStringLiteral("<date>7</date>");
    }
    void getter_givesDefaultForAValueOfAnotherType()
    {
        QFETCH(QString, stored);
        TestHome home;
        WriteFile(dataFilePath(home), settingsFile("<item><key>k</key>" + stored.toUtf8() + "</item>"));
        Preferences prefs;
        prefs.Load();
        // Tells whether the stored element is of the named type, by its opening tag. For the row
        // "double", DoubleValue should give 7.0 while IntegerValue gives its default, -1.
        const auto read
            = [&](const QString &element) { return stored.startsWith(QChar('<') + element + QChar('>')); };
        QCOMPARE(prefs.StringValue(QStringLiteral("k"), QStringLiteral("d")), read("string") ? "7" : "d");
        QCOMPARE(prefs.IntegerValue(QStringLiteral("k"), -1), read("integer") ? 7 : -1);
        QCOMPARE(prefs.DoubleValue(QStringLiteral("k"), -1.5), read("double") ? 7.0 : -1.5);
        // The default here is false, so the expected result is simply whether the row is the
        // boolean one.
        QCOMPARE(prefs.BooleanValue(QStringLiteral("k"), false), read("boolean"));
        QCOMPARE(prefs.BinaryValue(QStringLiteral("k"), "d"), QByteArray(read("binary") ? "7" : "d"));
        // The value stays as it was, whatever was asked.
        QCOMPARE(bool(prefs.ObjectValue(QStringLiteral("k"))), !read("date"));
    }

    void setter_replacesAValueOfAnyType()
    {
        Preferences prefs;
        prefs.SetDoubleValue(QStringLiteral("Last_Check_Date"), 12.5);
        // The stored 12.5 is not rounded to an integer: the caller's default of 3 comes back.
        QCOMPARE(prefs.IntegerValue(QStringLiteral("Last_Check_Date"), 3), 3);
        prefs.SetIntegerValue(QStringLiteral("Last_Check_Date"), 4);
        // The integer has taken the place of the double, so the double getter is back to its
        // default.
        QCOMPARE(prefs.DoubleValue(QStringLiteral("Last_Check_Date"), 0), 0.0);
        QCOMPARE(prefs.IntegerValue(QStringLiteral("Last_Check_Date"), 3), 4);
    }

    void keys_ignoreLetterCase()
    {
        Preferences prefs;
        prefs.SetIntegerValue(QStringLiteral("MAIN_WIDTH"), 700);
        QCOMPARE(prefs.Value(PreferenceKeys::kMainWidth), 700);
        // The second write uses another spelling and must replace the first value. A separate
        // entry would leave 700 to be found under one of the spellings.
        prefs.SetValue(PreferenceKeys::kMainWidth, 710);
        QCOMPARE(prefs.IntegerValue(QStringLiteral("main_width"), 0), 710);
    }

    void objectValue_isTheStoredObjectOrNothing()
    {
        Preferences prefs;
        QVERIFY(!prefs.ObjectValue(PreferenceKeys::kColumns));
        auto columns = std::make_shared<TransportableArray>();
        prefs.SetObjectValue(PreferenceKeys::kColumns, columns);
        // The array is filled after it was stored. The comparison below expects the same object
        // back, so the caller and the store share it.
        columns->Append(std::make_shared<TransportableString>(QStringLiteral("domainName")));
        QCOMPARE(prefs.ObjectValue(QStringLiteral("columns")), TransportableItemRef(columns));
        // A null object may be stored. The key then reads as if it had no value, and typed getters
        // give their default.
        prefs.SetObjectValue(QStringLiteral("nothing"), nullptr);
        QVERIFY(!prefs.ObjectValue(QStringLiteral("nothing")));
        QCOMPARE(prefs.StringValue(QStringLiteral("nothing"), QStringLiteral("d")), QStringLiteral("d"));
    }

    void load_replacesTheSettingsInMemory()
    {
        TestHome home;
        WriteFile(dataFilePath(home), settingsFile("<item><key>view_mode</key><integer>0</integer></item>"));
        Preferences prefs;
        // This value exists only in memory, so it shows whether Load merges with the old settings
        // or replaces them.
        prefs.SetStringValue(QStringLiteral("gone"), QStringLiteral("x"));
        prefs.Load();
        QCOMPARE(prefs.StringValue(QStringLiteral("gone"), QString()), QString());
        QCOMPARE(prefs.Value(PreferenceKeys::kViewMode), 0);
    }

    // The exception depends on how far reading gets. Text that is not a complete document gives
    // UnsupportedFormatException, and a valid item that is not a dictionary gives
    // TypeMismatchException. An unrecognised element, or an entry without its key, gives
    // NilObjectException.
    void load_damagedFileIsSetAsideAndDefaultsFollow_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("exceptionClass");
        QTest::newRow("cut short") << QByteArray(
            "<?xml version=\"1.0\"?><TransportableItem><dictionary><item><key>a")
                                   << "UnsupportedFormatException";
        QTest::newRow("empty file") << QByteArray() << "UnsupportedFormatException";
        QTest::newRow("single string")
            << QByteArray("<TransportableItem><string>x</string></TransportableItem>")
            << "TypeMismatchException";
        QTest::newRow("unrecognised value")
            << QByteArray("<TransportableItem><settings/></TransportableItem>") << "NilObjectException";
        QTest::newRow("item without key")
            << settingsFile("<item><integer>1</integer></item>") << "NilObjectException";
    }
    void load_damagedFileIsSetAsideAndDefaultsFollow()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, exceptionClass);
        TestHome home;
        FakePresenter presenter;
        LogCapture log;
        const QString path = dataFilePath(home);
        WriteFile(path, content);

        Preferences prefs;
        prefs.Load();
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(
            presenter.messages.first().message, QStringLiteral("Error: Could not read preferences file."));
        // The user is told the new name of the file, so that it can be found again.
        QVERIFY(presenter.messages.first().explanation.contains(kFileName + QStringLiteral(".damaged")));
        QVERIFY(log.contains(exceptionClass));
        // The leading newline checks that the method name starts a line of its own in the log.
        QVERIFY(log.contains(QStringLiteral("\nPreferences.Load")));
        QVERIFY(!QFile::exists(path));
        // The damaged content is kept unchanged under the new name, and the store falls back to
        // defaults such as the width of 632.
        QCOMPARE(ReadFile(path + QStringLiteral(".damaged")), content);
        QCOMPARE(prefs.Value(PreferenceKeys::kMainWidth), 632);

        // The next start finds no file and says nothing.
        Preferences next;
        next.Load();
        QCOMPARE(presenter.messages.size(), 1);
    }

    void load_aSecondDamagedFileKeepsTheFirst()
    {
        TestHome home;
        FakePresenter presenter;
        LogCapture log;
        const QString path = dataFilePath(home);
        // The first name is already in use, so the second file must get ".damaged-2" and leave the
        // earlier one alone.
        WriteFile(path + QStringLiteral(".damaged"), "first");
        WriteFile(path, "second");
        Preferences prefs;
        prefs.Load();
        QCOMPARE(ReadFile(path + QStringLiteral(".damaged")), QByteArray("first"));
        QCOMPARE(ReadFile(path + QStringLiteral(".damaged-2")), QByteArray("second"));
        QVERIFY(presenter.messages.first().explanation.contains(kFileName + QStringLiteral(".damaged-2")));
    }

    void load_fileThatCannotBeOpenedIsReportedAndSettingsStay()
    {
        TestHome home;
        FakePresenter presenter;
        // A link to a file that is gone exists as a name but cannot be opened, even by root.
        QVERIFY(QFile::link(home.path() + QStringLiteral("/missing.xml"), configFilePath(home)));
        Preferences prefs;
        // Set before loading so that its survival can be seen. Unlike a damaged file, one that
        // cannot be opened leaves the settings in memory as they are.
        prefs.SetIntegerValue(QStringLiteral("Main_Width"), 700);
        prefs.Load();
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(
            presenter.messages.first().message, QStringLiteral("Error: Could not read preferences file."));
        QCOMPARE(presenter.messages.first().explanation, FileCommands::kFileError_FileNotFound());
        QCOMPARE(prefs.Value(PreferenceKeys::kMainWidth), 700);
    }

    void save_cutShortLeavesTheOldFileIntact()
    {
        TestHome home;
        LogCapture log;
        const QString path = dataFilePath(home);
        const QByteArray old = settingsFile("<item><key>Main_Width</key><integer>800</integer></item>");
        WriteFile(path, old);

        Preferences prefs;
        prefs.Load();
        // At 512 KiB this value is well over the 64 KiB limit set below, so the write has to stop
        // part way.
        prefs.SetBinaryValue(QStringLiteral("big"), QByteArray(512 * 1024, 'x'));
        {
            // The inner block ends the limit before the checks and the second save, which needs
            // the full size.
            FileSizeLimit limit(64 * 1024);
            QVERIFY(!prefs.Save());
        }
        QCOMPARE(ReadFile(path), old);
        // The old file must be the only one in the folder: a failed save leaves no partial file
        // behind.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{kFileName});
        QVERIFY(log.contains(QStringLiteral("Preferences.Save")));

        // The failed save has not lost the settings in memory, so the same store can save them
        // once there is room.
        QVERIFY(prefs.Save());
        Preferences reread;
        reread.Load();
        QCOMPARE(reread.BinaryValue(QStringLiteral("big"), {}).size(), 512 * 1024);
        QCOMPARE(reread.Value(PreferenceKeys::kMainWidth), 800);
    }

    void save_documentErrorsPassToTheCaller()
    {
        TestHome home;
        Preferences prefs;
        auto columns = std::make_shared<TransportableArray>();
        // A null element cannot be written. Save reports this by throwing, not by returning false
        // as it does for a failed write, and it leaves no file behind.
        columns->Append(nullptr);
        prefs.SetObjectValue(PreferenceKeys::kColumns, columns);
        QVERIFY_THROWS_EXCEPTION(NilObjectException, prefs.Save());
        QVERIFY(!QFile::exists(dataFilePath(home)));
    }

    void save_writesAFileXmllintAccepts()
    {
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (xmllint.isEmpty())
            QSKIP("xmllint is not installed (libxml2-utils)");
        TestHome home;
        Preferences prefs;
        // The text mixes markup characters, the end mark of a CDATA section, a carriage return, a
        // control character that XML 1.0 does not allow and a character outside the 16-bit range.
        // Written unescaped, several of these would make the file invalid.
        prefs.SetStringValue(
            QStringLiteral("Error_Email"), QStringLiteral("a<b>&\"c\" ]]> \r\x01 \U0001F600"));
        prefs.SetBinaryValue(QStringLiteral("uid"), QByteArray(300, '\0'));
        // 3.8e9 is beyond the largest signed 32-bit integer, 2147483647.
        prefs.SetDoubleValue(QStringLiteral("Last_Ical_Sync"), 3.8e9);
        auto columns = std::make_shared<TransportableArray>();
        columns->Append(std::make_shared<TransportableString>(QStringLiteral("Domain Name")));
        prefs.SetObjectValue(PreferenceKeys::kColumns, columns);
        QVERIFY(prefs.Save());

        QProcess lint;
        // With --noout xmllint parses the file without printing it. Standard error must stay empty
        // too, so a mere warning also fails the test.
        lint.start(xmllint, {QStringLiteral("--noout"), dataFilePath(home)});
        QVERIFY(lint.waitForFinished(10000));
        QCOMPARE(lint.readAllStandardError(), QByteArray());
        QCOMPARE(lint.exitCode(), 0);
    }

    void store_isSafeFromSeveralThreads()
    {
        TestHome home;
        Preferences prefs;
        constexpr int kThreads = 4;
        constexpr int kRounds = 300;
        QList<QThread *> threads;
        for (int t = 0; t < kThreads; ++t) {
            // Each thread writes keys of its own, so it must read back exactly what it has just
            // set. What the threads share is the store and its file.
            threads << QThread::create([&prefs, t] {
                const QString key = QStringLiteral("thread%1").arg(t);
                for (int i = 1; i <= kRounds; ++i) {
                    prefs.SetIntegerValue(key, i);
                    prefs.SetStringValue(key + QStringLiteral("_text"), QString::number(i));
                    // A wrong value ends the thread early. Its key then stays below 300, which the
                    // comparison after the reread reports on the main thread.
                    if (prefs.IntegerValue(key, 0) != i)
                        return;
                    // Each thread saves six times, at rounds 50 to 300, so saves can overlap with
                    // each other and with changes by other threads.
                    if (i % 50 == 0)
                        prefs.Save();
                }
            });
            threads.last()->start();
        }
        for (QThread *thread : threads) {
            // The thread must have finished before it is deleted, and the threads use prefs, which
            // lives on this stack.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        // Saves once more after all threads are done, so the file holds the final round whatever
        // order the earlier saves had.
        QVERIFY(prefs.Save());
        Preferences reread;
        reread.Load();
        for (int t = 0; t < kThreads; ++t) {
            QCOMPARE(reread.IntegerValue(QStringLiteral("thread%1").arg(t), 0), kRounds);
            QCOMPARE(
                reread.StringValue(QStringLiteral("thread%1_text").arg(t), {}), QString::number(kRounds));
        }
    }

    void instance_isOneSharedStore()
    {
        Preferences::instance().SetStringValue(QStringLiteral("shared"), QStringLiteral("yes"));
        // The value is read through a separate call and in another letter case, so it must come
        // from the same store. The addresses are then compared directly.
        QCOMPARE(Preferences::instance().StringValue(QStringLiteral("SHARED"), {}), QStringLiteral("yes"));
        QCOMPARE(&Preferences::instance(), &Preferences::instance());
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "TestPreferences.moc"
