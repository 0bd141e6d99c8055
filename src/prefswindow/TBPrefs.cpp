/*
 * Builds three checkable actions in one exclusive group, so checking one clears the others. The
 * constructor sets up the bar and group first, because AddButton puts each action into both.
 */
#include "prefswindow/TBPrefs.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>

namespace {
constexpr int kIconSize = 32;
}

TBPrefs::TBPrefs(QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("TBPrefs1"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(kIconSize, kIconSize));
    setMovable(false);
    setFloatable(false);
    // The toolbar is the window's page chooser; it is not one of the window's optional bars.
    toggleViewAction()->setVisible(false);
    mGroup = new QActionGroup(this);
    mGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    TBGeneral = AddButton(QStringLiteral("TBGeneral"), QStringLiteral("General"));
    TBiCal = AddButton(QStringLiteral("TBiCal"), QStringLiteral("iCal"));
    TBCustomFields = AddButton(QStringLiteral("TBCustomFields"), QStringLiteral("Custom Fields"));
    // setChecked does not emit triggered, so the window hears nothing of this first choice and
    // must start on the same page itself.
    TBGeneral->setChecked(true);
}

QAction *TBPrefs::AddButton(const QString &name, const QString &caption)
{
    auto *button = new QAction(caption, this);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setEnabled(true);
    button->setToolTip(QString());
    mGroup->addAction(button);
    addAction(button);
    // The toolbar makes a button's widget when the action is added, so the filter can only be
    // installed afterwards.
    if (QWidget *widget = widgetForAction(button))
        widget->installEventFilter(this);
    return button;
}

bool TBPrefs::eventFilter(QObject *watched, QEvent *event)
{
    // An action with an empty tooltip falls back to its caption, so the event is swallowed here to
    // keep that from showing.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}
