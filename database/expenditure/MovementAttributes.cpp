// The stored functions that change one attribute of an expenditure movement or of one of its detail
// rows, each under the lock the form's modify mode (or an edit bracket) holds. The row gets a new
// stamp; when it is the locked movement, the lock is moved onto the new stamp, so that the form keeps
// writing under it after it has read the row again. A payment order in a treasury list is not changed.

#include "database/booking/MovementBooking.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/MovementChain.h"
#include "database/expenditure/MovementWrites.h"
#include "values/Formats.h"

#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

using namespace chain;
using namespace details;
// Literals are read as UTF-8 because the messages hold accented letters such as "è", which would
// be garbled under another encoding.
QString S(const char* s) { return QString::fromUtf8(s); }

// The name must be that of a declared table: the result of FindTable is dereferenced without a
// test, whereas RequireListed tests it first because its tables may be undeclared.
const Table& TableOf(const QString& name) { return *FindTable(name); }

// A detail of the order, by the order's id and the detail number of the call's second argument.
QVariantList OrderDetail(CallContext& c) { return {c.value(0), c.value(1)}; }
// The order must match that of OrderDetail's values, since WriteDetail pairs names and values by
// position.
const QStringList kOrderDetailKeys{QStringLiteral("IDMAND"), QStringLiteral("NUMDETTMAND")};

} // namespace

namespace chain {

using namespace details;

// The locked movement of the call's first argument; an order must not be in a treasury list.
Link Locked(CallContext& c, Kind k)
{
    // The movement is taken by position, not by name, so the key must be the first parameter of
    // each function that comes through here, whatever it is called there (IDIMP, IDLIQ, IDMAND or
    // ID).
    const QVariant id = c.value(0);
    // The lock is required before the row is read, so nothing below is decided on a movement this
    // session does not hold.
    RequireMovementLock(c, Info(k).table, Info(k).key, id);
    // Only the two order kinds are tested for a treasury list; commitments and liquidations go
    // straight on. Either column being filled, the list's number or its date, is enough to refuse.
    if (k == Kind::PaymentOrder || k == Kind::CollectionOrder) {
        const auto row = c.sql().firstRow(S("SELECT NUMDISTINTA, DTADISTINTA FROM %1 WHERE %2 = ?").arg(Info(k).table, Info(k).key), {id});
        if (row && (!row->at(0).isNull() || !row->at(1).isNull()))
            c.refuse(S("%1 è in una distinta di tesoreria: non può essere cambiat%2.")
                         .arg(Movement(c, k, id).label, k == Kind::CollectionOrder ? S("a") : S("o")));
    }
    return Movement(c, k, id);
}

// Writes the values into the movement's row and moves this session's lock onto its new stamp.
int WriteMovement(CallContext& c, const Link& m, QVariantHash values)
{
    // The last step of each change to a movement's own row: write, read the new stamp, move the
    // lock, book. The values come by copy, so adding the key below leaves the caller's hash as it
    // was.
    const KindInfo& i = Info(m.kind);
    // UpdateRow is given the key only as a column name, so the key's value has to travel in the
    // same hash as the new values.
    values.insert(i.key, m.id);
    UpdateRow(c.sql(), TableOf(i.table), {i.key}, values);
    // The stamp is read back after the update, since the update is what changes it; read earlier,
    // it would put the old stamp into the lock and the session's next write would no longer match
    // its row.
    const QVariant stamp = c.sql().scalar(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(i.table, i.key), {m.id});
    // The session code is part of the condition, so only this session's lock is moved, never one
    // that another session holds on the same key.
    c.sql().exec(S("UPDATE CFLOCKS SET TMSLETTO = ? WHERE TABELLA = ? AND CHIAVE = ? AND CODSESSIONE = ?"),
                 {stamp, i.table, LockKeyOf(m), c.sessionCode()});
    // Booking comes after the write, so it works on the new values of the row.
    economic::BookMovement(c, i.table, {m.id});
    return 1;
}

// Writes the values into a detail row of the locked movement, which must exist.
int WriteDetail(CallContext& c, const QString& table, const QStringList& keys, const QVariantList& key, QVariantHash values)
{
    // For the keys of an order detail this builds "IDMAND = ? AND NUMDETTMAND = ?", with the
    // values of key bound in the same order.
    QStringList where;
    for (const QString& k : keys)
        where << k + S(" = ?");
    // The row is looked for first so that a detail deleted in the meantime gives a message asking
    // to refresh the data. The message shows the last key value, so the detail number must come
    // last in key.
    if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2").arg(table, where.join(S(" AND "))) + c.sql().forUpdate(), key))
        c.refuse(S("Il dettaglio %1 non esiste più: aggiornare i dati.").arg(key.constLast().toString()));
    // keys and key run in parallel and must have the same length; as in WriteMovement, the key
    // values join the hash for UpdateRow.
    for (int n = 0; n < keys.size(); ++n)
        values.insert(keys.at(n), key.at(n));
    // Only the detail row is written here: the lock's stamp is not moved and nothing is booked,
    // unlike in WriteMovement.
    UpdateRow(c.sql(), TableOf(table), keys, values);
    return 1;
}

// The act is optional: a null IDATTO passes and, once written, clears the column. The value is
// read by name, so the calling function must declare that parameter.
void RequireAct(CallContext& c)
{
    const QVariant act = c.value(S("IDATTO"));
    if (!act.isNull() && !c.sql().exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {act}))
        c.refuse(S("L'atto %1 non esiste.").arg(act.toString()));
}

