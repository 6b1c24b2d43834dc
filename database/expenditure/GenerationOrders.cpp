// The provisional generation of liquidations and payment orders from the session's selected staging
// rows, one for all of them ("unici") or one per row ("distinti"); its cancellation; the checks
// before confirming; and the confirmation (Generation.h).

#include "database/booking/MovementBooking.h"
#include "database/expenditure/Generation.h"

#include "database/budget/structure/MovementSql.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/LockChecks.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/WorkingYear.h"
#include "database/expenditure/DetailWrites.h"
#include "database/invoices/InvoicesDatabase.h"
#include "values/Formats.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace corvan::db::generation {

namespace {

// Decodes the literal as UTF-8, which the messages need for accented letters such as "è"; SQL text
// and column names go through the same helper.
QString S(const char* s) { return QString::fromUtf8(s); }

// Dereferences the lookup at once, so the name must be one the schema knows. Callers pass fixed
// names or those held by a Source or a KindInfo, not text from the user.
const Table& TableOf(const QString& name) { return *FindTable(name); }

// Which movements Generate writes. From a liquidation it is always PaymentOrders; from a
// commitment the TIPO of the call chooses between the other two, since an order there needs a
// liquidation made with it.
enum class Orders { Liquidations, LiquidationsAndPaymentOrders, PaymentOrders };

// The source movement, as the movements generated from it copy it.
struct Head {
    // The commitment kind with empty values is only a starting state: ReadHead replaces the link
    // before anything uses it, and its label then names the source in the messages.
    chain::Link link{chain::Kind::Commitment, QVariant(), QString(), QString()};
    int year = 0;
    QDate date;
    QVariant idImp, chapter, destination, codGest, act, codCdr, numCdr, codResp;
    QString subject;
};

// Reads the source afresh and refuses one that another session holds, that is annulled or that is
// itself provisional. Generate calls it before writing and a single confirmation calls it again,
// so a source annulled or taken by another session in between stops the confirmation too.
Head ReadHead(CallContext& c, const Source& s, const QVariant& id)
{
    Head h;
    h.link = chain::Movement(c, s.kind, id);
    chain::RefuseHeldByOthers(c, h.link);
    // Both queries return the same thirteen columns in the same order, because the code below
    // reads them by position. A commitment has no provisional state here, so it gives a literal
    // NULL in the last place. For a liquidation the chapter, the destination and CODGEST come from
    // its commitment, since the payment order needs them.
    const QString sql = s.fromLiquidation()
        ? S("SELECT l.ESER, l.DTALIQ, l.IDIMP, i.IDCAPITOLO, i.IDDESTUSO, i.CODGEST, l.IDATTO, l.CODCDR, l.NUMCDR, l.CODRESP, %1, l.DTAANN, "
            "l.CODSESGEN FROM CFLIQUIDAZIONI l LEFT JOIN CFIMPEGNI i ON i.IDIMP = l.IDIMP WHERE l.IDLIQ = ?").arg(MlJoinSql(S("OGGETTO"), S("l")))
        : S("SELECT i.ESER, i.DTAIMP, i.IDIMP, i.IDCAPITOLO, i.IDDESTUSO, i.CODGEST, i.IDATTO, i.CODCDR, i.NUMCDR, i.CODRESP, %1, i.DTAANN, "
            "NULL FROM CFIMPEGNI i WHERE i.IDIMP = ?").arg(MlJoinSql(S("OGGETTO"), S("i")));
    const auto row = c.sql().firstRow(sql, {id});
    if (!row->at(11).isNull())
        c.refuse(S("%1: il movimento è annullato, non se ne generano altri.").arg(h.link.label));
    // a liquidation still provisional is not paid before it is confirmed
    if (!row->at(12).isNull())
        c.refuse(S("%1 è provvisoria: confermarla prima di generarne i mandati.").arg(h.link.label));
    h.year = row->at(0).toInt();
    // A null or unreadable date gives an invalid QDate, and RequireDate then skips the comparison
    // with the source's date.
    h.date = QDate::fromString(row->at(1).toString(), Qt::ISODate);
    h.idImp = row->at(2);
    h.chapter = row->at(3);
    h.destination = row->at(4);
    h.codGest = row->at(5);
    h.act = row->at(6);
    h.codCdr = row->at(7);
    h.numCdr = row->at(8);
    h.codResp = row->at(9);
    h.subject = row->at(10).toString();
    return h;
}

// A movement is dated in a year of the plan, not before the year nor the date of its source (a
// commitment of an earlier year is liquidated among the residues).
void RequireDate(CallContext& c, const Head& h, const QDate& date)
{
    // For a source of year 2023 dated 10 November 2023, a generation on 9 November 2023 is refused
    // by the date, one in December 2022 already by the year, and one in February 2024 passes both.
    // The last check then needs at least one row of that year in CFCAPITOLIPEG.
    const QString shown = FormatDate(date);
    if (date.year() < h.year)
        c.refuse(S("La data di generazione %1 precede l'esercizio %2 del movimento (%3).").arg(shown).arg(h.year).arg(h.link.label));
    if (h.date.isValid() && date < h.date)
        c.refuse(S("La data di generazione %1 precede la data %2 del movimento (%3).").arg(shown, FormatDate(h.date), h.link.label));
    RequireNotAfterWorkingYear(c, date);
    if (!c.sql().exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {date.year()}))
        c.refuse(S("La data di generazione %1 cade nell'esercizio %2, che non ha il piano esecutivo.").arg(shown).arg(date.year()));
}

// Provisional numbers: above every movement of the year, confirmed or not.
class ProvisionalNumbers {
public:
    // The numbering is serialised before the maximum is read: the other way round, two sessions
    // could read the same maximum and give the same number. The count then goes on in memory,
    // since the new rows are written in batches and may not be in the table yet. With a maximum of
    // 41 the next are 42 and 43; a year without movements starts at 1.
    ProvisionalNumbers(SqlRunner& sql, const QString& table, const QString& column, int year)
    {
        SerialiseNumbering(sql, table, year);
        m_last = sql.scalar(S("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE ESER = ?").arg(column, table), {year}).toLongLong();
    }
    qint64 next() { return ++m_last; }

private:
    qint64 m_last = 0;
};

// What the generation made for one staging row.
struct Made {
    // Kept by the number of the source detail, so that CarryInvoices can find where the invoices
    // of that detail go. The members of a kind that is not generated stay null.
    QVariant liq, numDettLiq, mand, numDettMand;
};

