#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// A button drawn at the right of the button column in every row of a list.
struct cListButton {
    // The text drawn on the button; empty asks the list's GetButtonCaption per row.
    QString Caption;
    QVariant Tag;
    // The grey bevelled look instead of the plain filled one.
    bool Beveled = false;

    // A caption that hides the button in that row; it then takes no room.
    static inline const QString kNoButton = QStringLiteral("*nobutton*");
};

using cListButtonRef = std::shared_ptr<cListButton>;
