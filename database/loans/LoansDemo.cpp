// The demo body's loans: a lender and two loans, one typed with its plan of two instalments a year
// and one as the lender's file brings it.

#include "database/loans/LoansDatabase.h"

#include "database/engine/Schema.h"

namespace corvan::db::loans {

void DeclareLoansDemo(Module& m)
{
    m.demo([](DemoContext& d) {
        const auto S = [](const char* s) { return QString::fromUtf8(s); };
        const QVariant creditor = d.sql().scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE COALESCE(FLCREDDEB, 'C') <> 'D'"));
        if (creditor.isNull())
            return;
        const qint64 lender = d.nextId(S("MUENTIMUTUANTI"));
        d.insert(S("MUENTIMUTUANTI"), {{S("IDENTEMUTUANTE"), lender}, {S("DESENTEMUTUANTE"), ItalianGerman("Cassa Depositi e Prestiti", "Cassa Depositi e Prestiti")},
                                       {S("IDCREDDEB"), creditor}});
        d.insert(S("MUANAGRMUTUI"), {{S("POSIZIONE"), S("4400001")}, {S("IDENTEMUTUANTE"), lender},
                                     {S("DESTIPOOPERA"), ItalianGerman("Sistemazione strade comunali", "Sanierung der Gemeindestraßen")},
                                     {S("DTACONCESSIONE"), S("2023-11-15")}, {S("DTAINIZIO"), S("2024-01-01")}, {S("NUMDURATA"), 2},
                                     {S("PERCSAGGIO"), S("4")}, {S("IMPCAPITALENOM"), qint64(2000000)}, {S("FLIMPORT"), S("N")}});
        const struct {
            int number;
            const char* due;
            qint64 residual, capital, interest;
        } plan[] = {{1, "2024-07-01", 1514752, 485248, 40000}, {2, "2025-01-01", 1019799, 494953, 30295},
                    {3, "2025-07-01", 514947, 504852, 20396}, {4, "2026-01-01", 0, 514947, 10301}};
        for (const auto& p : plan)
            d.insert(S("MUPIANIAMMORT"), {{S("POSIZIONE"), S("4400001")}, {S("NUMRATA"), p.number}, {S("DTASCADRATA"), S(p.due)},
                                          {S("IMPDEBITORES"), p.residual}, {S("IMPQUOTACAPIT"), p.capital}, {S("IMPQUOTAINTER"), p.interest}});
        d.insert(S("MUANAGRMUTUI"), {{S("POSIZIONE"), S("4400002")}, {S("IDENTEMUTUANTE"), lender},
                                     {S("DESTIPOOPERA"), ItalianGerman("Ampliamento scuola elementare", "Erweiterung der Grundschule")},
                                     {S("DTACONCESSIONE"), S("2024-05-20")}, {S("DTAINIZIO"), S("2025-01-01")}, {S("NUMDURATA"), 1},
                                     {S("PERCSAGGIO"), S("3.5")}, {S("IMPCAPITALENOM"), qint64(1000000)}, {S("FLIMPORT"), S("S")}});
        d.insert(S("MUPIANIAMMORT"), {{S("POSIZIONE"), S("4400002")}, {S("NUMRATA"), 1}, {S("DTASCADRATA"), S("2025-12-31")},
                                      {S("IMPDEBITORES"), qint64(0)}, {S("IMPQUOTACAPIT"), qint64(1000000)}, {S("IMPQUOTAINTER"), qint64(35000)}});
    });
}

} // namespace corvan::db::loans
