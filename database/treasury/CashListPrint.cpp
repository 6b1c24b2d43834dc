// The day-by-day lists of the payments of payment orders ("pkGestStampeSpese.fnVWPRNPagamenti") and of
// the collections of collection orders ("pkGestStampeEntrate.fnVWPRNRiscossioni"): a view for the
// session of the single movements of a year whose order number and movement date fall in the ranges
// given (a limit left empty does not restrict), one row per movement with its order, chapter,
// counterpart and object, the detail's amount, what was recorded on it up to that day and what is
// left. The summary columns RIEP... hold the detail's figures on its last movement of the list only,
// so that their sums count every detail once.

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/treasury/CashSides.h"

#include <QDate>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct ListKind {
    const CashSide& side;
    const char* package;
    const char* function;
    const char* view;
    const char* counterpart; // CREDITORE / DEBITORE
    const char* total;       // TOTMAND / TOTREV
    const char* recorded;    // TOTPAG / TOTRISC
    const char* object;      // OGGETTOPAG / OGGETTORISC
};

QString Quoted(const QDate& date) { return QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\''); }

// The conditions of the ranges on the movement `alias` and, with `numbers`, on its order `o`; every
// value is a converted integer or date.
QString Conditions(CallContext& c, const CashSide& side, const QString& alias, bool numbers)
{
    QString where;
    const auto limit = [&](const char* param, const QString& column, const char* op) {
        const QVariant v = c.value(S(param));
        if (v.isNull())
            return;
        const QString literal = v.typeId() == QMetaType::QString ? Quoted(QDate::fromString(v.toString(), Qt::ISODate)) : QString::number(v.toLongLong());
        where += S(" AND %1 %2 %3").arg(column, S(op), literal);
    };
    if (numbers) {
        limit("NUMDA", S("o.") + S(side.number), ">=");
        limit("NUMA", S("o.") + S(side.number), "<=");
    }
    limit("DTADA", alias + QLatin1Char('.') + S(side.date), ">=");
    limit("DTAA", alias + QLatin1Char('.') + S(side.date), "<=");
    return where;
}

int ListView(CallContext& c, const ListKind& k)
{
    const CashSide& s = k.side;
    if (c.isNull(S("ESER")))
        return c.fail(S("Indicare l'esercizio."));
    const QString year = QString::number(c.value(S("ESER")).toLongLong());
    const QString key = S(s.orderKey), num = S(s.detailNum), mkey = S(s.movementKey), date = S(s.date), amount = S(s.amount);
    const QString detail = s.detailAmount(S("d"));
    // what the detail's movements add up to by the movement's day
    const QString byDay = S("(SELECT COALESCE(SUM(zp.%1), 0) FROM %2 zp WHERE zp.%3 = p.%3 AND zp.%4 = p.%4 AND zp.%5 <= p.%5)")
                              .arg(amount, S(s.movements), key, num, date);
    // no later movement of the detail in the list (of the same order: its number is in range)
    const QString last = S("NOT EXISTS (SELECT 1 FROM %1 zq WHERE zq.%2 = p.%2 AND zq.%3 = p.%3 AND (zq.%4 > p.%4 OR (zq.%4 = p.%4 AND zq.%5 > p.%5))%6)")
                             .arg(S(s.movements), key, num, date, mkey, Conditions(c, s, S("zq"), false));
    const QString sql =
        S("SELECT p.%1, o.%2, o.%3, o.%4, p.%5, p.%6, o.ESER, zc.CAP, zc.ART, zc.UEB, ").arg(date, key, S(s.number), S(s.orderDate), num, mkey) +
        MlAs(S("OGGETTO"), S("o")) + S(", ") + MlAs(S("OGGETTO"), S("p"), S(k.object)) +
        S(", cr.DENOMINAZIONE AS %1, %2 AS %3, %4 AS %5, %2 - %4 AS RESIDUO, p.%6, "
          "CASE WHEN %7 THEN %2 ELSE 0 END AS RIEPIMPORTO, CASE WHEN %7 THEN %4 ELSE 0 END AS RIEPMOV, "
          "CASE WHEN %7 THEN %2 - %4 ELSE 0 END AS RIEPRESIDUO "
          "FROM %8 p JOIN %9 d ON d.%10 = p.%10 AND d.%11 = p.%11 JOIN %12 o ON o.%10 = p.%10 "
          "LEFT JOIN CFCAPITOLIPEG zc ON zc.IDCAPITOLO = o.IDCAPITOLO LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
          "WHERE o.ESER = %13")
            .arg(S(k.counterpart), detail, S(k.total), byDay, S(k.recorded), amount, last, S(s.movements), S(s.details), key, num, S(s.orders), year) +
        Conditions(c, s, S("p"), true);
    c.setOutput(S("NOMEVISTA"), c.createSessionView(S(k.view), sql));
    return 1;
}

void Register(const ListKind& k)
{
    const ListKind* kind = &k;
    RegisterFunction(S(k.package), S(k.function),
                     {SessionParam(), In(S("ESER"), ParamType::Integer), In(S("NUMDA"), ParamType::Integer), In(S("NUMA"), ParamType::Integer),
                      In(S("DTADA"), ParamType::Date), In(S("DTAA"), ParamType::Date), Out(S("NOMEVISTA"))},
                     [kind](CallContext& c) { return ListView(c, *kind); });
}

} // namespace

void RegisterCashListPrint()
{
    static const ListKind payments{PaymentSide(), "pkGestStampeSpese", "fnVWPRNPagamenti", "VWPRNPAGAMENTI", "CREDITORE", "TOTMAND", "TOTPAG", "OGGETTOPAG"};
    static const ListKind collections{CollectionSide(), "pkGestStampeEntrate", "fnVWPRNRiscossioni", "VWPRNRISCOSSIONI", "DEBITORE", "TOTREV", "TOTRISC",
                                      "OGGETTORISC"};
    Register(payments);
    Register(collections);
}

} // namespace corvan::db
