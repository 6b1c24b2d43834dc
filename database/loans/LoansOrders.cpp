// The payment orders of the instalments falling due: the session's work rows of MUDISPONIBMAND (one
// per quota of the current year with a chapter and no order yet), their choice, the availability of
// their commitments and the generation of one order per chosen quota through the expenditure's
// generation from a commitment (staging, generation in row order, confirmation), all or nothing.

#include "database/loans/LoansDatabase.h"

#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/expenditure/Generation.h"
#include "database/expenditure/generation/OrdersFromCommitment.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <tuple>
#include <vector>

namespace corvan::db::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// This name serves the table, the session's work-table registration and the id sequence that Fill
// reserves from, so the three have to stay the same.
const QString kWork = S("MUDISPONIBMAND");

// The option's text counts up to its first U+2021 character, so "2024‡abc" gives 2024. A missing
// option, text that is not a number or a year up to 1900 falls back to the system date's year.
// Fill and Generate both ask here, so the rows and the date of their orders go by the same year.
int CurrentYear(SqlRunner& sql)
{
    bool ok = false;
    const int y = sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'")).toString().section(QChar(0x2021), 0, 0).trimmed().toInt(&ok);
    return ok && y > 1900 ? y : QDate::currentDate().year();
}

// fnMUDisponibMandIns: the session's rows, made anew: the capital quotas and the interest assignments
// falling due in the current year that have a chapter and no order.
int Fill(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const int year = CurrentYear(sql);
    // Only this session's rows go, and with them their choices, check results and links to orders
    // already generated: a view of an earlier generation finds nothing after a refill.
    sql.exec(S("DELETE FROM MUDISPONIBMAND WHERE CODSES = ?"), {c.sessionCode()});
    c.registerWorkTable(kWork);
    // INSERT ... SELECT matches columns by position, so this list has to follow the order of
    // `head` from POSIZIONE to DESCREDDEB.
    const QString common = S("p.POSIZIONE, p.NUMRATA, p.DTASCADRATA, a.DESTIPOOPERA, a.DESTIPOOPERA__1, a.DESTIPOOPERA__2, a.DESTIPOOPERA__3, "
                             "a.IDENTEMUTUANTE, e.DESENTEMUTUANTE, e.DESENTEMUTUANTE__1, e.DESENTEMUTUANTE__2, e.DESENTEMUTUANTE__3, "
                             "e.IDCREDDEB, cr.DENOMINAZIONE");
    // An instalment without its loan yields no row, while a missing lender or creditor only leaves
    // nulls: such a quota is still listed, and CheckAvailability then marks it "BEN".
    const QString joins = S("JOIN MUANAGRMUTUI a ON a.POSIZIONE = p.POSIZIONE LEFT JOIN MUENTIMUTUANTI e ON e.IDENTEMUTUANTE = a.IDENTEMUTUANTE "
                            "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = e.IDCREDDEB ");
    const QString head = S("INSERT INTO MUDISPONIBMAND (IDDISPONIB, TIPO, ANNO, DTAGENERAZIONE, POSIZIONE, NUMRATA, DTASCADRATA, DESTIPOOPERA, DESTIPOOPERA__1, "
                           "DESTIPOOPERA__2, DESTIPOOPERA__3, IDENTEMUTUANTE, DESENTEMUTUANTE, DESENTEMUTUANTE__1, DESENTEMUTUANTE__2, DESENTEMUTUANTE__3, "
                           "IDCREDDEB, DESCREDDEB, IDCAPITOLO, CAP, ART, IDIMP, NUMIMP, ESERIMP, TOTIMP, IMPMAND, CODCDC, IDDESTUSO, CODGEST, IDMANDMUTUO, "
                           "FLSELEZIONE, CODSES, TMSLOCK) ");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString yearFrom = S("%1-01-01").arg(year), yearTo = S("%1-12-31").arg(year);
    // These conditions mirror the WHERE clauses of the two inserts below. Change one and the other
    // must follow, or the block of ids reserved may be too small for the rows.
    qint64 count = sql.scalar(S("SELECT (SELECT COUNT(*) FROM MUPIANIAMMORT p WHERE p.IDCAPQUOTACAPIT IS NOT NULL AND p.IDMANDQUOTACAPIT IS NULL "
                                "AND p.DTASCADRATA BETWEEN ? AND ?) + (SELECT COUNT(*) FROM MUMANDMUTUI q JOIN MUPIANIAMMORT p ON p.POSIZIONE = q.POSIZIONE "
                                "AND p.NUMRATA = q.NUMRATA WHERE q.IDCAPQUOTAINTER IS NOT NULL AND q.IDMANDQUOTAINTER IS NULL AND p.DTASCADRATA BETWEEN ? AND ?)"),
                              {yearFrom, yearTo, yearFrom, yearTo})
                      .toLongLong();
    // With nothing to insert no ids are taken, and the 0 is never stored because both selects come
    // back empty.
    const qint64 first = count > 0 ? ReserveIds(sql, kWork, count) : 0;
    // the ids follow the rows' order: capital quotas first, then interest, each by loan and instalment
    sql.exec(head + S("SELECT ? + ROW_NUMBER() OVER (ORDER BY p.POSIZIONE, p.NUMRATA) - 1, 'C', ?, ?, ") + common +
                 S(", p.IDCAPQUOTACAPIT, k.CAP, k.ART, p.IDIMPQUOTACAPIT, m.NUMIMP, m.ESER, m.IMPINI, p.IMPQUOTACAPIT, p.CODCDCQUOTACAPIT, "
                   "p.IDDESTUSOQUCAPIT, m.CODGEST, NULL, 'N', ?, ? FROM MUPIANIAMMORT p ") +
                 joins + S("LEFT JOIN CFCAPITOLIPEG k ON k.IDCAPITOLO = p.IDCAPQUOTACAPIT LEFT JOIN CFIMPEGNI m ON m.IDIMP = p.IDIMPQUOTACAPIT "
                           "WHERE p.IDCAPQUOTACAPIT IS NOT NULL AND p.IDMANDQUOTACAPIT IS NULL AND p.DTASCADRATA BETWEEN ? AND ?"),
             {first, year, today, c.sessionCode(), NewLockStamp(), yearFrom, yearTo});
    // The session's rows were deleted at the start, so this counts just the capital quotas written
    // above. With first = 101 and three capital rows, they hold 101 to 103 and the interest rows
    // start at 104.
    const qint64 capital = sql.scalar(S("SELECT COUNT(*) FROM MUDISPONIBMAND WHERE CODSES = ?"), {c.sessionCode()}).toLongLong();
    // IDMANDMUTUO ends the ordering because an instalment may have more than one interest
    // assignment. It is also stored in the row, since Generate finds the assignment by it; capital
    // rows leave it null.
    sql.exec(head + S("SELECT ? + ROW_NUMBER() OVER (ORDER BY p.POSIZIONE, p.NUMRATA, q.IDMANDMUTUO) - 1, 'I', ?, ?, ") + common +
                 S(", q.IDCAPQUOTAINTER, k.CAP, k.ART, q.IDIMPQUOTAINTER, m.NUMIMP, m.ESER, m.IMPINI, q.IMPCAPQUOTAINTER, q.CODCDCQUOTAINTER, "
                   "q.IDDESTUSOQUINTER, m.CODGEST, q.IDMANDMUTUO, 'N', ?, ? FROM MUMANDMUTUI q JOIN MUPIANIAMMORT p ON p.POSIZIONE = q.POSIZIONE "
                   "AND p.NUMRATA = q.NUMRATA ") +
                 joins + S("LEFT JOIN CFCAPITOLIPEG k ON k.IDCAPITOLO = q.IDCAPQUOTAINTER LEFT JOIN CFIMPEGNI m ON m.IDIMP = q.IDIMPQUOTAINTER "
                           "WHERE q.IDCAPQUOTAINTER IS NOT NULL AND q.IDMANDQUOTAINTER IS NULL AND p.DTASCADRATA BETWEEN ? AND ?"),
             {first + capital, year, today, c.sessionCode(), NewLockStamp(), yearFrom, yearTo});
    return 1;
}

