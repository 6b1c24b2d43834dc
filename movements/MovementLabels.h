#pragma once
// What the movement pages show beside a code: the act's description, the centre's, the manager's,
// the creditor's or debtor's name, the cost centre's and the variation type's; and the sum of an
// amount column over a list. Each gives "" (or 0) when the code is empty or nothing is found.

#include "values/Amount.h"
#include "core/data/DataFwd.h"

#include <QList>
#include <QString>

class QLabel;

namespace corvan::movements {

// DESESTESA of VWFRMCFATTI.
QString ActDescription(TCVOraSession* session, const QString& idAtto);
// The centre's description in the shared centres of TDMGestGenerale.
QString CentreDescription(const QString& numCdr);
// The manager of a centre, among the managers of every centre.
QString ManagerDescription(TCVOraSession* session, const QString& codCdr);
// The name of a creditor or debtor as the register shows it.
QString SubjectName(TCVOraSession* session, const QString& idCredDeb);
// The cost centre's description in the shared centres of TDMGestGenerale.
QString CostCentreDescription(const QString& codCdc);
// The variation type's description in the shared types of TDMGestGenerale.
QString VariationTypeDescription(const QString& idTipoVar);
// The first destination of use of a revenue chapter (IDDESTUSO), "" when it has none: the totals of
// destinations are read on it.
QString ChapterDestinationOfUse(TCVOraSession* session, const QString& idCapitoloE);

// The sum of an amount column over every row of an open list; its current row is kept.
Amount SumColumn(TDataSet* list, const QString& field);

// "code - description" of a manager among the shared managers; "" for an empty code.
QString ManagerLine(const QString& codResp);
// The act, centre and manager of a detail or variation row into a page's labels; all empty when the
// page has no row.
void ShowActCentreManager(TDataSet* row, bool hasRow, TCVOraSession* session, QLabel* act, QLabel* centre, QLabel* manager);
// A totals function of one movement: its id, then one output for each label, shown as amounts. False
// when the id is empty or the call failed (its message is already shown); the labels stay as they were.
bool ShowMovementTotals(TCVStoredProc* proc, const QString& package, const QString& function, const QString& id,
                        const QList<QLabel*>& labels);

} // namespace corvan::movements
