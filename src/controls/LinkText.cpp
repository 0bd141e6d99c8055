/*
 * Recolours a label as the mouse enters, presses, releases and leaves, and opens its address on
 * release. Qt's event handlers pass label coordinates to the virtual Mouse methods, which a
 * subclass can override. The first show sets the link's look and emits Open before it tests the
 * address, so a directly connected handler can still fill in sURL. OpenLink checks the address
 * again at each click and then uses the installed function or, without one, the desktop's browser.
 */
#include "controls/LinkText.h"

#include "app/SystemLog.h"

#include <QDesktopServices>
#include <QMouseEvent>

const QColor LinkText::kLinkColour(0x00, 0x00, 0xFF);
const QColor LinkText::kHoverColour(0x00, 0x66, 0x99);
const QColor LinkText::kPressedColour(0x33, 0x66, 0xFF);

namespace {

// One function shared by all labels, created on first use so that it does not depend on the order
// in which static objects are initialised.
std::function<void(const QUrl &)> &browser()
{
    static std::function<void(const QUrl &)> current;
    return current;
}

} // namespace

LinkText::LinkText(QWidget *parent) : QLabel(parent) {}

void LinkText::SetBrowser(std::function<void(const QUrl &)> open)
{
    browser() = std::move(open);
}

bool LinkText::IsOpenableAddress(const QString &address)
{
    // Strict mode rejects a malformed address instead of repairing it. The host test below also
    // refuses an address such as "https:page", which has a scheme but no host.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QColor LinkText::TextColour() const
{
    return palette().color(QPalette::WindowText);
}

void LinkText::SetTextColour(const QColor &colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

void LinkText::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    // Qt sends a show event at every showing; later ones must not reset the colour or emit Open
    // again.
    if (mOpened)
        return;
    mOpened = true;
    SetTextColour(kLinkColour);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    emit Open();
    // A link whose page is not configured leads nowhere, so it is not offered.
    if (sURL.trimmed().isEmpty())
        hide();
}

void LinkText::MouseEnter()
{
    setCursor(Qt::PointingHandCursor);
    SetTextColour(kHoverColour);
}

void LinkText::MouseExit()
{
    SetTextColour(kLinkColour);
}

bool LinkText::MouseDown(int, int)
{
    SetTextColour(kPressedColour);
    // Paints at once, not at the next pass of the event loop, so that even a quick click shows its
    // colour.
    repaint();
    return true;
}

// Qt sends the release to the pressed label even when the pointer has left it, hence the bounds
// test. Its edges are excluded: a label 100 wide accepts x from 1 to 99.
void LinkText::MouseUp(int x, int y)
{
    SetTextColour(kHoverColour);
    repaint();
    if (x > 0 && x < width() && y > 0 && y < height())
        OpenLink();
}

void LinkText::OpenLink()
{
    if (!IsOpenableAddress(sURL)) {
        SystemLog::Write(QStringLiteral("LinkText: not opening \"%1\": only http and https addresses are opened").arg(sURL));
        return;
    }
    const QUrl url(sURL.trimmed(), QUrl::StrictMode);
    if (browser())
        browser()(url);
    else
        QDesktopServices::openUrl(url);
}

void LinkText::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    MouseEnter();
}

void LinkText::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    MouseExit();
}

void LinkText::mousePressEvent(QMouseEvent *event)
{
    if (!MouseDown(event->position().toPoint().x(), event->position().toPoint().y()))
        event->ignore();
}

void LinkText::mouseReleaseEvent(QMouseEvent *event)
{
    MouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}
