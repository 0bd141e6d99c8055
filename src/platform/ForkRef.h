#pragma once

#include <QByteArray>

#include <optional>

// One open fork of a file, closed when the object goes. Operations keep their result code in
// LastError: 0 success, 2 a required block missing, 3 an inner failure, otherwise the File
// Manager's code.
class ForkRef {
public:
    // Adopts an open fork; 0 holds none.
    explicit ForkRef(int forkRefNum);
    ~ForkRef();
    ForkRef(const ForkRef &) = delete;
    ForkRef &operator=(const ForkRef &) = delete;

    int GetRefNum() const { return pForkRefNum; }
    // Eight bytes: the fork's size as a 64-bit integer in the machine's byte order; none on failure.
    std::optional<QByteArray> GetSize();
    int LastError() const { return pLastError; }
    // Reads from the position into the buffer, as much as fits and is there: the number of
    // bytes read, 0 at or past the end, -1 on failure.
    qint32 ReadData(qint32 position, QByteArray *buffer);
    // Writes the whole buffer at the fork's mark: the result code.
    int WriteData(const QByteArray *buffer);

private:
    int pForkRefNum = 0;
    int pLastError = 0;
};
