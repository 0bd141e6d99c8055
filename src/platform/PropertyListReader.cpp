/*
 * Turns the bytes of a property list, XML or binary, into a tree of Core Foundation objects and
 * hands the root to the caller with one count on it. Read picks the reader by the leading bytes;
 * both readers descend through the containers recursively and keep each object in an Owned, so an
 * exception at any depth gives back what was made so far. Bad input is thrown as Malformed and
 * ends in Read as an error text and a result of 0.
 */
#include "platform/PropertyListReader.h"

#include "platform/RuntimeException.h"

#include <QDate>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace PropertyListReader {

namespace {

// Why the bytes are no property list; caught by Read and answered as its error.
struct Malformed {
    QString reason;
};

// Because it never returns, readValue and parseObject can end in it without a value, and switch
// cases that end in it do not run into the next one.
[[noreturn]] void malformed(const QString &reason) { throw Malformed{reason}; }

// One count on an object made while reading; given back unless the object is handed on.
class Owned {
public:
    Owned() = default;
    // Takes over the count the caller already has and adds none. A failed creation (0) throws
    // here, so the make functions need no check of their own.
    explicit Owned(CFTypeRef ref) : mRef(ref)
    {
        if (ref == 0)
            malformed(QStringLiteral("an object could not be made"));
    }
    Owned(Owned &&other) noexcept : mRef(std::exchange(other.mRef, 0)) {}
    Owned &operator=(Owned &&other) noexcept
    {
        // On a self-move, reset would give back the very object that is to be kept.
        if (this != &other) {
            reset();
            mRef = std::exchange(other.mRef, 0);
        }
        return *this;
    }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    ~Owned() { reset(); }

    CFTypeRef get() const { return mRef; }
    // The caller now owes the count; the destructor finds 0 and does nothing.
    CFTypeRef release() { return std::exchange(mRef, 0); }
    // Another count on the same object.
    Owned share() const { return Owned(CFSystem::CFRetain(mRef)); }

private:
    void reset() noexcept
    {
        if (!mRef)
            return;
        // This runs in the destructor, also while a Malformed is on its way up, and a second
        // exception there would end the program.
        try {
            CFSystem::CFRelease(std::exchange(mRef, 0));
        } catch (const RuntimeException &e) {
            qWarning("Property list: an object could not be given back: %s", e.what());
        }
    }

    CFTypeRef mRef = 0;
};

// The number is handed over as a block of its eight bytes in the machine's own order, not as a
// pointer to a variable.
Owned makeInteger(qint64 value)
{
    QByteArray block(sizeof value, '\0');
    std::memcpy(block.data(), &value, sizeof value);
    return Owned(CFSystem::CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, block));
}

Owned makeReal(double value)
{
    QByteArray block(sizeof value, '\0');
    std::memcpy(block.data(), &value, sizeof value);
    return Owned(CFSystem::CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, block));
}

