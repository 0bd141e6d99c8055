#include "sitedata/WebSiteDetails.h"

#include "database/DBGlobals.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "sitedata/BlogAnswers.h"
#include "sitedata/HTMLParse.h"
#include "sitedata/IconSet.h"
#include "sitedata/PageTags.h"
#include "sitedata/PageText.h"
#include "sitedata/SiteDataKeys.h"
#include "sitedata/URLHashing.h"
#include "whois/LibraryDomainName.h"
#include "whois/URLFunctions.h"
#include "whois/mURLs.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>

#include <limits>

using namespace Basic;

namespace {

constexpr auto kIgnoreCase = QRegularExpression::CaseInsensitiveOption;
constexpr auto kNotGreedy = QRegularExpression::InvertedGreedinessOption;
constexpr auto kDotAll = QRegularExpression::DotMatchesEverythingOption;

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A number read from outside text, kept within the range of a 32-bit Integer.
int toInteger(double value)
{
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// The first group of the pattern's first match; nothing when it does not match.
std::optional<QString> firstCapture(const QRegularExpression &pattern, const QString &text)
{
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
}

// The site's meta entries, keyed by their name (or http-equiv) attribute.
Dictionary metaEntries(const QString &page)
{
    Dictionary entries;
    HTMLParse parser;
    for (const QStringView tag : PageTags::StartTags(page, u"meta")) {
        const Dictionary attributes = parser.ParseTag(tag.toString());
        QString key = HTMLParse::DictVal(attributes, QStringLiteral("name"), QString()).toString();
        if (key.isEmpty())
            key = HTMLParse::DictVal(attributes, QStringLiteral("http-equiv"), QString()).toString();
        entries.SetValue(key, HTMLParse::DictVal(attributes, QStringLiteral("content"), QString()));
        if (key.isEmpty() && attributes.HasKey(QStringLiteral("charset")))
            entries.SetValue(QStringLiteral("charset"), attributes.Value(QStringLiteral("charset")));
    }
    return entries;
}

// The character set a page names for itself, from its Content-Type meta entry (or, in newer
// pages, a charset attribute).
QString declaredCharset(const Dictionary &metas)
{
    QString charset = NthField(metas.Value(QStringLiteral("Content-Type")).toString(), QStringLiteral("="), 2);
    charset = Replace(charset, QStringLiteral(";"), QString());
    if (charset.trimmed().isEmpty())
        charset = metas.Value(QStringLiteral("charset")).toString();
    charset = charset.trimmed();
    charset.remove(QLatin1Char('"'));
    charset.remove(QLatin1Char('\''));
    return charset;
}

// A title's text as a browser shows it when it runs over several lines: each line end, with the
// blanks around it, reads as one space, and the blanks at its ends go. A title on one line is
// kept as written.
QString titleText(QStringView written)
{
    if (!written.contains(u'\n') && !written.contains(u'\r'))
        return written.toString();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    QString text;
    text.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        if (c != u'\n' && c != u'\r') {
            text += c;
            continue;
        }
        while (!text.isEmpty() && blank(text.back()))
            text.chop(1);
        while (i + 1 < written.size() && blank(written.at(i + 1)))
            ++i;
        text += u' ';
    }
    return text.trimmed();
}

} // namespace

WebSiteDetails::WebSiteDetails(QObject *parent)
    : HTTPSocket(parent)
{
}

// ---------------------------------------------------------------------------------------------
// Starting, the request list and its queue

void WebSiteDetails::GetSiteDetails(const QString &url, qint64 id)
{
    SetRequestHeader(QStringLiteral("User-Agent"), Preferences::instance().Value(SiteDataKeys::kUserAgent));
    if (IsWorking) {
        if (id != domainId && !DomainIdsToCheck.contains(id))
            DomainIdsToCheck.append(id);
        return;
    }
    resetResults(url, id);
    buildRequestList();
    NextURL(false);
}

void WebSiteDetails::RemoveFromQueue(qint64 id)
{
    DomainIdsToCheck.removeAll(id);
}

