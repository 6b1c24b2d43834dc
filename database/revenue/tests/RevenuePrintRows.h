/*
 * Fills the tables with a small, fixed set of revenue rows, written as literal arrays that loops
 * turn into inserts. The function has no database access of its own: each row goes as a table name
 * and a hash of column values to the callback of the caller, who also supplies the ids of the
 * centres and debtors. Rows go in from parent to child (chapters, assessments, details, the
 * variation, orders with their details, the reduction), so a row's parent is inserted before it.
 * Amounts are whole cents and dates are ISO text.
 */
#pragma once
// The movements of 2031 the revenue prints are tested on (the demo's are of the current year):
//     chapters 9301 (60/1, UEB 2010010, 1000,00 + 100,00 - 50,00) and 9302 (61/1, UEB 2010020, 500,00)
//     of centre A, 9303 (62/1, UEB 2010030, 200,00) of centre B, and 9300 (60/1 of 2030)
//     assessment 601 (n. 1, 9301, 01/02): detail 1 of 200,00 (cost centre C1, increased by 50,00 on
//         01/03), detail 2 of 100,00 (C2, the other debtor)
//     assessment 602 (n. 2, 9302, 01/05): detail 1 of 400,00
//     assessment 603 (n. 3, 9301, 15/01, annulled 15/02): detail 1 of 100,00
//     assessment 605 (n. 5, 9303, 10/01): detail 1 of 50,00
//     assessment 600 (2030, n. 1, 9300): detail 1 of 500,00
//     collection orders: 701 (n. 1, 10/02) of 80,00 on 601/1; 702 (n. 2, 01/04, annulled 10/04) of
//         20,00 on 601/1; 703 (n. 3, 05/03) of 30,00 on 601/2 reduced by 10,00 on 20/03; 704 (n. 4,
//         15/03) of 60,00 on 600/1 (a residue); 705 (n. 5, 10/05) of 40,00 on 602/1, not printed.
// The orders but 705 are printed the day after their date.

#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <functional>

