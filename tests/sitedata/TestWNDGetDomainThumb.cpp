#include "sitedata/WNDGetDomainThumb.h"

#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "app/MGlobals.h"
#include "app/Updater.h"
#include "database/DBGlobals.h"
#include "platform/RuntimeException.h"
#include "prefs/Preferences.h"
#include "sitedata/MonitoringKeys.h"
#include "sitedata/ThumbnailPicture.h"

#include <QElapsedTimer>
#include <QWebEngineView>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

using Response = LoopbackHttpServer::Response;

const QString kThumbnail = QStringLiteral("DomainThumbnail");
const QString kClose = QStringLiteral("CloseDomainThumbnail");

struct Message {
    QString name;
    QVariant value;
    QVariant object;
    qint64 msecs; // since the recorder was made

    QImage picture() const { return value.value<QImage>(); }
    qint64 id() const { return object.toLongLong(); }
};

// Records every message; like the main window it closes the thumbnail window inside the call
// on "CloseDomainThumbnail", unless told otherwise.
class RecordingUpdater : public Updater {
public:
    QList<Message> messages;
    std::function<void(const Message &)> onMessage;
    bool closeOnEmpty = true;

    void SendMessage(const QVariant &message, const QVariant &value, const QVariant &object) override
    {
        const Message m{message.toString(), value, object, mClock.elapsed()};
        messages << m;
        if (onMessage)
            onMessage(m);
        if (closeOnEmpty && m.name == kClose)
            WNDGetDomainThumb::instance()->Close();
    }

    int count(const QString &name) const
    {
        return int(std::count_if(messages.cbegin(), messages.cend(), [&](const Message &m) { return m.name == name; }));
    }

    // The ids of the thumbnail messages, then "close" for each closing message, in order.
    QStringList trail() const
    {
        QStringList trail;
        for (const Message &m : messages)
            trail << (m.name == kClose ? QStringLiteral("close") : QString::number(m.id()));
        return trail;
    }

private:
    QElapsedTimer mClock = [] {
        QElapsedTimer clock;
        clock.start();
        return clock;
    }();
};

// A page in one colour that is taller than the thumbnail needs.
QByteArray solidPage(const QColor &colour, const QByteArray &script = {})
{
    return "<html><head><style>html,body{margin:0;background:" + colour.name().toLatin1() +
           "}</style></head><body><div style=\"height:3000px\"></div>" + script + "</body></html>";
}

Response html(const QByteArray &body)
{
    return Response{200, {{"Content-Type", "text/html"}}, body};
}

} // namespace

class TestWNDGetDomainThumb : public QObject {
    Q_OBJECT
private:
    TestHome mHome;
    LoopbackHttpServer mServer;

    qint64 addDomain(const QString &name)
    {
        DBGlobals::MyDB->SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES (?)"), {name});
        return DBGlobals::MyDB->LastRowID();
    }

    // A domain whose home page is one colour.
    qint64 addColouredDomain(const QString &path, const QColor &colour)
    {
        mServer.route(path, html(solidPage(colour)));
        return addDomain(mServer.url(path));
    }

    static bool windowOpen() { return MGlobals::GetThumbPicWindowVisible; }

    static void verifyInside(const QImage &picture, const QColor &colour)
    {
        QCOMPARE(picture.size(), QSize(ThumbnailPicture::kWidth, ThumbnailPicture::kHeight));
        QCOMPARE(picture.pixelColor(0, 0), ThumbnailPicture::kFrameColour);
        QCOMPARE(picture.pixelColor(279, 185), ThumbnailPicture::kFrameColour);
        // Corners, middle, and the right edge where a scroll bar would be.
        for (const QPoint at : {QPoint(1, 1), QPoint(140, 93), QPoint(276, 93), QPoint(278, 184), QPoint(1, 184)})
            QCOMPARE(picture.pixelColor(at), colour);
    }

private slots:
    void initTestCase()
    {
        Preferences::instance().SetValue(MonitoringKeys::kThumbnailLoadTimeout, 5000);
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(QStringLiteral("library.db"), FolderItem(mHome.path()));
        QCOMPARE(DBGlobals::MyDB->LastErrorCode, 0);
    }

