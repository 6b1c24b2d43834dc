// The unlinking of an invoice from a movement. A link row CFFATFIN is made on a commitment or
// assessment detail and carried on to the liquidation and payment order (or collection order) that
// follow; unlinking at one level takes the link back to the level before it, and at the first level
// removes the row. A level something was carried on to is refused: unlink the later one first. The
// movement of the level must be locked by this session (the form's modify mode); a payment or
// collection order in a treasury list keeps its invoices.

#include "database/invoices/InvoicesDatabase.h"
#include "database/booking/MovementBooking.h"
#include "database/invoices/InvoiceSchema.h"
#include "database/invoices/InvoiceXml.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct Level {
    QChar letter;
    const char *table, *key, *number; // the movement and the columns of the link that name it
    const char *next, *nextName;      // the key of the level after it; how a message names it
    bool first;                       // unlinking removes the row
};

// "E": the invoice form removes the row whatever it reaches, unless another session holds the invoice
// or one of the movements.
constexpr Level kLevels[] = {
    {QChar('I'), "CFIMPEGNI", "IDIMP", "NUMDETTIMP", "IDLIQ", "una liquidazione", true},
    {QChar('L'), "CFLIQUIDAZIONI", "IDLIQ", "NUMDETTLIQ", "IDMAND", "un mandato", false},
    {QChar('M'), "CFMANDATI", "IDMAND", "NUMDETTMAND", nullptr, nullptr, false},
    {QChar('A'), "CFACCERTAMENTI", "IDACC", "NUMDETTACC", "IDREV", "una reversale", true},
    {QChar('R'), "CFREVERSALI", "IDREV", "NUMDETTREV", nullptr, nullptr, false},
};

const Level* LevelOf(const QString& letter)
{
    for (const Level& l : kLevels)
        if (letter.size() == 1 && letter.at(0) == l.letter)
            return &l;
    return nullptr;
}

// Deletes the link `id` (its row read as IDFATT, IDIMP, IDLIQ, IDMAND, IDACC, IDREV) with its entry; the
// commitment or assessment it stood on books again what the invoice no longer covers.
void DeleteLink(CallContext& c, const QVariant& id, const QVariantList& link)
{
    economic::UnbookMovement(c, S("CFFATFIN"), { id });
    c.sql().exec(S("DELETE FROM CFFATFIN WHERE IDFATFIN = ?"), { id });
    if (!link.at(1).isNull())
        economic::BookMovement(c, S("CFIMPEGNI"), { link.at(1) });
    if (!link.at(4).isNull())
        economic::BookMovement(c, S("CFACCERTAMENTI"), { link.at(4) });
    economic::BookMovement(c, S("CIFATTURE"), { link.at(0) });
}

