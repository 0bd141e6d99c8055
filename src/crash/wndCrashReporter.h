#pragma once

#include "platform/HTTPSocket.h"
#include "windowing/WindowMenuWindow.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>

class HTTPSocketQPX;
class ProgressWheel;
class QLabel;
class QPushButton;
class QTabWidget;
class TextAreaUndo;
class TextFieldUndo;
class cAppIcon;

// The first window after an unhandled error: it shows the report, takes the user's name, e-mail
// address and what they were doing, and sends all of it to the report service in one GET. It
// closes itself on Dismiss or once the service has confirmed the report; any other outcome
// leaves it open with every text as it was, so the report can be sent again or copied.
class wndCrashReporter : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 458;
    static constexpr int kHeight = 426;
    static constexpr int kDetailsTab = 0;
    static constexpr int kReportTab = 1;

    explicit wndCrashReporter(QWidget *parent = nullptr);
    ~wndCrashReporter() override;

    // The controls, in the order the window creates them.
    cAppIcon *cvsAppIcon = nullptr;
    HTTPSocketQPX *sktReport = nullptr;
    QLabel *lblBigBoldInfo = nullptr;
    QLabel *lblSmallInfo = nullptr;
    QTabWidget *tabCrashReporter = nullptr;
    QLabel *lblSmallBoldInfo[3] = {};
    QLabel *lblSmallBlueInfo1 = nullptr;
    TextAreaUndo *txtCrashReport = nullptr;
    TextAreaUndo *txtActivity = nullptr;
    TextFieldUndo *txtEMail = nullptr;
    TextFieldUndo *txtName = nullptr;
    QPushButton *btnQuit = nullptr;
    ProgressWheel *arwBusy = nullptr;
    QPushButton *btnSubmitReport = nullptr;

    void sktReport_PageReceived(const QString &url, int httpStatus, const InternetHeaders &headers,
                                const QByteArray &content);
    void sktReport_Error(int code);
    void btnQuit_Action();
    void btnSubmitReport_Action();

    // Whether a report is on its way (the wheel turns and Submit Report waits).
    bool IsSending() const;

protected:
    void Close() override;

private:
    void Constructor();
    void CreateControls(QWidget *content);
    void placeOnTab(QWidget *control, int tab, const QRect &frame);
    void showTab(int tab);
    void setSending(bool sending);
    void tell(const QString &message, const QString &explanation);

    QList<QPair<QWidget *, int>> mTabControls;
};
