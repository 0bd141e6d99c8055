#include "exchange/CSVParser.h"

#include "platform/RuntimeException.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>

namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kTab = '\t';
constexpr char kSpace = ' ';
const QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
// The characters that end fields and lines are ASCII in both encodings, so lines are found in the
// file's bytes and only the values are decoded.

bool isLineEnd(char c)
{
    return c == kCR || c == kLF;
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

} // namespace

CSVParser::CSVParser() = default;
CSVParser::CSVParser(CSVParser &&) noexcept = default;
CSVParser &CSVParser::operator=(CSVParser &&) noexcept = default;
CSVParser::~CSVParser() = default;

CSVParser::CSVParser(const FolderItem &file)
{
    mFile = std::make_unique<QFile>(file.NativePath());
    if (file.IsNull() || !mFile->open(QIODevice::ReadOnly)) {
        mFailure = Failure::CannotOpen;
    } else if (mFile->size() > kMaxFileBytes) {
        mFailure = Failure::TooLarge;
    } else if (checkFile()) {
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
    if (!QByteArrayView(bytes).isValidUtf8())
        return decoder(true).decode(bytes);
    return decoder(false).decode(withoutByteOrderMark(bytes));
}

// Reads the file through once, for its size and its encoding, and turns back to its start. False,
// with ReadFailure set, when it cannot be read or is larger than the limit.
bool CSVParser::checkFile()
{
    QByteArray piece;
    qsizetype carried = 0;
    qint64 total = 0;
    bool utf8 = true;
    for (;;) {
        piece.resize(carried + kPieceBytes);
        const qint64 got = mFile->read(piece.data() + carried, kPieceBytes);
        if (got < 0) {
            mFailure = Failure::CannotOpen;
            return false;
        }
        total += got;
        if (total > kMaxFileBytes) {
            mFailure = Failure::TooLarge;
            return false;
        }
        if (got == 0)
            break;
        if (utf8) {
            const QByteArrayView bytes(piece.constData(), carried + got);
            const qsizetype whole = wholeSequences(bytes);
            utf8 = bytes.first(whole).isValidUtf8();
            carried = bytes.size() - whole;
            std::memmove(piece.data(), piece.constData() + whole, size_t(carried));
        }
    }
    if (mFile->error() != QFileDevice::NoError || !mFile->seek(0)) {
        mFailure = Failure::CannotOpen;
        return false;
    }
    // A sequence still open at the end of the file is not UTF-8 either.
    mLatin1 = !utf8 || carried > 0;
    mUnread = total;
    return true;
}

void CSVParser::start()
{
    mOffset = 0;
    mEOF = false;
    if (!mLatin1 && !atEnd() && QByteArrayView(mBuffer).startsWith(kByteOrderMark))
        mOffset = kByteOrderMark.size();
    ParseNextLine();
}

void CSVParser::MoveNext()
{
    ParseNextLine();
}

CSVFieldRef CSVParser::IdxField(int index) const
{
    if (index < 1 || index > FieldCount())
        throw OutOfBoundsException(QStringLiteral("CSVParser.IdxField: no field ") + QString::number(index));
    return mFields[size_t(index - 1)];
}

// True when no byte is left to parse; reads the next piece of the file when the one in hand is
// used up.
bool CSVParser::atEnd()
{
    if (mOffset < mBuffer.size())
        return false;
    if (!mFile || mUnread <= 0)
        return true;
    mBuffer.resize(qsizetype(qMin(mUnread, kPieceBytes)));
    const qint64 got = mFile->read(mBuffer.data(), mBuffer.size());
    // The file was read whole once; what it no longer gives ends the text.
    mUnread = got > 0 ? mUnread - got : 0;
    mBuffer.resize(qsizetype(qMax<qint64>(got, 0)));
    mOffset = 0;
    return mBuffer.isEmpty();
}

void CSVParser::ParseNextLine()
{
    if (atEnd()) {
        mEOF = true;
        return;
    }
    mFieldCount = 0;
    bool lineEnded = false;
    while (!lineEnded && !atEnd()) {
        lineEnded = readField();
        QString &value = reusableField(mFieldCount++).Value;
        if (mRaw.isEmpty()) {
            value = QString();
            continue;
        }
        // Decoded into the room the field's last value left, when no caller holds that value.
        value.resize(mRaw.size());
        const QChar *end = decoder(mLatin1).appendToBuffer(value.data(), mRaw);
        value.truncate(end - value.constData());
    }
}

// The field at the 0-based place, ready to be filled: the one left there by an earlier line when
// only the reader holds it, else a new one.
CSVField &CSVParser::reusableField(int place)
{
    const size_t at = size_t(place);
    if (at == mFields.size())
        mFields.push_back(std::make_shared<CSVField>(QStringLiteral("field") + QString::number(place + 1), QString()));
    else if (mFields[at].use_count() > 1)
        mFields[at] = std::make_shared<CSVField>(mFields[at]->Name, QString());
    return *mFields[at];
}

// Reads the bytes of one field into mRaw; true when the field also ended its line (or the text).
bool CSVParser::readField()
{
    mRaw.resize(0);
    bool quoted = false;
    // Blanks before the value, and the opening quote with blanks after it.
    while (!atEnd()) {
        const char c = mBuffer.constData()[mOffset];
        if (c == kSpace || c == kTab) {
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
            } else if (n == kComma) {
                ++mOffset;
                return false;
            } else if (isLineEnd(n)) {
                ++mOffset;
                if (n == kCR && !atEnd() && mBuffer.constData()[mOffset] == kLF)
                    ++mOffset;
                return true;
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
