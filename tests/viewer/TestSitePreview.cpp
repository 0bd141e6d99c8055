/*
 * Checks a preview pane that shows one domain's details and thumbnail, or a message for negative
 * ids. Tests call GetDomainDetails with an id, then read the shown values or paint the pane into
 * an image and look for light, dark or coloured pixels at computed places. The domains come from a
 * small library made once and copied for each test, so a test may add rows or rename the table. A
 * FakePresenter counts beeps and messages, which tells a failed query from a row that is simply
 * missing. The library, placeholder picture and presenter are global state, so they are set up and
 * released in a fixed order around each test.
 */
#include "FakePresenter.h"
#include "RenderProbe.h"
#include "app/Resources.h"
#include "TestHome.h"
#include "app/MGlobals.h"
#include "database/DBGlobals.h"
#include "viewer/cSitePreview.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QtTest>

namespace {

// The widest prepared thumbnail used here takes 176 pixels, which leaves (208 - 176) / 2 = 16 on
// either side.
constexpr int kPaneWidth = 208;
constexpr int kPaneHeight = 320;
// It is also the name of the library's file in its folder, which init relies on when it copies the
// file.
const QString kLibraryName = QStringLiteral("Sitemarq Database");

// A pane that counts its repaint requests.
class CountingPreview : public cSitePreview {
public:
    int redraws = 0;
    // The call is passed on after counting, so the pane still repaints as usual.
    void Redraw() override
    {
        ++redraws;
        cSitePreview::Redraw();
    }
};

// The quality of 95 keeps flat JPEG colours close to the given one but not exact, so tests on them
// need a tolerance. PNG loses nothing, which suits tests that compare single pixels.
QString base64Of(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 95);
    return QString::fromLatin1(bytes.toBase64());
}

QString jpegOf(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return base64Of(picture, "JPEG");
}

// Magenta is neither light nor dark by the tests below, so a spot the pane leaves unpainted is not
// mistaken for text.
QImage render(const cSitePreview &pane)
{
    QImage image(pane.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter g(&image);
    pane.RedrawMe(g);
    return image;
}

// The box of body pixels (below the heading band) that pass the test.
template <typename Test>
QRect bodyPixels(const QImage &image, Test test)
{
    // The box starts out null, and uniting a null rectangle with a pixel gives just that pixel. If
    // no pixel passes, the box stays invalid, which is how tests check that no text was drawn.
    QRect box;
    for (int y = 19; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The body's greys stay at about 34 to 85, well under 200, and the red and blue thumbnails fail on
// two channels. What passes is the white text.
bool light(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

// The limit of 12 lies below the darkest body grey of about 34, so plain background does not count
// as the black copy of the text.
bool dark(QRgb p)
{
    return qRed(p) < 12 && qGreen(p) < 12 && qBlue(p) < 12;
}

// Expected positions are worked out from this font's metrics instead of fixed numbers, so they
// follow the system font of the machine. It has to match the font the pane draws with.
QFont paneFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    font.setBold(true);
    return font;
}

} // namespace

class TestSitePreview : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> mHome;
    // Renewed before each test, so beeps and messages count from zero.
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<CountingPreview> mPane;
    // Holds the library file made in initTestCase. The tests change only their copies of it.
    QTemporaryDir mTemplate;
    // The folder has to outlive the library opened in it, so cleanup deletes it last.
    std::unique_ptr<QTemporaryDir> mCopy;
    // Shares its pixel data with MGlobals::NoThumbnailPic. The two cache keys are equal until one
    // of the images is written to, which lets tests detect a change.
    QImage mPlaceholder;

    // The figures follow from the id, so a test can predict them: id 1 gives 10.5 tags, 100 links
    // and page rank "1", while id 20 gives rank "0".
    void addDomain(int id, const QString &name, const QString &thumbnail)
    {
        DBGlobals::MyDB->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName, thumbnail, totalTags, "
                                                   "totalLinks, currentPageRank) VALUES (?, ?, ?, ?, ?, ?)"),
                                    {id, name, thumbnail, id * 10.5, id * 100.0, QString::number(id % 10)});
        DBGlobals::MyDB->CommitDB();
        QCOMPARE(DBGlobals::MyDB->LastErrorCode, 0);
    }

    // Serves both to make the template library and to open a copy of it. In a folder that already
    // holds the file, the stored domains stay available, which the tests depend on.
    void openLibrary(const QString &folder)
    {
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(kLibraryName, FolderItem(folder));
    }

