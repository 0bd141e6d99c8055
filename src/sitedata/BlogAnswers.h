#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Reads the XML answers of the blog-search and feed-statistics services in one pass over the
// text, in time linear in its size whatever its shape (a document tree of a deeply nested answer
// takes time that grows with the square of its depth). The answers are read as a document tree
// would show them: element names compared without regard to letter case, text made only of white
// space left out, and nothing at all taken from an answer that is not well-formed XML. An answer
// of a shape no service sends (elements nested over 256 deep, a tag of over 256 attributes, a
// document type with declarations of its own) gives nothing either.
namespace BlogAnswers {

// One child of the blog answer's "weblog" element: its name and the text of its first node.
using Entry = QPair<QString, QString>;

// The blog answer's entries, in document order. The result element is the first node named
// "result" found by following first children from the document element; the entries are the
// children of its first "weblog" element that have a first node (an element as that first node
// gives an empty text). Nothing when the chain of first children ends before a "result", or the
// answer is not well-formed; an empty list when the result holds no weblog.
std::optional<QList<Entry>> ReadWeblog(const QByteArray &body);

struct FeedFigures {
    QString hits;
    QString circulation;
    QString reach;
};

// The figures of the feed-statistics answer: the attributes "hits", "circulation" and "reach" of
// the first node of the last child named "feed" of the answer's first node after its processing
// instructions (empty texts where that node is no element or lacks one). Nothing when there is no
// such child or the answer is not well-formed.
std::optional<FeedFigures> ReadFeedFigures(const QByteArray &body);

} // namespace BlogAnswers
