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

namespace corvan::db {

// Runs one command line (without the program name). The modules must be registered first.
int RunCorvanDb(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace corvan::db
