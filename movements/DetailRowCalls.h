#pragma once
// The writes of a free detail row of a commitment or an assessment (one per creditor or debtor):
// the insertion, and the update that its Alert must let go on first. The row editors of the
// movement dialogs and of the wizards send the same arguments in the same order.

#include "core/data/DataFwd.h"

#include <QString>

namespace corvan::movements {

struct DetailRowValues {
    QString idMov, numDett;           // the movement, and the row (empty for a new one)
    QString date, idAtto, oggetto;    // date "dd/mm/yyyy" (empty when none), act, subject (every language)
    QString codCdr, idCredDeb, codCdc; // the manager's assignment, the subject, the cost centre
    QString alertCdc;                 // the cost centre the Alert is told
    QString amount;                   // wire text
    bool flAut = false, flAutSc = false;
};

// package.insert(movement, date, act, subject, assignment, subject id, cost centre, amount, "S"/"N",
// "S"/"N", session, "?"); on success the new row's number is put into values.numDett.
bool InsertDetailRow(TCVStoredProc* proc, const QString& package, const QString& insert, DetailRowValues& values);

enum class UpdateOutcome { Done, Failed, Stopped };
// package.alert(movement, row, subject id, act, cost centre, session, "?") and, when it succeeds and
// its output is not "?", package.update(movement, row, date, act, subject, assignment, subject id,
// cost centre, amount, "S"/"N", "S"/"N", session).
UpdateOutcome UpdateDetailRow(TCVStoredProc* proc, const QString& package, const QString& alert, const QString& update,
                              const DetailRowValues& values);

} // namespace corvan::movements
