// What the main window's event handlers decide, without the window: the statement and the objects
// of a group load, the chosen columns, how a domain is drawn, how results are stored, the slides,
// the scroll bars and the commands of the buttons and menus.

#include "mainwindow/ColumnChoice.h"
#include "mainwindow/ControlCommands.h"
#include "mainwindow/DomainLoading.h"
#include "mainwindow/DomainTile.h"
#include "mainwindow/PaneSlides.h"
#include "mainwindow/ResultStorage.h"
#include "mainwindow/StatusCheckSchedule.h"
#include "mainwindow/ViewerBars.h"

#include "../database/LibraryFixture.h"
#include "FakePresenter.h"
#include "RenderProbe.h"
#include "TestPictures.h"
#include "app/MGlobals.h"
#include "app/PictureCache.h"
#include "app/StoredPicture.h"
#include "app/SystemFonts.h"
#include "database/DomainLibrary.h"
#include "platform/Basic.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableInteger.h"
#include "prefs/TransportableString.h"

#include <QPainter>
#include <QtTest>

namespace {

const QString kFile = QStringLiteral("Sitemarq Database");
const QString kDefaultColumns = PreferenceKeys::kDefaultColumns;

const QList<QColor> kLabelColors = {QColor(0, 0, 0),          QColor(0xFF, 0x9F, 0x98), QColor(0xFB, 0xC7, 0x88),
                                    QColor(0xF7, 0xEA, 0x96), QColor(0xD0, 0xE4, 0x94), QColor(0x8B, 0xC5, 0xFA),
                                    QColor(0xDD, 0xBB, 0xE5), QColor(0xC5, 0xC5, 0xC5)};

QImage solid(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

cDisplayObjectRef domain(const QString &name, const QVariantMap &values = {})
{
    auto object = std::make_shared<cDisplayObject>();
    object->AddProperty(QStringLiteral("domainId"), 1);
    object->AddProperty(QStringLiteral("domainName"), name);
    for (auto it = values.begin(); it != values.end(); ++it)
        object->AddProperty(it.key(), it.value());
    return object;
}

cDisplayColumn column(const QString &heading, const QString &tag, int width, int offset = 0)
{
    cDisplayColumn made(heading, width);
    made.ColumnTag = tag;
    made.ColumnAlignmentOffset = offset;
    return made;
}

QRgb at(const QImage &tile, int x, int y)
{
    return RenderProbe::At(tile, x, y);
}

bool near(QRgb a, QColor b, int tolerance = 12)
{
    return !RenderProbe::Differs(a, b.rgb(), tolerance);
}

} // namespace

class TestHandlerLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<DomainLibrary> mLibrary;

    QString path() const { return mDir->filePath(kFile); }
    QString value(const QString &sql) const { return LibraryFixture::value(path(), sql); }
    QStringList rows(const QString &sql) const { return LibraryFixture::rows(path(), sql); }
    void execute(const QString &sql, const QVariantList &values = {})
    {
        mLibrary->SQLExecute(sql, values);
        QCOMPARE(mLibrary->LastErrorCode, 0);
        mLibrary->CommitDB();
    }

    DomainTile::Viewer listViewer(int width = 600) const
    {
        DomainTile::Viewer viewer;
        viewer.mode = 1;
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
        made.noFavicon = solid(16, 16, QColor(200, 0, 0));
        // The placeholder's own transparency: its top-left pixel is clear.
        made.noFavicon.setPixel(0, 0, qRgba(0, 0, 0, 0));
        made.noThumbnail = solid(280, 210, QColor(40, 160, 220));
        made.listFont = SystemFonts::SmallSystem();
        made.iconFont = SystemFonts::Named(QStringLiteral("System"));
        made.ratio = ratio;
        return made;
    }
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
    void init()
    {
        mDir = std::make_unique<QTemporaryDir>(LibraryFixture::scratchTemplate());
        mPresenter = std::make_unique<FakePresenter>();
        MGlobals::SetColumnHeaders();
        mLibrary = std::make_unique<DomainLibrary>();
        mLibrary->NewDB(kFile, FolderItem(mDir->path()));
    }
    void cleanup()
    {
        mLibrary.reset();
        mPresenter.reset();
    }

    // ---- Group loading ----

