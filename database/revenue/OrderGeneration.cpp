// The generation of collection orders from the detail rows of an assessment, on the lines of the
// generation of payment orders (database/expenditure/Generation.h):
// - staging: one session row per detail that still has something to collect (CFGENERAREV) and one
//   per sale-invoice link not yet in an order (CFGENFATFIN, FLDALIQ "A");
// - provisional generation: real orders marked with the session (CODSESGEN), one for every selected
//   row, one per row or, for a caller that wrote its rows, one per row in the rows' order (as many
//   rows on one detail as it likes), their numbers and date written back into the staging rows, the invoices'
//   links carried on to them; what is available is read again inside the generation's transaction,
//   and a row taken above its detail's availability (the page asked the clerk) raises the detail by
//   the excess with an increase variation that lives and dies with the provisional order;
// - confirmation: the marker cleared, the final numbers given without gaps, stamp duty, code and
//   destination written; cancellation: the orders removed and the invoices' links put back.

#include "database/booking/MovementBooking.h"
#include "database/budget/structure/ActTables.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/LockChecks.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/ValueChecks.h"
#include "database/engine/WorkingYear.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/Generation.h"
#include "database/invoices/InvoicesDatabase.h"
#include "values/Formats.h"

#include <QDate>
#include <QHash>

namespace corvan::db {

namespace {

using namespace generation;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kWorkRows = S("the rows are the session's own work rows: no other session reads or writes them");
const QString kStaging = S("CFGENERAREV");

const Table& TableOf(const QString& name) { return *FindTable(name); }

void RemoveProvisionalOrders(CallContext& c, qint64 session);

const Source& Assessment() { return FromAssessment(RemoveProvisionalOrders); }

const Source& AssessmentInRowOrder()
{
    static const Source s = [] {
        Source inOrder = Assessment();
        inOrder.inRowOrder = true;
        return inOrder;
    }();
    return s;
}

// The invoices' links as they were before the session's generation, then its orders and their
// details gone and its staging rows without numbers.
void RemoveProvisionalOrders(CallContext& c, qint64 session)
{
    SqlRunner& sql = c.sql();
    if (sql.exists(S("SELECT 1 FROM CFREVERSALI WHERE CODSESGEN = ?"), {session})) {
        QSqlQuery q = sql.query(S("SELECT IDFATFIN, IDFATFINGEN FROM CFGENFATFIN WHERE CODSES = ? AND FLDALIQ = 'A' "
                                  "AND IDFATFINGEN IS NOT NULL"),
                                {session});
        std::vector<std::pair<QVariant, QVariant>> carried;
        while (q.next())
            carried.emplace_back(q.value(0), q.value(1));
        for (const auto& [link, carrier] : carried) {
            if (link == carrier) {
                sql.exec(S("UPDATE CFFATFIN SET IDREV = NULL, NUMDETTREV = NULL, TMSLOCK = ? WHERE IDFATFIN = ?"), {NewLockStamp(), link});
            } else {
                sql.exec(S("UPDATE CFFATFIN SET IMPFIN = IMPFIN + COALESCE((SELECT z.IMPFIN FROM CFFATFIN z WHERE z.IDFATFIN = ?), 0), "
                           "TMSLOCK = ? WHERE IDFATFIN = ?"),
                         {carrier, NewLockStamp(), link});
                sql.exec(S("DELETE FROM CFFATFIN WHERE IDFATFIN = ?"), {carrier});
            }
        }
        // links no staging row tells of (the session ended)
        sql.exec(S("UPDATE CFFATFIN SET IDREV = NULL, NUMDETTREV = NULL, TMSLOCK = ? WHERE IDREV IN "
                   "(SELECT IDREV FROM CFREVERSALI WHERE CODSESGEN = ?)"),
                 {NewLockStamp(), session});
        // the increases the orders made on their details, with their entries
        std::vector<QVariantList> increases;
        QVariantList assessments;
        {
            QSqlQuery v = sql.query(S("SELECT IDACC, NUMDETTACC, NUMVARACC FROM CFVARACC WHERE IDREVGEN IN (SELECT IDREV FROM CFREVERSALI WHERE CODSESGEN = ?)"),
                                    {session});
            while (v.next())
                increases.push_back({v.value(0), v.value(1), v.value(2)});
            QSqlQuery a = sql.query(S("SELECT DISTINCT IDACC FROM CFREVERSALI WHERE CODSESGEN = ?"), {session});
            while (a.next())
                assessments << a.value(0);
        }
        for (const QVariantList& key : increases)
            economic::UnbookMovement(c, S("CFVARACC"), key);
        sql.exec(S("DELETE FROM CFVARACC WHERE IDREVGEN IN (SELECT IDREV FROM CFREVERSALI WHERE CODSESGEN = ?)"), {session});
        sql.exec(S("DELETE FROM CFDETTREVERSALI WHERE IDREV IN (SELECT IDREV FROM CFREVERSALI WHERE CODSESGEN = ?)"), {session});
        sql.exec(S("DELETE FROM CFREVERSALI WHERE CODSESGEN = ?"), {session});
        // the invoices' links given back to their details
        for (const QVariant& idAcc : assessments)
            economic::BookMovement(c, S("CFACCERTAMENTI"), {idAcc});
    }
    sql.exec(S("UPDATE CFGENERAREV SET IDREVGEN = NULL, NUMDETTREVGEN = NULL, NUMREV = NULL, DTAREV = NULL "
               "WHERE CODSES = ? AND IDREVGEN IS NOT NULL"),
             {session});
    sql.exec(S("UPDATE CFGENFATFIN SET IDFATFINGEN = NULL WHERE CODSES = ? AND FLDALIQ = 'A' AND IDFATFINGEN IS NOT NULL"), {session});
}

// Orders left provisional by sessions that have ended.
void RemoveAbandonedOrders(CallContext& c)
{
    QSqlQuery q = c.sql().query(S("SELECT DISTINCT r.CODSESGEN FROM CFREVERSALI r LEFT JOIN CFSESSIONI s ON s.CODSESSIONE = r.CODSESGEN "
                                  "WHERE r.CODSESGEN IS NOT NULL AND (s.CODSESSIONE IS NULL OR s.DTAFINE IS NOT NULL)"));
    std::vector<qint64> ended;
    while (q.next())
        ended.push_back(q.value(0).toLongLong());
    for (const qint64 session : ended)
        RemoveProvisionalOrders(c, session);
}

// The assessment as its orders copy it.
struct Head {
    int year = 0;
    QDate date;
    QVariant chapter, act, codCdr, numCdr, codResp, codGest;
    QString subject;
    qint64 destinedLeft = 0;
};

Head ReadHead(CallContext& c, const QVariant& id)
{
    const chain::Link link = chain::Movement(c, chain::Kind::Assessment, id);
    chain::RefuseHeldByOthers(c, link);
    const auto row = c.sql().firstRow(S("SELECT e.ESER, e.DTAACC, e.IDCAPITOLO, e.IDATTO, e.CODCDR, e.NUMCDR, e.CODRESP, e.CODGEST, %1, "
                                        "e.DTAANN, %2 FROM CFACCERTAMENTI e WHERE e.IDACC = ?")
                                          .arg(MlJoinSql(S("OGGETTO"), S("e")), movementsql::DestinedLeft(S("e"))),
                                      {id});
    if (!row->at(9).isNull())
        c.refuse(S("%1: il movimento è annullato, non se ne generano reversali.").arg(link.label));
    Head h;
    h.year = row->at(0).toInt();
    h.date = QDate::fromString(row->at(1).toString(), Qt::ISODate);
    h.chapter = row->at(2);
    h.act = row->at(3);
    h.codCdr = row->at(4);
    h.numCdr = row->at(5);
    h.codResp = row->at(6);
    h.codGest = row->at(7);
    h.subject = row->at(8).toString();
    h.destinedLeft = row->at(10).toLongLong();
    return h;
}

void RequireDate(CallContext& c, const Head& h, const QDate& date)
{
    const QString shown = FormatDate(date);
    if (date.year() < h.year)
        c.refuse(S("La data di generazione %1 precede l'esercizio %2 dell'accertamento.").arg(shown).arg(h.year));
    if (h.date.isValid() && date < h.date)
        c.refuse(S("La data di generazione %1 precede la data %2 dell'accertamento.").arg(shown, FormatDate(h.date)));
    RequireNotAfterWorkingYear(c, date);
    if (!c.sql().exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {date.year()}))
        c.refuse(S("La data di generazione %1 cade nell'esercizio %2, che non ha il piano esecutivo.").arg(shown).arg(date.year()));
}

struct Made {
    QVariant rev, numDettRev;
};

// The increase variation that raises a detail by `excess` for the order `rev`, through the
// variations' own insertion (so under the assessment's lock, with its checks). The type is the
// first increase type of the revenue side; an assessment of an earlier year is raised on residues.
void RaiseDetail(CallContext& c, const Head& head, const QVariant& idAcc, const Row& r, qint64 excess, const QVariant& rev,
                 const QDate& date)
{
    const QString detail = S("il dettaglio %1 dell'accertamento %2").arg(r.number.toString(), idAcc.toString());
    const QVariant type = c.sql().scalar(S("SELECT IDTIPOVAR FROM CFTIPIVAR WHERE FLTIPOVAR = 'A' AND (FLAPP = 'E' OR FLAPP IS NULL) "
                                           "ORDER BY CASE WHEN FLAPP = 'E' THEN 0 ELSE 1 END, IDTIPOVAR LIMIT 1"));
    if (type.isNull())
        c.refuse(S("Nessun tipo di variazione in aumento delle entrate: non si può aumentare %1.").arg(detail));
    const bool residue = head.year < date.year();
    const QString amount = Amount::fromCents(excess).toWireText(), zero = S("0");
    const QVariant centre = r.codCdr.isNull() ? head.codCdr : r.codCdr;
    const QVariant act = r.act.isNull() ? head.act : r.act;
    // a variation needs an object: the row's, else the assessment's, else one that says where it comes from
    QString object = EveryVersionBlank(r.subject) ? head.subject : r.subject;
    if (EveryVersionBlank(object))
        object = S("Aumento automatico in generazione reversali");
    const CallResult v = c.call(S("pkGestEntrateAcc"), S("fnCFVarAccIns"),
        { idAcc.toString(), r.number.toString(), QString::number(date.year()), act.toString(), object,
            centre.toString(), date.toString(S("dd/MM/yyyy")), type.toString(), residue ? zero : amount, zero,
            residue ? amount : zero, zero, QString::number(c.sessionCode()), residue ? S("S") : S("N"),
            S("?") });
    if (v.result < 1)
        c.refuse(S("Non si può aumentare %1 di %2: %3").arg(detail, FormatCurrency(Amount::fromCents(excess)), v.errDiag));
    c.sql().exec(S("UPDATE CFVARACC SET IDREVGEN = ? WHERE IDACC = ? AND NUMDETTACC = ? AND NUMVARACC = ?"),
                 {rev, idAcc, r.number, v.values.last().toLongLong()});
}

// None of the selected details may stand below zero with this generation written. A row the clerk
// took above what its detail had when the rows were made raises the detail by what it now lacks;
// what another session collected since is never made up that way: that is refused. Rows on one
// detail are counted in their order, each raising by what it lacks once the rows before it took
// theirs. made[i]: the order of rows[i].
void CoverAvailability(CallContext& c, const Head& head, const QVariant& idAcc, const std::vector<Row>& rows,
                       const std::vector<Made>& made, const QDate& date)
{
    QSqlQuery q = c.sql().query(S("SELECT d.NUMDETTACC, %1 FROM CFDETTACCERTAMENTI d WHERE d.IDACC = ?").arg(AvailableSql(Assessment(), S("d"))),
                                {idAcc});
    // what each detail has once the generation's orders are written, given back row by row
    QHash<qint64, qint64> left;
    while (q.next())
        left.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    for (const Row& r : rows)
        left[r.number.toLongLong()] += r.amount.cents();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        qint64& before = left[r.number.toLongLong()];
        const qint64 after = before - r.amount.cents();
        before = std::max<qint64>(after, 0);
        if (after >= 0)
            continue;
        const qint64 agreed = r.amount.cents() - r.available.cents();
        if (-after > agreed)
            c.refuse(S("Attenzione! L'importo della reversale di %1 (%2) è maggiore della disponibilità (%3): aggiornare i dati.")
                         .arg(r.creditorName, FormatCurrency(r.amount), details::Available(Amount::fromCents(after) + r.amount)));
        RaiseDetail(c, head, idAcc, r, -after, made[i].rev, date);
    }
}

