#pragma once

#include "controls/SheetHeading.h"
#include "windowing/WindowMenuWindow.h"

class QLabel;
class QPushButton;
class cAppIcon;

// A small sheet over work it does not do itself (a CSV import, a long reading of the library):
// the top SheetHeading makes, room for the subclass's own controls, and one button, PushButton1,
// that asks the work to stop. The button, Escape and closing the window all count as pressing it.
// While the work runs, closing either lets the window go at once or keeps it until the work has
// ended, as the subclass chooses; Finished closes it for good.
class ProgressSheet : public WindowMenuWindow {
    Q_OBJECT
public:
    cAppIcon *cAppIcon1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QPushButton *PushButton1 = nullptr;

    // Whether the work has been asked to stop.
    bool Cancelled() const { return mCancelled; }
    // The work has ended: the window closes.
    void Finished();
    void PushButton1_Action();

signals:
    void CancelPressed();

protected:
    // What closing the window does while the work runs, besides asking it to stop.
    enum class WhileWorking { LetGo, Stay };

    struct Look {
        QSize size;
        QString title;
        QString heading;
        QString explanation;
        // The explanation's height, when it needs more than the heading gives it.
        int explanationHeight = SheetHeading::kExplanationHeight;
        QString buttonCaption;
        QRect buttonFrame;
    };

    ProgressSheet(const Look &look, WhileWorking closing, QWidget *parent = nullptr);
    void closeEvent(QCloseEvent *event) override;

private:
    WhileWorking mClosing;
    bool mCancelled = false;
    bool mFinished = false;
};
