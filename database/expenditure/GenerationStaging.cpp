// The staging rows of a generation (Generation.h): filled from a commitment or a liquidation,
// deleted, rewritten one at a time or, for the act and the subject, on every selected row at once;
// the session's views over them; and the check of the selection before generating.

#include "database/expenditure/Generation.h"

#include "database/budget/structure/MovementSql.h"
#include "database/engine/Entity.h"
#include "database/engine/LockChecks.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/expenditure/DetailWrites.h"
#include "database/invoices/InvoicesDatabase.h"
#include "values/Formats.h"

#include <QHash>
#include <map>
#include <set>

namespace corvan::db {
// Defined beside the staging tables in the schema file and declared again here by hand, so a
// change of signature there must be repeated here or the program no longer links.
QString GenerationSessionViewSql(const generation::Source& s);
}

namespace corvan::db::generation {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Passed to withoutLock for the functions below that find their rows by session. It holds only
// while each of them keeps CODSES in its conditions or checks it, as Rewrite does.
const QString kWorkRows = S("the rows are the session's own work rows: no other session reads or writes them");

// The lookup's result is dereferenced unchecked, so the name must be that of a declared table.
const Table& TableOf(const QString& name) { return *FindTable(name); }

// The subject of the detail, or the movement's when the detail has none, version by version.
QString SubjectVersions()
{
    // One column per stored version, O0 to O3. The choice hangs on the base OGGETTO alone: for i =
    // 2 it is "CASE WHEN d.OGGETTO IS NULL THEN h.OGGETTO__2 ELSE d.OGGETTO__2 END AS O2". A
    // detail with its own subject but no second version therefore gets a null there, and never a
    // mix of its text and the movement's.
    QStringList out;
    for (int i = 0; i <= 3; ++i) {
        const QString v = i == 0 ? S("OGGETTO") : S("OGGETTO__%1").arg(i);
        out << S("CASE WHEN d.OGGETTO IS NULL THEN h.%1 ELSE d.%1 END AS O%2").arg(v).arg(i);
    }
    return out.join(S(", "));
}

// Rows inserted at once take the ids from the sequence's next value on; the sequence is raised past them.
void RaisePast(CallContext& c, const QString& table, qint64 first, int count)
{
    // The first id already came from nextId, so with no row or one row there is nothing to raise.
    // Five rows from 100 take 100 to 104, and the sequence is raised to 104.
    if (count > 1)
        RaiseSequence(c.sql(), table, first + count - 1);
}

// Rebuilds the session's rows for one movement. The movement is checked first, then the old rows
// go, then invoices and details are inserted in that order, and last the invoice rows without a
// detail row are removed. Only details with something still available get a row, so a movement
// that is used up succeeds with no rows at all.
int Fill(CallContext& c, const Source& s)
{
    const QVariant id = c.value(0);
    if (id.isNull())
        return c.fail(S("Movimento non specificato."));
    SqlRunner& sql = c.sql();
    // Only a liquidation has CODSESGEN read; for the other sources a literal NULL holds the second
    // column's place, so the provisional test below reads the same position and simply never
    // applies.
    const auto head = sql.firstRow(S("SELECT DTAANN, %1 FROM %2 WHERE %3 = ?")
                                       .arg(s.fromLiquidation() ? S("CODSESGEN") : S("NULL"), s.header, s.key),
                                   {id});
    if (!head)
        return c.fail(S("%1 %2 non esiste più: aggiornare i dati.").arg(chain::Info(s.kind).name, id.toString()));
    if (!head->at(0).isNull())
        return c.fail(S("%1 %2: il movimento è annullato, non c'è nulla da generare.").arg(chain::Info(s.kind).name, id.toString()));
    if (!head->at(1).isNull())
        return c.fail(S("%1 %2 è provvisoria: confermarla prima di generarne i mandati.").arg(chain::Info(s.kind).name, id.toString()));
    RemoveAbandonedProvisional(c);
    // rebuilt from scratch: a generation of this session left pending goes with the old rows
    s.removeProvisional(c, c.sessionCode());
    // Must come before the inserts: the sums and the final clean-up look rows up by session and
    // flag, and would count what an earlier fill had left.
    DeleteStaging(c, s);
    c.registerWorkTable(s.staging);
    c.registerWorkTable(kInvoiceStaging);

    // the invoices first: the part of a row not covered by invoices is counted from them
    const QString level = s.fromAssessment() ? S("x.IDREV IS NULL")
                          : s.fromLiquidation()  ? S("x.IDMAND IS NULL")
                                                 : S("x.IDLIQ IS NULL AND x.IDMAND IS NULL");
    // The same list serves as target columns and, with "x." put before each name, as source
    // columns. "IDACC, NUMDETTACC" becomes "x.IDACC, x.NUMDETTACC": the first prefix stands in the
    // statement itself, the others come from the replace.
    const QString linkKeys = s.fromAssessment() ? S("IDACC, NUMDETTACC") : S("IDIMP, NUMDETTIMP, IDLIQ, NUMDETTLIQ");
    qint64 first = c.nextId(kInvoiceStaging);
    // Copies the links that are still open at this level: positive amount, and an invoice that is
    // not annulled and has no IDFATTCRED. What the link holds becomes IMPGEST, and IMPFIN starts
    // at 0, so no invoice is in the generation until it is chosen. ROW_NUMBER starts at 1, hence
    // the - 1 that gives the first row the id just drawn.
    int n = sql.exec(S("INSERT INTO CFGENFATFIN (IDGENFATFIN, CODSES, FLDALIQ, IDFATT, IDFATFIN, %3, IMPGEST, IMPFIN) "
                       "SELECT ? + ROW_NUMBER() OVER (ORDER BY x.IDFATFIN) - 1, ?, ?, x.IDFATT, x.IDFATFIN, x.%4, x.IMPFIN, 0 "
                       "FROM CFFATFIN x JOIN CIFATTURE f ON f.IDFATT = x.IDFATT "
                       "WHERE x.%1 = ? AND %2 AND x.IMPFIN > 0 AND f.DTAANN IS NULL AND f.IDFATTCRED IS NULL")
                         .arg(s.key, level, linkKeys, QString(linkKeys).replace(S(", "), S(", x."))),
                     {first, c.sessionCode(), s.invoiceFlag, id});
    RaisePast(c, kInvoiceStaging, first, n);

    // For a commitment IDIMP and NUMDETTIMP are already the key and number columns; naming them
    // again would list the same column twice in the insert.
    const QString commitmentKeys = s.fromLiquidation() ? S("IDIMP, NUMDETTIMP, ") : QString();
    first = c.nextId(s.staging);
    // Each row starts unselected, with its amount proposed equal to what is available. The part
    // free of invoices is the available amount less the session's invoices on that detail, never
    // below zero: 10000 cents with 6000 invoiced leaves 4000, with 12000 invoiced it leaves 0.
    // Centre, manager and act fall back to the movement's when the detail has none; the creditor
    // and CODCDC do not.
    n = sql.exec(S("INSERT INTO %1 (ID, CODSES, %2, %3, %4IDCREDDEB, CODCDC, CODCDR, NUMCDR, CODRESP, FLSELEZIONE, %5, %6, %6__1, %6__2, "
                   "%6__3, %7, %8, %9) ")
                         .arg(s.staging, s.key, s.number, commitmentKeys, s.act, s.subject, s.amount, s.available, s.noInvoices) +
                     S("SELECT ? + ROW_NUMBER() OVER (ORDER BY z.NUM) - 1, ?, z.K, z.NUM, %1z.IDCREDDEB, z.CODCDC, z.CODCDR, z.NUMCDR, "
                       "z.CODRESP, 'N', z.IDATTO, z.O0, z.O1, z.O2, z.O3, z.DISP, z.DISP, CASE WHEN z.DISP > z.FAT THEN z.DISP - z.FAT ELSE 0 END "
                       "FROM (SELECT d.%2 AS K, d.%3 AS NUM, %4d.IDCREDDEB, d.CODCDC, COALESCE(d.CODCDR, h.CODCDR) AS CODCDR, "
                       "COALESCE(d.NUMCDR, h.NUMCDR) AS NUMCDR, COALESCE(d.CODRESP, h.CODRESP) AS CODRESP, "
                       "COALESCE(d.IDATTO, h.IDATTO) AS IDATTO, %5, %6 AS DISP, (SELECT COALESCE(SUM(g.IMPGEST), 0) FROM CFGENFATFIN g "
                       "WHERE g.CODSES = ? AND g.FLDALIQ = ? AND g.%2 = d.%2 AND g.%3 = d.%3) AS FAT FROM %7 d JOIN %8 h ON h.%2 = d.%2 "
                       "WHERE d.%2 = ?) z WHERE z.DISP > 0")
                         .arg(s.fromLiquidation() ? S("z.IDIMP, z.NUMDETTIMP, ") : QString(), s.key, s.number,
                              s.fromLiquidation() ? S("d.IDIMP, d.NUMDETTIMP, ") : QString(), SubjectVersions(), AvailableSql(s, S("d")),
                              s.detailTable, s.header),
                 {first, c.sessionCode(), c.sessionCode(), s.invoiceFlag, id});
    RaisePast(c, s.staging, first, n);
    // the invoices of details with nothing left to give (every invoice row of the session and the
    // source's side is of this source now); a list of the details kept, whatever the planner thinks
    // of the fresh rows
    sql.exec(S("DELETE FROM CFGENFATFIN WHERE CODSES = ? AND FLDALIQ = ? AND (%2 IS NULL OR %2 <> ? OR %3 IS NULL "
               "OR %3 NOT IN (SELECT g.%3 FROM %1 g WHERE g.CODSES = ? AND g.%2 = ?))")
                 .arg(s.staging, s.key, s.number),
             {c.sessionCode(), s.invoiceFlag, id, c.sessionCode(), id});
    return 1;
}

// Succeeds also when the session has no rows, so it can be called again without harm to the
// result.
int Delete(CallContext& c, const Source& s)
{
    // a generation left pending goes with the rows it was made from
    s.removeProvisional(c, c.sessionCode());
    DeleteStaging(c, s);
    return 1;
}

std::optional<SqlRunner::Pending> AskAct(SqlRunner& sql, const QVariant& act)
{
    // An act is optional: for a null one no question is sent, and RequireAct takes the missing
    // question as a pass.
    if (act.isNull())
        return std::nullopt;
    return sql.ask(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {act});
}

// Judges a question sent earlier by AskAct, so that a caller can send several together and still
// decide the order in which their refusals appear. refuse does not return.
void RequireAct(CallContext& c, const QVariant& act, const std::optional<SqlRunner::Pending>& asked)
{
    if (asked && !asked->exists())
        c.refuse(S("L'atto %1 non esiste.").arg(act.toString()));
}

// For callers that have no other question to send along: asks and judges in one step.
void RequireAct(CallContext& c, const QVariant& act) { RequireAct(c, act, AskAct(c.sql(), act)); }

// Rewrites one row: selection, act, subject, amount and, when given, the manager's assignment.
int Rewrite(CallContext& c, const Source& s)
{
    SqlRunner& sql = c.sql();
    const QVariant id = c.value(S("ID"));
    if (id.isNull())
        return c.fail(S("Riga della generazione non specificata."));
    // every question of the checks goes out at once; they are judged in their order
    const QVariant act = c.value(S("IDATTO")), codCdr = c.value(S("CODCDR"));
    // The row is read for update, so the session and the available amount judged below still hold
    // when it is written.
    const SqlRunner::Pending staged = sql.ask(S("SELECT CODSES, %1 FROM %2 WHERE ID = ?").arg(s.available, s.staging) + sql.forUpdate(), {id});
    const SqlRunner::Pending provisional = AskProvisionalGeneration(sql, c.sessionCode());
    const std::optional<SqlRunner::Pending> actAsked = AskAct(sql, act);
    const std::optional<SqlRunner::Pending> centreAsked = codCdr.isNull() ? std::nullopt : std::optional(details::AskCentre(sql, codCdr));
    const auto row = staged.firstRow();
    if (!row)
        return c.fail(S("La riga %1 della generazione non esiste più: aggiornare i dati.").arg(id.toString()));
    // The id comes from the caller, so the row's owner is compared here; the update at the end
    // goes by ID alone.
    if (row->at(0).toLongLong() != c.sessionCode())
        return c.fail(S("La riga %1 della generazione è di un'altra sessione.").arg(id.toString()));
    RefuseWhileGenerationProvisional(c, provisional);
    const QString selected = c.text(S("FLSELEZIONE")).toUpper();
    if (selected != QLatin1String("S") && selected != QLatin1String("N"))
        return c.fail(S("Selezione non valida: '%1' (S oppure N).").arg(c.text(S("FLSELEZIONE"))));
    const Amount amount = RequireStagedAmount(c);
    const Amount available = Amount::fromCents(row->at(1).toLongLong());
    // The limit is inclusive: with 10000 cents available, 10000 passes and 10001 fails. Sources
    // with raisesAvailability set may go beyond it. The figure is the one stored when the rows
    // were filled.
    if (!s.raisesAvailability && amount.cents() > available.cents())
        return c.fail(S("Attenzione! L'importo specificato è maggiore della disponibilità (%1).").arg(details::Available(available)));
    RequireAct(c, act, actAsked);
    // The act and the subject are always part of the update, so a null act clears the one on the
    // row. The invoices are not touched here; whether they still fit the new amount is judged by
    // CheckSelection.
    QVariantHash v{{S("ID"), id}, {S("FLSELEZIONE"), selected}, {s.act, act}, {s.subject, c.text(S("OGGETTO")).trimmed()},
                   {s.amount, qint64(amount.cents())}};
    // The three centre columns are written together or not at all. Without a CODCDR they stay out
    // of the update.
    if (centreAsked) {
        const details::Centre centre = details::CentreFrom(c, codCdr, *centreAsked);
        v.insert(S("CODCDR"), centre.codCdr);
        v.insert(S("NUMCDR"), centre.numCdr);
        v.insert(S("CODRESP"), centre.codResp);
    }
    UpdateRow(sql, TableOf(s.staging), {S("ID")}, v);
    return 1;
}

// Many rows into the generation ("S") or out of it ("N") at once, as the page moves one row: its
// invoices all in with their open amounts (those of a row that has one held by another session stay
// as they are) or all out, and the row's amount what it has free of invoices and what its invoices in
// the generation ("S") or left out ("N") give. IDS: the staging rows, separated by commas; empty for
// every row of the session still to move (out of the generation, or with an invoice left out; for
// "N" every row in it). All or none.
int MoveRows(CallContext& c, const Source& s)
{
    SqlRunner& sql = c.sql();
    const qint64 session = c.sessionCode();
    const QString flag = c.text(S("FLSELEZIONE")).toUpper();
    if (flag != QLatin1String("S") && flag != QLatin1String("N"))
        return c.fail(S("Selezione non valida: '%1' (S oppure N).").arg(c.text(S("FLSELEZIONE"))));
    const bool in = flag == QLatin1String("S");
    // Blank parts are skipped, so "12,,15," gives 12 and 15. A text of nothing but commas and
    // spaces leaves the list empty, which means every row still to move.
    std::vector<qint64> given;
    for (const QString& part : c.text(S("IDS")).split(QLatin1Char(','))) {
        if (part.trimmed().isEmpty())
            continue;
        bool ok = false;
        given.push_back(part.trimmed().toLongLong(&ok));
        if (!ok)
            return c.fail(S("Riga della generazione non valida: '%1'.").arg(part.trimmed()));
    }
    const SqlRunner::Pending provisional = AskProvisionalGeneration(sql, session);
    // Carries a placeholder for the invoice flag. It is used only when rows are moved in without a
    // list of ids, and there it stands after the session's placeholder; the values bound to the
    // query follow that order.
    const QString invoicesOf = S("f.CODSES = g.CODSES AND f.FLDALIQ = ? AND f.%1 = g.%1 AND f.%2 = g.%2").arg(s.key, s.number);
    const QString toMove = in ? S("(g.FLSELEZIONE = 'N' OR EXISTS (SELECT 1 FROM CFGENFATFIN f WHERE %1 AND f.IMPFIN = 0 AND f.IMPGEST > 0))")
                                    .arg(invoicesOf)
                              : S("g.FLSELEZIONE = 'S'");
    // the rows: (id, session, key, number, free of invoices, available)
    // the questions go out together: the provisional generation, the rows and their invoices
    const SqlRunner::Pending staged =
        sql.ask(S("SELECT g.ID, g.%1, g.%2, g.%3, g.%4 FROM %5 g WHERE g.CODSES = ?%6 ORDER BY g.ID")
                    .arg(s.key, s.number, s.noInvoices, s.available, s.staging, given.empty() ? S(" AND ") + toMove : QString()),
                given.empty() && in ? QVariantList{session, s.invoiceFlag} : QVariantList{session});
    const SqlRunner::Pending stagedInvoices =
        sql.ask(S("SELECT f.IDGENFATFIN, f.IDFATT, f.%1, f.%2, f.IMPGEST, f.IMPFIN FROM CFGENFATFIN f WHERE f.CODSES = ? AND f.FLDALIQ = ? "
                  "AND f.IMPGEST > 0 ORDER BY f.IDGENFATFIN")
                    .arg(s.key, s.number),
                {session, s.invoiceFlag});
    struct Moved {
        QVariant key, number;
        qint64 free, available;
    };
    // With ids given, the query brings all the session's rows and this set picks the wanted ones,
    // which also absorbs ids listed twice.
    const std::set<qint64> wanted(given.begin(), given.end());
    std::map<qint64, Moved> rows;
    for (const QVariantList& r : staged.rows())
        if (given.empty() || wanted.count(r.at(0).toLongLong()))
            rows.emplace(r.at(0).toLongLong(), Moved{r.at(1), r.at(2), r.at(3).toLongLong(), r.at(4).toLongLong()});
    // An id not found among the session's rows is looked up once more without the session, only to
    // tell a row of another session from one that is gone.
    for (const qint64 id : given)
        if (!rows.count(id))
            return c.fail(sql.exists(S("SELECT 1 FROM %1 WHERE ID = ?").arg(s.staging), {id})
                              ? S("La riga %1 della generazione è di un'altra sessione.").arg(id)
                              : S("La riga %1 della generazione non esiste più: aggiornare i dati.").arg(id));
    RefuseWhileGenerationProvisional(c, provisional);
    // Reached only when no ids were given, since an unknown id has failed above. Having nothing
    // left to move counts as success.
    if (rows.empty())
        return 1;
    // The separator keeps the pairs apart: key 1 with number 23 gives "1|23", key 12 with number 3
    // gives "12|3". Without it both would read "123".
    const auto rowKey = [](const QVariant& key, const QVariant& number) { return key.toString() + QLatin1Char('|') + number.toString(); };
    QHash<QString, qint64> byDetail;
    for (const auto& [id, r] : rows)
        byDetail.insert(rowKey(r.key, r.number), id);

    // the session's invoices of those rows: (staging invoice, invoice, row, open, in the generation)
    struct Invoice {
        qint64 id;
        QVariant invoice;
        qint64 row, open, taken;
    };
    std::vector<Invoice> invoices;
    for (const QVariantList& f : stagedInvoices.rows()) {
        // The invoices were read for the whole session; those of rows that are not being moved are
        // dropped here.
        const auto row = byDetail.constFind(rowKey(f.at(2), f.at(3)));
        if (row != byDetail.constEnd())
            invoices.push_back({f.at(0).toLongLong(), f.at(1), *row, f.at(4).toLongLong(), f.at(5).toLongLong()});
    }
    // an invoice another session holds keeps the invoices of its row as they are
    std::set<qint64> kept;
    // Locks matter only on the way in, and only for invoices with something left to take. Moving
    // out just sets the session's own rows back to zero.
    if (in) {
        QStringList keys;
        for (const Invoice& i : invoices)
            if (i.taken < i.open)
                keys << LockKey({i.invoice});
        const LockChecks locks(sql, S("CIFATTURE"), keys);
        for (const Invoice& i : invoices) {
            if (i.taken >= i.open)
                continue;
            // One invoice held elsewhere must not stop the whole move, so the refusal is caught
            // and only its row is marked. That row is still selected, with an amount built on the
            // invoices it already had in.
            try {
                locks.refuseHeldByOthers(LockKey({i.invoice}), session);
            } catch (const Refusal&) {
                kept.insert(i.row);
            }
        }
    }
    // Say a row has 4000 free, an invoice of 6000 left out and one of 1000 already in. Moving in
    // changes only the first, and the sum is 7000. If another session holds the first, both stay
    // and the sum is 1000. Moving out sets both to 0 and adds up their open amounts, 7000 again.
    std::map<qint64, qint64> invoiced; // by row: in the generation ("S") or left out ("N")
    QVariantList changed;
    for (Invoice& i : invoices) {
        if (!kept.count(i.row) && i.taken != (in ? i.open : 0)) {
            i.taken = in ? i.open : 0;
            changed << i.id;
        }
        invoiced[i.row] += in ? i.taken : (i.taken == 0 ? i.open : 0);
    }
    RowUpdates moved(sql, TableOf(s.staging), S("ID"));
    // With the figures above the row gets 4000 + 7000 = 11000, or 5000 when its invoices were
    // kept. A row without invoices counts 0 for them. Invoices may exceed what is available: free
    // 0 plus 12000 against 10000 fails here. The invoice updates come after this loop, so none is
    // issued unless every row has passed.
    for (const auto& [id, r] : rows) {
        const Amount amount = Amount::fromCents(r.free + invoiced[id]);
        if (!s.raisesAvailability && amount.cents() > r.available)
            return c.fail(S("Attenzione! L'importo specificato è maggiore della disponibilità (%1).")
                              .arg(details::Available(Amount::fromCents(r.available))));
        moved.add({{S("ID"), id}, {S("FLSELEZIONE"), flag}, {s.amount, qint64(amount.cents())}});
    }
    constexpr qsizetype Batch = 100; // few enough for the planner to find each row by its key
    // For 250 changed invoices the parts hold 100, 100 and 50, as mid stops at the end of the
    // list. The one statement fits them all because each invoice goes to its own full IMPGEST or
    // to 0.
    for (qsizetype from = 0; from < changed.size(); from += Batch) {
        const QVariantList part = changed.mid(from, Batch);
        sql.later(S("UPDATE CFGENFATFIN SET IMPFIN = %1 WHERE IDGENFATFIN IN (%2)")
                      .arg(in ? S("IMPGEST") : S("0"), QStringList(part.size(), S("?")).join(S(", "))),
                  part);
    }
    moved.flush();
    return 1;
}

// The act, or the subject, of the session's selected rows.
int CopyAct(CallContext& c)
{
    // Works on the commitment's rows only. Rows of the session that are not selected keep their
    // act.
    const Source& s = FromCommitment();
    const QVariant act = c.value(S("IDATTO"));
    if (act.isNull())
        return c.fail(S("Attenzione: nessun atto da duplicare"));
    RequireAct(c, act);
    RefuseWhileGenerationProvisional(c);
    c.sql().exec(S("UPDATE %1 SET %2 = ? WHERE CODSES = ? AND FLSELEZIONE = 'S'").arg(s.staging, s.act), {act, c.sessionCode()});
    return 1;
}

int CopySubject(CallContext& c)
{
    const Source& s = FromCommitment();
    const QString subject = c.text(S("OGGETTO")).trimmed();
    if (subject.isEmpty())
        return c.fail(S("Attenzione: nessun oggetto da duplicare"));
    RefuseWhileGenerationProvisional(c);
    // The ids are read to the end before the first update, so the query is not being stepped
    // through while its rows change.
    QSqlQuery q = c.sql().query(S("SELECT ID FROM %1 WHERE CODSES = ? AND FLSELEZIONE = 'S'").arg(s.staging), {c.sessionCode()});
    QVariantList ids;
    while (q.next())
        ids << q.value(0);
    // one row at a time, so that the subject's languages are split as every write splits them
    for (const QVariant& id : ids)
        UpdateRow(c.sql(), TableOf(s.staging), {S("ID")}, {{S("ID"), id}, {s.subject, subject}});
    return 1;
}

} // namespace

