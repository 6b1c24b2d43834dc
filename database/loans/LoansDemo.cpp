// The demo body's loans: a lender and two loans, one typed with its plan of two instalments a year
// (this year's quotas charged to a chapter of the year), one as the lender's file brings it.

#include "database/loans/LoansDatabase.h"

#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QDate>

namespace corvan::db::loans {

void DeclareLoansDemo(Module& m)
{
    m.demo([](DemoContext& d) {
        const auto S = [](const char* s) { return QString::fromUtf8(s); };
        if (!d.sql().tableExists(S("CFANAGRCREDDEB")))
            return;
        // the lending body is paid as a creditor of its own
        const qint64 creditor = d.sql().scalar(S("SELECT COALESCE(MAX(IDCREDDEB), 0) + 1 FROM CFANAGRCREDDEB")).toLongLong();
        d.insert(S("CFANAGRCREDDEB"), {{S("IDCREDDEB"), creditor}, {S("FLCREDDEB"), S("C")}, {S("INDATTIVO"), S("S")}, {S("FLTIPOSOGG"), S("G")},
                                       {S("FLECONDIP"), S("E")}, {S("DENOMINAZIONE"), S("CASSA DEPOSITI E PRESTITI SPA")},
                                       {S("RAGSOC"), S("CASSA DEPOSITI E PRESTITI SPA")}, {S("INDIRIZZO"), S("VIA GOITO 4")}, {S("CODCAP"), S("00185")},
                                       {S("FLESTERO"), S("N")}, {S("FLAVVPAG"), S("N")}});
        RaiseSequence(d.sql(), S("CFANAGRCREDDEB"), creditor);
        const qint64 lender = d.nextId(S("MUENTIMUTUANTI"));
        d.insert(S("MUENTIMUTUANTI"), {{S("IDENTEMUTUANTE"), lender}, {S("DESENTEMUTUANTE"), ItalianGerman("Cassa Depositi e Prestiti", "Cassa Depositi e Prestiti")},
                                       {S("IDCREDDEB"), creditor}});
        d.insert(S("MUANAGRMUTUI"), {{S("POSIZIONE"), S("4400001")}, {S("IDENTEMUTUANTE"), lender},
                                     {S("DESTIPOOPERA"), ItalianGerman("Sistemazione strade comunali", "Sanierung der Gemeindestraßen")},
                                     {S("DTACONCESSIONE"), QDate(QDate::currentDate().year() - 2, 11, 15).toString(Qt::ISODate)},
                                     {S("DTAINIZIO"), QDate(QDate::currentDate().year() - 1, 1, 1).toString(Qt::ISODate)}, {S("NUMDURATA"), 2},
                                     {S("PERCSAGGIO"), S("4")}, {S("IMPCAPITALENOM"), qint64(2000000)}, {S("FLIMPORT"), S("N")}});
        // the plans stand around the current year, their quotas on the year's first expenditure chapter
        const int y = QDate::currentDate().year();
        const QVariant chapter = d.sql().tableExists(S("CFCAPITOLIPEG"))
            ? d.sql().scalar(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S' AND ESER = ?"), {y})
            : QVariant();
        const struct {
            int number;
            QDate due;
            qint64 residual, capital, interest;
        } plan[] = {{1, QDate(y - 1, 7, 1), 1514752, 485248, 40000}, {2, QDate(y, 1, 1), 1019799, 494953, 30295},
                    {3, QDate(y, 7, 1), 514947, 504852, 20396}, {4, QDate(y + 1, 1, 1), 0, 514947, 10301}};
        for (const auto& p : plan) {
            QVariantHash row{{S("POSIZIONE"), S("4400001")}, {S("NUMRATA"), p.number}, {S("DTASCADRATA"), p.due.toString(Qt::ISODate)},
                             {S("IMPDEBITORES"), p.residual}, {S("IMPQUOTACAPIT"), p.capital}, {S("IMPQUOTAINTER"), p.interest}};
            if (p.due.year() == y && !chapter.isNull())
                row.insert(S("IDCAPQUOTACAPIT"), chapter);
            d.insert(S("MUPIANIAMMORT"), row);
            if (p.due.year() == y && !chapter.isNull())
                d.insert(S("MUMANDMUTUI"), {{S("IDMANDMUTUO"), d.nextId(S("MUMANDMUTUI"))}, {S("POSIZIONE"), S("4400001")}, {S("NUMRATA"), p.number},
                                            {S("IDCAPQUOTAINTER"), chapter}, {S("IMPCAPQUOTAINTER"), p.interest}});
        }
        d.insert(S("MUANAGRMUTUI"), {{S("POSIZIONE"), S("4400002")}, {S("IDENTEMUTUANTE"), lender},
                                     {S("DESTIPOOPERA"), ItalianGerman("Ampliamento scuola elementare", "Erweiterung der Grundschule")},
                                     {S("DTACONCESSIONE"), QDate(y - 2, 5, 20).toString(Qt::ISODate)},
                                     {S("DTAINIZIO"), QDate(y - 1, 1, 1).toString(Qt::ISODate)}, {S("NUMDURATA"), 1},
                                     {S("PERCSAGGIO"), S("3.5")}, {S("IMPCAPITALENOM"), qint64(1000000)}, {S("FLIMPORT"), S("S")}});
        d.insert(S("MUPIANIAMMORT"), {{S("POSIZIONE"), S("4400002")}, {S("NUMRATA"), 1}, {S("DTASCADRATA"), QDate(y - 1, 12, 31).toString(Qt::ISODate)},
                                      {S("IMPDEBITORES"), qint64(0)}, {S("IMPQUOTACAPIT"), qint64(1000000)}, {S("IMPQUOTAINTER"), qint64(35000)}});
    });
}

} // namespace corvan::db::loans
