/*
 * Exercises resource forks that are kept as an extended attribute of the file. Tests create a file
 * through fileRef(), open its fork through the FSRef, and compare what ForkRef reports with what
 * attributeOf() reads straight from the file system. The temporary directory is shared by all
 * tests, so each uses its own file names. The number of open forks is taken before each test and
 * must be the same afterwards, which makes a fork left open fail the test that opened it.
 */
#include "platform/CarbonFileSystem.h"
#include "platform/FSRef.h"
#include "platform/FileManager.h"
#include "platform/ForkRef.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace {

const char kAttribute[] = "user.sitemarq.rsrc";

// GetSize() answers with an 8-byte block in the machine's byte order. A missing block or one of
// another length gives -1, which cannot be confused with the size 0 of an empty fork.
qint64 sizeOf(const std::optional<QByteArray> &block)
{
    qint64 size = -1;
    if (block && block->size() == 8)
        std::memcpy(&size, block->constData(), 8);
    return size;
}

// Reads the attribute without going through ForkRef, so a mistake shared by its reading and
// writing cannot hide. The buffer is as large as the 64 KiB an attribute can hold. A failed call,
// as for a missing attribute, gives a null array, which deleteResourceFork() relies on.
QByteArray attributeOf(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    QByteArray value(65536, '\0');
    const ssize_t size = ::getxattr(native.constData(), kAttribute, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(qsizetype(size));
}

} // namespace

class TestForkRef : public QObject {
    Q_OBJECT

private:
    QTemporaryDir mDir;
    int mOpenForks = 0;

