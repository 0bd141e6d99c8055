#pragma once

#include "platform/CFString.h"

// A Core Foundation string that can be edited in place. Positions and lengths count UTF-16
// units from 0 and must lie within the string; the layer refuses any that do not.
class CFMutableString : public CFString {
public:
    CFMutableString(CFTypeRef reference, bool retain) : CFString(reference, retain) {}
    CFMutableString();
    explicit CFMutableString(const QString &text);

    void Append(const CFString *s);
    void Capitalize();
    void Delete(CFIndex start, CFIndex length);
    void Insert(CFIndex index, const CFString *s);
    void ToLowercase();
    void ToUppercase();
    // Pads with repetitions of pad from indexIntoPad, or truncates, to length units.
    void Pad(CFIndex length, const CFString *pad, CFIndex indexIntoPad);
    void Trim(const CFString *chars);
    void Trim();
    // Keeps the first length units.
    void Truncate(CFIndex length);
};
