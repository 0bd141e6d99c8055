#pragma once

#include "windowing/WindowMenuWindow.h"

#include <QPointer>
#include <QRect>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class cAppIcon;

// The window that offers a newer version: it names the program, the new and the running
// version, shows the release notes, and lets the user install the update, be reminded later or
// skip this version for good. A program that cannot replace itself here says why and offers the
// download page instead.
class WNDCheckNew : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 563;
    static constexpr int kHeight = 350;

    // The open window, or a new one, shown at once.
    static WNDCheckNew *instance();
    // The open window; nullptr when none.
    static WNDCheckNew *current();

    // Fills the window for one offer. The version is lower-cased, as the check reads it.
    void NewVersion(const QString &newVersion, const QString &releaseNotes, const QString &productPageURL,
                    const QString &downloadURL);

    // Where each control lies for a content area of `size`: the notes stretch both ways, the two
    // top labels in width, and the buttons keep their distance from the bottom (Skip This Version
    // from the left edge, the other two from the right).
    static QRect FrameFor(const QString &control, const QSize &size);

    cAppIcon *Canvas1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *TxtINfo = nullptr;
    QLabel *s1 = nullptr;
    QPlainTextEdit *EditField1 = nullptr;
    QPushButton *PBSkipThisVersion = nullptr;
    QPushButton *PBRemindMeLater = nullptr;
    QPushButton *PBGetUpdate = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WNDCheckNew();
    void makeControls();
    void placeControls();
    void TxtINfo_Open();
    void StaticText1_Open();
    void PBGetUpdate_Action();
    void PBRemindMeLater_Action();
    void PBSkipThisVersion_Action();
    bool FileCloseWindow();
    void offerDownloadPage(const QString &reason);

    QString pNewVersion;
    QString pDownloadURL;
    QString pMoreInfo;
};