void WebSiteDetails::resetResults(const QString &url, qint64 id)
{
    IsWorking = true;
    domainId = id;
    AlexaRank = 0;
    Thumbnail = QImage();
    RAWDeliciousTags.clear();
    YahooXML.clear();
    RAWGoogleData.clear();
    PageRANK = 0;
    Tags = Dictionary();
    Total = 0;
    backLinksTotal = 0;
    BackLinks.clear();
    PageTitle.clear();
    PageDescription.clear();
    FavIcon = QImage();
    TechnoratiTags.reset();
    DiggCount = 0;
    DomainIp.clear();
    AnswersRead.clear();
    PageStatus = 0;
    PageError = 0;
    PageRedirectedTooOften = false;
    mSiteAsked = false;
    Urls.clear();
    Actions.clear();
    RetreiveMode = -1;
    MyUrl = url;
}

void WebSiteDetails::buildRequestList()
{
    using namespace SiteDataKeys;
    Preferences &preferences = Preferences::instance();

    QString siteKey = Replace(MyUrl, QStringLiteral("http://"), QString());
    if (siteKey.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        siteKey = siteKey.mid(4);
    if (!siteKey.endsWith(QLatin1Char('/')))
        siteKey += QLatin1Char('/');
    QString storyDomain = siteKey;
    storyDomain.remove(QLatin1Char('/'));

    const QString tagsQuery = QStringLiteral("/v2/json/urlinfo/data?hash=")
                              + MD5Hex(QStringLiteral("http://") + siteKey) + QStringLiteral("&hash=")
                              + MD5Hex(QStringLiteral("http://www.") + siteKey);
    const QString linksPath = QStringLiteral("/site/linksin/") + encoded(mURLs::GetDomainName(MyUrl));
    const QString rankQuery
        = QStringLiteral("/tbr?features=Rank&sourceid=navclient-ff&client=navclient-auto-ff&googleip=O;")
          + encoded(preferences.Value(kToolbarQueryIp)) + QStringLiteral(";104&ch=")
          + URLHashing::CheckHash(URLHashing::HashURL(MyUrl)) + QStringLiteral("&q=info:") + encoded(MyUrl);
    const QString dataQuery = QStringLiteral("/data?cli=10&dat=snbamz&url=") + encoded(MyUrl);
    const QString storiesQuery = QStringLiteral("/stories/popular?domain=") + encoded(storyDomain)
                                 + QStringLiteral("&appkey=") + encoded(preferences.Value(kMakerAddress))
                                 + QStringLiteral("&count=1");

    appendRequest(kDeliciousTags, serviceURL(kDeliciousFeedHost, tagsQuery));
    appendRequest(kYahooLinks, serviceURL(kAlexaSiteHost, linksPath));
    appendRequest(kGoogleRank, serviceURL(kToolbarQueryHost, rankQuery));
    const QString site = SiteAddress ? SiteAddress(MyUrl) : MyUrl;
    appendRequest(kSiteDetails, site);
    appendRequest(kFavicon, site + QStringLiteral("/favicon.ico"));
    appendRequest(kAlexaData, serviceURL(kAlexaDataHost, dataQuery));
    appendRequest(kDiggStories, serviceURL(kDiggServicesHost, storiesQuery));
    appendRequest(kFacebookInfo, serviceURL(kFacebookGraphHost, QStringLiteral("/?id=") + encoded(MyUrl)));

    const QString apiKey = preferences.Value(PreferenceKeys::kAPITechnorati);
    // A blog address that could not be read (the library has said why) asks for no blog figures,
    // so the stored ones stay as they are.
    QVariant storedBlog;
    if (DBGlobals::MyDB)
        (void)DBGlobals::MyDB->GetFieldFromTable(QStringLiteral("domains"), QStringLiteral("blogUrl"),
                                                 QStringLiteral("domainId"), QString::number(domainId), storedBlog);
    const QString blogUrl = storedBlog.toString();
    if (!apiKey.isEmpty() && !blogUrl.isEmpty()) {
        const QString blogQuery = QStringLiteral("/bloginfo?key=") + encoded(apiKey) + QStringLiteral("&url=")
                                  + encoded(blogUrl);
        appendRequest(kTechnoratiBlogInfo, serviceURL(kTechnoratiHost, blogQuery));
    }
}

void WebSiteDetails::appendRequest(const QString &label, const QString &url)
{
    if (url.isEmpty()) {
        emit Debug(QStringLiteral("Skipped ") + label + QStringLiteral(": no host is set for the service"));
        return;
    }
    Urls.append(url);
    Actions.append(label);
}

QString WebSiteDetails::serviceURL(const PreferenceKey<QString> &hostKey, const QString &pathAndQuery,
                                   const QString &defaultScheme)
{
    QString base = Preferences::instance().Value(hostKey).trimmed();
    if (base.isEmpty())
        return {};
    if (!base.contains(QStringLiteral("://")))
        base = defaultScheme + QStringLiteral("://") + base;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + pathAndQuery;
}

void WebSiteDetails::NextURL(bool redirect)
{
    Disconnect();
    if (redirect) {
        ++NumRedirects;
    } else {
        NumRedirects = 0;
        if (RetreiveMode >= Urls.size() - 1) {
            CallFinished();
            return;
        }
        ++RetreiveMode;
    }
    const bool sitePage = SameText(Actions.at(RetreiveMode), kSiteDetails);
    SetMaxBodySize(SameText(Actions.at(RetreiveMode), kFavicon) ? kMaxFaviconSize : kMaxAnswerSize);
    // A home page's title and description stand near its beginning: a larger page is read up to
    // the cap, and its favicon is asked for as after any page. A service answer cut short would be
    // misread, so it is refused.
    SetCutAtMaxBodySize(sitePage);
    SetTransferTimeout(qMax(1, Preferences::instance().Value(SiteDataKeys::kTransferTimeout)) * 1000);
    // An address that is no web address fails before anything is sent.
    if (sitePage && IsWebURL(QUrl(Urls.at(RetreiveMode), QUrl::TolerantMode)))
        mSiteAsked = true;
    Get(Urls.at(RetreiveMode));
}

void WebSiteDetails::CallFinished()
{
    emit FinishedQueries();
    IsWorking = false;
    if (!DomainIdsToCheck.isEmpty()) {
        const qint64 id = DomainIdsToCheck.takeLast();
        // A name the library could not read (it has said why) is no address to ask the services
        // about; the names waiting after it would fail as well.
        const std::optional<QString> name = LibraryDomainName(id);
        if (name) {
            // A waiting domain is asked for at the address a direct request builds, however its
            // name was stored.
            GetSiteDetails(URLFunctions::DomainAddress(*name), id);
            return;
        }
        emit NamesNotRead(DroppedForUnreadName(id, DomainIdsToCheck));
    }
    emit FinishedAllDomains();
}

// ---------------------------------------------------------------------------------------------
// Socket events

void WebSiteDetails::Error(int code)
{
    if (!IsWorking || RetreiveMode < 0 || RetreiveMode >= Actions.size())
        return;
    emit Debug(QStringLiteral("Error: ") + QString::number(code));
    // Without the page there is no point asking the same server for its icon.
    if (SameText(Actions.at(RetreiveMode), kSiteDetails)) {
        PageError = code;
        ++RetreiveMode;
    }
    NextURL(false);
}

void WebSiteDetails::PageReceived(const QString &url, int httpStatus, const InternetHeaders &headers,
                                  const QByteArray &content)
{
    if (!IsWorking || RetreiveMode < 0 || RetreiveMode >= Actions.size())
        return;
    if (SameText(Actions.at(RetreiveMode), kSiteDetails))
        PageStatus = httpStatus;
    if (httpStatus == 301 || httpStatus == 302) {
        const QString location = headers.Value(QStringLiteral("Location"));
        const bool hasLocation = location.toUtf8().size() >= 2;
        if (hasLocation && NumRedirects < kMaxRedirects) {
            Urls[RetreiveMode] = QUrl(Urls.at(RetreiveMode)).resolved(QUrl(location)).toString(QUrl::FullyEncoded);
            NextURL(true);
        } else {
            if (hasLocation && SameText(Actions.at(RetreiveMode), kSiteDetails))
                PageRedirectedTooOften = true;
            NextURL(false);
        }
        return;
    }
    if (httpStatus == 200)
        readAnswer(Actions.at(RetreiveMode), url, content);
    NextURL(false);
}

// A reader that fails costs only its own figures: the list goes on.
void WebSiteDetails::readAnswer(const QString &label, const QString &url, const QByteArray &body)
{
    try {
        if (SameText(label, kDeliciousTags)) {
            ParseDeliciousTags(body);
            RAWDeliciousTags = QString::fromUtf8(body);
        } else if (SameText(label, kYahooLinks)) {
            ParseYahooBackLinks(body);
            YahooXML = QString::fromUtf8(body);
        } else if (SameText(label, kGoogleRank)) {
            RAWGoogleData = QString::fromUtf8(body);
            ParsePageRank(body);
        } else if (SameText(label, kSiteDetails)) {
            ParseSitePage(body);
        } else if (SameText(label, kFavicon)) {
            readFavicon(body);
        } else if (SameText(label, kAlexaData)) {
            ParseAlexaPage(body);
        } else if (SameText(label, kFacebookInfo)) {
            ParseFacebook(body);
        } else if (SameText(label, kDiggStories)) {
            ParseDigg(body);
        } else if (SameText(label, kTechnoratiBlogInfo)) {
            ParseTechnoratiFeed(body);
        } else if (SameText(label, kFeedBurner)) {
            ParseFeedBurner(body);
        }
        AnswersRead.insert(label);
    } catch (const RuntimeException &e) {
        emit Debug(QStringLiteral("Error: reading ") + label + QStringLiteral(" failed: ") + e.Message);
    } catch (const std::exception &e) {
        emit Debug(QStringLiteral("Error: reading ") + label + QStringLiteral(" failed: ")
                   + QString::fromUtf8(e.what()));
    }
}

void WebSiteDetails::readFavicon(const QByteArray &body)
{
    if (body.isEmpty())
        return;
    // The bytes say what they are: many sites serve a PNG picture as favicon.ico.
    if (IconSet::IsPNG(body)) {
        // Damaged data, or a picture too large to be a favicon, is refused and the favicon stays
        // empty.
        FavIcon = IconSet::ReadPNG(body, kMaxFaviconSide);
        return;
    }
    FavIcon = IconSet(body).Favicon();
}

// ---------------------------------------------------------------------------------------------
// Helpers

QString WebSiteDetails::strtohex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex()).toUpper();
}