// The row id comes from the caller, so it is matched with the session before anything is changed.
// Callers go straight on to their update, relying on refuse not to return.
void RequireOwnRow(CallContext& c)
{
    if (!c.sql().exists(S("SELECT 1 FROM MUDISPONIBMAND WHERE IDDISPONIB = ? AND CODSES = ?"), {c.value(S("IDDISPONIB")), c.sessionCode()}))
        c.refuse(S("La rata %1 non è fra quelle di questa sessione: aggiornare i dati.").arg(c.text(S("IDDISPONIB"))));
}

// One chosen work row in memory. The QVariant fields keep a null apart from a zero, which the
// checks on commitment and creditor need, and go back into later statements as they were read.
struct Quota {
    qint64 id = 0;
    QString type;
    QVariant position, number, due, commitment, creditor, costCentre, codGest, idMandMutuo;
    qint64 cents = 0;
};

// The order matters to both callers: CheckAvailability lets the earliest due date draw on a
// commitment first, and Generate groups neighbours that share a commitment. IDDISPONIB settles
// ties, so repeated calls give the same sequence.
std::vector<Quota> Chosen(SqlRunner& sql, qint64 session, bool coveredOnly)
{
    std::vector<Quota> out;
    QSqlQuery q = sql.query(S("SELECT IDDISPONIB, TIPO, POSIZIONE, NUMRATA, DTASCADRATA, IDIMP, IDCREDDEB, CODCDC, CODGEST, IDMANDMUTUO, IMPMAND "
                              "FROM MUDISPONIBMAND WHERE CODSES = ? AND FLSELEZIONE = 'S'") +
                                (coveredOnly ? S(" AND RISDISPONIB = 'S'") : QString()) + S(" ORDER BY DTASCADRATA, IDIMP, IDDISPONIB"),
                            {session});
    // The values are placed by position: the SELECT list and the fields of Quota must keep the
    // same order. Most fields are QVariant, so two of them swapped would still compile.
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7),
                       q.value(8), q.value(9), q.value(10).toLongLong()});
    return out;
}

