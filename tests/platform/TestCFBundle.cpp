/*
 * Tests CFBundle against small bundles laid out in temporary folders and against the main bundle
 * of the build tree. The helpers write the files, a CFBundle is opened on the folder, and its
 * answers are compared with the paths, strings and numbers that were written. Qt Test runs
 * initTestCase first, which sets the share folder that later tests compare with, and it feeds a
 * test from the slot of the same name ending in _data. Tests that wrap a shared handle add a
 * reference to it, so that the wrapper's release leaves the count balanced.
 */
#include "platform/CFArray.h"
#include "platform/CFBundle.h"
#include "platform/CFException.h"
#include "platform/CFString.h"
#include "platform/CFURL.h"
#include "platform/CoreFoundation.h"

#include "CFObjectCount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A carriage return, which the exceptions' stack trace puts before each of the entries compared
// below.
const QString kTrailLine = QString(QChar(13));

// A bundle of our own: Resources with a picture, a page in a subfolder and a folder without
// extension; PlugIns with one theme.
void makeBundle(const QString &root, bool withPlugIns = true)
{
    // mkpath also creates missing parents, so this one call makes Resources as well. The folder
    // tlds stays empty and serves as a resource that has no extension.
    QDir(root).mkpath(QStringLiteral("Resources/tlds"));
    QDir(root).mkpath(QStringLiteral("Resources/pages"));
    if (withPlugIns)
        QDir(root).mkpath(QStringLiteral("PlugIns/Plain"));
    // The folders must exist by now, because opening a QFile for writing does not create them.
    // Picture.PNG and b.png differ in letter case on purpose, both in the name and in the
    // extension, for the tests of matching and sort order.
    for (const QString &name : {QStringLiteral("Resources/Picture.PNG"), QStringLiteral("Resources/b.png"),
                                QStringLiteral("Resources/notes.txt"), QStringLiteral("Resources/pages/start.html")}) {
        QFile f(QDir(root).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
}

void writeFile(const QString &path, const QByteArray &contents)
{
    // Creates the parent folder first, so callers can name files in folders such as bin or
    // fr.lproj that nothing else has made.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(contents);
}

// A bundle with everything the queries read: information, an executable, plug-ins of several
// kinds and a strings table for its development region.
void makeFullBundle(const QString &root, const QByteArray &version = "2.3.1b7")
{
    // Leaves out the stock PlugIns folder. Its subfolder Plain would otherwise turn up in the
    // plug-in list and upset the exact lists that the plug-in tests expect.
    makeBundle(root, false);
    // The version is pasted between two raw strings without escaping, so it must not hold quotes
    // or backslashes. With the default the text ends in "CFBundleVersion": "2.3.1b7"}.
    writeFile(root + QStringLiteral("/Info.json"),
              R"({"CFBundleIdentifier": "com.example.full", "CFBundleDevelopmentRegion": "fr",
                  "CFBundleExecutable": "full", "CFBundlePackageType": "APPL", "CFBundleSignature": "VKSQ",
                  "CFBundleVersion": ")" + version + R"("})");
    // The file gets no execute permission, yet executables_lieInTheBinFolder expects it to be
    // found, so the lookup must not depend on that permission.
    writeFile(root + QStringLiteral("/bin/full"), "#!/bin/sh\n");
    writeFile(root + QStringLiteral("/bin/helper"), "#!/bin/sh\n");
    // Each name covers a case of the plug-in listing: a hidden file, a plain match, a match in
    // capitals, a file whose whole name equals the extension, and a file of another kind.
    for (const char *name : {".DS_Store", "Plain.theme", "Dark.THEME", "theme", "notes.txt"})
        writeFile(root + QStringLiteral("/PlugIns/") + QLatin1String(name), "x");
    // A plug-in may also be a folder, so the listing has to return both files and folders.
    QDir(root).mkpath(QStringLiteral("PlugIns/Folder.theme"));
    // The two tables overlap on purpose. The key greeting is in both with different texts, which
    // shows which table wins, while farewell is only in the general one, which shows the fallback.
    writeFile(root + QStringLiteral("/Resources/fr.lproj/Texts.strings.json"), R"({"greeting": "Bonjour"})");
    writeFile(root + QStringLiteral("/Resources/Texts.strings.json"), R"({"greeting": "Hello", "farewell": "Bye"})");
}

// Keeps the order of the items, so comparing the result with a list checks the sorting as well as
// the contents.
QStringList names(const QList<FolderItem> &items)
{
    QStringList result;
    for (const FolderItem &item : items)
        result << item.Name();
    return result;
}

} // namespace