int UnlinkInvoice(CallContext& c)
{
    const QVariant id = c.value(S("IDFATFIN"));
    const QString letter = c.text(S("TIPO")).toUpper();
    const Level* level = LevelOf(letter);
    if (id.isNull())
        return c.fail(S("Nessuna fattura selezionata."));
    if (!level && letter != QLatin1String("E"))
        return c.fail(S("Tipo di movimento non valido: %1.").arg(letter));
    const auto link = c.sql().firstRow(S("SELECT IDFATT, IDIMP, IDLIQ, IDMAND, IDACC, IDREV FROM CFFATFIN WHERE IDFATFIN = ?") +
                                           c.sql().forUpdate(),
                                       {id});
    if (!link)
        return c.fail(S("Il collegamento della fattura %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    CheckNotHeldByOthers(c.sql(), S("CFFATFIN"), LockKey({id}), c.sessionCode());
    if (!level) {
        CheckNotHeldByOthers(c.sql(), S("CIFATTURE"), LockKey({link->at(0)}), c.sessionCode());
        // nor from under a movement another session has open (the link's columns in the levels' order)
        for (int i = 0; i < int(std::size(kLevels)); ++i)
            if (!link->at(i + 1).isNull())
                CheckNotHeldByOthers(c.sql(), S(kLevels[i].table), LockKey({link->at(i + 1)}), c.sessionCode());
        DeleteLink(c, id, *link);
        return 1;
    }
    const QVariant movement = c.sql().scalar(S("SELECT %1 FROM CFFATFIN WHERE IDFATFIN = ?").arg(S(level->key)), {id});
    if (movement.isNull())
        return c.fail(S("La fattura non è collegata a questo movimento."));
    if (!FindTable(S(level->table)))
        return c.fail(S("Tipo di movimento non gestito: %1.").arg(letter));
    RequireHeldLock(c.sql(), S(level->table), {movement}, c.sessionCode(), S("Il movimento %1 non esiste più: aggiornare i dati."));
    if (level->letter == QLatin1Char('M') || level->letter == QLatin1Char('R')) {
        const auto order = c.sql().firstRow(S("SELECT NUMDISTINTA, DTADISTINTA FROM %1 WHERE %2 = ?").arg(S(level->table), S(level->key)),
                                            {movement});
        if (order && (!order->at(0).isNull() || !order->at(1).isNull()))
            return c.fail(S("L'ordinativo è in una distinta di tesoreria: le sue fatture non possono essere scollegate."));
    }
    if (level->next && !c.sql().scalar(S("SELECT %1 FROM CFFATFIN WHERE IDFATFIN = ?").arg(S(level->next)), {id}).isNull())
        return c.fail(S("La fattura è già collegata a %1: scollegarla prima da lì.").arg(S(level->nextName)));
    if (level->first) {
        DeleteLink(c, id, *link);
    } else {
        UpdateRow(c.sql(), *FindTable(S("CFFATFIN")), {S("IDFATFIN")},
                  {{S("IDFATFIN"), id}, {S(level->key), QVariant()}, {S(level->number), QVariant()}});
        // a link made on this level only (nothing before it) is gone altogether
        c.sql().exec(S("DELETE FROM CFFATFIN WHERE IDFATFIN = ? AND IDIMP IS NULL AND IDLIQ IS NULL AND IDMAND IS NULL "
                       "AND IDACC IS NULL AND IDREV IS NULL"),
                     {id});
    }
    return 1;
}

} // namespace

void RegisterInvoiceGenerationFunctions();
void RegisterWithholdingCalc();
void RegisterVatTableFunctions();
void RegisterVatSettlement();
void RegisterInvoiceListPrints();
void RegisterVatQuarterly();
void RegisterVatRegisters();
void RegisterInvoiceFunctions();
void RegisterVatSideTableFunctions();
void RegisterDailyTakingsFunctions();
void RegisterCustomersSuppliersFunctions();
void RegisterInvoiceFileIndexFunctions();
void RegisterInvoiceProtocolFunctions();

void RegisterInvoicesDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DeclareInvoicesSchema();
        // TIPO: the level unlinked ("I", "L", "M", "A", "R"), or "E" for the whole link
        RegisterFunction(S("pkIVAFatt"), S("fnCFFatFinDel"),
                         {In(S("IDFATFIN"), ParamType::Integer), In(S("TIPO"), ParamType::Flag), SessionParam()}, UnlinkInvoice)
            .underHeldLock(S("il blocco del movimento, preso dal suo modulo in modifica"));
        RegisterInvoiceGenerationFunctions();
        RegisterWithholdingCalc();
        RegisterInvoiceFunctions();
        RegisterVatTableFunctions();
        invoices::RegisterInvoiceXmlFunctions();
        invoices::RegisterInvoiceXmlImportFunctions();
        RegisterVatSettlement();
        RegisterInvoiceListPrints();
        RegisterVatQuarterly();
        RegisterVatRegisters();
        RegisterVatSideTableFunctions();
        RegisterDailyTakingsFunctions();
        RegisterCustomersSuppliersFunctions();
        RegisterInvoiceFileIndexFunctions();
        RegisterInvoiceProtocolFunctions();
    });
}

} // namespace corvan::db
