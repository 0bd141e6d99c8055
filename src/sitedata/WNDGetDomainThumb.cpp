#include "sitedata/WNDGetDomainThumb.h"

#include "app/MGlobals.h"
#include "app/SystemLog.h"
#include "app/Updater.h"
#include "database/DBGlobals.h"
#include "platform/CarbonDeclares.h"
#include "platform/RuntimeException.h"
#include "prefs/Preferences.h"
#include "sitedata/DrawnPageCheck.h"
#include "sitedata/MonitoringKeys.h"
#include "sitedata/NetworkWebPage.h"
#include "sitedata/ThumbnailPicture.h"
#include "whois/URLFunctions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Whether a picture holds nothing but white, as the viewer shows before the engine has drawn.
bool allWhite(const QImage &picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (line[x] != 0xffffffffu)
                return false;
        }
    }
    return true;
}

// Asked of the page, in a world of the program's own that the page cannot see: the viewport's
// size in CSS pixels, how many frames the page has produced at that size since it was first
// asked (a new size starts the count again), and whether the page has been painted and shown at
// all (the engine records a paint entry only once it has been presented, so an older page still
// on view has none in this one). Each question has the page draw a few frames more.
const QString kDrawnProbe = QStringLiteral(R"(
(function (more) {
    var probe = window.sitemarqDrawnProbe;
    if (!probe || probe.width !== innerWidth || probe.height !== innerHeight) {
        probe = window.sitemarqDrawnProbe = {width: innerWidth, height: innerHeight, frames: 0, until: 0, counting: false};
    }
    probe.until = Math.max(probe.until, probe.frames + more);
    if (!probe.counting) {
        probe.counting = true;
        var count = function () {
            if (window.sitemarqDrawnProbe !== probe)
                return;
            probe.frames += 1;
            if (probe.frames < probe.until)
                requestAnimationFrame(count);
            else
                probe.counting = false;
        };
        requestAnimationFrame(count);
    }
    return [probe.width, probe.height, probe.frames, performance.getEntriesByType('paint').length > 0];
})(%1)
)");
// Between two questions to the page.
constexpr int kDrawPollMs = 50;
// A page with nothing to paint (all white, no text) never records a paint: it is taken after
// this long at the viewer's size all the same, and at once when it is looked at again for being
// blank.
constexpr int kUnpaintedWaitMs = 1000;

const QString kDomainThumbnail = QStringLiteral("DomainThumbnail");
const QString kCloseDomainThumbnail = QStringLiteral("CloseDomainThumbnail");

constexpr QSize kWindowSize{930, 564};
constexpr QSize kMinimumSize{64, 64};
constexpr QSize kMaximumSize{32000, 32000};
// A page wider than this is captured at this width; its right part is lost.
constexpr int kMaxPageWidth = 2048;
constexpr int kHttpOk = 200;

QPointer<WNDGetDomainThumb> sInstance;

// Whether a load the engine calls a success shows the page asked for: not an error page of its
// own, and, when the server's status is known, one answered with 200 (the engine also shows the
// body of other answers, such as 206).
bool ShowsThePage(const QWebEngineLoadingInfo &info)
{
    if (info.isErrorPage())
        return false;
    return info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain || info.errorCode() == kHttpOk;
}

} // namespace

WNDGetDomainThumb *WNDGetDomainThumb::instance()
{
    if (!sInstance) {
        sInstance = new WNDGetDomainThumb;
        sInstance->Open();
    }
    return sInstance;
}

WNDGetDomainThumb::WNDGetDomainThumb()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Untitled"));
    resize(kWindowSize);
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);

    HTMLViewer1 = new QWebEngineView(this);
    mPage = new NetworkWebPage(HTMLViewer1);
    mPage->CancelLoad = [this](const QUrl &url) { return HTMLViewer1_CancelLoad(url); };
    HTMLViewer1->setPage(mPage);
    HTMLViewer1->setGeometry(QRect(kViewerFrame.topLeft(), viewerSizeFor(kViewerFrame.size())));
    connect(mPage, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            // Also for a load the engine starts itself (a redirect), not only for GetURL's.
            mPage->setZoomFactor(1.0 / pageScale());
            HTMLViewer1_DocumentBegin(info.url());
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            if (ShowsThePage(info))
                HTMLViewer1_DocumentComplete(info.url());
            else
                HTMLViewer1_Error(info.errorCode(), info.errorString());
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            HTMLViewer1_Error(info.errorCode(), info.errorString());
            break;
        }
    });
    // The nearest thing to a status line that the engine reports.
    connect(mPage, &QWebEnginePage::linkHovered, this, &WNDGetDomainThumb::HTMLViewer1_StatusChanged);
    connect(mPage, &QWebEnginePage::contentsSizeChanged, this, &WNDGetDomainThumb::fitViewerToPage);

    TMRGetThumb.setSingleShot(true);
    TMRGetThumb.setTimerType(Qt::PreciseTimer);
    TMRGetThumb.setInterval(kCaptureDelayMs);
    connect(&TMRGetThumb, &QTimer::timeout, this, &WNDGetDomainThumb::TMRGetThumb_Action);
    mLoadTimer.setSingleShot(true);
    connect(&mLoadTimer, &QTimer::timeout, this, &WNDGetDomainThumb::loadTimedOut);
    mDrawPollTimer.setSingleShot(true);
    mDrawPollTimer.setInterval(kDrawPollMs);
    connect(&mDrawPollTimer, &QTimer::timeout, this, &WNDGetDomainThumb::askWhetherDrawn);
    // Also when the page never answers, as one whose renderer has gone.
    mDrawTimeout.setSingleShot(true);
    connect(&mDrawTimeout, &QTimer::timeout, this, &WNDGetDomainThumb::runCaptureStep);

    // A window still open when the program ends goes before the web profile does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { delete this; });
    bindEditMenu();
}

