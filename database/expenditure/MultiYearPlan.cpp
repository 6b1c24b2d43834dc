// The writes of the multi-year plan and its lock: the yearly rows of a reference number inserted,
// changed and deleted over a range of years (or all the plan's years), and the details of one
// creditor in each year of the range. Changes, deletions and every detail write need this session's
// lock of the reference number; inserting the years of a new number needs none. A year that already
// generated its commitment is left as it is: the choice of all years passes over it, a range that
// names it is refused.

#include "database/expenditure/MultiYear.h"

#include "values/Formats.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/expenditure/DetailWrites.h"

#include <QSqlQuery>
#include <vector>

namespace corvan::db::multiyear {

// A session is live while it has no end date and its last activity is no older than the bound
// timestamp. The text has one placeholder of its own, so whoever embeds it in a larger query must
// bind LiveSince at the matching place in the value list.
QString LiveSessionsSql() { return QStringLiteral("SELECT CODSESSIONE FROM CFSESSIONI WHERE DTAFINE IS NULL AND DTAULTIMO >= ?"); }

// The cut-off is now minus the session timeout, in seconds: a timeout of 30 minutes gives an
// offset of -1800. The cast to qint64 comes before the multiplication, so the product is computed
// in 64 bits.
QString LiveSince(SqlRunner& sql) { return UtcTimestamp(-qint64(SessionTimeoutMinutes(sql)) * 60); }

// Looks for a row of the plan that carries another session's code and has no commitment yet, and
// gives back that session's user. The caller's own hold doesn't count, nor does one left by a
// session that has ended or timed out. LockPlan asks this before it grants the lock.
std::optional<QString> HeldForGenerationBy(CallContext& c, const QVariant& numRif)
{
    // The three values follow the order of the placeholders: reference number, own session, then
    // the cut-off inside the embedded session query. Rows whose CODSES is null drop out, since a
    // comparison with null is not true in SQL.
    const auto row = c.sql().firstRow(QStringLiteral("SELECT s.DESUTENTE FROM CFIMPEGNIPLUR p JOIN CFSESSIONI s ON s.CODSESSIONE = p.CODSES "
                                                     "WHERE p.NUMRIF = ? AND p.IDIMPGEN IS NULL AND p.CODSES <> ? AND p.CODSES IN (") +
                                          LiveSessionsSql() + QStringLiteral(")"),
                                      {numRif, c.sessionCode(), LiveSince(c.sql())});
    if (!row)
        return std::nullopt;
    return row->at(0).toString();
}

} // namespace corvan::db::multiyear