Owned makeString(const QString &text)
{
    // Two bytes for each UTF-16 unit, while the count passed below is in units: a character
    // outside the basic plane counts as 2 and fills 4 bytes.
    const QByteArray units(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return Owned(CFSystem::CFStringCreateWithCharacters(kCFAllocatorDefault, units,
                                                        CFSystem::ToCFIndex(text.size(), "PropertyListReader")));
}

Owned makeBoolean(bool value)
{
    // The two booleans are shared constants, so a count is added for Owned to give back later;
    // otherwise each use would take away one that was never added.
    return Owned(CFSystem::CFRetain(value ? CFSystem::kCFBooleanTrue() : CFSystem::kCFBooleanFalse()));
}

// Lays the ids end to end, four bytes each, in the order of the vector. No counts are added, so
// the vector must live until the container has been created.
QByteArray referenceBlock(const std::vector<Owned> &objects)
{
    QByteArray block(qsizetype(objects.size()) * 4, '\0');
    for (size_t i = 0; i < objects.size(); ++i) {
        const CFTypeRef ref = objects[i].get();
        std::memcpy(block.data() + 4 * i, &ref, 4);
    }
    return block;
}

// The standard callbacks make the array retain its elements, so the counts held in the vector can
// be given back afterwards.
Owned makeArray(const std::vector<Owned> &elements)
{
    const QByteArray block = referenceBlock(elements);
    return Owned(CFSystem::CFArrayCreate(kCFAllocatorDefault, &block,
                                         CFSystem::ToCFIndex(qint64(elements.size()), "PropertyListReader"),
                                         CFSystem::kCFTypeArrayCallBacks()));
}

// A later pair with an equal key replaces an earlier one.
Owned makeDictionary(const std::vector<Owned> &keys, const std::vector<Owned> &values)
{
    // The key at position i belongs to the value at position i, so the vectors must be equally
    // long; the count passed below is taken from the keys alone.
    const QByteArray keyBlock = referenceBlock(keys);
    const QByteArray valueBlock = referenceBlock(values);
    return Owned(CFSystem::CFDictionaryCreate(kCFAllocatorDefault, &keyBlock, &valueBlock,
                                              CFSystem::ToCFIndex(qint64(keys.size()), "PropertyListReader"),
                                              CFSystem::kCFTypeDictionaryKeyCallBacks(),
                                              CFSystem::kCFTypeDictionaryValueCallBacks()));
}

void checkDepth(int depth)
{
    // The root is read at depth 0 and a container adds 1 before its check, so the outermost
    // container is checked as 1. The limit keeps deeply nested input from exhausting the stack
    // through recursion.
    if (depth > kMaxDepth)
        malformed(QStringLiteral("containers nest more than %1 levels deep").arg(kMaxDepth));
}

// XML

// Decimal with an optional sign, or hexadecimal after "0x"; it must fit 64 signed bits.
qint64 parseInteger(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 value = 0;
    const bool negative = t.startsWith(QChar('-'));
    // Both patterns are matched without the sign, so a second sign, as in "+-5", fails them and ok
    // stays false.
    const QString digits = (negative || t.startsWith(QChar('+'))) ? t.mid(1) : t;
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression hexadecimal(QStringLiteral("^0[xX][0-9a-fA-F]+$"));
    if (decimal.match(digits).hasMatch()) {
        // The text is converted with its sign, since -9223372036854775808 fits but its digits
        // alone would not.
        value = t.toLongLong(&ok, 10);
    } else if (hexadecimal.match(digits).hasMatch()) {
        const quint64 magnitude = digits.mid(2).toULongLong(&ok, 16);
        // The negative range reaches one further: "-0x8000000000000000" is accepted, the same
        // digits without the minus are refused.
        const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                       : quint64(std::numeric_limits<qint64>::max());
        ok = ok && magnitude <= limit;
        // Negating while still unsigned is defined for every magnitude, including 2^63, which has
        // no positive qint64. For "-0x10", 0 - 16 wraps to 2^64 - 16, which converts to -16.
        value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    }
    if (!ok)
        malformed(QStringLiteral("\"%1\" is no integer of 64 bits").arg(t.left(40)));
    return value;
}

double parseReal(const QString &text)
{
    // Lower case lets "NaN" and "INF" match the words below and "1E5" match the pattern, which
    // knows only a small e.
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    for (const char *infinity : {"inf", "infinity", "+inf", "+infinity"})
        if (t == QLatin1String(infinity))
            return std::numeric_limits<double>::infinity();
    if (t == QStringLiteral("-inf") || t == QStringLiteral("-infinity"))
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    // Takes "5.", ".5" and "1e-3", but not "." or an empty text, since a digit is needed on at
    // least one side of the point.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)(e[+-]?[0-9]+)?$"));
    const double value = number.match(t).hasMatch() ? t.toDouble(&ok) : 0;
    if (!ok)
        malformed(QStringLiteral("\"%1\" is no real number").arg(t.left(40)));
    return value;
}

// "2001-01-01T00:00:00Z" as seconds from the reference moment.
double parseDate(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})Z$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // When the form does not match, the captures are empty and read as 0; the invalid date is what
    // leads to the error below. QDate also turns down days such as 2001-02-30.
    const QDate date = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                                    : QDate();
    const int hour = m.captured(4).toInt(), minute = m.captured(5).toInt(), second = m.captured(6).toInt();
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        malformed(QStringLiteral("\"%1\" is no date").arg(text.trimmed().left(40)));
    // Whole days plus the time of day: 2001-01-02T01:00:00Z gives 86400 + 3600 = 90000. Earlier
    // moments are negative: 2000-12-31T23:59:59Z gives -86400 + 86399 = -1.
    const qint64 days = date.toJulianDay() - QDate(2001, 1, 1).toJulianDay();
    return double(days * 86400 + hour * 3600 + minute * 60 + second);
}

