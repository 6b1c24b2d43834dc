// The invoices in a generation of liquidations or payment orders: how much of each the session's
// staging rows take (CFGENFATFIN, declared with the expenditure module's other staging rows), and the
// lock of an invoice that the user takes in by itself. While a generation of the session is
// provisional (its movements carry CODSESGEN) the amounts stay as they are.

#include "database/invoices/InvoicesDatabase.h"
#include "database/invoices/InvoiceRows.h"

#include "values/Formats.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kWorkRows = S("the rows are the session's own work rows: no other session reads or writes them");

QString InvoiceText(const QVariant& number, const QVariant& isoDate)
{
    return S("La fattura n. %1 del %2").arg(number.toString(), FormatDate(QDate::fromString(isoDate.toString(), Qt::ISODate)));
}

// An invoice another live session holds is not taken into a generation; its lock asked beforehand.
void RefuseHeldByOthers(CallContext& c, const LockCheck& lock, const QVariant& number, const QVariant& date)
{
    try {
        lock.refuseHeldByOthers(c.sessionCode());
    } catch (const Refusal& r) {
        c.refuse(S("%1: %2").arg(InvoiceText(number, date), r.message()));
    }
}

void RefuseHeldByOthers(CallContext& c, const QVariant& invoice, const QVariant& number, const QVariant& date)
{
    RefuseHeldByOthers(c, LockCheck(c.sql(), S("CIFATTURE"), LockKey({invoice})), number, date);
}

// FLDALIQ "S": the row of a liquidation detail; "N": of a commitment detail. FLINS "S" takes every
// invoice of the detail in with its whole open amount, "N" leaves them all out.
int TakeDetailInvoices(CallContext& c)
{
    const QString fromLiquidation = c.text(S("FLDALIQ")).toUpper(), in = c.text(S("FLINS")).toUpper();
    if ((fromLiquidation != QLatin1String("S") && fromLiquidation != QLatin1String("N")) || (in != QLatin1String("S") && in != QLatin1String("N")))
        return c.fail(S("Indicare S oppure N per la provenienza e per l'inclusione delle fatture."));
    if (c.isNull(S("ID")) || c.isNull(S("NUMDETT")))
        return c.fail(S("Dettaglio della generazione non specificato."));
    // the questions go out together: the provisional generation and the invoices, then their locks
    const SqlRunner::Pending provisional = AskProvisionalGeneration(c.sql(), c.sessionCode());
    const bool liq = fromLiquidation == QLatin1String("S");
    const QString keys = liq ? S("IDLIQ = ? AND NUMDETTLIQ = ?") : S("IDIMP = ? AND NUMDETTIMP = ?");
    const QVariantList where{c.sessionCode(), fromLiquidation, c.value(S("ID")), c.value(S("NUMDETT"))};
    std::optional<SqlRunner::Pending> taken;
    if (in == QLatin1String("S"))
        taken = c.sql().ask(S("SELECT g.IDFATT, f.NUMFAT, f.DTAFAT FROM CFGENFATFIN g JOIN CIFATTURE f ON f.IDFATT = g.IDFATT "
                              "WHERE g.CODSES = ? AND g.FLDALIQ = ? AND g.%1 = ? AND g.%2 = ? AND g.IMPFIN < g.IMPGEST ORDER BY g.IDGENFATFIN")
                                .arg(liq ? S("IDLIQ") : S("IDIMP"), liq ? S("NUMDETTLIQ") : S("NUMDETTIMP")),
                            where);
    RefuseWhileGenerationProvisional(c, provisional);
    if (taken) {
        const std::vector<QVariantList> invoices = taken->rows();
        std::vector<LockCheck> locks;
        locks.reserve(invoices.size());
        for (const QVariantList& i : invoices)
            locks.emplace_back(c.sql(), S("CIFATTURE"), LockKey({i.at(0)}));
        for (size_t k = 0; k < invoices.size(); ++k)
            RefuseHeldByOthers(c, locks[k], invoices[k].at(1), invoices[k].at(2));
    }
    c.sql().later(S("UPDATE CFGENFATFIN SET IMPFIN = %1 WHERE CODSES = ? AND FLDALIQ = ? AND %2")
                     .arg(in == QLatin1String("S") ? S("IMPGEST") : S("0"), keys),
                 where);
    return 1;
}