// The invoices taken in go on to the order details made: a link taken whole goes itself, otherwise
// the part taken is split off into a link of its own. Each invoice must still be free of other
// sessions' locks.
void CarryInvoices(CallContext& c, const QVariant& idAcc, const QHash<qint64, Made>& made)
{
    SqlRunner& sql = c.sql();
    QSqlQuery q = sql.query(S("SELECT g.IDGENFATFIN, g.IDFATT, g.IDFATFIN, g.NUMDETTACC, g.IMPFIN, x.IMPFIN, x.IDREV, f.NUMFAT, f.DTAFAT, "
                              "x.IDCREDDEB FROM CFGENFATFIN g LEFT JOIN CFFATFIN x ON x.IDFATFIN = g.IDFATFIN "
                              "LEFT JOIN CIFATTURE f ON f.IDFATT = g.IDFATT "
                              "WHERE g.CODSES = ? AND g.FLDALIQ = 'A' AND g.IDACC = ? AND g.IMPFIN > 0 ORDER BY g.IDGENFATFIN"),
                            {c.sessionCode(), idAcc});
    std::vector<QVariantList> links;
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < 10; ++i)
            v << q.value(i);
        links.push_back(v);
    }
    if (links.empty())
        return;
    RaiseSequence(sql, S("CFFATFIN"), sql.scalar(S("SELECT COALESCE(MAX(IDFATFIN), 0) FROM CFFATFIN")).toLongLong());
    // the invoices' locks asked in a few statements, each checked in its turn
    QStringList invoiceKeys;
    for (const QVariantList& l : links)
        if (made.contains(l.at(3).toLongLong()))
            invoiceKeys << LockKey({l.at(1)});
    const LockChecks locks(sql, S("CIFATTURE"), invoiceKeys);
    for (const QVariantList& l : links) {
        const auto m = made.constFind(l.at(3).toLongLong());
        if (m == made.constEnd())
            continue;
        const qint64 wanted = l.at(4).toLongLong();
        const QString invoice = S("La fattura n. %1 del %2").arg(l.at(7).toString(), FormatDate(QDate::fromString(l.at(8).toString(), Qt::ISODate)));
        if (l.at(5).isNull() || !l.at(6).isNull() || l.at(5).toLongLong() < wanted)
            c.refuse(S("%1 non ha più %2 da reversare: aggiornare i dati.").arg(invoice, FormatCurrency(Amount::fromCents(wanted))));
        try {
            locks.refuseHeldByOthers(LockKey({l.at(1)}), c.sessionCode());
        } catch (const Refusal& r) {
            c.refuse(S("%1: %2").arg(invoice, r.message()));
        }
        QVariant carrier = l.at(2);
        QVariantHash levels{{S("IDREV"), m->rev}, {S("NUMDETTREV"), m->numDettRev}, {S("CODSES"), c.sessionCode()}};
        if (l.at(5).toLongLong() > wanted) {
            UpdateRow(sql, TableOf(S("CFFATFIN")), {S("IDFATFIN")},
                      {{S("IDFATFIN"), carrier}, {S("IMPFIN"), l.at(5).toLongLong() - wanted}, {S("CODSES"), c.sessionCode()}});
            carrier = NextId(sql, S("CFFATFIN"));
            levels.insert(S("IDFATFIN"), carrier);
            levels.insert(S("IDFATT"), l.at(1));
            levels.insert(S("IDCREDDEB"), l.at(9));
            levels.insert(S("IDACC"), idAcc);
            levels.insert(S("NUMDETTACC"), l.at(3));
            levels.insert(S("IMPFIN"), wanted);
            InsertRow(sql, TableOf(S("CFFATFIN")), levels);
        } else {
            levels.insert(S("IDFATFIN"), carrier);
            UpdateRow(sql, TableOf(S("CFFATFIN")), {S("IDFATFIN")}, levels);
        }
        sql.later(S("UPDATE CFGENFATFIN SET IDFATFINGEN = ? WHERE IDGENFATFIN = ?"), {carrier, l.at(0)});
    }
}

