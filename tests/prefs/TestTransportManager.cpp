/*
 * Checks that preference values survive being written as XML and read back, and fixes how the
 * reader treats odd, partial and broken input. A value is built in memory, written by Save, parsed
 * by TransportManager::ParseXML and rebuilt by DecodeTransportableItem; the helpers at the top
 * wrap that path, so a test can start from an object or from raw XML bytes. Decoded values arrive
 * as shared pointers to the common base class and are downcast by type code before their content
 * is compared. Methods ending in _data fill the table for the test of the same name, which then
 * runs once per row. Each test builds its own values, so none depends on another having run.
 */
#include "platform/RuntimeException.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableBinary.h"
#include "prefs/TransportableBoolean.h"
#include "prefs/TransportableColor.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableDouble.h"
#include "prefs/TransportableFolderItem.h"
#include "prefs/TransportableInteger.h"
#include "prefs/TransportableString.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {

using ItemRef = TransportableItemRef;

// Gives the concrete object behind a base reference. The result is the object itself and not a
// copy, so a change made through it is seen by every holder, and it stays usable only while some
// shared pointer keeps the object alive.
template <class T>
T &as(const ItemRef &item)
{
    // The type code has to match first because the static cast below checks nothing. A null item
    // counts as a wrong class too. It throws because QVERIFY leaves with a plain return, which a
    // function returning a reference cannot do.
    if (!item || item->Type() != T::kTypeCode)
        throw std::runtime_error("unexpected value class");
    return static_cast<T &>(*item);
}

// Save yields a QString, while ParseXML takes bytes; UTF-8 is the encoding that the written XML
// declaration names.
ItemRef roundTrip(const TransportableItem &item)
{
    return TransportManager::DecodeTransportableItem(TransportManager::ParseXML(item.Save().toUtf8()));
}

// Takes hand-written XML through the same reading path. Unknown content comes back as null, and
// exceptions pass through to the test.
ItemRef decode(const QByteArray &xml)
{
    return TransportManager::DecodeTransportableItem(TransportManager::ParseXML(xml));
}

// Answers an empty pointer for nothing or for another class, so a test can use QVERIFY on the
// result instead of catching an exception.
std::shared_ptr<TransportableDictionary> decodeDictionary(const QByteArray &xml)
{
    const ItemRef item = decode(xml);
    if (!item || item->Type() != TransportableDictionary::kTypeCode)
        return {};
    return std::static_pointer_cast<TransportableDictionary>(item);
}

// Only T is named at the call, V follows from the argument. The result has the base type, so it
// can go straight into SetValue or Append.
template <class T, typename V>
ItemRef make(const V &value)
{
    return std::make_shared<T>(value);
}

} // namespace

