// Deletions of assessments, of their detail rows and variations, and of collection-order detail rows
// and reductions, each under the lock that the form's modify mode holds. What belongs to the row
// goes with it (details, variations, cost-centre splits, invoice links); what stands on it refuses the
// deletion: an assessment with collection orders, a detail an order draws on, and the rows of other
// modules that name it. An order printed, annulled or in a treasury list keeps its details.

#include "database/booking/MovementBooking.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/MovementChain.h"
#include "values/Formats.h"

#include "database/engine/Schema.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

using namespace chain;
using namespace details;
QString S(const char* s) { return QString::fromUtf8(s); }

// A declared table (the schema may lack another module's) whose columns name the row.
struct Dependent {
    const char* table;
    const char* columns; // "IDACC" or "IDACC NUMDETTACC"
    const char* what;    // "reversali"
};

QString Where(const QString& columns)
{
    QStringList parts;
    for (const QString& c : columns.split(QLatin1Char(' ')))
        parts << c + S(" = ?");
    return parts.join(S(" AND "));
}

void RefuseDependents(CallContext& c, const QString& label, const QVariantList& key, std::initializer_list<Dependent> dependents)
{
    for (const Dependent& d : dependents) {
        if (!FindTable(S(d.table)))
            continue;
        if (c.sql().exists(S("SELECT 1 FROM %1 WHERE %2").arg(S(d.table), Where(S(d.columns))), key))
            c.refuse(S("%1 ha %2: non può essere cancellato.").arg(label, S(d.what)));
    }
}

void DeleteOwned(CallContext& c, const char* table, const char* columns, const QVariantList& key)
{
    if (FindTable(S(table)))
        c.sql().exec(S("DELETE FROM %1 WHERE %2").arg(S(table), Where(S(columns))), key);
}

// The row of `table` keyed by `keys` (the call's values of those names), which must exist; `noun`
// names it by its last key ("Lo storno %1").
QVariantList RequireRow(CallContext& c, const QString& table, const QStringList& keys, const QString& noun = S("Il dettaglio %1"))
{
    const QVariantList values = c.values(keys);
    if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2").arg(table, Where(keys.join(QLatin1Char(' ')))) + c.sql().forUpdate(), values))
        c.refuse(noun.arg(values.constLast().toString()) + S(" non esiste più: aggiornare i dati."));
    return values;
}

// The assessment, locked by this session. A header this session wrote and that has no details yet
// may go without the lock when no one else holds it: the wizard removes so a new header whose lock
// failed.
Link AssessmentToDelete(CallContext& c)
{
    const KindInfo& i = Info(Kind::Assessment);
    const QVariant id = c.value(0);
    if (id.isNull())
        c.refuse(S("Movimento non specificato."));
    const auto holder = FindLock(c.sql(), i.table, LockKey({id}));
    const auto row = c.sql().firstRow(S("SELECT CODSES FROM CFACCERTAMENTI WHERE IDACC = ?"), {id});
    const bool ownNew = row && row->at(0).toLongLong() == c.sessionCode() && (!holder || holder->session != c.sessionCode())
        && !c.sql().exists(S("SELECT 1 FROM CFDETTACCERTAMENTI WHERE IDACC = ?"), {id});
    if (ownNew)
        CheckNotHeldByOthers(c.sql(), i.table, LockKey({id}), c.sessionCode());
    else
        RequireHeldLock(c.sql(), i.table, {id}, c.sessionCode(), S("Il movimento %1 non esiste più: aggiornare i dati."));
    return Movement(c, Kind::Assessment, id);
}

