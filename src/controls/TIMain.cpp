/*
 * Builds the toolbar's items and keeps tooltips off them. The constructor calls AddItem once per
 * item, and the order of those calls is the order in the bar. AddItem stamps each action with its
 * Style code, which StyleOf reads back, and puts the toolbar's event filter on the item's widget.
 */
#include "controls/TIMain.h"

#include "app/Resources.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QWidgetAction>

namespace {

const char *const kStyleProperty = "toolButtonStyleCode";

// A space that takes up the toolbar's spare width, so that what follows sits at the right end.
class FlexibleSpaceAction : public QWidgetAction {
public:
    using QWidgetAction::QWidgetAction;

protected:
    // The toolbar asks for this widget when the action is added, and the parent passed in owns it.
    QWidget *createWidget(QWidget *parent) override
    {
        auto *space = new QWidget(parent);
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return space;
    }
};

} // namespace

TIMain::TIMain(QWidget *parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
    TBAddDomain = AddItem(QStringLiteral("TBAddDomain"), PushButton, QStringLiteral("Add Domain"), Resources::newwebsite());
    TbEditInfo = AddItem(QStringLiteral("TbEditInfo"), PushButton, QStringLiteral("Edit Info"), Resources::Inspector());
    ToolItem1 = AddItem(QStringLiteral("ToolItem1"), Separator, QStringLiteral("Untitled"), QImage());
    TBUpdateInfo = AddItem(QStringLiteral("TBUpdateInfo"), PushButton, QStringLiteral("Update Domain Details..."),
                           Resources::Find());
    ToolItem3 = AddItem(QStringLiteral("ToolItem3"), FlexibleSpace, QStringLiteral("Untitled"), QImage());
}

// Null gives -1, which no Style uses. An action that AddItem did not make has no such property and
// reads as 0, the same as PushButton.
int TIMain::StyleOf(const QAction *item)
{
    return item ? item->property(kStyleProperty).toInt() : -1;
}

QAction *TIMain::AddItem(const QString &name, Style style, const QString &caption, const QImage &icon)
{
    QAction *item = nullptr;
    if (style == FlexibleSpace)
        item = new FlexibleSpaceAction(this);
    else
        item = new QAction(this);
    if (style == Separator)
        item->setSeparator(true);
    item->setObjectName(name);
    item->setProperty(kStyleProperty, int(style));
    item->setEnabled(true);
    item->setText(caption);
    // Qt would drop the trailing "..." from the caption under the icon.
    item->setIconText(caption);
    item->setToolTip(QString());
    // A picture the bundle lacks leaves the item without an icon; it still works.
    if (!icon.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(icon)));
    addAction(item);
    // The widget exists only after addAction, so the filter has to be installed last.
    if (QWidget *button = widgetForAction(item))
        button->installEventFilter(this);
    return item;
}

bool TIMain::eventFilter(QObject *watched, QEvent *event)
{
    // Clearing the tooltip in AddItem is not enough, because QAction then falls back on its text.
    // Answering true stops the event before the button shows it.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}
