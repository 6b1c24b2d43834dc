#pragma once
// The move of a commitment or an assessment to another chapter of the same side and year, with the
// movements linked to it and the centre of the new chapter, in the one transaction of the call.

#include <QString>
#include <QVariantList>

namespace corvan::db
{

// "S": fnCFImpegniCapUpd (commitment, chapter, management code, destination of use, session);
// "E": fnCFAccertamentiCapUpd (assessment, chapter, management code, destined amount, session).
void RegisterChapterChangeFunction(const QString& package, const QString& name, const QString& app);

class SqlRunner;

// Sets the assignment {CODCDR, NUMCDR, CODRESP} on the rows that follow a commitment ("S") or an
// assessment ("E") by its key: details, variations, liquidations or collection orders, payment
// orders and their details and reductions. The header itself is the caller's.
void SetLinkedMovementsCentre(SqlRunner& sql, const QString& app, qint64 id, const QVariantList& centre);

} // namespace corvan::db