class TestCFBundle : public BalancedCFTest {
    Q_OBJECT

private:
    // Set once in initTestCase and only read afterwards. It is the share/sitemarq folder beside
    // the folder that holds the test program.
    QString mBuildShare;

    // The main bundle as the resources module uses it: made, retained once, let go.
    static std::unique_ptr<CFBundle> mainBundle()
    {
        auto bundle = std::make_unique<CFBundle>();
        // Balances the release that the wrapper makes when it is destroyed. Without it, the main
        // bundle's count would drop by one with every use, and the comparison in
        // mainBundle_isTheBuildTreesShareFolder would fail.
        CoreFoundation::Retain(bundle->Handle());
        return bundle;
    }

private slots:
    void initTestCase()
    {
        mBuildShare = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/sitemarq"));
        mainBundle(); // the system's own count on the main bundle is made once, up front
    }

    void mainBundle_isTheBuildTreesShareFolder()
    {
        // The bundle folder is derived from the program's path: bin beside share, so
        // /opt/x/bin/sitemarq leads to /opt/x/share/sitemarq.
        QCOMPARE(CFSystem::MainBundleFolderFor(QStringLiteral("/opt/x/bin/sitemarq")),
                 QStringLiteral("/opt/x/share/sitemarq"));
        const CFTypeRef handle = CFSystem::CFBundleGetMainBundle();
        // Taken before the wrapper exists. The inner block then ends the wrapper's life before the
        // count is read again, so the two numbers must be equal.
        const CFIndex before = CFSystem::CFGetRetainCount(handle);
        {
            const auto bundle = mainBundle();
            QCOMPARE(bundle->GetResourceFolder(), FolderItem(mBuildShare + QStringLiteral("/Resources")));
            QCOMPARE(bundle->GetBuiltInPlugIns(), FolderItem(mBuildShare + QStringLiteral("/PlugIns")));
            QCOMPARE(bundle->GetNamedResource(QStringLiteral("default"), QStringLiteral("html")).Name(),
                     QStringLiteral("default.html"));
        }
        QCOMPARE(CFSystem::CFGetRetainCount(handle), before);
    }

