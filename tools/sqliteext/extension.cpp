// pelkohr: the program's collation "HR" and its old-engine SQL functions as a
// loadable SQLite extension, so that the standard sqlite3 tool (or a database
// browser) can open, query and check the program's database files:
//   sqlite3 Pelko.mdb
//   sqlite> .load /path/to/pelkohr
//   sqlite> PRAGMA integrity_check;
#include "platform/db/functions.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" {

#ifdef _WIN32
__declspec(dllexport)
#endif
int sqlite3_pelkohr_init(sqlite3* db, char** /*errorMessage*/, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    db::installOldEngineFunctions(db);
    return SQLITE_OK;
}

}  // extern "C"
