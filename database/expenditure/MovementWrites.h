#pragma once
// What the single-attribute writes of a movement share on both sides: the movement locked by the
// calling session, the write that moves the lock onto the row's new stamp, and the writes that are the
// same for payment and collection orders.

#include "database/expenditure/MovementChain.h"

#include <QVariantHash>

namespace corvan::db::chain {

// The locked movement of the call's first argument; an order must not be in a treasury list.
Link Locked(CallContext& c, Kind k);
// Writes the values into the movement's row and moves this session's lock onto its new stamp.
int WriteMovement(CallContext& c, const Link& m, QVariantHash values);
// The movement's act (IDATTO, which must exist) and its object (OGGETTO, required).
int UpdateObjectAndAct(CallContext& c, Kind k);
// CODGEST, when given, must be a management code.
void RequireManagementCode(CallContext& c);
// The code `param` of a list of the movements module (when declared) must be in it.
void RequireListed(CallContext& c, const char* param, const char* table, const char* column, const char* what);
// DTAANN and MOTIVAZANN of the locked order: once, not before its own date (`dateColumn`); `output`
// gets the order's id.
int CancelOrder(CallContext& c, Kind k, const QString& dateColumn, const QString& output);
// Undoes the cancellation of the locked order (refused when it is not cancelled).
int RestoreOrder(CallContext& c, Kind k);
// Deletes the movement's row and its lock.
void DeleteRowAndLock(CallContext& c, const Link& m);
// The movement of the call's first argument, locked by this session on the stamp it was granted on.
Link LockedMovement(CallContext& c, Kind k);
// Every later order of the year one number down; refused when one of them is in a treasury list or
// held by another session.
void CloseNumberingGap(CallContext& c, Kind k, const QVariant& year, const QVariant& number);

} // namespace corvan::db::chain

namespace corvan::db {

struct OrderAttributeNames {
    const char *codGest, *coverage, *treasuryAccount, *stampDuty;
};
// The management code, coverage flag, treasury account and stamp duty of an order of kind `k`.
void RegisterOrderAttributeFunctions(const QString& package, chain::Kind k, const OrderAttributeNames& names);

} // namespace corvan::db
