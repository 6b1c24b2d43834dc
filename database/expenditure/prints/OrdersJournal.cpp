/*
 * Writes one row per order of a year into a work table, with its amount split between residues and
 * competence, what has been paid or collected and what is left, and returns a session view of
 * those rows. An inner query works out the figures under the side's column names; an outer one
 * derives the remainder from them and filters on it. The side's description feeds the declaration,
 * the registration and the query alike, and must stay alive as long as the registered function,
 * which holds a reference to it.
 */
#include "database/expenditure/prints/OrdersJournal.h"

#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/expenditure/prints/RevenuePrintSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int Journal(CallContext& c, const OrdersJournalSide& s)
{
    SqlRunner& sql = c.sql();
    const figures::SideTables& t = figures::TablesOf(s.side);
    if (c.isNull(S("ESER")))
        return c.fail(S("L'esercizio è obbligatorio."));
    // The flag is read without regard to case or surrounding blanks. Left empty it passes the
    // check and later acts as "T", keeping both settled and open orders.
    const QString paid = c.text(s.flag).trimmed().toUpper();
    if (!paid.isEmpty() && paid != QLatin1String("S") && paid != QLatin1String("N") && paid != QLatin1String("T"))
        return c.fail(s.side == figures::Side::Revenue
                          ? S("Le reversali si scelgono incassate con \"S\", da incassare con \"N\", tutte con \"T\".")
                          : S("I mandati si scelgono pagati con \"S\", da pagare con \"N\", tutti con \"T\"."));
    // Equal dates pass, so a single day can be asked for; the check needs both dates, and one
    // alone leaves the other end open.
    if (c.date(S("DTADA")) && c.date(S("DTAA")) && *c.date(S("DTAA")) < *c.date(S("DTADA")))
        return c.fail(S("La data di fine precede la data di inizio."));
    const QString number = S("NUM") + t.orderKey.mid(2);
    revenueprints::Conditions w;
    w.add(S("r.ESER = ?"), {c.value(S("ESER"))});
    revenueprints::AddRanges(w, c, S("r"), s.numbers, number, t.orderDate);

    // a detail is of residues when its movement is of an earlier year than the order
    const auto part = [&](bool residues) {
        // A detail without a movement of its own takes that of its order. The two conditions
        // exclude each other, and a movement that is not found counts as competence, so the two
        // sums together give the net amount of all the details. An order of 2024 with 100 on a
        // commitment of 2022 and 50 on one of 2024 gives 100 of residues and 50 of competence.
        return S("(SELECT COALESCE(SUM(CASE WHEN %1 THEN %2 ELSE 0 END), 0) FROM %3 zd "
                 "LEFT JOIN %4 za ON za.%5 = COALESCE(zd.%5, r.%5) WHERE zd.%6 = r.%6)")
            .arg(residues ? S("za.ESER IS NOT NULL AND za.ESER <> r.ESER") : S("za.ESER IS NULL OR za.ESER = r.ESER"),
                 figures::OrderDetailAmount(s.side, S("zd")), t.orderDetails, t.head, t.key, t.orderKey);
    };
    const QString left = S("q.%1 + q.%2 - q.%3").arg(s.residues, s.competence, s.paid);
    // Something must have been paid and nothing be left: 100 + 50 - 150 = 0 is in full, while 120
    // paid leaves 30 and is not. An order of zero with nothing paid also has 0 left, but the first
    // test puts it among those still to pay.
    const QString inFull = S("q.%1 > 0 AND %2 <= 0").arg(s.paid, left);
    const QString kept = paid == QLatin1String("S") ? inFull : paid == QLatin1String("N") ? S("NOT (%1)").arg(inFull) : S("1 = 1");
    revenueprints::StartRows(c, s.table);
    // One list serves both as the target columns of the INSERT and, prefixed with q., as the
    // values selected, which keeps the two in the same order. The separator must stay a comma and
    // one space, because the loop below splits on exactly that; a name joined otherwise would miss
    // its prefix.
    const QString columns = S("%1, ESER, %2, %3, UEB, CODVOCE, CAP, ART, DESANAGRCAP, %4, %5, %6, %7")
                                .arg(t.orderKey, number, s.date, s.subject, s.residues, s.competence, s.paid);
    QString qualified;
    for (const QString& col : columns.split(S(", ")))
        qualified += (qualified.isEmpty() ? S("q.") : S(", q.")) + col;
    // The figures need the inner query because a WHERE cannot use the aliases of its own SELECT.
    // The conditions on r and c therefore go inside, and the choice by payment, written on q,
    // outside. The arguments fill the placeholders in ascending number across the chained calls,
    // so a new one in the middle shifts those after it.
    sql.exec(S("INSERT INTO %1 (CODSES, %2, RIMANENZA, IDRUTENTE) SELECT %3, %4, %5, q.IDRUTENTE FROM (SELECT r.%6, r.ESER, r.%7, "
               "r.%8 AS %9, c.UEB, c.CODVOCE, c.CAP, c.ART, %10 AS DESANAGRCAP, %11 AS %12, %13 AS %14, %15 AS %16, %17 AS %18, "
               "%19 AS IDRUTENTE FROM %20 r LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = r.IDCAPITOLO "
               "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART WHERE r.DTAANN IS NULL%21) q "
               "WHERE %22")
                 .arg(s.table, columns)
                 .arg(c.sessionCode())
                 .arg(qualified, left, t.orderKey, number, t.orderDate, s.date, MlJoinSql(S("DESANAGRCAP"), S("g")), MlJoinSql(S("OGGETTO"), S("r")),
                      s.subject, part(true))
                 .arg(s.residues, part(false), s.competence, figures::Paid(s.side, S("r")), s.paid, revenueprints::OrderUser(S("r")), t.orders,
                      w.sql, kept),
             w.values);
    c.setOutput(S("VISTA"), c.createSessionView(s.view, S("SELECT t.*") + revenueprints::OwnRows(s.table)));
    return 1;
}

} // namespace

