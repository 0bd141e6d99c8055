#include "sitedata/BlogAnswers.h"

#include "platform/Basic.h"

#include <QXmlStreamReader>

namespace BlogAnswers {

namespace {

// No service answer comes near these; an answer beyond them is refused unread.
constexpr int kMaxDepth = 256;
constexpr int kMaxAttributes = 256;

const QString kResult = QStringLiteral("result");
const QString kWeblog = QStringLiteral("weblog");
const QString kFeed = QStringLiteral("feed");

// What a document tree would hold for the token just read: its node's name (an element's or a
// processing instruction's own, "#text" and the like for the others) and value.
struct Node {
    QString name;
    QString value;
    bool element = false;
    bool instruction = false;
};

std::optional<Node> nodeOf(const QXmlStreamReader &reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        return Node{reader.qualifiedName().toString(), QString(), true, false};
    case QXmlStreamReader::Characters:
        // A tree leaves out text made only of white space of any kind (a character section is
        // kept, even an empty one).
        if (reader.isCDATA())
            return Node{QStringLiteral("#cdata-section"), reader.text().toString()};
        if (reader.text().trimmed().isEmpty())
            return std::nullopt;
        return Node{QStringLiteral("#text"), reader.text().toString()};
    case QXmlStreamReader::Comment:
        return Node{QStringLiteral("#comment"), reader.text().toString()};
    case QXmlStreamReader::ProcessingInstruction:
        return Node{reader.processingInstructionTarget().toString(), reader.processingInstructionData().toString(),
                    false, true};
    case QXmlStreamReader::EntityReference:
        return Node{reader.name().toString(), QString()};
    default:
        return std::nullopt;
    }
}

// The position of the first of the `stops` characters outside quotes from `from` on (the end of
// the text when there is none), counting the "=" signs passed outside quotes into `equals`.
qsizetype markupEnd(QByteArrayView text, qsizetype from, QByteArrayView stops, int &equals)
{
    char quote = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text.at(i);
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            ++equals;
        } else if (stops.contains(c)) {
            return i;
        }
    }
    return text.size();
}

// Whether the answer's markup stays within what a service answer holds: elements nested at most
// kMaxDepth deep, at most kMaxAttributes attributes in a tag, and no document type with
// declarations of its own. The XML reader takes time that grows with the square of the number of
// attributes of one tag, and of the declarations of a document type, so these are refused before
// it reads them. Markup is found by XML's own rules (comments, character sections, processing
// instructions and quoted values hold none), so every tag the reader reads before it meets an
// error is counted here.
bool withinLimits(QByteArrayView text)
{
    int depth = 0;
    qsizetype i = 0;
    const auto skipPast = [&](QByteArrayView end) {
        const qsizetype at = text.indexOf(end, i);
        i = at < 0 ? text.size() : at + end.size();
    };
    while (i < text.size()) {
        const qsizetype open = text.indexOf('<', i);
        if (open < 0)
            break;
        const QByteArrayView markup = text.sliced(open);
        i = open + 1;
        int equals = 0;
        if (markup.startsWith("<!--")) {
            i = open + 4;
            skipPast("-->");
        } else if (markup.startsWith("<![CDATA[")) {
            skipPast("]]>");
        } else if (markup.startsWith("<?")) {
            skipPast("?>");
        } else if (markup.startsWith("<!")) {
            i = markupEnd(text, i, "[>", equals);
            if (i < text.size() && text.at(i) == '[')
                return false;
            ++i;
        } else if (markup.startsWith("</")) {
            --depth;
            skipPast(">");
        } else {
            i = markupEnd(text, i, ">", equals);
            const bool empty = i < text.size() && text.at(i - 1) == '/';
            ++i;
            if (equals > kMaxAttributes || (!empty && ++depth > kMaxDepth))
                return false;
        }
    }
    return true;
}

// A reader of the raw names: the answers declare no namespaces, and a prefix is part of a name.
void prepare(QXmlStreamReader &reader)
{
    reader.setNamespaceProcessing(false);
}

