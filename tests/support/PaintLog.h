#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

// Records the paints a widget receives, each with the region it was asked to paint, from its
// making on: how many paints a change costs and what they cover.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget &widget) : mWidget(widget) { widget.installEventFilter(this); }
    ~PaintLog() override { mWidget.removeEventFilter(this); }

    QList<QRegion> regions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &mWidget && event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent *>(event)->region();
        return false;
    }

private:
    QWidget &mWidget;
};
