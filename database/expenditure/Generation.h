#pragma once
// The generation of liquidations and payment orders from the detail rows of a commitment or of a
// liquidation, as the wizards drive it:
// - staging: the session's rows of the source (one per detail that still has something available)
//   and of its invoices (one per invoice link with an open amount), rewritten while the user chooses;
//   what was available is kept as it stood when the rows were made;
// - provisional generation: real movements marked with the session (CODSESGEN), their numbers and
//   date written back into the staging rows, the invoices' links carried on to them; what is
//   available is read again inside the generation's transaction, so a generation of another session
//   in between is never spent twice;
// - confirmation: the marker cleared and the final numbers given; cancellation: the movements
//   removed and the invoices' links put back as they were.
//
// Numbering: a provisional movement takes MAX(number of every movement of its year) + 1; at
// confirmation each takes MAX(number of the confirmed movements of the year) + 1, in the order of the
// provisional numbers. So a number that a cancelled generation held goes to the next movement
// confirmed, and the confirmed numbers of a year have no gaps however the sessions interleave.

#include "database/engine/Function.h"
#include "database/engine/Serialise.h"
#include "database/expenditure/MovementChain.h"
#include "values/Amount.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace corvan::db::generation {

// The columns of an invoice and of its row in the generation, for a CFGENFATFIN row g joined to the
// invoice f and to the source detail d.
QString InvoiceColumns();

// Where the rows of a generation come from, with the names of its staging columns.
struct Source {
    QString invoiceFlag;  // CFGENFATFIN.FLDALIQ: "S" from a liquidation, "N" from a commitment, "A" from an assessment
    QString staging;      // CFGENERAMAND, CFGENERALIQMAND, CFGENERAREV
    QString header, key, number; // the source movement and the key of its details
    QString detailTable;  // CFDETTLIQUIDAZIONI, CFDETTIMPEGNI
    QString amount, available, noInvoices, act, subject; // staging columns
    chain::Kind kind;     // of the source movement
    // removes every provisional movement that the session generated from sources of this kind
    void (*removeProvisional)(CallContext& c, qint64 session) = nullptr;
    // a row may take more than its detail has available (the page asks first): its generation then
    // raises the detail by the excess; otherwise such an amount is refused
    bool raisesAvailability = false;
    // the rows are generated in the order of their ids, as a caller that wrote them wants its movements
    // numbered; otherwise by creditor, as the wizard lists them
    bool inRowOrder = false;
    bool fromLiquidation() const { return kind == chain::Kind::Liquidation; }
    bool fromAssessment() const { return kind == chain::Kind::Assessment; }
};
const Source& FromLiquidation();
const Source& FromCommitment();
// The same rows generated in the order of their ids (PkGestSpeseImp.fnCFGenLiqMandDistintiInOrdine).
const Source& FromCommitmentInRowOrder();
// The source of "M" (a liquidation) or "L" (a commitment), as the calls name them; refuses any other.
const Source& SourceOf(CallContext& c, const QString& letter);
// What a source detail (alias `d`) still has available, as the movement views compute it.
QString AvailableSql(const Source& s, const QString& d);

// The assessment's source (collection orders); its provisional orders are removed by the revenue side.
const Source& FromAssessment(void (*removeProvisional)(CallContext& c, qint64 session));

// The invoices' staging table.
inline const QString kInvoiceStaging = QStringLiteral("CFGENFATFIN");

// Removes every provisional movement of the session, puts the invoices' links back and clears the
// numbers of its staging rows.
void RemoveProvisional(CallContext& c, qint64 session);
// Removes the provisional movements of sessions that have ended without confirming them.
void RemoveAbandonedProvisional(CallContext& c);
// Releases the session's locks of the invoices of its staging rows of `s` and deletes those rows.
void DeleteStaging(CallContext& c, const Source& s);

// A selected staging row, as the generation and its check read it.
struct Row {
    qint64 id = 0;
    QVariant key, number;           // the source detail
    QVariant idImp, numDettImp;     // the commitment detail under it
    QVariant creditor, costCentre, codCdr, numCdr, codResp, act, cig, cup;
    QString subject;                // all languages, joined
    QString creditorName;
    Amount amount, available, invoices; // invoices: the total of its invoices in the generation
};
// The session's selected rows of `s`; refuses none, an amount not above zero or (unless the source
// raises its availability) above what the row has available, and invoices that total more than the row.
std::vector<Row> CheckSelection(CallContext& c, const Source& s);

// The staging calls shared by every source: (re)build the session's rows of the source given first,
// delete them, rewrite one row (ID, FLSELEZIONE, IDATTO, OGGETTO, IMPORTO, CODCDR).
int FillStaging(CallContext& c, const Source& s);
int DeleteStagingRows(CallContext& c, const Source& s);
int RewriteStagingRow(CallContext& c, const Source& s);

// The numbers of one kind of movement of a year are given one session at a time.
using db::SerialiseNumbering;
// A provisional movement of the session: (id, year, number).
struct Provisional {
    QVariant id;
    int year;
    qint64 number;
};
// Makes the movements final: each takes the next number of the confirmed ones of its year (rows
// whose CODSESGEN is null), and the values given.
void MakeFinal(CallContext& c, chain::Kind kind, const std::vector<Provisional>& movements, QVariantHash values);

} // namespace corvan::db::generation
