// Demo rows: an excerpt of both classifications with their real codes, the managers, centres, cost
// centres, destinations and classifications of the demo body, and the chapters of its plan
// (DemoPlan.h) in the year before, the year and the year after.

#include "database/budget/structure/DemoPlan.h"
#include "database/budget/structure/StructureInternal.h"
#include "database/engine/Session.h"

#include <QDate>

#include <algorithm>
#include <tuple>
#include <vector>

namespace corvan::db::budget {

namespace {

// Fills an empty schema with a small coherent municipality: fixed tables inside each function are
// turned into rows and inserted through the demo context. The pieces are tied together by codes
// rather than by generated keys, so later steps look up what earlier ones wrote: chapters find
// their centre assignment by centre and manager, units find their classes by a text key, and
// splits find chapters and projects by year and number. The order set in DeclareDemo is therefore
// part of the data. The years follow the current date, so the plan is always the one of today.
QString U(const char* s) { return QString::fromUtf8(s); }

// Three texts whose meaning depends on the table that uses them: extended code, management code
// and description for the management codes; code and description, with the third left null, for
// the managers.
struct Row2 { const char* a; const char* b; const char* c; };

// Writes the traditional classification from the top down: titles, categories, then resources on
// the revenue side and services and interventions on the expenditure side, and after them the
// economic items, the management codes and the budget units composed of all these codes. It refers
// to the managers' codes that Organisation has already inserted.
void Traditional(DemoContext& d)
{
    // Title numbers restart on each side, so a title is identified by side and number: 1 is tax
    // revenue for E and current expenditure for S. The flag is true for the third-party titles, E
    // 6 and S 4, and is what the chapter rows show as SERVCONTOTERZI through their join on side
    // and title.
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
    // One table serves both sides: for revenue the second level is a category, for expenditure a
    // function. The code means something only together with side and title, as "01" under E 1 is
    // taxes and under E 3 the proceeds of public services. The "00" under S 4 is the single
    // function of the third-party services, which the unit codes beginning with 400 rely on.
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
        {"E", "4", "05", "Trasferimenti di capitale da altri soggetti"},
        {"E", "6", "02", "Ritenute erariali"},
        {"E", "6", "05", "Rimborso spese per servizi per conto di terzi"},
        {"S", "1", "06", "Funzioni nel settore sportivo e ricreativo"},
        {"S", "1", "08", "Funzioni nel campo della viabilità e dei trasporti"},
        {"S", "1", "09", "Funzioni riguardanti la gestione del territorio e dell'ambiente"},
        {"S", "1", "10", "Funzioni nel settore sociale"},
        {"S", "2", "08", "Funzioni nel campo della viabilità e dei trasporti"},
        {"S", "4", "00", "Servizi per conto di terzi"},
    };
    for (const auto& c : categories)
        d.insert(U("CFCATEGORIE"), {{U("APP"), U(c.app)}, {U("CODTIT"), U(c.tit)}, {U("CODCAT"), U(c.cat)}, {U("DESCAT"), U(c.des)}});
    // Resources exist on the revenue side alone, so the side is not in the table and the loop
    // writes E. The four digits are the tail of a revenue unit: title 1, category 01 and resource
    // 0010 make unit 1010010.
    const struct { const char* tit; const char* cat; const char* ris; const char* des; } resources[] = {
        {"1", "01", "0010", "Imposta municipale propria"},
        {"1", "01", "0020", "Imposta comunale sulla pubblicità"},
        {"1", "01", "0030", "Addizionale comunale all'imposta sul reddito delle persone fisiche"},
        {"1", "02", "0060", "Tassa sui rifiuti"},
        {"1", "02", "0070", "Tassa per l'occupazione di spazi ed aree pubbliche"},
        {"2", "01", "0100", "Trasferimenti ordinari dello Stato"},
        {"2", "02", "0200", "Contributi regionali per funzioni delegate"},
        {"3", "01", "0400", "Proventi del servizio di refezione scolastica"},
        {"3", "01", "0410", "Sanzioni amministrative per violazioni al codice della strada"},
        {"3", "02", "0500", "Fitti reali di fabbricati"},
        {"1", "03", "0090", "Fondo di solidarietà comunale"},
        {"4", "03", "0800", "Trasferimenti di capitale dalla Provincia autonoma"},
        {"4", "05", "0900", "Proventi dei permessi di costruire"},
        {"6", "02", "1020", "Ritenute erariali"},
        {"6", "05", "1050", "Rimborso spese per servizi per conto di terzi"},
    };
    for (const auto& r : resources)
        d.insert(U("CFRISORSE"), {{U("APP"), U("E")}, {U("CODTIT"), U(r.tit)}, {U("CODCAT"), U(r.cat)}, {U("CODRIS"), U(r.ris)},
                                  {U("DESRISORSA"), U(r.des)}});
    // Services exist on the expenditure side alone. The second column is the function and goes to
    // CODCAT, the same column that holds the revenue category. The last one is the code of the
    // manager in charge, or null where the service has none.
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
        {"1", "01", "05", "Gestione dei beni demaniali e patrimoniali", "0004"},
        {"1", "01", "06", "Ufficio tecnico", "0004"},
        {"1", "01", "07", "Anagrafe, stato civile, elettorale, leva e servizio statistico", "0001"},
        {"1", "01", "08", "Altri servizi generali", "0002"},
        {"1", "04", "05", "Assistenza scolastica, trasporto, refezione e altri servizi", "0003"},
        {"1", "06", "03", "Manifestazioni diverse nel settore sportivo e ricreativo", "0001"},
        {"1", "08", "01", "Viabilità, circolazione stradale e servizi connessi", "0004"},
        {"1", "08", "02", "Illuminazione pubblica e servizi connessi", "0004"},
        {"1", "09", "05", "Servizio smaltimento rifiuti", "0004"},
        {"1", "10", "04", "Assistenza, beneficenza pubblica e servizi diversi alla persona", "0001"},
        {"1", "10", "05", "Servizio necroscopico e cimiteriale", "0004"},
        {"2", "08", "01", "Viabilità, circolazione stradale e servizi connessi", "0004"},
        {"4", "00", "00", "Servizi per conto di terzi", "0002"},
    };
    // A service without a manager gets an empty QVariant, which is stored as NULL and not as an
    // empty code.
    for (const auto& s : services)
        d.insert(U("CFSERVIZI"), {{U("APP"), U("S")}, {U("CODTIT"), U(s.tit)}, {U("CODCAT"), U(s.fun)}, {U("CODSER"), U(s.ser)},
                                  {U("DESSER"), U(s.des)}, {U("CODRESP"), s.resp ? QVariant(U(s.resp)) : QVariant()}});
    // Intervention codes also depend on the title: "01" is personnel under title 1 and the
    // purchase of buildings under title 2.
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
        {"1", "10", "Fondo svalutazione crediti"},
        {"1", "11", "Fondo di riserva"},
        {"4", "02", "Ritenute erariali"},
        {"4", "05", "Spese per servizi per conto di terzi"},
    };
    for (const auto& i : interventions)
        d.insert(U("CFINTERVENTI"), {{U("APP"), U("S")}, {U("CODTIT"), U(i.tit)}, {U("CODINT"), U(i.in)}, {U("DESINT"), U(i.des)}});
    // Economic items: the extended code is title, category (or intervention) and item.
    const struct { const char* tit; const char* par; const char* voce; const char* des; bool active; } revenueItems[] = {
        {"1", "01", "101", "Imposta municipale propria", true},
        {"1", "01", "102", "Imposta comunale sulla pubblicità", true},
        {"1", "01", "199", "Imposte soppresse", false},
        {"1", "02", "201", "Tassa sui rifiuti", true},
        {"3", "01", "301", "Proventi da servizi scolastici", true},
        {"3", "01", "302", "Sanzioni amministrative", true},
        {"1", "01", "103", "Addizionale comunale all'IRPEF", true},
        {"1", "03", "301", "Fondo di solidarietà comunale", true},
        {"2", "01", "101", "Trasferimenti correnti dello Stato", true},
        {"2", "02", "201", "Contributi correnti della Provincia autonoma", true},
        {"3", "02", "501", "Fitti reali di fabbricati", true},
        {"4", "03", "801", "Contributi in conto capitale della Provincia autonoma", true},
        {"4", "05", "901", "Proventi dei permessi di costruire", true},
        {"6", "02", "601", "Ritenute erariali", true},
        {"6", "05", "602", "Rimborsi per servizi per conto di terzi", true},
    };
    // Title 1, category 01 and item 101 give the extended code "101101". The inactive item, 199,
    // is written with FLATTIVO N, so that the demo has an abolished one too.
    for (const auto& v : revenueItems)
        d.insert(U("CFVOCIECENTRATE"), {{U("CODTIT"), U(v.tit)}, {U("CODCAT"), U(v.par)}, {U("CODVOCE"), U(v.voce)},
                                        {U("CODVOCEESTESO"), U(v.tit) + U(v.par) + U(v.voce)}, {U("DESVOCE"), U(v.des)},
                                        {U("FLATTIVO"), v.active ? U("S") : U("N")}});
    // Here the middle code is the intervention and not the function, so one item serves the same
    // kind of expense in different functions. Item numbers may repeat between interventions: "001"
    // stands under 10 and under 11, and only the extended codes 110001 and 111001 tell the two
    // apart.
    const struct { const char* tit; const char* par; const char* voce; const char* des; bool active; } expenditureItems[] = {
        {"1", "01", "101", "Competenze fisse per il personale a tempo indeterminato", true},
        {"1", "01", "102", "Straordinario per il personale a tempo indeterminato", true},
        {"1", "02", "201", "Carta, cancelleria e stampati", true},
        {"1", "03", "301", "Utenze e canoni per telefonia e reti di trasmissione", true},
        {"1", "03", "399", "Spese per servizi soppressi", false},
        {"2", "05", "501", "Mobili, macchinari e attrezzature", true},
        {"1", "01", "103", "Contributi a carico dell'ente", true},
        {"1", "02", "202", "Carburanti e lubrificanti", true},
        {"1", "02", "203", "Materiale didattico e altri beni di consumo", true},
        {"1", "03", "302", "Energia elettrica e riscaldamento", true},
        {"1", "03", "303", "Manutenzioni ordinarie", true},
        {"1", "03", "304", "Contratti di servizio", true},
        {"1", "03", "305", "Indennità agli amministratori", true},
        {"1", "05", "501", "Trasferimenti a famiglie e istituzioni sociali", true},
        {"1", "07", "701", "Imposta regionale sulle attività produttive", true},
        {"1", "10", "001", "Fondo svalutazione crediti", true},
        {"1", "11", "001", "Fondo di riserva", true},
        {"2", "01", "101", "Beni immobili", true},
        {"4", "02", "201", "Versamento di ritenute erariali", true},
        {"4", "05", "501", "Versamento di altre partite di giro", true},
    };
    // Revenue and expenditure items live in separate tables because their extended codes overlap:
    // "101101" is the municipal property tax on one side and fixed staff pay on the other.
    for (const auto& v : expenditureItems)
        d.insert(U("CFVOCIECSPESE"), {{U("CODTIT"), U(v.tit)}, {U("CODINT"), U(v.par)}, {U("CODVOCE"), U(v.voce)},
                                      {U("CODVOCEESTESO"), U(v.tit) + U(v.par) + U(v.voce)}, {U("DESVOCE"), U(v.des)},
                                      {U("FLATTIVO"), v.active ? U("S") : U("N")}});
    // Management codes (SIOPE).
    const Row2 revenueCodes[] = {{"101101", "1101", "Imposta municipale propria"},
                                 {"101102", "1102", "Imposta comunale sulla pubblicità"},
                                 {"102201", "1201", "Tassa sui rifiuti"},
                                 {"301301", "3101", "Proventi da mense"}};
    // The first text has to equal an extended code built above: "102201" is title 1, category 02,
    // item 201, the waste tax. The validity period is wide, 2006 to 2099, so that the codes hold
    // in the three years the demo plan covers.
    for (const auto& g : revenueCodes)
        d.insert(U("CFCODGESTE"), {{U("CODVOCEESTESO"), U(g.a)}, {U("CODGEST"), U(g.b)}, {U("DESGEST"), U(g.c)},
                                   {U("DTAINIZIO"), U("2006-01-01")}, {U("DTAFINE"), U("2099-12-31")}});
    // The same link on the expenditure side: "205501" is title 2, intervention 05, item 501,
    // furniture and equipment. Items without a line here simply have no management code in the
    // demo.
    const Row2 expenditureCodes[] = {{"101101", "1101", "Competenze fisse per il personale a tempo indeterminato"},
                                     {"101102", "1103", "Straordinario per il personale a tempo indeterminato"},
                                     {"102201", "1201", "Carta, cancelleria e stampati"},
                                     {"103301", "1311", "Utenze e canoni per telefonia e reti di trasmissione"},
                                     {"205501", "2502", "Mobili, macchinari e attrezzature"}};
    for (const auto& g : expenditureCodes)
        d.insert(U("CFCODGESTS"), {{U("CODVOCEESTESO"), U(g.a)}, {U("CODGEST"), U(g.b)}, {U("DESGEST"), U(g.c)},
                                   {U("DTAINIZIO"), U("2006-01-01")}, {U("DTAFINE"), U("2099-12-31")}});
    // The budget units of the demo chapters: the revenue ones over a resource (title, category,
    // resource), the expenditure ones over a service and an intervention (title, function, service,
    // intervention).
    const struct { const char* ueb; const char* voce; const char* des; } units[] = {
        {"1010010", nullptr, "Imposta municipale propria"},
        {"1010030", nullptr, "Addizionale comunale all'IRPEF"},
        {"1020060", nullptr, "Tassa sui rifiuti"},
        {"1030090", nullptr, "Fondo di solidarietà comunale"},
        {"2010100", nullptr, "Trasferimenti ordinari dello Stato"},
        {"2020200", nullptr, "Contributi della Provincia autonoma"},
        {"3010400", nullptr, "Proventi del servizio di refezione scolastica"},
        {"3010410", nullptr, "Sanzioni per violazioni al codice della strada"},
        {"3020500", nullptr, "Fitti reali di fabbricati"},
        {"4030800", nullptr, "Trasferimenti di capitale dalla Provincia autonoma"},
        {"4050900", nullptr, "Proventi dei permessi di costruire"},
        {"6021020", nullptr, "Ritenute erariali"},
        {"6051050", nullptr, "Rimborso spese per servizi per conto di terzi"},
        {"1010103", "305", "Organi istituzionali - prestazioni di servizi"},
        {"1010201", "101", "Segreteria generale - personale"},
        {"1010203", "301", "Segreteria generale - prestazioni di servizi"},
        {"1010207", "701", "Segreteria generale - imposte e tasse"},
        {"1010301", "101", "Servizio finanziario - personale"},
        {"1010302", "201", "Servizio finanziario - acquisto di beni di consumo"},
        {"1010503", "303", "Beni demaniali e patrimoniali - prestazioni di servizi"},
        {"1010601", "101", "Ufficio tecnico - personale"},
        {"1010701", "101", "Anagrafe e stato civile - personale"},
        {"1010810", "001", "Altri servizi generali - fondo svalutazione crediti"},
        {"1010811", "001", "Altri servizi generali - fondo di riserva"},
        {"1030101", "101", "Polizia municipale - personale"},
        {"1030102", "202", "Polizia municipale - acquisto di beni di consumo"},
        {"1040105", "501", "Scuola materna - trasferimenti"},
        {"1040202", "203", "Istruzione elementare - acquisto di beni di consumo"},
        {"1040503", "304", "Assistenza scolastica, trasporto e refezione - prestazioni di servizi"},
        {"1060305", "501", "Manifestazioni sportive e ricreative - trasferimenti"},
        {"1080103", "303", "Viabilità - prestazioni di servizi"},
        {"1080203", "302", "Illuminazione pubblica - prestazioni di servizi"},
        {"1090503", "304", "Smaltimento dei rifiuti - prestazioni di servizi"},
        {"1100405", "501", "Assistenza e servizi alla persona - trasferimenti"},
        {"1100503", "304", "Servizio necroscopico e cimiteriale - prestazioni di servizi"},
        {"2040201", "101", "Istruzione elementare - acquisizione di beni immobili"},
        {"2080101", "101", "Viabilità - acquisizione di beni immobili"},
        {"4000002", "201", "Servizi per conto di terzi - ritenute erariali"},
        {"4000005", "501", "Servizi per conto di terzi - altre spese"},
    };
    // The parts of a unit are cut out of its code and not listed again, so a wrong digit in the
    // table would put the unit under another title, category or service.
    for (const auto& u : units) {
        const QString code = U(u.ueb);
        // The item doubles as the mark of the side: revenue units have none. The code could not
        // tell, since both layouts are seven digits long.
        const bool expenditure = u.voce != nullptr;
        QVariantHash row{{U("UEB"), code}, {U("APP"), expenditure ? U("S") : U("E")}, {U("CODTIT"), code.left(1)},
                         {U("CODCAT"), code.mid(1, 2)}, {U("DESUEB"), U(u.des)}};
        if (expenditure) {
            // For "1010203" the first digit is title 1, then come function 01, service 02 and
            // intervention 03.
            row.insert(U("CODSER"), code.mid(3, 2));
            row.insert(U("CODINT"), code.mid(5, 2));
            row.insert(U("CODVOCE"), U(u.voce));
        } else {
            // For "1020060" the title is 1, the category 02 and the remaining four digits are
            // resource "0060".
            row.insert(U("CODRIS"), code.mid(3, 4));
        }
        d.insert(U("CFANAGRAFICAUEB"), row);
    }
}

