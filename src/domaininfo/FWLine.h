#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// The etched separator of the dark panels: a dark row over a lighter one across the control's
// middle, the rest transparent. The picture is drawn once, when the line opens, at the size it has
// then; OPen comes first so the owner can place and size the line.
class FWLine : public QWidget {
    Q_OBJECT
public:
    explicit FWLine(QWidget *parent = nullptr);

    QColor myColor = QColor(18, 18, 18);
    static inline const QColor kLowerColor = QColor(74, 74, 74);

    // The picture of a line of that size.
    static QImage DrawLine(const QSize &size, const QColor &upper, qreal ratio = 1.0);
    QImage Picture() const { return mPicture; }

signals:
    void OPen();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage mPicture;
    bool mOpened = false;
};
