#pragma once

// The hook on the system spelling panel. Desktops here have no shared spelling panel for the
// program to take over, so there is nothing to install; text controls keep their own checking.
namespace CocoaSpellChecker {

void CocoaSpellCheckerInitialize();

} // namespace CocoaSpellChecker
