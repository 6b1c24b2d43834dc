// PkEcon.fnEconPerCdC(Fatt)(Zorak)Aut: after a movement's split is saved, the journal lines that the
// movement generated (and, when asked, those of the movements linked to it) are split over the
// same centres: each line on a ledger split over centres gets the split's shares of its amount, in
// cents, and centre "0" what the rounding (or a split short of the whole) leaves. Entries of a
// closed year stay as they are.

#include "database/economic/journal/JournalFigures.h"
#include "database/economic/cost_centres/SplitKinds.h"

#include "database/economic/journal/JournalInternal.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"

#include <QSqlQuery>

namespace corvan::db::cdc {

namespace {

struct Source {
    const char* table;
    const char* condition; // on the table's row (alias d), with the movement's keys as "?"
};

// Where the entries of a movement are named (IDPRIMANOTA), by kind: its own rows, then those of the
// movements linked to it.
struct Sources {
    std::vector<const char*> keys;
    std::vector<Source> own, linked;
};

const Sources& SourcesOf(int kind)
{
    static const Sources commitment{{"IDIMP", "NUMDETTIMP"},
                                    {{"CFDETTIMPEGNI", "d.IDIMP = ? AND d.NUMDETTIMP = ?"}},
                                    {{"CFSTORNIIMP", "d.IDIMP = ? AND d.NUMDETTIMP = ?"},
                                     {"CFDETTMANDATI", "d.IDIMP = ? AND d.NUMDETTIMP = ?"},
                                     {"CFFATFIN", "d.IDIMP = ? AND d.NUMDETTIMP = ?"}}};
    static const Sources assessment{{"IDACC", "NUMDETTACC"},
                                    {{"CFDETTACCERTAMENTI", "d.IDACC = ? AND d.NUMDETTACC = ?"}},
                                    {{"CFVARACC", "d.IDACC = ? AND d.NUMDETTACC = ?"},
                                     {"CFDETTREVERSALI", "d.IDACC = ? AND d.NUMDETTACC = ?"},
                                     {"CFFATFIN", "d.IDACC = ? AND d.NUMDETTACC = ?"}}};
    static const Sources invoice{
        {"IDFATT"},
        {{"CFFATFIN", "d.IDFATT = ?"}},
        {{"CFDETTIMPEGNI", "EXISTS (SELECT 1 FROM CFFATFIN f WHERE f.IDFATT = ? AND f.IDIMP = d.IDIMP AND f.NUMDETTIMP = d.NUMDETTIMP)"},
         {"CFDETTACCERTAMENTI",
          "EXISTS (SELECT 1 FROM CFFATFIN f WHERE f.IDFATT = ? AND f.IDACC = d.IDACC AND f.NUMDETTACC = d.NUMDETTACC)"}}};
    return kind == 1 ? invoice : kind == 2 ? assessment : commitment;
}

struct Share {
    QString centre;
    QVariant action;
    qint64 cents = 0;
};

// The line's amount over the split's rows, half up to the cent; centre "0" takes the rest.
std::vector<Share> Distribute(qint64 amount, const std::optional<Split>& split)
{
    std::vector<Share> out;
    qint64 given = 0;
    if (split)
        for (const SplitRow& row : split->rows) {
            const qint64 part = split->byPercentage ? row.rate4 : row.cents, whole = split->byPercentage ? 1000000 : split->totalCents;
            if (part <= 0 || whole <= 0 || row.centre == QLatin1String("0"))
                continue;
            const __int128 n = static_cast<__int128>(amount) * part;
            qint64 cents = static_cast<qint64>((2 * n + whole) / (2 * static_cast<__int128>(whole)));
            cents = std::min(cents, amount - given);
            if (cents <= 0)
                continue;
            out.push_back({row.centre, row.action, cents});
            given += cents;
        }
    if (amount - given > 0)
        out.push_back({S("0"), QVariant(), amount - given});
    return out;
}

int Realign(CallContext& c, const Register& r, int kind)
{
    const Sources& sources = SourcesOf(kind);
    QVariantHash keys;
    QVariantList keyValues;
    for (const char* key : sources.keys) {
        if (c.isNull(S(key)))
            return c.fail(S("Movimento non specificato."));
        keys.insert(S(key), c.value(S(key)));
        keyValues << c.value(S(key));
    }
    if (r.sibling && journal::SiblingSchema(c).isEmpty())
        return 1; // the body is not linked to the sibling product: its journal has no such split
    const std::optional<qint64> id = FindSplit(c.sql(), r, keys);
    const std::optional<Split> split = id ? ReadSplit(c.sql(), r, *id) : std::nullopt;

    std::vector<Source> from = sources.own;
    if (c.text(S("ALLINEA")) == QLatin1String("S"))
        from.insert(from.end(), sources.linked.begin(), sources.linked.end());
    QStringList named;
    QVariantList values;
    for (const Source& s : from) {
        named << S("SELECT d.IDPRIMANOTA FROM %1 d WHERE d.IDPRIMANOTA IS NOT NULL AND %2").arg(S(s.table), S(s.condition));
        values << keyValues;
    }
    const QString closed = journal::Option(c.sql(), S("ESERCONSCHIUSO"));
    values << (closed.isEmpty() ? 0 : closed.toLongLong());
    QSqlQuery q = c.sql().query(S("SELECT r.IDRIGHEPRINOT, COALESCE(r.MASTRODARE, r.MASTROAVERE), ") + journal::LineAmount(S("r")) +
                                    S(" FROM CERIGHEPRINOT r "
                                  "JOIN CEPRIMANOTA p ON p.IDPRIMANOTA = r.IDPRIMANOTA WHERE p.IDPRIMANOTA IN (") +
                                    named.join(S(" UNION ")) + S(") AND p.ESER > ? ORDER BY r.IDRIGHEPRINOT"),
                                values);
    std::vector<std::pair<qint64, qint64>> lines;
    while (q.next())
        if (journal::SplitLedger(q.value(1).toString()))
            lines.emplace_back(q.value(0).toLongLong(), q.value(2).toLongLong());
    const Table& table = *FindTable(r.journal);
    for (const auto& [line, amount] : lines) {
        c.sql().exec(S("DELETE FROM %1 WHERE IDRIGHEPRINOT = ?").arg(r.journal), {line});
        for (const Share& s : Distribute(amount, split)) {
            QVariantHash v{{S("IDRIGHEPRINOT"), line}, {r.journalCentre, s.centre}, {S("IMPORTO"), s.cents}, {S("CODSES"), c.sessionCode()}};
            if (r.sibling)
                v.insert(S("IDAZIONE"), s.action);
            InsertRow(c.sql(), table, v);
        }
    }
    return 1;
}

} // namespace

void RegisterRealignment()
{
    const QString pk = S("PkEcon");
    const Param answer = In(S("ALLINEA"), ParamType::Flag), session = SessionParam(S("CODSES")), flag = In(S("FLAG"), ParamType::Flag);
    for (const Register* r : {&Own(), &Sibling()}) {
        // the third, sixth and seventh slots are kept for the callers, which pass them empty
        RegisterFunction(pk, S("fnEconPerCdC%1Aut").arg(r->suffix),
                         {In(S("IDIMP"), ParamType::Integer), In(S("NUMDETTIMP"), ParamType::Integer), In(S("ID3")),
                          In(S("IDACC"), ParamType::Integer), In(S("NUMDETTACC"), ParamType::Integer), In(S("ID6")), In(S("ID7")), flag, answer,
                          session},
                         [r](CallContext& c) { return Realign(c, *r, c.isNull(S("IDIMP")) ? 2 : 0); });
        RegisterFunction(pk, S("fnEconPerCdCFatt%1Aut").arg(r->suffix), {In(S("IDFATT"), ParamType::Integer), answer, session},
                         [r](CallContext& c) { return Realign(c, *r, 1); });
    }
}

} // namespace corvan::db::cdc
