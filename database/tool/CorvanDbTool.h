#pragma once
// corvan-db, the database's own tool: creates and upgrades schemas, makes the embedded demo, runs a
// read-only query and makes one stored call.
//
//     corvan-db [options] create|upgrade [--common]
//     corvan-db [options] demo [--force]
//     corvan-db [options] sql [--common] [--csv] "SELECT ..."
//     corvan-db [options] call [--user ADMIN] PACKAGE.FUNCTION [ARG ...]
//     options: --engine sqlite|postgres  --data DIR  --schema USERNAME
//              --pg-host H  --pg-port P  --pg-database D  --pg-user U  --pg-service S
//
// Exit status: 0 success, 1 a refusal or failure (a Result below 1, a database error), 2 wrong usage,
// an unknown function or a wrong number of arguments.

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace corvan::db {

// Runs one command line (without the program name). The modules must be registered first.
int RunCorvanDb(const QStringList& args, QTextStream& out, QTextStream& err);

// The program's first start on the embedded engine: the demo body of the environment's settings is made
// when it is missing or half-made, as `demo --if-missing` makes it; `password` is asked only then, and an
// empty answer makes nothing. On PostgreSQL nothing is done: the administrator makes its schemas.
// 0 when the body is there, else 1 with the reason in `err`.
int MakeEmbeddedDemoIfMissing(const std::function<QString()>& password, QTextStream& out, QTextStream& err);

} // namespace corvan::db