// The creditor's payment method: its default one, else its first.
class PaymentMethods {
public:
    // Keeps each creditor's method after the first read, so a generation with many rows for one
    // creditor asks once.
    explicit PaymentMethods(SqlRunner& sql) : m_sql(sql) { }
    QVariantList of(const QVariant& creditor)
    {
        const qint64 key = creditor.toLongLong();
        if (!m_known.contains(key)) {
            const auto row = m_sql.firstRow(S("SELECT NUMPAG, IDTIPOPAG FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? "
                                              "ORDER BY CASE WHEN FLDEFAULT = 'S' THEN 0 ELSE 1 END, NUMPAG LIMIT 1"),
                                            {creditor});
            // A creditor without any method is remembered as two nulls, so the caller can take
            // both positions without a check and the query is not repeated.
            m_known.insert(key, row ? *row : QVariantList{QVariant(), QVariant()});
        }
        return m_known.value(key);
    }

private:
    SqlRunner& m_sql;
    QHash<qint64, QVariantList> m_known;
};

// What is still available of each selected row's detail now, with this generation written: none may
// have gone below zero (another session may have drawn on it since the rows were made).
void VerifyAvailable(CallContext& c, const Source& s, const QVariant& sourceId, const std::vector<Row>& rows)
{
    // Must run after the new rows are flushed, because the figure read here is already net of
    // them. If a detail had 100.00 left and the row took 120.00, it reads -20.00; adding the row's
    // 120.00 back gives the 100.00 that the message shows as available. Exactly zero passes.
    QSqlQuery q = c.sql().query(S("SELECT d.%1, %2 FROM %3 d WHERE d.%4 = ?").arg(s.number, AvailableSql(s, S("d")), s.detailTable, s.key),
                                {sourceId});
    QHash<qint64, qint64> left;
    while (q.next())
        left.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    for (const Row& r : rows) {
        const qint64 after = left.value(r.number.toLongLong());
        if (after < 0)
            c.refuse(S("Attenzione! L'importo specificato di %1 (%2) è maggiore della disponibilità (%3): aggiornare i dati.")
                         .arg(r.creditorName, FormatCurrency(r.amount), details::Available(Amount::fromCents(after) + r.amount)));
    }
}

// Carries the invoices taken into the generation on to the movements made: a link whose whole open
// amount is taken goes on itself, otherwise the part taken is split off into a link of its own.
void CarryInvoices(CallContext& c, const Source& s, const QVariant& sourceId, const QHash<qint64, Made>& made)
{
    // Works in three passes over the same links: count those to split, gather the invoices to
    // check for locks, then prepare the changes. What it writes into IDFATFINGEN is what
    // RemoveProvisional later reads to undo it.
    SqlRunner& sql = c.sql();
    // The positions used below: 3 is the source detail's number, 4 the amount taken, 5 the link's
    // open amount now, 6 and 7 its liquidation and payment order, 10 to 13 its creditor and detail
    // keys. The outer join keeps a staging row whose link has gone, so that it is refused further
    // on and not silently dropped.
    QSqlQuery q = sql.query(S("SELECT g.IDGENFATFIN, g.IDFATT, g.IDFATFIN, g.%1, g.IMPFIN, x.IMPFIN, x.IDLIQ, x.IDMAND, f.NUMFAT, f.DTAFAT, "
                              "x.IDCREDDEB, x.IDIMP, x.NUMDETTIMP, x.NUMDETTLIQ FROM CFGENFATFIN g "
                              "LEFT JOIN CFFATFIN x ON x.IDFATFIN = g.IDFATFIN LEFT JOIN CIFATTURE f ON f.IDFATT = g.IDFATT "
                              "WHERE g.CODSES = ? AND g.FLDALIQ = ? AND g.%2 = ? AND g.IMPFIN > 0 ORDER BY g.IDGENFATFIN")
                                .arg(s.number, s.key),
                            {c.sessionCode(), s.invoiceFlag, sourceId});
    std::vector<QVariantList> links;
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < 14; ++i)
            v << q.value(i);
        links.push_back(v);
    }
    if (links.empty())
        return;
    // Brings the sequence up to the highest key in the table before keys are reserved from it, so
    // that the new links do not meet existing ones.
    RaiseSequence(sql, S("CFFATFIN"), sql.scalar(S("SELECT COALESCE(MAX(IDFATFIN), 0) FROM CFFATFIN")).toLongLong());
    // the keys of the links split off, taken at once
    qint64 splits = 0;
    // The condition must stay the same as the one that splits a link in the loop below. If the two
    // differed, the loop would use more keys than were reserved, or leave some unused.
    for (const QVariantList& l : links)
        if (made.contains(l.at(3).toLongLong()) && l.at(5).toLongLong() > l.at(4).toLongLong())
            ++splits;
    qint64 nextLink = splits > 0 ? ReserveIds(sql, S("CFFATFIN"), splits) : 0;
    // Shrunk, moved and newly made links are kept in separate batches because each group writes a
    // different set of columns.
    RowUpdates reduced(sql, TableOf(S("CFFATFIN")), S("IDFATFIN")), carried(sql, TableOf(S("CFFATFIN")), S("IDFATFIN"));
    RowInserts split(sql, TableOf(S("CFFATFIN")));
    RowUpdates staged(sql, TableOf(kInvoiceStaging), S("IDGENFATFIN"));
    // the invoices' locks asked in a few statements, each checked in its turn
    QStringList invoiceKeys;
    for (const QVariantList& l : links)
        if (made.contains(l.at(3).toLongLong()))
            invoiceKeys << LockKey({l.at(1)});
    // Asks for the locks of the invoices concerned together; the loop then checks them one by one,
    // so that a refusal can name its invoice.
    const LockChecks locks(sql, S("CIFATTURE"), invoiceKeys);
    for (size_t i = 0; i < links.size(); ++i) {
        const QVariantList& l = links[i];
        const auto m = made.constFind(l.at(3).toLongLong());
        if (m == made.constEnd())
            continue; // a row left out keeps its invoices
        const qint64 wanted = l.at(4).toLongLong();
        const QString invoice = S("La fattura n. %1 del %2").arg(l.at(8).toString(), FormatDate(QDate::fromString(l.at(9).toString(), Qt::ISODate)));
        // The link must still stand where it stood when it was staged: present, without a payment
        // order and, when starting from a commitment, without a liquidation too. Its open amount
        // may have changed, but must still cover what is taken.
        const bool atLevel = !l.at(5).isNull() && l.at(7).isNull() && (s.fromLiquidation() || l.at(6).isNull());
        if (!atLevel || l.at(5).toLongLong() < wanted)
            c.refuse(S("%1 non ha più %2 da %3: aggiornare i dati.")
                         .arg(invoice, FormatCurrency(Amount::fromCents(wanted)), s.fromLiquidation() ? S("mandare") : S("liquidare")));
        // The refusal is caught only to put the invoice's number and date in front of its message;
        // it is then raised again.
        try {
            locks.refuseHeldByOthers(LockKey({l.at(1)}), c.sessionCode());
        } catch (const Refusal& r) {
            c.refuse(S("%1: %2").arg(invoice, r.message()));
        }
        // The place the link moves to. A generation of liquidations alone writes a null order
        // here, which leaves the link open for a later payment order. From a liquidation, IDLIQ is
        // left out because a link moved whole already has it.
        QVariantHash levels{{S("IDMAND"), m->mand}, {S("NUMDETTMAND"), m->numDettMand}, {S("CODSES"), c.sessionCode()}};
        if (!s.fromLiquidation()) {
            levels.insert(S("IDLIQ"), m->liq);
            levels.insert(S("NUMDETTLIQ"), m->numDettLiq);
        }
        QVariant carrier = l.at(2);
        // With 1,000.00 open and 300.00 taken, the old link keeps its key and drops to 700.00, and
        // a new link of 300.00 goes to the movement. With all 1,000.00 taken nothing is split and
        // the link itself moves.
        if (l.at(5).toLongLong() > wanted) {
            reduced.add({{S("IDFATFIN"), carrier}, {S("IMPFIN"), l.at(5).toLongLong() - wanted}, {S("CODSES"), c.sessionCode()}});
            carrier = nextLink++;
            levels.insert(S("IDFATT"), l.at(1));
            levels.insert(S("IDCREDDEB"), l.at(10));
            levels.insert(S("IDIMP"), l.at(11));
            levels.insert(S("NUMDETTIMP"), l.at(12));
            levels.insert(S("IMPFIN"), wanted);
            // The new link is a fresh row, so the liquidation it belongs to has to be copied from
            // the old one. From a commitment the liquidation just made is already among the
            // values.
            if (s.fromLiquidation()) {
                levels.insert(S("IDLIQ"), l.at(6));
                levels.insert(S("NUMDETTLIQ"), l.at(13));
            }
            levels.insert(S("IDFATFIN"), carrier);
            split.add(levels);
        } else {
            levels.insert(S("IDFATFIN"), carrier);
            carried.add(levels);
        }
        // An IDFATFINGEN equal to IDFATFIN tells that the link moved whole, a different one that
        // it was split. The cancellation rests on this difference.
        staged.add({{S("IDGENFATFIN"), l.at(0)}, {S("IDFATFINGEN"), carrier}});
    }
    reduced.flush();
    split.flush();
    carried.flush();
    staged.flush();
}

