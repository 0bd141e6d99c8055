#pragma once

#include <QToolBar>

class QAction;
class QActionGroup;

// The Preferences window's toolbar: three toggle buttons, "General", "iCal" and "Custom Fields",
// one of which is pushed at a time; each shows a page of the window. A click reaches the window
// through actionTriggered with the button, whose objectName names it.
class TBPrefs : public QToolBar {
    Q_OBJECT
public:
    explicit TBPrefs(QWidget *parent = nullptr);

    QAction *TBGeneral = nullptr;
    QAction *TBiCal = nullptr;
    QAction *TBCustomFields = nullptr;

    // The buttons in toolbar order.
    QList<QAction *> Buttons() const { return {TBGeneral, TBiCal, TBCustomFields}; }

protected:
    // The buttons' help tags are empty: no tooltip shows over them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *AddButton(const QString &name, const QString &caption);

    QActionGroup *mGroup = nullptr;
};