// fnMUControlloDisponib: each chosen quota is covered when its commitment, not cancelled, still has
// a detail with its amount to liquidate once the quotas before it on that commitment took theirs.
int CheckAvailability(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::vector<Quota> rows = Chosen(sql, c.sessionCode(), false);
    if (rows.empty())
        return c.fail(S("Bisogna selezionare i movimenti dai quali generare i mandati."));
    // Each commitment is read once and then reduced in memory, so that the quotas of one run
    // compete for the same money instead of each seeing the full amount.
    QHash<qint64, std::vector<qint64>> left; // by commitment, what each detail has
    const generation::Source& source = generation::FromCommitment();
    int without = 0;
    for (const Quota& r : rows) {
        // Stays empty for a covered quota; otherwise it holds the three-letter reason stored in
        // DESRISDISPONIB.
        QString why;
        qint64 before = 0;
        if (r.commitment.isNull()) {
            why = S("IMP");
        } else if (!sql.scalar(S("SELECT DTAANN FROM CFIMPEGNI WHERE IDIMP = ?"), {r.commitment}).isNull()) {
            why = S("ANN");
        } else if (r.creditor.isNull()) {
            why = S("BEN");
        } else {
            const qint64 imp = r.commitment.toLongLong();
            if (!left.contains(imp)) {
                std::vector<qint64> details;
                // The order by detail number decides which detail is tried first below.
                QSqlQuery q = sql.query(S("SELECT %1 FROM CFDETTIMPEGNI d WHERE d.IDIMP = ? ORDER BY d.NUMDETTIMP").arg(generation::AvailableSql(source, S("d"))),
                                        {imp});
                while (q.next())
                    details.push_back(q.value(0).toLongLong());
                left.insert(imp, details);
            }
            // A reference, not a copy: what is taken here must be missing for the next quota on
            // the same commitment.
            std::vector<qint64>& details = left[imp];
            // The largest single detail, not their sum, because a quota has to fit in one detail
            // whole. It is taken before this quota's own deduction and saved as IMPDISPONIB.
            for (qint64 v : details)
                before = std::max(before, v);
            // First detail that fits. With details of 500 and 300, a quota of 400 leaves 100 and
            // 300, a next one of 300 leaves 100 and 0, and a third of 200 gets "DIS" although 100
            // remains, which is the figure shown for it.
            auto it = std::find_if(details.begin(), details.end(), [&](qint64 v) { return v >= r.cents; });
            if (it == details.end())
                why = S("DIS");
            else
                *it -= r.cents;
        }
        // Tested last, whatever was found above: a detail with 0 left would satisfy a quota of 0,
        // and there would be nothing to pay.
        if (r.cents <= 0)
            why = S("IMP");
        if (!why.isEmpty())
            ++without;
        sql.exec(S("UPDATE MUDISPONIBMAND SET RISDISPONIB = ?, DESRISDISPONIB = ?, IMPDISPONIB = ? WHERE IDDISPONIB = ?"),
                 {why.isEmpty() ? S("S") : S("N"), why.isEmpty() ? NullValue() : QVariant(why), r.commitment.isNull() ? NullValue() : QVariant(before), r.id});
    }
    // Rows not chosen lose any earlier result, so one chosen after this check has no 'S' and
    // Generate asks for a new check.
    sql.exec(S("UPDATE MUDISPONIBMAND SET RISDISPONIB = NULL, DESRISDISPONIB = NULL, IMPDISPONIB = NULL WHERE CODSES = ? AND FLSELEZIONE <> 'S'"),
             {c.sessionCode()});
    // Uncovered quotas do not make the call fail; the caller learns of them from this count and
    // from the rows.
    c.setOutput(S("NUMSENZADISP"), QString::number(without));
    return 1;
}

