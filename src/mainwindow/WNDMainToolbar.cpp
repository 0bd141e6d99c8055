// The action bar, the toolbar's buttons, the details toggle and the timer that closes the tips.

#include "mainwindow/WNDMain.h"

#include "app/Presenter.h"
#include "app/Resources.h"
#include "controls/ActionBar.h"
#include "controls/TIMain.h"
#include "controls/canvasbutton.h"
#include "crash/TipsManager.h"
#include "domaininfo/WNDDomainInfo.h"
#include "mainwindow/ControlCommands.h"

#include <QAction>
#include <QTimer>

#include <memory>

namespace {

// The identifier is more than a name: ActionBarTop_ButtonAction turns it into a command, and
// PressOnly, in the view modes' file, looks the three view buttons up by the same text. A changed
// identifier has to be changed in those places too.
struct ActionBarEntry {
    const char *identifier;
    const char *picture; // and its "-down" twin when pressed
    int align;
};
// The bar's buttons in the order they are added: two from the left end, three from the right.
constexpr ActionBarEntry kActionBarButtons[] = {
    {"Add", "add-domain", 0},
    {"Delete", "remove-domain", 0},
    {"View Icons", "view-icons", 1},
    {"View Large List", "view-large-list", 1},
    {"View List", "view-list", 1},
};

} // namespace

void WNDMain::ActionBarTop_Open(ActionBar *bar)
{
    bar->ActionBarBackground = Resources::GetPNGPicture(QStringLiteral("bluebar.png"));
    for (const ActionBarEntry &entry : kActionBarButtons) {
        auto button = std::make_shared<ActionButton>();
        const QString picture = QLatin1String(entry.picture);
        // The picture name serves both states: "view-list" loads "view-list.tif" at rest and
        // "view-list-down.tif" when pressed. The third picture is left null.
        button->SetPicture(Resources::GetTiffPicture(picture + QStringLiteral(".tif")),
                           Resources::GetTiffPicture(picture + QStringLiteral("-down.tif")), QImage());
        button->Identifier = QLatin1String(entry.identifier);
        button->Align = entry.align;
        bar->AddButton(button);
    }
    // This only presses the button; the viewer's mode and row height are not touched here. Later
    // changes go through the SetViewTo methods, which press one view button and release the other
    // two.
    if (ActionButton *large = bar->GetButtonByIdentifier(QStringLiteral("View Large List")))
        large->SetVALUE(true);
}

void WNDMain::ActionBarTop_ButtonAction(ActionBar *, ActionButton *button)
{
    if (!button)
        return;
    using ControlCommands::ActionBarButton;
    // The view commands need no pressing of buttons here, because each SetViewTo method starts
    // with PressOnly. The menu's view commands take the same path, so bar and menu stay in step.
    switch (ControlCommands::ActionBarCommand(button->Identifier)) {
    case ActionBarButton::Add: PostDomainAdded(); break;
    case ActionBarButton::Delete: RemoveSelectedDomains(); break;
    case ActionBarButton::ViewIcons: SetViewToIcons(); break;
    case ActionBarButton::ViewLargeList: SetViewToLargeList(); break;
    case ActionBarButton::ViewList: SetViewToList(); break;
    case ActionBarButton::None: break;
    }
}

void WNDMain::TIMain1_Action(TIMain *, QAction *item)
{
    if (!item)
        return;
    using ControlCommands::ToolbarItem;
    // Items are told apart by object name, so the text on a toolbar item can change without
    // breaking its command.
    switch (ControlCommands::ToolbarCommand(item->objectName())) {
    case ToolbarItem::AddDomain:
        PostDomainAdded();
        break;
    case ToolbarItem::EditInfo:
        // Exactly one selected domain is required: none or several only beep. The test also guards
        // the next line, which uses the selected object without a null check.
        if (Displayer()->SelCount() == 1)
            WNDDomainInfo::instance()->EditDomain(Displayer()->GetSelectedObject()->GetDomainId(), this);
        else
            Presenter::instance().Beep();
        break;
    case ToolbarItem::UpdateInfo:
        WhatToUpdateDetails();
        break;
    case ToolbarItem::None:
        break;
    }
}

void WNDMain::PostDomainAdded()
{
    // The message carries a new, empty object with no properties set here. The action bar, the
    // toolbar and the viewer's contextual menu all add a domain through this one call.
    SendMessage(QStringLiteral("domainadded"), QString(), QVariant::fromValue(std::make_shared<cDisplayObject>()));
}

void WNDMain::TMRToolbarPic_Action(QTimer *) {}

void WNDMain::TMRCloseTips_Action(QTimer *)
{
    if (TipsManager::TipsGroup)
        TipsManager::CloseAllTipsWithFade();
}

void WNDMain::CBFTP_Open(canvasbutton *button)
{
    button->SetStandbyPicture(Resources::GetPNGPicture(QStringLiteral("ftp.png")));
    button->SetPressedPicture(Resources::GetPNGPicture(QStringLiteral("ftp_alt.png")));
}

void WNDMain::CBInfo_Open(canvasbutton *button)
{
    // The standby and pressed pictures set here are replaced by ToggleDomainInfo each time the
    // pane is toggled, so these are only the ones the button starts with.
    const QImage picture = Resources::showpreview();
    button->SetStandbyPicture(picture);
    button->SetPressedPicture(picture);
    button->SetVStandbyPicture(picture);
    button->SetVPressedPicture(picture);
}

void WNDMain::CBInfo_Action(canvasbutton *)
{
    ToggleDomainInfo();
}
