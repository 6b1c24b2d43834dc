// The demo body's movements: three commitments of the year (one only reserved, with no detail), two
// liquidations and three payment orders, one of them annulled and replaced by another. They stand on
// the demo chapters, which the budget structure's module fills after the expenditure tables are
// made, so they come in a module of their own declared after it. Their keys lie far above those that
// a user's first movements take. The same module carries the demo multi-year plan
// (MultiYearSchema.cpp).

#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <QSqlQuery>
#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
constexpr qint64 kBase = 900000;

void Rows(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    for (const char* table : {"CFCAPITOLIPEG", "CFCENTRIRESPONSABILITA", "CFANAGRCREDDEB", "CFATTI"})
        if (!FindTable(S(table)))
            return;
    if (sql.exists(S("SELECT 1 FROM CFIMPEGNI")))
        return;
    const int year = QDate::currentDate().year();
    QList<QVariantList> chapters;
    QSqlQuery q = sql.query(S("SELECT c.IDCAPITOLO, c.CODCDR, r.NUMCDR, r.CODRESP FROM CFCAPITOLIPEG c "
                              "JOIN CFCENTRIRESPONSABILITA r ON r.CODCDR = c.CODCDR WHERE c.APP = 'S' AND c.ESER = ? ORDER BY c.CAP, c.ART"),
                            {year});
    while (q.next() && chapters.size() < 2)
        chapters << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
    QList<qint64> creditors;
    QSqlQuery cq = sql.query(S("SELECT IDCREDDEB FROM CFANAGRCREDDEB ORDER BY IDCREDDEB"));
    while (cq.next() && creditors.size() < 2)
        creditors << cq.value(0).toLongLong();
    if (chapters.size() < 2 || creditors.size() < 2)
        return;
    const QVariant act = sql.scalar(S("SELECT MIN(IDATTO) FROM CFATTI WHERE IDTIPOATTO = 3"));
    const auto date = [year](const char* monthDay) { return QString::number(year) + QLatin1Char('-') + S(monthDay); };
    const auto centre = [](const QVariantList& ch, QVariantHash row) {
        row.insert(S("CODCDR"), ch.at(1));
        row.insert(S("NUMCDR"), ch.at(2));
        row.insert(S("CODRESP"), ch.at(3));
        return row;
    };

    const struct {
        int n;
        int chapter;
        const char* date;
        qint64 amount;
        const char* object;
        QList<std::pair<int, qint64>> details; // creditor index, amount
    } commitments[] = {
        {1, 0, "02-05", 120000, "Fornitura di cancelleria per gli uffici‡Lieferung von Büromaterial", {{0, 120000}}},
        {2, 1, "02-21", 500000, "Manutenzione dell'illuminazione pubblica‡Wartung der öffentlichen Beleuchtung", {{0, 300000}, {1, 200000}}},
        {3, 1, "03-10", 80000, "Prenotazione per le manifestazioni estive‡Vormerkung für die Sommerveranstaltungen", {}},
    };
    for (const auto& c : commitments) {
        const QVariantList& ch = chapters.at(c.chapter);
        const qint64 id = kBase + c.n;
        d.insert(S("CFIMPEGNI"), centre(ch, {{S("IDIMP"), id}, {S("ESER"), year}, {S("NUMIMP"), c.n}, {S("DTAIMP"), date(c.date)},
                                             {S("IDATTO"), act}, {S("IDCAPITOLO"), ch.at(0)}, {S("OGGETTO"), S(c.object)}, {S("IMPINI"), c.amount}}));
        int num = 0;
        for (const auto& [creditor, amount] : c.details)
            d.insert(S("CFDETTIMPEGNI"), centre(ch, {{S("IDIMP"), id}, {S("NUMDETTIMP"), ++num}, {S("DTAMOV"), date(c.date)}, {S("IDATTO"), act},
                                                     {S("IDCREDDEB"), creditors.at(creditor)}, {S("OGGETTO"), S(c.object)}, {S("IMPINI"), amount}}));
    }

    // liquidation n of commitment detail (imp, det) for the creditor of that detail
    const struct {
        int n, imp, det, creditor, chapter;
        const char* date;
        qint64 amount;
    } liquidations[] = {{1, 1, 1, 0, 0, "03-02", 120000}, {2, 2, 1, 0, 1, "03-15", 300000}};
    for (const auto& l : liquidations) {
        const QVariantList& ch = chapters.at(l.chapter);
        const qint64 id = kBase + l.n;
        d.insert(S("CFLIQUIDAZIONI"), centre(ch, {{S("IDLIQ"), id}, {S("ESER"), year}, {S("NUMLIQ"), l.n}, {S("DTALIQ"), date(l.date)},
                                                  {S("IDIMP"), kBase + l.imp}, {S("IDATTO"), act}, {S("OGGETTO"), S("Liquidazione fattura‡Rechnungsfreigabe")},
                                                  {S("IMPINI"), l.amount}}));
        d.insert(S("CFDETTLIQUIDAZIONI"), centre(ch, {{S("IDLIQ"), id}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), kBase + l.imp}, {S("NUMDETTIMP"), l.det},
                                                      {S("DTAMOV"), date(l.date)}, {S("IDCREDDEB"), creditors.at(l.creditor)},
                                                      {S("OGGETTO"), S("Liquidazione fattura‡Rechnungsfreigabe")}, {S("IMPINI"), l.amount}}));
    }

    // order 1 was annulled for wrong bank details and replaced by order 2; order 3 pays half of liquidation 2
    const struct {
        int n, liq, imp, creditor, chapter;
        const char* date;
        qint64 amount;
        const char* annulled;
        int replaces;
    } orders[] = {{1, 1, 1, 0, 0, "03-05", 120000, "03-08", 0}, {2, 1, 1, 0, 0, "03-09", 120000, nullptr, 1}, {3, 2, 2, 0, 1, "03-20", 150000, nullptr, 0}};
    for (const auto& o : orders) {
        const QVariantList& ch = chapters.at(o.chapter);
        const qint64 id = kBase + o.n;
        QVariantHash head{{S("IDMAND"), id}, {S("ESER"), year}, {S("NUMMAND"), o.n}, {S("DTAMAND"), date(o.date)}, {S("IDLIQ"), kBase + o.liq},
                          {S("IDIMP"), kBase + o.imp}, {S("IDCAPITOLO"), ch.at(0)}, {S("IDATTO"), act}, {S("IMPINI"), o.amount},
                          {S("OGGETTO"), S("Pagamento fattura‡Zahlung der Rechnung")}, {S("BOLLO"), S("N")}, {S("DTASCAD"), date("04-30")}};
        if (o.annulled) {
            head.insert(S("DTAANN"), date(o.annulled));
            head.insert(S("MOTIVAZANN"), S("Coordinate bancarie errate‡Falsche Bankverbindung"));
        }
        if (o.replaces)
            head.insert(S("IDMANDSOST"), kBase + o.replaces);
        d.insert(S("CFMANDATI"), centre(ch, head));
        d.insert(S("CFDETTMANDATI"), centre(ch, {{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("IDLIQ"), kBase + o.liq}, {S("NUMDETTLIQ"), 1},
                                                 {S("IDIMP"), kBase + o.imp}, {S("NUMDETTIMP"), 1}, {S("DTAMOV"), date(o.date)},
                                                 {S("IDCREDDEB"), creditors.at(o.creditor)}, {S("OGGETTO"), S("Pagamento fattura‡Zahlung der Rechnung")},
                                                 {S("IMPINI"), o.amount}}));
    }
    for (const char* table : {"CFIMPEGNI", "CFLIQUIDAZIONI", "CFMANDATI"})
        RaiseSequence(sql, S(table), kBase + 3);
}

} // namespace

void DeclareMultiYearDemo(Module& demo);
void DeclarePurchaseOrderDemo(Module& demo);

void DeclareExpenditureDemo()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Module& demo = DeclareModule(S("expenditure_demo"), 1).demo(Rows);
        DeclareMultiYearDemo(demo);
        DeclarePurchaseOrderDemo(demo);
    });
}

} // namespace corvan::db