// The chapters of the year before (approved and closed but for its residues), of the year
// (approved) and of the year after as the duplication leaves it (no cash yet, the adjusted amount of
// the year before beside it), from the demo plan: chapter 1040/1 under two units and, in one of them,
// under both managers of centre 2.
void Chapters(DemoContext& d)
{
    // Pointers are sorted instead of the entries, so the constant demo table stays as it is. The
    // loop variable is a reference, so its address is that of the table's own entry and remains
    // valid afterwards.
    std::vector<const DemoChapter*> plan;
    for (const DemoChapter& c : kDemoChapters)
        plan.push_back(&c);
    // Orders by side, chapter and article. The sides are wrapped in QByteArray so that their text
    // is compared; bare char pointers would compare addresses. The sort is stable because the same
    // chapter occurs more than once, as 1040/1 does, and those entries keep the order of the
    // table.
    std::stable_sort(plan.begin(), plan.end(), [](const DemoChapter* a, const DemoChapter* b) {
        return std::make_tuple(QByteArray(a->app), a->cap, a->art) < std::make_tuple(QByteArray(b->app), b->cap, b->art);
    });
    for (const DemoChapter* c : plan) {
        // The register holds a chapter once, while the plan may list it under several units or
        // managers. The entries after the first are skipped, so the description kept is that of
        // the first one in the sorted order.
        if (d.sql().exists(U("SELECT 1 FROM CFANAGRAFICACAPITOLI WHERE APP = ? AND CAP = ? AND ART = ?"), {U(c->app), c->cap, c->art}))
            continue;
        // The ID is composed here in the same form as RegisterId gives, "S00001040001" for
        // expenditure chapter 1040/1, and has to follow any change made there, since the column
        // has a unique index.
        d.insert(U("CFANAGRAFICACAPITOLI"),
                 {{U("APP"), U(c->app)}, {U("CAP"), c->cap}, {U("ART"), c->art}, {U("DESANAGRCAP"), U(c->description)},
                  {U("ID"), U(c->app) + QString::number(c->cap).rightJustified(8, QLatin1Char('0')) +
                                QString::number(c->art).rightJustified(3, QLatin1Char('0'))}});
    }
    // Read once, so that the three years below are consecutive even if the date changes while the
    // rows are written.
    const int year = QDate::currentDate().year();
    // the year first, then the year after and the year before, so that the year's chapters come first
    for (const int eser : {year, year + 1, year - 1})
        for (const DemoChapter* c : plan) {
            // The key of an assignment is generated, so it is found by centre and manager. The
            // pair has to be among the assignments Organisation writes: centre 2 with manager
            // "0002" and centre 2 with "0001" are two different keys, which is how one chapter can
            // stand under both.
            const QVariant assignment = d.sql().scalar(U("SELECT CODCDR FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"),
                                                       {c->centre, U(c->manager)});
            // Picks the entry's amount for the year being written: the current one for this year,
            // the next one for the year after and the previous one for the year before.
            const qint64 amount = eser == year ? c->current : eser > year ? c->next : c->previous;
            const QString ueb = U(c->ueb);
            // Proposal and initial appropriation get the same amount, and so does cash, except in
            // the year after, where it is 0. Title and category are cut from the unit code as in
            // CFANAGRAFICAUEB, so a chapter and its unit cannot disagree. The variations are left
            // unset, and the chapter view reads them as 0.
            QVariantHash row{{U("IDCAPITOLO"), d.nextId(U("CFCAPITOLIPEG"))}, {U("ESER"), eser}, {U("APP"), U(c->app)}, {U("CAP"), c->cap},
                             {U("ART"), c->art}, {U("UEB"), ueb}, {U("CODVOCE"), U(c->voce)}, {U("CODTIT"), ueb.left(1)},
                             {U("CODCAT"), ueb.mid(1, 2)}, {U("CODCDR"), assignment}, {U("PROPOSTA"), amount},
                             {U("STANZINI"), amount}, {U("IMPCASSA"), eser > year ? 0 : amount},
                             {U("UEB118"), U(c->ueb118)}, {U("FLCOPFPLUR"), U("N")}};
            // An entry with current amount A and next amount B thus gives, for the year after, an
            // appropriation of B, no cash and A as the previous year's figure. The other two years
            // leave the column empty.
            if (eser > year)
                row.insert(U("ASSESTANNPREC"), c->current);
            // The same cut as for the units: "1040202" gives service 02 and intervention 02, while
            // the revenue unit "3010400" gives resource "0400". A side's chapter fills its own
            // columns and leaves those of the other side NULL.
            if (QLatin1String(c->app) == QLatin1String("S")) {
                row.insert(U("CODSER"), ueb.mid(3, 2));
                row.insert(U("CODINT"), ueb.mid(5, 2));
            } else {
                row.insert(U("CODRIS"), ueb.mid(3, 4));
            }
            d.insert(U("CFCAPITOLIPEG"), row);
        }
}

