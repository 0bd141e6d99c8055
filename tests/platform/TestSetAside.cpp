// Setting a library file aside: the name it gets, what moves with it, and that nothing is
// overwritten.

#include "platform/SetAside.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TestFiles::ReadFile;
using TestFiles::WriteFile;

// A fixed date instead of today's keeps the expected names in the rows below constant.
const SetAside::Naming kLibrary = SetAside::LibraryFile(QDate(2024, 3, 1));
const QString kName = QStringLiteral("Sitemarq Database");

} // namespace

class TestSetAside : public QObject {
    Q_OBJECT

private slots:
    // Each row lists the files already in the folder and the name the library should get.
    // Numbering starts at 2, because the plain dated name counts as the first.
    void move_takesTheFirstFreeName_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing set aside yet") << QStringList{} << "Sitemarq Database (set aside 2024-03-01)";
        QTest::newRow("that day's name taken")
            << QStringList{"Sitemarq Database (set aside 2024-03-01)"} << "Sitemarq Database (set aside 2024-03-01, 2)";
        QTest::newRow("two taken") << QStringList{"Sitemarq Database (set aside 2024-03-01)",
                                                  "Sitemarq Database (set aside 2024-03-01, 2)"}
                                   << "Sitemarq Database (set aside 2024-03-01, 3)";
        // A leftover journal blocks a name even when no library has it. Otherwise the moved
        // library would sit beside a journal that is not its own.
        QTest::newRow("only a journal left of that name")
            << QStringList{"Sitemarq Database (set aside 2024-03-01)-journal"}
            << "Sitemarq Database (set aside 2024-03-01, 2)";
    }
    void move_takesTheFirstFreeName()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Each file holds its own name as content, so the loop at the end can tell if one was
        // overwritten or swapped.
        for (const QString &name : present)
            WriteFile(dir.filePath(name), name.toUtf8());
        WriteFile(dir.filePath(kName), "the library");
        const FolderItem file(dir.filePath(kName));
        // FreeName is asked before the move, since the move itself takes the name. Both must
        // arrive at the same answer.
        QCOMPARE(SetAside::FreeName(file, kLibrary), expected);

        QString error;
        const FolderItem moved = SetAside::Move(file, kLibrary, error);
        QCOMPARE(moved.Name(), expected);
        QVERIFY(error.isEmpty());
        QVERIFY(!file.Exists());
        QCOMPARE(ReadFile(moved.NativePath()), QByteArray("the library"));
        // What was there before is untouched.
        for (const QString &name : present)
            QCOMPARE(ReadFile(dir.filePath(name)), name.toUtf8());
    }

    void move_takesTheJournalAlong()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath(kName), "the library");
        WriteFile(dir.filePath(kName + "-journal"), "its journal");
        QString error;
        const FolderItem moved = SetAside::Move(FolderItem(dir.filePath(kName)), kLibrary, error);
        // The whole folder is compared, which also shows that neither old name remains. The
        // listing is sorted by name, so the library comes before its longer journal name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{moved.Name(), moved.Name() + "-journal"}));
        QCOMPARE(ReadFile(moved.NativePath() + "-journal"), QByteArray("its journal"));
    }

    void move_thatFails_movesNothingAndSaysWhy()
    {
        // The folder is left empty, so the move has no source file and must fail. It then returns
        // a null item and fills in the error, and creates nothing under the new name.
        QTemporaryDir dir;
        QString error;
        const FolderItem moved = SetAside::Move(FolderItem(dir.filePath(kName)), kLibrary, error);
        QVERIFY(moved.IsNull());
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSetAside)
#include "TestSetAside.moc"