// One order for every selected row (it takes the assessment's act, subject and centre, which the
// confirmation may replace), one per row (each takes its row's) or one per row in the rows' order
// (each takes its row's, the assessment's where the row has none, as the one order of the row
// confirmed with the row's values would).
enum class Orders { One, PerRow, PerRowInOrder };

int Generate(CallContext& c, Orders orders)
{
    const bool distinct = orders != Orders::One, inOrder = orders == Orders::PerRowInOrder;
    SqlRunner& sql = c.sql();
    const QVariant idAcc = c.value(0);
    if (idAcc.isNull())
        return c.fail(S("Accertamento non specificato."));
    const std::optional<QDate> date = c.date(S("DATA"));
    if (!date)
        return c.fail(S("Inserire data di generazione della reversale"));
    const Head head = ReadHead(c, idAcc);
    RequireDate(c, head, *date);
    if (HasProvisionalGeneration(sql, c.sessionCode()))
        return c.fail(S("Esiste già una generazione provvisoria: confermarla o annullarla prima di generare di nuovo."));
    RemoveAbandonedOrders(c);
    const std::vector<Row> rows = CheckSelection(c, inOrder ? AssessmentInRowOrder() : Assessment());
    for (const Row& r : rows)
        if (r.key.toLongLong() != idAcc.toLongLong())
            return c.fail(S("Le righe della generazione non sono dell'accertamento %1: ricaricarle.").arg(idAcc.toString()));
    if (orders == Orders::PerRow && rows.size() < 2)
        return c.fail(S("Per generare reversali distinte selezionare almeno due debitori."));
    // the assessment's details, so that another session drawing on them waits for this one's commit
    if (sql.isPostgres())
        sql.query(S("SELECT 1 FROM CFDETTACCERTAMENTI WHERE IDACC = ?") + sql.forUpdate(), {idAcc});

    const int year = date->year();
    const QString day = date->toString(Qt::ISODate);
    SerialiseNumbering(sql, S("CFREVERSALI"), year);
    qint64 last = sql.scalar(S("SELECT COALESCE(MAX(NUMREV), 0) FROM CFREVERSALI WHERE ESER = ?"), {year}).toLongLong();
    std::vector<std::vector<const Row*>> groups;
    for (const Row& r : rows) {
        if (distinct || groups.empty())
            groups.emplace_back();
        groups.back().push_back(&r);
    }
    std::vector<Made> made(rows.size());
    QHash<qint64, Made> byDetail;
    // the orders' keys taken at once, as one by one they would have come, and the rows written many
    // to a statement
    qint64 nextRev = ReserveIds(sql, S("CFREVERSALI"), qint64(groups.size()));
    RowInserts heads(sql, TableOf(S("CFREVERSALI"))), lines(sql, TableOf(S("CFDETTREVERSALI")));
    for (const std::vector<const Row*>& group : groups) {
        const Row& first = *group.front();
        // the row's own, or the assessment's where a row in order has none
        const auto own = [&](const QVariant& row, const QVariant& assessment) { return inOrder && row.isNull() ? assessment : row; };
        const bool ownCentre = !inOrder || !first.codCdr.isNull();
        Amount total;
        for (const Row* r : group)
            total = total + r->amount;
        const QVariant rev = nextRev++;
        const qint64 number = ++last;
        heads.add({{S("IDREV"), rev},
                   {S("ESER"), year},
                   {S("NUMREV"), number},
                   {S("DTAREV"), day},
                   {S("IDACC"), idAcc},
                   {S("IDCAPITOLO"), head.chapter},
                   {S("IDATTO"), distinct ? own(first.act, head.act) : head.act},
                   {S("OGGETTO"), distinct && !(inOrder && first.subject.isEmpty()) ? first.subject : head.subject},
                   {S("IMPINI"), qint64(total.cents())},
                   {S("CODCDR"), distinct && ownCentre ? first.codCdr : head.codCdr},
                   {S("NUMCDR"), distinct && ownCentre ? first.numCdr : head.numCdr},
                   {S("CODRESP"), distinct && ownCentre ? first.codResp : head.codResp},
                   {S("CODGEST"), head.codGest},
                   {S("CODSES"), c.sessionCode()},
                   {S("CODSESGEN"), c.sessionCode()}});
        int n = 0;
        for (const Row* r : group) {
            ++n;
            lines.add({{S("IDREV"), rev},           {S("NUMDETTREV"), n},           {S("IDACC"), idAcc},
                       {S("NUMDETTACC"), r->number}, {S("DTAMOV"), day},             {S("IDATTO"), r->act},
                       {S("IDCREDDEB"), r->creditor}, {S("OGGETTO"), r->subject},    {S("CODCDC"), r->costCentre},
                       {S("IMPINI"), qint64(r->amount.cents())}, {S("CODCDR"), r->codCdr}, {S("NUMCDR"), r->numCdr},
                       {S("CODRESP"), r->codResp},  {S("CODSES"), c.sessionCode()}});
            made[size_t(r - rows.data())] = Made{rev, n};
            byDetail.insert(r->number.toLongLong(), Made{rev, n});
            sql.later(S("UPDATE CFGENERAREV SET IDREVGEN = ?, NUMDETTREVGEN = ?, NUMREV = ?, DTAREV = ? WHERE ID = ?"), {rev, n, number, day, r->id});
        }
    }
    heads.flush();
    lines.flush();
    CoverAvailability(c, head, idAcc, rows, made, *date);
    CarryInvoices(c, idAcc, byDetail);
    return 1;
}

