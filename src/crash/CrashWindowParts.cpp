/*
 * Builds the pieces the crash windows share. A label's font starts in WindowFont and, when the
 * frame is valid, passes through FittingFont, which shrinks it until the wrapped text fits.
 * MakeModalDialog turns an existing window into a fixed-size modal dialog and answers the content
 * widget that callers use as parent for their controls.
 */
#include "crash/CrashWindowParts.h"

#include "windowing/WindowList.h"
#include "windowing/WindowMenuWindow.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>

namespace CrashWindowParts {

QFont WindowFont(int pixelSize, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont FittingFont(const QFont &font, const QString &text, const QSize &box)
{
    // Needs a font with a pixel size: pixelSize() is -1 for a font set in points, and the loop
    // would end at once.
    QFont fitted = font;
    // Captures by reference, so each call measures the size just tried; the huge height leaves
    // only the width to limit the text.
    const auto height = [&] {
        return QFontMetrics(fitted)
            .boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, text)
            .height();
    };
    while (fitted.pixelSize() > kSmallestFontPixels && height() > box.height())
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, const QRect &frame, int pixelSize, bool bold)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // An invalid frame, such as an empty one, offers no box to fit, so the requested size stands.
    label->setFont(frame.isValid() ? FittingFont(WindowFont(pixelSize, bold), text, frame.size())
                                   : WindowFont(pixelSize, bold));
    label->setGeometry(frame);
    return label;
}

QWidget *MakeModalDialog(WindowMenuWindow *window, const QString &title, const QSize &size)
{
    window->setTitle(title);
    window->setFrame(WindowList::kMovableModalFrame);
    // The window's own buttons are the only ways out.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowModality(Qt::ApplicationModal);
    auto *content = new QWidget(window);
    window->setCentralWidget(content);
    window->setFixedSize(size);
    return content;
}

} // namespace CrashWindowParts
