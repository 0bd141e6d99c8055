// libFuzzer target: any bytes read as the blog service's answer and as the feed service's. What
// either reader takes is well-formed: the document reader takes it too (the stream reader alone
// lets some answers pass that are not, such as a document type inside an element).
#include "sitedata/BlogAnswers.h"

#include <QDomDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto entries = BlogAnswers::ReadWeblog(body);
    const auto figures = BlogAnswers::ReadFeedFigures(body);
    // Only then: a tree of a deep answer takes long, and the readers refuse those unread.
    if (entries || figures) {
        QDomDocument document;
        require(bool(document.setContent(body)));
    }
    return 0;
}