namespace corvan::db::testing {

// The residue's chapter and assessment are dated from kPrintYear - 1, so moving this year moves
// both years together.
constexpr int kPrintYear = 2031;

using RowInserter = std::function<void(const QString& table, const QVariantHash& values)>;

// Centre cdrA goes to chapters 9301, 9302 and 9300, cdrB to 9303 alone. The ids are constants, so
// a second call on the same tables would hand over the same ids again.
inline void InsertRevenuePrintRows(const RowInserter& insert, qint64 cdrA, qint64 cdrB, qint64 debtor, qint64 otherDebtor)
{
    const auto S = [](const char* s) { return QString::fromUtf8(s); };
    // Builds a date in kPrintYear only: "02-11" becomes "2031-02-11". Assessment dates are built
    // from the row's own year instead, because 600 belongs to 2030.
    const auto day = [](const char* monthDay) { return QStringLiteral("%1-%2").arg(kPrintYear).arg(QString::fromLatin1(monthDay)); };
    // In cents: 9301 carries 100000 + 10000 - 5000 = 105000, that is 1050,00.
    const struct { int id, year, cap; const char* ueb; const char* voce; qint64 cdr, appropriation, increase, decrease; } chapters[] = {
        {9301, kPrintYear, 60, "2010010", "101", cdrA, 100000, 10000, 5000},
        {9302, kPrintYear, 61, "2010020", "102", cdrA, 50000, 0, 0},
        {9303, kPrintYear, 62, "2010030", "103", cdrB, 20000, 0, 0},
        {9300, kPrintYear - 1, 60, "2010010", "101", cdrA, 100000, 0, 0},
    };
    for (const auto& c : chapters)
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), c.id}, {S("ESER"), c.year}, {S("APP"), S("E")}, {S("CAP"), c.cap}, {S("ART"), 1},
                                    {S("UEB"), S(c.ueb)}, {S("CODVOCE"), S(c.voce)}, {S("CODCDR"), c.cdr}, {S("STANZINI"), c.appropriation},
                                    {S("VARAUM"), c.increase}, {S("VARDIM"), c.decrease}});
    // Each amount must equal the sum of the details listed further down: 601 has 30000 = 20000 +
    // 10000.
    const struct { int id, year, number, chapter; const char* date; const char* annulled; qint64 amount; } assessments[] = {
        {601, kPrintYear, 1, 9301, "02-01", nullptr, 30000}, {602, kPrintYear, 2, 9302, "05-01", nullptr, 40000},
        {603, kPrintYear, 3, 9301, "01-15", "02-15", 10000}, {605, kPrintYear, 5, 9303, "01-10", nullptr, 5000},
        {600, kPrintYear - 1, 1, 9300, "01-10", nullptr, 50000},
    };
    for (const auto& a : assessments) {
        QVariantHash head{{S("IDACC"), a.id}, {S("ESER"), a.year}, {S("NUMACC"), a.number}, {S("IDCAPITOLO"), a.chapter},
                          {S("DTAACC"), QStringLiteral("%1-%2").arg(a.year).arg(S(a.date))}, {S("IMPINI"), a.amount},
                          {S("OGGETTO"), QStringLiteral("Accertamento %1").arg(a.id)}};
        // Assessments still in force get no DTAANN key at all, rather than an empty value.
        if (a.annulled)
            head.insert(S("DTAANN"), day(a.annulled));
        insert(S("CFACCERTAMENTI"), head);
    }
    const struct { int acc, num; qint64 debtor, amount; const char* cdc; } details[] = {
        {601, 1, debtor, 20000, "C1"}, {601, 2, otherDebtor, 10000, "C2"}, {602, 1, debtor, 40000, nullptr},
        {603, 1, debtor, 10000, nullptr}, {605, 1, debtor, 5000, nullptr}, {600, 1, debtor, 50000, nullptr},
    };
    for (const auto& d : details) {
        QVariantHash row{{S("IDACC"), d.acc}, {S("NUMDETTACC"), d.num}, {S("IDCREDDEB"), d.debtor}, {S("IMPINI"), d.amount},
                         {S("OGGETTO"), QStringLiteral("Dettaglio %1/%2").arg(d.acc).arg(d.num)}};
        // Only the two details of 601 name a cost centre; for the others the column is left out of
        // the insert.
        if (d.cdc)
            row.insert(S("CODCDC"), S(d.cdc));
        insert(S("CFDETTACCERTAMENTI"), row);
    }
    // The increase lives in its own row and the stored amounts stay as they were: detail 601/1
    // keeps 20000 and reaches 25000 only when this row is added.
    insert(S("CFVARACC"), {{S("IDACC"), 601}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("ESER"), kPrintYear}, {S("DTAMOV"), day("03-01")},
                           {S("IMPAUMCOMP"), qint64(5000)}});
    const struct { int id, number, acc, det; const char* date; const char* printed; const char* annulled; qint64 amount; } orders[] = {
        {701, 1, 601, 1, "02-10", "02-11", nullptr, 8000}, {702, 2, 601, 1, "04-01", "04-02", "04-10", 2000},
        {703, 3, 601, 2, "03-05", "03-06", nullptr, 3000}, {704, 4, 600, 1, "03-15", "03-16", nullptr, 6000},
        {705, 5, 602, 1, "05-10", nullptr, nullptr, 4000},
    };
    for (const auto& o : orders) {
        // An order on the residue 600 is booked on 9301, the chapter of the current year with the
        // same CAP and UEB, and not on the assessment's own 9300. Only 602 leads to 9302; an order
        // added on 605 would need a case of its own to reach 9303.
        QVariantHash head{{S("IDREV"), o.id}, {S("ESER"), kPrintYear}, {S("NUMREV"), o.number}, {S("IDACC"), o.acc},
                          {S("IDCAPITOLO"), o.acc == 600 ? 9301 : o.acc == 602 ? 9302 : 9301}, {S("DTAREV"), day(o.date)},
                          {S("IMPINI"), o.amount}, {S("OGGETTO"), QStringLiteral("Reversale %1").arg(o.number)}};
        if (o.printed)
            head.insert(S("DTASTAMPA"), day(o.printed));
        if (o.annulled) {
            head.insert(S("DTAANN"), day(o.annulled));
            head.insert(S("MOTIVAZANN"), S("Errore di imputazione"));
        }
        insert(S("CFREVERSALI"), head);
        // Every order has a single detail for its full amount. Its debtor has to be the one of the
        // assessment detail it collects, hence otherDebtor for 601/2.
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), o.id}, {S("NUMDETTREV"), 1}, {S("IDACC"), o.acc}, {S("NUMDETTACC"), o.det},
                                      {S("IDCREDDEB"), o.acc == 601 && o.det == 2 ? otherDebtor : debtor}, {S("IMPINI"), o.amount}});
    }
    // Leaves order 703 with 3000 - 1000 = 2000 cents, while its stored amount remains 3000.
    insert(S("CFSTORNIREV"), {{S("IDREV"), 703}, {S("NUMDETTREV"), 1}, {S("NUMSTORNOREV"), 1}, {S("ESER"), kPrintYear},
                              {S("DTAMOV"), day("03-20")}, {S("IMPDIMCOMP"), qint64(1000)}});
}

} // namespace corvan::db::testing
