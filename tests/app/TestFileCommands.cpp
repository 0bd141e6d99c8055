/*
 * Checks the FileCommands functions that inspect, name, move, trash and reveal files, together
 * with the CSV file type. The pure functions run from tables; the others work on real files in
 * temporary folders or in a TestHome, whose data and cache folders take the place of the user's
 * own. What would reach the desktop is caught: a FakeFileManager answers on a private session bus,
 * a handler for file URLs fills openedUrls, and a FakePresenter collects messages. The bus and
 * openedUrls are shared by the tests, so the bus starts before them all and the list is emptied
 * before each.
 */
#include "FakePresenter.h"
#include "PrivateSessionBus.h"
#include "TestHome.h"
#include "app/FileCommands.h"
#include "app/FileTypes1.h"
#include "platform/RuntimeException.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace FileCommands;

// Stands in for the desktop's file manager on the test's own bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Gathers the URIs of all calls in the order they arrive, for the test to wait on.
    QStringList shownItems;
public slots:
    // The slot's name and parameter types form the D-Bus signature once the object is exported, so
    // they must stay as FileManager1 defines them, the unused start-up id included.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId)
        shownItems << uris;
    }
};

namespace {

// Creates the file or empties an existing one, and is true if all the bytes were taken. It does
// not create parent folders: without them opening fails and the result is false.
bool writeFile(const QString &path, const QByteArray &content = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened reads the same as an empty one, so callers compare with content
// that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat describes a link itself, not its target. If the call fails, info keeps its zeros and the
// result 0 matches none of the modes expected below. The mask drops the file type and keeps the
// permission bits.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
public:
    QList<QUrl> openedUrls;
    // Qt calls this by its name, given as text in initTestCase, so it must stay invokable and keep
    // that name and its QUrl parameter.
    Q_INVOKABLE void openUrl(const QUrl &url) { openedUrls << url; }

private slots:
    void initTestCase()
    {
        QVERIFY(mBus.start());
        // Without the handler, opening a folder would start a program on the desktop, and the test
        // could not see which URL was asked for.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }
    // Qt holds on to the pointer to this object, so the handler must go before the object does.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Several tests check that nothing was opened, which a URL left from an earlier test would
    // spoil.
    void init() { openedUrls.clear(); }

    void fileIsOK_data()
    {
        QTest::addColumn<bool>("nil");
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("expected");
        QTest::newRow("nil") << true << false << false;
        QTest::newRow("missing") << false << false << false;
        QTest::newRow("existing") << false << true << true;
    }
    void fileIsOK()
    {
        QFETCH(bool, nil);
        QFETCH(bool, create);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("item.txt"));
        if (create)
            QVERIFY(writeFile(path));
        // A default FolderItem is nil and names no path at all; the "missing" row has a path at
        // which nothing exists. Both are not OK.
        QCOMPARE(FileIsOK(nil ? FolderItem() : FolderItem(path)), expected);
    }

    void extractExtensionOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last part") << "archive.tar.gz" << "gz";
        // A leading point separates like any other, so the whole rest of a hidden file's name
        // counts as its extension.
        QTest::newRow("leading point") << ".hidden" << "hidden";
        QTest::newRow("ending in a point") << "name." << "";
        QTest::newRow("no point") << "README" << "";
        // For a bare name the length does not matter; the overload for a FolderItem gives nothing
        // at ten characters, as its own table shows.
        QTest::newRow("long part kept for a name") << "a.abcdefghijkl" << "abcdefghijkl";
    }
    void extractExtensionOfName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(ExtractExtension(name), expected);
    }

    void extractExtensionOfFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nine characters") << "a.abcdefghi" << true << "abcdefghi";
        QTest::newRow("ten characters") << "a.abcdefghij" << true << "";
        // Nine é take 18 bytes in UTF-8, so this row would come out empty if the limit were
        // applied to bytes.
        QTest::newRow("nine, counted as characters") << QString::fromUtf8("a.\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9") << true
                                                      << QString::fromUtf8("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
        // The overload for files looks at the disk: an item that does not exist has no extension,
        // however plain its name.
        QTest::newRow("missing file") << "a.csv" << false << "";
        QTest::newRow("no point") << "plain" << true << "";
    }
    void extractExtensionOfFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, create);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (create)
            QVERIFY(writeFile(path));
        QCOMPARE(ExtractExtension(FolderItem(path)), expected);
        QCOMPARE(ExtractExtension(FolderItem()), QString());
    }

    void formatFileSize_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bytes") << 512.0 << "512 b";
        QTest::newRow("just under a K") << 1023.0 << "1023 b";
        QTest::newRow("one K") << 1024.0 << "1 K";
        QTest::newRow("K cut, not rounded") << 1536.0 << "1 K";
        // 1048575 / 1024 is just under 1024. Cutting gives 1023 K, where rounding would give 1024
        // K, a size that should already read as 1 MB.
        QTest::newRow("just under a MB") << 1048575.0 << "1023 K";
        QTest::newRow("one MB") << 1048576.0 << "1 MB";
        QTest::newRow("one and a half MB") << 1572864.0 << "1.5 MB";
        QTest::newRow("one GB") << 1073741824.0 << "1 GB";
        // 3294967296 / 1073741824 = 3.0686…, which would be 3.07 if rounded.
        QTest::newRow("GB cut to two places") << 3294967296.0 << "3.06 GB";
        QTest::newRow("zero") << 0.0 << "0 b";
    }
    void formatFileSize()
    {
        QFETCH(double, bytes);
        QFETCH(QString, expected);
        QCOMPARE(FormatFileSize(bytes), expected);
    }

    void trunc_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cut, not rounded") << 2.999 << 2 << "2.99";
        QTest::newRow("no places") << 2.5 << 0 << "2";
        QTest::newRow("whole number") << 7.0 << 2 << "7";
        // places is an upper limit: no zeros are added to fill it up.
        QTest::newRow("fewer digits than places") << 1.5 << 3 << "1.5";
        // Cut towards zero: -12.56 tenths become -12, where rounding down would give -1.3.
        QTest::newRow("negative") << -1.256 << 1 << "-1.2";
    }
    void trunc()
    {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(QString, expected);
        QCOMPARE(Trunc(value, places), expected);
    }

    void getFileSystemError_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("100") << 100 << "The destination item could not be found";
        QTest::newRow("101") << 101 << "The file or folder could not be found";
        // Some negative codes share a text with a positive one: -35 with 101, -41 with 103 and -37
        // with 105. -10 has a text of its own.
        QTest::newRow("-35 as 101") << -35 << "The file or folder could not be found";
        QTest::newRow("102") << 102 << "You do not have permission to perform this action on the current file";
        QTest::newRow("103") << 103 << "The action could not be performed because there is not enough memory";
        QTest::newRow("-41 as 103") << -41 << "The action could not be performed because there is not enough memory";
        QTest::newRow("104") << 104 << "The file is currently in use by another process";
        const QString invalid = QStringLiteral(
            "The name provided is invalid. The name may be in use by another file in the same directory or contain "
            "invalid characters. Please specify a different name.");
        QTest::newRow("105") << 105 << invalid;
        QTest::newRow("-37 as 105") << -37 << invalid;
        QTest::newRow("-10") << -10
                             << "Make sure the folder you are copying the files to is on the same volume as the source folder.";
        // Zero and unlisted codes give an empty text, which leaves the caller to notice that there
        // is nothing to say.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("unknown") << 106 << "";
    }
    void getFileSystemError()
    {
        QFETCH(int, code);
        QFETCH(QString, expected);
        QCOMPARE(GetFileSystemError(code), expected);
    }

    void fileErrorCodeForErrno_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("expected");
        QTest::newRow("ENOENT") << ENOENT << int(kErrFileNotFound);
        // A path that leads through a plain file gives ENOTDIR and counts as not found too. The
        // test of a temporary folder that cannot be made depends on this.
        QTest::newRow("ENOTDIR") << ENOTDIR << int(kErrFileNotFound);
        QTest::newRow("EACCES") << EACCES << int(kErrAccessDenied);
        QTest::newRow("EROFS") << EROFS << int(kErrAccessDenied);
        QTest::newRow("ENOMEM") << ENOMEM << int(kErrNotEnoughMemory);
        QTest::newRow("EBUSY") << EBUSY << int(kErrFileInUse);
        QTest::newRow("EEXIST") << EEXIST << int(kErrInvalidName);
        // An error without a counterpart becomes 0, for which GetFileSystemError has an empty
        // text.
        QTest::newRow("no counterpart") << ENOSPC << 0;
    }
    void fileErrorCodeForErrno()
    {
        QFETCH(int, error);
        QFETCH(int, expected);
        QCOMPARE(FileErrorCodeForErrno(error), expected);
    }

    void isInvisibleFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("expected");
        // The leading point is enough by itself; the list is empty here.
        QTest::newRow("leading point") << ".DS_Store" << "" << true;
        QTest::newRow("visible") << "com.xml" << "" << false;
        // The list holds names separated by commas, and a match with one whole entry hides the
        // file.
        QTest::newRow("named in the list") << "Icon" << "Icon,Thumbs.db" << true;
        QTest::newRow("list compared exactly") << "icon" << "Icon" << false;
    }
    void isInvisibleFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, list);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeFile(path));
        QCOMPARE(IsInvisibleFile(FolderItem(path), list), expected);
    }

    void isInvisibleFile_nilIsFalse()
    {
        QCOMPARE(IsInvisibleFile(FolderItem(), QStringLiteral("anything")), false);
        QCOMPARE(IsInvisibleFile(FolderItem(QStringLiteral("/")), QString()), false);
    }

    void moveToTrash_movesTheFileIntoTheUsersTrash()
    {
        TestHome home;
        const QString path = home.path() + QStringLiteral("/report.csv");
        QVERIFY(writeFile(path, "data"));
        QVERIFY(MoveToTrash(FolderItem(path)));
        QVERIFY(!QFile::exists(path));
        const QString trashed = home.dataHome() + QStringLiteral("/Trash/files/report.csv");
        QCOMPARE(readFile(trashed), QByteArray("data"));
        // The desktop's trash keeps a .trashinfo file for each item, recording where it came from;
        // without it a file manager could not put the item back.
        QVERIFY(QFile::exists(home.dataHome() + QStringLiteral("/Trash/info/report.csv.trashinfo")));
    }

    void moveToTrash_sameNameTwice_keepsBothAndNeverRenamesInPlace()
    {
        TestHome home;
        const QString folder = home.path() + QStringLiteral("/work");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/notes.txt");
        QVERIFY(writeFile(path, "first"));
        QVERIFY(MoveToTrash(FolderItem(path)));
        QVERIFY(writeFile(path, "second"));
        QVERIFY(MoveToTrash(FolderItem(path)));

        // Hidden entries are listed as well, so a file renamed within its folder to find a free
        // name, and then left there, would be noticed.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        const QDir trash(home.dataHome() + QStringLiteral("/Trash/files"));
        const QStringList names = trash.entryList(QDir::Files);
        QCOMPARE(names.size(), 2);
        QStringList contents;
        for (const QString &name : names)
            contents << QString::fromUtf8(readFile(trash.filePath(name)));
        // Sorted because the test does not settle which of the two files receives which name in
        // the trash.
        contents.sort();
        QCOMPARE(contents, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    }

    void moveToTrash_missingOrNil_isFalseAndTouchesNothing()
    {
        TestHome home;
        QVERIFY(!MoveToTrash(FolderItem(home.path() + QStringLiteral("/absent.txt"))));
        QVERIFY(!MoveToTrash(FolderItem()));
        // With nothing to move, not even the trash folder itself may be created.
        QVERIFY(!QFile::exists(home.dataHome() + QStringLiteral("/Trash")));
    }

    void moveObject_movesUnderTheNewName()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dest")));
        const QString source = dir.filePath(QStringLiteral("download.zip"));
        QVERIFY(writeFile(source, "zip"));
        FolderItem moved;
        QVERIFY(MoveObject(FolderItem(source), FolderItem(dir.filePath(QStringLiteral("dest"))),
                           QStringLiteral("Sitemarq.zip"), moved, 1));
        // moved is filled in on success with the item at its new place; the caller's source item
        // still names the old path, where nothing is left.
        QCOMPARE(moved.NativePath(), dir.filePath(QStringLiteral("dest/Sitemarq.zip")));
        QCOMPARE(readFile(moved.NativePath()), QByteArray("zip"));
        QVERIFY(!QFile::exists(source));
    }

    void moveObject_emptyNameKeepsTheName()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dest")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        FolderItem moved;
        // An empty new name means that the item keeps its own. This call also covers moving a
        // folder instead of a file.
        QVERIFY(MoveObject(FolderItem(dir.filePath(QStringLiteral("folder"))), FolderItem(dir.filePath(QStringLiteral("dest"))),
                           QString(), moved));
        QVERIFY(moved.Directory());
        QCOMPARE(moved.Name(), QStringLiteral("folder"));
    }

    void moveObject_refusesToReplaceOrLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::newRow("existing item") << "taken.txt";
        // The new name must be a single name. Joined to dest as a path, this one would put the
        // file beside the folder, at escaped.txt, which the end of the test looks for.
        QTest::newRow("path in the name") << "../escaped.txt";
        QTest::newRow("parent") << "..";
    }
    void moveObject_refusesToReplaceOrLeaveTheFolder()
    {
        QFETCH(QString, newName);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dest")));
        const QString source = dir.filePath(QStringLiteral("source.txt"));
        QVERIFY(writeFile(source, "new"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("dest/taken.txt")), "old"));
        FolderItem moved;
        QVERIFY(!MoveObject(FolderItem(source), FolderItem(dir.filePath(QStringLiteral("dest"))), newName, moved));
        // A refusal leaves everything as it was: no result item, the source in place, and the file
        // that had the name first still with its old content.
        QVERIFY(moved.IsNull());
        QCOMPARE(readFile(source), QByteArray("new"));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("dest/taken.txt"))), QByteArray("old"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("escaped.txt"))));
    }

    void moveObject_nilRaisesNilObjectException()
    {
        QTemporaryDir dir;
        FolderItem moved;
        // A nil source raises an exception, while a move that is merely refused returns false.
        QVERIFY_THROWS_EXCEPTION(NilObjectException,
                                 MoveObject(FolderItem(), FolderItem(dir.path()), QStringLiteral("x"), moved));
    }

    void temporaryFolder_isMadePrivateInTheCacheFolder()
    {
        TestHome home;
        QVERIFY(QDir(home.cacheHome()).removeRecursively()); // a fresh account has no cache folder yet
        // The presenter is not passed to the call; it has to exist while the call runs in order to
        // collect the messages.
        FakePresenter presenter;
        const FolderItem folder = GetApplicationTemporaryFolder(QStringLiteral("Sitemarq"));
        QCOMPARE(folder.NativePath(), home.cacheHome() + QStringLiteral("/Sitemarq"));
        QVERIFY(folder.Directory());
        QCOMPARE(modeOf(folder.NativePath()), mode_t(0700));
        QVERIFY(presenter.messages.isEmpty());
    }

    void temporaryFolder_existingFolderIsKeptAndMadePrivate()
    {
        TestHome home;
        const QString path = home.cacheHome() + QStringLiteral("/Sitemarq");
        QVERIFY(QDir().mkpath(path));
        QVERIFY(writeFile(path + QStringLiteral("/thumb.png")));
        // Set outright, because the mode mkpath leaves depends on the process's umask. The 0700
        // found afterwards is then the work of the function under test.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
        FakePresenter presenter;
        QCOMPARE(GetApplicationTemporaryFolder(QStringLiteral("Sitemarq")).NativePath(), path);
        QCOMPARE(modeOf(path), mode_t(0700));
        QVERIFY(QFile::exists(path + QStringLiteral("/thumb.png")));
        QVERIFY(presenter.messages.isEmpty());
    }

    void temporaryFolder_refusesWhatIsNotItsOwnFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("explanationPart");
        QTest::newRow("plain file") << "file" << "is not a folder";
        QTest::newRow("link to a folder") << "link" << "is a link";
        QTest::newRow("another user's folder") << "foreign" << "belongs to another user";
    }
    void temporaryFolder_refusesWhatIsNotItsOwnFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, explanationPart);
        TestHome home;
        const QString path = home.cacheHome() + QStringLiteral("/Sitemarq");
        if (kind == QLatin1String("file")) {
            QVERIFY(writeFile(path));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/elsewhere")));
            // The target is a real folder in the same home, so a check that followed the link
            // would find nothing wrong. The refusal has to come from looking at the link itself.
            QVERIFY(QFile::link(home.path() + QStringLiteral("/elsewhere"), path));
        } else {
            // Only root may give a folder away, so this row is skipped for other users. Under
            // root, whose id is 0, the id 65534 used below makes the folder another user's.
            if (::geteuid() != 0)
                QSKIP("Giving a folder to another user needs root");
            QVERIFY(QDir().mkpath(path));
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        }
        FakePresenter presenter;
        QVERIFY_THROWS_EXCEPTION(NilObjectException, GetApplicationTemporaryFolder(QStringLiteral("Sitemarq")));
        // The user is told once, before the exception ends the call; the explanation names both
        // the cause and the path.
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(presenter.messages.first().message, QStringLiteral("Could not create Temporary folder."));
        QVERIFY2(presenter.messages.first().explanation.contains(explanationPart), qPrintable(presenter.messages.first().explanation));
        QVERIFY(presenter.messages.first().explanation.contains(path));
        // The refusal must leave the item as it is, not replace the link with a folder of its own.
        QVERIFY(QFileInfo(path).isSymLink() == (kind == QLatin1String("link")));
    }

    void temporaryFolder_thatCannotBeMade_isReportedWithTheSystemsError()
    {
        TestHome home;
        const QString blocker = home.path() + QStringLiteral("/plainfile");
        QVERIFY(writeFile(blocker));
        // A plain file where a parent folder should be makes the creation fail for root as well,
        // which taking away write permission would not.
        qputenv("XDG_CACHE_HOME", (blocker + QStringLiteral("/cache")).toLocal8Bit());
        FakePresenter presenter;
        QVERIFY_THROWS_EXCEPTION(NilObjectException, GetApplicationTemporaryFolder(QStringLiteral("Sitemarq")));
        QCOMPARE(presenter.messages.size(), 1);
        // The part behind the colon is the text that GetFileSystemError gives for 101.
        QCOMPARE(presenter.messages.first().explanation,
                 QStringLiteral("The system reported an error: The file or folder could not be found"));
    }

    void reveal_asksTheFileManagerToShowTheItem()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Sitemarq.zip"));
        QVERIFY(writeFile(path));
        FakeFileManager manager;
        QDBusConnection bus = QDBusConnection::connectToBus(mBus.address(), QStringLiteral("fakeFileManager"));
        // The object is registered before the service name, so that no call can reach the service
        // while it has nothing to answer with.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        RevealInFinder(FolderItem(path));
        QTRY_COMPARE(manager.shownItems, QStringList{QUrl::fromLocalFile(path).toString()});

        // Taken off the bus so that the next test finds no file manager and gets the other way of
        // revealing.
        bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fakeFileManager"));
        // Once the file manager has been asked, the folder must not be opened in addition.
        QVERIFY(openedUrls.isEmpty());
    }

    void reveal_withoutAFileManager_opensTheFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Sitemarq.zip"));
        QVERIFY(writeFile(path));
        RevealInFinder(FolderItem(path));
        // The folder that holds the item is opened, not the item, which would start the program
        // for zip files.
        QTRY_COMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
    }

    void reveal_missingItem_doesNothing()
    {
        QTemporaryDir dir;
        RevealInFinder(FolderItem(dir.filePath(QStringLiteral("absent"))));
        RevealInFinder(FolderItem());
        // Gives anything queued by the two calls a chance to run; otherwise the list could be
        // empty merely because it was looked at too early.
        QCoreApplication::processEvents();
        QVERIFY(openedUrls.isEmpty());
    }

    void csvFileType()
    {
        FileTypes1::_Initialize();
        const FileType &csv = FileTypes1::CSV();
        QCOMPARE(csv.Name, QStringLiteral("CSV"));
        QCOMPARE(csv.Extensions, QStringLiteral(".csv"));
        QCOMPARE(csv.MacType, QStringLiteral("TEXT"));
        QCOMPARE(csv.MacCreator, QString());
        // Name and the pattern for the extension, joined in the form that Qt's file dialogs take
        // as a filter.
        QCOMPARE(csv.nameFilter(), QStringLiteral("CSV (*.csv)"));
    }

private:
    PrivateSessionBus mBus;
};

// QDesktopServices belongs to Qt Gui, so this test needs the full application object and not the
// one QTEST_GUILESS_MAIN sets up.
QTEST_MAIN(TestFileCommands)
#include "TestFileCommands.moc"
