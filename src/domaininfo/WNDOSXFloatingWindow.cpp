/*
 * Gives a floating tool window its dark translucent look, its dragging and its fading close. The
 * background, with title strip and field frames, is drawn once into an image that paintEvent
 * copies and redrawBackground renews when size or pixel ratio changes. The first show styles the
 * controls, draws the background and then calls Open. Closing goes through closeEvent, which asks
 * CancelClose, where the fade runs, and then calls Close and emits Closed.
 */
#include "domaininfo/WNDOSXFloatingWindow.h"

#include "app/SystemFonts.h"
#include "app/MenuRouter.h"
#include "app/StringFunctions.h"
#include "domaininfo/PanelPicture.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

namespace {

const QColor kWindowBackground(38, 38, 38);
const QColor kLabelText(255, 255, 255);
const QColor kFieldText(239, 239, 239);
const QColor kFieldBackground(43, 43, 43);
const QColor kStripTop(83, 83, 83);
const QColor kStripBottom(66, 66, 66);
const QColor kFieldFrame(221, 221, 221);

// Restyle and ShownFieldFrames share this test, so the fields that lose their own frame are the
// same ones that get a drawn frame.
bool isTextControl(const QWidget *control)
{
    return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control) ||
           qobject_cast<const QTextEdit *>(control);
}

} // namespace

WNDOSXFloatingWindow::WNDOSXFloatingWindow(QWidget *parent)
    : OSXWindow(parent, Qt::Tool)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt deletes the window once a close is accepted, so code that may close it must not use a
    // plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);
    setHideTitleBar(true);
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose(); });
}

WNDOSXFloatingWindow::~WNDOSXFloatingWindow() = default;

// Works from its arguments alone, in logical pixels; ratio only sets the resolution of the images.
// An empty size gives a null image.
QImage WNDOSXFloatingWindow::DrawBackground(const QSize &size, const QString &title, const QList<QRect> &fieldFrames,
                                            qreal ratio)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    // Drawn as the picture and its grey mask (black opaque, white transparent), then combined.
    QImage picture = PanelPicture::Blank(size, ratio, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QImage mask = PanelPicture::Blank(size, ratio, QImage::Format_Grayscale8);
    mask.fill(Qt::white);
    {
        // The block ends this painter before the mask is read below; g.end() does the same for the
        // picture.
        QPainter m(&mask);
        m.setPen(Qt::NoPen);
        m.setBrush(QColor(kBodyMask, kBodyMask, kBodyMask));
        // kCornerArc is the full width of the corner arc, while drawRoundedRect wants radii, hence
        // the halving.
        m.drawRoundedRect(QRectF(0, 0, w, h), kCornerArc / 2.0, kCornerArc / 2.0);
    }
    QPainter g(&picture);
    g.setPen(Qt::NoPen);
    g.setBrush(kStripTop);
    g.drawRoundedRect(QRectF(0, 0, w, kHeaderHeight), kCornerArc / 2.0, kCornerArc / 2.0);
    // Paints the lower half of the strip in the second colour and squares off its bottom corners,
    // leaving only the top ones round.
    g.fillRect(QRect(0, kHeaderHeight / 2, w, kHeaderHeight / 2), kStripBottom);

    if (!title.isEmpty()) {
        QFont font = SystemFonts::Named(QStringLiteral("SmallSystem"), 0);
        font.setBold(true);
        g.setFont(font);
        const QFontMetrics metrics = g.fontMetrics();
        // A 100-pixel title in a 300-pixel window starts at 100. A title wider than the window
        // gives a negative start and is cut at both ends.
        const int x = (w - metrics.horizontalAdvance(title)) / 2;
        const int baseline = (kHeaderHeight - metrics.height()) / 2 + metrics.ascent();
        g.setPen(Qt::black);
        // The black copy one pixel lower is drawn first, so it shows as a shadow under the white
        // text.
        g.drawText(x, baseline + 1, title);
        g.setPen(Qt::white);
        g.drawText(x, baseline, title);
    }

    g.setPen(kFieldFrame);
    for (const QRect &field : fieldFrames) {
        const int l = field.left();
        const int t = field.top();
        // One past the last column of the field, unlike QRect::right(), so the lines lie just
        // outside it. A 100 by 22 field at (10, 20) gets vertical lines at x 9 and 110 and
        // horizontal ones at y 19 and 42.
        const int r = l + field.width();
        const int b = t + field.height();
        g.drawLine(l - 1, t - 1, r, t - 1);
        g.drawLine(r, t - 1, r, b);
        g.drawLine(l - 1, t - 1, l - 1, b + 1);
        g.drawLine(l - 1, b, r, b);
    }
    g.end();

    return PanelPicture::WithMask(picture, mask);
}

// Pointer and down are relative to the window, so their difference is how far it must move. From
// (100, 50), pressed at (10, 5) with the pointer now at (30, 2), the target is (120, 47).
QPoint WNDOSXFloatingWindow::DragTarget(const QPoint &windowPos, const QPoint &pointer, const QPoint &down,
                                        int screenTop)
{
    const int left = windowPos.x() + pointer.x() - down.x();
    int top = windowPos.y() + pointer.y() - down.y();
    // With a screenTop of 48 that 47 becomes 48. A purely sideways drag skips the limit, so a
    // window already above it does not jump down.
    if (top != windowPos.y() && top < screenTop)
        top = screenTop;
    return QPoint(left, top);
}

