#pragma once

#include <QString>

// The About window's localisable texts.
namespace AboutWinConstants {

// The credits, in the credits markup (CreditsMarkup); the built-in text ships with the program.
QString kAppCredits(const QString &language = {});

} // namespace AboutWinConstants