class TestTransportManager : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_everyClassNestedInDictionary()
    {
        QTemporaryDir dir;
        const QString filePath = dir.filePath(QStringLiteral("kept.txt"));
        // Puts an empty file on disk, so the folder item names a file that exists both when it is
        // written and when it is read. QTemporaryDir removes it when the test ends.
        QFile(filePath).open(QIODevice::WriteOnly);

        auto inner = std::make_shared<TransportableDictionary>();
        inner->SetValue(QStringLiteral("depth"), make<TransportableInteger>(2));
        auto columns = std::make_shared<TransportableArray>();
        columns->Append(make<TransportableString>(QStringLiteral("Domain Name")));
        columns->Append(make<TransportableString>(QStringLiteral("Expiration Date")));
        // A dictionary inside an array inside the outer dictionary: reading back has to recurse
        // through both container classes.
        columns->Append(inner);

        TransportableDictionary settings;
        settings.SetValue(
            QStringLiteral("Selected_Theme"), make<TransportableString>(QStringLiteral("dark & <light>")));
        settings.SetValue(QStringLiteral("Main_Width"), make<TransportableInteger>(-632));
        // About 3.46 billion, above the 32-bit int limit of 2147483647, and with more digits than
        // a default six-digit number format would keep.
        settings.SetValue(
            QStringLiteral("Last_Update_Check"), make<TransportableDouble>(3.4567890123456789e9));
        settings.SetValue(QStringLiteral("Check_Version"), make<TransportableBoolean>(true));
        settings.SetValue(QStringLiteral("Columns"), columns);
        settings.SetValue(QStringLiteral("Label"), make<TransportableColor>(QColor(255, 128, 0)));
        settings.SetValue(QStringLiteral("Folder"), make<TransportableFolderItem>(FolderItem(filePath)));
        // Seven bytes: 00, 01, FF, a space, i, d and the literal's own closing zero. The length
        // must be given, because without it QByteArray would stop at the first zero and hold
        // nothing.
        settings.SetValue(QStringLiteral("uid"), make<TransportableBinary>(QByteArray("\0\x01\xff id", 7)));

        const auto back = std::static_pointer_cast<TransportableDictionary>(roundTrip(settings));
        QVERIFY(back);
        QCOMPARE(back->Count(), settings.Count());
        // Entries are paired by key and not by position, so this loop says nothing about their
        // order.
        for (int i = 0; i < settings.Count(); ++i)
            QCOMPARE(back->Value(settings.Key(i))->Type(), settings.Value(settings.Key(i))->Type());
        // Stored as Selected_Theme but asked for in lower case: keys match whatever their case.
        QCOMPARE(as<TransportableString>(back->Value(QStringLiteral("selected_theme"))).Value,
            QStringLiteral("dark & <light>"));
        QCOMPARE(as<TransportableInteger>(back->Value(QStringLiteral("Main_Width"))).Value, -632);
        QCOMPARE(as<TransportableDouble>(back->Value(QStringLiteral("Last_Update_Check"))).Value,
            3.4567890123456789e9);
        QCOMPARE(as<TransportableBoolean>(back->Value(QStringLiteral("Check_Version"))).Value, true);
        QCOMPARE(as<TransportableColor>(back->Value(QStringLiteral("Label"))).Value, QColor(255, 128, 0));
        QCOMPARE(
            as<TransportableFolderItem>(back->Value(QStringLiteral("Folder"))).Value, FolderItem(filePath));
        QCOMPARE(as<TransportableBinary>(back->Value(QStringLiteral("uid"))).Value,
            QByteArray("\0\x01\xff id", 7));

        // The reference remains usable because back goes on holding the array until the test ends.
        auto &backColumns = as<TransportableArray>(back->Value(QStringLiteral("Columns")));
        QCOMPARE(backColumns.Count(), 3);
        QCOMPARE(as<TransportableString>(backColumns.Item(1)).Value, QStringLiteral("Expiration Date"));
        // Two downcasts in one: entry 2 of the array is the inner dictionary, whose depth is 2,
        // found here under a key in capitals.
        QCOMPARE(as<TransportableInteger>(
                     as<TransportableDictionary>(backColumns.Item(2)).Value(QStringLiteral("DEPTH")))
                     .Value,
            2);
    }

    void roundTrip_textKeepsEveryCharacterXMLCanCarry_data()
    {
        QTest::addColumn<QString>("text");
        // A null QString. QString compares null and empty as equal, so an empty text read back
        // passes.
        QTest::newRow("empty") << QString();
        // Text of nothing but spaces is easily lost, since QDomDocument by default drops text
        // nodes that hold only white space.
        QTest::newRow("spaces only") << QStringLiteral("   ");
        // XML parsers turn a raw carriage return into a line feed, so it has to be written in
        // another form, such as a character reference, to come back unchanged.
        QTest::newRow("line end") << QStringLiteral("\r");
        QTest::newRow("tab and line feed") << QStringLiteral("\t\n");
        QTest::newRow("markup") << QStringLiteral("a<b>&amp;\"'</b>");
        // XML forbids this sequence in plain character data, so its > must not be written as it
        // is.
        QTest::newRow("cdata end") << QStringLiteral("]]>");
        QTest::newRow("spaces around") << QStringLiteral("  padded  ");
        // U+1F600 takes two UTF-16 units. Such a pair must be kept whole, while half a pair on its
        // own is dropped, as save_dropsCharactersXMLCannotCarry shows.
        QTest::newRow("unicode") << QStringLiteral("Zürich \u2713 \U0001F600");
    }
    void roundTrip_textKeepsEveryCharacterXMLCanCarry()
    {
        QFETCH(QString, text);
        TransportableDictionary dictionary;
        dictionary.SetValue(QStringLiteral("value"), make<TransportableString>(text));
        // The same text also goes through a key. The prefix keeps the key from being empty in the
        // first row, because an entry with an empty key would not come back.
        dictionary.SetValue(QStringLiteral("key ") + text, make<TransportableBoolean>(true));

        const auto back = std::static_pointer_cast<TransportableDictionary>(roundTrip(dictionary));
        QCOMPARE(as<TransportableString>(back->Value(QStringLiteral("value"))).Value, text);
        QVERIFY(back->HasKey(QStringLiteral("key ") + text));
    }

    void save_dropsCharactersXMLCannotCarry()
    {
        // XML 1.0 allows neither U+0001, nor the lone surrogate U+D800, nor U+FFFF. The three are
        // left out without an error and the letters around them close up to "ab".
        const QString text
            = QStringLiteral("a") + QChar(1) + QChar(0xD800) + QStringLiteral("b") + QChar(0xFFFF);
        TransportableString value(text);
        const ItemRef back = roundTrip(value); // would not parse if the characters were written
        QCOMPARE(as<TransportableString>(back).Value, QStringLiteral("ab"));
    }

    void roundTrip_doubleReadsBackExactly_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("tenth") << 0.1;
        QTest::newRow("third") << 1.0 / 3.0;
        QTest::newRow("whole") << 632.0;
        QTest::newRow("negative") << -2.5;
        // The largest finite double and, in the next row, the smallest positive one: a careless
        // conversion would turn them into infinity or zero.
        QTest::newRow("huge") << 1.7976931348623157e308;
        QTest::newRow("tiny") << 4.9e-324;
    }
    void roundTrip_doubleReadsBackExactly()
    {
        QFETCH(double, value);
        QCOMPARE(as<TransportableDouble>(roundTrip(TransportableDouble(value))).Value, value);
    }

    void decode_scalarText_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QVariant>("expected");
        // Integers are read as far as the text makes a number: 12abc gives 12, a fraction is cut
        // towards zero so that -2.9 gives -2 and not -3, and text without a number gives 0 instead
        // of an error.
        QTest::newRow("integer leading number") << QByteArray("<integer>12abc</integer>") << QVariant(12);
        QTest::newRow("integer fraction") << QByteArray("<integer>2.9</integer>") << QVariant(2);
        QTest::newRow("integer negative fraction") << QByteArray("<integer>-2.9</integer>") << QVariant(-2);
        QTest::newRow("integer no number") << QByteArray("<integer>abc</integer>") << QVariant(0);
        QTest::newRow("integer empty") << QByteArray("<integer/>") << QVariant(0);
        // A number beyond the int range stops at the largest int, 2147483647, and does not wrap
        // round.
        QTest::newRow("integer too big")
            << QByteArray("<integer>99999999999</integer>") << QVariant(std::numeric_limits<int>::max());
        // The exponent belongs to the number and the trailing x does not: 1.5e3 is 1500.
        QTest::newRow("double exponent") << QByteArray("<double>1.5e3x</double>") << QVariant(1500.0);
        QTest::newRow("double empty") << QByteArray("<double/>") << QVariant(0.0);
        QTest::newRow("boolean 1") << QByteArray("<boolean>1</boolean>") << QVariant(true);
        // Element names match in any case.
        QTest::newRow("boolean capitals") << QByteArray("<BOOLEAN>1</BOOLEAN>") << QVariant(true);
        // The word true reads as false; 1 is the form that Save writes for true.
        QTest::newRow("boolean true text") << QByteArray("<boolean>true</boolean>") << QVariant(false);
        QTest::newRow("boolean empty") << QByteArray("<boolean/>") << QVariant(false);
        QTest::newRow("string empty") << QByteArray("<string/>") << QVariant(QString());
        QTest::newRow("string entity")
            << QByteArray("<String>a&amp;b</String>") << QVariant(QStringLiteral("a&b"));
        // Parts after the third are ignored, whereas fewer than three raise, as
        // decode_malformedRaises shows.
        QTest::newRow("color extra parts")
            << QByteArray("<color>10,20,30,40</color>") << QVariant(QColor(10, 20, 30));
        // Each part is cut to a whole number and held within 0 to 255: 300 becomes 255, -5 becomes
        // 0 and 7.9 becomes 7.
        QTest::newRow("color out of range")
            << QByteArray("<color>300,-5,7.9</color>") << QVariant(QColor(255, 0, 7));
        // An empty element gives black; it does not count as a colour with missing parts.
        QTest::newRow("color empty") << QByteArray("<color/>") << QVariant(QColor(0, 0, 0));
        // Line breaks inside the Base64 text are skipped: YWJj is abc and ZGVm is def. The reader
        // needs this because long data is written in several lines.
        QTest::newRow("binary lines")
            << QByteArray("<binary>YWJj\nZGVm</binary>") << QVariant(QByteArray("abcdef"));
        QTest::newRow("binary empty") << QByteArray("<binary/>") << QVariant(QByteArray());
    }
    void decode_scalarText()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QVariant, expected);
        const ItemRef item = decode(xml);
        QVERIFY(item);
        QVariant actual;
        // The value has a different C++ type in each class, so it is unpacked by type code into
        // one QVariant that can be compared with the row.
        switch (item->Type()) {
        case TransportableItem::kStringType: actual = as<TransportableString>(item).Value; break;
        case TransportableItem::kIntegerType: actual = as<TransportableInteger>(item).Value; break;
        case TransportableItem::kDoubleType: actual = as<TransportableDouble>(item).Value; break;
        case TransportableItem::kBooleanType: actual = as<TransportableBoolean>(item).Value; break;
        case TransportableItem::kColorType: actual = as<TransportableColor>(item).Value; break;
        case TransportableItem::kBinaryType: actual = as<TransportableBinary>(item).Value; break;
        // No row holds an array, a dictionary or a folder item, so landing here means that the
        // wrong class was decoded.
        default: QFAIL("unexpected class");
        }
        QCOMPARE(actual, expected);
    }

    // An unknown name is not an error: the answer is null. In a root element this holds for a
    // child with an unknown name and for bare text, while a root with no content at all raises.
    void decode_givesNothingForUnknownNames_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("unknown element") << QByteArray("<date>2024</date>");
        QTest::newRow("unknown inside root") << QByteArray("<TransportableItem><foo/></TransportableItem>");
        QTest::newRow("text inside root") << QByteArray("<TransportableItem>abc</TransportableItem>");
    }
    void decode_givesNothingForUnknownNames()
    {
        QFETCH(QByteArray, xml);
        QVERIFY(!decode(xml));
        // Does not depend on the row: a null node also gives null and raises nothing.
        QVERIFY(!TransportManager::DecodeTransportableItem(QDomNode()));
    }

    // The expected exception is given by its class name, since a table column cannot hold a C++
    // type.
    void decode_malformedRaises_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("exceptionClass");
        QTest::newRow("color with two parts") << QByteArray("<color>10,20</color>") << "OutOfBoundsException";
        // A missing key element raises, but an empty one only makes the reader skip the entry, as
        // dictionary_readsItemsAsTheFileHasThem shows.
        QTest::newRow("item without key")
            << QByteArray("<dictionary><item><string>x</string></item></dictionary>") << "NilObjectException";
        QTest::newRow("empty root") << QByteArray("<TransportableItem/>") << "NilObjectException";
        QTest::newRow("not well-formed")
            << QByteArray("<TransportableItem><dictionary>") << "UnsupportedFormatException";
        QTest::newRow("empty text") << QByteArray() << "UnsupportedFormatException";
        QTest::newRow("undeclared entity")
            << QByteArray("<string>&bogus;</string>") << "UnsupportedFormatException";
        // The 5000 arrays are all closed again, so the text is well-formed and only its depth is
        // refused. The reader has to raise before its recursion could use up the stack.
        QTest::newRow("nested too deep")
            << QByteArray("<array>").repeated(5000) + QByteArray("</array>").repeated(5000)
            << "UnsupportedFormatException";
    }
    void decode_malformedRaises()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, exceptionClass);
        // Only RuntimeException is caught, so another kind of exception fails the test as well.
        try {
            decode(xml);
            QFAIL("no exception");
        } catch (const RuntimeException &e) {
            QCOMPARE(e.className(), exceptionClass);
        }
    }

    void decode_documentRootElementAndBareValueAlike_data()
    {
        QTest::addColumn<QByteArray>("xml");
        const QByteArray dictionary(
            "<dictionary><item><key>Main_Width</key><integer>632</integer></item></dictionary>");
        QTest::newRow("whole document")
            << "<?xml version=\"1.0\"?><TransportableItem>" + dictionary + "</TransportableItem>";
        QTest::newRow("root in other case") << "<transportableitem>" + dictionary + "</transportableitem>";
        QTest::newRow("bare dictionary") << dictionary;
        // Line breaks, indents and comments before the root, around the dictionary and inside it
        // must not be taken for values or items.
        QTest::newRow("indented with comments") << QByteArray(
            "<?xml version=\"1.0\"?>\n<!-- settings -->\n<TransportableItem>\n  <dictionary>\n"
            "    <!-- window -->\n    <item>\n      <key>Main_Width</key>\n"
            "      <integer>632</integer>\n    </item>\n  </dictionary>\n</TransportableItem>\n");
    }
    void decode_documentRootElementAndBareValueAlike()
    {
        QFETCH(QByteArray, xml);
        const auto settings = decodeDictionary(xml);
        QVERIFY(settings);
        QCOMPARE(settings->Count(), 1);
        QCOMPARE(as<TransportableInteger>(settings->Value(QStringLiteral("main_width"))).Value, 632);
    }

    void dictionary_readsItemsAsTheFileHasThem()
    {
        // Of the six items, the first has two keys and the later one, Second, counts. The second
        // has an empty key and is skipped. The next two are the same key in different case, so 632
        // replaces 1. The last two have no readable value, yet their keys are kept with null.
        const auto settings
            = decodeDictionary("<dictionary>"
                               "<item><key>first</key><key>Second</key><integer>2</integer></item>"
                               "<item><key></key><integer>3</integer></item>"
                               "<item><key>Main_Width</key><integer>1</integer></item>"
                               "<item><key>MAIN_WIDTH</key><integer>632</integer></item>"
                               "<item><key>unknown</key><date>today</date></item>"
                               "<item><key>no value</key></item>"
                               "</dictionary>");
        QVERIFY(settings);
        QVERIFY(!settings->HasKey(QStringLiteral("first")));
        QCOMPARE(as<TransportableInteger>(settings->Value(QStringLiteral("second"))).Value, 2);
        QVERIFY(!settings->HasKey(QString()));
        QCOMPARE(as<TransportableInteger>(settings->Value(QStringLiteral("Main_Width"))).Value, 632);
        // HasKey tells a key holding null from a key that is absent; Value alone would not show
        // which of the two it was.
        QVERIFY(settings->HasKey(QStringLiteral("unknown")));
        QVERIFY(!settings->Value(QStringLiteral("unknown")));
        QVERIFY(settings->HasKey(QStringLiteral("no value")));
        // Second, Main_Width, unknown and no value.
        QCOMPARE(settings->Count(), 4);
    }

    void dictionary_nothingAndEmptyKeyEntriesAreGoneAfterWriting()
    {
        TransportableDictionary settings;
        settings.SetValue(QStringLiteral("gone"), nullptr);
        settings.SetValue(QString(), make<TransportableInteger>(1));
        // A folder item that has no file. It is a real object in memory but leaves no entry after
        // the round trip.
        settings.SetValue(QStringLiteral("no file"), std::make_shared<TransportableFolderItem>());
        settings.SetValue(QStringLiteral("kept"), make<TransportableInteger>(7));
        // In memory all four entries count, even the null and the one with an empty key; three of
        // them disappear only on the way through XML.
        QCOMPARE(settings.Count(), 4);
        QVERIFY(settings.HasKey(QStringLiteral("gone")));
        QVERIFY(!settings.Value(QStringLiteral("gone")));
        const ItemRef fallback = make<TransportableInteger>(9);
        // The fallback is for absent keys only. A key that holds null answers null, so a caller
        // has to allow for null even when it passes a fallback.
        QVERIFY(!settings.LookUp(QStringLiteral("gone"), fallback));
        QCOMPARE(settings.LookUp(QStringLiteral("absent"), fallback), fallback);

        const auto back = std::static_pointer_cast<TransportableDictionary>(roundTrip(settings));
        QCOMPARE(back->Count(), 1);
        QCOMPARE(back->Key(0), QStringLiteral("kept"));
    }

    void dictionary_valueAndLookUpAnswerTheStoredObject()
    {
        TransportableDictionary settings;
        auto columns = std::make_shared<TransportableArray>();
        settings.SetValue(QStringLiteral("Columns"), columns);
        // Appends through what Value and then LookUp return, each with the key in another case.
        // The count of 2 on the original array shows that both hand out the stored object and not
        // a copy.
        as<TransportableArray>(settings.Value(QStringLiteral("columns")))
            .Append(make<TransportableString>(QStringLiteral("a")));
        as<TransportableArray>(settings.LookUp(QStringLiteral("COLUMNS"), nullptr))
            .Append(make<TransportableString>(QStringLiteral("b")));
        QCOMPARE(columns->Count(), 2);
        // With one entry only index 0 is valid, so the first index past the end and a negative one
        // both raise.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, settings.Key(1));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, settings.Key(-1));
    }

    void array_nothingEntries()
    {
        // The unknown picture element keeps its place as a null entry, so the text after it stays
        // at index 2.
        const ItemRef item
            = decode("<array><string>Domain Name</string><picture/><string>Created</string></array>");
        auto &array = as<TransportableArray>(item);
        QCOMPARE(array.Count(), 3);
        QVERIFY(!array.Item(1));
        // An array holding null cannot be written, unlike a dictionary, which leaves such entries
        // out.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, array.AsXMLElement());
        // The search goes from the front and raises at the null in index 1, before it gets to
        // Created in index 2.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, array.HasString(QStringLiteral("Created")));
        QVERIFY(array.HasString(QStringLiteral("domain name"))); // found before the nothing entry
        // Once the null is gone the search can run to the end, so a text that is not there gives
        // false instead of raising.
        array.Remove(1);
        QVERIFY(array.HasString(QStringLiteral("CREATED")));
        QVERIFY(!array.HasString(QStringLiteral("Expiring")));
    }

    void array_indexesOutsideTheList()
    {
        TransportableArray array;
        array.Append(make<TransportableInteger>(1));
        array.Append(nullptr);
        // Reading outside the list gives null, the same answer as for a stored null, while Remove
        // and SetItem raise for such an index.
        QVERIFY(!array.Item(-1));
        QVERIFY(!array.Item(2));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, array.Remove(2));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, array.SetItem(-1, nullptr));
        array.SetItem(1, make<TransportableInteger>(2));
        // Later entries move down: the 2 just set at index 1 is now at index 0.
        array.Remove(0);
        QCOMPARE(as<TransportableInteger>(array.Item(0)).Value, 2);
        QVERIFY(!array.HasString(QStringLiteral("2"))); // only text entries count
    }

    // A folder item without a file writes no element, so the array comes back shorter and later
    // entries change index. A null entry in the same place would raise.
    void array_fileWithoutFileIsLeftOut()
    {
        TransportableArray array;
        array.Append(std::make_shared<TransportableFolderItem>());
        array.Append(make<TransportableBoolean>(true));
        QCOMPARE(as<TransportableArray>(roundTrip(array)).Count(), 1);
    }

    void binary_writesLinesOf76()
    {
        // 200 bytes make 67 Base64 groups of 4, or 268 characters: three lines of 76 and a last
        // one of 40. A line feed at the very end would give a fifth, empty line in the split.
        QByteArray bytes;
        for (int i = 0; i < 200; ++i)
            bytes.append(char(i));
        const QString text = TransportableBinary(bytes).AsXMLElement().text();
        const QStringList lines = text.split(QChar('\n'));
        QCOMPARE(lines.size(), 4);
        for (int i = 0; i + 1 < lines.size(); ++i)
            QCOMPARE(lines.at(i).size(), 76);
        QCOMPARE(as<TransportableBinary>(roundTrip(TransportableBinary(bytes))).Value, bytes);
    }

    void save_writesTheDocumentFormExactly()
    {
        TransportableDictionary settings;
        settings.SetValue(QStringLiteral("Check_Version"), make<TransportableBoolean>(true));
        settings.SetValue(QStringLiteral("Main_Width"), make<TransportableInteger>(632));
        auto columns = std::make_shared<TransportableArray>();
        columns->Append(make<TransportableString>(QStringLiteral("Domain Name")));
        settings.SetValue(QStringLiteral("Columns"), columns);
        // Compares the whole text, so it fixes the declaration, the lack of indents, the closing
        // line feed, 1 for true, and items in the order they were set.
        QCOMPARE(settings.Save(),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TransportableItem><dictionary>"
                           "<item><key>Check_Version</key><boolean>1</boolean></item>"
                           "<item><key>Main_Width</key><integer>632</integer></item>"
                           "<item><key>Columns</key><array><string>Domain Name</string></array></item>"
                           "</dictionary></TransportableItem>\n"));
    }

    void save_isSafeFromSeveralThreads()
    {
        auto columns = std::make_shared<TransportableArray>();
        for (int i = 0; i < 50; ++i)
            columns->Append(make<TransportableString>(QString::number(i)));
        // Taken before a thread starts, as the single-threaded result that the 800 later saves of
        // the same array must match.
        const QString expected = columns->Save();
        // Atomic because all four threads may add to it. They only count, and the comparison that
        // can fail the test is left to the main thread.
        std::atomic<int> mismatches{0};
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            threads << QThread::create([&] {
                for (int i = 0; i < 200; ++i) {
                    if (columns->Save() != expected)
                        ++mismatches;
                }
            });
            threads.last()->start();
        }
        for (QThread *thread : threads) {
            // Waits at most 30 seconds, so a thread that hangs fails the test instead of blocking
            // the run. A QThread must have finished before it is deleted.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        QCOMPARE(mismatches.load(), 0);
    }
};

// Needs only a QCoreApplication and no display; QColor works without one. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTransportManager)
#include "TestTransportManager.moc"
