// The print data of the vouchers (fnVwFRMECBEcSpesa, fnVwFRMECBEcEntrata), one implementation for
// both sides: the session's rows of the vouchers chosen, each with its amount in words and its box's
// position in the voucher's year as the box functions give it, and the two views of the session
// (headers and lines) over them.

#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashInternal.h"
#include "database/treasury/AmountInWords.h"

#include <QDate>
#include <map>

namespace corvan::db::pettycash {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Both sides share this one table, so each read or delete of its rows has to filter on APP as well
// as on CODSES.
const QString kRows = QStringLiteral("ECPRNBEC");

// The box's position in a year, by the box functions: for a spending box what was drawn, refunded,
// issued and is available; for a revenue box what it holds and what orders discharged.
std::vector<QVariant> Position(CallContext& c, const VoucherSide& side, const QVariant& box, const QVariant& year)
{
    // The arguments go by position: box, year, session, then one "?" for each figure handed back,
    // four for a spending box and two for a revenue box. The results are read at the same
    // positions, so the first figure is value 3.
    QStringList args { box.toString(), year.toString(), QString::number(c.sessionCode()), S("?"), S("?") };
    if (side.expense)
        args << S("?") << S("?");
    const CallResult r = c.call(S("pkGestCassaEcon"), S("fnCastECCasse") + side.app, args);
    // A failed box function ends the whole print with its own message, so no voucher is printed
    // with a position that could not be worked out.
    if (r.result < 1)
        c.refuse(r.errDiag);
    // The figures come back as text and are stored as cents; a text that does not parse counts as
    // zero.
    const auto cents = [&](int i) { return QVariant(qint64(Amount::parse(r.values.value(i)).value_or(Amount()).cents())); };
    if (side.expense) {
        // Value 5 has no column of its own: it is added to the refunds to give the vouchers
        // issued. With 100.00 refunded and 40.00 pending, RIMBORSI gets 10000 cents and
        // BUONIEMESSI 14000.
        const Amount refunded = Amount::parse(r.values.value(4)).value_or(Amount());
        const Amount pending = Amount::parse(r.values.value(5)).value_or(Amount());
        return { cents(3), cents(4), QVariant(qint64((refunded + pending).cents())), cents(6) };
    }
    // The order is turned round here: value 4 goes to the first column, which the header view
    // shows as TOTCASSA, and value 3 to the second, shown as BUONIREINT. The last two columns stay
    // null on this side.
    return { cents(4), cents(3), QVariant(), QVariant() };
}

// Turns the call's filters into a query on the vouchers, rebuilds the session's work rows from its
// result, then creates the two views over those rows and hands back their names.
int Prepare(CallContext& c, const VoucherSide& side)
{
    SqlRunner& sql = c.sql();
    QStringList where;
    QVariantList values;
    // A filter left null adds no condition. NUMINIZIO 10 with no NUMFINE gives only "b.NUMERO >=
    // ?", open at the top. Conditions and values are appended together, so the placeholders and
    // the bound values stay in step.
    const auto add = [&](const char* column, const char* op, const QVariant& v) {
        if (v.isNull())
            return;
        where << S("b.%1 %2 ?").arg(S(column), S(op));
        values << v;
    };
    add("IDCASSA", "=", c.value(S("IDCASSA")));
    add("ESER", "=", c.value(S("ESER")));
    add("NUMERO", ">=", c.value(S("NUMINIZIO")));
    add("NUMERO", "<=", c.value(S("NUMFINE")));
    // Dates are bound as ISO text, such as 2024-03-01, and both ends of the range are included.
    add("DTABEC", ">=", c.date(S("DTAINIZIO")) ? QVariant(c.date(S("DTAINIZIO"))->toString(Qt::ISODate)) : QVariant());
    add("DTABEC", "<=", c.date(S("DTAFINE")) ? QVariant(c.date(S("DTAFINE"))->toString(Qt::ISODate)) : QVariant());
    add("IDCREDDEB", "=", c.value(S("IDCREDDEB")));
    // The year is the one filter that must be given. It also keeps the list of conditions from
    // being empty, which the WHERE of the query below relies on.
    if (c.isNull(S("ESER")))
        c.refuse(S("Indicare l'esercizio dei buoni."));
    c.registerWorkTable(kRows);
    // The rows of the session's earlier print of this side go first, or its vouchers would show up
    // again in the new views. The rows of the other side are kept.
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ? AND APP = ?").arg(kRows), { c.sessionCode(), side.app });
    // The columns are read by position below: voucher, box, year, amount in cents.
    const auto vouchers = sql.ask(S("SELECT b.%1, b.IDCASSA, b.ESER, %2 FROM %3 b WHERE ")
                                          .arg(side.key(), figures::VoucherAmount(side.side, S("b")), side.head()) +
                                      where.join(S(" AND ")),
                                  values)
                              .rows();
    // The box function is called once for each box and year and its answer reused: a hundred
    // vouchers of two boxes in one year cost two calls.
    std::map<std::pair<qint64, qint64>, std::vector<QVariant>> positions;
    RowInserts rows(sql, *FindTable(kRows));
    for (const QVariantList& v : vouchers) {
        const auto at = std::pair { v.at(1).toLongLong(), v.at(2).toLongLong() };
        if (!positions.count(at))
            positions.emplace(at, Position(c, side, v.at(1), v.at(2)));
        const std::vector<QVariant>& p = positions.at(at);
        const Amount amount = Amount::fromCents(v.at(3).toLongLong());
        rows.add({ { S("CODSES"), c.sessionCode() }, { S("APP"), side.app }, { S("IDBEC"), v.at(0) },
            { S("IMPLETTITALIANO"), AmountInWordsItalian(amount) }, { S("IMPLETTTEDESCO"), AmountInWordsGerman(amount) },
            { S("DISPONIBILITAINI"), p.at(0) }, { S("RIMBORSI"), p.at(1) }, { S("BUONIEMESSI"), p.at(2) }, { S("DISPONIBILITA"), p.at(3) } });
    }
    rows.flush();
    // Both views carry this condition, which narrows the shared table to one session and one side.
    // The session is left as a named placeholder, while the side is written into the text.
    const QString mine = S("w.CODSES = :CODSESSIONE AND w.APP = '%1'").arg(side.app);
    // The revenue view renames the two columns it uses and leaves out the two that hold nulls.
    const QString figures = side.expense ? S("w.DISPONIBILITAINI, w.RIMBORSI, w.BUONIEMESSI, w.DISPONIBILITA")
                                         : S("w.DISPONIBILITAINI AS TOTCASSA, w.RIMBORSI AS BUONIREINT");
    // Only the words and the box's position come from the work rows; the rest is joined from the
    // voucher and its master data. The left joins keep a voucher in the print when its party, town
    // or province is missing.
    const QString heads = c.createSessionView(S("VWPRNEC") + side.head().mid(2),
        S("SELECT b.%1 AS ID, b.%1, b.IDCASSA, b.IDCREDDEB, b.ESER, e.DENOMINAZIONE AS DESECONOMO, ").arg(side.key()) + MlAs(S("DESCASSA"), S("k")) +
            S(", ") + figures + S(", b.NUMERO, b.DTABEC, a.DENOMINAZIONE AS DESCREDITORE, a.INDIRIZZO, a.CODCAP AS CAPCREDITORE, ") +
            MlAs(S("DESCITTA"), S("t")) + S(", p.DESSIGLAPROV, a.CODFISC, a.PARTIVA, ") + MlAs(S("OGGETTO"), S("b")) +
            S(", ") + figures::VoucherAmount(side.side, S("b")) + S(" AS IMPORTO, w.IMPLETTITALIANO, w.IMPLETTTEDESCO") +
            (side.expense ? S(", ") + MlAs(S("DESCDR"), S("r")) : QString()) + S(" FROM %1 w JOIN %2 b ON b.%3 = w.IDBEC ").arg(kRows, side.head(), side.key()) +
            S("LEFT JOIN ECCASSE k ON k.IDCASSA = b.IDCASSA LEFT JOIN CFANAGRCREDDEB e ON e.IDCREDDEB = k.IDCREDDEB "
              "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = b.IDCREDDEB LEFT JOIN CPCITTA t ON t.IDRCITTA = a.IDRCITTARES "
              "LEFT JOIN CPPROVINCIA p ON p.IDRPROVINCIA = t.IDRPROVINCIA ") +
            (side.expense ? S("LEFT JOIN CFDESCENTRIRESP r ON r.NUMCDR = b.NUMCDR ") : QString()) + S("WHERE ") + mine);
    const QString movement = side.expense ? S("m.NUMIMP, m.DTAIMP") : S("m.NUMACC, m.DTAACC");
    // One row for each line of a chosen voucher, so a voucher without lines appears in the header
    // view only. Lines without an invoice or a movement are kept by the left joins. Reasons are
    // matched on APP as well as on their code, since each side has its own.
    const QString lines = c.createSessionView(S("VWPRNEC") + side.lines().mid(2),
        S("SELECT d.%1, d.NUMDETTBEC, f.NUMFAT, f.DTAFAT, k.CAP, k.ART, k.UEB, %2, d.IMPORTO, ").arg(side.key(), movement) + MlAs(S("OGGETTO"), S("d")) +
            S(", ") + MlAs(S("DESCAUSALE"), S("q")) + S(" FROM %1 w JOIN %2 d ON d.%3 = w.IDBEC ").arg(kRows, side.lines(), side.key()) +
            S("LEFT JOIN CIFATTURE f ON f.IDFATT = d.IDFATT LEFT JOIN %1 m ON m.%2 = d.%2 LEFT JOIN CFCAPITOLIPEG k ON k.IDCAPITOLO = m.IDCAPITOLO "
              "LEFT JOIN ECCAUSALI q ON q.APP = '%3' AND q.CODCAUSALE = d.CODCAUSALE WHERE ")
                .arg(figures::TablesOf(side.side).head, side.movement, side.app) +
            mine);
    c.setOutput(S("VISTATESTATA"), heads);
    c.setOutput(S("VISTADETTAGLIO"), lines);
    return 1;
}

} // namespace