// The values are given by position, so their order must match the fields of Source: flag, staging
// table, header, key, number, detail table, then the amount, available, no-invoice, act and
// subject columns. Two neighbours swapped would still compile, since they are all text. The object
// is built on first use and the reference stays good afterwards.
const Source& FromLiquidation()
{
    static const Source s{S("S"), S("CFGENERAMAND"), S("CFLIQUIDAZIONI"), S("IDLIQ"), S("NUMDETTLIQ"), S("CFDETTLIQUIDAZIONI"),
                          S("IMPMAND"), S("DISPMAND"), S("DISPMANDNOFAT"), S("IDATTODETTMAND"), S("OGGDETTMAND"), chain::Kind::Liquidation,
                          RemoveProvisional};
    return s;
}

const Source& FromCommitment()
{
    static const Source s{S("N"), S("CFGENERALIQMAND"), S("CFIMPEGNI"), S("IDIMP"), S("NUMDETTIMP"), S("CFDETTIMPEGNI"),
                          S("IMPLIQMAND"), S("DISPLIQMAND"), S("DISPLIQMANDNOFAT"), S("IDATTODETTLIQMAND"), S("OGGDETTLIQMAND"),
                          chain::Kind::Commitment, RemoveProvisional};
    return s;
}

// Same tables and columns as FromCommitment. The one difference is that CheckSelection returns the
// rows by ID alone instead of by creditor name and then ID.
const Source& FromCommitmentInRowOrder()
{
    static const Source s = [] {
        Source inOrder = FromCommitment();
        inOrder.inRowOrder = true;
        return inOrder;
    }();
    return s;
}

