// Demo rows: an excerpt of both classifications with their real codes, the managers, centres, cost
// centres, destinations and classifications of the demo body, and the chapters of its current year.

#include "database/budget/structure/StructureInternal.h"

#include <QDate>

namespace corvan::db::budget {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

struct Row2 { const char* a; const char* b; const char* c; };

void Traditional(DemoContext& d)
{
    const struct { const char* app; const char* tit; const char* des; bool thirdParties; } titles[] = {
        {"E", "1", "Entrate tributarie", false},
        {"E", "2", "Entrate derivanti da contributi e trasferimenti correnti dello Stato, della Regione e di altri enti pubblici", false},
        {"E", "3", "Entrate extratributarie", false},
        {"E", "4", "Entrate derivanti da alienazioni, da trasferimenti di capitale e da riscossioni di crediti", false},
        {"E", "5", "Entrate derivanti da accensioni di prestiti", false},
        {"E", "6", "Entrate da servizi per conto di terzi", true},
        {"S", "1", "Spese correnti", false},
        {"S", "2", "Spese in conto capitale", false},
        {"S", "3", "Spese per rimborso di prestiti", false},
        {"S", "4", "Spese per servizi per conto di terzi", true},
    };
    for (const auto& t : titles)
        d.insert(U("CFTITOLI"), {{U("APP"), U(t.app)}, {U("CODTIT"), U(t.tit)}, {U("DESTIT"), U(t.des)},
                                 {U("SERVCONTOTERZI"), t.thirdParties ? U("S") : U("N")}});
    const struct { const char* app; const char* tit; const char* cat; const char* des; } categories[] = {
        {"E", "1", "01", "Imposte"},
        {"E", "1", "02", "Tasse"},
        {"E", "1", "03", "Tributi speciali ed altre entrate tributarie proprie"},
        {"E", "2", "01", "Contributi e trasferimenti correnti dello Stato"},
        {"E", "2", "02", "Contributi e trasferimenti correnti della Regione"},
        {"E", "3", "01", "Proventi dei servizi pubblici"},
        {"E", "3", "02", "Proventi dei beni dell'ente"},
        {"E", "4", "03", "Trasferimenti di capitale dalla Regione"},
        {"E", "6", "01", "Ritenute previdenziali e assistenziali al personale"},
        {"S", "1", "01", "Funzioni generali di amministrazione, di gestione e di controllo"},
        {"S", "1", "03", "Funzioni relative alla polizia locale"},
        {"S", "1", "04", "Funzioni di istruzione pubblica"},
        {"S", "2", "01", "Funzioni generali di amministrazione, di gestione e di controllo"},
        {"S", "2", "04", "Funzioni di istruzione pubblica"},
    };
    for (const auto& c : categories)
        d.insert(U("CFCATEGORIE"), {{U("APP"), U(c.app)}, {U("CODTIT"), U(c.tit)}, {U("CODCAT"), U(c.cat)}, {U("DESCAT"), U(c.des)}});
    const struct { const char* tit; const char* cat; const char* ris; const char* des; } resources[] = {
        {"1", "01", "0010", "Imposta comunale sugli immobili"},
        {"1", "01", "0020", "Imposta comunale sulla pubblicità"},
        {"1", "01", "0030", "Addizionale comunale all'imposta sul reddito delle persone fisiche"},
        {"1", "02", "0060", "Tassa per lo smaltimento dei rifiuti solidi urbani"},
        {"1", "02", "0070", "Tassa per l'occupazione di spazi ed aree pubbliche"},
        {"2", "01", "0100", "Trasferimenti ordinari dello Stato"},
        {"2", "02", "0200", "Contributi regionali per funzioni delegate"},
        {"3", "01", "0400", "Proventi del servizio di refezione scolastica"},
        {"3", "01", "0410", "Sanzioni amministrative per violazioni al codice della strada"},
        {"3", "02", "0500", "Fitti reali di fabbricati"},
    };
    for (const auto& r : resources)
        d.insert(U("CFRISORSE"), {{U("APP"), U("E")}, {U("CODTIT"), U(r.tit)}, {U("CODCAT"), U(r.cat)}, {U("CODRIS"), U(r.ris)},
                                  {U("DESRISORSA"), U(r.des)}});
    const struct { const char* tit; const char* fun; const char* ser; const char* des; const char* resp; } services[] = {
        {"1", "01", "01", "Organi istituzionali, partecipazione e decentramento", "0001"},
        {"1", "01", "02", "Segreteria generale, personale e organizzazione", "0001"},
        {"1", "01", "03", "Gestione economica, finanziaria, programmazione, provveditorato e controllo di gestione", "0002"},
        {"1", "01", "04", "Gestione delle entrate tributarie e servizi fiscali", "0002"},
        {"1", "03", "01", "Polizia municipale", nullptr},
        {"1", "04", "01", "Scuola materna", "0003"},
        {"1", "04", "02", "Istruzione elementare", "0003"},
        {"2", "01", "05", "Gestione dei beni demaniali e patrimoniali", nullptr},
        {"2", "04", "02", "Istruzione elementare", "0003"},
    };
    for (const auto& s : services)
        d.insert(U("CFSERVIZI"), {{U("APP"), U("S")}, {U("CODTIT"), U(s.tit)}, {U("CODCAT"), U(s.fun)}, {U("CODSER"), U(s.ser)},
                                  {U("DESSER"), U(s.des)}, {U("CODRESP"), s.resp ? QVariant(U(s.resp)) : QVariant()}});
    const struct { const char* tit; const char* in; const char* des; } interventions[] = {
        {"1", "01", "Personale"},
        {"1", "02", "Acquisto di beni di consumo e/o di materie prime"},
        {"1", "03", "Prestazioni di servizi"},
        {"1", "04", "Utilizzo di beni di terzi"},
        {"1", "05", "Trasferimenti"},
        {"1", "06", "Interessi passivi e oneri finanziari diversi"},
        {"1", "07", "Imposte e tasse"},
        {"2", "01", "Acquisizione di beni immobili"},
        {"2", "05", "Acquisizione di beni mobili, macchine ed attrezzature tecnico-scientifiche"},
    };
    for (const auto& i : interventions)
        d.insert(U("CFINTERVENTI"), {{U("APP"), U("S")}, {U("CODTIT"), U(i.tit)}, {U("CODINT"), U(i.in)}, {U("DESINT"), U(i.des)}});
    // Economic items: the extended code is title, category (or intervention) and item.
    const struct { const char* tit; const char* par; const char* voce; const char* des; bool active; } revenueItems[] = {
        {"1", "01", "101", "Imposta comunale sugli immobili", true},
        {"1", "01", "102", "Imposta comunale sulla pubblicità", true},
        {"1", "01", "199", "Imposte soppresse", false},
        {"1", "02", "201", "Tassa smaltimento rifiuti solidi urbani", true},
        {"3", "01", "301", "Proventi da servizi scolastici", true},
        {"3", "01", "302", "Sanzioni amministrative", true},
    };
    for (const auto& v : revenueItems)
        d.insert(U("CFVOCIECENTRATE"), {{U("CODTIT"), U(v.tit)}, {U("CODCAT"), U(v.par)}, {U("CODVOCE"), U(v.voce)},
                                        {U("CODVOCEESTESO"), U(v.tit) + U(v.par) + U(v.voce)}, {U("DESVOCE"), U(v.des)},
                                        {U("FLATTIVO"), v.active ? U("S") : U("N")}});
    const struct { const char* tit; const char* par; const char* voce; const char* des; bool active; } expenditureItems[] = {
        {"1", "01", "101", "Competenze fisse per il personale a tempo indeterminato", true},
        {"1", "01", "102", "Straordinario per il personale a tempo indeterminato", true},
        {"1", "02", "201", "Carta, cancelleria e stampati", true},
        {"1", "03", "301", "Utenze e canoni per telefonia e reti di trasmissione", true},
        {"1", "03", "399", "Spese per servizi soppressi", false},
        {"2", "05", "501", "Mobili, macchinari e attrezzature", true},
    };
    for (const auto& v : expenditureItems)
        d.insert(U("CFVOCIECSPESE"), {{U("CODTIT"), U(v.tit)}, {U("CODINT"), U(v.par)}, {U("CODVOCE"), U(v.voce)},
                                      {U("CODVOCEESTESO"), U(v.tit) + U(v.par) + U(v.voce)}, {U("DESVOCE"), U(v.des)},
                                      {U("FLATTIVO"), v.active ? U("S") : U("N")}});
    // Management codes (SIOPE).
    const Row2 revenueCodes[] = {{"101101", "1101", "Imposta comunale sugli immobili"},
                                 {"101102", "1102", "Imposta comunale sulla pubblicità"},
                                 {"102201", "1201", "Tassa smaltimento rifiuti solidi urbani"},
                                 {"301301", "3101", "Proventi da mense"}};
    for (const auto& g : revenueCodes)
        d.insert(U("CFCODGESTE"), {{U("CODVOCEESTESO"), U(g.a)}, {U("CODGEST"), U(g.b)}, {U("DESGEST"), U(g.c)},
                                   {U("DTAINIZIO"), U("2006-01-01")}, {U("DTAFINE"), U("2099-12-31")}});
    const Row2 expenditureCodes[] = {{"101101", "1101", "Competenze fisse per il personale a tempo indeterminato"},
                                     {"101102", "1103", "Straordinario per il personale a tempo indeterminato"},
                                     {"102201", "1201", "Carta, cancelleria e stampati"},
                                     {"103301", "1311", "Utenze e canoni per telefonia e reti di trasmissione"},
                                     {"205501", "2502", "Mobili, macchinari e attrezzature"}};
    for (const auto& g : expenditureCodes)
        d.insert(U("CFCODGESTS"), {{U("CODVOCEESTESO"), U(g.a)}, {U("CODGEST"), U(g.b)}, {U("DESGEST"), U(g.c)},
                                   {U("DTAINIZIO"), U("2006-01-01")}, {U("DTAFINE"), U("2099-12-31")}});
    // Budget units over a resource and a service of the excerpt.
    d.insert(U("CFANAGRAFICAUEB"), {{U("UEB"), U("1010010")}, {U("APP"), U("E")}, {U("CODTIT"), U("1")}, {U("CODCAT"), U("01")},
                                    {U("CODRIS"), U("0010")}, {U("DESUEB"), U("Imposta comunale sugli immobili")}});
    d.insert(U("CFANAGRAFICAUEB"), {{U("UEB"), U("1010203")}, {U("APP"), U("S")}, {U("CODTIT"), U("1")}, {U("CODCAT"), U("01")},
                                    {U("CODSER"), U("02")}, {U("CODINT"), U("03")}, {U("CODVOCE"), U("301")},
                                    {U("DESUEB"), U("Segreteria generale - prestazioni di servizi")}});
    d.insert(U("CFANAGRAFICAUEB"), {{U("UEB"), U("1010302")}, {U("APP"), U("S")}, {U("CODTIT"), U("1")}, {U("CODCAT"), U("01")},
                                    {U("CODSER"), U("03")}, {U("CODINT"), U("02")}, {U("CODVOCE"), U("201")},
                                    {U("DESUEB"), U("Servizio finanziario - acquisto di beni di consumo")}});
}

// The plan of the current year: chapter 1040/1 under two UEBs and, in one of them, under both managers
// of centre 2; the other centres hold one chapter each. The same chapters again in the next year.
void Chapters(DemoContext& d)
{
    const struct { const char* app; int cap, art; const char* des; } register_[] = {
        {"E", 10, 1, "Imposta municipale propria‡Gemeindeimmobiliensteuer"},
        {"S", 1040, 1, "Spese per il funzionamento degli uffici‡Ausgaben für den Betrieb der Ämter"},
        {"S", 1300, 2, "Materiale didattico per le scuole‡Lehrmaterial für die Schulen"},
    };
    for (const auto& r : register_)
        d.insert(U("CFANAGRAFICACAPITOLI"),
                 {{U("APP"), U(r.app)}, {U("CAP"), r.cap}, {U("ART"), r.art}, {U("DESANAGRCAP"), U(r.des)},
                  {U("ID"), U(r.app) + QString::number(r.cap).rightJustified(8, QLatin1Char('0')) +
                                QString::number(r.art).rightJustified(3, QLatin1Char('0'))}});
    const int year = QDate::currentDate().year();
    const struct {
        const char* app; int cap, art; const char* ueb; const char* voce; const char* tit; const char* cat; const char* ser;
        const char* in; int centre; const char* manager; qint64 appropriation; const char* ueb118;
    } chapters[] = {
        {"E", 10, 1, "1010010", "101", "1", "01", nullptr, nullptr, 2, "0002", 150000000, "1.101.06"},
        {"S", 1040, 1, "1010203", "301", "1", "01", "02", "03", 1, "0001", 2500000, "0101.1.101"},
        {"S", 1040, 1, "1010203", "301", "1", "01", "02", "03", 2, "0001", 1200000, "0101.1.101"},
        {"S", 1040, 1, "1010302", "201", "1", "01", "03", "02", 2, "0002", 800000, "0103.1.103"},
        {"S", 1300, 2, "1010203", "301", "1", "01", "02", "03", 3, "0003", 450000, "0101.1.101"},
    };
    // the next year's plan in preparation as the duplication leaves it: no cash yet
    for (const int eser : {year, year + 1})
        for (const auto& c : chapters) {
            const QVariant assignment = d.sql().scalar(U("SELECT CODCDR FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"),
                                                       {c.centre, U(c.manager)});
            const bool approved = eser == year;
            QVariantHash row{{U("IDCAPITOLO"), d.nextId(U("CFCAPITOLIPEG"))}, {U("ESER"), eser}, {U("APP"), U(c.app)}, {U("CAP"), c.cap},
                             {U("ART"), c.art}, {U("UEB"), U(c.ueb)}, {U("CODVOCE"), U(c.voce)}, {U("CODTIT"), U(c.tit)},
                             {U("CODCAT"), U(c.cat)}, {U("CODCDR"), assignment}, {U("PROPOSTA"), c.appropriation},
                             {U("STANZINI"), c.appropriation}, {U("IMPCASSA"), approved ? c.appropriation : 0},
                             {U("UEB118"), U(c.ueb118)}, {U("FLCOPFPLUR"), U("N")}};
            if (!approved)
                row.insert(U("ASSESTANNPREC"), c.appropriation);
            if (c.ser) {
                row.insert(U("CODSER"), U(c.ser));
                row.insert(U("CODINT"), U(c.in));
            } else {
                row.insert(U("CODRIS"), U("0010"));
            }
            d.insert(U("CFCAPITOLIPEG"), row);
        }
}

void Harmonised(DemoContext& d)
{
    qint64 id = 0;
    auto add = [&](const char* app, const char* kind, int code, const char* des, qint64 parent) {
        d.insert(U("CFCLASSIF118"), {{U("ID"), ++id}, {U("APP"), U(app)}, {U("TIPO"), U(kind)}, {U("CODICE"), code},
                                     {U("DES"), U(des)}, {U("DTAINI"), U("2015-01-01")}, {U("DTAFIN"), U("2099-12-31")},
                                     {U("IDPADRE"), parent ? QVariant(parent) : QVariant()}});
        return id;
    };
    // Expenditure: missions and programmes.
    const qint64 m1 = add("S", "MISSIONE", 1, "Servizi istituzionali, generali e di gestione", 0);
    const qint64 p0101 = add("S", "PROGRAMMA", 1, "Organi istituzionali", m1);
    add("S", "PROGRAMMA", 2, "Segreteria generale", m1);
    const qint64 p0103 = add("S", "PROGRAMMA", 3, "Gestione economica, finanziaria, programmazione e provveditorato", m1);
    add("S", "PROGRAMMA", 4, "Gestione delle entrate tributarie e servizi fiscali", m1);
    const qint64 m3 = add("S", "MISSIONE", 3, "Ordine pubblico e sicurezza", 0);
    add("S", "PROGRAMMA", 1, "Polizia locale e amministrativa", m3);
    const qint64 m4 = add("S", "MISSIONE", 4, "Istruzione e diritto allo studio", 0);
    add("S", "PROGRAMMA", 1, "Istruzione prescolastica", m4);
    add("S", "PROGRAMMA", 2, "Altri ordini di istruzione non universitaria", m4);
    const qint64 m99 = add("S", "MISSIONE", 99, "Servizi per conto terzi", 0);
    add("S", "PROGRAMMA", 1, "Servizi per conto terzi - Partite di giro", m99);
    // Expenditure: titles and macro-aggregates.
    const qint64 s1 = add("S", "TITOLO", 1, "Spese correnti", 0);
    const qint64 a101 = add("S", "MACROAGGREGATO", 101, "Redditi da lavoro dipendente", s1);
    add("S", "MACROAGGREGATO", 102, "Imposte e tasse a carico dell'ente", s1);
    const qint64 a103 = add("S", "MACROAGGREGATO", 103, "Acquisto di beni e servizi", s1);
    add("S", "MACROAGGREGATO", 104, "Trasferimenti correnti", s1);
    const qint64 s2 = add("S", "TITOLO", 2, "Spese in conto capitale", 0);
    add("S", "MACROAGGREGATO", 202, "Investimenti fissi lordi e acquisto di terreni", s2);
    const qint64 s4 = add("S", "TITOLO", 4, "Rimborso prestiti", 0);
    add("S", "MACROAGGREGATO", 403, "Rimborso mutui e altri finanziamenti a medio lungo termine", s4);
    add("S", "TITOLO", 7, "Uscite per conto terzi e partite di giro", 0);
    // Revenue: titles, typologies, categories.
    const qint64 e1 = add("E", "TITOLO", 1, "Entrate correnti di natura tributaria, contributiva e perequativa", 0);
    const qint64 y101 = add("E", "TIPOLOGIA", 101, "Imposte, tasse e proventi assimilati", e1);
    const qint64 c106 = add("E", "CATEGORIA", 1010106, "Imposta municipale propria", y101);
    add("E", "CATEGORIA", 1010151, "Tassa sui rifiuti", y101);
    const qint64 y301 = add("E", "TIPOLOGIA", 301, "Fondi perequativi da Amministrazioni Centrali", e1);
    add("E", "CATEGORIA", 1030101, "Fondi perequativi dallo Stato", y301);
    const qint64 e2 = add("E", "TITOLO", 2, "Trasferimenti correnti", 0);
    const qint64 y201 = add("E", "TIPOLOGIA", 101, "Trasferimenti correnti da Amministrazioni pubbliche", e2);
    add("E", "CATEGORIA", 2010101, "Trasferimenti correnti da Amministrazioni Centrali", y201);
    add("E", "CATEGORIA", 2010102, "Trasferimenti correnti da Amministrazioni Locali", y201);
    const qint64 e3 = add("E", "TITOLO", 3, "Entrate extratributarie", 0);
    const qint64 y3100 = add("E", "TIPOLOGIA", 100, "Vendita di beni e servizi e proventi derivanti dalla gestione dei beni", e3);
    add("E", "CATEGORIA", 3010200, "Entrate dalla vendita e dall'erogazione di servizi", y3100);
    add("E", "TITOLO", 4, "Entrate in conto capitale", 0);
    add("E", "TITOLO", 9, "Entrate per conto terzi e partite di giro", 0);

    // COFOG divisions and groups of the programmes of the excerpt.
    const struct { int id; const char* p; const char* desP; const char* f; const char* desF; int mis, pro; } cofog[] = {
        {1, "01", "Servizi generali delle pubbliche amministrazioni", "01.1",
         "Organi esecutivi e legislativi, attività finanziarie e fiscali e affari esteri", 1, 1},
        {2, "01", "Servizi generali delle pubbliche amministrazioni", "01.3", "Servizi generali", 1, 2},
        {3, "01", "Servizi generali delle pubbliche amministrazioni", "01.1",
         "Organi esecutivi e legislativi, attività finanziarie e fiscali e affari esteri", 1, 3},
        {4, "03", "Ordine pubblico e sicurezza", "03.1", "Servizi di polizia", 3, 1},
        {5, "09", "Istruzione", "09.1", "Istruzione prescolastica e primaria", 4, 1},
        {6, "09", "Istruzione", "09.2", "Istruzione secondaria", 4, 2},
    };
    for (const auto& c : cofog) {
        d.insert(U("CFCOFOG"), {{U("IDCOFOG"), c.id}, {U("SIGLACOFOG_P"), U(c.p)}, {U("DESCOFOG_P"), U(c.desP)},
                                {U("SIGLACOFOG_F"), U(c.f)}, {U("DESCOFOG_F"), U(c.desF)}});
        d.insert(U("CFCOFOGMISPRO"), {{U("CODMIS"), c.mis}, {U("CODPRO"), c.pro}, {U("IDCOFOG"), c.id}});
    }
    // Units of the harmonised budget: mission, programme, title, macro-aggregate (or title, typology, category).
    d.insert(U("CFANAGRAFICAUEB118"), {{U("UEB118"), U("0101.1.101")}, {U("APP"), U("S")}, {U("IDCLASS1"), m1},
                                       {U("IDCLASS2"), p0101}, {U("IDCLASS3"), s1}, {U("IDCLASS4"), a101}});
    d.insert(U("CFANAGRAFICAUEB118"), {{U("UEB118"), U("0103.1.103")}, {U("APP"), U("S")}, {U("IDCLASS1"), m1},
                                       {U("IDCLASS2"), p0103}, {U("IDCLASS3"), s1}, {U("IDCLASS4"), a103}});
    d.insert(U("CFANAGRAFICAUEB118"), {{U("UEB118"), U("1.101.06")}, {U("APP"), U("E")}, {U("IDCLASS1"), e1},
                                       {U("IDCLASS2"), y101}, {U("IDCLASS3"), c106}});
}

void Organisation(DemoContext& d)
{
    const Row2 managers[] = {{"0001", "DOTT. MARIO ROSSI - SEGRETARIO GENERALE", nullptr},
                             {"0002", "RAG. LAURA BIANCHI - RESPONSABILE SERVIZIO FINANZIARIO", nullptr},
                             {"0003", "DOTT.SSA ANNA VERDI - RESPONSABILE SERVIZI SCOLASTICI", nullptr}};
    for (const auto& r : managers)
        d.insert(U("CFRESPONSABILI"), {{U("CODRESP"), U(r.a)}, {U("DESRESP"), U(r.b)}});
    const struct { int num; const char* des; } centres[] = {
        {1, "Segreteria e affari generali‡Sekretariat und allgemeine Angelegenheiten"},
        {2, "Servizio finanziario‡Finanzdienst"},
        {3, "Servizi scolastici‡Schuldienste"}};
    for (const auto& c : centres)
        d.insert(U("CFDESCENTRIRESP"), {{U("NUMCDR"), c.num}, {U("DESCDR"), U(c.des)}});
    // centre 2 has two managers, its assignee first
    const struct { int num; const char* resp; const char* head; } assignments[] = {
        {1, "0001", "S"}, {2, "0002", "S"}, {3, "0003", "S"}, {2, "0001", "N"}};
    for (const auto& a : assignments)
        d.insert(U("CFCENTRIRESPONSABILITA"), {{U("CODCDR"), d.nextId(U("CFCENTRIRESPONSABILITA"))}, {U("NUMCDR"), a.num}, {U("CODRESP"), U(a.resp)}, {U("FLDIRIGENTE"), U(a.head)}});
    d.insert(U("CFTIPICDC"), {{U("CODTIPOCDC"), U("FUN")}, {U("DESTIPOCDC"), U("Centri funzionali")}});
    d.insert(U("CFGRUPPICDC"), {{U("CODTIPOCDC"), U("FUN")}, {U("CODGRUPPOCDC"), U("AMM")}, {U("DESGRUPPOCDC"), U("Amministrazione generale")}});
    d.insert(U("CFGRUPPICDC"), {{U("CODTIPOCDC"), U("FUN")}, {U("CODGRUPPOCDC"), U("SCU")}, {U("DESGRUPPOCDC"), U("Istruzione")}});
    const Row2 costCentres[] = {{"0001", "0001", "Segreteria‡Sekretariat"}, {"0002", "0002", "Ragioneria‡Buchhaltung"}, {"0003", "0003", "Mensa scolastica‡Schulmensa"}};
    for (const auto& c : costCentres)
        d.insert(U("CFCENTRIDICOSTORICAVO"), {{U("CODCDC"), U(c.a)}, {U("CODRESP"), U(c.b)}, {U("DESCDC"), U(c.c)}});
    d.insert(U("CFCDCTIPICDC"), {{U("CODCDC"), U("0001")}, {U("CODTIPOCDC"), U("FUN")}, {U("CODGRUPPOCDC"), U("AMM")}});
    d.insert(U("CFCDCTIPICDC"), {{U("CODCDC"), U("0003")}, {U("CODTIPOCDC"), U("FUN")}, {U("CODGRUPPOCDC"), U("SCU")}});

    d.insert(U("CFTIPIDEST"), {{U("IDTIPODEST"), 1}, {U("DESTIPODEST"), U("Vincolo di legge‡Gesetzliche Zweckbindung")}});
    d.insert(U("CFTIPIDEST"), {{U("IDTIPODEST"), 2}, {U("DESTIPODEST"), U("Vincolo da trasferimenti‡Zweckbindung aus Zuweisungen")}});
    const struct { const char* des; int type; } destinations[] = {
        {"Proventi delle sanzioni al codice della strada", 1},
        {"Oneri di urbanizzazione", 1},
        {"Contributo regionale per l'edilizia scolastica", 2},
        {"Donazione per la biblioteca civica", 0}};
    for (const auto& x : destinations)
        d.insert(U("CFDESTINAZIONI"), {{U("IDDEST"), d.nextId(U("CFDESTINAZIONI"))}, {U("DESDEST"), U(x.des)},
                                       {U("IDTIPODEST"), x.type ? QVariant(x.type) : QVariant()}});
    const Row2 classes[] = {{"1", "COVID", "Emergenza epidemiologica COVID-19"}, {"2", "PNRR", "Piano nazionale di ripresa e resilienza"}};
    for (const auto& c : classes)
        d.insert(U("CFCLASS"), {{U("IDCLASS"), U(c.a).toInt()}, {U("CODCLASS"), U(c.b)}, {U("DESCLASS"), U(c.c)}});
}

// The shares of the offices' chapter of the year over two cost centres and over the two projects of
// the first programme of PlanDemo.
void Splits(DemoContext& d)
{
    const int year = QDate::currentDate().year();
    const QVariant offices = d.sql().scalar(U("SELECT MIN(c.IDCAPITOLO) FROM CFCAPITOLIPEG c JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                                              "WHERE c.ESER = ? AND c.APP = 'S' AND c.CAP = 1040 AND c.ART = 1 AND a.NUMCDR = 1"),
                                            {year});
    for (const auto& [centre, amount] : {std::pair{"0001", 1500000}, std::pair{"0002", 1000000}})
        d.insert(U("CFPEGPERCDC"), {{U("IDCAPITOLO"), offices}, {U("CODCDC"), U(centre)}, {U("IMPSTA"), qint64(amount)}});
    for (const auto& [project, amount] : {std::pair{1, 1000000}, std::pair{2, 1500000}}) {
        const auto ids = d.sql().firstRow(U("SELECT t.IDPROGETTO, t.IDPROGRAMMA FROM CFPROGETTI t JOIN CFPROGRAMMI g ON g.IDPROGRAMMA = t.IDPROGRAMMA "
                                            "WHERE g.ESER = ? AND g.NUMPGM = 1 AND t.NUMPGT = ?"),
                                          {year, project});
        d.insert(U("CFPEGPERPROGR"), {{U("IDCAPITOLO"), offices}, {U("IDPROGETTO"), ids->at(0)}, {U("IDPROGRAMMA"), ids->at(1)},
                                      {U("STANZINI"), qint64(amount)}, {U("FLCONSSVIL"), U("C")}});
    }
}

} // namespace

void DeclareDemo(Module& m)
{
    m.demo([](DemoContext& d) {
        if (d.sql().exists(QStringLiteral("SELECT 1 FROM CFTITOLI")))
            return;
        Organisation(d);
        Traditional(d);
        Harmonised(d);
        Chapters(d);
        PlanDemo(d);
        Splits(d);
    });
}

} // namespace corvan::db::budget
