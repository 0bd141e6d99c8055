/*
 * Makes real files in temporary directories, takes alias records of them through FSRef, then
 * renames, moves, replaces or deletes the files and checks where each record leads. Where the
 * changed flag is checked after a successful Resolve, it holds the opposite value beforehand, so a
 * call that leaves it untouched fails the test. After a failure the flag must still hold its old
 * value, and LastError tells the reason. Every test runs between init and cleanup, which compare
 * the number of live handles, so a record left behind by an alias also counts as a failure.
 */
#include "platform/AliasData.h"
#include "platform/FSRef.h"
#include "platform/MemoryManager.h"
#include "platform/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

FolderItem makeFile(const QString &path)
{
    // Creates all missing parents, so callers can name nested paths such as library/data/item.txt;
    // a folder that already exists is no error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
    return FolderItem(path);
}

// A failed Resolve gives a null reference, which becomes an empty path here, so the comparison
// fails with a readable message instead of a crash.
QString pathOf(const std::shared_ptr<FSRef> &ref) { return ref ? ref->GetFolderItem().NativePath() : QString(); }

} // namespace

class TestAliasData : public QObject {
    Q_OBJECT

private:
    int mHandles = 0;

private slots:
    void init() { mHandles = MemoryManager::LiveHandleCount(); }
    // Runs after the test function has returned and its local aliases are destroyed, so the count
    // must be back at the value noted in init.
    void cleanup() { QCOMPARE(MemoryManager::LiveHandleCount(), mHandles); }