// Writes the harmonised classification in three steps: the tree of classes, the COFOG groups tied
// to programmes, and the units that the demo chapters name. The units come last because each of
// their levels is the id of a class already in the tree.
void Harmonised(DemoContext& d)
{
    // Ids are counted here from 1 rather than asked of the context, since the rows written next
    // need them as parents.
    qint64 id = 0;
    // the ids by side, kind and code (a programme under its mission, a typology under its title)
    QHash<QString, qint64> ids;
    // the classification: side, kind, code, description, the code of the mission or title a programme or
    // typology stands under, and its parent's key
    const struct { const char *app, *kind; int code; const char* des; int under; const char* parent; } classes[] = {
        // Expenditure: missions and programmes.
        {"S", "MISSIONE", 1, "Servizi istituzionali, generali e di gestione", 0, nullptr},
        {"S", "PROGRAMMA", 1, "Organi istituzionali", 1, "S:MISSIONE:0:1"},
        {"S", "PROGRAMMA", 2, "Segreteria generale", 1, "S:MISSIONE:0:1"},
        {"S", "PROGRAMMA", 3, "Gestione economica, finanziaria, programmazione e provveditorato", 1, "S:MISSIONE:0:1"},
        {"S", "PROGRAMMA", 4, "Gestione delle entrate tributarie e servizi fiscali", 1, "S:MISSIONE:0:1"},
        {"S", "MISSIONE", 3, "Ordine pubblico e sicurezza", 0, nullptr},
        {"S", "PROGRAMMA", 1, "Polizia locale e amministrativa", 3, "S:MISSIONE:0:3"},
        {"S", "MISSIONE", 4, "Istruzione e diritto allo studio", 0, nullptr},
        {"S", "PROGRAMMA", 1, "Istruzione prescolastica", 4, "S:MISSIONE:0:4"},
        {"S", "PROGRAMMA", 2, "Altri ordini di istruzione non universitaria", 4, "S:MISSIONE:0:4"},
        {"S", "MISSIONE", 99, "Servizi per conto terzi", 0, nullptr},
        {"S", "PROGRAMMA", 1, "Servizi per conto terzi - Partite di giro", 99, "S:MISSIONE:0:99"},
        // Expenditure: titles and macro-aggregates.
        {"S", "TITOLO", 1, "Spese correnti", 0, nullptr},
        {"S", "MACROAGGREGATO", 101, "Redditi da lavoro dipendente", 0, "S:TITOLO:0:1"},
        {"S", "MACROAGGREGATO", 102, "Imposte e tasse a carico dell'ente", 0, "S:TITOLO:0:1"},
        {"S", "MACROAGGREGATO", 103, "Acquisto di beni e servizi", 0, "S:TITOLO:0:1"},
        {"S", "MACROAGGREGATO", 104, "Trasferimenti correnti", 0, "S:TITOLO:0:1"},
        {"S", "TITOLO", 2, "Spese in conto capitale", 0, nullptr},
        {"S", "MACROAGGREGATO", 202, "Investimenti fissi lordi e acquisto di terreni", 0, "S:TITOLO:0:2"},
        {"S", "TITOLO", 4, "Rimborso prestiti", 0, nullptr},
        {"S", "MACROAGGREGATO", 403, "Rimborso mutui e altri finanziamenti a medio lungo termine", 0, "S:TITOLO:0:4"},
        {"S", "TITOLO", 7, "Uscite per conto terzi e partite di giro", 0, nullptr},
        // Revenue: titles, typologies, categories.
        {"E", "TITOLO", 1, "Entrate correnti di natura tributaria, contributiva e perequativa", 0, nullptr},
        {"E", "TIPOLOGIA", 101, "Imposte, tasse e proventi assimilati", 1, "E:TITOLO:0:1"},
        {"E", "CATEGORIA", 1010106, "Imposta municipale propria", 0, "E:TIPOLOGIA:1:101"},
        {"E", "CATEGORIA", 1010151, "Tassa sui rifiuti", 0, "E:TIPOLOGIA:1:101"},
        {"E", "TIPOLOGIA", 301, "Fondi perequativi da Amministrazioni Centrali", 1, "E:TITOLO:0:1"},
        {"E", "CATEGORIA", 1030101, "Fondi perequativi dallo Stato", 0, "E:TIPOLOGIA:1:301"},
        {"E", "TITOLO", 2, "Trasferimenti correnti", 0, nullptr},
        {"E", "TIPOLOGIA", 101, "Trasferimenti correnti da Amministrazioni pubbliche", 2, "E:TITOLO:0:2"},
        {"E", "CATEGORIA", 2010101, "Trasferimenti correnti da Amministrazioni Centrali", 0, "E:TIPOLOGIA:2:101"},
        {"E", "CATEGORIA", 2010102, "Trasferimenti correnti da Amministrazioni Locali", 0, "E:TIPOLOGIA:2:101"},
        {"E", "TITOLO", 3, "Entrate extratributarie", 0, nullptr},
        {"E", "TIPOLOGIA", 100, "Vendita di beni e servizi e proventi derivanti dalla gestione dei beni", 3, "E:TITOLO:0:3"},
        {"E", "CATEGORIA", 3010200, "Entrate dalla vendita e dall'erogazione di servizi", 0, "E:TIPOLOGIA:3:100"},
        {"E", "TITOLO", 4, "Entrate in conto capitale", 0, nullptr},
        {"E", "TITOLO", 9, "Entrate per conto terzi e partite di giro", 0, nullptr},
        // the rest of what the demo chapters stand on
        {"S", "PROGRAMMA", 5, "Gestione dei beni demaniali e patrimoniali", 1, "S:MISSIONE:0:1"},
        {"S", "PROGRAMMA", 6, "Ufficio tecnico", 1, "S:MISSIONE:0:1"},
        {"S", "PROGRAMMA", 7, "Elezioni e consultazioni popolari - Anagrafe e stato civile", 1, "S:MISSIONE:0:1"},
        {"S", "PROGRAMMA", 6, "Servizi ausiliari all'istruzione", 4, "S:MISSIONE:0:4"},
        {"S", "MISSIONE", 6, "Politiche giovanili, sport e tempo libero", 0, nullptr},
        {"S", "PROGRAMMA", 1, "Sport e tempo libero", 6, "S:MISSIONE:0:6"},
        {"S", "MISSIONE", 9, "Sviluppo sostenibile e tutela del territorio e dell'ambiente", 0, nullptr},
        {"S", "PROGRAMMA", 3, "Rifiuti", 9, "S:MISSIONE:0:9"},
        {"S", "MISSIONE", 10, "Trasporti e diritto alla mobilità", 0, nullptr},
        {"S", "PROGRAMMA", 5, "Viabilità e infrastrutture stradali", 10, "S:MISSIONE:0:10"},
        {"S", "MISSIONE", 12, "Diritti sociali, politiche sociali e famiglia", 0, nullptr},
        {"S", "PROGRAMMA", 5, "Interventi per le famiglie", 12, "S:MISSIONE:0:12"},
        {"S", "PROGRAMMA", 9, "Servizio necroscopico e cimiteriale", 12, "S:MISSIONE:0:12"},
        {"S", "MISSIONE", 20, "Fondi e accantonamenti", 0, nullptr},
        {"S", "PROGRAMMA", 1, "Fondo di riserva", 20, "S:MISSIONE:0:20"},
        {"S", "PROGRAMMA", 2, "Fondo crediti di dubbia esigibilità", 20, "S:MISSIONE:0:20"},
        {"S", "MACROAGGREGATO", 110, "Altre spese correnti", 0, "S:TITOLO:0:1"},
        {"S", "MACROAGGREGATO", 701, "Uscite per partite di giro", 0, "S:TITOLO:0:7"},
        {"E", "CATEGORIA", 1010116, "Addizionale comunale IRPEF", 0, "E:TIPOLOGIA:1:101"},
        {"E", "CATEGORIA", 3010300, "Proventi derivanti dalla gestione dei beni", 0, "E:TIPOLOGIA:3:100"},
        {"E", "TIPOLOGIA", 200, "Proventi derivanti dall'attività di controllo e repressione delle irregolarità e degli illeciti", 3,
         "E:TITOLO:0:3"},
        {"E", "CATEGORIA", 3020200,
         "Entrate da famiglie derivanti dall'attività di controllo e repressione delle irregolarità e degli illeciti", 0,
         "E:TIPOLOGIA:3:200"},
        {"E", "TIPOLOGIA", 200, "Contributi agli investimenti", 4, "E:TITOLO:0:4"},
        {"E", "CATEGORIA", 4020100, "Contributi agli investimenti da amministrazioni pubbliche", 0, "E:TIPOLOGIA:4:200"},
        {"E", "TIPOLOGIA", 500, "Altre entrate in conto capitale", 4, "E:TITOLO:0:4"},
        {"E", "CATEGORIA", 4050100, "Permessi di costruire", 0, "E:TIPOLOGIA:4:500"},
        {"E", "TIPOLOGIA", 100, "Entrate per partite di giro", 9, "E:TITOLO:0:9"},
        {"E", "CATEGORIA", 9010100, "Altre ritenute", 0, "E:TIPOLOGIA:9:100"},
        {"E", "CATEGORIA", 9010200, "Ritenute su redditi da lavoro dipendente", 0, "E:TIPOLOGIA:9:100"},
        {"E", "CATEGORIA", 9010300, "Ritenute su redditi da lavoro autonomo", 0, "E:TIPOLOGIA:9:100"},
    };
    // Rows are written in the order listed and a parent is found among those already written, so a
    // mission, title or typology has to stand above what hangs on it.
    for (const auto& c : classes) {
        // A top-level class has no parent and gets NULL. A key not yet in the table would be read
        // as 0 without any error, because that is what the hash returns for an unknown key.
        const QVariant parent = c.parent ? QVariant(ids.value(U(c.parent))) : QVariant();
        d.insert(U("CFCLASSIF118"), {{U("ID"), ++id}, {U("APP"), U(c.app)}, {U("TIPO"), U(c.kind)}, {U("CODICE"), c.code}, {U("DES"), U(c.des)},
                                     {U("DTAINI"), U("2015-01-01")}, {U("DTAFIN"), U("2099-12-31")}, {U("IDPADRE"), parent}});
        // The third part of the key separates equal codes under different parents: programme 1 is
        // "S:PROGRAMMA:1:1" under mission 1 and "S:PROGRAMMA:4:1" under mission 4, and typology
        // 101 exists under titles 1 and 2. Kinds whose code is already complete, such as category
        // 1010106 or macro-aggregate 103, use 0 there. The parent keys in the table above have to
        // follow the same pattern.
        ids.insert(QStringLiteral("%1:%2:%3:%4").arg(U(c.app), U(c.kind)).arg(c.under).arg(c.code), id);
    }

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
        {7, "01", "Servizi generali delle pubbliche amministrazioni", "01.3", "Servizi generali", 1, 5},
        {8, "01", "Servizi generali delle pubbliche amministrazioni", "01.3", "Servizi generali", 1, 6},
        {9, "01", "Servizi generali delle pubbliche amministrazioni", "01.3", "Servizi generali", 1, 7},
        {10, "09", "Istruzione", "09.6", "Servizi ausiliari dell'istruzione", 4, 6},
        {11, "08", "Attività ricreative, culturali e di culto", "08.1", "Servizi ricreativi e sportivi", 6, 1},
        {12, "05", "Protezione dell'ambiente", "05.1", "Gestione dei rifiuti", 9, 3},
        {13, "04", "Affari economici", "04.5", "Trasporti", 10, 5},
        {14, "10", "Protezione sociale", "10.4", "Famiglia", 12, 5},
        {15, "10", "Protezione sociale", "10.9", "Protezione sociale non altrimenti classificabile", 12, 9},
    };
    // There is one COFOG row for each programme, so the same group may recur under different ids:
    // "01.3" has the ids 2, 7, 8 and 9 for programmes 2, 5, 6 and 7 of mission 1.
    for (const auto& c : cofog) {
        d.insert(U("CFCOFOG"), {{U("IDCOFOG"), c.id}, {U("SIGLACOFOG_P"), U(c.p)}, {U("DESCOFOG_P"), U(c.desP)},
                                {U("SIGLACOFOG_F"), U(c.f)}, {U("DESCOFOG_F"), U(c.desF)}});
        // The link holds the numbers of mission and programme, not the ids of their classes:
        // mission 12 and programme 9 are written as 12 and 9.
        d.insert(U("CFCOFOGMISPRO"), {{U("CODMIS"), c.mis}, {U("CODPRO"), c.pro}, {U("IDCOFOG"), c.id}});
    }
    // Units of the harmonised budget: mission and programme, title and macro-aggregate
    // ("0102.1.103"), or title, typology and the last two digits of the category ("1.101.06").
    QStringList units{U("0101.1.101")};
    // Units are gathered from the chapters themselves, once each however many chapters share one.
    // A new demo chapter brings its unit along, provided the classes it is made of are in the tree
    // above.
    for (const DemoChapter& c : kDemoChapters)
        if (!units.contains(U(c.ueb118)))
            units << U(c.ueb118);
    // Looks up the id of a class and stops the loading with an error that names the key when it is
    // missing, so that no unit is written over a class that does not exist.
    const auto of = [&](const QString& key) {
        if (!ids.contains(key))
            throw DbError(U("Classificazione armonizzata mancante nel demo: ") + key);
        return ids.value(key);
    };
    for (const QString& u : units) {
        const QStringList parts = u.split(QLatin1Char('.'));
        // The length of the first part tells the sides apart: four digits are mission and
        // programme, as in "0102.1.103", while a revenue unit begins with its one-digit title, as
        // in "1.101.06".
        if (parts.at(0).size() == 4) {
            // The conversion to numbers drops the leading zeros, since the keys hold plain
            // numbers: "0102" becomes mission 1 and programme 2.
            const int mission = parts.at(0).left(2).toInt(), programme = parts.at(0).mid(2).toInt();
            // "0102.1.103" is resolved through S:MISSIONE:0:1, S:PROGRAMMA:1:2, S:TITOLO:0:1 and
            // S:MACROAGGREGATO:0:103. The title is a branch of its own and not a child of the
            // programme, so the four levels come from two trees.
            d.insert(U("CFANAGRAFICAUEB118"),
                     {{U("UEB118"), u}, {U("APP"), U("S")}, {U("IDCLASS1"), of(QStringLiteral("S:MISSIONE:0:%1").arg(mission))},
                      {U("IDCLASS2"), of(QStringLiteral("S:PROGRAMMA:%1:%2").arg(mission).arg(programme))},
                      {U("IDCLASS3"), of(QStringLiteral("S:TITOLO:0:%1").arg(parts.at(1)))},
                      {U("IDCLASS4"), of(QStringLiteral("S:MACROAGGREGATO:0:%1").arg(parts.at(2)))}});
        } else {
            // the category's code: a typology of whole hundreds numbers its categories before the last two
            // digits (3.100.02 is 3010200), any other after them (1.101.06 is 1010106)
            const QString title = parts.at(0), typology = parts.at(1), category = parts.at(2);
            // The title, a zero and the hundreds of the typology open the code. "1.301.01" then
            // adds "01" and "01" and becomes 1030101, while "4.500.01" adds "01" and "00" and
            // becomes 4050100.
            const QString code = title + U("0") + typology.left(1) +
                (typology.endsWith(U("00")) ? category + U("00") : typology.mid(1) + category);
            // Revenue has three levels, so IDCLASS4 is left out and stays NULL. The chapter rows
            // reach the classes through left joins and show such a chapter with an empty fourth
            // level.
            d.insert(U("CFANAGRAFICAUEB118"),
                     {{U("UEB118"), u}, {U("APP"), U("E")}, {U("IDCLASS1"), of(QStringLiteral("E:TITOLO:0:%1").arg(title))},
                      {U("IDCLASS2"), of(QStringLiteral("E:TIPOLOGIA:%1:%2").arg(title, typology))},
                      {U("IDCLASS3"), of(QStringLiteral("E:CATEGORIA:0:%1").arg(code))}});
        }
    }
}

