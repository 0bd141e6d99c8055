/*
 * Turns the rows of a record set into display objects. The constructor settles once, for each
 * column, which rule its values follow and which name they belong to. Read then fetches the
 * current row, sorts its values by those rules, collects the names to leave out in a bit mask and
 * packs the rest in the layout kept for that mask. Texts are only views on the fetched row until
 * they are packed, so the record set must not move during a Read.
 */
#include "database/DisplayObjectReader.h"

#include "platform/Basic.h"

#include <QDate>

namespace {

const QString kIdName = QStringLiteral("domainId");

// A text is held as a number only when it is the number's own writing: the domain is written
// back from what is held (UpdateDomain), and "0042", " 7" or "1e3" must come back unchanged.
bool heldAsNumber(QByteArrayView text, double &value)
{
    // "0042" reads as 42 but is written back as "42", so the comparison fails and it stays text.
    // ReadNumber has run by then, so value means nothing when the answer is false.
    return Basic::ReadNumber(text, value) && Basic::Str(value).toUtf8() == text;
}
const QString kPictureNames[] = {QStringLiteral("thumbnail"), QStringLiteral("favicon")};

bool validDay(int year, int month, int day)
{
    // digitsAt reports failure as -1. QDate accepts negative years, so the year is tested here,
    // while a month or day of -1 is refused by isValid.
    return year >= 0 && QDate(year, month, day).isValid();
}

// The number written in count digits from at, or -1 when they run past the end or include anything
// but digits. Signs and blanks fail too, so callers need only compare the result with a range.
int digitsAt(QByteArrayView text, qsizetype at, qsizetype count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A date as the library stores one: "YYYY-MM-DD", optionally followed by a blank or "T" and a time
// "HH:MM" or "HH:MM:SS" (with any fraction of a second), or the compact "YYYYMMDD".
bool readsAsDate(QByteArrayView text)
{
    // Eight characters can only be the compact form: "20240229" splits into 2024, 2 and 29 and
    // passes, "20230229" fails as no such day exists.
    if (text.size() == 8)
        return validDay(digitsAt(text, 0, 4), digitsAt(text, 4, 2), digitsAt(text, 6, 2));
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return false;
    if (!validDay(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2)))
        return false;
    if (text.size() == 10)
        return true;
    // The shortest text with a time has 16 characters, and the length is tested before position 13
    // is read.
    if ((text[10] != ' ' && text[10] != 'T') || text.size() < 16 || text[13] != ':')
        return false;
    const int hours = digitsAt(text, 11, 2), minutes = digitsAt(text, 14, 2);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return false;
    if (text.size() == 16)
        return true;
    // With 17 or 18 characters the two digits are not all there, so digitsAt gives -1 and the text
    // is refused.
    const int seconds = digitsAt(text, 17, 2);
    if (text[16] != ':' || seconds < 0 || seconds > 59)
        return false;
    if (text.size() == 19)
        return true;
    // Only a point with at least one digit may follow the seconds; a zone mark such as "Z" makes
    // the text no date.
    if (text[19] != '.' || text.size() == 20)
        return false;
    for (qsizetype i = 20; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// A column declared with a numeric type (SQLite's integer and real affinities, and the
// framework's Currency), whose values are shown as numbers.
bool declaredNumber(const QString &declared)
{
    // A word anywhere in the type is enough, so "Integer" and "BIGINT" both match "INT", while
    // "varchar" and "string" match nothing.
    const QString type = declared.toUpper();
    for (const char *word : {"INT", "REAL", "FLOA", "DOUB", "CURRENCY", "NUMERIC", "DECIMAL"})
        if (type.contains(QLatin1String(word)))
            return true;
    return false;
}

// Past this many values that may be left out, further ones are held as nothing instead.
constexpr int kOptionalBits = 64;

} // namespace

// Keeps a reference to rows, which must outlive the reader and keep the same columns.
DisplayObjectReader::DisplayObjectReader(const RecordSet &rows) : mRows(rows)
{
    for (int field = 1; field <= rows.FieldCount(); ++field) {
        const QString name = rows.FieldName(field);
        Rule rule = Rule::Typed;
        // The first match wins, so names go before declared types: domainId is declared INTEGER
        // and would otherwise become a double.
        if (Basic::SameText(name, kIdName))
            rule = Rule::Id;
        else if (Basic::SameText(name, kPictureNames[0]) || Basic::SameText(name, kPictureNames[1]))
            rule = Rule::Picture;
        else if (Basic::SameText(rows.FieldDeclaredType(field), QStringLiteral("Date")))
            rule = Rule::DateText;
        else if (declaredNumber(rows.FieldDeclaredType(field)))
            rule = Rule::Number;
        // Names are compared without letter case, and a repeated one shares the entry of the
        // first, so its later column overwrites the value in Read.
        int index = 0;
        while (index < mNames.size() && !Basic::SameText(mNames.at(index), name))
            ++index;
        if (index == mNames.size()) {
            mNames << (rule == Rule::Id ? kIdName : name);
            mOptionalBit.push_back(-1);
            mNameRule.push_back(rule);
        }
        mNameRule[size_t(index)] = rule;
        // Only pictures, dates and numbers can be left out, so only they get a bit. The next bit
        // is the count already given: after 0, 1 and 2 comes 3. Once all 64 are taken a name stays
        // at -1 and keeps its place even when its value is dropped.
        if (rule != Rule::Id && rule != Rule::Typed && mOptionalBit[size_t(index)] < 0) {
            int bits = 0;
            for (int bit : mOptionalBit)
                bits += bit >= 0;
            if (bits < kOptionalBits)
                mOptionalBit[size_t(index)] = bits;
        }
        mColumns.push_back({field, index, rule});
        RecordSet::FieldRead read;
        read.field = field;
        // SQLite stores a compact date such as 20240229 in a Date column as an integer; asking for
        // text lets readsAsDate judge its digits.
        read.asText = rule == Rule::Picture || rule == Rule::DateText;
        mReads.push_back(read);
    }
    mValues.resize(size_t(mNames.size()));
}

// Finds the layout for a set of left-out names or makes it on first use. The reference holds only
// until the next call, which may add to mLayouts and move its elements.
const DisplayObjectReader::Layout &DisplayObjectReader::layout(quint64 absent)
{
    for (const Layout &known : mLayouts)
        if (known.absent == absent)
            return known;
    Layout made{absent, {}, {}};
    QStringList present;
    for (int i = 0; i < mNames.size(); ++i) {
        const int bit = mOptionalBit[size_t(i)];
        const bool left = bit >= 0 && (absent & (quint64(1) << bit));
        // A place is the number of names kept before this one: with the second of three left out,
        // the places are 0, -1 and 1.
        made.places.push_back(left ? -1 : int(present.size()));
        if (!left)
            present << mNames.at(i);
    }
    made.names = PropertyNames::Of(present);
    mLayouts.push_back(std::move(made));
    return mLayouts.back();
}

cDisplayObjectRef DisplayObjectReader::Read()
{
    mRows.ReadFields(mReads);
    for (size_t c = 0; c < mColumns.size(); ++c) {
        const Column &column = mColumns[c];
        const RecordSet::FieldRead &read = mReads[c];
        Value &value = mValues[size_t(column.name)];
        // Clears what the previous row, or an earlier column of the same name, left behind, so a
        // NULL here really replaces it.
        value = Value();
        const bool null = read.storage == RecordSet::Storage::Null;
        switch (column.rule) {
        case Rule::Id:
            value.kind = Value::Whole;
            value.whole = qint32(read.storage == RecordSet::Storage::Real ? qint64(read.real) : read.whole);
            break;
        case Rule::Picture:
            if (!null) {
                value.picture = StoredPicture::FromBase64(read.utf8);
                // Without a picture the kind stays Nothing, and the pass below leaves the name
                // out.
                if (value.picture)
                    value.kind = Value::Picture;
            }
            break;
        case Rule::DateText:
            if (!null) {
                value.kind = readsAsDate(read.utf8) ? Value::Text : Value::Left;
                value.text = read.utf8;
            }
            break;
        case Rule::Number:
        case Rule::Typed:
            if (read.storage == RecordSet::Storage::Whole || read.storage == RecordSet::Storage::Real) {
                value.kind = Value::Real;
                value.real = read.real;
            } else if (!null) {
                value.text = read.utf8;
                // "0042" is a number but not in its own writing, so it stays text under either
                // rule. "n/a" is no number at all: a Number column leaves it out, a Typed one
                // keeps it as text.
                if (heldAsNumber(value.text, value.real))
                    value.kind = Value::Real;
                else if (column.rule == Rule::Number && !Basic::ReadNumber(value.text, value.real))
                    value.kind = Value::Left;
                else
                    value.kind = Value::Text;
            }
            break;
        }
    }
    // A separate pass, because only after the last column is it known which value each name ends
    // up with. It adds up the text bytes to pack and sets the bits of what is left out.
    qsizetype textBytes = 0;
    quint64 absent = 0;
    for (size_t i = 0; i < mValues.size(); ++i) {
        Value &value = mValues[i];
        if (value.kind == Value::Text)
            textBytes += value.text.size();
        // A missing picture is left out even for NULL, whereas a NULL date or number keeps its
        // name and shows as nothing.
        const bool missingPicture = mNameRule[i] == Rule::Picture && value.kind != Value::Picture;
        if (missingPicture || value.kind == Value::Left) {
            if (mOptionalBit[i] >= 0)
                absent |= quint64(1) << mOptionalBit[i];
            // Also needed for names without a bit, and it keeps the packing below from using a
            // place of -1.
            value.kind = Value::Nothing;
        }
    }
    const Layout &shape = layout(absent);
    // Sized from the same kinds that the loop below packs, so the count and the text bytes must
    // stay in step with it.
    PropertyValues values(shape.names->Count(), textBytes);
    for (size_t i = 0; i < mValues.size(); ++i) {
        const int place = shape.places[i];
        Value &value = mValues[i];
        switch (value.kind) {
        case Value::Whole:
            values.InitWhole(place, value.whole);
            break;
        case Value::Real:
            values.InitReal(place, value.real);
            break;
        case Value::Text:
            values.InitText(place, value.text);
            break;
        case Value::Picture:
            values.InitPicture(place, std::move(value.picture));
            break;
        case Value::Nothing:
        case Value::Left: // turned into Nothing above
            break;
        }
    }
    return std::make_shared<cDisplayObject>(shape.names, std::move(values));
}

// Reads before each move, so the row the set stands on at the call is included; a set already at
// its end gives an empty list.
QList<cDisplayObjectRef> DisplayObjectReader::ReadAll(RecordSet &rows)
{
    QList<cDisplayObjectRef> objects;
    DisplayObjectReader reader(rows);
    for (; !rows.AtEnd(); rows.MoveNext())
        objects.append(reader.Read());
    return objects;
}
