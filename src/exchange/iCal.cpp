/*
 * Runs one calendar sync at a time and takes in its results. SyncWithiCal shows the window and
 * then calls RunSyncThread, which replaces the last sync object, connects its signals and starts
 * it. Progress moves the window's bar; Finished leads to RunFinished, which stores the results in
 * the preferences and tells the user of a stop or a failure. The window is looked up anew at each
 * signal, since Cancel may have deleted it meanwhile.
 */
#include "exchange/iCal.h"

#include "app/Clock.h"
#include "app/Presenter.h"
#include "app/WorkerThreads.h"
#include "exchange/ThreadSyncCal.h"
#include "exchange/WNDiCalSync.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"

#include <QCoreApplication>
#include <QPointer>

namespace iCal {

namespace {

QPointer<ThreadSyncCal> gSync;

void tell(const QString &headline, const QString &explanation, Presenter::Icon icon)
{
    Presenter::Message message;
    message.message = headline;
    message.explanation = explanation;
    message.icon = icon;
    if (WNDiCalSync *window = WNDiCalSync::Current())
        message.parent = window;
    Presenter::instance().ShowMessage(message);
}

void RunFinished(ThreadSyncCal *sync, const CalendarSyncResult &result)
{
    Preferences &preferences = Preferences::instance();
    // A run that brings no identifier must not overwrite the one already stored.
    if (!result.Identifier.isEmpty())
        preferences.SetValue(PreferenceKeys::kUid, result.Identifier.toUtf8());
    switch (result.outcome) {
    case CalendarSyncResult::Completed:
        preferences.SetValue(PreferenceKeys::kLastIcalSync, Clock::TotalSecondsNow());
        preferences.Save();
        if (WNDiCalSync *window = WNDiCalSync::Current())
            window->Finished();
        break;
    case CalendarSyncResult::Stopped:
        preferences.Save();
        if (WNDiCalSync *window = WNDiCalSync::Current())
            window->Finished();
        // Quitting stops a run without asking; there is nobody left to tell.
        if (!sync->isInterruptionRequested())
            tell(QStringLiteral("The calendar sync was stopped."),
                 QStringLiteral("The expiry dates of ") + QString::number(result.Handled) + QStringLiteral(" of ")
                     + QString::number(result.Domains)
                     + QStringLiteral(" domains were written to the calendar. The date of the last sync was not changed."),
                 Presenter::Icon::Note);
        break;
    case CalendarSyncResult::Failed:
        tell(QStringLiteral("iCal syncing could not be completed"),
             result.Message + QStringLiteral(" The date of the last sync was not changed."), Presenter::Icon::Caution);
        break;
    }
}

} // namespace

ThreadSyncCal *iCalSync()
{
    return gSync;
}

void RunSyncThread()
{
    // A run that is still going (its window was cancelled) ends before the next starts.
    delete gSync.data();
    auto *sync = new ThreadSyncCal(CalendarSyncSettings::Current(), QCoreApplication::instance());
    gSync = sync;
    // Both slots have the sync as their context, so they run in the thread that object belongs to,
    // not in the one that emits, and they go when it is deleted. They are connected before start()
    // so that no signal is missed.
    QObject::connect(sync, &ThreadSyncCal::Progress, sync, [](int value, int maximum) {
        if (WNDiCalSync *window = WNDiCalSync::Current())
            window->SetProgress(value, maximum);
    });
    QObject::connect(sync, &ThreadSyncCal::Finished, sync,
                     [sync](const CalendarSyncResult &result) { RunFinished(sync, result); });
    // Quitting stops the run and waits for it before the settings are saved.
    WorkerThreads::Add(sync);
    sync->start();
}

void SyncWithiCal(QWidget *parent)
{
    WNDiCalSync *window = WNDiCalSync::instance();
    // setParent hides the window, and without the flags it would become a plain child widget. So
    // it is called only for a new parent, with the flags passed on, and before show().
    if (parent && window->parentWidget() != parent->window())
        window->setParent(parent->window(), window->windowFlags());
    // Set before show(), because Qt does not apply a new modality to a window that is already
    // visible.
    window->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    window->show();
    RunSyncThread();
}

} // namespace iCal
