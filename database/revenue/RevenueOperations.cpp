// The single-attribute writes, the cancellation and the deletion of assessments and collection orders,
// each under the lock the revenue form's modify mode (or its edit bracket) holds. Deleting an order
// closes the gap in its year's numbering, as for payment orders.

#include "values/Formats.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/MovementChain.h"
#include "database/expenditure/MovementWrites.h"

#include "database/booking/MovementBooking.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

using namespace chain;
using namespace details;
QString S(const char* s) { return QString::fromUtf8(s); }

// The two columns form the primary key of CFDETTREVERSALI. UpdateRow is given them to tell the key
// of the detail from the values to write, so both must be in the hash it receives.
const QStringList kDetailKeys{QStringLiteral("IDREV"), QStringLiteral("NUMDETTREV")};

// Writes the values into a detail of the locked order, which must exist.
int WriteOrderDetail(CallContext& c, QVariantHash values)
{
    // The order's lock is checked before the detail is read, so a session that does not hold the
    // order is refused before it touches any of its rows.
    Locked(c, Kind::CollectionOrder);
    // The key is read by position: every function that ends here must declare IDREV first and
    // NUMDETTREV second, whatever parameters follow.
    const QVariantList key{c.value(0), c.value(1)};
    if (!c.sql().exists(S("SELECT 1 FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTREV = ?") + c.sql().forUpdate(), key))
        c.refuse(S("Il dettaglio %1 non esiste più: aggiornare i dati.").arg(key.at(1).toString()));
    // The hash is taken by value because the key is added to it here; callers pass just the
    // columns they change, and the other columns of the detail are not named in the write.
    values.insert(S("IDREV"), key.at(0));
    values.insert(S("NUMDETTREV"), key.at(1));
    UpdateRow(c.sql(), *FindTable(S("CFDETTREVERSALI")), kDetailKeys, values);
    return 1;
}

// The part of the order destined to a use may not be negative, above the order, nor above what its
// assessment has destined and its other live orders have not taken yet.
void CheckDestinedAmount(CallContext& c, const QVariant& order, const Amount& amount)
{
    if (amount.cents() < 0)
        c.refuse(S("L'importo destinato non può essere negativo."));
    // Zero destines nothing, so it passes without reading the order. This lets a destination be
    // cleared even when the assessment has nothing left to destine.
    if (amount.cents() == 0)
        return;
    // The left join keeps an order without an assessment in the result. An assessment whose
    // IMPDEST is null counts as having destined 0, so any positive amount on its orders is refused
    // further down.
    const auto row = c.sql().firstRow(S("SELECT r.IMPINI, r.IDACC, COALESCE(a.IMPDEST, 0) FROM CFREVERSALI r "
                                        "LEFT JOIN CFACCERTAMENTI a ON a.IDACC = r.IDACC WHERE r.IDREV = ?"),
                                      {order});
    // The lines below read the row without testing it again, so they rely on refuse not returning.
    if (!row)
        c.refuse(S("La reversale %1 non esiste più: aggiornare i dati.").arg(order.toString()));
    // IMPINI is held in cents, which is why it is compared with cents() directly and goes through
    // Amount::fromCents only for the message.
    if (amount.cents() > row->at(0).toLongLong())
        c.refuse(S("L'importo destinato supera quello della reversale (%1).").arg(FormatCurrency(Amount::fromCents(row->at(0).toLongLong()))));
    // Without an assessment there is no destined total to share, so the order's own amount is the
    // only ceiling.
    if (row->at(1).isNull())
        return;
    // The order itself is left out of the sum because the new amount replaces its old one;
    // counting both would refuse a mere correction. Annulled orders give their part back.
    const qint64 taken = c.sql()
                             .scalar(S("SELECT COALESCE(SUM(IMPDEST), 0) FROM CFREVERSALI WHERE IDACC = ? AND IDREV <> ? AND DTAANN IS NULL"),
                                     {row->at(1), order})
                             .toLongLong();
    // With 1,000.00 destined on the assessment and 700.00 taken by its other orders, left is 30000
    // cents: 300.00 passes and 300.01 is refused. It can go below zero when the others already
    // take more than is destined, and the message then shows 0 instead of a negative figure.
    const qint64 left = row->at(2).toLongLong() - taken;
    if (amount.cents() > left)
        c.refuse(S("L'importo destinato supera la disponibilità destinata dell'accertamento (%1).")
                     .arg(FormatCurrency(Amount::fromCents(std::max<qint64>(left, 0)))));
}

