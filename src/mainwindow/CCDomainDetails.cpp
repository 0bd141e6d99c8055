/*
 * Shows HTML handed over by the program in a web view and controls what may replace it.
 * CCDomainDetails passes the HTML to its DetailsPage, which counts the load before starting it;
 * when the engine asks about a navigation, a main-frame request that is no click spends one count,
 * and Decide sorts each request into shown, sent to the browser or refused. Scrolling and the Edit
 * commands act on the same page.
 */
#include "mainwindow/CCDomainDetails.h"

#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "controls/EmbeddedWindowHost.h"
#include "platform/Basic.h"
#include "platform/FolderItem.h"

#include <QDesktopServices>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

bool IsWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

DetailsPage::DetailsPage(QObject *parent) : QWebEnginePage(parent)
{
    OpenInBrowser = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    QWebEngineSettings *config = settings();
    config->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    config->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    config->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    config->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // A link with a target would open a window: it goes to the browser like any other link.
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        if (request.isUserInitiated() && IsWebLink(request.requestedUrl()) && OpenInBrowser)
            OpenInBrowser(request.requestedUrl());
    });
}

void DetailsPage::LoadPage(const QString &html, const QUrl &base)
{
    // Counted first, because the engine may ask about the navigation as soon as setHtml runs, and
    // with the count at zero the program's own page would be refused.
    ++mProgramLoads;
    setHtml(html, base);
}

DetailsPage::Decision DetailsPage::Decide(const QUrl &url, NavigationType type, bool isMainFrame, bool programLoad)
{
    // Tested first, so the program's load passes whatever its address is. Otherwise a clicked
    // https link gives Browser, while a clicked mailto link or a redirect to an https address
    // gives Refuse.
    if (programLoad && isMainFrame)
        return Decision::Load;
    if (type == NavigationTypeLinkClicked && IsWebLink(url))
        return Decision::Browser;
    return Decision::Refuse;
}

bool DetailsPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A click never spends a count, so a link clicked while a load is waiting cannot use up that
    // load's permission. Two calls of LoadPage in a row leave 2 here.
    const bool programLoad = mProgramLoads > 0 && isMainFrame && type != NavigationTypeLinkClicked;
    if (programLoad)
        --mProgramLoads;
    switch (Decide(url, type, isMainFrame, programLoad)) {
    case Decision::Load:
        return true;
    case Decision::Browser:
        if (OpenInBrowser)
            OpenInBrowser(url);
        return false;
    case Decision::Refuse:
        break;
    }
    return false;
}

QWebEnginePage *DetailsPage::createWindow(WebWindowType)
{
    return nullptr;
}

CCDomainDetails::CCDomainDetails(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCDomainDetails"));
    resize(300, 300);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);

    mViewer = new QWebEngineView;
    mViewer->setObjectName(QStringLiteral("HTMLViewer1"));
    mPage = new DetailsPage(mViewer);
    mViewer->setPage(mPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page draws through OpenGL; in a window of its own it leaves the main window's paints cheap.
    layout->addWidget(new EmbeddedWindowHost(mViewer, this));
    // A refused navigation ends as a failed load; only pages that came to be shown are reported.
    connect(mViewer, &QWebEngineView::loadFinished, this, [this](bool shown) {
        if (shown)
            emit DocumentLoaded(QImage());
    });
}

void CCDomainDetails::LoadPage(const QString &html, const FolderItem &base)
{
    mPage->LoadPage(html, QUrl::fromLocalFile(base.NativePath()));
}

void CCDomainDetails::ReadScrollPosition(std::function<void(int)> done)
{
    // The answer can arrive after this method has returned, so the callback is moved into the
    // lambda to outlive the call. A missing result becomes 0.
    mPage->runJavaScript(QStringLiteral("window.scrollY"), QWebEngineScript::ApplicationWorld,
                         [done = std::move(done)](const QVariant &y) {
                             if (done)
                                 done(y.toInt());
                         });
}

void CCDomainDetails::SetScrollPosition(int y)
{
    // setHtml loads asynchronously, so a position set right after LoadPage can reach the document
    // being replaced; DocumentLoaded tells when the new one is there. The horizontal position is
    // kept.
    mPage->runJavaScript(QStringLiteral("window.scrollTo(window.scrollX, %1);").arg(y),
                         QWebEngineScript::ApplicationWorld);
}

bool CCDomainDetails::handleMenu(const QString &name)
{
    if (Basic::SameText(name, QStringLiteral("EditCopy")))
        mPage->triggerAction(QWebEnginePage::Copy);
    else if (Basic::SameText(name, QStringLiteral("EditSelectAll")))
        mPage->triggerAction(QWebEnginePage::SelectAll);
    else
        return MenuHandler::handleMenu(name);
    return true;
}

void CCDomainDetails::EnableMenuItems()
{
    // Copy follows the page's selection at the moment of this call, so it must run again after the
    // selection changes.
    if (MenuItem *copy = MenuAccessors::EditCopy())
        copy->setEnabled(mPage->hasSelection());
    if (MenuItem *selectAll = MenuAccessors::EditSelectAll())
        selectAll->setEnabled(true);
}

void CCDomainDetails::enterEvent(QEnterEvent *event)
{
    if (cursor().shape() != Qt::ArrowCursor)
        setCursor(Qt::ArrowCursor);
    QWidget::enterEvent(event);
}
