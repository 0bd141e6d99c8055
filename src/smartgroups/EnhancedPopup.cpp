/*
 * Tells user choices from program changes by a flag that a mouse press sets and that the release
 * or the next selection change clears. Selection changes, including those made by the Select
 * methods, pass through one handler, which raises the signals and then records the new entry.
 */
#include "smartgroups/EnhancedPopup.h"

#include "platform/Basic.h"

#include <QMouseEvent>

EnhancedPopup::EnhancedPopup(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &EnhancedPopup::Event_Change);
}

void EnhancedPopup::Event_Change()
{
    if (UserMouseDown)
        emit UserSelected();
    // Cleared between the two signals: UserSelected handlers still see the flag set, Change
    // handlers see it cleared.
    UserMouseDown = false;
    emit Change();
    // Updated last, so that handlers of both signals can still read the previous entry.
    LastSelectedIndex = currentIndex();
}

void EnhancedPopup::mousePressEvent(QMouseEvent *event)
{
    UserMouseDown = true;
    const QPoint at = event->position().toPoint();
    // A handler that answers true keeps the press from QComboBox, so the list does not open; the
    // flag stays set all the same.
    if (MouseDown && MouseDown(at.x(), at.y()))
        return;
    QComboBox::mousePressEvent(event);
}

void EnhancedPopup::mouseReleaseEvent(QMouseEvent *event)
{
    UserMouseDown = false;
    const QPoint at = event->position().toPoint();
    if (MouseUp && MouseUp(at.x(), at.y()))
        return;
    QComboBox::mouseReleaseEvent(event);
}

void EnhancedPopup::selectFirst(const std::function<bool(int index)> &matches)
{
    for (int i = 0; i < count(); ++i) {
        if (matches(i)) {
            // Selecting the entry that is already current raises no signal, as Qt reports only
            // real changes.
            setCurrentIndex(i);
            return;
        }
    }
}

void EnhancedPopup::SelectText(const QString &text)
{
    selectFirst([&](int i) { return Basic::SameText(itemText(i), text); });
}

void EnhancedPopup::SelectRowTag(const QString &tag)
{
    selectFirst([&](int i) { return Basic::SameText(RowTag(i).toString(), tag); });
}

void EnhancedPopup::SelectRowTagVariant(const QVariant &tag)
{
    selectFirst([&](int i) { return RowTag(i) == tag; });
}

void EnhancedPopup::SelectRowTagInt64(qint64 tag)
{
    // A tag that is missing or not a number converts to 0, so a search for 0 also matches such
    // entries.
    selectFirst([&](int i) { return RowTag(i).toLongLong() == tag; });
}