std::vector<Provisional> ProvisionalOrders(CallContext& c)
{
    QSqlQuery q = c.sql().query(S("SELECT IDREV, ESER, NUMREV, IDACC FROM CFREVERSALI WHERE CODSESGEN = ? ORDER BY ESER, NUMREV, IDREV"),
                                {c.sessionCode()});
    std::vector<Provisional> out;
    while (q.next())
        out.push_back({q.value(0), q.value(1).toInt(), q.value(2).toLongLong()});
    return out;
}

const QStringList kStampDuties{S("N"), S("E"), S("C"), S("I"), S("T")};

// The destination of use and its amount: the destination must be one of the chapter's, the amount not
// negative, and all the orders together never destine more than the assessment has left to destine.
// The separate orders' call carries no amount.
QVariantHash Destination(CallContext& c, const Head& head, const QVariant& idAcc, int orders, bool withAmount)
{
    QVariantHash v;
    const QVariant dest = c.value(S("IDDEST"));
    const std::optional<Amount> amount = !withAmount || c.isNull(S("IMPDEST")) ? std::optional<Amount>() : c.amount(S("IMPDEST"));
    if (!dest.isNull()) {
        if (!c.sql().exists(S("SELECT 1 FROM CFDESTINAZIONI WHERE IDDEST = ?"), {dest}))
            c.refuse(S("La destinazione d'uso %1 non esiste.").arg(dest.toString()));
        v.insert(S("IDDEST"), dest);
    }
    if (amount && amount->cents() != 0) {
        if (amount->cents() < 0)
            c.refuse(S("L'importo destinato non può essere negativo."));
        if (dest.isNull())
            c.refuse(S("Indicare la destinazione d'uso dell'importo destinato."));
        if (amount->cents() * orders > head.destinedLeft)
            c.refuse(S("L'importo destinato (%1) supera quanto resta da destinare dell'accertamento %2 (%3).")
                         .arg(FormatCurrency(Amount::fromCents(amount->cents() * orders)), idAcc.toString(),
                              FormatCurrency(Amount::fromCents(head.destinedLeft))));
        v.insert(S("IMPDEST"), qint64(amount->cents()));
    }
    return v;
}