QList<QRect> WNDOSXFloatingWindow::ShownFieldFrames() const
{
    QList<QRect> frames;
    for (QWidget *control : Controls()) {
        // Visibility is asked relative to this window, so fields on a hidden page are left out,
        // while the window itself need not be on screen yet.
        if (!isTextControl(control) || !control->isVisibleTo(const_cast<WNDOSXFloatingWindow *>(this)))
            continue;
        if (const QRect shown = WindowGeometry::ShownFrame(control); !shown.isEmpty())
            frames << shown;
    }
    return frames;
}

void WNDOSXFloatingWindow::redrawBackground(bool force)
{
    // Only size and pixel ratio are compared. A changed title or a moved field goes unnoticed here
    // and needs a forced refresh.
    if (!force && !p.isNull() && p.deviceIndependentSize().toSize() == size() &&
        p.devicePixelRatio() == devicePixelRatioF())
        return;
    headerHeight = kHeaderHeight;
    p = DrawBackground(size(), windowTitle(), ShownFieldFrames(), devicePixelRatioF());
}

void WNDOSXFloatingWindow::DoRefresh(bool force)
{
    redrawBackground(force);
    update();
    InvalidateShadow();
}

void WNDOSXFloatingWindow::Restyle()
{
    QPalette window = palette();
    window.setColor(QPalette::Window, kWindowBackground);
    setPalette(window);
    for (QWidget *control : Controls()) {
        if (auto *label = qobject_cast<QLabel *>(control)) {
            QPalette colours = label->palette();
            colours.setColor(QPalette::WindowText, kLabelText);
            label->setPalette(colours);
            QFont font = label->font();
            font.setBold(false);
            label->setFont(font);
        } else if (isTextControl(control)) {
            QPalette colours = control->palette();
            // Set for all three groups, so a disabled field or an inactive window keeps the same
            // colours.
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                colours.setColor(group, QPalette::Text, kFieldText);
                colours.setColor(group, QPalette::Base, kFieldBackground);
            }
            control->setPalette(colours);
            control->setAttribute(Qt::WA_MacShowFocusRect, false);
            if (auto *line = qobject_cast<QLineEdit *>(control))
                line->setFrame(false);
            else if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
                area->setFrameShape(QFrame::NoFrame);
        }
    }
}

void WNDOSXFloatingWindow::showEvent(QShowEvent *event)
{
    OSXWindow::showEvent(event);
    // A spontaneous show comes from the window system, such as after being minimised, and must not
    // run the opening steps; mOpened keeps them to a single run.
    if (mOpened || event->spontaneous())
        return;
    mOpened = true;
    Restyle();
    DoRefresh(false);
    Open();
}

void WNDOSXFloatingWindow::paintEvent(QPaintEvent *)
{
    redrawBackground(false);
    QPainter painter(this);
    // Source mode replaces pixels together with their alpha. With the default blending, the
    // transparent fill would change nothing and the translucent body would be laid over old
    // contents.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.drawImage(0, 0, p);
}

void WNDOSXFloatingWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Pressing the background ends the edit in progress before the drag begins.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    const QPoint at = event->position().toPoint();
    DownX = at.x();
    DownY = at.y();
    mDragging = true;
    MouseDown(at.x(), at.y());
    event->accept();
}

void WNDOSXFloatingWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!mDragging)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenTop = screen ? screen->availableGeometry().top() : 0;
    const QPoint target = DragTarget(pos(), event->position().toPoint(), QPoint(DownX, DownY), screenTop);
    // Once the window has followed, the pointer is back at the pressed spot within it, so the
    // target equals the position and no further move is made.
    if (target != pos())
        move(target);
}

void WNDOSXFloatingWindow::mouseReleaseEvent(QMouseEvent *)
{
    mDragging = false;
}

bool WNDOSXFloatingWindow::FileClose()
{
    close();
    return true;
}

bool WNDOSXFloatingWindow::CancelClose(bool appQuitting)
{
    // The fade is skipped while the application quits, so quitting does not wait for it. Returning
    // false lets the close go on.
    if (!appQuitting)
        FadeOut();
    return false;
}

void WNDOSXFloatingWindow::FadeOut()
{
    if (CloseFadeMs <= 0 || !isVisible())
        return;
    QPropertyAnimation fade(this, "windowOpacity");
    fade.setDuration(CloseFadeMs);
    fade.setStartValue(windowOpacity());
    fade.setEndValue(0.0);
    QEventLoop wait;
    connect(&fade, &QAbstractAnimation::finished, &wait, &QEventLoop::quit);
    // Should the animation never run, the wait still ends.
    QTimer::singleShot(CloseFadeMs * 4, &wait, &QEventLoop::quit);
    fade.start();
    // Returns only when the fade is over, yet other events still run meanwhile, including another
    // request to close; user input is held back.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void WNDOSXFloatingWindow::closeEvent(QCloseEvent *event)
{
    // Turns away a second close that arrives while the fade of the first is still waiting. After
    // an accepted close the mark stays set.
    if (mClosing) {
        event->ignore();
        return;
    }
    mClosing = true;
    if (CancelClose(MenuRouter::instance().Quitting())) {
        mClosing = false;
        // A refused close may have faded the window already, so it is made opaque again.
        setWindowOpacity(1.0);
        event->ignore();
        return;
    }
    Close();
    event->accept();
    emit Closed();
}
