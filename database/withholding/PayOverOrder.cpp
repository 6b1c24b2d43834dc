// The payment order that pays over a withholding collected by a collection-order detail: it stands
// on a liquidation of the commitment that the withholding type's expenditure chapter of the year
// carries for the type's creditor, and both are numbered as every confirmed movement of their year.

#include "database/booking/MovementBooking.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/expenditure/Generation.h"
#include "database/withholding/WithholdingDatabase.h"
#include "database/withholding/WithholdingOrders.h"
#include "values/Formats.h"

#include <QDate>
#include <algorithm>
#include <array>

namespace corvan::db {

namespace {

// Decodes the literal as UTF-8, so accented letters in the messages, as in "più", arrive whole.
QString S(const char* s) { return QString::fromUtf8(s); }

using chain::Kind;

// The collection-order detail being paid over, read for update.
struct Source {
    // Kept as QVariant so that a null column stays distinguishable from zero and the keys can be
    // bound back into later statements unchanged.
    QVariant order, detail, year, number, type, creditorOfOrder;
    QString label, subject, typeName;
    Amount amount;
};

// Every check ends in refuse, and the code relies on it not returning: the row is dereferenced
// right after the test for its absence. The order's row is taken before the data is read, so what
// is checked here is what the pay-over then works on.
Source ReadSource(CallContext& c, const QVariant& idRev, const QVariant& numDett)
{
    SqlRunner& sql = c.sql();
    Source s;
    s.order = idRev;
    s.detail = numDett;
    if (s.order.isNull() || s.detail.isNull())
        c.refuse(S("Dettaglio della reversale non specificato."));
    // the order's own row, so that two sessions paying the same detail over queue up
    const chain::Link order = chain::Movement(c, Kind::CollectionOrder, s.order);
    chain::RefuseHeldByOthers(c, order);
    // The columns are read by position below: 0 to 2 come from the order, 3 to 5 from the detail,
    // 6 is the current amount from the view, 7 and 8 are the two subjects. A column added in the
    // middle shifts all the later indexes. The joins are inner, so a detail missing from any of
    // the three sources gives no row.
    const auto row = sql.firstRow(S("SELECT r.ESER, r.NUMREV, r.DTAANN, d.IDMAND, d.IDTIPORIT, d.IDMANDDAREV, v.IMPATTUALE, %1, %2 "
                                    "FROM CFDETTREVERSALI d JOIN CFREVERSALI r ON r.IDREV = d.IDREV "
                                    "JOIN VWFRMCFDETTREV v ON v.IDREV = d.IDREV AND v.NUMDETTREV = d.NUMDETTREV "
                                    "WHERE d.IDREV = ? AND d.NUMDETTREV = ?")
                                      .arg(MlJoinSql(S("OGGETTO"), S("d")), MlJoinSql(S("OGGETTO"), S("r"))),
                                  {s.order, s.detail});
    if (!row)
        c.refuse(S("Il dettaglio %1 della reversale non esiste più: aggiornare i dati.").arg(s.detail.toString()));
    s.year = row->at(0);
    s.number = row->at(1);
    // Built before the remaining checks because their refusals open with it, for instance "Il
    // dettaglio 2 della reversale n. 15/2024".
    s.label = S("Il dettaglio %1 della reversale n. %2/%3").arg(s.detail.toString(), s.number.toString(), s.year.toString());
    if (!row->at(2).isNull())
        c.refuse(S("La reversale n. %1/%2 è annullata: non se ne genera il mandato.").arg(s.number.toString(), s.year.toString()));
    if (row->at(3).isNull())
        c.refuse(S("%1 non viene da un mandato con ritenute: non c'è nulla da versare.").arg(s.label));
    // PayOver writes this link at its end, so a filled one means the detail has already been paid
    // over; this test is what prevents a second payment. The lookup only serves the message, which
    // goes out without a number when the order's header is not found.
    if (!row->at(5).isNull()) {
        const auto made = sql.firstRow(S("SELECT NUMMAND, ESER FROM CFMANDATI WHERE IDMAND = ?"), {row->at(5)});
        c.refuse(made ? S("%1 ha già generato il mandato n. %2/%3.").arg(s.label, made->at(0).toString(), made->at(1).toString())
                      : S("%1 ha già generato un mandato.").arg(s.label));
    }
    s.type = row->at(4);
    if (s.type.isNull())
        c.refuse(S("%1 non ha il tipo di ritenuta: non si sa su quale capitolo versarla.").arg(s.label));
    // The view's amount is taken as whole cents. Zero and negative amounts are both refused, so
    // every source adds something to the total of its group.
    s.amount = Amount::fromCents(row->at(6).toLongLong());
    if (s.amount.cents() <= 0)
        c.refuse(S("%1 non ha importo da versare.").arg(s.label));
    // the detail's own subject, else the order's
    QString own = row->at(7).toString();
    // The separators are stripped only for the test, so a subject made of nothing but separators
    // counts as empty. As remove has altered the local copy, the text is taken from the row again,
    // with its language parts still separated.
    s.subject = own.remove(LangSeparator).trimmed().isEmpty() ? row->at(8).toString() : row->at(7).toString();
    // Only the messages use this name; the key stands in when the type has no code.
    s.typeName = sql.scalar(S("SELECT CODTIPORIT FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?"), {s.type}).toString();
    if (s.typeName.isEmpty())
        s.typeName = s.type.toString();
    return s;
}

// Where the type pays over in the year: its expenditure chapter, creditor and cost centre.
struct PayOverSide {
    QVariant chapter, creditor, costCentre;
    QString chapterName, creditorName;
};

// Resolves the type for one year and returns only when both chapter and creditor are set. The cost
// centre is not checked and may stay null, in which case the details are written without one.
PayOverSide ReadSide(CallContext& c, const Source& s, int year)
{
    SqlRunner& sql = c.sql();
    const auto link = sql.firstRow(S("SELECT IDCAPSPESA, IDCREDDEBS, CODCDCSPESA FROM CFTIPIRITCAPPEG WHERE IDTIPORIT = ? AND ESER = ?"),
                                   {s.type, year});
    if (!link || link->at(0).isNull())
        c.refuse(S("Il tipo di ritenuta %1 non ha il capitolo di spesa per l'esercizio %2: collegarlo nei tipi di ritenuta.")
                     .arg(s.typeName)
                     .arg(year));
    if (link->at(1).isNull())
        c.refuse(S("Il tipo di ritenuta %1 non ha il creditore a cui versare per l'esercizio %2: indicarlo nei tipi di ritenuta.")
                     .arg(s.typeName)
                     .arg(year));
    PayOverSide p{link->at(0), link->at(1), link->at(2), {}, {}};
    const auto chapter = sql.firstRow(S("SELECT CAP, ART, ESER, APP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {p.chapter});
    // The link row is found by year, but the chapter it names has a year and a side of its own. A
    // link for 2025 pointing at a chapter of 2024, or at one whose APP is not "S", is refused
    // here, before any commitment is searched.
    if (!chapter || chapter->at(2).toInt() != year || chapter->at(3).toString() != QLatin1String("S"))
        c.refuse(S("Il capitolo di spesa %1 del tipo di ritenuta %2 non è un capitolo di spesa dell'esercizio %3.")
                     .arg(p.chapter.toString(), s.typeName)
                     .arg(year));
    p.chapterName = S("%1/%2").arg(chapter->at(0).toString(), chapter->at(1).toString());
    p.creditorName = sql.scalar(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {p.creditor}).toString().trimmed();
    if (p.creditorName.isEmpty())
        p.creditorName = p.creditor.toString();
    return p;
}

// The commitment detail the pay-over draws on: of the chapter and the creditor, not annulled, dated
// not after the order, with enough still to liquidate; the oldest first.
struct Commitment {
    QVariant id, detail, act, subject, destination, codGest, codCdr, numCdr, codResp, cig, cup;
};

// Works in three steps: pick a candidate without holding it, take hold of it, then read it again.
// The amount must fit in one commitment detail, as it is never split: with 500.00 to pay, an older
// detail with 300.00 left is passed over for a later one with 800.00.
Commitment ChooseCommitment(CallContext& c, const PayOverSide& p, const QDate& date, Amount amount)
{
    SqlRunner& sql = c.sql();
    // The filter on DISPLIQ is applied before the ordering, so "oldest" means the oldest that can
    // cover the whole amount. A commitment without a date passes the date test.
    const QString candidates = S("SELECT d.IDIMP, d.NUMDETTIMP FROM VWFRMCFDETTIMP d JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP "
                                 "WHERE i.IDCAPITOLO = ? AND i.DTAANN IS NULL AND d.IDCREDDEB = ? AND (i.DTAIMP IS NULL OR i.DTAIMP <= ?) "
                                 "AND d.DISPLIQ >= ? ORDER BY i.ESER, i.NUMIMP, d.NUMDETTIMP LIMIT 1");
    const QVariantList where{p.chapter, p.creditor, date.toString(Qt::ISODate), qint64(amount.cents())};
    const auto found = sql.firstRow(candidates, where);
    if (!found)
        c.refuse(S("Nessun impegno sul capitolo %1 per il creditore %2 ha ancora %3 da liquidare: impegnare la spesa del versamento.")
                     .arg(p.chapterName, p.creditorName, FormatCurrency(amount)));
    // the commitment and its detail held until the end, as a generation drawing on them holds them
    const chain::Link head = chain::Movement(c, Kind::Commitment, found->at(0));
    chain::RefuseHeldByOthers(c, head);
    // The candidate was chosen before anything was held, so another session may have drawn on it
    // meanwhile; the availability is therefore read anew, together with the fields that the
    // liquidation and the order inherit.
    const auto row = sql.firstRow(S("SELECT d.DISPLIQ, i.IDATTO, %1, i.IDDESTUSO, i.CODGEST, i.CODCDR, i.NUMCDR, i.CODRESP, "
                                    "d.CODCIG, d.CODCUP FROM VWFRMCFDETTIMP d JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP "
                                    "WHERE d.IDIMP = ? AND d.NUMDETTIMP = ?")
                                      .arg(MlJoinSql(S("OGGETTO"), S("i"))),
                                  {found->at(0), found->at(1)});
    if (sql.isPostgres())
        sql.query(S("SELECT 1 FROM CFDETTIMPEGNI WHERE IDIMP = ? AND NUMDETTIMP = ?") + sql.forUpdate(), {found->at(0), found->at(1)});
    // A detail that has vanished or no longer covers the amount ends the call; the next candidate
    // is not tried, and the user is asked to repeat the operation.
    if (!row || row->at(0).toLongLong() < amount.cents())
        c.refuse(S("%1: la disponibilità è cambiata nel frattempo, riprovare.").arg(head.label));
    // Filled by position: column 0 is the availability and is dropped, and columns 1 to 9 must
    // follow the order in which the fields of Commitment are declared.
    return {found->at(0), found->at(1), row->at(1), row->at(2), row->at(3), row->at(4), row->at(5), row->at(6), row->at(7), row->at(8),
            row->at(9)};
}

// One payment order paying over the sources, all of one type: its total on one liquidation of the
// type's commitment, each source linked back to it. Subject: the one given, else the only source's,
// else the type's; stamp: the mode given, if any. Returns the order's key.
QVariant PayOver(CallContext& c, const std::vector<Source>& sources, const QDate& date, const QString& givenSubject,
                 const QString& stamp)
{
    SqlRunner& sql = c.sql();
    // The list must not be empty. The first source stands for the whole group when the type is
    // looked up, which is why the sources have to share one type.
    const Source& s = sources.front();
    // The year is that of the payment date, not that of the collection order. A withholding
    // collected in 2024 and paid over on 10 January 2025 uses the type's link for 2025 and takes
    // numbers of 2025.
    const int year = date.year();
    const PayOverSide p = ReadSide(c, s, year);
    Amount total;
    for (const Source& one : sources)
        total = total + one.amount;
    // The commitment is sought for the sum, not source by source: three sources of 100.00 need a
    // single detail with at least 300.00 still to liquidate.
    const Commitment imp = ChooseCommitment(c, p, date, total);
    QString subject = givenSubject.trimmed();
    // A given subject made only of blanks counts as not given. For a group, just the first
    // language part of the type's description is used, so the composed subject is in one language.
    if (subject.isEmpty())
        subject = sources.size() == 1
            ? s.subject
            : S("Versamento ritenute %1")
                  .arg(sql.scalar(S("SELECT %1 FROM CFTIPIRITENUTE t WHERE t.IDTIPORIT = ?").arg(MlJoinSql(S("DESTIPORIT"), S("t"))), {s.type})
                           .toString()
                           .section(LangSeparator, 0, 0)
                           .trimmed());

    const QString day = date.toString(Qt::ISODate);
    const qint64 cents = total.cents();
    // The values that the two headers share; each header then adds its own to a copy. The amounts
    // are integer cents, as in the details further down.
    const QVariantHash common{{S("ESER"), year},           {S("IDIMP"), imp.id},          {S("IDATTO"), imp.act},
                              {S("OGGETTO"), subject},     {S("IMPINI"), cents},          {S("CODCDR"), imp.codCdr},
                              {S("NUMCDR"), imp.numCdr},   {S("CODRESP"), imp.codResp},   {S("CODSES"), c.sessionCode()},
                              {S("CODSESGEN"), c.sessionCode()}};
    QVariantHash liqHead = common;
    liqHead.insert(S("DTALIQ"), day);
    // The liquidation has to be inserted first, because its key goes into the order's header and
    // into both details.
    const QVariant liq = withholding::InsertFinalHeader(c, Kind::Liquidation, year, liqHead);
    QVariantHash order = common;
    order.insert(S("IDLIQ"), liq);
    order.insert(S("IDCAPITOLO"), p.chapter);
    order.insert(S("IDDESTUSO"), imp.destination);
    order.insert(S("CODGEST"), imp.codGest);
    order.insert(S("DTAMAND"), day);
    // The column holds one upper-case letter, so " abc" is stored as "A". With a blank mode the
    // column is left out of the insert altogether.
    if (!stamp.trimmed().isEmpty())
        order.insert(S("BOLLO"), stamp.trimmed().toUpper().left(1));
    const QVariant mand = withholding::InsertFinalHeader(c, Kind::PaymentOrder, year, order);

    // Liquidation and payment order get one detail each with the same amount, creditor and
    // commitment detail, so the two cannot differ. Being the only detail, it is number 1 in both,
    // which the later references rely on.
    const QVariantHash detail{{S("IDIMP"), imp.id},         {S("NUMDETTIMP"), imp.detail}, {S("DTAMOV"), day},
                              {S("IDATTO"), imp.act},       {S("IDCREDDEB"), p.creditor}, {S("OGGETTO"), subject},
                              {S("CODCDC"), p.costCentre},  {S("IMPINI"), cents},          {S("CODCDR"), imp.codCdr},
                              {S("NUMCDR"), imp.numCdr},    {S("CODRESP"), imp.codResp},   {S("CODSES"), c.sessionCode()}};
    QVariantHash liqDetail = detail;
    liqDetail.insert(S("IDLIQ"), liq);
    liqDetail.insert(S("NUMDETTLIQ"), 1);
    InsertRow(sql, *FindTable(S("CFDETTLIQUIDAZIONI")), liqDetail);
    // the creditor's payment method: its default one, else its first
    const auto method = sql.firstRow(S("SELECT NUMPAG, IDTIPOPAG FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? "
                                       "ORDER BY CASE WHEN FLDEFAULT = 'S' THEN 0 ELSE 1 END, NUMPAG LIMIT 1"),
                                     {p.creditor});
    QVariantHash mandDetail = detail;
    mandDetail.insert(S("IDMAND"), mand);
    mandDetail.insert(S("NUMDETTMAND"), 1);
    mandDetail.insert(S("IDLIQ"), liq);
    mandDetail.insert(S("NUMDETTLIQ"), 1);
    // A creditor with no payment method does not stop the order: both columns are then written as
    // null.
    mandDetail.insert(S("NUMPAG"), method ? method->at(0) : QVariant());
    mandDetail.insert(S("IDTIPOPAG"), method ? method->at(1) : QVariant());
    // The two codes come from the commitment's detail and are put on the payment order's detail
    // only, not on the liquidation's.
    mandDetail.insert(S("CODCIG"), imp.cig);
    mandDetail.insert(S("CODCUP"), imp.cup);
    InsertRow(sql, *FindTable(S("CFDETTMANDATI")), mandDetail);
    // Booked only once both the order's header and its detail have been written.
    economic::BookMovement(c, S("CFMANDATI"), {mand});

    // Every source of the group points at the same order and at its detail 1, since the order has
    // just one. From here on ReadSource refuses these details as already paid over.
    for (const Source& one : sources)
        UpdateRow(sql, *FindTable(S("CFDETTREVERSALI")), {S("IDREV"), S("NUMDETTREV")},
                  {{S("IDREV"), one.order}, {S("NUMDETTREV"), one.detail}, {S("IDMANDDAREV"), mand}, {S("NUMDETTMANDDAREV"), 1}});
    return mand;
}

// Pays over a single detail, outside the wizard. The positions 0 and 1 follow the parameter order
// given at registration. Without a date the order is dated today, and the two empty texts leave
// the subject to the source and the stamp mode unset.
int MandDaRev(CallContext& c)
{
    const Source s = ReadSource(c, c.value(0), c.value(1));
    PayOver(c, {s}, c.date(S("DATA")).value_or(QDate::currentDate()), QString(), QString());
    return 1;
}


// The wizard of the orders from withholdings works on the session's candidates: the lock takes every
// candidate of the criteria (refused, naming the user, when another session holds one), the marks
// choose among them, and the generation pays over the marked ones, one order each or one per type.
const QString kCandidates = S("CFGENMANDREVSEL");
// Holds the keys of the orders made by the session's latest generation: Generate empties it before
// filling it, and ReleaseCandidates clears it.
const QString kGenerated = S("CFMANDDAREVGEN");

// Taking, releasing and looking up a lock must all build the key here, with order before detail; a
// key composed in another way would not find the lock.
QString CandidateKey(const QVariant& rev, const QVariant& dett) { return LockKey({rev, dett}); }

// Replaces the session's whole candidate set: the criteria are checked first, then the old locks
// and rows go, then each detail found is locked and listed. Nothing is marked at the end, so a
// choice made earlier is lost.
int LockCandidates(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const qint64 ses = c.sessionCode();
    bool ok = false;
    const int year = c.text(S("ESER")).trimmed().toInt(&ok);
    if (!ok)
        c.refuse(S("Esercizio non specificato."));
    // Condition and values grow together and must keep the same order. With ESER 2024 and only
    // DADATA given, the text is "ESER = ? AND DTAREV >= ?" and the values are 2024 and that date.
    // Both date limits are inclusive.
    QString where = S("ESER = ?");
    QVariantList values{year};
    for (const auto& [name, op] : {std::pair{"DADATA", ">="}, std::pair{"ADATA", "<="}})
        if (const auto day = c.date(S(name))) {
            where += S(" AND DTAREV %1 ?").arg(S(op));
            values << day->toString(Qt::ISODate);
        }
    if (const QString type = c.text(S("IDTIPORIT")).trimmed(); !type.isEmpty()) {
        where += S(" AND IDTIPORIT = ?");
        values << type.toLongLong();
    }
    // what this session held before is given back first: the criteria may have changed
    QSqlQuery old = sql.query(S("SELECT IDREV, NUMDETTREV FROM %1 WHERE CODSES = ?").arg(kCandidates), {ses});
    // The candidate table is the only list here of what the session has locked, so the keys are
    // collected before its rows are deleted.
    QStringList oldKeys;
    while (old.next())
        oldKeys << CandidateKey(old.value(0), old.value(1));
    ReleaseLocks(sql, S("CFDETTREVERSALI"), oldKeys, ses);
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kCandidates), {ses});
    QSqlQuery q = sql.query(S("SELECT IDREV, NUMDETTREV, NUMREV FROM VWFRMCFGENMANDDANREV WHERE %1 ORDER BY IDREV, NUMDETTREV").arg(where), values);
    // The result is read to its end and copied, so that the loop below can delete and insert
    // without a read still in progress.
    std::vector<std::array<QVariant, 3>> rows;
    while (q.next())
        rows.push_back({q.value(0), q.value(1), q.value(2)});
    for (const auto& r : rows) {
        try {
            // One detail held elsewhere ends the call instead of being skipped. The refusal is
            // caught only to put the collection order's number in front, as the lock itself knows
            // just the key.
            TakeLock(sql, S("CFDETTREVERSALI"), CandidateKey(r[0], r[1]), ses);
        } catch (const Refusal& e) {
            c.refuse(S("La reversale n. %1/%2: %3").arg(r[2].toString()).arg(year).arg(e.message()));
        }
        // a row left by a session that no longer counts goes with its lock
        sql.exec(S("DELETE FROM %1 WHERE IDREV = ? AND NUMDETTREV = ?").arg(kCandidates), {r[0], r[1]});
        // Candidates start unmarked, and Generate takes only those set to "S" by MarkAll or
        // MarkOne.
        sql.exec(S("INSERT INTO %1 (IDREV, NUMDETTREV, CODSES, FLSEL) VALUES (?, ?, ?, 'N')").arg(kCandidates), {r[0], r[1], ses});
    }
    return 1;
}

// Undoes what the wizard keeps for the session: locks, candidates and the list of generated
// orders. The orders themselves stay. With no candidates the key list is empty and the call still
// succeeds.
int ReleaseCandidates(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const qint64 ses = c.sessionCode();
    QSqlQuery q = sql.query(S("SELECT IDREV, NUMDETTREV FROM %1 WHERE CODSES = ?").arg(kCandidates), {ses});
    QStringList keys;
    while (q.next())
        keys << CandidateKey(q.value(0), q.value(1));
    ReleaseLocks(sql, S("CFDETTREVERSALI"), keys, ses);
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kCandidates), {ses});
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kGenerated), {ses});
    return 1;
}

