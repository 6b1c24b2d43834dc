// What the management plan of a year hangs on besides its chapters: programmes and their projects,
// the integrated financial plan and the items a harmonised unit admits, the plan's codes as the
// movements' dialogs choose from them, the classifications linked to a chapter, the years that have a
// plan, and the register and unit views the chapters form reads.

#include "database/budget/structure/StructureInternal.h"

#include <QDate>

namespace corvan::db::budget {

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

} // namespace

void DeclarePlan(Module& m)
{
    Columns(m.table(S("CFPROGRAMMI")), S("*IDPROGRAMMA:i ESER:i NUMPGM:i NOMPGM:m1023 DESCRI:m4000"))
        .lockStamp(S("CODSES"))
        .index({S("ESER"), S("NUMPGM")});
    // Project 0 of a programme stands for the programme as a whole and is never shown.
    Columns(m.table(S("CFPROGETTI")), S("*IDPROGETTO:i IDPROGRAMMA:i NUMPGT:i NOMPGT:m1023 DESCRI:m4000"))
        .references(S("IDPROGRAMMA"), S("CFPROGRAMMI"))
        .lockStamp(S("CODSES"))
        .index({S("IDPROGRAMMA")});
    m.view(S("VWFRMCFPROGRAMMI"), S("SELECT p.IDPROGRAMMA AS ID, p.IDPROGRAMMA, p.ESER, p.NUMPGM, ") + MlAs(S("NOMPGM"), S("p")) +
                                      S(", ") + MlAs(S("DESCRI"), S("p")) + S(", p.CODSES, p.TMSLOCK FROM CFPROGRAMMI p"));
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
    Columns(m.table(S("CFUEB118PIANOFIN")), S("*UEB118:t15 *IDDESPFIN:t20"))
        .references(S("UEB118"), S("CFANAGRAFICAUEB118"))
        .references(S("IDDESPFIN"), S("CFPIANOFIN118"));
    for (const char* side : {"S", "E"}) {
        // level 5 itself, its parent (4) and grandparent (3), once per unit
        QStringList parts;
        const char* chains[] = {"p5", "p4", "p3"};
        for (int up = 0; up < 3; ++up) {
            const QString p = S(chains[up]);
            QString part = S("SELECT CAST(l.UEB118 AS VARCHAR(15)) || '§' || %1.IDDESPFIN AS ID, %1.APP, l.UEB118, %1.NUMLIVELLO, "
                             "%1.CODLIVELLO, %1.CODESTESO, ").arg(p) +
                MlAs(S("DES"), p) + S(", %1.IDDESPFIN, %1.IDPADRE FROM CFUEB118PIANOFIN l JOIN CFPIANOFIN118 p5 ON p5.IDDESPFIN = l.IDDESPFIN").arg(p);
            if (up >= 1)
                part += S(" JOIN CFPIANOFIN118 p4 ON p4.IDDESPFIN = p5.IDPADRE");
            if (up >= 2)
                part += S(" JOIN CFPIANOFIN118 p3 ON p3.IDDESPFIN = p4.IDPADRE");
            part += S(" WHERE p5.NUMLIVELLO = 5 AND p5.APP = '%1'").arg(S(side));
            parts << part;
        }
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
    m.view(S("VWFRMFUNSPESE"), S("SELECT c.ID, c.APP, c.CODTIT, c.CODCAT, c.DESCAT, c.CODTIT || '.' || c.CODCAT AS CODDES "
                                 "FROM VWFRMCFCATEGORIEFUNZIONI c WHERE c.APP = 'S'"));
    m.view(S("VWFRMSERSPESE"), S("SELECT s.ID, s.APP, s.CODTIT, s.CODCAT, s.CODSER, s.DESSER, "
                                 "s.CODTIT || '.' || s.CODCAT || '.' || s.CODSER AS CODDES FROM VWFRMCFSERVIZI s WHERE s.APP = 'S'"));

    // The chapter register as the chapters form validates chapter and article against it.
    // IDDARE and IDAVERE: the side, the ledger padded to four characters and the account to four digits,
    // as the register print ranges them.
    auto pad = [](const QString& text, int width) {
        return S("SUBSTR('%1' || %2, LENGTH(%2) + 1, %3)").arg(QString(width, QLatin1Char('0')), text).arg(width);
    };
    auto pair = [&](const char* ledger, const char* account) {
        return S("g.APP || ") + pad(S("CAST(g.%1 AS VARCHAR(4))").arg(S(ledger)), 4) + S(" || ") +
            pad(S("COALESCE(CAST(g.%1 AS VARCHAR(10)), '0')").arg(S(account)), 4);
    };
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
// the demo's harmonised units, each chapter classified on one of them.
void PlanDemo(DemoContext& d)
{
    const int year = QDate::currentDate().year();
    if (d.sql().tableExists(QStringLiteral("CFOPZIONI"))
        && !d.sql().exists(QStringLiteral("SELECT 1 FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'")))
        d.insert(QStringLiteral("CFOPZIONI"), {{QStringLiteral("DESOPZIONE"), QStringLiteral("ANNOAPPBIL")},
                                               {QStringLiteral("OPZIONE"), QString::number(year)},
                                               {QStringLiteral("DESESTESA"), QStringLiteral("Anno dell'ultimo bilancio approvato")},
                                               {QStringLiteral("FLOMOGEN"), 0}, {QStringLiteral("FLVISIBIL"), 1}});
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
        const qint64 id = d.nextId(QStringLiteral("CFPROGRAMMI"));
        d.insert(QStringLiteral("CFPROGRAMMI"), {{QStringLiteral("IDPROGRAMMA"), id}, {QStringLiteral("ESER"), year},
                                                 {QStringLiteral("NUMPGM"), p.num}, {QStringLiteral("NOMPGM"), QString::fromUtf8(p.name)},
                                                 {QStringLiteral("DESCRI"), QString::fromUtf8(p.des)}});
        d.insert(QStringLiteral("CFPROGETTI"), {{QStringLiteral("IDPROGETTO"), d.nextId(QStringLiteral("CFPROGETTI"))},
                                                {QStringLiteral("IDPROGRAMMA"), id}, {QStringLiteral("NUMPGT"), 0},
                                                {QStringLiteral("NOMPGT"), QString::fromUtf8(p.name)}});
        for (const auto& [num, name] : p.projects)
            d.insert(QStringLiteral("CFPROGETTI"), {{QStringLiteral("IDPROGETTO"), d.nextId(QStringLiteral("CFPROGETTI"))},
                                                    {QStringLiteral("IDPROGRAMMA"), id}, {QStringLiteral("NUMPGT"), num},
                                                    {QStringLiteral("NOMPGT"), QString::fromUtf8(name)}});
    }

    // id, side, level, code of the level, full code, description, parent
    const struct {
        const char* id;
        const char* app;
        int level;
        int code;
        const char* full;
        const char* des;
        const char* parent;
    } items[] = {
        {"U1", "S", 1, 1, "U.1.00.00.00.000", "Spese correnti", nullptr},
        {"U101", "S", 2, 1, "U.1.01.00.00.000", "Redditi da lavoro dipendente", "U1"},
        {"U10101", "S", 3, 1, "U.1.01.01.00.000", "Retribuzioni lorde", "U101"},
        {"U1010101", "S", 4, 1, "U.1.01.01.01.000", "Retribuzioni in denaro", "U10101"},
        {"U1010101002", "S", 5, 2, "U.1.01.01.01.002", "Voci stipendiali corrisposte al personale a tempo indeterminato", "U1010101"},
        {"U103", "S", 2, 3, "U.1.03.00.00.000", "Acquisto di beni e servizi", "U1"},
        {"U10301", "S", 3, 1, "U.1.03.01.00.000", "Acquisto di beni", "U103"},
        {"U1030102", "S", 4, 2, "U.1.03.01.02.000", "Altri beni di consumo", "U10301"},
        {"U1030102001", "S", 5, 1, "U.1.03.01.02.001", "Carta, cancelleria e stampati", "U1030102"},
        {"U10302", "S", 3, 2, "U.1.03.02.00.000", "Acquisto di servizi", "U103"},
        {"U1030216", "S", 4, 16, "U.1.03.02.16.000", "Servizi amministrativi", "U10302"},
        {"U1030216002", "S", 5, 2, "U.1.03.02.16.002", "Spese postali", "U1030216"},
        {"E1", "E", 1, 1, "E.1.00.00.00.000", "Entrate correnti di natura tributaria, contributiva e perequativa", nullptr},
        {"E101", "E", 2, 1, "E.1.01.00.00.000", "Tributi", "E1"},
        {"E10101", "E", 3, 1, "E.1.01.01.00.000", "Imposte, tasse e proventi assimilati", "E101"},
        {"E1010106", "E", 4, 6, "E.1.01.01.06.000", "Imposta municipale propria", "E10101"},
        {"E1010106001", "E", 5, 1, "E.1.01.01.06.001", "Imposta municipale propria riscossa a seguito dell'attività ordinaria", "E1010106"},
        {"E1010106002", "E", 5, 2, "E.1.01.01.06.002", "Imposta municipale propria riscossa a seguito dell'attività di verifica", "E1010106"},
    };
    for (const auto& i : items)
        d.insert(QStringLiteral("CFPIANOFIN118"),
                 {{QStringLiteral("IDDESPFIN"), QString::fromLatin1(i.id)}, {QStringLiteral("APP"), QString::fromLatin1(i.app)},
                  {QStringLiteral("NUMLIVELLO"), i.level}, {QStringLiteral("CODLIVELLO"), i.code},
                  {QStringLiteral("CODESTESO"), QString::fromLatin1(i.full)}, {QStringLiteral("DES"), QString::fromUtf8(i.des)},
                  {QStringLiteral("IDPADRE"), i.parent ? QVariant(QString::fromLatin1(i.parent)) : QVariant()}});
    const struct {
        const char* unit;
        const char* item;
    } admitted[] = {{"0101.1.101", "U1010101002"}, {"0103.1.103", "U1030102001"}, {"0103.1.103", "U1030216002"},
                    {"1.101.06", "E1010106001"}, {"1.101.06", "E1010106002"}};
    for (const auto& a : admitted)
        d.insert(QStringLiteral("CFUEB118PIANOFIN"), {{QStringLiteral("UEB118"), QString::fromLatin1(a.unit)},
                                                      {QStringLiteral("IDDESPFIN"), QString::fromLatin1(a.item)}});
    if (!d.sql().exists(QStringLiteral("SELECT 1 FROM CFDESPIANOFIN"))) {
        const struct { const char* code; int level; const char* des; } plan[] = {
            {"U.1.03.01.02.000", 4, "Altri beni di consumo"},
            {"U.1.03.01.02.001", 5, "Carta, cancelleria e stampati"},
            {"U.1.03.01.02.999", 5, "Altri beni e materiali di consumo n.a.c."},
            {"E.1.01.01.06.000", 4, "Imposta municipale propria"},
            {"E.1.01.01.06.001", 5, "Imposta municipale propria riscossa a seguito dell'attività ordinaria"},
        };
        for (const auto& p : plan)
            d.insert(QStringLiteral("CFDESPIANOFIN"),
                     {{QStringLiteral("IDDESPFIN"), QString::fromLatin1(p.code)}, {QStringLiteral("APP"), QString::fromLatin1(p.code).left(1)},
                      {QStringLiteral("CODICE"), QString::fromLatin1(p.code)}, {QStringLiteral("CODESTESO"), QString::fromLatin1(p.code)},
                      {QStringLiteral("NUMLIVELLO"), p.level}, {QStringLiteral("DES"), QString::fromUtf8(p.des)}});
    }
    // the chapters of two units on the first item the unit admits; those of the third still wait
    // for their plan item
    const struct {
        const char* unit;
        const char* item;
        const char* full;
        int l3, l4, l5;
    } classified[] = {{"0101.1.101", "U1010101002", "U.1.01.01.01.002", 1, 1, 2},
                      {"1.101.06", "E1010106001", "E.1.01.01.06.001", 1, 6, 1}};
    for (const auto& k : classified)
        d.sql().exec(QStringLiteral("UPDATE CFCAPITOLIPEG SET IDDESPFIN = ?, CODESTESO = ?, CODPFLIV3 = ?, CODPFLIV4 = ?, CODPFLIV5 = ? "
                                    "WHERE UEB118 = ? AND ESER IN (?, ?)"),
                     {QString::fromLatin1(k.item), QString::fromLatin1(k.full), k.l3, k.l4, k.l5, QString::fromLatin1(k.unit), year, year + 1});
}

} // namespace corvan::db::budget
