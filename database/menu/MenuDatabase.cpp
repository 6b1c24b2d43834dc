/*
 * Declares the program's menu as a database module: a tree of nodes with leaves under them, the
 * rights that users and groups hold on both, the views that turn these into each user's menu, and
 * a demo menu in two languages. Rights are strings whose first character decides whether an item
 * is shown. The six tables come first, then six views whose SQL is put together from shared column
 * lists, then the demo rows with a profile for each group. RegisterMenuDatabase runs these steps
 * in that order, once in a process, after the engine and core registrations it depends on.
 */
#include "database/menu/MenuDatabase.h"

#include "database/core/CoreDatabase.h"
#include "database/engine/Database.h"

#include <QSet>

#include <mutex>

namespace corvan::db {

namespace {

// The rights string that grants nothing. Its 20 characters match the width of PERMESSI in the four
// rights tables, so the two must change together. The views test only the first character, and a
// "0" there hides the item. The string is used bare when the demo inserts it and between quotes
// when it becomes an SQL literal in the views.
const QString Zeros = QString(20, QLatin1Char('0'));

// The user's own row wins over the group's profile.
const char* EffectiveRights = "COALESCE(pu.PERMESSI, pg.PERMESSI)";

// Declares the menu itself in two tables and the rights on it in four: nodes and leaves are kept
// apart, and so are users and groups. No foreign keys are declared here, so a row may name a
// parent, user or item that does not exist, and the views have to cope with that. Only the two
// menu tables carry a lock stamp; the rights tables do not.
void DeclareTables(Module& m)
{
    // IDMENUPADRE is required, so a top-level node cannot leave it empty: it holds 0 instead, or
    // the node's own id, and VWCFMENUNODI accepts both as the top. DESMENU is a language column,
    // which the views read through MlValueSql and not directly.
    m.table(QStringLiteral("CFMENUNODI"))
        .integer(QStringLiteral("IDMENU"), Required)
        .integer(QStringLiteral("IDMENUPADRE"), Required)
        .text(QStringLiteral("DESMENU"), 100, Required | MultiLang)
        .integer(QStringLiteral("NUMICONA"))
        .primaryKey({QStringLiteral("IDMENU")})
        .lockStamp();
    // A leaf is a command that can be started: FILEESEGUIBILE is required and, in the demo, holds
    // the command's code. CAPTION and DESMENUFOGLIA are both language columns, but only the
    // caption is required. IDMENUPADRE names a node and never another leaf, and it is indexed
    // because a leaf is reached through its parent. Unlike a node, a leaf has no fallback for a
    // missing parent: VWCFMENUFOGLIE shows it only under a node the user can see.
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
    // The key on user and leaf allows one row for each pair. The views rely on this: their left
    // joins find at most one row here, so no menu item appears twice for a user. A missing row
    // means that the user has no rights of his own on the leaf and the group's profile applies.
    m.table(QStringLiteral("CFPERMESSIFOGLIE"))
        .integer(QStringLiteral("IDRUTENTE"), Required)
        .integer(QStringLiteral("IDMENUFOGLIA"), Required)
        .text(QStringLiteral("PERMESSI"), 20, Required)
        .primaryKey({QStringLiteral("IDRUTENTE"), QStringLiteral("IDMENUFOGLIA")});
    // The same shape as the users' table, keyed by group. A user reaches these rows through the
    // IDRGRUTENTI of his CFUTENTI row, so moving him to another group changes his menu at once,
    // except where he has rows of his own.
    m.table(QStringLiteral("CFPROFILINODI"))
        .integer(QStringLiteral("IDRGRUTENTI"), Required)
        .integer(QStringLiteral("IDMENU"), Required)
        .text(QStringLiteral("PERMESSI"), 20, Required)
        .primaryKey({QStringLiteral("IDRGRUTENTI"), QStringLiteral("IDMENU")});
    // Leaves have their own profile rows because node ids and leaf ids are separate number ranges
    // that overlap: in the demo, 10 is both the node "Amministrazione" and the leaf CREDDEB. One
    // shared table would mix up their rights.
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
    // Collects the condition that all three language versions are empty. If even one of them holds
    // text, the column counts as translated and the joined form is used.
    QString untranslated;
    // The first arg call fills %1 to %3 in one go and leaves %4, the lowest marker still open, for
    // the number. For alias n and column DESMENU the first pass gives COALESCE(n.DESMENU__1, '') =
    // '' and the second adds AND COALESCE(n.DESMENU__2, '') = ''. COALESCE makes a null version
    // count as empty; without it the comparison would be null, the condition would not hold, and a
    // text never translated would take the joined form.
    for (int i = 1; i <= 3; ++i)
        untranslated += QStringLiteral("%1COALESCE(%2.%3__%4, '') = ''").arg(i > 1 ? QStringLiteral(" AND ") : QString(), alias, column).arg(i);
    // The outer brackets keep the CASE a single value wherever a column list places it. It has no
    // name of its own, so the callers add AS with the plain column name, and readers of the views
    // find the column under the name it has in the table.
    return QStringLiteral("(CASE WHEN ") + untranslated + QStringLiteral(" THEN ") + alias + QLatin1Char('.') + column
           + QStringLiteral(" ELSE ") + MlJoinSql(column, alias) + QStringLiteral(" END)");
}

// The node columns shared by the three node views, so that they cannot drift apart. The alias must
// be the one the query gives to CFMENUNODI.
QString NodeColumns(const QString& alias)
{
    // The list ends without a comma, and each view continues with one of its own before the user
    // or group and the rights. The order fixed here is the order of the view's first columns,
    // which matters to anyone who reads them by position.
    return alias + QStringLiteral(".IDMENU, ") + alias + QStringLiteral(".IDMENUPADRE, ")
           + MlValueSql(QStringLiteral("DESMENU"), alias) + QStringLiteral(" AS DESMENU, ") + alias
           + QStringLiteral(".NUMICONA");
}

// The counterpart for leaves, used by the three leaf views with the alias of CFMENUFOGLIE.
// MSKSPECIALE is left out on purpose of order: each of these views adds it itself as the last
// column, after PERMESSI.
QString LeafColumns(const QString& alias)
{
    // Caption and description each go through MlValueSql, so one may be joined from its versions
    // while the other, never translated, stays plain in the same row.
    return alias + QStringLiteral(".IDMENUFOGLIA, ") + alias + QStringLiteral(".IDTRANSAZ, ") + alias
           + QStringLiteral(".IDMENUPADRE, ") + MlValueSql(QStringLiteral("CAPTION"), alias) + QStringLiteral(" AS CAPTION, ")
           + alias + QStringLiteral(".NUMICONA, ") + MlValueSql(QStringLiteral("DESMENUFOGLIA"), alias)
           + QStringLiteral(" AS DESMENUFOGLIA, ") + alias + QStringLiteral(".FILEESEGUIBILE");
}

// Makes three pairs of views, each with one view for nodes and one for leaves. The first pair is
// the menu a user really sees, filtered by rights. The second lists the whole menu with each
// user's rights, the third with each group's. A change to how rights are worked out has to be made
// in the first two pairs alike, because the second spells out its own COALESCE with the zeros as a
// last resort.
void DeclareViews(Module& m)
{
    // The expression names the aliases pu and pg, so a query that uses it must join the user's
    // rights as pu and the group's as pg. A user's row replaces the profile as a whole and is not
    // merged with it: a row of twenty zeros takes away what the group grants. With neither row the
    // result is null, the test for '1' fails, and the item stays hidden. In the view below, a user
    // with "1" on node 71 but "0" on its parent 70 sees neither, since 71 is not a top-level node
    // and its parent never enters VISIBILI.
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
    // Declared after VWCFMENUNODI because it selects from it. A leaf needs a "1" of its own and a
    // parent node that is visible to the same user, so hiding a node hides its leaves whatever
    // their rights say. The rights expression is written out twice because a WHERE clause cannot
    // use the name PERMESSI given in the select list. A leaf whose parent does not exist, or is 0
    // with no such node, is shown to nobody.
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
    // The cross join yields one row for each user and node, granted or not: 10 users and the 32
    // demo nodes give 320 rows, so readers should select by IDRUTENTE. The user and group
    // conditions sit in ON and not in WHERE, since a WHERE on the joined tables would drop the
    // nodes without recorded rights. The parents' rights are not looked at here. A row does not
    // show whether its rights come from the user or from the group.
    m.view(QStringLiteral("VWCFMENUNODIPER"),
           QStringLiteral("SELECT ") + NodeColumns(QStringLiteral("n")) + QStringLiteral(", u.IDRUTENTE, COALESCE(pu.PERMESSI, pg.PERMESSI, ")
               + zeros
               + QStringLiteral(") AS PERMESSI"
                                " FROM CFUTENTI u CROSS JOIN CFMENUNODI n"
                                " LEFT JOIN CFPERMESSINODI pu ON pu.IDRUTENTE = u.IDRUTENTE AND pu.IDMENU = n.IDMENU"
                                " LEFT JOIN CFPROFILINODI pg ON pg.IDRGRUTENTI = u.IDRGRUTENTI AND pg.IDMENU = n.IDMENU"));
    // The same for leaves. A leaf appears here even if its node is hidden from the user, so this
    // view may show "1" for a leaf that is missing from VWCFMENUFOGLIE. It answers what is
    // recorded, not what is shown.
    m.view(QStringLiteral("VWCFMENUFOGLIEPER"),
           QStringLiteral("SELECT ") + LeafColumns(QStringLiteral("f")) + QStringLiteral(", u.IDRUTENTE, COALESCE(pu.PERMESSI, pg.PERMESSI, ")
               + zeros
               + QStringLiteral(") AS PERMESSI, f.MSKSPECIALE"
                                " FROM CFUTENTI u CROSS JOIN CFMENUFOGLIE f"
                                " LEFT JOIN CFPERMESSIFOGLIE pu ON pu.IDRUTENTE = u.IDRUTENTE AND pu.IDMENUFOGLIA = f.IDMENUFOGLIA"
                                " LEFT JOIN CFPROFILIFOGLIE pg ON pg.IDRGRUTENTI = u.IDRGRUTENTI AND pg.IDMENUFOGLIA = f.IDMENUFOGLIA"));
    // One row for each group and node, starting from CFGRUTENTI. The users' own rows play no part,
    // so the result can differ from what a member of the group sees. A group without any profile
    // rows still gets the whole menu, with zeros on each node, instead of no rows at all.
    m.view(QStringLiteral("VWCFMENUNODIPROF"),
           QStringLiteral("SELECT ") + NodeColumns(QStringLiteral("n")) + QStringLiteral(", g.IDRGRUTENTI, COALESCE(pg.PERMESSI, ")
               + zeros
               + QStringLiteral(") AS PERMESSI"
                                " FROM CFGRUTENTI g CROSS JOIN CFMENUNODI n"
                                " LEFT JOIN CFPROFILINODI pg ON pg.IDRGRUTENTI = g.IDRGRUTENTI AND pg.IDMENU = n.IDMENU"));
    // The zeros are the second and last choice here, after the profile, as a group has nothing
    // else to fall back on. With the other leaf views it shares the column order; only the third
    // column from the end is the group and not the user.
    m.view(QStringLiteral("VWCFMENUFOGLIEPROF"),
           QStringLiteral("SELECT ") + LeafColumns(QStringLiteral("f")) + QStringLiteral(", g.IDRGRUTENTI, COALESCE(pg.PERMESSI, ")
               + zeros
               + QStringLiteral(") AS PERMESSI, f.MSKSPECIALE"
                                " FROM CFGRUTENTI g CROSS JOIN CFMENUFOGLIE f"
                                " LEFT JOIN CFPROFILIFOGLIE pg ON pg.IDRGRUTENTI = g.IDRGRUTENTI AND pg.IDMENUFOGLIA = f.IDMENUFOGLIA"));
}

// ---------------------------------------------------------------- the demo menu

struct DemoNode {
    // Also the key that leaves and profiles refer to, so a changed number must be changed in all
    // of them. In this list a print node has the number of its subsystem plus one: 70 is "Gestione
    // Entrata" and 71 its "Stampe".
    int id;
    // The id of the node above, or 0 at the top. The list is two levels deep, and each parent
    // stands before its children.
    int parent;
    // Not unique: "Stampe" appears under many parents, so a node must be looked up by its id and
    // never by its text.
    const char* italian;
    // Joined with the Italian text into the one value stored in DESMENU, so both must be given for
    // each entry.
    const char* german;
    // Goes unchanged into NUMICONA. It is 0 for every node in the list, while the leaves use 2 or
    // 3.
    int icon;
};

// One command of the demo menu, placed under a DemoNode by its parent's id. The texts come in
// pairs, caption and description, each in Italian and German, and the order of the fields is what
// gives the rows of DemoLeaves their meaning.
struct DemoLeaf {
    // Stored twice, as IDMENUFOGLIA and as IDTRANSAZ, and used once more in the group profiles. It
    // is independent of the node ids.
    int id;
    // Must be the id of an existing node: a leaf under an unknown number would be inserted without
    // complaint from the declared tables and then never be shown.
    int parent;
    // Converted with fromLatin1, which reads each byte as one character, so the code has to stay
    // plain ASCII as all those listed are.
    const char* code;
    const char* italianCaption;
    const char* germanCaption;
    // Among the longest is "Inizializzazione assegnazioni dall'anno precedente", which has exactly
    // the 50 characters the menu keeps; one letter more would be lost there, although the column
    // itself takes 255.
    const char* italianDescription;
    const char* germanDescription;
    // Stored in NUMICONA of the leaf; unlike a node's it is never 0 in this list.
    int icon;
};

// One node per subsystem (with its prints in a "Stampe" node where they are many), one leaf per
// command code of the program. Every text in Italian and German (the demo body's two languages); the
// menu keeps at most 50 characters of a leaf's description.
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
    {100, 0, "Predisposizione Bilancio", "Vorbereitung Haushaltsvoranschlag", 0},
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

// The ids run from 1 to 274 without gaps, and the position in the list has no meaning of its own:
// leaf 44 sits under node 71 and leaf 45 under 70. A new entry needs an unused id, because the id
// is the primary key of CFMENUFOGLIE and part of the key of the profile rows. It also needs a
// parent from DemoNodes; every one of the 32 nodes has at least one leaf now. Rights need no extra
// work, as DeclareDemo gives each group a profile row for each entry.
const DemoLeaf DemoLeaves[] = {
    {1, 10, "CONSLOG", "Log Operazioni", "Vorgangsprotokoll",
     "Consultazione del log delle operazioni", "Abfrage des Vorgangsprotokolls", 2},
    {2, 10, "PERSONALIZ", "Opzioni", "Optionen",
     "Personalizzazioni e opzioni dell'ente", "Anpassungen und Optionen der Körperschaft", 2},
    {3, 10, "UTENTI", "Gestione Utenti", "Benutzerverwaltung",
     "Gestione utenti e gruppi", "Verwaltung der Benutzer und Gruppen", 2},
    {4, 10, "COMPVWPK", "Compilazione Schemi", "Übersetzung der Schemata",
     "Compilazione viste e package dello schema", "Übersetzung der Views und Packages des Schemas", 2},
    {5, 10, "IMPORTARC", "Importazione Archivi", "Import der Archive",
     "Importazione degli archivi", "Import der Archive", 2},
    {6, 10, "ESPORTARC", "Esportazione Archivi", "Export der Archive",
     "Esportazione degli archivi", "Export der Archive", 2},
    {7, 20, "FIRME", "Firme", "Unterschriften",
     "Gestione delle firme delle stampe", "Verwaltung der Unterschriften auf den Drucken", 2},
    {8, 20, "STPEDIT", "Stampe Personalizzate", "Benutzerdrucke",
     "Catalogo delle stampe personalizzate", "Katalog der Benutzerdrucke", 2},
    {9, 30, "TPPAGAM", "Tipi Pagamento", "Zahlungsarten",
     "Tabella dei tipi di pagamento", "Tabelle der Zahlungsarten", 2},
    {10, 30, "CREDDEB", "Creditori e Debitori", "Gläubiger und Schuldner",
     "Anagrafe dei creditori e debitori", "Stammdaten der Gläubiger und Schuldner", 2},
    {11, 30, "NAZIONI", "Nazioni", "Staaten",
     "Tabella delle nazioni", "Tabelle der Staaten", 2},
    {12, 30, "REGIONI", "Regioni", "Regionen",
     "Tabella delle regioni", "Tabelle der Regionen", 2},
    {13, 30, "PROVINCIE", "Province", "Provinzen",
     "Tabella delle province", "Tabelle der Provinzen", 2},
    {14, 30, "COMUNI", "Comuni", "Gemeinden",
     "Tabella dei comuni", "Tabelle der Gemeinden", 2},
    {15, 30, "BANCHE", "Banche e Sportelli", "Banken und Filialen",
     "Tabella delle banche e degli sportelli", "Tabelle der Banken und Filialen", 2},
    {16, 40, "VOCIBE", "Voci di Bilancio Entrata", "Haushaltsposten Einnahmen",
     "Struttura del bilancio di entrata", "Gliederung des Einnahmenhaushalts", 2},
    {17, 40, "VOCIBE118", "Voci di Bilancio Entrata 118", "Haushaltsposten Einnahmen 118",
     "Struttura del bilancio di entrata D.lgs. 118", "Gliederung des Einnahmenhaushalts GvD 118", 2},
    {18, 40, "VOCIBS", "Voci di Bilancio Spesa", "Haushaltsposten Ausgaben",
     "Struttura del bilancio di spesa", "Gliederung des Ausgabenhaushalts", 2},
    {19, 40, "VOCIBS118", "Voci di Bilancio Spesa 118", "Haushaltsposten Ausgaben 118",
     "Struttura del bilancio di spesa D.lgs. 118", "Gliederung des Ausgabenhaushalts GvD 118", 2},
    {20, 40, "DESVINC", "Vincoli di Destinazione", "Zweckbestimmungen",
     "Vincoli di destinazione", "Zweckbestimmungen", 2},
    {21, 40, "PROGPROGET", "Programmi e Progetti", "Programme und Projekte",
     "Programmi e progetti", "Programme und Projekte", 2},
    {22, 40, "ANAGCAP", "Anagrafe Capitoli", "Stammdaten Kapitel",
     "Anagrafe dei capitoli", "Stammdaten der Kapitel", 2},
    {23, 40, "RESP", "Responsabili", "Verantwortliche",
     "Responsabili dei servizi", "Verantwortliche der Dienste", 2},
    {24, 40, "CENTRIRESP", "Centri di Responsabilità", "Verantwortungsstellen",
     "Centri di responsabilità", "Verantwortungsstellen", 2},
    {25, 40, "COSTORIC", "Centri di Costo e Ricavo", "Kosten- und Erlösstellen",
     "Centri di costo e di ricavo", "Kosten- und Erlösstellen", 2},
    {26, 40, "CAPITOLIPEG", "Capitoli PEG", "Arbeitsplankapitel",
     "Capitoli del piano esecutivo di gestione", "Kapitel des Arbeitsplans", 2},
    {27, 40, "PEGCDR", "Stampa PEG per Responsabile", "Druck Arbeitsplan nach Verantwortlichen",
     "Stampa del PEG per centro di responsabilità", "Druck Arbeitsplan für die Verantwortungsstelle", 3},
    {28, 40, "CLASSFIN", "Classificazioni", "Klassifizierungen",
     "Classificazioni di bilancio", "Haushaltsklassifizierungen", 2},
    {29, 40, "APERTESER", "Apertura Esercizio", "Eröffnung Haushaltsjahr",
     "Apertura del nuovo esercizio", "Eröffnung des neuen Haushaltsjahres", 2},
    {30, 40, "INIASSANNOPREC", "Inizializzazione PEG", "Initialisierung Arbeitsplan",
     "Inizializzazione assegnazioni dall'anno precedente", "Initialisierung der Zuweisungen aus dem Vorjahr", 2},
    {31, 40, "INICODGEST", "Inizializzazione Codici Gestionali", "Initialisierung Gebarungscodes",
     "Inizializzazione dei codici gestionali", "Initialisierung der Gebarungscodes", 2},
    {32, 40, "GENCAPRES", "Generazione Capitoli Residui", "Generierung Rückstandskapitel",
     "Generazione dei capitoli dei residui", "Generierung der Kapitel der Rückstände", 2},
    {33, 50, "TIPATTI", "Tipi Atto", "Aktarten",
     "Tabella dei tipi di atto", "Tabelle der Aktarten", 2},
    {34, 50, "DETDEL", "Atti Amministrativi", "Verwaltungsakte",
     "Determine e delibere", "Verfügungen und Beschlüsse", 2},
    {35, 50, "ALLEGPAG", "Allegati di Pagamento", "Zahlungsanlagen",
     "Allegati di pagamento", "Anlagen zu den Zahlungen", 2},
    {36, 50, "CODICIVERS", "Codici Versamento", "Einzahlungscodes",
     "Codici di versamento", "Einzahlungscodes", 2},
    {37, 50, "CUP", "Codici CUP", "CUP-Codes",
     "Codici unici di progetto", "Einheitliche Projektcodes", 2},
    {38, 50, "CIG", "Codici CIG", "CIG-Codes",
     "Codici identificativi di gara", "Identifikationscodes der Ausschreibungen", 2},
    {39, 60, "IMPEGNI", "Impegni", "Zweckbindungen",
     "Gestione degli impegni di spesa", "Verwaltung der Ausgabenzweckbindungen", 2},
    {40, 60, "IMPEGNIPLUR", "Impegni Pluriennali", "Mehrjährige Zweckbindungen",
     "Gestione degli impegni pluriennali", "Verwaltung der mehrjährigen Zweckbindungen", 2},
    {41, 60, "LIQUIDAZIONI", "Liquidazioni", "Liquidierungen",
     "Gestione delle liquidazioni", "Verwaltung der Liquidierungen", 2},
    {42, 60, "MANDATI", "Mandati", "Auszahlungsanordnungen",
     "Gestione dei mandati di pagamento", "Verwaltung der Auszahlungsanordnungen", 2},
    {43, 60, "CASTEL", "Castelletto", "Mehrjahresübersicht",
     "Castelletto degli impegni", "Mehrjahresübersicht der Zweckbindungen", 2},
    {44, 71, "STPDESTUSO", "Destinazione d'Uso", "Verwendungszweck",
     "Stampa della destinazione d'uso", "Druck des Verwendungszwecks", 3},
    {45, 70, "ACCERT", "Accertamenti", "Feststellungen",
     "Gestione degli accertamenti di entrata", "Verwaltung der Einnahmenfeststellungen", 2},
    {46, 71, "PRNMASACC", "Mastro Accertamenti", "Hauptbuch der Feststellungen",
     "Stampa del mastro degli accertamenti", "Druck des Hauptbuchs der Feststellungen", 3},
    {47, 71, "ELACC", "Elenco Accertamenti", "Liste der Feststellungen",
     "Stampa dell'elenco degli accertamenti", "Druck der Liste der Feststellungen", 3},
    {48, 71, "PRNDISPACC", "Disponibilità Accertamenti", "Verfügbarkeit der Feststellungen",
     "Stampa della disponibilità degli accertamenti", "Druck der Verfügbarkeit der Feststellungen", 3},
    {49, 70, "RISCOSS", "Reversali", "Einhebungsaufträge",
     "Gestione delle reversali di incasso", "Verwaltung der Einhebungsaufträge", 2},
    {50, 71, "GIORNENTR", "Giornale Entrate", "Einnahmenjournal",
     "Stampa del giornale delle entrate", "Druck des Einnahmenjournals", 3},
    {51, 71, "ELENCOREV", "Elenco Reversali", "Liste der Einhebungsaufträge",
     "Stampa dell'elenco delle reversali", "Druck der Liste der Einhebungsaufträge", 3},
    {52, 71, "DISTREV", "Distinta Reversali", "Verzeichnis der Einhebungsaufträge",
     "Stampa della distinta delle reversali", "Druck des Einhebungsverzeichnisses", 3},
    {53, 71, "REVCODMEC", "Reversali per Codice", "Einhebungsaufträge nach Code",
     "Stampa delle riscossioni per codice", "Druck der Einhebungen nach Code", 3},
    {54, 71, "STPELREVCOP", "Elenco Reversali Coperte", "Liste der gedeckten Einhebungsaufträge",
     "Stampa delle reversali coperte", "Druck der gedeckten Einhebungsaufträge", 3},
    {55, 71, "STPELMANDCOP", "Elenco Mandati Coperti", "Liste der gedeckten Auszahlungsanordnungen",
     "Stampa dei mandati coperti", "Druck der gedeckten Auszahlungsanordnungen", 3},
    {56, 71, "MASTROACC", "Mastro Entrate", "Hauptbuch der Einnahmen",
     "Stampa del mastro delle entrate", "Druck des Hauptbuchs der Einnahmen", 3},
    {57, 70, "GESTQUIET", "Quietanze", "Quittungen",
     "Gestione delle quietanze", "Verwaltung der Quittungen", 2},
    {58, 71, "ELQUIET", "Elenco Quietanze", "Liste der Quittungen",
     "Stampa dell'elenco delle quietanze", "Druck der Liste der Quittungen", 3},
    {59, 80, "TRACVARBIL", "Tracciato Variazioni", "Übermittlungsdatei Änderungen",
     "Tracciato delle variazioni di bilancio", "Übermittlungsdatei der Haushaltsänderungen", 2},
    {60, 80, "TRACBIL", "Tracciato Bilancio", "Übermittlungsdatei Haushalt",
     "Tracciato del bilancio", "Übermittlungsdatei des Haushalts", 2},
    {61, 80, "TRACFINPUB", "Tracciato Finanza Pubblica", "Übermittlungsdatei öffentliche Finanzen",
     "Tracciato della finanza pubblica", "Übermittlungsdatei der öffentlichen Finanzen", 2},
    {62, 80, "TRACCPAGINC", "Tracciato Pagamenti e Incassi", "Übermittlungsdatei Zahlungen und Inkassi",
     "Tracciato dei pagamenti e degli incassi", "Übermittlungsdatei der Zahlungen und Inkassi", 2},
    {63, 81, "REVINC", "Stampa Reversali", "Druck Einhebungsaufträge",
     "Stampa delle reversali", "Druck der Einhebungsaufträge", 3},
    {64, 80, "TRACREV", "Trasmissione Reversali", "Übermittlung Einhebungsaufträge",
     "Trasmissione distinta reversali al tesoriere", "Einhebungsverzeichnis an den Schatzmeister", 2},
    {65, 80, "INCASSI", "Incassi", "Inkassi",
     "Gestione degli incassi", "Verwaltung der Inkassi", 2},
    {66, 81, "ELINCASSI", "Elenco Incassi", "Liste der Inkassi",
     "Stampa dell'elenco degli incassi", "Druck der Liste der Inkassi", 3},
    {67, 81, "STPMANDATI", "Stampa Mandati", "Druck Auszahlungsanordnungen",
     "Stampa dei mandati", "Druck der Auszahlungsanordnungen", 3},
    {68, 80, "TRACMAND", "Trasmissione Mandati", "Übermittlung Auszahlungsanordnungen",
     "Trasmissione distinta mandati al tesoriere", "Auszahlungsverzeichnis an den Schatzmeister", 2},
    {69, 80, "PAGAMENTI", "Pagamenti", "Zahlungen",
     "Gestione dei pagamenti", "Verwaltung der Zahlungen", 2},
    {70, 81, "ELPAGAMENTI", "Elenco Pagamenti", "Liste der Zahlungen",
     "Stampa dell'elenco dei pagamenti", "Druck der Liste der Zahlungen", 3},
    {71, 80, "IMPORTQUIET", "Importazione Quietanze", "Import Quittungen",
     "Importazione delle quietanze", "Import der Quittungen", 2},
    {72, 80, "IMPORTPAGHE", "Importazione Paghe", "Import Lohndaten",
     "Importazione delle paghe", "Import der Lohndaten", 2},
    {73, 80, "IMPORTFRECCIA", "Importazione Freccia", "Import Freccia",
     "Importazione dei bollettini freccia", "Import der Freccia-Einzahlungsscheine", 2},
    {74, 80, "GESTTRAC", "Tracciati Freccia", "Übermittlungsdateien Freccia",
     "Gestione dei tracciati freccia", "Verwaltung der Freccia-Übermittlungsdateien", 2},
    {75, 81, "RIEPTRAC", "Riepilogo Tracciati", "Zusammenfassung Übermittlungsdateien",
     "Stampa del riepilogo dei tracciati freccia", "Zusammenfassung der Freccia-Übermittlungsdateien", 3},
    {76, 80, "IMPORTCPATR", "Importazione Conto del patrimonio", "Import Vermögensrechnung",
     "Importazione dei dati del conto del patrimonio", "Import der Daten der Vermögensrechnung", 2},
    {77, 80, "TPPAGTES", "Tipi Pagamento Tesoreria", "Zahlungsarten Schatzamt",
     "Tipi di pagamento del tesoriere", "Zahlungsarten des Schatzmeisters", 2},
    {78, 80, "TPRISC", "Tipi Riscossione", "Einhebungsarten",
     "Tipi di riscossione", "Einhebungsarten", 2},
    {79, 80, "DECCOD", "Decodifica Codici", "Dekodierung Codes",
     "Decodifica dei codici", "Dekodierung der Codes", 2},
    {80, 80, "CONTITESOR", "Conti di Tesoreria", "Schatzamtskonten",
     "Conti di tesoreria", "Schatzamtskonten", 2},
    {81, 80, "CREALINK", "Collegamenti", "Verbindungen",
     "Collegamenti con altre procedure", "Verbindungen zu anderen Programmen", 2},
    {82, 80, "CONTPAGHE", "Contabilizzazione Stipendi", "Verbuchung Gehälter",
     "Contabilizzazione degli stipendi", "Verbuchung der Gehälter", 2},
    {83, 80, "ORDMAND", "Ordinativo Informatico Mandati", "Elektronische Auszahlungsanordnungen",
     "Ordinativo informatico dei mandati", "Elektronische Auszahlungsanordnungen", 2},
    {84, 80, "ORDREV", "Ordinativo Informatico Reversali", "Elektronische Einhebungsaufträge",
     "Ordinativo informatico delle reversali", "Elektronische Einhebungsaufträge", 2},
    {85, 80, "PAGINF", "Tipi Pagamento Ordinativi", "Zahlungsarten Anordnungen",
     "Tipi di pagamento degli ordinativi", "Zahlungsarten der elektronischen Anordnungen", 2},
    {86, 90, "ALIQIVA", "Aliquote IVA", "MwSt.-Sätze",
     "Tabella delle aliquote IVA", "Tabelle der MwSt.-Sätze", 2},
    {87, 90, "REGSEZ", "Registri Sezionali", "Sektionsregister",
     "Registri sezionali IVA", "MwSt.-Sektionsregister", 2},
    {88, 90, "LISTINO", "Listino", "Preisliste",
     "Listino dei prezzi", "Liste der Preise", 2},
    {89, 90, "MODPAG", "Modalità Pagamento", "Zahlungsmodalitäten",
     "Modalità di pagamento delle fatture", "Zahlungsmodalitäten der Rechnungen", 2},
    {90, 90, "DOCQCQU", "Fatture Acquisto", "Eingangsrechnungen",
     "Documenti di acquisto", "Einkaufsdokumente", 2},
    {91, 90, "DOCVEND", "Fatture Vendita", "Ausgangsrechnungen",
     "Documenti di vendita", "Verkaufsdokumente", 2},
    {92, 90, "CORRISPVEN", "Corrispettivi", "Entgelte",
     "Corrispettivi di vendita", "Verkaufsentgelte", 2},
    {93, 90, "TABINDXML", "Indici XML", "XML-Indizes",
     "Tabella degli indici XML", "Tabelle der XML-Indizes", 2},
    {94, 91, "STPREGIVA", "Registri IVA", "MwSt.-Register",
     "Stampa dei registri IVA", "Druck der MwSt.-Register", 3},
    {95, 91, "STPLIQIVA", "Liquidazione IVA", "MwSt.-Abrechnung",
     "Stampa della liquidazione IVA", "Druck der MwSt.-Abrechnung", 3},
    {96, 91, "STPLIQIVATRI", "Liquidazione IVA Trimestrale", "Vierteljährliche MwSt.-Abrechnung",
     "Stampa della liquidazione IVA trimestrale", "Druck der vierteljährlichen MwSt.-Abrechnung", 3},
    {97, 91, "STPELFATT", "Elenco Fatture", "Liste der Rechnungen",
     "Stampa dell'elenco delle fatture", "Druck der Liste der Rechnungen", 3},
    {98, 91, "STPELTRASFATT", "Trasmissione Fatture", "Übermittlung Rechnungen",
     "Stampa dell'elenco di trasmissione fatture", "Druck der Übermittlungsliste der Rechnungen", 3},
    {99, 91, "STPESTCONTFATT", "Estratto Conto Fatture", "Kontoauszug Rechnungen",
     "Stampa dell'estratto conto delle fatture", "Druck des Kontoauszugs der Rechnungen", 3},
    {100, 91, "STPFATVEN", "Stampa Fatture", "Druck Rechnungen",
     "Stampa delle fatture di vendita", "Druck der Ausgangsrechnungen", 3},
    {101, 91, "STPRIEPANNIVA", "Riepilogo Annuale IVA", "MwSt.-Jahreszusammenfassung",
     "Stampa del riepilogo annuale IVA", "Druck der MwSt.-Jahreszusammenfassung", 3},
    {102, 90, "ELECLIFORN", "Clienti e Fornitori", "Kunden und Lieferanten",
     "Elenco dei clienti e fornitori", "Liste der Kunden und Lieferanten", 2},
    {103, 100, "DUPLPEG", "Duplicazione PEG", "Duplizierung Arbeitsplan",
     "Duplicazione del PEG", "Duplizierung des Arbeitsplans", 2},
    {104, 100, "CONFPEG", "Conferma PEG", "Bestätigung Arbeitsplan",
     "Conferma del PEG", "Bestätigung des Arbeitsplans", 2},
    {105, 100, "GENBILPEG", "Generazione Bilancio", "Generierung Haushalt",
     "Generazione del bilancio dal PEG", "Generierung des Haushalts aus dem Arbeitsplan", 2},
    {106, 100, "PREDBILPREV", "Predisposizione Bilancio", "Vorbereitung Haushaltsvoranschlag",
     "Predisposizione del bilancio di previsione", "Vorbereitung des Haushaltsvoranschlags", 2},
    {107, 100, "APPRBILPREV", "Approvazione Bilancio", "Genehmigung Haushaltsvoranschlag",
     "Approvazione del bilancio di previsione", "Genehmigung des Haushaltsvoranschlags", 2},
    {108, 101, "STPQUADEQBIL", "Quadro Equilibri", "Übersicht Gleichgewichte",
     "Stampa del quadro degli equilibri di bilancio", "Druck der Übersicht der Haushaltsgleichgewichte", 3},
    {109, 101, "BILPREV", "Bilancio di Previsione", "Haushaltsvoranschlag",
     "Stampa del bilancio di previsione", "Druck des Haushaltsvoranschlags", 3},
    {110, 101, "BILPREV118", "Bilancio di Previsione 118", "Haushaltsvoranschlag 118",
     "Stampa del bilancio di previsione D.lgs. 118", "Druck des Haushaltsvoranschlags GvD 118", 3},
    {111, 101, "BILPLURI", "Bilancio Pluriennale", "Mehrjahreshaushaltsplan",
     "Stampa del bilancio pluriennale", "Druck des Mehrjahreshaushaltsplans", 3},
    {112, 101, "BILPLURI118", "Bilancio Pluriennale 118", "Mehrjahreshaushaltsplan 118",
     "Stampa del bilancio pluriennale D.lgs. 118", "Druck des Mehrjahreshaushaltsplans GvD 118", 3},
    {113, 101, "STAMPAPEG", "Stampa PEG", "Druck Arbeitsplan",
     "Stampa del PEG", "Druck des Arbeitsplans", 3},
    {114, 101, "CONTRPEG", "Controllo PEG", "Kontrolle Arbeitsplan",
     "Stampa di controllo del PEG", "Kontrolldruck des Arbeitsplans", 3},
    {115, 101, "PEGCDC", "PEG per Centro di Costo", "Arbeitsplan nach Kostenstelle",
     "Stampa del PEG per centro di costo", "Druck des Arbeitsplans nach Kostenstelle", 3},
    {116, 101, "PEGPRO", "PEG per Programma", "Arbeitsplan nach Programm",
     "Stampa del PEG per programma", "Druck des Arbeitsplans nach Programm", 3},
    {117, 101, "SALDICODMECC", "Saldi per Codice", "Salden nach Code",
     "Stampa dei saldi per codice meccanografico", "Druck der Salden nach mechanografischem Code", 3},
    {118, 101, "STAMPAPREDPEG", "Predisposizione PEG", "Vorbereitung Arbeitsplan",
     "Stampa della predisposizione del PEG", "Druck der Vorbereitung des Arbeitsplans", 3},
    {119, 101, "MASTRIES", "Mastri", "Hauptbücher",
     "Stampa dei mastri", "Druck der Hauptbücher", 3},
    {120, 110, "VARPEG", "Variazioni PEG", "Arbeitsplanänderungen",
     "Variazioni del PEG", "Änderungen des Arbeitsplans", 2},
    {121, 110, "VARBIL", "Variazioni di Bilancio", "Haushaltsänderungen",
     "Variazioni di bilancio", "Änderungen des Haushalts", 2},
    {122, 110, "STAMPAVARPEG", "Stampa Variazioni PEG", "Druck Arbeitsplanänderungen",
     "Stampa delle variazioni del PEG", "Druck der Änderungen des Arbeitsplans", 3},
    {123, 110, "STAMPAVARBIL", "Stampa Variazioni di Bilancio", "Druck Haushaltsänderungen",
     "Stampa delle variazioni di bilancio", "Druck der Haushaltsänderungen", 3},
    {124, 121, "ELORD", "Elenco Ordini", "Liste der Bestellungen",
     "Stampa dell'elenco degli ordini", "Druck der Liste der Bestellungen", 3},
    {125, 121, "AVVINC", "Avviso di Incasso", "Inkassobescheid",
     "Stampa degli avvisi di incasso", "Druck der Inkassobescheide", 3},
    {126, 121, "COMUNICAIMP", "Comunicazione Impegni", "Mitteilung Zweckbindungen",
     "Stampa della comunicazione degli impegni", "Druck der Mitteilung der Zweckbindungen", 3},
    {127, 121, "MASTROIMP", "Mastro Impegni", "Hauptbuch der Zweckbindungen",
     "Stampa del mastro degli impegni", "Druck des Hauptbuchs der Zweckbindungen", 3},
    {128, 121, "ELENCOIMP", "Elenco Impegni", "Liste der Zweckbindungen",
     "Stampa dell'elenco degli impegni", "Druck der Liste der Zweckbindungen", 3},
    {129, 121, "DISPIMP", "Disponibilità Impegni", "Verfügbarkeit der Zweckbindungen",
     "Stampa della disponibilità degli impegni", "Druck der Verfügbarkeit der Zweckbindungen", 3},
    {130, 121, "ELLIQUID", "Elenco Liquidazioni", "Liste der Liquidierungen",
     "Stampa dell'elenco delle liquidazioni", "Druck der Liste der Liquidierungen", 3},
    {131, 121, "DISTMAND", "Distinta Mandati", "Verzeichnis der Auszahlungsanordnungen",
     "Stampa della distinta dei mandati", "Druck des Auszahlungsverzeichnisses", 3},
    {132, 121, "ELMAND", "Elenco Mandati", "Liste der Auszahlungsanordnungen",
     "Stampa dell'elenco dei mandati", "Druck der Liste der Auszahlungsanordnungen", 3},
    {133, 121, "MANDCODMEC", "Mandati per Codice", "Auszahlungsanordnungen nach Code",
     "Stampa dei mandati per codice meccanografico", "Auszahlungsanordnungen nach mechanografischem Code", 3},
    {134, 121, "GIORNSPESE", "Giornale Spese", "Ausgabenjournal",
     "Stampa del giornale delle spese", "Druck des Ausgabenjournals", 3},
    {135, 121, "AVVPAG", "Avviso di Pagamento", "Zahlungsbescheid",
     "Stampa degli avvisi di pagamento", "Druck der Zahlungsbescheide", 3},
    {136, 121, "STPSCALC", "Spese a Calcolo", "Berechnete Ausgaben",
     "Stampa delle spese a calcolo", "Druck der berechneten Ausgaben", 3},
    {137, 120, "GENERIMP", "Generazione Impegni", "Generierung Zweckbindungen",
     "Generazione degli impegni a calcolo", "Generierung der berechneten Zweckbindungen", 2},
    {138, 120, "GENMAN", "Generazione Mandati", "Generierung Auszahlungsanordnungen",
     "Generazione automatica dei mandati", "Automatische Generierung Auszahlungsanordnungen", 2},
    {139, 121, "STPECALC", "Entrate a Calcolo", "Berechnete Einnahmen",
     "Stampa delle entrate a calcolo", "Druck der berechneten Einnahmen", 3},
    {140, 120, "GENERACC", "Generazione Accertamenti", "Generierung Feststellungen",
     "Generazione degli accertamenti a calcolo", "Generierung der berechneten Feststellungen", 2},
    {141, 120, "GENREV", "Generazione Reversali", "Generierung Einhebungsaufträge",
     "Generazione automatica delle reversali", "Automatische Generierung Einhebungsaufträge", 2},
    {142, 140, "TIPICDC", "Tipi Centro di Costo", "Kostenstellenarten",
     "Tipi di centro di costo", "Arten von Kostenstellen", 2},
    {143, 140, "GRUPPICDC", "Gruppi Centro di Costo", "Kostenstellengruppen",
     "Gruppi di centri di costo", "Gruppen von Kostenstellen", 2},
    {144, 140, "NOTACONTI", "Prima Nota", "Primanota",
     "Prima nota della contabilità economica", "Primanota der wirtschaftlichen Buchhaltung", 2},
    {145, 141, "GIORNPRINOT", "Giornale Prima Nota", "Primanota-Journal",
     "Stampa del giornale della prima nota", "Druck des Primanota-Journals", 3},
    {146, 141, "MOVMAN", "Movimenti Manuali", "Manuelle Bewegungen",
     "Stampa dei movimenti manuali", "Druck der manuellen Bewegungen", 3},
    {147, 141, "MOVRATRISC", "Ratei e Risconti", "Rechnungsabgrenzungen",
     "Stampa dei ratei e risconti", "Druck der Rechnungsabgrenzungen", 3},
    {148, 141, "BRPARAM", "Brogliaccio", "Kladde",
     "Stampa del brogliaccio", "Druck der Kladde", 3},
    {149, 140, "FORMCONTPATR", "Formazione Conto Patrimonio", "Erstellung Vermögensrechnung",
     "Formazione del conto del patrimonio", "Erstellung der Vermögensrechnung", 2},
    {150, 140, "CONPATRI", "Conto del Patrimonio", "Vermögensrechnung",
     "Conto del patrimonio", "Vermögensrechnung", 2},
    {151, 140, "FORMCONTECON", "Formazione Conto Economico", "Erstellung Erfolgsrechnung",
     "Formazione del conto economico", "Erstellung der Erfolgsrechnung", 2},
    {152, 140, "CONECON", "Conto Economico", "Erfolgsrechnung",
     "Stampa del conto economico", "Druck der Erfolgsrechnung", 2},
    {153, 140, "PROSCON", "Prospetto di Conciliazione", "Überleitungsaufstellung",
     "Prospetto di conciliazione", "Überleitungsaufstellung", 2},
    {154, 140, "FORMPROSCON", "Formazione Prospetto", "Erstellung Überleitungsaufstellung",
     "Formazione del prospetto di conciliazione", "Erstellung der Überleitungsaufstellung", 2},
    {155, 140, "TIPIMASTRICONTI", "Mastri e Conti", "Hauptbücher und Konten",
     "Tipi di mastri e conti", "Arten von Hauptbüchern und Konten", 2},
    {156, 140, "GENSCRIT", "Generazione Scritture", "Generierung Buchungen",
     "Generazione delle scritture economiche", "Generierung der wirtschaftlichen Buchungen", 2},
    {157, 150, "AVDISAV", "Avanzo e Disavanzo", "Überschuss und Fehlbetrag",
     "Avanzo e disavanzo di amministrazione", "Verwaltungsüberschuss und Verwaltungsfehlbetrag", 2},
    {158, 150, "TRACCERTPREV", "Certificato Preventivo", "Bescheinigung Haushaltsvoranschlag",
     "Tracciato del certificato al preventivo", "Übermittlungsdatei Bescheinigung Voranschlag", 2},
    {159, 150, "PATTOSTAB", "Voci Patto di Stabilità", "Posten Stabilitätspakt",
     "Voci del patto di stabilità", "Posten des Stabilitätspakts", 2},
    {160, 150, "AGGPATTOSTAB", "Aggiornamento Patto", "Aktualisierung Stabilitätspakt",
     "Aggiornamento del patto di stabilità", "Aktualisierung des Stabilitätspakts", 2},
    {161, 150, "GENPATTO", "Generazione Patto", "Generierung Stabilitätspakt",
     "Generazione del patto di stabilità", "Generierung des Stabilitätspakts", 2},
    {162, 151, "STPPATSTAB", "Stampa Patto di Stabilità", "Druck Stabilitätspakt",
     "Stampa del patto di stabilità", "Druck des Stabilitätspakts", 3},
    {163, 151, "STPRIEPGEN", "Riepilogo Generale Spese", "Allgemeine Zusammenfassung der Ausgaben",
     "Stampa del riepilogo generale delle spese", "Druck der allgemeinen Zusammenfassung der Ausgaben", 3},
    {164, 151, "STPINDSERINDISP", "Servizi Indispensabili", "Unerlässliche Dienste",
     "Stampa degli indicatori dei servizi indispensabili", "Druck der Indikatoren der unerlässlichen Dienste", 3},
    {165, 151, "STPINDSERDIV", "Servizi Diversi", "Sonstige Dienste",
     "Stampa degli indicatori dei servizi diversi", "Druck der Indikatoren der sonstigen Dienste", 3},
    {166, 151, "STPINDSERDOMIND", "Servizi a Domanda", "Dienste auf Nachfrage",
     "Stampa dei servizi a domanda individuale", "Druck der Dienste auf Einzelnachfrage", 3},
    {167, 151, "STPINDFINECO", "Indicatori Finanziari", "Finanzindikatoren",
     "Stampa degli indicatori finanziari ed economici", "Druck der Finanz- und Wirtschaftsindikatoren", 3},
    {168, 151, "STPINDENTRATA", "Indicatori Entrata", "Einnahmenindikatoren",
     "Stampa degli indicatori di entrata", "Druck der Einnahmenindikatoren", 3},
    {169, 151, "STPCONTOBIL", "Conto del Bilancio", "Haushaltsrechnung",
     "Stampa del conto del bilancio", "Druck der Haushaltsrechnung", 3},
    {170, 151, "STPCONTOBIL118", "Conto del Bilancio 118", "Haushaltsrechnung 118",
     "Stampa del conto del bilancio D.lgs. 118", "Druck der Haushaltsrechnung GvD 118", 3},
    {171, 150, "FORMCONS", "Formazione Consuntivo", "Erstellung Abschlussrechnung",
     "Formazione del bilancio consuntivo", "Erstellung der Abschlussrechnung", 2},
    {172, 150, "PREDCONS118", "Predisposizione Consuntivo 118", "Vorbereitung Abschlussrechnung 118",
     "Predisposizione del consuntivo D.lgs. 118", "Vorbereitung der Abschlussrechnung GvD 118", 2},
    {173, 150, "STPAPPRBIL", "Approvazione Consuntivo", "Genehmigung Abschlussrechnung",
     "Approvazione del consuntivo", "Genehmigung der Abschlussrechnung", 2},
    {174, 151, "STPQUAGENRIAS", "Quadro Generale Riassuntivo", "Allgemeine zusammenfassende Übersicht",
     "Stampa del quadro generale riassuntivo", "Druck der allgemeinen zusammenfassenden Übersicht", 3},
    {175, 151, "STPCONTTES", "Conto del Tesoriere", "Rechnungslegung des Schatzmeisters",
     "Stampa del conto del tesoriere", "Druck der Rechnungslegung des Schatzmeisters", 3},
    {176, 151, "STPQUADRIASGEST", "Quadro Riassuntivo Gestione", "Zusammenfassende Übersicht der Gebarung",
     "Stampa del quadro riassuntivo della gestione", "Druck der zusammenfassenden Übersicht der Gebarung", 3},
    {177, 150, "STPDATQUADRIAS", "Dati Aggiuntivi Quadri", "Zusatzdaten der Übersichten",
     "Dati aggiuntivi dei quadri riassuntivi", "Zusatzdaten der zusammenfassenden Übersichten", 2},
    {178, 151, "CODVEND", "Codici di Vendita", "Verkaufscodes",
     "Stampa dei quadri riassuntivi per codice", "Druck der zusammenfassenden Übersichten nach Code", 3},
    {179, 151, "STPMONITBIL", "Monitoraggio Bilancio", "Haushaltsüberwachung",
     "Stampa del monitoraggio del bilancio", "Druck der Haushaltsüberwachung", 3},
    {180, 151, "STPPARDEF", "Parametri di Deficit", "Defizitparameter",
     "Stampa dei parametri di deficitarietà", "Druck der Parameter für strukturelles Defizit", 3},
    {181, 151, "STPELERIS", "Elenco Risorse XML", "Liste der Einnahmequellen XML",
     "Elenco delle risorse in XML", "Liste der Einnahmequellen im XML-Format", 3},
    {182, 151, "STPRES", "Residui", "Rückstände",
     "Stampa dei residui", "Druck der Rückstände", 3},
    {183, 150, "TRACCERTBIL", "Certificato Consuntivo", "Bescheinigung Abschlussrechnung",
     "Tracciato del certificato al consuntivo", "Übermittlungsdatei Bescheinigung Abschlussrechnung", 2},
    {184, 150, "INFOBASE", "Informazioni di Base", "Basisinformationen",
     "Informazioni di base dell'ente", "Basisinformationen der Körperschaft", 2},
    {185, 160, "VERBALI", "Verbali", "Protokolle",
     "Verbali dei beni", "Protokolle der Güter", 2},
    {186, 160, "NATBENE", "Natura dei Beni", "Rechtsnatur der Güter",
     "Natura dei beni", "Rechtsnatur der Güter", 2},
    {187, 160, "INVBMOBILI", "Beni Mobili", "Bewegliche Güter",
     "Inventario dei beni mobili", "Inventar der beweglichen Güter", 2},
    {188, 160, "INVBIMMAT", "Beni Immateriali", "Immaterielle Güter",
     "Inventario dei beni immateriali", "Inventar der immateriellen Güter", 2},
    {189, 160, "COMPPROGRINV", "Compattazione Inventario", "Verdichtung Inventar",
     "Compattazione dei progressivi di inventario", "Verdichtung der Inventarnummern", 2},
    {190, 160, "CARSCAR", "Carico e Scarico", "Zugang und Abgang",
     "Carico e scarico dei beni", "Zugang und Abgang der Güter", 2},
    {191, 160, "CESSAZ", "Cessazioni", "Ausscheidungen",
     "Cessazione dei beni", "Ausscheidung der Güter", 2},
    {192, 161, "STPCONTOCONS", "Conto dei Consegnatari", "Rechnungslegung der Verwahrer",
     "Stampa della gestione dei consegnatari", "Druck der Gebarung der Verwahrer", 3},
    {193, 161, "MODULO5", "Modulo 5", "Vordruck 5",
     "Stampa del modulo 5 dei beni immateriali", "Druck des Vordrucks 5 der immateriellen Güter", 3},
    {194, 161, "MODULO6", "Modulo 6", "Vordruck 6",
     "Stampa del modulo 6 dei beni immateriali", "Druck des Vordrucks 6 der immateriellen Güter", 3},
    {195, 161, "MODULO7", "Modulo 7", "Vordruck 7",
     "Stampa del modulo 7 dei beni immateriali", "Druck des Vordrucks 7 der immateriellen Güter", 3},
    {196, 161, "MODULO9", "Modulo 9", "Vordruck 9",
     "Stampa del modulo 9 dei beni immateriali", "Druck des Vordrucks 9 der immateriellen Güter", 3},
    {197, 161, "STPBENICONS", "Beni dei Consegnatari", "Güter der Verwahrer",
     "Stampa dei beni dei consegnatari", "Druck der Güter der Verwahrer", 3},
    {198, 170, "CATURB", "Catasto Urbano", "Gebäudekataster",
     "Catasto urbano", "Gebäudekataster", 2},
    {199, 170, "CATTERR", "Catasto Terreni", "Grundstückskataster",
     "Catasto terreni", "Grundstückskataster", 2},
    {200, 170, "INVBIMMOBILI", "Beni Immobili", "Liegenschaften",
     "Inventario dei beni immobili", "Inventar der Liegenschaften", 2},
    {201, 170, "ATTIPROPR", "Atti di Proprietà", "Eigentumsakte",
     "Atti di proprietà", "Eigentumsakte", 2},
    {202, 180, "BMSPECIE", "Specie Beni Mobili", "Gattungen beweglicher Güter",
     "Collegamento delle specie alla contabilità", "Zuordnung der Gattungen zur Buchhaltung", 2},
    {203, 180, "BMCLASSIF", "Classificazione Beni Mobili", "Klassifizierung beweglicher Güter",
     "Categorie e classi dei beni mobili", "Kategorien und Klassen der beweglichen Güter", 2},
    {204, 180, "MANSIONI", "Mansioni", "Aufgabenbereiche",
     "Tabella delle mansioni", "Tabelle der Aufgabenbereiche", 2},
    {205, 180, "FUNZIONARI", "Funzionari", "Beamte",
     "Tabella dei funzionari", "Tabelle der Beamten", 2},
    {206, 180, "TIPITRANS", "Tipi Transazione", "Transaktionsarten",
     "Tipi di transazione", "Transaktionsarten", 2},
    {207, 180, "TIPIMANUT", "Tipi Manutenzione", "Wartungsarten",
     "Tipi di manutenzione", "Wartungsarten", 2},
    {208, 180, "LOCALIZZ", "Localizzazioni", "Standorte",
     "Localizzazioni dei beni", "Standorte der Güter", 2},
    {209, 180, "CATASTZONE", "Zone Censuarie", "Zensuszonen",
     "Zone censuarie", "Zensuszonen", 2},
    {210, 180, "PROVEN", "Provenienze", "Herkünfte",
     "Provenienze dei beni", "Herkunft der Güter", 2},
    {211, 180, "TAVOLCOLT", "Colture e Tavole", "Kulturen und Tafeln",
     "Categorie di coltura e tavole", "Kulturarten und Tafeln", 2},
    {212, 180, "TIPIATTOPR", "Tipi Atto di Proprietà", "Arten der Eigentumsakte",
     "Tipi di atto di proprietà", "Arten der Eigentumsakte", 2},
    {213, 180, "RILEVCOMP", "Rilevanza Complessiva", "Gesamtrelevanz",
     "Rilevanza complessiva dei beni", "Gesamtrelevanz der Güter", 2},
    {214, 180, "STRADE", "Strade", "Straßen",
     "Tabella delle strade", "Tabelle der Straßen", 2},
    {215, 180, "EDIFLOC", "Edifici e Locali", "Gebäude und Räume",
     "Edifici e locali", "Gebäude und Räume", 2},
    {216, 180, "ACCSERV", "Accessori e Servizi", "Zubehör und Einrichtungen",
     "Accessori e servizi", "Zubehör und Einrichtungen", 2},
    {217, 180, "COEFFAMM", "Coefficienti Ammortamento", "Abschreibungskoeffizienten",
     "Coefficienti di ammortamento", "Abschreibungskoeffizienten", 2},
    {218, 180, "MOTCESSAZ", "Motivi di Cessazione", "Ausscheidungsgründe",
     "Motivi di cessazione", "Ausscheidungsgründe", 2},
    {219, 180, "TIPIVARBENE", "Tipi Variazione", "Änderungsarten",
     "Tipi di variazione dei beni", "Änderungsarten der Güter", 2},
    {220, 180, "TOPON", "Toponimi", "Ortsnamen",
     "Tabella dei toponimi", "Tabelle der Ortsnamen", 2},
    {221, 180, "CARTECN", "Caratteristiche Tecniche", "Technische Merkmale",
     "Caratteristiche tecniche", "Technische Merkmale", 2},
    {222, 180, "FRAZIONI", "Frazioni", "Fraktionen",
     "Tabella delle frazioni", "Tabelle der Fraktionen", 2},
    {223, 180, "CONSERVAZ", "Stato di Conservazione", "Erhaltungszustand",
     "Stati di conservazione", "Erhaltungszustände", 2},
    {224, 180, "TITOLIPROPR", "Titoli di Proprietà", "Eigentumstitel",
     "Titoli di proprietà", "Eigentumstitel", 2},
    {225, 180, "GRADIAMM", "Gradi di Ammortamento", "Abschreibungsgrade",
     "Gradi di ammortamento", "Abschreibungsgrade", 2},
    {226, 180, "CATASTTERR", "Qualità Terreni", "Grundstücksqualitäten",
     "Qualità dei terreni", "Qualitäten der Grundstücke", 2},
    {227, 180, "CATASTCATEG", "Categorie Catastali", "Katasterkategorien",
     "Categorie catastali", "Katasterkategorien", 2},
    {228, 180, "CATASTQUART", "Quartieri", "Stadtviertel",
     "Quartieri catastali", "Katastrale Stadtviertel", 2},
    {229, 180, "TIPIVINC", "Tipi Vincolo", "Bindungsarten",
     "Tipi di vincolo", "Arten von Bindungen", 2},
    {230, 180, "TIPIVERB", "Tipi Verbale", "Protokollarten",
     "Tipi di verbale", "Arten von Protokollen", 2},
    {231, 180, "TRACPATR", "Tracciato Inventario", "Übermittlungsdatei Inventar",
     "Esportazione del tracciato dell'inventario", "Export der Übermittlungsdatei des Inventars", 2},
    {232, 181, "MODULO1", "Modulo 1", "Vordruck 1",
     "Stampa del modulo 1", "Druck des Vordrucks 1", 3},
    {233, 181, "MODULO1A", "Modulo 1A", "Vordruck 1A",
     "Stampa del modulo 1A", "Druck des Vordrucks 1A", 3},
    {234, 181, "MODULO2", "Modulo 2", "Vordruck 2",
     "Stampa del modulo 2", "Druck des Vordrucks 2", 3},
    {235, 181, "MODULO3", "Modulo 3", "Vordruck 3",
     "Stampa del modulo 3", "Druck des Vordrucks 3", 3},
    {236, 181, "MODULO4", "Modulo 4", "Vordruck 4",
     "Stampa del modulo 4", "Druck des Vordrucks 4", 3},
    {237, 181, "MODULO8", "Modulo 8", "Vordruck 8",
     "Stampa del modulo 8", "Druck des Vordrucks 8", 3},
    {238, 181, "STPPIANIAMMORT", "Piani di Ammortamento", "Abschreibungspläne",
     "Stampa dei piani di ammortamento", "Druck der Abschreibungspläne", 3},
    {239, 181, "STPQUADROGEN", "Quadro Generale Inventario", "Allgemeine Übersicht Inventar",
     "Stampa del quadro generale dell'inventario", "Druck der allgemeinen Übersicht des Inventars", 3},
    {240, 181, "STPVARIAZ", "Variazioni dei Beni", "Änderungen der Güter",
     "Stampa delle variazioni dei beni", "Druck der Änderungen der Güter", 3},
    {241, 181, "STPMANUT", "Manutenzioni", "Wartungen",
     "Stampa delle manutenzioni", "Druck der Wartungen", 3},
    {242, 181, "STPCONTOAGENCONT", "Conto Agenti Contabili", "Rechnungslegung der Rechnungsführer",
     "Stampa della gestione degli agenti contabili", "Druck der Gebarung der Rechnungsführer", 3},
    {243, 181, "STPSCHEDEBENIMOB", "Schede Beni Mobili", "Karteiblätter bewegliche Güter",
     "Stampa delle schede dei beni mobili", "Druck der Karteiblätter der beweglichen Güter", 3},
    {244, 190, "GESTFONDOEC", "Fondo Economale", "Ökonomatsfonds",
     "Prelevamenti dal fondo economale", "Entnahmen aus dem Ökonomatsfonds", 2},
    {245, 190, "GESTCASSA", "Casse Economali", "Ökonomatskassen",
     "Gestione delle casse economali", "Verwaltung der Ökonomatskassen", 2},
    {246, 190, "GESTBECENTRATA", "Buoni Entrata", "Einnahmenbelege",
     "Buoni economali di entrata", "Ökonomatsbelege für Einnahmen", 2},
    {247, 190, "GESTBECSPESA", "Buoni Spesa", "Ausgabenbelege",
     "Buoni economali di spesa", "Ökonomatsbelege für Ausgaben", 2},
    {248, 190, "GENMANDREND", "Rendiconto Economale", "Rechnungslegung des Ökonomats",
     "Conferma del rendiconto economale", "Bestätigung der Rechnungslegung des Ökonomats", 2},
    {249, 190, "GENREVREND", "Reversali Economato", "Einhebungsaufträge des Ökonomats",
     "Reversali dell'economato", "Einhebungsaufträge des Ökonomats", 2},
    {250, 191, "CONTGESTECON", "Anticipazioni Economato", "Ökonomatsvorschüsse",
     "Stampa delle anticipazioni economali", "Druck der Ökonomatsvorschüsse", 3},
    {251, 191, "CONTGESTAGCONT", "Gestione Agente Contabile", "Gebarung des Rechnungsführers",
     "Stampa della gestione dell'agente contabile", "Druck der Gebarung des Rechnungsführers", 3},
    {252, 190, "GESTCAUSALIEC", "Causali Economato", "Gründe des Ökonomats",
     "Causali dell'economato", "Gründe der Ökonomatsbelege", 2},
    {253, 191, "STPPERBECSPESA", "Buoni Spesa per Periodo", "Ausgabenbelege nach Zeitraum",
     "Stampa dei buoni di spesa per periodo", "Druck der Ausgabenbelege nach Zeitraum", 3},
    {254, 191, "STPBECENTRATA", "Stampa Buoni Entrata", "Druck Einnahmenbelege",
     "Stampa dei buoni di entrata", "Druck der Einnahmenbelege", 3},
    {255, 191, "STPBECSPESA", "Stampa Buoni Spesa", "Druck Ausgabenbelege",
     "Stampa dei buoni di spesa", "Druck der Ausgabenbelege", 3},
    {256, 191, "RENDIMPUTS", "Rendiconto per Impegno", "Rechnungslegung nach Zweckbindung",
     "Stampa del rendiconto per impegno", "Druck der Rechnungslegung nach Zweckbindung", 3},
    {257, 191, "STPELMOVREV", "Movimenti di Entrata", "Einnahmenbewegungen",
     "Stampa dei movimenti di entrata dell'economato", "Druck der Einnahmenbewegungen des Ökonomats", 3},
    {258, 200, "TIPIRIT", "Tipi Ritenuta", "Einbehaltsarten",
     "Tipi di ritenuta", "Einbehaltsarten", 2},
    {259, 200, "CODTRIB", "Codici Tributo", "Steuercodes",
     "Codici tributo", "Steuercodes", 2},
    {260, 200, "SITIMPPREV", "Sostituti d'Imposta", "Steuersubstituten",
     "Situazione dei sostituti d'imposta", "Lage der Steuersubstituten", 2},
    {261, 200, "GENMANDREVRIT", "Generazione Versamenti", "Generierung Einzahlungen",
     "Generazione mandati e reversali delle ritenute", "Generierung der Anordnungen zu den Einbehalten", 2},
    {262, 201, "STPRITCRED", "Ritenute per Creditore", "Einbehalte nach Gläubiger",
     "Stampa delle ritenute per creditore", "Druck der Einbehalte nach Gläubiger", 3},
    {263, 201, "CERTVERRIT", "Certificazioni", "Bescheinigungen",
     "Stampa delle certificazioni delle ritenute", "Druck der Bescheinigungen der Einbehalte", 3},
    {264, 201, "LETTVERRIT", "Lettere di Versamento", "Einzahlungsschreiben",
     "Stampa delle lettere di versamento", "Druck der Einzahlungsschreiben", 3},
    {265, 201, "ELRITENUTE", "Elenco Ritenute", "Liste der Einbehalte",
     "Stampa dell'elenco dei contributi e ritenute", "Druck der Liste der Beiträge und Einbehalte", 3},
    {266, 200, "GEST770", "Modello 770", "Vordruck 770",
     "Gestione del modello 770", "Verwaltung des Vordrucks 770", 2},
    {267, 200, "GEST770RECH", "Record H 770", "Datensatz H 770",
     "Record H del modello 770", "Datensatz H des Vordrucks 770", 2},
    {268, 210, "IMPORTMUTUI", "Importazione Mutui", "Import Darlehen",
     "Importazione dei mutui", "Import der Darlehen", 2},
    {269, 210, "ANGRMUTUO", "Mutui", "Darlehen",
     "Anagrafe dei mutui", "Stammdaten der Darlehen", 2},
    {270, 210, "GENMANDRATSCAD", "Mandati Rate in Scadenza", "Auszahlungsanordnungen fälliger Raten",
     "Generazione dei mandati delle rate in scadenza", "Generierung Auszahlungsanordnungen fälliger Raten", 2},
    {271, 211, "STPMUTUI", "Stampa Mutui", "Druck Darlehen",
     "Stampa dei mutui", "Druck der Darlehen", 3},
    {272, 210, "ANENTEMUT", "Enti Mutuanti", "Darlehensgeber",
     "Anagrafe degli enti mutuanti", "Stammdaten der Darlehensgeber", 2},
    {273, 211, "STPMUTUICODMEC", "Mutui per UEB", "Darlehen nach UEB",
     "Stampa dei mutui per unità elementare", "Darlehen nach elementarer Haushaltseinheit", 3},
    {274, 211, "STPMUTUICAP", "Mutui per Capitolo", "Darlehen nach Kapitel",
     "Stampa dei mutui per capitolo", "Druck der Darlehen nach Kapitel", 3},
};

// Hands the module the function that fills in the demo data. It captures nothing and takes the
// menu from the two arrays above and the groups from the database, so it does not depend on when
// it is called, except that the groups' profiles cover only the groups present at that moment.
void DeclareDemo(Module& m)
{
    // Three steps: the nodes, the leaves, then a profile for each group over both. Nothing is
    // written to the users' own rights tables, so demo users get their menu entirely through their
    // group.
    m.demo([](DemoContext& d) {
        // The ids are written as given and not drawn from a counter, because the leaves and the
        // profiles refer to these very numbers.
        for (const DemoNode& n : DemoNodes)
            d.insert(QStringLiteral("CFMENUNODI"),
                     {{QStringLiteral("IDMENU"), n.id},
                      {QStringLiteral("IDMENUPADRE"), n.parent},
                      {QStringLiteral("DESMENU"), ItalianGerman(n.italian, n.german)},
                      {QStringLiteral("NUMICONA"), n.icon}});
        // MSKSPECIALE is not set and stays empty, which the table allows since that column is not
        // declared as required. All columns that are required are given here.
        for (const DemoLeaf& l : DemoLeaves)
            d.insert(QStringLiteral("CFMENUFOGLIE"),
                     {{QStringLiteral("IDMENUFOGLIA"), l.id},
                      {QStringLiteral("IDTRANSAZ"), l.id},
                      {QStringLiteral("IDMENUPADRE"), l.parent},
                      {QStringLiteral("CAPTION"), ItalianGerman(l.italianCaption, l.germanCaption)},
                      {QStringLiteral("NUMICONA"), l.icon},
                      {QStringLiteral("DESMENUFOGLIA"), ItalianGerman(l.italianDescription, l.germanDescription)},
                      {QStringLiteral("FILEESEGUIBILE"), QString::fromLatin1(l.code)}});

        // The administrators see everything; every other group (but the users of no group) reads and
        // prints, without the administration node.
        QList<qint64> groups{AdministratorsGroup};
        // Without this test the query would fail where the groups' table is absent. The list
        // already holds the administrators before it is read, so they get their profile in either
        // case.
        if (d.sql().tableExists(QStringLiteral("CFGRUTENTI"))) {
            // The groups are collected completely before any profile is written, and the query
            // object ends with this block, so no read is still open on the database while the
            // inserts run. The ORDER BY makes the order of the inserted profiles the same from run
            // to run.
            QSqlQuery q = d.sql().query(QStringLiteral("SELECT IDRGRUTENTI FROM CFGRUTENTI ORDER BY IDRGRUTENTI"));
            while (q.next()) {
                const qint64 g = q.value(0).toLongLong();
                // Group 0 gets no profile, so its users see nothing until they receive rights of
                // their own. The second test keeps out the administrators' group, which is in the
                // list from the start: a second pass over it would insert the same keys again and
                // break the primary key of CFPROFILINODI. If A is the administrators' group and
                // the table holds 0, A and 5, the list ends as A and 5.
                if (g != 0 && !groups.contains(g))
                    groups << g;
            }
        }
        // Each group receives 306 rows: one for each of the 32 nodes and one for each of the 274
        // leaves. Items added to the arrays are covered without a change here.
        for (qint64 g : groups) {
            const bool admin = g == AdministratorsGroup;
            for (const DemoNode& n : DemoNodes) {
                // Covers the administration node and the nodes directly under it. Deeper ones
                // would not be caught by this test, but VWCFMENUNODI would still hide them,
                // because their parents are not visible.
                const bool refused = !admin && (n.id == AdministrationNode || n.parent == AdministrationNode);
                // The administrators are tested first, so the refusal can never touch them. A
                // refused node gets a row of zeros and not simply no row; for the views both come
                // to the same, a hidden node that the rights dialogs show with twenty zeros.
                d.insert(QStringLiteral("CFPROFILINODI"),
                         {{QStringLiteral("IDRGRUTENTI"), g},
                          {QStringLiteral("IDMENU"), n.id},
                          {QStringLiteral("PERMESSI"), admin ? FullMenuRights : refused ? Zeros : ReadPrintMenuRights}});
            }
            // No exception is made here for the leaves of the administration node: other groups
            // hold read and print rights on them too. They stay out of sight only because
            // VWCFMENUFOGLIE asks for a visible parent. If a user is given that node by a row of
            // his own, its leaves appear at once with the group's rights.
            for (const DemoLeaf& l : DemoLeaves)
                d.insert(QStringLiteral("CFPROFILIFOGLIE"),
                         {{QStringLiteral("IDRGRUTENTI"), g},
                          {QStringLiteral("IDMENUFOGLIA"), l.id},
                          {QStringLiteral("PERMESSI"), admin ? FullMenuRights : ReadPrintMenuRights}});
        }
    });
}

} // namespace

// The entry point of the module, to be called before a database with the menu is set up. It
// registers what it depends on itself, so callers need not know the order, and calling it again
// has no effect.
void RegisterMenuDatabase()
{
    // Static, so that all calls share one flag; its constructor is constexpr, which makes it ready
    // before the first call on any thread.
    static std::once_flag once;
    // Calls arriving at the same time on other threads wait until the declarations are finished
    // and do not see half a module. If one of the steps throws, the flag stays unset and the next
    // call runs the whole sequence from the start.
    std::call_once(once, [] {
        RegisterEngineDatabase();
        RegisterCoreDatabase(); // the views read its users and groups
        // The reference is passed on to the three steps below, which add to this one module object
        // and do not create others.
        Module& m = DeclareModule(QStringLiteral("menu"), 1);
        DeclareTables(m);
        // Follows the tables because each view reads them. Within the step, too, the order counts,
        // as the leaf view selects from the node view.
        DeclareViews(m);
        // Last, because the rows it describes go into the tables declared above.
        DeclareDemo(m);
    });
}

} // namespace corvan::db
