// The link rows of an invoice (CFFATFIN), made by the payments dialog and by the linking of invoices to
// movements. A row without movement keys is a payment recorded by hand. A movement link starts on a
// commitment or an assessment detail and is carried on to the liquidation and payment order (or the
// collection order) drawn on it: a link made on a later level takes its amount from the row of the
// level before, whole or in part, and a link changed there gives back or takes what it lost or gained.

#include "database/invoices/InvoiceRows.h"

#include "database/booking/MovementBooking.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "values/Formats.h"

namespace corvan::db::invoices {

namespace {

struct Level {
    const char *key, *number, *header, *detail, *name; // name: "un impegno"
};
// The two chains, from the first level on, as the link's columns name them.
const Level kExpenditure[] = {{"IDIMP", "NUMDETTIMP", "CFIMPEGNI", "CFDETTIMPEGNI", "un impegno"},
                              {"IDLIQ", "NUMDETTLIQ", "CFLIQUIDAZIONI", "CFDETTLIQUIDAZIONI", "una liquidazione"},
                              {"IDMAND", "NUMDETTMAND", "CFMANDATI", "CFDETTMANDATI", "un mandato"}};
const Level kRevenue[] = {{"IDACC", "NUMDETTACC", "CFACCERTAMENTI", "CFDETTACCERTAMENTI", "un accertamento"},
                          {"IDREV", "NUMDETTREV", "CFREVERSALI", "CFDETTREVERSALI", "una reversale"}};
// The ten keys in the order of the arguments.
const char* const kKeys[] = {"IDACC", "NUMDETTACC", "IDREV", "NUMDETTREV", "IDIMP", "NUMDETTIMP", "IDLIQ", "NUMDETTLIQ", "IDMAND", "NUMDETTMAND"};

struct Chain {
    const Level* levels = nullptr;
    int size = 0;
    int deepest = -1; // the last level named; -1 for a payment by hand
};

QVariant Cents(Amount a) { return QVariant::fromValue<qint64>(a.cents()); }

// The levels named by the call, checked: each with its detail, one chain only, from its first level,
// on the side of the invoice.
Chain NamedChain(CallContext& c, const Invoice& f)
{
    for (int i = 0; i < 10; i += 2)
        if (c.isNull(S(kKeys[i])) != c.isNull(S(kKeys[i + 1])))
            c.refuse(S("Movimento incompleto: indicare il movimento e il numero del suo dettaglio."));
    Chain spent{kExpenditure, 3}, earned{kRevenue, 2};
    for (Chain* ch : {&spent, &earned})
        for (int i = 0; i < ch->size; ++i)
            if (!c.isNull(S(ch->levels[i].key)))
                ch->deepest = i;
    if (spent.deepest >= 0 && earned.deepest >= 0)
        c.refuse(S("Un collegamento riguarda o la spesa o l'entrata, non entrambe."));
    const Chain ch = spent.deepest >= 0 ? spent : earned;
    if (ch.deepest < 0)
        return ch;
    const bool purchase = ch.levels == kExpenditure;
    if (f.direction != (purchase ? QLatin1String("A") : QLatin1String("V")))
        c.refuse(purchase ? S("Una fattura di vendita si collega ad accertamenti e reversali, non a movimenti di spesa.")
                          : S("Una fattura di acquisto si collega a impegni, liquidazioni e mandati, non a movimenti di entrata."));
    if (c.isNull(S(ch.levels[0].key)))
        c.refuse(S("Manca %1 da cui il collegamento parte.").arg(S(ch.levels[0].name).replace(S("un "), S("l'"))));
    return ch;
}

void CheckMovements(CallContext& c, const Chain& ch)
{
    for (int i = 0; i <= ch.deepest; ++i) {
        const Level& l = ch.levels[i];
        const QVariant id = c.value(S(l.key));
        if (id.isNull() || !FindTable(S(l.detail)))
            continue;
        if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?").arg(S(l.detail), S(l.key), S(l.number)), {id, c.value(S(l.number))}))
            c.refuse(S("Il dettaglio %1 del movimento %2 non esiste.").arg(c.text(S(l.number)), id.toString()));
        CheckNotHeldByOthers(c.sql(), S(l.header), LockKey({id}), c.sessionCode());
    }
}

// The rows of the invoice that stand on the levels before `upTo` as the call names them, and on no
// level from it on: where a link of level `upTo` takes its amount from.
QString CarrierWhere(CallContext& c, const Chain& ch, int upTo, QVariantList& values)
{
    QStringList where{S("IDFATT = ?")};
    values << c.value(S("IDFATT"));
    for (int i = 0; i < ch.size; ++i) {
        const Level& l = ch.levels[i];
        if (i < upTo && !c.isNull(S(l.key))) {
            where << S("%1 = ? AND %2 = ?").arg(S(l.key), S(l.number));
            values << c.value(S(l.key)) << c.value(S(l.number));
        } else {
            where << S("%1 IS NULL").arg(S(l.key));
        }
    }
    return where.join(S(" AND "));
}

// What the invoice has still to link on its first level: its total with its notes less what its
// links of that side hold.
Amount Unlinked(CallContext& c, const Invoice& f, const Chain& ch, const QVariant& except = QVariant())
{
    const QVariant total = c.sql().scalar(S("SELECT COALESCE(f.IMPFATT, 0) + (SELECT COALESCE(SUM(COALESCE(n.IMPFATT, 0)), 0) FROM CIFATTURE n "
                                            "WHERE n.IDFATTCRED = f.IDFATT AND n.DTAANN IS NULL) FROM CIFATTURE f WHERE f.IDFATT = ?"),
                                          {f.id});
    const QVariant linked = c.sql().scalar(S("SELECT COALESCE(SUM(IMPFIN), 0) FROM CFFATFIN WHERE IDFATT = ? AND %1 IS NOT NULL AND IDFATFIN <> ?")
                                               .arg(S(ch.levels[0].key)),
                                           {f.id, except.isNull() ? QVariant(qint64(0)) : except});
    return Amount::fromCents(total.toLongLong() - linked.toLongLong());
}

QVariantHash RowValues(CallContext& c, const Invoice& f, const Chain& ch, int upTo, Amount amount)
{
    QVariantHash v{{S("IDFATT"), f.id},
                   {S("IDCREDDEB"), f.party},
                   {S("CODDIVISA"), c.value(S("CODDIVISA"))},
                   {S("IMPFIN"), Cents(amount)},
                   {S("DTAPAG"), c.value(S("DTAPAG"))},
                   {S("IMPPAG"), c.isNull(S("IMPPAG")) ? QVariant() : Cents(*c.amount(S("IMPPAG")))},
                   {S("CODSES"), c.sessionCode()}};
    for (int i = 0; i <= upTo && i < ch.size; ++i) {
        v.insert(S(ch.levels[i].key), c.value(S(ch.levels[i].key)));
        v.insert(S(ch.levels[i].number), c.value(S(ch.levels[i].number)));
    }
    return v;
}

qint64 NewLinkKey(CallContext& c)
{
    RaiseSequence(c.sql(), S("CFFATFIN"), c.sql().scalar(S("SELECT COALESCE(MAX(IDFATFIN), 0) FROM CFFATFIN")).toLongLong());
    return NextId(c.sql(), S("CFFATFIN"));
}

const Table& Links() { return *FindTable(S("CFFATFIN")); }

// A payment by hand: its date and amount are required; the amount linked is the one paid unless given.
Amount PaymentAmount(CallContext& c)
{
    const auto paid = c.amount(S("IMPPAG"));
    if (c.isNull(S("DTAPAG")) || !paid || paid->isZero())
        c.refuse(S("La data e l'importo del pagamento sono obbligatori."));
    return c.amount(S("IMPFIN")).value_or(*paid);
}

Amount LinkAmount(CallContext& c)
{
    const Amount amount = c.amount(S("IMPFIN")).value_or(Amount());
    if (amount.cents() <= 0)
        c.refuse(S("L'importo da collegare deve essere maggiore di zero."));
    return amount;
}

// The entries of the movements the invoice's links stand on follow the links as they now are.
int Booked(CallContext& c, const Invoice& f)
{
    economic::BookMovement(c, S("CIFATTURE"), { f.id });
    return 1;
}

Invoice OpenInvoice(CallContext& c, const QVariant& id)
{
    const Invoice f = RequireInvoice(c, id);
    if (!f.cancelled.isNull())
        c.refuse(S("%1 è annullata: non può essere collegata né pagata.").arg(f.label()));
    RefuseInvoiceHeldByOthers(c, f);
    return f;
}

// FLCONTROLLO "S": the amount linked on the first level may not pass what the invoice has left.
int InsertLink(CallContext& c)
{
    const Invoice f = OpenInvoice(c, c.value(S("IDFATT")));
    const Chain ch = NamedChain(c, f);
    if (ch.deepest < 0) {
        const qint64 key = NewLinkKey(c);
        QVariantHash v = RowValues(c, f, ch, -1, PaymentAmount(c));
        v.insert(S("IDFATFIN"), key);
        InsertRow(c.sql(), Links(), v);
        c.setOutput(S("IDFATFIN"), QString::number(key));
        return 1;
    }
    CheckMovements(c, ch);
    const Amount amount = LinkAmount(c);
    const Level& level = ch.levels[ch.deepest];
    if (c.sql().exists(S("SELECT 1 FROM CFFATFIN WHERE IDFATT = ? AND %1 = ? AND %2 = ?").arg(S(level.key), S(level.number)),
                       {f.id, c.value(S(level.key)), c.value(S(level.number))}))
        return c.fail(S("%1 è già collegata a questo movimento.").arg(f.label()));
    if (ch.deepest == 0) {
        const Amount left = Unlinked(c, f, ch);
        if (c.text(S("FLCONTROLLO")).toUpper() == QLatin1String("S") && amount > left)
            return c.fail(S("%1 ha solo %2 da collegare.").arg(f.label(), FormatCurrency(left)));
        const qint64 key = NewLinkKey(c);
        QVariantHash v = RowValues(c, f, ch, 0, amount);
        v.insert(S("IDFATFIN"), key);
        InsertRow(c.sql(), Links(), v);
        c.setOutput(S("IDFATFIN"), QString::number(key));
        return Booked(c, f);
    }
    QVariantList values;
    const QString where = CarrierWhere(c, ch, ch.deepest, values);
    const auto carrier = c.sql().firstRow(S("SELECT IDFATFIN, IMPFIN FROM CFFATFIN WHERE %1 ORDER BY IMPFIN DESC, IDFATFIN LIMIT 1").arg(where) +
                                              c.sql().forUpdate(),
                                          values);
    if (!carrier)
        return c.fail(S("%1 non è collegata al movimento da cui %2 discende: collegarla prima lì.")
                          .arg(f.label(), S(level.name).replace(S("un "), S("il ")).replace(S("una "), S("la "))));
    const Amount held = Amount::fromCents(carrier->at(1).toLongLong());
    if (amount > held)
        return c.fail(S("%1 ha solo %2 da collegare qui.").arg(f.label(), FormatCurrency(held)));
    QVariantHash v = RowValues(c, f, ch, ch.deepest, amount);
    if (amount == held) {
        v.insert(S("IDFATFIN"), carrier->at(0));
        UpdateRow(c.sql(), Links(), {S("IDFATFIN")}, v);
        c.setOutput(S("IDFATFIN"), carrier->at(0).toString());
        return Booked(c, f);
    }
    UpdateRow(c.sql(), Links(), {S("IDFATFIN")}, {{S("IDFATFIN"), carrier->at(0)}, {S("IMPFIN"), Cents(held - amount)}, {S("CODSES"), c.sessionCode()}});
    const qint64 key = NewLinkKey(c);
    v.insert(S("IDFATFIN"), key);
    InsertRow(c.sql(), Links(), v);
    c.setOutput(S("IDFATFIN"), QString::number(key));
    return Booked(c, f);
}

// The amount, payment date and paid amount of a link; its movements stay as they are.
int UpdateLink(CallContext& c)
{
    const QVariant id = c.value(S("IDFATFIN"));
    if (id.isNull())
        return c.fail(S("Nessun collegamento selezionato."));
    QStringList columns{S("IDFATT"), S("IMPFIN")};
    for (const char* k : kKeys)
        columns << S(k);
    const auto row = c.sql().firstRow(S("SELECT %1 FROM CFFATFIN WHERE IDFATFIN = ?").arg(columns.join(S(", "))) + c.sql().forUpdate(), {id});
    if (!row)
        return c.fail(S("Il collegamento %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    if (!SameKey(row->at(0), c.value(S("IDFATT"))))
        return c.fail(S("Il collegamento %1 non è della fattura %2.").arg(id.toString(), c.text(S("IDFATT"))));
    const Invoice f = OpenInvoice(c, row->at(0));
    CheckNotHeldByOthers(c.sql(), S("CFFATFIN"), LockKey({id}), c.sessionCode());
    const Chain ch = NamedChain(c, f);
    // the call names the levels of the row, down to the one it is changed from
    for (int i = 0; i < 10; ++i) {
        const QVariant sent = c.value(S(kKeys[i])), stored = row->at(i + 2);
        if (SameKey(sent, stored))
            continue;
        if (sent.isNull() && ch.deepest >= 0) {
            for (int l = ch.deepest + 1; l < ch.size; ++l)
                if (S(ch.levels[l].key) == S(kKeys[i]))
                    return c.fail(S("%1 è già collegata a %2: modificare il collegamento da lì.").arg(f.label(), S(ch.levels[l].name)));
        }
        return c.fail(S("Il collegamento non può cambiare movimento: scollegare la fattura e collegarla di nuovo."));
    }
    if (ch.deepest < 0) {
        UpdateRow(c.sql(), Links(), {S("IDFATFIN")}, {{S("IDFATFIN"), id}, {S("IMPFIN"), Cents(PaymentAmount(c))}, {S("DTAPAG"), c.value(S("DTAPAG"))},
                                                       {S("IMPPAG"), Cents(*c.amount(S("IMPPAG")))}, {S("CODDIVISA"), c.value(S("CODDIVISA"))},
                                                       {S("CODSES"), c.sessionCode()}});
        return 1;
    }
    CheckMovements(c, ch);
    const Amount amount = LinkAmount(c), before = Amount::fromCents(row->at(1).toLongLong());
    const Amount more = amount - before;
    if (ch.deepest == 0) {
        const Amount left = Unlinked(c, f, ch, id);
        if (more.cents() > 0 && amount > left)
            return c.fail(S("%1 ha solo %2 da collegare.").arg(f.label(), FormatCurrency(left)));
    } else if (!more.isZero()) {
        // the level before gives what this one gains, or takes back what it loses
        QVariantList values;
        const QString where = CarrierWhere(c, ch, ch.deepest, values);
        const auto carrier = c.sql().firstRow(S("SELECT IDFATFIN, IMPFIN FROM CFFATFIN WHERE %1 ORDER BY IMPFIN DESC, IDFATFIN LIMIT 1").arg(where) +
                                                  c.sql().forUpdate(),
                                              values);
        const Amount held = carrier ? Amount::fromCents(carrier->at(1).toLongLong()) : Amount();
        if (more > held)
            return c.fail(S("%1 ha solo %2 in più da collegare qui.").arg(f.label(), FormatCurrency(held)));
        if (carrier && held == more) {
            economic::UnbookMovement(c, S("CFFATFIN"), { carrier->at(0) });
            c.sql().exec(S("DELETE FROM CFFATFIN WHERE IDFATFIN = ?"), {carrier->at(0)});
        } else if (carrier) {
            UpdateRow(c.sql(), Links(), {S("IDFATFIN")},
                      {{S("IDFATFIN"), carrier->at(0)}, {S("IMPFIN"), Cents(held - more)}, {S("CODSES"), c.sessionCode()}});
        } else {
            QVariantHash back = RowValues(c, f, ch, ch.deepest - 1, -more);
            back.insert(S("DTAPAG"), QVariant());
            back.insert(S("IMPPAG"), QVariant());
            back.insert(S("IDFATFIN"), NewLinkKey(c));
            InsertRow(c.sql(), Links(), back);
        }
    }
    UpdateRow(c.sql(), Links(), {S("IDFATFIN")},
              {{S("IDFATFIN"), id}, {S("IMPFIN"), Cents(amount)}, {S("DTAPAG"), c.value(S("DTAPAG"))},
               {S("IMPPAG"), c.isNull(S("IMPPAG")) ? QVariant() : Cents(*c.amount(S("IMPPAG")))}, {S("CODDIVISA"), c.value(S("CODDIVISA"))},
               {S("CODSES"), c.sessionCode()}});
    return Booked(c, f);
}

std::vector<Param> KeyParams()
{
    std::vector<Param> ps;
    for (const char* k : kKeys)
        ps.push_back(In(S(k), ParamType::Integer));
    return ps;
}

} // namespace

void RegisterLinkRowFunctions()
{
    const QString pk = S("pkIVAFatt");
    std::vector<Param> amounts{In(S("CODDIVISA"), ParamType::Integer), In(S("IMPFIN"), ParamType::Amount), In(S("DTAPAG"), ParamType::Date),
                               In(S("IMPPAG"), ParamType::Amount), SessionParam()};
    std::vector<Param> ins{In(S("IDFATT"), ParamType::Integer)}, upd{In(S("IDFATFIN"), ParamType::Integer), In(S("IDFATT"), ParamType::Integer)};
    for (std::vector<Param>* ps : {&ins, &upd}) {
        for (const Param& p : KeyParams())
            ps->push_back(p);
        ps->insert(ps->end(), amounts.begin(), amounts.end());
    }
    ins.push_back(In(S("FLCONTROLLO"), ParamType::Flag));
    ins.push_back(Out(S("IDFATFIN")));
    RegisterFunction(pk, S("fnCFFatFinIns"), ins, InsertLink);
    RegisterFunction(pk, S("fnCFFatFinUpd"), upd, UpdateLink)
        .withoutLock(S("il collegamento non ha un blocco suo: lo rifiuta il blocco della fattura o del collegamento preso da un'altra sessione"));
}

} // namespace corvan::db::invoices
