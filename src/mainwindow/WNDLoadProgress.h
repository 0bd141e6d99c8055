#pragma once

#include "windowing/WindowMenuWindow.h"

#include <QElapsedTimer>
#include <QPointer>

class QLabel;
class QPushButton;
class cAppIcon;

// The sheet shown while an entry of the library list takes long to load, as a stored query that
// never ends on its own would: the entry's name, what Stop does, and a Stop button. It reads
// nothing itself; Stop, Escape and closing the window all count as Stop.
class WNDLoadProgress : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr QSize kSize{459, 134};

    explicit WNDLoadProgress(const QString &entryName, QWidget *parent = nullptr);

    cAppIcon *cAppIcon1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QPushButton *PushButton1 = nullptr;

    bool Stopped() const { return mStopped; }
    // The load has ended: the window closes.
    void Finished();
    void PushButton1_Action();

    static QString kReading();
    static QString kReadingExpl();
    static QString kStop();
    // The counter's note after a Stop.
    static QString kStoppedNote();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void makeControls(const QString &entryName);

    bool mStopped = false;
    bool mFinished = false;
};

// Watches one load of a library entry for the library's stop check (cDB::StopCheck): quiet at
// first, it shows WNDLoadProgress, application-modal, once the load has run ShowAfterMs, and from
// then on lets that window answer while the query runs. Only what the window needs is let
// through: timers and sockets wait for the end of the load, and the library refuses, quietly,
// whatever else events would ask of it meanwhile.
class LoadWatch {
public:
    LoadWatch(const QString &entryName, QWidget *parent);
    ~LoadWatch();
    LoadWatch(const LoadWatch &) = delete;
    LoadWatch &operator=(const LoadWatch &) = delete;

    // Whether Stop has been pressed; asked by the library now and then.
    bool Check();
    // The window, once shown.
    WNDLoadProgress *Window() const { return mWindow; }

    // How long a load runs before the window shows; tests set 0.
    static int ShowAfterMs;

private:
    QString mEntryName;
    QPointer<QWidget> mParent;
    QPointer<WNDLoadProgress> mWindow;
    QElapsedTimer mRunning;
    QElapsedTimer mSinceEvents;
};
