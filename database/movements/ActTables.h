#pragma once
// The tables of the administrative acts and their types, and the variation types. Every movement names its act, so the
// creditors module, whose history views are the first readers, declares them through this one
// declaration; the views, writes and numbering are the movements module's.

#include "database/engine/Schema.h"

namespace corvan::db {

inline void DeclareActTables(Module& m)
{
    m.table(QStringLiteral("CFTIPIATTO"))
        .integer(QStringLiteral("IDTIPOATTO"), Required)
        .text(QStringLiteral("DESTIPOATTO"), 255, Required | MultiLang)
        .flag(QStringLiteral("FLCDROBBL"))
        .primaryKey({QStringLiteral("IDTIPOATTO")})
        .lockStamp(QStringLiteral("CODSES"));
    m.table(QStringLiteral("CFATTI"))
        .integer(QStringLiteral("IDATTO"), Required)
        .integer(QStringLiteral("IDTIPOATTO"), Required)
        .integer(QStringLiteral("NUMATTO"), Required)
        .date(QStringLiteral("DTAATTO"), Required)
        .text(QStringLiteral("OGGETTO"), 1000, MultiLang)
        .integer(QStringLiteral("CODCDR"))
        .date(QStringLiteral("DTAESEC"))
        .text(QStringLiteral("NOMEFILE"), 255)
        .primaryKey({QStringLiteral("IDATTO")})
        .lockStamp(QStringLiteral("CODSES"))
        .references(QStringLiteral("IDTIPOATTO"), QStringLiteral("CFTIPIATTO"))
        .index({QStringLiteral("IDTIPOATTO"), QStringLiteral("NUMATTO")})
        .index({QStringLiteral("DTAATTO")});
    // The variation types, which the movements' variation views read as well.
    m.table(QStringLiteral("CFTIPIVAR"))
        .integer(QStringLiteral("IDTIPOVAR"), Required)
        .text(QStringLiteral("DESTIPOVAR"), 255, Required | MultiLang)
        .text(QStringLiteral("FLAPP"), 1)
        .text(QStringLiteral("FLTIPOVAR"), 1, Required)
        .primaryKey({QStringLiteral("IDTIPOVAR")})
        .lockStamp(QStringLiteral("CODSES"))
        .values(QStringLiteral("FLAPP"), {QStringLiteral("E"), QStringLiteral("S")})
        .values(QStringLiteral("FLTIPOVAR"), {QStringLiteral("A"), QStringLiteral("D")});
}

} // namespace corvan::db
