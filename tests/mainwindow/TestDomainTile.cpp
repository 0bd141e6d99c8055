// How the main window draws a domain, without the window: list rows and icon tiles, their labels,
// pictures and texts, at each pixel ratio.

#include "mainwindow/DomainTile.h"

#include "HandlerTestSupport.h"
#include "TestPictures.h"
#include "app/PictureCache.h"
#include "app/StoredPicture.h"
#include "app/SystemFonts.h"
#include "platform/Basic.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableInteger.h"
#include "prefs/TransportableString.h"

#include <QMutex>
#include <QPainter>
#include <QtTest>

using namespace HandlerTestSupport;

// Composes domain tiles into images without any window and checks single pixels or the bounds of a
// colour. A test builds a domain object, a Viewer for the mode and columns, a Look for shared
// pictures, fonts and ratio, and a Draw for one tile's size and state, then hands them to
// DomainTile. Compose leaves cache properties on the domain object that lead to a picture in the
// shared PictureCache, so in the caching tests the order of the draws matters. Alignment, shown
// text and wheel places are calculated without drawing and are tested from tables.
class TestDomainTile : public QObject {
    Q_OBJECT

    DomainTile::Viewer listViewer(int width = 600) const
    {
        DomainTile::Viewer viewer;
        viewer.mode = 1;
        // The widths 300 + 130 + 130 make 560, the width that many list draws here pass. The 30 at
        // the end of the first column moves its text right, past the picture.
        viewer.columns = {column(QStringLiteral("Domain Name"), QStringLiteral("domainName"), 300, 30),
                          column(QStringLiteral("Page Rank"), QStringLiteral("currentPageRank"), 130),
                          column(QStringLiteral("Registrar"), QStringLiteral("registrar"), 130)};
        viewer.width = width;
        return viewer;
    }
    DomainTile::Look look(qreal ratio = 1) const
    {
        DomainTile::Look made;
        made.labelColors = kLabelColors;
        // The two placeholders differ in colour from each other and from the pictures that the
        // tests supply, so a search by colour tells which one was drawn.
        made.noFavicon = solid(16, 16, QColor(200, 0, 0));
        // The placeholder's own transparency: its top-left pixel is clear.
        made.noFavicon.setPixel(0, 0, qRgba(0, 0, 0, 0));
        made.noThumbnail = solid(280, 210, QColor(40, 160, 220));
        made.listFont = SystemFonts::SmallSystem();
        made.iconFont = SystemFonts::Named(QStringLiteral("System"));
        // Pixels of the image for each logical pixel; sizes and places in the tests stay logical.
        made.ratio = ratio;
        return made;
    }
    // The defaults describe the first tile, fully bright and not being removed. A brightness under
    // 1 stands for a tile that is fading.
    static DomainTile::Draw draw(int width, int height, int index = 0, double brightness = 1, bool removing = false)
    {
        DomainTile::Draw made;
        made.width = width;
        made.height = height;
        made.index = index;
        made.brightness = brightness;
        made.removing = removing;
        return made;
    }

private slots:
    // ---- Drawing a domain ----

