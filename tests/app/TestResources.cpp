/*
 * Checks how the pictures, files and folders of the application's bundle are found, decoded and
 * kept. The tests set what Resources returns beside the same file read straight through QImage
 * from the share folder next to the test program. Lists of names drive the wide checks, and small
 * temporary bundles serve where a file has to be missing or damaged. The bundle folder, the
 * picture ratio and the quit handler belong to the whole process, so a test that changes one sets
 * it back itself. An object count runs from init to cleanup around each test and must end at zero.
 */
#include "app/Localizable.h"
#include "app/Resources.h"
#include "platform/CFSystem.h"
#include "platform/RuntimeException.h"

#include "CFObjectCount.h"
#include "FakePresenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Every picture the program asks the bundle for, with the reader that opens it.
const QStringList kPNGPictures = {"nothumb.png",
                                  "default-fav-icon.png",
                                  "General.png",
                                  "calendar.png",
                                  "customfields.png",
                                  "bluebar.png",
                                  "plus.png",
                                  "plus_alt.png",
                                  "negative.png",
                                  "negative_alt.png",
                                  "up.png",
                                  "up_alt.png",
                                  "down.png",
                                  "down_alt.png",
                                  "moreinfo.png",
                                  "moreinfo_alt.png",
                                  "ftp.png",
                                  "ftp_alt.png",
                                  "domain-pic.png",
                                  "close.png",
                                  "smart-small.png",
                                  "small-folder.png",
                                  "library-small.png",
                                  "import-csv.png",
                                  "export-csv.png",
                                  "smart-folder.png",
                                  "header-sort-up.png",
                                  "header-sort-down.png",
                                  "domains-drag.png"};

// Eleven fixed names and 24 numbered frames, ABIndeterminateSpinner-0.tiff to
// ABIndeterminateSpinner-23.tiff, make 35 in all.
QStringList tiffPictures()
{
    QStringList names = {"add-domain.tif", "add-domain-down.tif", "remove-domain.tif",   "remove-domain-down.tif",
                         "view-icons.tif", "view-icons-down.tif", "view-large-list.tif", "view-large-list-down.tif",
                         "view-list.tif",  "view-list-down.tif",  "closebutton.tiff"};
    for (int frame = 0; frame < 24; ++frame)
        names << QStringLiteral("ABIndeterminateSpinner-%1.tiff").arg(frame);
    return names;
}

using Accessor = QImage (*)();
// Each accessor stands beside the file it has to show, and the name doubles as the failure text of
// QVERIFY2, hence the plain C string. The pair showpreview and hidepreview is crossed: showpreview
// gives hide-preview.png. accessors_readTheirOwnFileOnceAndShareIt holds to that, so straightening
// these two rows makes it fail.
const QList<std::pair<Accessor, const char *>> kAccessors = {
    {&Resources::PicAdd, "PicAdd.pct"},
    {&Resources::PicAddDisabled, "PicAddDisabled.pct"},
    {&Resources::PicAddPressed, "PicAddPressed.pct"},
    {&Resources::PicRemove, "PicRemove.pct"},
    {&Resources::PicRemoveDisabled, "PicRemoveDisabled.pct"},
    {&Resources::PicRemovePressed, "PicRemovePressed.pct"},
    {&Resources::AppIcon, "AppIcon.jpg"},
    {&Resources::AppIconMask, "AppIconMask.jpg"},
    {&Resources::actionbardown, "actionbar-down.png"},
    {&Resources::ActionBarPic, "ActionBar.tiff"},
    {&Resources::alllibrary, "alllibrary.png"},
    {&Resources::smart_playlist, "smart_playlist.png"},
    {&Resources::regularfolder, "regular-folder.png"},
    {&Resources::Find, "Find.png"},
    {&Resources::Inspector, "Inspector.png"},
    {&Resources::newwebsite, "new-website.png"},
    {&Resources::plusbuttondown, "plus-button-down.png"},
    {&Resources::plusbutton, "plus-button.png"},
    {&Resources::removebuttondown, "remove-button-down.png"},
    {&Resources::removebutton, "remove-button.png"},
    {&Resources::showpreview, "hide-preview.png"},
    {&Resources::hidepreview, "show-preview.png"},
};