QString WebSiteDetails::MD5Hex(const QString &text)
{
    return strtohex(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5)).toLower();
}

QString WebSiteDetails::ParseJavaScript(const QByteArray &text)
{
    QString digits;
    for (qsizetype i = 0; i + 5 <= text.size(); i += 6) {
        const int first = Basic::Val(QString::fromLatin1(text.mid(i, 2)));
        const int second = Basic::Val(QString::fromLatin1(text.mid(i + 3, 2)));
        const QChar character(char16_t(first + second));
        if (character.isDigit())
            digits += character;
    }
    return digits;
}

// ---------------------------------------------------------------------------------------------
// Readers of the services' answers

void WebSiteDetails::ParseDeliciousTags(const QByteArray &body)
{
    if (body.size() <= 4)
        return;
    static const QRegularExpression topTags(QStringLiteral("\"top_tags\":\\s*\\{([^}]+)\\}"), kIgnoreCase | kNotGreedy);
    static const QRegularExpression totalPosts(QStringLiteral("\"total_posts\":\\s*(\\d+)[},]"),
                                               kIgnoreCase | kNotGreedy);
    const QString text = QString::fromUtf8(body);

    for (auto it = topTags.globalMatch(text); it.hasNext();) {
        const QStringList pieces = it.next().captured(1).split(QLatin1Char(','));
        for (QString piece : pieces) {
            piece.remove(QLatin1Char('"'));
            // Blanks between the answer's items are not part of a tag's name.
            const QString name = NthField(piece, QStringLiteral(":"), 1).trimmed();
            const QString count = NthField(piece, QStringLiteral(":"), 2);
            if (Tags.HasKey(name))
                Tags.SetValue(name, toInteger(Val(Tags.Value(name).toString()) + Val(count)));
            else
                Tags.SetValue(name, count);
        }
    }
    for (auto it = totalPosts.globalMatch(text); it.hasNext();)
        Total += Val(it.next().captured(1));
}

