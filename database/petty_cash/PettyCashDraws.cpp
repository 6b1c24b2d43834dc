// The draws that fund the spending boxes and the deposits that pay money back (package
// pkGestCassaEcon), one implementation for both: a movement from an order line takes no more than
// the line still offers, a typed one needs an amount; its date is in the order's year; it is written
// under its lock, and the update finds its row by that lock.

#include "database/budget/structure/ActTables.h"
#include "database/budget/structure/Figures.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashInternal.h"

namespace corvan::db::pettycash {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
Amount Cents(const QVariant& v) { return Amount::fromCents(v.isNull() ? 0 : v.toLongLong()); }

const QString kTable = S("ECPRELMAND");

// A side of the fund: draws on payment-order lines, deposits through collection-order lines.
struct FundSide {
    QString app;       // "S" draw, "E" deposit
    figures::Side side;
    QString number;    // NUMMAND, NUMREV
    QString amount;    // IMPMAND, IMPREV
    QString available; // DISPPRELMAND, DISPPRELREV
    QString view;      // of the movements
    QString openView;  // of the lines still open
    // the parties whose lines are offered: cash agents for draws, anyone else for deposits
    QString party;
    const figures::SideTables& t() const { return figures::TablesOf(side); }
    QString line() const { return S("NUMDETT") + t().orderKey.mid(2); }
};

const FundSide& Draws()
{
    static const FundSide s { S("S"), figures::Side::Expenditure, S("NUMMAND"), S("IMPMAND"), S("DISPPRELMAND"), S("VWFRMECPRELMAND"),
        S("VWFRMECPRELMANDDISP"), S("COALESCE(a.FLECONOMO, 'N') = 'S'") };
    return s;
}

const FundSide& Deposits()
{
    static const FundSide s { S("E"), figures::Side::Revenue, S("NUMREV"), S("IMPREV"), S("DISPPRELREV"), S("VWFRMECPRELVERS"),
        S("VWFRMECVERSREVDISP"), S("COALESCE(a.FLECONOMO, 'N') <> 'S'") };
    return s;
}

const FundSide& SideOf(const QString& app) { return app == QLatin1String("E") ? Deposits() : Draws(); }

// The order line's columns for a row `d` of the side's order details joined to its order `o`, its
// party `a`, its act `at` with type `ta`.
QString LineColumns(const FundSide& f)
{
    return S("o.ESER, o.%1, o.%2 AS DTAMOV, ").arg(f.number, f.t().orderDate) + MlAs(S("OGGETTO"), S("o")) +
        S(", o.IMPINI AS %1, d.IDCREDDEB, a.DENOMINAZIONE AS DENOMINAZ, ").arg(f.amount) + DesEstesaSql(S("at"), S("ta")) +
        S(" AS DESESTESAATTO, %1 - %2 AS %3").arg(figures::OrderDetailAmount(f.side, S("d")), figures::PettyCashFund(f.side, S("d")), f.available);
}

QString LineJoins(const FundSide& f)
{
    return S(" JOIN %1 o ON o.%2 = d.%2 LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = d.IDCREDDEB "
             "LEFT JOIN CFATTI at ON at.IDATTO = COALESCE(d.IDATTO, o.IDATTO) LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = at.IDTIPOATTO ")
        .arg(f.t().orders, f.t().orderKey);
}

// The movement's checked values: a date, in the order's year; from an order a line of the side
// still open, taking no more than it offers beyond this movement; typed, an amount above zero.
struct Movement {
    QVariant order, line, date;
    Amount amount;
};

Movement CheckMovement(CallContext& c, const FundSide& f, const QVariant& self)
{
    SqlRunner& sql = c.sql();
    const QString flag = c.text(S("FLMANDATO")).trimmed().toUpper();
    if (flag != QLatin1String("S") && flag != QLatin1String("N"))
        c.refuse(S("Indicare se il movimento è costituito da un ordinativo (S) o con importo manuale (N)."));
    const std::optional<QDate> date = c.date(S("DTAPREL"));
    if (!date)
        c.refuse(S("Indicare la data del movimento."));
    const std::optional<Amount> amount = c.amount(S("IMPPREL"));
    Movement m { QVariant(), QVariant(), date->toString(Qt::ISODate), amount.value_or(Amount()) };
    if (m.amount < Amount())
        c.refuse(S("L'importo del movimento non può essere negativo."));
    if (flag == QLatin1String("N")) {
        if (m.amount == Amount())
            c.refuse(S("Indicare l'importo del movimento."));
        return m;
    }
    const QString key = f.t().orderKey;
    m.order = c.value(key);
    m.line = c.value(f.line());
    if (m.order.isNull() || m.line.isNull())
        c.refuse(f.app == QLatin1String("S") ? S("Indicare il mandato e la riga da cui si preleva.") : S("Indicare la reversale e la riga su cui si versa."));
    const auto row = sql.firstRow(S("SELECT o.ESER, o.DTAANN, %1 - %2, %3 FROM %4 d").arg(figures::OrderDetailAmount(f.side, S("d")),
                                      figures::PettyCashFund(f.side, S("d")), f.party, f.t().orderDetails) +
            LineJoins(f) + S("WHERE d.%1 = ? AND d.%2 = ?").arg(key, f.line()),
        { m.order, m.line });
    const QString what = S("%1 %2/%3").arg(f.app == QLatin1String("S") ? S("mandato") : S("reversale"), m.order.toString(), m.line.toString());
    if (!row)
        c.refuse(S("La riga del %1 non esiste.").arg(what));
    if (!row->at(1).isNull())
        c.refuse(S("La riga del %1 è di un ordinativo annullato.").arg(what));
    if (!row->at(3).toBool())
        c.refuse(f.app == QLatin1String("S") ? S("Il mandato %1 non è intestato a un economo.").arg(m.order.toString())
                                             : S("La reversale %1 è intestata a un economo.").arg(m.order.toString()));
    if (date->year() != row->at(0).toInt())
        c.refuse(S("La data del movimento (%1) non è dell'esercizio dell'ordinativo (%2).").arg(date->toString(S("dd/MM/yyyy")), row->at(0).toString()));
    Amount available = Cents(row->at(2));
    if (!self.isNull())
        available += Cents(sql.scalar(S("SELECT IMPPREL FROM ECPRELMAND WHERE IDPRELMAND = ? AND %1 = ? AND %2 = ?").arg(key, f.line()),
            { self, m.order, m.line }));
    if (m.amount > available)
        c.refuse(S("L'importo del movimento (%1) supera la disponibilità della riga del %2 (%3).")
                     .arg(m.amount.toWireText(), what, available.toWireText()));
    return m;
}

QVariantHash Row(CallContext& c, const FundSide& f, const Movement& m)
{
    const bool draw = f.app == QLatin1String("S");
    return { { S("APP"), f.app }, { S("IDMAND"), draw ? m.order : QVariant() }, { S("NUMDETTMAND"), draw ? m.line : QVariant() },
        { S("IDREV"), draw ? QVariant() : m.order }, { S("NUMDETTREV"), draw ? QVariant() : m.line }, { S("DTAPREL"), m.date },
        { S("IMPPREL"), qint64(m.amount.cents()) }, { S("CODSES"), c.sessionCode() } };
}

const FundSide& SideArg(CallContext& c)
{
    const QString app = c.text(S("APP")).trimmed().toUpper();
    if (app != QLatin1String("S") && app != QLatin1String("E"))
        c.refuse(S("Indicare se il movimento è un prelievo (S) o un versamento (E)."));
    return SideOf(app);
}

// The one movement the session holds locked.
QVariant LockedMovement(CallContext& c)
{
    const auto rows = c.sql().ask(S("SELECT CHIAVE FROM CFLOCKS WHERE TABELLA = ? AND CODSESSIONE = ?"), { kTable, c.sessionCode() }).rows();
    if (rows.empty())
        c.refuse(S("Nessun prelievo o versamento bloccato: entrare in modifica prima di salvare."));
    if (rows.size() > 1)
        c.refuse(S("La sessione ha più prelievi o versamenti bloccati: abbandonare e riprovare."));
    return rows.front().at(0).toLongLong();
}

} // namespace