// The object is built once, with the function passed on the first call, so every caller must pass
// the same one. The last value sets raisesAvailability: the amount of an assessment row may exceed
// what is available, in Rewrite, MoveRows and CheckSelection alike.
const Source& FromAssessment(void (*removeProvisional)(CallContext& c, qint64 session))
{
    static const Source s{S("A"), S("CFGENERAREV"), S("CFACCERTAMENTI"), S("IDACC"), S("NUMDETTACC"), S("CFDETTACCERTAMENTI"),
                          S("IMPREV"), S("DISPACC"), S("DISPREVNOFAT"), S("IDATTODETTREV"), S("OGGDETTREV"), chain::Kind::Assessment,
                          removeProvisional, true};
    return s;
}

// These three open the unnamed namespace's functions to other files. A caller brings its own
// Source, such as the assessment's, for which nothing is registered below.
int FillStaging(CallContext& c, const Source& s) { return Fill(c, s); }
int DeleteStagingRows(CallContext& c, const Source& s) { return Delete(c, s); }
int RewriteStagingRow(CallContext& c, const Source& s) { return Rewrite(c, s); }

// The letters name the kind of generation and are not the invoice flags: "M" leads to the source
// flagged "S", "L" to the one flagged "N". Case and outer spaces are ignored.
const Source& SourceOf(CallContext& c, const QString& letter)
{
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("M"))
        return FromLiquidation();
    if (l == QLatin1String("L"))
        return FromCommitment();
    c.refuse(S("Tipo di generazione non valido: '%1' (M dalla liquidazione, L dall'impegno).").arg(letter));
}

