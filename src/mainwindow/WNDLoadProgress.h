#pragma once

#include "windowing/ProgressSheet.h"

#include <QElapsedTimer>
#include <QPointer>

// The sheet shown while an entry of the library list takes long to read (to load it in the viewer
// or to export it), as a stored query that never ends on its own would: the entry's name, what
// Stop does, and a Stop button. It reads nothing itself; Stop, Return, Enter, Escape and closing
// the window all count as Stop, and the window stays until the reading has ended.
class WNDLoadProgress : public ProgressSheet {
    Q_OBJECT
public:
    static constexpr QSize kSize{459, 134};

    // `explanation` says what Stop does; the load's by default.
    explicit WNDLoadProgress(const QString &entryName, QWidget *parent = nullptr, const QString &explanation = {});

    bool Stopped() const { return Cancelled(); }

    static QString kReading();
    static QString kReadingExpl();
    // What Stop does when the entry is being exported.
    static QString kExportingExpl();
    static QString kStop();
    // The counter's note after a Stop.
    static QString kStoppedNote();
};

// Watches one reading of a library entry for the library's stop check (cDB::StopCheck): quiet at
// first, it shows WNDLoadProgress, application-modal, once the reading has run ShowAfterMs, and
// from then on lets that window answer while the query runs. Only what the window needs is let
// through: timers and sockets wait for the end of the reading, and the library refuses, quietly,
// whatever else events would ask of it meanwhile. `explanation` as WNDLoadProgress takes it.
class LoadWatch {
public:
    LoadWatch(const QString &entryName, QWidget *parent, const QString &explanation = {});
    ~LoadWatch();
    LoadWatch(const LoadWatch &) = delete;
    LoadWatch &operator=(const LoadWatch &) = delete;

    // Whether Stop has been pressed; asked by the library now and then.
    bool Check();
    // Whether Stop was pressed, without letting events through.
    bool Stopped() const;
    // The window, once shown.
    WNDLoadProgress *Window() const { return mWindow; }

    // How long a load runs before the window shows; tests set 0.
    static int ShowAfterMs;

private:
    QString mEntryName;
    QString mExplanation;
    QPointer<QWidget> mParent;
    QPointer<WNDLoadProgress> mWindow;
    QElapsedTimer mRunning;
    QElapsedTimer mSinceEvents;
};