// The amount of one invoice in the generation: 0 leaves it out; never above what it has open.
int SetInvoiceAmount(CallContext& c)
{
    // the same name serves the working links of the invoice form (their keys never meet these)
    if (int result = 0; invoices::SetInvoiceLinkRowAmount(c, result))
        return result;
    const QVariant id = c.value(S("IDGENFATFIN"));
    if (id.isNull())
        return c.fail(S("Fattura della generazione non specificata."));
    const auto row = c.sql().firstRow(S("SELECT g.CODSES, g.IMPGEST, g.FLDALIQ, g.IDFATT, f.NUMFAT, f.DTAFAT FROM CFGENFATFIN g "
                                        "JOIN CIFATTURE f ON f.IDFATT = g.IDFATT WHERE g.IDGENFATFIN = ?") +
                                          c.sql().forUpdate(),
                                      {id});
    if (!row)
        return c.fail(S("La fattura %1 della generazione non esiste più: aggiornare i dati.").arg(id.toString()));
    if (row->at(0).toLongLong() != c.sessionCode())
        return c.fail(S("La fattura %1 della generazione è di un'altra sessione.").arg(id.toString()));
    RefuseWhileGenerationProvisional(c);
    const Amount amount = RequireStagedAmount(c);
    const Amount open = Amount::fromCents(row->at(1).toLongLong());
    if (amount.cents() > open.cents())
        return c.fail(S("%1 ha solo %2 da %3: l'importo non può superarlo.")
                          .arg(InvoiceText(row->at(4), row->at(5)), FormatCurrency(open),
                               row->at(2).toString() == QLatin1String("S")   ? S("mandare")
                               : row->at(2).toString() == QLatin1String("A") ? S("reversare")
                                                                             : S("liquidare")));
    if (amount.cents() > 0)
        RefuseHeldByOthers(c, row->at(3), row->at(4), row->at(5));
    c.sql().exec(S("UPDATE CFGENFATFIN SET IMPFIN = ? WHERE IDGENFATFIN = ?"), {qint64(amount.cents()), id});
    return 1;
}

// The lock of an invoice, on the stamp the form read; the new stamp goes back.
int LockInvoice(CallContext& c)
{
    const QVariant id = c.value(S("IDFATT"));
    if (id.isNull())
        return c.fail(S("Fattura non specificata."));
    const auto row = c.sql().firstRow(S("SELECT TMSLOCK, NUMFAT, DTAFAT FROM CIFATTURE WHERE IDFATT = ?") + c.sql().forUpdate(), {id});
    if (!row)
        return c.fail(S("La fattura %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    const QString read = c.text(S("TMSLOCK"));
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare la fattura: manca il riferimento TMSLOCK letto dai dati."));
    if (read != row->at(0).toString())
        return c.fail(S("%1 è stata modificata da un altro utente: aggiornare i dati e riprovare.").arg(InvoiceText(row->at(1), row->at(2))));
    RefuseHeldByOthers(c, id, row->at(1), row->at(2));
    RecordLock(c.sql(), S("CIFATTURE"), LockKey({id}), c.sessionCode(), read);
    c.setOutput(S("TMSLOCKATTUALE"), read);
    return 1;
}

} // namespace

SqlRunner::Pending AskProvisionalGeneration(SqlRunner& sql, qint64 session)
{
    return sql.ask(S("SELECT 1 FROM CFLIQUIDAZIONI WHERE CODSESGEN = ? UNION ALL SELECT 1 FROM CFMANDATI WHERE CODSESGEN = ? "
                     "UNION ALL SELECT 1 FROM CFREVERSALI WHERE CODSESGEN = ?"),
                   {session, session, session});
}

bool HasProvisionalGeneration(SqlRunner& sql, qint64 session) { return AskProvisionalGeneration(sql, session).exists(); }

void RefuseWhileGenerationProvisional(CallContext& c, const SqlRunner::Pending& asked)
{
    if (asked.exists())
        c.refuse(S("La generazione è provvisoria: confermarla o annullarla prima di cambiarne le righe."));
}

void RefuseWhileGenerationProvisional(CallContext& c) { RefuseWhileGenerationProvisional(c, AskProvisionalGeneration(c.sql(), c.sessionCode())); }

Amount RequireStagedAmount(CallContext& c, const QString& name)
{
    const std::optional<Amount> amount = c.amount(name);
    if (!amount)
        c.refuse(S("L'importo è obbligatorio."));
    if (amount->cents() < 0)
        c.refuse(S("L'importo non può essere negativo."));
    return *amount;
}

void RegisterInvoiceGenerationFunctions()
{
    const QString pk = S("pkIVAFatt");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    RegisterFunction(pk, S("fnCFGeneraFatFinDettImp"),
                     {id("ID"), id("NUMDETT"), In(S("FLDALIQ"), ParamType::Flag), In(S("FLINS"), ParamType::Flag), SessionParam()},
                     TakeDetailInvoices);
    RegisterFunction(pk, S("fnCFGeneraFatFinUpd"), {id("IDGENFATFIN"), In(S("IMPORTO"), ParamType::Amount), SessionParam()}, SetInvoiceAmount)
        .withoutLock(kWorkRows);
    RegisterFunction(pk, S("fnCIFattureRLkDph"), {id("IDFATT"), SessionParam(), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE"))}, LockInvoice);
    // never another live session's lock
    RegisterFunction(pk, S("fnCIFattureRls"), {id("IDFATT"), SessionParam()}, [](CallContext& c) {
        if (c.isNull(S("IDFATT")))
            return c.fail(S("Fattura non specificata."));
        ReleaseLock(c.sql(), S("CIFATTURE"), LockKey({c.value(S("IDFATT"))}), c.sessionCode());
        return 1;
    });
}

} // namespace corvan::db