// Gives an SQL expression, not a value; d is the alias under which the calling query has the
// detail table. For a liquidation detail of 50000 cents with 20000 ordered it yields 30000. Fill
// keeps a detail only when the result is above zero.
QString AvailableSql(const Source& s, const QString& d)
{
    if (s.fromAssessment())
        return S("(%1 - %2)").arg(movementsql::AssessmentDetailAmount(d), movementsql::Collected(d + S(".IDACC"), d + S(".NUMDETTACC")));
    if (s.fromLiquidation())
        return S("(COALESCE(%1.IMPINI, 0) - %2)").arg(d, movementsql::Ordered(d + S(".IDLIQ"), d + S(".NUMDETTLIQ")));
    return S("(%1 - %2)").arg(movementsql::CommitmentDetailAmount(d), movementsql::Liquidated(d + S(".IDIMP"), d + S(".NUMDETTIMP")));
}

// The invoices to unlock are known only from the staging rows, so the locks are released before
// those rows are deleted. Invoice rows go by session and flag: what the session has staged from
// another kind of source stays. A pending generation is not removed here; Fill and Delete do that
// first.
void DeleteStaging(CallContext& c, const Source& s)
{
    SqlRunner& sql = c.sql();
    QSqlQuery q = sql.query(S("SELECT DISTINCT IDFATT FROM CFGENFATFIN WHERE CODSES = ? AND FLDALIQ = ?"), {c.sessionCode(), s.invoiceFlag});
    QStringList invoices;
    while (q.next())
        invoices << LockKey({q.value(0)});
    q.finish();
    ReleaseLocks(sql, S("CIFATTURE"), invoices, c.sessionCode());
    sql.exec(S("DELETE FROM CFGENFATFIN WHERE CODSES = ? AND FLDALIQ = ?"), {c.sessionCode(), s.invoiceFlag});
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(s.staging), {c.sessionCode()});
}

