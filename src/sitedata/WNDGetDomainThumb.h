#pragma once

#include "app/MenuHandler.h"
#include "sitedata/DrawnPageCheck.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

class NetworkWebPage;
class QWebEngineView;
class Updater;

// The window, never on screen, that makes the thumbnails of home pages: one domain at a time it
// loads the page, waits a second after the load has ended and then until the engine has shown
// that page drawn at the viewer's final size, captures the whole page as a framed picture and
// hands it to its Updater as "DomainThumbnail". Requests that arrive meanwhile wait
// and are served most recent first; when none waits, "CloseDomainThumbnail" tells the receiver
// that the window may go. A page that does not load within the load time-out is given up; one
// that fails, or is answered with another status than 200, gives no picture, whatever the viewer
// shows in its place.
class WNDGetDomainThumb : public QWidget, public MenuHandler {
    Q_OBJECT
public:
    // The open window, or a new one.
    static WNDGetDomainThumb *instance();
    ~WNDGetDomainThumb() override;

    // Asks for the thumbnail of one domain; the answer comes later to the first Updater given.
    // Without an Updater the window closes.
    void GetThumbnail(Updater *updater, qint64 id);
    // Drops one waiting request for the id (true), which then never answers; the window closes
    // when nothing is left to do.
    bool RemoveIDFromQueue(qint64 id);
    void GetURL(const QString &url);
    void GetNextThumbnail();
    // Closes the window at once; it is deleted when the event loop is back.
    void Close();

    // Where the viewer lies in the window; pages are laid out at its width.
    static constexpr QRect kViewerFrame{7, 320, 993, 217};
    static constexpr int kCaptureDelayMs = 1000;
    // How often a picture that shows nothing drawn is taken again before it is kept as it is: a
    // machine busy with many updates can take several seconds to draw a page in software, and a
    // page truly all white is rare enough to wait for.
    static constexpr int kBlankCaptureRetries = 8;
    // The longest wait, after the capture delay, for the page to be shown drawn whole; the load
    // time-out, when less is left of it, ends the wait sooner. Then what the viewer shows is taken.
    static constexpr int kMaxDrawWaitMs = 3000;

protected:
    void closeEvent(QCloseEvent *event) override;
    virtual void Open();
    virtual bool CancelClose();

private:
    WNDGetDomainThumb();

    void HTMLViewer1_DocumentBegin(const QUrl &url);
    void HTMLViewer1_DocumentComplete(const QUrl &url);
    void HTMLViewer1_Error(int code, const QString &description);
    void HTMLViewer1_StatusChanged(const QString &text);
    bool HTMLViewer1_CancelLoad(const QUrl &url);
    void TMRGetThumb_Action();
    void askWhetherDrawn();
    void pageDrawnAnswer(const QVariant &answer);
    void stopWaitingForDrawing();
    void runCaptureStep();
    void captureAndGoOn();
    void loadTimedOut();
    QImage RenderWebsiteImage() const;
    // Pages are drawn at one device pixel per pixel of their layout on every screen, as at ratio
    // 1: the viewer is this many times smaller in logical pixels and the page zoomed out by as
    // much. A capture, read back from the engine on the main thread, then costs as much at ratio
    // 2 as at 1, not four times as much.
    qreal pageScale() const;
    // The viewer's logical size that lays a page out at `layout` pixels.
    QSize viewerSizeFor(QSize layout) const;
    void fitViewerToPage(const QSizeF &reportedSize);
    void send(const QString &message, const QVariant &value, const QVariant &object);
    void bindEditMenu();

    Updater *myUpdater = nullptr;
    qint64 dId = 0;
    QList<int> DomainIds;
    bool IsGettingURL = false;

    QWebEngineView *HTMLViewer1 = nullptr;
    NetworkWebPage *mPage = nullptr;
    QTimer TMRGetThumb;
    QTimer mLoadTimer;
    // Between two questions to the page whether it has been drawn at the viewer's size.
    QTimer mDrawPollTimer;
    // Ends the wait for a drawn page: then what the viewer shows is taken.
    QTimer mDrawTimeout;
    QElapsedTimer mDrawWaitClock;
    // Counts the waits for a drawn page, so that an answer to an earlier wait is ignored.
    quint64 mDrawWait = 0;
    DrawnPageCheck mDrawnCheck;
    // The picture that the check saw settle, taken as the page's picture: a grab costs the main
    // thread a read-back from the engine.
    QImage mSettledPage;
    // Whether the viewer has been fitted to the page being loaded.
    bool mViewerFitted = false;
    // The latest load of the page under way ended well, so there is something to capture.
    bool mPageLoaded = false;
    int mBlankCaptures = 0;
    // The domain under way was removed while it loaded: its answer carries no picture.
    bool mCurrentRemoved = false;
    bool mClosed = false;
};
