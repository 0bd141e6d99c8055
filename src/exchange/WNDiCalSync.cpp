#include "exchange/WNDiCalSync.h"

#include "app/kCommonStrings.h"
#include "controls/SheetHeading.h"
#include "controls/SheetWell.h"
#include "exchange/ThreadSyncCal.h"
#include "exchange/iCal.h"
#include "windowing/ButtonKeys.h"
#include "windowing/WindowList.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kInitialMaximum = 100;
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
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrame(WindowList::kSheetFrame);
    setCentralWidget(new QWidget(this));
    setFixedSize(kSize);
    makeControls();
}

void WNDiCalSync::makeControls()
{
    QWidget *content = centralWidget();

    const SheetHeading top = SheetHeading::Make(
        content, QStringLiteral("Syncing with iCal..."),
        QStringLiteral("Sitemarq is syncing your domain expiry dates with iCal. You can change your sync settings in "
                       "the Preferences."));
    cAppIcon1 = top.icon;
    StaticText1 = top.heading;
    StaticText2 = top.explanation;

    const SheetWell well = SheetWell::Make(content, QRect(37, 116, 385, 20), kInitialMaximum);
    ImageWell1 = well.well;
    ProgressBar1 = well.bar;

    PushButton1 = new QPushButton(kCommonStrings::kCancel(), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(359, 172, 80, 20);
    ButtonKeys::MakeCancel(PushButton1);
    connect(PushButton1, &QPushButton::clicked, this, &WNDiCalSync::PushButton1_Action);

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
    ProgressBar1->setValue(qMin(value, qMax(maximum, 1)));
}

void WNDiCalSync::Timer1_Action()
{
    close();
}

void WNDiCalSync::PushButton1_Action()
{
    if (ThreadSyncCal *sync = iCal::iCalSync())
        sync->DoStop();
    close();
}