    FSRef fileRef(const QString &name, const QByteArray &dataFork = "data fork")
    {
        QFile f(mDir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(dataFork);
        f.close();
        return FSRef(FolderItem(f.fileName()));
    }

    // WriteData() takes a pointer, so this parameter gives a literal an address for the length of
    // the call. The result code is dropped; callers look at the attribute, the size or LastError()
    // instead.
    static QByteArray written(ForkRef &fork, const QByteArray &bytes)
    {
        fork.WriteData(&bytes);
        return bytes;
    }

private slots:
    // Tries an attribute on a scratch file first. Where that fails the whole class is skipped,
    // since the other tests would only report the file system's limits.
    void initTestCase()
    {
        const QByteArray probe = QFile::encodeName(mDir.filePath(QStringLiteral("probe")));
        QFile(mDir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
        if (::setxattr(probe.constData(), "user.probe", "x", 1, 0) != 0)
            QSKIP("the temporary folder's file system keeps no extended attributes");
    }

    void init() { mOpenForks = FileManager::OpenForkCount(); }
    // Runs after the test's local forks have been destroyed, so the count must be back at what
    // init() saw.
    void cleanup() { QCOMPARE(FileManager::OpenForkCount(), mOpenForks); }

    void forkName_isTheAttribute()
    {
        QCOMPARE(CarbonFileSystem::GetResForkName(), QString::fromLatin1(kAttribute));
        QCOMPARE(CarbonFileSystem::LastError(), 0);
    }

    void aFileWithoutAForkHasAnEmptyOne()
    {
        FSRef ref = fileRef(QStringLiteral("plain"));
        const auto fork = ref.OpenResFork(false);
        QVERIFY(fork);
        QVERIFY(fork->GetRefNum() != 0);
        QCOMPARE(sizeOf(fork->GetSize()), 0);
        QByteArray buffer(4, 'x');
        QCOMPARE(fork->ReadData(0, &buffer), 0);
        QCOMPARE(fork->LastError(), 0);
    }

    void written_bytesAreKeptAsTheAttributeApartFromTheData()
    {
        FSRef ref = fileRef(QStringLiteral("round trip"));
        {
            // The inner scope ends the writing fork before the file is examined and opened again
            // for reading.
            const auto fork = ref.OpenResFork(true);
            // The length is given because of the zero byte in the middle: 8 + 1 + 5 = 14. Without
            // it the array would stop after "resource".
            const QByteArray bytes("resource\0bytes", 14);
            QCOMPARE(fork->WriteData(&bytes), 0);
            QCOMPARE(sizeOf(fork->GetSize()), 14);
        }
        QCOMPARE(attributeOf(mDir.filePath(QStringLiteral("round trip"))), QByteArray("resource\0bytes", 14));
        QFile data(mDir.filePath(QStringLiteral("round trip")));
        QVERIFY(data.open(QIODevice::ReadOnly));
        QCOMPARE(data.readAll(), QByteArray("data fork"));
        const auto again = ref.OpenResFork(false);
        QByteArray buffer(14, '\0');
        QCOMPARE(again->ReadData(0, &buffer), 14);
        QCOMPARE(buffer, QByteArray("resource\0bytes", 14));
    }

    void readData_takesWhatFitsAndWhatIsLeft_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<int>("read");
        QTest::addColumn<QByteArray>("bytes");
        // The fork holds ten digits. From position 6 only four are left, so a buffer of 10
        // receives "6789" and the call answers 4.
        QTest::newRow("buffer larger than what is left") << 6 << 10 << 4 << QByteArray("6789");
        QTest::newRow("buffer smaller than what is left") << 2 << 3 << 3 << QByteArray("234");
        QTest::newRow("at the end") << 10 << 4 << 0 << QByteArray();
        QTest::newRow("past the end") << 11 << 4 << 0 << QByteArray();
    }
    void readData_takesWhatFitsAndWhatIsLeft()
    {
        QFETCH(int, position);
        QFETCH(int, bufferSize);
        QFETCH(int, read);
        QFETCH(QByteArray, bytes);
        FSRef ref = fileRef(QStringLiteral("digits"));
        const auto fork = ref.OpenResFork(true);
        written(*fork, "0123456789");
        QByteArray buffer(bufferSize, '.');
        QCOMPARE(fork->ReadData(position, &buffer), read);
        QCOMPARE(fork->LastError(), 0);
        QCOMPARE(buffer.left(read), bytes);
    }

    void writeData_followsWhatWasRead()
    {
        FSRef ref = fileRef(QStringLiteral("mark"));
        const auto fork = ref.OpenResFork(true);
        written(*fork, "0123456789");
        QByteArray buffer(3, '\0');
        // Reading three bytes from position 2 leaves the mark at 5. "ab" then replaces positions 5
        // and 6, and "cdefgh" goes to 7 through 12, growing the fork from 10 bytes to 13.
        QCOMPARE(fork->ReadData(2, &buffer), 3);
        written(*fork, "ab");
        written(*fork, "cdefgh");
        QCOMPARE(attributeOf(mDir.filePath(QStringLiteral("mark"))), QByteArray("01234abcdefgh"));
    }

    void failures_answerTheirCodes()
    {
        FSRef ref = fileRef(QStringLiteral("codes"));
        const auto reading = ref.OpenResFork(false);
        // The missing buffer is reported before the missing write permission: this fork is
        // read-only, yet the answer is 2 and not wrPermErr.
        QCOMPARE(reading->WriteData(nullptr), 2);
        QCOMPARE(reading->LastError(), 2);
        const QByteArray bytes("x");
        QCOMPARE(reading->WriteData(&bytes), FileManager::wrPermErr);
        const auto writing = ref.OpenResFork(true);
        written(*writing, "abc");
        QByteArray buffer(2, '\0');
        QCOMPARE(writing->ReadData(-1, &buffer), -1);
        QCOMPARE(writing->LastError(), FileManager::posErr);
        // A failed read answers -1 and leaves the reason to LastError(), whereas WriteData()
        // returns its code directly.
        QCOMPARE(writing->ReadData(0, nullptr), -1);
        QCOMPARE(writing->LastError(), 3);
        QCOMPARE(attributeOf(mDir.filePath(QStringLiteral("codes"))), QByteArray("abc"));
    }

    // An extended attribute holds at most 64 KiB on any file system, less on most.
    void aSizeTheFileSystemCannotHold_isReportedWhenWritten()
    {
        FSRef ref = fileRef(QStringLiteral("too large"));
        const auto fork = ref.OpenResFork(true);
        written(*fork, "kept");
        const QByteArray huge(70000, 'h');
        QCOMPARE(fork->WriteData(&huge), -34);
        QCOMPARE(fork->LastError(), -34);
        QCOMPARE(sizeOf(fork->GetSize()), 4);
        // The refused write must leave the mark at 4 as well as the content, so this byte lands
        // right behind "kept".
        written(*fork, "!");
        QCOMPARE(attributeOf(mDir.filePath(QStringLiteral("too large"))), QByteArray("kept!"));
    }

    void anOpenFork_followsItsFileWhenRenamed()
    {
        FSRef ref = fileRef(QStringLiteral("before"));
        const auto fork = ref.OpenResFork(true);
        QVERIFY(QFile::rename(mDir.filePath(QStringLiteral("before")), mDir.filePath(QStringLiteral("after"))));
        QCOMPARE(written(*fork, "moved").size(), 5);
        QCOMPARE(fork->LastError(), 0);
        QCOMPARE(attributeOf(mDir.filePath(QStringLiteral("after"))), QByteArray("moved"));
    }

    void deleteResourceFork()
    {
        FSRef ref = fileRef(QStringLiteral("delete"));
        {
            const auto fork = ref.OpenResFork(true);
            written(*fork, "gone soon");
            // The fork is still open here, so deletion is refused; it succeeds once the scope has
            // closed it.
            QCOMPARE(ref.DeleteResourceFork(), FileManager::fBsyErr);
        }
        QCOMPARE(ref.DeleteResourceFork(), 0);
        QCOMPARE(ref.LastError(), 0);
        QVERIFY(attributeOf(mDir.filePath(QStringLiteral("delete"))).isNull());
        QCOMPARE(ref.DeleteResourceFork(), 0); // an empty fork
    }

    void references_thatNameNothingOpenNothing()
    {
        FSRef empty(std::shared_ptr<FSRefRecord>{});
        QVERIFY(!empty.OpenResFork(false));
        QCOMPARE(empty.LastError(), 3);
        QCOMPARE(empty.DeleteResourceFork(), 3);

        FSRef replaced = fileRef(QStringLiteral("replaced"));
        QVERIFY(QFile::rename(mDir.filePath(QStringLiteral("replaced")), mDir.filePath(QStringLiteral("moved away"))));
        // A new file now stands at the old path. The reference was made for the first file and
        // must not open the fork of its namesake, even though the path exists.
        fileRef(QStringLiteral("replaced"), "another file");
        QVERIFY(!replaced.OpenResFork(true));
        QCOMPARE(replaced.LastError(), -43);
    }

    void forkRef_ofZeroClosesNothing()
    {
        {
            // Zero stands for no fork: queries fail with rfNumErr, and the destructor at the end
            // of the scope must not change the count of open forks.
            ForkRef none(0);
            QCOMPARE(none.GetRefNum(), 0);
            QVERIFY(!none.GetSize());
            QCOMPARE(none.LastError(), FileManager::rfNumErr);
        }
        QCOMPARE(FileManager::OpenForkCount(), mOpenForks);
    }
};

QTEST_GUILESS_MAIN(TestForkRef)
#include "TestForkRef.moc"
