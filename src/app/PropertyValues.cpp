/*
 * Keeps a row of mixed values in one heap block: a header, an eight-byte slot per value, a kind
 * byte per value, then the text bytes. The kind byte says which member of the slot union is in
 * use, so it is read before the slot. Set changes one value and Append adds one; both go through
 * regrow() when the block has to become larger, while the Init functions fill a block made at its
 * final size. Stored pictures are counted references and boxed values are owned pointers, and
 * release() gives up both.
 */
#include "app/PropertyValues.h"

#include "platform/Basic.h"
#include "platform/RuntimeException.h"

#include <cstring>
#include <limits>
#include <new>

// Three values with 10 bytes of text take 16 for the header, 3 * 9 for slots and kinds, and 10, so
// 53 bytes. The slots come before the kind bytes, which keeps them eight-byte aligned for any
// count.
char *PropertyValues::allocate(int count, qsizetype textRoom)
{
    // Text offsets and sizes are stored in 32 bits, so a larger room could not be addressed.
    if (textRoom < 0 || quint64(textRoom) > std::numeric_limits<quint32>::max())
        throw OutOfBoundsException(QStringLiteral("The texts of one display item are too long"));
    const size_t bytes = sizeof(Header) + size_t(count) * (sizeof(Slot) + 1) + size_t(textRoom);
    char *block = static_cast<char *>(::operator new(bytes));
    auto *head = reinterpret_cast<Header *>(block);
    *head = {count, quint32(textRoom), 0, 0};
    // Kind 0 is Nothing, so zeroing makes each value empty and release() finds nothing to give up.
    // The text area stays unwritten; textUsed marks how far it is filled.
    std::memset(block + sizeof(Header), 0, size_t(count) * (sizeof(Slot) + 1));
    return block;
}

void PropertyValues::freeBlock(char *block)
{
    ::operator delete(block);
}

PropertyValues::PropertyValues(int count, qsizetype textBytes)
{
    if (count > 0 || textBytes > 0)
        mBlock = allocate(count, textBytes);
}

PropertyValues::~PropertyValues()
{
    // This must come before the block is freed, because the kinds and pointers it reads lie in the
    // block.
    releaseAll();
    freeBlock(mBlock);
}

PropertyValues::PropertyValues(const PropertyValues &other)
{
    if (!other.mBlock)
        return;
    const int count = other.Count();
    qsizetype text = 0;
    // Only texts still in use are counted, so the copy is packed without the gaps that replaced
    // texts left.
    for (int i = 0; i < count; ++i)
        if (other.kinds()[i] == Text)
            text += other.places()[i].text.size;
    mBlock = allocate(count, text);
    for (int i = 0; i < count; ++i) {
        const Slot &from = other.places()[i];
        Slot &to = places()[i];
        switch (other.kinds()[i]) {
        case Text:
            to.text = {header()->textUsed, from.text.size};
            std::memcpy(textArea() + to.text.offset, other.textArea() + from.text.offset, from.text.size);
            header()->textUsed += from.text.size;
            break;
        case Picture:
            to.picture = from.picture;
            // Both blocks now point to one stored picture, so each needs its own count. A boxed
            // value has no count and is duplicated instead.
            to.picture->ref.ref();
            break;
        case Boxed:
            to.boxed = new QVariant(*from.boxed);
            break;
        default:
            to = from;
        }
        kinds()[i] = other.kinds()[i];
    }
}

