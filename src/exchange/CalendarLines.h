#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The content lines of an iCalendar text, read as libical reads them, so that the components the
// calendar finds in a text are the ones a calendar program built on libical finds:
// - a line ends at a line feed (a carriage return before it belongs to the end); after the last
//   line feed of the text a line ends at each carriage return (a text from a program that ends
//   its lines so). libical itself cuts such a line after 79 bytes; here it is read whole;
// - a line that starts with a blank or a tab continues the one before;
// - a line's name is what stands before its first colon or semicolon, without blanks after it,
//   in any letter case; a line with neither has no name, and is no component boundary;
// - every line named BEGIN opens a component and every line named END closes the innermost one,
//   whatever their values say.
namespace CalendarLines {

// The text with its line ends as libical reads them whole: those after the last line feed made
// "\r\n".
QByteArray ForLibical(QByteArrayView text);
// Text written by libical ("\r\n") with its lines ended by a carriage return alone.
QByteArray WithCarriageReturns(QByteArray text);

// Whether the line's name is `name` (letter case ignored).
bool HasName(QByteArrayView line, QByteArrayView name);
inline bool IsBegin(QByteArrayView line) { return HasName(line, "BEGIN"); }
inline bool IsEnd(QByteArrayView line) { return HasName(line, "END"); }
// Whether a BEGIN line opens a component of the kind ("VEVENT", "VALARM", "VCALENDAR") as
// libical reads its value.
bool Opens(QByteArrayView beginLine, const char *kind);

// The content lines of a text, one at a time, each with its continuations joined, and the range
// of the text it takes, its line end included. A range of a text that ends at a line's end reads
// as the same lines there.
class Reader {
public:
    explicit Reader(QByteArrayView text, qsizetype from = 0)
        : mText(text)
        , mLastLineFeed(text.lastIndexOf('\n'))
        , mPos(from)
    {
    }

    bool next();

    // Valid until the next call.
    QByteArrayView line;
    qsizetype start = 0;
    qsizetype end = 0;

private:
    QByteArrayView take();
    bool continues() const { return mPos < mText.size() && (mText[mPos] == ' ' || mText[mPos] == '\t'); }

    QByteArrayView mText;
    qsizetype mLastLineFeed;
    qsizetype mPos;
    QByteArray mJoined;
};

} // namespace CalendarLines