// Returns the selected rows only when every one can be generated, and otherwise refuses at the
// first that cannot. The list returned is therefore never empty.
std::vector<Row> CheckSelection(CallContext& c, const Source& s)
{
    // The first arg call fills %1 to %9, the second %10 and %11. For an assessment, pairs of NULL
    // take the place of the commitment keys and of CODCIG and CODCUP, because the loop below reads
    // columns by position and these must not shift.
    QSqlQuery q = c.sql().query(
        S("SELECT g.ID, g.%1, g.%2, %8, g.IDCREDDEB, g.CODCDC, g.CODCDR, g.NUMCDR, g.CODRESP, g.%3, %4, cr.DENOMINAZIONE, "
          "g.%5, g.%6, (SELECT COALESCE(SUM(f.IMPFIN), 0) FROM CFGENFATFIN f WHERE f.CODSES = g.CODSES AND f.FLDALIQ = ? "
          "AND f.%1 = g.%1 AND f.%2 = g.%2), %9 FROM %7 g LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = g.IDCREDDEB "
          "%10WHERE g.CODSES = ? AND g.FLSELEZIONE = 'S' ORDER BY %11g.ID")
            .arg(s.key, s.number, s.act, MlJoinSql(s.subject, S("g")), s.amount, s.available, s.staging,
                 s.fromAssessment() ? S("NULL, NULL") : S("g.IDIMP, g.NUMDETTIMP"),
                 s.fromAssessment() ? S("NULL, NULL") : S("di.CODCIG, di.CODCUP"))
            .arg(s.fromAssessment() ? QString() : S("LEFT JOIN CFDETTIMPEGNI di ON di.IDIMP = g.IDIMP AND di.NUMDETTIMP = g.NUMDETTIMP "),
                 s.inRowOrder ? QString() : S("cr.DENOMINAZIONE, ")),
        {s.invoiceFlag, c.sessionCode()});
    std::vector<Row> rows;
    while (q.next()) {
        Row r;
        r.id = q.value(0).toLongLong();
        r.key = q.value(1);
        r.number = q.value(2);
        r.idImp = q.value(3);
        r.numDettImp = q.value(4);
        r.creditor = q.value(5);
        r.costCentre = q.value(6);
        r.codCdr = q.value(7);
        r.numCdr = q.value(8);
        r.codResp = q.value(9);
        r.act = q.value(10);
        r.subject = q.value(11).toString();
        r.creditorName = q.value(12).toString();
        r.amount = Amount::fromCents(q.value(13).toLongLong());
        r.available = Amount::fromCents(q.value(14).toLongLong());
        r.invoices = Amount::fromCents(q.value(15).toLongLong());
        r.cig = q.value(16);
        r.cup = q.value(17);
        rows.push_back(r);
    }
    if (rows.empty())
        c.refuse(S("Nessun dettaglio selezionato: non c'è nulla da generare."));
    for (const Row& r : rows) {
        // The messages name the creditor, or the detail's number when the creditor has no name.
        const QString who = r.creditorName.isEmpty() ? S("del dettaglio %1").arg(r.number.toString()) : S("di %1").arg(r.creditorName);
        if (r.amount.cents() <= 0)
            c.refuse(S("L'importo %1 deve essere maggiore di zero.").arg(who));
        if (!s.raisesAvailability && r.amount.cents() > r.available.cents())
            c.refuse(S("Attenzione! L'importo specificato %1 è maggiore della disponibilità (%2).").arg(who, details::Available(r.available)));
        // Rewrite can lower an amount without touching the invoices, so the two are compared here.
        // With 6000 of invoices in, an amount of 5000 is refused, while 8000 passes and leaves
        // 2000 not covered by invoices.
        if (r.invoices.cents() > r.amount.cents())
            c.refuse(S("Le fatture in generazione %1 (%2) superano il suo importo (%3).")
                         .arg(who, FormatCurrency(r.invoices), FormatCurrency(r.amount)));
    }
    return rows;
}

} // namespace corvan::db::generation