    void alias_resolvesToItsItem_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::newRow("minimal") << false;
        QTest::newRow("relative") << true;
    }
    void alias_resolvesToItsItem()
    {
        QFETCH(bool, relative);
        QTemporaryDir dir;
        const FSRef target(makeFile(dir.filePath(QStringLiteral("folder/target.txt"))));
        const FSRef base(makeFile(dir.filePath(QStringLiteral("folder/base.txt"))));
        // The base decides the kind of record: with one it also holds the way from base to target,
        // with a null pointer it does not.
        const auto alias = target.GetAlias(relative ? &base : nullptr);
        QVERIFY(alias->Handle() != 0);
        bool changed = true;
        QCOMPARE(pathOf(alias->Resolve(changed)), dir.filePath(QStringLiteral("folder/target.txt")));
        QVERIFY(!changed);
        QCOMPARE(alias->LastError(), 0);
    }

    void alias_findsAnItemRenamedInItsFolder()
    {
        QTemporaryDir dir;
        const auto alias = FSRef(makeFile(dir.filePath(QStringLiteral("old name")))).GetAlias(nullptr);
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("old name")), dir.filePath(QStringLiteral("new name"))));
        // A second file in the same folder, so the renamed item has to be recognised and not just
        // taken as the only file there.
        makeFile(dir.filePath(QStringLiteral("another")));
        bool changed = false;
        QCOMPARE(pathOf(alias->Resolve(changed)), dir.filePath(QStringLiteral("new name")));
        QVERIFY(changed);
        // The record now names the new place.
        QCOMPARE(pathOf(alias->Resolve(changed)), dir.filePath(QStringLiteral("new name")));
        // The first Resolve brought the record up to date, so the second finds the item at the
        // recorded place and reports no change.
        QVERIFY(!changed);
    }

    // The whole folder moved: its relative path from the moved base still leads to the item.
    void alias_findsAnItemThatMovedWithItsFolder()
    {
        QTemporaryDir dir;
        const FSRef target(makeFile(dir.filePath(QStringLiteral("library/data/item.txt"))));
        const FSRef base(makeFile(dir.filePath(QStringLiteral("library/base.txt"))));
        const auto relative = target.GetAlias(&base);
        const auto minimal = target.GetAlias(nullptr);
        QVERIFY(QDir(dir.path()).rename(QStringLiteral("library"), QStringLiteral("moved library")));
        // The base is taken anew from its present path, because the relative path is followed from
        // where the base lies now.
        const FSRef movedBase(FolderItem(dir.filePath(QStringLiteral("moved library/base.txt"))));

        bool changed = false;
        QCOMPARE(pathOf(relative->Resolve(&movedBase, changed)),
                 dir.filePath(QStringLiteral("moved library/data/item.txt")));
        QVERIFY(changed);
        // Given the same moved base, the minimal record still fails: it has no relative path to
        // follow, and its full path no longer exists.
        QVERIFY(!minimal->Resolve(&movedBase, changed));
        QCOMPARE(minimal->LastError(), -43);
    }

    void alias_findsAnItemRenamedAfterItsFolderMoved()
    {
        QTemporaryDir dir;
        const FSRef target(makeFile(dir.filePath(QStringLiteral("a/item"))));
        const FSRef base(FolderItem(dir.filePath(QStringLiteral("a"))));
        const auto alias = target.GetAlias(&base);
        // Two changes in a row: a/item becomes b/item and then b/renamed. Neither the full nor the
        // relative path leads to the item any more, so it must be found under its new name in the
        // folder the base gives.
        QVERIFY(QDir(dir.path()).rename(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("b/item")), dir.filePath(QStringLiteral("b/renamed"))));
        const FSRef movedBase(FolderItem(dir.filePath(QStringLiteral("b"))));
        bool changed = false;
        QCOMPARE(pathOf(alias->Resolve(&movedBase, changed)), dir.filePath(QStringLiteral("b/renamed")));
    }

    void alias_ofAReplacedItemFindsWhatLiesThereNow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.txt"));
        const auto alias = FSRef(makeFile(path)).GetAlias(nullptr);
        // Saved the usual way: a new file put in place of the old one.
        makeFile(dir.filePath(QStringLiteral("saved.txt.new")));
        // The old file must go first, since QFile::rename does not overwrite an existing one. The
        // new file was made while the old one still existed, so the two are distinct items.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("saved.txt.new")), path));
        bool changed = false;
        QCOMPARE(pathOf(alias->Resolve(changed)), path);
        // The path is the same as before, yet the flag is set, because another file now lies
        // there.
        QVERIFY(changed);
    }

    void alias_ofADeletedItemIsNotFound()
    {
        QTemporaryDir dir;
        const auto alias = FSRef(makeFile(dir.filePath(QStringLiteral("gone")))).GetAlias(nullptr);
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("gone"))));
        bool changed = true;
        QVERIFY(!alias->Resolve(changed));
        QCOMPARE(alias->LastError(), -43);
        QVERIFY(changed); // left as it was
    }

    void storedBytes_resolveAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stored"));
        const QByteArray bytes = FSRef(makeFile(path)).GetAlias(nullptr)->GetData();
        QVERIFY(!bytes.isEmpty());
        AliasData restored(bytes);
        // The bytes must come back exactly as given, so a stored record can be loaded and saved
        // again without altering it.
        QCOMPARE(restored.GetData(), bytes);
        bool changed = true;
        QCOMPARE(pathOf(restored.Resolve(changed)), path);
        QVERIFY(!changed);
    }

    // Records of another system, damaged or cut short, are refused without being followed.
    void foreignBytes_answerParamErr_data()
    {
        QTemporaryDir dir;
        // Only the layout of this record matters to the rows below; its file is deleted with the
        // temporary directory when this function returns.
        const QByteArray good = FSRef(makeFile(dir.filePath(QStringLiteral("f")))).GetAlias(nullptr)->GetData();
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another system's record")
            << QByteArray::fromHex("000000000112000200000a4d6163696e746f7368204844000000000000");
        // The size must fit exactly: one byte less is refused, and so is one byte more in the next
        // row.
        QTest::newRow("cut short") << good.left(good.size() - 1);
        QTest::newRow("a byte too many") << good + '\0';
        // The four bytes at offset 24 hold the path length. Here they claim 0x7fffffff bytes where
        // two follow, so the length must be checked before it is used.
        QTest::newRow("path length past the end") << good.left(24) + QByteArray::fromHex("7fffffff") + "/x";
        // Replaces the two bytes at offset 8, which hold the version, and keeps everything around
        // them.
        QTest::newRow("other version") << good.left(8) + QByteArray::fromHex("0002") + good.mid(10);
        QTest::newRow("relative path") << good.left(28) + "tmp";
    }
    void foreignBytes_answerParamErr()
    {
        QFETCH(QByteArray, bytes);
        AliasData alias(bytes);
        // Construction accepts any bytes and gives them a handle; they are judged in Resolve,
        // which reports through LastError.
        QVERIFY(alias.Handle() != 0);
        bool changed = true;
        QVERIFY(!alias.Resolve(changed));
        QCOMPARE(alias.LastError(), -50);
        QVERIFY(changed);
    }

    void missingObjects_answerTwo()
    {
        // An alias on handle 0 can be constructed and asked; it answers with error 2 and empty
        // data instead of throwing.
        AliasData none(0u);
        bool changed = false;
        QVERIFY(!none.Resolve(changed));
        QCOMPARE(none.LastError(), 2);
        QVERIFY(none.GetData().isEmpty());

        QTemporaryDir dir;
        const auto alias = FSRef(makeFile(dir.filePath(QStringLiteral("x")))).GetAlias(nullptr);
        // The alias itself is good here, but a null base gives the same error 2 as a missing
        // record.
        QVERIFY(!alias->Resolve(nullptr, changed));
        QCOMPARE(alias->LastError(), 2);
        // Making an alias from nil objects throws, unlike resolving with one, which only sets the
        // error.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, AliasData(nullptr, nullptr));
        const FSRef empty(std::shared_ptr<FSRefRecord>{});
        QVERIFY_THROWS_EXCEPTION(NilObjectException, empty.GetAlias(nullptr));
    }

    void handle_givenToTheObjectIsDisposedOfWithIt()
    {
        const quint32 handle = MemoryManager::NewHandle(4);
        {
            AliasData alias(handle);
            QCOMPARE(alias.Handle(), handle);
        }
        // The object took over the handle and disposed of it at the end of the block, so the
        // caller must not dispose of it again. A size of -1 shows that the handle is gone.
        QCOMPARE(MemoryManager::GetHandleSize(handle), -1);
    }
};

QTEST_GUILESS_MAIN(TestAliasData)
#include "TestAliasData.moc"