const OrdersJournalSide& PaymentJournalSide()
{
    static const OrdersJournalSide side{figures::Side::Expenditure, S("pkGestStampeSpese"), S("fnVWPrnGiornSpese"), S("CFPRNGIORNMAND"),
                                        S("VWPRNGIORNMAND"), S("MAND"), S("FLPAGATI"), S("OGGETTO"), S("DTAMAND"), S("IMPMANDCOMP"),
                                        S("IMPMANDRES"), S("PAGATO"), false};
    return side;
}

const OrdersJournalSide& CollectionJournalSide()
{
    // The last value puts the session parameter first for collections; for payments it follows the
    // flag.
    static const OrdersJournalSide side{figures::Side::Revenue, S("pkGestStampeEntrate"), S("fnVWGiornReversali"), S("CFPRNGIORNREV"),
                                        S("VWPRNGIORNREV"), S("REV"), S("FLRISCOSSE"), S("OGGREVERSALE"), S("DATAREV"), S("IMPREVCOMP"),
                                        S("IMPREVRES"), S("RISCOSSO"), true};
    return side;
}

void DeclareOrdersJournal(Module& m, const OrdersJournalSide& s)
{
    const figures::SideTables& t = figures::TablesOf(s.side);
    // RIMANENZA and IDRUTENTE are named alike on both sides; the INSERT writes them by these fixed
    // names, outside the shared column list.
    Columns(m.table(s.table), S("*CODSES:i *%1:i ESER:i NUM%2:i %3:d UEB:t20 CODVOCE:t10 CAP:i ART:i DESANAGRCAP:t4000 %4:t4000 %5:a %6:a "
                                "%7:a RIMANENZA:a IDRUTENTE:i")
                                  .arg(t.orderKey, t.orderKey.mid(2), s.date, s.subject, s.residues, s.competence, s.paid));
}

void RegisterOrdersJournal(const OrdersJournalSide& s)
{
    std::vector<Param> params{In(S("ESER"), ParamType::Integer), In(s.numbers + S("DA"), ParamType::Integer), In(s.numbers + S("A"), ParamType::Integer),
                              In(S("DTADA"), ParamType::Date), In(S("DTAA"), ParamType::Date), In(S("CAPDA"), ParamType::Integer),
                              In(S("CAPA"), ParamType::Integer), In(S("ARTDA"), ParamType::Integer), In(S("ARTA"), ParamType::Integer), In(S("UEBDA")),
                              In(S("UEBA")), In(s.flag, ParamType::Flag)};
    // The session's place in the parameter list differs by side, but the output view comes last in
    // both.
    if (s.sessionFirst)
        params.insert(params.begin(), SessionParam(S("CODSES")));
    else
        params.push_back(SessionParam(S("CODSES")));
    params.push_back(Out(S("VISTA")));
    RegisterFunction(s.package, s.function, params, [&s](CallContext& c) { return Journal(c, s); });
}

} // namespace corvan::db