// Shared by commitments, liquidations and payment orders, whose tables all have the IDATTO and
// OGGETTO columns. All checks come before the single write.
int UpdateObjectAndAct(CallContext& c, Kind k)
{
    const Link m = Locked(c, k);
    // Separators are taken out for the test only, so an object made of nothing but separators and
    // blanks counts as empty. The value is written further down as it came, separators included.
    if (c.text(S("OGGETTO")).remove(LangSeparator).trimmed().isEmpty())
        c.refuse(S("L'oggetto è obbligatorio."));
    RequireAct(c);
    // Both columns are written on each call, so a caller that wants to change only the object must
    // send the present act again or it is cleared.
    return WriteMovement(c, m, {{S("IDATTO"), c.value(S("IDATTO"))}, {S("OGGETTO"), c.value(S("OGGETTO"))}});
}

// A null code passes and clears the column when the caller writes it; any other must be in
// CFCODGESTS.
void RequireManagementCode(CallContext& c)
{
    const QVariant code = c.value(S("CODGEST"));
    if (!code.isNull() && !c.sql().exists(S("SELECT 1 FROM CFCODGESTS WHERE CODGEST = ?"), {code}))
        c.refuse(S("Il codice gestionale %1 non esiste.").arg(code.toString()));
}

// A code chosen from a list of the movements module (where it is declared): it must be in the list.
void RequireListed(CallContext& c, const char* param, const char* table, const char* column, const char* what)
{
    // The table and column names go into the SQL text, so they must be fixed names from the code;
    // the code chosen by the user is only ever bound as a value.
    const QVariant code = c.value(S(param));
    // Two cases pass unchecked: no code, which clears the column, and a list table the schema does
    // not declare, where there is nothing to check against and a query would fail.
    if (code.isNull() || !FindTable(S(table)))
        return;
    if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(table), S(column)), {code}))
        c.refuse(S("%1 %2 non esiste.").arg(S(what), code.toString()));
}