// Checks the source and the date, then writes heads and lines in batches, checks what is left and
// moves the invoices last. With distinct set each row gets a movement of its own, otherwise one
// movement takes them all. It returns 1 on success.
int Generate(CallContext& c, const Source& s, Orders orders, bool distinct)
{
    SqlRunner& sql = c.sql();
    const QVariant sourceId = c.value(0);
    if (sourceId.isNull())
        return c.fail(S("Movimento non specificato."));
    const std::optional<QDate> date = c.date(S("DATA"));
    if (!date)
        return c.fail(S("Inserire la data di generazione."));
    const Head head = ReadHead(c, s, sourceId);
    RequireDate(c, head, *date);
    // A session can hold one generation at a time, because the cancellation finds movements by the
    // session's marker alone and could not tell two generations apart.
    if (HasProvisionalGeneration(sql, c.sessionCode()))
        return c.fail(S("Esiste già una generazione provvisoria: confermarla o annullarla prima di generare di nuovo."));
    // Done before the numbers are read: the provisional maximum counts the movements of every
    // session, so leftovers of ended ones would push the new numbers up.
    RemoveAbandonedProvisional(c);
    // Every selected row must belong to the source given in the call: its head is copied into the
    // movements, and only its details are locked and checked for what they have left.
    const std::vector<Row> rows = CheckSelection(c, s);
    for (const Row& r : rows)
        if (r.key.toLongLong() != sourceId.toLongLong())
            return c.fail(S("Le righe della generazione non sono di %1: ricaricarle.").arg(head.link.label));
    // the source's details, so that another session drawing on them waits for this one's commit
    if (sql.isPostgres())
        sql.query(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(s.detailTable, s.key) + sql.forUpdate(), {sourceId});

    const int year = date->year();
    const QString day = date->toString(Qt::ISODate);
    const bool liquidations = orders != Orders::PaymentOrders, paymentOrders = orders != Orders::Liquidations;
    // Both numberings are taken even when one kind is generated, and in this order, which Confirm
    // also follows, so that sessions ask for them in the same sequence.
    ProvisionalNumbers liqNumbers(sql, S("CFLIQUIDAZIONI"), S("NUMLIQ"), year), mandNumbers(sql, S("CFMANDATI"), S("NUMMAND"), year);
    PaymentMethods methods(sql);
    std::vector<std::vector<const Row*>> groups;
    // Three rows give three groups of one when distinct, or a single group of three. The groups
    // point into the vector of rows, which must therefore stay as it is until the loop below has
    // ended.
    for (const Row& r : rows) {
        if (distinct || groups.empty())
            groups.emplace_back();
        groups.back().push_back(&r);
    }
    // the keys of the movements taken at once, as one by one they would have come
    const qint64 movements = qint64(groups.size());
    // One key for each group and wanted kind, used up by the increment in insertHeader. The zero
    // of an unwanted kind is never used, as no header of that kind is written.
    std::map<chain::Kind, qint64> keys;
    for (const auto& [kind, wanted] : {std::pair{chain::Kind::Liquidation, liquidations}, std::pair{chain::Kind::PaymentOrder, paymentOrders}})
        keys[kind] = wanted ? ReserveIds(sql, chain::Info(kind).table, movements) : 0;
    QHash<qint64, Made> made;
    // written many rows to a statement
    RowInserts liqHeads(sql, TableOf(S("CFLIQUIDAZIONI"))), mandHeads(sql, TableOf(S("CFMANDATI"))),
        liqLines(sql, TableOf(S("CFDETTLIQUIDAZIONI"))), mandLines(sql, TableOf(S("CFDETTMANDATI")));
    RowUpdates staged(sql, TableOf(s.staging), S("ID"));
    for (const std::vector<const Row*>& group : groups) {
        // a movement of its own for one row takes the row's act, subject and centre; one for all the
        // source's, which the confirmation may replace
        const Row& first = *group.front();
        // The header's amount is the sum of its lines, in cents: rows of 100.00 and 250.50 give
        // 35050.
        Amount total;
        for (const Row* r : group)
            total = total + r->amount;
        // The values that a liquidation and its payment order share. CODSESGEN is what makes a
        // movement provisional: the cancellation looks for it and MakeFinal clears it. In a
        // distinct generation the group has one row, so the first row stands for the whole
        // movement.
        QVariantHash common{{S("ESER"), year},
                            {S("IDIMP"), head.idImp},
                            {S("IDATTO"), distinct ? first.act : head.act},
                            {S("OGGETTO"), distinct ? first.subject : head.subject},
                            {S("IMPINI"), qint64(total.cents())},
                            {S("CODCDR"), distinct ? first.codCdr : head.codCdr},
                            {S("NUMCDR"), distinct ? first.numCdr : head.numCdr},
                            {S("CODRESP"), distinct ? first.codResp : head.codResp},
                            {S("CODSES"), c.sessionCode()},
                            {S("CODSESGEN"), c.sessionCode()}};
        // Takes the values by copy, since each kind adds its own key, number and date column and
        // must not leave them in the shared set. It hands back the key and the number for the
        // lines and the staging rows.
        const auto insertHeader = [&](chain::Kind kind, ProvisionalNumbers& numbers, const QString& dateColumn, QVariantHash v,
                                      RowInserts& into) {
            const chain::KindInfo& k = chain::Info(kind);
            const std::pair<QVariant, qint64> got{keys[kind]++, numbers.next()};
            v.insert(k.key, got.first);
            v.insert(k.number, got.second);
            v.insert(dateColumn, day);
            into.add(v);
            return got;
        };
        // A kind that is not generated leaves a null key and the number zero. The zero must not
        // reach the staging rows, which is why paymentOrders is tested again where NUMMAND is
        // written.
        std::pair<QVariant, qint64> liqMade, mandMade;
        if (liquidations)
            liqMade = insertHeader(chain::Kind::Liquidation, liqNumbers, S("DTALIQ"), common, liqHeads);
        const QVariant liq = liqMade.first;
        const qint64 liqNumber = liqMade.second;
        if (paymentOrders) {
            QVariantHash v = common;
            // The order pays the liquidation made in this same round or, when the source is a
            // liquidation, the source itself.
            v.insert(S("IDLIQ"), liquidations ? liq : sourceId);
            v.insert(S("IDCAPITOLO"), head.chapter);
            v.insert(S("IDDESTUSO"), head.destination);
            v.insert(S("CODGEST"), head.codGest);
            mandMade = insertHeader(chain::Kind::PaymentOrder, mandNumbers, S("DTAMAND"), v, mandHeads);
        }
        const QVariant mand = mandMade.first;
        const qint64 mandNumber = mandMade.second;
        int n = 0;
        for (const Row* r : group) {
            ++n;
            QVariantHash detail{{S("IDIMP"), r->idImp},     {S("NUMDETTIMP"), r->numDettImp}, {S("DTAMOV"), day},
                                {S("IDATTO"), r->act},      {S("IDCREDDEB"), r->creditor},   {S("OGGETTO"), r->subject},
                                {S("CODCDC"), r->costCentre}, {S("IMPINI"), qint64(r->amount.cents())}, {S("CODCDR"), r->codCdr},
                                {S("NUMCDR"), r->numCdr},   {S("CODRESP"), r->codResp},      {S("CODSES"), c.sessionCode()}};
            Made m;
            if (liquidations) {
                m.liq = liq;
                m.numDettLiq = n;
                QVariantHash v = detail;
                v.insert(S("IDLIQ"), liq);
                v.insert(S("NUMDETTLIQ"), n);
                liqLines.add(v);
            }
            if (paymentOrders) {
                m.mand = mand;
                m.numDettMand = n;
                const QVariantList method = methods.of(r->creditor);
                QVariantHash v = detail;
                v.insert(S("IDMAND"), mand);
                v.insert(S("NUMDETTMAND"), n);
                // Without a new liquidation the row's own key and number are the liquidation
                // detail being paid, so the order's line points straight at the source detail.
                v.insert(S("IDLIQ"), liquidations ? liq : r->key);
                v.insert(S("NUMDETTLIQ"), liquidations ? QVariant(n) : r->number);
                v.insert(S("NUMPAG"), method.at(0));
                v.insert(S("IDTIPOPAG"), method.at(1));
                v.insert(S("CODCIG"), r->cig);
                v.insert(S("CODCUP"), r->cup);
                mandLines.add(v);
            }
            made.insert(r->number.toLongLong(), m);
            // The keys written back are how GeneratedMovements finds this generation again at
            // confirmation; the numbers and the date are provisional until then. The two staging
            // tables name their date differently, and the one for a liquidation gets no
            // liquidation columns.
            if (s.fromLiquidation())
                staged.add({{S("ID"), r->id}, {S("IDMANDGEN"), mand}, {S("NUMDETTMANDGEN"), n}, {S("NUMMAND"), mandNumber}, {S("DTAMAND"), day}});
            else
                staged.add({{S("ID"), r->id}, {S("IDLIQGEN"), liq}, {S("NUMDETTLIQGEN"), n}, {S("NUMLIQ"), liqNumber}, {S("IDMANDGEN"), mand},
                            {S("NUMDETTMANDGEN"), paymentOrders ? QVariant(n) : QVariant()},
                            {S("NUMMAND"), paymentOrders ? QVariant(mandNumber) : QVariant()}, {S("DTALIQMAND"), day}});
        }
    }
    // Writes out what is still waiting, heads before the lines that carry their keys. Without it
    // VerifyAvailable would read figures that leave part of this generation out.
    for (RowInserts* written : {&liqHeads, &mandHeads, &liqLines, &mandLines})
        written->flush();
    staged.flush();
    VerifyAvailable(c, s, sourceId, rows);
    CarryInvoices(c, s, sourceId, made);
    return 1;
}

