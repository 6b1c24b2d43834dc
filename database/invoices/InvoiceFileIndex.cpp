// Package "pkIvaTabBase", the index of electronic-invoice files (CIFATXML): an entry names a file the
// body sent or received, or a notification exchanged with the interchange system, with its folder,
// kind, dates and protocol data. The date of insertion and the kind are set when the entry is added
// and kept afterwards; an entry that invoices point to is not deleted.

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// This list feeds both the values read by EntryValues and the parameters of the insert and update
// calls, so a column added here reaches both. IDFATXML and CODSES stay out because each is set
// separately.
const char* const kValues[] = {"DATA",        "FLACQVEN",      "FLIMPORT",          "DATAELABORAZ",   "CODUFFICIOIPA",
                               "NOMEFILE",    "NOMEFILEMETADATI", "DIRFILE",        "IDENTIFICATIVOSDI", "NUMPROTGENEXT",
                               "DTAPROTGENEXT", "IDELEMENTODOCUMENTALE"};

// Decides the parameter type at registration. A column not named here is declared as text, so a
// new date or integer column in kValues needs its own case.
ParamType TypeOf(const QString& c)
{
    if (c == QLatin1String("DATA") || c == QLatin1String("DATAELABORAZ") || c == QLatin1String("DTAPROTGENEXT"))
        return ParamType::Date;
    if (c == QLatin1String("IDENTIFICATIVOSDI") || c == QLatin1String("IDELEMENTODOCUMENTALE"))
        return ParamType::Integer;
    return ParamType::Text;
}

// Builds the row shared by insert and update: the columns are copied as sent, then the ones
// needing a normal form are overwritten. IDFATXML is left to the caller.
QVariantHash EntryValues(CallContext& c)
{
    QVariantHash v;
    for (const char* col : kValues)
        v.insert(S(col), c.value(S(col)));
    if (c.text(S("NOMEFILE")).trimmed().isEmpty() || c.text(S("DIRFILE")).trimmed().isEmpty())
        c.refuse(S("Indicare il nome del file e la cartella."));
    const QString imported = c.text(S("FLIMPORT")).trimmed().toUpper();
    // Only S, in either case and with spaces around it, counts as yes: " s " is stored as S, while
    // an empty text or "1" becomes N.
    v.insert(S("FLIMPORT"), imported == QLatin1String("S") ? S("S") : S("N"));
    // the masked protocol number: its digits
    v.insert(S("NUMPROTGENEXT"), c.text(S("NUMPROTGENEXT")).trimmed().isEmpty() ? QVariant() : QVariant(c.text(S("NUMPROTGENEXT")).trimmed()));
    v.insert(S("CODSES"), c.sessionCode());
    return v;
}

int InsertEntry(CallContext& c)
{
    QVariantHash v = EntryValues(c);
    const QString kind = c.text(S("FLACQVEN")).trimmed().toUpper();
    // The length test is needed because contains() looks for a substring: an empty text or "VN"
    // would otherwise pass.
    if (kind.size() != 1 || !QStringLiteral("AVNX").contains(kind))
        return c.fail(S("Indicare il tipo: Acquisto, Vendita, Notifica inserita o Notifica ricevuta."));
    if (c.isNull(S("DATA")))
        return c.fail(S("Indicare la data."));
    // Replaces the kind copied as sent by EntryValues, so "v" is stored as "V".
    v.insert(S("FLACQVEN"), kind);
    v.insert(S("IDFATXML"), NextId(c.sql(), S("CIFATXML")));
    InsertRow(c.sql(), *FindTable(S("CIFATXML")), v);
    return 1;
}

// The entries have no declared key (older rows may lack IDFATXML), so their locks are kept here by
// IDFATXML: taken on the stamp read, required of this session by the writes, given back by them.
QString EntryKey(const QVariant& id) { return LockKey({id}); }

