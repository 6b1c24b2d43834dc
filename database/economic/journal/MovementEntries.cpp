// pkViewForm.fnVwFRMPrimaNota: the entries that one financial movement generated, for the
// journal-entry form opened on that movement: a view of the session over the entries named by the
// movement's details, variations and reversals, a commitment's or an assessment's header variations and
// the invoices linked to it (an invoice: its links to the movements).

#include "database/economic/journal/JournalInternal.h"

#include "database/engine/ColumnList.h"

namespace corvan::db::journal {

namespace {

struct MovementKind {
    const char* param; // the slot of the call
    const char* head;  // the movement's table and key
    const char* key;
    const char* what;
    std::initializer_list<const char*> sources; // the tables whose rows name the entries
};

const MovementKind kKinds[] = {
    {"IDACC", "CFACCERTAMENTI", "IDACC", "L'accertamento", {"CFDETTACCERTAMENTI", "CFVARACC", "CFVARACCTESTATA", "CFFATFIN"}},
    {"IDREV", "CFREVERSALI", "IDREV", "La reversale", {"CFDETTREVERSALI", "CFSTORNIREV"}},
    {"IDIMP", "CFIMPEGNI", "IDIMP", "L'impegno", {"CFDETTIMPEGNI", "CFSTORNIIMP", "CFSTORNIIMPTESTATA", "CFFATFIN"}},
    {"IDMAND", "CFMANDATI", "IDMAND", "Il mandato", {"CFDETTMANDATI", "CFSTORNIMAND"}},
    {"IDFATT", "CIFATTURE", "IDFATT", "La fattura", {"CFFATFIN"}},
};

int MovementEntries(CallContext& c)
{
    const MovementKind* kind = nullptr;
    qint64 id = 0;
    for (const MovementKind& k : kKinds)
        if (const std::optional<qint64> v = c.integer(S(k.param))) {
            if (kind)
                return c.fail(S("Specificare un solo movimento di cui vedere le registrazioni."));
            kind = &k;
            id = *v;
        }
    // the seventh kind has no movements that generate entries: its list is empty
    const bool seventh = !c.isNull(S("IDALTRO"));
    if (!kind && !seventh)
        return c.fail(S("Movimento non specificato."));
    if (kind && seventh)
        return c.fail(S("Specificare un solo movimento di cui vedere le registrazioni."));
    QString named = S("SELECT IDPRIMANOTA FROM CEPRIMANOTA WHERE 1 = 0");
    if (kind) {
        if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(kind->head), S(kind->key)), {id}))
            return c.fail(S("%1 %2 non esiste più: aggiornare i dati.").arg(S(kind->what)).arg(id));
        QStringList parts;
        for (const char* source : kind->sources)
            parts << S("SELECT IDPRIMANOTA FROM %1 WHERE %2 = %3 AND IDPRIMANOTA IS NOT NULL").arg(S(source), S(kind->key)).arg(id);
        named = parts.join(S(" UNION "));
    }
    const QString view = c.createSessionView(
        S("VWFRMPRIMANOTAMOV"),
        S("SELECT p.IDPRIMANOTA, p.ESER, p.NUMREG, p.DATAREG, p.IDFASEBILFIN, ") + MlAs(S("DESFASEBILFIN"), S("f")) +
            S(", p.IDCAPITOLO, p.FLTIPOREG, p.DTAINI, p.DTAFIN, p.CODSES, p.TMSLOCK FROM CEPRIMANOTA p "
              "LEFT JOIN CEFASIBILFIN f ON f.IDFASEBILFIN = p.IDFASEBILFIN WHERE p.IDPRIMANOTA IN (") +
            named + S(")"));
    c.setOutput(S("VISTA"), view);
    return 1;
}

} // namespace

void RegisterMovementEntryViews()
{
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    RegisterFunction(S("pkViewForm"), S("fnVwFRMPrimaNota"),
                     {id("IDACC"), id("IDREV"), id("IDIMP"), id("IDMAND"), id("IDFATT"), id("IDALTRO"), SessionParam(S("CODSES")), Out(S("VISTA"))},
                     MovementEntries);
}

} // namespace corvan::db::journal
