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
// character stay; inside quotes commas and line ends belong to the value and a doubled quote is
// one quote; the last line needs no line end. Malformed text is never an error: it is read by the
// same rules, and an unclosed quote runs to the end of the text.
//
// The file is read as UTF-8 (a byte order mark is dropped); a file that is not valid UTF-8 is read
// as Latin-1, as older spreadsheets write it. A file that cannot be read, or that is larger than
// kMaxFileBytes, leaves the reader at its end from the start, and ReadFailure says why. The file
// is read a piece at a time, once to learn its encoding and again for its lines, so that a large
// file never sits in memory whole.
class CSVParser {
public:
    static constexpr qint64 kMaxFileBytes = qint64(100) * 1024 * 1024;
    // The file is read in pieces of this size.
    static constexpr qint64 kPieceBytes = 64 * 1024;

    enum class Failure { None, CannotOpen, TooLarge };

    explicit CSVParser(const FolderItem &file);
    // A reader over a text already in memory.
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
    CSVFieldRef IdxField(int index) const;
    int FieldCount() const { return mFieldCount; }

    Failure ReadFailure() const { return mFailure; }

    // The text as it is decoded from the file's bytes: UTF-8 without its byte order mark, or
    // Latin-1 when the bytes are not UTF-8.
    static QString DecodeText(const QByteArray &bytes);

private:
    CSVParser();
    bool checkFile();
    void start();
    void ParseNextLine();
    bool readField();
    bool atEnd();
    QString decoded(const QByteArray &bytes) const;
    CSVField &reusableField(int place);

    // The part of the file not parsed yet; null when the whole text is in mBuffer.
    std::unique_ptr<QFile> mFile;
    qint64 mUnread = 0;
    // The piece of the file being parsed, or the whole text; mOffset is its next byte to parse.
    QByteArray mBuffer;
    qsizetype mOffset = 0;
    bool mLatin1 = false;
    // The bytes of the field being read, its quotes undone.
    QByteArray mRaw;
    // The fields of the current line first, then those of longer earlier lines, kept so that a
    // field no caller holds is filled again instead of made anew for every value of the file.
    std::vector<CSVFieldRef> mFields;
    int mFieldCount = 0;
    bool mEOF = true;
    Failure mFailure = Failure::None;
};
