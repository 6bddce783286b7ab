#pragma once
// The entry-point tables, one per stack module slot. The tables are process-wide; only the loader
// (BthAPI.cpp) writes them, and a stack's table is all empty whenever that stack is not loaded.

#include "bthstacks/BthStackNames.h"

#define BTH_TABLE_FIELD(name, type) type name = nullptr;
struct TBthSocketTable { BTH_SOCKET_ENTRIES(BTH_TABLE_FIELD) };
struct TBthMicrosoftTable { BTH_MICROSOFT_ENTRIES(BTH_TABLE_FIELD) };
struct TBthBlueSoleilTable { BTH_BLUESOLEIL_ENTRIES(BTH_TABLE_FIELD) };
struct TBthWidCommTable { BTH_WIDCOMM_ENTRIES(BTH_TABLE_FIELD) };
struct TBthToshibaTable { BTH_TOSHIBA_ENTRIES(BTH_TABLE_FIELD) };
struct TBthRapiTable { BTH_RAPI_ENTRIES(BTH_TABLE_FIELD) };
#undef BTH_TABLE_FIELD

// The bound entry points. Read from any thread once the loader has run.
extern TBthSocketTable BthSocket;
extern TBthMicrosoftTable BthMicrosoft;
extern TBthBlueSoleilTable BthBlueSoleil;
extern TBthWidCommTable BthWidComm;
extern TBthToshibaTable BthToshiba;
extern TBthRapiTable BthRapi;