// A row stands for one voucher in one session's print of one side. The amounts in words are stored
// because they are made by C++ functions, and the box figures because they come from a function
// call.
void DeclareVoucherPrintRows(Module& m)
{
    // the session's vouchers of a print, with what the views cannot compute
    Columns(m.table(kRows), S("*CODSES:i *APP:t1 *IDBEC:i IMPLETTITALIANO:t500 IMPLETTTEDESCO:t500 DISPONIBILITAINI:a RIMBORSI:a BUONIEMESSI:a "
                              "DISPONIBILITA:a"));
    DeclareSessionRows(kRows);
}

void RegisterVoucherPrintFunctions()
{
    for (const VoucherSide* side : { &Expense(), &Revenue() }) {
        // The handler refers to the side's object itself and not to the loop's pointer, which is
        // gone when the function is called. The objects behind Expense() and Revenue() must
        // therefore live as long as the registered functions.
        const VoucherSide& s = *side;
        RegisterFunction(s.package, S("fnVwFRMECBEc") + s.entity,
            { In(S("IDCASSA"), ParamType::Integer), In(S("ESER"), ParamType::Integer), In(S("NUMINIZIO"), ParamType::Integer),
                In(S("NUMFINE"), ParamType::Integer), In(S("DTAINIZIO"), ParamType::Date), In(S("DTAFINE"), ParamType::Date),
                In(S("IDCREDDEB"), ParamType::Integer), SessionParam(), Out(S("VISTATESTATA")), Out(S("VISTADETTAGLIO")) },
            [&s](CallContext& c) { return Prepare(c, s); });
    }
}

} // namespace corvan::db::pettycash