// Accepts "S" or "N" after trimming and upper-casing, so " s" passes as "S". An empty text is
// refused rather than read as "N".
QString Flag(CallContext& c, const char* name)
{
    const QString f = c.text(S(name)).trimmed().toUpper();
    if (f != QLatin1String("S") && f != QLatin1String("N"))
        c.refuse(S("Indicatore di selezione non valido: \"%1\".").arg(f));
    return f;
}

int MarkAll(CallContext& c)
{
    // The session filter keeps the marks of other users untouched. The number of rows is not
    // checked, so a session without candidates gets no refusal, unlike in MarkOne.
    c.sql().exec(S("UPDATE %1 SET FLSEL = ? WHERE CODSES = ?").arg(kCandidates), {Flag(c, "FLSEL"), c.sessionCode()});
    return 1;
}

int MarkOne(CallContext& c)
{
    const QString flag = Flag(c, "FLSEL");
    const int n = c.sql().exec(S("UPDATE %1 SET FLSEL = ? WHERE IDREV = ? AND NUMDETTREV = ? AND CODSES = ?").arg(kCandidates),
                               {flag, c.value(0), c.value(1), c.sessionCode()});
    // Zero rows means that the detail is not among this session's candidates, for instance after
    // they were locked again with other criteria. It is refused so that the user does not take the
    // mark as set.
    if (n != 1)
        c.refuse(S("Il dettaglio %1 della reversale non è tra quelli bloccati dalla sessione: ripetere la scelta.").arg(c.value(1).toString()));
    return 1;
}

