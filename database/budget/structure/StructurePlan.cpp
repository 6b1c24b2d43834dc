// What the management plan of a year hangs on besides its chapters: programmes and their projects,
// the integrated financial plan and the items a harmonised unit admits, the plan's codes as the
// movements' dialogs choose from them, the classifications linked to a chapter, the years that have a
// plan, and the register and unit views the chapters form reads.

#include "database/budget/structure/DemoPlan.h"
#include "database/budget/structure/StructureInternal.h"

#include <QDate>

namespace corvan::db::budget {

namespace {

// Decodes as UTF-8 because some literals carry characters beyond ASCII, such as the '§' in the ids
// of the financial plan views. Read as Latin-1, that sign would become two characters and the ids
// would change.
QString S(const char* text) { return QString::fromUtf8(text); }

} // namespace

// Works group by group, tables first and then the views over them. Several views also read names
// declared outside this function, such as CFCAPITOLIPEG, CFCLASS and VWFRMCFSERVIZI, so renaming a
// column there breaks the SQL here. No view selects with a star: a new table column reaches the
// forms only when the view's own column list names it too.
void DeclarePlan(Module& m)
{
    // The column string does not list CODSES or TMSLOCK, yet the views below select both from this
    // table. They depend on the lockStamp call, so dropping it would leave those views naming
    // columns that do not exist.
    Columns(m.table(S("CFPROGRAMMI")), S("*IDPROGRAMMA:i ESER:i NUMPGM:i NOMPGM:m1023 DESCRI:m4000"))
        .lockStamp(S("CODSES"))
        .index({S("ESER"), S("NUMPGM")});
    // Project 0 of a programme stands for the programme as a whole and is never shown.
    Columns(m.table(S("CFPROGETTI")), S("*IDPROGETTO:i IDPROGRAMMA:i NUMPGT:i NOMPGT:m1023 DESCRI:m4000"))
        .references(S("IDPROGRAMMA"), S("CFPROGRAMMI"))
        .lockStamp(S("CODSES"))
        .index({S("IDPROGRAMMA")});
    // The multilingual columns NOMPGM and DESCRI go through MlAs with the table's alias, while the
    // others are selected by name. The alias given to MlAs must match the one in the FROM clause.
    // ID repeats the key column under a common name, as the other form views do for their own
    // keys.
    m.view(S("VWFRMCFPROGRAMMI"), S("SELECT p.IDPROGRAMMA AS ID, p.IDPROGRAMMA, p.ESER, p.NUMPGM, ") + MlAs(S("NOMPGM"), S("p")) +
                                      S(", ") + MlAs(S("DESCRI"), S("p")) + S(", p.CODSES, p.TMSLOCK FROM CFPROGRAMMI p"));
    // One text serves both the form view and the print view, so a column changed here changes in
    // both. The inner join leaves out a project whose programme does not exist. Nothing filters
    // NUMPGT, so the row numbered 0 comes through as well, and a reader that lists projects has to
    // leave it out itself.
    const QString projects = S("SELECT t.IDPROGETTO AS ID, t.IDPROGETTO, t.IDPROGRAMMA, t.NUMPGT, ") + MlAs(S("NOMPGT"), S("t")) +
        S(", ") + MlAs(S("DESCRI"), S("t")) + S(", p.ESER, p.NUMPGM, ") + MlAs(S("NOMPGM"), S("p")) +
        S(", t.CODSES, t.TMSLOCK FROM CFPROGETTI t JOIN CFPROGRAMMI p ON p.IDPROGRAMMA = t.IDPROGRAMMA");
    m.view(S("VWFRMCFPROGETTI"), projects);
    m.view(S("VWPRNCFPROGETTI"), projects);

    // The integrated financial plan, five levels per side; a harmonised unit admits some fifth-level
    // items, and with them the items above them.
    Columns(m.table(S("CFPIANOFIN118")),
            S("*IDDESPFIN:t20 APP:t1 NUMLIVELLO:i CODLIVELLO:i CODESTESO:t30 DES:m1023 IDPADRE:t20"))
        .values(S("APP"), {S("E"), S("S")})
        .references(S("IDPADRE"), S("CFPIANOFIN118"))
        .index({S("IDPADRE")});
    // Holds pairs of unit and item. Only links to fifth-level items count for the views below,
    // which climb from there to the parents; a link to a higher item would yield no row.
    Columns(m.table(S("CFUEB118PIANOFIN")), S("*UEB118:t15 *IDDESPFIN:t20"))
        .references(S("UEB118"), S("CFANAGRAFICAUEB118"))
        .references(S("IDDESPFIN"), S("CFPIANOFIN118"));
    // Builds one view per side, VWFRMUEB118PIANOFINS for expenditure and VWFRMUEB118PIANOFINE for
    // revenue. The letter serves twice, as the suffix of the view's name and as the APP value
    // filtered on, so the two cannot drift apart.
    for (const char* side : {"S", "E"}) {
        // level 5 itself, its parent (4) and grandparent (3), once per unit
        QStringList parts;
        const char* chains[] = {"p5", "p4", "p3"};
        // The index is the number of steps climbed from the linked item, and also picks the alias
        // whose columns are selected. For a unit linked to U1030102001 the three passes give
        // U1030102001, then U1030102, then U10301. Levels 2 and 1 are not produced, so IDPADRE of
        // a level 3 row names an item that the view does not contain.
        for (int up = 0; up < 3; ++up) {
            const QString p = S(chains[up]);
            // The same item can be admitted by many units, so its own id would not be unique here;
            // the unit in front makes it so, as in 0103.1.103§U1030216002. Each arg call fills
            // only the literal it is attached to, and the text from MlAs is joined in between
            // without passing through either.
            QString part = S("SELECT CAST(l.UEB118 AS VARCHAR(15)) || '§' || %1.IDDESPFIN AS ID, %1.APP, l.UEB118, %1.NUMLIVELLO, "
                             "%1.CODLIVELLO, %1.CODESTESO, ").arg(p) +
                MlAs(S("DES"), p) + S(", %1.IDDESPFIN, %1.IDPADRE FROM CFUEB118PIANOFIN l JOIN CFPIANOFIN118 p5 ON p5.IDDESPFIN = l.IDDESPFIN").arg(p);
            // The joins add up: the third pass needs p4 as well, because p3 is reached only
            // through p4's IDPADRE. That is why both tests use "at least" and not "equal to".
            if (up >= 1)
                part += S(" JOIN CFPIANOFIN118 p4 ON p4.IDDESPFIN = p5.IDPADRE");
            if (up >= 2)
                part += S(" JOIN CFPIANOFIN118 p3 ON p3.IDDESPFIN = p4.IDPADRE");
            // Level and side are tested on the linked item p5, even when the row shown is its
            // parent or grandparent. The ancestors are therefore taken to be on the same side as
            // the item below them.
            part += S(" WHERE p5.NUMLIVELLO = 5 AND p5.APP = '%1'").arg(S(side));
            parts << part;
        }
        // UNION, and not UNION ALL, is what keeps each ancestor single. A unit that admits both
        // U1030102001 and U1030102002 reaches U1030102 twice, and the two equal rows, with the
        // same ID, must become one.
        m.view(S("VWFRMUEB118PIANOFIN") + S(side), parts.join(S(" UNION ")));
    }
    // The plan as the movements' dialogs choose from it: one row per code at any of its five levels;
    // CODESTESO is the code in full.
    Columns(m.table(S("CFDESPIANOFIN")), S("*IDDESPFIN:t20 APP:t1 CODICE:t30 CODESTESO:t30 NUMLIVELLO:i DES:m1023"))
        .index({S("NUMLIVELLO"), S("CODESTESO")});
    m.view(S("VWFRMCFDESPIANOFIN"),
           S("SELECT p.IDDESPFIN AS ID, p.IDDESPFIN, p.APP, p.CODICE, p.CODESTESO, p.NUMLIVELLO, ") + MlAs(S("DES"), S("p")) +
               S(" FROM CFDESPIANOFIN p"));

    // Classifications linked to a commitment, a chapter or a payment order (one of the three), with
    // the amount each takes.
    Columns(m.table(S("CFCLASSMOV")), S("*IDMOV:i IDCLASS:i IDCAPITOLO:i IMPORTO:a IDIMP:i IDMAND:i"))
        .references(S("IDCLASS"), S("CFCLASS"))
        .references(S("IDCAPITOLO"), S("CFCAPITOLIPEG"))
        .lockStamp(S("CODSES"))
        .index({S("IDCAPITOLO")})
        .index({S("IDIMP")})
        .index({S("IDMAND")});
    // The filter on IDCAPITOLO keeps the rows linked to a commitment or a payment order out of the
    // chapters' view. An amount never entered reads as 0, so sums and comparisons do not meet a
    // null. A link whose class is gone drops out through the inner join.
    m.view(S("VWFRMCFCLASSCAP"), S("SELECT x.IDMOV, x.IDCLASS, x.IDCAPITOLO, k.CODCLASS, ") + MlAs(S("DESCLASS"), S("k")) +
                                     S(", COALESCE(x.IMPORTO, 0) AS IMPORTO, x.CODSES, x.TMSLOCK FROM CFCLASSMOV x "
                                       "JOIN CFCLASS k ON k.IDCLASS = x.IDCLASS WHERE x.IDCAPITOLO IS NOT NULL"));

    // The years that have a plan (a chapter reserved but not yet saved has none).
    m.view(S("VWFRMESERPEG"), S("SELECT DISTINCT ESER AS ID, ESER FROM CFCAPITOLIPEG WHERE ESER IS NOT NULL"));

    // The levels of the traditional classification as the chapters form's trees walk them: revenue
    // units under their category, expenditure functions and services under their title.
    m.view(S("VWFRMUEBENTRATE"), S("SELECT u.ID, u.APP, u.UEB, u.CODTIT, u.DESTIT, u.CODCAT, u.DESCAT, u.CODRIS, u.DESRIS, "
                                   "CAST(NULL AS VARCHAR(2)) AS CODFNZ, u.CODSER, u.DESSER, u.CODINT, u.DESINT, u.DESUEB "
                                   "FROM VWFRMCFANAGRAFICAUEB u WHERE u.APP = 'E'"));
    // CODDES sets the title's code before the category's, so that a category code used under two
    // titles still reads differently. Title 1 with category 03 would show as 1.03.
    m.view(S("VWFRMFUNSPESE"), S("SELECT c.ID, c.APP, c.CODTIT, c.CODCAT, c.DESCAT, c.CODTIT || '.' || c.CODCAT AS CODDES "
                                 "FROM VWFRMCFCATEGORIEFUNZIONI c WHERE c.APP = 'S'"));
    m.view(S("VWFRMSERSPESE"), S("SELECT s.ID, s.APP, s.CODTIT, s.CODCAT, s.CODSER, s.DESSER, "
                                 "s.CODTIT || '.' || s.CODCAT || '.' || s.CODSER AS CODDES FROM VWFRMCFSERVIZI s WHERE s.APP = 'S'"));

    // The chapter register as the chapters form validates chapter and article against it.
    // IDDARE and IDAVERE: the side, the ledger padded to four characters and the account to four digits,
    // as the register print ranges them.
    auto pad = [](const QString& text, int width) {
        // Puts a full width of zeros in front and cuts off as many characters as the text has. For
        // '12' and width 4, '000012' is read from position 3 for four characters, giving '0012'. A
        // text longer than the width keeps only its last characters: '12345' gives '2345'. The
        // two-argument arg fills %1 and %2 in one pass, leaving %3 for the width.
        return S("SUBSTR('%1' || %2, LENGTH(%2) + 1, %3)").arg(QString(width, QLatin1Char('0')), text).arg(width);
    };
    // Composes side, ledger and account into a key of fixed width, so that sorting or ranging it
    // as text follows the numbers. Side S, ledger 12 and account 5 give S00120005.
    auto pair = [&](const char* ledger, const char* account) {
        // A missing account counts as 0 and gives '0000', which sorts before the ledger's other
        // accounts. The ledger has no such default: in standard SQL a null ledger makes the whole
        // key null, and a range over the key then passes the row by. The alias g is fixed here, so
        // the query using this text must give it to the register table.
        return S("g.APP || ") + pad(S("CAST(g.%1 AS VARCHAR(4))").arg(S(ledger)), 4) + S(" || ") +
            pad(S("COALESCE(CAST(g.%1 AS VARCHAR(10)), '0')").arg(S(account)), 4);
    };
    // FLFONDOPLUR reads as 'N' when it was never set, so a reader needs to test only for the
    // flag's values and not for null.
    m.view(S("VWFRMCFANAGRCAP"),
           S("SELECT g.ID, ") + pair("MASTRODARE", "CONTODARE") + S(" AS IDDARE, ") + pair("MASTROAVERE", "CONTOAVERE") +
               S(" AS IDAVERE, g.APP, g.CAP, g.ART, ") +
               MlAs(S("DESANAGRCAP"), S("g")) +
               S(", g.MASTRODARE, g.CONTODARE, g.MASTROAVERE, g.CONTOAVERE, COALESCE(g.FLFONDOPLUR, 'N') AS FLFONDOPLUR, "
                 "g.CODSES, g.TMSLOCK FROM CFANAGRAFICACAPITOLI g"));
}

} // namespace corvan::db::budget

