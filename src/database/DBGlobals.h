#pragma once

#include "database/DomainLibrary.h"

#include <memory>

// The one open library of the program. Start-up creates it before opening the file; every part
// of the program reaches the database through it. The program releases it (MyDB.reset()) before
// it ends, which writes the options and closes the file while the message boxes still work.
namespace DBGlobals {

inline std::shared_ptr<DomainLibrary> MyDB;

} // namespace DBGlobals
