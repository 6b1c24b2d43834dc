// The boxes and what they hold (package pkGestCassaEcon), the shares of the draws and deposits over
// the spending boxes, and the reasons of the voucher lines (package PkGestServ).

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashBoxCalls.h"
#include "database/petty_cash/PettyCashInternal.h"
#include "values/Formats.h"

namespace corvan::db::pettycash {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
// Null counts as zero, so a missing figure can enter a sum or a comparison without a test of its
// own.
Amount Cents(const QVariant& v) { return Amount::fromCents(v.isNull() ? 0 : v.toLongLong()); }

// Only the coordinates of the box's kind are kept: a cash box has none, a postal one only its
// account, a bank one no postal account.
void KeepCoordinatesOfKind(EntityWrite& w)
{
    // Works on the row about to be written, so coordinates left over from an earlier kind
    // disappear when the box is saved again. A "C" box meets both conditions below and loses
    // everything, a "P" box keeps CCPOST, a "B" box keeps the five bank columns.
    const QString kind = w.text(S("FLTIPOCASSA"));
    if (kind != QLatin1String("B"))
        for (const char* c : { "IDRAGENZIA", "CHECKDIGIT", "CIN", "CCBANC", "BBAN" })
            w.set(S(c), QVariant());
    if (kind != QLatin1String("P"))
        w.set(S("CCPOST"), QVariant());
}

// The entity's rule for boxes, run for deletes, inserts and updates alike. Besides refusing bad
// rows it changes the good ones, through KeepCoordinatesOfKind.
void CheckBox(EntityWrite& w)
{
    SqlRunner& sql = w.sql();
    const QVariant box = w.value(S("IDCASSA"));
    if (w.op() == EntityOp::Delete) {
        // All three tables are searched whatever the side of the box, and each pair carries the
        // words that complete the refusal.
        for (const auto& [table, what] : { std::pair { "ECBECSPESA", "buoni di spesa" }, { "ECBECENTRATA", "buoni di entrata" },
                 { "ECPRELMANDCAS", "prelievi o versamenti assegnati" } })
            if (sql.exists(S("SELECT 1 FROM %1 WHERE IDCASSA = ?").arg(S(table)), { box }))
                w.refuse(S("La cassa %1 ha %2: non può essere cancellata.").arg(box.toString(), S(what)));
        // A delete needs no valid description, kind or agent, so the remaining rules are skipped.
        return;
    }
    if (w.text(S("DESCASSA")).trimmed().isEmpty())
        w.refuse(S("Indicare la descrizione della cassa."));
    if (w.value(S("FLTIPOCASSA")).isNull())
        w.refuse(S("Indicare il tipo di deposito della cassa."));
    const QVariant agent = w.value(S("IDCREDDEB"));
    if (agent.isNull() || !sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ? AND FLECONOMO = 'S'"), { agent }))
        w.refuse(S("L'economo %1 non esiste o non è un economo.").arg(agent.toString()));
    // Vouchers live in separate tables per side, and shares belong to spending boxes only, so a
    // box that changed sides would leave its records behind. The old side is read from the table
    // because the write carries the new one. A row stored with no side may still receive one.
    if (w.op() == EntityOp::Update) {
        const QVariant was = sql.scalar(S("SELECT APP FROM ECCASSE WHERE IDCASSA = ?"), { box });
        if (!was.isNull() && was.toString() != w.text(S("APP")))
            w.refuse(S("Una cassa non può passare dalla spesa all'entrata o viceversa."));
    }
    // Comes before the branch check, so that check sees the coordinates as they will be stored.
    KeepCoordinatesOfKind(w);
    if (w.text(S("FLTIPOCASSA")) == QLatin1String("B") && !w.value(S("IDRAGENZIA")).isNull()
        && !sql.exists(S("SELECT 1 FROM CPAGENZIA WHERE IDRAGENZIA = ?"), { w.value(S("IDRAGENZIA")) }))
        w.refuse(S("L'agenzia %1 non esiste.").arg(w.text(S("IDRAGENZIA"))));
}

// Serves both the entity's own calls and the hand-written insert at the end of this file, which
// calls it directly.
void CheckReason(EntityWrite& w)
{
    const QVariantList key { w.value(S("APP")), w.value(S("CODCAUSALE")) };
    if (w.op() == EntityOp::Delete) {
        // The lines hold only the code, not the side, so the table has to be chosen by APP.
        // Deleting code 2 of "E" looks in ECDETTBECENTRATA and is not stopped by expense lines
        // that use code 2 of "S".
        const QString lines = key.at(0).toString() == QLatin1String("E") ? S("ECDETTBECENTRATA") : S("ECDETTBECSPESA");
        if (w.sql().exists(S("SELECT 1 FROM %1 WHERE CODCAUSALE = ?").arg(lines), { key.at(1) }))
            w.refuse(S("La causale %1 è usata da dettagli di buoni: non può essere cancellata.").arg(key.at(1).toString()));
        return;
    }
    if (w.text(S("DESCAUSALE")).trimmed().isEmpty())
        w.refuse(S("Indicare la descrizione della causale."));
    // Only an insert can collide, since an update addresses a row that already has this key.
    if (w.op() == EntityOp::Insert && w.sql().exists(S("SELECT 1 FROM ECCAUSALI WHERE APP = ? AND CODCAUSALE = ?"), key))
        w.refuse(S("La causale %1 esiste già.").arg(key.at(1).toString()));
}

} // namespace

// Adds up one spending box in one year, in cents: the shares it received, then its voucher lines
// split into refunded and open. It does not check that the box exists or is a spending one; an
// unknown box gives zeros. SpendingPosition relies on RegisterPosition for that check.
SpendingCash SpendingCashOf(SqlRunner& sql, qint64 box, qint64 year)
{
    // Deposits ("E") count against the draws: shares of 1,000.00 drawn and 200.00 paid back give a
    // total of 800.00. The year is the share's own ESER, not the year of the movement's date.
    const Amount total = Cents(sql.scalar(S("SELECT COALESCE(SUM(CASE WHEN m.APP = 'E' THEN -c.IMPASS ELSE c.IMPASS END), 0) "
                                            "FROM ECPRELMANDCAS c JOIN ECPRELMAND m ON m.IDPRELMAND = c.IDPRELMAND "
                                            "WHERE c.IDCASSA = ? AND c.ESER = ?"),
        { box, year }));
    // a voucher line is refunded once an order not annulled settled it
    const auto vouchers = sql.firstRow(S("SELECT COALESCE(SUM(CASE WHEN r.IDMAND IS NULL THEN 0 ELSE d.IMPORTO END), 0), "
                                         "COALESCE(SUM(CASE WHEN r.IDMAND IS NULL THEN d.IMPORTO ELSE 0 END), 0) "
                                         "FROM ECDETTBECSPESA d JOIN ECBECSPESA b ON b.IDBECSPESA = d.IDBECSPESA "
                                         "LEFT JOIN (SELECT x.IDBECSPESA, x.NUMDETTBEC, MIN(x.IDMAND) AS IDMAND FROM ECDETTBECSPESAMAND x "
                                         "JOIN CFMANDATI o ON o.IDMAND = x.IDMAND WHERE o.DTAANN IS NULL GROUP BY x.IDBECSPESA, x.NUMDETTBEC) r "
                                         "ON r.IDBECSPESA = d.IDBECSPESA AND r.NUMDETTBEC = d.NUMDETTBEC "
                                         "WHERE b.IDCASSA = ? AND b.ESER = ?"),
        { box, year });
    // The sums have no GROUP BY, so a row comes back even for a box without vouchers, and COALESCE
    // turns its nulls into zeros. The order of the values follows the two sums: refunded first,
    // open second.
    return { total, Cents(vouchers->at(0)), Cents(vouchers->at(1)) };
}

namespace {

// The output names must match those listed for side "S" in RegisterBoxFunctions.
int SpendingPosition(CallContext& c, qint64 box, qint64 year)
{
    const SpendingCash cash = SpendingCashOf(c.sql(), box, year);
    c.setOutput(S("TOTCASSA"), cash.total.toWireText());
    c.setOutput(S("BUONIREINT"), cash.refunded.toWireText());
    c.setOutput(S("BUONINONREINT"), cash.open.toWireText());
    c.setOutput(S("DISPCASSA"), cash.available().toWireText());
    return 1;
}

// What a revenue box holds in a year: its voucher lines discharged by a collection order that
// stands, and the money of the others, still in the box.
int RevenuePosition(CallContext& c, qint64 box, qint64 year)
{
    // The test on DTAANN belongs in the join, not in the WHERE. A line whose order was annulled
    // then finds no order and counts as money in the box again; in the WHERE it would be handled
    // as a filter on whole rows. With lines of 30.00 on a standing order, 20.00 on an annulled one
    // and 10.00 on none, the results are 30.00 and 30.00.
    const auto row = c.sql().firstRow(S("SELECT COALESCE(SUM(CASE WHEN o.IDREV IS NULL THEN 0 ELSE d.IMPORTO END), 0), "
                                        "COALESCE(SUM(CASE WHEN o.IDREV IS NULL THEN d.IMPORTO ELSE 0 END), 0) "
                                        "FROM ECDETTBECENTRATA d JOIN ECBECENTRATA b ON b.IDBECENTRATA = d.IDBECENTRATA "
                                        "LEFT JOIN CFREVERSALI o ON o.IDREV = d.IDREV AND o.DTAANN IS NULL "
                                        "WHERE b.IDCASSA = ? AND b.ESER = ?"),
        { box, year });
    c.setOutput(S("BUONISCARICATI"), Cents(row->at(0)).toWireText());
    // TOTCASSA is the undischarged money here, while for a spending box it is draws less deposits.
    c.setOutput(S("TOTCASSA"), Cents(row->at(1)).toWireText());
    return 1;
}

// Registers the position call of one side, with the side's letter closing its name, as in
// fnCastECCasseS. The common part checks the input and the box, then hands over to the function
// that computes the figures.
void RegisterPosition(const QString& app, std::vector<Param> outs, int (*figures)(CallContext&, qint64, qint64))
{
    std::vector<Param> ps { In(S("IDCASSA"), ParamType::Integer), In(S("ESER"), ParamType::Integer), SessionParam() };
    ps.insert(ps.end(), outs.begin(), outs.end());
    // Captures by value, because the registered body runs long after this function has returned.
    RegisterFunction(S("pkGestCassaEcon"), S("fnCastECCasse") + app, ps, [=](CallContext& c) {
        const std::optional<qint64> box = c.integer(S("IDCASSA"));
        const std::optional<qint64> year = c.integer(S("ESER"));
        if (!box || !year)
            return c.fail(S("Cassa ed esercizio sono obbligatori."));
        // A box without a stored side counts as spending. Thanks to the COALESCE, a null result
        // can only mean that the box does not exist.
        const QVariant side = c.sql().scalar(S("SELECT COALESCE(APP, 'S') FROM ECCASSE WHERE IDCASSA = ?"), { *box });
        if (side.isNull())
            return c.fail(S("La cassa %1 non esiste.").arg(*box));
        if (side.toString() != app)
            return c.fail(app == QLatin1String("S") ? S("La cassa %1 non è una cassa di spesa.").arg(*box)
                                                    : S("La cassa %1 non è una cassa di entrata.").arg(*box));
        return figures(c, *box, *year);
    });
}

// A share is written while the session holds the lock of its box (the boxes form) or of its
// movement (the draws form). Its box must be a spending box, its amount above zero, and the shares
// of a movement together no more than the movement.
void CheckShare(CallContext& c, const QVariant& movement, const QVariant& box, const std::optional<Amount>& amount, bool insert)
{
    // The steps go from permission to existence to amount. An insert needs the share to be absent,
    // an update or delete needs it present, and a delete passes no amount and so stops before the
    // amount rules.
    SqlRunner& sql = c.sql();
    // A lock counts only if this session owns it; one held by another session is the same as none.
    const auto held = [&](const QString& table, const QVariant& key) {
        const auto lock = FindLock(sql, table, LockKey({ key }));
        return lock && lock->session == c.sessionCode();
    };
    if (!held(S("ECCASSE"), box) && !held(S("ECPRELMAND"), movement))
        c.refuse(S("Bloccare la cassa o il movimento prima di assegnarne le quote."));
    const auto head = sql.firstRow(S("SELECT IMPPREL FROM ECPRELMAND WHERE IDPRELMAND = ?"), { movement });
    // The row is dereferenced further down, so this relies on refuse not returning.
    if (!head)
        c.refuse(S("Il prelievo o versamento %1 non esiste.").arg(movement.toString()));
    if (!sql.exists(S("SELECT 1 FROM ECCASSE WHERE IDCASSA = ? AND COALESCE(APP, 'S') = 'S'"), { box }))
        c.refuse(S("La cassa %1 non esiste o non è una cassa di spesa.").arg(box.toString()));
    const bool exists = sql.exists(S("SELECT 1 FROM ECPRELMANDCAS WHERE IDPRELMAND = ? AND IDCASSA = ?"), { movement, box });
    if (insert && exists)
        c.refuse(S("La cassa %1 ha già una quota di questo movimento.").arg(box.toString()));
    if (!insert && !exists)
        c.refuse(S("La quota della cassa %1 non esiste più: aggiornare i dati.").arg(box.toString()));
    // Only the delete passes no amount. Removing a share can only lower the sum, so the limit
    // needs no check.
    if (!amount)
        return;
    if (*amount <= Amount())
        c.refuse(S("L'importo della quota deve essere maggiore di zero."));
    // Leaves out this box's own share, so an update is measured by its new amount rather than by
    // old and new together.
    const Amount others = Cents(sql.scalar(S("SELECT COALESCE(SUM(IMPASS), 0) FROM ECPRELMANDCAS WHERE IDPRELMAND = ? AND IDCASSA <> ?"),
        { movement, box }));
    const Amount whole = Cents(head->at(0));
    // Reaching the movement exactly is allowed. With a movement of 500.00 and 300.00 given to
    // other boxes, 200.00 passes, while 250.00 is refused with 550.00 assigned, 500.00 whole and
    // 200.00 available.
    if (others + *amount > whole)
        // the figures in the message itself: the message box puts what follows a parenthesis under its details
        c.refuse(S("Le quote del movimento superano il suo importo: assegnati %1 su %2, disponibili %3.")
                     .arg(FormatCurrency(others + *amount), FormatCurrency(whole), FormatCurrency(whole - others)));
}

void RegisterShareFunctions()
{
    const std::vector<Param> values { In(S("IDPRELMAND"), ParamType::Integer), In(S("IDCASSA"), ParamType::Integer),
        In(S("ESER"), ParamType::Integer), In(S("IMPASS"), ParamType::Amount), SessionParam() };
    // One pass registers the insert, the other the update. They share parameters and checks and
    // differ in the flag and the statement.
    for (const bool insert : { true, false }) {
        RegisterFunction(S("pkGestCassaEcon"), insert ? S("fnECPrelMandCasIns") : S("fnECPrelMandCasUpd"), values, [insert](CallContext& c) {
            if (c.isNull(S("ESER")))
                return c.fail(S("Indicare l'esercizio della quota."));
            // A missing amount becomes zero and is refused as not above zero. Passed on as empty,
            // it would be taken for a delete and skip the limit.
            CheckShare(c, c.value(S("IDPRELMAND")), c.value(S("IDCASSA")), c.amount(S("IMPASS")).value_or(Amount()), insert);
            if (insert)
                c.sql().exec(S("INSERT INTO ECPRELMANDCAS (IDPRELMAND, IDCASSA, ESER, IMPASS) VALUES (?, ?, ?, ?)"),
                    c.values({ S("IDPRELMAND"), S("IDCASSA"), S("ESER"), S("IMPASS") }));
            else
                c.sql().exec(S("UPDATE ECPRELMANDCAS SET ESER = ?, IMPASS = ? WHERE IDPRELMAND = ? AND IDCASSA = ?"),
                    c.values({ S("ESER"), S("IMPASS"), S("IDPRELMAND"), S("IDCASSA") }));
            return 1;
        }).underHeldLock(S("il blocco della cassa o del movimento"));
    }
    Register<sf::fnECPrelMandCasDel>(
        [](CallContext& c) {
            // With no amount and insert false, this checks the lock, the movement, the box and
            // that the share is still there.
            CheckShare(c, c.value(S("IDPRELMAND")), c.value(S("IDCASSA")), std::nullopt, false);
            c.sql().exec(S("DELETE FROM ECPRELMANDCAS WHERE IDPRELMAND = ? AND IDCASSA = ?"), c.values({ S("IDPRELMAND"), S("IDCASSA") }));
            return 1;
        })
        .underHeldLock(S("il blocco della cassa o del movimento"));
}

} // namespace

// Called from RegisterPettyCashDatabase after the tables are declared. It sets up the boxes first,
// then their positions and shares, and the reasons last.
void RegisterBoxFunctions(Module& m)
{
    // The insert gives the key of a box, unlike that of a reason, which the user types.
    m.entity(S(pk::PkGestCassaEcon.name), S("ECCasse"), S("ECCASSE")).generatedKey().check(CheckBox);
    CheckDeclared<sf::fnECCasseIns, sf::fnECCasseUpd, sf::fnECCasseDel, sf::fnECCasseRLkDph,
        sf::fnECCasseRls>();
    RegisterPosition(S("S"), { Out(S("TOTCASSA")), Out(S("BUONIREINT")), Out(S("BUONINONREINT")), Out(S("DISPCASSA")) }, SpendingPosition);
    // The same function name stem as the line above, but with the outputs that RevenuePosition
    // sets.
    RegisterPosition(S("E"), { Out(S("BUONISCARICATI")), Out(S("TOTCASSA")) }, RevenuePosition);
    RegisterShareFunctions();

    m.entity(S(pk::PkGestServ.name), S("ECCausali"), S("ECCAUSALI")).check(CheckReason);
    // The insert is absent from this list because it gets its own body just below.
    CheckDeclared<sf::fnECCausaliUpd, sf::fnECCausaliDel, sf::fnECCausaliRLkDph, sf::fnECCausaliRls>();
    // the form sends no slot for the new key: it typed it
    Replace<sf::fnECCausaliIns>(
        [](CallContext& c) {
            // Looked up when the call runs, by which time DeclareTables has declared the table.
            const Table& t = *FindTable(S("ECCAUSALI"));
            EntityWrite w(c, t, EntityOp::Insert,
                { { S("APP"), c.value(S("APP")) }, { S("CODCAUSALE"), c.value(S("CODCAUSALE")) }, { S("DESCAUSALE"), c.value(S("DESCAUSALE")) },
                    { S("CODSES"), c.sessionCode() } });
            // Must precede CheckReason: in SQL a comparison with null is not true, so the search
            // for a duplicate would find nothing for an incomplete key.
            if (w.value(S("APP")).isNull() || w.value(S("CODCAUSALE")).isNull())
                return c.fail(S("Indicare il tipo e il codice della causale."));
            CheckNotHeldByOthers(c.sql(), t.name(), S("*"), c.sessionCode());
            // Applies the description and duplicate rules before the row is inserted.
            CheckReason(w);
            InsertRow(c.sql(), t, w.values());
            return 1;
        });
}

} // namespace corvan::db::pettycash
