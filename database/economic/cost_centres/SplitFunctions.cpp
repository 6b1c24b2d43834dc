// pkFinPerCdC: the headers and rows of a movement's split over cost centres, their replacement as a
// whole, and the copy of a commitment detail's sibling split onto the other details (whether a movement
// is split is told by database/economic). The two registers differ only in their tables, the centre they check and the
// action of the sibling rows.

#include "database/economic/cost_centres/SplitKinds.h"

#include "database/budget/structure/MovementSql.h"
#include "database/economic/journal/JournalInternal.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QSqlQuery>
#include <algorithm>

namespace corvan::db::cdc {

namespace {

const QString kPackage = S("pkFinPerCdC");
const QString kNoLock = S("the rows of a split are written under the lock of its movement, which the movement's form holds");

// A half-up quotient of non-negative values.
qint64 Share(qint64 amount, qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    // Adding half of `whole` before dividing rounds the half up: an amount of 5 with part 1 of 2
    // gives (10 + 2) / 4 = 3. The product is taken in 128 bits because two amounts in cents
    // multiplied can pass 64.
    const __int128 n = static_cast<__int128>(amount) * part;
    return static_cast<qint64>((2 * n + whole) / (2 * static_cast<__int128>(whole)));
}

// Finds the one movement kind whose key columns are all filled in. A kind with a key outside
// `columns` cannot match, so the own register yields only kinds 0 to 2. The result points into the
// static list of Kinds() and is not null, which relies on refuse not returning.
const MovementKind* KindOfKeys(CallContext& c, const std::vector<const char*>& columns)
{
    const MovementKind* found = nullptr;
    const auto declared = [&](const char* key) {
        return std::any_of(columns.begin(), columns.end(), [key](const char* column) { return qstrcmp(key, column) == 0; });
    };
    for (const MovementKind& k : Kinds()) {
        bool all = true;
        for (const char* key : k.keys)
            all = all && declared(key) && !c.isNull(S(key));
        if (!all)
            continue;
        if (found)
            c.refuse(S("Specificare un solo movimento da ripartire."));
        found = &k;
    }
    if (!found)
        c.refuse(S("Movimento da ripartire non specificato."));
    // Catches a key given only in part beside the complete one: IDIMP and NUMDETTIMP with an IDACC
    // but no NUMDETTACC match kind 0 alone, yet the stray IDACC is refused here.
    for (const char* column : columns) {
        bool own = false;
        for (const char* key : found->keys)
            own = own || qstrcmp(key, column) == 0;
        if (!own && !c.isNull(S(column)))
            c.refuse(S("Specificare un solo movimento da ripartire."));
    }
    return found;
}

QVariantHash KeysOf(CallContext& c, const MovementKind& k)
{
    QVariantHash keys;
    for (const char* key : k.keys)
        keys.insert(S(key), c.value(S(key)));
    return keys;
}

// Looks the movement up in its own table, translating the header's column names to those of
// `tableKeys`. When the table or one of these columns is not declared in the schema, the check is
// skipped.
void CheckMovementExists(CallContext& c, const MovementKind& k, const QVariantHash& keys)
{
    const Table* t = FindTable(S(k.table));
    if (!t)
        return;
    QStringList where;
    QVariantList values;
    for (size_t i = 0; i < k.keys.size(); ++i) {
        if (!t->find(S(k.tableKeys[i])))
            return;
        where << S(k.tableKeys[i]) + S(" = ?");
        values << keys.value(S(k.keys[i]));
    }
    if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2").arg(t->name(), where.join(S(" AND "))), values))
        c.refuse(S("Il movimento da ripartire non esiste più: aggiornare i dati."));
}

// A missing amount counts as zero and is refused like one, so the callers may dereference the
// amount afterwards.
void CheckTotalAndMode(CallContext& c)
{
    const Amount total = c.amount(S("IMPORTO")).value_or(Amount());
    if (total.cents() <= 0)
        c.refuse(S("L'importo da ripartire deve essere maggiore di zero."));
    CheckAmountLimit(total, S("l'importo da ripartire"));
    const QString mode = c.text(S("INDPRC"));
    if (mode != QLatin1String("S") && mode != QLatin1String("N"))
        c.refuse(S("Indicare se la ripartizione è per importi (\"N\") o per percentuali (\"S\")."));
}

// Loads the split whose id the call gives, a missing id being looked up as 0. The dereference at
// the end holds because refuse does not return.
Split RequireSplit(CallContext& c, const Register& r)
{
    const std::optional<Split> s = ReadSplit(c.sql(), r, c.integer(r.id).value_or(0));
    if (!s)
        c.refuse(S("La ripartizione per centri di costo non esiste più: aggiornare i dati."));
    return *s;
}

// The movement is identified and checked before an id is drawn, and one that FindSplit already
// finds is turned away, which keeps one header per movement in each register.
int InsertHeader(CallContext& c, const Register& r)
{
    const MovementKind* k = KindOfKeys(c, r.sibling ? SiblingKeyColumns() : OwnKeyColumns());
    if (!r.sibling && k->kind > 2)
        c.refuse(S("Questo movimento si ripartisce solo sui centri del controllo di gestione."));
    const QVariantHash keys = KeysOf(c, *k);
    CheckMovementExists(c, *k, keys);
    CheckTotalAndMode(c);
    if (FindSplit(c.sql(), r, keys))
        return c.fail(S("Il movimento è già ripartito per centri di costo: aggiornare i dati."));
    const qint64 id = c.nextId(r.header);
    QVariantHash values = keys;
    values.insert(r.id, id);
    values.insert(S("IMPORTO"), QVariant::fromValue<qlonglong>(c.amount(S("IMPORTO"))->cents()));
    values.insert(S("INDPRC"), c.text(S("INDPRC")));
    values.insert(S("CODSES"), c.sessionCode());
    InsertRow(c.sql(), *FindTable(r.header), values);
    c.setOutput(r.id, QString::number(id));
    return 1;
}

// Writes total, mode and session only; the movement keys are not passed, so this cannot move a
// split to another movement.
int UpdateHeader(CallContext& c, const Register& r)
{
    const Split s = RequireSplit(c, r);
    CheckTotalAndMode(c);
    UpdateRow(c.sql(), *FindTable(r.header), {r.id},
              {{r.id, s.id}, {S("IMPORTO"), QVariant::fromValue<qlonglong>(c.amount(S("IMPORTO"))->cents())},
               {S("INDPRC"), c.text(S("INDPRC"))}, {S("CODSES"), c.sessionCode()}});
    return 1;
}

// Empties the split but keeps its header, so FindSplit still finds it and new rows can be added
// under the same id.
int DeleteRows(CallContext& c, const Register& r)
{
    const Split s = RequireSplit(c, r);
    c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(r.rows, r.id), {s.id});
    return 1;
}

int DeleteHeader(CallContext& c, const Register& r)
{
    const Split s = RequireSplit(c, r);
    c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(r.rows, r.id), {s.id});
    c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(r.header, r.id), {s.id});
    return 1;
}

