// The demo body's revenue: the year's assessments on the demo revenue chapters (taxes, the State's
// and the province's transfers, the canteen's fees, the halls' rents, fines with their destined
// part and an increase, the withholdings the body collects for the State) with their debtors, and
// the collection orders: one annulled for the wrong debtor and replaced, in treasury list 1 of the
// year; one of the fines with a destined part, printed but not listed yet; one issued to cover what
// the treasurer collected first; the others listed and collected. The waste tax of the year before
// still waits for part of its collection: its residue. The halls' rents are invoiced. Last, the
// withholdings that the demo's payment orders carry are collected and paid over as the program does
// it, by the server's own functions (pkRitenute), in the demo's own session. The kinds of collection
// too. As the expenditure's, they come in a module of their own declared after the budget
// structure's, and their keys lie far above those a user's first movements take.

#include "database/budget/structure/DemoPlan.h"
#include "database/engine/Call.h"
#include "database/engine/DemoCalls.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDemo.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace corvan::db {

namespace {

using namespace demo;

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr qint64 kBase = 900000;
constexpr qint64 kInvoiceBase = 780000;

void CollectionTypes(DemoContext& d)
{
    if (d.sql().exists(S("SELECT 1 FROM CFTIPIRISCOSSIONE")))
        return;
    const struct { int id; const char* code; const char* des; const char* note; } kinds[] = {
        {1, "CON", "Contanti‡Bargeld", "N"}, {2, "BON", "Bonifico bancario‡Banküberweisung", "N"},
        {3, "PAG", "PagoPA‡PagoPA", "N"}, {4, "ALT", "Altro (specificare nelle note)‡Sonstiges (in den Notizen angeben)", "S"}};
    for (const auto& k : kinds)
        d.insert(S("CFTIPIRISCOSSIONE"), {{S("IDTIPORISC"), k.id}, {S("CODTIPORISC"), S(k.code)}, {S("DESTIPORISC"), S(k.des)},
                                          {S("FLTIPORISC"), S(k.note)}});
}

struct DetailDef {
    int debtor;
    qint64 amount;
    int vatRate = 0; // the rent invoiced at that rate (CIALIQUOTE key)
};

struct AssessmentDef {
    int yearOffset;
    ChapterRef chapter;
    const char* date;
    Act act;
    const char* object;
    qint64 destined;
    std::vector<DetailDef> details;
};

// The year's assessments in the order of their numbers, then the year before's.
const std::vector<AssessmentDef>& Assessments()
{
    static const std::vector<AssessmentDef> list = {
        {0, {18, 1}, "01-10", {0, 1}, "Addizionale comunale all'IRPEF dell'esercizio‡Gemeindezuschlag zur IRPEF des Jahres", 0,
         {{11, 21000000}}},
        {0, {40, 1}, "01-15", {0, 1}, "Fondo di solidarietà comunale dell'esercizio‡Gemeindesolidaritätsfonds des Jahres", 0, {{13, 18000000}}},
        {0, {900, 1}, "01-16", {0, 1}, "Ritenute erariali sulle retribuzioni‡Steuereinbehalte auf die Gehälter", 0, {{14, 6000000}}},
        {0, {915, 1}, "01-16", {0, 1}, "IVA da scissione dei pagamenti‡MwSt. aus der Spaltung der Zahlungen", 0, {{15, 4000000}}},
        {0, {310, 1}, "01-20", {3, 6}, "Canone di concessione dei locali comunali‡Konzessionsgebühr für Gemeinderäume", 0,
         {{4, 200000, 104}, {3, 100000, 22}}},
        {0, {205, 1}, "02-01", {0, 1}, "Contributi correnti della Provincia autonoma‡Laufende Beiträge des Landes", 0, {{12, 36600000}}},
        {0, {320, 1}, "02-12", {0, 1}, "Proventi delle sanzioni al codice della strada‡Einnahmen aus Verkehrsstrafen", 250000, {{15, 500000}}},
        {0, {400, 1}, "02-20", {0, 1}, "Contributo provinciale per la manutenzione straordinaria delle strade‡Landesbeitrag für die "
                                    "außerordentliche Instandhaltung der Straßen",
         0, {{12, 30000000}}},
        {0, {30, 1}, "03-01", {2, 44, -1}, "Tassa sui rifiuti dell'esercizio‡Abfallgebühr des Jahres", 0, {{15, 40500000}}},
        {0, {302, 1}, "03-01", {0, 1}, "Rette del servizio di mensa scolastica‡Gebühren für die Schulmensa", 0, {{3, 150000}, {15, 2000000}}},
        {0, {10, 1}, "03-31", {0, 1}, "Imposta municipale propria: versamenti del primo trimestre‡Gemeindeimmobiliensteuer: Einzahlungen "
                                    "des ersten Quartals",
         0, {{15, 12000000}}},
        {0, {905, 1}, "04-20", {0, 1}, "Ritenute sui compensi professionali‡Einbehalte auf Freiberuflerhonorare", 0, {{2, 500000}}},
        // the year before
        {-1, {30, 1}, "03-01", {0, 1, -1}, "Tassa sui rifiuti dell'esercizio‡Abfallgebühr des Jahres", 0, {{15, 40500000}}},
    };
    return list;
}

struct CollectionDef {
    int assessment; // index into Assessments()
    int detail;
    int yearOffset;
    const char* date;
    qint64 amount;
    int kind;                        // CFTIPIRISCOSSIONE
    bool listed = true;              // in a treasurer's list and collected
    const char* annulled = nullptr;  // the date it was annulled on (wrong debtor)
    qint64 destined = 0;
    const char* provisional = nullptr; // covers the treasurer's provisional collection of that number
};

const std::vector<CollectionDef>& Collections()
{
    static const std::vector<CollectionDef> list = {
        {4, 1, 0, "02-01", 200000, 2, false, "02-05"},
        {4, 1, 0, "02-06", 200000, 2},
        {6, 1, 0, "03-10", 300000, 3, false, nullptr, 100000},
        {0, 1, 0, "03-20", 4200000, 2},
        {10, 1, 0, "03-31", 12000000, 2},
        {1, 1, 0, "03-31", 4500000, 2, true, nullptr, 0, "7"},
        {12, 1, 0, "03-25", 1200000, 3},
        {9, 1, 0, "04-05", 150000, 3},
        {9, 2, 0, "04-05", 1200000, 3},
        {5, 1, 0, "04-15", 18300000, 2},
        {8, 1, 0, "04-30", 12000000, 3, false},
        // the year before
        {12, 1, -1, "12-15", 38000000, 3},
    };
    return list;
}

qint64 Vat(qint64 taxable, int rate) { return (taxable * rate + 50) / 100; }

// The rate of a VAT key: the exempt keys (above 100) have none.
int RateOf(int key) { return key > 100 ? 0 : key; }

// The withholdings of the demo's payment orders collected and the collections paid over, each by the
// server's function as the payment-order form calls it: what is withheld in a month is paid over on
// the 16th of the next, up to the demo's last day.
void CollectAndPayOverWithholdings(DemoContext& d, int year)
{
    SqlRunner& sql = d.sql();
    if (!HasTables({"CFDETTRIT", "CFTIPIRITCAPPEG", "CFMANDATI", "CFREVERSALI", "CFUTENTI", "CFSESSIONI"}))
        return;
    if (!FindFunction(S("pkRitenute"), S("fnRevDaRit")) || !FindFunction(S("pkRitenute"), S("fnMandDaRev")))
        return;
    if (!sql.exists(S("SELECT 1 FROM CFTIPIRITCAPPEG WHERE ESER = ?"), {year}))
        return;
    const auto admin = sql.firstRow(S("SELECT IDRUTENTE, DESUTENTE FROM CFUTENTI ORDER BY IDRUTENTE LIMIT 1"));
    if (!admin)
        return;
    DemoCalls demo(d);
    const QString code = demo.code();
    const auto call = [&](const char* function, const QStringList& args) { demo.call("pkRitenute", function, args); };
    std::vector<std::pair<qint64, QString>> withheld;
    QSqlQuery q = sql.query(S("SELECT DISTINCT r.IDMAND, m.DTAMAND FROM CFDETTRIT r JOIN CFMANDATI m ON m.IDMAND = r.IDMAND "
                              "WHERE m.DTAANN IS NULL AND m.ESER = ? ORDER BY m.DTAMAND, r.IDMAND"),
                            {year});
    while (q.next())
        withheld.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    for (const auto& [order, date] : withheld)
        call("fnRevDaRit", {QString::number(order), S("1"), QDate::fromString(date, Qt::ISODate).toString(S("dd/MM/yyyy")), code});
    const QDate last(year, 5, 16);
    std::vector<std::tuple<qint64, qint64, QDate>> collected;
    QSqlQuery r = sql.query(S("SELECT d.IDREV, d.NUMDETTREV, v.DTAREV FROM CFDETTREVERSALI d JOIN CFREVERSALI v ON v.IDREV = d.IDREV "
                              "WHERE d.IDMAND IS NOT NULL AND v.ESER = ? ORDER BY v.DTAREV, d.IDREV"),
                            {year});
    while (r.next()) {
        const QDate day = QDate::fromString(r.value(2).toString(), Qt::ISODate);
        const QDate due = QDate(day.year(), day.month(), 1).addMonths(1).addDays(15);
        if (due <= last)
            collected.push_back({r.value(0).toLongLong(), r.value(1).toLongLong(), due});
    }
    for (const auto& [rev, detail, due] : collected)
        call("fnMandDaRev", {QString::number(rev), QString::number(detail), due.toString(S("dd/MM/yyyy")), code});
}

void Rows(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    if (!HasTables({"CFCAPITOLIPEG", "CFCENTRIRESPONSABILITA", "CFANAGRCREDDEB", "CFATTI", "CFTIPIVAR"}))
        return;
    CollectionTypes(d);
    if (sql.exists(S("SELECT 1 FROM CFACCERTAMENTI")))
        return;
    const int year = QDate::currentDate().year();
    if (budget::DemoChapterId(sql, year, "E", 310, 1).isNull() || !sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = 15")))
        return;
    const QVariant increase = sql.scalar(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLAPP = 'E' AND FLTIPOVAR = 'A'"));
    const QVariant destination = sql.scalar(S("SELECT MIN(IDDEST) FROM CFDESTINAZIONI"));

    std::vector<qint64> ids;
    std::vector<Place> places;
    int number[2] = {0, 0};
    for (const AssessmentDef& a : Assessments()) {
        const int y = year + a.yearOffset;
        const qint64 id = kBase + qint64(ids.size()) + 1;
        const Place p = PlaceOf(sql, y, a.chapter, "E");
        const QVariant act = ActId(sql, a.act, year);
        qint64 amount = 0;
        for (const DetailDef& x : a.details)
            amount += x.amount;
        QVariantHash head{{S("IDACC"), id}, {S("ESER"), y}, {S("NUMACC"), ++number[a.yearOffset == 0 ? 0 : 1]}, {S("DTAACC"), Day(y, a.date)},
                          {S("IDATTO"), act}, {S("IDCAPITOLO"), p.chapter}, {S("OGGETTO"), S(a.object)}, {S("IMPINI"), amount}};
        if (a.destined)
            head.insert(S("IMPDEST"), a.destined);
        d.insert(S("CFACCERTAMENTI"), WithPlace(p, head));
        int n = 0;
        for (const DetailDef& x : a.details)
            d.insert(S("CFDETTACCERTAMENTI"), WithPlace(p, {{S("IDACC"), id}, {S("NUMDETTACC"), ++n}, {S("DTAMOV"), Day(y, a.date)},
                                                            {S("IDATTO"), act}, {S("IDCREDDEB"), x.debtor}, {S("OGGETTO"), S(a.object)},
                                                            {S("IMPINI"), x.amount}}));
        ids.push_back(id);
        places.push_back(p);
    }
    // the fines turned out higher than assessed
    d.insert(S("CFVARACC"), WithPlace(places[6], {{S("IDACC"), ids[6]}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("ESER"), year},
                                                  {S("DTAMOV"), Day(year, "04-15")}, {S("IDTIPOVAR"), increase},
                                                  {S("IDATTO"), ActId(sql, {0, 1}, year)},
                                                  {S("OGGETTO"), S("Maggiori sanzioni accertate‡Höhere festgestellte Strafen")},
                                                  {S("IMPAUMCOMP"), qint64(50000)}}));

    // the collection orders, numbered by date within their year; those listed go to the treasurer in
    // a list of their day and are collected two days later
    std::vector<size_t> byDate(Collections().size());
    for (size_t i = 0; i < byDate.size(); ++i)
        byDate[i] = i;
    std::stable_sort(byDate.begin(), byDate.end(), [](size_t a, size_t b) {
        const CollectionDef &x = Collections()[a], &y = Collections()[b];
        return std::make_pair(x.yearOffset, QByteArray(x.date)) < std::make_pair(y.yearOffset, QByteArray(y.date));
    });
    std::map<size_t, qint64> orderIds;
    std::map<int, int> orderNumbers;
    std::map<std::pair<int, QString>, int> lists; // year and day of a list: its number
    std::vector<ListedOrder> listRows;
    qint64 next = kBase;
    for (size_t i : byDate) {
        const CollectionDef& o = Collections()[i];
        const AssessmentDef& a = Assessments().at(size_t(o.assessment));
        const int y = year + o.yearOffset;
        const Place& p = places[size_t(o.assessment)];
        const qint64 id = ++next;
        orderIds[i] = id;
        const QDate day = QDate::fromString(Day(y, o.date), Qt::ISODate);
        const int debtor = a.details.at(size_t(o.detail - 1)).debtor;
        QVariantHash head{{S("IDREV"), id}, {S("ESER"), y}, {S("NUMREV"), ++orderNumbers[y]}, {S("DTAREV"), Day(y, o.date)},
                          {S("IDACC"), ids[size_t(o.assessment)]}, {S("IDCAPITOLO"), p.chapter}, {S("IDATTO"), ActId(sql, a.act, year)},
                          {S("IMPINI"), o.amount}, {S("BOLLO"), S("N")}, {S("OGGETTO"), S("Riscossione‡Einhebung")}, {S("DTASTAMPA"), Day(y, o.date)}};
        if (o.annulled) {
            head.insert(S("DTAANN"), Day(y, o.annulled));
            head.insert(S("MOTIVAZANN"), S("Debitore errato‡Falscher Schuldner"));
        }
        if (i > 0 && Collections()[i - 1].annulled && Collections()[i - 1].assessment == o.assessment)
            head.insert(S("IDREVSOST"), orderIds[i - 1]);
        if (o.listed && !o.annulled) {
            const QString listDay = day.addDays(1).toString(Qt::ISODate);
            auto [it, added] = lists.try_emplace({y, listDay}, 0);
            if (added)
                it->second = int(std::count_if(lists.begin(), lists.end(), [y](const auto& l) { return l.first.first == y; }));
            head.insert(S("NUMDISTINTA"), it->second);
            head.insert(S("DTADISTINTA"), listDay);
            const bool residue = a.yearOffset < o.yearOffset;
            listRows.push_back({y, it->second, id, residue ? 0 : o.amount, residue ? o.amount : 0, listDay});
        }
        if (o.destined && !destination.isNull()) {
            head.insert(S("IDDEST"), destination);
            head.insert(S("IMPDEST"), o.destined);
        }
        if (o.provisional)
            head.insert(S("FLACOPERTURA"), S("S"));
        d.insert(S("CFREVERSALI"), WithPlace(p, head));
        d.insert(S("CFDETTREVERSALI"), WithPlace(p, {{S("IDREV"), id}, {S("NUMDETTREV"), 1}, {S("IDACC"), ids[size_t(o.assessment)]},
                                                     {S("NUMDETTACC"), o.detail}, {S("DTAMOV"), Day(y, o.date)}, {S("IDCREDDEB"), debtor},
                                                     {S("OGGETTO"), S("Riscossione‡Einhebung")}, {S("IMPINI"), o.amount},
                                                     {S("IDTIPORISC"), o.kind}}));
        if (o.provisional && FindTable(S("CFREVPROVVCOPERT")))
            d.insert(S("CFREVPROVVCOPERT"), {{S("IDREV"), id}, {S("NUMPROGR"), 1}, {S("NUMPROVVCOPERT"), S(o.provisional)},
                                             {S("DATA"), day.addDays(-5).toString(Qt::ISODate)}, {S("IMPORTO"), o.amount}});
        if (o.listed && !o.annulled && FindTable(S("CFDETTREVRISC")))
            d.insert(S("CFDETTREVRISC"), {{S("IDDETTREVRISC"), id}, {S("IDREV"), id}, {S("NUMDETTREV"), 1},
                                          {S("DTARISC"), day.addDays(2).toString(Qt::ISODate)}, {S("IMPRISC"), o.amount},
                                          {S("OGGETTO"), S("Riscossione eseguita‡Einhebung ausgeführt")},
                                          {S("DTADISTINTA"), day.addDays(1).toString(Qt::ISODate)}});
    }
    // the treasurer's lists that carry them
    InsertDemoLists(d, listRows, "CFDISTINTEREV", "CFDETTDISTINTEREV", "IDREV", "NUMDETTREV", "IMPREVCOMP", "IMPREVRES");

    // the halls' rents are invoiced from the sales section, the rent of the cooperative's seat exempt
    if (HasTables({"CIFATTURE", "CIALIQUOTE", "CFFATFIN"}) && sql.exists(S("SELECT 1 FROM CISEZIVA WHERE IDSEZIVA = 2"))) {
        const AssessmentDef& rent = Assessments().at(4);
        qint64 invoice = kInvoiceBase;
        int n = 0;
        for (const DetailDef& x : rent.details) {
            const qint64 id = ++invoice;
            const qint64 taxable = RateOf(x.vatRate) ? x.amount * 100 / (100 + x.vatRate) : x.amount;
            const qint64 vat = x.amount - taxable;
            d.insert(S("CIFATTURE"), {{S("IDFATT"), id}, {S("IDSEZIVA"), 2}, {S("IDTIPDOC"), 2}, {S("IDTIPIDICHIVA"), S("N")}, {S("ESER"), year},
                                      {S("ESERREG"), QString::number(year)}, {S("NUMPROT"), ++n}, {S("DTAREG"), Day(year, "01-20")},
                                      {S("IDCREDDEB"), x.debtor}, {S("NUMFAT"), QString::number(n)}, {S("DTAFAT"), Day(year, "01-20")},
                                      {S("DTASCAD"), Day(year, "02-19")}, {S("IMPFATT"), x.amount}, {S("IMPRIT"), qint64(0)},
                                      {S("FLESIGIB"), S("N")}, {S("FLSPESECALC"), S("N")}, {S("IDREGFISC"), S("RF01")}, {S("CODDIVISA"), 0},
                                      {S("FLNOTULA"), S("N")}, {S("FLACQVEN"), S("V")}, {S("IDMODALITAPAG"), 1}, {S("IMPBOLLO"), qint64(0)},
                                      {S("FLSPLIT"), S("N")}, {S("NUMCDR"), places[4].numCdr}});
            d.insert(S("CIFATTALIQ"), {{S("IDFATT"), id}, {S("IDALIQ"), x.vatRate}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), vat},
                                       {S("VALSCARTO"), qint64(0)}});
            // linked to the assessment's detail, and to the order that collected it
            QVariantHash link{{S("IDFATFIN"), id}, {S("IDFATT"), id}, {S("IDACC"), ids[4]}, {S("NUMDETTACC"), n}, {S("IDCREDDEB"), x.debtor},
                              {S("CODDIVISA"), 0}, {S("IMPFIN"), x.amount}};
            if (n == 1) {
                link.insert(S("IDREV"), orderIds[1]);
                link.insert(S("NUMDETTREV"), 1);
                link.insert(S("DTAPAG"), Day(year, "02-08"));
                link.insert(S("IMPPAG"), x.amount);
            }
            d.insert(S("CFFATFIN"), link);
        }
        RaiseSequence(sql, S("CIFATTURE"), invoice);
        RaiseSequence(sql, S("CFFATFIN"), invoice);
    }
    for (const auto& [table, last] : {std::pair{"CFACCERTAMENTI", kBase + qint64(ids.size())}, std::pair{"CFREVERSALI", next}})
        RaiseSequence(sql, S(table), last);
    if (FindTable(S("CFDETTREVRISC")))
        RaiseSequence(sql, S("CFDETTREVRISC"), next);

    CollectAndPayOverWithholdings(d, year);
}

} // namespace

void DeclareRevenueDemo()
{
    static std::once_flag once;
    std::call_once(once, [] { DeclareModule(S("revenue_demo"), 1).demo(Rows); });
}

} // namespace corvan::db