// The user's text, cut to 1000 characters, goes on every order of the run. When it is blank each
// order gets its own, such as "Rata n. 3 posizione A12 - quota capitale".
QString Subject(const QString& given, const Quota& r)
{
    const QString t = given.trimmed();
    if (!t.isEmpty())
        return t.left(1000);
    return S("Rata n. %1 posizione %2 - %3").arg(r.number.toString(), r.position.toString(),
                                                  r.type == QLatin1String("C") ? S("quota capitale") : S("quota interessi"));
}

// fnMUGeneraMand: one liquidation and payment order per chosen covered quota, from the detail of its
// commitment that still has the amount, for the lender's creditor; the orders written back to the
// quotas. The quotas that follow one another on one commitment under one management code go through
// one generation. All or nothing: a chosen quota that is not covered, or one that can no longer be
// ordered, refuses the run.
int Generate(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::vector<Quota> all = Chosen(sql, c.sessionCode(), false);
    if (all.empty())
        return c.fail(S("Bisogna selezionare i movimenti dai quali generare i mandati."));
    // A row never checked has a null result and counts as uncovered, so the check cannot be
    // skipped.
    if (sql.exists(S("SELECT 1 FROM MUDISPONIBMAND WHERE CODSES = ? AND FLSELEZIONE = 'S' AND COALESCE(RISDISPONIB, 'N') <> 'S'"), {c.sessionCode()}))
        return c.fail(S("Ci sono rate senza disponibilità: eseguire il controllo della disponibilità."));
    const QString date = generation::OrderDateIn(CurrentYear(sql));
    const QString stamp = c.text(S("BOLLO")).trimmed();
    const auto who = [](const Quota& r) { return S("Posizione %1 rata %2").arg(r.position.toString(), r.number.toString()); };
    // the quotas held until the end, in one order for every session, so that a second session
    // generating the same quota waits and then finds its order
    std::vector<const Quota*> byKey;
    // Pointers into `all`, which must not change while they are used; `all` itself keeps the due
    // date order that the grouping below needs.
    for (const Quota& r : all)
        byKey.push_back(&r);
    // The key uses the quota's own identity, not IDDISPONIB, which differs from session to
    // session. Two sessions with overlapping choices thus lock in the same sequence, and neither
    // holds a row the other needs while waiting for one of the other's.
    std::sort(byKey.begin(), byKey.end(), [](const Quota* a, const Quota* b) {
        return std::make_tuple(a->type, a->position.toString(), a->number.toLongLong(), a->idMandMutuo.toLongLong())
            < std::make_tuple(b->type, b->position.toString(), b->number.toLongLong(), b->idMandMutuo.toLongLong());
    });
    for (const Quota* r : byKey) {
        // the quota is still free: another session may have ordered it since the rows were made
        const auto quota = r->type == QLatin1String("C")
            ? sql.firstRow(S("SELECT IDMANDQUOTACAPIT FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND NUMRATA = ?") + sql.forUpdate(), {r->position, r->number})
            : sql.firstRow(S("SELECT IDMANDQUOTAINTER FROM MUMANDMUTUI WHERE IDMANDMUTUO = ?") + sql.forUpdate(), {r->idMandMutuo});
        if (!quota)
            c.refuse(S("%1: la quota non esiste più.").arg(who(*r)));
        if (!quota->at(0).isNull())
            c.refuse(S("%1: la quota ha già il suo mandato.").arg(who(*r)));
    }
    // Taken before the maximum is read: otherwise two sessions could read the same one and give
    // their generations the same number.
    SerialiseOn(sql, S("MUDISPONIBMAND/NUMGRUPPOGENER"));
    const qint64 run = sql.scalar(S("SELECT COALESCE(MAX(NUMGRUPPOGENER), 0) + 1 FROM MUDISPONIBMAND")).toLongLong();
    // Only neighbours are joined. Commitments A, A, B, A under one management code make three
    // generations, since A may come back at a later due date.
    for (size_t from = 0; from < all.size();) {
        size_t to = from + 1;
        while (to < all.size() && all[to].commitment == all[from].commitment && all[to].codGest == all[from].codGest)
            ++to;
        std::vector<generation::OrderLine> lines;
        for (size_t i = from; i < to; ++i)
            lines.push_back({who(all[i]), all[i].cents, all[i].creditor, all[i].costCentre, QVariant(), Subject(c.text(S("OGGETTO")), all[i])});
        const std::vector<generation::MadeOrder> made =
            generation::OrdersFromCommitment(c, all[from].commitment, all[from].codGest.toString(), lines, date, stamp);
        for (size_t i = from; i < to; ++i) {
            const Quota& r = all[i];
            // Relies on the generation returning one order per line, in the order of the lines.
            const generation::MadeOrder& o = made[i - from];
            // Filling this column is what marks the quota as ordered: Fill no longer lists it, and
            // the locking loop above refuses it to other sessions.
            if (r.type == QLatin1String("C"))
                sql.exec(S("UPDATE MUPIANIAMMORT SET IDMANDQUOTACAPIT = ?, CODSES = ? WHERE POSIZIONE = ? AND NUMRATA = ?"),
                         {o.id, c.sessionCode(), r.position, r.number});
            else
                sql.exec(S("UPDATE MUMANDMUTUI SET IDMANDQUOTAINTER = ?, CODSES = ? WHERE IDMANDMUTUO = ?"), {o.id, c.sessionCode(), r.idMandMutuo});
            // The order's id and the run number are what GeneratedView searches by. Clearing the
            // choice keeps a repeated call from picking up the same rows.
            sql.exec(S("UPDATE MUDISPONIBMAND SET IDMAND = ?, NUMMAND = ?, ESERMAND = ?, NUMGRUPPOGENER = ?, FLSELEZIONE = 'N' WHERE IDDISPONIB = ?"),
                     {o.id, o.number, o.year, run, r.id});
        }
        from = to;
    }
    c.setOutput(S("IDGENERAZIONE"), QString::number(run));
    // Each chosen quota gets exactly one order, so the number of rows is the number of orders.
    c.setOutput(S("NUMMANDATI"), QString::number(all.size()));
    return 1;
}