// The gate that update and delete pass before writing. The entry must still exist, no other
// session may hold it, this session must have its lock row, and the stamp must be unchanged since
// the lock. The code after each refuse() relies on it not returning, as the row and lock are then
// dereferenced.
QVariant LockedEntry(CallContext& c)
{
    const QVariant id = c.value(S("IDFATXML"));
    if (id.isNull())
        c.refuse(S("Nessun file selezionato."));
    const auto row = c.sql().firstRow(S("SELECT TMSLOCK FROM CIFATXML WHERE IDFATXML = ?") + c.sql().forUpdate(), {id});
    if (!row)
        c.refuse(S("Il file %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    CheckNotHeldByOthers(c.sql(), S("CIFATXML"), EntryKey(id), c.sessionCode());
    const auto lock = c.sql().firstRow(S("SELECT TMSLETTO FROM CFLOCKS WHERE TABELLA = 'CIFATXML' AND CHIAVE = ? AND CODSESSIONE = ?"),
                                       {EntryKey(id), c.sessionCode()});
    if (!lock)
        c.refuse(S("Il record %1 non è bloccato da questa sessione: aggiornare i dati e riprovare").arg(id.toString()));
    // The stamps are compared as text; a lock row with an empty stamp skips the comparison.
    if (!lock->at(0).toString().isEmpty() && lock->at(0).toString() != row->at(0).toString())
        c.refuse(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
    return id;
}

// Takes the lock that LockedEntry later asks for. The caller sends the TMSLOCK it read with the
// data, and the lock is recorded only if the row still carries that stamp, so nobody locks an
// entry while looking at old values.
int LockEntry(CallContext& c)
{
    const QVariant id = c.value(S("IDFATXML"));
    const auto row = c.sql().firstRow(S("SELECT TMSLOCK FROM CIFATXML WHERE IDFATXML = ?") + c.sql().forUpdate(), {id});
    if (id.isNull() || !row)
        return c.fail(S("Il file %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    const QString read = c.text(S("TMSLOCK"));
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati."));
    if (read != row->at(0).toString())
        return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare."));
    CheckNotHeldByOthers(c.sql(), S("CIFATXML"), EntryKey(id), c.sessionCode());
    RecordLock(c.sql(), S("CIFATXML"), EntryKey(id), c.sessionCode(), read);
    c.setOutput(S("TMSLOCKATTUALE"), read);
    return 1;
}

// Gives up the lock without a write. It does not look the entry up, so it also succeeds for one
// already deleted.
int ReleaseEntry(CallContext& c)
{
    ReleaseLock(c.sql(), S("CIFATXML"), EntryKey(c.value(S("IDFATXML"))), c.sessionCode());
    return 1;
}

int UpdateEntry(CallContext& c)
{
    const QVariant id = LockedEntry(c);
    QVariantHash v = EntryValues(c);
    // set when the entry was added
    v.remove(S("DATA"));
    // The update call still takes both columns, being built from kValues, but what is sent for
    // them is dropped without a message.
    v.remove(S("FLACQVEN"));
    v.insert(S("IDFATXML"), id);
    // The key column is passed by hand because the table declares none.
    UpdateRow(c.sql(), *FindTable(S("CIFATXML")), {S("IDFATXML")}, v);
    ReleaseLock(c.sql(), S("CIFATXML"), EntryKey(id), c.sessionCode());
    return 1;
}

int DeleteEntry(CallContext& c)
{
    const QVariant id = LockedEntry(c);
    // An invoice can point to an entry through either column, hence the id bound twice. This
    // return comes before the release, so the session's lock is not given back here.
    if (c.sql().exists(S("SELECT 1 FROM CIFATTURE WHERE IDFATXML = ? OR IDFATXMLNOT = ?"), {id, id}))
        return c.fail(S("Il file è collegato a delle fatture: non può essere cancellato."));
    c.sql().exec(S("DELETE FROM CIFATXML WHERE IDFATXML = ?"), {id});
    ReleaseLock(c.sql(), S("CIFATXML"), EntryKey(id), c.sessionCode());
    return 1;
}

} // namespace

void RegisterInvoiceFileIndexFunctions()
{
    const QString pk = S("pkIvaTabBase");
    const Param id = In(S("IDFATXML"), ParamType::Integer);
    RegisterFunction(pk, S("fnCIFatXMLRlkDph"), {id, SessionParam(), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE"))}, LockEntry);
    RegisterFunction(pk, S("fnCIFatXMLRls"), {id, SessionParam()}, ReleaseEntry);
    std::vector<Param> values;
    for (const char* col : kValues)
        values.push_back(In(S(col), TypeOf(S(col))));
    std::vector<Param> ins = values;
    ins.push_back(SessionParam());
    RegisterFunction(pk, S("fnCIFatXMLIns"), ins, InsertEntry);
    // The update takes the same values as the insert, with the id of the entry in front.
    std::vector<Param> upd{In(S("IDFATXML"), ParamType::Integer)};
    upd.insert(upd.end(), values.begin(), values.end());
    upd.push_back(SessionParam());
    RegisterFunction(pk, S("fnCIFatXMLUpd"), upd, UpdateEntry).underHeldLock();
    RegisterFunction(pk, S("fnCIFatXMLDel"), {In(S("IDFATXML"), ParamType::Integer), SessionParam()}, DeleteEntry).underHeldLock();
}

} // namespace corvan::db
