/*
 * Fills a work table with the details of payment or collection orders and puts two session views
 * over it, the rows and their total. One function does this for both sides: the side's description
 * supplies the table, column and parameter names, and figures::TablesOf the tables and keys to
 * read. Declaration, registration and query all build their names from that same description, so a
 * name changed there changes in all three. The two descriptions are static objects because the
 * registered function keeps a reference to the one it was given.
 */
#include "database/expenditure/prints/OrdersByCode.h"

#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/expenditure/prints/RevenuePrintSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Returns 1 with both views set, or fails before any row is written when a year is missing. Years
// given in reverse are not refused: no order meets both bounds, so the list is empty and its total
// 0.
int OrdersByCode(CallContext& c, const OrdersByCodeSide& s)
{
    SqlRunner& sql = c.sql();
    const figures::SideTables& t = figures::TablesOf(s.side);
    if (c.isNull(S("ESERDA")) || c.isNull(S("ESERA")))
        return c.fail(S("Gli esercizi sono obbligatori."));
    // The key without its ID prefix gives the other names: IDMAND leads to NUMMAND and
    // NUMDETTMAND.
    const QString number = S("NUM") + t.orderKey.mid(2), detail = S("NUMDETT") + t.orderKey.mid(2);
    revenueprints::Conditions w;
    w.add(S("r.ESER >= ? AND r.ESER <= ?"), {c.value(S("ESERDA")), c.value(S("ESERA"))});
    w.ifSet(c.value(s.numbers + S("DA")), S("r.%1 >= ?").arg(number));
    w.ifSet(c.value(s.numbers + S("A")), S("r.%1 <= ?").arg(number));
    // the parts rebuild the codes that bound the range (up to the first part left empty): bounded part
    // by part, the first and last code of the register ("1010103" to "4000005") would ask for a
    // function from 01 to 00 and choose nothing
    QString from, to;
    // Each end of the range closes by itself at its first empty part, and what follows is ignored
    // even when filled: title 1, function 01, no service and intervention 05 give "101". The parts
    // are joined as text, so each must come with its leading zeros or the later ones shift out of
    // place. Inside the loop t is the upper text and hides the side's tables.
    bool fromOpen = false, toOpen = false;
    for (const auto& p : s.parts) {
        const QString f = c.text(S(p.from)).trimmed(), t = c.text(S(p.to)).trimmed();
        fromOpen = fromOpen || f.isEmpty();
        toOpen = toOpen || t.isEmpty();
        if (!fromOpen)
            from += f;
        if (!toOpen)
            to += t;
    }
    if (!from.isEmpty())
        w.add(S("SUBSTR(c.UEB, 1, %1) >= ?").arg(from.size()), {from});
    // Comparing just as many characters as the bound has makes a short upper bound take in its
    // whole branch: with "101", the code 1010305 is kept because its first three characters are
    // equal, while 1020101 is left out.
    if (!to.isEmpty())
        w.add(S("SUBSTR(c.UEB, 1, %1) <= ?").arg(to.size()), {to});
    w.ifSet(c.value(S("VOCEDA")), S("c.CODVOCE >= ?"));
    w.ifSet(c.value(S("VOCEA")), S("c.CODVOCE <= ?"));

    revenueprints::StartRows(c, s.table);
    // The columns here and the values of the SELECT below pair by position, so a change to one
    // list needs the same change at the same place in the other. The movement and the party are
    // left joined: a detail without them stays in the list with those columns null. The text of
    // the conditions goes in last, and its values are bound in the order in which the conditions
    // were added.
    sql.exec(S("INSERT INTO %1 (CODSES, %2, %3, ESER, UEB, CODVOCE, %4, %5, %6, %7, %8, %9, NUMCDR, DESCDR, CODRESP, DESRESP, DESANAGRCAP, "
               "CAPART, IDCREDDEB, %10, CODCDC) ")
                 .arg(s.table, t.orderKey, detail, number, s.date, s.subject, s.amount, s.movementYear, s.movementNumber)
                 .arg(s.party) +
                 S("SELECT %1, d.%2, d.%3, r.ESER, c.UEB, c.CODVOCE, r.%4, r.%5, %6, %7, ea.ESER, ea.%8, %9, %10, d.IDCREDDEB, cr.DENOMINAZIONE, "
                   "d.CODCDC FROM %11 r JOIN %12 d ON d.%2 = r.%2%13 LEFT JOIN %14 ea ON ea.%15 = d.%15 "
                   "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB WHERE r.DTAANN IS NULL%16")
                     .arg(c.sessionCode())
                     .arg(t.orderKey, detail, number, t.orderDate, MlJoinSql(S("OGGETTO"), S("r")), figures::OrderDetailAmount(s.side, S("d")),
                          S("NUM") + t.key.mid(2), revenueprints::CentreColumns(S("r")))
                     .arg(revenueprints::ChapterArticle(S("c")), t.orders, t.orderDetails, revenueprints::ChapterJoins(S("r")), t.head, t.key, w.sql),
             w.values);
    c.setOutput(S("VISTADETT"), c.createSessionView(s.view, S("SELECT t.*") + revenueprints::OwnRows(s.table)));
    // The sum runs over the work rows of the session, so it agrees with the detail view; COALESCE
    // turns the null sum of an empty list into 0.
    c.setOutput(S("VISTATOT"),
                c.createSessionView(s.totalView, S("SELECT COALESCE(SUM(t.%1), 0) AS %2").arg(s.amount, s.total) + revenueprints::OwnRows(s.table)));
    return 1;
}

} // namespace

