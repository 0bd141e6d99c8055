#pragma once

#include "app/MenuHandler.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTextEdit;
class cAppIcon;

// The About window: the application's icon, name, version and copyright line and, when asked
// for, the credits in a scrolling area. One exists at a time; closing it ends it, and the next use
// of the accessor builds a new one. It stays out of the Window menu.
class AboutWindow : public QWidget, public MenuHandler {
    Q_OBJECT
public:
    static constexpr int kWidth = 284;
    static constexpr int kHeightWithCredits = 326;
    static constexpr int kHeightWithoutCredits = 200;
    static constexpr int kCopyrightTopWithCredits = 280;
    static constexpr int kCopyrightTopWithoutCredits = 132;

    // The open About window, or a new one (not shown yet).
    static AboutWindow *instance();

    cAppIcon *AppIconCanvas = nullptr;
    QTextEdit *EditAppCredits = nullptr;
    QLabel *StatAppName = nullptr;
    QLabel *StatAppVersion = nullptr;
    QLabel *StatAppCopyright = nullptr;

    // Lays the window out with or without the credits and brings it to the front.
    void Show(bool useCredits);
    // Puts the text into the credits area, its tags read as styles when `markup` is true.
    void SetCreditsFieldText(const QString &text, bool markup);

    // The package information text, or the fixed copyright line ending in `year` when it is empty.
    static QString CopyrightText(const QString &packageInfo, int year);

protected:
    bool UseCredits = false;

    void SetupWindow();

private:
    AboutWindow();

    void Constructor();
    void AddMenuHandlers();
    void StatAppName_Open();
    void StatAppVersion_Open();
    void StatAppCopyright_Open();
    bool _FileClose_Action();
    bool _FileCloseWindow_Action();
};
