#include "whois/mURLs.h"

#include "platform/Basic.h"

using namespace Basic;

namespace mURLs {

namespace {
// The second-level labels under which a two-letter country ending registers names
// (example.com.au, example.co.uk): with these the name has three labels and none is dropped.
const QString kSecondLevelLabels = QStringLiteral("com,org,net,co,me,edu,gov,");
} // namespace

QString GetDomainNoSubDomain(const QString &text)
{
    QString name = Replace(text, QStringLiteral("http://"), QString());
    name = Replace(name, QStringLiteral("https://"), QString());
    name = Replace(name, QStringLiteral("www."), QString());
    if (name.contains(QChar('/')))
        name = NthField(name, QStringLiteral("/"), 1);

    const int labels = CountFields(name, QStringLiteral("."));
    if (labels < 3)
        return name;
    const QString middle = NthField(name, QStringLiteral("."), 2);
    const QString last = NthField(name, QStringLiteral("."), 3);
    const bool countrySecondLevel = labels == 3 && InStr(kSecondLevelLabels, middle + QChar(',')) > 0
                                    && Len(last) == 2;
    if (countrySecondLevel)
        return name;
    return Mid(name, InStr(name, QStringLiteral(".")) + 1);
}

QString GetDomainName(const QString &url)
{
    QString result = url;
    if (!result.contains(QStringLiteral("://")))
        result = QStringLiteral("http://") + result;
    result = GoToRoot(result);
    result = Replace(result, QStringLiteral("http://"), QString());
    result = Replace(result, QStringLiteral("https://"), QString());
    if (result.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        result = Mid(result, 5);
    if (result.endsWith(QChar('/')))
        result.chop(1);
    return result;
}

bool IsRemoteAddress(const QString &text)
{
    const bool remote = InStr(Left(text, 10), QStringLiteral("://")) > 0
                        || text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
    return remote && !text.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive);
}

QString GoToRoot(const QString &url)
{
    if (!IsRemoteAddress(url))
        return {};
    QString current = url;
    // The query is not part of the path: the root is what stands before the "?".
    if (current.contains(QChar('?')))
        current = NthField(current, QStringLiteral("?"), 1);
    QString removed;
    // Each pass climbs one level; the pass that takes the host off ends the loop, and its
    // piece (the host with its "/") is put back.
    for (;;) {
        const QString previous = current;
        current = GoUpDirectory(current, false);
        removed = Right(previous, Len(previous) - Len(current));
        if (!current.contains(QChar('.')) || current == previous)
            break;
    }
    return current + removed;
}

QString GoUpDirectory(const QString &url, bool keepRoot)
{
    QString result = Left(url, Len(url) - 1);
    result = Left(result, Len(result) - Len(GetCurrentDirectoryName(result)));
    if (keepRoot && result.endsWith(QStringLiteral("://")))
        return url;
    return result;
}

QString GetCurrentDirectoryName(const QString &url)
{
    if (url.endsWith(QChar('/')))
        return {};
    const qsizetype slash = url.lastIndexOf(QChar('/'));
    return slash < 0 ? url : url.mid(slash + 1);
}

} // namespace mURLs
