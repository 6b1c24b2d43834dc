// What the register of electronic order flows changes on the server (package pkManRevInform). A flow
// is one row of CTMANINFORM (payment orders) or CTREVINFORM (collection orders); the register works
// only on recorded flows (CODSES = 0, their file written) and never gives one a session code, which
// would make it the session's own and lose it at log-out.
//
// fnCertifTesor(IDMANINFORM, IDREVINFORM, DTATESOR, session)
//   Exactly one of the two keys names the flow. A date certifies it: the flow must not be certified
//   already, and the date may be neither after today nor before the flow's generation. An empty date
//   cancels the certification of a certified flow. Two sessions at once: the second finds the flow
//   changed and is refused.
// fnRigeneraOrdInf(IDMANINFORM, IDREVINFORM, DESFILE, session)
//   Only a flow the treasury has not certified. Composes its lines again from its orders and stages
//   them for the session under the kind's letter; the flow is left as it was. Once the client has
//   written them, fnRigeneraOrdInfFile records the file's name: a write that fails leaves the flow
//   naming its earlier file, which is still on disk.
// fnRigeneraOrdInfFile(IDMANINFORM, IDREVINFORM, DESFILE, session)
//   Records the name of the file a regeneration was written to, for a flow still not certified.
// fnContrDelLast(ESER, INDTRAC, session, ?IDINFORM, ?DESFILE)
//   Names the flow that may be deleted: the year's flow of the kind with the highest number, and its
//   file. Refused when the year has none, when that flow was certified (the treasury has it: cancel
//   the certification first), or when a flow of the year is being generated (numbered, its file not
//   written yet).
// fnOrdInfDelLast(INDTRAC, IDINFORM, session)
//   Checks the same again inside its own transaction (the flow must still be the last) and removes
//   the flow with its orders and details, so that its orders may enter a flow again. The file is the
//   client's to remove.

#include "database/treasury/OrderFlowRegister.h"

#include "database/engine/Function.h"
#include "database/engine/Sql.h"
#include "database/treasury/OrderFlow.h"
#include "database/treasury/OrderFlowRegisterCalls.h"

#include <QDate>
#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct Flow {
    const OrderFlowKind* kind = nullptr;
    qint64 id = 0;
    qint64 year = 0;
    QVariant number; // NUMTRAC
    QVariant certified; // DTATESOR, ISO text or null
    QVariant generated; // DTAESTR
    QString file;
};

QString FlowName(const Flow& f) { return S("Il tracciato N° %1 dell'esercizio %2").arg(f.number.toString()).arg(f.year); }

// The recorded flow of the key, read for update.
Flow ReadFlow(CallContext& c, const OrderFlowKind& k, qint64 id)
{
    const auto row = c.sql().firstRow(S("SELECT ESER, NUMTRAC, DTATESOR, DTAESTR, DESFILE FROM %1 WHERE %2 = ? AND CODSES = 0").arg(S(k.flows), S(k.flowKey)) +
                                          c.sql().forUpdate(),
                                      {id});
    if (!row)
        c.refuse(S("Il tracciato %1 non esiste più: aggiornare i dati.").arg(id));
    return Flow{&k, id, row->at(0).toLongLong(), row->at(1), row->at(2), row->at(3), row->at(4).toString()};
}

// The flow the two keys name: exactly one of them, the first for payment orders.
Flow FlowOfKeys(CallContext& c)
{
    const std::optional<qint64> man = c.integer(S("IDMANINFORM")), rev = c.integer(S("IDREVINFORM"));
    if (man.has_value() == rev.has_value())
        c.refuse(S("Indicare il tracciato dei mandati oppure quello delle reversali."));
    return man ? ReadFlow(c, PaymentFlow(), *man) : ReadFlow(c, CollectionFlow(), *rev);
}

const OrderFlowKind& KindOfCall(CallContext& c)
{
    const OrderFlowKind* k = FlowKindOf(c.text(S("INDTRAC")));
    if (!k)
        c.refuse(S("Il tipo di ordinativo deve essere \"M\" (mandati) o \"R\" (reversali)."));
    return *k;
}

void RefuseCertified(CallContext& c, const Flow& f, const QString& what)
{
    if (!f.certified.isNull())
        c.refuse(S("%1 è stato certificato dalla tesoreria il %2: %3.")
                     .arg(FlowName(f), QDate::fromString(f.certified.toString(), Qt::ISODate).toString(S("dd/MM/yyyy")), what));
}

