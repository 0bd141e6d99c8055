#pragma once

#include "platform/Dictionary.h"
#include "platform/HTTPSocket.h"
#include "prefs/PreferenceKey.h"
#include "sitedata/cBackLink.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

// Gathers the statistics of one web site at a time: a fixed list of GET requests to public web
// services and to the site itself (page and favicon), sent one after another; each answer with
// status 200 goes to the reader of its request, and when the list has ended FinishedQueries is
// raised, during which the owner reads the results. Domains asked for meanwhile wait as ids and
// are served last in, first out.
class WebSiteDetails : public HTTPSocket {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 3;
    // The largest answer read; a home page beyond it is read up to it.
    static constexpr qint64 kMaxAnswerSize = 2 * 1024 * 1024;
    static constexpr qint64 kMaxFaviconSize = 512 * 1024;
    // A PNG favicon with a longer side is refused unread, so a small body cannot unpack into a
    // huge picture.
    static constexpr int kMaxFaviconSide = 1024;
    static constexpr int kMaxDescriptionLength = 500;

    // The labels of the requests, by which their answers are told apart.
    static inline const QString kDeliciousTags = QStringLiteral("DeliciousTags");
    static inline const QString kYahooLinks = QStringLiteral("Yahoo Links");
    static inline const QString kGoogleRank = QStringLiteral("GoogleRank");
    static inline const QString kSiteDetails = QStringLiteral("Site Details");
    static inline const QString kFavicon = QStringLiteral("Favicon");
    static inline const QString kAlexaData = QStringLiteral("AlexaData");
    static inline const QString kDiggStories = QStringLiteral("Digg Stories");
    static inline const QString kFacebookInfo = QStringLiteral("Facebook Info");
    static inline const QString kTechnoratiBlogInfo = QStringLiteral("Technorati Blog Info");
    static inline const QString kFeedBurner = QStringLiteral("FeedBurner");

    explicit WebSiteDetails(QObject *parent = nullptr);

    QStringList Urls;
    int RetreiveMode = 0;
    QString MyUrl;
    int AlexaRank = 0;
    QImage Thumbnail;
    QString RAWDeliciousTags;
    QString YahooXML;
    QString RAWGoogleData;
    int PageRANK = 0;
    Dictionary Tags;
    double Total = 0;
    double backLinksTotal = 0;
    QList<cBackLink> BackLinks;
    qint64 domainId = 0;
    QString PageTitle;
    QString PageDescription;
    QImage FavIcon;
    bool IsWorking = false;
    int NumRedirects = 0;
    // Blog and feed figures; nothing when no blog answer was read.
    std::optional<Dictionary> TechnoratiTags;
    int DiggCount = 0;
    QString DomainIp;
    int FBLikeCount = 0;
    int FBShareCount = 0;
    // The labels of the requests whose answers were read (status 200, their reader done), for the
    // domain being or last gathered. A figure whose answer is not among them says nothing of the
    // site: it holds its start value.
    QSet<QString> AnswersRead;
    // How the request for the site's page ended, for the domain being or last gathered: the status
    // of its last answer (0 when none came) and the socket's error (0 when there was none).
    int PageStatus = 0;
    int PageError = 0;
    // True when that request ended on a redirect that was not followed, kMaxRedirects having been:
    // the site sends it round in a loop (or down a chain too long to follow).
    bool PageRedirectedTooOften = false;

    // Where the site's own page and favicon are asked for, given the domain's stored address: that
    // address itself unless set (a test points it at its own server).
    std::function<QString(const QString &address)> SiteAddress;

    // Starts gathering for the domain, or queues its id while another domain is gathered.
    void GetSiteDetails(const QString &url, qint64 id);
    // Removes a waiting id; the domain being gathered is not affected.
    void RemoveFromQueue(qint64 id);
    const QList<qint64> &WaitingIds() const { return DomainIdsToCheck; }
    // The label of each request of the current list, at the index of its URL.
    const QStringList &RequestLabels() const { return Actions; }
    // Whether the site's page of the domain last gathered was asked for: false when its address
    // was no web address (or there was none), so no request went out and the results say nothing
    // of the site. True before any domain is gathered.
    bool SiteAsked() const { return mSiteAsked; }

    static QString MD5Hex(const QString &text);
    static QString strtohex(const QByteArray &bytes);
    static QString ParseJavaScript(const QByteArray &text);

    QString ParseAlexaPage(const QByteArray &body);
    void ParseDeliciousTags(const QByteArray &body);
    void ParsePageRank(const QByteArray &body);
    void ParseYahooBackLinks(const QByteArray &body);
    void ParseSitePage(const QByteArray &body);

signals:
    void FinishedQueries();
    void Debug(const QString &message);
    void FinishedAllDomains();
    // The name of the waiting domain whose turn came could not be read (the library has told the
    // user why): it is not gathered, nor are the ones waiting after it. `ids` in the order they
    // would have been taken; FinishedAllDomains follows.
    void NamesNotRead(const QList<qint64> &ids);
    void ProgressChanged();

protected:
    void Connected() override {}
    void Error(int code) override;
    void HeadersReceived(const InternetHeaders &, int) override {}
    void PageReceived(const QString &url, int httpStatus, const InternetHeaders &headers,
                      const QByteArray &content) override;
    // Servers asking for a name and password get none.
    bool AuthenticationRequired(const InternetHeaders &, const QString &, QString &, QString &) override
    {
        return false;
    }

private:
    friend class TestWebSiteDetailsReaders;

    void NextURL(bool redirect);
    void CallFinished();
    void ParseTechnoratiFeed(const QByteArray &body);
    void ParseFeedBurner(const QByteArray &body);
    void ParseDigg(const QByteArray &body);
    void ParseFacebook(const QByteArray &body);

    void resetResults(const QString &url, qint64 id);
    void buildRequestList();
    void appendRequest(const QString &label, const QString &url);
    // The service's base URL from its setting followed by the path; empty when no host is set.
    static QString serviceURL(const PreferenceKey<QString> &hostKey, const QString &pathAndQuery,
                              const QString &defaultScheme = QStringLiteral("http"));
    void readAnswer(const QString &label, const QString &url, const QByteArray &body);
    void readFavicon(const QByteArray &body);

    QList<qint64> DomainIdsToCheck;
    QStringList Actions;
    bool mSiteAsked = true;
};