    void tile_listRowsAlternateAndSelectedRowsAreBlue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("row 0") << 0 << false << DomainTile::kEvenRow;
        QTest::newRow("row 1") << 1 << false << DomainTile::kOddRow;
        // An even row other than 0, so the colour must follow from the row being even or odd.
        QTest::newRow("row 4") << 4 << false << DomainTile::kEvenRow;
        // Row 3 would have the odd colour, so this shows that the selection wins over the
        // alternation.
        QTest::newRow("selected odd row") << 3 << true << DomainTile::kSelectedRow;
    }
    void tile_listRowsAlternateAndSelectedRowsAreBlue()
    {
        QFETCH(int, index);
        QFETCH(bool, selected);
        QFETCH(QColor, colour);
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"));
        object->Selected = selected;
        const QImage tile = DomainTile::Compose(*object, listViewer(), look(), draw(560, 24, index));
        // The image is five columns wider than the width asked for: 560 gives 565.
        QCOMPARE(tile.size(), QSize(565, 24));
        // A point near the top right, away from texts and picture, so the bare row colour must
        // match exactly.
        QVERIFY(near(at(tile, 550, 1), colour, 0));
        // Only a selected row covers the five spare columns.
        QCOMPARE(qAlpha(at(tile, 562, 12)) != 0, selected);
    }

    void tile_labelsDrawOnlyFrom1To7_data()
    {
        QTest::addColumn<QVariant>("label");
        QTest::addColumn<int>("shown");
        // Numbers from the library arrive as doubles, so 1.0 has to count as label 1.
        QTest::newRow("red, as read from the library") << QVariant(1.0) << 1;
        QTest::newRow("gray") << QVariant(7) << 7;
        QTest::newRow("none") << QVariant(0) << 0;
        QTest::newRow("beyond the last") << QVariant(8.0) << 0;
        QTest::newRow("negative") << QVariant(-2.0) << 0;
        QTest::newRow("a word") << QVariant(QStringLiteral("red")) << 0;
        QTest::newRow("missing") << QVariant() << 0;
    }
    void tile_labelsDrawOnlyFrom1To7()
    {
        QFETCH(QVariant, label);
        QFETCH(int, shown);
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"), {{QStringLiteral("label"), label}});
        // The colours are looked up by the label's own number, so the size of the list is the
        // upper limit. Whatever lies outside it, or is no number, comes back as 0 for no label.
        QCOMPARE(DomainTile::LabelOf(*object, int(kLabelColors.size())), shown);
        // The band fades into the label's colour at its bottom, within the row.
        const QImage tile = DomainTile::Compose(*object, listViewer(), look(), draw(560, 24, 0));
        const QRgb bottomOfBand = at(tile, 280, 24 - int(24 * 0.1) - 2);
        if (shown)
            QVERIFY(near(bottomOfBand, kLabelColors.at(shown), 40));
        else
            QVERIFY(near(bottomOfBand, DomainTile::kEvenRow, 0));

        // A selected row shows the label as a dot left of the first column's end.
        object->Selected = true;
        const QImage selected = DomainTile::Compose(*object, listViewer(), look(), draw(560, 24, 0));
        // 300 - 20 + 7 = 287 across and 12 down, which falls inside the dot. Without a label the
        // same point must show the plain selection colour.
        const QRgb dot = at(selected, 300 - 20 + 7, 12);
        QVERIFY(near(dot, shown ? kLabelColors.at(shown) : DomainTile::kSelectedRow, 4));
    }

    void tile_rowsUpTo60ShowTheFaviconTallerOnesTheThumbnail_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("pictureHeight");
        QTest::newRow("list of 24") << 24 << QColor(0, 0, 255) << 16;
        // This row and the next stand on the two sides of the limit: 60 still belongs to the
        // favicon, 61 is the first height with a thumbnail.
        QTest::newRow("60 still the favicon") << 60 << QColor(0, 0, 255) << 16;
        QTest::newRow("61 the thumbnail, at most 50 high") << 61 << QColor(0, 200, 0) << 50;
        QTest::newRow("large list of 65, at most 52 high") << 65 << QColor(0, 200, 0) << 52;
    }
    void tile_rowsUpTo60ShowTheFaviconTallerOnesTheThumbnail()
    {
        QFETCH(int, height);
        QFETCH(QColor, colour);
        QFETCH(int, pictureHeight);
        // The domain holds both pictures, so the height alone decides which of them appears.
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"),
                                                {{QStringLiteral("favicon"), solid(16, 16, QColor(0, 0, 255))},
                                                 {QStringLiteral("thumbnail"), solid(280, 210, QColor(0, 200, 0))}});
        const QImage tile = DomainTile::Compose(*object, listViewer(), look(), draw(560, height, 1));
        // Searches only the left 200 columns. The tolerance of 30 takes in the slightly changed
        // colours at the edges of a scaled picture.
        const QRect picture = RenderProbe::Bounds(tile, [&](QRgb p) { return near(p, colour, 30); }, QRect(0, 0, 200, height));
        QVERIFY2(!picture.isEmpty(), "the picture is drawn");
        QCOMPARE(picture.left(), 5);
        QCOMPARE(picture.height(), pictureHeight);
        // Centred with whole-number division: (24 - 16) / 2 = 4, (61 - 50) / 2 = 5 and (65 - 52) /
        // 2 = 6.
        QCOMPARE(picture.top(), (height - pictureHeight) / 2);
    }

    void tile_placeholders_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("roundedCorner");
        QTest::newRow("no favicon: its own transparency, no rounding") << 24 << false;
        QTest::newRow("no thumbnail: rounded corners") << 65 << true;
    }
    void tile_placeholders()
    {
        QFETCH(int, height);
        QFETCH(bool, roundedCorner);
        // Carries neither a favicon nor a thumbnail, so both heights fall back to a placeholder.
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"));
        const QImage tile = DomainTile::Compose(*object, listViewer(), look(), draw(560, height, 1));
        // The limit of 60 applies to placeholders too: 24 gives the red favicon, 65 the blue
        // thumbnail.
        const QColor placeholder = height > 60 ? QColor(40, 160, 220) : QColor(200, 0, 0);
        const QRect picture =
            RenderProbe::Bounds(tile, [&](QRgb p) { return near(p, placeholder, 20); }, QRect(0, 0, 200, height));
        QVERIFY(!picture.isEmpty());
        // The top-left corner: clear in the favicon placeholder itself, cut round from the thumbnail.
        QVERIFY(!near(at(tile, picture.left(), picture.top()), placeholder, 20));
        // A rounded corner clears more than the single pixel the favicon placeholder has.
        QCOMPARE(!near(at(tile, picture.left(), picture.top() + 1), placeholder, 20), roundedCorner);
    }

    void tile_textsAlignByTheirKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("right");
        // Each right-aligned row has a single reason. Here it is the type alone: "Today" does not
        // read as a number and the heading has nothing to do with dates.
        QTest::newRow("a date value") << int(Basic::TypeDate) << "Today" << "Registrar" << true;
        QTest::newRow("a number, shown with its thousands") << int(Basic::TypeDouble) << "1,234" << "Registrar" << true;
        // The type is a plain string, so only the text itself can move it to the right.
        QTest::newRow("a text that reads as a number") << int(Basic::TypeString) << "42" << "Notes" << true;
        // Neither the type nor "soon" calls for the right side; the word "date" in the heading
        // does.
        QTest::newRow("a heading with Date") << int(Basic::TypeString) << "soon" << "Expiration date" << true;
        QTest::newRow("a name") << int(Basic::TypeString) << "example.com" << "Domain Name" << false;
        QTest::newRow("empty") << int(Basic::TypeNil) << "" << "Owner" << false;
    }
    void tile_textsAlignByTheirKind()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, heading);
        QFETCH(bool, right);
        QCOMPARE(DomainTile::RightAligned(type, text, heading), right);
    }

    void tile_numbersEndBeforeTheColumnsEdgeNamesStartAfterTheOffset()
    {
        // The rank is a number and the registrar a name, so one row shows both alignments side by
        // side.
        const cDisplayObjectRef object = domain(QStringLiteral("http://www.a.example"),
                                                {{QStringLiteral("currentPageRank"), 7.0},
                                                 {QStringLiteral("registrar"), QStringLiteral("Reg")}});
        const QImage tile = DomainTile::Compose(*object, listViewer(), look(), draw(560, 24, 1));
        const auto text = [&](int left, int right) {
            return RenderProbe::Bounds(tile, [](QRgb p) { return RenderProbe::Darker(p, 120); }, QRect(left, 0, right - left, 24));
        };
        // Columns start 15 pixels into the tile: name 15..315, rank 315..445, registrar 445..575.
        const QRect name = text(40, 315);
        // The column starts at 15 and its offset is 30, so the first ink must lie from 46 to 48.
        // The small range allows for the space beside the first letter.
        QVERIFY(name.left() >= 15 + 30 + 1 && name.left() <= 15 + 30 + 3);
        const QRect rank = text(315, 445);
        // The last ink of the number must lie from 421 to 426, well before the column's end at
        // 445.
        QVERIFY2(rank.right() <= 445 - 19 && rank.right() >= 445 - 24, qPrintable(QString::number(rank.right())));
        // Searched only to 565, where the image ends, although the column itself would reach 575.
        const QRect registrar = text(445, 565);
        QVERIFY(registrar.left() >= 445 + 1 && registrar.left() <= 445 + 3);
    }

    void tile_namesLoseTheirPrefixesOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("nameOnly");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both prefixes") << "http://www.example.com" << true << "example.com";
        // Only the comparison ignores letter case; what remains keeps its capitals.
        QTest::newRow("letter case ignored") << "HTTP://WWW.Example.com" << true << "Example.com";
        QTest::newRow("only the first of each") << "http://www.www.example.com/http://" << true << "www.example.com/http://";
        QTest::newRow("https") << "https://www.example.com" << true << "example.com";
        QTest::newRow("only in front") << "http://awww.example" << true << "awww.example";
        QTest::newRow("an address inside a note") << "see http://www.example.com" << true
                                                  << "see http://www.example.com";
        QTest::newRow("off") << "http://www.example.com" << false << "http://www.example.com";
    }
    void tile_namesLoseTheirPrefixesOnlyWhenAsked()
    {
        QFETCH(QString, stored);
        QFETCH(bool, nameOnly);
        QFETCH(QString, shown);
        QCOMPARE(DomainTile::ShownText(stored, nameOnly), shown);
    }

    // A page's title and description show as the page reads; other texts show as stored.
    void tile_pageTextsShowTheirCharacterReferencesDecoded_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("title") << "pageTitle" << "Example Shop &amp; Co" << "Example Shop & Co";
        QTest::newRow("description") << "pageDescription" << "It&#39;s &lt;new&gt;" << "It's <new>";
        QTest::newRow("another column") << "registrar" << "Shop &amp; Co" << "Shop &amp; Co";
    }
    void tile_pageTextsShowTheirCharacterReferencesDecoded()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        DomainTile::Viewer viewer = listViewer();
        // The function is named with its namespace because the fetched variable "column" hides it
        // here. With 260 for this column the widths make 690, which from 15 reaches 705, the full
        // width of the image drawn for 700.
        viewer.columns[2] = HandlerTestSupport::column(QStringLiteral("Text"), column, 260);
        // Makes a new domain for each text, so nothing kept from one drawing can affect the next.
        const auto drawn = [&](const QString &text) {
            const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"), {{column, text}});
            return DomainTile::Compose(*object, viewer, look(), draw(700, 24, 1));
        };
        // Compares whole images: the stored text must give the same pixels as its decoded form,
        // which has no references left to decode.
        QCOMPARE(drawn(stored), drawn(shown));
        // Shows that the text does reach the image. If it were not drawn at all, the comparison
        // above would pass for any text.
        QVERIFY(drawn(stored) != drawn(shown + QStringLiteral("x")));
    }

    void tile_listColumnsScrolledOutAreNotDrawn()
    {
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"),
                                                {{QStringLiteral("currentPageRank"), 7.0},
                                                 {QStringLiteral("registrar"), QStringLiteral("Reg")}});
        DomainTile::Viewer viewer = listViewer(100);
        // With a width of 100 the viewer shows 320 to 420 of the tile. The name column ended at
        // 315, the rank runs from 315 to 445 and is partly in view, and the registrar starts at
        // 445, out of view.
        viewer.scrollX = 320; // past the name, into the rank
        const QImage tile = DomainTile::Compose(*object, viewer, look(), draw(560, 24, 1));
        const auto inked = [&](int left, int right) {
            return !RenderProbe::Bounds(tile, [](QRgb p) { return RenderProbe::Darker(p, 120); },
                                        QRect(left, 0, right - left, 24))
                        .isEmpty();
        };
        QVERIFY(!inked(40, 315));
        // A column that is only partly visible is still drawn, so the number near its right end
        // appears although that part is out of view.
        QVERIFY(inked(315, 445));
        // The rank column ends beyond the viewer's right edge: nothing after it is drawn.
        QVERIFY(!inked(445, 560));
    }

    void tile_iconsCentreThePictureAndFrameTheSelection()
    {
        DomainTile::Viewer viewer;
        viewer.mode = 0;
        // Not quite white, so that bare background can be told from white that was drawn.
        viewer.background = QColor(250, 250, 240);
        const cDisplayObjectRef object = domain(QStringLiteral("http://www.a.example"),
                                                {{QStringLiteral("thumbnail"), solid(280, 140, QColor(0, 200, 0))},
                                                 {QStringLiteral("label"), 5.0}});
        const QImage tile = DomainTile::Compose(*object, viewer, look(), draw(120, 130));
        const QRect picture = RenderProbe::Bounds(tile, [](QRgb p) { return near(p, QColor(0, 200, 0), 30); });
        QCOMPARE(picture.width(), 120);
        // The picture fills the width of 120 and keeps its proportions: 120 * 140 / 280 = 60.
        QCOMPARE(picture.height(), 60);
        QCOMPARE(picture.top(), 0);
        // For an icon the picture's height is kept with it, here the same 60 as drawn. A list row
        // keeps 0 in this property.
        QCOMPARE(object->GetProperty(DomainTile::kCacheHeight).toInt(), 60);
        // A bottom corner beside the name's band, where the viewer's background must be unchanged.
        QVERIFY(near(at(tile, 2, 125), viewer.background, 0));
        // The name sits 15 pixels under the picture, on the label's band.
        const QRect band = RenderProbe::Bounds(tile, [](QRgb p) { return near(p, kLabelColors.at(5), 30); },
                                               QRect(0, 60, 120, 70));
        QVERIFY(!band.isEmpty());
        // The picture's 60 and the 15 under it give 75, the first line where the band may start.
        QVERIFY(band.top() >= 75);

        object->Selected = true;
        const QImage selected = DomainTile::Compose(*object, viewer, look(), draw(120, 130));
        // The selection's colour shows near the left edge, while the middle of the tile, checked
        // next, still has the picture.
        QVERIFY(near(at(selected, 2, 30), DomainTile::kIconSelection, 4));
        QVERIFY(near(at(selected, 60, 30), QColor(0, 200, 0), 30));
    }

    void tile_longIconNamesAreShortenedToFit()
    {
        DomainTile::Viewer viewer;
        viewer.mode = 0;
        const cDisplayObjectRef object = domain(QStringLiteral("http://a-very-long-domain-name-indeed.example"));
        const QImage tile = DomainTile::Compose(*object, viewer, look(), draw(120, 130));
        // Under the placeholder's 90 pixels and the 15 below them.
        const QRect name = RenderProbe::Bounds(tile, [](QRgb p) { return RenderProbe::Darker(p, 90); }, QRect(0, 100, 120, 30));
        QVERIFY(!name.isEmpty());
        // The name keeps about three pixels free on each side of the 120 wide tile.
        QVERIFY(name.left() >= 3 && name.right() <= 117);
    }

    void tile_thePictureIsPreparedOncePerWidth()
    {
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"),
                                                {{QStringLiteral("thumbnail"), solid(280, 210, QColor(0, 200, 0))}});
        const DomainTile::Viewer viewer = listViewer();
        // Fading in never keeps a picture.
        DomainTile::Compose(*object, viewer, look(), draw(560, 65, 0, 0.5));
        // The draw before this was at half brightness. No width on the object means that no
        // picture was kept from it.
        QVERIFY(!object->GetProperty(DomainTile::kCacheWidth).isValid());
        DomainTile::Compose(*object, viewer, look(), draw(560, 65));
        const QVariant key = object->GetProperty(DomainTile::kCachePicture);
        // The width of the draw is kept beside the key; a later draw reuses the picture only while
        // its own width is the same.
        QCOMPARE(object->GetProperty(DomainTile::kCacheWidth).toInt(), 560);
        QCOMPARE(object->GetProperty(DomainTile::kCacheHeight).toInt(), 0);
        QVERIFY(!PictureCache::instance().Find(key.toULongLong()).isNull());
        // The domain's object holds only the key, the picture lives in the shared cache.
        QVERIFY(object->GetPropertyType(DomainTile::kCachePicture) != Basic::TypeObject);

        DomainTile::Compose(*object, viewer, look(), draw(560, 65, 3));
        // Row 3 instead of row 0 at the same width gets the same key, so the row number plays no
        // part in what is kept.
        QCOMPARE(object->GetProperty(DomainTile::kCachePicture), key);
        // Another width, or a cache made invalid from outside, prepares it anew.
        DomainTile::Compose(*object, viewer, look(), draw(600, 65));
        const QVariant wider = object->GetProperty(DomainTile::kCachePicture);
        QVERIFY(wider != key);
        // The picture for the old width has left the shared cache, so one domain does not pile up
        // a picture for each width it was drawn at.
        QVERIFY(PictureCache::instance().Find(key.toULongLong()).isNull());
        // No tile can be -1 wide, so writing this makes the next draw prepare the picture again,
        // even at an unchanged width.
        object->EditProperty(DomainTile::kCacheWidth, -1);
        DomainTile::Compose(*object, viewer, look(), draw(600, 65));
        QVERIFY(object->GetProperty(DomainTile::kCachePicture) != wider);
    }

    // A screen of tiles prepared ahead, several at a time, draws as each prepared alone: each
    // stored picture read once, a picture the domain holds or one kept already used as it is.
    void tile_picturesPreparedAheadDrawAsPreparedOneByOne()
    {
        DomainTile::Viewer viewer;
        viewer.mode = 0;
        // PrepareAhead may call the reader below from several threads at once, and they all append
        // to one list.
        QMutex readsLock;
        QList<qint64> reads;
        DomainTile::Look stored = look();
        stored.storedThumbnail = [&](qint64 id) {
            QMutexLocker lock(&readsLock);
            reads << id;
            // The third domain has no stored picture. The empty answer still counts as a read, and
            // its placeholder is prepared and kept like any other picture.
            return id == 3 ? QByteArray()
                           : TestPictures::StoredText(
                               TestPictures::FileOf(solid(280, 186, QColor::fromHsv(int(id * 40), 200, 200)), "JPEG"));
        };
        // Makes six domains numbered from firstId. It is called twice with the same number, giving
        // two equal sets that share no kept pictures.
        const auto screen = [](qint64 firstId) {
            QList<cDisplayObjectRef> objects;
            for (qint64 id = firstId; id < firstId + 6; ++id) {
                auto object = domain(QStringLiteral("http://d%1.example").arg(id));
                object->AddProperty(QStringLiteral("domainId"), qint32(id));
                objects << object;
            }
            // The fifth holds a picture of its own.
            objects[4]->AddProperty(QStringLiteral("thumbnail"), solid(200, 200, QColor(0, 200, 0)));
            return objects;
        };
        const QList<cDisplayObjectRef> alone = screen(1);
        const QList<cDisplayObjectRef> ahead = screen(1);
        // The second is drawn already: what it keeps is used.
        DomainTile::Compose(*ahead[1], viewer, stored, draw(120, 130));
        // Drops the read that the draw of the second domain has just made, so that only the reads
        // of PrepareAhead are counted.
        reads.clear();
        DomainTile::PrepareAhead(ahead, viewer, stored, draw(120, 130));
        // The threads finish in no fixed order, so the numbers are sorted before they are
        // compared.
        std::sort(reads.begin(), reads.end());
        // 2 is missing because its picture was kept from the draw, and 5 because the domain holds
        // its own. 3 is read once although nothing comes back.
        QCOMPARE(reads, (QList<qint64>{1, 3, 4, 6}));
        for (qsizetype i = 0; i < ahead.size(); ++i) {
            // Holds for all six, also for the one without a stored picture.
            QCOMPARE(ahead[i]->GetProperty(DomainTile::kCacheWidth).toInt(), 120);
            // The domain in the other set has not been drawn before, so Compose prepares its
            // picture alone. The result must match pixel for pixel.
            const QImage expected = DomainTile::Compose(*alone[i], viewer, stored, draw(120, 130, int(i)));
            QCOMPARE(DomainTile::Compose(*ahead[i], viewer, stored, draw(120, 130, int(i))), expected);
        }
    }

    // A thumbnail the library could not read is drawn as none and kept for no later draw, whether
    // prepared alone or ahead with others: once it can be read, it is drawn.
    void tile_aThumbnailThatCouldNotBeReadIsNotKept()
    {
        DomainTile::Viewer viewer;
        viewer.mode = 0;
        bool readable = false;
        const QColor green(0, 200, 0);
        DomainTile::Look stored = look();
        // Two answers must be kept apart: nullopt means that the read failed and may succeed
        // later, while an empty array means that there is no picture, which may be kept.
        stored.storedThumbnail = [&](qint64 id) -> std::optional<QByteArray> {
            if (!readable && id == 1)
                return std::nullopt;
            return TestPictures::StoredText(TestPictures::FileOf(solid(280, 186, green), "JPEG"));
        };
        QList<cDisplayObjectRef> objects;
        // Only number 1 fails to be read, so this pair puts a failure and a success into the same
        // batch.
        for (qint64 id : {1, 2}) {
            objects << domain(QStringLiteral("http://d%1.example").arg(id));
            objects.last()->AddProperty(QStringLiteral("domainId"), qint32(id));
        }
        const auto showsGreen = [&](const QImage &tile) {
            return !RenderProbe::Bounds(tile, [&](QRgb p) { return near(p, green, 30); }).isEmpty();
        };
        const cDisplayObjectRef alone = domain(QStringLiteral("http://d1.example"));
        alone->AddProperty(QStringLiteral("domainId"), qint32(1));
        QVERIFY(!showsGreen(DomainTile::Compose(*alone, viewer, stored, draw(120, 130))));
        // Without a kept width the next draw asks the library again, where a kept placeholder
        // would have hidden the picture for good.
        QVERIFY(!alone->GetProperty(DomainTile::kCacheWidth).isValid());

        DomainTile::PrepareAhead(objects, viewer, stored, draw(120, 130));
        QVERIFY(!objects[0]->GetProperty(DomainTile::kCacheWidth).isValid());
        // The failure of the first domain does not stop the second from being prepared and kept.
        QCOMPARE(objects[1]->GetProperty(DomainTile::kCacheWidth).toInt(), 120);

        // From here the reads succeed. The same objects are drawn again with nothing reset on
        // them, so the picture can appear only if the failure was not kept.
        readable = true;
        QVERIFY(showsGreen(DomainTile::Compose(*alone, viewer, stored, draw(120, 130))));
        QVERIFY(showsGreen(DomainTile::Compose(*objects[0], viewer, stored, draw(120, 130))));
        QCOMPARE(alone->GetProperty(DomainTile::kCacheWidth).toInt(), 120);
    }

    void tile_removalShrinksTheIconAndDarkensTheTile_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<int>("side");
        // The side is the width times the brightness: 120 * 0.5 = 60 and 120 * 0.1 = 12. In the
        // last row 40 * 0.1 would be 4, and the lower limit makes it 5.
        QTest::newRow("half") << 120 << 0.5 << 60;
        QTest::newRow("a tenth") << 120 << 0.1 << 12;
        QTest::newRow("never below 5") << 40 << 0.1 << 5;
    }
    void tile_removalShrinksTheIconAndDarkensTheTile()
    {
        QFETCH(int, width);
        QFETCH(double, brightness);
        QFETCH(int, side);
        DomainTile::Viewer viewer;
        viewer.mode = 0;
        // A square picture, so that its width alone gives the side.
        const cDisplayObjectRef object = domain(QStringLiteral("a.example"),
                                                {{QStringLiteral("thumbnail"), solid(200, 200, QColor(0, 200, 0))}});
        const QImage tile = DomainTile::Compose(*object, viewer, look(), draw(width, 130, 0, brightness, true));
        // The colour darkens by the same factor: the green of 200 becomes 100 at 0.5 and 20 at
        // 0.1.
        const QColor darkGreen(0, int(200 * brightness), 0);
        const QRect picture = RenderProbe::Bounds(tile, [&](QRgb p) { return near(p, darkGreen, 6); }, QRect(0, 0, 125, 70));
        QCOMPARE(picture.width(), side);
        // The background darkens with it.
        QVERIFY(near(at(tile, 1, 128), QColor(int(255 * brightness), int(255 * brightness), int(255 * brightness)), 3));
    }

    void tile_drawnAtTheScreensRatioKeepsItsLogicalSize()
    {
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"),
                                                {{QStringLiteral("thumbnail"), solid(280, 210, QColor(0, 200, 0))}});
        const QImage tile = DomainTile::Compose(*object, listViewer(), look(2), draw(560, 65, 1));
        // The width of 560 becomes 565 with the spare columns, then both sides double: 1130 x 130.
        QCOMPARE(tile.size(), QSize(1130, 130));
        QCOMPARE(tile.devicePixelRatio(), 2.0);
        const QRect picture = RenderProbe::Bounds(tile, [](QRgb p) { return near(p, QColor(0, 200, 0), 30); },
                                                  QRect(0, 0, 200, 65));
        // The same 5 and 52 as for a row of 65 at ratio 1: the search gives logical pixels, and a
        // finer image must not move or resize the picture.
        QCOMPARE(picture.left(), 5);
        QCOMPARE(picture.height(), 52);
    }

    void wheel_placedInTheLargeListAndOnTilesOnly_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("place"); // (-1, -1): none
        QTest::newRow("list") << 1 << 24 << QPoint(-1, -1);
        // Across, 30 less the scroll of 10 gives 20. Down, the wheel is centred in the row by (65
        // - 16) / 2 = 24, so 100 + 24 - 40 = 84.
        QTest::newRow("large list") << 1 << 65 << QPoint(0 + 30 - 10, 100 + (65 - 16) / 2 - 40);
        // Across, the wheel is centred on the tile: (120 - 16) / 2 - 10 = 42. Down, it sits 30
        // under the tile's top: 100 + 30 - 40 = 90.
        QTest::newRow("icons") << 0 << 130 << QPoint(0 + (120 - 16) / 2 - 10, 100 + 30 - 40);
    }
    void wheel_placedInTheLargeListAndOnTilesOnly()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(QPoint, place);
        // No wheel is an empty optional, which the table writes as (-1, -1); none of the real
        // places here has a negative coordinate.
        const std::optional<QPoint> placed = DomainTile::WheelPlace(mode, 120, height, QPoint(0, 100), 10, 40, 16);
        QCOMPARE(placed.value_or(QPoint(-1, -1)), place);
    }

    // A tick draws the squares of the wheels only: two domains, two squares; none in the list.
    void wheel_aTicksAreaIsTheWheelsSquares_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<QPoint>>("places");
        QTest::addColumn<QRegion>("area");
        // The second row lies 65 lower, so its square moves from 84 to 149 and nothing between the
        // two belongs to the area.
        const QList<QPoint> rows{{0, 100}, {0, 165}};
        QTest::newRow("list") << 1 << 24 << rows << QRegion();
        QTest::newRow("large list") << 1 << 65 << rows
                                    << (QRegion(20, 84, 16, 16) + QRegion(20, 149, 16, 16));
        // Here the second tile stands 130 to the right, so its square starts at 42 + 130 = 172 on
        // the same line.
        QTest::newRow("icons") << 0 << 130 << QList<QPoint>{{0, 100}, {130, 100}}
                               << (QRegion(42, 90, 16, 16) + QRegion(172, 90, 16, 16));
    }
    void wheel_aTicksAreaIsTheWheelsSquares()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(QList<QPoint>, places);
        QFETCH(QRegion, area);
        QCOMPARE(DomainTile::WheelArea(mode, 120, height, places, 10, 40, QSize(16, 16)), area);
    }

    // Whatever an icon tile draws is hit wherever it lies, whatever its colour; the rest of the tile
    // is bare. A white page picture 280 x 140 on a tile 120 x 130 is drawn 120 x 60 at the top, on
    // its shadow, and the name 15 pixels under it, on its label's band.
    void click_whatAnIconTileDrawsIsHitWhateverItsColour_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QVariant>("label");
        QTest::newRow("plain") << false << QVariant();
        QTest::newRow("labelled") << false << QVariant(5.0);
        QTest::newRow("selected") << true << QVariant(5.0);
    }
    void click_whatAnIconTileDrawsIsHitWhateverItsColour()
    {
        QFETCH(bool, selected);
        QFETCH(QVariant, label);
        DomainTile::Viewer viewer;
        viewer.mode = 0;
        const cDisplayObjectRef object =
            domain(QStringLiteral("http://www.a.example"),
                   {{QStringLiteral("thumbnail"), solid(280, 140, Qt::white)}, {QStringLiteral("label"), label}});
        object->Selected = selected;
        // Passes the same look and size as the Compose call below, because the answer has to fit
        // exactly the tile that is drawn.
        const auto prevents = [&](QPoint at) { return DomainTile::PreventsClick(*object, viewer, look(), draw(120, 130), at); };
        // Asked before any draw, the picture is made as the draw makes it.
        QVERIFY(!prevents(QPoint(60, 30)));

        const QImage tile = DomainTile::Compose(*object, viewer, look(), draw(120, 130));
        // The middle of the picture is pure white, so the pixel's colour cannot serve to tell a
        // hit from bare background.
        QVERIFY(near(at(tile, 60, 30), Qt::white, 0));
        // Goes through the tile point by point: wherever the image clearly differs from the
        // background something was drawn, and a click there must not be prevented.
        for (int y = 0; y < 130; ++y) {
            for (int x = 0; x <= 120; ++x) {
                // The faint edges of the shadow and of the letters aside.
                if (near(at(tile, x, y), viewer.background, 60))
                    continue;
                QVERIFY2(!prevents(QPoint(x, y)), qPrintable(QStringLiteral("drawn at %1,%2").arg(x).arg(y)));
            }
        }
        // The loop passes over points that look like the background, so white parts of the picture
        // are asked for here: the middle and two points near opposite corners of its 120 x 60.
        for (const QPoint white : {QPoint(60, 30), QPoint(3, 3), QPoint(116, 56)})
            QVERIFY(!prevents(white));
        // Under the shadow, above the name; the bottom corners.
        for (const QPoint bare : {QPoint(60, 70), QPoint(2, 126), QPoint(118, 126)})
            QVERIFY(prevents(bare));
    }

    void click_aWhiteFaviconIsHitAndListRowsAlways()
    {
        DomainTile::Viewer viewer;
        viewer.mode = 0;
        const cDisplayObjectRef object =
            domain(QStringLiteral("http://a.example"), {{QStringLiteral("favicon"), solid(16, 16, Qt::white)}});
        // A tile 60 high shows the favicon, 16 x 16 in the middle of the top.
        const auto prevents = [&](QPoint at) { return DomainTile::PreventsClick(*object, viewer, look(), draw(60, 60), at); };
        // The icon is 16 wide in a tile of 60, so it covers about 22 to 38 across. 30 lies inside
        // and is hit although it is white; 5 lies beside it and is bare.
        QVERIFY(!prevents(QPoint(30, 8)));
        QVERIFY(prevents(QPoint(5, 8)));
        // The lambda refers to the viewer itself, so it sees the new mode. The point that was bare
        // on the icon tile now counts as a hit, because a list row is hit over its whole width.
        viewer.mode = 1;
        QVERIFY(!prevents(QPoint(5, 8)));
    }
};

// Supplies the main function with an application object, which the fonts and the drawing of text
// need.
QTEST_MAIN(TestDomainTile)
#include "TestDomainTile.moc"
