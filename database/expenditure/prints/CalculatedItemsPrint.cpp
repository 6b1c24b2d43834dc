// The calculated items of the invoices printed for the calling session, one rule for both sides:
// expenses on the purchase invoices (pkGestStampeSpese.fnVWPRNSpeseCalc) and revenues on the sale
// invoices (pkGestStampeEntrate.fnVWPRNEntrateCalc). One row per calculated line of an invoice not
// cancelled, with its act, its chapter, the movement generated from it (none while it waits for
// its generation) and its invoice, within the act, the range of VAT sections (by their identifiers),
// of protocol numbers, of due dates and of invoice dates. A criterion left empty chooses nothing
// out; every value is bound.

#include "database/expenditure/prints/ExpenditureRegisters.h"

#include "database/budget/structure/ActTables.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/expenditure/prints/RevenuePrintSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct CalculatedSide {
    const char *package, *function, *table, *view;
    // the invoices' kind, the movement's key, number and date as the print names them, their table
    // and columns, and the amount's name
    const char *invoices, *key, *number, *date, *movements, *movementNumber, *movementDate, *amount;
};

const CalculatedSide kExpenses{"pkGestStampeSpese", "fnVWPRNSpeseCalc", "CFPRNSPESECALC", "VWPRNSPESECALC", "A", "IDIMP", "NUMIMP", "DTAIMP",
                               "CFIMPEGNI", "NUMIMP", "DTAIMP", "IMPFIN"};
const CalculatedSide kRevenues{"pkGestStampeEntrate", "fnVWPRNEntrateCalc", "CFPRNENTRATECALC", "VWPRNENTRATECALC", "V", "IDACC", "NUMACC", "DTAACC",
                               "CFACCERTAMENTI", "NUMACC", "DTAACC", "IMPFATT"};

int PrintCalculated(CallContext& c, const CalculatedSide& s)
{
    using revenueprints::Conditions;
    const auto p = [](const char* name) { return S(name); };
    Conditions w;
    w.ifSet(c.value(p("IDATTO")), p("l.IDATTO = ?"));
    w.between(c.value(p("SEZDA")), c.value(p("SEZA")), p("f.IDSEZIVA"));
    w.between(c.value(p("PROTDA")), c.value(p("PROTA")), p("f.NUMPROT"));
    w.between(c.value(p("SCADDA")), c.value(p("SCADA")), p("f.DTASCAD"));
    w.between(c.value(p("FATDA")), c.value(p("FATA")), p("f.DTAFAT"));
    const QString table = S(s.table);
    revenueprints::StartRows(c, table);
    c.sql().exec(S("INSERT INTO %1 (CODSES, IDFATTSC, IDATTO, NUMATTO, DTAATTO, DESTIPOATTO, DTAESEC, OGGETTO, IDCAPITOLO, CAP, ART, DESANAGRCAP, "
                   "%2, %3, %4, IDFATT, ESERFAT, NUMPROT, NUMFAT, DTAFAT, DTASCAD, IDSEZIVA, %5, IDCREDDEB, CREDITORE) "
                   "SELECT %6, l.IDFATTSC, l.IDATTO, a.NUMATTO, a.DTAATTO, %7, a.DTAESEC, %8, l.IDCAPITOLO, c.CAP, c.ART, %9, ")
                         .arg(table, S(s.key), S(s.number), S(s.date), S(s.amount), QString::number(c.sessionCode()), MlJoinSql(p("DESTIPOATTO"), p("ta")),
                              MlJoinSql(p("OGGETTO"), p("a")), MlJoinSql(p("DESANAGRCAP"), p("g"))) +
                     S("m.%1, m.%2, m.%3, f.IDFATT, f.ESER, f.NUMPROT, f.NUMFAT, f.DTAFAT, f.DTASCAD, f.IDSEZIVA, COALESCE(l.IMPORTO, 0), f.IDCREDDEB, "
                       "cr.DENOMINAZIONE FROM CIFATTSPESECALC l JOIN CIFATTURE f ON f.IDFATT = l.IDFATT "
                       "JOIN CITIPDOC td ON td.IDTIPDOC = f.IDTIPDOC AND td.FLACQVEN = '%4' "
                       "LEFT JOIN CFATTI a ON a.IDATTO = l.IDATTO LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO "
                       "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = l.IDCAPITOLO "
                       "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                       "LEFT JOIN %5 m ON m.%1 = l.%1 LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = f.IDCREDDEB WHERE f.DTAANN IS NULL")
                         .arg(S(s.key), S(s.movementNumber), S(s.movementDate), S(s.invoices), S(s.movements)) +
                     w.sql,
                 w.values);
    c.setOutput(p("NOMEVISTA"), c.createSessionView(S(s.view), S("SELECT t.IDFATTSC AS ID, t.*") + revenueprints::OwnRows(table)));
    return 1;
}

void Declare(Module& m, const CalculatedSide& s)
{
    Columns(m.table(S(s.table)), S("*CODSES:i *IDFATTSC:i IDATTO:i NUMATTO:i DTAATTO:d DESTIPOATTO:t4000 DTAESEC:d OGGETTO:t4000 IDCAPITOLO:i CAP:i "
                                   "ART:i DESANAGRCAP:t4000 %1:i %2:i %3:d IDFATT:i ESERFAT:i NUMPROT:i NUMFAT:t32 DTAFAT:d DTASCAD:d IDSEZIVA:i "
                                   "%4:a IDCREDDEB:i CREDITORE:t346")
                                     .arg(S(s.key), S(s.number), S(s.date), S(s.amount)));
}

void Register(const CalculatedSide& s)
{
    RegisterFunction(S(s.package), S(s.function),
                     {In(S("IDATTO"), ParamType::Integer), In(S("SEZDA"), ParamType::Integer), In(S("SEZA"), ParamType::Integer),
                      In(S("PROTDA"), ParamType::Integer), In(S("PROTA"), ParamType::Integer), In(S("SCADDA"), ParamType::Date),
                      In(S("SCADA"), ParamType::Date), In(S("FATDA"), ParamType::Date), In(S("FATA"), ParamType::Date), SessionParam(S("CODSES")),
                      Out(S("NOMEVISTA"))},
                     [&s](CallContext& c) { return PrintCalculated(c, s); });
}

} // namespace

void DeclareCalculatedItemsPrint(Module& m)
{
    Declare(m, kExpenses);
    Declare(m, kRevenues);
}

void RegisterCalculatedItemsPrint()
{
    Register(kExpenses);
    Register(kRevenues);
}

} // namespace corvan::db
