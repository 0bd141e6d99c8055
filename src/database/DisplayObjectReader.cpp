#include "database/DisplayObjectReader.h"

#include "platform/Basic.h"

namespace {

const QString kIdName = QStringLiteral("domainId");

// A text is held as a number only when it is the number's own writing: the domain is written
// back from what is held (UpdateDomain), and "0042", " 7" or "1e3" must come back unchanged.
bool heldAsNumber(QByteArrayView text, double &value)
{
    return Basic::ReadNumber(text, value) && Basic::Str(value).toUtf8() == text;
}
const QString kPictureNames[] = {QStringLiteral("thumbnail"), QStringLiteral("favicon")};

} // namespace

DisplayObjectReader::DisplayObjectReader(const RecordSet &rows) : mRows(rows)
{
    for (int field = 1; field <= rows.FieldCount(); ++field) {
        const QString name = rows.FieldName(field);
        Rule rule = Rule::Typed;
        if (Basic::SameText(name, kIdName))
            rule = Rule::Id;
        else if (Basic::SameText(name, kPictureNames[0]) || Basic::SameText(name, kPictureNames[1]))
            rule = Rule::Picture;
        else if (Basic::SameText(rows.FieldDeclaredType(field), QStringLiteral("Date")))
            rule = Rule::DateText;
        int index = 0;
        while (index < mNames.size() && !Basic::SameText(mNames.at(index), name))
            ++index;
        if (index == mNames.size()) {
            mNames << (rule == Rule::Id ? kIdName : name);
            mPictureBit.push_back(-1);
        }
        if (rule == Rule::Picture && mPictureBit[size_t(index)] < 0) {
            int bits = 0;
            for (int bit : mPictureBit)
                bits += bit >= 0;
            mPictureBit[size_t(index)] = bits;
        }
        mColumns.push_back({field, index, rule});
        RecordSet::FieldRead read;
        read.field = field;
        read.asText = rule == Rule::Picture || rule == Rule::DateText;
        mReads.push_back(read);
    }
    mValues.resize(size_t(mNames.size()));
}

const DisplayObjectReader::Layout &DisplayObjectReader::layout(quint32 absent)
{
    for (const Layout &known : mLayouts)
        if (known.absent == absent)
            return known;
    Layout made{absent, {}, {}};
    QStringList present;
    for (int i = 0; i < mNames.size(); ++i) {
        const int bit = mPictureBit[size_t(i)];
        const bool left = bit >= 0 && (absent & (1u << bit));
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
                if (value.picture)
                    value.kind = Value::Picture;
            }
            break;
        case Rule::DateText:
            if (!null) {
                value.kind = Value::Text;
                value.text = read.utf8;
            }
            break;
        case Rule::Typed:
            if (read.storage == RecordSet::Storage::Whole || read.storage == RecordSet::Storage::Real) {
                value.kind = Value::Real;
                value.real = read.real;
            } else if (!null) {
                value.text = read.utf8;
                value.kind = heldAsNumber(value.text, value.real) ? Value::Real : Value::Text;
            }
            break;
        }
    }
    qsizetype textBytes = 0;
    quint32 absent = 0;
    for (size_t i = 0; i < mValues.size(); ++i) {
        if (mValues[i].kind == Value::Text)
            textBytes += mValues[i].text.size();
        else if (mPictureBit[i] >= 0 && mValues[i].kind != Value::Picture)
            absent |= 1u << mPictureBit[i];
    }
    const Layout &shape = layout(absent);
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
            break;
        }
    }
    return std::make_shared<cDisplayObject>(shape.names, std::move(values));
}

QList<cDisplayObjectRef> DisplayObjectReader::ReadAll(RecordSet &rows)
{
    QList<cDisplayObjectRef> objects;
    DisplayObjectReader reader(rows);
    for (; !rows.AtEnd(); rows.MoveNext())
        objects.append(reader.Read());
    return objects;
}
