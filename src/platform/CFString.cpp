/*
 * Carries text between QString and Core Foundation strings as UTF-16. Creation from text runs
 * through CreateFromText, and reading runs through Value(), on which the encodings, comparisons
 * with text and concatenation are built. The reference-based Compare and the copy methods work on
 * the Core Foundation objects directly.
 */
#include "platform/CFString.h"

#include "platform/Basic.h"
#include "platform/CFException.h"
#include "platform/CFMutableString.h"

#include <cstring>

namespace {
const QString kClass = QStringLiteral("CFString");

const CFString &required(const CFString *s, const char *place)
{
    if (!s)
        throw NilObjectException(QStringLiteral("CFString.%1: nil string").arg(QLatin1String(place)));
    return *s;
}

// QString's comparison promises just a negative, zero or positive result, so it is reduced to the
// -1, 0 or 1 that callers test for.
int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }
} // namespace

CFString::CFString() { CreateFromText(QString(), kClass); }

CFString::CFString(const QString &text) { CreateFromText(text, kClass); }

CFString::CFString(const CFString *other)
{
    AdoptReference(CFSystem::CFStringCreateCopy(kCFAllocatorDefault, required(other, "Constructor").GetReference()));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFString::CFString(const CFString *other, CFIndex start, CFIndex length)
{
    AdoptReference(CFSystem::CFStringCreateWithSubstring(
        kCFAllocatorDefault, required(other, "Constructor").GetReference(), CFRange{start, length}));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

void CFString::CreateFromText(const QString &text, const QString &className)
{
    // QString already holds UTF-16 in the machine's byte order; a character outside the Basic
    // Multilingual Plane takes two units.
    const QByteArray units(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // The block is measured in bytes but the count passed is in UTF-16 units: "ab" is a block of 4
    // bytes with a count of 2. The wrapper must hold no reference here, since adopting does not
    // release one.
    AdoptReference(CFSystem::CFStringCreateWithCharacters(kCFAllocatorDefault, units,
                                                          CFSystem::ToCFIndex(text.size(), "CFString.Constructor")));
    AssertValidObject(QStringLiteral("Constructor"), className);
}

CFIndex CFString::Length() const
{
    AssertValidObject(QStringLiteral("Length"), kClass);
    return CFSystem::CFStringGetLength(pCFObjectRef);
}

QString CFString::Value() const
{
    const CFIndex n = Length();
    if (n == 0)
        return {};
    // One extra unit leaves room for the two-byte terminator, without which the layer returns
    // false. Three units need 6 + 2 = 8 bytes.
    QByteArray block((qsizetype(n) + 1) * 2, '\0');
    if (!CFSystem::CFStringGetCString(pCFObjectRef, block, CFSystem::ToCFIndex(block.size(), "CFString.Value"),
                                      kCFStringEncodingUnicode))
        return {};
    // The length comes from n and not from a search for the terminator, so a zero unit inside the
    // text does not cut it short.
    return QString(reinterpret_cast<const QChar *>(block.constData()), n);
}

QByteArray CFString::Value(std::optional<TextEncoding> encoding) const
{
    const QString text = Value();
    switch (encoding.value_or(TextEncoding::UTF16)) {
    case TextEncoding::UTF8:
        return text.toUtf8();
    case TextEncoding::ASCII:
        // ASCIIString has already replaced what ASCII cannot hold, so the Latin-1 conversion loses
        // nothing further.
        return ASCIIString().toLatin1();
    case TextEncoding::UTF16:
        break;
    }
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QString CFString::ASCIIString() const
{
    QString result;
    // Working in code points gives one "?" for a character stored as two units; going through the
    // UTF-16 units would give two.
    const QList<uint> codePoints = Value().toUcs4();
    for (uint c : codePoints)
        result += c <= 0x7F ? QChar(char16_t(c)) : QChar('?');
    return result;
}

QString CFString::UTF8String() const { return QString::fromUtf8(Value().toUtf8()); }

QString CFString::Characters(int start, int length) const { return Basic::Mid(Value(), start, length); }

CFString &CFString::operator=(const QString &text)
{
    // The old string goes before the new one is made. If creation then throws, the wrapper holds
    // no reference and its methods raise.
    ReleaseReference();
    CreateFromText(text, kClass);
    return *this;
}

int CFString::Operator_Compare(const QString &s) const { return sign(Value().compare(s, Qt::CaseSensitive)); }

int CFString::Operator_Compare(const CFString *other) const
{
    if (!other)
        return -1;
    return Operator_Compare(other->Value());
}

int CFString::Compare(const CFString *other, CFOptionFlags flags) const
{
    AssertValidObject(QStringLiteral("Compare"), kClass);
    // A nil pointer is refused first, then a wrapper without a reference, so other can be used
    // directly below.
    required(other, "Compare").AssertValidObject(QStringLiteral("Compare"), kClass);
    return CFSystem::CFStringCompare(pCFObjectRef, other->GetReference(), flags);
}

std::shared_ptr<CFString> CFString::Copy() const
{
    AssertValidObject(QStringLiteral("Copy"), kClass);
    // The copy arrives with a count that belongs to the caller, so it is adopted with retain
    // false. A copy of 0 raises in the CFObject constructor.
    return std::make_shared<CFString>(CFSystem::CFStringCreateCopy(kCFAllocatorDefault, pCFObjectRef), false);
}

std::shared_ptr<CFMutableString> CFString::GetMutableCopy() const
{
    AssertValidObject(QStringLiteral("GetMutableCopy"), kClass);
    const CFTypeRef copy = CFSystem::CFStringCreateMutableCopy(kCFAllocatorDefault, 0, pCFObjectRef);
    // Tested here because handing 0 to the wrapper's constructor would raise instead of giving
    // nil.
    if (copy == 0)
        return nullptr;
    return std::make_shared<CFMutableString>(copy, false);
}

QString operator+(const CFString &string, const QString &s) { return string.Value() + s; }
QString operator+(const QString &s, const CFString &string) { return s + string.Value(); }
