/*
 * Puts a search field into a window's toolbar by wrapping a QLineEdit in a QWidgetAction. The
 * constructor links the field's signals and its two inner icons to this object's own signals, and
 * an event filter reports focus changes. Text, selection and size calls go to the field and give a
 * neutral result when it is gone, while caption and enabling go through the action. An optional
 * menu, held through a MacMenu wrapper, opens from the magnifier icon and reports its choices as
 * item numbers.
 */
#include "windowing/SearchFieldToolbarItem.h"

#include "windowing/MacMenu.h"

#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QWidgetAction>

SearchFieldToolbarItem::SearchFieldToolbarItem(QObject *parent)
    : QObject(parent)
{
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("SearchField"));
    field->setPlaceholderText(QStringLiteral("Descriptive Text"));
    mField = field;
    mSearchAction = field->addAction(MagnifierIcon(), QLineEdit::LeadingPosition);
    mSearchAction->setVisible(false);
    mCancelAction = field->addAction(QIcon::fromTheme(QStringLiteral("edit-clear"),
                                                      field->style()->standardIcon(QStyle::SP_LineEditClearButton)),
                                     QLineEdit::TrailingPosition);
    mCancelAction->setVisible(false);
    mCancelAction->setToolTip(QStringLiteral("Cancel"));
    connect(mCancelAction, &QAction::triggered, this, &SearchFieldToolbarItem::Cancel);
    connect(mSearchAction, &QAction::triggered, this, [this] {
        if (QMenu *menu = mMenu ? mMenu->Ref() : nullptr) {
            // Emitted before the popup, so directly connected receivers can enable or disable
            // items before the user sees them.
            emit EnableMenuItems();
            menu->popup(mField->mapToGlobal(QPoint(0, mField->height())));
        }
    });
    connect(field, &QLineEdit::returnPressed, this, &SearchFieldToolbarItem::TextAccepted);
    // textEdited fires for the user's typing only, so a call of setText does not raise
    // TextChanged.
    connect(field, &QLineEdit::textEdited, this, &SearchFieldToolbarItem::TextChanged);
    field->installEventFilter(this);

    mItem = new QWidgetAction(this);
    // The action takes ownership of the field, which is destroyed with it.
    mItem->setDefaultWidget(field);
    mItem->setText(QStringLiteral(" "));
    connect(mItem, &QAction::triggered, this, [this] {
        if (mOverflowEnabled)
            emit OverflowMenuItemSelected();
    });
    applyWidths();
}

SearchFieldToolbarItem::~SearchFieldToolbarItem() = default;

QIcon SearchFieldToolbarItem::MagnifierIcon()
{
    constexpr int kSize = 16;
    const QColor ink(0x55, 0x55, 0x55);
    QIcon icon;
    // One picture of 16 x 16 pixels and one of 32 x 32 for dense screens. The device pixel ratio
    // keeps the coordinates below in 16 x 16 units for both.
    for (const int ratio : {1, 2}) {
        QPixmap picture(kSize * ratio, kSize * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter g(&picture);
        g.setRenderHint(QPainter::Antialiasing);
        // The lens in the upper left, the handle running from it to the lower right corner.
        g.setPen(QPen(ink, 1.6));
        // Centre 6.5 and radius 4.5 make the lens span 2 to 11. On the diagonal its edge lies near
        // 9.7, so the handle, starting at 10, touches it.
        g.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        g.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(10.0, 10.0), QPointF(14.0, 14.0));
        // Painting has to end before the pixmap is handed to the icon.
        g.end();
        icon.addPixmap(picture);
    }
    return icon;
}

void SearchFieldToolbarItem::setMaxWidth(int width)
{
    mMaxWidth = width;
    applyWidths();
}

void SearchFieldToolbarItem::setMinWidth(int width)
{
    mMinWidth = width;
    applyWidths();
}

// Both limits are applied again on every change, so the order of setMinWidth and setMaxWidth does
// not matter. The minimum wins a conflict: 200 with a maximum of 100 gives a field exactly 200
// wide.
void SearchFieldToolbarItem::applyWidths()
{
    if (!mField)
        return;
    mField->setMinimumWidth(mMinWidth);
    mField->setMaximumWidth(qMax(mMinWidth, mMaxWidth));
}

void SearchFieldToolbarItem::place(QWidget *window, int position)
{
    auto *main = qobject_cast<QMainWindow *>(window);
    QToolBar *toolbar = main ? main->findChild<QToolBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!toolbar)
        return;
    const QList<QAction *> actions = toolbar->actions();
    // Any position outside the list, such as the -1 from Append, yields nullptr, and insertAction
    // then adds at the end. With three actions, 0 to 2 insert before an existing one and 3
    // appends.
    QAction *before = position >= 0 && position < actions.size() ? actions.at(position) : nullptr;
    toolbar->insertAction(before, mItem);
}

void SearchFieldToolbarItem::Insert(QWidget *window, int position)
{
    place(window, position);
}

void SearchFieldToolbarItem::Append(QWidget *window)
{
    place(window, -1);
}

