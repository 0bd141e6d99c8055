/*
 * Fetches the version file over https, reads it by substring search and decides whether the
 * version it names is newer than the running one. CheckVersion checks its arguments and starts the
 * request. A reply then reaches PageReceived, which follows redirects or hands the body to
 * readVersionFile, while failures reach Error or TimedOut. These paths, success included, meet in
 * returnError, which closes the socket before it passes on a result code. What was read stays in
 * the members, where a subclass can use it from Finished.
 */
#include "update/MacPADVersionCheckSocket.h"

#include "prefs/Preferences.h"
#include "update/CheckVersionStrings.h"
#include "update/UpdateKeys.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kMillisecondsPerSecond = 1000;

// 0-based position of `what` at or after `from`, letter case ignored; -1 when absent.
qsizetype find(const QString &text, QLatin1String what, qsizetype from)
{
    // Callers may pass a position they computed without checking it. A negative start would
    // otherwise make indexOf count from the end of the text.
    if (from < 0 || from > text.size())
        return -1;
    return text.indexOf(what, from, Qt::CaseInsensitive);
}

// The value of the first "<string>" after `key`, up to the next "<"; nothing when any of the
// three is missing.
std::optional<QString> stringAfterKey(const QString &text, QLatin1String key)
{
    const qsizetype k = find(text, key, 0);
    if (k < 0)
        return std::nullopt;
    const qsizetype s = find(text, QLatin1String("<string>"), k);
    if (s < 0)
        return std::nullopt;
    // Skips the 8 characters of the opening string tag. An empty element gives an empty text
    // rather than nothing, so the caller can tell it from a missing key.
    const qsizetype start = s + 8;
    const qsizetype e = find(text, QLatin1String("<"), start);
    if (e < 0)
        return std::nullopt;
    return text.mid(start, e - start);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty();
}

// Digit runs compared by value however long they are: leading zeros dropped, then the longer
// run is the larger, and runs of one length compare digit by digit.
int compareNumbers(const QString &a, const QString &b)
{
    // The last digit is kept even when it is a zero: "000" becomes "0" and "007" becomes "7", so
    // neither run ends up empty.
    const auto significant = [](const QString &digits) {
        qsizetype i = 0;
        while (i < digits.size() - 1 && digits.at(i) == QLatin1Char('0'))
            ++i;
        return digits.mid(i);
    };
    const QString x = significant(a);
    const QString y = significant(b);
    // "10" against "9" is settled here by 2 digits against 1. No conversion to an integer takes
    // place, so a very long run cannot overflow.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

// The order of kinds when two parts differ in kind. The enum values cannot serve for this: there
// kText (2) lies above kNumber (1), and kPeriod (3) above both.
int rank(int kind)
{
    switch (kind) {
    case MacPADVersionCheckSocket::kNumber: return 3;
    case MacPADVersionCheckSocket::kPeriod: return 2;
    default: return 1;
    }
}

} // namespace

MacPADVersionCheckSocket::MacPADVersionCheckSocket(QObject *parent)
    : TimeOutSocket(parent)
{
    SetMaxBodySize(kMaxFileSize);
}

void MacPADVersionCheckSocket::CheckVersion(const QString &url, const QString &currentVersion)
{
    // compareVersion minds letter case, so both sides are lower-cased: here, and in
    // readVersionFile for the new version. "1.0B2" and "1.0b2" then count as equal.
    pCurrentVersion = currentVersion.toLower();
    pNewVersion.clear();
    pReleaseNotes.clear();
    pErrorMessage.clear();
    mRedirects = 0;

    if (url.isEmpty()) {
        returnError(kMissingArgument, QStringLiteral("URL was not given"));
        return;
    }
    if (currentVersion.isEmpty()) {
        returnError(kMissingArgument, QStringLiteral("Current version was not given"));
        return;
    }
    const QUrl address(url, QUrl::StrictMode);
    if (!isHttps(address)) {
        returnError(kMissingArgument, QStringLiteral("URL is not an https address"));
        return;
    }
    // A stored value of zero or less is replaced by the default, so the transfer timeout is set
    // from the user's value only when that is positive.
    int seconds = Preferences::instance().Value(UpdateKeys::kStallTimeout);
    if (seconds <= 0)
        seconds = UpdateKeys::kStallTimeout.Default;
    SetTransferTimeout(seconds * kMillisecondsPerSecond);
    request(address);
}

void MacPADVersionCheckSocket::request(const QUrl &url)
{
    // Kept as the base for a redirect: PageReceived resolves a relative Location against the
    // address requested last, not against the first one.
    mURL = url;
    Get(url.toString(QUrl::FullyEncoded), QString(), kConnectTimeoutMs);
}

