#pragma once
namespace app {
// Makes the program folder ready: the databases that are missing are created at the
// current schema, a new folder gets the demo practice. false when the folder cannot
// be used; the user has been told why.
bool openProgramFolder();
}  // namespace app