PropertyValues &PropertyValues::operator=(const PropertyValues &other)
{
    if (this != &other) {
        // The copy is complete before this object changes, so a failed allocation leaves the old
        // values in place.
        PropertyValues copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PropertyValues &PropertyValues::operator=(PropertyValues &&other) noexcept
{
    // Without this test, a move onto itself would free the block and then keep its address.
    if (this != &other) {
        releaseAll();
        freeBlock(mBlock);
        mBlock = std::exchange(other.mBlock, nullptr);
    }
    return *this;
}

int PropertyValues::Count() const
{
    return mBlock ? header()->count : 0;
}

void PropertyValues::checkIndex(int index) const
{
    // With no block Count() is 0, so each index is refused before a slot is reached.
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Display item value %1 out of range").arg(index));
}

QVariant PropertyValues::Value(int index) const
{
    checkIndex(index);
    const Slot &slot = places()[index];
    switch (kinds()[index]) {
    case Whole32:
        return QVariant(qint32(slot.whole));
    case Whole64:
        return QVariant(qint64(slot.whole));
    case Real:
        return QVariant(slot.real);
    case Text:
        return QVariant(QString::fromUtf8(textArea() + slot.text.offset, qsizetype(slot.text.size)));
    case Picture:
        return QVariant(slot.picture->Picture());
    case Boxed:
        return *slot.boxed;
    default:
        return {};
    }
}

int PropertyValues::TypeCode(int index) const
{
    checkIndex(index);
    switch (kinds()[index]) {
    case Whole32:
        return Basic::TypeInteger;
    case Whole64:
        return Basic::TypeInt64;
    case Real:
        return Basic::TypeDouble;
    case Text:
        return Basic::TypeString;
    case Picture:
        return Basic::TypeObject;
    case Boxed:
        return Basic::VarType(*places()[index].boxed);
    default:
        return Basic::TypeNil;
    }
}

bool PropertyValues::TextAt(int index, QByteArrayView &utf8) const
{
    checkIndex(index);
    if (kinds()[index] != Text)
        return false;
    const TextPlace &place = places()[index].text;
    // The view points into the block itself. regrow() moves the texts to another block, even when
    // a different index caused it, so take the view afresh after Set or Append.
    utf8 = QByteArrayView(textArea() + place.offset, qsizetype(place.size));
    return true;
}

StoredPictureRef PropertyValues::StoredPictureAt(int index) const
{
    checkIndex(index);
    return kinds()[index] == Picture ? StoredPictureRef(places()[index].picture) : StoredPictureRef();
}

void PropertyValues::release(int index)
{
    Slot &slot = places()[index];
    // deref() returns false when the last reference goes, and only then is the picture deleted.
    if (kinds()[index] == Picture && !slot.picture->ref.deref())
        delete slot.picture;
    else if (kinds()[index] == Boxed)
        delete slot.boxed;
    // The bytes of a released text stay in the text area, unused, until the next regrow() packs
    // it.
    kinds()[index] = Nothing;
    slot.whole = 0;
}

void PropertyValues::releaseAll()
{
    for (int i = 0; i < Count(); ++i)
        release(i);
}

void PropertyValues::Set(int index, const QVariant &value)
{
    checkIndex(index);
    if (!value.isValid()) {
        release(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
        release(index);
        places()[index].whole = value.toInt();
        kinds()[index] = Whole32;
        return;
    case QMetaType::LongLong:
        release(index);
        places()[index].whole = value.toLongLong();
        kinds()[index] = Whole64;
        return;
    case QMetaType::Double:
        release(index);
        places()[index].real = value.toDouble();
        kinds()[index] = Real;
        return;
    case QMetaType::QString:
        setText(index, value.toString().toUtf8());
        return;
    default:
        // The kind stays Nothing until the new QVariant exists, so a failed allocation leaves an
        // empty value and no stale pointer.
        release(index);
        places()[index].boxed = new QVariant(value);
        kinds()[index] = Boxed;
    }
}

void PropertyValues::setText(int index, const QByteArray &utf8)
{
    const quint32 size = quint32(utf8.size());
    // A shorter text takes the place of the one it replaces.
    if (kinds()[index] == Text && size <= places()[index].text.size) {
        std::memcpy(textArea() + places()[index].text.offset, utf8.constData(), size);
        places()[index].text.size = size;
        return;
    }
    release(index);
    // The check follows release(), so regrow() does not carry the replaced text along. The header
    // is read again below because regrow() replaces the block.
    if (header()->textRoom - header()->textUsed < size)
        regrow(Count(), utf8.size());
    const quint32 offset = header()->textUsed;
    std::memcpy(textArea() + offset, utf8.constData(), size);
    header()->textUsed += size;
    places()[index].text = {offset, size};
    kinds()[index] = Text;
}

void PropertyValues::Append(const QVariant &value)
{
    const int count = Count();
    // Measured beforehand so that one regrow() makes room for both the slot and its text, and
    // Set() needs no second one.
    const qsizetype text = value.typeId() == QMetaType::QString ? value.toString().toUtf8().size() : 0;
    regrow(count + 1, text);
    Set(count, value);
}

void PropertyValues::regrow(int count, qsizetype extraText)
{
    const int oldCount = Count();
    qsizetype text = extraText;
    for (int i = 0; i < oldCount; ++i)
        if (kinds()[i] == Text)
            text += places()[i].text.size;
    char *block = allocate(count, text);
    PropertyValues grown;
    grown.mBlock = block;
    // What the old values own moves over with them.
    for (int i = 0; i < oldCount; ++i) {
        Slot slot = places()[i];
        if (kinds()[i] == Text) {
            std::memcpy(grown.textArea() + grown.header()->textUsed, textArea() + slot.text.offset, slot.text.size);
            // Texts of 3 and 2 bytes land at offsets 0 and 3 whatever gaps lay between them. With
            // an extraText of 4 the room is 9, of which 5 is used afterwards.
            slot.text.offset = grown.header()->textUsed;
            grown.header()->textUsed += slot.text.size;
        }
        grown.places()[i] = slot;
        grown.kinds()[i] = kinds()[i];
    }
    // The old block is freed without releaseAll(), since its pictures and boxed values now belong
    // to the new one. Emptying `grown` keeps its destructor from freeing the block just taken
    // over.
    freeBlock(std::exchange(mBlock, std::exchange(grown.mBlock, nullptr)));
}

// Like the other Init functions, this neither checks the index nor releases what the slot held, so
// the index must lie below the count and still be empty.
void PropertyValues::InitWhole(int index, qint32 value)
{
    places()[index].whole = value;
    kinds()[index] = Whole32;
}

void PropertyValues::InitReal(int index, double value)
{
    places()[index].real = value;
    kinds()[index] = Real;
}

void PropertyValues::InitText(int index, QByteArrayView utf8)
{
    // textUsed does not exceed textRoom, so the unsigned subtraction cannot wrap.
    if (quint64(utf8.size()) > header()->textRoom - header()->textUsed)
        throw OutOfBoundsException(QStringLiteral("Display item text beyond the room asked for"));
    const quint32 offset = header()->textUsed;
    std::memcpy(textArea() + offset, utf8.data(), size_t(utf8.size()));
    header()->textUsed += quint32(utf8.size());
    places()[index].text = {offset, quint32(utf8.size())};
    kinds()[index] = Text;
}

void PropertyValues::InitPicture(int index, StoredPictureRef picture)
{
    // A null reference leaves the slot as Nothing, so a Picture slot holds a pointer that can be
    // followed.
    if (!picture)
        return;
    places()[index].picture = picture.take();
    kinds()[index] = Picture;
}

// Stored pictures and boxed values are allocations of their own and are not counted here.
qsizetype PropertyValues::BlockBytes() const
{
    return mBlock ? qsizetype(sizeof(Header) + size_t(Count()) * (sizeof(Slot) + 1) + header()->textRoom) : 0;
}