// Cancellation: the date may not come before the order's, and a cancelled order stays so. The
// output slot gets the order's id.
int CancelOrder(CallContext& c, Kind k, const QString& dateColumn, const QString& output)
{
    // Shared by order kinds that differ in the column of their date and in the name of their
    // output slot; both are passed in by the registered function.
    const Link m = Locked(c, k);
    const KindInfo& i = Info(k);
    // Position 0 is the order's date and position 1 its cancellation date; the tests below rely on
    // that order.
    const auto row = c.sql().firstRow(S("SELECT %1, DTAANN FROM %2 WHERE %3 = ?").arg(dateColumn, i.table, i.key), {m.id});
    // An order already cancelled is refused before the new date is looked at, so its first date
    // and reason cannot be overwritten without RestoreOrder.
    if (!row->at(1).isNull())
        c.refuse(S("%1 è già annullat%2.").arg(m.label, k == Kind::CollectionOrder ? S("a") : S("o")));
    // The parsed date serves only to tell that one was given; the comparison below and the write
    // use the parameter itself.
    const auto date = c.date(S("DTAANN"));
    if (!date)
        c.refuse(S("La data di annullamento è obbligatoria."));
    // This compares texts, which works because ISO dates sort as text in calendar order:
    // "2024-03-09" comes before "2024-03-10" and is refused, while the order's own day passes. An
    // order without a date skips the test.
    if (!row->at(0).isNull() && c.text(S("DTAANN")) < row->at(0).toString())
        c.refuse(S("La data di annullamento non può precedere quella del%1 %2 (%3).")
                     .arg(k == Kind::CollectionOrder ? S("la") : S(""), k == Kind::CollectionOrder ? S("reversale") : S("mandato"),
                          FormatDate(QDate::fromString(row->at(0).toString(), Qt::ISODate))));
    // As with the object, a reason of separators and blanks alone counts as missing.
    if (c.text(S("MOTIVAZANN")).remove(LangSeparator).trimmed().isEmpty())
        c.refuse(S("La motivazione dell'annullamento è obbligatoria."));
    // Date and reason are written together, so a cancelled order has both; RestoreOrder clears the
    // same pair.
    WriteMovement(c, m, {{S("DTAANN"), c.value(S("DTAANN"))}, {S("MOTIVAZANN"), c.value(S("MOTIVAZANN"))}});
    c.setOutput(output, m.id.toString());
    return 1;
}

// Undoing a cancellation: only a cancelled order, whose date and reason go.
int RestoreOrder(CallContext& c, Kind k)
{
    // The lock and treasury-list rules of Locked hold here too, so a cancellation cannot be undone
    // while the order is in a list.
    const Link m = Locked(c, k);
    const KindInfo& i = Info(k);
    // Without this test, restoring an order that is not cancelled would still give its row a new
    // stamp and book it again for no change.
    if (c.sql().scalar(S("SELECT DTAANN FROM %1 WHERE %2 = ?").arg(i.table, i.key), {m.id}).isNull())
        c.refuse(S("%1 non è annullat%2.").arg(m.label, k == Kind::CollectionOrder ? S("a") : S("o")));
    // An empty QVariant is bound as NULL, and a null DTAANN is what marks an order as not
    // cancelled.
    WriteMovement(c, m, {{S("DTAANN"), QVariant()}, {S("MOTIVAZANN"), QVariant()}});
    // The slot is filled only after the write, so "1" is not set on a refused call.
    c.setOutput(S("ESITO"), S("1"));
    return 1;
}

} // namespace chain

