/*
 * Keeps one window for the calendar run and lets the run drive it: instance() makes it when there
 * is none, SetProgress moves the bar, and Finished starts a timer whose timeout closes the window.
 * The window deletes itself on closing, which clears sOpen, so a later instance() builds a new
 * one.
 */
#include "exchange/WNDiCalSync.h"

#include "app/kCommonStrings.h"
#include "controls/SheetWell.h"
#include "exchange/ThreadSyncCal.h"
#include "exchange/iCal.h"

#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kInitialMaximum = 100;

QString kSyncing()
{
    return QStringLiteral("Syncing with iCal...");
}

QString kSyncingExpl()
{
    return QStringLiteral("Sitemarq is syncing your domain expiry dates with iCal. You can change your sync settings "
                          "in the Preferences.");
}
} // namespace

WNDiCalSync *WNDiCalSync::instance()
{
    if (!sOpen)
        sOpen = new WNDiCalSync;
    return sOpen;
}

WNDiCalSync *WNDiCalSync::Current()
{
    return sOpen;
}

WNDiCalSync::WNDiCalSync()
    : ProgressSheet({.size = kSize,
                     .title = kSyncing(),
                     .heading = kSyncing(),
                     .explanation = kSyncingExpl(),
                     .buttonCaption = kCommonStrings::kCancel(),
                     .buttonFrame = QRect(359, 172, 80, 20)},
                    WhileWorking::LetGo)
{
    setAttribute(Qt::WA_DeleteOnClose);
    makeControls();
}

void WNDiCalSync::makeControls()
{
    QWidget *content = centralWidget();

    const SheetWell well = SheetWell::Make(content, QRect(37, 116, 385, 20), kInitialMaximum);
    ImageWell1 = well.well;
    ProgressBar1 = well.bar;

    // Cancel, Escape and the close box alike stop the run; Cancel also closes the window.
    connect(this, &ProgressSheet::CancelPressed, this, [] {
        // Before the first run there is no sync, and then there is nothing to stop.
        if (ThreadSyncCal *sync = iCal::iCalSync())
            sync->DoStop();
    });
    connect(PushButton1, &QPushButton::clicked, this, &QWidget::close);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kCloseDelayMs);
    connect(Timer1, &QTimer::timeout, this, &WNDiCalSync::Timer1_Action);
}

void WNDiCalSync::Finished()
{
    Timer1->start();
}

void WNDiCalSync::SetProgress(int value, int maximum)
{
    // An empty library shows an empty bar, not a busy one.
    ProgressBar1->setRange(0, qMax(maximum, 1));
    // The range goes first because QProgressBar ignores a value outside its present range: 250 of
    // 300 would be lost against a maximum of 100. A value of 45 against 40 shows as 40.
    ProgressBar1->setValue(qMin(value, qMax(maximum, 1)));
}

void WNDiCalSync::Timer1_Action()
{
    // The qualified name matters: a plain Finished() would start Timer1 again and the window would
    // never close.
    ProgressSheet::Finished();
}
