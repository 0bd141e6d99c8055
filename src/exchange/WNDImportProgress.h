#pragma once

#include "windowing/WindowMenuWindow.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class cAppIcon;

// The sheet shown while a CSV file is imported: a heading, the file's name, a progress bar over
// the share of the file read, the count of domains imported so far and a Cancel button. It reads
// and writes nothing itself: the import asks Cancelled between its steps, and Cancel, Escape or
// closing the window otherwise (its close box, a quit) all count as Cancel.
class WNDImportProgress : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr QSize kSize{459, 213};

    explicit WNDImportProgress(const QString &fileName, QWidget *parent = nullptr);

    cAppIcon *cAppIcon1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QFrame *ImageWell1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *txtCount = nullptr;
    QPushButton *PushButton1 = nullptr;

    // What the import is doing: reading the lines (Cancel works), saving them in the library,
    // then showing them (both too short to stop, and the window does not turn in between).
    enum class Stage { Reading, Saving, Showing };

    // `read` of `total` bytes of the file read, `imported` domains stored so far.
    void SetProgress(qint64 read, qint64 total, int imported);
    // Names the stage and draws the window at once.
    void SetStage(Stage stage);
    bool Cancelled() const { return mCancelled; }
    // The import has ended: the window closes.
    void Finished();
    void PushButton1_Action();

    // The texts, for the window and for whoever tells of the import.
    static QString kImporting();
    static QString kImportingExpl();
    static QString kImportedSoFar();
    static QString kSaving();
    static QString kShowing();

signals:
    void CancelPressed();
    void StageChanged(WNDImportProgress::Stage stage);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void makeControls(const QString &fileName);

    bool mCancelled = false;
    bool mFinished = false;
};
