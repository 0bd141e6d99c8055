#include "exchange/CSVParser.h"

#include "platform/RuntimeException.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kTab = '\t';
constexpr char kSpace = ' ';
const QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
const QByteArrayView kUTF16LEMark("\xFF\xFE");
const QByteArrayView kUTF16BEMark("\xFE\xFF");
// A text with more than one character in this many that is a control character or cannot be
// decoded is no CSV file.
constexpr qint64 kUnreadableShare = 10;
// The characters that end fields and lines are ASCII in both 8-bit encodings, so lines are found
// in the file's bytes and only the values are decoded; UTF-16 is turned into UTF-8 first.

bool isLineEnd(char c)
{
    return c == kCR || c == kLF;
}

bool isBlank(char c)
{
    return c == kSpace || c == kTab;
}

// The characters that can end a field or a line.
bool isSpecial(char c)
{
    return c == kQuote || c == kComma || isLineEnd(c);
}

// Each value is decoded on its own, so a byte order mark inside the text is kept as a character.
QStringDecoder decoder(bool latin1)
{
    return QStringDecoder(latin1 ? QStringDecoder::Latin1 : QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith(kByteOrderMark) ? bytes.sliced(kByteOrderMark.size()) : bytes;
}

// The length of `bytes` without a UTF-8 sequence cut off at their end, which the next piece of
// the file completes.
qsizetype wholeSequences(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype i = size - 1; i >= 0 && i >= size - 4; --i) {
        const uchar byte = uchar(bytes[i]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return size - i < length ? i : size;
    }
    return size;
}

// The UTF-16 text of `carry` followed by `bytes`. What the next piece completes (an odd byte, a
// first half of a surrogate pair) stays in `carry`, unless this is the `last` piece, where an
// odd byte reads as the replacement character.
QString decodeUTF16(QByteArray &carry, QByteArrayView bytes, bool bigEndian, bool last)
{
    carry.append(bytes);
    const qsizetype units = carry.size() / 2;
    QString text(units, Qt::Uninitialized);
    const uchar *in = reinterpret_cast<const uchar *>(carry.constData());
    QChar *out = text.data();
    for (qsizetype i = 0; i < units; ++i, in += 2)
        out[i] = QChar(bigEndian ? qFromBigEndian<quint16>(in) : qFromLittleEndian<quint16>(in));
    qsizetype used = units * 2;
    if (!last && units > 0 && text.back().isHighSurrogate()) {
        text.chop(1);
        used -= 2;
    }
    carry.remove(0, used);
    if (last && !carry.isEmpty()) {
        text += QChar(QChar::ReplacementCharacter);
        carry.clear();
    }
    return text;
}

// Counts what tells a text from other data: NUL characters, and control characters (but Tab, LF
// and CR) and characters that could not be decoded or stand for nothing.
class TextCheck {
public:
    // Bytes of an 8-bit encoding; bytes 0x80 to 0x9F are control characters only in Latin-1.
    void AddBytes(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            const uchar byte = uchar(c);
            if (byte < 0x20) {
                if (byte == 0)
                    mNul = true;
                else if (byte != '\t' && byte != '\n' && byte != '\r')
                    ++mControls;
            } else if (byte == 0x7F) {
                ++mControls;
            } else if (byte >= 0x80 && byte < 0xA0) {
                ++mLatin1Controls;
            }
        }
        mCharacters += bytes.size();
    }

    void AddText(QStringView text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t code = text.at(i).unicode();
            if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            ++mCharacters;
            if (code == 0)
                mNul = true;
            else if (unreadable(code))
                ++mControls;
        }
    }

    bool IsText(bool latin1) const
    {
        const qint64 unreadable = mControls + (latin1 ? mLatin1Controls : 0);
        return !mNul && unreadable * kUnreadableShare <= mCharacters;
    }

private:
    static bool unreadable(char32_t code)
    {
        switch (QChar::category(code)) {
        case QChar::Other_Control:
            return code != '\t' && code != '\n' && code != '\r';
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            return true;
        default:
            return code == QChar::ReplacementCharacter;
        }
    }

    qint64 mCharacters = 0;
    qint64 mControls = 0;
    qint64 mLatin1Controls = 0;
    bool mNul = false;
};

} // namespace

CSVParser::CSVParser() = default;
CSVParser::CSVParser(CSVParser &&) noexcept = default;
CSVParser &CSVParser::operator=(CSVParser &&) noexcept = default;
CSVParser::~CSVParser() = default;

