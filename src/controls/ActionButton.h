#pragma once

#include <QImage>
#include <QString>

// One button of an action bar: its pictures, its width and where the last paint put it. The owner
// creates it, sets its fields and adds it to the bar.
class ActionButton {
public:
    QString Identifier;
    // 0: placed from the bar's left edge; any other value: from its right edge.
    int Align = 0;
    int pWidth = 0;
    // A toggle keeps the state that a click gives it; any other button returns to off after its
    // action.
    bool Toggle = false;
    QString helptag;

    // Stores the normal, down and over pictures; the width is the normal picture's. Raises
    // NilObjectException without a normal picture.
    void SetPicture(const QImage &normal, const QImage &down, const QImage &over);
    QImage GetPictureNormal() const { return pPictureNormal; }
    QImage GetPictureDown() const { return pPictureDown; }
    QImage GetPictureOver() const { return pPictureOver; }
    int GetWidth() const { return pWidth; }
    int Left() const { return pLeft; }
    void SetLeft(int left) { pLeft = left; }
    // Builds the normal and down pictures: the image centred on the bar's background (normal) or
    // its pressed background (down), with border lines at both ends. A width of 0 or less makes
    // the button 10 pixels wider than the image. Raises NilObjectException when a picture needed
    // is missing.
    void CreateStandardButtonWithImage(const QImage &image, int width);
    // The same from given backgrounds, for the bar's own pictures or a test's.
    void CreateStandardButtonWithImage(const QImage &image, int width, const QImage &background,
                                       const QImage &downBackground);

    // The selected state; a change shows at the bar's next paint.
    bool VALUE() const { return mVALUE; }
    void SetVALUE(bool value) { mVALUE = value; }

protected:
    QImage pPictureNormal;
    QImage pPictureOver;

private:
    int pLeft = 0;
    QImage pPictureDown;
    bool mVALUE = false;
};
