// libFuzzer target: any text as the About window's credits, read with and without its markup.
// Without markup the text is one plain run; with it, the runs hold the text outside the tags in
// order (no more than the text), none empty, each of another style than the one before, sizes
// within the largest a font tag may ask for. The reading takes time in proportion to the text.
#include "crash/CreditsMarkup.h"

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
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<CreditsMarkup::Run> plain = CreditsMarkup::Read(text, false);
    require(text.isEmpty()
                ? plain.isEmpty()
                : plain.size() == 1 && plain.first().text == text && plain.first().style == CreditsMarkup::Style());

    const QList<CreditsMarkup::Run> runs = CreditsMarkup::Read(text);
    qsizetype length = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const CreditsMarkup::Run &run = runs.at(i);
        require(!run.text.isEmpty());
        require(i == 0 || !(runs.at(i - 1).style == run.style));
        require(run.style.pointSize >= 0 && run.style.pointSize <= CreditsMarkup::kLargestPointSize);
        length += run.text.size();
    }
    require(length <= text.size());
    if (!text.contains(QLatin1Char('<')))
        require(runs == plain);
    return 0;
}
