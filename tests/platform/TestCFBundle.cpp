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
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kTrailLine = QString(QChar(13));

// A bundle of our own: Resources with a picture, a page in a subfolder and a folder without
// extension; PlugIns with one theme.
void makeBundle(const QString &root, bool withPlugIns = true)
{
    QDir(root).mkpath(QStringLiteral("Resources/tlds"));
    QDir(root).mkpath(QStringLiteral("Resources/pages"));
    if (withPlugIns)
        QDir(root).mkpath(QStringLiteral("PlugIns/Plain"));
    for (const QString &name : {QStringLiteral("Resources/Picture.PNG"), QStringLiteral("Resources/b.png"),
                                QStringLiteral("Resources/notes.txt"), QStringLiteral("Resources/pages/start.html")}) {
        QFile f(QDir(root).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
}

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
    QString mBuildShare;

    // The main bundle as the resources module uses it: made, retained once, let go.
    static std::unique_ptr<CFBundle> mainBundle()
    {
        auto bundle = std::make_unique<CFBundle>();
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
        QCOMPARE(CFSystem::MainBundleFolderFor(QStringLiteral("/opt/x/bin/sitemarq")),
                 QStringLiteral("/opt/x/share/sitemarq"));
        const CFTypeRef handle = CFSystem::CFBundleGetMainBundle();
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
        QTest::newRow("other letter case") << "picture"
                                           << "png"
                                           << "Picture.PNG";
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
        QCOMPARE(bundle.GetNamedResource(name, type, QString()),
                 FolderItem(dir.filePath(QStringLiteral("Resources/") + found)));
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
            QCOMPARE(e.MethodName, QStringLiteral("Constructor"));
            QCOMPARE(e.ClassName, QStringLiteral("CFObject"));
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
        QCOMPARE(names(bundle.GetResourcesOfType(QStringLiteral("png"))),
                 (QStringList{QStringLiteral("Picture.PNG"), QStringLiteral("b.png")}));
        QCOMPARE(names(bundle.GetResourcesOfTypeInDirectory(QStringLiteral("html"), QStringLiteral("pages"))),
                 QStringList{QStringLiteral("start.html")});
        QVERIFY(bundle.GetResourcesOfType(QStringLiteral("gif")).isEmpty());
        QVERIFY(!bundle.GetResourcesOfType(static_cast<const CFString *>(nullptr)));
        const CFString png(QStringLiteral("png"));
        QCOMPARE(bundle.GetResourcesOfType(&png)->Count(), 2);
    }

    void bundleWithoutFolders_answersNil()
    {
        QTemporaryDir dir;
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
        QVERIFY_THROWS_EXCEPTION(CFNilObjectException, CFBundle{&unknown});
    }

    void identifier_findsTheMainBundle()
    {
        const CFString id(QStringLiteral("com.velkweb.sitemarq"));
        CFBundle bundle(&id);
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
        QVERIFY_THROWS_EXCEPTION(CFNilObjectException, CFBundle{&id});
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
        if (cmake.isEmpty() || !QFile::exists(buildDir + QStringLiteral("/resources/cmake_install.cmake")))
            QSKIP("no cmake or build tree to install from");
        QTemporaryDir prefix;
        for (const QString &part : {QStringLiteral("resources"), QStringLiteral("themes")}) {
            // What "cmake --install" runs for the bundle's two folders, without needing the
            // program itself built.
            QProcess install;
            install.start(cmake,
                          {QStringLiteral("-DCMAKE_INSTALL_PREFIX=") + prefix.path(), QStringLiteral("-P"),
                           buildDir + QChar('/') + part + QStringLiteral("/cmake_install.cmake")});
            QVERIFY(install.waitForFinished(60000));
            QCOMPARE(install.exitCode(), 0);
        }
        const QString root = CFSystem::MainBundleFolderFor(prefix.filePath(QStringLiteral("bin/sitemarq")));
        QCOMPARE(root, prefix.filePath(QStringLiteral("share/sitemarq")));
        CFBundle bundle{FolderItem(root)};
        QCOMPARE(bundle.GetNamedResource(QStringLiteral("nothumb"), QStringLiteral("png")).NativePath(),
                 root + QStringLiteral("/Resources/nothumb.png"));
        QVERIFY(bundle.GetNamedResource(QStringLiteral("tlds"), QString()).Directory());
        QCOMPARE(bundle.GetBuiltInPlugIns().NativePath(), root + QStringLiteral("/PlugIns"));
        QVERIFY(QFile::exists(root + QStringLiteral("/Info.json")));
    }
};

QTEST_GUILESS_MAIN(TestCFBundle)
#include "TestCFBundle.moc"
