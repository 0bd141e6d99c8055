#pragma once

#include "windowing/ProgressSheet.h"

class QFrame;
class QProgressBar;

// The sheet shown while a CSV file is imported: a heading, the file's name, a progress bar over
// the share of the file read, the count of domains imported so far and a Cancel button. It reads
// and writes nothing itself: the import asks Cancelled between its steps, and Cancel, Escape or
// closing the window otherwise (its close box, a quit) all count as Cancel; closing lets the
// window go at once, so that a quit goes on.
class WNDImportProgress : public ProgressSheet {
    Q_OBJECT
public:
    static constexpr QSize kSize{459, 213};

    explicit WNDImportProgress(const QString &fileName, QWidget *parent = nullptr);

    QFrame *ImageWell1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *txtCount = nullptr;

    // What the import is doing: reading the lines (Cancel works), saving them in the library,
    // then showing them (both too short to stop, and the window does not turn in between).
    enum class Stage { Reading, Saving, Showing };

    // `read` of `total` bytes of the file read, `imported` domains stored so far.
    void SetProgress(qint64 read, qint64 total, int imported);
    // Names the stage and draws the window at once.
    void SetStage(Stage stage);

    // The texts, for the window and for whoever tells of the import.
    static QString kImporting();
    static QString kImportingExpl();
    static QString kImportedSoFar();
    static QString kSaving();
    static QString kShowing();

signals:
    void StageChanged(WNDImportProgress::Stage stage);

private:
    void makeControls();
};