WNDGetDomainThumb::~WNDGetDomainThumb()
{
    if (!mClosed)
        MGlobals::GetThumbPicWindowVisible = false;
    // The page may still report while it goes; nothing of this window may hear it by then.
    disconnect(mPage, nullptr, this, nullptr);
    mPage->CancelLoad = nullptr;
    delete HTMLViewer1;
}

void WNDGetDomainThumb::bindEditMenu()
{
    const auto bind = [this](const QString &item, QWebEnginePage::WebAction action) {
        AddMenuHandler(item, [this, action] {
            HTMLViewer1->triggerPageAction(action);
            return true;
        });
    };
    bind(QStringLiteral("EditClear"), QWebEnginePage::Unselect);
    bind(QStringLiteral("EditCopy"), QWebEnginePage::Copy);
    bind(QStringLiteral("EditCut"), QWebEnginePage::Cut);
    bind(QStringLiteral("EditPaste"), QWebEnginePage::Paste);
    bind(QStringLiteral("EditSelectAll"), QWebEnginePage::SelectAll);
}

// The window is shown to the toolkit, so that the engine lays out and paints its pages, but
// never on the screen.
void WNDGetDomainThumb::Open()
{
    MGlobals::GetThumbPicWindowVisible = true;
    setAttribute(Qt::WA_DontShowOnScreen);
    // The engine adds its render widget to the view only when the page first starts; added to a
    // window already made, a widget drawn through the GPU makes the toolkit remake the window for
    // that surface and map it, on the screen for all to see. Starting the page now (an empty
    // script, no navigation) puts the widget in first, so the window is made once, unseen.
    mPage->runJavaScript(QString());
    show();
}

bool WNDGetDomainThumb::CancelClose()
{
    MGlobals::GetThumbPicWindowVisible = false;
    return false;
}