QString MacPADVersionCheckSocket::DownloadURL(int index) const
{
    return index >= 0 && index < pDownloadURLs.size() ? pDownloadURLs.at(index) : QString();
}

void MacPADVersionCheckSocket::Finished(int code)
{
    emit finished(code);
}

void MacPADVersionCheckSocket::returnError(int code, const QString &message)
{
    pErrorMessage = message;
    // The message is stored before this and the socket closed before Finished, because an override
    // of Finished may read ErrorMessage and its listeners may dispose of this object.
    Close();
    Finished(code);
}

void MacPADVersionCheckSocket::PageReceived(const QString &, int httpStatus, const InternetHeaders &headers,
                                            const QByteArray &content)
{
    // A redirect status without a Location header is not followed; it falls through, and its body
    // is read like that of an ordinary reply.
    if (isRedirect(httpStatus) && !headers.Value(QStringLiteral("Location")).isEmpty()) {
        const QUrl next = mURL.resolved(QUrl(headers.Value(QStringLiteral("Location"))));
        // Counted before the comparison: with a limit of 5 the fifth redirect is still followed
        // and the sixth ends the check. CheckVersion sets the count back to 0.
        if (++mRedirects > kMaxRedirects)
            returnError(kSocketError, QStringLiteral("Too many redirects"));
        else if (!isHttps(next))
            returnError(kSocketError, QStringLiteral("Redirect to an address that is not https"));
        else
            request(next);
        return;
    }
    // An error page is never read as a version file, even one that looks like it.
    if (httpStatus >= 400) {
        returnError(kNotVersionFile, QString::number(httpStatus) + QStringLiteral(" error returned from server"));
        return;
    }
    readVersionFile(content);
}

void MacPADVersionCheckSocket::readVersionFile(const QByteArray &content)
{
    const QString whole = QString::fromUtf8(content);
    // Whatever stands before the XML declaration, such as a byte order mark or blank lines, is cut
    // off. A reply without a declaration is rejected, which catches an ordinary HTML page sent
    // with a success status.
    const qsizetype xml = whole.indexOf(QLatin1String("<?xml"), 0, Qt::CaseInsensitive);
    if (xml < 0) {
        returnError(kNotVersionFile, QStringLiteral("File was not valid XML"));
        return;
    }
    const QString text = whole.mid(xml);

    // The angle brackets belong to the search text, so the name matches only as the whole content
    // of an element and not as part of a longer key.
    const qsizetype key = find(text, QLatin1String(">productVersion<"), 0);
    if (key < 0) {
        returnError(kVersionMissing, QStringLiteral("productVersion tag was not found"));
        return;
    }
    const qsizetype string = find(text, QLatin1String("<string>"), key);
    if (string < 0) {
        returnError(kVersionMissing, QStringLiteral("string key after productVersion tag was not found"));
        return;
    }
    const qsizetype start = string + 8;
    const qsizetype end = find(text, QLatin1String("<"), start);
    if (end < 0) {
        returnError(kVersionMissing, QStringLiteral("The closing tag for the version string was not found"));
        return;
    }
    // Entities are decoded after the value has been cut out. Decoding the whole file first could
    // create new angle brackets and move the end of the value.
    pNewVersion = translateEntities(text.mid(start, end - start)).toLower();

    const std::optional<QString> notes = stringAfterKey(text, QLatin1String(">productReleaseNotes<"));
    // From here on missing entries are no failure: the notes get a substitute text and the page
    // address stays empty, since the version alone decides the result.
    pReleaseNotes = notes ? translateEntities(*notes) : CheckVersionStrings::kReleaseNotesUnavailable();
    const std::optional<QString> page = stringAfterKey(text, QLatin1String(">productPageURL<"));
    pProductPageURL = page ? translateEntities(*page) : QString();

    pDownloadURLs.clear();
    const qsizetype k = find(text, QLatin1String(">productDownloadURL<"), 0);
    const qsizetype a = k < 0 ? -1 : find(text, QLatin1String("<array>"), k);
    // The test for a negative position is needed because of the offset: -1 + 7 would be 6, a valid
    // start, and an unrelated closing tag could be found.
    const qsizetype z = a < 0 ? -1 : find(text, QLatin1String("</array>"), a + 7);
    if (z >= 0) {
        const QString array = text.mid(a + 7, z - (a + 7));
        qsizetype s = find(array, QLatin1String("<string>"), 0);
        qsizetype e = s < 0 ? -1 : find(array, QLatin1String("</string>"), s + 8);
        // The next search starts at the closing tag just found, so the loop always moves forward.
        // A last entry without its closing tag is left out.
        while (s >= 0 && e >= 0) {
            pDownloadURLs << translateEntities(array.mid(s + 8, e - (s + 8)));
            s = find(array, QLatin1String("<string>"), e);
            e = s < 0 ? -1 : find(array, QLatin1String("</string>"), s + 8);
        }
    }

    if (compareVersion(pNewVersion, pCurrentVersion))
        returnError(kNewVersionFound, QStringLiteral("New version found"));
    else
        returnError(kNoNewVersion, QStringLiteral("No new version"));
}

