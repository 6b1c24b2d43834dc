// The demo body's revenue: three assessments of the year on the demo revenue chapters with their
// debtors, one increase, and three collection orders: one annulled for the wrong debtor and replaced
// by another, already in treasury list 1 of the year, and one with a destined part, printed but not
// listed yet; and the kinds of collection. As the expenditure's, they come in a module of their own
// declared after the budget structure's, and their keys lie far above those a user's first movements
// take.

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

void Rows(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    for (const char* table : {"CFCAPITOLIPEG", "CFCENTRIRESPONSABILITA", "CFANAGRCREDDEB", "CFATTI", "CFTIPIVAR"})
        if (!FindTable(S(table)))
            return;
    CollectionTypes(d);
    if (sql.exists(S("SELECT 1 FROM CFACCERTAMENTI")))
        return;
    const int year = QDate::currentDate().year();
    QList<QVariantList> chapters;
    QSqlQuery q = sql.query(S("SELECT c.IDCAPITOLO, c.CODCDR, r.NUMCDR, r.CODRESP FROM CFCAPITOLIPEG c "
                              "JOIN CFCENTRIRESPONSABILITA r ON r.CODCDR = c.CODCDR WHERE c.APP = 'E' AND c.ESER = ? ORDER BY c.CAP, c.ART"),
                            {year});
    while (q.next() && chapters.size() < 2)
        chapters << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
    QList<qint64> debtors;
    QSqlQuery dq = sql.query(S("SELECT IDCREDDEB FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('D', 'E') ORDER BY IDCREDDEB DESC"));
    while (dq.next() && debtors.size() < 2)
        debtors << dq.value(0).toLongLong();
    if (chapters.isEmpty() || debtors.size() < 2)
        return;
    // A body with one revenue chapter books everything on it.
    if (chapters.size() < 2)
        chapters << chapters.first();
    const QVariant act = sql.scalar(S("SELECT MIN(IDATTO) FROM CFATTI WHERE IDTIPOATTO = 3"));
    const QVariant increase = sql.scalar(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLAPP = 'E' AND FLTIPOVAR = 'A'"));
    const QVariant destination = sql.scalar(S("SELECT MIN(IDDEST) FROM CFDESTINAZIONI"));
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
        qint64 amount, destined;
        const char* object;
        QList<std::pair<int, qint64>> details; // debtor index, amount
    } assessments[] = {
        {1, 0, "01-20", 300000, 0, "Canone di concessione dei locali comunali‡Konzessionsgebühr für Gemeinderäume", {{0, 200000}, {1, 100000}}},
        {2, 1, "02-12", 500000, 250000, "Proventi delle sanzioni al codice della strada‡Einnahmen aus Verkehrsstrafen", {{0, 500000}}},
        {3, 0, "03-01", 150000, 0, "Rette del servizio di mensa scolastica‡Gebühren für die Schulmensa", {{1, 150000}}},
    };
    for (const auto& a : assessments) {
        const QVariantList& ch = chapters.at(a.chapter);
        const qint64 id = kBase + a.n;
        QVariantHash head{{S("IDACC"), id}, {S("ESER"), year}, {S("NUMACC"), a.n}, {S("DTAACC"), date(a.date)}, {S("IDATTO"), act},
                          {S("IDCAPITOLO"), ch.at(0)}, {S("OGGETTO"), S(a.object)}, {S("IMPINI"), a.amount}};
        if (a.destined)
            head.insert(S("IMPDEST"), a.destined);
        d.insert(S("CFACCERTAMENTI"), centre(ch, head));
        int num = 0;
        for (const auto& [debtor, amount] : a.details)
            d.insert(S("CFDETTACCERTAMENTI"), centre(ch, {{S("IDACC"), id}, {S("NUMDETTACC"), ++num}, {S("DTAMOV"), date(a.date)},
                                                          {S("IDATTO"), act}, {S("IDCREDDEB"), debtors.at(debtor)}, {S("OGGETTO"), S(a.object)},
                                                          {S("IMPINI"), amount}}));
    }
    // the fines turned out higher than assessed
    d.insert(S("CFVARACC"), centre(chapters.at(1), {{S("IDACC"), kBase + 2}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("ESER"), year},
                                                    {S("DTAMOV"), date("04-15")}, {S("IDTIPOVAR"), increase}, {S("IDATTO"), act},
                                                    {S("OGGETTO"), S("Maggiori sanzioni accertate‡Höhere festgestellte Strafen")},
                                                    {S("IMPAUMCOMP"), qint64(50000)}}));

    // order 1 named the wrong debtor's payment and was annulled, order 2 replaces it and is listed;
    // order 3 collects part of the fines with a destined part
    const struct {
        int n, acc, det, debtor, chapter;
        const char* date;
        qint64 amount, destined;
        const char* annulled;
        int replaces;
        bool listed;
        int collectionType;
    } orders[] = {{1, 1, 1, 0, 0, "02-01", 200000, 0, "02-05", 0, false, 2},
                  {2, 1, 1, 0, 0, "02-06", 200000, 0, nullptr, 1, true, 2},
                  {3, 2, 1, 0, 1, "03-10", 300000, 100000, nullptr, 0, false, 3}};
    for (const auto& o : orders) {
        const QVariantList& ch = chapters.at(o.chapter);
        const qint64 id = kBase + o.n;
        QVariantHash head{{S("IDREV"), id}, {S("ESER"), year}, {S("NUMREV"), o.n}, {S("DTAREV"), date(o.date)}, {S("IDACC"), kBase + o.acc},
                          {S("IDCAPITOLO"), ch.at(0)}, {S("IDATTO"), act}, {S("IMPINI"), o.amount}, {S("BOLLO"), S("N")},
                          {S("OGGETTO"), S("Riscossione‡Einhebung")}, {S("DTASTAMPA"), date(o.date)}};
        if (o.annulled) {
            head.insert(S("DTAANN"), date(o.annulled));
            head.insert(S("MOTIVAZANN"), S("Debitore errato‡Falscher Schuldner"));
        }
        if (o.replaces)
            head.insert(S("IDREVSOST"), kBase + o.replaces);
        if (o.listed) {
            head.insert(S("NUMDISTINTA"), 1);
            head.insert(S("DTADISTINTA"), date("02-10"));
        }
        if (o.destined && !destination.isNull()) {
            head.insert(S("IDDEST"), destination);
            head.insert(S("IMPDEST"), o.destined);
        }
        d.insert(S("CFREVERSALI"), centre(ch, head));
        d.insert(S("CFDETTREVERSALI"), centre(ch, {{S("IDREV"), id}, {S("NUMDETTREV"), 1}, {S("IDACC"), kBase + o.acc}, {S("NUMDETTACC"), o.det},
                                                   {S("DTAMOV"), date(o.date)}, {S("IDCREDDEB"), debtors.at(o.debtor)},
                                                   {S("OGGETTO"), S("Riscossione‡Einhebung")}, {S("IMPINI"), o.amount},
                                                   {S("IDTIPORISC"), o.collectionType}}));
    }
    // the treasury list that carries order 2
    if (FindTable(S("CFDISTINTEREV"))) {
        d.insert(S("CFDISTINTEREV"), {{S("ESER"), year}, {S("NUMDISTINTA"), 1}, {S("DTADISTINTA"), date("02-10")},
                                      {S("IMPREVCOMP"), qint64(200000)}, {S("IMPREVRES"), qint64(0)}});
        d.insert(S("CFDETTDISTINTEREV"), {{S("ESER"), year}, {S("NUMDISTINTA"), 1}, {S("RIGA"), 1}, {S("TIPO"), S("N")}, {S("IDREV"), kBase + 2},
                                          {S("NUMDETTREV"), 1}, {S("IMPREVCOMP"), qint64(200000)}, {S("IMPREVRES"), qint64(0)}});
    }
    for (const char* table : {"CFACCERTAMENTI", "CFREVERSALI"})
        RaiseSequence(sql, S(table), kBase + 3);
}

} // namespace

void DeclareRevenueDemo()
{
    static std::once_flag once;
    std::call_once(once, [] { DeclareModule(S("revenue_demo"), 1).demo(Rows); });
}

} // namespace corvan::db
