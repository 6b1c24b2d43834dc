#include "database/menu/MenuDatabase.h"

#include "database/core/CoreDatabase.h"
#include "database/engine/Database.h"

#include <QSet>

#include <mutex>

namespace corvan::db {

namespace {

const QString Zeros = QString(20, QLatin1Char('0'));

// The user's own row wins over the group's profile.
const char* EffectiveRights = "COALESCE(pu.PERMESSI, pg.PERMESSI)";

void DeclareTables(Module& m)
{
    m.table(QStringLiteral("CFMENUNODI"))
        .integer(QStringLiteral("IDMENU"), Required)
        .integer(QStringLiteral("IDMENUPADRE"), Required)
        .text(QStringLiteral("DESMENU"), 100, Required | MultiLang)
        .integer(QStringLiteral("NUMICONA"))
        .primaryKey({QStringLiteral("IDMENU")})
        .lockStamp();
    m.table(QStringLiteral("CFMENUFOGLIE"))
        .integer(QStringLiteral("IDMENUFOGLIA"), Required)
        .integer(QStringLiteral("IDTRANSAZ"), Required)
        .integer(QStringLiteral("IDMENUPADRE"), Required)
        .text(QStringLiteral("CAPTION"), 100, Required | MultiLang)
        .integer(QStringLiteral("NUMICONA"))
        .text(QStringLiteral("DESMENUFOGLIA"), 255, MultiLang)
        .text(QStringLiteral("FILEESEGUIBILE"), 255, Required)
        .text(QStringLiteral("MSKSPECIALE"), 20)
        .primaryKey({QStringLiteral("IDMENUFOGLIA")})
        .index({QStringLiteral("IDMENUPADRE")})
        .lockStamp();
    // Rights of one user, and of one group's profile, on nodes and on leaves.
    m.table(QStringLiteral("CFPERMESSINODI"))
        .integer(QStringLiteral("IDRUTENTE"), Required)
        .integer(QStringLiteral("IDMENU"), Required)
        .text(QStringLiteral("PERMESSI"), 20, Required)
        .primaryKey({QStringLiteral("IDRUTENTE"), QStringLiteral("IDMENU")});
    m.table(QStringLiteral("CFPERMESSIFOGLIE"))
        .integer(QStringLiteral("IDRUTENTE"), Required)
        .integer(QStringLiteral("IDMENUFOGLIA"), Required)
        .text(QStringLiteral("PERMESSI"), 20, Required)
        .primaryKey({QStringLiteral("IDRUTENTE"), QStringLiteral("IDMENUFOGLIA")});
    m.table(QStringLiteral("CFPROFILINODI"))
        .integer(QStringLiteral("IDRGRUTENTI"), Required)
        .integer(QStringLiteral("IDMENU"), Required)
        .text(QStringLiteral("PERMESSI"), 20, Required)
        .primaryKey({QStringLiteral("IDRGRUTENTI"), QStringLiteral("IDMENU")});
    m.table(QStringLiteral("CFPROFILIFOGLIE"))
        .integer(QStringLiteral("IDRGRUTENTI"), Required)
        .integer(QStringLiteral("IDMENUFOGLIA"), Required)
        .text(QStringLiteral("PERMESSI"), 20, Required)
        .primaryKey({QStringLiteral("IDRGRUTENTI"), QStringLiteral("IDMENUFOGLIA")});
}

// The versions of a language column joined in order; a text never translated stays plain, so that
// every language shows it rather than an empty version.
QString MlValueSql(const QString& column, const QString& alias)
{
    QString untranslated;
    for (int i = 1; i <= 3; ++i)
        untranslated += QStringLiteral("%1COALESCE(%2.%3__%4, '') = ''").arg(i > 1 ? QStringLiteral(" AND ") : QString(), alias, column).arg(i);
    return QStringLiteral("(CASE WHEN ") + untranslated + QStringLiteral(" THEN ") + alias + QLatin1Char('.') + column
           + QStringLiteral(" ELSE ") + MlJoinSql(column, alias) + QStringLiteral(" END)");
}

QString NodeColumns(const QString& alias)
{
    return alias + QStringLiteral(".IDMENU, ") + alias + QStringLiteral(".IDMENUPADRE, ")
           + MlValueSql(QStringLiteral("DESMENU"), alias) + QStringLiteral(" AS DESMENU, ") + alias
           + QStringLiteral(".NUMICONA");
}

QString LeafColumns(const QString& alias)
{
    return alias + QStringLiteral(".IDMENUFOGLIA, ") + alias + QStringLiteral(".IDTRANSAZ, ") + alias
           + QStringLiteral(".IDMENUPADRE, ") + MlValueSql(QStringLiteral("CAPTION"), alias) + QStringLiteral(" AS CAPTION, ")
           + alias + QStringLiteral(".NUMICONA, ") + MlValueSql(QStringLiteral("DESMENUFOGLIA"), alias)
           + QStringLiteral(" AS DESMENUFOGLIA, ") + alias + QStringLiteral(".FILEESEGUIBILE");
}

void DeclareViews(Module& m)
{
    const QString eff = QString::fromLatin1(EffectiveRights);
    // Every node for every user with the effective rights, then only the granted ones whose parents
    // are shown too (nodes whose parent does not exist count as top-level ones).
    m.view(QStringLiteral("VWCFMENUNODI"),
           QStringLiteral("WITH RECURSIVE EFF AS ("
                          " SELECT u.IDRUTENTE, n.IDMENU, n.IDMENUPADRE, ")
               + eff
               + QStringLiteral(" AS PERMESSI"
                                " FROM CFUTENTI u CROSS JOIN CFMENUNODI n"
                                " LEFT JOIN CFPERMESSINODI pu ON pu.IDRUTENTE = u.IDRUTENTE AND pu.IDMENU = n.IDMENU"
                                " LEFT JOIN CFPROFILINODI pg ON pg.IDRGRUTENTI = u.IDRGRUTENTI AND pg.IDMENU = n.IDMENU),"
                                " VISIBILI (IDRUTENTE, IDMENU, PERMESSI) AS ("
                                " SELECT e.IDRUTENTE, e.IDMENU, e.PERMESSI FROM EFF e"
                                " WHERE SUBSTR(e.PERMESSI, 1, 1) = '1' AND (e.IDMENUPADRE = 0 OR e.IDMENUPADRE = e.IDMENU"
                                " OR NOT EXISTS (SELECT 1 FROM CFMENUNODI p WHERE p.IDMENU = e.IDMENUPADRE))"
                                " UNION"
                                " SELECT e.IDRUTENTE, e.IDMENU, e.PERMESSI FROM EFF e"
                                " JOIN VISIBILI v ON v.IDRUTENTE = e.IDRUTENTE AND v.IDMENU = e.IDMENUPADRE"
                                " WHERE SUBSTR(e.PERMESSI, 1, 1) = '1' AND e.IDMENUPADRE <> e.IDMENU)"
                                " SELECT ")
               + NodeColumns(QStringLiteral("n"))
               + QStringLiteral(", v.IDRUTENTE, v.PERMESSI FROM VISIBILI v JOIN CFMENUNODI n ON n.IDMENU = v.IDMENU"));
    m.view(QStringLiteral("VWCFMENUFOGLIE"),
           QStringLiteral("SELECT ") + LeafColumns(QStringLiteral("f")) + QStringLiteral(", u.IDRUTENTE, ") + eff
               + QStringLiteral(" AS PERMESSI, f.MSKSPECIALE"
                                " FROM CFUTENTI u CROSS JOIN CFMENUFOGLIE f"
                                " LEFT JOIN CFPERMESSIFOGLIE pu ON pu.IDRUTENTE = u.IDRUTENTE AND pu.IDMENUFOGLIA = f.IDMENUFOGLIA"
                                " LEFT JOIN CFPROFILIFOGLIE pg ON pg.IDRGRUTENTI = u.IDRGRUTENTI AND pg.IDMENUFOGLIA = f.IDMENUFOGLIA"
                                " WHERE SUBSTR(")
               + eff
               + QStringLiteral(", 1, 1) = '1'"
                                " AND EXISTS (SELECT 1 FROM VWCFMENUNODI vn WHERE vn.IDRUTENTE = u.IDRUTENTE"
                                " AND vn.IDMENU = f.IDMENUPADRE)"));

    // The whole menu with what one user, or one group's profile, holds on each item (twenty "0"
    // where nothing is recorded): what the rights dialogs show and change.
    const QString zeros = QStringLiteral("'") + Zeros + QStringLiteral("'");
    m.view(QStringLiteral("VWCFMENUNODIPER"),
           QStringLiteral("SELECT ") + NodeColumns(QStringLiteral("n")) + QStringLiteral(", u.IDRUTENTE, COALESCE(pu.PERMESSI, pg.PERMESSI, ")
               + zeros
               + QStringLiteral(") AS PERMESSI"
                                " FROM CFUTENTI u CROSS JOIN CFMENUNODI n"
                                " LEFT JOIN CFPERMESSINODI pu ON pu.IDRUTENTE = u.IDRUTENTE AND pu.IDMENU = n.IDMENU"
                                " LEFT JOIN CFPROFILINODI pg ON pg.IDRGRUTENTI = u.IDRGRUTENTI AND pg.IDMENU = n.IDMENU"));
    m.view(QStringLiteral("VWCFMENUFOGLIEPER"),
           QStringLiteral("SELECT ") + LeafColumns(QStringLiteral("f")) + QStringLiteral(", u.IDRUTENTE, COALESCE(pu.PERMESSI, pg.PERMESSI, ")
               + zeros
               + QStringLiteral(") AS PERMESSI, f.MSKSPECIALE"
                                " FROM CFUTENTI u CROSS JOIN CFMENUFOGLIE f"
                                " LEFT JOIN CFPERMESSIFOGLIE pu ON pu.IDRUTENTE = u.IDRUTENTE AND pu.IDMENUFOGLIA = f.IDMENUFOGLIA"
                                " LEFT JOIN CFPROFILIFOGLIE pg ON pg.IDRGRUTENTI = u.IDRGRUTENTI AND pg.IDMENUFOGLIA = f.IDMENUFOGLIA"));
    m.view(QStringLiteral("VWCFMENUNODIPROF"),
           QStringLiteral("SELECT ") + NodeColumns(QStringLiteral("n")) + QStringLiteral(", g.IDRGRUTENTI, COALESCE(pg.PERMESSI, ")
               + zeros
               + QStringLiteral(") AS PERMESSI"
                                " FROM CFGRUTENTI g CROSS JOIN CFMENUNODI n"
                                " LEFT JOIN CFPROFILINODI pg ON pg.IDRGRUTENTI = g.IDRGRUTENTI AND pg.IDMENU = n.IDMENU"));
    m.view(QStringLiteral("VWCFMENUFOGLIEPROF"),
           QStringLiteral("SELECT ") + LeafColumns(QStringLiteral("f")) + QStringLiteral(", g.IDRGRUTENTI, COALESCE(pg.PERMESSI, ")
               + zeros
               + QStringLiteral(") AS PERMESSI, f.MSKSPECIALE"
                                " FROM CFGRUTENTI g CROSS JOIN CFMENUFOGLIE f"
                                " LEFT JOIN CFPROFILIFOGLIE pg ON pg.IDRGRUTENTI = g.IDRGRUTENTI AND pg.IDMENUFOGLIA = f.IDMENUFOGLIA"));
}

// ---------------------------------------------------------------- the demo menu

struct DemoNode {
    int id;
    int parent;
    const char* italian;
    const char* german;
    int icon;
};

struct DemoLeaf {
    int id;
    int parent;
    const char* code;
    const char* caption;
    const char* description;
    int icon;
};

// One node per subsystem (with its prints in a "Stampe" node where they are many), one leaf per
// command code of the program.
const DemoNode DemoNodes[] = {
    {10, 0, "Amministrazione", "Verwaltung", 0},
    {20, 0, "Stampe e Firme", "Drucke und Unterschriften", 0},
    {30, 0, "Creditori e Debitori", "Gläubiger und Schuldner", 0},
    {40, 0, "Bilancio e PEG", "Haushalt und Arbeitsplan", 0},
    {50, 0, "Atti Amministrativi", "Verwaltungsakte", 0},
    {60, 0, "Gestione Spesa", "Ausgaben", 0},
    {70, 0, "Gestione Entrata", "Einnahmen", 0},
    {71, 70, "Stampe", "Drucke", 0},
    {80, 0, "Tesoreria", "Schatzamt", 0},
    {81, 80, "Stampe", "Drucke", 0},
    {90, 0, "Fatture e IVA", "Rechnungen und MwSt.", 0},
    {91, 90, "Stampe", "Drucke", 0},
    {100, 0, "Predisposizione Bilancio", "Haushaltsvoranschlag", 0},
    {101, 100, "Stampe", "Drucke", 0},
    {110, 0, "Variazioni di Bilancio", "Haushaltsänderungen", 0},
    {120, 0, "Stampe Spesa e Calcoli", "Ausgabendrucke und Berechnungen", 0},
    {121, 120, "Stampe", "Drucke", 0},
    {140, 0, "Contabilità Economica", "Wirtschaftliche Buchhaltung", 0},
    {141, 140, "Stampe", "Drucke", 0},
    {150, 0, "Rendiconto", "Rechnungslegung", 0},
    {151, 150, "Stampe", "Drucke", 0},
    {160, 0, "Beni Mobili e Immateriali", "Bewegliche und immaterielle Güter", 0},
    {161, 160, "Stampe", "Drucke", 0},
    {170, 0, "Beni Immobili e Catasto", "Liegenschaften und Kataster", 0},
    {180, 0, "Tabelle Inventario", "Inventartabellen", 0},
    {181, 180, "Stampe", "Drucke", 0},
    {190, 0, "Economato", "Ökonomat", 0},
    {191, 190, "Stampe", "Drucke", 0},
    {200, 0, "Ritenute e 770", "Einbehalte und 770", 0},
    {201, 200, "Stampe", "Drucke", 0},
    {210, 0, "Mutui", "Darlehen", 0},
    {211, 210, "Stampe", "Drucke", 0},
};

const DemoLeaf DemoLeaves[] = {
    {1, 10, "CONSLOG", "Log Operazioni", "Consultazione del log delle operazioni", 2},
    {2, 10, "PERSONALIZ", "Opzioni", "Personalizzazioni e opzioni dell'ente", 2},
    {3, 10, "UTENTI", "Gestione Utenti", "Gestione utenti e gruppi", 2},
    {4, 10, "COMPVWPK", "Compilazione Schemi", "Compilazione viste e package dello schema", 2},
    {5, 10, "IMPORTARC", "Importazione Archivi", "Importazione degli archivi", 2},
    {6, 10, "ESPORTARC", "Esportazione Archivi", "Esportazione degli archivi", 2},
    {7, 20, "FIRME", "Firme", "Gestione delle firme delle stampe", 2},
    {8, 20, "STPEDIT", "Stampe Personalizzate", "Catalogo delle stampe personalizzate", 2},
    {9, 30, "TPPAGAM", "Tipi Pagamento", "Tabella dei tipi di pagamento", 2},
    {10, 30, "CREDDEB", "Creditori e Debitori", "Anagrafe dei creditori e debitori", 2},
    {11, 30, "NAZIONI", "Nazioni", "Tabella delle nazioni", 2},
    {12, 30, "REGIONI", "Regioni", "Tabella delle regioni", 2},
    {13, 30, "PROVINCIE", "Province", "Tabella delle province", 2},
    {14, 30, "COMUNI", "Comuni", "Tabella dei comuni", 2},
    {15, 30, "BANCHE", "Banche e Sportelli", "Tabella delle banche e degli sportelli", 2},
    {16, 40, "VOCIBE", "Voci di Bilancio Entrata", "Struttura del bilancio di entrata", 2},
    {17, 40, "VOCIBE118", "Voci di Bilancio Entrata 118", "Struttura del bilancio di entrata D.lgs. 118", 2},
    {18, 40, "VOCIBS", "Voci di Bilancio Spesa", "Struttura del bilancio di spesa", 2},
    {19, 40, "VOCIBS118", "Voci di Bilancio Spesa 118", "Struttura del bilancio di spesa D.lgs. 118", 2},
    {20, 40, "DESVINC", "Vincoli di Destinazione", "Vincoli di destinazione", 2},
    {21, 40, "PROGPROGET", "Programmi e Progetti", "Programmi e progetti", 2},
    {22, 40, "ANAGCAP", "Anagrafe Capitoli", "Anagrafe dei capitoli", 2},
    {23, 40, "RESP", "Responsabili", "Responsabili dei servizi", 2},
    {24, 40, "CENTRIRESP", "Centri di Responsabilità", "Centri di responsabilità", 2},
    {25, 40, "COSTORIC", "Centri di Costo e Ricavo", "Centri di costo e di ricavo", 2},
    {26, 40, "CAPITOLIPEG", "Capitoli PEG", "Capitoli del piano esecutivo di gestione", 2},
    {27, 40, "PEGCDR", "Stampa PEG per Responsabile", "Stampa del PEG per centro di responsabilità", 3},
    {28, 40, "CLASSFIN", "Classificazioni", "Classificazioni di bilancio", 2},
    {29, 40, "APERTESER", "Apertura Esercizio", "Apertura del nuovo esercizio", 2},
    {30, 40, "INIASSANNOPREC", "Inizializzazione PEG", "Inizializzazione assegnazioni dall'anno precedente", 2},
    {31, 40, "INICODGEST", "Inizializzazione Codici Gestionali", "Inizializzazione dei codici gestionali", 2},
    {32, 40, "GENCAPRES", "Generazione Capitoli Residui", "Generazione dei capitoli dei residui", 2},
    {33, 50, "TIPATTI", "Tipi Atto", "Tabella dei tipi di atto", 2},
    {34, 50, "DETDEL", "Atti Amministrativi", "Determine e delibere", 2},
    {35, 50, "ALLEGPAG", "Allegati di Pagamento", "Allegati di pagamento", 2},
    {36, 50, "CODICIVERS", "Codici Versamento", "Codici di versamento", 2},
    {37, 50, "CUP", "Codici CUP", "Codici unici di progetto", 2},
    {38, 50, "CIG", "Codici CIG", "Codici identificativi di gara", 2},
    {39, 60, "IMPEGNI", "Impegni", "Gestione degli impegni di spesa", 2},
    {40, 60, "IMPEGNIPLUR", "Impegni Pluriennali", "Gestione degli impegni pluriennali", 2},
    {41, 60, "LIQUIDAZIONI", "Liquidazioni", "Gestione delle liquidazioni", 2},
    {42, 60, "MANDATI", "Mandati", "Gestione dei mandati di pagamento", 2},
    {43, 60, "CASTEL", "Castelletto", "Castelletto degli impegni", 2},
    {44, 71, "STPDESTUSO", "Destinazione d'Uso", "Stampa della destinazione d'uso", 3},
    {45, 70, "ACCERT", "Accertamenti", "Gestione degli accertamenti di entrata", 2},
    {46, 71, "PRNMASACC", "Mastro Accertamenti", "Stampa del mastro degli accertamenti", 3},
    {47, 71, "ELACC", "Elenco Accertamenti", "Stampa dell'elenco degli accertamenti", 3},
    {48, 71, "PRNDISPACC", "Disponibilità Accertamenti", "Stampa della disponibilità degli accertamenti", 3},
    {49, 70, "RISCOSS", "Reversali", "Gestione delle reversali di incasso", 2},
    {50, 71, "GIORNENTR", "Giornale Entrate", "Stampa del giornale delle entrate", 3},
    {51, 71, "ELENCOREV", "Elenco Reversali", "Stampa dell'elenco delle reversali", 3},
    {52, 71, "DISTREV", "Distinta Reversali", "Stampa della distinta delle reversali", 3},
    {53, 71, "REVCODMEC", "Reversali per Codice", "Stampa delle riscossioni per codice", 3},
    {54, 71, "STPELREVCOP", "Elenco Reversali Coperte", "Stampa delle reversali coperte", 3},
    {55, 71, "STPELMANDCOP", "Elenco Mandati Coperti", "Stampa dei mandati coperti", 3},
    {56, 71, "MASTROACC", "Mastro Entrate", "Stampa del mastro delle entrate", 3},
    {57, 70, "GESTQUIET", "Quietanze", "Gestione delle quietanze", 2},
    {58, 71, "ELQUIET", "Elenco Quietanze", "Stampa dell'elenco delle quietanze", 3},
    {59, 80, "TRACVARBIL", "Tracciato Variazioni", "Tracciato delle variazioni di bilancio", 2},
    {60, 80, "TRACBIL", "Tracciato Bilancio", "Tracciato del bilancio", 2},
    {61, 80, "TRACFINPUB", "Tracciato Finanza Pubblica", "Tracciato della finanza pubblica", 2},
    {62, 80, "TRACCPAGINC", "Tracciato Pagamenti e Incassi", "Tracciato dei pagamenti e degli incassi", 2},
    {63, 81, "REVINC", "Stampa Reversali", "Stampa delle reversali", 3},
    {64, 80, "TRACREV", "Trasmissione Reversali", "Trasmissione distinta reversali al tesoriere", 2},
    {65, 80, "INCASSI", "Incassi", "Gestione degli incassi", 2},
    {66, 81, "ELINCASSI", "Elenco Incassi", "Stampa dell'elenco degli incassi", 3},
    {67, 81, "STPMANDATI", "Stampa Mandati", "Stampa dei mandati", 3},
    {68, 80, "TRACMAND", "Trasmissione Mandati", "Trasmissione distinta mandati al tesoriere", 2},
    {69, 80, "PAGAMENTI", "Pagamenti", "Gestione dei pagamenti", 2},
    {70, 81, "ELPAGAMENTI", "Elenco Pagamenti", "Stampa dell'elenco dei pagamenti", 3},
    {71, 80, "IMPORTQUIET", "Importazione Quietanze", "Importazione delle quietanze", 2},
    {72, 80, "IMPORTPAGHE", "Importazione Paghe", "Importazione delle paghe", 2},
    {73, 80, "IMPORTFRECCIA", "Importazione Freccia", "Importazione dei bollettini freccia", 2},
    {74, 80, "GESTTRAC", "Tracciati Freccia", "Gestione dei tracciati freccia", 2},
    {75, 81, "RIEPTRAC", "Riepilogo Tracciati", "Stampa del riepilogo dei tracciati freccia", 3},
    {76, 80, "IMPORTCPATR", "Importazione Contributi", "Importazione dei contributi patronali", 2},
    {77, 80, "TPPAGTES", "Tipi Pagamento Tesoreria", "Tipi di pagamento del tesoriere", 2},
    {78, 80, "TPRISC", "Tipi Riscossione", "Tipi di riscossione", 2},
    {79, 80, "DECCOD", "Decodifica Codici", "Decodifica dei codici", 2},
    {80, 80, "CONTITESOR", "Conti di Tesoreria", "Conti di tesoreria", 2},
    {81, 80, "CREALINK", "Collegamenti", "Collegamenti con altre procedure", 2},
    {82, 80, "CONTPAGHE", "Contabilizzazione Stipendi", "Contabilizzazione degli stipendi", 2},
    {83, 80, "ORDMAND", "Ordinativo Informatico Mandati", "Ordinativo informatico dei mandati", 2},
    {84, 80, "ORDREV", "Ordinativo Informatico Reversali", "Ordinativo informatico delle reversali", 2},
    {85, 80, "PAGINF", "Tipi Pagamento Ordinativi", "Tipi di pagamento degli ordinativi", 2},
    {86, 90, "ALIQIVA", "Aliquote IVA", "Tabella delle aliquote IVA", 2},
    {87, 90, "REGSEZ", "Registri Sezionali", "Registri sezionali IVA", 2},
    {88, 90, "LISTINO", "Listino", "Listino dei prezzi", 2},
    {89, 90, "MODPAG", "Modalità Pagamento", "Modalità di pagamento delle fatture", 2},
    {90, 90, "DOCQCQU", "Fatture Acquisto", "Documenti di acquisto", 2},
    {91, 90, "DOCVEND", "Fatture Vendita", "Documenti di vendita", 2},
    {92, 90, "CORRISPVEN", "Corrispettivi", "Corrispettivi di vendita", 2},
    {93, 90, "TABINDXML", "Indici XML", "Tabella degli indici XML", 2},
    {94, 91, "STPREGIVA", "Registri IVA", "Stampa dei registri IVA", 3},
    {95, 91, "STPLIQIVA", "Liquidazione IVA", "Stampa della liquidazione IVA", 3},
    {96, 91, "STPLIQIVATRI", "Liquidazione IVA Trimestrale", "Stampa della liquidazione IVA trimestrale", 3},
    {97, 91, "STPELFATT", "Elenco Fatture", "Stampa dell'elenco delle fatture", 3},
    {98, 91, "STPELTRASFATT", "Trasmissione Fatture", "Stampa dell'elenco di trasmissione fatture", 3},
    {99, 91, "STPESTCONTFATT", "Estratto Conto Fatture", "Stampa dell'estratto conto delle fatture", 3},
    {100, 91, "STPFATVEN", "Stampa Fatture", "Stampa delle fatture di vendita", 3},
    {101, 91, "STPRIEPANNIVA", "Riepilogo Annuale IVA", "Stampa del riepilogo annuale IVA", 3},
    {102, 90, "ELECLIFORN", "Clienti e Fornitori", "Elenco dei clienti e fornitori", 2},
    {103, 100, "DUPLPEG", "Duplicazione PEG", "Duplicazione del PEG", 2},
    {104, 100, "CONFPEG", "Conferma PEG", "Conferma del PEG", 2},
    {105, 100, "GENBILPEG", "Generazione Bilancio", "Generazione del bilancio dal PEG", 2},
    {106, 100, "PREDBILPREV", "Predisposizione Bilancio", "Predisposizione del bilancio di previsione", 2},
    {107, 100, "APPRBILPREV", "Approvazione Bilancio", "Approvazione del bilancio di previsione", 2},
    {108, 101, "STPQUADEQBIL", "Quadro Equilibri", "Stampa del quadro degli equilibri di bilancio", 3},
    {109, 101, "BILPREV", "Bilancio di Previsione", "Stampa del bilancio di previsione", 3},
    {110, 101, "BILPREV118", "Bilancio di Previsione 118", "Stampa del bilancio di previsione D.lgs. 118", 3},
    {111, 101, "BILPLURI", "Bilancio Pluriennale", "Stampa del bilancio pluriennale", 3},
    {112, 101, "BILPLURI118", "Bilancio Pluriennale 118", "Stampa del bilancio pluriennale D.lgs. 118", 3},
    {113, 101, "STAMPAPEG", "Stampa PEG", "Stampa del PEG", 3},
    {114, 101, "CONTRPEG", "Controllo PEG", "Stampa di controllo del PEG", 3},
    {115, 101, "PEGCDC", "PEG per Centro di Costo", "Stampa del PEG per centro di costo", 3},
    {116, 101, "PEGPRO", "PEG per Programma", "Stampa del PEG per programma", 3},
    {117, 101, "SALDICODMECC", "Saldi per Codice", "Stampa dei saldi per codice meccanografico", 3},
    {118, 101, "STAMPAPREDPEG", "Predisposizione PEG", "Stampa della predisposizione del PEG", 3},
    {119, 101, "MASTRIES", "Mastri", "Stampa dei mastri", 3},
    {120, 110, "VARPEG", "Variazioni PEG", "Variazioni del PEG", 2},
    {121, 110, "VARBIL", "Variazioni di Bilancio", "Variazioni di bilancio", 2},
    {122, 110, "STAMPAVARPEG", "Stampa Variazioni PEG", "Stampa delle variazioni del PEG", 3},
    {123, 110, "STAMPAVARBIL", "Stampa Variazioni di Bilancio", "Stampa delle variazioni di bilancio", 3},
    {124, 121, "ELORD", "Elenco Ordini", "Stampa dell'elenco degli ordini", 3},
    {125, 121, "AVVINC", "Avviso di Incasso", "Stampa degli avvisi di incasso", 3},
    {126, 121, "COMUNICAIMP", "Comunicazione Impegni", "Stampa della comunicazione degli impegni", 3},
    {127, 121, "MASTROIMP", "Mastro Impegni", "Stampa del mastro degli impegni", 3},
    {128, 121, "ELENCOIMP", "Elenco Impegni", "Stampa dell'elenco degli impegni", 3},
    {129, 121, "DISPIMP", "Disponibilità Impegni", "Stampa della disponibilità degli impegni", 3},
    {130, 121, "ELLIQUID", "Elenco Liquidazioni", "Stampa dell'elenco delle liquidazioni", 3},
    {131, 121, "DISTMAND", "Distinta Mandati", "Stampa della distinta dei mandati", 3},
    {132, 121, "ELMAND", "Elenco Mandati", "Stampa dell'elenco dei mandati", 3},
    {133, 121, "MANDCODMEC", "Mandati per Codice", "Stampa dei mandati per codice meccanografico", 3},
    {134, 121, "GIORNSPESE", "Giornale Spese", "Stampa del giornale delle spese", 3},
    {135, 121, "AVVPAG", "Avviso di Pagamento", "Stampa degli avvisi di pagamento", 3},
    {136, 121, "STPSCALC", "Spese a Calcolo", "Stampa delle spese a calcolo", 3},
    {137, 120, "GENERIMP", "Generazione Impegni", "Generazione degli impegni a calcolo", 2},
    {138, 120, "GENMAN", "Generazione Mandati", "Generazione automatica dei mandati", 2},
    {139, 121, "STPECALC", "Entrate a Calcolo", "Stampa delle entrate a calcolo", 3},
    {140, 120, "GENERACC", "Generazione Accertamenti", "Generazione degli accertamenti a calcolo", 2},
    {141, 120, "GENREV", "Generazione Reversali", "Generazione automatica delle reversali", 2},
    {142, 140, "TIPICDC", "Tipi Centro di Costo", "Tipi di centro di costo", 2},
    {143, 140, "GRUPPICDC", "Gruppi Centro di Costo", "Gruppi di centri di costo", 2},
    {144, 140, "NOTACONTI", "Prima Nota", "Prima nota della contabilità economica", 2},
    {145, 141, "GIORNPRINOT", "Giornale Prima Nota", "Stampa del giornale della prima nota", 3},
    {146, 141, "MOVMAN", "Movimenti Manuali", "Stampa dei movimenti manuali", 3},
    {147, 141, "MOVRATRISC", "Ratei e Risconti", "Stampa dei ratei e risconti", 3},
    {148, 141, "BRPARAM", "Brogliaccio", "Stampa del brogliaccio", 3},
    {149, 140, "FORMCONTPATR", "Formazione Conto Patrimonio", "Formazione del conto del patrimonio", 2},
    {150, 140, "CONPATRI", "Conto del Patrimonio", "Conto del patrimonio", 2},
    {151, 140, "FORMCONTECON", "Formazione Conto Economico", "Formazione del conto economico", 2},
    {152, 140, "CONECON", "Conto Economico", "Stampa del conto economico", 2},
    {153, 140, "PROSCON", "Prospetto di Conciliazione", "Prospetto di conciliazione", 2},
    {154, 140, "FORMPROSCON", "Formazione Prospetto", "Formazione del prospetto di conciliazione", 2},
    {155, 140, "TIPIMASTRICONTI", "Mastri e Conti", "Tipi di mastri e conti", 2},
    {156, 140, "GENSCRIT", "Generazione Scritture", "Generazione delle scritture economiche", 2},
    {157, 150, "AVDISAV", "Avanzo e Disavanzo", "Avanzo e disavanzo di amministrazione", 2},
    {158, 150, "TRACCERTPREV", "Certificato Preventivo", "Tracciato del certificato al preventivo", 2},
    {159, 150, "PATTOSTAB", "Voci Patto di Stabilità", "Voci del patto di stabilità", 2},
    {160, 150, "AGGPATTOSTAB", "Aggiornamento Patto", "Aggiornamento del patto di stabilità", 2},
    {161, 150, "GENPATTO", "Generazione Patto", "Generazione del patto di stabilità", 2},
    {162, 151, "STPPATSTAB", "Stampa Patto di Stabilità", "Stampa del patto di stabilità", 3},
    {163, 151, "STPRIEPGEN", "Riepilogo Generale Spese", "Stampa del riepilogo generale delle spese", 3},
    {164, 151, "STPINDSERINDISP", "Servizi Indispensabili", "Stampa degli indicatori dei servizi indispensabili", 3},
    {165, 151, "STPINDSERDIV", "Servizi Diversi", "Stampa degli indicatori dei servizi diversi", 3},
    {166, 151, "STPINDSERDOMIND", "Servizi a Domanda", "Stampa dei servizi a domanda individuale", 3},
    {167, 151, "STPINDFINECO", "Indicatori Finanziari", "Stampa degli indicatori finanziari ed economici", 3},
    {168, 151, "STPINDENTRATA", "Indicatori Entrata", "Stampa degli indicatori di entrata", 3},
    {169, 151, "STPCONTOBIL", "Conto del Bilancio", "Stampa del conto del bilancio", 3},
    {170, 151, "STPCONTOBIL118", "Conto del Bilancio 118", "Stampa del conto del bilancio D.lgs. 118", 3},
    {171, 150, "FORMCONS", "Formazione Consuntivo", "Formazione del bilancio consuntivo", 2},
    {172, 150, "PREDCONS118", "Predisposizione Consuntivo 118", "Predisposizione del consuntivo D.lgs. 118", 2},
    {173, 150, "STPAPPRBIL", "Approvazione Consuntivo", "Approvazione del consuntivo", 2},
    {174, 151, "STPQUAGENRIAS", "Quadro Generale Riassuntivo", "Stampa del quadro generale riassuntivo", 3},
    {175, 151, "STPCONTTES", "Conto del Tesoriere", "Stampa del conto del tesoriere", 3},
    {176, 151, "STPQUADRIASGEST", "Quadro Riassuntivo Gestione", "Stampa del quadro riassuntivo della gestione", 3},
    {177, 150, "STPDATQUADRIAS", "Dati Aggiuntivi Quadri", "Dati aggiuntivi dei quadri riassuntivi", 2},
    {178, 151, "CODVEND", "Codici di Vendita", "Stampa dei quadri riassuntivi per codice", 3},
    {179, 151, "STPMONITBIL", "Monitoraggio Bilancio", "Stampa del monitoraggio del bilancio", 3},
    {180, 151, "STPPARDEF", "Parametri di Deficit", "Stampa dei parametri di deficitarietà", 3},
    {181, 151, "STPELERIS", "Elenco Risorse XML", "Elenco delle risorse in XML", 3},
    {182, 151, "STPRES", "Residui", "Stampa dei residui", 3},
    {183, 150, "TRACCERTBIL", "Certificato Consuntivo", "Tracciato del certificato al consuntivo", 2},
    {184, 150, "INFOBASE", "Informazioni di Base", "Informazioni di base dell'ente", 2},
    {185, 160, "VERBALI", "Verbali", "Verbali dei beni", 2},
    {186, 160, "NATBENE", "Natura dei Beni", "Natura dei beni", 2},
    {187, 160, "INVBMOBILI", "Beni Mobili", "Inventario dei beni mobili", 2},
    {188, 160, "INVBIMMAT", "Beni Immateriali", "Inventario dei beni immateriali", 2},
    {189, 160, "COMPPROGRINV", "Compattazione Inventario", "Compattazione dei progressivi di inventario", 2},
    {190, 160, "CARSCAR", "Carico e Scarico", "Carico e scarico dei beni", 2},
    {191, 160, "CESSAZ", "Cessazioni", "Cessazione dei beni", 2},
    {192, 161, "STPCONTOCONS", "Conto dei Consegnatari", "Stampa della gestione dei consegnatari", 3},
    {193, 161, "MODULO5", "Modulo 5", "Stampa del modulo 5 dei beni immateriali", 3},
    {194, 161, "MODULO6", "Modulo 6", "Stampa del modulo 6 dei beni immateriali", 3},
    {195, 161, "MODULO7", "Modulo 7", "Stampa del modulo 7 dei beni immateriali", 3},
    {196, 161, "MODULO9", "Modulo 9", "Stampa del modulo 9 dei beni immateriali", 3},
    {197, 161, "STPBENICONS", "Beni dei Consegnatari", "Stampa dei beni dei consegnatari", 3},
    {198, 170, "CATURB", "Catasto Urbano", "Catasto urbano", 2},
    {199, 170, "CATTERR", "Catasto Terreni", "Catasto terreni", 2},
    {200, 170, "INVBIMMOBILI", "Beni Immobili", "Inventario dei beni immobili", 2},
    {201, 170, "ATTIPROPR", "Atti di Proprietà", "Atti di proprietà", 2},
    {202, 180, "BMSPECIE", "Specie Beni Mobili", "Collegamento delle specie alla contabilità", 2},
    {203, 180, "BMCLASSIF", "Classificazione Beni Mobili", "Categorie e classi dei beni mobili", 2},
    {204, 180, "MANSIONI", "Mansioni", "Tabella delle mansioni", 2},
    {205, 180, "FUNZIONARI", "Funzionari", "Tabella dei funzionari", 2},
    {206, 180, "TIPITRANS", "Tipi Transazione", "Tipi di transazione", 2},
    {207, 180, "TIPIMANUT", "Tipi Manutenzione", "Tipi di manutenzione", 2},
    {208, 180, "LOCALIZZ", "Localizzazioni", "Localizzazioni dei beni", 2},
    {209, 180, "CATASTZONE", "Zone Censuarie", "Zone censuarie", 2},
    {210, 180, "PROVEN", "Provenienze", "Provenienze dei beni", 2},
    {211, 180, "TAVOLCOLT", "Colture e Tavole", "Categorie di coltura e tavole", 2},
    {212, 180, "TIPIATTOPR", "Tipi Atto di Proprietà", "Tipi di atto di proprietà", 2},
    {213, 180, "RILEVCOMP", "Rilevanza Complessiva", "Rilevanza complessiva dei beni", 2},
    {214, 180, "STRADE", "Strade", "Tabella delle strade", 2},
    {215, 180, "EDIFLOC", "Edifici e Locali", "Edifici e locali", 2},
    {216, 180, "ACCSERV", "Accessori e Servizi", "Accessori e servizi", 2},
    {217, 180, "COEFFAMM", "Coefficienti Ammortamento", "Coefficienti di ammortamento", 2},
    {218, 180, "MOTCESSAZ", "Motivi di Cessazione", "Motivi di cessazione", 2},
    {219, 180, "TIPIVARBENE", "Tipi Variazione", "Tipi di variazione dei beni", 2},
    {220, 180, "TOPON", "Toponimi", "Tabella dei toponimi", 2},
    {221, 180, "CARTECN", "Caratteristiche Tecniche", "Caratteristiche tecniche", 2},
    {222, 180, "FRAZIONI", "Frazioni", "Tabella delle frazioni", 2},
    {223, 180, "CONSERVAZ", "Stato di Conservazione", "Stati di conservazione", 2},
    {224, 180, "TITOLIPROPR", "Titoli di Proprietà", "Titoli di proprietà", 2},
    {225, 180, "GRADIAMM", "Gradi di Ammortamento", "Gradi di ammortamento", 2},
    {226, 180, "CATASTTERR", "Qualità Terreni", "Qualità dei terreni", 2},
    {227, 180, "CATASTCATEG", "Categorie Catastali", "Categorie catastali", 2},
    {228, 180, "CATASTQUART", "Quartieri", "Quartieri catastali", 2},
    {229, 180, "TIPIVINC", "Tipi Vincolo", "Tipi di vincolo", 2},
    {230, 180, "TIPIVERB", "Tipi Verbale", "Tipi di verbale", 2},
    {231, 180, "TRACPATR", "Tracciato Inventario", "Esportazione del tracciato dell'inventario", 2},
    {232, 181, "MODULO1", "Modulo 1", "Stampa del modulo 1", 3},
    {233, 181, "MODULO1A", "Modulo 1A", "Stampa del modulo 1A", 3},
    {234, 181, "MODULO2", "Modulo 2", "Stampa del modulo 2", 3},
    {235, 181, "MODULO3", "Modulo 3", "Stampa del modulo 3", 3},
    {236, 181, "MODULO4", "Modulo 4", "Stampa del modulo 4", 3},
    {237, 181, "MODULO8", "Modulo 8", "Stampa del modulo 8", 3},
    {238, 181, "STPPIANIAMMORT", "Piani di Ammortamento", "Stampa dei piani di ammortamento", 3},
    {239, 181, "STPQUADROGEN", "Quadro Generale Inventario", "Stampa del quadro generale dell'inventario", 3},
    {240, 181, "STPVARIAZ", "Variazioni dei Beni", "Stampa delle variazioni dei beni", 3},
    {241, 181, "STPMANUT", "Manutenzioni", "Stampa delle manutenzioni", 3},
    {242, 181, "STPCONTOAGENCONT", "Conto Agenti Contabili", "Stampa della gestione degli agenti contabili", 3},
    {243, 181, "STPSCHEDEBENIMOB", "Schede Beni Mobili", "Stampa delle schede dei beni mobili", 3},
    {244, 190, "GESTFONDOEC", "Fondo Economale", "Prelevamenti dal fondo economale", 2},
    {245, 190, "GESTCASSA", "Casse Economali", "Gestione delle casse economali", 2},
    {246, 190, "GESTBECENTRATA", "Buoni Entrata", "Buoni economali di entrata", 2},
    {247, 190, "GESTBECSPESA", "Buoni Spesa", "Buoni economali di spesa", 2},
    {248, 190, "GENMANDREND", "Rendiconto Economale", "Conferma del rendiconto economale", 2},
    {249, 190, "GENREVREND", "Reversali Economato", "Reversali dell'economato", 2},
    {250, 191, "CONTGESTECON", "Anticipazioni Economato", "Stampa delle anticipazioni economali", 3},
    {251, 191, "CONTGESTAGCONT", "Gestione Agente Contabile", "Stampa della gestione dell'agente contabile", 3},
    {252, 190, "GESTCAUSALIEC", "Causali Economato", "Causali dell'economato", 2},
    {253, 191, "STPPERBECSPESA", "Buoni Spesa per Periodo", "Stampa dei buoni di spesa per periodo", 3},
    {254, 191, "STPBECENTRATA", "Stampa Buoni Entrata", "Stampa dei buoni di entrata", 3},
    {255, 191, "STPBECSPESA", "Stampa Buoni Spesa", "Stampa dei buoni di spesa", 3},
    {256, 191, "RENDIMPUTS", "Rendiconto per Impegno", "Stampa del rendiconto per impegno", 3},
    {257, 191, "STPELMOVREV", "Movimenti di Entrata", "Stampa dei movimenti di entrata dell'economato", 3},
    {258, 200, "TIPIRIT", "Tipi Ritenuta", "Tipi di ritenuta", 2},
    {259, 200, "CODTRIB", "Codici Tributo", "Codici tributo", 2},
    {260, 200, "SITIMPPREV", "Sostituti d'Imposta", "Situazione dei sostituti d'imposta", 2},
    {261, 200, "GENMANDREVRIT", "Generazione Versamenti", "Generazione mandati e reversali delle ritenute", 2},
    {262, 201, "STPRITCRED", "Ritenute per Creditore", "Stampa delle ritenute per creditore", 3},
    {263, 201, "CERTVERRIT", "Certificazioni", "Stampa delle certificazioni delle ritenute", 3},
    {264, 201, "LETTVERRIT", "Lettere di Versamento", "Stampa delle lettere di versamento", 3},
    {265, 201, "ELRITENUTE", "Elenco Ritenute", "Stampa dell'elenco dei contributi e ritenute", 3},
    {266, 200, "GEST770", "Modello 770", "Gestione del modello 770", 2},
    {267, 200, "GEST770RECH", "Record H 770", "Record H del modello 770", 2},
    {268, 210, "IMPORTMUTUI", "Importazione Mutui", "Importazione dei mutui", 2},
    {269, 210, "ANGRMUTUO", "Mutui", "Anagrafe dei mutui", 2},
    {270, 210, "GENMANDRATSCAD", "Mandati Rate in Scadenza", "Generazione dei mandati delle rate in scadenza", 2},
    {271, 211, "STPMUTUI", "Stampa Mutui", "Stampa dei mutui", 3},
    {272, 210, "ANENTEMUT", "Enti Mutuanti", "Anagrafe degli enti mutuanti", 2},
    {273, 211, "STPMUTUICODMEC", "Mutui per UEB", "Stampa dei mutui per unità elementare", 3},
    {274, 211, "STPMUTUICAP", "Mutui per Capitolo", "Stampa dei mutui per capitolo", 3},
};

void DeclareDemo(Module& m)
{
    m.demo([](DemoContext& d) {
        for (const DemoNode& n : DemoNodes)
            d.insert(QStringLiteral("CFMENUNODI"),
                     {{QStringLiteral("IDMENU"), n.id},
                      {QStringLiteral("IDMENUPADRE"), n.parent},
                      {QStringLiteral("DESMENU"), QString::fromUtf8(n.italian) + LangSeparator + QString::fromUtf8(n.german)},
                      {QStringLiteral("NUMICONA"), n.icon}});
        for (const DemoLeaf& l : DemoLeaves)
            d.insert(QStringLiteral("CFMENUFOGLIE"),
                     {{QStringLiteral("IDMENUFOGLIA"), l.id},
                      {QStringLiteral("IDTRANSAZ"), l.id},
                      {QStringLiteral("IDMENUPADRE"), l.parent},
                      {QStringLiteral("CAPTION"), QString::fromUtf8(l.caption)},
                      {QStringLiteral("NUMICONA"), l.icon},
                      {QStringLiteral("DESMENUFOGLIA"), QString::fromUtf8(l.description)},
                      {QStringLiteral("FILEESEGUIBILE"), QString::fromLatin1(l.code)}});

        // The administrators see everything; every other group (but the users of no group) reads and
        // prints, without the administration node.
        QList<qint64> groups{AdministratorsGroup};
        if (d.sql().tableExists(QStringLiteral("CFGRUTENTI"))) {
            QSqlQuery q = d.sql().query(QStringLiteral("SELECT IDRGRUTENTI FROM CFGRUTENTI ORDER BY IDRGRUTENTI"));
            while (q.next()) {
                const qint64 g = q.value(0).toLongLong();
                if (g != 0 && !groups.contains(g))
                    groups << g;
            }
        }
        for (qint64 g : groups) {
            const bool admin = g == AdministratorsGroup;
            for (const DemoNode& n : DemoNodes) {
                const bool refused = !admin && (n.id == AdministrationNode || n.parent == AdministrationNode);
                d.insert(QStringLiteral("CFPROFILINODI"),
                         {{QStringLiteral("IDRGRUTENTI"), g},
                          {QStringLiteral("IDMENU"), n.id},
                          {QStringLiteral("PERMESSI"), admin ? FullMenuRights : refused ? Zeros : ReadPrintMenuRights}});
            }
            for (const DemoLeaf& l : DemoLeaves)
                d.insert(QStringLiteral("CFPROFILIFOGLIE"),
                         {{QStringLiteral("IDRGRUTENTI"), g},
                          {QStringLiteral("IDMENUFOGLIA"), l.id},
                          {QStringLiteral("PERMESSI"), admin ? FullMenuRights : ReadPrintMenuRights}});
        }
    });
}

} // namespace

void RegisterMenuDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        RegisterCoreDatabase(); // the views read its users and groups
        Module& m = DeclareModule(QStringLiteral("menu"), 1);
        DeclareTables(m);
        DeclareViews(m);
        DeclareDemo(m);
    });
}

} // namespace corvan::db
