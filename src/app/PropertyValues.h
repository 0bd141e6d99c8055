#pragma once

#include "app/StoredPicture.h"

#include <QByteArrayView>
#include <QVariant>

#include <utility>

// The values of one display object, packed in one block: per value a kind byte and eight bytes,
// then the texts as UTF-8. Numbers, texts and stored pictures are held in place; any other value
// (a decoded picture, a date, a Boolean) is held as a QVariant of its own. A value reads back
// as the same QVariant type it was stored with.
class PropertyValues {
public:
    PropertyValues() = default;
    // `count` values, all nothing, with room for `textBytes` of text, for the Init functions.
    PropertyValues(int count, qsizetype textBytes);
    ~PropertyValues();
    PropertyValues(const PropertyValues &other);
    PropertyValues &operator=(const PropertyValues &other);
    PropertyValues(PropertyValues &&other) noexcept : mBlock(std::exchange(other.mBlock, nullptr)) {}
    PropertyValues &operator=(PropertyValues &&other) noexcept;

    int Count() const;
    QVariant Value(int index) const;
    // The framework's type code of the value (Basic::TypeCode), without making the value.
    int TypeCode(int index) const;
    // The picture held compressed at `index`; nothing for any other value.
    StoredPictureRef StoredPictureAt(int index) const;
    // The UTF-8 of the text held at `index`, valid while the value stays; false for any other value.
    bool TextAt(int index, QByteArrayView &utf8) const;
    void Set(int index, const QVariant &value);
    void Append(const QVariant &value);

    // Filling a new block: each index once; the texts together within the room asked for.
    void InitWhole(int index, qint32 value);
    void InitReal(int index, double value);
    void InitText(int index, QByteArrayView utf8);
    void InitPicture(int index, StoredPictureRef picture);

    // The bytes of the block, for measuring.
    qsizetype BlockBytes() const;

private:
    enum Kind : quint8 { Nothing, Whole32, Whole64, Real, Text, Picture, Boxed };
    struct Header {
        qint32 count;
        quint32 textRoom;
        quint32 textUsed;
        quint32 reserved;
    };
    struct TextPlace {
        quint32 offset;
        quint32 size;
    };
    union Slot {
        qint64 whole;
        double real;
        TextPlace text;
        StoredPicture *picture;
        QVariant *boxed;
    };

    Header *header() const { return reinterpret_cast<Header *>(mBlock); }
    Slot *places() const { return reinterpret_cast<Slot *>(mBlock + sizeof(Header)); }
    quint8 *kinds() const { return reinterpret_cast<quint8 *>(places() + header()->count); }
    char *textArea() const { return reinterpret_cast<char *>(kinds() + header()->count); }
    static char *allocate(int count, qsizetype textRoom);
    static void freeBlock(char *block);

    void checkIndex(int index) const;
    // Lets go of what the value at `index` owns and leaves nothing there.
    void release(int index);
    void releaseAll();
    // A new block of `count` values (the old ones first) with room for `extraText` more bytes of
    // text; the texts are packed again, so replaced texts give their room back.
    void regrow(int count, qsizetype extraText);
    void setText(int index, const QByteArray &utf8);

    char *mBlock = nullptr;
};
