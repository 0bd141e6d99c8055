#pragma once

#include <QSlider>

// A slider that remembers the value it had before the latest change, so that a ValueChanged
// handler can work with the amount of the change (value() - prevValue).
class SliderExtensions : public QSlider {
    Q_OBJECT
public:
    explicit SliderExtensions(QWidget *parent = nullptr);

    int prevValue = 0;

signals:
    void ValueChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool mOpened = false;
};
