// The general-protocol data of a sale invoice brought up to date from its electronic file: the number and
// date that the body's general protocol gave the file.

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int UpdateFromProtocol(CallContext& c)
{
    const std::optional<qint64> id = c.integer(S("IDFATT"));
    if (!id)
        return c.fail(S("Fattura non indicata."));
    const auto invoice = c.sql().firstRow(S("SELECT f.IDFATXML, x.NUMPROTGENEXT, x.DTAPROTGENEXT FROM CIFATTURE f "
                                            "LEFT JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE f.IDFATT = ?"),
                                          {*id});
    if (!invoice)
        return c.fail(S("La fattura non esiste."));
    if (invoice->at(0).isNull())
        return c.fail(S("La fattura non ha un file XML."));
    if (invoice->at(1).toString().trimmed().isEmpty())
        return c.fail(S("Il protocollo generale non ha ancora dato un numero al file della fattura."));
    // a user changing the invoice keeps it until he is done
    CheckNotHeldByOthers(c.sql(), S("CIFATTURE"), LockKey({*id}), c.sessionCode());
    c.sql().exec(S("UPDATE CIFATTURE SET NUMPROTGEN = ?, DTAPROTGEN = ? WHERE IDFATT = ?"),
                 {invoice->at(1).toString().trimmed(), invoice->at(2), *id});
    c.setOutput(S("NUMPROTGEN"), invoice->at(1).toString().trimmed());
    return 1;
}

} // namespace

void RegisterInvoiceProtocolFunctions()
{
    RegisterFunction(S("pkIVAFattAliqRit"), S("fnProtGenUpd"),
                     {In(S("IDFATT"), ParamType::Integer), SessionParam(), Out(S("NUMPROTGEN"))}, UpdateFromProtocol)
        .withoutLock(S("un comando della fattura in consultazione; una fattura presa in modifica da un altro è rifiutata"));
}

} // namespace corvan::db