void DeclareFundViews(Module& m)
{
    for (const FundSide* f : { &Draws(), &Deposits() }) {
        const QString key = f->t().orderKey;
        // the order lines of the side still offering something to the fund
        m.view(f->openView, [f, key](EngineKind) {
            return S("SELECT * FROM (SELECT d.%1 || '-' || CAST(d.%2 AS VARCHAR(12)) AS ID, d.%1, d.%2, ").arg(key, f->line()) + LineColumns(*f) +
                S(" FROM %1 d").arg(f->t().orderDetails) + LineJoins(*f) + S("WHERE o.DTAANN IS NULL AND ") + f->party +
                S(") x WHERE x.%1 > 0").arg(f->available);
        });
        // the movements of the side, each with its year, its order line and what the line still offers
        m.view(f->view, [f, key](EngineKind) {
            return S("SELECT p.IDPRELMAND AS ID, p.IDPRELMAND, p.%1, p.%2, p.DTAPREL, CAST(SUBSTR(p.DTAPREL, 1, 4) AS INTEGER) AS ESERPREL, p.IMPPREL, ")
                       .arg(key, f->line()) +
                LineColumns(*f) + S(", p.CODSES, p.TMSLOCK FROM ECPRELMAND p LEFT JOIN (%1 d").arg(f->t().orderDetails) + LineJoins(*f) +
                S(") ON d.%1 = p.%1 AND d.%2 = p.%2 WHERE p.APP = '%3'").arg(key, f->line(), f->app);
        });
    }
}

