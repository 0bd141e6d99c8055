#pragma once

#include "controls/canvasbutton.h"

// The disclosure triangle of the dark panels: a toggle that points right while its section is
// closed (Value false) and down while it is open, white at rest and light grey while held down.
// It always opens closed, as a toggle that takes clicks.
class FWDisclosure : public canvasbutton {
    Q_OBJECT
public:
    explicit FWDisclosure(QWidget *parent = nullptr);

    // The triangle picture for a control of that size: open points down, closed points right.
    static QImage DrawTriangle(const QSize &size, bool open, const QColor &colour, qreal ratio = 1.0);

    static inline const QColor kRest = QColor(255, 255, 255);
    static inline const QColor kHeld = QColor(221, 221, 221);

private:
    void OpenTriangle();
};