// Reads and checks all the marked details before writing the first order, so a detail that cannot
// be paid over is refused before any payment is built. The orders are then made group by group.
int Generate(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const qint64 ses = c.sessionCode();
    const bool byType = Flag(c, "FLRAGGR") == QLatin1String("S");
    const QString subject = c.text(S("OGGETTO"));
    const QString stamp = c.text(S("BOLLO"));
    QSqlQuery q = sql.query(S("SELECT IDREV, NUMDETTREV FROM %1 WHERE CODSES = ? AND FLSEL = 'S' ORDER BY IDREV, NUMDETTREV").arg(kCandidates), {ses});
    std::vector<std::pair<QVariant, QVariant>> marked;
    while (q.next())
        marked.emplace_back(q.value(0), q.value(1));
    if (marked.empty())
        c.refuse(S("Nessuna reversale scelta da cui generare i mandati."));
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kGenerated), {ses});
    // by type in the order of their first source, else one by one
    std::vector<std::vector<Source>> groups;
    for (const auto& [rev, dett] : marked) {
        // the session's lock may have lapsed and been taken by another
        const auto holder = FindLock(sql, S("CFDETTREVERSALI"), CandidateKey(rev, dett));
        // Both cases count as lost: no lock at all, and a lock that now belongs to another
        // session.
        if (!holder || holder->session != ses)
            c.refuse(S("Il dettaglio %1 della reversale non è più bloccato dalla sessione: ripetere la scelta.").arg(dett.toString()));
        Source s = ReadSource(c, rev, dett);
        // With marked details of types 5, 7 and 5, grouping by type gives two groups, {5, 5} and
        // {7}. Without it the match is ignored and each detail forms its own group, three in all.
        // Either way a group holds a single type, as PayOver requires.
        auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.front().type == s.type; });
        if (byType && same != groups.end())
            same->push_back(std::move(s));
        else
            groups.push_back({std::move(s)});
    }
    // Read once, so that all the orders of a run carry the same date and year even if midnight
    // passes meanwhile.
    const QDate today = QDate::currentDate();
    for (const auto& g : groups) {
        // A subject or stamp mode given by the user applies to every order of the run. Each group
        // looks for its commitment only after the previous group's liquidation has been written.
        const QVariant mand = PayOver(c, g, today, subject, stamp);
        sql.exec(S("INSERT INTO %1 (IDMAND, CODSES) VALUES (?, ?)").arg(kGenerated), {mand, ses});
    }
    return 1;
}

} // namespace

