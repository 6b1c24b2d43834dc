// Deletions of expenditure movements, of their detail rows and of their variations, each under the
// lock that the form's modify mode holds. What belongs to the row goes with it (details, variations,
// classification links, its invoice links); what stands on it refuses the deletion: a commitment
// with liquidations or orders, a liquidation with orders, a detail something was drawn from, and
// what other rows hang on it (a commitment's header variations, petty-cash vouchers). An order in a treasury list is never
// deleted nor renumbered.
//
// Deleting a payment order closes the gap in the year's numbering: every later order of the year
// moves down by one, in the same transaction, and gets a new stamp (a form that shows it must read
// it again before it locks it). So the deletion is refused when a later order is in a treasury list
// (its number is the treasurer's) or held by another session.

#include "database/booking/MovementBooking.h"
#include "database/budget/structure/ChapterCover.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/MovementChain.h"
#include "database/expenditure/MovementWrites.h"
#include "values/Formats.h"

#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/ValueChecks.h"

namespace corvan::db {

namespace {

using namespace chain;
QString S(const char* s) { return QString::fromUtf8(s); }

// A declared table of another module (the schema may not have it) that names the movement.
struct Dependent {
    const char* table;
    const char* column;
    const char* what; // "buoni economali"
};

void RefuseDependents(CallContext& c, const Link& m, std::initializer_list<Dependent> dependents)
{
    for (const Dependent& d : dependents) {
        if (!FindTable(S(d.table)))
            continue;
        if (c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(d.table), S(d.column)), {m.id}))
            c.refuse(S("%1 ha %2: non può essere cancellato.").arg(m.label, S(d.what)));
    }
}

// Deletes the rows of `table` whose `column` is the movement's, when the module declared the table.
void DeleteOwned(CallContext& c, const char* table, const char* column, const QVariant& id)
{
    if (FindTable(S(table)))
        c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(S(table), S(column)), {id});
}

bool Listed(const QVariantList& row, int numberAt) { return !row.at(numberAt).isNull() || !row.at(numberAt + 1).isNull(); }

int DeleteCommitment(CallContext& c)
{
    const Link m = LockedMovement(c, Kind::Commitment);
    if (!Below(c, Kind::Commitment, m.id).empty())
        c.refuse(S("%1 ha liquidazioni: non può essere cancellato.").arg(m.label));
    RefuseDependents(c, m, {{"ECDETTBECSPESA", "IDIMP", "buoni economali"},
                            {"CFSTORNIIMPTESTATA", "IDIMP", "variazioni di testata"},
                            {"CFSTORNIIMPTESTATA", "IDIMPNEW", "la variazione che l'ha portato da un altro esercizio"}});
    economic::UnbookMovement(c, S("CFIMPEGNI"), {m.id});
    c.sql().exec(S("DELETE FROM CFFATFIN WHERE IDIMP = ?"), {m.id});
    DeleteOwned(c, "CFCLASSMOV", "IDIMP", m.id);
    c.sql().exec(S("DELETE FROM CFSTORNIIMP WHERE IDIMP = ?"), {m.id});
    c.sql().exec(S("DELETE FROM CFDETTIMPEGNI WHERE IDIMP = ?"), {m.id});
    // a yearly row of a multi-year plan that generated it may be generated again
    c.sql().exec(S("UPDATE CFIMPEGNIPLUR SET IDIMPGEN = NULL WHERE IDIMPGEN = ?"), {m.id});
    DeleteRowAndLock(c, m);
    return 1;
}

int DeleteLiquidation(CallContext& c)
{
    const Link m = LockedMovement(c, Kind::Liquidation);
    if (!Below(c, Kind::Liquidation, m.id).empty())
        c.refuse(S("%1 ha mandati: non può essere cancellata.").arg(m.label));
    // its invoices go back to the commitment details they were linked to
    c.sql().exec(S("UPDATE CFFATFIN SET IDLIQ = NULL, NUMDETTLIQ = NULL WHERE IDLIQ = ?"), {m.id});
    c.sql().exec(S("DELETE FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = ?"), {m.id});
    DeleteRowAndLock(c, m);
    return 1;
}

