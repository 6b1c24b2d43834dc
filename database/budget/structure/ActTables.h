#pragma once
// The tables of the administrative acts and their types, the variation types and the header
// variations. Every movement names its act, so the
// creditors module, whose history views are the first readers, declares them through this one
// declaration; the views, writes and numbering are the movements module's.

#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include <QStringList>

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

// The variations of a commitment's or an assessment's header: declared with the movements they vary,
// since every figure of a movement counts them; their views and writes are the movements module's.
inline void DeclareHeaderVariationTables(Module& m)
{
    Columns(m.table(QStringLiteral("CFSTORNIIMPTESTATA")),
        QStringLiteral("*IDSTORNOIMPTEST:i IDIMP:i IDATTO:i DTASTORNO:d OGGETTO:m1023 IDTIPOVAR:i "
                       "IMPSTORNO:a FLAZZERA:f ESERDEST:i FLCOPFPV:f "
                       "IDIMPNEW:i IDPRIMANOTA:i"))
        .lockStamp(QStringLiteral("CODSES"))
        .index({ QStringLiteral("IDIMP") })
        .index({ QStringLiteral("IDPRIMANOTA") });
    Columns(m.table(QStringLiteral("CFVARACCTESTATA")),
        QStringLiteral("*IDVARACCTEST:i IDACC:i IDATTO:i DTAVAR:d OGGETTO:m1023 IDTIPOVAR:i IMPVAR:a "
                       "IMPDESTVAR:a FLAZZERA:f ESERDEST:i "
                       "IDACCNEW:i IDPRIMANOTA:i"))
        .lockStamp(QStringLiteral("CODSES"))
        .index({ QStringLiteral("IDACC") })
        .index({ QStringLiteral("IDPRIMANOTA") });
}

// "2009-03-01" -> "01/03/2009" in SQL.
inline QString ItalianDateSql(const QString& column)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE SUBSTR(%1, 9, 2) || '/' || SUBSTR(%1, 6, 2) || '/' || SUBSTR(%1, 1, 4) END")
        .arg(column);
}

// The act in full, in each language version of its type and object: "Determina n. 12 del 01/03/2009 - Oggetto",
// for a CFATTI row `act` joined to its CFTIPIATTO row `type`; null when there is no act. The act list
// and every movement view read it, so a movement shows its act as the act list does.
inline QString DesEstesaSql(const QString& act = QStringLiteral("a"), const QString& type = QStringLiteral("ta"))
{
    QStringList versions;
    for (int i = 0; i <= 3; ++i) {
        const QString suffix = i == 0 ? QString() : QStringLiteral("__%1").arg(i);
        versions << QStringLiteral("COALESCE(NULLIF(%3.DESTIPOATTO%1, ''), %3.DESTIPOATTO, '') || ' n. ' || CAST(%4.NUMATTO AS VARCHAR(12)) || "
                                   "' del ' || COALESCE(%2, '') || CASE WHEN COALESCE(NULLIF(%4.OGGETTO%1, ''), %4.OGGETTO) IS NULL THEN '' "
                                   "ELSE ' - ' || COALESCE(NULLIF(%4.OGGETTO%1, ''), %4.OGGETTO) END")
                        .arg(suffix, ItalianDateSql(act + QStringLiteral(".DTAATTO")), type, act);
    }
    return QStringLiteral("(CASE WHEN %1.IDATTO IS NULL THEN NULL ELSE ").arg(act) +
        versions.join(QStringLiteral(" || '") + LangSeparator + QStringLiteral("' || ")) + QStringLiteral(" END)");
}

} // namespace corvan::db
