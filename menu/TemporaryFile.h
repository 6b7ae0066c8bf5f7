#pragma once
// The temporary file a save writes before renaming it over the table. A
// signal that ends the program mid-save removes it too (through
// TerminationCleanup), so no highscore.txt.XXXXXX is left in the folder.

#include <string>

namespace menu {

// mkostemp(3) on path, a template ending in XXXXXX, which is filled in with
// the name made; the file is the one a signal removes until
// ForgetTemporaryFile(). A template too long to keep is still made, unguarded.
int MakeTemporaryFile(std::string& path, int flags);
void ForgetTemporaryFile();
// Async-signal-safe: unlinks the file made, if it was not forgotten.
void RemoveTemporaryFile();

}  // namespace menu
