#pragma once

#include <QByteArray>

#include <memory>

class FSRef;

// Owns one alias record held in a Memory Manager handle: made for an item, resolved back into
// a file-system reference after the item was renamed or moved, and stored and restored as bytes.
// LastError keeps the result of the last making or resolving: 0 success, 2 a required object
// missing, 3 an inner failure, otherwise the Alias Manager's code (-50 for bytes that are no
// record of this program, -43 for an item that cannot be found).
class AliasData {
public:
    // Adopts the handle; 0 holds none.
    explicit AliasData(quint32 handle);
    // A record of target, relative to relativeTo when given (nil: a minimal record). A nil target,
    // or one no record can be made of, raises NilObjectException.
    AliasData(const FSRef *target, const FSRef *relativeTo);
    // A record from stored bytes, taken as they are.
    explicit AliasData(const QByteArray &bytes);
    ~AliasData();
    AliasData(const AliasData &) = delete;
    AliasData &operator=(const AliasData &) = delete;

    // Still owned by this object.
    quint32 Handle() const { return pAliasHandle; }
    int LastError() const { return pLastError; }
    // The item, or nil; wasChanged tells, on success only, whether the record was brought up to date.
    std::shared_ptr<FSRef> Resolve(bool &wasChanged);
    // The same, with relative paths taken from the folder of start (which may not be nil).
    std::shared_ptr<FSRef> Resolve(const FSRef *start, bool &wasChanged);
    // The record's bytes; empty when no record is held.
    QByteArray GetData() const;

private:
    std::shared_ptr<FSRef> ResolveFrom(const FSRef *start, bool &wasChanged);

    quint32 pAliasHandle = 0;
    int pLastError = 0;
};