CSVParser::CSVParser(const FolderItem &file, qint64 pieceBytes)
    : mPieceBytes(qMax<qint64>(pieceBytes, 1))
{
    mFile = std::make_unique<QFile>(file.NativePath());
    if (file.IsNull() || !mFile->open(QIODevice::ReadOnly)) {
        mFailure = Failure::CannotOpen;
    } else if (mFile->size() > kMaxFileBytes) {
        mFailure = Failure::TooLarge;
    } else if (checkFile() && startFile()) {
        start();
        return;
    }
    mFile.reset();
}

CSVParser CSVParser::FromText(const QString &text)
{
    CSVParser reader;
    reader.mBuffer = text.toUtf8();
    reader.start();
    return reader;
}

QString CSVParser::DecodeText(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith(kUTF16LEMark) || view.startsWith(kUTF16BEMark)) {
        QByteArray carry;
        return decodeUTF16(carry, view.sliced(2), view.startsWith(kUTF16BEMark), true);
    }
    if (!view.isValidUtf8())
        return decoder(true).decode(bytes);
    return decoder(false).decode(withoutByteOrderMark(bytes));
}

// Reads the file through once, for its size, its encoding and whether it is text at all. False,
// with ReadFailure set, when it cannot be read, is larger than the limit or is no text.
bool CSVParser::checkFile()
{
    const QByteArray head = mFile->peek(kUTF16LEMark.size());
    if (head == kUTF16LEMark)
        mEncoding = Encoding::UTF16LE;
    else if (head == kUTF16BEMark)
        mEncoding = Encoding::UTF16BE;

    TextCheck check;
    QByteArray piece;
    QByteArray utf16Carry;
    qsizetype carried = 0;
    qint64 total = utf16() ? mFile->read(head.size()).size() : 0;
    bool utf8 = true;
    for (;;) {
        piece.resize(carried + mPieceBytes);
        const qint64 got = mFile->read(piece.data() + carried, mPieceBytes);
        if (got < 0) {
            mFailure = Failure::CannotOpen;
            return false;
        }
        total += got;
        if (total > kMaxFileBytes) {
            mFailure = Failure::TooLarge;
            return false;
        }
        const QByteArrayView bytes(piece.constData(), carried + got);
        if (utf16()) {
            check.AddText(decodeUTF16(utf16Carry, bytes, mEncoding == Encoding::UTF16BE, got == 0));
        } else {
            check.AddBytes(bytes.sliced(carried));
            if (utf8) {
                const qsizetype whole = wholeSequences(bytes);
                utf8 = bytes.first(whole).isValidUtf8();
                carried = bytes.size() - whole;
                std::memmove(piece.data(), piece.constData() + whole, size_t(carried));
            }
        }
        if (got == 0)
            break;
    }
    if (mFile->error() != QFileDevice::NoError) {
        mFailure = Failure::CannotOpen;
        return false;
    }
    // A sequence still open at the end of the file is not UTF-8 either.
    if (!utf16() && (!utf8 || carried > 0))
        mEncoding = Encoding::Latin1;
    if (!check.IsText(mEncoding == Encoding::Latin1)) {
        mFailure = Failure::NotText;
        return false;
    }
    mTotal = total;
    return true;
}

// Turns back to the start of the text, after its byte order mark.
bool CSVParser::startFile()
{
    qint64 skip = utf16() ? kUTF16LEMark.size() : 0;
    if (mEncoding == Encoding::UTF8 && mFile->seek(0) && mFile->peek(kByteOrderMark.size()) == kByteOrderMark)
        skip = kByteOrderMark.size();
    if (!mFile->seek(skip)) {
        mFailure = Failure::CannotOpen;
        return false;
    }
    mUnread = mTotal - skip;
    return true;
}

void CSVParser::start()
{
    mOffset = 0;
    mEOF = false;
    ParseNextLine();
}

void CSVParser::MoveNext()
{
    ParseNextLine();
}

void CSVParser::checkIndex(int index) const
{
    if (index < 1 || index > FieldCount())
        throw OutOfBoundsException(QStringLiteral("CSVParser.IdxField: no field ") + QString::number(index));
}

CSVField CSVParser::IdxField(int index) const
{
    checkIndex(index);
    return CSVField(QStringLiteral("field") + QString::number(index), mValues[size_t(index - 1)]);
}

const QString &CSVParser::FieldValue(int index) const
{
    checkIndex(index);
    return mValues[size_t(index - 1)];
}

// True when no byte is left to parse; reads the next piece of the file when the one in hand is
// used up.
bool CSVParser::atEnd()
{
    if (mOffset < mBuffer.size())
        return false;
    while (mFile && mUnread > 0) {
        mBuffer.resize(qsizetype(qMin(mUnread, mPieceBytes)));
        const qint64 got = mFile->read(mBuffer.data(), mBuffer.size());
        // The file was read whole once; what it no longer gives ends the text.
        mUnread = got > 0 ? mUnread - got : 0;
        mBuffer.resize(qsizetype(qMax<qint64>(got, 0)));
        mBufferFileBytes = mBuffer.size();
        if (utf16())
            mBuffer = decodeUTF16(mUTF16Carry, mBuffer, mEncoding == Encoding::UTF16BE, mUnread == 0).toUtf8();
        mOffset = 0;
        // A piece of UTF-16 may hold only half a character, which the next completes.
        if (!mBuffer.isEmpty())
            return false;
    }
    return true;
}

