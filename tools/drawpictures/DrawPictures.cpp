// Draws every picture the program ships, each at the size at which its window shows it, once at
// 1x ("name.ext") and once at 2x ("name@2x.ext"), into the resources folder given:
//
//     drawpictures resources/ [--sheet /tmp/pictures.png]
//
// The sheet shows each picture at 1x and 2x side by side, enlarged, for review. The output is
// committed; run this again after changing a drawing here.

#include "PictureKit.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <vector>

using namespace PictureKit;

namespace {

// One picture to ship. The size and the coordinates used by draw are in 1x pixels, and render()
// scales them for 2x. The extension in the file name decides the format written, through
// formatOf().
struct Picture {
    QString file;
    QSize size;
    std::function<void(QPainter &)> draw;
    // JPEG has no transparency: the picture is drawn on white and a separate mask shapes it.
    bool opaque = false;
};

// ---- Action bar: 17 pixels high, as the main window places it ------------------------------

constexpr int kBarHeight = 17;
constexpr int kBarTile = 64;
constexpr int kBarButtonWidth = 30;
// The middle of the 30-pixel width, and 8 rather than the exact 8.5 of the 17-pixel height, so
// that the centre falls on a pixel boundary.
const QPointF kBarGlyphCentre(15, 8);

// Tells whether a button draws a dividing column on both sides or just on the left, where a
// neighbour or the bar supplies the other.
enum class Separators { Both, Left };

// Paints from back to front: the bar background, the separator columns over it, and the glyph
// last. The state picks both the bar style and the ink, so a pressed button differs from a normal
// one in colour alone.
void barButton(QPainter &p, bool down, Separators separators, const std::function<void(QPainter &, QColor)> &glyph)
{
    const BarStyle style = down ? PressedBar() : BlueBar();
    Bar(p, QRectF(0, 0, kBarButtonWidth, kBarHeight), style);
    // Left-aligned neighbours overlap by one column, so their separators coincide; right-aligned
    // ones abut, and the bar draws its own right border.
    p.fillRect(QRectF(0, 0, 1, kBarHeight), style.edgeBottom);
    // The right separator fills column 29, the last of the 30.
    if (separators == Separators::Both)
        p.fillRect(QRectF(kBarButtonWidth - 1, 0, 1, kBarHeight), style.edgeBottom);
    glyph(p, down ? kInkPressed : kInk);
}

// Four 4 x 4 squares with gaps of 2. They cover x 10 to 20 and y 3 to 13, which centres the group
// on 15, 8 like the other bar glyphs.
void viewIcons(QPainter &p, QColor ink)
{
    for (const QPointF corner : {QPointF(10, 3), QPointF(16, 3), QPointF(10, 9), QPointF(16, 9)})
        p.fillRect(QRectF(corner, QSizeF(4, 4)), ink);
}

// Two rows of a 4 x 4 square with a line beside it, from x 9 to 21. The line is 2 high, so it
// starts 1 lower to sit at the middle of its square.
void viewLargeList(QPainter &p, QColor ink)
{
    for (const qreal top : {3.0, 9.0}) {
        p.fillRect(QRectF(9, top, 4, 4), ink);
        p.fillRect(QRectF(15, top + 1, 6, 2), ink);
    }
}

void viewList(QPainter &p, QColor ink)
{
    for (const qreal top : {3.0, 7.0, 11.0})
        p.fillRect(QRectF(9, top, 12, 2), ink);
}

// ---- Picture buttons ------------------------------------------------------------------------

void faceButton(QPainter &p, QSizeF size, Face face, const std::function<void(QPainter &, QPointF, QColor)> &glyph)
{
    // The face goes down first. The glyph then gets the exact centre of the button, which falls on
    // half pixels for odd sizes: 41 x 19 gives 20.5, 9.5.
    ButtonFace(p, QRectF(QPointF(0, 0), size), face);
    glyph(p, QPointF(size.width() / 2, size.height() / 2), GlyphInk(face));
}

// ---- Icons ---------------------------------------------------------------------------------

void libraryGlobe(QPainter &p)
{
    Globe(p, QPointF(8, 8), 6.5, kPaper, kBlueLight, kBlueDark);
}

void plainFolder(QPainter &p)
{
    Folder(p, QRectF(1.5, 2.5, 13, 11), kBlueLight, kBlueMid, kBlueDark);
}

// The folder and the funnel are placed separately, so the same drawing serves the 16-pixel and the
// 32-pixel canvas. The funnel comes second because it lies on the folder.
void smartFolder(QPainter &p, const QRectF &area, const QRectF &funnel)
{
    Folder(p, area, kVioletLight, kVioletMid, kVioletDark);
    Funnel(p, funnel, kVioletDark);
}

void spinnerFrame(QPainter &p, int frame)
{
    // Twelve spokes; the darkest moves half a spoke a frame, so 24 frames make one turn.
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(8, 8);
    const qreal head = frame / 2.0;
    for (int spoke = 0; spoke < 12; ++spoke) {
        // How many spokes this one trails the darkest, wrapped into 0 to 12. Adding 12 keeps the
        // value positive, since fmod would return a negative result for a negative one. In frame 5
        // the head is at 2.5: spoke 2 trails by 0.5, and spoke 3, just ahead, by 11.5.
        const qreal behind = std::fmod(head - spoke + 12.0, 12.0);
        // Loses a tenth per spoke behind and stops at 0.2, reached 8 spokes back, so that the
        // faintest spokes stay visible. A trail of 0.5 gives 0.95; one of 11.5 would give -0.15
        // and is raised to 0.2, as an alpha must not be negative.
        const qreal strength = qMax(0.2, 1.0 - behind / 10.0);
        QColor ink(0x45, 0x4E, 0x5A);
        ink.setAlphaF(strength);
        p.setPen(QPen(ink, 1.7, Qt::SolidLine, Qt::RoundCap));
        // Spokes are 30 degrees apart. Subtracting 90 puts spoke 0 at the top, and as y grows
        // downwards, higher numbers follow clockwise.
        const qreal angle = (spoke * 30.0 - 90.0) * M_PI / 180.0;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // The round cap adds half the pen width, 0.85, to the outer radius of 6.9, which makes
        // 7.75 and stays within the 8 pixels from the centre to the canvas edge.
        p.drawLine(centre + direction * 3.7, centre + direction * 6.9);
    }
}

// Both states share the same shapes and differ in colours alone, so the cross does not shift when
// the box is pressed.
void closeBox(QPainter &p, bool pressed)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pressed ? QColor(0x3E, 0x44, 0x4C) : QColor(0x5C, 0x63, 0x6D), 1));
    p.setBrush(pressed ? QColor(0x74, 0x7B, 0x85) : QColor(0xB4, 0xBA, 0xC2));
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    Cross(p, QPointF(8, 8), 5, 1.7, pressed ? QColor(0x10, 0x12, 0x15) : QColor(0x2A, 0x2F, 0x36));
}