// The attributes a payment and a collection order share, on the order's locked row.
void RegisterOrderAttributeFunctions(const QString& package, Kind k, const OrderAttributeNames& names)
{
    // This text goes with each registration through underHeldLock and says which lock the function
    // expects to find already held.
    const QString held = S("il blocco del movimento, preso dal suo modulo in modifica");
    const auto text = [](const char* name) { return In(S(name)); };
    // The key column also names the first parameter, in line with Locked, which takes the id from
    // position 0. The lambdas capture only k, by value, because they run long after this function
    // has returned.
    const QString key = Info(k).key;
    RegisterFunction(package, S(names.codGest), {IdParam(key), text("CODGEST"), SessionParam()}, [k](CallContext& c) {
        const Link m = Locked(c, k);
        RequireManagementCode(c);
        return WriteMovement(c, m, {{S("CODGEST"), c.value(S("CODGEST"))}});
    }).underHeldLock(held);
    RegisterFunction(package, S(names.coverage), {IdParam(key), In(S("FLACOPERTURA"), ParamType::Flag), SessionParam()},
                     [k](CallContext& c) {
                         const Link m = Locked(c, k);
                         // Lower case is accepted and the upper-case letter is what gets stored:
                         // "s" is written as "S".
                         const QString flag = c.text(S("FLACOPERTURA")).toUpper();
                         // An empty flag is refused here, unlike an empty BOLLO below, so the
                         // column always receives one of the two letters.
                         if (flag != QLatin1String("S") && flag != QLatin1String("N"))
                             c.refuse(k == Kind::CollectionOrder ? S("Indicare S o N per la reversale a copertura.")
                                                                 : S("Indicare S o N per il mandato a copertura."));
                         return WriteMovement(c, m, {{S("FLACOPERTURA"), flag}});
                     })
        .underHeldLock(held);
    RegisterFunction(package, S(names.treasuryAccount), {IdParam(key), text("CODCONTOTESOR"), SessionParam()}, [k](CallContext& c) {
        const Link m = Locked(c, k);
        // The account's column is CODCONTO in the list but CODCONTOTESOR in the order, hence the
        // separate parameter and column names.
        RequireListed(c, "CODCONTOTESOR", "CFCONTITESORERIA", "CODCONTO", "Il conto di tesoreria");
        return WriteMovement(c, m, {{S("CODCONTOTESOR"), c.value(S("CODCONTOTESOR"))}});
    }).underHeldLock(held);
    // BOLLO: "N", "E", "C", "I", "T" or none
    RegisterFunction(package, S(names.stampDuty),
                     {IdParam(key), In(S("BOLLO"), ParamType::Flag), text("CODSPESE"), text("CODTIPOIMP"), SessionParam()},
                     [k](CallContext& c) {
                         const Link m = Locked(c, k);
                         const QString stamp = c.text(S("BOLLO")).toUpper();
                         // An empty text means no stamp-duty code and passes; anything else must
                         // be one of the five letters after upper-casing.
                         if (!stamp.isEmpty() && !QStringList{S("N"), S("E"), S("C"), S("I"), S("T")}.contains(stamp))
                             c.refuse(S("Codice del bollo non valido: %1.").arg(stamp));
                         // Both lists are checked before the write, so a wrong second code does
                         // not leave the first one changed.
                         RequireListed(c, "CODSPESE", "CFCODSPESE", "CODSPESE", "Il codice spese");
                         RequireListed(c, "CODTIPOIMP", "CFTIPIIMPUTAZ", "CODTIPOIMP", "Il tipo di imputazione");
                         // The three columns are written as a set, so a caller changing one must
                         // send the other two as they are. An empty BOLLO is turned into NULL, so
                         // that no empty text is stored for "none".
                         return WriteMovement(c, m, {{S("BOLLO"), stamp.isEmpty() ? QVariant() : QVariant(stamp)},
                                                     {S("CODSPESE"), c.value(S("CODSPESE"))},
                                                     {S("CODTIPOIMP"), c.value(S("CODTIPOIMP"))}});
                     })
        .underHeldLock(held);
}

