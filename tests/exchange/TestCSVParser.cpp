/*
 * Checks how CSVParser splits CSV text and files into lines of field values, including files that
 * are refused. Paired data functions supply text or bytes with the expected lines; the tests put
 * them into a temporary directory, walk the reader with readAll and compare. The walk depends on a
 * new reader already standing at its first line: values are taken until IsEOF, with MoveNext after
 * each line. The same input is often read again in very small pieces or from memory, and the
 * results must agree. ReadFailure tells a refused file from an empty one.
 */
#include "exchange/CSVParser.h"
#include "platform/RuntimeException.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using Lines = QList<QStringList>;

namespace {

// Every line of the reader, each as its field values, the way an import walks them.
Lines readAll(CSVParser &reader)
{
    // Fields count from 1, and the end is tested before the first access because a reader over
    // empty text has no line to show. It leaves the reader at its end, so each comparison needs a
    // new reader. No lines gives an empty list, while an empty line gives a list holding one empty
    // string.
    Lines lines;
    while (!reader.IsEOF()) {
        QStringList values;
        for (int i = 1; i <= reader.FieldCount(); ++i)
            values << reader.IdxField(i).Value;
        lines << values;
        reader.MoveNext();
    }
    return lines;
}

// Puts the bytes under the given name and answers the full path. Opening for writing truncates, so
// successive data rows can reuse one name without leftovers from a longer predecessor.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as failure too. qFatal ends the whole run, since a comparison against a
    // half-written file would mean nothing.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // The QFile closes on leaving the function, which flushes its buffer before the caller opens
    // the path with a reader.
    return path;
}

} // namespace

// Qt runs a slot once per row of the slot with the same name plus "_data". One temporary directory
// serves all the slots, so a test that needs a file to be absent must use a name that no other
// test writes.
class TestCSVParser : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