namespace withholding {

// The header goes in provisional and takes its final number at once: the numbering of the
// confirmed movements of the year, one session at a time.
QVariant InsertFinalHeader(CallContext& c, chain::Kind kind, int year, QVariantHash values)
{
    SqlRunner& sql = c.sql();
    const chain::KindInfo& k = chain::Info(kind);
    // The key is fixed before the insert because the row, the finalising step and the caller all
    // need it.
    const QVariant id = c.nextId(k.table);
    // Must come before the highest number is read: otherwise two sessions could read the same
    // maximum and insert the same number.
    generation::SerialiseNumbering(sql, k.table, year);
    // One above the year's highest: 42 after 41, and 1 in a year that has no rows yet.
    const qint64 provisional = sql.scalar(S("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE ESER = ?").arg(k.number, k.table), {year}).toLongLong();
    // These entries overwrite whatever the caller put under the same columns; the hash is passed
    // by value, so the caller's own copy stays as it was.
    values.insert(k.key, id);
    values.insert(k.number, provisional);
    values.insert(S("ESER"), year);
    values.insert(S("CODSESGEN"), c.sessionCode());
    InsertRow(sql, *FindTable(k.table), values);
    // The provisional number is handed over with key and year to identify the row. Only the key is
    // returned, so callers never hold a number that this step may have replaced.
    generation::MakeFinal(c, kind, {{id, year, provisional}}, {});
    return id;
}

} // namespace withholding