// Writes what the other steps refer to by code: managers, responsibility centres and their
// assignments, cost centres with their grouping, destinations and free classifications. It runs
// first because services name a manager and chapters an assignment.
void Organisation(DemoContext& d)
{
    // The codes "0001" to "0004" are used again by the services, the assignments and the cost
    // centres, so a change here has to be carried there.
    const Row2 managers[] = {{"0001", "DOTT. MARIO ROSSI - SEGRETARIO GENERALE", nullptr},
                             {"0002", "RAG. LAURA BIANCHI - RESPONSABILE SERVIZIO FINANZIARIO", nullptr},
                             {"0003", "DOTT.SSA ANNA VERDI - RESPONSABILE SERVIZI SCOLASTICI", nullptr},
                             {"0004", "GEOM. PAOLO NERI - RESPONSABILE SERVIZIO TECNICO", nullptr}};
    for (const auto& r : managers)
        d.insert(U("CFRESPONSABILI"), {{U("CODRESP"), U(r.a)}, {U("DESRESP"), U(r.b)}});
    // The descriptions hold two languages in one text, Italian before the separator and German
    // after it, so that the demo shows both.
    const struct { int num; const char* des; } centres[] = {
        {1, "Segreteria e affari generali‡Sekretariat und allgemeine Angelegenheiten"},
        {2, "Servizio finanziario‡Finanzdienst"},
        {3, "Servizi scolastici‡Schuldienste"},
        {4, "Servizio tecnico‡Technischer Dienst"}};
    for (const auto& c : centres)
        d.insert(U("CFDESCENTRIRESP"), {{U("NUMCDR"), c.num}, {U("DESCDR"), U(c.des)}});
    // centre 2 has two managers, its assignee first
    const struct { int num; const char* resp; const char* head; } assignments[] = {
        {1, "0001", "S"}, {2, "0002", "S"}, {3, "0003", "S"}, {2, "0001", "N"}, {4, "0004", "S"}};
    // A centre's number and the key of its assignment are different things: NUMCDR 2 occurs twice,
    // with two CODCDR, one for each manager. Chapters refer to CODCDR. FLDIRIGENTE is S for the
    // assignee and N for the second manager.
    for (const auto& a : assignments)
        d.insert(U("CFCENTRIRESPONSABILITA"), {{U("CODCDR"), d.nextId(U("CFCENTRIRESPONSABILITA"))}, {U("NUMCDR"), a.num}, {U("CODRESP"), U(a.resp)}, {U("FLDIRIGENTE"), U(a.head)}});
    // Type, groups and cost centres are written before the rows that link them, each level named
    // by the code of the one above.
    d.insert(U("CFTIPICDC"), {{U("CODTIPOCDC"), U("FUN")}, {U("DESTIPOCDC"), U("Centri funzionali")}});
    d.insert(U("CFGRUPPICDC"), {{U("CODTIPOCDC"), U("FUN")}, {U("CODGRUPPOCDC"), U("AMM")}, {U("DESGRUPPOCDC"), U("Amministrazione generale")}});
    d.insert(U("CFGRUPPICDC"), {{U("CODTIPOCDC"), U("FUN")}, {U("CODGRUPPOCDC"), U("SCU")}, {U("DESGRUPPOCDC"), U("Istruzione")}});
    const Row2 costCentres[] = {{"0001", "0001", "Segreteria‡Sekretariat"}, {"0002", "0002", "Ragioneria‡Buchhaltung"}, {"0003", "0003", "Mensa scolastica‡Schulmensa"}};
    for (const auto& c : costCentres)
        d.insert(U("CFCENTRIDICOSTORICAVO"), {{U("CODCDC"), U(c.a)}, {U("CODRESP"), U(c.b)}, {U("DESCDC"), U(c.c)}});
    // Cost centres "0001" and "0003" are placed in a group; "0002" gets none, which gives the demo
    // a cost centre outside the grouping.
    d.insert(U("CFCDCTIPICDC"), {{U("CODCDC"), U("0001")}, {U("CODTIPOCDC"), U("FUN")}, {U("CODGRUPPOCDC"), U("AMM")}});
    d.insert(U("CFCDCTIPICDC"), {{U("CODCDC"), U("0003")}, {U("CODTIPOCDC"), U("FUN")}, {U("CODGRUPPOCDC"), U("SCU")}});

    d.insert(U("CFTIPIDEST"), {{U("IDTIPODEST"), 1}, {U("DESTIPODEST"), U("Vincolo di legge‡Gesetzliche Zweckbindung")}});
    d.insert(U("CFTIPIDEST"), {{U("IDTIPODEST"), 2}, {U("DESTIPODEST"), U("Vincolo da trasferimenti‡Zweckbindung aus Zuweisungen")}});
    // The number is the id of a destination type written just above, and 0 stands for no type.
    // Splits takes the type 1 destination with the lowest key, so with rising keys the order of
    // this list decides which one that is.
    const struct { const char* des; int type; } destinations[] = {
        {"Proventi delle sanzioni al codice della strada", 1},
        {"Oneri di urbanizzazione", 1},
        {"Contributo regionale per l'edilizia scolastica", 2},
        {"Donazione per la biblioteca civica", 0}};
    // A type of 0 is turned into NULL, because no type has that id.
    for (const auto& x : destinations)
        d.insert(U("CFDESTINAZIONI"), {{U("IDDEST"), d.nextId(U("CFDESTINAZIONI"))}, {U("DESDEST"), U(x.des)},
                                       {U("IDTIPODEST"), x.type ? QVariant(x.type) : QVariant()}});
    const Row2 classes[] = {{"1", "COVID", "Emergenza epidemiologica COVID-19"}, {"2", "PNRR", "Piano nazionale di ripresa e resilienza"}};
    for (const auto& c : classes)
        d.insert(U("CFCLASS"), {{U("IDCLASS"), U(c.a).toInt()}, {U("CODCLASS"), U(c.b)}, {U("DESCLASS"), U(c.c)}});
}

