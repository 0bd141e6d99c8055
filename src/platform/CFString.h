#pragma once

#include "platform/CFObject.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class CFMutableString;

// A Core Foundation string. Text crosses as UTF-16: lengths and ranges count UTF-16 units from
// 0, while Characters counts characters from 1 as the text functions do.
class CFString : public CFObject, public CFPropertyList {
public:
    enum class TextEncoding { UTF16, UTF8, ASCII };

    CFString(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}
    CFString();
    explicit CFString(const QString &text);
    // other may not be nil (NilObjectException).
    explicit CFString(const CFString *other);
    // The range, in UTF-16 units from 0, must lie inside other.
    CFString(const CFString *other, CFIndex start, CFIndex length);

    CFIndex Length() const;
    QString Value() const;
    // The text as bytes of the encoding; no encoding gives the raw UTF-16 units.
    QByteArray Value(std::optional<TextEncoding> encoding) const;
    QString QuorString() const { return Value(); }
    QByteArray QuorString(std::optional<TextEncoding> encoding) const { return Value(encoding); }
    // Characters outside ASCII come out as "?".
    QString ASCIIString() const;
    QString UTF8String() const;
    QString Characters(int start, int length) const;

    operator QString() const { return Value(); }
    // Replaces the held string with a new one of this text.
    CFString &operator=(const QString &text);

    // -1, 0 or 1 in lexicographic order; a nil other string compares as -1.
    int Operator_Compare(const QString &s) const;
    int Operator_Compare(const CFString *other) const;
    // Core Foundation's comparison with its flags.
    int Compare(const CFString *other, CFOptionFlags flags) const;

    std::shared_ptr<CFString> Copy() const;
    // Nil when no copy can be made.
    std::shared_ptr<CFMutableString> GetMutableCopy() const;

protected:
    struct NoString {};
    explicit CFString(NoString) {}
    // Makes the string of this text into this wrapper; raises under the given class name.
    void CreateFromText(const QString &text, const QString &className);
};

QString operator+(const CFString &string, const QString &s);
QString operator+(const QString &s, const CFString &string);