void MacPADVersionCheckSocket::Error(int code)
{
    const QString message = QStringLiteral("Socket error ") + QString::number(code);
    // The first three codes become kNoAnswer, the result after which OnOpenVersionCheck stores no
    // check time. A file over the size limit did arrive in part, so it counts as a wrong file
    // instead.
    switch (code) {
    case kErrorLostConnection:
    case kErrorNameResolution:
    case kErrorTimedOut:
        returnError(kNoAnswer, message);
        break;
    case kErrorTooLarge:
        returnError(kNotVersionFile, QStringLiteral("The version file is larger than 1 MB"));
        break;
    default:
        returnError(kSocketError, message);
        break;
    }
}

void MacPADVersionCheckSocket::TimedOut()
{
    returnError(kNoAnswer, QStringLiteral("The server did not answer in time"));
}

QString MacPADVersionCheckSocket::translateEntities(const QString &text)
{
    QString decoded = text;
    // The ampersand comes last so that nothing is decoded twice: "&amp;lt;" ends as "&lt;".
    // Decoded first, it would go on to become "<".
    decoded.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    decoded.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
    decoded.replace(QLatin1String("&quot;"), QLatin1String("\""), Qt::CaseInsensitive);
    decoded.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    return decoded;
}

// ---------------------------------------------------------------------------------------------
// Version comparison

int MacPADVersionCheckSocket::getCharType(const QString &part)
{
    if (part == QLatin1String("."))
        return kPeriod;
    // Needed before all_of, which is true for an empty range and would make an empty part a
    // number.
    if (part.isEmpty())
        return kText;
    const bool digits = std::all_of(part.cbegin(), part.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    return digits ? kNumber : kText;
}

void MacPADVersionCheckSocket::splitVersion(const QString &version, QStringList &parts)
{
    parts.clear();
    // One empty part instead of none, so compareVersion has something to compare. An empty new
    // version is then text against the number in "1.0" and ranks as older.
    if (version.isEmpty()) {
        parts << QString();
        return;
    }
    QString building = version.left(1);
    int previous = getCharType(building);
    for (qsizetype i = 1; i < version.size(); ++i) {
        const QString character = version.mid(i, 1);
        const int kind = getCharType(character);
        // A part ends where the kind changes, and after each period even if another follows.
        // "1.0b12" gives "1", ".", "0", "b", "12", and "1..2" gives two separate periods.
        if (kind != previous || previous == kPeriod) {
            parts << building;
            building = character;
        } else {
            building += character;
        }
        previous = kind;
    }
    parts << building;
}

bool MacPADVersionCheckSocket::compareVersion(const QString &newVersion, const QString &currentVersion)
{
    QStringList current;
    QStringList candidate;
    splitVersion(currentVersion, current);
    splitVersion(newVersion, candidate);

    const qsizetype shared = std::min(current.size(), candidate.size());
    for (qsizetype i = 0; i < shared; ++i) {
        const int currentKind = getCharType(current.at(i));
        const int newKind = getCharType(candidate.at(i));
        // The first difference in kind settles it: "1.2" is newer than "1.b", because a number
        // ranks above text.
        if (currentKind != newKind)
            return rank(newKind) > rank(currentKind);
        int order = 0;
        if (newKind == kNumber)
            order = compareNumbers(candidate.at(i), current.at(i));
        else if (newKind == kText)
            order = candidate.at(i).compare(current.at(i));
        if (order != 0)
            return order > 0;
    }
    if (current.size() == candidate.size())
        return false;
    const QStringList &longer = candidate.size() > current.size() ? candidate : current;
    // One version is the beginning of the other here, so the first extra part decides. For "1.0b1"
    // against "1.0" that is "b", and the longer one is older; for "1.0.1" against "1.0" it is a
    // period, and the longer one is newer.
    const bool longerGoesOnWithText = getCharType(longer.at(shared)) == kText;
    const bool newIsLonger = candidate.size() > current.size();
    return longerGoesOnWithText ? !newIsLonger : newIsLonger;
}
