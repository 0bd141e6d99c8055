#pragma once

#include <QWidget>

// A thin header bar for the top of a column such as the library source list: a grey gradient
// band with a centred, embossed title and, when resizable, a grip of three ridges at its right end
// with which the user drags the bar's width between MinimumResize and MaximumResize (both
// excluded). Each accepted step is reported through Resized.
class cLibraryHeader : public QWidget {
    Q_OBJECT
public:
    // The grip's width at the right end, and the edges beside it that take the pointer and a press.
    static constexpr int kGripWidth = 12;
    static constexpr int kPointerEdge = 3;
    static constexpr int kPressEdge = 4;
    // The title keeps clear of the grip and of the left edge.
    static constexpr int kTitleRightClearance = 14;
    static constexpr int kTitleMinimumX = 2;

    explicit cLibraryHeader(QWidget *parent = nullptr);

    int HeaderHeight = 0;
    QString HeaderText;
    bool Resizeable = false;
    int MinimumResize = 100;
    int MaximumResize = 300;

    // Where the title starts for a text `textWidth` pixels wide in a bar `width` pixels wide.
    static int TitleX(int width, int textWidth);
    // The title's baseline in a band `headerHeight` high for a font whose capitals are `capHeight`
    // high and whose descenders reach `descent` below the baseline: the capitals centred between
    // the top and bottom lines, and the descenders with the light copy a pixel below them kept
    // above the bottom line.
    static int TitleBaseline(int capHeight, int descent, int headerHeight);
    // Whether (x, y) lies on the grip, and whether x lies on the pointer edge or the press edge.
    bool InGrip(int x, int y) const;
    bool OnPointerEdge(int x) const;
    bool OnPressEdge(int x) const;

signals:
    void Resized(int delta);

protected:
    // The framework's mouse events in the bar's coordinates.
    virtual void MouseMove(int x, int y);
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void gradient(QPainter &g, int top, int count, const QColor &topColour, const QColor &bottomColour,
                  const QColor &lineColour);
    void DrawTitle(QPainter &g, int x, int baseline, const QColor &colour);

    int oldx = 0;
    bool mPressTaken = false;
};