// What the stream reader lets pass that a well-formed answer never holds: a document type after
// the first element (inside one, or after the last) or a second one. Told token by token, so the
// answer is still read in one pass.
class Prolog {
public:
    // False for a token out of its place.
    bool Allows(QXmlStreamReader::TokenType token)
    {
        if (token == QXmlStreamReader::DTD) {
            if (mElementSeen || mDocumentTypeSeen)
                return false;
            mDocumentTypeSeen = true;
        } else if (token == QXmlStreamReader::StartElement) {
            mElementSeen = true;
        }
        return true;
    }

private:
    bool mElementSeen = false;
    bool mDocumentTypeSeen = false;
};

} // namespace

std::optional<QList<Entry>> ReadWeblog(const QByteArray &body)
{
    if (!withinLimits(body))
        return std::nullopt;
    QXmlStreamReader reader(body);
    prepare(reader);
    QList<Entry> entries;
    int depth = 0;
    // Until the result is found, each element read is the first child of the one before it.
    bool followingFirstChildren = true;
    int resultDepth = -1; // -1: the result is closed, or is no element and has no children
    int weblogDepth = -1; // -1: not open (yet, or any more)
    bool weblogRead = false;
    std::optional<QString> entryName; // the weblog child whose first node comes next
    Prolog prolog;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (!prolog.Allows(token))
            return std::nullopt;
        if (token == QXmlStreamReader::EndElement) {
            // An element of the chain that ends here has no child: the chain ends before a result.
            if (followingFirstChildren)
                return std::nullopt;
            entryName.reset();
            if (depth == weblogDepth) {
                weblogDepth = -1;
                weblogRead = true;
            }
            if (depth == resultDepth)
                resultDepth = -1;
            --depth;
            continue;
        }
        const std::optional<Node> node = nodeOf(reader);
        if (!node)
            continue;
        if (followingFirstChildren) {
            if (depth > 0) {
                if (Basic::SameText(node->name, kResult)) {
                    followingFirstChildren = false;
                    resultDepth = node->element ? depth + 1 : -1;
                } else if (!node->element) {
                    return std::nullopt;
                }
            }
        } else if (entryName) {
            entries.append({*entryName, node->value});
            entryName.reset();
        } else if (depth == weblogDepth && node->element) {
            entryName = node->name;
        } else if (depth == resultDepth && !weblogRead && weblogDepth < 0 && node->element
                   && Basic::SameText(node->name, kWeblog)) {
            weblogDepth = depth + 1;
        }
        if (node->element)
            ++depth;
    }
    if (reader.hasError() || followingFirstChildren)
        return std::nullopt;
    return entries;
}

std::optional<FeedFigures> ReadFeedFigures(const QByteArray &body)
{
    if (!withinLimits(body))
        return std::nullopt;
    QXmlStreamReader reader(body);
    prepare(reader);
    std::optional<FeedFigures> figures;
    int depth = 0;
    bool topSeen = false;
    bool topIsElement = false;
    bool entryNext = false; // the first node of a "feed" child comes next
    Prolog prolog;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (!prolog.Allows(token))
            return std::nullopt;
        if (token == QXmlStreamReader::EndElement) {
            if (entryNext)
                figures = FeedFigures{};
            entryNext = false;
            --depth;
            continue;
        }
        const std::optional<Node> node = nodeOf(reader);
        if (!node)
            continue;
        if (depth == 0) {
            if (!topSeen && !node->instruction) {
                topSeen = true;
                topIsElement = node->element;
            }
        } else if (entryNext) {
            FeedFigures read;
            if (node->element) {
                const QXmlStreamAttributes attributes = reader.attributes();
                read = {attributes.value(QLatin1String("hits")).toString(),
                        attributes.value(QLatin1String("circulation")).toString(),
                        attributes.value(QLatin1String("reach")).toString()};
            }
            figures = read;
            entryNext = false;
        } else if (depth == 1 && topIsElement && Basic::SameText(node->name, kFeed)) {
            // Only an element has a first node; anything else of that name reads as empty figures.
            if (node->element)
                entryNext = true;
            else
                figures = FeedFigures{};
        }
        if (node->element)
            ++depth;
    }
    if (reader.hasError())
        return std::nullopt;
    return figures;
}

} // namespace BlogAnswers
