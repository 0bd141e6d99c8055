/*
 * Lays out a fixed-size sheet with a heading and one button, and turns a click or an early close
 * into a single cancel request. Both paths meet in PushButton1_Action, and whoever runs the work
 * calls Finished once it has ended.
 */
#include "windowing/ProgressSheet.h"

#include "controls/SheetHeading.h"
#include "windowing/ButtonKeys.h"
#include "windowing/WindowList.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

ProgressSheet::ProgressSheet(const Look &look, WhileWorking closing, QWidget *parent)
    : WindowMenuWindow(parent), mClosing(closing)
{
    setFrame(WindowList::kSheetFrame);
    setTitle(look.title);
    setCentralWidget(new QWidget(this));
    setFixedSize(look.size);
    QWidget *content = centralWidget();

    // The texts may name a file or an entry, which the heading shows as they are.
    const SheetHeading top = SheetHeading::Make(content, look.heading, look.explanation);
    cAppIcon1 = top.icon;
    StaticText1 = top.heading;
    StaticText2 = top.explanation;
    StaticText2->resize(StaticText2->width(), look.explanationHeight);

    PushButton1 = new QPushButton(look.buttonCaption, content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(look.buttonFrame);
    ButtonKeys::MakeCancel(PushButton1);
    connect(PushButton1, &QPushButton::clicked, this, &ProgressSheet::PushButton1_Action);
}

void ProgressSheet::PushButton1_Action()
{
    if (mCancelled)
        return;
    // Set before the signal goes out, so a handler that closes the window cannot cause a second
    // CancelPressed.
    mCancelled = true;
    PushButton1->setEnabled(false);
    emit CancelPressed();
}

void ProgressSheet::Finished()
{
    // Must precede close(): otherwise closeEvent would take the end of the work for a cancel and,
    // with Stay, refuse to close.
    mFinished = true;
    close();
}

void ProgressSheet::closeEvent(QCloseEvent *event)
{
    if (!mFinished) {
        PushButton1_Action();
        // Work that must end before anything else is done keeps its window until Finished.
        if (mClosing == WhileWorking::Stay) {
            event->ignore();
            return;
        }
    }
    WindowMenuWindow::closeEvent(event);
}