void RegisterFundFunctions()
{
    const QString pkg = S("pkGestCassaEcon");
    const std::vector<Param> values { In(S("FLMANDATO")), In(S("APP")), In(S("IDMAND"), ParamType::Integer), In(S("NUMDETTMAND"), ParamType::Integer),
        In(S("IDREV"), ParamType::Integer), In(S("NUMDETTREV"), ParamType::Integer), In(S("DTAPREL"), ParamType::Date),
        In(S("IMPPREL"), ParamType::Amount), SessionParam() };
    std::vector<Param> ins = values;
    ins.push_back(Out(S("IDPRELMAND")));
    RegisterFunction(pkg, S("fnECPrelMandIns"), ins, [](CallContext& c) {
        const FundSide& f = SideArg(c);
        const Movement m = CheckMovement(c, f, QVariant());
        const qint64 id = NextId(c.sql(), kTable);
        QVariantHash row = Row(c, f, m);
        row.insert(S("IDPRELMAND"), id);
        InsertRow(c.sql(), *FindTable(kTable), row);
        c.setOutput(S("IDPRELMAND"), QString::number(id));
        return 1;
    });
    RegisterFunction(pkg, S("fnECPrelMandUpd"), values, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        const QVariant id = LockedMovement(c);
        RequireHeldLock(sql, kTable, { id }, c.sessionCode());
        const FundSide& f = SideArg(c);
        if (sql.scalar(S("SELECT APP FROM ECPRELMAND WHERE IDPRELMAND = ?"), { id }).toString() != f.app)
            c.refuse(S("Un prelievo non può diventare un versamento o viceversa."));
        const Movement m = CheckMovement(c, f, id);
        const Amount shared = Cents(sql.scalar(S("SELECT COALESCE(SUM(IMPASS), 0) FROM ECPRELMANDCAS WHERE IDPRELMAND = ?"), { id }));
        if (m.amount < shared)
            c.refuse(S("L'importo del movimento (%1) è minore delle quote assegnate alle casse (%2).").arg(m.amount.toWireText(), shared.toWireText()));
        if (sql.exists(S("SELECT 1 FROM ECPRELMANDCAS WHERE IDPRELMAND = ? AND ESER <> ?"), { id, m.date.toString().left(4).toInt() }))
            c.refuse(S("Il movimento ha quote assegnate alle casse in un altro esercizio: la data deve restare in quell'esercizio."));
        QVariantHash row = Row(c, f, m);
        row.insert(S("IDPRELMAND"), id);
        UpdateRow(sql, *FindTable(kTable), { S("IDPRELMAND") }, row);
        ReleaseLock(sql, kTable, LockKey({ id }), c.sessionCode());
        return 1;
    }).underHeldLock(S("il blocco del movimento preso dalla sessione"));
    RegisterFunction(pkg, S("fnECPrelMandDel"), { In(S("IDPRELMAND"), ParamType::Integer), SessionParam() }, [](CallContext& c) {
        const QVariant id = c.value(S("IDPRELMAND"));
        RequireHeldLock(c.sql(), kTable, { id }, c.sessionCode(), S("Il prelievo o versamento %1 non esiste più: aggiornare i dati"));
        // its shares go with it: the user confirmed the deletion of the whole movement
        c.sql().exec(S("DELETE FROM ECPRELMANDCAS WHERE IDPRELMAND = ?"), { id });
        c.sql().exec(S("DELETE FROM ECPRELMAND WHERE IDPRELMAND = ?"), { id });
        ReleaseLock(c.sql(), kTable, LockKey({ id }), c.sessionCode());
        return 1;
    }).underHeldLock();
    // The form asks without a stamp: the lock is granted on the row as it stands, and the row is
    // read again after.
    RegisterFunction(pkg, S("fnECPrelMandRLkDph"), { In(S("IDPRELMAND"), ParamType::Integer), SessionParam(), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE")) },
        [](CallContext& c) {
            const QVariant id = c.value(S("IDPRELMAND"));
            const auto row = c.sql().firstRow(S("SELECT TMSLOCK FROM ECPRELMAND WHERE IDPRELMAND = ?") + c.sql().forUpdate(), { id });
            if (!row)
                return c.fail(S("Il prelievo o versamento %1 non esiste più: aggiornare i dati.").arg(id.toString()));
            const QString read = c.text(S("TMSLOCK"));
            if (!read.isEmpty() && read != row->at(0).toString())
                return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
            TakeLock(c.sql(), kTable, LockKey({ id }), c.sessionCode(), row->at(0).toString());
            c.setOutput(S("TMSLOCKATTUALE"), row->at(0).toString());
            return 1;
        });
    RegisterFunction(pkg, S("fnECPrelMandRls"), { In(S("IDPRELMAND"), ParamType::Integer), SessionParam() }, [](CallContext& c) {
        ReleaseLock(c.sql(), kTable, LockKey({ c.value(S("IDPRELMAND")) }), c.sessionCode());
        return 1;
    });
}

} // namespace corvan::db::pettycash
