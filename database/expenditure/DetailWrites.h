#pragma once
// What the stored functions of movement details, variations and reductions share: the header lock
// the caller's modify mode holds, the next number inside a movement, the centre of an assignment,
// and the availability checks made inside the write's transaction.

#include "values/Amount.h"
#include "database/engine/Function.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace corvan::db::details {

// The movement header of `table` with key `keyColumn` must exist and be locked by this session.
void RequireMovementLock(CallContext& c, const QString& table, const QString& keyColumn, const QVariant& id);
// MAX(numberColumn) + 1 among the rows of `table` matching `where` (columns = ? joined by AND).
qint64 NextNumber(CallContext& c, const QString& table, const QString& numberColumn, const QStringList& where,
                  const QVariantList& values);
// NUMCDR and CODRESP of an assignment; refuses an unknown or missing one.
struct Centre {
    QVariant codCdr, numCdr, codResp;
};
Centre RequireCentre(CallContext& c, const QVariant& codCdr);
// The same in two steps, the question going out with others (codCdr not null).
SqlRunner::Pending AskCentre(SqlRunner& sql, const QVariant& codCdr);
Centre CentreFrom(CallContext& c, const QVariant& codCdr, const SqlRunner::Pending& asked);
// Locks the parent row (PostgreSQL: FOR UPDATE, so that two sessions drawing on it queue up) and
// reads one amount column of its view; refuses when the row does not exist.
Amount LockAndRead(CallContext& c, const QString& table, const QString& view, const QString& column,
                   const QStringList& keys, const QVariantList& values, const QString& missing);
// An amount column of a view row; 0 when there is none.
Amount Read(CallContext& c, const QString& view, const QString& column, const QStringList& keys, const QVariantList& values);
// The amount, which must be above zero.
Amount RequirePositive(CallContext& c, const QString& name);
// "disponibili € 1.234,56" as the refusals give it.
QString Available(Amount a);
// What the check of an amount on a payment order (pkGestSpeseMand.fnContrDestMandDaMand) refuses,
// empty when it passes: the order's IDLIQ and DTAANN (none when the order does not exist), the
// liquidation the detail names; then, for a detail being changed, the most it may take.
QString OrderDrawRefusal(const std::optional<QVariantList>& order, const QVariant& idLiq);
QString OrderDetailExcess(Amount amount, Amount most);

} // namespace corvan::db::details

namespace corvan::db::details {

// The writes of one kind of detail row, variation or reduction, shared by both sides. Every function
// below runs inside the stored function's transaction: it writes, then reads back what the rows leave
// available and refuses (rolling everything back) when something went below zero, so that two
// sessions drawing on the same parent cannot both get its last amount.
struct Check {
    QString view, column;   // the figure that must not go below zero after the write
    QStringList keys;       // its key columns in the view
    QVariantList values;    // their values
    std::function<QString(Amount after)> message;
};
// Reads every check and refuses with the message of the first one below zero.
void Verify(CallContext& c, const std::vector<Check>& checks);

} // namespace corvan::db::details

namespace corvan::db::details {

// The parameters every detail, variation and reduction takes, by the names its functions declare:
// DTAMOV (date), IDATTO, OGGETTO, CODCDR (the manager's assignment; NUMCDR and CODRESP follow).
// The date lies between the year of the movement `id` of `header` and the session's working year.
QVariantHash CommonValues(CallContext& c, const QString& header, const QString& key, const QVariant& id);
// Param declarations of those names.
Param DateParam();
Param ActParam();
Param ObjectParam();
Param CentreParam();
Param AmountParam(const QString& name = QStringLiteral("IMPORTO"));
Param IdParam(const QString& name);

} // namespace corvan::db::details