void RegisterWithholdingPayOver()
{
    // The order of the parameters is part of the contract: MandDaRev reads the first two by
    // position and the date by name.
    RegisterFunction(QStringLiteral("pkRitenute"), QStringLiteral("fnMandDaRev"),
                     {In(QStringLiteral("IDREV"), ParamType::Integer), In(QStringLiteral("NUMDETTREV"), ParamType::Integer),
                      In(QStringLiteral("DATA"), ParamType::Date), SessionParam()},
                     MandDaRev)
        .withoutLock(QStringLiteral("la maschera non blocca: reversale e impegno sono letti in aggiornamento e rifiutati se un'altra "
                                    "sessione li tiene"));
    const QString pk = QStringLiteral("pkRitenute");
    // The reason recorded for the functions that take no lock themselves: they work on details
    // that LockCandidates has already locked for the session.
    const QString held = QStringLiteral("il blocco dei dettagli scelti, preso con fnGenMandDaNRevRLkDph");
    RegisterFunction(pk, QStringLiteral("fnGenMandDaNRevRLkDph"),
                     {In(QStringLiteral("ESER")), In(QStringLiteral("DADATA"), ParamType::Date), In(QStringLiteral("ADATA"), ParamType::Date),
                      In(QStringLiteral("IDTIPORIT")), SessionParam(), In(QStringLiteral("FLAG"))},
                     LockCandidates);
    RegisterFunction(pk, QStringLiteral("fnGenMandDaNRevRls"), {SessionParam(), In(QStringLiteral("FLAG"))}, ReleaseCandidates);
    RegisterFunction(pk, QStringLiteral("fnMandDaRevSelRitTuttiUpd"), {In(QStringLiteral("FLSEL")), SessionParam()}, MarkAll).withoutLock(held);
    // IDREV and NUMDETTREV must stay first, since MarkOne reads them as values 0 and 1.
    RegisterFunction(pk, QStringLiteral("fnMandDaRevSelRitUpd"),
                     {In(QStringLiteral("IDREV"), ParamType::Integer), In(QStringLiteral("NUMDETTREV"), ParamType::Integer), In(QStringLiteral("FLSEL")),
                      SessionParam()},
                     MarkOne)
        .withoutLock(held);
    // Takes no detail keys: what is paid over is whatever the session has marked, so the lock and
    // mark functions have to be called before it.
    RegisterFunction(pk, QStringLiteral("fnGenMandDaNRev"),
                     {In(QStringLiteral("FLRAGGR")), In(QStringLiteral("OGGETTO")), In(QStringLiteral("BOLLO")), SessionParam()}, Generate)
        .withoutLock(held);
}


} // namespace corvan::db
