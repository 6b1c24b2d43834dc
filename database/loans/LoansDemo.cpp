// The demo body's loans: a lender and two loans, one typed with its plan of two instalments a year,
// one as the lender's file brings it. The typed loan's quotas of the year are paid from commitments
// of their own, made and assigned by the functions the forms call: the capital from the roads'
// extraordinary upkeep (2510/1), the interest from their ordinary upkeep (1520/1), each commitment
// with one detail for the lender's creditor, so that the orders of the year's instalments can be made.

#include "database/loans/LoansDatabase.h"

#include "database/budget/structure/DemoPlan.h"
#include "database/engine/Call.h"
#include "database/engine/DemoCalls.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "values/Amount.h"

#include <QDate>
#include <QSqlQuery>

namespace corvan::db::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The year's quotas of the typed loan on commitments of their own, through the functions the
// commitment form and the quota tab call.
void AssignDemoQuotas(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    const QString position = S("4400001");
    if (!sql.tableExists(S("CFIMPEGNI")) || !FindFunction(S("PkGestSpeseImp"), S("fnCfImpegniIns")) ||
        !sql.exists(S("SELECT 1 FROM MUANAGRMUTUI WHERE POSIZIONE = ?"), {position}))
        return;
    const int year = QDate::currentDate().year();
    const QVariant capitalChapter = budget::DemoChapterId(sql, year, "S", 2510, 1), interestChapter = budget::DemoChapterId(sql, year, "S", 1520, 1);
    const QVariant creditor = sql.scalar(S("SELECT e.IDCREDDEB FROM MUANAGRMUTUI a JOIN MUENTIMUTUANTI e ON e.IDENTEMUTUANTE = a.IDENTEMUTUANTE "
                                           "WHERE a.POSIZIONE = ?"),
                                         {position});
    // the year's first act, which the demo's other commitments of January stand on too
    const QVariant act = sql.scalar(S("SELECT MIN(IDATTO) FROM CFATTI WHERE DTAATTO = ?"), {S("%1-01-01").arg(year)});
    if (capitalChapter.isNull() || interestChapter.isNull() || creditor.isNull() || act.isNull())
        return;
    DemoCalls demo(d);
    const QString code = demo.code();
    const auto call = [&](const char* package, const char* function, const QStringList& args) { return demo.call(package, function, args); };
    const QString day = QDate(year, 1, 2).toString(S("dd/MM/yyyy"));
    const QString from = S("%1-01-01").arg(year), to = S("%1-12-31").arg(year);
    const auto commitment = [&](const QVariant& chapter, const char* subject, qint64 cents) {
        const QString number = call("PkGestSpeseImp", "fnCfImpegniMax", {QString::number(year), S("?"), S("?")}).values.value(1);
        const QString centre = sql.scalar(S("SELECT CODCDR FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter}).toString();
        const QString amount = Amount::fromCents(cents).toWireText();
        const QString id = call("PkGestSpeseImp", "fnCfImpegniIns",
                                {QString::number(year), number, day, act.toString(), S(subject), centre, chapter.toString(), QString(), amount,
                                 QString(), code, S("?"), S("?")})
                               .values.value(11);
        const QString stamp = sql.scalar(S("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = ?"), {id}).toString();
        call("PkGestSpeseImp", "fnCfImpegniRLkDph", {id, code, stamp, S("?")});
        call("PkGestSpeseImp", "fnCFDettImpIns",
             {id, day, act.toString(), S(subject), centre, creditor.toString(), QString(), amount, S("N"), S("N"), code, S("?")});
        call("PkGestSpeseImp", "fnCfImpegniRls", {id, code});
        return id;
    };
    const qint64 capital = sql.scalar(S("SELECT COALESCE(SUM(IMPQUOTACAPIT), 0) FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND DTASCADRATA BETWEEN ? AND ?"),
                                      {position, from, to})
                               .toLongLong();
    const qint64 interest = sql.scalar(S("SELECT COALESCE(SUM(IMPQUOTAINTER), 0) FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND DTASCADRATA BETWEEN ? AND ?"),
                                       {position, from, to})
                                .toLongLong();
    if (capital <= 0 || interest <= 0)
        return;
    const QString capitalImp = commitment(capitalChapter, "Rimborso quote capitale del mutuo 4400001‡Tilgung der Kapitalanteile des Darlehens 4400001", capital);
    const QString interestImp = commitment(interestChapter, "Interessi del mutuo 4400001‡Zinsen des Darlehens 4400001", interest);
    const QString stamp = sql.scalar(S("SELECT TMSLOCK FROM MUANAGRMUTUI WHERE POSIZIONE = ?"), {position}).toString();
    call("PkMutui", "fnMUAnagrMutuiRLkDph", {position, code, stamp, S("?")});
    std::vector<std::pair<QString, qint64>> due;
    QSqlQuery q = sql.query(S("SELECT NUMRATA, IMPQUOTAINTER FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND DTASCADRATA BETWEEN ? AND ? ORDER BY NUMRATA"),
                            {position, from, to});
    while (q.next())
        due.push_back({q.value(0).toString(), q.value(1).toLongLong()});
    for (const auto& [number, quota] : due) {
        call("PkMutui", "fnMUPianiAmmortQCUpd", {position, number, capitalChapter.toString(), capitalImp, QString(), QString(), QString(), code});
        call("PkMutui", "fnMUMandMutuiQIIns",
             {position, number, interestChapter.toString(), interestImp, QString(), QString(), QString(), Amount::fromCents(quota).toWireText(), code, S("?")});
    }
    call("PkMutui", "fnMUAnagrMutuiRls", {position, code});
}

} // namespace

void DeclareLoansDemo(Module& m)
{
    m.demo([](DemoContext& d) {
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
        // the plans stand around the current year; the year's quotas get their chapters and
        // commitments once the expenditure's demo is in (AssignDemoQuotas)
        const int y = QDate::currentDate().year();
        const struct {
            int number;
            QDate due;
            qint64 residual, capital, interest;
        } plan[] = {{1, QDate(y - 1, 7, 1), 1514752, 485248, 40000}, {2, QDate(y, 1, 1), 1019799, 494953, 30295},
                    {3, QDate(y, 7, 1), 514947, 504852, 20396}, {4, QDate(y + 1, 1, 1), 0, 514947, 10301}};
        for (const auto& p : plan)
            d.insert(S("MUPIANIAMMORT"), {{S("POSIZIONE"), S("4400001")}, {S("NUMRATA"), p.number}, {S("DTASCADRATA"), p.due.toString(Qt::ISODate)},
                                          {S("IMPDEBITORES"), p.residual}, {S("IMPQUOTACAPIT"), p.capital}, {S("IMPQUOTAINTER"), p.interest}});
        d.insert(S("MUANAGRMUTUI"), {{S("POSIZIONE"), S("4400002")}, {S("IDENTEMUTUANTE"), lender},
                                     {S("DESTIPOOPERA"), ItalianGerman("Ampliamento scuola elementare", "Erweiterung der Grundschule")},
                                     {S("DTACONCESSIONE"), QDate(y - 2, 5, 20).toString(Qt::ISODate)},
                                     {S("DTAINIZIO"), QDate(y - 1, 1, 1).toString(Qt::ISODate)}, {S("NUMDURATA"), 1},
                                     {S("PERCSAGGIO"), S("3.5")}, {S("IMPCAPITALENOM"), qint64(1000000)}, {S("FLIMPORT"), S("S")}});
        d.insert(S("MUPIANIAMMORT"), {{S("POSIZIONE"), S("4400002")}, {S("NUMRATA"), 1}, {S("DTASCADRATA"), QDate(y - 1, 12, 31).toString(Qt::ISODate)},
                                      {S("IMPDEBITORES"), qint64(0)}, {S("IMPQUOTACAPIT"), qint64(1000000)}, {S("IMPQUOTAINTER"), qint64(35000)}});
    });
}

// After the expenditure's demo, whose commitments take the numbers of the year first.
void DeclareLoansQuotasDemo() { DeclareModule(S("loans_demo"), 1).demo(AssignDemoQuotas); }

} // namespace corvan::db::loans