int Confirm(CallContext& c, bool single)
{
    const QString stamp = c.text(S("BOLLO")).trimmed().toUpper();
    if (!stamp.isEmpty() && !kStampDuties.contains(stamp))
        return c.fail(S("Modalità di bollo non valida: '%1'.").arg(c.text(S("BOLLO"))));
    const std::vector<Provisional> orders = ProvisionalOrders(c);
    if (orders.empty())
        return c.fail(S("Nessuna generazione provvisoria da confermare."));
    const QVariant idAcc = c.sql().scalar(S("SELECT IDACC FROM CFREVERSALI WHERE IDREV = ?"), {orders.front().id});
    const Head head = ReadHead(c, idAcc);
    if (!c.isNull(S("ESER")) && c.integer(S("ESER")) != head.year)
        return c.fail(S("L'esercizio %1 non è quello dell'accertamento %2.").arg(c.text(S("ESER")), idAcc.toString()));
    QVariantHash values;
    if (single) {
        if (orders.size() > 1)
            return c.fail(S("La generazione provvisoria ha più reversali: va confermata come distinta."));
        if (c.value(S("IDACC")).toLongLong() != idAcc.toLongLong())
            return c.fail(S("La generazione provvisoria non è dell'accertamento %1.").arg(c.text(S("IDACC"))));
        if (const QString subject = c.text(S("OGGETTO")).trimmed(); !subject.isEmpty())
            values.insert(S("OGGETTO"), subject);
        if (!c.isNull(S("IDATTO"))) {
            if (!c.sql().exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {c.value(S("IDATTO"))}))
                return c.fail(S("L'atto %1 non esiste.").arg(c.text(S("IDATTO"))));
            values.insert(S("IDATTO"), c.value(S("IDATTO")));
        }
        if (!c.isNull(S("CODCDR"))) {
            const details::Centre centre = details::RequireCentre(c, c.value(S("CODCDR")));
            values.insert(S("CODCDR"), centre.codCdr);
            values.insert(S("NUMCDR"), centre.numCdr);
            values.insert(S("CODRESP"), centre.codResp);
        }
    }
    const QVariantHash dest = Destination(c, head, idAcc, int(orders.size()), single);
    for (auto it = dest.begin(); it != dest.end(); ++it)
        values.insert(it.key(), it.value());
    values.insert(S("BOLLO"), stamp);
    if (const QString code = c.text(S("CODGEST")).trimmed(); !code.isEmpty())
        values.insert(S("CODGEST"), code);
    MakeFinal(c, chain::Kind::CollectionOrder, orders, values);
    DeleteStaging(c, Assessment());
    c.setOutput(S("IDREV"), orders.front().id.toString());
    return 1;
}