// Starts from the folder of the running program, so the working directory plays no part. cleanPath
// folds the ".." and drops a trailing slash: for a program in /b/bin an empty name gives
// /b/share/sitemarq/Resources, the folder itself.
QString resourcePath(const QString &name)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/sitemarq/Resources/")
                           + name);
}

// QImage calls two pictures of different formats unequal even when they look alike, so both are
// brought to one format first. Two null images count as equal, so this alone does not prove that a
// file was loaded.
bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs the private slots in the order they stand here, with init and cleanup around each
// test and each data row. A new test that calls removebuttondown therefore belongs below
// accessor_triesAgainUntilTheFileIsThere.
class TestResources : public QObject {
    Q_OBJECT

private:
    // Counts calls of the quit handler, which takes the place of leaving the program. init sets it
    // to 0, so a test can ask for exactly one quit.
    int mQuits = 0;
    // Optional, so that counting starts afresh in init and not when the test object is built.
    std::optional<CFObjectCount> mCount;

private slots:
    void initTestCase()
    {
        Resources::SetQuitHandler([this] { ++mQuits; });
        // Fetched once before the first count is taken, so that anything this call creates is not
        // charged to a test as a leak.
        CFSystem::CFBundleGetMainBundle();
    }
    // The handler captures this, so it is taken away while the test object still exists.
    void cleanupTestCase() { Resources::SetQuitHandler(nullptr); }
    void init()
    {
        mQuits = 0;
        mCount.emplace();
    }
    void cleanup()
    {
        // A failing comparison returns before the reset below; the emplace in init then replaces
        // the old count.
        QCOMPARE(mCount->leaked(), 0);
        mCount.reset();
    }

    // Runs before any other test has loaded the remove-button picture, on a bundle of its own
    // so that the build tree stays whole for the tests running beside it.
    void accessor_triesAgainUntilTheFileIsThere()
    {
        QTemporaryDir bundle;
        QVERIFY(QDir(bundle.path()).mkpath(QStringLiteral("Resources")));
        CFSystem::SetMainBundleFolder(bundle.path());
        // Asked twice while the file is missing: if a null answer were kept, the copy made next
        // would never be seen.
        QVERIFY(Resources::removebuttondown().isNull());
        QVERIFY(Resources::removebuttondown().isNull());
        QVERIFY(QFile::copy(resourcePath(QStringLiteral("remove-button-down.png")),
                            bundle.filePath(QStringLiteral("Resources/remove-button-down.png"))));
        const QImage loaded = Resources::removebuttondown();
        // The usual bundle comes back before the last checks, since a failing QVERIFY returns at
        // once and would leave later tests on a folder that is gone.
        CFSystem::SetMainBundleFolder(QString());
        QVERIFY(!loaded.isNull());
        // Equal cache keys mean shared image data, so the picture loaded from the temporary bundle
        // is kept and not read again from the usual one.
        QCOMPARE(Resources::removebuttondown().cacheKey(), loaded.cacheKey());
    }

