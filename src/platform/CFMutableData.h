#pragma once

#include "platform/CFData.h"

// A Core Foundation data object changed in place. Made from bytes or text it is mutable too.
class CFMutableData : public CFData {
public:
    CFMutableData(CFTypeRef reference, bool retain) : CFData(reference, retain) {}
    CFMutableData();
    CFMutableData(const QByteArray *bytes, CFIndex length);
    explicit CFMutableData(const QByteArray &text);
    // Replaces the held data with a mutable one of the text's bytes.
    using CFData::operator=;

    // A nil block raises NilObjectException.
    void Append(const QByteArray *bytes);
    void Append(const QByteArray *bytes, CFIndex length);
    void Delete(CFIndex start, CFIndex length);
    // Bytes past length are dropped; added bytes are zero.
    void SetLength(CFIndex length);
    void IncreaseLength(CFIndex extra);
    // The range becomes all the block's bytes; a nil block deletes the range.
    void ReplaceBytes(CFIndex start, CFIndex length, const QByteArray *bytes);

protected:
    void CreateWithBytes(const QByteArray &bytes) override;
};
