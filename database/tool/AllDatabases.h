#pragma once
// Every database module of the program. A database/<subsystem> library adds one line to
// RegisterAllDatabases() (AllDatabases.cpp) and its target to DEPS in database/tool/CMakeLists.txt;
// the tool and the program call it once at start-up, before any schema or stored call is used.

namespace corvan::db {

void RegisterAllDatabases();

} // namespace corvan::db