// The own register asks only that the centre exists. The sibling one hands centre and action to
// the journal's check together, because an action is valid only for certain centres.
void CheckCentre(CallContext& c, const Register& r, const QString& centre)
{
    if (!r.sibling) {
        if (!c.sql().exists(S("SELECT 1 FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = ?"), {centre}))
            c.refuse(S("Il Centro di Costo %1 non esiste.").arg(centre));
        return;
    }
    journal::CheckSiblingCentre(c, centre, c.value(S("IDAZIONE")));
}

// Checks the new row against the rows already stored before writing it. The sum of amounts or of
// percentages, whichever the split's mode calls for, may stay below its limit, so a split can be
// filled row by row.
int InsertRowOfSplit(CallContext& c, const Register& r)
{
    const Split s = RequireSplit(c, r);
    const QString centre = c.text(r.centre).trimmed();
    if (centre.isEmpty())
        c.refuse(S("Specificare il Centro di Costo."));
    CheckCentre(c, r, centre);
    for (const SplitRow& row : s.rows)
        if (row.centre == centre)
            c.refuse(S("Il Centro di Costo %1 è già nella ripartizione.").arg(centre));
    const std::optional<Amount> amount = c.amount(S("IMPORTO"));
    if (amount && amount->cents() < 0)
        c.refuse(S("L'importo del Centro di Costo %1 non può essere negativo.").arg(centre));
    // On the scale of Rate4 1000000 is 100 percent. This range holds in both modes, unlike the
    // limit on the sum further down.
    const qint64 rate = c.isNull(S("PRCIMPORTO")) ? 0 : Rate4(c.value(S("PRCIMPORTO")));
    if (rate < 0 || rate > 1000000)
        c.refuse(S("La percentuale del Centro di Costo %1 deve essere tra 0 e 100.").arg(centre));
    // The sums start from the new row and add the stored ones: with 600,00 stored of 1000,00, a
    // new 400,01 makes 100001 cents against 100000 and is refused, while 400,00 fits.
    qint64 cents = amount ? amount->cents() : 0, rates = rate;
    for (const SplitRow& row : s.rows) {
        cents += row.cents;
        rates += row.rate4;
    }
    if (!s.byPercentage && cents > s.totalCents)
        c.refuse(S("La somma degli importi dei centri (%1) supera l'importo da ripartire (%2).")
                     .arg(Amount::fromCents(cents).toWireText(), Amount::fromCents(s.totalCents).toWireText()));
    if (s.byPercentage && rates > 1000000)
        c.refuse(S("La somma delle percentuali dei centri supera 100."));
    // a row repeats the financial movement of its header, which the forms join on
    QVariantHash values;
    // The own key columns serve both registers here. A sibling split of kinds 3 to 6 has none of
    // them set, so its rows name the movement only through the header id.
    for (const char* key : OwnKeyColumns())
        if (s.keys.contains(S(key)))
            values.insert(S(key), s.keys.value(S(key)));
    values.insert(r.id, s.id);
    values.insert(r.centre, centre);
    if (r.sibling)
        values.insert(S("IDAZIONE"), c.value(S("IDAZIONE")));
    values.insert(S("IMPORTO"), amount ? QVariant::fromValue<qlonglong>(amount->cents()) : QVariant());
    values.insert(S("PRCIMPORTO"), c.value(S("PRCIMPORTO")));
    values.insert(S("CODSES"), c.sessionCode());
    InsertRow(c.sql(), *FindTable(r.rows), values);
    return 1;
}