// fnVwMUMandGenerati: the orders of one generation of the session.
int GeneratedView(CallContext& c)
{
    const std::optional<qint64> run = c.integer(S("IDGENERAZIONE"));
    if (!run)
        return c.fail(S("Generazione non specificata."));
    // The run number was parsed as an integer, so only digits enter the text. The join goes
    // through the work rows: once the session refills or deletes them, the view has no orders to
    // show, though the orders remain.
    const QString sql =
        S("SELECT o.IDMAND, o.ESER, o.NUMMAND, o.DTAMAND, o.IMPINI, o.IDATTO, o.OGGETTO, o.NUMCDR, c.DESCDR, o.CODRESP, c.DESRESP, o.IDCAPITOLO, "
          "o.CAP, o.ART, c.DESANAGRCAP, w.IDCREDDEB, cr.DENOMINAZIONE AS DESCRED, o.CODGESTMAND AS CODGEST, o.DESGESTMAND AS DESGEST "
          "FROM VWFRMCFMAND o JOIN MUDISPONIBMAND w ON w.IDMAND = o.IDMAND LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = w.IDCREDDEB "
          "LEFT JOIN VWFRMCAPPEGDES c ON c.IDCAPITOLO = o.IDCAPITOLO WHERE w.NUMGRUPPOGENER = %1 AND w.CODSES = :CODSESSIONE")
            .arg(*run);
    c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWMUMANDGENERATI"), sql));
    return 1;
}

} // namespace

