#pragma once

#include "controls/canvasbutton.h"

#include <QString>

// The push button of the dark panels: a capsule with a grey gradient, a light two-pixel border and
// its caption centred in bold white. It draws its normal, pressed and disabled pictures from its
// caption and size whenever the caption is assigned; the picture button shows the one that fits.
class FWPushbutton : public canvasbutton {
    Q_OBJECT
public:
    explicit FWPushbutton(QWidget *parent = nullptr);

    QString TextFont = QStringLiteral("System");
    int TextSize = 10;

    QString Caption() const { return mCaption; }
    // Stores the caption and draws the three pictures anew at the present size.
    void SetCaption(const QString &caption);

    enum class State { Normal, Down, Disabled };
    // The picture of one state for a button of that size and caption.
    static QImage DrawState(const QSize &size, const QString &caption, const QString &font, int fontSize,
                            State state, qreal ratio = 1.0);

private:
    void DrawNormal();
    void DrawDown();
    void DrawDisabled();

    QString mCaption;
};