// The rows as one text, a line per row ("centre TAB [action TAB] amount TAB percentage"), in place
// of the stored ones: all are written or none.
int ReplaceRows(CallContext& c, const Register& r)
{
    const Split s = RequireSplit(c, r);
    // Deleting first lets each insert below be checked against the new rows alone; otherwise a
    // centre kept from the old split would be refused as a repeat. When a later line fails, the
    // old rows come back with the failure.
    c.sql().exec(S("DELETE FROM %1 WHERE %2 = ?").arg(r.rows, r.id), {s.id});
    const QString session = QString::number(c.sessionCode());
    // Empty lines are skipped, so a closing newline adds no row. Empty fields within a line are
    // kept: centre 10, no amount and 70 percent still make the three fields asked for.
    const QStringList lines = c.text(S("RIGHE")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int fields = r.sibling ? 4 : 3;
    for (int i = 0; i < lines.size(); ++i) {
        QStringList f = lines[i].split(QLatin1Char('\t'));
        if (f.size() != fields)
            return c.fail(S("Riga %1 della ripartizione non valida.").arg(i + 1));
        // The arguments follow the parameter order under which the row insert is registered: id,
        // the line's fields, FLAG, session. Each call reads the split again and so counts the rows
        // written by the calls before it.
        QStringList args{QString::number(s.id)};
        args << f << S("S") << session;
        const CallResult done = c.call(kPackage, S("fnCfDettFinPerCdc%1Ins").arg(r.suffix), args);
        if (done.result < 1)
            return c.fail(S("Riga %1 (Centro di Costo %2): %3").arg(i + 1).arg(f[0].trimmed(), done.errDiag));
    }
    return 1;
}

// The sibling split of a commitment detail onto the commitment's details that have none: the same
// centres and actions and percentages, the amounts in proportion to each detail's amount.
int CopySiblingSplit(CallContext& c)
{
    const Register& r = Sibling();
    const QVariant idImp = c.value(S("IDIMP")), detail = c.value(S("NUMDETTIMP"));
    const std::optional<qint64> source = FindSplit(c.sql(), r, {{S("IDIMP"), idImp}, {S("NUMDETTIMP"), detail}});
    if (!source)
        return c.fail(S("Il dettaglio corrente non è ripartito sui centri del controllo di gestione."));
    const Split from = *ReadSplit(c.sql(), r, *source);
    QSqlQuery targets = c.sql().query(
        S("SELECT d.NUMDETTIMP, ") + movementsql::CommitmentDetailAmount(S("d")) +
            S(" FROM CFDETTIMPEGNI d WHERE d.IDIMP = ? AND d.NUMDETTIMP <> ? AND NOT EXISTS (SELECT 1 FROM CFFINPERCDCZORAK h "
              "WHERE h.IDIMP = d.IDIMP AND h.NUMDETTIMP = d.NUMDETTIMP) ORDER BY d.NUMDETTIMP"),
        {idImp, detail});
    // The targets are read to the end before the first copy, since the query tests the very table
    // that CopySplit inserts into.
    std::vector<std::pair<qint64, qint64>> copies;
    while (targets.next())
        copies.emplace_back(targets.value(0).toLongLong(), targets.value(1).toLongLong());
    int copied = 0;
    for (const auto& [number, total] : copies) {
        if (total <= 0)
            continue;
        CopySplit(c, r, from, {{S("IDIMP"), idImp}, {S("NUMDETTIMP"), number}}, total);
        ++copied;
    }
    c.setOutput(S("ESITO"), QString::number(copied));
    return 1;
}

} // namespace

