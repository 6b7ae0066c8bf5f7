#pragma once
// The folder that holds the program, as UTF-8. Callers append their file
// names to it unchanged, each with a leading separator.

#include <string>

std::string ProgramFolder();

// Whether folder names the folder the running program is in: a path that is
// no valid text, or too long for the system to give, comes back empty or
// altered, and the table and lock would land somewhere else (the working
// directory, or "/").
bool IsProgramFolder(const std::string& folder);