// The movements of the session's generation from `s`, still provisional: (id, year, number), in
// the order of their provisional numbers. The keys come from the session's rows and the movements are
// read by their keys, a few hundred to a statement: the plan never rests on how few rows the planner
// believes the session's work rows and provisional movements to be, which it last counted before they
// were written.
std::vector<Provisional> GeneratedMovements(CallContext& c, const Source& s, chain::Kind kind)
{
    const chain::KindInfo& k = chain::Info(kind);
    const QString generated = kind == chain::Kind::Liquidation ? S("IDLIQGEN") : S("IDMANDGEN");
    SqlRunner& sql = c.sql();
    QVariantList keys;
    {
        // One movement for several rows is repeated on each of them, hence DISTINCT. The block
        // ends this query before the reads by key begin.
        QSqlQuery q = sql.query(S("SELECT DISTINCT %1 FROM %2 WHERE CODSES = ? AND %1 IS NOT NULL").arg(generated, s.staging), {c.sessionCode()});
        while (q.next())
            keys << q.value(0);
    }
    std::vector<Provisional> out;
    constexpr qsizetype Batch = 500;
    // With 1,200 keys the batches take 500, 500 and 200. The first placeholder is in the text and
    // the other n - 1 are repeated, so a batch must never be empty; the loop's condition sees to
    // that.
    for (qsizetype from = 0; from < keys.size(); from += Batch) {
        const qsizetype n = std::min(Batch, keys.size() - from);
        QVariantList values{c.sessionCode()};
        values << keys.mid(from, n);
        // The session's marker is asked for again, so a movement that is no longer provisional is
        // left out even if a staging row still names it.
        QSqlQuery q = sql.query(S("SELECT %1, ESER, %2 FROM %3 WHERE CODSESGEN = ? AND %1 IN (?%4)")
                                    .arg(k.key, k.number, k.table, S(", ?").repeated(n - 1)),
                                values);
        while (q.next())
            out.push_back({q.value(0), q.value(1).toInt(), q.value(2).toLongLong()});
    }
    // Each batch comes back in no set order, so the whole is sorted here. MakeFinal gives the
    // final numbers in this order, and the key settles any tie.
    std::sort(out.begin(), out.end(), [](const Provisional& a, const Provisional& b) {
        return std::make_tuple(a.year, a.number, a.id.toLongLong()) < std::make_tuple(b.year, b.number, b.id.toLongLong());
    });
    return out;
}