void WebSiteDetails::ParseYahooBackLinks(const QByteArray &body)
{
    if (body.isEmpty())
        return;
    static const QRegularExpression entry(
        QStringLiteral("<li>\\s<div class=\"site-listing\">\\s<a href=\"[^\"]*\" class=\"title\">"
                       "<strong>[^<]*</strong></a><br/>"
                       "\\s<p>\\s([^\\s]*)\\s+<br/>\\s</p>\\s<br/>(\\s)</div>"),
        kIgnoreCase | kNotGreedy | kDotAll);
    const QString text = QString::fromLatin1(body);
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        QString address = it.next().captured(1);
        if (!Left(address, 10).contains(QStringLiteral("://")))
            address = QStringLiteral("http://") + address;
        cBackLink link;
        link.URL = address;
        link.ClickedURL = address;
        BackLinks.append(link);
    }
}

void WebSiteDetails::ParsePageRank(const QByteArray &body)
{
    const QString text = QString::fromLatin1(body);
    const int position = InStr(text, QStringLiteral(":1:"));
    if (position > 0)
        PageRANK = toInteger(Val(Mid(text, position + 3, 1)));
}

QString WebSiteDetails::ParseAlexaPage(const QByteArray &body)
{
    static const QRegularExpression popularity(QStringLiteral("<POPULARITY URL=\"[^\"]*\" TEXT=\"(\\d*)\""),
                                               kIgnoreCase);
    static const QRegularExpression linksIn(QStringLiteral("<LINKSIN NUM=\"(\\d+)\"\\s*/>"), kIgnoreCase);
    const QString text = QString::fromUtf8(body);
    if (const auto rank = firstCapture(popularity, text))
        AlexaRank = toInteger(Val(*rank));
    if (const auto links = firstCapture(linksIn, text))
        backLinksTotal = Val(*links);
    return {};
}

