#pragma once

class QWidget;

// A container that is told when a control inside it changed its size by dx and dy pixels, so
// that it can grow or shrink with it and pass the change on outwards.
class xResizingControlContainer {
public:
    virtual ~xResizingControlContainer() = default;
    virtual void ContentResized(QWidget *control, int dx, int dy) = 0;
};