// The values accepted for BOLLO, compared after trimming and upper-casing; Confirm lets a blank
// one pass as well.
const QStringList kStampDuties{S("N"), S("E"), S("C"), S("I"), S("T")};

// single: the generation "unica" of the source given first, with its year, subject, act and centre;
// kind: "L" or "E" from a commitment, empty from a liquidation.
int Confirm(CallContext& c, const Source& s, bool single, const QString& kind)
{
    const QString stamp = c.text(S("BOLLO")).trimmed().toUpper();
    if (!stamp.isEmpty() && !kStampDuties.contains(stamp))
        return c.fail(S("Modalità di bollo non valida: '%1'.").arg(c.text(S("BOLLO"))));
    // A liquidation generates orders only, so its list of liquidations is empty by definition and
    // MakeFinal has nothing to do for it.
    const std::vector<Provisional> liqs = s.fromLiquidation() ? std::vector<Provisional>() : GeneratedMovements(c, s, chain::Kind::Liquidation);
    const std::vector<Provisional> mands = GeneratedMovements(c, s, chain::Kind::PaymentOrder);
    if (liqs.empty() && mands.empty())
        return c.fail(S("Nessuna generazione provvisoria da confermare."));
    if (!s.fromLiquidation()) {
        if (kind != QLatin1String("L") && kind != QLatin1String("E"))
            return c.fail(S("Tipo di generazione non valido: '%1' (L liquidazioni, E liquidazioni e mandati).").arg(kind));
        // The kind named by the caller must match what was generated: "E" needs orders to exist
        // and "L" needs none. Otherwise orders could become final without the caller having asked
        // for them.
        if ((kind == QLatin1String("E")) != !mands.empty())
            return c.fail(mands.empty() ? S("La generazione provvisoria non ha mandati: confermarla come generazione di liquidazioni.")
                                        : S("La generazione provvisoria ha anche i mandati: confermarla come generazione di liquidazioni e mandati."));
    }
    // Stays empty for a distinct generation, so each movement keeps the act, subject and centre
    // that its own row gave it.
    QVariantHash header;
    if (single) {
        if (liqs.size() > 1 || mands.size() > 1)
            return c.fail(S("La generazione provvisoria ha più movimenti: va confermata come distinta."));
        const Head head = ReadHead(c, s, c.value(0));
        // Looks for generated rows of any other source in the session, so that a generation is not
        // confirmed under the wrong movement. The staging of a liquidation is asked about orders
        // alone, because Generate writes no IDLIQGEN there.
        if (c.sql().exists(S("SELECT 1 FROM %1 WHERE CODSES = ? AND %2 <> ? AND (IDMANDGEN IS NOT NULL%3)")
                               .arg(s.staging, s.key, s.fromLiquidation() ? QString() : S(" OR IDLIQGEN IS NOT NULL")),
                           {c.sessionCode(), c.value(0)}))
            return c.fail(S("La generazione provvisoria non è di %1.").arg(head.link.label));
        if (!c.isNull(S("ESER")) && c.integer(S("ESER")) != head.year)
            return c.fail(S("L'esercizio %1 non è quello di %2.").arg(c.text(S("ESER")), head.link.label));
        // From here on only values actually given replace those written by the generation; a blank
        // subject, act or centre leaves what is there.
        if (const QString subject = c.text(S("OGGETTO")).trimmed(); !subject.isEmpty())
            header.insert(S("OGGETTO"), subject);
        if (!c.isNull(S("IDATTO"))) {
            if (!c.sql().exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {c.value(S("IDATTO"))}))
                return c.fail(S("L'atto %1 non esiste.").arg(c.text(S("IDATTO"))));
            header.insert(S("IDATTO"), c.value(S("IDATTO")));
        }
        if (!c.isNull(S("CODCDR"))) {
            // The centre's code, its number and its responsible are replaced together, so that
            // they cannot come to describe different centres.
            const details::Centre centre = details::RequireCentre(c, c.value(S("CODCDR")));
            header.insert(S("CODCDR"), centre.codCdr);
            header.insert(S("NUMCDR"), centre.numCdr);
            header.insert(S("CODRESP"), centre.codResp);
        }
    }
    // Liquidations become final and are booked before the orders that pay them. The orders also
    // get BOLLO and CODGEST, which are written whatever the call gives, so the CODGEST here
    // replaces the one that Generate copied from the commitment.
    MakeFinal(c, chain::Kind::Liquidation, liqs, header);
    QVariantHash order = header;
    order.insert(S("BOLLO"), stamp);
    order.insert(S("CODGEST"), c.text(S("CODGEST")).trimmed());
    MakeFinal(c, chain::Kind::PaymentOrder, mands, order);
    // The caller gets one key even when several movements were confirmed: the first in numbering
    // order, a liquidation when the source is a commitment and an order otherwise.
    const QVariant result = s.fromLiquidation() ? mands.front().id : liqs.front().id;
    // Comes last because the movements to confirm are found through these rows; it also releases
    // the session's locks on their invoices.
    DeleteStaging(c, s);
    c.setOutput(S("IDMOV"), result.toString());
    return 1;
}

