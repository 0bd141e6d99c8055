#pragma once

#include <QTimer>

class undoMessenger;

// The pause timer of the undoable text controls: it fires once, 500 ms after the last change,
// and tells its field to record a snapshot.
class TMRUndoTimer : public QTimer {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 500;

    explicit TMRUndoTimer(undoMessenger *messenger, QObject *parent = nullptr);
    ~TMRUndoTimer() override;

    // Switches the timer off and forgets the field, so nothing reaches a field that is going away.
    void Release();
    // Restarts the single-shot countdown.
    void Restart();

protected:
    virtual void Action();

private:
    undoMessenger *myMessenger;
};
