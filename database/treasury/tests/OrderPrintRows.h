#pragma once
// The payment orders of 2032 the order print is tested on (the demo's are of the current year), on
// chapter 9401 (1010/1, 50.000,00 + 2.000,00 - 500,00) with commitment 9411 (n. 7 of 2032) and the
// residual commitment 9410 (n. 3 of 2031):
//     9421 n. 10 of 1.000,00, printed on 01/03: one detail of the demo's first creditor, by bank
//     9422 n. 11 of 1.234,56, stamp duty on the body: detail 1 of 1.000,00 of the first creditor by
//          bank with 20,00 withheld and a CIG, detail 2 of 234,56 of the second creditor to his payee
//     9423 n. 12 of 21,00 on the residual commitment: one detail of the second creditor, by post
//     9424 n. 13 of 500,00, annulled on 01/04 for "Errore di imputazione"
//     9425 n. 14 of 70,00, still provisional in a generation; 9426 n. 11 of 2031, of 10,00
// Orders 11 to 13 are not printed yet.

#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <functional>

namespace corvan::db::testing {

constexpr int kOrderYear = 2032;

using OrderRowInserter = std::function<void(const QString& table, const QVariantHash& values)>;

inline void InsertPaymentOrderRows(const OrderRowInserter& insert)
{
    const auto S = [](const char* s) { return QString::fromUtf8(s); };
    const auto day = [](int year, const char* monthDay) { return QStringLiteral("%1-%2").arg(year).arg(QString::fromLatin1(monthDay)); };
    insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9401}, {S("ESER"), kOrderYear}, {S("APP"), S("S")}, {S("CAP"), 1010}, {S("ART"), 1},
                                {S("UEB"), S("1010103")}, {S("CODTIT"), S("1")}, {S("CODINT"), S("03")}, {S("STANZINI"), qint64(5000000)},
                                {S("VARAUM"), qint64(200000)}, {S("VARDIM"), qint64(50000)}});
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9411}, {S("ESER"), kOrderYear}, {S("NUMIMP"), 7}, {S("DTAIMP"), day(kOrderYear, "01-15")},
                            {S("IDCAPITOLO"), 9401}, {S("IMPINI"), qint64(5000000)}, {S("OGGETTO"), S("Manutenzione strade")}});
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9410}, {S("ESER"), kOrderYear - 1}, {S("NUMIMP"), 3}, {S("DTAIMP"), day(kOrderYear - 1, "05-02")},
                            {S("IMPINI"), qint64(100000)}, {S("OGGETTO"), S("Fornitura dell'anno prima")}});
    // a payee for the second creditor: a payment type of kind "C" with its first payee
    insert(S("CFANAGRCREDTIPIPAG"), {{S("IDCREDDEB"), 2}, {S("NUMPAG"), 2}, {S("FLDEFAULT"), S("N")}, {S("IDTIPOPAG"), 4}});
    insert(S("CFQUIETANZANTI"), {{S("IDCREDDEB"), 2}, {S("NUMPAG"), 2}, {S("IDQUIET"), 1}, {S("COGNOME"), S("VERDI")}, {S("NOME"), S("LUCA")},
                                 {S("CODFISC"), S("VRDLCU70A01A952X")}, {S("DTANAS"), S("1970-01-01")}});
    const struct {
        int id, year, number;
        const char* date;
        const char* printed;
        qint64 amount;
        const char* stamp;
    } orders[] = {
        {9421, kOrderYear, 10, "02-10", "03-01", 100000, "N"}, {9422, kOrderYear, 11, "02-11", nullptr, 123456, "E"},
        {9423, kOrderYear, 12, "02-12", nullptr, 2100, nullptr}, {9424, kOrderYear, 13, "02-13", nullptr, 50000, "C"},
        {9425, kOrderYear, 14, "02-14", nullptr, 7000, nullptr},  {9426, kOrderYear - 1, 11, "02-11", nullptr, 1000, nullptr},
    };
    for (const auto& o : orders) {
        QVariantHash head{{S("IDMAND"), o.id}, {S("ESER"), o.year}, {S("NUMMAND"), o.number}, {S("DTAMAND"), day(o.year, o.date)},
                          {S("IDCAPITOLO"), o.year == kOrderYear ? 9401 : QVariant()}, {S("IDIMP"), o.id == 9423 ? 9410 : 9411},
                          {S("IMPINI"), o.amount}, {S("OGGETTO"), QStringLiteral("Mandato %1").arg(o.number)}};
        if (o.printed)
            head.insert(S("DTASTAMPA"), day(o.year, o.printed));
        if (o.stamp)
            head.insert(S("BOLLO"), S(o.stamp));
        if (o.id == 9424) {
            head.insert(S("DTAANN"), day(o.year, "04-01"));
            head.insert(S("MOTIVAZANN"), S("Errore di imputazione"));
        }
        if (o.id == 9425)
            head.insert(S("CODSESGEN"), 999);
        insert(S("CFMANDATI"), head);
    }
    const struct {
        int order, num, creditor, method;
        qint64 amount;
        int commitment;
    } details[] = {
        {9421, 1, 1, 1, 100000, 9411}, {9422, 1, 1, 1, 100000, 9411}, {9422, 2, 2, 2, 23456, 9411}, {9423, 1, 2, 1, 2100, 9410},
        {9424, 1, 1, 1, 50000, 9411},  {9425, 1, 1, 1, 7000, 9411},   {9426, 1, 1, 1, 1000, 9410},
    };
    for (const auto& d : details) {
        QVariantHash row{{S("IDMAND"), d.order}, {S("NUMDETTMAND"), d.num}, {S("IDIMP"), d.commitment}, {S("NUMDETTIMP"), 1},
                         {S("IDCREDDEB"), d.creditor}, {S("NUMPAG"), d.method}, {S("IMPINI"), d.amount},
                         {S("OGGETTO"), QStringLiteral("Dettaglio %1/%2").arg(d.order).arg(d.num)}};
        if (d.order == 9422 && d.num == 1)
            row.insert(S("CODCIG"), S("Z1A2B3C4D5"));
        insert(S("CFDETTMANDATI"), row);
    }
    insert(S("CFDETTRIT"), {{S("IDMAND"), 9422}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 1}, {S("IMPORTO"), qint64(10000)},
                            {S("IMPRIT"), qint64(2000)}});
}

} // namespace corvan::db::testing
