#pragma once

#include <QTimer>
#include <QWidget>

// A small spinning wheel that shows work under way; it turns only while shown. A click on it
// raises Clicked (the domain info window stops its query then).
class PanelProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit PanelProgressWheel(QWidget *parent = nullptr);

    static constexpr int kSpokes = 12;
    static constexpr int kStepMs = 80;
    int Step() const { return mStep; }

signals:
    void Open();
    void Clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QTimer mTimer;
    int mStep = 0;
    bool mOpened = false;
};