// Before confirming payment orders: the commitment's destination of use must still be one of its
// chapter, and every detail of the session's provisional orders from the source must pass the check
// of a payment-order detail (pkGestSpeseMand.fnContrDestMandDaMand). The slot gets the source's id.
int CheckDestination(CallContext& c, const Source& s)
{
    SqlRunner& sql = c.sql();
    const QVariant id = c.value(0);
    if (id.isNull())
        return c.fail(S("Movimento non specificato."));
    // each detail as pkGestSpeseMand.fnContrDestMandDaMand checks it: its order, and the most it may
    // take as the order detail's view works it out, read for every detail at once
    QSqlQuery q = sql.query(S("SELECT d.IDMAND, d.NUMDETTMAND, d.IDLIQ, d.IMPINI, o.NUMMAND, o.ESER, o.IDLIQ, o.DTAANN, "
                              "d.IMPINI + COALESCE(dl.IMPINI, 0) - %3 FROM CFDETTMANDATI d JOIN CFMANDATI o ON o.IDMAND = d.IDMAND "
                              "LEFT JOIN CFDETTLIQUIDAZIONI dl ON dl.IDLIQ = d.IDLIQ AND dl.NUMDETTLIQ = d.NUMDETTLIQ WHERE o.CODSESGEN = ? "
                              "AND o.IDMAND IN (SELECT IDMANDGEN FROM %1 WHERE CODSES = ? AND %2 = ?) ORDER BY o.NUMMAND, d.NUMDETTMAND")
                                .arg(s.staging, s.key, movementsql::Ordered(S("d.IDLIQ"), S("d.NUMDETTLIQ"))),
                            {c.sessionCode(), c.sessionCode(), id});
    std::vector<QVariantList> details;
    while (q.next()) {
        QVariantList d;
        for (int i = 0; i < 9; ++i)
            d << q.value(i);
        details.push_back(d);
    }
    q.finish();
    // With no provisional order from this source the check fails instead of passing on nothing,
    // for instance after a generation of liquidations alone.
    if (details.empty())
        return c.fail(S("Nessun mandato provvisorio da controllare."));
    // Either form holds exactly one placeholder, so the same id binds to both: a liquidation
    // reaches its commitment through the subquery, a commitment is used directly.
    const QString commitment = s.fromLiquidation() ? S("(SELECT IDIMP FROM CFLIQUIDAZIONI WHERE IDLIQ = ?)") : S("?");
    const auto use = sql.firstRow(S("SELECT i.IDDESTUSO, i.IDCAPITOLO FROM CFIMPEGNI i WHERE i.IDIMP = %1").arg(commitment), {id});
    // A commitment without a destination passes, and so does a destination tied to no chapter
    // (IDCAPITOLOS null); one tied to a different chapter is refused.
    if (use && !use->at(0).isNull()
        && !sql.exists(S("SELECT 1 FROM CFDESTUSO WHERE IDDESTUSO = ? AND (IDCAPITOLOS IS NULL OR IDCAPITOLOS = ?)"), {use->at(0), use->at(1)}))
        return c.fail(S("La destinazione d'uso dell'impegno non è più del suo capitolo: correggerla prima di confermare."));
    for (const QVariantList& d : details) {
        const Amount amount = Amount::fromCents(d.at(3).toLongLong());
        // The checks run in order and each is skipped once a reason is found, so the user sees the
        // first one. As the lines come sorted by order number and line, it is also the first
        // failing line that is reported.
        QString refusal = details::OrderDrawRefusal(QVariantList{d.at(6), d.at(7)}, d.at(2));
        if (refusal.isEmpty() && amount.cents() <= 0)
            refusal = S("L'importo deve essere maggiore di zero.");
        // The limit adds the line's own amount back, because what is ordered on the liquidation
        // detail already counts it. With a detail of 500.00, this line at 200.00 and another order
        // at 250.00, the limit is 200 + 500 - 450 = 250.00, and the line passes.
        if (refusal.isEmpty())
            refusal = details::OrderDetailExcess(amount, Amount::fromCents(d.at(8).toLongLong()));
        if (!refusal.isEmpty())
            return c.fail(S("Il mandato provvisorio n. %1/%2: %3").arg(d.at(4).toString(), d.at(5).toString(), refusal));
    }
    // Set only when every line has passed, so a failed check leaves the slot without the id.
    c.setOutput(S("IDCONTROLLATO"), id.toString());
    return 1;
}

} // namespace

// On SQLite the write transaction already serialises.

