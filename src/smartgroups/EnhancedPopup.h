#pragma once

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <functional>

// A popup menu that tells a choice made with the mouse from any other change of its selection,
// remembers the entry selected before each change, keeps a tag per entry, and selects an entry by
// its text or its tag.
class EnhancedPopup : public QComboBox {
    Q_OBJECT
public:
    explicit EnhancedPopup(QWidget *parent = nullptr);

    // Set while a mouse press on the popup is under way; cleared by the release and by the next
    // change of selection.
    bool UserMouseDown = false;
    // The entry selected before the change being reported; -1 until the first change.
    int LastSelectedIndex = -1;

    // Events that answer whether they handled the press or release (false when unset).
    std::function<bool(int x, int y)> MouseDown;
    std::function<bool(int x, int y)> MouseUp;

    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index) { setCurrentIndex(index); }
    QVariant RowTag(int index) const { return itemData(index); }
    void SetRowTag(int index, const QVariant &tag) { setItemData(index, tag); }

    // Each selects the first entry that matches and changes nothing when none does: the entry's
    // text, ignoring letter case; its tag as text, ignoring letter case; its tag as a variant; its
    // tag as a whole number.
    void SelectText(const QString &text);
    void SelectRowTag(const QString &tag);
    void SelectRowTagVariant(const QVariant &tag);
    void SelectRowTagInt64(qint64 tag);

signals:
    // Every change of selection, after UserSelected.
    void Change();
    // A change of selection that follows a mouse press on the popup.
    void UserSelected();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Event_Change();
    void selectFirst(const std::function<bool(int index)> &matches);
};
