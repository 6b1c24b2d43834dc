#pragma once
// Pieces of the creditors module, declared by RegisterCreditorsDatabase in this order.

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/ValueChecks.h"

namespace corvan::db::creditors {

inline const QString kPkGestServ = QStringLiteral("PkGestServ");

void DeclareTables(Module& m);
// Movement tables and views that the register's history and order-detail dialogs read.
void DeclareMovements(Module& m);
void DeclareEntities(Module& m);
void DeclareFunctions();
void DeclareDemo(Module& m);

// Refuses the write when another live session holds the subject's record lock.
void CheckSubjectFree(CallContext& c, const QVariant& idCredDeb);
// Refuses the write unless this session holds the subject's record lock: the lock that its payment
// methods and payees are changed under, as the register keeps it while they are edited.
void RequireSubjectLock(CallContext& c, const QVariant& idCredDeb);
inline const QString kSubjectLock = QStringLiteral("il blocco del soggetto in CFANAGRCREDDEB");
// Text of a value, trimmed; empty for null.
inline QString Trimmed(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
// Null for a null, empty or zero key ("0" is what some forms send for "none").
QVariant KeyOrNull(const QVariant& v);

} // namespace corvan::db::creditors