private slots:
    // One library is built for the run; every test opens its own copy of it.
    void initTestCase()
    {
        mHome = std::make_unique<TestHome>();
        mPresenter = std::make_unique<FakePresenter>();
        QVERIFY(mTemplate.isValid());
        openLibrary(mTemplate.path());
        // Domain 1 is larger than the space for a thumbnail and domain 2 fits as it is. Domains 3
        // and 4 lead to the placeholder, one for lack of data and one because its data is no
        // picture.
        addDomain(1, QStringLiteral("http://wide.example"), jpegOf(300, 200, qRgb(220, 30, 30)));
        addDomain(2, QStringLiteral("http://small.example"), jpegOf(100, 80, qRgb(30, 30, 220)));
        addDomain(3, QStringLiteral("http://blank.example"), QString());
        addDomain(4, QStringLiteral("http://broken.example"), QStringLiteral("bm90IGFuIGltYWdl"));
        // The library is let go before init copies its file, so the copies are made from a file no
        // longer in use.
        DBGlobals::MyDB.reset();
    }

    void cleanupTestCase()
    {
        mPresenter.reset();
        mHome.reset();
    }

    void init()
    {
        // The old one goes first: a presenter uninstalls itself when it is destroyed.
        mPresenter.reset();
        // Two fake presenters must not overlap: had the old one been destroyed after this line,
        // its uninstalling would come after the new one had been installed.
        mPresenter = std::make_unique<FakePresenter>();
        mCopy = std::make_unique<QTemporaryDir>();
        // QFile::copy does not overwrite an existing file, so each test needs a fresh folder.
        QVERIFY(QFile::copy(QDir(mTemplate.path()).filePath(kLibraryName), mCopy->filePath(kLibraryName)));
        openLibrary(mCopy->path());

        // A half-transparent placeholder: making it opaque in place would show.
        mPlaceholder = QImage(60, 40, QImage::Format_ARGB32);
        mPlaceholder.fill(qRgba(0, 200, 0, 100));
        // This assignment shares the data instead of copying the pixels, so the cache key matches
        // mPlaceholder's.
        MGlobals::NoThumbnailPic = mPlaceholder;

        mPane = std::make_unique<CountingPreview>();
        mPane->resize(kPaneWidth, kPaneHeight);
    }

    void cleanup()
    {
        // The pane goes first because it reads from the library, and the library goes before the
        // folder that holds its file.
        mPane.reset();
        DBGlobals::MyDB.reset();
        MGlobals::NoThumbnailPic = QImage();
        mCopy.reset();
    }

    // A new pane already shows the message for several domains, without any call to
    // GetDomainDetails.
    void freshPane_showsSeveralSelected()
    {
        QCOMPARE(mPane->shownId(), cSitePreview::kSeveralSelected);
        QVERIFY(mPane->shownPicture().isNull());
        QVERIFY(bodyPixels(render(*mPane), light).isValid());
    }

    void opening_isReportedOnce_andPaintsThePane()
    {
        QSignalSpy opened(mPane.get(), &cSitePreview::Opened);
        mPane->show();
        QCOMPARE(opened.count(), 1);
        mPane->hide();
        mPane->show();
        QCOMPARE(opened.count(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(mPane.get()));
        // The id must differ from the start state -1, or the call would be ignored.
        mPane->GetDomainDetails(-2);
        // Painting happens in the event loop, so the back buffer is polled until the top row of
        // the heading band has its grey.
        QTRY_COMPARE(mPane->BackBuffer().pixel(5, 0), qRgb(0xAD, 0xAD, 0xAD));
        QVERIFY(mPane->focusPolicy() == Qt::NoFocus);
    }

    void messages_engravedAndCentred_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("several") << -1 << "Multiple Domains Selected";
        QTest::newRow("none") << -2 << "No Domain Selected";
    }

    void messages_engravedAndCentred()
    {
        QFETCH(int, id);
        QFETCH(QString, message);
        // This gives -2 when the test is about -1, and -1 when it is about -2. Without it, asking
        // for -1 would be ignored, as a new pane is already in that state.
        mPane->GetDomainDetails(5 - 5 + (id == -1 ? -2 : -1)); // leave the start state first
        mPane->GetDomainDetails(id);
        const QImage image = render(*mPane);
        const QRect white = bodyPixels(image, light);
        const QRect black = bodyPixels(image, dark);
        QVERIFY(white.isValid() && black.isValid());
        // The black copy lies one pixel down and to the right of the white one.
        QCOMPARE(black.right(), white.right() + 1);
        QCOMPARE(black.bottom(), white.bottom() + 1);

        const QFontMetrics metrics(paneFont());
        // The drawn glyphs do not fill the measured text width exactly, so a centre up to 3 pixels
        // off is accepted.
        QVERIFY(qAbs(white.center().x() - kPaneWidth / 2) <= 3);
        // The text line sits 29 pixels above the middle of the pane.
        const int lineTop = (kPaneHeight - metrics.height()) / 2 - 29;
        QVERIFY(white.top() >= lineTop && white.bottom() <= lineTop + metrics.height());
    }

    void sameId_isIgnored()
    {
        mPane->GetDomainDetails(-1);
        // The pane starts at -1, so this request changes nothing and must not repaint.
        QCOMPARE(mPane->redraws, 0);
        mPane->GetDomainDetails(-2);
        mPane->GetDomainDetails(-2);
        QCOMPARE(mPane->redraws, 1);

        mPane->GetDomainDetails(2);
        QCOMPARE(mPane->redraws, 2);
        // The library changes while the domain stays selected: no second query.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET domainName=? WHERE domainId=2"),
                                    {QStringLiteral("http://renamed.example")});
        mPane->GetDomainDetails(2);
        QCOMPARE(mPane->redraws, 2);
        // The old name is the proof that the library was not asked again.
        QCOMPARE(mPane->shownDomain(), QStringLiteral("http://small.example"));
        // Another id in between shows it afresh.
        mPane->GetDomainDetails(-1);
        mPane->GetDomainDetails(2);
        QCOMPARE(mPane->shownDomain(), QStringLiteral("http://renamed.example"));
    }

    void domain_readsItsDetails()
    {
        // Domain 1 was stored with 1 * 10.5 tags and 1 * 100 links. The picture is kept at its
        // stored size; fitting it is left to PreparedThumbnail.
        mPane->GetDomainDetails(1);
        QCOMPARE(mPane->shownId(), 1);
        QCOMPARE(mPane->shownDomain(), QStringLiteral("http://wide.example"));
        QCOMPARE(mPane->shownPageRank(), QStringLiteral("1"));
        QCOMPARE(mPane->shownTotalLinks(), 100.0);
        QCOMPARE(mPane->shownTotalTags(), 10.5);
        QCOMPARE(mPane->shownPicture().size(), QSize(300, 200));
        QCOMPARE(mPresenter->beeps, 0);
    }

    void thumbnail_fittedReflectedAndShadowed_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QRgb>("colour");
        // 300 x 200 fits as 150 x 100; 100 x 80 keeps its size. A reflection of 0.3 of the height
        // goes below, and the shadow adds 13 pixels on every side.
        QTest::newRow("300 x 200") << 1 << QSize(150 + 26, 100 + 30 + 26) << qRgb(220, 30, 30);
        // The reflection is 0.3 * 80 = 24 high, so the whole picture measures 126 x 130.
        QTest::newRow("100 x 80") << 2 << QSize(100 + 26, 80 + 24 + 26) << qRgb(30, 30, 220);
    }

    void thumbnail_fittedReflectedAndShadowed()
    {
        QFETCH(int, id);
        QFETCH(QSize, shown);
        QFETCH(QRgb, colour);
        mPane->GetDomainDetails(id);
        const QImage prepared = cSitePreview::PreparedThumbnail(mPane->shownPicture());
        QCOMPARE(prepared.size(), shown);

        const QImage image = render(*mPane);
        const QFontMetrics metrics(paneFont());
        // The prepared picture is centred with its shadow, and the thumbnail itself starts 13
        // pixels further in. For 300 x 200 that gives x = (208 - 176) / 2 + 13 = 29, for 100 x 80
        // it gives (208 - 126) / 2 + 13 = 54. The height above it depends on the font.
        const QPoint thumbnail((kPaneWidth - shown.width()) / 2 + 13, metrics.height() + metrics.ascent() + 29 + 13);
        // Ten pixels in from the corner is clear of the edge, where shadow and scaling could mix
        // into the colour.
        const QRgb inside = image.pixel(thumbnail + QPoint(10, 10));
        QVERIFY2(qAbs(qRed(inside) - qRed(colour)) < 8 && qAbs(qBlue(inside) - qBlue(colour)) < 8,
                 qPrintable(QColor(inside).name()));
        // Just outside the thumbnail's top left corner lies the dark shadow over the body.
        QVERIFY(qRed(image.pixel(thumbnail - QPoint(2, 2))) < 60);
    }

    // Rendered at this run's ratio: the title stays in its band, the thumbnail keeps its place
    // and logical size, and on a dense screen it keeps the capture's own pixels: a checkerboard
    // of single pixels, 300 wide and shown 150 wide, stays a checkerboard instead of a grey blur.
    void render_thumbnailAtTheScreensRatio()
    {
        // Scaled to 150 pixels, each 2 x 2 block holds two black and two white pixels and averages
        // to grey. At two device pixels per logical one, the 300 source pixels map one to one and
        // the pattern survives.
        QImage checkers(300, 300, QImage::Format_RGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                checkers.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        // PNG is needed here, as JPEG would blur a pattern of single pixels.
        addDomain(20, QStringLiteral("http://checkers.example"), base64Of(checkers, "PNG"));
        mPane->show();
        QVERIFY(QTest::qWaitForWindowExposed(mPane.get()));
        mPane->GetDomainDetails(20);
        const QImage shown = RenderProbe::Render(*mPane, QStringLiteral("preview-thumbnail"));
        const int ratio = RenderProbe::Ratio();

        // The title is searched for only in the top 17 rows, and must keep clear of the first and
        // last of them.
        const QRect title = RenderProbe::Bounds(shown, [](QRgb p) { return RenderProbe::Darker(p, 0x40); },
                                                QRect(0, 0, kPaneWidth, 17));
        QVERIFY(!title.isEmpty());
        QVERIFY(title.top() >= 1 && title.bottom() <= 15);

        const QImage prepared = cSitePreview::PreparedThumbnail(mPane->shownPicture(), ratio);
        QCOMPARE(prepared.devicePixelRatio(), qreal(ratio));
        // The size is logical, so it is the same at every ratio: 150 + 26 = 176 wide and 150 + 45
        // + 26 = 221 high, where 45 is the reflection.
        QCOMPARE(Resources::LogicalSize(prepared), QSize(150 + 26, 150 + 45 + 26));
        const QFontMetrics metrics(paneFont());
        const QRect thumbnail(QPoint((kPaneWidth - 176) / 2 + 13, metrics.height() + metrics.ascent() + 29 + 13),
                              QSize(150, 150));
        QVERIFY(QRect(0, 0, kPaneWidth, kPaneHeight).contains(thumbnail));
        // Neighbouring device pixels along a row through the middle of the thumbnail.
        int alternations = 0;
        // The layout is in logical pixels while the rendered image is in device pixels, so
        // positions are multiplied by the ratio.
        const int y = (thumbnail.top() + 75) * ratio;
        // Five logical pixels are left out at each end to stay off the edges. A step of more than
        // 150 grey levels counts only for a nearly pure black and white pair.
        for (int x = (thumbnail.left() + 5) * ratio; x < (thumbnail.right() - 5) * ratio; ++x)
            if (qAbs(qGray(shown.pixel(x, y)) - qGray(shown.pixel(x + 1, y))) > 150)
                ++alternations;
        // This is the number of pairs looked at: right() is left() + 149, so the loop covers 149 -
        // 10 = 139 logical columns. At ratio 2 that is 278 pairs, of which more than 250 must
        // alternate; at ratio 1 fewer than 13 may.
        const int span = (thumbnail.width() - 11) * ratio;
        if (ratio > 1)
            QVERIFY2(alternations > span * 9 / 10, qPrintable(QString::number(alternations)));
        else
            QVERIFY2(alternations < span / 10, qPrintable(QString::number(alternations)));
    }

    void missingOrUnreadableThumbnail_showsPlaceholder_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("empty field") << 3;
        QTest::newRow("not a picture") << 4;
    }

    void missingOrUnreadableThumbnail_showsPlaceholder()
    {
        QFETCH(int, id);
        mPane->GetDomainDetails(id);
        // Equal cache keys show that the pane holds the placeholder itself and not a changed copy.
        QCOMPARE(mPane->shownPicture().cacheKey(), mPlaceholder.cacheKey());
        // The placeholder is small enough to keep its size, so its reflection is 0.3 * 40 = 12 and
        // the result 86 x 78.
        QCOMPARE(cSitePreview::PreparedThumbnail(mPane->shownPicture()).size(), QSize(60 + 26, 40 + 12 + 26));
        render(*mPane);
        // The placeholder shared with the program stays as it was: transparent, same data.
        QCOMPARE(MGlobals::NoThumbnailPic.cacheKey(), mPlaceholder.cacheKey());
        QCOMPARE(MGlobals::NoThumbnailPic.pixel(5, 5), qRgba(0, 200, 0, 100));
    }

    void storedThumbnail_isNotChangedByPainting()
    {
        QImage small(50, 40, QImage::Format_ARGB32);
        small.fill(qRgba(10, 20, 30, 90));
        addDomain(9, QStringLiteral("http://png.example"), base64Of(small, "PNG"));
        mPane->GetDomainDetails(9);
        // This second reference shares the pixel data, so writing to the pane's picture would
        // detach it and give it another cache key.
        const QImage before = mPane->shownPicture();
        const qint64 key = before.cacheKey();
        render(*mPane);
        QCOMPARE(mPane->shownPicture().cacheKey(), key);
        QCOMPARE(mPane->shownPicture().pixel(3, 3), qRgba(10, 20, 30, 90));
    }

    void decode_refusesOversizedOrBrokenData_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("not an image") << false;
        // The header promises 400 million pixels, yet only a few bytes follow, so the size has to
        // be refused. The length is passed explicitly because the data contains zero bytes, at
        // which a plain string would end.
        QTest::newRow("huge bitmap header") << QByteArray("P4\n20000 20000\n\x00\x00", 18) << false;
        // Eight pixels of one bit each fill exactly one byte, so this tiny bitmap is complete and
        // must still be read.
        QTest::newRow("small bitmap") << QByteArray("P4\n8 1\n\xAA", 8) << true;
    }

    void decode_refusesOversizedOrBrokenData()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QCOMPARE(!cSitePreview::DecodeThumbnail(QString::fromLatin1(bytes.toBase64())).isNull(), readable);
    }

    void failedQuery_clearsPaneAndAllowsAskingAgain()
    {
        mPane->GetDomainDetails(1);
        // Renaming the table makes the next query fail while the library stays open, and it can be
        // undone below.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("ALTER TABLE domains RENAME TO domainsAside"));
        // Cleared so that the count of 1 below covers the failed query alone.
        mPresenter->messages.clear();
        mPane->GetDomainDetails(2);
        QCOMPARE(mPresenter->beeps, 1);
        QCOMPARE(mPresenter->messages.size(), 1);
        // Nothing of the previous domain stays on show.
        QVERIFY(mPane->shownDomain().isEmpty());
        QVERIFY(mPane->shownPicture().isNull());
        QVERIFY(!bodyPixels(render(*mPane), light).isValid());

        DBGlobals::MyDB->SQLExecute(QStringLiteral("ALTER TABLE domainsAside RENAME TO domains"));
        // The same id is accepted again, because a failed query does not leave 2 behind as the
        // shown id.
        mPane->GetDomainDetails(2);
        QCOMPARE(mPane->shownDomain(), QStringLiteral("http://small.example"));
    }

    void missingRow_showsNothing_withoutBeep()
    {
        mPane->GetDomainDetails(1);
        mPane->GetDomainDetails(77);
        // A query that finds no row has still succeeded, so it is not reported, but the previous
        // domain must go all the same.
        QCOMPARE(mPresenter->beeps, 0);
        QVERIFY(mPane->shownDomain().isEmpty());
        QVERIFY(!bodyPixels(render(*mPane), light).isValid());
        addDomain(77, QStringLiteral("http://late.example"), QString());
        // The earlier miss must not be remembered as the shown id, or this request would be
        // ignored and the new row not seen.
        mPane->GetDomainDetails(77);
        QCOMPARE(mPane->shownDomain(), QStringLiteral("http://late.example"));
    }

    // Only -1 and -2 have a message. Another negative id leaves the background alone, which makes
    // this the place to check its colours.
    void otherNegativeId_showsNoText()
    {
        mPane->GetDomainDetails(-5);
        const QImage image = render(*mPane);
        QVERIFY(!bodyPixels(image, light).isValid());
        // The heading band and the body gradient are still there.
        QCOMPARE(image.pixel(5, 0), qRgb(0xAD, 0xAD, 0xAD));
        QCOMPARE(image.pixel(5, 17), qRgb(0xBC, 0xBC, 0xBC));
        QCOMPARE(image.pixel(5, kPaneHeight - 1), qRgb(0x55, 0x55, 0x55));
        const int row = 200;
        // The grey runs from 34 at the top to 84 at the bottom by height. For row 200 of 320 that
        // is 52.5 + 12.75 = 65.25, cut to 65.
        const int level = int(84.0 * row / kPaneHeight + 34.0 * (kPaneHeight - row) / kPaneHeight);
        QCOMPARE(image.pixel(5, row), qRgb(level, level, level));
    }

    void longName_centredAndClippedAtBothEdges()
    {
        addDomain(8, QStringLiteral("http://") + QString(60, QLatin1Char('w')) + QStringLiteral(".example"), QString());
        // Without a placeholder no picture is drawn, and the text alone is measured.
        MGlobals::NoThumbnailPic = QImage();
        mPane->GetDomainDetails(8);
        const QImage image = render(*mPane);
        const QRect white = bodyPixels(image, light);
        // The name is far wider than 208 pixels. Centred, it runs over both sides, so white must
        // reach the first and the last column; text starting at the left edge would lose only its
        // end.
        QCOMPARE(white.left(), 0);
        QCOMPARE(white.right(), kPaneWidth - 1);
    }

    void noLibrary_failsLikeAFailedQuery()
    {
        mPane->GetDomainDetails(1);
        DBGlobals::MyDB.reset();
        mPane->GetDomainDetails(2);
        QCOMPARE(mPresenter->beeps, 1);
        // The id is set to the nothing-shown value rather than 2, so domain 2 can be asked for
        // again later.
        QCOMPARE(mPane->shownId(), cSitePreview::kNothingShown);
        QVERIFY(mPane->shownDomain().isEmpty());
    }

    void noLookup_showsNothing()
    {
        // Without a lookup the pane goes blank silently, whereas a missing library above counts as
        // a failure and beeps.
        mPane->LookupDomain = nullptr;
        mPane->GetDomainDetails(1);
        QCOMPARE(mPresenter->beeps, 0);
        QVERIFY(mPane->shownPicture().isNull());
        QVERIFY(!bodyPixels(render(*mPane), light).isValid());
    }

    void resetPreview_bringsBackSeveralSelected()
    {
        mPane->GetDomainDetails(1);
        mPane->ResetPreview();
        QCOMPARE(mPane->shownId(), cSitePreview::kSeveralSelected);
        QVERIFY(mPane->shownPicture().isNull());
        // Domain 1 was shown before the reset, so this also checks that the reset forgot it and
        // the request is not ignored as a repeat.
        mPane->GetDomainDetails(1);
        QCOMPARE(mPane->shownId(), 1);
    }
};

QTEST_MAIN(TestSitePreview)
#include "TestSitePreview.moc"