int DeletePaymentOrder(CallContext& c)
{
    const Link m = LockedMovement(c, Kind::PaymentOrder);
    const auto row = c.sql().firstRow(S("SELECT ESER, NUMMAND, NUMDISTINTA, DTADISTINTA FROM CFMANDATI WHERE IDMAND = ?"), {m.id});
    if (Listed(*row, 2))
        c.refuse(S("%1 è in una distinta di tesoreria: non può essere cancellato.").arg(m.label));
    RefuseDependents(c, m, {{"ECDETTBECSPESAMAND", "IDMAND", "buoni economali rimborsati"}, {"ECPRELMAND", "IDMAND", "prelievi economali"}});
    economic::UnbookMovement(c, S("CFMANDATI"), {m.id});
    c.sql().exec(S("UPDATE CFFATFIN SET IDMAND = NULL, NUMDETTMAND = NULL WHERE IDMAND = ?"), {m.id});
    DeleteOwned(c, "CFCLASSMOV", "IDMAND", m.id);
    for (const char* t : {"CFSTORNIMAND", "CFDETTMANDPAG", "CFDETTMANDATI"})
        c.sql().exec(S("DELETE FROM %1 WHERE IDMAND = ?").arg(S(t)), {m.id});
    DeleteRowAndLock(c, m);
    CloseNumberingGap(c, Kind::PaymentOrder, row->at(0), row->at(1));
    return 1;
}

} // namespace

namespace chain {

// The movement, locked by this session on the stamp it was granted on.
Link LockedMovement(CallContext& c, Kind k)
{
    const KindInfo& i = Info(k);
    const QVariant id = c.value(0);
    if (id.isNull())
        c.refuse(S("Movimento non specificato."));
    RequireHeldLock(c.sql(), i.table, {id}, c.sessionCode(), S("Il movimento %1 non esiste più: aggiornare i dati."));
    return Movement(c, k, id);
}

void DeleteRowAndLock(CallContext& c, const Link& m)
{
    const KindInfo& i = Info(m.kind);
    // once the order is gone nothing names the chapter its second lock holds
    if (m.kind == Kind::PaymentOrder || m.kind == Kind::CollectionOrder)
        ReleaseChapterOfOrder(c, m.kind, m.id);
    c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(i.table, i.key), {m.id});
    c.sql().exec(S("DELETE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), {i.table, LockKeyOf(m)});
}

void CloseNumberingGap(CallContext& c, Kind k, const QVariant& year, const QVariant& number)
{
    if (year.isNull() || number.isNull())
        return;
    const KindInfo& i = Info(k);
    const bool collection = k == Kind::CollectionOrder;
    QSqlQuery q = c.sql().query(S("SELECT %1, %2, NUMDISTINTA, DTADISTINTA, TMSLOCK FROM %3 WHERE ESER = ? AND %2 > ? ORDER BY %2")
                                    .arg(i.key, i.number, i.table),
                                {year, number});
    std::vector<Link> later;
    while (q.next()) {
        const QString label = S("%1 n. %2/%3").arg(i.name, q.value(1).toString(), year.toString());
        if (!q.value(2).isNull() || !q.value(3).isNull())
            c.refuse(S("La numerazione %1 non può essere compattata: %2 è in una distinta di tesoreria.")
                         .arg(collection ? S("delle reversali") : S("dei mandati"), label));
        later.push_back({k, q.value(0), q.value(4).toString(), label});
    }
    RefuseHeldByOthers(c, later);
    if (!later.empty())
        c.sql().exec(S("UPDATE %1 SET %2 = %2 - 1, TMSLOCK = ? WHERE ESER = ? AND %2 > ?").arg(i.table, i.number),
                     {NewLockStamp(), year, number});
}

} // namespace chain

} // namespace corvan::db