void WNDGetDomainThumb::closeEvent(QCloseEvent *event)
{
    if (mClosed)
        return;
    if (CancelClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The receiver may close the window from inside one of its messages, so it goes only once
    // the event loop is back; until then it does nothing more.
    mClosed = true;
    TMRGetThumb.stop();
    mLoadTimer.stop();
    stopWaitingForDrawing();
    mPage->CancelLoad = nullptr;
    HTMLViewer1->stop();
    DomainIds.clear();
    IsGettingURL = false;
    myUpdater = nullptr;
    if (sInstance == this)
        sInstance = nullptr;
    deleteLater();
}

void WNDGetDomainThumb::Close()
{
    close();
}

void WNDGetDomainThumb::GetThumbnail(Updater *updater, qint64 id)
{
    if (mClosed)
        return;
    if (!updater) {
        Close();
        return;
    }
    if (!myUpdater)
        myUpdater = updater;
    if (IsGettingURL) {
        DomainIds.append(int(id));
        return;
    }
    IsGettingURL = true;
    QString name;
    bool read = true;
    try {
        if (DBGlobals::MyDB)
            read = DBGlobals::MyDB->GetDomainNameForId(id, name);
    } catch (RuntimeException &e) {
        IsGettingURL = false;
        Cascade(e, QStringLiteral("WNDGetDomainThumb.GetThumbnail"));
    }
    dId = id;
    mCurrentRemoved = false;
    if (!read) {
        // No address is made of a name the library could not read (it has said why): the domain
        // ends as a page that did not load, with no picture.
        mPageLoaded = false;
        HTMLViewer1_Error(0, QStringLiteral("The domain's name could not be read."));
        return;
    }
    GetURL(name);
}

bool WNDGetDomainThumb::RemoveIDFromQueue(qint64 id)
{
    if (mClosed)
        return false;
    const qsizetype index = DomainIds.indexOf(int(id));
    if (index >= 0)
        DomainIds.removeAt(index);
    else if (IsGettingURL && int(dId) == int(id))
        mCurrentRemoved = true;
    // A page under way still ends with its message and, when nothing waits, with
    // "CloseDomainThumbnail", so the receiver hears about every domain it asked for.
    if (DomainIds.isEmpty() && !IsGettingURL)
        Close();
    return index >= 0;
}

void WNDGetDomainThumb::GetURL(const QString &url)
{
    const QString address = URLFunctions::DomainAddress(url);
    mPageLoaded = false;
    mBlankCaptures = 0;
    stopWaitingForDrawing();
    // Every page is laid out at the viewer's own width; its height follows the page.
    HTMLViewer1->resize(viewerSizeFor(QSize(kViewerFrame.width(), 1)).width(), HTMLViewer1->height());
    mPage->setZoomFactor(1.0 / pageScale());
    mViewerFitted = false;
    const QUrl target(address);
    if (!NetworkWebPage::IsWebURL(target)) {
        HTMLViewer1_Error(0, QStringLiteral("Not a web address: ") + address);
        return;
    }
    const int timeout = Preferences::instance().Value(MonitoringKeys::kThumbnailLoadTimeout);
    if (timeout > 0)
        mLoadTimer.start(timeout);
    HTMLViewer1->load(target);
}

void WNDGetDomainThumb::GetNextThumbnail()
{
    if (DomainIds.isEmpty()) {
        send(kCloseDomainThumbnail, QString(), QString());
        return;
    }
    const int next = DomainIds.takeLast();
    GetThumbnail(myUpdater, next);
}

void WNDGetDomainThumb::HTMLViewer1_DocumentBegin(const QUrl &)
{
}

// Every completion restarts the countdown, so a page that completes several times is captured
// a second after the last.
void WNDGetDomainThumb::HTMLViewer1_DocumentComplete(const QUrl &)
{
    if (!IsGettingURL || mClosed)
        return;
    mPageLoaded = true;
    stopWaitingForDrawing();
    TMRGetThumb.start();
}

void WNDGetDomainThumb::HTMLViewer1_Error(int, const QString &)
{
    if (!IsGettingURL || mClosed)
        return;
    mPageLoaded = false;
    stopWaitingForDrawing();
    if (!TMRGetThumb.isActive())
        TMRGetThumb.start();
}

void WNDGetDomainThumb::HTMLViewer1_StatusChanged(const QString &text)
{
    setWindowTitle(text);
}

bool WNDGetDomainThumb::HTMLViewer1_CancelLoad(const QUrl &)
{
    return false;
}

void WNDGetDomainThumb::loadTimedOut()
{
    HTMLViewer1->stop();
    HTMLViewer1_Error(0, QStringLiteral("The page did not load in time."));
}

// The page is laid out at the viewer's width or wider; the viewer grows to show as much of it
// as the thumbnail can use, since only what the viewer shows can be captured. The engine reports
// the page's size in device pixels (its layout's size times the zoom and the screen's ratio) and
// the viewer is sized in logical ones: taken as it comes, the viewer would grow at each report,
// the page be laid out again wider, and so on up to the cap, so the thumbnail would show another
// layout of the page than at ratio 1.
void WNDGetDomainThumb::fitViewerToPage(const QSizeF &reportedSize)
{
    const QSizeF pageSize = reportedSize / (HTMLViewer1->devicePixelRatioF() * mPage->zoomFactor());
    const int width = std::clamp(int(std::ceil(pageSize.width())), kViewerFrame.width(), kMaxPageWidth);
    const int usefulRows = int(std::ceil(double(width) * ThumbnailPicture::kHeight / ThumbnailPicture::kWidth));
    const int height = std::clamp(int(std::ceil(pageSize.height())), kViewerFrame.height(),
                                  std::max(kViewerFrame.height(), usefulRows));
    // After the page's first report the viewer only grows. The engine also reports sizes on the
    // way to a layout; at a zoom, following each of them back and forth kept the viewer changing,
    // and each change put the capture off again, for as long as the page stayed.
    QSize viewer = viewerSizeFor(QSize(width, height));
    if (mViewerFitted)
        viewer = viewer.expandedTo(HTMLViewer1->size());
    mViewerFitted = true;
    if (HTMLViewer1->size() == viewer)
        return;
    HTMLViewer1->resize(viewer);
    // The page is drawn again at its new size; the picture waits for that as for the first.
    if (TMRGetThumb.isActive())
        TMRGetThumb.start();
}

qreal WNDGetDomainThumb::pageScale() const
{
    return HTMLViewer1->devicePixelRatioF();
}

QSize WNDGetDomainThumb::viewerSizeFor(QSize layout) const
{
    const qreal scale = pageScale();
    return QSize(int(std::ceil(layout.width() / scale)), int(std::ceil(layout.height() / scale)));
}

QImage WNDGetDomainThumb::RenderWebsiteImage() const
{
    QImage image = HTMLViewer1->grab().toImage();
    image.setDevicePixelRatio(1.0);
    return image;
}

// The capture delay has passed; a page that is to be captured is first waited for until the
// engine shows it drawn at the viewer's size, within what is left of the load time-out.
void WNDGetDomainThumb::TMRGetThumb_Action()
{
    const int timeLeft = mLoadTimer.isActive() ? int(mLoadTimer.remainingTime()) : kMaxDrawWaitMs;
    mLoadTimer.stop();
    stopWaitingForDrawing();
    if ((CarbonDeclares::IsTiger() || CarbonDeclares::IsLeopard()) && mPageLoaded && !mCurrentRemoved) {
        mDrawTimeout.start(std::min(timeLeft, kMaxDrawWaitMs));
        mDrawWaitClock.start();
        askWhetherDrawn();
        return;
    }
    runCaptureStep();
}

void WNDGetDomainThumb::askWhetherDrawn()
{
    const QPointer<WNDGetDomainThumb> self(this);
    const quint64 wait = mDrawWait;
    mPage->runJavaScript(kDrawnProbe.arg(DrawnPageCheck::kSettleFrames), QWebEngineScript::ApplicationWorld,
                         [self, wait](const QVariant &answer) {
                             if (self && !self->mClosed && self->mDrawWait == wait)
                                 self->pageDrawnAnswer(answer);
                         });
}

void WNDGetDomainThumb::pageDrawnAnswer(const QVariant &answer)
{
    const int unpaintedWait = mBlankCaptures > 0 ? 0 : kUnpaintedWaitMs;
    const bool ready = mDrawnCheck.ReadyToLook(DrawnPageCheck::Read(answer), HTMLViewer1->size() * pageScale(),
                                               mDrawWaitClock.hasExpired(unpaintedWait));
    if (mCurrentRemoved) {
        runCaptureStep();
        return;
    }
    if (ready) {
        const QImage shown = RenderWebsiteImage();
        if (mDrawnCheck.Settled(shown)) {
            mSettledPage = shown;
            runCaptureStep();
            return;
        }
    }
    mDrawPollTimer.start();
}

void WNDGetDomainThumb::stopWaitingForDrawing()
{
    ++mDrawWait;
    mDrawPollTimer.stop();
    mDrawTimeout.stop();
    mDrawnCheck.Reset();
}

void WNDGetDomainThumb::runCaptureStep()
{
    stopWaitingForDrawing();
    const QPointer<WNDGetDomainThumb> self(this);
    try {
        captureAndGoOn();
    } catch (const std::exception &e) {
        SystemLog::Write(QStringLiteral("WNDGetDomainThumb.TMRGetThumb_Action: ") + QString::fromUtf8(e.what()));
        if (!self || mClosed)
            return;
        send(kDomainThumbnail, QVariant(), QVariant::fromValue(dId));
        if (!self || mClosed)
            return;
        IsGettingURL = false;
        GetNextThumbnail();
    }
}

void WNDGetDomainThumb::captureAndGoOn()
{
    const QPointer<WNDGetDomainThumb> self(this);
    const QImage settled = std::exchange(mSettledPage, QImage());
    QImage thumbnail;
    if ((CarbonDeclares::IsTiger() || CarbonDeclares::IsLeopard()) && mPageLoaded && !mCurrentRemoved) {
        const QImage page = settled.isNull() ? RenderWebsiteImage() : settled;
        // On a busy machine the engine may not have drawn the page yet when the delay ends: a
        // picture of nothing but white is taken again a little later, a few times at most.
        if (allWhite(page) && mBlankCaptures < kBlankCaptureRetries) {
            ++mBlankCaptures;
            TMRGetThumb.start();
            return;
        }
        thumbnail = ThumbnailPicture::FromPage(page);
    }
    send(kDomainThumbnail, thumbnail.isNull() ? QVariant() : QVariant(thumbnail), QVariant::fromValue(dId));
    if (!self || mClosed)
        return;
    IsGettingURL = false;
    GetNextThumbnail();
}

void WNDGetDomainThumb::send(const QString &message, const QVariant &value, const QVariant &object)
{
    if (myUpdater)
        myUpdater->SendMessage(message, value, object);
}
