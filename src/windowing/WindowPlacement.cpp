#include "windowing/WindowPlacement.h"

#include "windowing/WindowList.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowPlacement {

namespace {

struct Span {
    int start;
    int length;
};

Span FitSpan(Span wanted, int minimum, Span area)
{
    if (wanted.start >= area.start && wanted.start + wanted.length <= area.start + area.length)
        return wanted;
    const int length = std::max(std::min(wanted.length, area.length), minimum);
    if (length >= area.length)
        return {area.start, length};
    return {std::clamp(wanted.start, area.start, area.start + area.length - length), length};
}

bool IsFrameless(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

QMargins ShownMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

// The title bar and borders of the window, or of a decorated window already shown while it has
// none yet: the window manager adds them only once it shows the window.
QMargins Margins(const QWidget *window)
{
    if (IsFrameless(window))
        return {};
    const QMargins own = ShownMargins(window);
    if (!own.isNull() || window->isVisible())
        return own;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || IsFrameless(other) || other->windowType() == Qt::Popup ||
            other->windowType() == Qt::ToolTip)
            continue;
        if (const QMargins margins = ShownMargins(other); !margins.isNull())
            return margins;
    }
    return {};
}

QSize Grown(const QSize &size, const QMargins &margins)
{
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize MinimumFrame(QWidget *window, const QMargins &margins)
{
    if (QLayout *layout = window->layout())
        layout->activate();
    return Grown(window->minimumSize(), margins);
}

void Apply(QWidget *window, const QRect &frame, const QMargins &margins)
{
    window->resize(frame.marginsRemoved(margins).size());
    // A top-level window's position is its frame's, also before the window manager has framed it.
    if (WindowList::CanPlaceWindows())
        window->move(frame.topLeft());
}

// Fits the window again once it is shown with the window manager's frame, which was not known
// when it was placed; the frame is otherwise left as the user makes it.
class RefitWhenFramed : public QObject
{
public:
    static constexpr const char *kName = "WindowPlacementRefit";

    RefitWhenFramed(QWidget *window, const QRect &available) : QObject(window), mWindow(window), mArea(available)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == mWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                   event->type() == QEvent::Show)) {
            if (!ShownMargins(mWindow).isNull()) {
                mWindow->removeEventFilter(this);
                // Outside the event that told of the frame, which the window is still handling.
                QTimer::singleShot(0, mWindow, [window = mWindow, area = mArea] {
                    const QMargins margins = ShownMargins(window);
                    const QRect frame = window->frameGeometry();
                    const QRect fitted = FitFrame(frame, MinimumFrame(window, margins), area);
                    if (fitted != frame)
                        Apply(window, fitted, margins);
                });
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *mWindow;
    QRect mArea;
};

} // namespace

QRect FitFrame(const QRect &wanted, const QSize &minimum, const QRect &available)
{
    if (available.isEmpty())
        return wanted;
    const Span x = FitSpan({wanted.x(), wanted.width()}, minimum.width(), {available.x(), available.width()});
    const Span y = FitSpan({wanted.y(), wanted.height()}, minimum.height(), {available.y(), available.height()});
    return QRect(x.start, y.start, x.length, y.length);
}

QRect AreaOf(const QRect &frame, const QList<QRect> &areas, const QRect &fallback)
{
    QRect best = fallback;
    qint64 bestOverlap = 0;
    for (const QRect &area : areas) {
        const QRect overlap = area.intersected(frame);
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            best = area;
        }
    }
    return best;
}

QRect Centred(const QSize &size, const QRect &available)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    return frame;
}

QRect Frame(const QWidget *window)
{
    if (window->isVisible())
        return window->frameGeometry();
    return window->geometry().marginsAdded(Margins(window));
}

void Place(QWidget *window, const QRect &wanted, const QRect &available)
{
    const QMargins margins = Margins(window);
    Apply(window, FitFrame(wanted, MinimumFrame(window, margins), available), margins);
    // A later placing before the window is shown fits to its own area.
    delete window->findChild<QObject *>(QLatin1String(RefitWhenFramed::kName), Qt::FindDirectChildrenOnly);
    if (!window->isVisible() && margins.isNull() && !IsFrameless(window))
        new RefitWhenFramed(window, available);
}

void CentreOn(QWidget *window, const QRect &available)
{
    Place(window, Centred(Frame(window).size(), available), available);
}

} // namespace WindowPlacement
