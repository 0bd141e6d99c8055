/*
 * Wraps a QMenu behind calls that number items from 1 and report choices through a signal. The
 * menu's ID, font choice and reference count are kept as properties on the QMenu itself, so
 * several wrappers of one menu share them. Each wrapper adds a reference in adopt and gives it
 * back in its destructor. Item calls go through item or itemOrError, which turn a number into an
 * action. Show runs the popup and emits Action with the wrapper and item number of the choice.
 */
#include "windowing/MacMenu.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>

namespace {

const char *const kReferences = "MacMenuReferences";
const char *const kMadeHere = "MacMenuMadeHere";
const char *const kMenuID = "MacMenuID";
const char *const kIndent = "MacMenuIndent";
const char *const kIconCode = "MacMenuIcon";
const char *const kFontName = "MacMenuFont";
const char *const kFontSize = "MacMenuSize";
constexpr int kNewMenuID = 37;

} // namespace

MacMenu::MacMenu()
{
    auto *menu = new QMenu;
    // This mark lets the destructor delete the menu; one passed in from outside does not get it
    // here.
    menu->setProperty(kMadeHere, true);
    menu->setProperty(kMenuID, kNewMenuID);
    adopt(menu);
}

MacMenu::MacMenu(QMenu *menu)
{
    adopt(menu);
}

MacMenu::MacMenu(const MacMenu *source)
{
    if (!source || !source->mRef)
        return;
    auto *copy = new QMenu;
    copy->setProperty(kMadeHere, true);
    copy->setProperty(kMenuID, MenuID(source->mRef));
    copy->setProperty(kFontName, source->mRef->property(kFontName));
    copy->setProperty(kFontSize, source->mRef->property(kFontSize));
    copy->setFont(source->mRef->font());
    for (QAction *action : source->mRef->actions()) {
        QAction *twin = copy->addAction(action->icon(), action->text());
        twin->setCheckable(action->isCheckable());
        twin->setChecked(action->isChecked());
        twin->setEnabled(action->isEnabled());
        twin->setFont(action->font());
        // Submenus are shared with the source, not copied, so a change in one shows in both menus.
        twin->setMenu(action->menu());
        twin->setProperty(kIndent, action->property(kIndent));
    }
    adopt(copy);
}

MacMenu::~MacMenu()
{
    if (!mRef)
        return;
    // A new menu counts 1; a second wrapper makes it 2, and destroying that wrapper brings it back
    // to 1, so the menu stays.
    const int references = mRef->property(kReferences).toInt() - 1;
    mRef->setProperty(kReferences, references);
    // A menu that another menu holds as its submenu lives with that menu.
    if (references <= 0 && mRef->property(kMadeHere).toBool() && !mRef->parent())
        delete mRef.data();
}

void MacMenu::adopt(QMenu *menu)
{
    if (!menu)
        return;
    mRef = menu;
    menu->setProperty(kReferences, menu->property(kReferences).toInt() + 1);
    emit Open();
}

int MacMenu::MenuID(const QMenu *menu)
{
    return menu ? menu->property(kMenuID).toInt() : 0;
}

QAction *MacMenu::item(int number) const
{
    if (!mRef)
        return nullptr;
    // Only the low 16 bits hold the item number: 0x20003 means item 3, index 2. Number 0 gives
    // index -1 and so no item.
    const int index = (number & 0xFFFF) - 1;
    const QList<QAction *> actions = mRef->actions();
    return index >= 0 && index < actions.size() ? actions.at(index) : nullptr;
}

// For calls that report a missing item before falling back to an empty result. Remove, Checked,
// setChecked and the text style calls use item instead and stay silent.
QAction *MacMenu::itemOrError(int number, const char *operation)
{
    QAction *found = item(number);
    if (!found)
        emit MacOSError(QLatin1String(operation), QStringLiteral("QMenu::actions"), kMenuItemNotFound);
    return found;
}

int MacMenu::Count() const
{
    return mRef ? int(mRef->actions().size()) : 0;
}

void MacMenu::Append(const QString &text)
{
    if (mRef)
        mRef->addAction(text);
}

void MacMenu::Insert(int item, const QString &text)
{
    if (!mRef)
        return;
    // The number just past the end appends: in a menu of three items, 4 adds a fourth. Other
    // numbers without an item are reported and add nothing.
    if (item == Count() + 1) {
        mRef->addAction(text);
        return;
    }
    if (QAction *before = itemOrError(item, "Insert"))
        mRef->insertAction(before, new QAction(text, mRef));
}

void MacMenu::Remove(int item)
{
    if (QAction *found = this->item(item))
        mRef->removeAction(found);
}

QString MacMenu::Text(int item)
{
    QAction *found = itemOrError(item, "GetText");
    return found ? found->text() : QString();
}

void MacMenu::setText(int item, const QString &text)
{
    if (QAction *found = itemOrError(item, "SetText"))
        found->setText(text);
}

QString MacMenu::TextFont()
{
    return mRef ? mRef->property(kFontName).toString() : QString();
}

void MacMenu::setTextFont(const QString &name)
{
    if (!mRef)
        return;
    // The property records the request, not the font in use, so TextFont stays empty while the
    // system's font is shown.
    mRef->setProperty(kFontName, name);
    applyFont();
}

int MacMenu::TextSize()
{
    return mRef ? mRef->property(kFontSize).toInt() : 0;
}

