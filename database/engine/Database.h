#pragma once
// Everything a database/<subsystem> folder needs to declare its part of the schema: tables, views,
// demo rows (Schema.h), entities with their generic functions (Entity.h) and hand-written stored
// functions (Function.h). Each folder exposes one registration function, called once at start-up:
//
//     // database/creditors/CreditorsDatabase.h
//     void RegisterCreditorsDatabase();
//
//     // database/creditors/CreditorsDatabase.cpp
//     void RegisterCreditorsDatabase()
//     {
//         static bool done = false;
//         if (std::exchange(done, true))
//             return;
//         using namespace corvan::db;
//         Module& m = DeclareModule("creditors", 1);
//         m.table("CPNAZIONE")
//             .integer("IDRNAZIONE", Required)
//             .text("DESNAZIONE", 200, Required | MultiLang)
//             .text("CODISTATNAZ", 3)
//             .flag("INDATTIVO")
//             .primaryKey({"IDRNAZIONE"})
//             .lockStamp();
//         m.entity("PkGestServ", "CPNazione", "CPNAZIONE").generatedKey();
//         RegisterFunction("PkGestServ", "fnCPNazioneAttiva",
//             { In("IDRNAZIONE", ParamType::Integer), SessionParam() },
//             [](CallContext& c) {
//                 if (c.sql().exec("UPDATE CPNAZIONE SET INDATTIVO = 'S' WHERE IDRNAZIONE = ?",
//                                  { c.value("IDRNAZIONE") }) == 0)
//                     return c.fail("Nazione inesistente");
//                 return 1;
//             });
//     }
//
// and adds itself to RegisterAllDatabases() (database/tool/AllDatabases.cpp).

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/ReadOnlyQuery.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/engine/ValueChecks.h"
#include <utility>
