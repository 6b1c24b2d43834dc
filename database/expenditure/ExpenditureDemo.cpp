// The demo body's expenditure: the year's commitments on the demo chapters (the staff's salaries and
// charges, the services let by contract, utilities, works, grants, a reservation with no detail),
// their liquidations on the suppliers' invoices and on the payrolls, and the payment orders that pay
// them, with the withholdings they carry (the employees' tax, the professional's withholding, the
// VAT of split payment); an order annulled for wrong bank details and replaced, orders issued to
// cover what the treasurer paid by direct debit, orders printed, listed and paid. Two commitments of
// the year before still wait for part of their payment: the residues the year pays. Every figure
// stays within what the stage before it leaves (no chapter committed beyond its appropriation, no
// detail liquidated beyond itself, no liquidation ordered beyond itself), and every movement is dated
// after its act. The movements stand on the demo chapters, which the budget structure's module
// fills after the expenditure tables are made, so they come in a module of their own declared after
// it. Their keys lie far above those that a user's first movements take. The same module carries
// the demo multi-year plan (MultiYearSchema.cpp) and purchase order (PurchaseOrders.cpp).

#include "database/expenditure/ExpenditureDemo.h"

#include "database/budget/structure/DemoPlan.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace corvan::db {

namespace demo {

QString S(const char* s) { return QString::fromUtf8(s); }

QString Day(int year, const char* monthDay) { return QString::number(year) + QLatin1Char('-') + S(monthDay); }

QVariant ActId(const SqlRunner& sql, const Act& act, int year)
{
    const QString y = QString::number(year + act.yearOffset);
    return sql.scalar(S("SELECT MIN(IDATTO) FROM CFATTI WHERE IDTIPOATTO = ? AND NUMATTO = ? AND DTAATTO >= ? AND DTAATTO <= ?"),
                      {act.type, act.number, y + S("-01-01"), y + S("-12-31")});
}

Place PlaceOf(const SqlRunner& sql, int year, const ChapterRef& c, const char* app)
{
    Place p;
    p.chapter = budget::DemoChapterId(sql, year, app, c.cap, c.art, c.ueb, c.centre);
    if (p.chapter.isNull())
        throw DbError(S("Capitolo %1/%2 del demo mancante nell'esercizio %3").arg(c.cap).arg(c.art).arg(year));
    const auto org = sql.firstRow(S("SELECT c.CODCDR, a.NUMCDR, a.CODRESP FROM CFCAPITOLIPEG c "
                                    "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR WHERE c.IDCAPITOLO = ?"),
                                  {p.chapter});
    p.codCdr = org->at(0);
    p.numCdr = org->at(1);
    p.codResp = org->at(2);
    return p;
}

QVariantHash WithPlace(const Place& p, QVariantHash row)
{
    row.insert(S("CODCDR"), p.codCdr);
    row.insert(S("NUMCDR"), p.numCdr);
    row.insert(S("CODRESP"), p.codResp);
    return row;
}

bool HasTables(std::initializer_list<const char*> tables)
{
    for (const char* t : tables)
        if (!FindTable(S(t)))
            return false;
    return true;
}

void InsertDemoLists(DemoContext& d, const std::vector<ListedOrder>& orders, const char* lists, const char* rows, const char* key,
                     const char* detail, const char* competence, const char* residue)
{
    if (!HasTables({lists, rows}))
        return;
    std::map<std::pair<int, int>, std::pair<qint64, qint64>> totals;
    std::map<std::pair<int, int>, QString> days;
    std::map<std::pair<int, int>, int> numbers;
    for (const ListedOrder& l : orders) {
        auto& t = totals[{l.year, l.list}];
        t.first += l.competence;
        t.second += l.residue;
        days[{l.year, l.list}] = l.day;
        d.insert(S(rows), {{S("ESER"), l.year}, {S("NUMDISTINTA"), l.list}, {S("RIGA"), ++numbers[{l.year, l.list}]}, {S("TIPO"), S("N")},
                           {S(key), l.order}, {S(detail), 1}, {S(competence), l.competence}, {S(residue), l.residue}});
    }
    for (const auto& [list, t] : totals)
        d.insert(S(lists), {{S("ESER"), list.first}, {S("NUMDISTINTA"), list.second}, {S("DTADISTINTA"), days[list]}, {S(competence), t.first},
                            {S(residue), t.second}});
}

} // namespace demo

