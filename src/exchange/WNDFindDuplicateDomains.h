#pragma once

#include "windowing/ControlLocks.h"
#include "windowing/WindowMenuWindow.h"

#include <QPointer>

class MegaListbox;
class QLabel;
class QPushButton;

// The dialog that lists the domains entered more than once and deletes the extra copies. Two
// names are the same domain when they are equal, letter case ignored, once a leading "http://"
// and then a leading "www." are taken off; of each such set the domain added first (the lowest
// id) stays, every later one is listed. Remove Duplicates deletes every listed domain in one
// transaction: all of them go, or, after a failure, none. One window at a time; each opening
// searches afresh.
class WNDFindDuplicateDomains : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr QSize kSize{380, 371};

    // The open window, or a new one (not yet shown; showing it fills the list).
    static WNDFindDuplicateDomains *instance();
    // The open window, or nullptr.
    static WNDFindDuplicateDomains *Current();

    QLabel *StaticText1 = nullptr;
    MegaListbox *Listbox1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *PushButton2 = nullptr;

    // Remove Duplicates.
    void PushButton1_Action();
    // Cancel: closes the window; nothing is deleted.
    void PushButton2_Action();

protected:
    void Open() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    WNDFindDuplicateDomains();
    void makeControls();
    void fitColumns();
    bool deleteListed(const QList<qint64> &ids);

    ControlLocks mLocks{kSize};
    static inline QPointer<WNDFindDuplicateDomains> sOpen;
};