// Each function registered here follows one pattern: Locked first, then the checks of the values,
// then one write through WriteMovement or WriteDetail. fnCambioImp departs from it, since it also
// moves rows of other tables.
void RegisterMovementAttributeFunctions()
{
    const QString kImp = S("pkGestSpeseImp"), kLiq = S("pkGestSpeseLiq"), kMand = S("pkGestSpeseMand");
    const QString held = S("il blocco del movimento, preso dal suo modulo in modifica");
    const auto text = [](const char* name) { return In(S(name)); };

    // The three functions differ only in package, name, key and kind, so one body serves them all.
    // Another kind needs a line here and the IDATTO and OGGETTO columns in its table.
    for (const auto& [package, fn, key, kind] : {std::tuple{kImp, "fnCFImpegniOggAttUpd", "IDIMP", Kind::Commitment},
                                                 std::tuple{kLiq, "fnCFLiquidazioniOggAttUpd", "IDLIQ", Kind::Liquidation},
                                                 std::tuple{kMand, "fnCFMandatiOggAttUpd", "IDMAND", Kind::PaymentOrder}}) {
        // A plain copy is captured because a structured binding cannot be captured by a lambda
        // before C++20.
        const Kind k = kind;
        RegisterFunction(package, S(fn), {IdParam(S(key)), ActParam(), ObjectParam(), SessionParam()},
                         [k](CallContext& c) { return UpdateObjectAndAct(c, k); })
            .underHeldLock(held);
    }

    // The destination must be one of the commitment's chapter.
    RegisterFunction(kImp, S("fnCFImpegniDestUsoUpd"), {IdParam(S("IDIMP")), IdParam(S("IDDESTUSO")), SessionParam()}, [](CallContext& c) {
        const Link m = Locked(c, Kind::Commitment);
        const QVariant dest = c.value(S("IDDESTUSO"));
        // A null destination clears the column. A destination with no chapter of its own suits
        // each commitment; otherwise its chapter must equal the commitment's. The first bound
        // value belongs to the JOIN and the second to the WHERE, in the order of the question
        // marks.
        if (!dest.isNull()
            && !c.sql().exists(S("SELECT 1 FROM CFDESTUSO d JOIN CFIMPEGNI i ON i.IDIMP = ? "
                                 "WHERE d.IDDESTUSO = ? AND (d.IDCAPITOLOS IS NULL OR d.IDCAPITOLOS = i.IDCAPITOLO)"),
                               {m.id, dest}))
            c.refuse(S("La destinazione d'uso %1 non è del capitolo dell'impegno.").arg(dest.toString()));
        return WriteMovement(c, m, {{S("IDDESTUSO"), dest}});
    }).underHeldLock(held);

    RegisterFunction(kImp, S("fnCFImpCodGestUpd"), {IdParam(S("IDIMP")), text("CODGEST"), SessionParam()}, [](CallContext& c) {
        // Same steps as the orders' version in RegisterOrderAttributeFunctions, but for a
        // commitment Locked makes no treasury-list test.
        const Link m = Locked(c, Kind::Commitment);
        RequireManagementCode(c);
        return WriteMovement(c, m, {{S("CODGEST"), c.value(S("CODGEST"))}});
    }).underHeldLock(held);
    // The names are matched to the members of OrderAttributeNames by position; swapping two would
    // register one function's body under the other's name.
    RegisterOrderAttributeFunctions(kMand, Kind::PaymentOrder,
                                    {"fnCFMandCodGestUpd", "fnCFMandFlagCopUpd", "fnCFMandContoTesor", "fnCFMandBolloSpeImputazUpd"});

    RegisterFunction(kMand, S("fnCFDettMandIdAllegUpd"),
                     {IdParam(S("IDMAND")), IdParam(S("NUMDETTMAND")), IdParam(S("IDALLEGPAG")), In(S("FLSOMMELEX"), ParamType::Flag),
                      SessionParam()},
                     [](CallContext& c) {
                         // The returned link is not needed, as only a detail is written; the call
                         // is there for its checks of the lock and the treasury list.
                         Locked(c, Kind::PaymentOrder);
                         // Here anything other than "S" or "s", an empty flag included, becomes
                         // "N" instead of being refused as the coverage flag is.
                         const QString flag = c.text(S("FLSOMMELEX")).toUpper() == QLatin1String("S") ? S("S") : S("N");
                         return WriteDetail(c, S("CFDETTMANDATI"), kOrderDetailKeys, OrderDetail(c),
                                            {{S("IDALLEGPAG"), c.value(S("IDALLEGPAG"))}, {S("FLSOMMELEX"), flag}});
                     })
        .underHeldLock(held);
    RegisterFunction(kMand, S("fnCFDettMandCodVersUpd"), {IdParam(S("IDMAND")), IdParam(S("NUMDETTMAND")), text("CODVERS"), SessionParam()},
                     [](CallContext& c) {
                         Locked(c, Kind::PaymentOrder);
                         return WriteDetail(c, S("CFDETTMANDATI"), kOrderDetailKeys, OrderDetail(c), {{S("CODVERS"), c.value(S("CODVERS"))}});
                     })
        .underHeldLock(held);
    RegisterFunction(kMand, S("fnCFDettMandPFinCofogUpd"),
                     {IdParam(S("IDMAND")), IdParam(S("NUMDETTMAND")), text("IDDESPFIN"), text("SIGLACOFOG"), SessionParam()},
                     [](CallContext& c) {
                         Locked(c, Kind::PaymentOrder);
                         // The check comes after the lock and before the write; a null entry
                         // passes and clears the column.
                         RequireListed(c, "IDDESPFIN", "CFDESPIANOFIN", "IDDESPFIN", "La voce del piano finanziario");
                         return WriteDetail(c, S("CFDETTMANDATI"), kOrderDetailKeys, OrderDetail(c),
                                            {{S("IDDESPFIN"), c.value(S("IDDESPFIN"))}, {S("SIGLACOFOG"), c.value(S("SIGLACOFOG"))}});
                     })
        .underHeldLock(held);

    // Kind "I": a commitment detail; "M": a payment-order detail.
    RegisterFunction(kMand, S("fnCFDettMICUPCIGUpd"),
                     {IdParam(S("ID")), IdParam(S("NUMDETT")), In(S("TIPO"), ParamType::Flag), text("CODCUP"), text("CODCIG"), SessionParam()},
                     [](CallContext& c) {
                         // The kind is settled before Locked is called, because it decides whether
                         // the id in the first argument is a commitment's or an order's, and so
                         // which lock is required.
                         const QString kind = c.text(S("TIPO")).toUpper();
                         if (kind != QLatin1String("I") && kind != QLatin1String("M"))
                             return c.fail(S("Tipo di movimento non valido: %1.").arg(kind));
                         const bool commitment = kind == QLatin1String("I");
                         Locked(c, commitment ? Kind::Commitment : Kind::PaymentOrder);
                         // Table and key names must switch together. With "i", id 12 and detail 3,
                         // the row written is the one in CFDETTIMPEGNI where IDIMP = 12 and
                         // NUMDETTIMP = 3; with "M" it is looked for in CFDETTMANDATI.
                         return WriteDetail(c, commitment ? S("CFDETTIMPEGNI") : S("CFDETTMANDATI"),
                                            commitment ? QStringList{S("IDIMP"), S("NUMDETTIMP")} : kOrderDetailKeys, {c.value(0), c.value(1)},
                                            {{S("CODCUP"), c.value(S("CODCUP"))}, {S("CODCIG"), c.value(S("CODCIG"))}});
                     })
        .underHeldLock(held);

    // The payment method must be one of the detail's creditor.
    RegisterFunction(kMand, S("fnDatiPagamUpd"),
                     {IdParam(S("IDMAND")), IdParam(S("NUMDETTMAND")), IdParam(S("IDCREDDEB")), IdParam(S("NUMPAG")), SessionParam()},
                     [](CallContext& c) {
                         Locked(c, Kind::PaymentOrder);
                         const QVariantList key = OrderDetail(c);
                         // The creditor is read from the stored detail, not taken from the call,
                         // so a form showing old data cannot attach another creditor's payment
                         // method.
                         const QVariant creditor =
                             c.sql().scalar(S("SELECT IDCREDDEB FROM CFDETTMANDATI WHERE IDMAND = ? AND NUMDETTMAND = ?"), key);
                         // A missing detail and one without a creditor both give null and end in
                         // the same refusal. Ids are compared as integers, so a different type in
                         // the two variants does not matter.
                         if (creditor.isNull() || creditor.toLongLong() != c.value(S("IDCREDDEB")).toLongLong())
                             c.refuse(S("Il creditore non è quello del dettaglio del mandato."));
                         const auto method = c.sql().firstRow(S("SELECT IDTIPOPAG FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? AND NUMPAG = ?"),
                                                              {creditor, c.value(S("NUMPAG"))});
                         // The refusal must not return, since the write below reads from the row
                         // found here.
                         if (!method)
                             c.refuse(S("La modalità di pagamento %1 non è del creditore.").arg(c.text(S("NUMPAG"))));
                         // The payment type is copied from the creditor's method in the same
                         // write, so NUMPAG and IDTIPOPAG in the detail agree.
                         return WriteDetail(c, S("CFDETTMANDATI"), kOrderDetailKeys, key,
                                            {{S("NUMPAG"), c.value(S("NUMPAG"))}, {S("IDTIPOPAG"), method->at(0)}});
                     })
        .underHeldLock(held);

    // A liquidation moves to another commitment detail by detail: each onto the first detail of the
    // new commitment of the same creditor, which must have what the detail takes; its orders and
    // the invoices carried on to it follow. The output slot gets the new commitment's id.
    RegisterFunction(kLiq, S("fnCambioImp"), {IdParam(S("IDLIQ")), IdParam(S("IDIMP")), SessionParam(), Out(S("IDIMPNUOVO"))},
                     [](CallContext& c) {
                         const QVariant target = c.value(S("IDIMP"));
                         if (target.isNull())
                             c.refuse(S("Nessun impegno selezionato."));
                         // the commitment's lock before the liquidation's, in the order the lock pairs take them
                         const Link commitment = Movement(c, Kind::Commitment, target);
                         // The target commitment only has to be free of other sessions' locks;
                         // this session need not hold it, whereas the liquidation must be locked
                         // by the caller.
                         RefuseHeldByOthers(c, commitment);
                         const Link m = Locked(c, Kind::Liquidation);
                         // The two tables are not joined: each is picked by its own key, which
                         // gives one row with the liquidation's present commitment and the
                         // target's cancellation date. The old id is kept from here because the
                         // liquidation's row is overwritten later.
                         const auto row = c.sql().firstRow(S("SELECT l.IDIMP, i.DTAANN FROM CFLIQUIDAZIONI l, CFIMPEGNI i "
                                                             "WHERE l.IDLIQ = ? AND i.IDIMP = ?"), {m.id, target});
                         if (!row->at(0).isNull() && row->at(0).toLongLong() == target.toLongLong())
                             c.refuse(S("La liquidazione è già di questo impegno."));
                         if (!row->at(1).isNull())
                             c.refuse(S("%1 è annullato.").arg(commitment.label));
                         // A detail's creditor is its own or, where that is null, the one of the
                         // commitment detail it now hangs from. The LEFT JOIN keeps details
                         // without such a link, so that they are not silently left behind.
                         QSqlQuery q = c.sql().query(S("SELECT dl.NUMDETTLIQ, COALESCE(dl.IDCREDDEB, di.IDCREDDEB) FROM CFDETTLIQUIDAZIONI dl "
                                                       "LEFT JOIN CFDETTIMPEGNI di ON di.IDIMP = dl.IDIMP AND di.NUMDETTIMP = dl.NUMDETTIMP "
                                                       "WHERE dl.IDLIQ = ? ORDER BY dl.NUMDETTLIQ"), {m.id});
                         // All pairs are collected before anything is updated, so a creditor
                         // missing from the target refuses the move while the rows are still
                         // unchanged, and the query is not reading rows that the loop alters.
                         std::vector<std::pair<QVariant, QVariant>> moves; // liquidation detail, commitment detail
                         while (q.next()) {
                             // MIN over no rows gives NULL, which is the "no such creditor" case
                             // below. If the creditor has details 2 and 5 in the target, 2 is
                             // taken, and two liquidation details of that creditor both go onto
                             // it.
                             const QVariant detail = c.sql().scalar(S("SELECT MIN(NUMDETTIMP) FROM CFDETTIMPEGNI WHERE IDIMP = ? AND IDCREDDEB = ?"),
                                                                    {target, q.value(1)});
                             if (detail.isNull())
                                 c.refuse(S("%1 non ha un dettaglio del creditore del dettaglio %2 della liquidazione.")
                                              .arg(commitment.label, q.value(0).toString()));
                             moves.emplace_back(q.value(0), detail);
                         }
                         // Without details there would be nothing to move or verify, yet the
                         // liquidation's row would still change commitment.
                         if (moves.empty())
                             c.refuse(S("La liquidazione non ha dettagli."));
                         for (const auto& [liqDetail, impDetail] : moves) {
                             // The pairs are joined as to + from because the SET values come
                             // before the WHERE values: liquidation 40, detail 1, moved to
                             // commitment 12, detail 2, binds 12, 2, 40, 1.
                             const QVariantList from{m.id, liqDetail}, to{target, impDetail};
                             c.sql().exec(S("UPDATE CFDETTLIQUIDAZIONI SET IDIMP = ?, NUMDETTIMP = ? WHERE IDLIQ = ? AND NUMDETTLIQ = ?"), to + from);
                             // Order details and invoice links carry their own copy of the
                             // commitment's keys, so they are moved by the same liquidation
                             // detail; otherwise they would still point at the old commitment.
                             c.sql().exec(S("UPDATE CFDETTMANDATI SET IDIMP = ?, NUMDETTIMP = ? WHERE IDLIQ = ? AND NUMDETTLIQ = ?"), to + from);
                             c.sql().exec(S("UPDATE CFFATFIN SET IDIMP = ?, NUMDETTIMP = ? WHERE IDLIQ = ? AND NUMDETTLIQ = ?"), to + from);
                         }
                         // The order's own row holds a commitment too and must agree with its
                         // details.
                         c.sql().exec(S("UPDATE CFMANDATI SET IDIMP = ? WHERE IDLIQ = ?"), {target, m.id});
                         // One check for each moved detail, on the amount left to liquidate in its
                         // target detail. A negative amount is a shortage, so the message turns
                         // the sign: -50 is shown as 50 missing.
                         std::vector<Check> checks;
                         for (const auto& [liqDetail, impDetail] : moves)
                             checks.push_back({S("VWFRMCFDETTIMP"), S("DISPLIQ"), {S("IDIMP"), S("NUMDETTIMP")}, {target, impDetail},
                                               [commitment, n = impDetail](Amount after) {
                                                   return S("%1, dettaglio %2: non ha abbastanza da liquidare, mancano %3.")
                                                       .arg(commitment.label, n.toString(), FormatCurrency(-after));
                                               }});
                         // The check runs after the updates, when the details already hang from
                         // the target, so the amount it reads is what remains once they are
                         // counted.
                         Verify(c, checks);
                         WriteMovement(c, m, {{S("IDIMP"), target}});
                         // the invoices' links followed the details: what each commitment's details stand for changed
                         economic::BookMovement(c, S("CFIMPEGNI"), {row->at(0)});
                         // Both commitments are booked again, the one left and the one joined;
                         // WriteMovement above has booked only the liquidation.
                         economic::BookMovement(c, S("CFIMPEGNI"), {target});
                         c.setOutput(S("IDIMPNUOVO"), target.toString());
                         return 1;
                     })
        .underHeldLock(held);

    // Cancellation: the date may not come before the order's, and a cancelled order stays so. The
    // output slot gets the order's id.
    RegisterFunction(kMand, S("fnCfMandatiAnn"),
                     {IdParam(S("IDMAND")), In(S("DTAANN"), ParamType::Date), In(S("MOTIVAZANN")), SessionParam(), Out(S("IDMANDANN"))},
                     [](CallContext& c) { return CancelOrder(c, Kind::PaymentOrder, S("DTAMAND"), S("IDMANDANN")); })
        .underHeldLock(held);
    // Neither this function nor the cancellation has logic of its own: each only fixes the kind
    // and, for the cancellation, the date column and output slot.
    RegisterFunction(kMand, S("fnCfMandatiAnnDel"), {IdParam(S("IDMAND")), SessionParam(), Out(S("ESITO"))},
                     [](CallContext& c) { return RestoreOrder(c, Kind::PaymentOrder); })
        .underHeldLock(held);
}

} // namespace corvan::db
