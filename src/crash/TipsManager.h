#pragma once

#include <QObject>
#include <QPointer>

// The open tip balloons as a whole. Whoever shows balloons sets TipsGroup; the main window's
// close-tips timer calls CloseAllTipsWithFade while it is set.
namespace TipsManager {

inline QPointer<QObject> TipsGroup;

constexpr int kFadeMs = 500;
constexpr int kCloseAfterMs = 1000;

// Fades every open balloon out together and closes them a second after the fades began; the
// event loop runs on meanwhile. TipsGroup is cleared at once, and balloons opened after the call
// are left alone.
void CloseAllTipsWithFade();

} // namespace TipsManager