void MakeFinal(CallContext& c, chain::Kind kind, const std::vector<Provisional>& movements, QVariantHash values)
{
    // Expects the movements in the order in which they are to be numbered, as GeneratedMovements
    // sorts them. An empty list changes nothing.
    const chain::KindInfo& k = chain::Info(kind);
    std::map<int, qint64> last;
    RowUpdates finals(c.sql(), TableOf(k.table), k.key);
    for (const Provisional& p : movements) {
        // The maximum is read once per year, after serialising, and counted on in memory. It
        // leaves out provisional movements, this session's included: if the last confirmed number
        // is 40, provisional 45 and 47 become 41 and 42.
        if (!last.count(p.year)) {
            SerialiseNumbering(c.sql(), k.table, p.year);
            last[p.year] = c.sql().scalar(S("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE ESER = ? AND CODSESGEN IS NULL").arg(k.number, k.table),
                                          {p.year}).toLongLong();
        }
        // The same set of values is used again for each movement: key and number are overwritten
        // every time, while the header values given by the caller go to all of them.
        values.insert(k.key, p.id);
        values.insert(k.number, ++last[p.year]);
        // A null marker is what makes the movement final; from then on no cancellation finds it.
        values.insert(S("CODSESGEN"), QVariant());
        finals.add(values);
    }
    // The final numbers must be in the tables before the booking, which is given only the
    // movement's key.
    finals.flush();
    for (const Provisional& p : movements)
        economic::BookMovement(c, k.table, {p.id});
    // the invoices' links the orders carried were split off the details of the movements they draw
    // on: those details stand for another part of their invoices now
    if (kind != chain::Kind::PaymentOrder && kind != chain::Kind::CollectionOrder)
        return;
    const bool payment = kind == chain::Kind::PaymentOrder;
    const QString drawnOn = payment ? S("CFIMPEGNI") : S("CFACCERTAMENTI"), drawnKey = payment ? S("IDIMP") : S("IDACC");
    // A set, because many orders may draw on one commitment and the batches may each return it: it
    // is booked again once.
    std::set<qint64> drawn;
    for (size_t at = 0; at < movements.size(); at += 500) {
        const size_t n = std::min<size_t>(500, movements.size() - at);
        QVariantList ids;
        for (size_t i = 0; i < n; ++i)
            ids << movements[at + i].id;
        QSqlQuery q = c.sql().query(S("SELECT DISTINCT %1 FROM CFFATFIN WHERE %2 IN (?%3) AND %1 IS NOT NULL")
                                        .arg(drawnKey, k.key, S(", ?").repeated(qsizetype(n) - 1)),
                                    ids);
        while (q.next())
            drawn.insert(q.value(0).toLongLong());
    }
    for (const qint64 id : drawn)
        economic::BookMovement(c, drawnOn, {id});
}

// Takes the session as a parameter because it also cleans up after sessions that have ended. The
// links are put back before the movements are deleted, since some of them are found only through
// movements that still carry the marker. Clearing the staging rows stands outside the condition,
// so it happens even when no provisional movement is left.
void RemoveProvisional(CallContext& c, qint64 session)
{
    SqlRunner& sql = c.sql();
    if (HasProvisionalGeneration(sql, session)) {
        // the invoices' links as they were before the generation
        QSqlQuery q = sql.query(S("SELECT IDFATFIN, IDFATFINGEN, FLDALIQ FROM CFGENFATFIN WHERE CODSES = ? AND IDFATFINGEN IS NOT NULL"),
                                {session});
        std::vector<QVariantList> carried;
        while (q.next())
            carried.push_back({q.value(0), q.value(1), q.value(2)});
        for (const QVariantList& l : carried) {
            // The same key means the link moved whole, so it is only detached. One that came from
            // a liquidation ("S") keeps its IDLIQ, which it had before the generation; otherwise
            // the liquidation was made by the generation and goes as well.
            if (l.at(0) == l.at(1)) {
                sql.exec(S("UPDATE CFFATFIN SET IDMAND = NULL, NUMDETTMAND = NULL%1, TMSLOCK = ? WHERE IDFATFIN = ?")
                             .arg(l.at(2).toString() == QLatin1String("S") ? QString() : S(", IDLIQ = NULL, NUMDETTLIQ = NULL")),
                         {NewLockStamp(), l.at(0)});
            } else {
                // Joins a split link again: the 700.00 left on the old one and the 300.00 split
                // off make 1,000.00. The sum has to come before the deletion, as it reads the row
                // about to go; if that row is already gone, zero is added.
                sql.exec(S("UPDATE CFFATFIN SET IMPFIN = IMPFIN + COALESCE((SELECT z.IMPFIN FROM CFFATFIN z WHERE z.IDFATFIN = ?), 0), "
                           "TMSLOCK = ? WHERE IDFATFIN = ?"),
                         {l.at(1), NewLockStamp(), l.at(0)});
                sql.exec(S("DELETE FROM CFFATFIN WHERE IDFATFIN = ?"), {l.at(1)});
            }
        }
        // links no staging row tells of (the session ended): back to the level before
        sql.exec(S("UPDATE CFFATFIN SET IDMAND = NULL, NUMDETTMAND = NULL, TMSLOCK = ? WHERE IDMAND IN "
                   "(SELECT IDMAND FROM CFMANDATI WHERE CODSESGEN = ?)"),
                 {NewLockStamp(), session});
        // Runs after the detaching of the orders and touches only links to liquidations with this
        // session's marker, so a link to a confirmed liquidation stays where it was.
        sql.exec(S("UPDATE CFFATFIN SET IDLIQ = NULL, NUMDETTLIQ = NULL, TMSLOCK = ? WHERE IDLIQ IN "
                   "(SELECT IDLIQ FROM CFLIQUIDAZIONI WHERE CODSESGEN = ?)"),
                 {NewLockStamp(), session});
        // Lines go before their heads, because the lines are found through the head's marker.
        // Orders go before the liquidations they draw on.
        sql.exec(S("DELETE FROM CFDETTMANDATI WHERE IDMAND IN (SELECT IDMAND FROM CFMANDATI WHERE CODSESGEN = ?)"), {session});
        sql.exec(S("DELETE FROM CFMANDATI WHERE CODSESGEN = ?"), {session});
        sql.exec(S("DELETE FROM CFDETTLIQUIDAZIONI WHERE IDLIQ IN (SELECT IDLIQ FROM CFLIQUIDAZIONI WHERE CODSESGEN = ?)"), {session});
        sql.exec(S("DELETE FROM CFLIQUIDAZIONI WHERE CODSESGEN = ?"), {session});
    }
    // The rows themselves and the user's choices stay, so the session can generate again from the
    // same selection; only the traces of the generation are cleared.
    sql.exec(S("UPDATE CFGENERALIQMAND SET IDLIQGEN = NULL, NUMDETTLIQGEN = NULL, NUMLIQ = NULL, IDMANDGEN = NULL, NUMDETTMANDGEN = NULL, "
               "NUMMAND = NULL, DTALIQMAND = NULL WHERE CODSES = ? AND (IDLIQGEN IS NOT NULL OR IDMANDGEN IS NOT NULL)"),
             {session});
    sql.exec(S("UPDATE CFGENERAMAND SET IDMANDGEN = NULL, NUMDETTMANDGEN = NULL, NUMMAND = NULL, DTAMAND = NULL "
               "WHERE CODSES = ? AND IDMANDGEN IS NOT NULL"),
             {session});
    sql.exec(S("UPDATE CFGENFATFIN SET IDFATFINGEN = NULL WHERE CODSES = ? AND IDFATFINGEN IS NOT NULL"), {session});
}

