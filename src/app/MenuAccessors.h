#pragma once

class MenuItem;

// The items of the application's menu bar that code outside the windows reaches by name. Each
// looks its item up anywhere in the current menu bar (hidden items included) and answers
// nullptr when the item is not there, or when no menu bar has been installed yet.
namespace MenuAccessors {

MenuItem *WindowMenu();
MenuItem *WindowBringAllToFront();
MenuItem *WindowZoom();
MenuItem *WindowMinimize();
MenuItem *ViewToggleDomainDetailsView();
MenuItem *ViewLabel();
MenuItem *ViewColumns();
MenuItem *SpeechStopSpeaking();
MenuItem *SpeechStartSpeaking();
MenuItem *EditSelectAll();
MenuItem *EditCopy();
MenuItem *EditUndo();
MenuItem *EditRedo();

// Any item of the menu bar by name, for the accessors above and the windows' own.
MenuItem *Find(const char *name);

} // namespace MenuAccessors
