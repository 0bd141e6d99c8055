#pragma once

#include "windowing/WindowMenuWindow.h"

#include <QPointer>
#include <QSize>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class cAppIcon;

// The Update Domain Details sheet: three check boxes choose what a refresh of the selected
// domains (all shown ones when none is selected) fetches anew: WHOIS data, the site statistics
// and the thumbnail. The choices are remembered for the next time; OK stores them and starts the
// refresh through the main window, Cancel only closes. One sheet at a time, made anew for each
// opening, so each opening reads the stored choices.
class WNDWhatToUpdate : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr QSize kSize{445, 227};

    // The open sheet, or a new one (not yet shown).
    static WNDWhatToUpdate *instance();
    // The open sheet, or nullptr.
    static WNDWhatToUpdate *Current();

    // Shows the sheet over `parent`'s window and returns at once; the parent is blocked until the
    // sheet closes.
    void ShowWithin(QWidget *parent);

    // ---- Control accessors ----
    QGroupBox *GroupBox1() const { return mGroupBox1; }
    QCheckBox *chkThumbnails() const { return mchkThumbnails; }
    QCheckBox *chkWhois() const { return mchkWhois; }
    QCheckBox *chkDomainDetails() const { return mchkDomainDetails; }
    QLabel *StaticText1() const { return mStaticText1; }
    QPushButton *PushButton1() const { return mPushButton1; }
    QPushButton *PushButton2() const { return mPushButton2; }
    cAppIcon *cAppIcon1() const { return mcAppIcon1; }
    QLabel *StaticText2() const { return mStaticText2; }

    // OK: stores the choices, refreshes, closes.
    void PushButton1_Action();
    // Cancel: closes; nothing is stored or refreshed.
    void PushButton2_Action();

protected:
    void Open() override;

private:
    WNDWhatToUpdate();
    void Layout();
    void CreateControls();
    void _CreateControls0();

    QGroupBox *mGroupBox1 = nullptr;
    QCheckBox *mchkThumbnails = nullptr;
    QCheckBox *mchkWhois = nullptr;
    QCheckBox *mchkDomainDetails = nullptr;
    QLabel *mStaticText1 = nullptr;
    QPushButton *mPushButton1 = nullptr;
    QPushButton *mPushButton2 = nullptr;
    cAppIcon *mcAppIcon1 = nullptr;
    QLabel *mStaticText2 = nullptr;

    static inline QPointer<WNDWhatToUpdate> sOpen;
};
