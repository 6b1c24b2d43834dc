/*
 * Builds the positional argument lists of the stored functions that write a detail row and reads
 * results back from the same lists, so the order of the entries must match the parameters in the
 * database.
 */
#include "movements/DetailRowCalls.h"

#include "core/data/StoredCall.h"

namespace corvan::movements {

namespace {
QString Flag(bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); }
} // namespace

bool InsertDetailRow(TCVStoredProc* proc, const QString& package, const QString& insert, DetailRowValues& v)
{
    QStringList args{v.idMov, v.date, v.idAtto, v.oggetto, v.codCdr, v.idCredDeb, v.codCdc, v.amount, Flag(v.flAut), Flag(v.flAutSc),
                     GetSessionCode(), QStringLiteral("?")};
    if (!proc || !CallStoredFunction(proc, package, insert, args))
        return false;
    // The call puts the new number in place of the last "?"; a failed call has already returned
    // and left v unchanged.
    v.numDett = args.last();
    return true;
}

UpdateOutcome UpdateDetailRow(TCVStoredProc* proc, const QString& package, const QString& alert, const QString& update,
                              const DetailRowValues& v)
{
    if (!proc)
        return UpdateOutcome::Failed;
    const QString ses = GetSessionCode();
    QStringList check{v.idMov, v.numDett, v.idCredDeb, v.idAtto, v.alertCdc, ses, QStringLiteral("?")};
    if (!CallStoredFunction(proc, package, alert, check))
        return UpdateOutcome::Failed;
    // Index 6 is the output, the last of seven entries. If it is still "?" the update is not sent,
    // and Stopped lets the caller tell this from a failed call.
    if (check.value(6) == QLatin1String("?"))
        return UpdateOutcome::Stopped;
    QStringList args{v.idMov, v.numDett, v.date, v.idAtto, v.oggetto, v.codCdr, v.idCredDeb, v.codCdc, v.amount, Flag(v.flAut),
                     Flag(v.flAutSc), ses};
    return CallStoredFunction(proc, package, update, args) ? UpdateOutcome::Done : UpdateOutcome::Failed;
}

} // namespace corvan::movements