QByteArray parseData(const QString &text)
{
    QByteArray base64 = text.toLatin1();
    // Wrapped and indented data is normal in XML, but the strict decoding below stops at any
    // character outside the base 64 alphabet, so blanks have to go first.
    base64.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        malformed(QStringLiteral("the data is not in base 64"));
    return *decoded;
}

// Pulls tokens from one XML document. The rule that holds the methods together: whatever reads an
// element leaves the stream on that element's end tag. elementText reads up to it and the
// container loops stop on it, so the next call of nextElementOrEnd finds the following sibling or
// the end of the parent.
class XmlReader {
public:
    explicit XmlReader(const QByteArray &bytes) : mXml(bytes) { mXml.setNamespaceProcessing(false); }

    Owned read()
    {
        if (nextElementOrEnd() != QXmlStreamReader::StartElement)
            malformed(QStringLiteral("there is no element"));
        Owned root;
        // The plist wrapper is optional; a document whose root is itself a value, such as a lone
        // dict, is read as well.
        if (mXml.name() == QStringLiteral("plist")) {
            // An empty plist element gives its own end tag here, and a second object gives a start
            // tag where the end is due below.
            if (nextElementOrEnd() != QXmlStreamReader::StartElement)
                malformed(QStringLiteral("the plist element holds no object"));
            root = readValue(0);
            if (nextElementOrEnd() != QXmlStreamReader::EndElement)
                malformed(QStringLiteral("the plist element holds more than one object"));
        } else {
            root = readValue(0);
        }
        // Only comments, processing instructions and blanks may follow.
        while (!mXml.atEnd()) {
            const QXmlStreamReader::TokenType token = mXml.readNext();
            if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EntityReference
                || (token == QXmlStreamReader::Characters && !mXml.isWhitespace()))
                malformed(QStringLiteral("something follows the root object"));
        }
        // atEnd is also true after a parse error, so a broken or cut-off tail ends the loop
        // quietly and is noticed only here.
        failOnError();
        return root;
    }