namespace corvan::db {

namespace {

using namespace details;

// The detail row of the movement, which must exist.
QVariantList RequireDetail(CallContext& c, const QString& table, const QStringList& keys)
{
    const QVariantList values = c.values(keys);
    QStringList where;
    for (const QString& k : keys)
        where << k + S(" = ?");
    if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2").arg(table, where.join(S(" AND "))) + c.sql().forUpdate(), values))
        c.refuse(S("Il dettaglio %1 non esiste più: aggiornare i dati.").arg(values.constLast().toString()));
    return values;
}

void RefuseOrderInList(CallContext& c, const QVariant& order)
{
    const auto row = c.sql().firstRow(S("SELECT NUMDISTINTA, DTADISTINTA, ESER, NUMMAND FROM CFMANDATI WHERE IDMAND = ?"), {order});
    if (row && Listed(*row, 0))
        c.refuse(S("Il mandato n. %1/%2 è in una distinta di tesoreria: non può essere cambiato.")
                     .arg(row->at(3).toString(), row->at(2).toString()));
}

int DeleteCommitmentDetail(CallContext& c)
{
    RequireMovementLock(c, S("CFIMPEGNI"), S("IDIMP"), c.value(0));
    const QVariantList key = RequireDetail(c, S("CFDETTIMPEGNI"), {S("IDIMP"), S("NUMDETTIMP")});
    if (c.sql().exists(S("SELECT 1 FROM CFDETTLIQUIDAZIONI WHERE IDIMP = ? AND NUMDETTIMP = ? "
                         "UNION ALL SELECT 1 FROM CFDETTMANDATI WHERE IDIMP = ? AND NUMDETTIMP = ?"),
                       key + key))
        c.refuse(S("Il dettaglio %1 è già liquidato: non può essere cancellato.").arg(key.at(1).toString()));
    // the decreases of the detail go with it, and give back to the commitment what they took
    const figures::ChapterCover cover = figures::ChapterCover::OfCommitment(c, key.at(0));
    economic::UnbookMovement(c, S("CFDETTIMPEGNI"), key);
    c.sql().exec(S("DELETE FROM CFFATFIN WHERE IDIMP = ? AND NUMDETTIMP = ?"), key);
    c.sql().exec(S("DELETE FROM CFSTORNIIMP WHERE IDIMP = ? AND NUMDETTIMP = ?"), key);
    c.sql().exec(S("DELETE FROM CFDETTIMPEGNI WHERE IDIMP = ? AND NUMDETTIMP = ?"), key);
    cover.verify();
    return 1;
}

// The last detail of a liquidation takes the liquidation with it.
int DeleteLiquidationDetail(CallContext& c)
{
    RequireMovementLock(c, S("CFLIQUIDAZIONI"), S("IDLIQ"), c.value(0));
    const QVariantList key = RequireDetail(c, S("CFDETTLIQUIDAZIONI"), {S("IDLIQ"), S("NUMDETTLIQ")});
    if (c.sql().exists(S("SELECT 1 FROM CFDETTMANDATI WHERE IDLIQ = ? AND NUMDETTLIQ = ?"), key))
        c.refuse(S("Il dettaglio %1 ha mandati: non può essere cancellato.").arg(key.at(1).toString()));
    c.sql().exec(S("UPDATE CFFATFIN SET IDLIQ = NULL, NUMDETTLIQ = NULL WHERE IDLIQ = ? AND NUMDETTLIQ = ?"), key);
    c.sql().exec(S("DELETE FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = ? AND NUMDETTLIQ = ?"), key);
    if (!c.sql().exists(S("SELECT 1 FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = ?"), {key.at(0)})) {
        const Link m = Movement(c, Kind::Liquidation, key.at(0));
        if (!Below(c, Kind::Liquidation, m.id).empty())
            c.refuse(S("%1 ha mandati: il suo ultimo dettaglio non può essere cancellato.").arg(m.label));
        DeleteRowAndLock(c, m);
    }
    return 1;
}

// The only detail of an order is not deleted: the order is.
int DeleteOrderDetail(CallContext& c)
{
    RequireMovementLock(c, S("CFMANDATI"), S("IDMAND"), c.value(0));
    const QVariantList key = RequireDetail(c, S("CFDETTMANDATI"), {S("IDMAND"), S("NUMDETTMAND")});
    RefuseOrderInList(c, key.at(0));
    if (c.sql().scalar(S("SELECT COUNT(*) FROM CFDETTMANDATI WHERE IDMAND = ?"), {key.at(0)}).toLongLong() < 2)
        c.refuse(S("Il dettaglio %1 è l'unico del mandato: cancellare il mandato.").arg(key.at(1).toString()));
    economic::UnbookMovement(c, S("CFDETTMANDATI"), key);
    c.sql().exec(S("UPDATE CFFATFIN SET IDMAND = NULL, NUMDETTMAND = NULL WHERE IDMAND = ? AND NUMDETTMAND = ?"), key);
    for (const char* t : {"CFSTORNIMAND", "CFDETTMANDPAG", "CFDETTMANDATI"})
        c.sql().exec(S("DELETE FROM %1 WHERE IDMAND = ? AND NUMDETTMAND = ?").arg(S(t)), key);
    return 1;
}

// Without the variation the detail may not fall below what was liquidated of it.
int DeleteCommitmentVariation(CallContext& c)
{
    RequireMovementLock(c, S("CFIMPEGNI"), S("IDIMP"), c.value(0));
    const QVariantList key = RequireDetail(c, S("CFSTORNIIMP"), {S("IDIMP"), S("NUMDETTIMP"), S("NUMSTORNOIMP")});
    const QVariantList detail{key.at(0), key.at(1)};
    // without a decrease the commitment weighs more on its chapter
    const figures::ChapterCover cover = figures::ChapterCover::OfCommitment(c, key.at(0));
    economic::UnbookMovement(c, S("CFSTORNIIMP"), key);
    c.sql().exec(S("DELETE FROM CFSTORNIIMP WHERE IDIMP = ? AND NUMDETTIMP = ? AND NUMSTORNOIMP = ?"), key);
    Verify(c, {{S("VWFRMCFDETTIMP"), S("DISPLIQ"), {S("IDIMP"), S("NUMDETTIMP")}, detail, [](Amount after) {
                    return S("Senza la variazione il dettaglio scenderebbe sotto quanto già liquidato di %1.").arg(FormatCurrency(-after));
                }}});
    cover.verify();
    return 1;
}

// Without the reduction the order detail takes back its amount, within what its liquidation detail
// has left; one typed negative leaves the detail lower instead, never below zero.
int DeleteOrderReduction(CallContext& c)
{
    RequireMovementLock(c, S("CFMANDATI"), S("IDMAND"), c.value(0));
    const QVariantList key = RequireDetail(c, S("CFSTORNIMAND"), {S("IDMAND"), S("NUMDETTMAND"), S("NUMSTORNOMAND")});
    RefuseOrderInList(c, key.at(0));
    const QVariantList detail{key.at(0), key.at(1)};
    const Amount restored = Amount::fromCents(
        c.sql().scalar(S("SELECT COALESCE(IMPDIMCOMP, 0) + COALESCE(IMPDIMRES, 0) FROM CFSTORNIMAND "
                         "WHERE IDMAND = ? AND NUMDETTMAND = ? AND NUMSTORNOMAND = ?"), key).toLongLong());
    economic::UnbookMovement(c, S("CFSTORNIMAND"), key);
    c.sql().exec(S("DELETE FROM CFSTORNIMAND WHERE IDMAND = ? AND NUMDETTMAND = ? AND NUMSTORNOMAND = ?"), key);
    std::vector<Check> checks{{S("VWFRMCFDETTMAND"), S("IMPATTUALE"), {S("IDMAND"), S("NUMDETTMAND")}, detail, [](Amount after) {
        return S("Senza lo storno il dettaglio del mandato scenderebbe sotto zero di %1.").arg(FormatCurrency(-after));
    }}};
    if (const auto parent = c.sql().firstRow(S("SELECT IDLIQ, NUMDETTLIQ FROM CFDETTMANDATI WHERE IDMAND = ? AND NUMDETTMAND = ?"), detail);
        parent && !parent->at(0).isNull())
        checks.push_back({S("VWFRMCFDETTLIQ"), S("DISPMAND"), {S("IDLIQ"), S("NUMDETTLIQ")}, *parent, [restored](Amount after) {
            return S("L'importo supera la disponibilità del dettaglio della liquidazione: %1.")
                .arg(Available(Amount::fromCents(after.cents() + restored.cents())));
        }});
    Verify(c, checks);
    return 1;
}

} // namespace

void RegisterMovementDeletions()
{
    const QString kImp = S("pkGestSpeseImp"), kLiq = S("pkGestSpeseLiq"), kMand = S("pkGestSpeseMand");
    const QString held = S("il blocco del movimento, preso dal suo modulo in modifica");
    // FLAPP: the side, always "S" from the expenditure form
    const Param side = In(S("FLAPP"), ParamType::Flag);

    ReplaceFunction(kImp, S("fnCfImpegniDel"), { IdParam(S("IDIMP")), SessionParam() }, DeleteCommitment)
        .underHeldLock();
    ReplaceFunction(
        kLiq, S("fnCfLiquidazioniDel"), { IdParam(S("IDLIQ")), SessionParam() }, DeleteLiquidation)
        .underHeldLock();
    ReplaceFunction(kMand, S("fnCFMandatiDel"), { IdParam(S("IDMAND")), SessionParam() }, DeletePaymentOrder)
        .underHeldLock();

    RegisterFunction(kImp, S("fnCfDettImpDel"), {IdParam(S("IDIMP")), IdParam(S("NUMDETTIMP")), SessionParam(), side}, DeleteCommitmentDetail)
        .underHeldLock(held);
    RegisterFunction(kLiq, S("fnCfDettLiquidDel"), {IdParam(S("IDLIQ")), IdParam(S("NUMDETTLIQ")), SessionParam(), side},
                     DeleteLiquidationDetail)
        .underHeldLock(held);
    RegisterFunction(kMand, S("fnCFDettMandatiDel"), {IdParam(S("IDMAND")), IdParam(S("NUMDETTMAND")), SessionParam(), side},
                     DeleteOrderDetail)
        .underHeldLock(held);
    RegisterFunction(kImp, S("fnCFStorniImpDel"), {IdParam(S("IDIMP")), IdParam(S("NUMDETTIMP")), IdParam(S("NUMSTORNOIMP")), SessionParam()},
                     DeleteCommitmentVariation)
        .underHeldLock(held);
    RegisterFunction(kMand, S("fnCFStorniMandDel"),
                     {IdParam(S("IDMAND")), IdParam(S("NUMDETTMAND")), IdParam(S("NUMSTORNOMAND")), SessionParam(), side},
                     DeleteOrderReduction)
        .underHeldLock(held);
}

} // namespace corvan::db
