#pragma once

#include "exchange/CSVField.h"
#include "platform/FolderItem.h"

#include <QString>

#include <vector>

// Reads a comma-separated text one line at a time. The whole text is held in memory; the current
// line is a list of fields named by their place ("field1", "field2", ...), whatever the first
// line holds, so a header line is just a first line that the caller skips.
//
// The dialect: fields end at a comma, lines at CR, LF or CR LF outside double quotes; spaces and
// Tabs before a value and right after its opening quote are dropped, those after its first other
// character stay; inside quotes commas and line ends belong to the value and a doubled quote is
// one quote; the last line needs no line end. Malformed text is never an error: it is read by the
// same rules, and an unclosed quote runs to the end of the text.
//
// The file is read as UTF-8 (a byte order mark is dropped); a file that is not valid UTF-8 is read
// as Latin-1, as older spreadsheets write it. A file that cannot be read, or that is larger than
// kMaxFileBytes, leaves the reader at its end from the start, and ReadFailure says why.
class CSVParser {
public:
    static constexpr qint64 kMaxFileBytes = qint64(100) * 1024 * 1024;

    enum class Failure { None, CannotOpen, TooLarge };

    explicit CSVParser(const FolderItem &file);
    // A reader over a text already in memory.
    static CSVParser FromText(const QString &text);

    // Makes the next line current; at the end of the text sets IsEOF and keeps the last line.
    void MoveNext();
    // False while a line is current, also the last one; true from the first read that found no
    // character left. Never false again.
    bool IsEOF() const { return mEOF; }
    // The field at the 1-based index of the current line; OutOfBoundsException outside 1 to
    // FieldCount.
    CSVFieldRef IdxField(int index) const;
    int FieldCount() const { return int(mFields.size()); }

    Failure ReadFailure() const { return mFailure; }

    // The text as it is decoded from the file's bytes: UTF-8 without its byte order mark, or
    // Latin-1 when the bytes are not UTF-8.
    static QString DecodeText(const QByteArray &bytes);

private:
    CSVParser() = default;
    void start(const QString &text);
    void ParseNextLine();
    bool readField(QString &value);

    QString mData;
    qsizetype mLength = 0;
    // 0-based place of the next character to read.
    qsizetype mOffset = 0;
    std::vector<CSVFieldRef> mFields;
    bool mEOF = true;
    Failure mFailure = Failure::None;
};
