#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The content lines of an iCalendar text, read as libical reads them, so that the components the
// calendar finds in a text are the ones a calendar program built on libical finds:
// - a line ends at a line feed (a carriage return before it belongs to the end); a text with no
//   line feed at all ends its lines at each carriage return;
// - a line that starts with a blank or a tab continues the one before;
// - a line's name is what stands before its first colon or semicolon, without blanks after it,
//   in any letter case; a line with neither has no name, and is no component boundary;
// - every line named BEGIN opens a component and every line named END closes the innermost one,
//   whatever their values say.
namespace CalendarLines {

enum class Ends { LineFeed, CarriageReturn };

// How the lines of the text end.
Ends EndsOf(QByteArrayView text);
// The line end written into a text of those ends: "\r\n", or "\r" alone.
QByteArrayView LineEnd(Ends ends);
// The text with its line ends as libical reads them ("\r\n").
QByteArray ForLibical(QByteArrayView text, Ends ends);
// Text written by libical ("\r\n") with the line ends of a text of those ends.
QByteArray WithEnds(QByteArray text, Ends ends);

// Whether the line's name is `name` (letter case ignored).
bool HasName(QByteArrayView line, QByteArrayView name);
inline bool IsBegin(QByteArrayView line) { return HasName(line, "BEGIN"); }
inline bool IsEnd(QByteArrayView line) { return HasName(line, "END"); }
// Whether a BEGIN line opens a component of the kind ("VEVENT", "VALARM", "VCALENDAR") as
// libical reads its value.
bool Opens(QByteArrayView beginLine, const char *kind);

// The content lines of a text, one at a time, each with its continuations joined, and the range
// of the text it takes, its line end included.
class Reader {
public:
    Reader(QByteArrayView text, Ends ends, qsizetype from = 0)
        : mText(text)
        , mEnd(ends == Ends::LineFeed ? '\n' : '\r')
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
    char mEnd;
    qsizetype mPos;
    QByteArray mJoined;
};

} // namespace CalendarLines