namespace corvan::db {

namespace {

using namespace multiyear;
QString S(const char* s) { return QString::fromUtf8(s); }

// The pointer is dereferenced unchecked, so the multi-year schema must be declared before any
// function here runs.
const Table& PlanTable() { return *FindTable(kPlan); }
const Table& DetailTable() { return *FindTable(kDetails); }

QString PlanLabel(const QVariant& numRif) { return S("Il pluriennale n. %1").arg(numRif.toString()); }

// Missing, zero and negative numbers are refused alike. The dereference after the check relies on
// refuse throwing rather than returning, as do the other checks here.
QVariant RequireNumRif(CallContext& c)
{
    const std::optional<qint64> n = c.integer(S("NUMRIF"));
    if (!n || *n <= 0)
        c.refuse(S("Il numero di riferimento del pluriennale è obbligatorio."));
    return *n;
}

// The years a write acts on: the plan's years from ESERDA to ESERA, or all of them when FLTUTTI is "S".
struct Years {
    bool all = false;
    qint64 first = 0, last = 0;
};

// Both ends belong to the range, and a single year is given as the same value twice.
Years RangeOf(CallContext& c)
{
    const std::optional<qint64> first = c.integer(S("ESERDA")), last = c.integer(S("ESERA"));
    if (!first || !last)
        c.refuse(S("Indicare gli esercizi da e a del pluriennale."));
    if (*first > *last)
        c.refuse(S("L'esercizio iniziale %1 viene dopo quello finale %2.").arg(*first).arg(*last));
    // The difference is one less than the number of years: 2024 to 2073 differs by 49 and covers
    // 50 years, so it passes, while 2024 to 2074 is refused.
    if (*last - *first >= 50)
        c.refuse(S("Un pluriennale copre al massimo 50 esercizi."));
    return {false, *first, *last};
}

// With "S" the range parameters are not even read, and the zeros put in their place must not be
// used as bounds: RowsOf looks at all first. A missing flag is refused rather than taken for "N",
// so that a write never guesses its extent.
Years YearsOf(CallContext& c)
{
    const QString all = c.text(S("FLTUTTI")).toUpper();
    if (all == QLatin1String("S"))
        return {true, 0, 0};
    if (all != QLatin1String("N"))
        c.refuse(S("Indicare \"S\" per tutti gli esercizi del pluriennale o \"N\" per quelli da-a."));
    return RangeOf(c);
}

// The id is kept as the variant read from the database and goes back unchanged as a bound value;
// the year serves the messages and the search for gaps in InsertDetails.
struct YearRow {
    QVariant id;
    qint64 year = 0;
};

// The plan's rows the write acts on, in the order of the years. The plan's lock keeps other writers
// off them: the other writes need it too, and a generation never holds a locked plan.
std::vector<YearRow> RowsOf(CallContext& c, const QVariant& numRif, const Years& y)
{
    // The left join keeps the years without a commitment, which are the ones wanted. The
    // commitment's own year and number are read only for the refusal message.
    QString sql = S("SELECT p.IDIMPPLUR, p.ESER, p.IDIMPGEN, g.ESER, g.NUMIMP FROM CFIMPEGNIPLUR p "
                    "LEFT JOIN CFIMPEGNI g ON g.IDIMP = p.IDIMPGEN WHERE p.NUMRIF = ?");
    QVariantList values{numRif};
    // The two conditions are appended in the same order as their values, after the reference
    // number already bound.
    if (!y.all) {
        sql += S(" AND p.ESER >= ? AND p.ESER <= ?");
        values << y.first << y.last;
    }
    std::vector<YearRow> rows;
    // Remembers that years were passed over, so that an empty result can be told apart from a plan
    // that has no rows at all.
    bool generated = false;
    QSqlQuery q = c.sql().query(sql + S(" ORDER BY p.ESER"), values);
    while (q.next()) {
        // The two choices part here. For all years the generated one is skipped; for a range the
        // first generated year stops the whole write, and this happens before the callers have
        // changed anything.
        if (!q.value(2).isNull()) {
            generated = true;
            if (y.all)
                continue;
            c.refuse(S("L'esercizio %1 del pluriennale n. %2 ha già generato l'impegno n. %3/%4: non può più essere cambiato.")
                         .arg(q.value(1).toString(), numRif.toString(), q.value(4).toString(), q.value(3).toString()));
        }
        rows.push_back({q.value(0), q.value(1).toLongLong()});
    }
    // An empty result is always refused, so callers can count on at least one row. If 2024, 2025
    // and 2026 have all generated, the choice of all years ends in the first message; a range
    // reaches this point only when no row lies within it.
    if (rows.empty()) {
        if (generated)
            c.refuse(S("Tutti gli esercizi del pluriennale n. %1 hanno già generato il loro impegno.").arg(numRif.toString()));
        if (y.all)
            c.refuse(S("%1 non esiste più: aggiornare i dati.").arg(PlanLabel(numRif)));
        c.refuse(S("%1 non ha esercizi dal %2 al %3.").arg(PlanLabel(numRif)).arg(y.first).arg(y.last));
    }
    return rows;
}

// The key holds the reference number without a year, so one lock covers the whole plan. Taking,
// checking and releasing must all build it here, or they would speak of different locks.
QString LockKeyOf(const QVariant& numRif) { return LockKey({numRif}); }

// The lock checks of a plan asked at once; other sessions' locks of the number or of the whole table refused.
void RefuseLockedByOthers(CallContext& c, const QVariant& numRif, const LockCheck& locks)
{
    // The refusal is caught only to put the plan's label in front of its message, then raised
    // again through the call context.
    try {
        locks.refuseHeldByOthers(c.sessionCode());
    } catch (const Refusal& r) {
        c.refuse(S("%1: %2").arg(PlanLabel(numRif), r.message()));
    }
}

// This session holds the plan's lock, granted on a stamp that the plan's rows still carry.
void RequirePlanLock(CallContext& c, const QVariant& numRif)
{
    const LockCheck locks(c.sql(), kPlan, LockKeyOf(numRif));
    RefuseLockedByOthers(c, numRif, locks);
    // A lock of another session has been refused just above, so what is mostly left to find here
    // is that nobody holds one, for example because an earlier write gave it back.
    const auto lock = locks.rowLock();
    if (!lock || lock->session != c.sessionCode())
        c.refuse(S("%1 non è bloccato da questa sessione: aggiornare i dati e riprovare.").arg(PlanLabel(numRif)));
    // One row with the granted stamp is enough, because Renew and InsertYears write the same stamp
    // on every row of the number. A lock recorded without a stamp skips this comparison.
    if (!lock->granted.isEmpty()
        && !c.sql().exists(S("SELECT 1 FROM CFIMPEGNIPLUR WHERE NUMRIF = ? AND TMSLOCK = ?"), {numRif, lock->granted}))
        c.refuse(S("%1 è stato modificato da un altro utente: aggiornare i dati e riprovare.").arg(PlanLabel(numRif)));
}

// The plan a write under its lock acts on: its reference number, checked and locked by this session,
// and its rows of the years given.
struct LockedPlan {
    QVariant numRif;
    std::vector<YearRow> rows;
};
LockedPlan LockedPlanRows(CallContext& c, const Years& y)
{
    // The lock is checked before the rows are read: read earlier, they could change between the
    // two steps and the write would act on an outdated list.
    const QVariant numRif = RequireNumRif(c);
    RequirePlanLock(c, numRif);
    return {numRif, RowsOf(c, numRif, y)};
}

// After a write under the lock: one new stamp for every row of the plan, and the lock given back.
void Renew(CallContext& c, const QVariant& numRif, bool release)
{
    // The new stamp also goes to years outside the range, which keeps the plan on one stamp.
    // Whoever read the plan before this write now holds an old stamp, and LockPlan will turn it
    // down.
    c.sql().later(S("UPDATE CFIMPEGNIPLUR SET TMSLOCK = ? WHERE NUMRIF = ?"), {NewLockStamp(), numRif});
    // The lock must be taken anew before the next write, with the stamp written just now and read
    // back from the data.
    if (release)
        c.sql().later(S("DELETE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), {kPlan, LockKeyOf(numRif)});
}

// The header values of a yearly row, checked: act, centre, UEB of expenditure, chapter and article of
// the register, the economic item of the UEB's title and intervention, its management code, amount.
QVariantHash HeaderValues(CallContext& c)
{
    // The checks build on one another: the item is tested against the unit, and the management
    // code against the item, so their order matters. The first failure ends the call.
    SqlRunner& sql = c.sql();
    const QVariant act = c.value(S("IDATTO"));
    if (act.isNull())
        c.refuse(S("L'atto del pluriennale è obbligatorio."));
    if (!sql.exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {act}))
        c.refuse(S("L'atto %1 non esiste.").arg(act.toString()));
    // The centre also supplies NUMCDR and CODRESP, which are stored beside CODCDR without being
    // parameters of the call.
    const details::Centre centre = details::RequireCentre(c, c.value(S("CODCDR")));
    const QString ueb = c.text(S("UEB")).trimmed();
    if (ueb.isEmpty())
        c.refuse(S("L'U.E.B. del pluriennale è obbligatoria."));
    if (!sql.exists(S("SELECT 1 FROM CFANAGRAFICAUEB WHERE UEB = ? AND APP = 'S'"), {ueb}))
        c.refuse(S("L'U.E.B. %1 non è un'unità di spesa.").arg(ueb));
    const QVariant cap = c.value(S("CAP")), art = c.value(S("ART"));
    if (cap.isNull() || art.isNull())
        c.refuse(S("Capitolo e articolo del pluriennale sono obbligatori."));
    if (!sql.exists(S("SELECT 1 FROM CFANAGRAFICACAPITOLI WHERE APP = 'S' AND CAP = ? AND ART = ?"), {cap, art}))
        c.refuse(S("Il capitolo %1/%2 non è nell'anagrafica dei capitoli di spesa.").arg(cap.toString(), art.toString()));
    const QString item = c.text(S("CODVOCEESTESO")).trimmed();
    if (item.isEmpty())
        c.refuse(S("La voce economica del pluriennale è obbligatoria."));
    // A title or intervention left null on the unit accepts any value of the item. A unit with
    // title 1 and no intervention takes every item of title 1, whatever its intervention.
    if (!sql.exists(S("SELECT 1 FROM CFVOCIECSPESE v JOIN CFANAGRAFICAUEB u ON u.UEB = ? AND u.APP = 'S' "
                      "WHERE v.CODVOCEESTESO = ? AND (u.CODTIT IS NULL OR u.CODTIT = v.CODTIT) AND (u.CODINT IS NULL OR u.CODINT = v.CODINT)"),
                    {ueb, item}))
        c.refuse(S("La voce economica %1 non è del titolo e dell'intervento dell'U.E.B. %2.").arg(item, ueb));
    // The management code is optional. When given, it must be paired with the item accepted just
    // above; a code that belongs to another item is refused.
    const QString code = c.text(S("CODGEST")).trimmed();
    if (!code.isEmpty() && !sql.exists(S("SELECT 1 FROM CFCODGESTS WHERE CODVOCEESTESO = ? AND CODGEST = ?"), {item, code}))
        c.refuse(S("Il codice gestionale %1 non è della voce economica %2.").arg(code, item));
    const Amount amount = details::RequirePositive(c, S("IMPORTO"));
    // The keys are the table's columns, not the parameters: CODVOCEESTESO is stored in CODVOCE and
    // IMPORTO, in cents, in IMPINI. Row id, year and reference number are missing on purpose,
    // since the callers add the ones they need.
    return {{S("IDATTO"), act},
            {S("CODCDR"), centre.codCdr},
            {S("NUMCDR"), centre.numCdr},
            {S("CODRESP"), centre.codResp},
            {S("UEB"), ueb},
            {S("CAP"), cap},
            {S("ART"), art},
            {S("CODVOCE"), item},
            {S("CODGEST"), code.isEmpty() ? QVariant() : QVariant(code)},
            {S("IMPINI"), qint64(amount.cents())},
            {S("DTACESSAZ"), c.value(S("DTACESSAZ"))},
            {S("OGGETTO"), c.value(S("OGGETTO"))},
            {S("NOTE"), c.value(S("NOTE"))}};
}

// Refuses when the details of a row total more than its yearly amount.
void CheckDetailsFit(CallContext& c, const std::vector<YearRow>& rows)
{
    // The sums are read from the tables, so this has to run after the caller's row writes.
    for (const YearRow& r : rows) {
        // The COALESCE turns the sum of a year without details into 0, which fits any amount.
        const auto row = c.sql().firstRow(S("SELECT p.IMPINI, (SELECT COALESCE(SUM(x.IMPINI), 0) FROM CFDETTIMPPLUR x WHERE x.IDIMPPLUR = p.IDIMPPLUR) "
                                            "FROM CFIMPEGNIPLUR p WHERE p.IDIMPPLUR = ?"),
                                          {r.id});
        if (!row)
            continue;
        const Amount amount = Amount::fromCents(row->at(0).toLongLong()), split = Amount::fromCents(row->at(1).toLongLong());
        // Equality is allowed: details of 450000 and 150000 cents fill a year of 600000 exactly,
        // and one cent more is refused.
        if (split.cents() > amount.cents())
            c.refuse(S("Le imputazioni dell'esercizio %1 (%2) superano l'importo del pluriennale (%3).")
                         .arg(QString::number(r.year), FormatCurrency(split), FormatCurrency(amount)));
    }
}

// Insert and update share this list, which is built once. It comes back by constant reference, so
// a caller that needs more parameters extends a copy.
const std::vector<Param>& HeaderParams()
{
    static const std::vector<Param> params{
        In(S("ESERDA"), ParamType::Integer), In(S("ESERA"), ParamType::Integer), In(S("NUMRIF"), ParamType::Integer),
        In(S("IDATTO"), ParamType::Integer), In(S("CODCDR"), ParamType::Integer), In(S("UEB")), In(S("CAP"), ParamType::Integer),
        In(S("ART"), ParamType::Integer), In(S("CODVOCEESTESO")), In(S("CODGEST")), In(S("IMPORTO"), ParamType::Amount),
        In(S("DTACESSAZ"), ParamType::Date), In(S("OGGETTO")), In(S("NOTE")), SessionParam()};
    return params;
}

// Takes the list by value, so the shared one stays untouched, and puts the flag first, where the
// deletions have it too.
std::vector<Param> WithAllYears(std::vector<Param> params)
{
    params.insert(params.begin(), In(S("FLTUTTI"), ParamType::Flag));
    return params;
}

// Works for a new number and for adding years to an existing plan. The header goes unchanged into
// each year, so IMPORTO is the amount of one year and is not divided over the range.
int InsertYears(CallContext& c)
{
    const Years y = RangeOf(c);
    const QVariant numRif = RequireNumRif(c);
    // serialises the inserts of one number: a second session inserting the same years waits, then
    // finds them there
    const LockCheck locks(c.sql(), kPlan, LockKeyOf(numRif));
    RefuseLockedByOthers(c, numRif, locks);
    QVariantHash values = HeaderValues(c);
    // MIN always returns a row, with null when no year matches, hence the second test. If the plan
    // has 2025 and 2026 and the range is 2024 to 2026, the message names 2025.
    if (const auto taken = c.sql().firstRow(S("SELECT MIN(ESER) FROM CFIMPEGNIPLUR WHERE NUMRIF = ? AND ESER >= ? AND ESER <= ?"),
                                            {numRif, y.first, y.last});
        taken && !taken->at(0).isNull())
        c.refuse(S("L'esercizio %1 del pluriennale n. %2 esiste già.").arg(taken->at(0).toString(), numRif.toString()));
    // One stamp is drawn before the loop and shared by all the rows, which the stamp checks of the
    // lock depend on.
    const QString stamp = NewLockStamp();
    values.insert(S("NUMRIF"), numRif);
    values.insert(S("FLSELIMPPLUR"), S("N"));
    values.insert(S("TMSLOCK"), stamp);
    // Zero means that no id has been drawn yet; the id of the first year is the one handed back to
    // the caller.
    qint64 first = 0;
    for (qint64 year = y.first; year <= y.last; ++year) {
        // Every year draws its own key, while the same hash is reused with only the id and the
        // year overwritten.
        const qint64 id = IdFrom(AskNewKey(c.sql(), kPlan), kPlan);
        if (!first)
            first = id;
        values.insert(S("IDIMPPLUR"), id);
        values.insert(S("ESER"), year);
        InsertRow(c.sql(), PlanTable(), values);
    }
    // the years the plan had keep one stamp with the new ones
    c.sql().later(S("UPDATE CFIMPEGNIPLUR SET TMSLOCK = ? WHERE NUMRIF = ?"), {stamp, numRif});
    c.setOutput(S("IDIMPPLUR"), QString::number(first));
    return 1;
}

// Writes the same header into all the chosen years. The year and the reference number are not
// among the values, so a row cannot move to another year or plan this way.
int UpdateYears(CallContext& c)
{
    const auto [numRif, rows] = LockedPlanRows(c, YearsOf(c));
    const QVariantHash values = HeaderValues(c);
    for (const YearRow& r : rows) {
        QVariantHash v = values;
        v.insert(S("IDIMPPLUR"), r.id);
        UpdateRow(c.sql(), PlanTable(), {S("IDIMPPLUR")}, v);
    }
    // A lowered amount may no longer cover the details already there, so the update has to be
    // measured against them too.
    CheckDetailsFit(c, rows);
    Renew(c, numRif, true);
    return 1;
}

// With all years chosen, those that generated a commitment stay, so the plan may outlive this
// call.
int DeleteYears(CallContext& c)
{
    const auto [numRif, rows] = LockedPlanRows(c, YearsOf(c));
    for (const YearRow& r : rows) {
        // The details go first because they are found through the id of the row deleted next.
        c.sql().later(S("DELETE FROM CFDETTIMPPLUR WHERE IDIMPPLUR = ?"), {r.id});
        c.sql().later(S("DELETE FROM CFIMPEGNIPLUR WHERE IDIMPPLUR = ?"), {r.id});
    }
    // The stamp reaches the years that are left. When none is left it changes no row, but the lock
    // still has to be given back.
    Renew(c, numRif, true);
    return 1;
}

// The creditor of a detail, which must exist, and the cost centre, which must exist when given.
QVariant RequireCreditor(CallContext& c)
{
    const QVariant id = c.value(S("IDCREDDEB"));
    if (id.isNull())
        c.refuse(S("Il creditore dell'imputazione è obbligatorio."));
    if (!c.sql().exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {id}))
        c.refuse(S("Il soggetto %1 non esiste.").arg(id.toString()));
    return id;
}

// A blank code is valid and gives a null, which is stored as such in the detail.
QVariant CostCentre(CallContext& c)
{
    const QString cdc = c.text(S("CODCDC")).trimmed();
    if (cdc.isEmpty())
        return QVariant();
    if (!c.sql().exists(S("SELECT 1 FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = ?"), {cdc}))
        c.refuse(S("Il centro di costo %1 non esiste.").arg(cdc));
    return cdc;
}

// The creditor's detail of a yearly row: its number, or null when it has none.
QVariant DetailOf(CallContext& c, const QVariant& row, const QVariant& creditor)
{
    // MIN yields null rather than no row when nothing matches, so callers test the value with
    // isNull.
    return c.sql().scalar(S("SELECT MIN(NUMDETTPLUR) FROM CFDETTIMPPLUR WHERE IDIMPPLUR = ? AND IDCREDDEB = ?"), {row, creditor});
}

// Takes a range only, and every year in it must exist and be free of a commitment. All checks on
// years, creditor and duplicates come before the first insert.
int InsertDetails(CallContext& c)
{
    const Years y = RangeOf(c);
    const auto [numRif, rows] = LockedPlanRows(c, y);
    // Fewer rows than years means a gap. With rows for 2024 and 2026 in the range 2024 to 2026,
    // missing moves from 2024 to 2025 and stays there, so 2025 is named. This relies on RowsOf
    // returning the years in order.
    if (qint64(rows.size()) != y.last - y.first + 1) {
        qint64 missing = y.first;
        for (const YearRow& r : rows)
            if (r.year == missing)
                ++missing;
        c.refuse(S("%1 non ha l'esercizio %2.").arg(PlanLabel(numRif)).arg(missing));
    }
    const QVariant creditor = RequireCreditor(c);
    const QVariant cdc = CostCentre(c);
    const Amount amount = details::RequirePositive(c, S("IMPORTO"));
    for (const YearRow& r : rows)
        if (!DetailOf(c, r.id, creditor).isNull())
            c.refuse(S("Il creditore ha già un'imputazione nell'esercizio %1 del pluriennale n. %2.").arg(r.year).arg(numRif.toString()));
    // one number for the creditor's detail in every year, so that any year finds it by the number given back
    const qint64 number = c.sql()
                              .scalar(S("SELECT COALESCE(MAX(x.NUMDETTPLUR), 0) + 1 FROM CFDETTIMPPLUR x "
                                        "JOIN CFIMPEGNIPLUR p ON p.IDIMPPLUR = x.IDIMPPLUR WHERE p.NUMRIF = ?"),
                                      {numRif})
                              .toLongLong();
    // The number was taken from the highest in the whole plan, not just in the range: if 2 is the
    // highest anywhere, each of these rows gets 3.
    for (const YearRow& r : rows)
        InsertRow(c.sql(), DetailTable(),
                  {{S("IDIMPPLUR"), r.id}, {S("NUMDETTPLUR"), number}, {S("OGGETTO"), c.value(S("OGGETTO"))}, {S("IDCREDDEB"), creditor},
                   {S("CODCDC"), cdc}, {S("IMPINI"), qint64(amount.cents())}});
    CheckDetailsFit(c, rows);
    Renew(c, numRif, true);
    c.setOutput(S("NUMDETTPLUR"), QString::number(number));
    return 1;
}

// Finds the detail by creditor, separately in each year, so its number need not be the same
// throughout. Years where the creditor has none are skipped, and the call is refused only when no
// year had one.
int UpdateDetails(CallContext& c)
{
    const auto [numRif, rows] = LockedPlanRows(c, YearsOf(c));
    const QVariant creditor = RequireCreditor(c);
    const QVariant cdc = CostCentre(c);
    const Amount amount = details::RequirePositive(c, S("IMPORTO"));
    int changed = 0;
    for (const YearRow& r : rows) {
        const QVariant number = DetailOf(c, r.id, creditor);
        if (number.isNull())
            continue;
        // Row id and number are the key of the update. The creditor is not among the values, so
        // this call cannot hand a detail to someone else.
        UpdateRow(c.sql(), DetailTable(), {S("IDIMPPLUR"), S("NUMDETTPLUR")},
                  {{S("IDIMPPLUR"), r.id}, {S("NUMDETTPLUR"), number}, {S("OGGETTO"), c.value(S("OGGETTO"))}, {S("CODCDC"), cdc},
                   {S("IMPINI"), qint64(amount.cents())}});
        ++changed;
    }
    if (!changed)
        c.refuse(S("Il creditore %1 non ha imputazioni negli esercizi scelti del pluriennale n. %2.").arg(creditor.toString(), numRif.toString()));
    CheckDetailsFit(c, rows);
    Renew(c, numRif, true);
    return 1;
}

// The amounts are not checked afterwards, because removing details can only lower a year's total.
int DeleteDetails(CallContext& c)
{
    const auto [numRif, rows] = LockedPlanRows(c, YearsOf(c));
    const QVariant creditor = c.value(S("IDCREDDEB"));
    if (creditor.isNull())
        return c.fail(S("Il creditore dell'imputazione è obbligatorio."));
    int deleted = 0;
    // Run at once instead of through later, because the number of deleted rows decides whether the
    // call succeeds.
    for (const YearRow& r : rows)
        deleted += c.sql().exec(S("DELETE FROM CFDETTIMPPLUR WHERE IDIMPPLUR = ? AND IDCREDDEB = ?"), {r.id, creditor});
    if (!deleted)
        return c.fail(S("Il creditore %1 non ha imputazioni negli esercizi scelti del pluriennale n. %2.").arg(creditor.toString(), numRif.toString()));
    Renew(c, numRif, true);
    return 1;
}

// Grants the lock that the other writes ask for. The caller proves with the stamp it read that its
// data are current; then locks of other sessions and a running generation are ruled out, and only
// after that is the lock recorded.
int LockPlan(CallContext& c)
{
    const QVariant numRif = RequireNumRif(c);
    // The query is only put here and its rows are collected after the lock check has been set up.
    const SqlRunner::Pending stamps = c.sql().ask(S("SELECT DISTINCT TMSLOCK FROM CFIMPEGNIPLUR WHERE NUMRIF = ?"), {numRif});
    const LockCheck locks(c.sql(), kPlan, LockKeyOf(numRif));
    const std::vector<QVariantList> rows = stamps.rows();
    if (rows.empty())
        return c.fail(S("%1 non esiste più: aggiornare i dati.").arg(PlanLabel(numRif)));
    const QString read = c.text(S("TMSLOCK"));
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare il pluriennale: manca il riferimento TMSLOCK letto dai dati."));
    // A match with any of the plan's stamps will do, the same rule that RequirePlanLock applies
    // later.
    bool current = false;
    for (const QVariantList& r : rows)
        current = current || r.value(0).toString() == read;
    if (!current)
        return c.fail(S("%1 è stato modificato da un altro utente: aggiornare i dati e riprovare.").arg(PlanLabel(numRif)));
    RefuseLockedByOthers(c, numRif, locks);
    if (const auto user = HeldForGenerationBy(c, numRif))
        return c.fail(S("%1 è in generazione degli impegni dall'utente %2.").arg(PlanLabel(numRif), *user));
    // The stamp is stored with the lock, and RequirePlanLock compares it with the rows at the time
    // of the write.
    RecordLock(c.sql(), kPlan, LockKeyOf(numRif), c.sessionCode(), read);
    c.setOutput(S("TMSLOCKATTUALE"), read);
    return 1;
}

} // namespace

void RegisterMultiYearPlanFunctions()
{
    const QString held = S("il blocco del numero di riferimento del pluriennale, preso dal modulo in modifica");
    // A copy, so that the output parameter added next stays out of the update's list, which is
    // built from the same source.
    std::vector<Param> ins = HeaderParams();
    ins.push_back(Out(S("IDIMPPLUR")));
    RegisterFunction(kPackage, S("fnCFImpPlurTestIns"), ins, InsertYears);
    RegisterFunction(kPackage, S("fnCFImpPlurTestUpd"), WithAllYears(HeaderParams()), UpdateYears).underHeldLock(held);
    RegisterFunction(kPackage, S("fnCFImpPlurTestDel"),
                     {In(S("FLTUTTI"), ParamType::Flag), In(S("ESERDA"), ParamType::Integer), In(S("ESERA"), ParamType::Integer),
                      In(S("NUMRIF"), ParamType::Integer), SessionParam()},
                     DeleteYears)
        .underHeldLock(held);

    const std::vector<Param> detail{In(S("ESERDA"), ParamType::Integer), In(S("ESERA"), ParamType::Integer), In(S("NUMRIF"), ParamType::Integer),
                                    In(S("OGGETTO")), In(S("IDCREDDEB"), ParamType::Integer), In(S("CODCDC")),
                                    In(S("IMPORTO"), ParamType::Amount), SessionParam()};
    // Copied for the same reason: only the insert returns the detail's number.
    std::vector<Param> detailIns = detail;
    detailIns.push_back(Out(S("NUMDETTPLUR")));
    RegisterFunction(kPackage, S("fnCFImpPlurDettIns"), detailIns, InsertDetails);
    RegisterFunction(kPackage, S("fnCFImpPlurDettUpd"), WithAllYears(detail), UpdateDetails).underHeldLock(held);
    RegisterFunction(kPackage, S("fnCFImpPlurDettDel"),
                     {In(S("FLTUTTI"), ParamType::Flag), In(S("ESERDA"), ParamType::Integer), In(S("ESERA"), ParamType::Integer),
                      In(S("NUMRIF"), ParamType::Integer), In(S("IDCREDDEB"), ParamType::Integer), SessionParam()},
                     DeleteDetails)
        .underHeldLock(held);

    // FLAPP: the side, always "S" from the multi-year form
    RegisterFunction(kPackage, S("fnCFImpPlurTDRLkDph"),
                     {In(S("NUMRIF"), ParamType::Integer), SessionParam(), In(S("TMSLOCK")), In(S("FLAPP"), ParamType::Flag),
                      Out(S("TMSLOCKATTUALE"))},
                     LockPlan);
    // Gives the lock back without a write, for instance when the form is closed unchanged. It does
    // not look for the plan's rows, so it also works when none are left.
    RegisterFunction(kPackage, S("fnCFImpPlurTDRls"), {In(S("NUMRIF"), ParamType::Integer), SessionParam(), In(S("FLAPP"), ParamType::Flag)},
                     [](CallContext& c) {
                         const QVariant numRif = RequireNumRif(c);
                         ReleaseLock(c.sql(), kPlan, LockKeyOf(numRif), c.sessionCode());
                         return 1;
                     });
}

} // namespace corvan::db