void RemoveAbandonedProvisional(CallContext& c)
{
    // A session counts as ended when it has an end date or no longer has a row in CFSESSIONI.
    // UNION merges the two tables, so a session with both liquidations and orders is listed once.
    QSqlQuery q = c.sql().query(S("SELECT DISTINCT z.CODSESGEN FROM (SELECT CODSESGEN FROM CFLIQUIDAZIONI WHERE CODSESGEN IS NOT NULL "
                                  "UNION SELECT CODSESGEN FROM CFMANDATI WHERE CODSESGEN IS NOT NULL) z "
                                  "LEFT JOIN CFSESSIONI s ON s.CODSESSIONE = z.CODSESGEN WHERE s.CODSESSIONE IS NULL OR s.DTAFINE IS NOT NULL"));
    // The list is read in full first, because the removal deletes from the very tables that this
    // query reads.
    std::vector<qint64> ended;
    while (q.next())
        ended.push_back(q.value(0).toLongLong());
    for (const qint64 session : ended)
        RemoveProvisional(c, session);
}

} // namespace corvan::db::generation

namespace corvan::db {

// Binds the call names to Generate, Confirm and CheckDestination. The order of the parameters
// matters: these functions read the source's id from position 0, so it has to stay first wherever
// a source is given.
void RegisterGenerationOrderFunctions()
{
    using namespace generation;
    const QString kImp = S("PkGestSpeseImp"), kLiq = S("PkGestSpeseLiq");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    // Runs while the arguments of Generate are being worked out, so an invalid TIPO is refused
    // before the source is even read.
    const auto kindOf = [](CallContext& c) {
        const QString kind = c.text(S("TIPO")).trimmed().toUpper();
        if (kind != QLatin1String("L") && kind != QLatin1String("E"))
            c.refuse(S("Tipo di generazione non valido: '%1' (L liquidazioni, E liquidazioni e mandati).").arg(c.text(S("TIPO"))));
        return kind == QLatin1String("E") ? Orders::LiquidationsAndPaymentOrders : Orders::Liquidations;
    };
    const Param date = In(S("DATA"), ParamType::Date), kind = In(S("TIPO"), ParamType::Flag);

    RegisterFunction(kLiq, S("fnCFGenMandUnici"), {id("IDLIQ"), date, SessionParam()},
                     [](CallContext& c) { return Generate(c, FromLiquidation(), Orders::PaymentOrders, false); });
    RegisterFunction(kLiq, S("fnCFGenMandDistinti"), {id("IDLIQ"), date, SessionParam()},
                     [](CallContext& c) { return Generate(c, FromLiquidation(), Orders::PaymentOrders, true); });
    RegisterFunction(kImp, S("fnCFGenLiqMandUnici"), {id("IDIMP"), date, kind, SessionParam()},
                     [kindOf](CallContext& c) { return Generate(c, FromCommitment(), kindOf(c), false); });
    // the session comes before the kind here, unlike the single generation
    RegisterFunction(kImp, S("fnCFGenLiqMandDistinti"), {id("IDIMP"), date, SessionParam(), kind},
                     [kindOf](CallContext& c) { return Generate(c, FromCommitment(), kindOf(c), true); });
    // the same for a caller that wrote the rows in the order it wants its movements numbered in
    RegisterFunction(kImp, S("fnCFGenLiqMandDistintiInOrdine"), {id("IDIMP"), date, SessionParam(), kind},
                     [kindOf](CallContext& c) { return Generate(c, FromCommitmentInRowOrder(), kindOf(c), true); });
    // TIPO: "M" from a liquidation, "L" from a commitment; every provisional movement of the session goes
    RegisterFunction(kImp, S("fnAnnLiqMand"), {In(S("TIPO"), ParamType::Flag), SessionParam()}, [](CallContext& c) {
        // Called only for its refusal of an unknown letter; the source it returns is not needed,
        // as the removal goes by session and not by source.
        SourceOf(c, c.text(S("TIPO")));
        RemoveProvisional(c, c.sessionCode());
        return 1;
    });

    RegisterFunction(kLiq, S("fnContrDestMandDaLiq"), {id("IDLIQ"), SessionParam(), Out(S("IDCONTROLLATO"))},
                     [](CallContext& c) { return CheckDestination(c, FromLiquidation()); });
    RegisterFunction(kImp, S("fnContrDestMandDaImp"), {id("IDIMP"), SessionParam(), Out(S("IDCONTROLLATO"))},
                     [](CallContext& c) { return CheckDestination(c, FromCommitment()); });

    const Param stamp = In(S("BOLLO")), code = In(S("CODGEST"));
    // Shared by the two single confirmations and placed after the source's id, which Confirm needs
    // in first position. The distinct ones leave these out, as each movement keeps its row's
    // values.
    const std::vector<Param> head{In(S("ESER"), ParamType::Integer), In(S("OGGETTO")), id("IDATTO"), id("CODCDR"), In(S("UEB"))};
    std::vector<Param> liqSingle{id("IDLIQ")};
    liqSingle.insert(liqSingle.end(), head.begin(), head.end());
    liqSingle.insert(liqSingle.end(), {stamp, code, SessionParam(), Out(S("IDMOV"))});
    RegisterFunction(kLiq, S("fnConfMandUnici"), liqSingle, [](CallContext& c) { return Confirm(c, FromLiquidation(), true, QString()); });
    // No source id is passed here: position 0 holds BOLLO, and Confirm reads that position as a
    // source only when single is true.
    RegisterFunction(kLiq, S("fnConfMandDistinti"), {stamp, code, SessionParam(), Out(S("IDMOV"))},
                     [](CallContext& c) { return Confirm(c, FromLiquidation(), false, QString()); });
    std::vector<Param> impSingle{id("IDIMP")};
    impSingle.insert(impSingle.end(), head.begin(), head.end());
    impSingle.insert(impSingle.end(), {kind, stamp, code, SessionParam(), Out(S("IDMOV"))});
    // TIPO is only trimmed and upper-cased here; Confirm itself refuses anything but "L" or "E"
    // and compares it with what was generated.
    RegisterFunction(kImp, S("fnConfLiqMandUnici"), impSingle,
                     [](CallContext& c) { return Confirm(c, FromCommitment(), true, c.text(S("TIPO")).trimmed().toUpper()); });
    RegisterFunction(kImp, S("fnConfLiqMandDistinti"), {kind, stamp, code, SessionParam(), Out(S("IDMOV"))},
                     [](CallContext& c) { return Confirm(c, FromCommitment(), false, c.text(S("TIPO")).trimmed().toUpper()); });
}

} // namespace corvan::db
