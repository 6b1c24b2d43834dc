#pragma once
// Payment-slip flows over the collection orders of CashDbFixture.h: two sale invoices with a payment
// slip of subject `subject` (7001 of 100,00 and 7002 of 50,00), an assessment of 2025 (n. 5, id 801,
// detail 1 of 200,00) that both are linked to, and collection order n. 10 (id 510, detail 1) that
// carries the link of 7001 on for its whole amount; 7002 has no collection order. A bank's flow file
// (layout in LAYOUTS.md, kind F) pays 7001, 7002 and a slip whose invoice code names no invoice.

#include "database/treasury/tests/CashDbFixture.h"

namespace corvan::db::testing {

// Over CashDb, or over a host of forms built on it.
template <class Base>
class FrecciaData : public Base {
protected:
    using Base::S;
    void invoices()
    {
        this->orders(kCollections);
        const qint64 sale = this->value(S("SELECT MIN(IDTIPDOC) FROM CITIPDOC WHERE FLACQVEN = 'V'")).toLongLong();
        const auto invoice = [&](qint64 id, const char* number, qint64 cents) {
            this->insert(S("CIFATTURE"), {{S("IDFATT"), id}, {S("IDTIPDOC"), sale}, {S("ESER"), 2025}, {S("NUMPROT"), id - 7000}, {S("NUMFAT"), S(number)},
                                    {S("DTAFAT"), S("2025-02-01")}, {S("DTAREG"), S("2025-02-02")}, {S("IMPFATT"), cents},
                                    {S("IDCREDDEB"), this->subject.toLongLong()}, {S("FLSPESECALC"), S("S")}, {S("FLACQVEN"), S("V")}});
        };
        invoice(7001, "F1", 10000);
        invoice(7002, "F2", 5000);
        this->insert(S("CFACCERTAMENTI"), {{S("IDACC"), 801}, {S("ESER"), 2025}, {S("NUMACC"), 5}, {S("DTAACC"), S("2025-01-15")},
                                     {S("OGGETTO"), S("Proventi freccia")}, {S("IDCAPITOLO"), this->chapter(kCollections)}});
        this->insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 801}, {S("NUMDETTACC"), 1}, {S("IMPINI"), qint64(20000)},
                                         {S("IDCREDDEB"), this->subject.toLongLong()}, {S("OGGETTO"), S("Dettaglio freccia")}});
        link(1, 7001, 10000, true);
        link(2, 7002, 5000, false);
    }
    void link(qint64 id, qint64 invoice, qint64 cents, bool withOrder)
    {
        QVariantHash h{{S("IDFATFIN"), id}, {S("IDFATT"), invoice}, {S("IDACC"), 801}, {S("NUMDETTACC"), 1}, {S("IMPFIN"), cents}};
        if (withOrder) {
            h.insert(S("IDREV"), 510);
            h.insert(S("NUMDETTREV"), 1);
        }
        this->insert(S("CFFATFIN"), h);
    }

    // The records of a flow file.
    static QString Header(const char* name, const char* fileDate, const char* valueDate, qint64 credited)
    {
        return S("10") + S(name).leftJustified(40, QLatin1Char(' ')) + S(fileDate) + S(valueDate) + S("CAUS1") +
               QString::number(credited).rightJustified(15, QLatin1Char('0')) + S("IT00X01234012340000001234");
    }
    static QString Slip(int number, const char* paid, qint64 cents, qint64 invoice)
    {
        return S("20") + QString::number(number).rightJustified(7, QLatin1Char('0')) + S(paid) + S("        ") +
               QString::number(cents).rightJustified(15, QLatin1Char('0')) + S("0306909606") + S("12345SE") +
               QString::number(invoice).rightJustified(14, QLatin1Char('0'));
    }
    static QString Trailer(int records, int slips, qint64 total)
    {
        return S("90") + QString::number(records).rightJustified(7, QLatin1Char('0')) + QString::number(slips).rightJustified(7, QLatin1Char('0')) +
               QString::number(total).rightJustified(15, QLatin1Char('0'));
    }
    // The flow of the three slips: 7001, 7002 and an unknown invoice (9999).
    static QStringList Flow(const char* name = "FRECCIA0320.TXT")
    {
        return {Header(name, "20250318", "20250320", 15700), Slip(1, "20250310", 10000, 7001), Slip(2, "20250311", 5000, 7002),
                Slip(3, "20250312", 700, 9999), Trailer(5, 3, 15700)};
    }
    // "NUMPROGR:FLCONTAB:IDFATT" of the slips of the flow, in order.
    QStringList slips(int year = 2025, int flow = 1)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(this->body->connection())
                          .query(S("SELECT NUMPROGR, FLCONTAB, IDFATT FROM CIDETTFRECCIA WHERE ESER = ? AND NUMTRAC = ? ORDER BY NUMPROGR"), {year, flow});
        while (q.next())
            out << S("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).isNull() ? S("-") : q.value(2).toString());
        return out;
    }
};

using FrecciaDb = FrecciaData<CashDb>;

} // namespace corvan::db::testing
