/*
 * Loads web pages while turning down what they ask of the user or the machine. Pages share one
 * profile, made on first use, whose settings, request filter and download handler apply to them
 * all. The constructor answers requests that arrive as signals, such as permissions, certificate
 * errors and logins, with a refusal. The overrides deal with those that arrive as virtual calls: a
 * navigation has to pass two checks, while new windows, file choosers and script dialogs get a
 * negative answer with nothing shown.
 */
#include "sitedata/NetworkWebPage.h"

#include "platform/HTTPSocket.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Sub-resources come only from the network or from the page itself: no file, resource or
// custom scheme is ever read.
class NetworkOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme().toLower();
        if (scheme != u"http" && scheme != u"https" && scheme != u"data" && scheme != u"blob")
            info.block(true);
    }
};

// Set on the profile, these are the defaults of each page made from it. Several of the attributes
// are on by default in Qt WebEngine, so leaving one out of the list would enable it.
void applySafeSettings(QWebEngineSettings *settings)
{
    using S = QWebEngineSettings;
    for (S::WebAttribute off : {S::PluginsEnabled, S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard,
                                S::JavascriptCanPaste, S::LocalContentCanAccessFileUrls,
                                S::LocalContentCanAccessRemoteUrls, S::ErrorPageEnabled, S::FullScreenSupportEnabled,
                                S::ScreenCaptureEnabled, S::AutoLoadIconsForPage, S::TouchIconsEnabled,
                                S::AllowRunningInsecureContent, S::AllowGeolocationOnInsecureOrigins,
                                S::AllowWindowActivationFromJavaScript, S::HyperlinkAuditingEnabled,
                                S::PdfViewerEnabled, S::NavigateOnDropEnabled, S::ShowScrollBars,
                                S::FocusOnNavigationEnabled, S::DnsPrefetchEnabled})
        settings->setAttribute(off, false);
    settings->setAttribute(S::PlaybackRequiresUserGesture, true);
    settings->setAttribute(S::WebRTCPublicInterfacesOnly, true);
    settings->setUnknownUrlSchemePolicy(S::DisallowUnknownUrlSchemes);
}

} // namespace

QWebEngineProfile *NetworkWebPage::SharedProfile()
{
    // The application object owns the profile, so it must exist before the first call. The guarded
    // pointer turns null when the profile is deleted, so a later call makes a new one and does not
    // return a dangling address. Pages have to be deleted before their profile.
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        // A profile without a storage name keeps nothing on disk.
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        // The profile does not take ownership of the interceptor; making it a child ties their
        // lifetimes together.
        profile->setUrlRequestInterceptor(new NetworkOnlyInterceptor(profile));
        applySafeSettings(profile->settings());
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                         [](QWebEngineDownloadRequest *download) { download->cancel(); });
    }
    return profile;
}

bool NetworkWebPage::IsWebURL(const QUrl &url)
{
    return HTTPSocket::IsWebURL(url);
}

NetworkWebPage::NetworkWebPage(QObject *parent)
    : QWebEnginePage(SharedProfile(), parent)
{
    // The engine waits for an answer to a permission request, so each one is denied explicitly.
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::selectClientCertificate, this,
            [](QWebEngineClientCertificateSelection selection) { selection.selectNone(); });
    // A challenge left with an empty authenticator is cancelled.
    const auto refuse = [](const QUrl &, QAuthenticator *authenticator) { *authenticator = QAuthenticator(); };
    connect(this, &QWebEnginePage::authenticationRequired, this, refuse);
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [refuse](const QUrl &url, QAuthenticator *authenticator, const QString &) { refuse(url, authenticator); });
}

bool NetworkWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    // The scheme check comes first, so CancelLoad is asked only about web addresses. When it is
    // unset, such an address is accepted; when it returns true, the navigation is dropped.
    if (!IsWebURL(url))
        return false;
    return !(CancelLoad && CancelLoad(url));
}

QWebEnginePage *NetworkWebPage::createWindow(WebWindowType)
{
    // Without a page to load into, the engine opens no window.
    return nullptr;
}

QStringList NetworkWebPage::chooseFiles(FileSelectionMode, const QStringList &, const QStringList &)
{
    // An empty list counts as a chooser closed without a choice, so no local file reaches the
    // page.
    return {};
}

void NetworkWebPage::javaScriptAlert(const QUrl &, const QString &)
{
}

bool NetworkWebPage::javaScriptConfirm(const QUrl &, const QString &)
{
    // To the script this is the same as the user pressing Cancel.
    return false;
}

bool NetworkWebPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *)
{
    return false;
}

void NetworkWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &)
{
}
