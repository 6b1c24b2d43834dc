#pragma once
// The orders of 2033 the electronic order flow is tested on (the demo's are of the current year):
//   payment orders, on chapter 9711 (1020/3, item 1030299) through commitment 9712:
//     9701 n. 1, list 1: detail 1 of 1.000,00 to the first creditor by bank, detail 2 of 500,00 to the
//          second by post, less a reduction of 50,00
//     9702 n. 2, list 1: 200,00 to the second creditor
//     9703 n. 3, list 2: 300,00 to the first creditor
//     9704 n. 4, not printed; 9707 n. 7 still provisional in a generation; 9708 n. 1 of 2032
//     9705 n. 5, list 2, annulled on 10/03 ("Doppio pagamento"); 9706 n. 6, list 2, replaces it
//   collection orders: 9801 n. 1 and 9802 n. 2, list 1, from the fourth subject
// Every order but 9704 is printed.

#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <functional>
#include <tuple>

namespace corvan::db::testing {

constexpr int kFlowYear = 2033;

using FlowRowInserter = std::function<void(const QString& table, const QVariantHash& values)>;

inline void InsertOrderFlowRows(const FlowRowInserter& insert)
{
    const auto S = [](const char* s) { return QString::fromUtf8(s); };
    const auto day = [](int year, const char* monthDay) { return QStringLiteral("%1-%2").arg(year).arg(QString::fromLatin1(monthDay)); };
    insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9711}, {S("ESER"), kFlowYear}, {S("APP"), S("S")}, {S("CAP"), 1020}, {S("ART"), 3},
                                {S("UEB"), S("1010103")}, {S("CODVOCE"), S("1030299")}});
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9712}, {S("ESER"), kFlowYear}, {S("NUMIMP"), 4}, {S("DTAIMP"), day(kFlowYear, "01-10")},
                            {S("IDCAPITOLO"), 9711}, {S("IMPINI"), qint64(10000000)}, {S("OGGETTO"), S("Lavori stradali")}});
    const struct {
        int id, year, number;
        const char* date;
        int list;
        const char* listDate;
        qint64 amount;
    } orders[] = {
        {9701, kFlowYear, 1, "02-01", 1, "02-06", 150000}, {9702, kFlowYear, 2, "02-02", 1, "02-06", 20000},
        {9703, kFlowYear, 3, "02-20", 2, "03-01", 30000},  {9704, kFlowYear, 4, "02-21", 0, nullptr, 4000},
        {9705, kFlowYear, 5, "02-22", 2, "03-01", 9000},   {9706, kFlowYear, 6, "03-11", 2, "03-01", 9000},
        {9707, kFlowYear, 7, "03-12", 0, nullptr, 1000},   {9708, kFlowYear - 1, 1, "05-05", 1, "05-06", 1000},
    };
    for (const auto& o : orders) {
        QVariantHash head{{S("IDMAND"), o.id}, {S("ESER"), o.year}, {S("NUMMAND"), o.number}, {S("DTAMAND"), day(o.year, o.date)},
                          {S("IDIMP"), 9712}, {S("IMPINI"), o.amount}, {S("OGGETTO"), QStringLiteral("Mandato %1 - caffè").arg(o.number)}};
        if (o.id != 9704)
            head.insert(S("DTASTAMPA"), day(o.year, "03-05"));
        if (o.list) {
            head.insert(S("NUMDISTINTA"), o.list);
            head.insert(S("DTADISTINTA"), day(o.year, o.listDate));
        }
        if (o.id == 9705) {
            head.insert(S("DTAANN"), day(o.year, "03-10"));
            head.insert(S("MOTIVAZANN"), S("Doppio pagamento"));
        }
        if (o.id == 9706)
            head.insert(S("IDMANDSOST"), 9705);
        if (o.id == 9707)
            head.insert(S("CODSESGEN"), 999);
        insert(S("CFMANDATI"), head);
    }
    const struct {
        int order, num, creditor;
        qint64 amount;
    } details[] = {{9701, 1, 1, 100000}, {9701, 2, 2, 50000}, {9702, 1, 2, 20000}, {9703, 1, 1, 30000}, {9704, 1, 1, 4000},
                   {9705, 1, 1, 9000},   {9706, 1, 1, 9000},  {9707, 1, 1, 1000},  {9708, 1, 1, 1000}};
    for (const auto& d : details)
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), d.order}, {S("NUMDETTMAND"), d.num}, {S("IDIMP"), 9712}, {S("NUMDETTIMP"), 1},
                                    {S("IDCREDDEB"), d.creditor}, {S("NUMPAG"), 1}, {S("IMPINI"), d.amount},
                                    {S("OGGETTO"), QStringLiteral("Dettaglio %1/%2").arg(d.order).arg(d.num)}});
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 9701}, {S("NUMDETTMAND"), 2}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), kFlowYear},
                               {S("IMPDIMCOMP"), qint64(5000)}});

    for (const auto& [id, number, amount] : {std::tuple{9801, 1, qint64(7000)}, {9802, 2, qint64(3000)}}) {
        insert(S("CFREVERSALI"), {{S("IDREV"), id}, {S("ESER"), kFlowYear}, {S("NUMREV"), number}, {S("DTAREV"), day(kFlowYear, "02-03")},
                                  {S("IMPINI"), amount}, {S("DTASTAMPA"), day(kFlowYear, "03-05")}, {S("NUMDISTINTA"), 1},
                                  {S("DTADISTINTA"), day(kFlowYear, "02-06")}, {S("OGGETTO"), QStringLiteral("Reversale %1").arg(number)}});
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), id}, {S("NUMDETTREV"), 1}, {S("IDCREDDEB"), 4}, {S("IMPINI"), amount},
                                      {S("OGGETTO"), QStringLiteral("Incasso %1").arg(number)}});
    }
}

} // namespace corvan::db::testing
