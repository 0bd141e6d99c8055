#pragma once

class QThread;

// The program's worker threads (calendar synchronisation, update unpacking), so that quitting can
// stop them and wait for them before the settings are saved and the library closed. A folder that
// starts a worker thread adds it here; a thread leaves the list when it is destroyed.
namespace WorkerThreads {

// Default time quitting waits for every worker thread together.
constexpr int kStopTimeoutMs = 5000;

void Add(QThread *thread);
int Count();
// Asks every running worker to stop (requestInterruption and quit of its event loop) and waits
// for them all within `timeoutMs`; answers whether they all ended. One that does not end in time
// is logged and left running.
bool StopAll(int timeoutMs = kStopTimeoutMs);

} // namespace WorkerThreads
