#pragma once

#include "app/FileType.h"

// The file types the program declares: CSV, for the open dialog of the CSV import.
namespace FileTypes1 {

// Registers the types; called once at start-up.
void _Initialize();
// The CSV type: name "CSV", extension ".csv".
const FileType &CSV();

} // namespace FileTypes1