const OrdersByCodeSide& PaymentsByCodeSide()
{
    // The parts must stand in the order they have in the code, since the query joins them in
    // sequence: 1, 01, 01 and 03 make 1010103.
    static const OrdersByCodeSide side{figures::Side::Expenditure, S("pkGestStampeSpese"), S("fnVWPRNMandCodMecc"), S("CFPRNMANDCODMECC"),
                                       S("VWPRNMANDCODMECC"), S("VWPRNMANDCODMECCTOT"), S("MAND"), S("DATAMAND"), S("OGGMANDATO"), S("TOTMAND"),
                                       S("ESERIMP"), S("NUMIMP"), S("CREDITORE"), S("TOTMAND"),
                                       {{"TITDA", "TITA", 1, 1}, {"FUNDA", "FUNA", 2, 2}, {"SERDA", "SERA", 4, 2}, {"INTDA", "INTA", 6, 2}}};
    return side;
}

const OrdersByCodeSide& CollectionsByCodeSide()
{
    static const OrdersByCodeSide side{figures::Side::Revenue, S("pkGestStampeEntrate"), S("fnVWRiscCodMecc"), S("CFPRNRISCCODMECC"),
                                       S("VWPRNRISCCODMECC"), S("VWPRNRISCCODMECCTOT"), S("REV"), S("DATAREV"), S("OGGREVERSALE"), S("TOTREV"),
                                       S("ESERACC"), S("NUMACC"), S("DEBITORE"), S("SOMMAREV"),
                                       {{"TITDA", "TITA", 1, 1}, {"CATDA", "CATA", 2, 2}, {"RISDA", "RISA", 4, 4}}};
    return side;
}

void DeclareOrdersByCode(Module& m, const OrdersByCodeSide& s)
{
    const figures::SideTables& t = figures::TablesOf(s.side);
    const QString suffix = t.orderKey.mid(2);
    Columns(m.table(s.table), S("*CODSES:i *%1:i *NUMDETT%2:i ESER:i UEB:t20 CODVOCE:t10 NUM%2:i %3:d %4:t4000 %5:a %6:i %7:i CAPART:t20 "
                                "IDCREDDEB:i %8:t346 CODCDC:t4 NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 DESANAGRCAP:t4000")
                                  .arg(t.orderKey, suffix, s.date, s.subject, s.amount, s.movementYear, s.movementNumber, s.party));
}

// The description is captured by reference and read at each call, so it must outlive the
// registration; a temporary would leave the function with a dangling reference.
void RegisterOrdersByCode(const OrdersByCodeSide& s)
{
    std::vector<Param> params{SessionParam(S("CODSES")), In(S("ESERDA"), ParamType::Integer), In(S("ESERA"), ParamType::Integer),
                              In(s.numbers + S("DA"), ParamType::Integer), In(s.numbers + S("A"), ParamType::Integer)};
    // Each part adds its lower and upper parameter side by side, in the order of the parts: TITDA,
    // TITA, then FUNDA, FUNA for payments or CATDA, CATA for collections.
    for (const auto& p : s.parts) {
        params.push_back(In(S(p.from)));
        params.push_back(In(S(p.to)));
    }
    params.push_back(In(S("VOCEDA")));
    params.push_back(In(S("VOCEA")));
    params.push_back(Out(S("VISTADETT")));
    params.push_back(Out(S("VISTATOT")));
    RegisterFunction(s.package, s.function, params, [&s](CallContext& c) { return OrdersByCode(c, s); });
}

} // namespace corvan::db