    void statement_readsTheFixedAndChosenColumns_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("statement");
        const QString columns = QStringLiteral(
            "domains.domainId,thumbnail,favicon,label,domainName,Created,Expiring,currentPageRank,currentAlexaRank,"
            "totalLinks,totalTags");
        QTest::newRow("whole library") << "SELECT * FROM Domains" << "SELECT " + columns + " FROM Domains";
        QTest::newRow("plain group")
            << "SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN "
               "groups ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =4"
            << "SELECT " + columns
                   + " from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN "
                     "groups ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =4";
        QTest::newRow("star in a smart group's value") << "SELECT * FROM Domains WHERE Notes LIKE '%*%'"
                                                       << "SELECT " + columns + " FROM Domains WHERE Notes LIKE '%*%'";
    }
    void statement_readsTheFixedAndChosenColumns()
    {
        QFETCH(QString, entry);
        QFETCH(QString, statement);
        QCOMPARE(DomainLoading::Statement(entry, kDefaultColumns), statement);
    }

    void load_typesEveryValueAsTheViewerShowsIt()
    {
        const QString jpeg = QString::fromLatin1(TestPictures::StoredText(TestPictures::Jpeg(20, 10)));
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, label, Expiring, Created, currentPageRank, "
                               "thumbnail, Notes) VALUES (1, 'http://a.example', '3', '2024-05-01', 'soon', 'n/a', ?, "
                               "'a * star')"),
                {jpeg});
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, label) VALUES (2, 'http://b.example', NULL)"));
        const DomainLoading::Result result = DomainLoading::Load(
            *mLibrary, DomainLoading::Statement(QStringLiteral("SELECT * FROM Domains WHERE Notes LIKE '%*%'"),
                                                kDefaultColumns));
        QCOMPARE(result.outcome, DomainLoading::Outcome::Loaded);
        QCOMPARE(result.objects.size(), 1);
        const cDisplayObjectRef &a = result.objects.first();
        QCOMPARE(a->GetProperty(QStringLiteral("domainId")), QVariant(1));
        QCOMPARE(a->GetProperty(QStringLiteral("label")), QVariant(3.0));
        QCOMPARE(a->GetProperty(QStringLiteral("Expiring")), QVariant(QStringLiteral("2024-05-01")));
        // An unreadable date and a rank that is no number show as empty, not as a wrong value.
        QCOMPARE(a->GetPropertyAsString(QStringLiteral("Created")), QString());
        QCOMPARE(a->GetPropertyAsString(QStringLiteral("currentPageRank")), QString());
        QCOMPARE(a->GetProperty(QStringLiteral("thumbnail")).value<QImage>().size(), QSize(20, 10));
        QVERIFY(!a->GetProperty(QStringLiteral("favicon")).isValid());
        // Only the columns the viewer needs were read.
        QVERIFY(!a->GetProperty(QStringLiteral("Notes")).isValid());

        const DomainLoading::Result all =
            DomainLoading::Load(*mLibrary, DomainLoading::Statement(QStringLiteral("SELECT * FROM Domains"), kDefaultColumns));
        QCOMPARE(all.objects.size(), 2);
        QVERIFY(!all.objects.at(1)->GetProperty(QStringLiteral("label")).isValid());
    }

    void load_aQueryThatWritesIsRefusedAndChangesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("second statement") << "SELECT * FROM Domains; DELETE FROM domains";
        QTest::newRow("no query at all") << "DELETE FROM domains WHERE domainId > 0";
    }
    void load_aQueryThatWritesIsRefusedAndChangesNothing()
    {
        QFETCH(QString, stored);
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (1, 'http://a.example')"));
        const DomainLoading::Result result = DomainLoading::Load(*mLibrary, DomainLoading::Statement(stored, kDefaultColumns));
        QCOMPARE(result.outcome, DomainLoading::Outcome::DatabaseError);
        QVERIFY(result.objects.isEmpty());
        // The database's own message, shown by the database layer.
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM domains")), QStringLiteral("1"));
    }

    void load_aColumnThatIsGoneIsADatabaseError()
    {
        const DomainLoading::Result result = DomainLoading::Load(
            *mLibrary, DomainLoading::Statement(QStringLiteral("SELECT * FROM Domains"), QStringLiteral("domainName,noSuchColumn")));
        QCOMPARE(result.outcome, DomainLoading::Outcome::DatabaseError);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(mPresenter->messages.first().message.contains(QStringLiteral("noSuchColumn"))
                || mPresenter->messages.first().explanation.contains(QStringLiteral("noSuchColumn")));
    }

    // ---- Chosen columns ----

    void columns_readFromTheSetting_data()
    {
        QTest::addColumn<TransportableItemRef>("stored");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("count"); // -2: the viewer's count is left alone
        const auto array = [](const QList<TransportableItemRef> &items) {
            auto made = std::make_shared<TransportableArray>();
            for (const TransportableItemRef &item : items)
                made->Append(item);
            return TransportableItemRef(made);
        };
        const auto text = [](const char *heading) { return TransportableItemRef(std::make_shared<TransportableString>(QString::fromLatin1(heading))); };
        QTest::newRow("nothing stored") << TransportableItemRef() << kDefaultColumns << -2;
        QTest::newRow("not an array") << text("Domain Name") << kDefaultColumns << -2;
        QTest::newRow("only the name") << array({text("Domain Name")}) << "domainName" << 0;
        QTest::newRow("letter case ignored") << array({text("domain name"), text("IP")}) << "domainName,ip" << 1;
        QTest::newRow("a heading that is gone is left out")
            << array({text("Domain Name"), text("Account"), text("Owner")}) << "domainName,Owner" << 1;
        QTest::newRow("other types skipped")
            << array({text("Domain Name"), std::make_shared<TransportableInteger>(4)}) << "domainName" << 0;
        QTest::newRow("no known heading") << array({text("Nothing")}) << kDefaultColumns << -2;
    }
    void columns_readFromTheSetting()
    {
        QFETCH(TransportableItemRef, stored);
        QFETCH(QString, columns);
        QFETCH(int, count);
        const ColumnChoice::Shown shown = ColumnChoice::Read(stored, MGlobals::ColumnHeaders, MGlobals::DBNames);
        QCOMPARE(shown.columns, columns);
        QCOMPARE(shown.columnCount.value_or(-2), count);
    }

    void columns_storedAfterTheFirstHeading()
    {
        const auto stored = std::dynamic_pointer_cast<TransportableArray>(
            ColumnChoice::Stored(QStringLiteral("Domain Name"), {QStringLiteral("Owner"), QStringLiteral("IP")}));
        QVERIFY(stored);
        QStringList texts;
        for (int i = 0; i < stored->Count(); ++i)
            texts << std::dynamic_pointer_cast<TransportableString>(stored->Item(i))->Value;
        QCOMPARE(texts, QStringList({"Domain Name", "Owner", "IP"}));
    }

    void columns_theSortColumnKeepsItsHeading_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<int>("toggled");
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("beforeRebuild");
        QTest::addColumn<bool>("raise");
        QTest::newRow("removing a column left of it") << 3 << 1 << false << 2 << false;
        QTest::newRow("removing it falls back to the first") << 3 << 3 << false << 0 << false;
        QTest::newRow("removing one right of it") << 3 << 5 << false << 3 << false;
        QTest::newRow("adding one before it") << 3 << -1 << true << 3 << true;
        QTest::newRow("adding one after it") << 3 << -1 << false << 3 << false;
        QTest::newRow("sorted by the first") << 0 << 0 << false << 0 << false;
        QTest::newRow("no sort column, adding") << -1 << -1 << true << -1 << false;
    }
    void columns_theSortColumnKeepsItsHeading()
    {
        QFETCH(int, sort);
        QFETCH(int, toggled);
        QFETCH(bool, before);
        QFETCH(int, beforeRebuild);
        QFETCH(bool, raise);
        const ColumnChoice::SortMove move = ColumnChoice::KeepSortColumn(sort, toggled, before);
        QCOMPARE(move.beforeRebuild, beforeRebuild);
        QCOMPARE(move.raiseAfterRebuild, raise);
    }

    void columns_widthsApplied_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("width");
        QTest::newRow("first column takes its stored width") << 0 << 5 << 40 << 90 << 40;
        QTest::newRow("first of two columns: never below its minimum") << 0 << 1 << 40 << 90 << 90;
        QTest::newRow("another column: never below its minimum") << 2 << 5 << 40 << 90 << 90;
        QTest::newRow("another column, wide") << 2 << 5 << 200 << 90 << 200;
    }
    void columns_widthsApplied()
    {
        QFETCH(int, column);
        QFETCH(int, count);
        QFETCH(int, stored);
        QFETCH(int, minimum);
        QFETCH(int, width);
        QCOMPARE(ColumnChoice::AppliedWidth(column, count, stored, minimum), width);
    }

    // ---- Drawing a domain ----

    void tile_listRowsAlternateAndSelectedRowsAreBlue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("row 0") << 0 << false << DomainTile::kEvenRow;
        QTest::newRow("row 1") << 1 << false << DomainTile::kOddRow;
        QTest::newRow("row 4") << 4 << false << DomainTile::kEvenRow;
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
        QCOMPARE(tile.size(), QSize(565, 24));
        QVERIFY(near(at(tile, 550, 1), colour, 0));
        // Only a selected row covers the five spare columns.
        QCOMPARE(qAlpha(at(tile, 562, 12)) != 0, selected);
    }

    void tile_labelsDrawOnlyFrom1To7_data()
    {
        QTest::addColumn<QVariant>("label");
        QTest::addColumn<int>("shown");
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
        const QRgb dot = at(selected, 300 - 20 + 7, 12);
        QVERIFY(near(dot, shown ? kLabelColors.at(shown) : DomainTile::kSelectedRow, 4));
    }

    void tile_rowsUpTo60ShowTheFaviconTallerOnesTheThumbnail_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("pictureHeight");
        QTest::newRow("list of 24") << 24 << QColor(0, 0, 255) << 16;
        QTest::newRow("60 still the favicon") << 60 << QColor(0, 0, 255) << 16;
        QTest::newRow("61 the thumbnail, at most 50 high") << 61 << QColor(0, 200, 0) << 50;
        QTest::newRow("large list of 65, at most 52 high") << 65 << QColor(0, 200, 0) << 52;
    }
    void tile_rowsUpTo60ShowTheFaviconTallerOnesTheThumbnail()
    {
        QFETCH(int, height);
        QFETCH(QColor, colour);
        QFETCH(int, pictureHeight);
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"),
                                                {{QStringLiteral("favicon"), solid(16, 16, QColor(0, 0, 255))},
                                                 {QStringLiteral("thumbnail"), solid(280, 210, QColor(0, 200, 0))}});
        const QImage tile = DomainTile::Compose(*object, listViewer(), look(), draw(560, height, 1));
        const QRect picture = RenderProbe::Bounds(tile, [&](QRgb p) { return near(p, colour, 30); }, QRect(0, 0, 200, height));
        QVERIFY2(!picture.isEmpty(), "the picture is drawn");
        QCOMPARE(picture.left(), 5);
        QCOMPARE(picture.height(), pictureHeight);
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
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"));
        const QImage tile = DomainTile::Compose(*object, listViewer(), look(), draw(560, height, 1));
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
        QTest::newRow("a date value") << int(Basic::TypeDate) << "Today" << "Registrar" << true;
        QTest::newRow("a number, shown with its thousands") << int(Basic::TypeDouble) << "1,234" << "Registrar" << true;
        QTest::newRow("a text that reads as a number") << int(Basic::TypeString) << "42" << "Notes" << true;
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
        const cDisplayObjectRef object = domain(QStringLiteral("http://www.a.example"),
                                                {{QStringLiteral("currentPageRank"), 7.0},
                                                 {QStringLiteral("registrar"), QStringLiteral("Reg")}});
        const QImage tile = DomainTile::Compose(*object, listViewer(), look(), draw(560, 24, 1));
        const auto text = [&](int left, int right) {
            return RenderProbe::Bounds(tile, [](QRgb p) { return RenderProbe::Darker(p, 120); }, QRect(left, 0, right - left, 24));
        };
        // Columns start 15 pixels into the tile: name 15..315, rank 315..445, registrar 445..575.
        const QRect name = text(40, 315);
        QVERIFY(name.left() >= 15 + 30 + 1 && name.left() <= 15 + 30 + 3);
        const QRect rank = text(315, 445);
        QVERIFY2(rank.right() <= 445 - 19 && rank.right() >= 445 - 24, qPrintable(QString::number(rank.right())));
        const QRect registrar = text(445, 565);
        QVERIFY(registrar.left() >= 445 + 1 && registrar.left() <= 445 + 3);
    }

    void tile_namesLoseTheirPrefixesOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("nameOnly");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both prefixes") << "http://www.example.com" << true << "example.com";
        QTest::newRow("letter case ignored") << "HTTP://WWW.Example.com" << true << "Example.com";
        QTest::newRow("only the first of each") << "http://www.www.example.com/http://" << true << "www.example.com/http://";
        QTest::newRow("off") << "http://www.example.com" << false << "http://www.example.com";
    }
    void tile_namesLoseTheirPrefixesOnlyWhenAsked()
    {
        QFETCH(QString, stored);
        QFETCH(bool, nameOnly);
        QFETCH(QString, shown);
        QCOMPARE(DomainTile::ShownText(stored, nameOnly), shown);
    }

    void tile_listColumnsScrolledOutAreNotDrawn()
    {
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"),
                                                {{QStringLiteral("currentPageRank"), 7.0},
                                                 {QStringLiteral("registrar"), QStringLiteral("Reg")}});
        DomainTile::Viewer viewer = listViewer(100);
        viewer.scrollX = 320; // past the name, into the rank
        const QImage tile = DomainTile::Compose(*object, viewer, look(), draw(560, 24, 1));
        const auto inked = [&](int left, int right) {
            return !RenderProbe::Bounds(tile, [](QRgb p) { return RenderProbe::Darker(p, 120); },
                                        QRect(left, 0, right - left, 24))
                        .isEmpty();
        };
        QVERIFY(!inked(40, 315));
        QVERIFY(inked(315, 445));
        // The rank column ends beyond the viewer's right edge: nothing after it is drawn.
        QVERIFY(!inked(445, 560));
    }

    void tile_iconsCentreThePictureAndFrameTheSelection()
    {
        DomainTile::Viewer viewer;
        viewer.mode = 0;
        viewer.background = QColor(250, 250, 240);
        const cDisplayObjectRef object = domain(QStringLiteral("http://www.a.example"),
                                                {{QStringLiteral("thumbnail"), solid(280, 140, QColor(0, 200, 0))},
                                                 {QStringLiteral("label"), 5.0}});
        const QImage tile = DomainTile::Compose(*object, viewer, look(), draw(120, 130));
        const QRect picture = RenderProbe::Bounds(tile, [](QRgb p) { return near(p, QColor(0, 200, 0), 30); });
        QCOMPARE(picture.width(), 120);
        QCOMPARE(picture.height(), 60);
        QCOMPARE(picture.top(), 0);
        QCOMPARE(object->GetProperty(DomainTile::kCacheHeight).toInt(), 60);
        QVERIFY(near(at(tile, 2, 125), viewer.background, 0));
        // The name sits 15 pixels under the picture, on the label's band.
        const QRect band = RenderProbe::Bounds(tile, [](QRgb p) { return near(p, kLabelColors.at(5), 30); },
                                               QRect(0, 60, 120, 70));
        QVERIFY(!band.isEmpty());
        QVERIFY(band.top() >= 75);

        object->Selected = true;
        const QImage selected = DomainTile::Compose(*object, viewer, look(), draw(120, 130));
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
        QVERIFY(name.left() >= 3 && name.right() <= 117);
    }

    void tile_thePictureIsPreparedOncePerWidth()
    {
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"),
                                                {{QStringLiteral("thumbnail"), solid(280, 210, QColor(0, 200, 0))}});
        const DomainTile::Viewer viewer = listViewer();
        // Fading in never keeps a picture.
        DomainTile::Compose(*object, viewer, look(), draw(560, 65, 0, 0.5));
        QVERIFY(!object->GetProperty(DomainTile::kCacheWidth).isValid());
        DomainTile::Compose(*object, viewer, look(), draw(560, 65));
        const QVariant key = object->GetProperty(DomainTile::kCachePicture);
        QCOMPARE(object->GetProperty(DomainTile::kCacheWidth).toInt(), 560);
        QCOMPARE(object->GetProperty(DomainTile::kCacheHeight).toInt(), 0);
        QVERIFY(!PictureCache::instance().Find(key.toULongLong()).isNull());
        // The domain's object holds only the key, the picture lives in the shared cache.
        QVERIFY(object->GetPropertyType(DomainTile::kCachePicture) != Basic::TypeObject);

        DomainTile::Compose(*object, viewer, look(), draw(560, 65, 3));
        QCOMPARE(object->GetProperty(DomainTile::kCachePicture), key);
        // Another width, or a cache made invalid from outside, prepares it anew.
        DomainTile::Compose(*object, viewer, look(), draw(600, 65));
        const QVariant wider = object->GetProperty(DomainTile::kCachePicture);
        QVERIFY(wider != key);
        QVERIFY(PictureCache::instance().Find(key.toULongLong()).isNull());
        object->EditProperty(DomainTile::kCacheWidth, -1);
        DomainTile::Compose(*object, viewer, look(), draw(600, 65));
        QVERIFY(object->GetProperty(DomainTile::kCachePicture) != wider);
    }

    void tile_removalShrinksTheIconAndDarkensTheTile_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<int>("side");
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
        const cDisplayObjectRef object = domain(QStringLiteral("a.example"),
                                                {{QStringLiteral("thumbnail"), solid(200, 200, QColor(0, 200, 0))}});
        const QImage tile = DomainTile::Compose(*object, viewer, look(), draw(width, 130, 0, brightness, true));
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
        QCOMPARE(tile.size(), QSize(1130, 130));
        QCOMPARE(tile.devicePixelRatio(), 2.0);
        const QRect picture = RenderProbe::Bounds(tile, [](QRgb p) { return near(p, QColor(0, 200, 0), 30); },
                                                  QRect(0, 0, 200, 65));
        QCOMPARE(picture.left(), 5);
        QCOMPARE(picture.height(), 52);
    }

    void wheel_placedInTheLargeListAndOnTilesOnly_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("place"); // (-1, -1): none
        QTest::newRow("list") << 1 << 24 << QPoint(-1, -1);
        QTest::newRow("large list") << 1 << 65 << QPoint(0 + 30 - 10, 100 + (65 - 16) / 2 - 40);
        QTest::newRow("icons") << 0 << 130 << QPoint(0 + (120 - 16) / 2 - 10, 100 + 30 - 40);
    }
    void wheel_placedInTheLargeListAndOnTilesOnly()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(QPoint, place);
        const std::optional<QPoint> placed = DomainTile::WheelPlace(mode, 120, height, QPoint(0, 100), 10, 40, 16);
        QCOMPARE(placed.value_or(QPoint(-1, -1)), place);
    }

    void click_onAnIconsBareBackgroundHitsNothing()
    {
        const QColor white(Qt::white);
        QVERIFY(DomainTile::PreventsClick(0, qRgb(255, 255, 255), white));
        QVERIFY(!DomainTile::PreventsClick(0, qRgb(0, 200, 0), white));
        QVERIFY(!DomainTile::PreventsClick(1, qRgb(255, 255, 255), white));
    }

    // ---- WHOIS results ----

    void whois_everyFieldInOneStatement()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (5, 'http://a.example')"));
        ResultStorage::WhoisAnswer answer;
        answer.registrar = QStringLiteral("O'Brien \"Names\"");
        answer.registrarUrl = QStringLiteral("http://registrar.example");
        answer.owner = QStringLiteral("Ann");
        answer.expiry = QDate(2030, 8, 13);
        answer.created = QDate(1995, 8, 14);
        answer.nameServers = {QStringLiteral("ns1.example"), QStringLiteral("ns2.example")};
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 5, answer), ResultStorage::Outcome::Written);
        QCOMPARE(mLibrary->currentSQL, QStringLiteral("UPDATE domains SET registrar=?,registrarUrl=?,Expiring=?,"
                                                      "Created=?,Owner=?,nameservers=? WHERE domainId=?"));
        QCOMPARE(value(QStringLiteral("SELECT registrar, registrarUrl, Expiring, Created, Owner, nameservers FROM domains")),
                 QStringLiteral("O'Brien \"Names\"|http://registrar.example|2030-08-13|1995-08-14|Ann|ns1.example,ns2.example"));
    }

    void whois_onlyWhatWasFound()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, registrar, Owner) VALUES (5, 'http://a.example', "
                               "'Kept', 'Bob')"));
        ResultStorage::WhoisAnswer answer;
        answer.nameServers = {QStringLiteral("ns1.example")};
        answer.owner = QStringLiteral("A") + QChar(0) + QStringLiteral("nn");
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 5, answer), ResultStorage::Outcome::Written);
        QCOMPARE(value(QStringLiteral("SELECT registrar, Owner, nameservers FROM domains")),
                 QStringLiteral("Kept|Ann|ns1.example"));

        // Shown as stored: what the answer withholds keeps its value on the object too.
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"), {{QStringLiteral("registrar"), QStringLiteral("Kept")}});
        ResultStorage::ShowWhois(*object, answer);
        QCOMPARE(object->GetPropertyAsString(QStringLiteral("registrar")), QStringLiteral("Kept"));
        QCOMPARE(object->GetPropertyAsString(QStringLiteral("nameservers")), QStringLiteral("ns1.example"));
    }

    void whois_anAnswerWithoutFieldsWritesNothing()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, registrar) VALUES (5, 'http://a.example', 'Kept')"));
        const ResultStorage::WhoisAnswer answer;
        QVERIFY(answer.IsEmpty());
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 5, answer), ResultStorage::Outcome::NothingToWrite);
        QCOMPARE(value(QStringLiteral("SELECT registrar FROM domains")), QStringLiteral("Kept"));
    }

    void whois_forADeletedDomainWritesNoRow()
    {
        ResultStorage::WhoisAnswer answer;
        answer.registrar = QStringLiteral("Registrar");
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 99, answer), ResultStorage::Outcome::DomainGone);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM domains")), QStringLiteral("0"));
    }

    void whois_aFailureRollsBackOnlyThisResult()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (5, 'http://a.example')"));
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON domains WHEN NEW.registrar = 'boom' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Another operation's work, still open when the result comes.
        mLibrary->SQLExecute(QStringLiteral("INSERT INTO groups (groupName) VALUES ('Pending')"));
        ResultStorage::WhoisAnswer answer;
        answer.registrar = QStringLiteral("boom");
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 5, answer), ResultStorage::Outcome::Failed);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(!mLibrary->LinksDb->InTransaction());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM groups WHERE groupName='Pending'")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("SELECT registrar FROM domains")), QStringLiteral("<null>"));
    }

    // ---- Statistics results ----

    ResultStorage::Statistics statistics(qint64 id) const
    {
        ResultStorage::Statistics made;
        made.domainId = id;
        made.pageRank = 0;
        made.alexaRank = 0;
        made.bookmarks = 12;
        made.incomingLinks = 345;
        made.stories = 6;
        made.ip = QStringLiteral("192.0.2.1");
        made.pageTitle = QStringLiteral("It's \"A") + QChar(0) + QStringLiteral(" title\"");
        made.pageDescription = QStringLiteral("About");
        for (int i = 0; i < 12; ++i) {
            cBackLink link;
            link.URL = link.ClickedURL = QStringLiteral("http://from%1.example").arg(i);
            made.backLinks << link;
        }
        made.tags.SetValue(QStringLiteral("seo"), 7);
        made.tags.SetValue(QStringLiteral("o'tag"), QStringLiteral("many"));
        return made;
    }

    void statistics_storedInOneTransaction()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, currentAlexaRank, favicon) VALUES "
                               "(5, 'http://a.example', 4321, 'stored')"));
        execute(QStringLiteral("INSERT INTO tags (domainId, tagName, count) VALUES (5, 'old', 1)"));
        execute(QStringLiteral("INSERT INTO backLinks (domainId, backLinkUrl) VALUES (5, 'http://old.example')"));
        const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 2, 3));
        QCOMPARE(ResultStorage::StoreStatistics(*mLibrary, statistics(5), stamp), ResultStorage::Outcome::Written);
        QVERIFY(!mLibrary->LinksDb->InTransaction());

        QCOMPARE(value(QStringLiteral("SELECT LastUpdated, totalTags, totalLinks, diggStories, currentPageRank, ip, "
                                      "pageTitle, pageDescription, currentAlexaRank, favicon FROM domains")),
                 QStringLiteral("2024-03-05|12.0|345.0|6|0|192.0.2.1|It's \"A title\"|About|4321|stored"));
        QCOMPARE(rows(QStringLiteral("SELECT domainId, dateRetrieved, pageRank FROM pageRanks")),
                 QStringList({"5|2024-03-05 14:02:03|0"}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM alexaRanks")), QStringLiteral("0"));
        QStringList links;
        for (int i = 0; i < 10; ++i)
            links << QStringLiteral("http://from%1.example").arg(i);
        QCOMPARE(rows(QStringLiteral("SELECT backLinkUrl FROM backLinks ORDER BY rowid")), links);
        QCOMPARE(rows(QStringLiteral("SELECT tagName, count FROM tags ORDER BY rowid")), QStringList({"seo|7", "o'tag|0"}));
    }

    void statistics_aRankAFaviconAndBlogFiguresWhenPresent()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, blogUrl, atomUrl) VALUES (5, 'http://a.example', "
                               "'http://blog.example', 'kept')"));
        ResultStorage::Statistics result = statistics(5);
        result.alexaRank = 987;
        result.favicon = solid(16, 16, QColor(0, 0, 255));
        Dictionary blog;
        blog.SetValue(QStringLiteral("NAME"), QStringLiteral("Blog"));
        blog.SetValue(QStringLiteral("RssUrl"), QStringLiteral("http://blog.example/rss"));
        blog.SetValue(QStringLiteral("rank"), QStringLiteral("42"));
        blog.SetValue(QStringLiteral("author"), QStringLiteral("ignored"));
        result.blog = blog;
        QCOMPARE(ResultStorage::StoreStatistics(*mLibrary, result, QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3))),
                 ResultStorage::Outcome::Written);
        QCOMPARE(value(QStringLiteral("SELECT currentAlexaRank, blogName, rssUrl, blogRank, atomUrl FROM domains")),
                 QStringLiteral("987|Blog|http://blog.example/rss|42|kept"));
        QCOMPARE(rows(QStringLiteral("SELECT alexaRank FROM alexaRanks")), QStringList({"987"}));
        const QString favicon = value(QStringLiteral("SELECT favicon FROM domains"));
        const QStringList lines = favicon.split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 1 && lines.first().size() == 76);
        QCOMPARE(StoredPicture::Decode(QByteArray::fromBase64(favicon.toLatin1())).size(), QSize(16, 16));
    }

    void statistics_aFailureRollsBackOnlyThisResult()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, pageTitle) VALUES (5, 'http://a.example', 'Old')"));
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON backLinks BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        mLibrary->SQLExecute(QStringLiteral("INSERT INTO groups (groupName) VALUES ('Pending')"));
        QCOMPARE(ResultStorage::StoreStatistics(*mLibrary, statistics(5), QDateTime::currentDateTime()),
                 ResultStorage::Outcome::Failed);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM pageRanks")), QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("SELECT pageTitle FROM domains")), QStringLiteral("Old"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM groups WHERE groupName='Pending'")), QStringLiteral("1"));
    }

    void statistics_forADeletedDomainWriteNoRow()
    {
        QCOMPARE(ResultStorage::StoreStatistics(*mLibrary, statistics(5), QDateTime::currentDateTime()),
                 ResultStorage::Outcome::DomainGone);
        for (const char *table : {"pageRanks", "alexaRanks", "backLinks", "tags"})
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), QStringLiteral("0"));
    }

    void statistics_shownOnTheObject()
    {
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"),
                                                {{QStringLiteral("favicon"), solid(16, 16, Qt::red)},
                                                 {QStringLiteral("currentAlexaRank"), 4321.0},
                                                 {DomainTile::kCacheWidth, 560}});
        ResultStorage::Statistics result = statistics(5);
        Dictionary blog;
        blog.SetValue(QStringLiteral("inboundlinks"), QStringLiteral("12"));
        blog.SetValue(QStringLiteral("fb_reach"), QStringLiteral("lots"));
        blog.SetValue(QStringLiteral("lastupdate"), QStringLiteral("2008-01-02 10:11:12 GMT"));
        result.blog = blog;
        ResultStorage::ShowStatistics(*object, result);
        QCOMPARE(object->GetProperty(QStringLiteral("totalLinks")), QVariant(345.0));
        QCOMPARE(object->GetProperty(QStringLiteral("diggStories")), QVariant(6));
        QCOMPARE(object->GetProperty(QStringLiteral("inBoundLinksBlog")), QVariant(12));
        QVERIFY(!object->GetProperty(QStringLiteral("fb_reach")).isValid());
        QCOMPARE(object->GetProperty(QStringLiteral("blogLastUpdate")).toDate(), QDate(2008, 1, 2));
        // No favicon and no rank came: the object keeps what the library keeps.
        QCOMPARE(object->GetProperty(QStringLiteral("favicon")).value<QImage>().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(object->GetProperty(QStringLiteral("currentAlexaRank")), QVariant(4321.0));
        QCOMPARE(object->GetProperty(DomainTile::kCacheWidth).toInt(), 560);

        result.favicon = solid(16, 16, Qt::blue);
        ResultStorage::ShowStatistics(*object, result);
        QCOMPARE(object->GetProperty(QStringLiteral("favicon")).value<QImage>().pixelColor(0, 0), QColor(Qt::blue));
        // The new favicon is drawn, not the picture prepared from the old one.
        QCOMPARE(object->GetProperty(DomainTile::kCacheWidth).toInt(), 0);
    }

    // ---- Slides ----

    void previewSlide_opensAndClosesInSevenSteps()
    {
        PaneSlides::Preview state;
        state.listTop = 0;
        state.listHeight = 490;
        state.paneTop = 490;
        state.paneHeight = 0;
        QList<int> heights;
        while (state.running) {
            state = PaneSlides::PreviewStep(state, true);
            heights << state.paneHeight;
            QVERIFY(state.paneVisible);
            QVERIFY(heights.size() < 20);
        }
        QCOMPARE(heights, QList<int>({3, 8, 17, 33, 61, 111, 201}));
        QCOMPARE(state.paneTop, 490 - 201);
        QCOMPARE(state.listHeight, 490 - 201);
        QCOMPARE(state.step, 2);

        heights.clear();
        state.running = true;
        while (state.running) {
            state = PaneSlides::PreviewStep(state, false);
            heights << state.paneHeight;
            QVERIFY(heights.size() < 20);
        }
        QCOMPARE(heights, QList<int>({198, 193, 184, 168, 140, 90, 0}));
        QVERIFY(!state.paneVisible);
        QCOMPARE(state.paneTop, 490);
        QCOMPARE(state.listHeight, 490);
    }

    void previewSlide_stepNeverPasses150()
    {
        QCOMPARE(PaneSlides::NextStep(90, PaneSlides::kPreviewStepLimit), 150);
        QCOMPARE(PaneSlides::NextStep(90), 162);
        QCOMPARE(PaneSlides::NextStep(3), 5);
    }

    PaneSlides::Details detailsAsCreated() const
    {
        PaneSlides::Details state;
        state.viewerTop = -1;
        state.viewerHeight = 269;
        state.lastViewerHeight = 120;
        state.hScrollHeight = 15;
        state.hScrollTop = 268;
        state.headerHeight = 21;
        state.vScrollHeight = 250;
        state.fillerTop = 268;
        state.fillerHeight = 15;
        state.splitterTop = 283;
        state.splitterHeight = 8;
        state.paneTop = 290;
        state.paneHeight = 200;
        state.listHeight = 490;
        state.windowHeight = 531;
        return state;
    }

    void detailsSlide_bothEndsMeetTheColumnsBottom()
    {
        PaneSlides::Details state = detailsAsCreated();
        int steps = 0;
        while (state.running && ++steps < 30)
            state = PaneSlides::DetailsStep(state, false);
        QCOMPARE(state.paneHeight, 0);
        QCOMPARE(state.viewerTop + state.viewerHeight, 484);
        QCOMPARE(state.hScrollTop, 484);
        QCOMPARE(state.splitterTop, 499);
        QCOMPARE(state.paneTop, 507);
        QCOMPARE(state.fillerTop, 484);
        QCOMPARE(state.step, 2);

        state.running = true;
        steps = 0;
        while (state.running && ++steps < 30)
            state = PaneSlides::DetailsStep(state, true);
        QCOMPARE(state.viewerHeight, 120);
        QCOMPARE(state.vScrollHeight, 120 - 21);
        QCOMPARE(state.paneTop + state.paneHeight, 507);
        QCOMPARE(state.splitterTop, -1 + 120 + 15);
    }

    void detailsSlide_aViewerAlreadyLowEndsAfterOneStep()
    {
        PaneSlides::Details state = detailsAsCreated();
        state.viewerHeight = 100;
        state = PaneSlides::DetailsStep(state, true);
        QVERIFY(!state.running);
        QCOMPARE(state.viewerHeight, 120);
        QCOMPARE(state.viewerResizes, 2);
    }

    void detailsSlide_withoutTheHorizontalBarTheFillerSitsInTheViewersCorner()
    {
        PaneSlides::Details state = detailsAsCreated();
        state.hScrollVisible = false;
        state.viewerHeight = 122;
        state = PaneSlides::DetailsStep(state, true);
        QCOMPARE(state.splitterTop, -1 + 120);
        QCOMPARE(state.fillerTop, -1 + 120 - 15);
    }

    // ---- Scroll bars ----

    ViewerBars::Layout bars() const
    {
        ViewerBars::Layout layout;
        layout.viewer = QRect(208, -1, 820, 269);
        layout.hScroll = {QRect(208, 268, 820, 15), false};
        layout.vScroll = {QRect(1028, 18, 15, 250), false};
        layout.headerFiller = {QRect(1027, -1, 16, 19), false};
        return layout;
    }

    void bars_appearWhenTheContentOverflows()
    {
        ViewerBars::Layout layout = ViewerBars::Update(bars(), 820, 269, true, 21);
        QVERIFY(!layout.hScroll.visible && !layout.vScroll.visible && !layout.cornerFiller);
        QCOMPARE(layout.viewer, bars().viewer);

        layout = ViewerBars::Update(layout, 820, 270, true, 21);
        QVERIFY(layout.vScroll.visible);
        QCOMPARE(layout.viewer.width(), 805);
        QCOMPARE(layout.vMaximum, 1);
        QVERIFY(layout.headerFiller.visible);
        QCOMPARE(layout.headerFiller.frame.height(), 21);
        QCOMPARE(layout.vScroll.frame.top(), -1 + 21);
        QCOMPARE(layout.vScroll.frame.height(), 269 - 21);
        // Asked again, the bar takes no more room.
        layout = ViewerBars::Update(layout, 805, 400, true, 21);
        QCOMPARE(layout.viewer.width(), 805);

        layout = ViewerBars::Update(layout, 1000, 400, true, 21);
        QVERIFY(layout.hScroll.visible && layout.cornerFiller);
        QCOMPARE(layout.viewer.height(), 254);
        QCOMPARE(layout.hScroll.frame.top(), -1 + 254);
        QCOMPARE(layout.hMaximum, 1000 - 805);

        // All fits again: both bars give their room back.
        layout = ViewerBars::Update(layout, 100, 100, true, 21);
        QVERIFY(!layout.hScroll.visible && !layout.vScroll.visible && !layout.headerFiller.visible);
        QCOMPARE(layout.viewer, bars().viewer);
    }

    void bars_iconModeHasNoHeaderFiller()
    {
        const ViewerBars::Layout layout = ViewerBars::Update(bars(), 0, 900, false, 21);
        QVERIFY(layout.vScroll.visible && !layout.hScroll.visible && !layout.headerFiller.visible);
        QCOMPARE(layout.vScroll.frame.top(), -1);
        QCOMPARE(layout.vScroll.frame.height(), 269);
    }

    void bars_offsetsStayWithinTheRange_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("value");
        QTest::newRow("negative") << -30 << 0;
        QTest::newRow("within") << 40 << 40;
        QTest::newRow("beyond") << 500 << 120;
    }
    void bars_offsetsStayWithinTheRange()
    {
        QFETCH(int, wanted);
        QFETCH(int, value);
        QCOMPARE(ViewerBars::Clamped(wanted, 120), value);
    }

    void zoom_widthMovesOneAndAHalfTimes_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<QSize>("change");
        QTest::newRow("up 2") << 2 << QSize(3, 2);
        QTest::newRow("down 2") << -2 << QSize(-3, -2);
        QTest::newRow("up 1") << 1 << QSize(1, 1);
    }
    void zoom_widthMovesOneAndAHalfTimes()
    {
        QFETCH(int, delta);
        QFETCH(QSize, change);
        QCOMPARE(ViewerBars::ZoomChange(delta), change);
    }

    void selection_showsThePageThePreviewAndTheInfoWindow_data()
    {
        QTest::addColumn<bool>("hasObject");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("preview");
        QTest::addColumn<int>("info");
        using Page = ViewerBars::SelectionTargets::Page;
        QTest::newRow("cleared") << false << 0 << "" << int(Page::Default) << -2 << -2;
        QTest::newRow("one domain") << true << 1 << "http://a.example" << int(Page::Domain) << 7 << 7;
        QTest::newRow("one not yet named") << true << 1 << "enter domain name" << int(Page::DefaultAndRedraw) << 7 << 7;
        QTest::newRow("several") << true << 3 << "http://a.example" << int(Page::Default) << -1 << -2;
    }
    void selection_showsThePageThePreviewAndTheInfoWindow()
    {
        QFETCH(bool, hasObject);
        QFETCH(int, count);
        QFETCH(QString, name);
        QFETCH(int, page);
        QFETCH(int, preview);
        QFETCH(int, info);
        const ViewerBars::SelectionTargets targets =
            ViewerBars::Targets(hasObject, count, 7, name, QStringLiteral("Enter Domain Name"));
        QCOMPARE(int(targets.page), page);
        QCOMPARE(targets.previewId, preview);
        QCOMPARE(targets.infoId, info);
    }

    // ---- Commands by text and name ----

    void commands_recognisedIgnoringCase()
    {
        using namespace ControlCommands;
        QCOMPARE(LibraryMenuCommand(QStringLiteral("new smart group")), LibraryMenu::NewSmartGroup);
        QCOMPARE(LibraryMenuCommand(QStringLiteral("Rename")), LibraryMenu::Rename);
        QCOMPARE(LibraryMenuCommand(QStringLiteral("Something else")), LibraryMenu::None);
        QCOMPARE(ViewerMenuCommand(QStringLiteral("Open In Web Browser")), ViewerMenu::OpenInBrowser);
        QCOMPARE(ViewerMenuCommand(QStringLiteral("Red")), ViewerMenu::None);
        QCOMPARE(ActionBarCommand(QStringLiteral("Add")), ActionBarButton::Add);
        QCOMPARE(ActionBarCommand(QStringLiteral("DELETE")), ActionBarButton::Delete);
        QCOMPARE(ActionBarCommand(QStringLiteral("view large list")), ActionBarButton::ViewLargeList);
        QCOMPARE(ActionBarCommand(QStringLiteral("Zoom")), ActionBarButton::None);
        QCOMPARE(ToolbarCommand(QStringLiteral("tbeditinfo")), ToolbarItem::EditInfo);
        QCOMPARE(ToolbarCommand(QStringLiteral("ToolItem1")), ToolbarItem::None);
        QCOMPARE(BrowserAddress(QStringLiteral("example.com")), QStringLiteral("http://example.com"));
        QCOMPARE(BrowserAddress(QStringLiteral("https://example.com")), QStringLiteral("https://example.com"));
        QCOMPARE(BrowserAddress(QString()), QStringLiteral("http://"));
    }

    // ---- Availability check ----

    void statusCheck_dueOnceTheIntervalHasPassed_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<double>("now");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("due");
        const double now = 3.8e9;
        QTest::newRow("never checked") << 0.0 << now << 4 << true;
        QTest::newRow("exactly twelve hours") << now - 43200 << now << 0 << true;
        QTest::newRow("a second short of a day") << now - 86399 << now << 1 << false;
        QTest::newRow("four weeks") << now - 2419200 << now << 4 << true;
        QTest::newRow("a week short") << now - 604799 << now << 3 << false;
        QTest::newRow("unknown choice never") << 0.0 << now << 5 << false;
    }
    void statusCheck_dueOnceTheIntervalHasPassed()
    {
        QFETCH(double, last);
        QFETCH(double, now);
        QFETCH(int, choice);
        QFETCH(bool, due);
        QCOMPARE(StatusCheckSchedule::Due(last, now, choice), due);
    }
};

QTEST_MAIN(TestHandlerLogic)
#include "TestHandlerLogic.moc"