private:
    void failOnError()
    {
        if (mXml.hasError())
            malformed(QStringLiteral("line %1: %2").arg(mXml.lineNumber()).arg(mXml.errorString()));
    }

    // The next start or end of an element; blanks, comments and processing instructions are
    // passed over, a DTD is taken as it is (never loaded) unless it declares entities.
    QXmlStreamReader::TokenType nextElementOrEnd()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = mXml.readNext();
            switch (token) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return token;
            case QXmlStreamReader::Characters:
                // Indentation between elements is passed over; any other text here belongs to no
                // value.
                if (!mXml.isWhitespace())
                    malformed(QStringLiteral("line %1: text outside a value").arg(mXml.lineNumber()));
                break;
            case QXmlStreamReader::DTD:
                // A plain document type line passes. One that declares entities is refused, so the
                // text of a value cannot be swollen by expanding them.
                if (!mXml.entityDeclarations().isEmpty() || !mXml.notationDeclarations().isEmpty())
                    malformed(QStringLiteral("the document type declares entities"));
                break;
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::EntityReference:
                malformed(QStringLiteral("line %1: entities are not read").arg(mXml.lineNumber()));
            default:
                // The end of the document and parse errors both arrive here. The parser's own
                // message goes first, as it says more than the general one.
                failOnError();
                malformed(QStringLiteral("the document ends early"));
            }
        }
    }

    QString elementText()
    {
        // Reads on to the end tag and treats a child element as an error, so a string that
        // contains another element is refused.
        const QString text = mXml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        failOnError();
        return text;
    }

    // The object of the element that has just started.
    Owned readValue(int depth)
    {
        const QStringView name = mXml.name();
        if (name == QStringLiteral("string"))
            return makeString(elementText());
        if (name == QStringLiteral("integer"))
            return makeInteger(parseInteger(elementText()));
        if (name == QStringLiteral("real"))
            return makeReal(parseReal(elementText()));
        if (name == QStringLiteral("true") || name == QStringLiteral("false")) {
            // The name is a view into the reader's buffer and must not be used once elementText
            // has moved on, so the value is settled first.
            const bool value = name == QStringLiteral("true");
            if (!elementText().trimmed().isEmpty())
                malformed(QStringLiteral("line %1: a boolean holds text").arg(mXml.lineNumber()));
            return makeBoolean(value);
        }
        if (name == QStringLiteral("date"))
            return Owned(CFSystem::CFDateCreate(kCFAllocatorDefault, parseDate(elementText())));
        if (name == QStringLiteral("data"))
            return Owned(CFSystem::CFDataCreate(kCFAllocatorDefault, parseData(elementText())));
        if (name == QStringLiteral("array"))
            return readArray(depth + 1);
        if (name == QStringLiteral("dict"))
            return readDictionary(depth + 1);
        malformed(QStringLiteral("line %1: <%2> is no property list object").arg(mXml.lineNumber()).arg(name));
    }

    Owned readArray(int depth)
    {
        checkDepth(depth);
        std::vector<Owned> elements;
        // Each child has used up its own end tag, so the first end tag seen here is that of the
        // array.
        while (nextElementOrEnd() == QXmlStreamReader::StartElement)
            elements.push_back(readValue(depth));
        return makeArray(elements);
    }

    Owned readDictionary(int depth)
    {
        checkDepth(depth);
        std::vector<Owned> keys, values;
        // Each round reads one key and one value, so the two vectors stay equally long, as
        // makeDictionary needs. A dictionary that ends right after a key is caught by the second
        // check.
        while (nextElementOrEnd() == QXmlStreamReader::StartElement) {
            if (mXml.name() != QStringLiteral("key"))
                malformed(QStringLiteral("line %1: a dictionary value has no key").arg(mXml.lineNumber()));
            keys.push_back(makeString(elementText()));
            if (nextElementOrEnd() != QXmlStreamReader::StartElement)
                malformed(QStringLiteral("line %1: a dictionary key has no value").arg(mXml.lineNumber()));
            // Two keys in a row mean a missing value; readValue would refuse the second one too,
            // but only as an unknown element.
            if (mXml.name() == QStringLiteral("key"))
                malformed(QStringLiteral("line %1: a key follows a key").arg(mXml.lineNumber()));
            values.push_back(readValue(depth));
        }
        return makeDictionary(keys, values);
    }

    QXmlStreamReader mXml;
};

// Binary

constexpr int kHeaderSize = 8;
constexpr int kTrailerSize = 32;

// Reads objects by number. The offset table gives the position of each, containers name their
// members by number, and readObject follows those numbers down from the root. Positions and
// lengths come from the input, so they are checked against the table's start before the bytes are
// read. The bytes are not copied and must outlive the reader.
class BinaryReader {
public:
    explicit BinaryReader(const QByteArray &bytes)
        : mData(reinterpret_cast<const uchar *>(bytes.constData())), mSize(quint64(bytes.size()))
    {
    }