// A plain deletion or one that compacts the numbering: the order and all it owns go, the later
// orders of its year move one number down. An order in a treasury list, collected, or that issued
// a payment order stays.
int DeleteCollectionOrder(CallContext& c)
{
    const Link m = LockedMovement(c, Kind::CollectionOrder);
    // Year and number are read now because closing the gap needs them after the row is gone.
    const auto row = c.sql().firstRow(S("SELECT ESER, NUMREV, NUMDISTINTA, DTADISTINTA FROM CFREVERSALI WHERE IDREV = ?"), {m.id});
    // Either column is enough to refuse: a list number without a date, or a date without a number,
    // still ties the order to a treasury list.
    if (!row->at(2).isNull() || !row->at(3).isNull())
        c.refuse(S("%1 è in una distinta di tesoreria: non può essere cancellata.").arg(m.label));
    if (c.sql().exists(S("SELECT 1 FROM CFDETTREVERSALI WHERE IDREV = ? AND IDMANDDAREV IS NOT NULL"), {m.id}))
        c.refuse(S("%1 ha generato un mandato: non può essere cancellata.").arg(m.label));
    if (c.sql().exists(S("SELECT 1 FROM CFDETTREVRISC WHERE IDREV = ?"), {m.id}))
        c.refuse(S("%1 è già riscossa: non può essere cancellata.").arg(m.label));
    // The table is looked up first because a query on a table that is not declared would fail;
    // where it is absent, the check is passed over.
    for (const char* t : {"ECPRELMAND"})
        if (FindTable(S(t)) && c.sql().exists(S("SELECT 1 FROM %1 WHERE IDREV = ?").arg(S(t)), {m.id}))
            c.refuse(S("%1 ha prelievi economali: non può essere cancellata.").arg(m.label));
    // The booking is undone while the order and its details still exist; the deletions follow.
    economic::UnbookMovement(c, S("CFREVERSALI"), {m.id});
    // The invoice rows outlive the order and lose only their link. Both columns are cleared
    // together, since a detail number means nothing without its order.
    c.sql().exec(S("UPDATE CFFATFIN SET IDREV = NULL, NUMDETTREV = NULL WHERE IDREV = ?"), {m.id});
    // An order that replaced this one stays, but must not keep pointing to an id that no longer
    // exists.
    c.sql().exec(S("UPDATE CFREVERSALI SET IDREVSOST = NULL WHERE IDREVSOST = ?"), {m.id});
    // Reductions go before the details they reduce, and both before the order's own row, so that
    // no child row is left without its parent.
    for (const char* t : {"CFSTORNIREV", "CFDETTREVERSALI"})
        c.sql().exec(S("DELETE FROM %1 WHERE IDREV = ?").arg(S(t)), {m.id});
    DeleteRowAndLock(c, m);
    // This must follow the deletion, because a number is unique within its year: with order 5
    // deleted, 6 becomes 5 and 7 becomes 6, and the first step would collide while 5 was still
    // there.
    CloseNumberingGap(c, Kind::CollectionOrder, row->at(0), row->at(1));
    return 1;
}


