#pragma once
// Multi-year commitments ("pkGestPlur"): what the plan's writes, its lock and the generation of the
// yearly commitments share.
//
// A plan is one reference number NUMRIF with a row of CFIMPEGNIPLUR for each year and its details
// (CFDETTIMPPLUR, one per creditor and year). The forms lock a plan by its NUMRIF (the engine's lock
// of CFIMPEGNIPLUR with that key); every write under the lock gives all the plan's rows one new
// TMSLOCK, so the stamp of any of its rows tells whether the form's copy is current. The generation
// holds a year's rows for one session through their CODSES instead, with FLSELIMPPLUR marking those
// chosen; a hold of a session that is no longer alive counts for nothing.

#include "database/engine/Function.h"

#include <QString>
#include <QVariant>

namespace corvan::db::multiyear {

inline const QString kPackage = QStringLiteral("pkGestPlur");
inline const QString kPlan = QStringLiteral("CFIMPEGNIPLUR");
inline const QString kDetails = QStringLiteral("CFDETTIMPPLUR");

// Sessions alive now: "CODSESSIONE IN (" + LiveSessionsSql() + ")" binds LiveSince(sql).
QString LiveSessionsSql();
QString LiveSince(SqlRunner& sql);

// The user of another live session that holds rows of the plan for a generation, if any.
std::optional<QString> HeldForGenerationBy(CallContext& c, const QVariant& numRif);

} // namespace corvan::db::multiyear
