/*
 * Provides an initialisation call whose empty body changes no state.
 */
#include "windowing/CocoaSpellChecker.h"

namespace CocoaSpellChecker {

void CocoaSpellCheckerInitialize()
{
}

} // namespace CocoaSpellChecker
