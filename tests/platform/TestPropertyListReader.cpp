/*
 * Checks that property lists in XML and binary form are read into the right objects and that
 * malformed ones are refused with a reason. Most tests pass bytes through readAs(), which turns
 * the resulting object tree into a short text, so one string comparison covers types, values and
 * order. Binary input is put together from small helpers: bytes(), bigEndian(), ascii(), array()
 * and dict() make single objects, and bplist() adds header, offset table and trailer. Layout
 * overrides those surrounding numbers to produce damaged lists around sound objects.
 */
#include "platform/CFArray.h"
#include "platform/CFBoolean.h"
#include "platform/CFData.h"
#include "platform/CFDate.h"
#include "platform/CFDictionary.h"
#include "platform/CFNumber.h"
#include "platform/CFString.h"
#include "platform/CoreFoundation.h"
#include "platform/PropertyListReader.h"

#include "CFObjectCount.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <cstring>
#include <optional>

namespace {

// A file that cannot be read gives an empty array. The reader refuses that, so the test fails with
// a message.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(SITEMARQ_TEST_DATA "/plist/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A property list object as text: s:text, i:whole, r:real, true/false, d:seconds, x:hex bytes,
// [elements] and {key=value} in the container's order.
QString describe(CFTypeRef ref)
{
    using namespace CFSystem;
    const CFTypeID type = CFGetTypeID(ref);
    if (type == CFStringGetTypeID())
        return QStringLiteral("s:") + StringText(ref);
    // Whole numbers and reals get different prefixes, so a real of 5 cannot pass for the integer
    // 5.
    if (type == CFNumberGetTypeID())
        return (CFNumberIsFloatType(ref) ? QStringLiteral("r:") : QStringLiteral("i:"))
            + (CFNumberIsFloatType(ref) ? QString::number(NumberValue(ref)) : [ref] {
                  // Whole numbers are fetched as 64-bit integers and not through NumberValue():
                  // printing a double would round to six digits and hide errors in large values.
                  QByteArray block(8, '\0');
                  CFNumberGetValue(ref, kCFNumberSInt64Type, block);
                  qint64 value;
                  std::memcpy(&value, block.constData(), 8);
                  return QString::number(value);
              }());
    if (type == CFBooleanGetTypeID())
        return CFBooleanGetValue(ref) ? QStringLiteral("true") : QStringLiteral("false");
    if (type == CFDateGetTypeID())
        return QStringLiteral("d:") + QString::number(CFDateGetAbsoluteTime(ref), 'f', 0);
    if (type == CFDataGetTypeID()) {
        QByteArray bytes(CFDataGetLength(ref), '\0');
        CFDataGetBytes(ref, CFRange{0, CFIndex(bytes.size())}, bytes);
        return QStringLiteral("x:") + QString::fromLatin1(bytes.toHex());
    }
    QStringList parts;
    // Elements are described recursively, so nested containers come out as nested brackets. An
    // object shared by two places is written out twice; describe() does not show sharing.
    if (type == CFArrayGetTypeID()) {
        for (CFIndex i = 0; i < CFArrayGetCount(ref); ++i)
            parts << describe(CFArrayGetValueAtIndex(ref, i));
        return QChar('[') + parts.join(QChar(',')) + QChar(']');
    }
    // Whatever matched none of the types above is taken for a dictionary.
    const CFIndex count = CFDictionaryGetCount(ref);
    // A reference takes four bytes in these blocks. Keys and values come in the same order, so
    // keyRefs[i] belongs to valueRefs[i].
    QByteArray keys(count * 4, '\0'), values(count * 4, '\0');
    CFDictionaryGetKeysAndValues(ref, &keys, &values);
    const QList<CFTypeRef> keyRefs = CoreFoundation::ReadReferenceBlock(keys);
    const QList<CFTypeRef> valueRefs = CoreFoundation::ReadReferenceBlock(values);
    for (CFIndex i = 0; i < count; ++i)
        parts << StringText(keyRefs[i]) + QChar('=') + describe(valueRefs[i]);
    return QChar('{') + parts.join(QChar(',')) + QChar('}');
}

// What the reader makes of the bytes: the description of the root, or "error: <reason>".
QString readAs(const QByteArray &bytes)
{
    // Read() hands over a reference the caller must release. The text is made first, since the
    // objects may be gone afterwards.
    QString error;
    const CFTypeRef root = PropertyListReader::Read(bytes, error);
    if (!root)
        return QStringLiteral("error: ") + error;
    const QString text = describe(root);
    CFSystem::CFRelease(root);
    return text;
}

// Binary form pieces.
QByteArray bytes(std::initializer_list<int> values)
{
    // Each number becomes one byte, so object bytes can be written as they appear in the file:
    // bytes({0x10, 0xFF}) is a marker followed by 255.
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Writes the lowest byte last and works towards the front. bigEndian(1000, 2) gives 03 E8. Unused
// leading bytes are zero, and a value too large for the width loses its high bytes, so the caller
// has to choose a sufficient width.
QByteArray bigEndian(quint64 value, int width)
{
    QByteArray b(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        b[i] = char(value & 0xFF);
    return b;
}

// The low half of the marker holds a length up to 14: "k" becomes 51 6B. The value 15 says that
// the length follows as an integer object, here always one byte wide, so 20 letters start with 5F
// 10 14. Texts must therefore stay below 256 bytes.
QByteArray ascii(const QByteArray &text)
{
    return text.size() < 15 ? char(0x50 | text.size()) + text : bytes({0x5F, 0x10, int(text.size())}) + text;
}

// Makes the marker from the kind and the count, followed by the references. array({1, 2}, 2) gives
// A2 00 01 00 02. From 15 references on, the low half is F and the count follows as a two-byte
// integer.
QByteArray container(int kind, const QList<quint64> &refs, int refSize = 1)
{
    QByteArray b = refs.size() < 15 ? QByteArray(1, char(kind << 4 | int(refs.size())))
                                    : bytes({kind << 4 | 0xF, 0x11}) + bigEndian(quint64(refs.size()), 2);
    for (quint64 r : refs)
        b += bigEndian(r, refSize);
    return b;
}

QByteArray array(const QList<quint64> &refs, int refSize = 1) { return container(0xA, refs, refSize); }

// The count is that of the keys, and all keys stand before all values: dict({1}, {2}) gives D1 01
// 02. References are one byte wide here, so a list using it needs a refSize of 1.
QByteArray dict(const QList<quint64> &keys, const QList<quint64> &values)
{
    QByteArray b = container(0xD, keys);
    for (quint64 v : values)
        b += bigEndian(v, 1);
    return b;
}

// What bplist() writes around the objects. The defaults suit a small sound list. An optional left
// empty means the true number, and one that is set is written as given, however wrong.
struct Layout {
    quint64 top = 0;
    // Written to the trailer only. The objects are already encoded, so a sound list must have used
    // the same width for its references.
    int refSize = 1;
    int offsetSize = 1;
    std::optional<quint64> objectCount;
    std::optional<quint64> tableOffset;
    // Also sets the count written to the trailer unless objectCount overrides it.
    QList<quint64> offsets; // in place of the real ones
};

// A whole binary property list of the objects, in order; the layout may lie about anything.
QByteArray bplist(const QList<QByteArray> &objects, const Layout &layout = {})
{
    // For one single-byte object, the header takes bytes 0 to 7, the object is at 8, the offset
    // table at 9 holds the byte 08, and the trailer follows at 10. The rows with false offsets are
    // built on these positions.
    QByteArray out = "bplist00";
    QList<quint64> offsets;
    for (const QByteArray &object : objects) {
        offsets << quint64(out.size());
        out += object;
    }
    if (!layout.offsets.isEmpty())
        offsets = layout.offsets;
    const quint64 table = quint64(out.size());
    for (quint64 offset : offsets)
        out += bigEndian(offset, layout.offsetSize);
    // The trailer is 32 bytes: six zeros, the two widths, then count, root and table position of 8
    // bytes each.
    out += QByteArray(6, '\0');
    out += char(layout.offsetSize);
    out += char(layout.refSize);
    out += bigEndian(layout.objectCount.value_or(quint64(offsets.size())), 8);
    out += bigEndian(layout.top, 8);
    out += bigEndian(layout.tableOffset.value_or(table), 8);
    return out;
}

// Gives elements that open depth times and then close depth times; the innermost array is empty.
QByteArray nestedXml(int depth)
{
    return QByteArray("<plist>") + QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth)
        + QByteArray("</plist>");
}

// Arrays within arrays: object i is [i + 1].
QByteArray nestedBinary(int depth)
{
    // For depth 3 the objects are [1], [2] and an empty array. Only the last refers to nothing, so
    // the number of objects equals the depth of nesting.
    QList<QByteArray> objects;
    for (int i = 0; i < depth - 1; ++i)
        objects << array({quint64(i + 1)}, 2);
    objects << array({}, 2);
    // Two-byte references and four-byte offsets leave room for deep nesting, where one byte could
    // no longer name every object or position.
    return bplist(objects, Layout{0, 2, 4, {}, {}, {}});
}

} // namespace

class TestPropertyListReader : public BalancedCFTest {
    Q_OBJECT

private slots:
    // Both files were written by another program's property-list writer from the same values.
    void sample_readsTheSameFromXmlAndBinary()
    {
        // The binary reader starts with a stale error text, so the check further down shows that
        // success clears it.
        QString xmlError, binaryError = QStringLiteral("stale");
        const CFObjectRef xml = CFData(fixture(QStringLiteral("sample.xml"))).CreateObjectFromPropertyList(xmlError);
        const CFObjectRef binary =
            CFData(fixture(QStringLiteral("sample.bplist"))).CreateObjectFromPropertyList(binaryError);
        QVERIFY2(xml, qPrintable(xmlError));
        QVERIFY2(binary, qPrintable(binaryError));
        QVERIFY(binaryError.isEmpty());
        // The two trees are compared by content first; the checks after that look at the binary
        // one and hold for the XML one as well.
        QVERIFY(xml->Equals(binary.get()));

        const auto root = std::dynamic_pointer_cast<CFDictionary>(binary);
        QVERIFY(root);
        QCOMPARE(root->Count(), 13);
        // The key is a new object made for each lookup, so values are found by the text of the
        // key. The temporary lives until Value() has returned.
        const auto value = [&](const char *key) { return root->Value(std::make_shared<CFString>(key).get()); };
        QCOMPARE(std::dynamic_pointer_cast<CFString>(value("unicode"))->Value(), QStringLiteral("Résumé \U0001F600 <&>"));
        // This is 2^40 + 3, too large for 32 bits; the odd ending would show a loss of low bits.
        QCOMPARE(std::dynamic_pointer_cast<CFNumber>(value("large"))->Value(), 1099511627779.0);
        QCOMPARE(std::dynamic_pointer_cast<CFNumber>(value("negative"))->Value(), -7.0);
        QVERIFY(std::dynamic_pointer_cast<CFNumber>(value("ratio"))->IsFloatType());
        QVERIFY(std::dynamic_pointer_cast<CFBoolean>(value("enabled"))->Value());
        QVERIFY(!std::dynamic_pointer_cast<CFBoolean>(value("disabled"))->Value());
        QCOMPARE(QDateTime(*std::dynamic_pointer_cast<CFDate>(value("released"))),
                 QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7), QTimeZone::utc()));
        QCOMPARE(std::dynamic_pointer_cast<CFData>(value("blob"))->Value(), QByteArray("\x00\x01\xfe\xff", 4));
        QCOMPARE(std::dynamic_pointer_cast<CFArray>(value("empty list"))->Count(), 0);
        QCOMPARE(std::dynamic_pointer_cast<CFDictionary>(value("empty dict"))->Count(), 0);
        QCOMPARE(describe(value("nested")->Handle()),
                 QStringLiteral("[{depth=i:1,items=[i:1,s:two,[r:3.5,true]]},s:tail,s:tail]"));
        // The writer stored "tail" once; both places share the one object.
        const auto nested = std::dynamic_pointer_cast<CFArray>(value("nested"));
        // Compares the references themselves, since equal text would also come from two separate
        // copies.
        QCOMPARE(nested->RawValue(1), nested->RawValue(2));
    }

    void xml_valueForms_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("read");
        QTest::newRow("hexadecimal integer") << QByteArray("<integer>0x1F</integer>") << "i:31";
        // The blanks around the number are ignored. Its size is 2^63, which is allowed only with
        // the minus sign; the same digits without it are refused in xml_malformed().
        QTest::newRow("smallest integer") << QByteArray("<integer> -9223372036854775808 </integer>")
                                          << "i:-9223372036854775808";
        QTest::newRow("plus sign") << QByteArray("<integer>+5</integer>") << "i:5";
        QTest::newRow("exponent") << QByteArray("<real>1.5E3</real>") << "r:1500";
        // The texts -inf and nan are how QString::number() prints these values.
        QTest::newRow("infinity") << QByteArray("<real>-infinity</real>") << "r:-inf";
        QTest::newRow("nan") << QByteArray("<real>nan</real>") << "r:nan";
        QTest::newRow("CDATA") << QByteArray("<string><![CDATA[a<b]]></string>") << "s:a<b";
        QTest::newRow("character reference") << QByteArray("<string>&#x1F600;&amp;</string>") << "s:\U0001F600&";
        QTest::newRow("blanks kept in strings") << QByteArray("<string> a \n</string>") << "s: a \n";
        // Blanks may fall inside a group of four. AAH+ gives 00 01 fe and /w== gives ff.
        QTest::newRow("base 64 with blanks") << QByteArray("<data>\n  AA H+\n /w==\n</data>") << "x:0001feff";
        // Dates count seconds from the start of 2001 in UTC, so earlier ones are negative: one day
        // before is -86400.
        QTest::newRow("reference date") << QByteArray("<date>2001-01-01T00:00:00Z</date>") << "d:0";
        QTest::newRow("a day before") << QByteArray("<date>2000-12-31T00:00:00Z</date>") << "d:-86400";
        // The repeated key takes the new value but keeps its place, so a stays in front of b.
        QTest::newRow("later key replaces earlier")
            << QByteArray("<dict><key>a</key><integer>1</integer><key>b</key><true/>"
                          "<key>a</key><integer>2</integer></dict>")
            << "{a=i:2,b=true}";
        QTest::newRow("comments between values")
            << QByteArray("<array><!-- one --><false/><?pi x?><true/></array>") << "[false,true]";
        QTest::newRow("empty containers") << QByteArray("<array><array/><dict/><string/></array>") << "[[],{},s:]";
        // A document type that only names its DTD is accepted. Those that declare entities are
        // refused in xml_malformed_data().
        QTest::newRow("document type without declarations")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"><plist version=\"1.0\"><true/></plist>")
            << "true";
        const QString utf16 = QStringLiteral("<plist><string>é</string></plist>");
        // The bytes FF FE announce little-endian UTF-16. The text is copied as it lies in memory,
        // so this row expects a little-endian machine.
        QTest::newRow("UTF-16 document")
            << QByteArray("\xff\xfe", 2) + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
            << "s:é";
    }
    void xml_valueForms()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, read);
        QCOMPARE(readAs(document), read);
    }

    void xml_malformed_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no XML") << QByteArray("key = value;");
        QTest::newRow("unknown element") << QByteArray("<plist><set/></plist>");
        QTest::newRow("key without value") << QByteArray("<dict><key>a</key></dict>");
        QTest::newRow("value without key") << QByteArray("<dict><integer>1</integer></dict>");
        QTest::newRow("key after key") << QByteArray("<dict><key>a</key><key>b</key><true/></dict>");
        QTest::newRow("text in an array") << QByteArray("<array>text<true/></array>");
        // Here &b; would grow to four times eight letters. The declaration must lead to a refusal,
        // however small the result would be.
        QTest::newRow("entity expansion")
            << QByteArray("<!DOCTYPE plist [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                          "<plist><string>&b;</string></plist>");
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><plist><string>&x;</string></plist>");
        QTest::newRow("undeclared entity") << QByteArray("<string>&nope;</string>");
        QTest::newRow("integer with letters") << QByteArray("<integer>12abc</integer>");
        // This is 2^63, one more than the largest signed 64-bit number. The hexadecimal row below
        // is the same value.
        QTest::newRow("integer beyond 64 bits") << QByteArray("<integer>9223372036854775808</integer>");
        QTest::newRow("hexadecimal beyond 64 bits") << QByteArray("<integer>0x8000000000000000</integer>");
        QTest::newRow("empty integer") << QByteArray("<integer></integer>");
        QTest::newRow("real with two points") << QByteArray("<real>1.2.3</real>");
        // The form is right, but February 2001 had 28 days, so checking the digits alone would not
        // be enough.
        QTest::newRow("day that does not exist") << QByteArray("<date>2001-02-30T00:00:00Z</date>");
        QTest::newRow("date without zone") << QByteArray("<date>2001-01-01 00:00:00</date>");
        QTest::newRow("data not base 64") << QByteArray("<data>!!</data>");
        QTest::newRow("boolean with text") << QByteArray("<true>yes</true>");
        QTest::newRow("two roots") << QByteArray("<plist><true/><false/></plist>");
        QTest::newRow("empty plist") << QByteArray("<plist></plist>");
        // The array and the plist are never closed. The complete value inside must not be returned
        // as a partial result.
        QTest::newRow("cut short") << QByteArray("<plist><array><true/>");
        QTest::newRow("element in a string") << QByteArray("<string><b>x</b></string>");
        QTest::newRow("something after the root") << QByteArray("<plist><true/></plist><false/>");
    }
    void xml_malformed()
    {
        QFETCH(QByteArray, document);
        QString error;
        // Both halves matter: no object may come back, and there must be a reason to show.
        QVERIFY(!CFData(document).CreateObjectFromPropertyList(error));
        QVERIFY(!error.isEmpty());
    }

    void nesting_isLimited_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::newRow("XML") << false;
        QTest::newRow("binary") << true;
    }
    void nesting_isLimited()
    {
        QFETCH(bool, binary);
        const int limit = PropertyListReader::kMaxDepth;
        // Builds either form with exactly the given number of arrays inside each other, so both
        // readers are held to the same limit.
        const auto make = [binary](int depth) { return binary ? nestedBinary(depth) : nestedXml(depth); };
        QVERIFY(readAs(make(limit)).startsWith(QStringLiteral("[[[")));
        // One level more must be refused with a message, while the limit itself was still read
        // above.
        QVERIFY(readAs(make(limit + 1)).contains(QStringLiteral("nest more than")));
    }

    void binary_valueForms_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("read");
        // The low half of an integer's marker is the power of two of its width: 0x10 has one byte,
        // 0x12 four and 0x13 eight. One and four bytes are read unsigned, eight bytes signed.
        QTest::newRow("one-byte integers are unsigned") << bplist({bytes({0x10, 0xFF})}) << "i:255";
        QTest::newRow("four-byte integer") << bplist({bytes({0x12, 0x80, 0, 0, 0})}) << "i:2147483648";
        // Inverting all bits of 6 gives -7 in two's complement.
        QTest::newRow("eight-byte integers are signed") << bplist({bytes({0x13}) + bigEndian(~quint64(6), 8)})
                                                        << "i:-7";
        // Written as a high and a low half of eight bytes. It fits when the high half only extends
        // the sign: 0 before 5, or all ones before all ones for -1.
        QTest::newRow("sixteen-byte integer that fits")
            << bplist({bytes({0x14}) + bigEndian(0, 8) + bigEndian(5, 8)}) << "i:5";
        QTest::newRow("sixteen-byte negative integer")
            << bplist({bytes({0x14}) + bigEndian(~quint64(0), 8) + bigEndian(~quint64(0), 8)}) << "i:-1";
        QTest::newRow("single-precision real") << bplist({bytes({0x22, 0x3F, 0xC0, 0, 0})}) << "r:1.5";
        // 40 F5 18 and five zeros is the double 86400, the seconds of one day after the reference
        // date.
        QTest::newRow("date") << bplist({bytes({0x33, 0x40, 0xF5, 0x18, 0, 0, 0, 0, 0})}) << "d:86400";
        // The count is in 16-bit units, not characters: 0041 is A, and the pair D83D DE00 makes
        // one character, three units in all.
        QTest::newRow("UTF-16 string with a pair")
            << bplist({bytes({0x63, 0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00})}) << "s:A\U0001F600";
        // The marker's low half is F, so an integer object with the count 16 stands between the
        // marker and the data.
        QTest::newRow("data with its count after it")
            << bplist({bytes({0x4F, 0x10, 16}) + QByteArray(16, '\x07')}) << QStringLiteral("x:") + QStringLiteral("07").repeated(16);
        QTest::newRow("two-byte references")
            << bplist({array({1, 2}, 2), ascii("a"), bytes({0x09})}, Layout{0, 2, 1, {}, {}, {}}) << "[s:a,true]";
        QTest::newRow("dictionary") << bplist({dict({1}, {2}), ascii("k"), bytes({0x08})}) << "{k=false}";
        QTest::newRow("long string count") << bplist({ascii(QByteArray(20, 'z'))}) << "s:" + QString(20, QChar('z'));
        // The trailer names object 1 as the root. Its two references both lead back to object 0,
        // which is allowed since nothing contains itself.
        QTest::newRow("root not first") << bplist({bytes({0x09}), array({0, 0})}, Layout{1, 1, 1, {}, {}, {}})
                                        << "[true,true]";
    }
    void binary_valueForms()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, read);
        QCOMPARE(readAs(list), read);
    }

    void binary_malformed_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("reason");
        // The boolean true, the smallest sound object. It makes the lists below fail for the
        // damage alone.
        const QByteArray yes = bytes({0x09});
        QTest::newRow("too short") << QByteArray("bplist00") << "too short";
        // Replaces the last two characters of the header, turning 00 into 01.
        QTest::newRow("other version") << bplist({yes}).replace(6, 2, "01") << "version";
        QTest::newRow("offsets of no width") << bplist({yes, yes}, Layout{0, 1, 0, {}, {}, {}}) << "impossible sizes";
        QTest::newRow("references of nine bytes") << bplist({yes}, Layout{0, 9, 1, {}, {}, {}}) << "impossible sizes";
        // Position 500 lies far beyond the end of this list of 42 bytes, and position 3 in the
        // next row lies within the header.
        QTest::newRow("table in the trailer") << bplist({yes}, Layout{0, 1, 1, {}, quint64(500), {}}) << "offset table";
        QTest::newRow("table in the header") << bplist({yes}, Layout{0, 1, 1, {}, quint64(3), {}}) << "offset table";
        QTest::newRow("more objects than offsets") << bplist({yes}, Layout{0, 1, 1, quint64(5), {}, {}})
                                                   << "does not hold";
        // As a signed number this count would be negative, and multiplied by the offset width it
        // could overflow; the comparison has to withstand both.
        QTest::newRow("object count of 2^63") << bplist({yes}, Layout{0, 1, 1, quint64(1) << 63, {}, {}})
                                              << "does not hold";
        QTest::newRow("no objects") << bplist({yes}, Layout{0, 1, 1, quint64(0), {}, {}}) << "does not hold";
        QTest::newRow("root beyond the objects") << bplist({yes}, Layout{1, 1, 1, {}, {}, {}}) << "root object";
        // The single object is at 8 and the table starts at 9, so 9 is the first position that no
        // longer belongs to the objects.
        QTest::newRow("offset into the table") << bplist({yes}, Layout{0, 1, 1, {}, {}, {9}}) << "outside the objects";
        QTest::newRow("offset into the header") << bplist({yes}, Layout{0, 1, 1, {}, {}, {2}})
                                                << "outside the objects";
        QTest::newRow("reference beyond the objects") << bplist({array({7})}) << "names object 7";
        // Each reference here names an existing object, so a range check is not enough. The reader
        // has to notice that it is still in the middle of reading the object it is asked for.
        QTest::newRow("array inside itself") << bplist({array({0})}) << "contains itself";
        QTest::newRow("arrays inside each other") << bplist({array({1}), array({0})}) << "contains itself";
        // The count is 0x03E8, or 1000, while the text has three letters.
        QTest::newRow("string past the end") << bplist({bytes({0x5F, 0x11, 0x03, 0xE8}) + "abc"}) << "runs past";
        // At two bytes a unit, 2^62 units make 2^63 bytes, which a signed 64-bit length cannot
        // hold. The check must not multiply first.
        QTest::newRow("UTF-16 string past the end") << bplist({bytes({0x6F, 0x13}) + bigEndian(quint64(1) << 62, 8)})
                                                    << "runs past";
        // After 0x5F an integer object has to follow, but 0x22 starts a real.
        QTest::newRow("count that is no integer") << bplist({bytes({0x5F, 0x22, 0, 0, 0, 0})}) << "not an integer";
        QTest::newRow("negative count") << bplist({bytes({0xAF, 0x13}) + bigEndian(~quint64(0), 8)}) << "negative";
        // Such a count must be compared with the bytes there are before room is made for its
        // elements.
        QTest::newRow("huge array count") << bplist({bytes({0xAF, 0x13}) + bigEndian(quint64(1) << 40, 8)})
                                          << "more references";
        // A dictionary needs two references for each entry, so its count has to be doubled in the
        // comparison.
        QTest::newRow("huge dictionary count") << bplist({bytes({0xDF, 0x13}) + bigEndian(quint64(1) << 61, 8)})
                                               << "more references";
        // Key and value both refer to object 1, the integer 1. As a value it would be fine, as a
        // key it is not.
        QTest::newRow("integer key") << bplist({dict({1}, {1}), bytes({0x10, 1})}) << "not a string";
        // A high half of 1 stands for 2^64, which 64 bits cannot hold, although the low half is 0.
        QTest::newRow("wide integer") << bplist({bytes({0x14}) + bigEndian(1, 8) + bigEndian(0, 8)})
                                      << "does not fit";
        QTest::newRow("integer of 32 bytes") << bplist({bytes({0x15}) + QByteArray(32, '\0')}) << "wider";
        QTest::newRow("integer cut short") << bplist({bytes({0x13, 0, 0})}) << "runs past";
        QTest::newRow("two-byte real") << bplist({bytes({0x21, 0, 0})}) << "neither";
        QTest::newRow("short date") << bplist({bytes({0x32, 0, 0, 0, 0})}) << "date";
        // The kinds from here on are known to the format but have no place in the result, so they
        // are refused and not skipped.
        QTest::newRow("null") << bplist({bytes({0x00})}) << "null";
        QTest::newRow("fill") << bplist({bytes({0x0F})}) << "null";
        QTest::newRow("keyed-archive id") << bplist({bytes({0x80, 0x01})}) << "kind 0x8";
        QTest::newRow("set") << bplist({bytes({0xC1, 0x01}), yes}) << "kind 0xc";
    }
    void binary_malformed()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, reason);
        const QString read = readAs(list);
        // The prefix shows that the bytes reached the binary reader and were refused there; the
        // reason below then tells the cases apart.
        QVERIFY2(read.startsWith(QStringLiteral("error: Binary property list: ")), qPrintable(read));
        QVERIFY2(read.contains(reason), qPrintable(read));
    }

    // Objects referred to from many places are read once, so a list whose every level refers
    // twice to the next reads in time that grows with its length, not with 2^levels.
    void binary_sharedObjectsAreReadOnce()
    {
        constexpr int kLevels = 64;
        QList<QByteArray> objects;
        // Object i refers twice to object i + 1, and the last one is true. The 64 arrays take
        // three bytes each, so that last object is at 8 + 64 * 3 = 200 and one-byte offsets still
        // suffice.
        for (int i = 0; i < kLevels; ++i)
            objects << array({quint64(i + 1), quint64(i + 1)});
        objects << bytes({0x09});
        QElapsedTimer clock;
        clock.start();
        QString error;
        // Calls Read() directly, because readAs() would describe the result along every path, and
        // there are 2^64 of them.
        const CFTypeRef root = PropertyListReader::Read(bplist(objects), error);
        QVERIFY2(root, qPrintable(error));
        QVERIFY(clock.elapsed() < 2000);
        CFTypeRef level = root;
        for (int i = 0; i < kLevels; ++i) {
            // Both elements must be the same reference, not two equal objects; the loop then goes
            // down one level.
            QCOMPARE(CFSystem::CFArrayGetValueAtIndex(level, 0), CFSystem::CFArrayGetValueAtIndex(level, 1));
            level = CFSystem::CFArrayGetValueAtIndex(level, 0);
        }
        // After 64 steps the walk stands on the shared true. The levels were borrowed from their
        // arrays, so only the root is released.
        QCOMPARE(level, CFSystem::kCFBooleanTrue());
        CFSystem::CFRelease(root);
    }

    void createObjectFromPropertyList_clearsAnEarlierError()
    {
        // An error kept from an earlier call would make a caller who checks the text take this
        // success for a failure.
        QString error = QStringLiteral("from before");
        const CFObjectRef root = CFData(QByteArray("<plist><string>x</string></plist>")).CreateObjectFromPropertyList(error);
        QVERIFY(std::dynamic_pointer_cast<CFString>(root));
        QVERIFY(error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPropertyListReader)
#include "TestPropertyListReader.moc"
