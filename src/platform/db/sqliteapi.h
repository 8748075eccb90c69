#pragma once
// The SQLite interface of the old-engine functions. Built into the program they
// call SQLite directly; built into the loadable extension (tools/sqliteext) they
// call it through the routines the loading program hands over.
#ifdef PELKO_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