namespace {

using namespace demo;

constexpr qint64 kBase = 900000;
constexpr qint64 kInvoiceBase = 760000;

struct DetailDef {
    int creditor;
    qint64 amount;
    const char* cig = nullptr;
    const char* cup = nullptr;
};

struct CommitmentDef {
    int yearOffset;
    ChapterRef chapter;
    const char* date;
    Act act;
    const char* object;
    qint64 amount;
    std::vector<DetailDef> details;
};

// The year's commitments in the order of their numbers, then those of the year before.
const std::vector<CommitmentDef>& Commitments()
{
    static const std::vector<CommitmentDef> list = {
        {0, {1020, 1}, "01-16", {1, 1}, "Retribuzioni del personale della segreteria‡Gehälter des Personals des Sekretariats", 18500000,
         {{14, 18500000}}},
        {0, {1022, 1}, "01-16", {1, 1}, "Contributi sulle retribuzioni della segreteria‡Sozialbeiträge auf die Gehälter des Sekretariats",
         5500000, {{11, 5500000}}},
        {0, {1025, 1}, "01-16", {1, 1}, "IRAP sulle retribuzioni del personale‡IRAP auf die Gehälter des Personals", 4800000, {{11, 4800000}}},
        {0, {1030, 1}, "01-16", {1, 1}, "Retribuzioni del personale dell'anagrafe‡Gehälter des Personals des Meldeamts", 11000000,
         {{14, 11000000}}},
        {0, {1080, 1}, "01-16", {1, 1}, "Retribuzioni del personale del servizio finanziario‡Gehälter des Personals des Finanzdienstes",
         12000000, {{14, 12000000}}},
        {0, {1400, 1}, "01-16", {1, 1}, "Retribuzioni del personale della polizia locale‡Gehälter des Personals der Ortspolizei", 9500000,
         {{14, 9500000}}},
        {0, {1800, 1}, "01-16", {1, 1}, "Retribuzioni del personale dell'ufficio tecnico‡Gehälter des Personals des Bauamts", 13500000,
         {{14, 13500000}}},
        {0, {4010, 1}, "01-16", {0, 1}, "Versamento delle ritenute erariali sulle retribuzioni‡Abführung der Steuereinbehalte auf die Gehälter",
         6000000, {{11, 6000000}}},
        {0, {4030, 1}, "01-16", {0, 1}, "Versamento dell'IVA da scissione dei pagamenti‡Abführung der MwSt. aus der Spaltung der Zahlungen",
         4000000, {{11, 4000000}}},
        {0, {1110, 1}, "01-16", {3, 7}, "Manutenzione della sala civica concessa in uso‡Instandhaltung des vermieteten Bürgersaals", 500000,
         {{1, 500000}}},
        {0, {1610, 1}, "01-20", {3, 3}, "Servizio di raccolta e smaltimento dei rifiuti‡Sammlung und Entsorgung der Abfälle", 40500000,
         {{9, 40500000, "8A1B2C3D4E"}}},
        {0, {1310, 1}, "01-20", {3, 4}, "Servizio di refezione scolastica‡Schulausspeisung", 15000000, {{8, 15000000, "8B2C3D4E5F"}}},
        {0, {1320, 1}, "01-20", {3, 5}, "Servizio di trasporto scolastico‡Schülerbeförderung", 7000000, {{10, 7000000, "8C3D4E5F6A"}}},
        {0, {1065, 1}, "01-30", {3, 8}, "Energia elettrica per gli edifici comunali‡Strom für die Gemeindegebäude", 7200000, {{7, 7200000}}},
        {0, {1510, 1}, "01-30", {3, 8}, "Energia elettrica per l'illuminazione pubblica‡Strom für die öffentliche Beleuchtung", 6000000,
         {{7, 6000000}}},
        {0, {1040, 1, "1010203", 1}, "02-05", {3, 1}, "Fornitura di cancelleria per gli uffici‡Lieferung von Büromaterial", 120000,
         {{6, 120000}}},
        {0, {1530, 1}, "02-12", {3, 9}, "Servizio di sgombero della neve‡Schneeräumung", 3000000, {{1, 3000000}}},
        {0, {1510, 1}, "02-21", {3, 2}, "Manutenzione dell'illuminazione pubblica‡Wartung der öffentlichen Beleuchtung", 500000,
         {{7, 300000}, {1, 200000}}},
        {0, {2510, 1}, "02-26", {3, 10}, "Manutenzione straordinaria delle strade comunali‡Außerordentliche Instandhaltung der Gemeindestraßen",
         45800000, {{1, 42000000, "8D4E5F6A7B", "D17H24000010004"}, {2, 3800000, "8E5F6A7B8C", "D17H24000010004"}}},
        {0, {1330, 1}, "03-02", {3, 11}, "Contributo alla scuola dell'infanzia‡Beitrag an den Kindergarten", 3800000, {{16, 3800000}}},
        {0, {1730, 1}, "03-10", {3, 12}, "Prenotazione per le manifestazioni estive‡Vormerkung für die Sommerveranstaltungen", 80000, {}},
        {0, {1300, 2}, "03-12", {3, 13}, "Acquisto di materiale didattico‡Ankauf von Lehrmaterial", 280000, {{6, 280000}}},
        {0, {1710, 1}, "03-20", {3, 14}, "Contributo a una famiglia in difficoltà‡Beitrag an eine bedürftige Familie", 60000, {{3, 60000}}},
        {0, {1730, 1}, "04-02", {3, 15}, "Contributo per la Festa di Primavera‡Beitrag für das Frühlingsfest", 150000, {{5, 150000}}},
        {0, {1040, 1, "1010302", 2}, "04-09", {3, 16}, "Stampati per il servizio tributi‡Vordrucke für den Steuerdienst", 150000,
         {{6, 150000}}},
        {0, {4020, 1}, "04-20", {0, 1}, "Versamento delle ritenute sui compensi professionali‡Abführung der Einbehalte auf Freiberuflerhonorare",
         500000, {{11, 500000}}},
        // the year before
        {-1, {1610, 1}, "01-20", {3, 4, -1}, "Servizio di raccolta e smaltimento dei rifiuti‡Sammlung und Entsorgung der Abfälle", 40500000,
         {{9, 40500000, "7F1B2C3D4E"}}},
        {-1, {1520, 1}, "11-20", {3, 112, -1}, "Riparazione urgente del manto stradale‡Dringende Reparatur des Straßenbelags", 1800000,
         {{1, 1800000}}},
    };
    return list;
}

// An invoice of a supplier that a liquidation pays: its VAT at one rate, split payment when the body
// pays the VAT to the State itself, the withholding of a professional's fee.
struct InvoiceDef {
    const char* number;
    const char* date;
    qint64 taxable;
    int rate;          // CIALIQUOTE key
    bool split = true; // institutional purchase: the VAT withheld and paid over
    int type = 1;      // CITIPDOC: 1 invoice, 9 professional's fee
    qint64 feeTaxable = 0;
    int section = 20; // CISEZIVA: 20 institutional, 1 the commercial activity's (InvoiceDemo.cpp)
};

struct OrderDef {
    const char* date;
    qint64 amount;
    const char* annulled = nullptr;  // the date it was annulled on
    const char* provisional = nullptr; // covers the treasurer's provisional payment of that number
};

// A liquidation of one commitment detail and the orders that pay it.
struct SettlementDef {
    int commitment; // index into Commitments()
    int detail;
    int yearOffset;
    const char* date;
    const char* object;
    qint64 amount;
    std::vector<OrderDef> orders;
    std::optional<InvoiceDef> invoice;
    qint64 salaryTax = 0; // IRPEF withheld by the orders of a payroll
};

qint64 Vat(qint64 taxable, int rate) { return (taxable * rate + 50) / 100; }

std::vector<SettlementDef> Settlements()
{
    std::vector<SettlementDef> list;
    // the payrolls of January to April: thirteen monthly payments a year, the tax withheld at 23%
    const int payrolls[] = {0, 3, 4, 5, 6};
    const char* months[][2] = {{"01-25", "01-27"}, {"02-24", "02-26"}, {"03-25", "03-27"}, {"04-24", "04-27"}};
    for (int c : payrolls) {
        const qint64 monthly = (Commitments().at(size_t(c)).amount + 6) / 13;
        int m = 0;
        for (const auto& [liq, order] : months)
            list.push_back({c, 1, 0, liq, m++ == 0 ? "Stipendi di gennaio‡Gehälter für Jänner" : "Stipendi del mese‡Monatsgehälter", monthly,
                            {{order, monthly}}, std::nullopt, (monthly * 23 + 50) / 100});
    }
    // the staff's charges and IRAP, paid with the tax forms of the next month
    for (const auto& [c, monthly] : {std::pair{1, qint64(423000)}, std::pair{2, qint64(369000)}})
        for (const char* day : {"02-14", "03-14", "04-14"})
            list.push_back({c, 1, 0, day, "Versamento del mese precedente‡Abführung des Vormonats", monthly, {{day, monthly}}, std::nullopt});
    // the monthly services, each on its invoice (10% VAT on waste and transport, 4% on meals)
    const struct { int c; const char* tag; qint64 taxable; int rate; int months; int paid; } services[] = {
        {10, "RIF", 3068182, 10, 4, 3}, {11, "MEN", 1442308, 4, 4, 3}, {12, "TRS", 636364, 10, 3, 2}};
    const char* invoiceDays[] = {"01-31", "02-28", "03-31", "04-30"};
    const char* liquidationDays[] = {"02-10", "03-10", "04-09", "05-08"};
    const char* orderDays[] = {"02-18", "03-18", "04-17", "05-15"};
    static std::vector<QByteArray> numbers; // keeps the invoice numbers' text alive
    for (const auto& s : services)
        for (int m = 0; m < s.months; ++m) {
            numbers.push_back(QByteArray(s.tag) + '/' + QByteArray::number(m + 1));
            std::vector<OrderDef> orders;
            if (m < s.paid)
                orders.push_back({orderDays[m], 0});
            list.push_back({s.c, 1, 0, liquidationDays[m], "Fattura del mese‡Monatsrechnung", 0, orders,
                            InvoiceDef{numbers.back().constData(), invoiceDays[m], s.taxable, s.rate}});
        }
    // the upkeep of the hall the body lets: a purchase of its commercial activity, in the VAT register
    list.push_back({9, 1, 0, "02-02", "Liquidazione fattura‡Rechnungsfreigabe", 0, {{"02-05", 0}},
                    InvoiceDef{.number = "EA-3", .date = "01-19", .taxable = 204918, .rate = 22, .section = 1}});
    // electricity by direct debit: the treasurer pays, the orders cover it afterwards
    list.push_back({13, 1, 0, "03-06", "Bolletta di gennaio e febbraio‡Rechnung Jänner und Februar", 0, {{"03-10", 0, nullptr, "18"}},
                    InvoiceDef{"EL-0231", "02-28", 983607, 22}});
    list.push_back({14, 1, 0, "03-06", "Bolletta di gennaio e febbraio‡Rechnung Jänner und Februar", 0, {{"03-10", 0, nullptr, "19"}},
                    InvoiceDef{"EL-0232", "02-28", 819672, 22}});
    list.push_back({13, 1, 0, "05-05", "Bolletta di marzo e aprile‡Rechnung März und April", 0, {}, InvoiceDef{"EL-0517", "04-30", 942623, 22}});
    // the stationery: order 1 went out with wrong bank details and was annulled, the second replaces it
    list.push_back({15, 1, 0, "03-02", "Liquidazione fattura‡Rechnungsfreigabe", 0, {{"03-05", 0, "03-08"}, {"03-09", 0}},
                    InvoiceDef{"CA-118", "02-25", 98361, 22}});
    list.push_back({16, 1, 0, "03-05", "Primo intervento di sgombero‡Erster Räumungseinsatz", 0, {{"03-12", 0}},
                    InvoiceDef{"NE-7", "02-28", 1500000, 22}});
    // the street lighting's maintenance, half of it paid so far
    list.push_back({17, 1, 0, "03-15", "Liquidazione fattura‡Rechnungsfreigabe", 0, {{"03-20", 150000}},
                    InvoiceDef{"IL-44", "03-10", 245902, 22}});
    // the road works: the engineer's fee for the design (a professional's, paid with its VAT and the
    // withholding on it), the first progress payment to the builder
    list.push_back({18, 2, 0, "04-10", "Onorario per la progettazione‡Honorar für die Planung", 0, {{"04-20", 0}},
                    InvoiceDef{"P-12", "04-06", 2500000, 22, false, 9, 2500000}});
    list.push_back({18, 1, 0, "05-12", "Primo stato di avanzamento dei lavori‡Erster Baufortschritt", 0, {},
                    InvoiceDef{"SAL-1", "05-08", 10000000, 22}});
    list.push_back({19, 1, 0, "03-15", "Prima rata del contributo‡Erste Rate des Beitrags", 1900000, {{"03-18", 1900000}}, std::nullopt});
    list.push_back({21, 1, 0, "04-02", "Liquidazione fattura‡Rechnungsfreigabe", 0, {{"04-10", 0}},
                    InvoiceDef{"CA-204", "03-28", 229508, 22}});
    list.push_back({22, 1, 0, "04-03", "Contributo concesso‡Gewährter Beitrag", 60000, {{"04-06", 60000}}, std::nullopt});
    list.push_back({23, 1, 0, "04-20", "Contributo concesso‡Gewährter Beitrag", 150000, {{"04-28", 150000}}, std::nullopt});
    // the year before: eleven months of waste paid, December's invoice in January; the road repair
    // half paid in December, the rest in January
    list.push_back({26, 1, -1, "12-10", "Canoni da gennaio a novembre‡Gebühren Jänner bis November", 37125000, {{"12-18", 37125000}}, std::nullopt});
    list.push_back({26, 1, 0, "01-15", "Canone di dicembre‡Gebühr für Dezember", 0, {{"01-22", 0}},
                    InvoiceDef{"RIF/12", "12-31", 3068182, 10, false}});
    list.push_back({27, 1, -1, "12-15", "Liquidazione fattura‡Rechnungsfreigabe", 0, {{"12-22", 1000000}, {"01-12", 800000}},
                    InvoiceDef{"MS-88", "12-05", 1475410, 22, false}});
    // a liquidation on an invoice is its total; an order of no amount pays the whole liquidation
    for (SettlementDef& s : list) {
        if (s.invoice)
            s.amount = s.invoice->taxable + Vat(s.invoice->taxable, s.invoice->rate);
        for (OrderDef& o : s.orders)
            if (o.amount == 0)
                o.amount = s.amount;
    }
    return list;
}

// A liquidation or an order waiting for its number: the numbers follow the dates within each year.
struct Dated {
    QString date;
    int year;
    size_t settlement;
    int order = -1;
};

std::vector<Dated> InDateOrder(std::vector<Dated> items)
{
    std::stable_sort(items.begin(), items.end(), [](const Dated& a, const Dated& b) { return a.date < b.date; });
    return items;
}

// The split payment's withholding type and the professionals' one.
QVariant SplitType(SqlRunner& sql) { return sql.scalar(S("SELECT MIN(IDTIPORIT) FROM CFTIPIRITENUTE WHERE SPLIT = 1")); }

void Rows(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    if (!HasTables({"CFCAPITOLIPEG", "CFCENTRIRESPONSABILITA", "CFANAGRCREDDEB", "CFATTI"}))
        return;
    if (sql.exists(S("SELECT 1 FROM CFIMPEGNI")))
        return;
    const int year = QDate::currentDate().year();
    if (budget::DemoChapterId(sql, year, "S", 1020, 1).isNull() || !sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = 14")))
        return;
    const bool invoices = HasTables({"CIFATTURE", "CITIPDOC"}) && sql.exists(S("SELECT 1 FROM CITIPDOC"));
    const bool withholdings = HasTables({"CFDETTRIT", "CFTIPIRITENUTE"});
    const QVariant splitType = withholdings ? SplitType(sql) : QVariant();

    // the commitments and their details: the year's first, numbered as listed, then the year before's
    std::vector<qint64> ids;
    std::vector<Place> places;
    std::vector<int> years;
    int number[2] = {0, 0};
    for (const CommitmentDef& c : Commitments()) {
        const int y = year + c.yearOffset;
        const qint64 id = kBase + qint64(ids.size()) + 1;
        const Place p = PlaceOf(sql, y, c.chapter, "S");
        const QVariant act = ActId(sql, c.act, year);
        d.insert(S("CFIMPEGNI"), WithPlace(p, {{S("IDIMP"), id}, {S("ESER"), y}, {S("NUMIMP"), ++number[c.yearOffset == 0 ? 0 : 1]},
                                               {S("DTAIMP"), Day(y, c.date)}, {S("IDATTO"), act}, {S("IDCAPITOLO"), p.chapter},
                                               {S("OGGETTO"), S(c.object)}, {S("IMPINI"), c.amount}}));
        int n = 0;
        for (const DetailDef& x : c.details) {
            QVariantHash row{{S("IDIMP"), id}, {S("NUMDETTIMP"), ++n}, {S("DTAMOV"), Day(y, c.date)}, {S("IDATTO"), act},
                             {S("IDCREDDEB"), x.creditor}, {S("OGGETTO"), S(c.object)}, {S("IMPINI"), x.amount}};
            if (x.cig)
                row.insert(S("CODCIG"), S(x.cig));
            if (x.cup)
                row.insert(S("CODCUP"), S(x.cup));
            d.insert(S("CFDETTIMPEGNI"), WithPlace(p, row));
        }
        ids.push_back(id);
        places.push_back(p);
        years.push_back(y);
    }

    // the liquidations and their orders, numbered by date within their year
    const std::vector<SettlementDef> settlements = Settlements();
    std::vector<Dated> liquidations, orders;
    for (size_t i = 0; i < settlements.size(); ++i) {
        const SettlementDef& s = settlements[i];
        const int y = year + s.yearOffset;
        liquidations.push_back({Day(y, s.date), y, i});
        for (size_t o = 0; o < s.orders.size(); ++o) {
            // an order of the year before's December may be paid in January of the year
            const int oy = QString::fromLatin1(s.orders[o].date) < QString::fromLatin1(s.date) ? y + 1 : y;
            orders.push_back({Day(oy, s.orders[o].date), oy, i, int(o)});
        }
    }
    std::vector<qint64> liqIds(settlements.size());
    std::map<std::pair<size_t, int>, qint64> orderIds;
    std::map<int, int> liqNumbers, orderNumbers;
    qint64 nextLiq = kBase, nextOrder = kBase;
    for (const Dated& l : InDateOrder(liquidations)) {
        const SettlementDef& s = settlements[l.settlement];
        const CommitmentDef& c = Commitments().at(size_t(s.commitment));
        const qint64 id = ++nextLiq;
        liqIds[l.settlement] = id;
        const Place& p = places[size_t(s.commitment)];
        const QVariant act = ActId(sql, c.act, year);
        const int creditor = c.details.at(size_t(s.detail - 1)).creditor;
        d.insert(S("CFLIQUIDAZIONI"), WithPlace(p, {{S("IDLIQ"), id}, {S("ESER"), l.year}, {S("NUMLIQ"), ++liqNumbers[l.year]},
                                                    {S("DTALIQ"), l.date}, {S("IDIMP"), ids[size_t(s.commitment)]}, {S("IDATTO"), act},
                                                    {S("OGGETTO"), S(s.object)}, {S("IMPINI"), s.amount}}));
        d.insert(S("CFDETTLIQUIDAZIONI"), WithPlace(p, {{S("IDLIQ"), id}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), ids[size_t(s.commitment)]},
                                                        {S("NUMDETTIMP"), s.detail}, {S("DTAMOV"), l.date}, {S("IDCREDDEB"), creditor},
                                                        {S("OGGETTO"), S(s.object)}, {S("IMPINI"), s.amount}}));
    }
    const QDate listed(year, 4, 15); // orders up to then are in the treasurer's lists and paid
    std::map<int, int> lists; // the treasurer's lists of each year
    QString lastListDay;
    std::vector<ListedOrder> listedOrders;
    for (const Dated& o : InDateOrder(orders)) {
        const SettlementDef& s = settlements[o.settlement];
        const OrderDef& def = s.orders[size_t(o.order)];
        const CommitmentDef& c = Commitments().at(size_t(s.commitment));
        const Place& p = places[size_t(s.commitment)];
        const QVariant act = ActId(sql, c.act, year);
        const int creditor = c.details.at(size_t(s.detail - 1)).creditor;
        const qint64 id = ++nextOrder;
        orderIds[{o.settlement, o.order}] = id;
        const QDate day = QDate::fromString(o.date, Qt::ISODate);
        const auto method = sql.firstRow(S("SELECT NUMPAG, IDTIPOPAG FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? ORDER BY NUMPAG LIMIT 1"),
                                         {creditor});
        const QString subject = s.invoice ? S("Pagamento fattura‡Zahlung der Rechnung") : S(s.object);
        QVariantHash head{{S("IDMAND"), id}, {S("ESER"), o.year}, {S("NUMMAND"), ++orderNumbers[o.year]}, {S("DTAMAND"), o.date},
                          {S("IDLIQ"), liqIds[o.settlement]}, {S("IDIMP"), ids[size_t(s.commitment)]}, {S("IDCAPITOLO"), p.chapter},
                          {S("IDATTO"), act}, {S("IMPINI"), def.amount}, {S("OGGETTO"), subject}, {S("BOLLO"), S("N")},
                          {S("DTASCAD"), day.addDays(30).toString(Qt::ISODate)}, {S("DTASTAMPA"), o.date}};
        if (def.annulled) {
            head.insert(S("DTAANN"), Day(o.year, def.annulled));
            head.insert(S("MOTIVAZANN"), S("Coordinate bancarie errate‡Falsche Bankverbindung"));
        } else if (day <= listed) {
            // the orders of a day go in one list to the treasurer the day after
            const QString listDay = day.addDays(1).toString(Qt::ISODate);
            if (listDay != lastListDay)
                ++lists[o.year];
            lastListDay = listDay;
            head.insert(S("NUMDISTINTA"), lists[o.year]);
            head.insert(S("DTADISTINTA"), listDay);
            const bool residue = years[size_t(s.commitment)] < o.year;
            listedOrders.push_back({o.year, lists[o.year], id, residue ? 0 : def.amount, residue ? def.amount : 0, listDay});
        }
        if (o.order > 0 && s.orders[size_t(o.order - 1)].annulled)
            head.insert(S("IDMANDSOST"), orderIds[{o.settlement, o.order - 1}]);
        if (def.provisional)
            head.insert(S("FLACOPERTURA"), S("S"));
        d.insert(S("CFMANDATI"), WithPlace(p, head));
        QVariantHash detail{{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("IDLIQ"), liqIds[o.settlement]}, {S("NUMDETTLIQ"), 1},
                            {S("IDIMP"), ids[size_t(s.commitment)]}, {S("NUMDETTIMP"), s.detail}, {S("DTAMOV"), o.date},
                            {S("IDCREDDEB"), creditor}, {S("OGGETTO"), subject}, {S("IMPINI"), def.amount}};
        if (method) {
            detail.insert(S("NUMPAG"), method->at(0));
            detail.insert(S("IDTIPOPAG"), method->at(1));
        }
        d.insert(S("CFDETTMANDATI"), WithPlace(p, detail));
        const bool splitVat = s.invoice && s.invoice->split && def.amount == s.amount;
        // the treasurer's provisional payment was what the supplier got, the VAT of split payment apart
        if (def.provisional && FindTable(S("CFMANDPROVVCOPERT")))
            d.insert(S("CFMANDPROVVCOPERT"), {{S("IDMAND"), id}, {S("NUMPROGR"), 1}, {S("NUMPROVVCOPERT"), S(def.provisional)},
                                              {S("DATA"), day.addDays(-4).toString(Qt::ISODate)},
                                              {S("IMPORTO"), def.amount - (splitVat ? Vat(s.invoice->taxable, s.invoice->rate) : 0)}});
        // what the order withholds: the employees' tax, the VAT of split payment, a professional's withholding
        if (withholdings && !def.annulled) {
            const auto withhold = [&](const QVariant& type, qint64 taxable, qint64 withheld) {
                if (!type.isNull() && withheld > 0)
                    d.insert(S("CFDETTRIT"), {{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), type}, {S("IMPORTO"), taxable},
                                              {S("IMPRIT"), withheld}});
            };
            if (s.salaryTax)
                withhold(1001, def.amount, s.salaryTax);
            if (splitVat)
                withhold(splitType, s.invoice->taxable, Vat(s.invoice->taxable, s.invoice->rate));
            if (s.invoice && s.invoice->feeTaxable)
                withhold(1040, s.invoice->feeTaxable, (s.invoice->feeTaxable * 20 + 50) / 100);
        }
        // what the treasurer paid: the orders listed, a few days after the list
        if (!def.annulled && day <= listed && FindTable(S("CFDETTMANDPAG")))
            d.insert(S("CFDETTMANDPAG"), {{S("IDDETTMANDPAG"), id}, {S("IDMAND"), id}, {S("NUMDETTMAND"), 1},
                                          {S("DTAPAG"), day.addDays(3).toString(Qt::ISODate)}, {S("IMPPAG"), def.amount},
                                          {S("OGGETTO"), S("Pagamento eseguito‡Zahlung ausgeführt")}});
    }

    // the treasurer's lists that carry them, so that they print again
    InsertDemoLists(d, listedOrders, "CFSTAMPADISTMAND", "CFDETTSTAMPADISTMAND", "IDMAND", "NUMDETTMAND", "IMPCOMP", "IMPRES");

    // the suppliers' invoices, protocolled in their section and linked to the commitment detail, the
    // liquidation and each order that paid them
    if (invoices) {
        qint64 invoice = kInvoiceBase, link = kInvoiceBase;
        std::map<std::pair<int, int>, int> protocol; // section, year
        std::vector<std::pair<QString, size_t>> byDate;
        for (size_t i = 0; i < settlements.size(); ++i)
            if (settlements[i].invoice) {
                const int y = year + settlements[i].yearOffset - (QString::fromLatin1(settlements[i].invoice->date) > QString::fromLatin1(settlements[i].date) ? 1 : 0);
                byDate.push_back({Day(y, settlements[i].invoice->date), i});
            }
        std::stable_sort(byDate.begin(), byDate.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [date, i] : byDate) {
            const SettlementDef& s = settlements[i];
            const InvoiceDef& f = *s.invoice;
            const CommitmentDef& c = Commitments().at(size_t(s.commitment));
            const int creditor = c.details.at(size_t(s.detail - 1)).creditor;
            const QDate issued = QDate::fromString(date, Qt::ISODate);
            const QDate registered = issued.addDays(3);
            const int section = f.section;
            const qint64 vat = Vat(f.taxable, f.rate);
            const qint64 withheld = (f.split ? vat : 0) + (f.feeTaxable ? (f.feeTaxable * 20 + 50) / 100 : 0);
            const qint64 id = ++invoice;
            d.insert(S("CIFATTURE"), {{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("IDTIPDOC"), f.type},
                                      {S("IDTIPIDICHIVA"), f.split ? S("SP") : S("N")}, {S("ESER"), registered.year()},
                                      {S("ESERREG"), QString::number(registered.year())},
                                      {S("NUMPROT"), ++protocol[{section, registered.year()}]}, {S("DTAREG"), registered.toString(Qt::ISODate)},
                                      {S("IDCREDDEB"), creditor}, {S("NUMFAT"), S(f.number)}, {S("DTAFAT"), date},
                                      {S("DTASCAD"), issued.addDays(30).toString(Qt::ISODate)}, {S("IMPFATT"), f.taxable + vat},
                                      {S("NUMCDR"), places[size_t(s.commitment)].numCdr}, {S("IMPRIT"), withheld}, {S("FLESIGIB"), S("N")},
                                      {S("FLSPESECALC"), S("N")}, {S("IDREGFISC"), S("RF01")}, {S("CODDIVISA"), 0}, {S("FLNOTULA"), S("N")},
                                      {S("FLACQVEN"), S("A")}, {S("IDMODALITAPAG"), 1}, {S("IMPBOLLO"), qint64(0)},
                                      {S("FLSPLIT"), f.split ? S("S") : S("N")}});
            d.insert(S("CIFATTALIQ"), {{S("IDFATT"), id}, {S("IDALIQ"), f.rate}, {S("IMPONIBILE"), f.taxable}, {S("IMPOSTA"), vat},
                                       {S("VALSCARTO"), qint64(0)}});
            if (withholdings && f.split && !splitType.isNull())
                d.insert(S("CIDETTRIT"), {{S("IDFATT"), id}, {S("IDTIPORIT"), splitType}, {S("IMPORTO"), f.taxable}, {S("IMPNSOGG"), f.taxable},
                                          {S("IMPRIT"), vat}, {S("IMPINPS"), qint64(0)}, {S("IMPREG1"), qint64(0)}, {S("IMPPROV1"), qint64(0)},
                                          {S("IMPCOM"), qint64(0)}});
            if (withholdings && f.feeTaxable)
                d.insert(S("CIDETTRIT"), {{S("IDFATT"), id}, {S("IDTIPORIT"), 1040}, {S("IMPORTO"), f.feeTaxable}, {S("IMPNSOGG"), qint64(0)},
                                          {S("IMPRIT"), (f.feeTaxable * 20 + 50) / 100}, {S("IMPINPS"), qint64(0)}, {S("IMPREG1"), qint64(0)},
                                          {S("IMPPROV1"), qint64(0)}, {S("IMPCOM"), qint64(0)}});
            // one link for each order not annulled that paid the invoice, one for what is still to pay
            qint64 left = s.amount;
            const auto linkRow = [&](qint64 amount) {
                return QVariantHash{{S("IDFATFIN"), ++link}, {S("IDFATT"), id}, {S("IDIMP"), ids[size_t(s.commitment)]},
                                    {S("NUMDETTIMP"), s.detail}, {S("IDLIQ"), liqIds[i]}, {S("NUMDETTLIQ"), 1}, {S("IDCREDDEB"), creditor},
                                    {S("CODDIVISA"), 0}, {S("IMPFIN"), amount}};
            };
            for (size_t o = 0; o < s.orders.size(); ++o) {
                if (s.orders[o].annulled)
                    continue;
                QVariantHash row = linkRow(s.orders[o].amount);
                row.insert(S("IDMAND"), orderIds[{i, int(o)}]);
                row.insert(S("NUMDETTMAND"), 1);
                const QString paidOn = sql.scalar(S("SELECT MAX(DTAPAG) FROM CFDETTMANDPAG WHERE IDMAND = ?"), {orderIds[{i, int(o)}]}).toString();
                if (!paidOn.isEmpty()) {
                    row.insert(S("DTAPAG"), paidOn);
                    row.insert(S("IMPPAG"), s.orders[o].amount);
                }
                d.insert(S("CFFATFIN"), row);
                left -= s.orders[o].amount;
            }
            if (left > 0)
                d.insert(S("CFFATFIN"), linkRow(left));
        }
        RaiseSequence(sql, S("CIFATTURE"), invoice);
        RaiseSequence(sql, S("CFFATFIN"), link);
    }

    // where each withholding type is collected and paid over, in the year and the year after
    if (withholdings && FindTable(S("CFTIPIRITCAPPEG"))) {
        const struct { QVariant type; int revenue, expenditure; } links[] = {{1001, 900, 4010}, {1040, 905, 4020}, {splitType, 915, 4030}};
        for (const int y : {year, year + 1})
            for (const auto& l : links) {
                const QVariant in = budget::DemoChapterId(sql, y, "E", l.revenue, 1), out = budget::DemoChapterId(sql, y, "S", l.expenditure, 1);
                if (!l.type.isNull() && !in.isNull() && !out.isNull())
                    d.insert(S("CFTIPIRITCAPPEG"), {{S("IDTIPORIT"), l.type}, {S("ESER"), y}, {S("IDCAPENTRATA"), in}, {S("IDCAPSPESA"), out},
                                                    {S("IDCREDDEBS"), 11}});
            }
    }
    for (const auto& [table, last] : {std::pair{"CFIMPEGNI", kBase + qint64(ids.size())}, std::pair{"CFLIQUIDAZIONI", nextLiq},
                                      std::pair{"CFMANDATI", nextOrder}})
        RaiseSequence(sql, S(table), last);
    if (FindTable(S("CFDETTMANDPAG")))
        RaiseSequence(sql, S("CFDETTMANDPAG"), nextOrder);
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