namespace corvan::db {

// Ties the names callers use to the functions above. Each pair differs only in the Source it
// passes: the Mand names work from a liquidation, the LiqMand names from a commitment.
void RegisterGenerationStagingFunctions()
{
    using namespace generation;
    const QString kImp = S("PkGestSpeseImp"), kLiq = S("PkGestSpeseLiq"), kViews = S("pkViewForm");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };

    RegisterFunction(kLiq, S("fnCFGeneraMandIns"), {id("IDLIQ"), SessionParam()}, [](CallContext& c) { return Fill(c, FromLiquidation()); });
    RegisterFunction(kImp, S("fnCFGeneraLiqMandIns"), {id("IDIMP"), SessionParam()}, [](CallContext& c) { return Fill(c, FromCommitment()); });
    RegisterFunction(kLiq, S("fnCFGeneraMandDel"), {SessionParam()}, [](CallContext& c) { return Delete(c, FromLiquidation()); })
        .withoutLock(kWorkRows);
    RegisterFunction(kImp, S("fnCFGeneraLiqMandDel"), {SessionParam()}, [](CallContext& c) { return Delete(c, FromCommitment()); })
        .withoutLock(kWorkRows);
    // One parameter list for both rewrite functions, since Rewrite reads its values by these names
    // whatever the source.
    const std::vector<Param> rewrite{id("ID"), In(S("FLSELEZIONE"), ParamType::Flag), id("IDATTO"), In(S("OGGETTO")),
                                     In(S("IMPORTO"), ParamType::Amount), id("CODCDR"), SessionParam()};
    RegisterFunction(kLiq, S("fnCFGeneraMandUpd"), rewrite, [](CallContext& c) { return Rewrite(c, FromLiquidation()); })
        .withoutLock(kWorkRows);
    RegisterFunction(kImp, S("fnCFGeneraLiqMandUpd"), rewrite, [](CallContext& c) { return Rewrite(c, FromCommitment()); })
        .withoutLock(kWorkRows);
    const std::vector<Param> move{In(S("IDS")), In(S("FLSELEZIONE"), ParamType::Flag), SessionParam()};
    RegisterFunction(kLiq, S("fnCFGeneraMandSelUpd"), move, [](CallContext& c) { return MoveRows(c, FromLiquidation()); })
        .withoutLock(kWorkRows);
    RegisterFunction(kImp, S("fnCFGeneraLiqMandSelUpd"), move, [](CallContext& c) { return MoveRows(c, FromCommitment()); })
        .withoutLock(kWorkRows);
    RegisterFunction(kImp, S("fnCFGeneraLiqMandAttoUpd"), {id("IDATTO"), SessionParam()}, CopyAct).withoutLock(kWorkRows);
    RegisterFunction(kImp, S("fnCFGeneraLiqMandOggUpd"), {In(S("OGGETTO")), SessionParam()}, CopySubject).withoutLock(kWorkRows);