    Owned read()
    {
        // The least that can hold an object is 8 header bytes, 1 object byte, 1 offset byte and
        // the 32 of the trailer, 42 in all. This also keeps the subtraction below from wrapping.
        if (mSize < kHeaderSize + 2 + kTrailerSize)
            malformed(QStringLiteral("the binary property list is too short"));
        if (std::memcmp(mData, "bplist00", kHeaderSize) != 0)
            malformed(QStringLiteral("this binary property list version is not read"));
        const quint64 trailer = mSize - kTrailerSize;
        // Bytes 6 and 7 of the trailer give the width of an offset and of a reference; three
        // 8-byte numbers follow: the object count, the root's number and the start of the offset
        // table.
        mOffsetSize = mData[trailer + 6];
        mRefSize = mData[trailer + 7];
        mObjectCount = readUnsigned(trailer + 8, 8);
        const quint64 top = readUnsigned(trailer + 16, 8);
        mTableOffset = readUnsigned(trailer + 24, 8);
        // Must come before the division below, which a width of 0 would break. More than 8 bytes
        // would not fit the quint64 they are read into.
        if (mOffsetSize < 1 || mOffsetSize > 8 || mRefSize < 1 || mRefSize > 8)
            malformed(QStringLiteral("the trailer gives impossible sizes"));
        if (mTableOffset < kHeaderSize + 1 || mTableOffset >= trailer)
            malformed(QStringLiteral("the offset table lies outside the data"));
        // Dividing the space avoids a product that a huge count could wrap: 10 table bytes at 2
        // per offset allow at most 5 objects. It also ties the memory taken below to the size of
        // the input.
        if (mObjectCount == 0 || mObjectCount > (trailer - mTableOffset) / mOffsetSize)
            malformed(QStringLiteral("the offset table does not hold %1 offsets").arg(mObjectCount));
        if (top >= mObjectCount)
            malformed(QStringLiteral("the root object is not in the offset table"));
        mObjects.resize(size_t(mObjectCount));
        mReading.assign(size_t(mObjectCount), false);
        return readObject(top, 0);
    }

private:
    // The length bytes from pos lie among the objects, before the offset table.
    void need(quint64 pos, quint64 length) const
    {
        // The length is compared with what is left rather than added to pos, as a huge one would
        // wrap round and seem to fit. A length of 0 right at the table passes, which an empty
        // string as last object needs.
        if (pos < kHeaderSize || pos > mTableOffset || length > mTableOffset - pos)
            malformed(QStringLiteral("an object runs past the end of the objects"));
    }

    // The highest byte comes first: 01 2C gives 1 * 256 + 44 = 300. There is no range check here,
    // so callers must have made sure of the bytes and ask for at most 8.
    quint64 readUnsigned(quint64 pos, int bytes) const
    {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | mData[pos + quint64(i)];
        return value;
    }

    quint64 offsetOf(quint64 index) const
    {
        // The index must be below mObjectCount, which readObject checks first; read has made sure
        // that many offsets fit in the table.
        const quint64 offset = readUnsigned(mTableOffset + index * mOffsetSize, mOffsetSize);
        if (offset < kHeaderSize || offset >= mTableOffset)
            malformed(QStringLiteral("object %1 lies outside the objects").arg(index));
        return offset;
    }

    // The count after a marker: its low four bits, or an integer object after it when they are
    // all set. pos moves past what was read.
    quint64 readCount(quint64 &pos, int info) const
    {
        // pos comes in on the marker and leaves on the first byte of the contents. For 5F 10 14
        // the low bits are all set, 10 announces a one-byte integer and 14 gives a count of 20, so
        // pos moves by 3.
        ++pos;
        if (info != 0xF)
            return quint64(info);
        need(pos, 1);
        const int marker = mData[pos];
        const int width = 1 << (marker & 0xF);
        if ((marker & 0xF0) != 0x10 || width > 8)
            malformed(QStringLiteral("a count is not an integer"));
        need(pos + 1, quint64(width));
        const quint64 count = readUnsigned(pos + 1, width);
        pos += 1 + quint64(width);
        if (count > quint64(std::numeric_limits<qint64>::max()))
            malformed(QStringLiteral("a count is negative"));
        return count;
    }

    qint64 readInteger(quint64 pos, int info) const
    {
        if (info > 4)
            malformed(QStringLiteral("an integer is wider than 16 bytes"));
        // The low bits are an exponent: 0 to 4 stand for 1, 2, 4, 8 and 16 bytes.
        const int width = 1 << info;
        need(pos + 1, quint64(width));
        if (width < 8)
            return qint64(readUnsigned(pos + 1, width)); // narrow integers are unsigned
        // Eight bytes are signed: eight times FF reads as -1, while a single FF reads as 255.
        if (width == 8)
            return qint64(readUnsigned(pos + 1, 8));
        // 16 bytes: only what the low 8 bytes hold, sign-extended, is read.
        const quint64 high = readUnsigned(pos + 1, 8);
        const qint64 low = qint64(readUnsigned(pos + 9, 8));
        // The high half must only repeat the sign of the low half. 2^63 has a high half of 0 but a
        // low half that is negative as a qint64, so it is refused.
        if (high != (low < 0 ? ~quint64(0) : 0))
            malformed(QStringLiteral("an integer does not fit 64 bits"));
        return low;
    }

