/*
 * Checks FolderItem against the real file system. A data-driven test asks a folder for children
 * under names that would step outside it and expects null items. The other test takes one folder
 * inside a temporary directory through creation, listing and deletion, each step building on the
 * state the previous one left.
 */
#include "platform/FolderItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFolderItem : public QObject {
    Q_OBJECT
private slots:
    void child_refusesNamesThatLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "..";
        QTest::newRow("self") << ".";
        QTest::newRow("separator") << "../etc/passwd";
        QTest::newRow("empty") << "";
    }
    void child_refusesNamesThatLeaveTheFolder()
    {
        QFETCH(QString, name);
        QVERIFY(FolderItem(QStringLiteral("/tmp")).Child(name).IsNull());
    }

    void folder_createsListsAndDeletes()
    {
        QTemporaryDir dir;
        const FolderItem root(dir.path());
        // Child() only forms the path here: nothing exists at it until CreateAsFolder() runs.
        const FolderItem sub = root.Child(QStringLiteral("Sitemarq"));
        QVERIFY(!sub.Exists());
        QVERIFY(sub.CreateAsFolder());
        QVERIFY(sub.Directory());
        QFile f(sub.Child(QStringLiteral("b.txt")).NativePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
        f.close();
        QCOMPARE(sub.Count(), 1);
        // Items count from 1, so with one file Item(1) is b.txt and Item(2) is already past the
        // end.
        QCOMPARE(sub.Item(1).Name(), QStringLiteral("b.txt"));
        QVERIFY(sub.Item(2).IsNull());
        QCOMPARE(sub.Item(1).Length(), qint64(3));
        QCOMPARE(sub.Item(1).DisplayName(), QStringLiteral("b"));
        QCOMPARE(sub.Item(1).Parent(), sub);
        QVERIFY(!sub.Delete()); // not empty
        QVERIFY(sub.Item(1).Delete());
        QVERIFY(sub.Delete());
        QVERIFY(!sub.Exists());
    }
};

QTEST_GUILESS_MAIN(TestFolderItem)
#include "TestFolderItem.moc"