void WebSiteDetails::ParseDigg(const QByteArray &body)
{
    static const QRegularExpression stories(QStringLiteral("<stories.+total=\"(\\d+)\".*>"), kIgnoreCase);
    const QString text = QString::fromUtf8(body);
    if (const auto total = firstCapture(stories, text))
        DiggCount = toInteger(Val(*total));
}

void WebSiteDetails::ParseFacebook(const QByteArray &body)
{
    static const QRegularExpression likes(QStringLiteral("\"likes\":\\s*(\\d+),"), kIgnoreCase);
    static const QRegularExpression shares(QStringLiteral("\"shares\":\\s*(\\d+)"), kIgnoreCase);
    const QString text = QString::fromUtf8(body);
    if (const auto count = firstCapture(likes, text))
        FBLikeCount = toInteger(Val(*count));
    if (const auto count = firstCapture(shares, text))
        FBShareCount = toInteger(Val(*count));
}

void WebSiteDetails::ParseTechnoratiFeed(const QByteArray &body)
{
    const std::optional<QList<BlogAnswers::Entry>> entries = BlogAnswers::ReadWeblog(body);
    if (!entries)
        return;
    TechnoratiTags = Dictionary();
    for (const auto &[name, value] : *entries) {
        TechnoratiTags->SetValue(name, value);
        if (SameText(name, QStringLiteral("rssurl"))) {
            appendRequest(kFeedBurner,
                          serviceURL(SiteDataKeys::kFeedBurnerHost,
                                     QStringLiteral("/api/awareness/1.0/GetFeedData?uri=") + encoded(value),
                                     QStringLiteral("https")));
        }
    }
}

void WebSiteDetails::ParseFeedBurner(const QByteArray &body)
{
    if (!TechnoratiTags)
        TechnoratiTags = Dictionary();
    if (const std::optional<BlogAnswers::FeedFigures> figures = BlogAnswers::ReadFeedFigures(body)) {
        TechnoratiTags->SetValue(QStringLiteral("fb_hits"), figures->hits);
        TechnoratiTags->SetValue(QStringLiteral("fb_circulation"), figures->circulation);
        TechnoratiTags->SetValue(QStringLiteral("fb_reach"), figures->reach);
    }
}

// ---------------------------------------------------------------------------------------------
// Reader of the site's own page

void WebSiteDetails::ParseSitePage(const QByteArray &body)
{
    DomainIp = RemoteAddress();
    if (body.isEmpty())
        return;

    // A body that fills the cap was cut there, maybe in the middle of a character.
    const PageText::Ending ending = body.size() >= kMaxAnswerSize ? PageText::Ending::Cut : PageText::Ending::Whole;
    // Tags and attribute names are plain ASCII in every character set a page may use, so a
    // first reading finds the declared character set; the page is then read again in it.
    QString page = PageText::DecodeUnlabelled(body, ending);
    Dictionary metas = metaEntries(page);
    if (const auto declared = PageText::Decode(body, declaredCharset(metas))) {
        page = *declared;
        metas = metaEntries(page);
    }

    PageDescription = Left(metas.Value(QStringLiteral("description")).toString(), kMaxDescriptionLength);

    // The first title element only: when its end is not found, no later one ends either.
    if (const std::optional<QStringView> title = PageTags::FirstElementText(page, u"title"))
        PageTitle = titleText(*title);
}