    void cleanup()
    {
        if (windowOpen())
            WNDGetDomainThumb::instance()->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowOpen());
        Preferences::instance().SetValue(MonitoringKeys::kThumbnailLoadTimeout, 5000);
    }

    void cleanupTestCase() { DBGlobals::MyDB.reset(); }

    void solidPage_becomesAFramedThumbnailOfItsColour()
    {
        const QColor colour(0x20, 0x40, 0xc0);
        const qint64 id = addColouredDomain(QStringLiteral("/solid"), colour);
        RecordingUpdater updater;
        WNDGetDomainThumb::instance()->GetThumbnail(&updater, id);
        QVERIFY(windowOpen());
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 10000);

        QCOMPARE(updater.trail(), QStringList({QString::number(id), "close"}));
        QCOMPARE(updater.messages.at(0).object.typeId(), QMetaType::LongLong);
        verifyInside(updater.messages.at(0).picture(), colour);
        const Message &closing = updater.messages.at(1);
        QCOMPARE(closing.value, QVariant(QString()));
        QCOMPARE(closing.object, QVariant(QString()));
        QVERIFY(!windowOpen());
    }

    // A thumbnail is a stored picture of the page, so the page is laid out in CSS pixels the same
    // on every screen: at the viewer's width, or at its own width when wider. A block of fixed width
    // keeps its share of the picture at 1x and 2x, the whole page scaled to the picture's width.
    void render_pageIsLaidOutAtTheSameWidthOnEveryScreen_data()
    {
        QTest::addColumn<int>("pageWidth"); // 0: as wide as the viewer
        QTest::addColumn<int>("blockWidth");
        QTest::newRow("page as wide as the viewer") << 0 << 600;
        QTest::newRow("page wider than the viewer") << 1400 << 700;
    }

    void render_pageIsLaidOutAtTheSameWidthOnEveryScreen()
    {
        QFETCH(int, pageWidth);
        QFETCH(int, blockWidth);
        const QColor block(0xd0, 0x20, 0x20);
        const QColor page(0x20, 0xa0, 0x40);
        const QByteArray width = pageWidth > 0 ? "width:" + QByteArray::number(pageWidth) + "px;" : QByteArray();
        const QString path = QStringLiteral("/layout-%1").arg(pageWidth);
        mServer.route(path, html("<html><head><style>html,body{margin:0}</style></head><body><div style=\"" +
                                 width + "background:" + page.name().toLatin1() + "\"><div style=\"width:" +
                                 QByteArray::number(blockWidth) + "px;height:3000px;background:" +
                                 block.name().toLatin1() + "\"></div></div></body></html>"));
        const qint64 id = addDomain(mServer.url(path));
        RecordingUpdater updater;
        // The viewer's width in device pixels as the page is captured.
        int drawnWidth = 0;
        updater.onMessage = [&](const Message &m) {
            const auto *view = WNDGetDomainThumb::instance()->findChild<QWebEngineView *>();
            if (m.name == kThumbnail)
                drawnWidth = qRound(view->width() * view->devicePixelRatioF());
        };
        WNDGetDomainThumb::instance()->GetThumbnail(&updater, id);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 10000);

        const QImage picture = updater.messages.at(0).picture();
        QCOMPARE(picture.size(), QSize(ThumbnailPicture::kWidth, ThumbnailPicture::kHeight));
        QCOMPARE(picture.devicePixelRatio(), 1.0);
        int blockEnd = 1;
        while (blockEnd < ThumbnailPicture::kWidth - 1 && picture.pixelColor(blockEnd, 93) == block)
            ++blockEnd;
        const int laidOut = std::max(pageWidth, int(WNDGetDomainThumb::kViewerFrame.width()));
        // Drawn at one device pixel per pixel of the layout, on every screen.
        QVERIFY2(std::abs(drawnWidth - laidOut) <= 1, qPrintable(QString::number(drawnWidth)));
        const int expected = blockWidth * ThumbnailPicture::kWidth / laidOut;
        // A pixel either way for the scaling.
        QVERIFY2(std::abs(blockEnd - expected) <= 1,
                 qPrintable(QStringLiteral("the block ends at %1, not at %2 (%3 there, %4 at the middle)")
                               .arg(blockEnd)
                               .arg(expected)
                               .arg(picture.pixelColor(blockEnd, 93).name(QColor::HexArgb),
                                    picture.pixelColor(ThumbnailPicture::kWidth / 2, 93).name(QColor::HexArgb))));
        for (const QPoint at : {QPoint(blockEnd + 2, 93), QPoint(278, 93), QPoint(278, 1), QPoint(278, 184)})
            QCOMPARE(picture.pixelColor(at), page);
        for (const QPoint at : {QPoint(1, 1), QPoint(1, 184), QPoint(blockEnd - 2, 184)})
            QCOMPARE(picture.pixelColor(at), block);
    }

    // The window is made once, with the engine's render widget already in it: were that widget
    // added later, the toolkit would remake the window for its drawing surface and put it on the
    // screen. Captures still come from the window that was never shown.
    void window_isMadeWithItsRenderWidgetAndNeverShown()
    {
        const qint64 id = addColouredDomain(QStringLiteral("/unseen"), QColor(0x30, 0x90, 0x30));
        WNDGetDomainThumb *window = WNDGetDomainThumb::instance();
        const auto *view = window->findChild<QWebEngineView *>();
        QVERIFY(view);
        QVERIFY2(!view->findChildren<QWidget *>().isEmpty(), "the view has no render widget before its first page");
        QWindow *handle = window->windowHandle();
        QVERIFY(handle);
        const QSurface::SurfaceType surface = handle->surfaceType();
        QVERIFY(!handle->isVisible());

        RecordingUpdater updater;
        bool shown = true;
        QSurface::SurfaceType surfaceAtCapture = surface;
        updater.onMessage = [&](const Message &m) {
            if (m.name != kThumbnail)
                return;
            shown = window->windowHandle()->isVisible() || window->windowHandle()->isExposed();
            surfaceAtCapture = window->windowHandle()->surfaceType();
        };
        window->GetThumbnail(&updater, id);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 10000);
        QVERIFY(!shown);
        QCOMPARE(surfaceAtCapture, surface);
        verifyInside(updater.messages.at(0).picture(), QColor(0x30, 0x90, 0x30));
    }

    // Requests made while a page loads are answered newest first, all to the first receiver; a
    // repeated id is queued again and a removal takes its first occurrence only.
    void waitingRequests_areServedLastInFirstOut()
    {
        const qint64 first = addColouredDomain(QStringLiteral("/first"), Qt::black);
        const qint64 a = addColouredDomain(QStringLiteral("/a"), QColor(200, 0, 0));
        const qint64 b = addColouredDomain(QStringLiteral("/b"), QColor(0, 200, 0));
        const qint64 c = addColouredDomain(QStringLiteral("/c"), QColor(0, 0, 200));
        RecordingUpdater updater;
        RecordingUpdater other;
        WNDGetDomainThumb *window = WNDGetDomainThumb::instance();
        window->GetThumbnail(&updater, first);
        window->GetThumbnail(&other, b);
        window->GetThumbnail(&other, a);
        window->GetThumbnail(&other, b);
        window->GetThumbnail(&other, c);
        window->RemoveIDFromQueue(b);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 20000);

        QCOMPARE(updater.trail(), QStringList({QString::number(first), QString::number(c), QString::number(b),
                                               QString::number(a), "close"}));
        QVERIFY(other.messages.isEmpty());
        verifyInside(updater.messages.at(1).picture(), QColor(0, 0, 200));
        verifyInside(updater.messages.at(2).picture(), QColor(0, 200, 0));
        verifyInside(updater.messages.at(3).picture(), QColor(200, 0, 0));
        // Each capture waits its second after the previous one.
        for (int i = 1; i < 4; ++i)
            QVERIFY(updater.messages.at(i).msecs - updater.messages.at(i - 1).msecs >= WNDGetDomainThumb::kCaptureDelayMs);
    }

    // Pages taken in a row, a coloured page after a white one of another height: the viewer is
    // sized anew for each page and reused from one to the next, yet each picture shows its own
    // page drawn whole, down to the bottom rows, and nothing of the page before.
    void pagesInARow_areEachCapturedDrawnWhole()
    {
        const QColor yellow(0xff, 0xff, 0xc0);
        const QList<int> whiteHeights{150, 2000, 260, 400, 90};
        QList<qint64> yellowIds;
        QList<qint64> whiteIds;
        for (int i = 0; i < whiteHeights.size(); ++i) {
            const QString white = QStringLiteral("/row-white-%1").arg(i);
            mServer.route(white, html("<html><body style=\"margin:0\"><h1>Shop " + QByteArray::number(i) +
                                      "</h1><div style=\"height:" + QByteArray::number(whiteHeights.at(i)) +
                                      "px\"></div></body></html>"));
            whiteIds << addDomain(mServer.url(white));
            const QString coloured = QStringLiteral("/row-yellow-%1").arg(i);
            mServer.route(coloured, html("<html><body style=\"background:#ffffc0;margin:0\">"
                                         "<div style=\"height:2000px\"></div></body></html>"));
            yellowIds << addDomain(mServer.url(coloured));
        }
        RecordingUpdater updater;
        WNDGetDomainThumb *window = WNDGetDomainThumb::instance();
        // The program's main thread is busy with other domains meanwhile: here it stalls for
        // longer than the capture delay each time a page has been laid out, so the engine's own
        // work waits behind the window's timer, as it does in a long update.
        QWebEnginePage *page = window->findChild<QWebEngineView *>()->page();
        const QMetaObject::Connection stall = connect(page, &QWebEnginePage::contentsSizeChanged, this, [] {
            QThread::msleep(WNDGetDomainThumb::kCaptureDelayMs + 200);
        });
        // Served last in, first out: each yellow page comes right after a white one.
        for (int i = whiteHeights.size() - 1; i >= 0; --i) {
            window->GetThumbnail(&updater, yellowIds.at(i));
            window->GetThumbnail(&updater, whiteIds.at(i));
        }
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 120000);
        disconnect(stall);

        for (const Message &m : std::as_const(updater.messages)) {
            if (m.name != kThumbnail)
                continue;
            const QImage picture = m.picture().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!picture.isNull(), qPrintable(QStringLiteral("no picture for %1").arg(m.id())));
            const bool isYellow = yellowIds.contains(m.id());
            for (int y = 1; y < picture.height() - 1; ++y) {
                for (int x = 1; x < picture.width() - 1; ++x) {
                    const QColor found = picture.pixelColor(x, y);
                    if (isYellow ? found != yellow : found == yellow)
                        QFAIL(qPrintable(QStringLiteral("the picture of %1 page %2 has %3 at (%4, %5)")
                                             .arg(isYellow ? "yellow" : "white")
                                             .arg(isYellow ? yellowIds.indexOf(m.id()) : whiteIds.indexOf(m.id()))
                                             .arg(found.name())
                                             .arg(x)
                                             .arg(y)));
                }
            }
        }
        QCOMPARE(updater.count(kThumbnail), 2 * int(whiteHeights.size()));
    }

    void pageThatNeverLoads_isGivenUpAfterTheLoadTimeOut()
    {
        Preferences::instance().SetValue(MonitoringKeys::kThumbnailLoadTimeout, 300);
        Response silent;
        silent.neverAnswer = true;
        mServer.route(QStringLiteral("/hangs"), silent);
        const qint64 id = addDomain(mServer.url(QStringLiteral("/hangs")));
        RecordingUpdater updater;
        WNDGetDomainThumb::instance()->GetThumbnail(&updater, id);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 5000);

        QCOMPARE(updater.trail(), QStringList({QString::number(id), "close"}));
        QVERIFY(!updater.messages.at(0).value.isValid());
        QVERIFY(updater.messages.at(0).msecs < 300 + WNDGetDomainThumb::kCaptureDelayMs + 1500);
    }

    // A page that is not there gives no picture, whatever the viewer shows in its place (a blank
    // page, the server's error page, or the page before): the stored thumbnail stays as it was.
    void pageThatIsNotThere_givesNoPicture_data()
    {
        QTest::addColumn<QString>("address"); // "{base}" stands for the test server
        QTest::addColumn<int>("status");      // of the page at "/gone"
        QTest::newRow("a name that does not resolve") << UnresolvableUrl(QStringLiteral("/")) << 200;
        QTest::newRow("not found") << "{base}/gone" << 404;
        QTest::newRow("server error") << "{base}/gone" << 500;
        QTest::newRow("no content") << "{base}/gone" << 204;
        QTest::newRow("partial content") << "{base}/gone" << 206;
        QTest::newRow("refused") << "http://127.0.0.1:1/" << 200;
    }
    void pageThatIsNotThere_givesNoPicture()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        mServer.route(QStringLiteral("/gone"),
                      Response{status, {{"Content-Type", "text/html"}}, solidPage(QColor(0xc0, 0x30, 0x30))});
        const qint64 before = addColouredDomain(QStringLiteral("/before"), QColor(0x30, 0x30, 0xc0));
        const qint64 id = addDomain(QString(address).replace(QStringLiteral("{base}"), mServer.baseUrl()));
        RecordingUpdater updater;
        WNDGetDomainThumb *window = WNDGetDomainThumb::instance();
        // Asked for first and served last, the domain finds the viewer with another page in it...
        window->GetThumbnail(&updater, before);
        window->GetThumbnail(&updater, id);
        // ...and asked for alone, a fresh viewer.
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 10000);
        window = WNDGetDomainThumb::instance();
        window->GetThumbnail(&updater, id);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 2, 10000);

        QCOMPARE(updater.trail(), QStringList({QString::number(before), QString::number(id), "close",
                                               QString::number(id), "close"}));
        verifyInside(updater.messages.at(0).picture(), QColor(0x30, 0x30, 0xc0));
        QVERIFY2(!updater.messages.at(1).value.isValid(), "a picture after another page");
        QVERIFY2(!updater.messages.at(3).value.isValid(), "a picture in a fresh viewer");
    }

    // The request that reaches the server shows the address loaded; an empty target: none.
    void storedName_isLoadedWithASchemeOnlyWhenItHasNone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("bare host") << "127.0.0.1:%1/bare" << "/bare";
        QTest::newRow("with scheme") << "http://127.0.0.1:%1/plain" << "/plain";
        QTest::newRow(":// inside the path, taken as it is") << "127.0.0.1:%1/go?to=http://x" << "";
    }

    void storedName_isLoadedWithASchemeOnlyWhenItHasNone()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        mServer.clearRequests();
        const qint64 id = addDomain(name.arg(mServer.port()));
        RecordingUpdater updater;
        WNDGetDomainThumb::instance()->GetThumbnail(&updater, id);
        if (!target.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(mServer.requestedTargets().contains(target), 5000);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 5000);
        QVERIFY(!updater.messages.at(0).value.isValid());
        QVERIFY(mServer.requests().isEmpty());
    }

    void addressOtherThanHttp_isNotLoadedAndGivesNoPicture()
    {
        const qint64 id = addDomain(QStringLiteral("file:///etc/hostname"));
        RecordingUpdater updater;
        WNDGetDomainThumb::instance()->GetThumbnail(&updater, id);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 5000);
        QCOMPARE(updater.trail(), QStringList({QString::number(id), "close"}));
        QVERIFY(!updater.messages.at(0).value.isValid());
    }

    // A page that completes again (here it moves on by itself) is captured a second after its
    // last completion.
    void pageCompletingTwice_isCapturedAfterTheLastCompletion()
    {
        mServer.route(QStringLiteral("/second"), html(solidPage(QColor(0, 160, 0))));
        mServer.route(QStringLiteral("/moves"),
                      html(solidPage(QColor(160, 0, 0),
                                     "<script>setTimeout(function(){location.href='/second'},800)</script>")));
        const qint64 id = addDomain(mServer.url(QStringLiteral("/moves")));
        RecordingUpdater updater;
        WNDGetDomainThumb::instance()->GetThumbnail(&updater, id);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 8000);
        verifyInside(updater.messages.at(0).picture(), QColor(0, 160, 0));
    }

    void removingTheDomainUnderWay_stillEndsWithItsMessages()
    {
        const qint64 id = addColouredDomain(QStringLiteral("/removed"), Qt::gray);
        RecordingUpdater updater;
        WNDGetDomainThumb *window = WNDGetDomainThumb::instance();
        window->GetThumbnail(&updater, id);
        window->RemoveIDFromQueue(id + 1000);
        QVERIFY(windowOpen());
        window->RemoveIDFromQueue(id);
        QVERIFY(windowOpen());
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 5000);
        QCOMPARE(updater.trail(), QStringList({QString::number(id), "close"}));
        QVERIFY(!updater.messages.at(0).value.isValid());
    }

    void removingFromAnIdleWindow_closesIt()
    {
        const qint64 id = addColouredDomain(QStringLiteral("/idle"), Qt::gray);
        RecordingUpdater updater;
        updater.closeOnEmpty = false;
        WNDGetDomainThumb::instance()->GetThumbnail(&updater, id);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 5000);
        QVERIFY(windowOpen());
        WNDGetDomainThumb::instance()->RemoveIDFromQueue(id);
        QVERIFY(!windowOpen());
    }

    void noUpdater_closesTheWindow()
    {
        WNDGetDomainThumb::instance()->GetThumbnail(nullptr, 1);
        QVERIFY(!windowOpen());
    }

    // The receiver asks again inside its messages: while handling a thumbnail the request waits
    // and is served next; after closing the window on the last message a new window starts it.
    void requestsFromInsideTheMessages_areServed()
    {
        const qint64 a = addColouredDomain(QStringLiteral("/inside-a"), QColor(10, 20, 30));
        const qint64 b = addColouredDomain(QStringLiteral("/inside-b"), QColor(40, 50, 60));
        const qint64 c = addColouredDomain(QStringLiteral("/inside-c"), QColor(70, 80, 90));
        RecordingUpdater updater;
        updater.closeOnEmpty = false;
        updater.onMessage = [&](const Message &m) {
            if (m.name == kThumbnail && m.id() == a)
                WNDGetDomainThumb::instance()->GetThumbnail(&updater, b);
            if (m.name != kClose)
                return;
            WNDGetDomainThumb::instance()->Close();
            if (updater.count(kClose) == 1)
                WNDGetDomainThumb::instance()->GetThumbnail(&updater, c);
        };
        WNDGetDomainThumb::instance()->GetThumbnail(&updater, a);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 2, 15000);
        QCOMPARE(updater.trail(), QStringList({QString::number(a), QString::number(b), "close",
                                               QString::number(c), "close"}));
        verifyInside(updater.messages.at(3).picture(), QColor(70, 80, 90));
    }

    void errorInTheReceiver_isAnsweredWithNoPictureAndTheQueueGoesOn()
    {
        const qint64 a = addColouredDomain(QStringLiteral("/throws"), Qt::gray);
        RecordingUpdater updater;
        updater.onMessage = [&](const Message &m) {
            if (m.name == kThumbnail && m.value.isValid())
                throw RuntimeException(QStringLiteral("the receiver failed"));
        };
        WNDGetDomainThumb::instance()->GetThumbnail(&updater, a);
        QTRY_COMPARE_WITH_TIMEOUT(updater.count(kClose), 1, 5000);
        QCOMPARE(updater.trail(), QStringList({QString::number(a), QString::number(a), "close"}));
        QVERIFY(updater.messages.at(0).value.isValid());
        QVERIFY(!updater.messages.at(1).value.isValid());
    }
};

QTEST_MAIN(TestWNDGetDomainThumb)
#include "TestWNDGetDomainThumb.moc"
