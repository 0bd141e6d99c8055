#pragma once

#include <QImage>
#include <QWidget>

// The application icon at 64 x 64 pixels in the top-left corner, its transparency taken from the
// separate grey mask picture (black opaque, white transparent).
class cAppIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 64;

    explicit cAppIcon(QWidget *parent = nullptr);

    // The icon with its mask applied; null while the bundle has no icon picture.
    QImage Icon() const { return mIcon; }
    // The picture with its transparency set from the mask's grey level; a missing mask leaves the
    // picture as it is.
    static QImage ApplyMask(const QImage &picture, const QImage &mask);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage mIcon;
};
