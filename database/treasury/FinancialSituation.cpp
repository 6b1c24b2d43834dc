// The cash situation at a date ("pkUtilityFinanz"): what the orders of the date's year issued by then
// and not annulled by then amount to, net of the reductions made by then, and what was paid and
// collected on them by then; the same by budget title for the print; and the initial cash balance of
// a year.

#include "database/budget/structure/Figures.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/treasury/CashSides.h"
#include "database/treasury/FinancialSituationCalls.h"

#include <QDate>

namespace corvan::db {

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// The date as SQL text: a converted date, never what was typed.
QString Quoted(const QDate& date) { return QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\''); }

// The orders of the side issued by the end of `date` and standing then, with `where` (on the order
// `zo` and its chapter `zc`).
QString Issued(const CashSide& side, const QDate& date, const QString& where)
{
    const QString d = Quoted(date);
    const figures::Side figureSide = QLatin1String(side.orders) == QLatin1String("CFREVERSALI") ? figures::Side::Revenue : figures::Side::Expenditure;
    return S("(SELECT COALESCE(SUM(%1), 0) FROM %2 zd JOIN %3 zo ON zo.%4 = zd.%4 LEFT JOIN CFCAPITOLIPEG zc ON zc.IDCAPITOLO = zo.IDCAPITOLO "
             "WHERE zo.ESER = %5 AND zo.%6 <= %7 AND (zo.DTAANN IS NULL OR zo.DTAANN > %7)%8)")
        .arg(figures::OrderDetailAmount(figureSide, S("zd"), d), S(side.details), S(side.orders), S(side.orderKey), QString::number(date.year()),
             S(side.orderDate), d, where);
}

// What was paid or collected by the end of `date` on the orders of its year.
QString Cash(const CashSide& side, const QDate& date, const QString& where)
{
    return S("(SELECT COALESCE(SUM(zp.%1), 0) FROM %2 zp JOIN %3 zo ON zo.%4 = zp.%4 LEFT JOIN CFCAPITOLIPEG zc ON zc.IDCAPITOLO = zo.IDCAPITOLO "
             "WHERE zo.ESER = %5 AND zp.%6 <= %7%8)")
        .arg(S(side.amount), S(side.movements), S(side.orders), S(side.orderKey), QString::number(date.year()), S(side.date), Quoted(date), where);
}

QDate RequireDate(CallContext& c)
{
    const std::optional<QDate> date = c.date(S("DTALAVORO"));
    if (!date)
        c.refuse(S("Non è stata specificata la data di lavoro"));
    return *date;
}

int Situation(CallContext& c)
{
    const QDate date = RequireDate(c);
    const auto row = c.sql().firstRow(S("SELECT %1, %2, %3, %4").arg(Issued(PaymentSide(), date, {}), Cash(PaymentSide(), date, {}),
                                                                     Issued(CollectionSide(), date, {}), Cash(CollectionSide(), date, {})));
    const char* outputs[] = {"IMPMAND", "IMPPAG", "IMPREV", "IMPRISC"};
    for (int i = 0; i < 4; ++i)
        c.setOutput(S(outputs[i]), Amount::fromCents(row ? row->at(i).toLongLong() : 0).toWireText());
    return 1;
}

int SaveBalance(CallContext& c)
{
    const QVariant year = c.value(S("ESER"));
    if (year.isNull())
        return c.fail(S("Indicare l'esercizio del saldo di cassa."));
    if (c.isNull(S("IMPORTO")))
        return c.fail(S("Indicare l'importo del saldo di cassa."));
    CheckNotHeldByOthers(c.sql(), S("CFSALDICASSA"), LockKey({year}), c.sessionCode());
    const Table& table = *FindTable(S("CFSALDICASSA"));
    const QVariantHash values{{S("ESER"), year}, {S("IMPORTO"), c.value(S("IMPORTO"))}, {S("CODSES"), c.sessionCode()}};
    if (c.sql().exists(S("SELECT 1 FROM CFSALDICASSA WHERE ESER = ?"), {year}))
        UpdateRow(c.sql(), table, {S("ESER")}, values);
    else
        InsertRow(c.sql(), table, values);
    return 1;
}

// One row per budget title of the side, every title also without orders.
QString TitlesSql(const CashSide& side, const char* app, const char* ordered, const QDate& date)
{
    const QString ofTitle = S(" AND zc.APP = '%1' AND zc.CODTIT = t.CODTIT").arg(S(app));
    return S("SELECT t.CODTIT, ") + MlAs(S("DESTIT"), S("t")) + S(", %1 AS %2, %3 AS IMPCASSA FROM CFTITOLI t WHERE t.APP = '%4'")
                                                                    .arg(Issued(side, date, ofTitle), S(ordered), Cash(side, date, ofTitle), S(app));
}

int TitlesPrint(CallContext& c)
{
    const QDate date = RequireDate(c);
    c.setOutput(S("VISTAENTRATE"), c.createSessionView(S("VWPRNSITFINANZE"), TitlesSql(CollectionSide(), "E", "IMPREV", date)));
    c.setOutput(S("VISTASPESE"), c.createSessionView(S("VWPRNSITFINANZS"), TitlesSql(PaymentSide(), "S", "IMPMAND", date)));
    return 1;
}

} // namespace

void RegisterFinancialSituation()
{
    Register<sf::fnSituazFinanz>(Situation);
    Register<sf::fnCFSaldiCassaInsUpd>(SaveBalance)
        .withoutLock(
            S("la finestra del saldo non blocca la riga: un saldo tenuto da un'altra sessione è rifiutato"));
    Register<sf::fnVwPrnSituazFinanz>(TitlesPrint);
}

} // namespace corvan::db