void noThumbnail(QPainter &p)
{
    QLinearGradient fill(0, 0, 0, 210);
    fill.setColorAt(0, QColor(0xF8, 0xF9, 0xFB));
    fill.setColorAt(1, QColor(0xE1, 0xE5, 0xEA));
    p.fillRect(QRectF(0, 0, 280, 210), fill);
    Globe(p, QPointF(140, 86), 34, QColor(0xFD, 0xFD, 0xFE), QColor(0xC8, 0xCE, 0xD6), QColor(0x8A, 0x93, 0x9F));
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels, not points, does not depend on the screen's resolution. It is in 1x units
    // like the rest, so the painter's scale makes it 36 pixels in the 2x picture.
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x7E, 0x87, 0x93));
    p.drawText(QRectF(0, 132, 280, 30), Qt::AlignCenter, QStringLiteral("No Preview Available"));
}

void dragBadge(QPainter &p)
{
    // Two domain cards under the red badge on which the viewer writes the number dragged.
    p.setRenderHint(QPainter::Antialiasing);
    // The second card is moved by 5, 4 and painted later, so it covers part of the first. The
    // corners lie on half pixels because a pen 1 wide is centred on its path: an edge at 3.5 fills
    // the column from 3 to 4 exactly instead of blurring over two.
    for (const QPointF corner : {QPointF(3.5, 2.5), QPointF(8.5, 6.5)}) {
        p.setPen(QPen(kPaperEdge, 1));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(corner, QSizeF(20, 22)), 2, 2);
        // The first line is longer and stronger in colour, as a heading above two paler ones; they
        // start 5, 10 and 15 below the card's corner.
        for (int line = 0; line < 3; ++line)
            p.fillRect(QRectF(corner + QPointF(4, 5 + line * 5), QSizeF(line == 0 ? 12 : 9, 2)),
                       line == 0 ? kBlue : kBlueMid);
    }
    Badge(p, QRectF(17, 13, 22, 17), kRed);
}

