#pragma once

#include "controls/ProgressWheel.h"

// The busy wheel of the dark panel: white spokes, and a click on it raises Clicked (the domain
// info window stops its query then).
class PanelProgressWheel : public ProgressWheel {
    Q_OBJECT
public:
    explicit PanelProgressWheel(QWidget *parent = nullptr);

signals:
    void Open();
    void Clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool mOpened = false;
};