// An order moves to another assessment detail by detail: each onto the first detail of the new
// assessment of the same debtor, which must have what the detail takes; its invoice links follow.
int ChangeAssessment(CallContext& c)
{
    const QVariant target = c.value(S("IDACC"));
    if (target.isNull())
        c.refuse(S("Nessun accertamento selezionato."));
    // the assessment's lock before the order's, in the order the lock pairs take them
    const Link assessment = Movement(c, Kind::Assessment, target);
    RefuseHeldByOthers(c, assessment);
    // The order must already be locked by the caller's session, while for the target assessment it
    // is enough that no other session holds it.
    const Link m = Locked(c, Kind::CollectionOrder);
    // The two tables are not joined to each other because the order does not belong to the target
    // yet; each is picked by its own key, which gives a single row. The columns are the order's
    // present assessment, its annulment date, then the target's annulment date and chapter.
    const auto row = c.sql().firstRow(S("SELECT r.IDACC, r.DTAANN, a.DTAANN, a.IDCAPITOLO FROM CFREVERSALI r, CFACCERTAMENTI a "
                                        "WHERE r.IDREV = ? AND a.IDACC = ?"),
                                      {m.id, target});
    if (!row->at(0).isNull() && row->at(0).toLongLong() == target.toLongLong())
        c.refuse(S("La reversale è già di questo accertamento."));
    if (!row->at(1).isNull())
        c.refuse(S("%1 è annullata.").arg(m.label));
    if (!row->at(2).isNull())
        c.refuse(S("%1 è annullato.").arg(assessment.label));
    // A detail's debtor is its own IDCREDDEB or, when that is null, the one of the assessment
    // detail it collects now. It has to be read before the updates below, which change that link.
    QSqlQuery q = c.sql().query(S("SELECT dr.NUMDETTREV, COALESCE(dr.IDCREDDEB, da.IDCREDDEB) FROM CFDETTREVERSALI dr "
                                  "LEFT JOIN CFDETTACCERTAMENTI da ON da.IDACC = dr.IDACC AND da.NUMDETTACC = dr.NUMDETTACC "
                                  "WHERE dr.IDREV = ? ORDER BY dr.NUMDETTREV"),
                                {m.id});
    // Every destination is found before anything is written, so a debtor missing from the target
    // refuses the move with no detail changed, and the query is not reading rows while they are
    // being updated.
    std::vector<std::pair<QVariant, QVariant>> moves; // order detail, assessment detail
    while (q.next()) {
        // MIN over no rows gives null, which is how a missing debtor shows. A detail with no
        // debtor on either side also ends there, since a comparison with null matches nothing. If
        // the debtor has details 2 and 5, detail 2 is taken.
        const QVariant detail =
            c.sql().scalar(S("SELECT MIN(NUMDETTACC) FROM CFDETTACCERTAMENTI WHERE IDACC = ? AND IDCREDDEB = ?"), {target, q.value(1)});
        if (detail.isNull())
            c.refuse(S("%1 non ha un dettaglio del debitore del dettaglio %2 della reversale.").arg(assessment.label, q.value(0).toString()));
        moves.emplace_back(q.value(0), detail);
    }
    if (moves.empty())
        c.refuse(S("La reversale non ha dettagli."));
    for (const auto& [revDetail, accDetail] : moves) {
        // The joined list must follow the placeholders: new IDACC and NUMDETTACC for SET, then
        // IDREV and NUMDETTREV for WHERE.
        const QVariantList to{target, accDetail}, from{m.id, revDetail};
        c.sql().exec(S("UPDATE CFDETTREVERSALI SET IDACC = ?, NUMDETTACC = ? WHERE IDREV = ? AND NUMDETTREV = ?"), to + from);
        c.sql().exec(S("UPDATE CFFATFIN SET IDACC = ?, NUMDETTACC = ? WHERE IDREV = ? AND NUMDETTREV = ?"), to + from);
    }
    // The checks are built after the details have moved, so the availability they name already
    // counts the order on its new assessment.
    std::vector<Check> checks;
    for (const auto& [revDetail, accDetail] : moves)
        checks.push_back({S("VWFRMCFDETTACC"), S("DISPREV"), {S("IDACC"), S("NUMDETTACC")}, {target, accDetail},
                          [assessment, n = accDetail](Amount after) {
                              // The amount is negative when the detail falls short, hence the sign
                              // change: a detail with 100.00 left that receives 130.00 ends at
                              // -30.00, and the message says 30.00 is missing.
                              return S("%1, dettaglio %2: non ha abbastanza da riscuotere, mancano %3.")
                                  .arg(assessment.label, n.toString(), FormatCurrency(-after));
                          }});
    Verify(c, checks);
    // The order's header takes the chapter of the new assessment together with its id, so the two
    // cannot disagree.
    WriteMovement(c, m, {{S("IDACC"), target}, {S("IDCAPITOLO"), row->at(3)}});
    // the invoices' links followed the details: what each assessment's details stand for changed
    economic::BookMovement(c, S("CFACCERTAMENTI"), {row->at(0)});
    // The old assessment is booked again as well as the new one; its id comes from the row read
    // before the header was rewritten.
    economic::BookMovement(c, S("CFACCERTAMENTI"), {target});
    c.setOutput(S("IDACCNUOVO"), target.toString());
    return 1;
}

} // namespace