void MacMenu::setTextSize(int size)
{
    // Sizes 9 to 24 and 0 are taken; 8 or 25 leaves the present size unchanged.
    if (!mRef || (size != 0 && (size < 9 || size > 24)))
        return;
    mRef->setProperty(kFontSize, size);
    applyFont();
}

void MacMenu::applyFont()
{
    // An empty name and a size of 0 stand for the system's menu font and size.
    QFont font = QApplication::font(mRef);
    if (const QString name = TextFont(); !name.isEmpty())
        font.setFamily(name);
    if (const int size = TextSize(); size > 0)
        font.setPointSize(size);
    mRef->setFont(font);
}

std::unique_ptr<MacMenu> MacMenu::Submenu(int item)
{
    QAction *found = itemOrError(item, "GetSubmenu");
    if (!found || !found->menu())
        return nullptr;
    // The caller owns the new wrapper, which holds one more reference to the submenu while it
    // lives.
    return std::make_unique<MacMenu>(found->menu());
}

void MacMenu::setSubmenu(int item, MacMenu *child)
{
    if (!child || !child->mRef)
        return;
    QAction *found = itemOrError(item, "SetSubmenu");
    if (!found)
        return;
    // The window flags are passed on when the parent is set, because Qt would otherwise clear them
    // and turn the popup into an ordinary child widget. A menu is never made its own parent.
    QMenu *submenu = child->mRef;
    // The parent menu keeps its submenu alive, as the menu system keeps a reference.
    if (submenu != mRef && !submenu->parent())
        submenu->setParent(mRef, submenu->windowFlags());
    found->setMenu(submenu);
    // Each attachment gives the submenu a fresh ID, replacing the one it had.
    submenu->setProperty(kMenuID, ++LastMenuIDAssigned);
}

bool MacMenu::Checked(int item) const
{
    const QAction *found = this->item(item);
    return found && found->isChecked();
}

void MacMenu::setChecked(int item, bool checked)
{
    if (QAction *found = this->item(item)) {
        // Checking makes the item checkable first, since Qt shows no mark otherwise. Unchecking
        // leaves a plain item plain.
        found->setCheckable(found->isCheckable() || checked);
        found->setChecked(checked);
    }
}

bool MacMenu::Enabled(int item)
{
    const QAction *found = itemOrError(item, "GetEnabled");
    return found && found->isEnabled();
}

void MacMenu::setEnabled(int item, bool enabled)
{
    if (QAction *found = itemOrError(item, "SetEnabled"))
        found->setEnabled(enabled);
}

int MacMenu::Indent(int item)
{
    const QAction *found = itemOrError(item, "GetIndent");
    return found ? found->property(kIndent).toInt() : 0;
}

void MacMenu::setIndent(int item, int level)
{
    if (!mRef)
        return;
    if (QAction *found = itemOrError(item, "SetIndent"))
        found->setProperty(kIndent, level);
}

void MacMenu::setIcon(int item, const QString &code)
{
    if (QAction *found = itemOrError(item, "SetIcon")) {
        // The code is stored even if the icon theme has no icon of that name.
        found->setProperty(kIconCode, code);
        found->setIcon(QIcon::fromTheme(code));
    }
}

quint8 MacMenu::TextStyle(int item) const
{
    const QAction *found = this->item(item);
    if (!found)
        return 0;
    const QFont font = found->font();
    return quint8((font.bold() ? kBold : 0) | (font.italic() ? kItalic : 0) | (font.underline() ? kUnderline : 0));
}

void MacMenu::SetTextStyle(int item, quint8 bit, bool on)
{
    QAction *found = this->item(item);
    if (!found)
        return;
    // Starting from the item's current font keeps its other styles. A value equal to none of the
    // three bits changes nothing.
    QFont font = found->font();
    if (bit == kBold)
        font.setBold(on);
    else if (bit == kItalic)
        font.setItalic(on);
    else if (bit == kUnderline)
        font.setUnderline(on);
    found->setFont(font);
}

void MacMenu::Show(int horizontal, int vertical, QWidget *relativeTo)
{
    if (!mRef)
        return;
    const QPoint local(horizontal, vertical);
    // This waits until the popup closes and gives null when nothing was chosen. The first item is
    // placed at the given point, which is in screen coordinates when there is no widget.
    QAction *chosen = mRef->exec(relativeTo ? relativeTo->mapToGlobal(local) : local, item(1));
    if (!chosen)
        return;
    // The choice is reported with the menu that holds it, searched depth first in item order.
    std::function<QMenu *(QMenu *)> holder = [&](QMenu *menu) -> QMenu * {
        if (menu->actions().contains(chosen))
            return menu;
        // A menu that is its own submenu is skipped, as the search would otherwise call itself
        // without end.
        for (QAction *action : menu->actions()) {
            if (QMenu *below = action->menu(); below && below != menu) {
                if (QMenu *found = holder(below))
                    return found;
            }
        }
        return nullptr;
    };
    QMenu *menu = holder(mRef);
    if (!menu)
        return;
    const int number = int(menu->actions().indexOf(chosen)) + 1;
    if (menu == mRef) {
        emit Action(this, number);
    } else {
        // The wrapper exists only during this signal, so a receiver must not keep the pointer.
        MacMenu wrapper(menu);
        emit Action(&wrapper, number);
    }
}