// Writes straight to the tables without the checks of the insert functions, so the caller must
// make sure that the movement has no split yet. Amounts are scaled by Share: 250,00 of 1000,00
// copied onto a total of 500,00 gives 125,00. Mode and percentages are carried over unchanged.
qint64 CopySplit(CallContext& c, const Register& r, const Split& from, const QVariantHash& keys, qint64 total)
{
    const qint64 id = c.nextId(r.header);
    QVariantHash head = keys;
    head.insert(r.id, id);
    head.insert(S("IMPORTO"), total);
    head.insert(S("INDPRC"), from.byPercentage ? S("S") : S("N"));
    head.insert(S("CODSES"), c.sessionCode());
    InsertRow(c.sql(), *FindTable(r.header), head);
    // the rows repeat those of the movement's key columns that they keep
    const Table& rows = *FindTable(r.rows);
    QVariantHash repeated;
    for (auto k = keys.constBegin(); k != keys.constEnd(); ++k)
        if (rows.find(k.key()))
            repeated.insert(k.key(), k.value());
    for (const SplitRow& row : from.rows) {
        QVariantHash values = repeated;
        values.insert(r.id, id);
        values.insert(r.centre, row.centre);
        values.insert(S("IDAZIONE"), row.action);
        values.insert(S("IMPORTO"), Share(total, row.cents, from.totalCents));
        values.insert(S("PRCIMPORTO"), QString::number(row.rate4 / 10000.0, 'f', 4));
        values.insert(S("CODSES"), c.sessionCode());
        InsertRow(c.sql(), rows, values);
    }
    return id;
}

namespace {

// The order of `columns` becomes the order of the arguments; POSIZIONE is the one key passed as
// text.
std::vector<Param> KeyParams(const std::vector<const char*>& columns)
{
    std::vector<Param> params;
    for (const char* column : columns)
        params.push_back(In(S(column), qstrcmp(column, "POSIZIONE") == 0 ? ParamType::Text : ParamType::Integer));
    return params;
}

} // namespace

// Registers the same functions for both registers, under names that differ by the suffix. The
// lambdas keep the pointer `r`, which stays valid because Own() and Sibling() return statics.
// Arguments are matched by position, so the order of each list binds its callers: the header
// insert takes total before mode, the update mode before total.
void RegisterSplitFunctions()
{
    const Param session = SessionParam(S("CODSES")), total = In(S("IMPORTO"), ParamType::Amount), mode = In(S("INDPRC"), ParamType::Flag),
                flag = In(S("FLAG"), ParamType::Flag), rate = In(S("PRCIMPORTO"), ParamType::Rate);
    for (const Register* r : {&Own(), &Sibling()}) {
        const QString head = S("fnCfFinPerCdc") + r->suffix, rows = S("fnCfDettFinPerCdc") + r->suffix;
        const Param id = In(r->id, ParamType::Integer);
        std::vector<Param> insert = KeyParams(r->sibling ? SiblingKeyColumns() : OwnKeyColumns());
        insert.insert(insert.end(), {total, mode, flag, session, Out(r->id)});
        RegisterFunction(kPackage, head + S("Ins"), insert, [r](CallContext& c) { return InsertHeader(c, *r); });
        RegisterFunction(kPackage, head + S("Upd"), {id, mode, total, flag, session}, [r](CallContext& c) { return UpdateHeader(c, *r); })
            .withoutLock(kNoLock);
        RegisterFunction(kPackage, head + S("Del"), {id, session}, [r](CallContext& c) { return DeleteHeader(c, *r); }).withoutLock(kNoLock);
        RegisterFunction(kPackage, S("fnEliminaDettFinPerCdc") + r->suffix, {id, session}, [r](CallContext& c) { return DeleteRows(c, *r); });
        std::vector<Param> row{id, In(r->centre)};
        // The action sits between centre and amount, as in the four-field lines that ReplaceRows
        // passes on.
        if (r->sibling)
            row.push_back(In(S("IDAZIONE"), ParamType::Integer));
        row.insert(row.end(), {In(S("IMPORTO"), ParamType::Amount), rate, flag, session});
        RegisterFunction(kPackage, rows + S("Ins"), row, [r](CallContext& c) { return InsertRowOfSplit(c, *r); });
        RegisterFunction(kPackage, rows + S("Sost"), {id, In(S("RIGHE")), session}, [r](CallContext& c) { return ReplaceRows(c, *r); });
    }
    RegisterFunction(kPackage, S("fnCopiaDettCdcZorak"),
                     {In(S("IDIMP"), ParamType::Integer), In(S("NUMDETTIMP"), ParamType::Integer), session, Out(S("ESITO"))}, CopySiblingSplit);
}

} // namespace corvan::db::cdc