// The functions expect a sequence: fill the rows, choose among them, check availability, generate,
// then view the run by the IDGENERAZIONE returned. A change of choice in between calls for the
// check again where a chosen row has no result.
void RegisterOrderFunctions(Module& m)
{
    Columns(m.table(kWork), S("*IDDISPONIB:i TIPO:t1 ANNO:i DTAGENERAZIONE:d POSIZIONE:t20 NUMRATA:i DTASCADRATA:d DESTIPOOPERA:m255 "
                              "IDENTEMUTUANTE:i DESENTEMUTUANTE:m255 IDCAPITOLO:i CAP:i ART:i IDIMP:i NUMIMP:i ESERIMP:i TOTIMP:a IDCREDDEB:i "
                              "DESCREDDEB:t255 IMPMAND:a IMPDISPONIB:a RISDISPONIB:t1 DESRISDISPONIB:t3 FLSELEZIONE:f IDMAND:i NUMMAND:i ESERMAND:i "
                              "NUMGRUPPOGENER:i CODGEST:t10 CODCDC:t9 IDDESTUSO:i IDMANDMUTUO:i"))
        .lockStamp(S("CODSES"))
        .index({S("CODSES")});
    // FindTable needs the table declared, so this has to come after the columns above.
    DeclareTableSequence(*FindTable(kWork), S("IDDISPONIB"));
    const Param ses = SessionParam(), row = In(S("IDDISPONIB"), ParamType::Integer);
    const QString own = S("the session's own work rows");
    RegisterFunction(kPackage, S("fnMUDisponibMandIns"), {ses}, Fill);
    RegisterFunction(kPackage, S("fnMUDisponibMandDesel"), {In(S("FLSELEZIONE"), ParamType::Flag), ses}, [](CallContext& c) {
        // Applies to all the session's rows: "S" chooses every one, any other value clears them.
        // Amounts are not looked at here; a quota of zero chosen this way is marked "IMP" by the
        // check.
        c.sql().exec(S("UPDATE MUDISPONIBMAND SET FLSELEZIONE = ? WHERE CODSES = ?"),
                     {c.text(S("FLSELEZIONE")) == QLatin1String("S") ? S("S") : S("N"), c.sessionCode()});
        return 1;
    });
    RegisterFunction(kPackage, S("fnMUDisponibMandSel"), {row, ses}, [](CallContext& c) {
        RequireOwnRow(c);
        // Unlike the choice of all rows, a single one without an amount is turned down at once.
        if (c.sql().scalar(S("SELECT IMPMAND FROM MUDISPONIBMAND WHERE IDDISPONIB = ?"), {c.value(S("IDDISPONIB"))}).toLongLong() <= 0)
            return c.fail(S("La quota non ha importo da pagare."));
        c.sql().exec(S("UPDATE MUDISPONIBMAND SET FLSELEZIONE = 'S' WHERE IDDISPONIB = ?"), {c.value(S("IDDISPONIB"))});
        return 1;
    });
    RegisterFunction(kPackage, S("fnMUControlloDisponib"), {ses, Out(S("NUMSENZADISP"))}, CheckAvailability);
    RegisterFunction(kPackage, S("fnMUGeneraMand"), {In(S("OGGETTO")), In(S("BOLLO")), ses, Out(S("IDGENERAZIONE")), Out(S("NUMMANDATI"))}, Generate);
    RegisterFunction(kPackage, S("fnVwMUMandGenerati"), {In(S("IDGENERAZIONE"), ParamType::Integer), ses, Out(S("NOMEVISTA"))}, GeneratedView);
    RegisterFunction(kPackage, S("fnMUDisponibMandCodGestUpd"), {row, In(S("CODGEST")), ses}, [](CallContext& c) {
        RequireOwnRow(c);
        // Fill proposes the commitment's code and this replaces it for one row. Quotas with
        // different codes go through separate generations, even when they follow one another on
        // the same commitment.
        c.sql().exec(S("UPDATE MUDISPONIBMAND SET CODGEST = ? WHERE IDDISPONIB = ?"), {c.value(S("CODGEST")), c.value(S("IDDISPONIB"))});
        return 1;
    }).withoutLock(own);
    RegisterFunction(kPackage, S("fnMUDisponibMandDel"), {ses}, [](CallContext& c) {
        // Drops the work rows only; orders already generated and their links on the quotas stay.
        c.sql().exec(S("DELETE FROM MUDISPONIBMAND WHERE CODSES = ?"), {c.sessionCode()});
        return 1;
    }).withoutLock(own);
}

} // namespace corvan::db::loans