    void getFile_findsFilesAndFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("file") << "default.html"
                              << "default.html";
        QTest::newRow("folder without a point") << "tlds"
                                                << "tlds";
        // The name splits into default, html and old; the first two make default.html, and the
        // third is dropped.
        QTest::newRow("two points: the first two parts count") << "default.html.old"
                                                               << "default.html";
    }
    void getFile_findsFilesAndFolders()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        FakePresenter presenter;
        QCOMPARE(Resources::GetFile(name), FolderItem(resourcePath(found)));
        // Finding something has to be silent, with neither a message nor a quit.
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(mQuits, 0);
    }

    void getFile_missingFileIsReportedAndQuits()
    {
        FakePresenter presenter;
        // The site is given with a trailing slash. The expected text has it without one before the
        // full stop, and with a single one before products.php.
        Localizable::SetMakerWebSite(QStringLiteral("https://maker.example/"));
        QVERIFY(Resources::GetFile(QStringLiteral("no-such-file.png")).IsNull());
        QCOMPARE(presenter.messages.size(), 1);
        const Presenter::Message &m = presenter.messages.first();
        QVERIFY(m.message.endsWith(QStringLiteral(" could not locate some important resource files.")));
        QCOMPARE(
            m.explanation,
            QStringLiteral("The file no-such-file.png could not be found within the bundle. This may be the case if "
                           "you made changes to the application bundle or did not download from "
                           "https://maker.example. Try downloading the application again from "
                           "https://maker.example/products.php. The application will now quit."));
        QCOMPARE(mQuits, 1);
    }

    void getFile_missingFileWithoutAMakersSite_namesOnlyTheCause()
    {
        FakePresenter presenter;
        // The site is not held by the test object, so it is emptied here whatever an earlier test
        // left. Both the download clause and the advice to download again must then be gone, while
        // the quit stays.
        Localizable::SetMakerWebSite(QString());
        QVERIFY(Resources::GetFile(QStringLiteral("no-such-file.png")).IsNull());
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(presenter.messages.first().explanation,
                 QStringLiteral("The file no-such-file.png could not be found within the bundle. This may be the case if "
                                "you made changes to the application bundle. The application will now quit."));
        QCOMPARE(mQuits, 1);
    }

    void getFile_withoutAQuitHandlerEndsTheEventLoop()
    {
        FakePresenter presenter;
        Resources::SetQuitHandler(nullptr);
        Resources::GetFile(QStringLiteral("no-such-file.png"));
        // Put back straight after the call, before a check can return and leave the later tests
        // without a counting handler.
        Resources::SetQuitHandler([this] { ++mQuits; });
        // The request waits for the event loop; a loop started afterwards ends at once with 0.
        QEventLoop loop;
        // A guard: if no quit arrives within five seconds the loop ends with 1, and the comparison
        // fails where it would otherwise hang.
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
        QCOMPARE(loop.exec(), 0);
    }

    void pngPicture_placeholders()
    {
        FakePresenter presenter;
        // The size of the blank tells the two cases apart. A file that is not there gives 32 by 32
        // with a message and a quit; one that is there but cannot be read as a PNG gives 10 by 10
        // and nothing is said.
        const QImage missing = Resources::GetPNGPicture(QStringLiteral("absent.png"));
        QCOMPARE(missing.size(), QSize(32, 32));
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(mQuits, 1);
        // A file that is there but no PNG: a fresh blank picture each time, no message.
        const QImage first = Resources::GetPNGPicture(QStringLiteral("default.html"));
        const QImage second = Resources::GetPNGPicture(QStringLiteral("default.html"));
        QCOMPARE(first.size(), QSize(10, 10));
        QVERIFY(first.cacheKey() != second.cacheKey());
        QCOMPARE(presenter.messages.size(), 1);
        // The PNG reader alone: a JPEG file is refused even though it is a picture.
        QCOMPARE(Resources::GetPNGPicture(QStringLiteral("AppIcon.jpg")).size(), QSize(10, 10));
    }

    void tiffPicture_failures()
    {
        FakePresenter presenter;
        QCOMPARE(Resources::GetTiffPicture(QStringLiteral("absent.tiff")).size(), QSize(32, 32));
        QCOMPARE(mQuits, 1);
        // Here TIFF and PNG part ways: a file that is there but is no TIFF raises, where
        // GetPNGPicture would answer a 10 by 10 blank. A missing file gives the same 32 by 32
        // blank for both.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, Resources::GetTiffPicture(QStringLiteral("nothumb.png")));
    }

    void folders()
    {
        // The empty name makes resourcePath answer the folder itself, without a slash at its end.
        QCOMPARE(Resources::GetResourceFolder(), FolderItem(resourcePath(QString())));
        QVERIFY(Resources::GetPluginsFolder().Directory());
        QCOMPARE(Resources::GetPluginsFolder().Name(), QStringLiteral("PlugIns"));
    }

    void bundleWithoutFolders_resourceFolderRaisesWithItsTrail()
    {
        QTemporaryDir empty;
        CFSystem::SetMainBundleFolder(empty.path());
        // A missing plug-ins folder is answered with null, while a missing resources folder
        // raises.
        QVERIFY(Resources::GetPluginsFolder().IsNull());
        // Both ways out set the bundle folder back, and do so before QFAIL or QVERIFY, either of
        // which may leave the function.
        try {
            Resources::GetResourceFolder();
            CFSystem::SetMainBundleFolder(QString());
            QFAIL("answered a missing resources folder");
        } catch (const NilObjectException &e) {
            CFSystem::SetMainBundleFolder(QString());
            // The trail is parted by carriage returns, character 13. Standing last after one, the
            // method's name shows that it added itself as the exception passed.
            QVERIFY(e.stackTrace().endsWith(QChar(13) + QStringLiteral("Resources.GetResourceFolder")));
        }
        // With the usual bundle back the folder is found again, so the failure was not remembered.
        QVERIFY(Resources::GetResourceFolder().Directory());
    }

    void everyPicture_isThereAndDecodes()
    {
        FakePresenter presenter;
        for (const QString &name : kPNGPictures) {
            const QImage picture = Resources::GetPNGPicture(name);
            // More than 10 pixels in either direction rules out the 10 by 10 blank of an
            // unreadable file. The header-sort pictures are excused from this and rest on the
            // pixel comparison below.
            QVERIFY2(picture.width() > 10 || picture.height() > 10 || name.startsWith("header-sort"), qPrintable(name));
            QVERIFY2(samePixels(picture, QImage(resourcePath(name), "png")), qPrintable(name));
            QVERIFY2(picture.hasAlphaChannel(), qPrintable(name));
        }
        for (const QString &name : tiffPictures())
            QVERIFY2(samePixels(Resources::GetTiffPicture(name), QImage(resourcePath(name), "tiff")), qPrintable(name));
        for (const auto &[accessor, file] : kAccessors)
            QVERIFY2(!accessor().isNull(), file);
        // Asked after all the loops, so a message about any picture in them fails here. value(0)
        // gives an empty message when the list is empty, where first() would not be allowed.
        QVERIFY2(presenter.messages.isEmpty(), qPrintable(presenter.messages.value(0).explanation));
        QVERIFY(Resources::GetFile(QStringLiteral("VELK Sitemarq Manual.pdf")).Exists());
    }

    // Every picture ships with its 2x twin, drawn for the same logical size.
    void everyPicture_hasItsTwinAtTwiceTheSize_data()
    {
        QTest::addColumn<QString>("name");
        // The rows come from the folder as it is at run time and not from the lists above, so a
        // picture added there is checked without a change here.
        const QDir folder(resourcePath(QString()));
        const QStringList pictures =
            folder.entryList({"*.png", "*.pct", "*.tif", "*.tiff", "*.jpg"}, QDir::Files, QDir::Name);
        for (const QString &name : pictures) {
            if (!name.contains(QStringLiteral("@2x")))
                QTest::newRow(qPrintable(name)) << name;
        }
    }

    void everyPicture_hasItsTwinAtTwiceTheSize()
    {
        QFETCH(QString, name);
        const QFileInfo file(resourcePath(name));
        const QString twin = file.dir().filePath(file.completeBaseName() + QStringLiteral("@2x.") + file.suffix());
        const QSize size = QImageReader(file.filePath()).size();
        // Asked first, so that a picture no reader can measure fails here and does not enter the
        // doubling. A picture of 16 by 16 wants a twin of 32 by 32.
        QVERIFY(size.isValid());
        QCOMPARE(QImageReader(twin).size(), size * 2);
    }

    // At ratio 2 every way of reading a picture gives its twin, marked 2x, so it is drawn at the
    // same logical size; ratio 1 gives the picture itself again.
    void pictureRatio2_readsTheTwin_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "png" << QStringLiteral("plus.png");
        QTest::newRow("TIFF") << "tiff" << QStringLiteral("add-domain.tif");
        QTest::newRow("accessor") << "accessor" << QStringLiteral("plus-button.png");
    }

    void pictureRatio2_readsTheTwin()
    {
        QFETCH(QString, reader);
        QFETCH(QString, name);
        // The accessor takes no name, so the plus-button.png in its data row serves only to find
        // the expected files and has to match what plusbutton reads.
        const auto read = [&] {
            return reader == "png"    ? Resources::GetPNGPicture(name)
                 : reader == "tiff"   ? Resources::GetTiffPicture(name)
                                      : Resources::plusbutton();
        };
        FakePresenter presenter;
        const QImage plain(resourcePath(name));
        const QFileInfo file(resourcePath(name));
        const QImage twin(file.dir().filePath(file.completeBaseName() + QStringLiteral("@2x.") + file.suffix()));

        // Reading at 2 and then at 1 shows that a twin already read is not handed out for the
        // other ratio. Both readings are done and the ratio is back at 0 before the first check
        // can return.
        Resources::SetPictureRatio(2);
        const QImage sharp = read();
        Resources::SetPictureRatio(1);
        const QImage again = read();
        Resources::SetPictureRatio(0);

        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // The twin has twice the pixels at ratio 2, so 32 by 32 pixels must again count as 16 by
        // 16.
        QCOMPARE(Resources::LogicalSize(sharp), plain.size());
        QVERIFY(samePixels(sharp, twin));
        QCOMPARE(again.devicePixelRatio(), 1.0);
        QVERIFY(samePixels(again, plain));
        QVERIFY(presenter.messages.isEmpty());
    }

    // A twin that is missing or unreadable leaves the 1x picture, quietly.
    void pictureRatio2_withoutAReadableTwinReadsThePicture()
    {
        FakePresenter presenter;
        QTemporaryDir bundle;
        QVERIFY(QDir(bundle.path()).mkpath(QStringLiteral("Resources")));
        // Only the 1x files are copied. plus.png therefore has no twin at all, while negative.png
        // gets one below that holds plain text.
        for (const char *name : {"plus.png", "negative.png"})
            QVERIFY(QFile::copy(resourcePath(QString::fromLatin1(name)), bundle.filePath(QStringLiteral("Resources/") + name)));
        QFile damaged(bundle.filePath(QStringLiteral("Resources/negative@2x.png")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a picture");
        // Closed here so that the bytes are on disk before the picture is read; an unflushed file
        // would be empty and not damaged.
        damaged.close();
        CFSystem::SetMainBundleFolder(bundle.path());
        Resources::SetPictureRatio(2);
        const QImage missing = Resources::GetPNGPicture(QStringLiteral("plus.png"));
        const QImage unreadable = Resources::GetPNGPicture(QStringLiteral("negative.png"));
        Resources::SetPictureRatio(0);
        CFSystem::SetMainBundleFolder(QString());
        QCOMPARE(missing.devicePixelRatio(), 1.0);
        QVERIFY(samePixels(missing, QImage(resourcePath(QStringLiteral("plus.png")))));
        QCOMPARE(unreadable.devicePixelRatio(), 1.0);
        QVERIFY(samePixels(unreadable, QImage(resourcePath(QStringLiteral("negative.png")))));
        QVERIFY(presenter.messages.isEmpty());
    }

    void accessors_readTheirOwnFileOnceAndShareIt()
    {
        for (const auto &[accessor, file] : kAccessors) {
            const QImage first = accessor();
            QVERIFY2(samePixels(first, QImage(resourcePath(QString::fromLatin1(file)))), file);
            // A second call must share the image data of the first, so the file is not decoded
            // again.
            QCOMPARE(accessor().cacheKey(), first.cacheKey());
        }
        QVERIFY(samePixels(Resources::showpreview(), QImage(resourcePath(QStringLiteral("hide-preview.png")))));
        // Were the two files alike, the crossed pair could be swapped without the check above
        // noticing.
        QVERIFY(!samePixels(Resources::showpreview(), Resources::hidepreview()));
    }
};

QTEST_MAIN(TestResources)
#include "TestResources.moc"
