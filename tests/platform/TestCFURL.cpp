/*
 * Checks the URL wrapper's conversions between paths, folder items and FSRefs, including items
 * that are missing or get deleted on the way. Temporary folders supply real paths, since resolving
 * a URL depends on the item being on disk. The beep counter separates silent failures from those
 * announced to the user, and raw handles show when an old URL has been released.
 */
#include "platform/CFException.h"
#include "platform/CFString.h"
#include "platform/CFURL.h"
#include "platform/FSRef.h"
#include "platform/FSRefException.h"

#include "CFObjectCount.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCFURL : public BalancedCFTest {
    Q_OBJECT

private slots:
    void pathOfAFolder_givesThatFolder()
    {
        QTemporaryDir dir;
        const CFURL url(dir.path(), kCFURLPOSIXPathStyle, true);
        QCOMPARE(url.GetFolderItem(), FolderItem(dir.path()));
        // A successful conversion must be silent.
        QCOMPARE(mCount->beeps(), 0);
        QVERIFY(url.GetString()->Value().startsWith(QStringLiteral("file:///")));
        QVERIFY(url.GetString()->Value().endsWith(QChar('/')));
    }

    // Making a URL does not need the item to exist. GetFSRef then fails quietly, while
    // GetFolderItem gives nil and beeps once.
    void pathOfAMissingItem_isMadeButGivesNilAfterOneBeep()
    {
        QTemporaryDir dir;
        const CFURL url(dir.filePath(QStringLiteral("absent.txt")), kCFURLPOSIXPathStyle, false);
        QVERIFY(!url.GetFSRef());
        QCOMPARE(mCount->beeps(), 0);
        QVERIFY(url.GetFolderItem().IsNull());
        QCOMPARE(mCount->beeps(), 1);
    }

    void folderItem_roundTripsThroughTheURL()
    {
        QTemporaryDir dir;
        // The space and the character outside the BMP must survive the trip into the URL's string
        // form and back.
        const QString path = dir.filePath(QStringLiteral("Domains \U0001F310.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file has to exist before a URL or an FSRef is taken, because the reference is made
        // from the item on disk.
        f.close();
        const FolderItem item(path);
        const CFURL url(item);
        QCOMPARE(FolderItem(url), item);
        const auto ref = url.GetFSRef();
        QVERIFY(ref);
        const CFURL again(ref.get());
        QCOMPARE(again.GetFolderItem(), item);
    }

    void itemDeletedAfterTheURL_givesNil()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("soon gone"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const CFURL url{FolderItem(path)};
        // Taken while the file exists; taking it after the removal would give null and leave
        // nothing to test below.
        const auto ref = url.GetFSRef();
        QVERIFY(QFile::remove(path));
        QVERIFY(url.GetFolderItem().IsNull());
        QCOMPARE(mCount->beeps(), 1);
        // The reference made before the deletion reports the missing item.
        QVERIFY(ref->GetFolderItem().IsNull());
        QCOMPARE(ref->LastError(), -43);
        // A reference to a vanished item cannot become a URL again, and the constructor raises.
        QVERIFY_THROWS_EXCEPTION(CFNilObjectException, CFURL(ref.get()));
    }

    void string_outlivesItsWrapperAndTheURLKeepsIt()
    {
        const CFURL url(QStringLiteral("/tmp"), kCFURLPOSIXPathStyle, true);
        QString first;
        {
            const auto s = url.GetString();
            first = s->Value();
            // One hold belongs to the URL and one to the wrapper, so the string survives when the
            // wrapper goes.
            QCOMPARE(s->GetRetainCount(), 2);
        }
        QCOMPARE(url.GetString()->Value(), first);
    }

    void nilFSRef_raisesUnderTheURLsName()
    {
        // Caught by hand because the macro used elsewhere checks the type alone, and the names
        // matter here.
        try {
            CFURL url(static_cast<const FSRef *>(nullptr));
            QFAIL("made a URL of nil");
        } catch (const CFNilObjectException &e) {
            QCOMPARE(e.MethodName, QStringLiteral("Constructor"));
            QCOMPARE(e.ClassName, QStringLiteral("CFURL"));
        }
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFURL(static_cast<const CFString *>(nullptr), 0, false));
    }

    void assignment_releasesTheOldURLAndHoldsNoneOnFailure()
    {
        QTemporaryDir dir;
        CFURL url(dir.path(), kCFURLPOSIXPathStyle, true);
        const CFTypeRef old = url.Handle();
        url = FolderItem(QStringLiteral("/"));
        QVERIFY(!CFSystem::IsLive(old));
        QCOMPARE(url.GetFolderItem().NativePath(), QStringLiteral("/"));
        // The failed assignment has already let go of the old URL, so the wrapper ends with no
        // reference and does not keep the root folder.
        QVERIFY_THROWS_EXCEPTION(FSRefException, url = FolderItem(dir.filePath(QStringLiteral("absent"))));
        QCOMPARE(url.Handle(), CFTypeRef(0));
    }

    // Both rows must arrive at /tmp: the HFS volume name stands for the root, and the backslash
    // becomes a slash.
    void otherPathStyles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("style");
        QTest::newRow("HFS") << "Macintosh HD:tmp" << int(kCFURLHFSPathStyle);
        QTest::newRow("Windows") << "\\tmp" << int(kCFURLWindowsPathStyle);
    }
    void otherPathStyles()
    {
        QFETCH(QString, path);
        QFETCH(int, style);
        const CFURL url(path, style, true);
        QCOMPARE(url.GetFolderItem().NativePath(), QStringLiteral("/tmp"));
        // An unknown style number raises, whatever the path.
        QVERIFY_THROWS_EXCEPTION(CFNilObjectException, CFURL(path, 7, true));
    }
};

QTEST_GUILESS_MAIN(TestCFURL)
#include "TestCFURL.moc"