QString SessionViewSql()
{
    return S("SELECT g.ID, g.IDACC, g.NUMDETTACC, cr.DENOMINAZIONE AS NOMINATIVO, g.IDCREDDEB, g.CODCDC, g.CODCDR, g.NUMCDR, g.CODRESP, "
             "g.CODRESP AS RESPCDR, %1 AS DESESTESA, g.FLSELEZIONE, g.IDATTODETTREV, %2, g.IMPREV, g.DISPACC, g.DISPREVNOFAT, "
             "g.NUMREV, g.DTAREV, g.IDREVGEN AS IDREV, g.CODSES FROM CFGENERAREV g "
             "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = g.IDCREDDEB "
             "LEFT JOIN CFATTI a ON a.IDATTO = g.IDATTODETTREV LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO "
             "WHERE g.CODSES = :CODSESSIONE")
        .arg(DesEstesaSql(), MlAs(S("OGGDETTREV"), S("g")));
}

} // namespace

const generation::Source& AssessmentInRowOrderSource() { return AssessmentInRowOrder(); }

void DeclareOrderGenerationSchema(Module& m)
{
    // DISPACC: what the detail had to collect when the rows were made (the generation reads it again);
    // DISPREVNOFAT: the part of it not covered by invoices; IDREVGEN: the order generated for the row.
    Columns(m.table(kStaging), S("*ID:i CODSES:i IDACC:i NUMDETTACC:i IDCREDDEB:i CODCDC:t4 CODCDR:i NUMCDR:i CODRESP:t4 FLSELEZIONE:f "
                                 "IDATTODETTREV:i OGGDETTREV:m1000 IMPREV:a DISPACC:a DISPREVNOFAT:a IDREVGEN:i NUMDETTREVGEN:i "
                                 "NUMREV:i DTAREV:d"))
        .index({S("CODSES"), S("IDACC"), S("NUMDETTACC")});
    // The assessments from which collection orders can still be made.
    m.view(S("VWFRMCFACCDISPREV"), S("SELECT v.* FROM VWFRMCFACC v WHERE v.DTAANN IS NULL AND v.IMPRES > 0"));
    // DISPREV: what the invoice link had open when the rows were made
    m.view(S("VWFRMCFGENFATFINACC"),
           S("SELECT ") + generation::InvoiceColumns() +
               S(", g.IDACC, g.NUMDETTACC, g.IMPGEST AS DISPREV FROM CFGENFATFIN g "
                 "JOIN CIFATTURE f ON f.IDFATT = g.IDFATT "
                 "LEFT JOIN CFDETTACCERTAMENTI d ON d.IDACC = g.IDACC AND d.NUMDETTACC = g.NUMDETTACC WHERE g.FLDALIQ = 'A'"));
}

