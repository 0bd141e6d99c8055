#pragma once

#include <QPointer>
#include <QWidget>

class MegaListbox;

// A narrow dark vertical scroll bar bound to the list beside it. It sizes its thumb to the share
// of rows that fit, scrolls the list when the thumb is dragged or the wheel turns, and hides
// itself (widening the list by its own width) when every row fits. The thumb's position is the
// master state: Value, the 1-based first row shown, follows from it, and every change of Value
// sets the list's scroll position; the scroller never reads that position back.
class cScroller : public QWidget {
    Q_OBJECT
public:
    // The track runs from kTrackInset to the height less kTrackInset; the thumb keeps between
    // kTrackInset and the height less kThumbBottomMargin less its own height.
    static constexpr int kTrackInset = 4;
    static constexpr int kThumbBottomMargin = 8;
    static constexpr int kValueMargin = 12;
    static constexpr int kMinimumThumb = 20;
    // A drag step within this distance of the press counts as near it.
    static constexpr int kOriginalYSlack = 5;
    // A thumb height that stands for "every row fits".
    static constexpr int kEverythingFits = -1;

    explicit cScroller(QWidget *parent = nullptr);

    int WidgetHeight = 40;
    int WidgetTop = 0;
    int OriginalY = 0;
    int pagestep = 10;

    int Maximum() const;
    void SetMaximum(int maximum);
    int Value() const { return mValue; }
    // Writing Value: stores it, raises ValueChanged(previous, v) and scrolls the list to v - 1;
    // the thumb stays where it is.
    void WriteValue(int v);
    int RowHeight() const;
    void SetRowHeight(int height);

    void BindListbox(MegaListbox *list);
    void ListRowsChanged();
    void ResizeWidget();
    void redraw(QPainter &g);
    void SetWidgetTop(int y);
    // Takes a thumb position, despite its name: moves the thumb there and sets Value from it.
    bool SetValue(int y);
    bool DoMouseWheel(int delta);
    bool isWithinOriginalY(int y) const;

    // The thumb height for a scroller `height` high showing rows `rowHeight` high of `maximum`;
    // larger than the height when every row fits.
    static int ThumbSize(int height, int rowHeight, int maximum);
    // The value a thumb whose top is at `widgetTop` stands for.
    static int ValueFromTop(int widgetTop, int height, int maximum);

signals:
    void ValueChanged(int previous, int value);
    void HideScrollBar();
    void ShowScrollBar();

protected:
    // The framework's mouse events in the scroller's coordinates.
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual bool MouseWheel(int delta);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool InWidget(int x, int y) const;
    int LowestTop() const;
    void ScrollList();

    int mMaximum = 0;
    int mValue = 0;
    bool InMouseDown = false;
    int LastX = 0;
    int LastY = 0;
    int mRowHeight = 0;
    // Where the press caught the thumb, measured from its top.
    int mGrabOffset = 0;
    QPointer<MegaListbox> MyListBox;
};