namespace corvan::db::budget {

// The demo year's plan: its budget approved, so that the year can be varied at once and the budget
// cycle prepares the next one; two programmes with their projects, and the financial-plan items of
// the demo's harmonised units, each chapter classified on the item of the demo plan (DemoPlan.h).
void PlanDemo(DemoContext& d)
{
    // Taken from the clock once, so that the approved budget and the programmes fall in the same
    // year. The function fills tables that reference others, and its steps follow that order:
    // programmes before projects, plan items before the units' links to them. The chapters and
    // harmonised units must already be there when it runs.
    const int year = QDate::currentDate().year();
    // The table test comes first because the second query would fail without the table. An option
    // already present is left as it is, whatever year it holds.
    if (d.sql().tableExists(QStringLiteral("CFOPZIONI"))
        && !d.sql().exists(QStringLiteral("SELECT 1 FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'")))
        d.insert(QStringLiteral("CFOPZIONI"), {{QStringLiteral("DESOPZIONE"), QStringLiteral("ANNOAPPBIL")},
                                               {QStringLiteral("OPZIONE"), QString::number(year)},
                                               {QStringLiteral("DESESTESA"), QStringLiteral("Anno dell'ultimo bilancio approvato")},
                                               {QStringLiteral("FLOMOGEN"), 0}, {QStringLiteral("FLVISIBIL"), 1}});
    // Project lists start at 1, because the loop adds project 0 for each programme itself. Where a
    // text has two languages, the Italian stands before the ‡ and the German after it. The lists
    // last as long as this array because they are written directly in its initialiser; entries
    // returned from a function would point at lists already gone.
    const struct {
        int num;
        const char* name;
        const char* des;
        std::initializer_list<std::pair<int, const char*>> projects;
    } programmes[] = {
        {1, "Funzionamento dell'ente‡Betrieb der Körperschaft", "Organi, segreteria e servizi finanziari",
         {{1, "Digitalizzazione degli uffici‡Digitalisierung der Ämter"}, {2, "Riduzione dei tempi di pagamento"}}},
        {2, "Scuola e diritto allo studio‡Schule und Recht auf Bildung", "Servizi scolastici",
         {{1, "Materiale didattico‡Lehrmaterial"}}},
    };
    for (const auto& p : programmes) {
        // Kept in a variable because every project row of this programme needs it as its
        // IDPROGRAMMA.
        const qint64 id = d.nextId(QStringLiteral("CFPROGRAMMI"));
        d.insert(QStringLiteral("CFPROGRAMMI"), {{QStringLiteral("IDPROGRAMMA"), id}, {QStringLiteral("ESER"), year},
                                                 {QStringLiteral("NUMPGM"), p.num}, {QStringLiteral("NOMPGM"), QString::fromUtf8(p.name)},
                                                 {QStringLiteral("DESCRI"), QString::fromUtf8(p.des)}});
        // The row for the programme as a whole: number 0, under the programme's own name.
        d.insert(QStringLiteral("CFPROGETTI"), {{QStringLiteral("IDPROGETTO"), d.nextId(QStringLiteral("CFPROGETTI"))},
                                                {QStringLiteral("IDPROGRAMMA"), id}, {QStringLiteral("NUMPGT"), 0},
                                                {QStringLiteral("NOMPGT"), QString::fromUtf8(p.name)}});
        for (const auto& [num, name] : p.projects)
            d.insert(QStringLiteral("CFPROGETTI"), {{QStringLiteral("IDPROGETTO"), d.nextId(QStringLiteral("CFPROGETTI"))},
                                                    {QStringLiteral("IDPROGRAMMA"), id}, {QStringLiteral("NUMPGT"), num},
                                                    {QStringLiteral("NOMPGT"), QString::fromUtf8(name)}});
    }

    // The financial plan's items that the demo chapters stand on, with the levels above them: the
    // id is the side and the code's digits ("U1030102001" is U.1.03.01.02.001).
    const struct {
        // The id alone decides level, parent, side and full code, so its length must be 2, 4, 6, 8
        // or 11 characters. An item must come after its parent in this list, since IDPADRE refers
        // to a row of the same table: U1030102001 needs U1, U103, U10301 and U1030102before it.
        const char* id;
        const char* des;
    } items[] = {
        {"U1", "Spese correnti"},
        {"U101", "Redditi da lavoro dipendente"},
        {"U10101", "Retribuzioni lorde"},
        {"U1010101", "Retribuzioni in denaro"},
        {"U1010101002", "Voci stipendiali corrisposte al personale a tempo indeterminato"},
        {"U103", "Acquisto di beni e servizi"},
        {"U10301", "Acquisto di beni"},
        {"U1030102", "Altri beni di consumo"},
        {"U1030102001", "Carta, cancelleria e stampati"},
        {"U10302", "Acquisto di servizi"},
        {"U1030216", "Servizi amministrativi"},
        {"U1030216002", "Spese postali"},
        {"E1", "Entrate correnti di natura tributaria, contributiva e perequativa"},
        {"E101", "Tributi"},
        {"E10101", "Imposte, tasse e proventi assimilati"},
        {"E1010106", "Imposta municipale propria"},
        {"E1010106001", "Imposta municipale propria riscossa a seguito dell'attività ordinaria di gestione"},
        {"E1010106002", "Imposta municipale propria riscossa a seguito dell'attività di verifica e controllo"},
        // the rest of the demo plan
        {"U10102", "Contributi sociali a carico dell'ente"},
        {"U1010201", "Contributi sociali effettivi a carico dell'ente"},
        {"U1010201001", "Contributi obbligatori per il personale"},
        {"U102", "Imposte e tasse a carico dell'ente"},
        {"U10201", "Imposte, tasse e proventi assimilati a carico dell'ente"},
        {"U1020101", "Imposta regionale sulle attività produttive (IRAP)"},
        {"U1020101001", "Imposta regionale sulle attività produttive (IRAP)"},
        {"U1030102002", "Carburanti, combustibili e lubrificanti"},
        {"U1030102999", "Altri beni e materiali di consumo n.a.c."},
        {"U1030201", "Organi e incarichi istituzionali dell'amministrazione"},
        {"U1030201001", "Organi istituzionali dell'amministrazione - Indennità"},
        {"U1030205", "Utenze e canoni"},
        {"U1030205001", "Telefonia fissa"},
        {"U1030205004", "Energia elettrica"},
        {"U1030209", "Manutenzione ordinaria e riparazioni"},
        {"U1030209008", "Manutenzione ordinaria e riparazioni di beni immobili"},
        {"U1030215", "Contratti di servizio pubblico"},
        {"U1030215999", "Altre spese per contratti di servizio pubblico"},
        {"U1030299", "Altri servizi"},
        {"U1030299999", "Altri servizi diversi n.a.c."},
        {"U104", "Trasferimenti correnti"},
        {"U10402", "Trasferimenti correnti a Famiglie"},
        {"U1040202", "Interventi assistenziali"},
        {"U1040202999", "Altri assegni e sussidi assistenziali"},
        {"U10404", "Trasferimenti correnti a Istituzioni Sociali Private"},
        {"U1040401", "Trasferimenti correnti a Istituzioni Sociali Private"},
        {"U1040401001", "Trasferimenti correnti a Istituzioni Sociali Private"},
        {"U110", "Altre spese correnti"},
        {"U11001", "Fondi di riserva e altri accantonamenti"},
        {"U1100101", "Fondo di riserva"},
        {"U1100101001", "Fondo di riserva"},
        {"U1100103", "Fondo crediti di dubbia esigibilità"},
        {"U1100103001", "Fondo crediti di dubbia esigibilità"},
        {"U2", "Spese in conto capitale"},
        {"U202", "Investimenti fissi lordi e acquisto di terreni"},
        {"U20201", "Beni materiali"},
        {"U2020109", "Beni immobili"},
        {"U2020109003", "Fabbricati ad uso scolastico"},
        {"U2020109012", "Infrastrutture stradali"},
        {"U7", "Uscite per conto terzi e partite di giro"},
        {"U701", "Uscite per partite di giro"},
        {"U70101", "Versamenti di altre ritenute"},
        {"U7010102", "Versamento delle ritenute per scissione contabile IVA (split payment)"},
        {"U7010102001", "Versamento delle ritenute per scissione contabile IVA (split payment)"},
        {"U70102", "Versamenti di ritenute su redditi da lavoro dipendente"},
        {"U7010201", "Versamento delle ritenute erariali su redditi da lavoro dipendente"},
        {"U7010201001", "Versamento delle ritenute erariali su redditi da lavoro dipendente riscosse per conto terzi"},
        {"U70103", "Versamenti di ritenute su redditi da lavoro autonomo"},
        {"U7010301", "Versamento delle ritenute erariali su redditi da lavoro autonomo"},
        {"U7010301001", "Versamento delle ritenute erariali su redditi da lavoro autonomo per conto terzi"},
        {"E1010116", "Addizionale comunale IRPEF"},
        {"E1010116001", "Addizionale comunale IRPEF riscossa a seguito dell'attività ordinaria di gestione"},
        {"E1010151", "Tassa smaltimento rifiuti solidi urbani"},
        {"E1010151001", "Tassa smaltimento rifiuti solidi urbani riscossa a seguito dell'attività ordinaria di gestione"},
        {"E103", "Fondi perequativi"},
        {"E10301", "Fondi perequativi dalle Amministrazioni Centrali"},
        {"E1030101", "Fondi perequativi dallo Stato"},
        {"E1030101001", "Fondo di solidarietà comunale"},
        {"E2", "Trasferimenti correnti"},
        {"E201", "Trasferimenti correnti"},
        {"E20101", "Trasferimenti correnti da Amministrazioni pubbliche"},
        {"E2010101", "Trasferimenti correnti da Amministrazioni Centrali"},
        {"E2010101001", "Trasferimenti correnti da Ministeri"},
        {"E2010102", "Trasferimenti correnti da Amministrazioni Locali"},
        {"E2010102001", "Trasferimenti correnti da Regioni e province autonome"},
        {"E3", "Entrate extratributarie"},
        {"E301", "Vendita di beni e servizi e proventi derivanti dalla gestione dei beni"},
        {"E30102", "Entrate dalla vendita e dall'erogazione di servizi"},
        {"E3010201", "Entrate dalla vendita di servizi"},
        {"E3010201008", "Proventi da mense"},
        {"E30103", "Proventi derivanti dalla gestione dei beni"},
        {"E3010302", "Fitti, noleggi e locazioni"},
        {"E3010302002", "Locazioni di altri beni immobili"},
        {"E302", "Proventi derivanti dall'attività di controllo e repressione delle irregolarità e degli illeciti"},
        {"E30202", "Entrate da famiglie derivanti dall'attività di controllo e repressione delle irregolarità e degli illeciti"},
        {"E3020201", "Proventi da multe, ammende, sanzioni e oblazioni a carico delle famiglie"},
        {"E3020201004", "Proventi da multe, ammende, sanzioni e oblazioni a carico delle famiglie"},
        {"E4", "Entrate in conto capitale"},
        {"E402", "Contributi agli investimenti"},
        {"E40201", "Contributi agli investimenti da amministrazioni pubbliche"},
        {"E4020102", "Contributi agli investimenti da Amministrazioni Locali"},
        {"E4020102001", "Contributi agli investimenti da Regioni e province autonome"},
        {"E405", "Altre entrate in conto capitale"},
        {"E40501", "Permessi di costruire"},
        {"E4050101", "Permessi di costruire"},
        {"E4050101001", "Permessi di costruire"},
        {"E9", "Entrate per conto terzi e partite di giro"},
        {"E901", "Entrate per partite di giro"},
        {"E90101", "Altre ritenute"},
        {"E9010102", "Ritenute per scissione contabile IVA (split payment)"},
        {"E9010102001", "Ritenute per scissione contabile IVA (split payment)"},
        {"E90102", "Ritenute su redditi da lavoro dipendente"},
        {"E9010201", "Ritenute erariali su redditi da lavoro dipendente"},
        {"E9010201001", "Ritenute erariali su redditi da lavoro dipendente riscosse per conto terzi"},
        {"E90103", "Ritenute su redditi da lavoro autonomo"},
        {"E9010301", "Ritenute erariali su redditi da lavoro autonomo"},
        {"E9010301001", "Ritenute erariali su redditi da lavoro autonomo per conto terzi"},
    };
    // level n of an id: 1 is the side and one digit, each level after adds two digits, the fifth three
    const auto level = [](const QString& id) { return id.size() == 2 ? 1 : id.size() == 4 ? 2 : id.size() == 6 ? 3 : id.size() == 8 ? 4 : 5; };
    // Fills the digits with zeros to ten and cuts them into groups of 1, 2, 2, 2 and 3, so that
    // codes of every level have the same length and sort together. "U10301" becomes the digits
    // 1030100000 and then U.1.03.01.00.000; "U1030102001" needs no zeros and becomes
    // U.1.03.01.02.001.
    const auto extended = [](const QString& id) {
        const QString digits = id.mid(1) + QStringLiteral("0000000000").left(10 - (id.size() - 1));
        return id.left(1) + QLatin1Char('.') + digits.mid(0, 1) + QLatin1Char('.') + digits.mid(1, 2) + QLatin1Char('.') + digits.mid(3, 2) +
            QLatin1Char('.') + digits.mid(5, 2) + QLatin1Char('.') + digits.mid(7, 3);
    };
    for (const auto& i : items) {
        const QString id = QString::fromLatin1(i.id);
        const int n = level(id);
        // Cuts off the last level: two digits, or three for the fifth, so U103 gives U1 and
        // U1030102001 gives U1030102. A first-level item has no parent.
        const QString parent = n == 1 ? QString() : id.left(n == 5 ? 8 : id.size() - 2);
        // The ids write expenditure as U, but APP takes S for it, the value the views filter on.
        // CODLIVELLO is the item's own part after the parent's id, as a number: "001" gives 1 for
        // U1030102001. At level 1 the parent is empty, so the side letter is skipped by hand. The
        // missing parent is stored as null, since an empty string would be taken as a reference to
        // an item.
        d.insert(QStringLiteral("CFPIANOFIN118"),
                 {{QStringLiteral("IDDESPFIN"), id}, {QStringLiteral("APP"), id.left(1) == QLatin1String("U") ? QStringLiteral("S") : QStringLiteral("E")},
                  {QStringLiteral("NUMLIVELLO"), n}, {QStringLiteral("CODLIVELLO"), (n == 1 ? id.mid(1) : id.mid(parent.size())).toInt()},
                  {QStringLiteral("CODESTESO"), extended(id)}, {QStringLiteral("DES"), QString::fromUtf8(i.des)},
                  {QStringLiteral("IDPADRE"), parent.isEmpty() ? QVariant() : QVariant(parent)}});
    }
    // each harmonised unit admits the items of its chapters, the offices' unit the postal one too
    QList<std::pair<QString, QString>> admitted{{QStringLiteral("0101.1.101"), QStringLiteral("U1010101002")},
                                                {QStringLiteral("0103.1.103"), QStringLiteral("U1030216002")}};
    // Several chapters may share both unit and item, and the table takes each pair once. The check
    // also covers the two pairs listed at the start.
    for (const DemoChapter& c : kDemoChapters)
        if (!admitted.contains({QString::fromLatin1(c.ueb118), QString::fromLatin1(c.item)}))
            admitted << std::pair{QString::fromLatin1(c.ueb118), QString::fromLatin1(c.item)};
    // Runs after the plan items are inserted, because each link refers to one. A demo chapter
    // whose item is not in the list above would have nothing to refer to.
    for (const auto& [unit, item] : admitted)
        d.insert(QStringLiteral("CFUEB118PIANOFIN"), {{QStringLiteral("UEB118"), unit}, {QStringLiteral("IDDESPFIN"), item}});
    // One row of any kind is enough to skip the whole sample, so a plan already loaded is not
    // mixed with demo codes.
    if (!d.sql().exists(QStringLiteral("SELECT 1 FROM CFDESPIANOFIN"))) {
        // The level is written by hand and has to agree with the code: a last group of 000 marks a
        // fourth-level code here, and any other a fifth-level one.
        const struct { const char* code; int level; const char* des; } plan[] = {
            {"U.1.03.01.02.000", 4, "Altri beni di consumo"},
            {"U.1.03.01.02.001", 5, "Carta, cancelleria e stampati"},
            {"U.1.03.01.02.999", 5, "Altri beni e materiali di consumo n.a.c."},
            {"E.1.01.01.06.000", 4, "Imposta municipale propria"},
            {"E.1.01.01.06.001", 5, "Imposta municipale propria riscossa a seguito dell'attività ordinaria"},
        };
        // These rows follow other conventions than CFPIANOFIN118: the id is the code with its
        // dots, and APP is the code's first letter, so expenditure is U here and not S. The ids of
        // the two tables therefore do not match as text.
        for (const auto& p : plan)
            d.insert(QStringLiteral("CFDESPIANOFIN"),
                     {{QStringLiteral("IDDESPFIN"), QString::fromLatin1(p.code)}, {QStringLiteral("APP"), QString::fromLatin1(p.code).left(1)},
                      {QStringLiteral("CODICE"), QString::fromLatin1(p.code)}, {QStringLiteral("CODESTESO"), QString::fromLatin1(p.code)},
                      {QStringLiteral("NUMLIVELLO"), p.level}, {QStringLiteral("DES"), QString::fromUtf8(p.des)}});
    }
    // every chapter on its item, in each year
    for (const DemoChapter& c : kDemoChapters) {
        const QString item = QString::fromLatin1(c.item);
        // Only changes chapters already stored; one that matches no row is passed over by the
        // UPDATE. With no condition on the year, the same item goes to every year's row of the
        // chapter. The offsets count from the side letter and expect a fifth-level id: U1030102001
        // gives '01', '02' and '001', stored as 1, 2 and 1. A shorter id would give 0 for the
        // levels it lacks.
        d.sql().exec(QStringLiteral("UPDATE CFCAPITOLIPEG SET IDDESPFIN = ?, CODESTESO = ?, CODPFLIV3 = ?, CODPFLIV4 = ?, CODPFLIV5 = ? "
                                    "WHERE APP = ? AND CAP = ? AND ART = ? AND UEB = ? AND UEB118 = ?"),
                     {item, extended(item), item.mid(4, 2).toInt(), item.mid(6, 2).toInt(), item.mid(8, 3).toInt(),
                      QString::fromLatin1(c.app), c.cap, c.art, QString::fromLatin1(c.ueb), QString::fromLatin1(c.ueb118)});
    }
}

} // namespace corvan::db::budget