namespace corvan::db::details {

// A detail that draws on nothing (commitment, assessment detail): insertion, the Alert an update
// asks first, and the update. Parameter names: the header key, NUMDETT, DTAMOV, IDATTO, OGGETTO,
// CODCDR, IDCREDDEB, CODCDC, IMPORTO, FLAUT, FLAUTSC.
struct FreeDetail {
    QString package, ins, alert, upd;
    QString header, key;          // CFIMPEGNI, IDIMP
    QString table, number;        // CFDETTIMPEGNI, NUMDETTIMP
    QString view, available;      // VWFRMCFDETTIMP, DISPLIQ
    QString childTable;           // the rows that draw on it (CFDETTLIQUIDAZIONI)
    QString subject, taken;       // "il creditore", "liquidato"
    // "dell'accertamento", "dell'impegno": the details together may not exceed the header's amount
    // with its variations, which is what the header weighs on its chapter (a header without an
    // amount of its own takes what its details hold); empty: they are not bound by it
    QString headerName = QString();
};
void RegisterFreeDetail(const FreeDetail& d);

// A detail that draws on a parent detail (liquidation, payment-order, collection-order detail).
// Parameter names: the header key, NUMDETT, the parent keys, DTAMOV, IDATTO, OGGETTO, CODCDR, IMPORTO.
struct DrawnDetail {
    QString header, key;                 // CFLIQUIDAZIONI, IDLIQ
    QString table, number;               // CFDETTLIQUIDAZIONI, NUMDETTLIQ
    QString parentTable, parentView, parentAvailable; // CFDETTIMPEGNI, VWFRMCFDETTIMP, DISPLIQ
    QStringList parentKeys;              // IDIMP, NUMDETTIMP (same names in both tables)
    QStringList copied;                  // columns taken from the parent row
    QString view, floor;                 // VWFRMCFDETTLIQ, DISPMAND: what must stay >= 0 of the row itself
    QString parentName, floorName;       // "del dettaglio dell'impegno", "già mandato"
    // an update may set the order's only detail to zero, as the form does before it replaces it
    bool onlyMayBeZero = false;
    // "della liquidazione": the details together may not exceed the header's own amount (a header
    // without one is not bound); empty: they are not bound by it
    QString headerName = QString();
};
int InsertDrawn(CallContext& c, const DrawnDetail& d);
int UpdateDrawn(CallContext& c, const DrawnDetail& d);

// A variation or reduction of a detail row. `fill` adds the kind's own columns to the values and
// returns the change it makes to the figures that `checks` verify.
struct Variation {
    QString header, key;                 // CFIMPEGNI, IDIMP
    QString detailTable;                 // CFDETTIMPEGNI
    QStringList detailKeys;              // IDIMP, NUMDETTIMP
    QString table, number;               // CFSTORNIIMP, NUMSTORNOIMP
    std::function<Amount(CallContext&, QVariantHash&)> fill;
    std::function<std::vector<Check>(CallContext&, const QVariantList& detailKey, Amount change)> checks;
    // the header is a commitment: what the write adds to it its chapter must cover
    bool chapterCover = false;
};
int InsertVariation(CallContext& c, const Variation& v);
int UpdateVariation(CallContext& c, const Variation& v);
// The variation type IDTIPOVAR, which must apply to the side `app` ("E" or "S"); its FLTIPOVAR.
QString RequireVariationType(CallContext& c, const QString& app);
// An amount parameter, 0 when empty.
Amount AmountOrZero(CallContext& c, const QString& name);

} // namespace corvan::db::details

namespace corvan::db::details {

// A reduction of an order detail (IMPDIMCOMP and IMPDIMRES): it may not take the detail below zero,
// and one typed negative may not give it more than its parent detail has left.
struct Reduction {
    QString header, key, detailTable, detailNumber; // CFMANDATI, IDMAND, CFDETTMANDATI, NUMDETTMAND
    QString table, number, detailView;              // CFSTORNIMAND, NUMSTORNOMAND, VWFRMCFDETTMAND
    QStringList parentKeys;                         // IDLIQ, NUMDETTLIQ
    QString parentView, parentAvailable;            // VWFRMCFDETTLIQ, DISPMAND
    QString detailName, parentName;                 // "del mandato", "del dettaglio della liquidazione"
    bool typed = false;                             // it carries a variation type of side "S"
};
Variation ReductionOf(const Reduction& r);
// The parameters followed by the session and, for an insertion, the output of the new number.
std::vector<Param> WithSession(std::vector<Param> params, bool output);

} // namespace corvan::db::details