void RegisterOrderGenerationFunctions()
{
    const QString kAcc = S("pkGestEntrateAcc");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    const Param date = In(S("DATA"), ParamType::Date);

    RegisterFunction(kAcc, S("FnCfGeneraRevIns"), {id("IDACC"), SessionParam()}, [](CallContext& c) { return FillStaging(c, Assessment()); });
    RegisterFunction(kAcc, S("fnCfGeneraRevDel"), {SessionParam()}, [](CallContext& c) { return DeleteStagingRows(c, Assessment()); })
        .withoutLock(kWorkRows);
    RegisterFunction(kAcc, S("fnCfGeneraRevUpd"),
                     {id("ID"), In(S("FLSELEZIONE"), ParamType::Flag), id("IDATTO"), In(S("OGGETTO")), In(S("IMPORTO"), ParamType::Amount),
                      id("CODCDR"), SessionParam()},
                     [](CallContext& c) { return RewriteStagingRow(c, Assessment()); })
        .withoutLock(kWorkRows);
    RegisterFunction(S("PkViewForm"), S("FnVwFrmCfGenRev"), {SessionParam(S("CODSES")), Out(S("NOMEVISTA"))}, [](CallContext& c) {
        c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWFRMCFGENREV"), SessionViewSql()));
        return 1;
    });
    RegisterFunction(kAcc, S("FnCfGeneraRevUnica"), {id("IDACC"), date, SessionParam()}, [](CallContext& c) { return Generate(c, Orders::One); });
    RegisterFunction(kAcc, S("FnCfGeneraRevDistinte"), {id("IDACC"), date, SessionParam()}, [](CallContext& c) { return Generate(c, Orders::PerRow); });
    RegisterFunction(kAcc, S("FnCfGeneraRevDistinteInOrdine"), {id("IDACC"), date, SessionParam()},
                     [](CallContext& c) { return Generate(c, Orders::PerRowInOrder); });
    RegisterFunction(kAcc, S("fnAnnRev"), {SessionParam()}, [](CallContext& c) {
        RemoveProvisionalOrders(c, c.sessionCode());
        return 1;
    });
    // UEB: the empty text the forms pass
    RegisterFunction(kAcc, S("fnConfRevUnica"),
                     {id("IDACC"), In(S("ESER"), ParamType::Integer), In(S("OGGETTO")), id("IDATTO"), id("CODCDR"), In(S("BOLLO")),
                      In(S("CODGEST")), In(S("UEB")), id("IDDEST"), In(S("IMPDEST"), ParamType::Amount), SessionParam(), Out(S("IDREV"))},
                     [](CallContext& c) { return Confirm(c, true); });
    RegisterFunction(kAcc, S("fnConfRevDistinte"),
                     {In(S("ESER"), ParamType::Integer), In(S("BOLLO")), In(S("CODGEST")), In(S("UEB")), id("IDDEST"), SessionParam(),
                      Out(S("IDREV"))},
                     [](CallContext& c) { return Confirm(c, false); });
}

} // namespace corvan::db