int DeleteAssessment(CallContext& c)
{
    const Link m = AssessmentToDelete(c);
    if (!Below(c, Kind::Assessment, m.id).empty())
        c.refuse(S("%1 ha reversali: non può essere cancellato.").arg(m.label));
    RefuseDependents(c, m.label, {m.id},
                     {{"CFVARACCTESTATA", "IDACC", "variazioni di testata"},
                      {"CFVARACCTESTATA", "IDACCNEW", "la variazione che l'ha portato da un altro esercizio"},
                      {"CFVARACCTESTREIMP", "IDACCOLD", "una reimputazione in un altro esercizio"},
                      {"CFVARACCTESTREIMP", "IDACCNEW", "la reimputazione che l'ha portato da un altro esercizio"},
                      {"CTACCPEGRILREGOL021", "IDACC", "regolarizzazioni di quietanze"},
                      {"ECDETTBECENTRATA", "IDACC", "buoni economali"}});
    const auto number = c.sql().scalar(S("SELECT NUMACC FROM CFACCERTAMENTI WHERE IDACC = ?"), {m.id});
    economic::UnbookMovement(c, S("CFACCERTAMENTI"), {m.id});
    for (const char* t : {"CFFATFIN", "CFDETTFINPERCDC", "CFFINPERCDC", "CFVARACC", "CFDETTACCERTAMENTI"})
        DeleteOwned(c, t, "IDACC", {m.id});
    c.sql().exec(S("DELETE FROM CFACCERTAMENTI WHERE IDACC = ?"), {m.id});
    c.sql().exec(S("DELETE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), {Info(Kind::Assessment).table, LockKeyOf(m)});
    c.setOutput(S("NUMACC"), number.toString());
    return 1;
}

int DeleteAssessmentDetail(CallContext& c)
{
    RequireMovementLock(c, S("CFACCERTAMENTI"), S("IDACC"), c.value(0));
    const QVariantList key = RequireRow(c, S("CFDETTACCERTAMENTI"), {S("IDACC"), S("NUMDETTACC")});
    const QString label = S("Il dettaglio %1").arg(key.at(1).toString());
    RefuseDependents(c, label, key,
                     {{"CFDETTREVERSALI", "IDACC NUMDETTACC", "reversali"},
                      {"CTACCPEGRILREGOL021", "IDACC NUMDETTACC", "regolarizzazioni di quietanze"}});
    economic::UnbookMovement(c, S("CFDETTACCERTAMENTI"), key);
    for (const char* t : {"CFFATFIN", "CFDETTFINPERCDC", "CFFINPERCDC", "CFVARACC", "CFDETTACCERTAMENTI"})
        DeleteOwned(c, t, "IDACC NUMDETTACC", key);
    return 1;
}

// Without the variation the detail may not fall below what was collected of it.
int DeleteAssessmentVariation(CallContext& c)
{
    RequireMovementLock(c, S("CFACCERTAMENTI"), S("IDACC"), c.value(0));
    const QVariantList key = RequireRow(c, S("CFVARACC"), {S("IDACC"), S("NUMDETTACC"), S("NUMVARACC")}, S("La variazione %1"));
    economic::UnbookMovement(c, S("CFVARACC"), key);
    c.sql().exec(S("DELETE FROM CFVARACC WHERE IDACC = ? AND NUMDETTACC = ? AND NUMVARACC = ?"), key);
    Verify(c, {{S("VWFRMCFDETTACC"), S("DISPREV"), {S("IDACC"), S("NUMDETTACC")}, {key.at(0), key.at(1)}, [](Amount after) {
                    return S("Senza la variazione il dettaglio scenderebbe sotto quanto già reversato di %1.").arg(FormatCurrency(-after));
                }}});
    return 1;
}

// A collection order whose details may change: not annulled, printed or in a treasury list.
void RefuseFixedOrder(CallContext& c, const QVariant& order)
{
    const auto row = c.sql().firstRow(S("SELECT ESER, NUMREV, DTAANN, DTASTAMPA, NUMDISTINTA, DTADISTINTA FROM CFREVERSALI WHERE IDREV = ?"),
                                      {order});
    if (!row)
        return;
    const QString label = S("La reversale n. %1/%2").arg(row->at(1).toString(), row->at(0).toString());
    if (!row->at(2).isNull())
        c.refuse(S("%1 è annullata: non può essere cambiata.").arg(label));
    if (!row->at(4).isNull() || !row->at(5).isNull())
        c.refuse(S("%1 è in una distinta di tesoreria: non può essere cambiata.").arg(label));
    if (!row->at(3).isNull())
        c.refuse(S("%1 è stampata: non può essere cambiata.").arg(label));
}

// The only detail of an order is not deleted: the form rewrites it, or the order goes.
int DeleteCollectionDetail(CallContext& c)
{
    RequireMovementLock(c, S("CFREVERSALI"), S("IDREV"), c.value(0));
    const QVariantList key = RequireRow(c, S("CFDETTREVERSALI"), {S("IDREV"), S("NUMDETTREV")});
    RefuseFixedOrder(c, key.at(0));
    const QString label = S("Il dettaglio %1").arg(key.at(1).toString());
    if (c.sql().scalar(S("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDREV = ?"), {key.at(0)}).toLongLong() < 2)
        c.refuse(S("%1 è l'unico della reversale: non può essere cancellato.").arg(label));
    if (c.sql().exists(S("SELECT 1 FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTREV = ? AND IDMANDDAREV IS NOT NULL"), key))
        c.refuse(S("%1 ha generato un mandato: non può essere cancellato.").arg(label));
    RefuseDependents(c, label, key, {{"ECPRELMAND", "IDREV NUMDETTREV", "prelievi economali"}});
    economic::UnbookMovement(c, S("CFDETTREVERSALI"), key);
    c.sql().exec(S("UPDATE CFFATFIN SET IDREV = NULL, NUMDETTREV = NULL WHERE IDREV = ? AND NUMDETTREV = ?"), key);
    for (const char* t : {"CFSTORNIREV", "CFDETTREVRISC", "CFDETTREVERSALI"})
        DeleteOwned(c, t, "IDREV NUMDETTREV", key);
    return 1;
}

// Without the reduction the order detail takes back its amount, within what its assessment detail
// has left.
int DeleteCollectionReduction(CallContext& c)
{
    RequireMovementLock(c, S("CFREVERSALI"), S("IDREV"), c.value(0));
    const QVariantList key = RequireRow(c, S("CFSTORNIREV"), {S("IDREV"), S("NUMDETTREV"), S("NUMSTORNOREV")}, S("Lo storno %1"));
    const auto listed = c.sql().firstRow(S("SELECT NUMDISSTOR, DTADISSTOR, COALESCE(IMPDIMCOMP, 0) + COALESCE(IMPDIMRES, 0) FROM CFSTORNIREV "
                                           "WHERE IDREV = ? AND NUMDETTREV = ? AND NUMSTORNOREV = ?"),
                                         key);
    if (!listed->at(0).isNull() || !listed->at(1).isNull())
        c.refuse(S("Lo storno %1 è in una distinta di tesoreria: non può essere cancellato.").arg(key.at(2).toString()));
    const auto order = c.sql().firstRow(S("SELECT NUMDISTINTA, DTADISTINTA, DTAANN FROM CFREVERSALI WHERE IDREV = ?"), {key.at(0)});
    if (order && !order->at(2).isNull())
        c.refuse(S("La reversale è annullata: i suoi storni non possono essere cancellati."));
    const Amount restored = Amount::fromCents(listed->at(2).toLongLong());
    economic::UnbookMovement(c, S("CFSTORNIREV"), key);
    c.sql().exec(S("DELETE FROM CFSTORNIREV WHERE IDREV = ? AND NUMDETTREV = ? AND NUMSTORNOREV = ?"), key);
    const QVariantList detail{key.at(0), key.at(1)};
    std::vector<Check> checks{{S("VWFRMCFDETTREV"), S("IMPATTUALE"), {S("IDREV"), S("NUMDETTREV")}, detail, [](Amount after) {
        return S("Senza lo storno il dettaglio della reversale scenderebbe sotto zero di %1.").arg(FormatCurrency(-after));
    }}};
    if (const auto parent = c.sql().firstRow(S("SELECT IDACC, NUMDETTACC FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTREV = ?"), detail);
        parent && !parent->at(0).isNull())
        checks.push_back({S("VWFRMCFDETTACC"), S("DISPREV"), {S("IDACC"), S("NUMDETTACC")}, *parent, [restored](Amount after) {
            return S("L'importo supera la disponibilità del dettaglio dell'accertamento: %1.")
                .arg(Available(Amount::fromCents(after.cents() + restored.cents())));
        }});
    Verify(c, checks);
    return 1;
}

} // namespace

// Replaces the generic deletion of the assessment entity; registered after the entity.
void RegisterRevenueDeletions()
{
    const QString kAcc = S("pkGestEntrateAcc"), kRev = S("pkGestEntrateRev");
    const QString held = S("il blocco del movimento, preso dal suo modulo in modifica");
    const Param flag = In(S("FLAG"), ParamType::Flag);

    // the form and the wizard spell it fnCfAccertamentiDel and fnCFAccertamentiDel: names match without regard to case
    ReplaceFunction(kAcc, S("fnCfAccertamentiDel"), { IdParam(S("IDACC")), SessionParam(), Out(S("NUMACC")) },
        DeleteAssessment)
        .underHeldLock(S("il blocco dell'accertamento; senza, solo una testata nuova di questa sessione e "
                         "ancora senza dettagli"));
    RegisterFunction(kAcc, S("fnCfDettAccDel"), {IdParam(S("IDACC")), IdParam(S("NUMDETTACC")), SessionParam(), flag}, DeleteAssessmentDetail)
        .underHeldLock(held);
    RegisterFunction(kAcc, S("fnCfVarAccDel"), {IdParam(S("IDACC")), IdParam(S("NUMDETTACC")), IdParam(S("NUMVARACC")), SessionParam()},
                     DeleteAssessmentVariation)
        .underHeldLock(held);
    RegisterFunction(kRev, S("fnCFDettRevDel"),
                     {IdParam(S("IDREV")), IdParam(S("NUMDETTREV")), In(S("FLAPP"), ParamType::Flag), SessionParam(), flag},
                     DeleteCollectionDetail)
        .underHeldLock(held);
    RegisterFunction(kRev, S("fnCFStorniRevDel"),
                     {IdParam(S("IDREV")), IdParam(S("NUMDETTREV")), IdParam(S("NUMSTORNOREV")), SessionParam(), flag},
                     DeleteCollectionReduction)
        .underHeldLock(held);
}

} // namespace corvan::db