    double readDouble(quint64 pos) const
    {
        // Putting the bits together as a number first makes the result independent of the
        // machine's byte order. Callers have checked the eight bytes.
        const quint64 bits = readUnsigned(pos, 8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::vector<quint64> readReferences(quint64 pos, quint64 count) const
    {
        // Checked by division before the product below is formed, which a huge count could wrap,
        // and before memory is taken for the references.
        if (count > (mTableOffset - qMin(pos, mTableOffset)) / mRefSize)
            malformed(QStringLiteral("a container holds more references than there are bytes"));
        need(pos, count * mRefSize);
        std::vector<quint64> refs{};
        refs.resize(size_t(count));
        for (quint64 i = 0; i < count; ++i)
            refs[size_t(i)] = readUnsigned(pos + i * mRefSize, mRefSize);
        return refs;
    }

    Owned readObject(quint64 index, int depth)
    {
        if (index >= mObjectCount)
            malformed(QStringLiteral("a reference names object %1 of %2").arg(index).arg(mObjectCount));
        // An object already read is answered with one more count on it, so later references do not
        // parse it again.
        if (mObjects[size_t(index)].get())
            return mObjects[size_t(index)].share();
        // The flag is still set only while the object's own contents are being read, so meeting it
        // here means a cycle, such as an array that lists itself.
        if (mReading[size_t(index)])
            malformed(QStringLiteral("object %1 contains itself").arg(index));
        mReading[size_t(index)] = true;
        Owned object = parseObject(offsetOf(index), depth);
        // Not cleared when parsing throws, which does no harm because the exception ends the whole
        // read.
        mReading[size_t(index)] = false;
        // Objects referred to more than once are read once and shared.
        mObjects[size_t(index)] = object.share();
        return object;
    }

    Owned parseObject(quint64 pos, int depth)
    {
        need(pos, 1);
        // The high four bits give the kind, the low four its size or count: 0x33 is a date of 2^3
        // = 8 bytes, 0xA2 an array of two references.
        const int marker = mData[pos];
        const int info = marker & 0xF;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return makeBoolean(marker == 0x09);
            malformed(QStringLiteral("null and fill objects are not read"));
        case 0x1:
            return makeInteger(readInteger(pos, info));
        case 0x2:
            if (info == 2) {
                need(pos + 1, 4);
                const quint32 bits = quint32(readUnsigned(pos + 1, 4));
                float value;
                std::memcpy(&value, &bits, sizeof value);
                // Every float has an exact double, so widening it loses nothing.
                return makeReal(double(value));
            }
            if (info == 3) {
                need(pos + 1, 8);
                return makeReal(readDouble(pos + 1));
            }
            malformed(QStringLiteral("a real number is neither 4 nor 8 bytes"));
        case 0x3:
            if (info != 3)
                malformed(QStringLiteral("a date is not 8 bytes"));
            need(pos + 1, 8);
            // The stored number already counts seconds from the reference moment, as parseDate's
            // result does, so it needs no conversion.
            return Owned(CFSystem::CFDateCreate(kCFAllocatorDefault, readDouble(pos + 1)));
        case 0x4: {
            // readCount moves this method's own copy of pos, so the check and the copy below start
            // at the first content byte.
            const quint64 length = readCount(pos, info);
            need(pos, length);
            return Owned(CFSystem::CFDataCreate(
                kCFAllocatorDefault, QByteArray(reinterpret_cast<const char *>(mData + pos), qsizetype(length))));
        }
        case 0x5: {
            const quint64 length = readCount(pos, info);
            need(pos, length);
            return makeString(QString::fromLatin1(reinterpret_cast<const char *>(mData + pos), qsizetype(length)));
        }
        case 0x6: {
            const quint64 units = readCount(pos, info);
            // Keeps units * 2 from wrapping before need sees it.
            if (units > mTableOffset / 2)
                malformed(QStringLiteral("a string runs past the end of the objects"));
            need(pos, units * 2);
            QString text(qsizetype(units), Qt::Uninitialized);
            // Each unit is stored high byte first, so it is put together singly; copying the block
            // would swap the bytes on a little-endian machine.
            for (quint64 i = 0; i < units; ++i)
                text[qsizetype(i)] = QChar(ushort(readUnsigned(pos + 2 * i, 2)));
            return makeString(text);
        }
        case 0xA:
            // pos still stands on the marker here; readCount steps over it inside the container
            // methods.
            return readArray(pos, info, depth + 1);
        case 0xD:
            return readDictionary(pos, info, depth + 1);
        default:
            malformed(QStringLiteral("objects of kind 0x%1 are not read").arg(marker >> 4, 0, 16));
        }
    }

    Owned readArray(quint64 pos, int info, int depth)
    {
        checkDepth(depth);
        const quint64 count = readCount(pos, info);
        std::vector<Owned> elements;
        // The same number may occur twice in the list; both places then hold the same object.
        for (quint64 ref : readReferences(pos, count))
            elements.push_back(readObject(ref, depth));
        return makeArray(elements);
    }

    Owned readDictionary(quint64 pos, int info, int depth)
    {
        checkDepth(depth);
        const quint64 count = readCount(pos, info);
        // Stops a count so large that doubling it would wrap and pass the check in readReferences.
        if (count > mTableOffset)
            malformed(QStringLiteral("a dictionary holds more references than there are bytes"));
        const std::vector<quint64> refs = readReferences(pos, count * 2);
        std::vector<Owned> keys, values;
        for (quint64 i = 0; i < count; ++i) {
            // All key references come first and then all value references: with three pairs, the
            // key at refs[1] belongs to the value at refs[4].
            keys.push_back(readObject(refs[size_t(i)], depth));
            // The XML reader makes its keys as strings itself, but here a key reference can name
            // an object of any kind.
            if (CFSystem::CFGetTypeID(keys.back().get()) != CFSystem::CFStringGetTypeID())
                malformed(QStringLiteral("a dictionary key is not a string"));
            values.push_back(readObject(refs[size_t(count + i)], depth));
        }
        return makeDictionary(keys, values);
    }

    const uchar *mData;
    quint64 mSize;
    int mOffsetSize = 0;
    int mRefSize = 0;
    quint64 mObjectCount = 0;
    quint64 mTableOffset = 0;
    // Holds one count on each object read so far, given back when the reader goes. read answers
    // with a separate count, so the root outlives the reader.
    std::vector<Owned> mObjects;
    std::vector<bool> mReading;
};

} // namespace

// On success the caller owns one count on the result and must release it, and error is empty. On
// failure the result is 0 and error says why.
CFTypeRef Read(const QByteArray &bytes, QString &error)
{
    error.clear();
    try {
        if (bytes.isEmpty())
            malformed(QStringLiteral("the data is empty"));
        // The test leaves out the version digits on purpose of the check in BinaryReader: a binary
        // list of another version is then refused as such rather than parsed as broken XML.
        Owned root = bytes.startsWith("bplist") ? BinaryReader(bytes).read() : XmlReader(bytes).read();
        return root.release();
    } catch (const Malformed &m) {
        // The prefix follows the same test that chose the reader, so empty input is reported as
        // "XML property list: the data is empty".
        error = (bytes.startsWith("bplist") ? QStringLiteral("Binary property list: ")
                                            : QStringLiteral("XML property list: "))
            + m.reason;
    } catch (const RuntimeException &e) {
        // Exceptions raised by the Core Foundation calls end here, so they become an error text
        // too and do not reach the caller.
        error = QStringLiteral("Property list: ") + e.Message;
    }
    return 0;
}

} // namespace PropertyListReader