    void namedResource_findsFilesAndFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("found");
        QTest::newRow("file") << "b"
                              << "png"
                              << "b.png";
        // The request is in small letters and the file is Picture.PNG, so both the name and the
        // extension have to match without regard to case.
        QTest::newRow("other letter case") << "picture"
                                           << "png"
                                           << "Picture.PNG";
        // An empty type means that the name is taken without an extension, and the match may be a
        // folder.
        QTest::newRow("folder without extension") << "tlds"
                                                  << ""
                                                  << "tlds";
    }
    void namedResource_findsFilesAndFolders()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, found);
        QTemporaryDir dir;
        makeBundle(dir.path());
        CFBundle bundle{FolderItem(dir.path())};
        QCOMPARE(bundle.GetNamedResource(name, type), FolderItem(dir.filePath(QStringLiteral("Resources/") + found)));
        // A null subfolder name must give the same result as the form without a subfolder.
        QCOMPARE(bundle.GetNamedResource(name, type, QString()),
                 FolderItem(dir.filePath(QStringLiteral("Resources/") + found)));
        // A successful lookup must not beep. The beep belongs to folders that a bundle does not
        // have, as missingFolders_answerNilAfterABeep shows.
        QCOMPARE(mCount->beeps(), 0);
    }

    void namedResource_inASubfolder()
    {
        QTemporaryDir dir;
        makeBundle(dir.path());
        CFBundle bundle{FolderItem(dir.path())};
        QCOMPARE(
            bundle.GetNamedResourceInDirectory(QStringLiteral("start"), QStringLiteral("html"), QStringLiteral("pages"))
                .Name(),
            QStringLiteral("start.html"));
        // A subfolder name never leads out of the resources.
        QVERIFY_THROWS_EXCEPTION(
            CFNilObjectException,
            bundle.GetNamedResource(QStringLiteral("notes"), QStringLiteral("txt"), QStringLiteral("..")));
        // The path ../Resources/b would lead back to b.png, which does exist. The exception
        // therefore comes from refusing a path in the name, not from a missing file.
        QVERIFY_THROWS_EXCEPTION(CFNilObjectException,
                                 bundle.GetNamedResource(QStringLiteral("../Resources/b"), QStringLiteral("png")));
    }

    void missingResource_raisesWithTheTrail()
    {
        const auto bundle = mainBundle();
        try {
            bundle->GetNamedResource(QStringLiteral("no-such-file"), QStringLiteral("png"));
            QFAIL("answered a missing resource");
        } catch (const CFNilObjectException &e) {
            // The exception is raised by the constructor of the base class CFObject, when it is
            // given no reference. The methods it passes through on the way out add their names to
            // the trail.
            QCOMPARE(e.MethodName, QStringLiteral("Constructor"));
            QCOMPARE(e.ClassName, QStringLiteral("CFObject"));
            // The trail runs from the innermost call outwards. The form without a subfolder goes
            // through the one with dirname, so three entries are expected here, while the call
            // with a subfolder below leaves two.
            QVERIFY(e.stackTrace().endsWith(kTrailLine + QStringLiteral("CFBundle.GetNamedResource(name,type,dirname)")
                                            + kTrailLine + QStringLiteral("CFBundle.GetNamedResource(name,type)")
                                            + kTrailLine
                                            + QStringLiteral("CFBundle.GetNamedResource(name,type) folderitem")));
        }
        try {
            bundle->GetNamedResource(QStringLiteral("no-such-file"), QStringLiteral("png"), QStringLiteral("tlds"));
            QFAIL("answered a missing resource");
        } catch (const CFNilObjectException &e) {
            QVERIFY(e.stackTrace().endsWith(
                kTrailLine + QStringLiteral("CFBundle.GetNamedResource(name,type,dirname)") + kTrailLine
                + QStringLiteral("CFBundle.GetNamedResource(name,type,dirname) folderitem")));
        }
    }

    void namedResource_cfStringFormsCheckTheirArguments()
    {
        const auto bundle = mainBundle();
        const CFString type(QStringLiteral("html"));
        try {
            // Both arguments are pointers here. A null name has to be caught before the lookup,
            // and the exception then names GetNamedResourceInDirectory, the method that the
            // shorter form hands its arguments to.
            bundle->GetNamedResource(nullptr, &type);
            QFAIL("looked up without a name");
        } catch (const CFNilObjectException &e) {
            QCOMPARE(e.MethodName, QStringLiteral("GetNamedResourceInDirectory"));
            QCOMPARE(e.ClassName, QStringLiteral("CFBundle"));
        }
        const CFString name(QStringLiteral("default"));
        QVERIFY(bundle->GetNamedResource(&name, &type)->GetFolderItem().Exists());
    }

    void resourcesOfType()
    {
        QTemporaryDir dir;
        makeBundle(dir.path());
        CFBundle bundle{FolderItem(dir.path())};
        // The extension matches in either case, and the order is by character code: the capital P
        // of Picture.PNG sorts before the small b of b.png.
        QCOMPARE(names(bundle.GetResourcesOfType(QStringLiteral("png"))),
                 (QStringList{QStringLiteral("Picture.PNG"), QStringLiteral("b.png")}));
        QCOMPARE(names(bundle.GetResourcesOfTypeInDirectory(QStringLiteral("html"), QStringLiteral("pages"))),
                 QStringList{QStringLiteral("start.html")});
        QVERIFY(bundle.GetResourcesOfType(QStringLiteral("gif")).isEmpty());
        // A null type gives no array at all, whereas a type without matches, such as gif above,
        // gives an empty list. Callers of the pointer form must check for null before using the
        // result.
        QVERIFY(!bundle.GetResourcesOfType(static_cast<const CFString *>(nullptr)));
        const CFString png(QStringLiteral("png"));
        QCOMPARE(bundle.GetResourcesOfType(&png)->Count(), 2);
    }

    void bundleWithoutFolders_answersNil()
    {
        QTemporaryDir dir;
        // An empty folder is still accepted as a bundle. Resources, PlugIns and Info.json are
        // optional, and the queries for the two folders answer null instead of raising.
        CFBundle bundle{FolderItem(dir.path())};
        QVERIFY(bundle.GetResourceFolder().IsNull());
        QVERIFY(bundle.GetBuiltInPlugIns().IsNull());
        QVERIFY(bundle.GetResourcesOfType(QStringLiteral("png")).isEmpty());
    }

    void constructors_refuseWhatIsNoBundle()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The path is that of an existing plain file, and the last argument says it is not a
        // directory. This tests the refusal of something that exists but cannot be a bundle.
        const CFURL fileURL(file.fileName(), kCFURLPOSIXPathStyle, false);
        try {
            CFBundle bundle(&fileURL);
            QFAIL("a file became a bundle");
        } catch (const CFNilObjectException &e) {
            QCOMPARE(e.MethodName, QStringLiteral("Constructor"));
            QCOMPARE(e.ClassName, QStringLiteral("CFBundle"));
        }
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFBundle(static_cast<const CFURL *>(nullptr)));
        QVERIFY_THROWS_EXCEPTION(CFNilObjectException, CFBundle(static_cast<const CFString *>(nullptr)));
        const CFString unknown(QStringLiteral("com.example.nothing"));
        // The braces are needed. The macro runs its argument as a statement, and there
        // CFBundle(&unknown) would be read as declaring a reference named unknown.
        QVERIFY_THROWS_EXCEPTION(CFNilObjectException, CFBundle{&unknown});
    }

    void identifier_findsTheMainBundle()
    {
        const CFString id(QStringLiteral("com.velkweb.sitemarq"));
        CFBundle bundle(&id);
        // Finding a bundle by its identifier lends the shared handle, as asking for the main
        // bundle does. The added reference pays for the release made by the wrapper.
        CoreFoundation::Retain(bundle.Handle());
        QCOMPARE(bundle.Handle(), CFSystem::CFBundleGetMainBundle());
    }

    void identifier_comesFromTheInformationFile()
    {
        QTemporaryDir dir;
        makeBundle(dir.path());
        QFile info(dir.filePath(QStringLiteral("Info.json")));
        QVERIFY(info.open(QIODevice::WriteOnly));
        info.write(R"({"CFBundleIdentifier": "com.example.extra"})");
        info.close();
        const CFString id(QStringLiteral("com.example.extra"));
        // Info.json is already on disk, but no bundle has been opened from this folder, so the
        // identifier is still unknown. Searching by identifier covers opened bundles and does not
        // scan folders.
        QVERIFY_THROWS_EXCEPTION(CFNilObjectException, CFBundle{&id});
        // Opening the folder makes its identifier known. The search below must then return the
        // same handle, not a second bundle for the same folder.
        const CFBundle opened{FolderItem(dir.path())};
        CFBundle found(&id);
        CoreFoundation::Retain(found.Handle());
        QCOMPARE(found.Handle(), opened.Handle());
        QVERIFY(QFile::exists(mBuildShare + QStringLiteral("/Info.json")));
    }

    // The installed layout is the build tree's: share/sitemarq beside bin.
    void installedBundle_findsItsResources()
    {
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        const QString buildDir = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        // Skips the test where it cannot run, for example when the program was moved out of its
        // build tree, so that this does not count as a failure.
        if (cmake.isEmpty() || !QFile::exists(buildDir + QStringLiteral("/resources/cmake_install.cmake")))
            QSKIP("no cmake or build tree to install from");
        QTemporaryDir prefix;
        for (const QString &part : {QStringLiteral("resources"), QStringLiteral("themes")}) {
            // What "cmake --install" runs for the bundle's two folders, without needing the
            // program itself built.
            QProcess install;
            // CMake reads its arguments in order, so the install prefix has to be defined before
            // -P names the script that uses it.
            install.start(cmake,
                          {QStringLiteral("-DCMAKE_INSTALL_PREFIX=") + prefix.path(), QStringLiteral("-P"),
                           buildDir + QChar('/') + part + QStringLiteral("/cmake_install.cmake")});
            // Waits up to 60 seconds for the script to end. The exit code has a meaning only once
            // the process has finished, so this check comes first.
            QVERIFY(install.waitForFinished(60000));
            QCOMPARE(install.exitCode(), 0);
        }
        // The folder is worked out from the path the program would have under the prefix, so the
        // test does not need a program there.
        const QString root = CFSystem::MainBundleFolderFor(prefix.filePath(QStringLiteral("bin/sitemarq")));
        QCOMPARE(root, prefix.filePath(QStringLiteral("share/sitemarq")));
        CFBundle bundle{FolderItem(root)};
        QCOMPARE(bundle.GetNamedResource(QStringLiteral("nothumb"), QStringLiteral("png")).NativePath(),
                 root + QStringLiteral("/Resources/nothumb.png"));
        QVERIFY(bundle.GetNamedResource(QStringLiteral("tlds"), QString()).Directory());
        QCOMPARE(bundle.GetBuiltInPlugIns().NativePath(), root + QStringLiteral("/PlugIns"));
        QVERIFY(QFile::exists(root + QStringLiteral("/Info.json")));
    }

    void executables_lieInTheBinFolder()
    {
        QTemporaryDir dir;
        makeFullBundle(dir.path());
        const CFBundle bundle{FolderItem(dir.path())};
        // The name full comes from CFBundleExecutable in Info.json and is looked up in the
        // bundle's bin folder.
        QCOMPARE(bundle.GetExecutable(), FolderItem(dir.filePath(QStringLiteral("bin/full"))));
        const CFString helper(QStringLiteral("helper")), missing(QStringLiteral("missing")),
            outside(QStringLiteral("../Info.json"));
        QCOMPARE(bundle.GetAuxiliaryExecutable(&helper), FolderItem(dir.filePath(QStringLiteral("bin/helper"))));
        QVERIFY(bundle.GetAuxiliaryExecutable(&missing).IsNull());
        // Seen from bin, ../Info.json is a file that exists. The null answer therefore shows that
        // a name leading out of the folder is refused. None of these misses may beep, unlike the
        // missing folders in the next tests.
        QVERIFY(bundle.GetAuxiliaryExecutable(&outside).IsNull());
        QVERIFY(bundle.GetAuxiliaryExecutable(nullptr).IsNull());
        QCOMPARE(mCount->beeps(), 0);
        QCOMPARE(bundle.GetLocation(), FolderItem(dir.path()));
        QCOMPARE(bundle.GetSupportFolder(), FolderItem(dir.path()));
    }

    void mainBundle_executableIsTheRunningProgram()
    {
        const auto bundle = mainBundle();
        // For the main bundle the executable is the process itself, here the test program, and not
        // a file under the bundle folder as it is for other bundles.
        QCOMPARE(bundle->GetExecutable(), FolderItem(QCoreApplication::applicationFilePath()));
        QCOMPARE(bundle->GetLocation(), FolderItem(mBuildShare));
    }

    // Places a bundle does not have are answered as nil after a beep, never raised.
    void missingFolders_answerNilAfterABeep()
    {
        QTemporaryDir dir;
        makeFullBundle(dir.path());
        const CFBundle bundle{FolderItem(dir.path())};
        QVERIFY(bundle.GetPrivateFrameworksFolder().IsNull());
        QVERIFY(bundle.GetSharedFrameworksFolder().IsNull());
        QVERIFY(bundle.GetSharedSupportFolder().IsNull());
        // One beep for each of the three questions above.
        QCOMPARE(mCount->beeps(), 3);
        // The folder is made after the bundle was opened and after a first miss. It must be found
        // now, so neither the opening nor the earlier answer may be remembered as final.
        QDir(dir.path()).mkpath(QStringLiteral("SharedSupport"));
        QCOMPARE(bundle.GetSharedSupportFolder(), FolderItem(dir.filePath(QStringLiteral("SharedSupport"))));
    }

    void plugins_leaveOutHiddenItemsAndMatchTheExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("found");
        // A null extension lists the kinds together. The hidden .DS_Store is left out, and names
        // with a capital first letter come before those with a small one.
        QTest::newRow("all") << QString()
                             << QStringList{"Dark.THEME", "Folder.theme", "Plain.theme", "notes.txt", "theme"};
        // The file named just theme is not in this list: it has no extension, so comparing the end
        // of the name without the dot would wrongly include it.
        QTest::newRow("by extension in any case") << "theme" << QStringList{"Dark.THEME", "Folder.theme", "Plain.theme"};
        QTest::newRow("none of that kind") << "bundle" << QStringList{};
    }
    void plugins_leaveOutHiddenItemsAndMatchTheExtension()
    {
        QFETCH(QString, extension);
        QFETCH(QStringList, found);
        QTemporaryDir dir;
        makeFullBundle(dir.path());
        CFBundle bundle{FolderItem(dir.path())};
        QCOMPARE(names(bundle.GetPlugins(extension)), found);
        // Leaving out the argument must mean the same as passing an empty extension.
        if (extension.isEmpty())
            QCOMPARE(names(bundle.GetPlugins()), found);
    }

    void plugins_ofABundleWithoutThemAreNone()
    {
        QTemporaryDir dir;
        makeBundle(dir.path(), false);
        CFBundle bundle{FolderItem(dir.path())};
        QVERIFY(bundle.GetPlugins().isEmpty());
    }

    void localizedString_looksInTheTables()
    {
        QTemporaryDir dir;
        makeFullBundle(dir.path());
        const CFBundle bundle{FolderItem(dir.path())};
        const CFString table(QStringLiteral("Texts")), greeting(QStringLiteral("greeting")),
            farewell(QStringLiteral("farewell")), unknown(QStringLiteral("unknown")), fallback(QStringLiteral("?")),
            missingTable(QStringLiteral("Other")), outside(QStringLiteral("../Info"));
        // The development region in Info.json is fr, so the table in fr.lproj is asked first and
        // gives Bonjour, although the general table has Hello.
        QCOMPARE(bundle.GetLocalizedString(&greeting, &table)->Value(), QStringLiteral("Bonjour"));
        // The French table lacks this key, so the search goes on to the table directly in
        // Resources.
        QCOMPARE(bundle.GetLocalizedString(&farewell, &table)->Value(), QStringLiteral("Bye"));
        // A key that is in neither table comes back as its own text. With a fallback, as in the
        // next call, the fallback comes back instead. That form takes the key, the fallback and
        // then the table.
        QCOMPARE(bundle.GetLocalizedString(&unknown, &table)->Value(), QStringLiteral("unknown"));
        QCOMPARE(bundle.GetLocalizedString(&unknown, &fallback, &table)->Value(), QStringLiteral("?"));
        QCOMPARE(bundle.GetLocalizedString(&greeting, &missingTable)->Value(), QStringLiteral("greeting"));
        QCOMPARE(bundle.GetLocalizedString(&greeting, &outside)->Value(), QStringLiteral("greeting"));
        // There is no default table, and no key means no string.
        QVERIFY(!bundle.GetLocalizedString(&greeting, nullptr));
        QVERIFY(!bundle.GetLocalizedString(nullptr, &table));
    }

    void information_comesFromInfoJson()
    {
        QTemporaryDir dir;
        makeFullBundle(dir.path());
        const CFBundle bundle{FolderItem(dir.path())};
        QCOMPARE(bundle.GetIdentifier(), QStringLiteral("com.example.full"));
        QCOMPARE(bundle.GetDevelopmentRegion(), QStringLiteral("fr"));
        QByteArray type, creator;
        bundle.GetPackageInfo(type, creator);
        // The codes as numbers in memory on this little-endian processor.
        QCOMPARE(type, QByteArray("LPPA"));
        QCOMPARE(creator, QByteArray("QSKV"));
    }

    void information_thatIsMissingIsEmpty()
    {
        QTemporaryDir dir;
        makeBundle(dir.path());
        const CFBundle bundle{FolderItem(dir.path())};
        QVERIFY(bundle.GetIdentifier().isEmpty());
        QVERIFY(bundle.GetDevelopmentRegion().isEmpty());
        // The old content is there to prove that the call overwrites its output even when the
        // bundle has no information file. Four question marks stand for an unknown code.
        QByteArray type = "stale", creator;
        bundle.GetPackageInfo(type, creator);
        QCOMPARE(type, QByteArray("????"));
        QCOMPARE(creator, QByteArray("????"));
        QCOMPARE(bundle.GetVersionNumber(), 0);
    }

    void versionNumber_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<quint32>("number");
        // The number has four bytes: the major version as two decimal digits, one hexadecimal
        // digit each for minor and fix, the stage, and the stage's revision. A version without a
        // stage letter counts as final, stage 80 with revision 0.
        QTest::newRow("release") << QByteArray("1.0.0") << 0x01008000u;
        // 2.3.1b7 gives 02 for the major version, 3 and 1 sharing the next byte, 60 for beta and
        // 07 for the revision.
        QTest::newRow("beta") << QByteArray("2.3.1b7") << 0x02316007u;
        // The major version 10 is stored digit by digit as hexadecimal 10, not as 0A, while the
        // revision 255 is stored as a plain binary number, FF. The missing fix number counts as 0.
        QTest::newRow("two-digit major, development") << QByteArray("10.2d255") << 0x102020FFu;
        QTest::newRow("major only, alpha") << QByteArray("7a1") << 0x07004001u;
        QTest::newRow("final stage") << QByteArray("3.4f2") << 0x03408002u;
        // From here on a part does not fit its field or cannot be read: three major digits, two
        // minor digits, a revision above one byte, or no number. The whole result is then 0, not a
        // shortened version.
        QTest::newRow("three-digit major") << QByteArray("100") << 0u;
        QTest::newRow("two-digit minor") << QByteArray("1.10") << 0u;
        QTest::newRow("revision past 255") << QByteArray("1.0b300") << 0u;
        QTest::newRow("words") << QByteArray("one") << 0u;
    }
    void versionNumber()
    {
        QFETCH(QByteArray, version);
        QFETCH(quint32, number);
        QTemporaryDir dir;
        makeFullBundle(dir.path(), version);
        const CFBundle bundle{FolderItem(dir.path())};
        QCOMPARE(quint32(bundle.GetVersionNumber()), number);
    }

    void dataPointers_onlyTheFrameworkExportsTheBooleans()
    {
        const CFString trueName(QStringLiteral("kCFBooleanTrue")), falseName(QStringLiteral("kCFBooleanFalse"));
        const CFURL url(CFSystem::FrameworkBundlePath(), kCFURLPOSIXPathStyle, true);
        const CFBundle framework(&url);
        // The pointer leads to the place where the constant is stored, not to the constant itself.
        // Reading at offset 0 gives the reference, which must equal the one the system hands out.
        const CFDataPointer pointer = framework.GetDataPointerForName(&trueName);
        QVERIFY(!pointer.IsNull());
        QCOMPARE(CFTypeRef(pointer.Long(0)), CFSystem::kCFBooleanTrue());
        // Offset 4 reaches beyond the exported value, so the read must raise instead of returning
        // neighbouring memory.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, pointer.Long(4));
        QCOMPARE(CFTypeRef(framework.GetDataPointerForName(&falseName).Long(0)), CFSystem::kCFBooleanFalse());
        QCOMPARE(framework.GetDataPointerForNameAsInteger(&trueName), quintptr(pointer.address));

        const auto main = mainBundle();
        // A name that the bundle does not export gives a null pointer, or 0 in the integer form,
        // without raising. Reading through that null pointer does raise, and so does passing no
        // name.
        QVERIFY(main->GetDataPointerForName(&trueName).IsNull());
        QCOMPARE(main->GetDataPointerForNameAsInteger(&trueName), quintptr(0));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, main->GetDataPointerForName(nullptr));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, main->GetDataPointerForName(&trueName).Long(0));
    }
};

// Creates a QCoreApplication without a GUI, which applicationDirPath needs in initTestCase. The
// .moc file is included after the class because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCFBundle)
#include "TestCFBundle.moc"
