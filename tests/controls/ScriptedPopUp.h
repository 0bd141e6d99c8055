#pragma once

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QString>

// An undoable text control whose contextual menu answers with a preset item and records what it
// offered.
template <class Control>
class ScriptedPopUp : public Control {
public:
    QString choice;
    QMap<QString, bool> offered; // item text -> enabled

protected:
    QString PopUpMenu(QMenu &menu) override
    {
        offered.clear();
        record(menu);
        return choice;
    }

private:
    void record(QMenu &menu)
    {
        for (QAction *action : menu.actions()) {
            if (action->menu())
                record(*action->menu());
            else if (!action->isSeparator())
                offered.insert(action->text(), action->isEnabled());
        }
    }
};
