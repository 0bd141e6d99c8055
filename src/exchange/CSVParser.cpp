#include "exchange/CSVParser.h"

#include "platform/RuntimeException.h"

#include <QFile>
#include <QStringDecoder>

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';
constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kTab = u'\t';
constexpr char16_t kSpace = u' ';
constexpr char16_t kByteOrderMark = 0xFEFF;

bool isLineEnd(char16_t c)
{
    return c == kCR || c == kLF;
}

// The characters that can end a field or a line.
bool isSpecial(char16_t c)
{
    return c == kQuote || c == kComma || isLineEnd(c);
}

} // namespace

CSVParser::CSVParser(const FolderItem &file)
{
    QFile in(file.NativePath());
    if (file.IsNull() || !in.open(QIODevice::ReadOnly)) {
        mFailure = Failure::CannotOpen;
        return;
    }
    // Held twice while it is decoded, so the limit keeps a mistaken choice of file from taking
    // the memory of the whole machine.
    if (in.size() > kMaxFileBytes) {
        mFailure = Failure::TooLarge;
        return;
    }
    const QByteArray bytes = in.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        mFailure = Failure::TooLarge;
        return;
    }
    if (in.error() != QFileDevice::NoError) {
        mFailure = Failure::CannotOpen;
        return;
    }
    start(DecodeText(bytes));
}

CSVParser CSVParser::FromText(const QString &text)
{
    CSVParser reader;
    reader.start(text);
    return reader;
}

QString CSVParser::DecodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(kByteOrderMark)))
        text.remove(0, 1);
    return text;
}

void CSVParser::start(const QString &text)
{
    mData = text;
    mLength = mData.size();
    mOffset = 0;
    mEOF = false;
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

void CSVParser::ParseNextLine()
{
    if (mOffset >= mLength) {
        mEOF = true;
        return;
    }
    mFields.clear();
    bool lineEnded = false;
    while (!lineEnded && mOffset < mLength) {
        QString value;
        lineEnded = readField(value);
        mFields.push_back(std::make_shared<CSVField>(QStringLiteral("field") + QString::number(mFields.size() + 1),
                                                     value));
    }
}

// Reads one field into `value`; true when the field also ended its line (or the text).
bool CSVParser::readField(QString &value)
{
    const char16_t *text = reinterpret_cast<const char16_t *>(mData.constData());
    bool quoted = false;
    // Blanks before the value, and the opening quote with blanks after it.
    while (mOffset < mLength) {
        const char16_t c = text[mOffset];
        if (c == kSpace || c == kTab) {
            ++mOffset;
        } else if (c == kQuote && !quoted) {
            quoted = true;
            ++mOffset;
        } else {
            break;
        }
    }

    while (mOffset < mLength) {
        // A run of ordinary characters goes into the value in one piece.
        const qsizetype runStart = mOffset;
        while (mOffset < mLength && !isSpecial(text[mOffset]))
            ++mOffset;
        if (mOffset > runStart)
            value.append(reinterpret_cast<const QChar *>(text + runStart), mOffset - runStart);
        if (mOffset >= mLength)
            break;
        const char16_t c = text[mOffset++];
        const bool hasNext = mOffset < mLength;
        const char16_t n = hasNext ? text[mOffset] : 0;
        if (c == kQuote) {
            if (!hasNext)
                return true;
            if (n == kQuote) {
                value += QChar(kQuote);
                ++mOffset;
            } else if (n == kComma) {
                ++mOffset;
                return false;
            } else if (isLineEnd(n)) {
                ++mOffset;
                if (n == kCR && mOffset < mLength && text[mOffset] == kLF)
                    ++mOffset;
                return true;
            } else {
                // A stray quote stays in the value. Whatever follows it is read as outside
                // quotes, so one malformed value cannot take the rest of the file with it.
                value += QChar(kQuote);
                quoted = false;
            }
        } else if (c == kComma) {
            if (!quoted)
                return false;
            value += QChar(c);
        } else if (isLineEnd(c)) {
            if (!quoted) {
                if (hasNext && n == kLF)
                    ++mOffset;
                return true;
            }
            value += QChar(c);
        }
    }
    return true;
}