void SearchFieldToolbarItem::setMenu(MacMenu *menu)
{
    // The old menu may live on in other wrappers, so its connections to this object are cut before
    // the wrapper is dropped; otherwise its choices would still be reported here.
    if (mMenu && mMenu->Ref())
        disconnect(mMenu->Ref(), nullptr, this, nullptr);
    // A wrapper of its own keeps this object independent of how long the caller's MacMenu lives. A
    // nullptr or empty wrapper removes the menu.
    mMenu.reset(menu && menu->Ref() ? new MacMenu(menu->Ref()) : nullptr);
    if (!mMenu)
        return;
    connect(mMenu->Ref(), &QMenu::triggered, this, [this](QAction *chosen) {
        // A choice in a submenu is reported with the submenu that holds it.
        QMenu *holder = mMenu->Ref();
        for (QObject *owner : chosen->associatedObjects()) {
            if (auto *menu = qobject_cast<QMenu *>(owner))
                holder = menu;
        }
        // This wrapper exists only while the signal is delivered, so receivers must not keep the
        // pointer. Items count from 1: the third action has index 2 and is reported as 3.
        MacMenu wrapper(holder);
        emit MenuItemSelected(&wrapper, int(holder->actions().indexOf(chosen)) + 1);
    });
}

std::unique_ptr<MacMenu> SearchFieldToolbarItem::Menu() const
{
    return mMenu && mMenu->Ref() ? std::make_unique<MacMenu>(mMenu->Ref()) : nullptr;
}

void SearchFieldToolbarItem::SetFocus()
{
    if (mField)
        mField->setFocus(Qt::OtherFocusReason);
}

QString SearchFieldToolbarItem::Text() const
{
    return mField ? mField->text() : QString();
}

void SearchFieldToolbarItem::setText(const QString &text)
{
    if (mField)
        mField->setText(text);
}

int SearchFieldToolbarItem::SelStart() const
{
    if (!mField)
        return 0;
    // QLineEdit gives -1 as the selection start when nothing is selected, so the cursor position
    // stands in.
    return mField->hasSelectedText() ? mField->selectionStart() : mField->cursorPosition();
}

void SearchFieldToolbarItem::setSelStart(int start)
{
    if (!mField)
        return;
    // Read first, because setSelection replaces the selection whose length is to be kept.
    const int length = SelLength();
    mField->setSelection(start, length);
}

int SearchFieldToolbarItem::SelLength() const
{
    return mField ? int(mField->selectedText().size()) : 0;
}

void SearchFieldToolbarItem::setSelLength(int length)
{
    if (!mField)
        return;
    // Taken before the change, so the start stays in place. A length of 0 clears the selection by
    // setting the cursor there.
    const int start = SelStart();
    if (length == 0)
        mField->setCursorPosition(start);
    else
        mField->setSelection(start, length);
}

QString SearchFieldToolbarItem::DescriptiveText() const
{
    return mField ? mField->placeholderText() : QString();
}

void SearchFieldToolbarItem::setDescriptiveText(const QString &text)
{
    if (mField)
        mField->setPlaceholderText(text);
}

bool SearchFieldToolbarItem::CancelButton() const
{
    return mCancelAction->isVisible();
}

void SearchFieldToolbarItem::setCancelButton(bool shown)
{
    mCancelAction->setVisible(shown);
}

bool SearchFieldToolbarItem::SearchIcon() const
{
    return mSearchAction->isVisible();
}

void SearchFieldToolbarItem::setSearchIcon(bool shown)
{
    mSearchAction->setVisible(shown);
}

QString SearchFieldToolbarItem::Caption() const
{
    return mItem->text();
}

void SearchFieldToolbarItem::setCaption(const QString &caption)
{
    mItem->setText(caption);
    if (mField)
        mField->setAccessibleName(caption);
}

QString SearchFieldToolbarItem::HelpTag() const
{
    return mHelpTag;
}

void SearchFieldToolbarItem::setHelpTag(const QString &text)
{
    // Kept apart from the action because QAction returns its text as tool tip when none is set; an
    // empty tag would not read back as empty.
    mHelpTag = text;
    mItem->setToolTip(text);
    if (mField)
        mField->setToolTip(text);
}

bool SearchFieldToolbarItem::Enabled() const
{
    return mItem->isEnabled();
}

void SearchFieldToolbarItem::setEnabled(bool enabled)
{
    mItem->setEnabled(enabled);
}

int SearchFieldToolbarItem::Left() const
{
    // The field has no parent until a toolbar takes it, so the position is 0 before that;
    // afterwards it is relative to that parent.
    return mField && mField->parentWidget() ? mField->geometry().left() : 0;
}

int SearchFieldToolbarItem::Width() const
{
    return mField && mField->parentWidget() ? mField->geometry().width() : 0;
}

bool SearchFieldToolbarItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mField) {
        if (event->type() == QEvent::FocusIn) {
            // HasFocus is set before GotFocus and cleared after LostFocus, so directly connected
            // receivers of either signal see it as true.
            HasFocus = true;
            emit GotFocus();
        } else if (event->type() == QEvent::FocusOut) {
            emit LostFocus();
            HasFocus = false;
        }
    }
    // The event is only observed; passing it on lets the field handle its focus change as usual.
    return QObject::eventFilter(watched, event);
}