private slots:
    void dialect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Lines>("expected");

        // Empty text has no line at all. That differs from the empty line between two CRs below,
        // which counts as a line with one empty field.
        QTest::newRow("empty text") << "" << Lines{};
        QTest::newRow("one letter") << "a" << Lines{{"a"}};
        QTest::newRow("no line end after the last line") << "a,b" << Lines{{"a", "b"}};
        QTest::newRow("line end after the last line") << "a,b\n" << Lines{{"a", "b"}};
        QTest::newRow("empty field between two") << "a,,b" << Lines{{"a", "", "b"}};
        QTest::newRow("lone comma and LF: two empty fields") << ",\n" << Lines{{"", ""}};
        QTest::newRow("comma before a line end: an empty field") << "a,\n" << Lines{{"a", ""}};
        // The comma closes the field "a", but the next field starts only if something follows.
        // With a line end after the comma, as in the row above, that something exists and the line
        // has two fields.
        QTest::newRow("comma that ends the text: no further field") << "a," << Lines{{"a"}};
        QTest::newRow("quoted comma, doubled quotes and a line break")
            << "\"x, \"\"y\"\"\nz\"" << Lines{{"x, \"y\"\nz"}};
        QTest::newRow("two quotes: empty value") << "\"\",b" << Lines{{"", "b"}};
        // The first quote opens the value, the next two stand for one quote character, and the
        // closing three split the same way: a doubled quote, then the closing one. The value keeps
        // one quote on each side of abc.
        QTest::newRow("three quotes around a value") << "\"\"\"abc\"\"\"" << Lines{{"\"abc\""}};
        // Leading blanks are dropped even inside quotes, so the quoted "  b " becomes "b " with
        // its last blank kept.
        QTest::newRow("blanks before go, blanks after stay")
            << " \t a \t,\"  b \",c " << Lines{{"a \t", "b ", "c "}};
        QTest::newRow("quote and comma end an unquoted value") << "ab\",c" << Lines{{"ab", "c"}};
        QTest::newRow("doubled quote inside an unquoted value") << "a\"\"b" << Lines{{"a\"b"}};
        QTest::newRow("CR LF") << "a,b\r\nc,d\r\n" << Lines{{"a", "b"}, {"c", "d"}};
        QTest::newRow("CR alone") << "a\rb" << Lines{{"a"}, {"b"}};
        // After an unquoted value a second LF is swallowed with the first. CR takes along only a
        // following LF, so CR CR and CR LF CR LF each leave an empty line. After a closing quote
        // LF LF does leave one, so the two paths must not be merged carelessly.
        QTest::newRow("LF LF is one line end") << "a\n\nb" << Lines{{"a"}, {"b"}};
        QTest::newRow("CR CR leaves an empty line") << "a\r\rb" << Lines{{"a"}, {""}, {"b"}};
        QTest::newRow("CR LF CR LF leaves an empty line") << "a\r\n\r\nb" << Lines{{"a"}, {""}, {"b"}};
        QTest::newRow("after a closing quote LF LF leaves an empty line")
            << "\"a\"\n\nb" << Lines{{"a"}, {""}, {"b"}};
        QTest::newRow("after a closing quote CR LF is one line end") << "\"a\"\r\nb" << Lines{{"a"}, {"b"}};
        QTest::newRow("line ends inside quotes stay as they stand")
            << "\"a\r\nb\rc\",d" << Lines{{"a\r\nb\rc", "d"}};
        QTest::newRow("quoted last field without a line end") << "a,\"b c\"" << Lines{{"a", "b c"}};
        QTest::newRow("a lone quote") << "\"" << Lines{{""}};
        QTest::newRow("a lone quote inside a value") << "a\"b,c" << Lines{{"a\"b", "c"}};
        QTest::newRow("blanks between a closing quote and the comma")
            << "\"a\" ,b\ne" << Lines{{"a", "b"}, {"e"}};
        QTest::newRow("blanks between a closing quote and the line end")
            << "\"a\" \t\r\n\"b\"\t\nc" << Lines{{"a"}, {"b"}, {"c"}};
        QTest::newRow("blanks between a closing quote and the end of the text") << "x,\"a\"  " << Lines{{"x", "a"}};
        // Blanks after a closing quote can be judged only by what follows them. Before a comma, a
        // line end or the end of the text they vanish; before more text, both the quote and the
        // blanks return to the value, giving a" b.
        QTest::newRow("blanks after a quote and before more text keep the quote")
            << "\"a\" b,c" << Lines{{"a\" b", "c"}};
        // The value did not open with a quote, so the rule that drops blanks after a closing quote
        // does not apply, and the quote stays as well.
        QTest::newRow("blanks after a stray quote in an unquoted value stay") << "ab\" ,c" << Lines{{"ab\" ", "c"}};
        QTest::newRow("an unclosed quote runs to the end") << "\"a,b\nc\nd,e" << Lines{{"a,b\nc\nd,e"}};
        QTest::newRow("characters beyond Latin-1") << "\u00e9t\u00e9,\U0001F600\n" << Lines{{"\u00e9t\u00e9", "\U0001F600"}};
    }

    void dialect()
    {
        QFETCH(QString, text);
        QFETCH(Lines, expected);
        CSVParser reader = CSVParser::FromText(text);
        QCOMPARE(readAll(reader), expected);
        // A file read in pieces, however small, reads as the text in memory.
        const QString path = writeFile(mDir, QStringLiteral("dialect.csv"), text.toUtf8());
        // With one-byte pieces a doubled quote, a CR LF pair and the two bytes of é are cut apart;
        // the other sizes move the cuts to different places. Whatever the reader has not yet
        // decided must therefore survive from one piece to the next.
        for (const qint64 piece : {1, 2, 3, 5}) {
            CSVParser pieces(FolderItem(path), piece);
            QCOMPARE(readAll(pieces), expected);
        }
    }

    void emptyText_isAtItsEndAtOnce()
    {
        CSVParser reader = CSVParser::FromText(QString());
        QVERIFY(reader.IsEOF());
        QCOMPARE(reader.FieldCount(), 0);
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, reader.IdxField(1));
    }

    // IsEOF turns true only on the move after the last line, so a loop that tests it first still
    // sees that line. At a normal end the last line's fields remain readable, unlike after a
    // refusal, where the field count is 0.
    void lastLine_staysCurrentUntilTheNextMove()
    {
        CSVParser reader = CSVParser::FromText(QStringLiteral("a,b\n"));
        QVERIFY(!reader.IsEOF());
        const CSVField held = reader.IdxField(2);
        reader.MoveNext();
        QVERIFY(reader.IsEOF());
        QCOMPARE(reader.FieldCount(), 2);
        // Moving past the end changes nothing.
        reader.MoveNext();
        QVERIFY(reader.IsEOF());
        QCOMPARE(reader.IdxField(1).Value, QString("a"));
        QCOMPARE(held.Value, QString("b"));
    }

    // A field's name comes from its position, never from a heading: "Owner" is the value of field3
    // on the first line. A field taken from one line must keep its value once the reader has moved
    // on.
    void fields_areNamedByPlace_andHeldFieldsKeepTheirValues()
    {
        CSVParser reader = CSVParser::FromText(QStringLiteral("Name,Date,Owner\nx,y,z\n"));
        const CSVField header = reader.IdxField(3);
        QCOMPARE(header.Name, QString("field3"));
        reader.MoveNext();
        QCOMPARE(reader.IdxField(3).Name, QString("field3"));
        QCOMPARE(reader.IdxField(3).Value, QString("z"));
        QCOMPARE(header.Value, QString("Owner"));
    }

    void idxField_outsideTheLine_raisesOutOfBounds()
    {
        CSVParser reader = CSVParser::FromText(QStringLiteral("a,b"));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, reader.IdxField(0));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, reader.IdxField(3));
    }

    void file_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Lines>("expected");
        QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBFName,Owner\r\n") << Lines{{"Name", "Owner"}};
        QTest::newRow("a byte order mark alone") << QByteArray("\xEF\xBB\xBF") << Lines{};
        // The literals are split before the letter because a hex escape takes in as many hex
        // digits as follow, and a and b are hex digits.
        QTest::newRow("two byte order marks: the second is a character")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a") << Lines{{QChar(0xFEFF) + QStringLiteral("a")}};
        QTest::newRow("byte order mark inside the text kept")
            << QByteArray("\xEF\xBB\xBF" "a,\xEF\xBB\xBF" "b") << Lines{{"a", QChar(0xFEFF) + QStringLiteral("b")}};
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9,b") << Lines{{"caf\u00e9", "b"}};
        // The byte E9 followed by a comma is not valid UTF-8, so the text is read as Latin-1,
        // where E9 is é.
        QTest::newRow("not UTF-8: Latin-1") << QByteArray("caf\xE9,b") << Lines{{"caf\u00e9", "b"}};
        QTest::newRow("0-byte file") << QByteArray() << Lines{};
        // Texts with NUL bytes pass their length, because QByteArray would otherwise stop at the
        // first NUL.
        QTest::newRow("UTF-16 little-endian")
            << QByteArray("\xFF\xFE" "a\0,\0\xE9\0\r\0\n\0\"\0\x3D\xD8\x00\xDEx\0,\0y\0\"\0", 24)
            << Lines{{"a", "\u00e9"}, {"\U0001F600x,y"}};
        QTest::newRow("UTF-16 big-endian")
            << QByteArray("\xFE\xFF\0a\0,\0\xE9\0\n\xD8\x3D\xDE\x00", 14) << Lines{{"a", "\u00e9"}, {"\U0001F600"}};
        // The mark takes 2 bytes and the letters a to j take 20, so the 23rd byte is half a
        // character. It reads as one replacement character instead of being dropped.
        QTest::newRow("UTF-16, a byte left over at the end")
            << QByteArray("\xFF\xFE" "a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0k", 23) << Lines{{"abcdefghij\uFFFD"}};
        // One form feed among 38 bytes does not make the file binary. The bytes 93 and 94 become
        // U+0093 and U+0094, as in plain Latin-1, not typographic quotes.
        QTest::newRow("Latin-1 with a few control characters")
            << QByteArray("caf\xE9 au lait,\x93quoted\x94 and more words\x0C\n")
            << Lines{{"caf\u00e9 au lait", "\u0093quoted\u0094 and more words\u000C"}};
    }

    void file()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Lines, expected);
        const QString path = writeFile(mDir, QStringLiteral("file.csv"), bytes);
        // Braces are needed here: with parentheses the line would declare a function taking a
        // FolderItem named path.
        CSVParser reader{FolderItem(path)};
        QCOMPARE(reader.ReadFailure(), CSVParser::Failure::None);
        QCOMPARE(readAll(reader), expected);
        // A byte order mark or a character cut by the end of a piece reads the same.
        for (const qint64 piece : {1, 2}) {
            CSVParser pieces(FolderItem(path), piece);
            QCOMPARE(readAll(pieces), expected);
        }
        // The third way in, decoding all the bytes at once, must agree with the file reader on
        // marks, encodings and leftover bytes.
        CSVParser inMemory = CSVParser::FromText(CSVParser::DecodeText(bytes));
        QCOMPARE(readAll(inMemory), expected);
    }

    // The file is read a piece at a time: whatever meets the end of a piece reads as it would
    // anywhere else. `before` ends a piece and `after` starts the next.
    void file_acrossTheEndOfAPiece_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<Lines>("expected");
        QTest::newRow("UTF-8 character cut in two") << QByteArray("caf\xC3") << QByteArray("\xA9,b\n") << Lines{{"caf\u00e9", "b"}};
        QTest::newRow("four-byte character cut after one byte")
            << QByteArray("x\xF0") << QByteArray("\x9F\x98\x80\n") << Lines{{"x\U0001F600"}};
        QTest::newRow("Latin-1 after the cut") << QByteArray("caf") << QByteArray("\xE9,b\n") << Lines{{"caf\u00e9", "b"}};
        // No continuation byte follows C3 before the file ends, so it is not a cut UTF-8 character
        // after all and reads as the Latin-1 letter Ã.
        QTest::newRow("cut UTF-8 sequence at the end of the file: Latin-1")
            << QByteArray("ab") << QByteArray("\xC3") << Lines{{"ab\u00c3"}};
        QTest::newRow("CR LF cut in two is one line end") << QByteArray("a\r") << QByteArray("\nb\n") << Lines{{"a"}, {"b"}};
        QTest::newRow("closing quote, then CR LF") << QByteArray("\"a\"\r") << QByteArray("\nb") << Lines{{"a"}, {"b"}};
        // A quote at the end of a piece is undecided: here another quote follows, making one quote
        // character, while in the next row a comma follows and the value ends.
        QTest::newRow("doubled quote cut in two") << QByteArray("\"x\"") << QByteArray("\"y\",z") << Lines{{"x\"y", "z"}};
        QTest::newRow("closing quote before the comma") << QByteArray("\"x\"") << QByteArray(",z") << Lines{{"x", "z"}};
        QTest::newRow("quoted line end") << QByteArray("\"x\n") << QByteArray("y\"") << Lines{{"x\ny"}};
        QTest::newRow("value cut in two") << QByteArray("abc") << QByteArray("def,g") << Lines{{"abcdef", "g"}};
        QTest::newRow("closing quote, blanks cut in two, comma")
            << QByteArray("\"x\" ") << QByteArray(" ,z") << Lines{{"x", "z"}};
        QTest::newRow("closing quote, blanks cut in two, more text")
            << QByteArray("\"x\" ") << QByteArray(" y,z") << Lines{{"x\"  y", "z"}};
    }

    void file_acrossTheEndOfAPiece()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(Lines, expected);
        // Filler, LF and `before` together fill exactly one piece. For the four bytes of "caf"
        // plus C3 that means kPieceBytes - 5 letters, one LF and the four bytes. The reader is
        // built without a piece size, so the cut falls where intended only while its default
        // equals kPieceBytes.
        const QByteArray filler = QByteArray(CSVParser::kPieceBytes - before.size() - 1, 'f');
        CSVParser reader(FolderItem(writeFile(mDir, QStringLiteral("pieces.csv"), filler + '\n' + before + after)));
        QCOMPARE(reader.ReadFailure(), CSVParser::Failure::None);
        QCOMPARE(readAll(reader), Lines{{QString::fromLatin1(filler)}} + expected);
    }

    // UTF-16 is turned into UTF-8 a piece at a time: a character whose bytes two pieces share
    // reads whole.
    void utf16File_readInPieces_readsAsInMemory()
    {
        const QString text = QStringLiteral("\U0001F600,\"a\nb\" ,\u00e9\r\nc\U0001F601");
        QByteArray bytes("\xFF\xFE");
        // Low byte first, to match the FF FE mark. U+1F600 is the pair D83D DE00 and becomes the
        // bytes 3D D8 00 DE.
        for (const QChar c : text)
            bytes += char(c.unicode() & 0xFF), bytes += char(c.unicode() >> 8);
        const QString path = writeFile(mDir, QStringLiteral("utf16.csv"), bytes);
        QCOMPARE(CSVParser::DecodeText(bytes), text);
        CSVParser whole = CSVParser::FromText(text);
        const Lines expected = readAll(whole);
        // Spelling out the lines keeps the loop below from comparing two equally wrong readings.
        // The outer parentheses stop the macro from splitting its arguments at the commas in the
        // braces.
        QCOMPARE(expected, (Lines{{"\U0001F600", "a\nb", "\u00e9"}, {"c\U0001F601"}}));
        // The file is 34 bytes long, so 64 takes it whole, while the odd sizes cut through single
        // UTF-16 units.
        for (const qint64 piece : {1, 2, 3, 5, 64}) {
            CSVParser reader(FolderItem(path), piece);
            QCOMPARE(readAll(reader), expected);
        }
    }

    // What an import's progress shows: the bytes the lines read so far took.
    void bytesRead_followsTheLines()
    {
        CSVParser reader(FolderItem(writeFile(mDir, QStringLiteral("progress.csv"), "a\nbb\n\"c\nc\"\n")));
        QCOMPARE(reader.TotalBytes(), 11);
        // The constructor has already read "a" and its LF, hence 2 before any move. The second
        // line adds 3, the quoted one adds 6 including its inner LF, and the move past the end
        // adds nothing.
        QList<qint64> read{reader.BytesRead()};
        for (reader.MoveNext(); !reader.IsEOF(); reader.MoveNext())
            read << reader.BytesRead();
        read << reader.BytesRead();
        QCOMPARE(read, (QList<qint64>{2, 5, 11, 11}));
    }

    void notText_isRefusedUnread_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The fixed seed gives the same bytes on each run, so a failure can be repeated. fillRange
        // counts 32-bit numbers, hence the size divided by 4.
        QRandomGenerator random(36);
        QByteArray noise(200 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        QByteArray noiseWithoutNul = noise;
        noiseWithoutNul.replace('\0', '\x01');
        QTest::newRow("random bytes") << noise;
        QTest::newRow("random bytes without a NUL") << noiseWithoutNul;
        QTest::newRow("one NUL in a text") << QByteArray("a,b\nc,d\0\n", 10);
        // The UTF-32 mark begins with the same FF FE as the UTF-16 one. Read in two-byte units,
        // the rest is full of NUL characters, which is what gives it away.
        QTest::newRow("UTF-32 read as UTF-16") << QByteArray("\xFF\xFE\0\0a\0\0\0,\0\0\0b\0\0\0", 16);
        QTest::newRow("control characters") << QByteArray("a,\x01\x02\x03\x1B,b\n");
    }

    void notText_isRefusedUnread()
    {
        QFETCH(QByteArray, bytes);
        CSVParser reader(FolderItem(writeFile(mDir, QStringLiteral("binary.csv"), bytes)));
        // The verdict is there before any move, and no line is offered, so an import cannot take
        // in a readable beginning of a binary file.
        QCOMPARE(reader.ReadFailure(), CSVParser::Failure::NotText);
        QVERIFY(reader.IsEOF());
        QCOMPARE(reader.FieldCount(), 0);
    }

    void tooManyFields_endTheReadingAtThatLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Lines>("before");
        QTest::addColumn<bool>("refused");
        // One comma fewer than the limit separates exactly kMaxFields empty fields when a line end
        // follows. One more comma exceeds the limit, unless it ends the text, where it starts no
        // further field.
        const QByteArray most(CSVParser::kMaxFields - 1, ',');
        QTest::newRow("the most fields a line may have") << QByteArray("a\n" + most + "\nb") << Lines{{"a"}} << false;
        QTest::newRow("one more") << QByteArray("a\n" + most + ",\nb") << Lines{{"a"}} << true;
        QTest::newRow("a megabyte of commas on the first line") << QByteArray(1 << 20, ',') << Lines{} << true;
        QTest::newRow("a trailing comma starts no further field")
            << QByteArray("a\n" + most + ",") << Lines{{"a"}} << false;
    }

    void tooManyFields_endTheReadingAtThatLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Lines, before);
        QFETCH(bool, refused);
        CSVParser reader(FolderItem(writeFile(mDir, QStringLiteral("wide.csv"), bytes)));
        Lines read;
        // Walks the one-field lines and stops either at a line of full width or at the end,
        // whichever the row leads to.
        for (; !reader.IsEOF() && reader.FieldCount() < CSVParser::kMaxFields; reader.MoveNext())
            read << QStringList(reader.FieldValue(1));
        QCOMPARE(read, before);
        if (!refused) {
            QVERIFY(!reader.IsEOF());
            QCOMPARE(reader.FieldCount(), CSVParser::kMaxFields);
            return;
        }
        QVERIFY(reader.IsEOF());
        QCOMPARE(reader.ReadFailure(), CSVParser::Failure::TooManyFields);
        // Lines count from 1, so the refused line comes right after those read: 2 for "one more",
        // 1 for the megabyte of commas. Its fields are not offered in part, and a further move
        // does not go on to the line behind it.
        QCOMPARE(reader.LineNumber(), before.size() + 1);
        QCOMPARE(reader.FieldCount(), 0);
        reader.MoveNext();
        QVERIFY(reader.IsEOF());
    }

    // Opening a missing file raises nothing. The reader looks just like one over an empty file, so
    // a caller has to ask ReadFailure to tell them apart.
    void missingFile_isAtItsEnd_andSaysItCouldNotBeOpened()
    {
        CSVParser reader(FolderItem(mDir.filePath(QStringLiteral("missing.csv"))));
        QVERIFY(reader.IsEOF());
        QCOMPARE(reader.FieldCount(), 0);
        QCOMPARE(reader.ReadFailure(), CSVParser::Failure::CannotOpen);
    }

    void tooLargeFile_isRefusedUnread()
    {
        const QString path = mDir.filePath(QStringLiteral("huge.csv"));
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // The file starts with a good line, so a reader that looked at the contents before the
        // size would show fields here.
        QVERIFY(huge.write("a,b\n") == 4);
        // Sparse: no disk space is taken.
        QVERIFY(huge.resize(CSVParser::kMaxFileBytes + 1));
        huge.close();
        CSVParser reader{FolderItem(path)};
        QVERIFY(reader.IsEOF());
        QCOMPARE(reader.FieldCount(), 0);
        QCOMPARE(reader.ReadFailure(), CSVParser::Failure::TooLarge);
    }

    // The checking tool prints what the reader returns, so other programs' reading of the same
    // file can be held against it.
    void csvReadTool_printsTheRecordsAsJson()
    {
        const QString path = writeFile(mDir, QStringLiteral("tool.csv"), "a,\"b \"\"c\"\"\"\r\n\"x\ny\",\n");
        QProcess tool;
        // The csv-read program has to be built into the same directory as this test. It takes the
        // file's path as its one argument.
        tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/csv-read"), {path});
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
        // Output that is not valid JSON gives an empty array and so fails the comparison instead
        // of stopping the test.
        const QJsonArray records = QJsonDocument::fromJson(tool.readAllStandardOutput()).array();
        QCOMPARE(records, (QJsonArray{QJsonArray{"a", "b \"c\""}, QJsonArray{"x\ny", ""}}));

        // A finished QProcess can be started again. For a file that does not exist the tool
        // reports exit code 1.
        tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/csv-read"),
                   {mDir.filePath(QStringLiteral("none.csv"))});
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 1);
    }
};

// No windows are involved, so a core application is enough and the tests run without a display. It
// also supplies the directory in which the csv-read tool is looked up.
QTEST_GUILESS_MAIN(TestCSVParser)
#include "TestCSVParser.moc"
