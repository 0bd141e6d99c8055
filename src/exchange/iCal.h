#pragma once

class QWidget;
class ThreadSyncCal;

// Starting calendar synchronisations and taking in their results on the main thread.
namespace iCal {

// The sync of the latest run, or nullptr before the first; replaced by the next run.
ThreadSyncCal *iCalSync();

// Starts a run on a thread of its own with the present settings; its progress goes to the sync
// window when that is open. A completed run records "Last_Ical_Sync" and the calendar's "uid"
// and saves the settings, then closes the window; a stopped run records only the "uid" and says
// that it stopped; a failed run says why and leaves the window open.
void RunSyncThread();

// The "Sync With iCal" command: shows the sync window as a sheet over `parent` and starts a run.
void SyncWithiCal(QWidget *parent);

} // namespace iCal