// The shares of the offices' chapter of the year over two cost centres and over the two projects of
// the first programme of PlanDemo; half the fines of the highway code destined by law to the roads'
// maintenance.
void Splits(DemoContext& d)
{
    // The same current year that Chapters used: the rows below are attached to this year's
    // chapters and not to those of the years around it.
    const int year = QDate::currentDate().year();
    // Revenue chapter 320/1 is the source and expenditure chapter 1520/1 the use. Their keys are
    // generated, hence the lookup by year, side, chapter and article.
    const QVariant fines = DemoChapterId(d.sql(), year, "E", 320, 1), roads = DemoChapterId(d.sql(), year, "S", 1520, 1);
    const QVariant byLaw = d.sql().scalar(U("SELECT MIN(IDDEST) FROM CFDESTINAZIONI WHERE IDTIPODEST = 1"));
    // The destination needs both ends, so it is left out altogether when the demo plan lacks
    // either chapter.
    if (!fines.isNull() && !roads.isNull()) {
        // a key past those a body's own destinations take
        d.insert(U("CFDESTUSO"), {{U("IDDESTUSO"), kDemoDestination}, {U("IDCAPITOLOE"), fines}, {U("IDCAPITOLOS"), roads},
                                  {U("IDDEST"), byLaw}, {U("IMPDEST"), qint64(1100000)}});
        // The key above was chosen and not drawn from the sequence, so the sequence is raised to
        // it; otherwise a key drawn later could meet the one already taken.
        RaiseSequence(d.sql(), U("CFDESTUSO"), kDemoDestination);
    }
    // Chapter 1040/1 exists several times in the year, under different units and managers. The
    // join on the assignment restricts the search to centre 1, and MIN makes the answer a single
    // key.
    const QVariant offices = d.sql().scalar(U("SELECT MIN(c.IDCAPITOLO) FROM CFCAPITOLIPEG c JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                                              "WHERE c.ESER = ? AND c.APP = 'S' AND c.CAP = 1040 AND c.ART = 1 AND a.NUMCDR = 1"),
                                            {year});
    // The shares of the two cost centres, 1500000 and 1000000, add up to 2500000. The split over
    // the projects below divides the same total, so the two have to be changed together.
    for (const auto& [centre, amount] : {std::pair{"0001", 1500000}, std::pair{"0002", 1000000}})
        d.insert(U("CFPEGPERCDC"), {{U("IDCAPITOLO"), offices}, {U("CODCDC"), U(centre)}, {U("IMPSTA"), qint64(amount)}});
    for (const auto& [project, amount] : {std::pair{1, 1000000}, std::pair{2, 1500000}}) {
        // Projects are found by year, programme number and project number because their keys are
        // generated. The rows have to be there already: programme 1 of this year with its projects
        // 1 and 2, which is why PlanDemo comes before this step.
        const auto ids = d.sql().firstRow(U("SELECT t.IDPROGETTO, t.IDPROGRAMMA FROM CFPROGETTI t JOIN CFPROGRAMMI g ON g.IDPROGRAMMA = t.IDPROGRAMMA "
                                            "WHERE g.ESER = ? AND g.NUMPGM = 1 AND t.NUMPGT = ?"),
                                          {year, project});
        // The two values follow the order of the SELECT, project first and programme second. The
        // programme is stored beside the project, so both have to come from the same row.
        d.insert(U("CFPEGPERPROGR"), {{U("IDCAPITOLO"), offices}, {U("IDPROGETTO"), ids->at(0)}, {U("IDPROGRAMMA"), ids->at(1)},
                                      {U("STANZINI"), qint64(amount)}, {U("FLCONSSVIL"), U("C")}});
    }
}

} // namespace

// Registers the loading as the module's demo step; nothing is written until the engine runs it.
void DeclareDemo(Module& m)
{
    m.demo([](DemoContext& d) {
        // The titles stand for the whole demo: one row among them is enough to skip everything, so
        // a second run adds no duplicates and a body that has its own classification is left as it
        // is.
        if (d.sql().exists(QStringLiteral("SELECT 1 FROM CFTITOLI")))
            return;
        // Each step uses rows of the ones before: services need managers, chapters need
        // assignments and name the units of both classifications, and the splits need this year's
        // chapters and the projects of PlanDemo.
        Organisation(d);
        Traditional(d);
        Harmonised(d);
        Chapters(d);
        PlanDemo(d);
        Splits(d);
    });
}

} // namespace corvan::db::budget