int Certify(CallContext& c)
{
    const Flow f = FlowOfKeys(c);
    const std::optional<QDate> date = c.date(S("DTATESOR"));
    int changed = 0;
    if (date) {
        RefuseCertified(c, f, S("non può essere certificato di nuovo"));
        if (*date > QDate::currentDate())
            c.refuse(S("La data di certificazione non può essere successiva alla data odierna."));
        const QDate generated = QDate::fromString(f.generated.toString(), Qt::ISODate);
        if (generated.isValid() && *date < generated)
            c.refuse(S("La data di certificazione non può precedere la data di generazione del tracciato (%1).").arg(generated.toString(S("dd/MM/yyyy"))));
        changed = c.sql().exec(S("UPDATE %1 SET DTATESOR = ? WHERE %2 = ? AND CODSES = 0 AND DTATESOR IS NULL").arg(S(f.kind->flows), S(f.kind->flowKey)),
                               {c.value(S("DTATESOR")), f.id});
    } else {
        if (f.certified.isNull())
            c.refuse(S("%1 non è certificato dalla tesoreria.").arg(FlowName(f)));
        changed = c.sql().exec(S("UPDATE %1 SET DTATESOR = NULL WHERE %2 = ? AND CODSES = 0 AND DTATESOR IS NOT NULL").arg(S(f.kind->flows), S(f.kind->flowKey)),
                               {f.id});
    }
    if (changed != 1)
        c.refuse(S("%1 è stato modificato da un altro utente: aggiornare i dati.").arg(FlowName(f)));
    return 1;
}

int Regenerate(CallContext& c)
{
    const Flow f = FlowOfKeys(c);
    RefuseCertified(c, f, S("non può essere rigenerato"));
    if (c.text(S("DESFILE")).trimmed().isEmpty())
        c.refuse(S("Indicare il nome del file del tracciato."));
    if (StageFlowLines(c, *f.kind, f.id) <= 0)
        c.refuse(S("%1 non ha righe da scrivere.").arg(FlowName(f)));
    return 1;
}

int RecordRegeneratedFile(CallContext& c)
{
    const Flow f = FlowOfKeys(c);
    RefuseCertified(c, f, S("il suo file non può essere sostituito"));
    const QString file = c.text(S("DESFILE")).trimmed();
    if (file.isEmpty())
        c.refuse(S("Indicare il nome del file del tracciato."));
    c.sql().exec(S("UPDATE %1 SET DESFILE = ? WHERE %2 = ? AND CODSES = 0").arg(S(f.kind->flows), S(f.kind->flowKey)), {file, f.id});
    return 1;
}

// The year's flow of the kind that may be deleted (see the rules above).
Flow LastFlow(CallContext& c, const OrderFlowKind& k, qint64 year)
{
    const auto top = c.sql().firstRow(S("SELECT %1, CODSES FROM %2 WHERE ESER = ? AND NUMTRAC IS NOT NULL ORDER BY NUMTRAC DESC LIMIT 1").arg(S(k.flowKey), S(k.flows)),
                                      {year});
    if (!top)
        c.refuse(S("Non ci sono tracciati da cancellare per l'esercizio %1.").arg(year));
    if (top->at(1).toLongLong() != 0)
        c.refuse(S("Un tracciato dell'esercizio %1 è in corso di generazione: riprovare più tardi.").arg(year));
    const Flow f = ReadFlow(c, k, top->at(0).toLongLong());
    RefuseCertified(c, f, S("per cancellarlo annullare prima la certificazione"));
    return f;
}

int CheckDeleteLast(CallContext& c)
{
    const OrderFlowKind& k = KindOfCall(c);
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        c.refuse(S("Indicare l'esercizio."));
    const Flow f = LastFlow(c, k, *year);
    c.setOutput(S("IDINFORM"), QString::number(f.id));
    c.setOutput(S("DESFILE"), f.file);
    return 1;
}

int DeleteLast(CallContext& c)
{
    const OrderFlowKind& k = KindOfCall(c);
    const std::optional<qint64> id = c.integer(S("IDINFORM"));
    if (!id)
        c.refuse(S("Indicare il tracciato da cancellare."));
    const Flow f = ReadFlow(c, k, *id);
    if (LastFlow(c, k, f.year).id != f.id)
        c.refuse(S("%1 non è più l'ultimo: aggiornare i dati.").arg(FlowName(f)));
    for (const char* t : {k.flowDetails, k.flowOrders, k.flows})
        c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(S(t), S(k.flowKey)), {f.id});
    return 1;
}

} // namespace

void RegisterOrderFlowRegister()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterOrderFlowDatabase();
        Register<sf::fnCertifTesor>(Certify);
        Register<sf::fnRigeneraOrdInf>(Regenerate);
        Register<sf::fnRigeneraOrdInfFile>(RecordRegeneratedFile);
        Register<sf::fnContrDelLast>(CheckDeleteLast);
        Register<sf::fnOrdInfDelLast>(DeleteLast)
            .withoutLock(S("nessuna maschera blocca i tracciati: la funzione rilegge l'ultimo tracciato "
                           "nella propria transazione"));
    });
}

} // namespace corvan::db