void RegisterRevenueOperationFunctions()
{
    const QString kAcc = S("pkGestEntrateAcc"), kRev = S("pkGestEntrateRev");
    const QString held = S("il blocco del movimento, preso dal suo modulo in modifica");
    const auto text = [](const char* name) { return In(S(name)); };

    RegisterFunction(kAcc, S("fnCFAccertamentiOggAttUpd"), {IdParam(S("IDACC")), ActParam(), ObjectParam(), SessionParam()},
                     [](CallContext& c) { return UpdateObjectAndAct(c, Kind::Assessment); })
        .underHeldLock(held);
    RegisterFunction(kRev, S("fnCFReversaliOggAttUpd"), {IdParam(S("IDREV")), ActParam(), ObjectParam(), SessionParam()},
                     [](CallContext& c) { return UpdateObjectAndAct(c, Kind::CollectionOrder); })
        .underHeldLock(held);
    RegisterFunction(kAcc, S("fnCFAccCodGestUpd"), {IdParam(S("IDACC")), text("CODGEST"), SessionParam()}, [](CallContext& c) {
        const Link m = Locked(c, Kind::Assessment);
        // The code is checked before the write, so a refused one leaves the assessment as it was.
        RequireManagementCode(c);
        return WriteMovement(c, m, {{S("CODGEST"), c.value(S("CODGEST"))}});
    }).underHeldLock(held);
    // The destined part of an assessment: not negative, not above the assessment, not below what its
    // live orders destine already.
    RegisterFunction(kAcc, S("fnCFAccertamentiImpDestUpd"), {IdParam(S("IDACC")), AmountParam(S("IMPDEST")), SessionParam(), Out(S("ESITO"))},
                     [](CallContext& c) {
                         const Link m = Locked(c, Kind::Assessment);
                         const Amount amount = c.amount(S("IMPDEST")).value_or(Amount());
                         if (amount.cents() < 0)
                             c.refuse(S("L'importo destinato non può essere negativo."));
                         // The ceiling comes from the form's view, not from the IMPINI column of
                         // CFACCERTAMENTI.
                         const auto row = c.sql().firstRow(S("SELECT IMPINI FROM VWFRMCFACC WHERE IDACC = ?"), {m.id});
                         if (row && amount.cents() > row->at(0).toLongLong())
                             c.refuse(S("L'importo destinato supera quello dell'accertamento (%1).")
                                          .arg(FormatCurrency(Amount::fromCents(row->at(0).toLongLong()))));
                         // Here no order is left out, unlike in CheckDestinedAmount: the new total
                         // has to cover them all. With live orders destining 200.00 and 150.00,
                         // 349.99 is refused and 350.00 accepted. The two checks together keep the
                         // orders' sum within the assessment's part from either side.
                         const qint64 taken = c.sql()
                                                  .scalar(S("SELECT COALESCE(SUM(IMPDEST), 0) FROM CFREVERSALI WHERE IDACC = ? AND DTAANN IS NULL"),
                                                          {m.id})
                                                  .toLongLong();
                         if (amount.cents() < taken)
                             c.refuse(S("Le reversali dell'accertamento destinano già %1.").arg(FormatCurrency(Amount::fromCents(taken))));
                         WriteMovement(c, m, {{S("IMPDEST"), QVariant(qlonglong(amount.cents()))}});
                         // Reached only when every check has passed and the row is written; a
                         // refusal leaves ESITO unset.
                         c.setOutput(S("ESITO"), S("1"));
                         return 1;
                     })
        .underHeldLock(held);

    RegisterFunction(kRev, S("fnCFDettRevNoteUpd"), {IdParam(S("IDREV")), IdParam(S("NUMDETTREV")), text("NOTE"), SessionParam()},
                     [](CallContext& c) { return WriteOrderDetail(c, {{S("NOTE"), c.value(S("NOTE"))}}); })
        .underHeldLock(held);
    RegisterFunction(kRev, S("fnCFDettRevTipiRiscUpd"),
                     {IdParam(S("IDREV")), IdParam(S("NUMDETTREV")), IdParam(S("IDTIPORISC")), text("NOTERISC"), SessionParam()},
                     [](CallContext& c) {
                         // A null type is accepted and clears the column; only a given one must
                         // exist in CFTIPIRISCOSSIONE. The note is written in the same call, so
                         // leaving it out replaces the old one.
                         const QVariant type = c.value(S("IDTIPORISC"));
                         if (!type.isNull() && !c.sql().exists(S("SELECT 1 FROM CFTIPIRISCOSSIONE WHERE IDTIPORISC = ?"), {type}))
                             c.refuse(S("Il tipo di riscossione %1 non esiste.").arg(type.toString()));
                         return WriteOrderDetail(c, {{S("IDTIPORISC"), type}, {S("NOTERISC"), c.value(S("NOTERISC"))}});
                     })
        .underHeldLock(held);
    RegisterFunction(kRev, S("fnCFDettRevPFinUpd"), {IdParam(S("IDREV")), IdParam(S("NUMDETTREV")), text("IDDESPFIN"), SessionParam()},
                     [](CallContext& c) {
                         RequireListed(c, "IDDESPFIN", "CFDESPIANOFIN", "IDDESPFIN", "La voce del piano finanziario");
                         return WriteOrderDetail(c, {{S("IDDESPFIN"), c.value(S("IDDESPFIN"))}});
                     })
        .underHeldLock(held);

    // This only tests an amount and writes nothing, so it asks for no lock. Its answer can be
    // outdated by the time of saving, which is why fnCFReversaliDestUpd repeats the check.
    RegisterFunction(kRev, S("fnContrImpDestRev"), {IdParam(S("IDREV")), AmountParam(), SessionParam()}, [](CallContext& c) {
        CheckDestinedAmount(c, c.value(0), c.amount(S("IMPORTO")).value_or(Amount()));
        return 1;
    });
    RegisterFunction(kRev, S("fnCFReversaliDestUpd"), {IdParam(S("IDREV")), IdParam(S("IDDEST")), AmountParam(S("IMPDEST")), SessionParam()},
                     [](CallContext& c) {
                         const Link m = Locked(c, Kind::CollectionOrder);
                         const QVariant dest = c.value(S("IDDEST"));
                         // The destination is verified only where its table is declared; a null
                         // one removes the destination from the order.
                         if (!dest.isNull() && FindTable(S("CFDESTINAZIONI"))
                             && !c.sql().exists(S("SELECT 1 FROM CFDESTINAZIONI WHERE IDDEST = ?"), {dest}))
                             c.refuse(S("La destinazione %1 non esiste.").arg(dest.toString()));
                         const Amount amount = c.amount(S("IMPDEST")).value_or(Amount());
                         CheckDestinedAmount(c, m.id, amount);
                         // Destination and amount are written together, so an order does not keep
                         // the amount of its former destination.
                         return WriteMovement(c, m, {{S("IDDEST"), dest}, {S("IMPDEST"), QVariant(qlonglong(amount.cents()))}});
                     })
        .underHeldLock(held);
    RegisterOrderAttributeFunctions(kRev, Kind::CollectionOrder,
                                    {"fnCFRevCodGestUpd", "fnCFRevFlagCopUpd", "fnCFRevContoTesor", "fnCFRevBolloSpeImputazUpd"});

    RegisterFunction(kRev, S("fnCFReversaliAnn"),
                     {IdParam(S("IDREV")), In(S("DTAANN"), ParamType::Date), In(S("MOTIVAZANN")), SessionParam(), Out(S("IDREVANN"))},
                     [](CallContext& c) { return CancelOrder(c, Kind::CollectionOrder, S("DTAREV"), S("IDREVANN")); })
        .underHeldLock(held);
    RegisterFunction(kRev, S("fnCFReversaliAnnDel"), {IdParam(S("IDREV")), SessionParam(), Out(S("ESITO"))},
                     [](CallContext& c) { return RestoreOrder(c, Kind::CollectionOrder); })
        .underHeldLock(held);
    RegisterFunction(kRev, S("fnCambioAcc"), {IdParam(S("IDREV")), IdParam(S("IDACC")), SessionParam(), Out(S("IDACCNUOVO"))}, ChangeAssessment)
        .underHeldLock(held);
    // This takes the place of a function registered under the same name, so it has to run after
    // that registration; otherwise the refusals and the renumbering of DeleteCollectionOrder would
    // not apply.
    ReplaceFunction(
        kRev, S("fnCFReversaliDel"), { IdParam(S("IDREV")), SessionParam() }, DeleteCollectionOrder)
        .underHeldLock();
}

} // namespace corvan::db