// Import and export share the page, the grid and the round badge. They differ in the badge colour
// and in the arrow, which runs along the same diagonal with its ends swapped.
void csvDocument(QPainter &p, bool import)
{
    Document(p, QRectF(5.5, 2.5, 19, 26), 6);
    const QColor grid(0x3C, 0x9A, 0x4E);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            p.fillRect(QRectF(9 + column * 6, 10 + row * 4, 5, 2), grid);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(import ? kGreen : kBlue);
    const QPointF centre(23.5, 23.5);
    // The badge is painted after the page and overlaps its corner. Radius 7.5 plus half the white
    // pen, 0.6, reaches 31.6 from a centre of 23.5, just inside the 32-pixel canvas.
    p.drawEllipse(centre, 7.5, 7.5);
    if (import)
        Arrow(p, centre + QPointF(3.2, -3.2), centre + QPointF(-3.2, 3.2), 2, Qt::white);
    else
        Arrow(p, centre + QPointF(-3.2, 3.2), centre + QPointF(3.2, -3.2), 2, Qt::white);
}

void calendarPage(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.addRoundedRect(QRectF(3.5, 5.5, 25, 23), 2.5, 2.5);
    p.fillPath(page, kPaper);
    p.save();
    // Clipping to the page gives the red band the page's rounded top corners. The clip is lifted
    // before the outline is drawn, because half of the outline's width lies outside the path and
    // would be cut away.
    p.setClipPath(page);
    p.fillRect(QRectF(3, 5, 26, 7), kRed);
    p.restore();
    p.setPen(QPen(kPaperEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(page);
    for (const qreal x : {9.0, 23.0})
        p.fillRect(QRectF(x - 1, 3, 2, 5), kInk);
    // Twelve day marks, with one in blue: row 1 and column 2, counted from 0, at x 17 and y 19.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            p.fillRect(QRectF(7 + column * 5, 15 + row * 4, 3, 2),
                       row == 1 && column == 2 ? kBlue : QColor(0xA3, 0xAB, 0xB6));
}

void customFields(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kPaperEdge, 1));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(2.5, 4.5, 27, 23), 2.5, 2.5);
    // Rows start at y 8, 14 and 20. In the first, the name bar covers y 10 to 12 and the box 8.5
    // to 13.5, so both are centred on 11.
    for (int row = 0; row < 3; ++row) {
        const qreal top = 8 + row * 6;
        p.fillRect(QRectF(6, top + 2, 5, 2), kInk);
        p.setPen(QPen(kBlue, 1));
        p.setBrush(kBlueLight);
        p.drawRect(QRectF(13.5, top + 0.5, 12, 5));
    }
}

void findGlass(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The handle is drawn before the lens so that the ring hides its inner end: 20, 20 is about
    // 9.9 from the lens centre, within the ring's outer radius of 10.25.
    p.setPen(QPen(kInk, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(27.5, 27.5));
    // The gradient is centred up and left of the lens centre at 13, 13, which places the bright
    // spot there like a reflection.
    QRadialGradient lens(QPointF(10, 10), 12);
    lens.setColorAt(0, kPaper);
    lens.setColorAt(1, kBlueMid);
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(lens);
    p.drawEllipse(QPointF(13, 13), 9, 9);
}

void newWebsite(QPainter &p)
{
    Globe(p, QPointF(14, 14), 12, kBlueLight, kBlue.lighter(130), kBlueDark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(kGreen);
    // Painted over the globe; the white pen separates the two. Radius 7 plus half the pen reaches
    // 31.75, inside the canvas.
    p.drawEllipse(QPointF(24, 24), 7, 7);
    Plus(p, QPointF(24, 24), 8, 2, Qt::white);
}

// Shared by the icon and its mask, so that the two outlines agree exactly. A change here changes
// both pictures, and they have to be written together.
QPainterPath appIconTile()
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(3, 3, 58, 58), 13, 13);
    return tile;
}

