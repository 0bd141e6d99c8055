/*
 * Tests references to files that must go on meaning the same item, not merely the same path. A
 * reference is made from an existing FolderItem and later asked for the item, its catalog
 * information or its permissions. Failures show in two ways: GetFolderItem gives a null item and
 * leaves a code in LastError, while construction and GetCatalogInfo throw.
 */
#include "platform/FSRef.h"
#include "platform/FSRefException.h"
#include "platform/FileManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Gives a null item if the file cannot be created, and a later FSRef on that item would throw.
FolderItem makeFile(const QTemporaryDir &dir, const QString &name)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("x");
    return FolderItem(f.fileName());
}

} // namespace

class TestFSRef : public QObject {
    Q_OBJECT

private slots:
    void reference_givesBackTheSameItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "plain.txt";
        QTest::newRow("spaces and accents") << "Résumé final.txt";
        // This character takes two UTF-16 units, so a conversion that handles units one at a time
        // would damage the name.
        QTest::newRow("outside the BMP") << "\U0001F600.txt";
    }
    void reference_givesBackTheSameItem()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const FolderItem item = makeFile(dir, name);
        FSRef ref(item);
        QCOMPARE(ref.GetFolderItem(), item);
        QCOMPARE(ref.LastError(), 0);
        QCOMPARE(FolderItem(ref), item);
    }

    void root_isItsOwnItem()
    {
        FSRef ref{FolderItem(QStringLiteral("/"))};
        QCOMPARE(ref.GetFolderItem().NativePath(), QStringLiteral("/"));
        QCOMPARE(ref.GetCatalogInfo(FSRef::kFSCatInfoParentDirID)->ParentDirID(), 1u);
    }

    void missingItem_cannotBeReferenced()
    {
        QTemporaryDir dir;
        // A null item and a path with nothing behind it are refused alike, while the reference is
        // being made.
        for (const FolderItem &item : {FolderItem(), FolderItem(dir.filePath(QStringLiteral("absent")))}) {
            try {
                FSRef ref(item);
                QFAIL("referenced a missing item");
            } catch (const FSRefException &e) {
                QCOMPARE(e.Error(), 2);
                QVERIFY(e.Message.isEmpty());
            }
        }
    }

    void deletedItem_answersFileNotFound()
    {
        QTemporaryDir dir;
        const FolderItem item = makeFile(dir, QStringLiteral("gone.txt"));
        FSRef ref(item);
        // The reference was made while the file existed, so the loss is found only when it is
        // used, and is reported as a code and not as an exception.
        QVERIFY(item.Delete());
        QVERIFY(ref.GetFolderItem().IsNull());
        QCOMPARE(ref.LastError(), -43);
    }

    void replacedItem_isNotTakenForTheOriginal()
    {
        QTemporaryDir dir;
        const FolderItem item = makeFile(dir, QStringLiteral("a.txt"));
        FSRef ref(item);
        // The original is moved, not deleted, so it still occupies its inode and the new a.txt is
        // certain to get another. Only by comparing more than the path can the reference notice
        // the swap.
        QVERIFY(QFile::rename(item.NativePath(), dir.filePath(QStringLiteral("moved.txt"))));
        makeFile(dir, QStringLiteral("a.txt"));
        QVERIFY(ref.GetFolderItem().IsNull());
        QCOMPARE(ref.LastError(), -43);
        QVERIFY_THROWS_EXCEPTION(FSRefException, ref.GetCatalogInfo(FSRef::kFSCatInfoNodeID));
    }

    void referenceWithoutRecord_answersNilWithThree()
    {
        FSRef ref(std::shared_ptr<FSRefRecord>{});
        QVERIFY(ref.GetFolderItem().IsNull());
        QCOMPARE(ref.LastError(), 3);
        QVERIFY_THROWS_EXCEPTION(NilObjectException, ref.GetCatalogInfo(0));
    }

    void errnoTable_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("code");
        QTest::newRow("no entry") << ENOENT << -43;
        QTest::newRow("not a folder") << ENOTDIR << -43;
        QTest::newRow("access") << EACCES << -5000;
        QTest::newRow("read-only") << EROFS << -44;
        QTest::newRow("full") << ENOSPC << -34;
        QTest::newRow("exists") << EEXIST << -48;
        QTest::newRow("long name") << ENAMETOOLONG << -37;
        // Errors without a row of their own share this fallback code.
        QTest::newRow("anything else") << EXDEV << -36;
        QTest::newRow("success") << 0 << 0;
    }
    void errnoTable()
    {
        QFETCH(int, error);
        QFETCH(int, code);
        QCOMPARE(FileManager::ResultFromErrno(error), code);
    }

    void catalogInfo_readsTheNode()
    {
        QTemporaryDir dir;
        const FolderItem item = makeFile(dir, QStringLiteral("node.txt"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(item.NativePath()).constData(), &info), 0);
        FSRef ref(item);
        const auto catalog = ref.GetCatalogInfo(FSRef::kFSCatInfoNodeID);
        // The catalog holds the node number in 32 bits, so only the low half of a wider st_ino can
        // be compared.
        QCOMPARE(quint32(catalog->NodeID()), quint32(info.st_ino));
        // The field is signed: this bit pattern reads back as -2147483647, so callers must not
        // take a negative number for an error.
        catalog->SetNodeID(qint32(0x80000001u));
        QVERIFY(catalog->NodeID() < 0);
    }

    void permissions_copyFromOneItemToAnother()
    {
        QTemporaryDir dir;
        const FolderItem source = makeFile(dir, QStringLiteral("source"));
        const FolderItem target = makeFile(dir, QStringLiteral("target"));
        // The two files differ in both directions: the copy must add group read to the target and
        // take away read for others.
        QFile::setPermissions(source.NativePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QFile::setPermissions(target.NativePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        FSRef from(source), to(target);
        QCOMPARE(to.CopyPermissions(&from), 0);
        // The mask keeps Qt's user, group and other bits and drops the separate owner bits above
        // them.
        QCOMPARE(QFile::permissions(target.NativePath()) & 0x0777, QFile::permissions(source.NativePath()) & 0x0777);
        QCOMPARE(to.GetPermissions(), from.GetPermissions());
    }

    void copyPermissions_fromAFailedSourceChangesNothing()
    {
        QTemporaryDir dir;
        const FolderItem source = makeFile(dir, QStringLiteral("source"));
        const FolderItem target = makeFile(dir, QStringLiteral("target"));
        QFile::setPermissions(source.NativePath(), QFile::ReadOwner);
        // The target starts with a write permission that the source lacks, so a copy that went
        // ahead would remove it and be noticed below.
        QFile::setPermissions(target.NativePath(), QFile::ReadOwner | QFile::WriteOwner);
        FSRef from(source), to(target);
        // Passing no catalog fails with 3, which the source remembers. The copy must hand that
        // code on without touching the target.
        QCOMPARE(from.SetCatalogInfo(nullptr, FSRef::kFSCatInfoPermissions), 3);
        QCOMPARE(from.LastError(), 3);
        QCOMPARE(to.CopyPermissions(&from), 3);
        QVERIFY(QFile::permissions(target.NativePath()) & QFile::WriteOwner);
        QVERIFY_THROWS_EXCEPTION(NilObjectException, to.CopyPermissions(nullptr));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, to.SetPermissions(nullptr));
    }

    void catalogInfo_refusesAShortPermissionBlock()
    {
        FSCatalogInfo info;
        const QByteArray shortBlock(8, '\0');
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, info.SetPermissions(&shortBlock));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, info.SetPermissions(nullptr));
        // The refused blocks must not have replaced the stored one, which still has its full 16
        // bytes; the rejected block had 8.
        QCOMPARE(info.Permissions().size(), 16);
    }
};

QTEST_GUILESS_MAIN(TestFSRef)
#include "TestFSRef.moc"
