#pragma once

#include "exchange/CSVField.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QFile;

// Reads a comma-separated text one line at a time. The current line is a list of fields named by
// their place ("field1", "field2", ...), whatever the first line holds, so a header line is just
// a first line that the caller skips.
//
// The dialect: fields end at a comma, lines at CR, LF or CR LF outside double quotes; spaces and
// Tabs before a value and right after its opening quote are dropped, those after its first other
// character stay, and so do those between a closing quote and the comma or line end that follows
// it; inside quotes commas and line ends belong to the value and a doubled quote is one quote;
// the last line needs no line end. Malformed text is never an error: it is read by the same
// rules, and an unclosed quote runs to the end of the text.
//
// The file is read as UTF-16 when it starts with a UTF-16 byte order mark (either byte order),
// otherwise as UTF-8 (a byte order mark is dropped); a file that is not valid UTF-8 is read as
// Latin-1, as older spreadsheets write it. A file that cannot be read, is larger than
// kMaxFileBytes or is not text (it holds a NUL, or more than one character in ten is a control
// character or cannot be decoded) leaves the reader at its end from the start, and ReadFailure
// says why. The file is read a piece at a time, once to learn its encoding and again for its
// lines, so that a large file never sits in memory whole. A line of more than kMaxFields fields
// ends the reading there: the reader is at its end, ReadFailure says so and LineNumber is that
// line's.
class CSVParser {
public:
    static constexpr qint64 kMaxFileBytes = qint64(100) * 1024 * 1024;
    // The file is read in pieces of this size.
    static constexpr qint64 kPieceBytes = 64 * 1024;
    // Far more than any table of domains has columns, and few enough that a line's fields never
    // take much memory, whatever the line holds.
    static constexpr int kMaxFields = 10000;

    enum class Failure { None, CannotOpen, TooLarge, NotText, TooManyFields };

    // `pieceBytes` is the size of the pieces the file is read in.
    explicit CSVParser(const FolderItem &file, qint64 pieceBytes = kPieceBytes);
    // A reader over a text already in memory; a U+FEFF at its start is a character of it.
    static CSVParser FromText(const QString &text);
    CSVParser(CSVParser &&) noexcept;
    CSVParser &operator=(CSVParser &&) noexcept;
    ~CSVParser();

    // Makes the next line current; at the end of the text sets IsEOF and keeps the last line.
    void MoveNext();
    // False while a line is current, also the last one; true from the first read that found no
    // character left. Never false again.
    bool IsEOF() const { return mEOF; }
    // The field at the 1-based index of the current line; OutOfBoundsException outside 1 to
    // FieldCount.
    CSVField IdxField(int index) const;
    // The value of that field alone, without making the field.
    const QString &FieldValue(int index) const;
    int FieldCount() const { return mFieldCount; }
    // The 1-based number of the current line among the lines read (a line end inside quotes
    // starts no new line); 0 before the first.
    int LineNumber() const { return mLineNumber; }

    Failure ReadFailure() const { return mFailure; }

    // The bytes of the file that the lines read so far took (for UTF-16, near enough), and its
    // size; both 0 for a text in memory.
    qint64 BytesRead() const;
    qint64 TotalBytes() const { return mTotal; }

    // The text as it is decoded from the file's bytes: UTF-16 after a UTF-16 byte order mark,
    // UTF-8 without its byte order mark, or Latin-1 when the bytes are neither.
    static QString DecodeText(const QByteArray &bytes);

private:
    enum class Encoding { UTF8, Latin1, UTF16LE, UTF16BE };

    CSVParser();
    bool checkFile();
    bool startFile();
    void start();
    void ParseNextLine();
    bool readField();
    bool endAfterClosingQuote();
    bool atEnd();
    void refuse(Failure failure);
    void checkIndex(int index) const;
    bool utf16() const { return mEncoding == Encoding::UTF16LE || mEncoding == Encoding::UTF16BE; }

    // The part of the file not parsed yet; null when the whole text is in mBuffer.
    std::unique_ptr<QFile> mFile;
    qint64 mPieceBytes = kPieceBytes;
    qint64 mTotal = 0;
    qint64 mUnread = 0;
    // UTF-16 is turned into UTF-8 a piece at a time; what a piece cut off waits here.
    QByteArray mUTF16Carry;
    // The piece of the file being parsed, or the whole text; mOffset is its next byte to parse.
    QByteArray mBuffer;
    qsizetype mOffset = 0;
    // The bytes of the file that mBuffer was made from.
    qsizetype mBufferFileBytes = 0;
    Encoding mEncoding = Encoding::UTF8;
    // The bytes of the field being read, its quotes undone, and blanks after a closing quote
    // that may yet belong to the value.
    QByteArray mRaw;
    QByteArray mBlanks;
    // The values of the current line first, then those of longer earlier lines, kept so that
    // their room is used again instead of made anew for every value of the file.
    std::vector<QString> mValues;
    int mFieldCount = 0;
    int mLineNumber = 0;
    bool mEOF = true;
    Failure mFailure = Failure::None;
};