qint64 CSVParser::BytesRead() const
{
    if (!mFile || mBuffer.isEmpty())
        return mTotal - mUnread;
    const qint64 left = qint64(mBuffer.size() - mOffset) * mBufferFileBytes / mBuffer.size();
    return mTotal - mUnread - left;
}

// Ends the reading for good.
void CSVParser::refuse(Failure failure)
{
    mFailure = failure;
    mEOF = true;
    mFieldCount = 0;
    mFile.reset();
    mBuffer.clear();
    mOffset = 0;
}

void CSVParser::ParseNextLine()
{
    if (atEnd()) {
        mEOF = true;
        return;
    }
    ++mLineNumber;
    mFieldCount = 0;
    bool lineEnded = false;
    while (!lineEnded && !atEnd()) {
        if (mFieldCount == kMaxFields) {
            refuse(Failure::TooManyFields);
            return;
        }
        lineEnded = readField();
        if (size_t(mFieldCount) == mValues.size())
            mValues.emplace_back();
        QString &value = mValues[size_t(mFieldCount++)];
        if (mRaw.isEmpty()) {
            value = QString();
            continue;
        }
        // Decoded into the room the field's last value left, when no caller holds that value.
        value.resize(mRaw.size());
        const QChar *end = decoder(mEncoding == Encoding::Latin1).appendToBuffer(value.data(), mRaw);
        value.truncate(end - value.constData());
    }
}

// Takes the comma or line end at mOffset that follows a closing quote; true when it ended the
// line. After a closing quote only CR LF is one line end.
bool CSVParser::endAfterClosingQuote()
{
    const char next = mBuffer.constData()[mOffset++];
    if (next == kComma)
        return false;
    if (next == kCR && !atEnd() && mBuffer.constData()[mOffset] == kLF)
        ++mOffset;
    return true;
}

// Reads the bytes of one field into mRaw; true when the field also ended its line (or the text).
bool CSVParser::readField()
{
    mRaw.resize(0);
    bool quoted = false;
    // Blanks before the value, and the opening quote with blanks after it.
    while (!atEnd()) {
        const char c = mBuffer.constData()[mOffset];
        if (isBlank(c)) {
            ++mOffset;
        } else if (c == kQuote && !quoted) {
            quoted = true;
            ++mOffset;
        } else {
            break;
        }
    }

    while (!atEnd()) {
        // A run of ordinary characters goes into the value in one piece; one that reaches the end
        // of the piece of the file goes on in the next.
        const char *text = mBuffer.constData();
        const qsizetype length = mBuffer.size();
        const qsizetype runStart = mOffset;
        while (mOffset < length && !isSpecial(text[mOffset]))
            ++mOffset;
        mRaw.append(text + runStart, mOffset - runStart);
        if (mOffset == length)
            continue;
        const char c = text[mOffset++];
        const bool hasNext = !atEnd();
        const char n = hasNext ? mBuffer.constData()[mOffset] : 0;
        if (c == kQuote) {
            if (!hasNext)
                return true;
            if (n == kQuote) {
                mRaw += kQuote;
                ++mOffset;
            } else if (n == kComma || isLineEnd(n)) {
                return endAfterClosingQuote();
            } else if (quoted && isBlank(n)) {
                // Blanks between a closing quote and the end of its field are not the value's.
                mBlanks.resize(0);
                while (!atEnd() && isBlank(mBuffer.constData()[mOffset]))
                    mBlanks += mBuffer.constData()[mOffset++];
                if (atEnd())
                    return true;
                const char after = mBuffer.constData()[mOffset];
                if (after == kComma || isLineEnd(after))
                    return endAfterClosingQuote();
                // Something else follows: the quote was no closing quote, and stays with the
                // blanks, as a stray quote does.
                mRaw += kQuote;
                mRaw += mBlanks;
                quoted = false;
            } else {
                // A stray quote stays in the value. Whatever follows it is read as outside
                // quotes, so one malformed value cannot take the rest of the file with it.
                mRaw += kQuote;
                quoted = false;
            }
        } else if (c == kComma) {
            if (!quoted)
                return false;
            mRaw += c;
        } else if (isLineEnd(c)) {
            if (!quoted) {
                if (hasNext && n == kLF)
                    ++mOffset;
                return true;
            }
            mRaw += c;
        }
    }
    return true;
}
