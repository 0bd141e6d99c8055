// libFuzzer target: any bytes read as a home page is read. Valid UTF-8 cut anywhere reads as the
// beginning of what it reads whole; the tags found are whole tags of the name, in order; and a
// title tag built around parts of the input, with a quoted value, a slash and an end tag holding a
// blank, gives back the title as written.
#include "sitedata/PageTags.h"
#include "sitedata/PageText.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// The longest UTF-8 character is four bytes: a cut drops at most the three before it.
constexpr qsizetype kLongestCutCharacter = 3;

void cutReadsAsTheBeginning(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoded when made a text: only then does the decoder know of an error.
    const QString whole = utf8.decode(bytes);
    if (utf8.hasError())
        return;
    require(PageText::DecodeUnlabelled(bytes) == whole);
    // A byte order mark is read as none.
    const qsizetype mark = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    for (qsizetype cut = std::max<qsizetype>(0, bytes.size() - 2 * kLongestCutCharacter); cut < bytes.size(); ++cut) {
        const QString read = PageText::DecodeUnlabelled(bytes.first(cut), PageText::Ending::Cut);
        require(whole.startsWith(read));
        require(read.toUtf8().size() >= cut - mark - kLongestCutCharacter);
        const std::optional<QString> named = PageText::Decode(bytes.first(cut), QStringLiteral("utf-8"));
        require(named && *named == read);
    }
}

void tagsAreWholeAndInOrder(const QString &page)
{
    qsizetype after = 0;
    for (const QStringView tag : PageTags::StartTags(page, u"meta")) {
        const qsizetype at = tag.data() - page.data();
        require(at >= after && tag.startsWith(u"<meta", Qt::CaseInsensitive) && tag.endsWith(u'>'));
        after = at + tag.size();
    }
    if (const std::optional<QStringView> title = PageTags::FirstElementText(page, u"title"))
        require(title->data() >= page.data() && title->data() + title->size() <= page.data() + page.size());
}

void builtTitleReadsAsWritten(const QString &text)
{
    const qsizetype half = text.size() / 2;
    const QChar quote = text.size() % 2 ? u'"' : u'\'';
    QString value = text.left(half);
    value.remove(quote);
    QString title = text.mid(half);
    title.remove(u'<');
    const QString page = QStringLiteral("<TITLE data-x=") + quote + value + quote
                         + (text.size() % 3 ? QStringLiteral(">") : QStringLiteral("/>")) + title
                         + QStringLiteral("</title\t>");
    const std::optional<QStringView> read = PageTags::FirstElementText(page, u"title");
    require(read && *read == title);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    cutReadsAsTheBeginning(bytes);
    const QString page = PageText::DecodeUnlabelled(bytes);
    tagsAreWholeAndInOrder(page);
    builtTitleReadsAsWritten(page);
    return 0;
}