    RegisterFunction(kViews, S("fnVwFRMCFGenMand"), {SessionParam(S("CODSES")), Out(S("NOMEVISTA"))}, [](CallContext& c) {
        // The caller does not know the view's name beforehand: it is what createSessionView
        // returns, and it goes back through NOMEVISTA.
        c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWFRMCFGENMAND"), GenerationSessionViewSql(FromLiquidation())));
        return 1;
    });
    RegisterFunction(kViews, S("fnVwFRMCFGenLiqMand"), {SessionParam(S("CODSES")), Out(S("NOMEVISTA"))}, [](CallContext& c) {
        c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWFRMCFGENLIQMAND"), GenerationSessionViewSql(FromCommitment())));
        return 1;
    });

    // KIND: "M" from a liquidation, "L" from a commitment. The slot gets the total of the selected rows.
    RegisterFunction(kLiq, S("fnContrFattAgg"), {In(S("TIPO"), ParamType::Flag), SessionParam(), Out(S("TOTALE"))}, [](CallContext& c) {
        // The total is set only after CheckSelection has accepted the whole selection; a refusal
        // leaves the function before the output is written.
        Amount total;
        for (const Row& r : CheckSelection(c, SourceOf(c, c.text(S("TIPO")))))
            total = total + r.amount;
        c.setOutput(S("TOTALE"), total.toWireText());
        return 1;
    });
}

} // namespace corvan::db