void appIcon(QPainter &p)
{
    p.fillRect(QRectF(0, 0, 64, 64), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 3, 0, 61);
    fill.setColorAt(0, QColor(0x52, 0x95, 0xE6));
    fill.setColorAt(1, QColor(0x1B, 0x55, 0xAD));
    p.fillPath(appIconTile(), fill);
    Globe(p, QPointF(30, 35), 19, QColor(0xF4, 0xF8, 0xFE), QColor(0xB9, 0xD3, 0xF3), kBlueDark);
    // The bookmark ribbon: a site, marked.
    QPainterPath ribbon;
    // A strip 12 wide whose notch rises from y 24 to 19 at its middle, x 47. It is not clipped to
    // the tile: at x 53 the rounded corner has already dropped by 1, so the ribbon's top right tip
    // lies just outside and it is the mask that shapes it.
    ribbon.moveTo(41, 3);
    ribbon.lineTo(53, 3);
    ribbon.lineTo(53, 24);
    ribbon.lineTo(47, 19);
    ribbon.lineTo(41, 24);
    ribbon.closeSubpath();
    p.fillPath(ribbon, QColor(0xF3, 0xA3, 0x3A));
}

void appIconMask(QPainter &p)
{
    p.fillRect(QRectF(0, 0, 64, 64), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    // Antialiasing leaves grey pixels along the curve, so the mask's edge is soft like the icon's.
    p.fillPath(appIconTile(), Qt::black);
}

// Builds the list that main() writes out and sheet() shows, in this order. The draw functions run
// after this function has returned, so they hold what they need by value; a captured reference to
// a local would dangle.
std::vector<Picture> pictures()
{
    std::vector<Picture> all;
    // For pictures with transparency. The two JPEG files are appended directly, as they need
    // opaque set to true.
    const auto add = [&all](const QString &file, QSize size, std::function<void(QPainter &)> draw) {
        all.push_back({file, size, std::move(draw), false});
    };

    // The action bar and its buttons.
    add("bluebar.png", {kBarTile, kBarHeight}, [](QPainter &p) { Bar(p, QRectF(0, 0, kBarTile, kBarHeight), BlueBar()); });
    add("ActionBar.tiff", {kBarTile, kBarHeight}, [](QPainter &p) { Bar(p, QRectF(0, 0, kBarTile, kBarHeight), GreyBar()); });
    add("actionbar-down.png", {32, kBarHeight}, [](QPainter &p) { Bar(p, QRectF(0, 0, 32, kBarHeight), PressedBar()); });
    struct BarButton {
        const char *name;
        Separators separators;
        std::function<void(QPainter &, QColor)> glyph;
    };
    const BarButton barButtons[] = {
        {"add-domain", Separators::Both, [](QPainter &p, QColor ink) { Plus(p, kBarGlyphCentre, 10, 2, ink); }},
        {"remove-domain", Separators::Both, [](QPainter &p, QColor ink) { Minus(p, kBarGlyphCentre, 10, 2, ink); }},
        {"view-icons", Separators::Left, viewIcons},
        {"view-large-list", Separators::Left, viewLargeList},
        {"view-list", Separators::Left, viewList},
    };
    for (const BarButton &button : barButtons) {
        for (const bool down : {false, true}) {
            // A view button called "view-list" yields "view-list.tif" and "view-list-down.tif".
            const QString file = QString::fromLatin1(button.name) + (down ? "-down.tif" : ".tif");
            // Capturing by value copies the table entry as well, which is a local of this
            // function.
            add(file, {kBarButtonWidth, kBarHeight},
                [=](QPainter &p) { barButton(p, down, button.separators, button.glyph); });
        }
    }

    // Picture buttons at their layout sizes: 42 x 19 and 41 x 19 in the bottom bar, 16 x 16 under
    // the library list; the "_alt" and "down" pictures are the pressed faces.
    struct FaceButton {
        const char *normal, *pressed;
        QSize size;
        std::function<void(QPainter &, QPointF, QColor)> glyph;
    };
    // Returns a glyph function that remembers its direction, so one drawing fills the table
    // entries for both up and down.
    const auto triangle = [](bool up) {
        return [up](QPainter &p, QPointF c, QColor ink) { Triangle(p, c, 10, 5, up, ink); };
    };
    const auto smallTriangle = [](bool up) {
        return [up](QPainter &p, QPointF c, QColor ink) { Triangle(p, c, 8, 4, up, ink); };
    };
    // The 41 x 19 buttons have their centre at 20.5, 9.5; adding 0.5 both ways moves the plus and
    // minus to 21, 10, on whole pixels. The 16 x 16 buttons are centred on 8, 8 and need no
    // correction.
    const FaceButton faceButtons[] = {
        {"ftp.png", "ftp_alt.png", {42, 19}, [](QPainter &p, QPointF c, QColor ink) { Transfer(p, c, ink); }},
        {"up.png", "up_alt.png", {42, 19}, triangle(true)},
        {"down.png", "down_alt.png", {42, 19}, triangle(false)},
        {"moreinfo.png", "moreinfo_alt.png", {42, 19},
         [](QPainter &p, QPointF c, QColor ink) { Info(p, c, 12, ink, Qt::white); }},
        {"plus.png", "plus_alt.png", {41, 19},
         [](QPainter &p, QPointF c, QColor ink) { Plus(p, c + QPointF(0.5, 0.5), 10, 2, ink); }},
        {"negative.png", "negative_alt.png", {41, 19},
         [](QPainter &p, QPointF c, QColor ink) { Minus(p, c + QPointF(0.5, 0.5), 10, 2, ink); }},
        {"plus-button.png", "plus-button-down.png", {16, 16},
         [](QPainter &p, QPointF c, QColor ink) { Plus(p, c, 8, 2, ink); }},
        {"remove-button.png", "remove-button-down.png", {16, 16},
         [](QPainter &p, QPointF c, QColor ink) { Minus(p, c, 8, 2, ink); }},
    };
    for (const FaceButton &button : faceButtons) {
        const QSizeF size(button.size);
        add(button.normal, button.size, [=](QPainter &p) { faceButton(p, size, Face::Normal, button.glyph); });
        add(button.pressed, button.size, [=](QPainter &p) { faceButton(p, size, Face::Pressed, button.glyph); });
    }
    // The pane toggles show what a press does: open the pane (up), or close it (down).
    add("hide-preview.png", {16, 16}, [=](QPainter &p) { faceButton(p, {16, 16}, Face::Normal, smallTriangle(true)); });
    add("show-preview.png", {16, 16}, [=](QPainter &p) { faceButton(p, {16, 16}, Face::Normal, smallTriangle(false)); });

    // The add and remove pair, 45 x 20: the add half at x 0 (23 wide), the remove half at 23.
    for (const Face face : {Face::Normal, Face::Disabled, Face::Pressed}) {
        // The normal state adds nothing to the name, giving "PicAdd.pct" beside
        // "PicAddDisabled.pct" and "PicAddPressed.pct".
        const QString state = face == Face::Normal ? "" : face == Face::Disabled ? "Disabled" : "Pressed";
        add("PicAdd" + state + ".pct", {23, 20}, [face](QPainter &p) {
            // Drawn one column wider and cut, so only the remove half's border divides the pair.
            ButtonFace(p, QRectF(0, 0, 24, 20), face, LeftCorners);
            Plus(p, QPointF(12, 10), 8, 2, GlyphInk(face));
        });
        add("PicRemove" + state + ".pct", {22, 20}, [face](QPainter &p) {
            ButtonFace(p, QRectF(0, 0, 22, 20), face, RightCorners);
            Minus(p, QPointF(11.5, 10), 9, 2, GlyphInk(face));
        });
    }

    // The library list's rows, 16 x 16 on a 20-pixel row: light fills inside dark outlines, so
    // they read on the list's grey-blue and on the selection's deep blue alike.
    for (const char *file : {"alllibrary.png", "library-small.png"})
        add(file, {16, 16}, libraryGlobe);
    for (const char *file : {"regular-folder.png", "small-folder.png"})
        add(file, {16, 16}, plainFolder);
    for (const char *file : {"smart_playlist.png", "smart-small.png"})
        add(file, {16, 16}, [](QPainter &p) { smartFolder(p, QRectF(1.5, 2.5, 13, 11), QRectF(5, 7, 6, 5)); });
    add("smart-folder.png", {32, 32}, [](QPainter &p) { smartFolder(p, QRectF(2.5, 5.5, 27, 21), QRectF(10, 13, 12, 10)); });

    // The viewer: sort arrows centred in the 21-pixel heading band (drawn at y 1), the drag badge.
    add("header-sort-up.png", {9, 20}, [](QPainter &p) { Triangle(p, QPointF(4.5, 10), 7, 4, true, QColor(0x48, 0x4F, 0x59)); });
    add("header-sort-down.png", {9, 20}, [](QPainter &p) { Triangle(p, QPointF(4.5, 10), 7, 4, false, QColor(0x48, 0x4F, 0x59)); });
    add("domains-drag.png", {40, 32}, dragBadge);
    for (int frame = 0; frame < 24; ++frame)
        add(QStringLiteral("ABIndeterminateSpinner-%1.tiff").arg(frame), {16, 16}, [frame](QPainter &p) { spinnerFrame(p, frame); });

    // Placeholders.
    add("nothumb.png", {280, 210}, noThumbnail);
    add("default-fav-icon.png", {16, 16}, [](QPainter &p) {
        Globe(p, QPointF(8, 8), 6.5, QColor(0xF5, 0xF7, 0xF9), QColor(0xC4, 0xCB, 0xD3), QColor(0x66, 0x70, 0x7C));
    });

    // The domain info window.
    add("close.png", {16, 16}, [](QPainter &p) { closeBox(p, false); });
    add("closebutton.tiff", {16, 16}, [](QPainter &p) { closeBox(p, true); });
    add("domain-pic.png", {48, 48}, [](QPainter &p) { Globe(p, QPointF(24, 24), 20, kBlueLight, kBlue.lighter(125), kBlueDark); });

    // CSV windows (32 x 32 canvases), toolbars.
    add("import-csv.png", {32, 32}, [](QPainter &p) { csvDocument(p, true); });
    add("export-csv.png", {32, 32}, [](QPainter &p) { csvDocument(p, false); });
    add("General.png", {32, 32}, [](QPainter &p) { Gear(p, QPointF(16, 16), 13, QColor(0xCF, 0xD5, 0xDC), QColor(0x4F, 0x59, 0x66)); });
    add("calendar.png", {32, 32}, calendarPage);
    add("customfields.png", {32, 32}, customFields);
    add("Find.png", {32, 32}, findGlass);
    add("Inspector.png", {32, 32}, [](QPainter &p) { Info(p, QPointF(16, 16), 26, kBlue, Qt::white); });
    add("new-website.png", {32, 32}, newWebsite);

    // The application icon, shown 64 x 64, and its mask (black opaque, white transparent).
    all.push_back({"AppIcon.jpg", {64, 64}, appIcon, true});
    all.push_back({"AppIconMask.jpg", {64, 64}, appIconMask, true});
    return all;
}

// Draws the picture afresh for each ratio instead of enlarging the 1x image, so the 2x file
// carries real detail. A 42 x 19 button at ratio 2 gets an 84 x 38 canvas and a painter scaled by
// 2, and the drawing code goes on using 1x coordinates.
QImage render(const Picture &picture, int ratio)
{
    QImage image(picture.size * ratio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it has to be filled before anything is drawn on it.
    image.fill(picture.opaque ? Qt::white : Qt::transparent);
    QPainter p(&image);
    p.scale(ratio, ratio);
    picture.draw(p);
    // Painting must have ended before the image is converted. The premultiplied format suits
    // QPainter; the result has plain alpha, or none for an opaque picture.
    p.end();
    return image.convertToFormat(picture.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

QString atRatio(const QString &file, int ratio)
{
    if (ratio == 1)
        return file;
    const int dot = file.lastIndexOf(QChar('.'));
    return file.left(dot) + QStringLiteral("@%1x").arg(ratio) + file.mid(dot);
}

// The format is named explicitly because the ".pct" suffix would not lead the writer to PNG. The
// "@2x" part does not disturb this, as suffix() takes what follows the last dot.
QByteArray formatOf(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return "tiff";
    if (suffix == QLatin1String("jpg"))
        return "jpg";
    return "png"; // ".pct" files hold PNG data too
}

// Reports a failure with its path and returns false, leaving the caller to go on with the other
// pictures. TIFF support comes from a Qt plugin; where that is not installed, the TIFF files fail
// here.
bool write(const QImage &image, const QString &path)
{
    QImageWriter writer(path, formatOf(path));
    if (writer.format() == "jpg")
        writer.setQuality(95);
    if (!writer.write(image)) {
        QTextStream(stderr) << path << ": " << writer.errorString() << '\n';
        return false;
    }
    return true;
}

// Works in two passes: the first finds a cell size that holds the largest picture on the page, the
// second draws the names and the pairs in rows of four.
QImage sheet(const std::vector<Picture> &all)
{
    // Each picture at 1x enlarged four times beside its 2x enlarged twice: same size, so the
    // difference is the detail.
    constexpr int kZoom = 4, kGap = 12, kColumns = 4, kLabel = 14;
    int cellWidth = 0, cellHeight = 0;
    for (const Picture &picture : all) {
        // Wider pictures are shown at half size, so they do not take part in sizing the cells.
        if (picture.size.width() > 64)
            continue;
        // Two enlarged copies and three gaps: a 64-pixel picture needs 64 * 4 * 2 + 36 = 548.
        cellWidth = qMax(cellWidth, picture.size.width() * kZoom * 2 + kGap * 3);
        cellHeight = qMax(cellHeight, picture.size.height() * kZoom + kLabel + kGap);
    }
    // Rounds up, so a partly filled row gets its space: 16 pictures take 4 rows, 17 would take 5.
    const int rows = (int(all.size()) + kColumns - 1) / kColumns;
    QImage out(cellWidth * kColumns, cellHeight * rows, QImage::Format_RGB32);
    out.fill(QColor(0xC8, 0xD1, 0xDC));
    // Without the smooth transform hint QPainter repeats pixels when enlarging, which keeps single
    // pixels visible.
    QPainter p(&out);
    for (int i = 0; i < int(all.size()); ++i) {
        const Picture &picture = all[i];
        const QPoint cell((i % kColumns) * cellWidth, (i / kColumns) * cellHeight);
        p.setPen(Qt::black);
        p.drawText(cell + QPoint(kGap, kLabel), picture.file);
        // The size at which both copies appear. For a 16 x 16 picture it is 64 x 64, four times
        // the 1x image and twice the 2x image.
        const QSize shown = picture.size.width() > 64 ? picture.size / 2 : picture.size * kZoom;
        p.drawImage(QRect(cell + QPoint(kGap, kLabel + 4), shown), render(picture, 1));
        p.drawImage(QRect(cell + QPoint(kGap * 2 + shown.width(), kLabel + 4), shown), render(picture, 2));
    }
    return out;
}

} // namespace

// Exits with 0 when everything was written, 1 when at least one file failed, and 2 for wrong
// arguments or a missing folder.
int main(int argc, char **argv)
{
    // Lets the tool run without a display. It has to happen before QGuiApplication is created,
    // which reads the variable; a platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    QString sheetPath;
    // The option and its value are taken out, wherever they stand, so that exactly the folder
    // should remain. An option without a value stays in the list and ends in one of the errors
    // below.
    const int sheetAt = arguments.indexOf(QStringLiteral("--sheet"));
    if (sheetAt >= 0 && sheetAt + 1 < arguments.size()) {
        sheetPath = arguments.at(sheetAt + 1);
        arguments.remove(sheetAt, 2);
    }
    if (arguments.size() != 1) {
        QTextStream(stderr) << "usage: drawpictures <resources folder> [--sheet <png>]\n";
        return 2;
    }
    const QDir folder(arguments.first());
    if (!folder.exists()) {
        QTextStream(stderr) << folder.path() << ": no such folder\n";
        return 2;
    }
    const std::vector<Picture> all = pictures();
    bool ok = true;
    for (const Picture &picture : all) {
        // The write stands before "&& ok", so it runs even after an earlier failure, and one bad
        // file does not keep the others from being written.
        for (const int ratio : {1, 2})
            ok = write(render(picture, ratio), folder.filePath(atRatio(picture.file, ratio))) && ok;
    }
    if (!sheetPath.isEmpty()) {
        // Pages of sixteen, each small enough to look at whole.
        constexpr int kPage = 16;
        for (int first = 0, page = 1; first < int(all.size()); first += kPage, ++page) {
            // The last page takes what is left, which may be fewer than sixteen.
            const std::vector<Picture> some(all.begin() + first, all.begin() + qMin(int(all.size()), first + kPage));
            // The page number goes before the extension: "/tmp/pictures.png" gives
            // "/tmp/pictures-1.png", "/tmp/pictures-2.png" and so on. A path without ".png" is
            // used whole.
            const QString path = sheetPath.endsWith(QLatin1String(".png")) ? sheetPath.chopped(4) : sheetPath;
            ok = sheet(some).save(path + QStringLiteral("-%1.png").arg(page)) && ok;
        }
    }
    return ok ? 0 : 1;
}
