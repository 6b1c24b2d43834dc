// What the attribute dialogs of a movement offer: the charge codes and imputation types of payment and
// collection orders, the treasury accounts, and the financial plan of accounts by level. The treasury
// and the plan have no database folders of their own yet; their tables are declared here with the
// columns the dialogs read, for those folders to take over and widen.

#include "database/movements/MovementsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Sql.h"

namespace corvan::db::movements {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void Demo(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    if (!sql.exists(S("SELECT 1 FROM CFCODSPESE"))) {
        const struct { const char* code; const char* des; } charges[] = {
            {"ESENTE", "Esente spese"}, {"BENEF", "Spese a carico del beneficiario"}, {"ENTE", "Spese a carico dell'ente"}};
        for (const auto& c : charges)
            d.insert(S("CFCODSPESE"), {{S("CODSPESE"), S(c.code)}, {S("DESSPESE"), S(c.des)}});
    }
    if (!sql.exists(S("SELECT 1 FROM CFTIPIIMPUTAZ"))) {
        const struct { const char* app; const char* code; const char* des; } types[] = {
            {"S", "COMP", "Competenza‡Kompetenz"}, {"S", "RES", "Residui‡Rückstände"}, {"E", "COMP", "Competenza‡Kompetenz"}};
        for (const auto& t : types)
            d.insert(S("CFTIPIIMPUTAZ"), {{S("IDTIPOIMP"), d.nextId(S("CFTIPIIMPUTAZ"))}, {S("APP"), S(t.app)},
                                          {S("CODTIPOIMP"), S(t.code)}, {S("DESTIPOIMP"), S(t.des)}});
    }
    if (!sql.exists(S("SELECT 1 FROM CFCONTITESORERIA"))) {
        const struct { const char* code; const char* des; const char* s; const char* e; } accounts[] = {
            {"0001", "Conto ordinario di tesoreria‡Ordentliches Schatzamtskonto", "S", "N"},
            {"0002", "Conto vincolato entrate‡Zweckgebundenes Einnahmenkonto", "N", "S"}};
        for (const auto& a : accounts)
            d.insert(S("CFCONTITESORERIA"), {{S("CODCONTO"), S(a.code)}, {S("DESCONTO"), S(a.des)},
                                             {S("FLDEFAULTS"), S(a.s)}, {S("FLDEFAULTE"), S(a.e)}});
    }
    if (!sql.exists(S("SELECT 1 FROM CFDESPIANOFIN"))) {
        const struct { const char* code; int level; const char* des; } plan[] = {
            {"U.1.03.01.02.000", 4, "Altri beni di consumo"},
            {"U.1.03.01.02.001", 5, "Carta, cancelleria e stampati"},
            {"U.1.03.01.02.999", 5, "Altri beni e materiali di consumo n.a.c."},
            {"E.1.01.01.06.000", 4, "Imposta municipale propria"},
            {"E.1.01.01.06.001", 5, "Imposta municipale propria riscossa a seguito dell'attività ordinaria"},
        };
        for (const auto& p : plan)
            d.insert(S("CFDESPIANOFIN"), {{S("IDDESPFIN"), S(p.code)}, {S("APP"), S(p.code).left(1)}, {S("CODICE"), S(p.code)},
                                          {S("CODESTESO"), S(p.code)}, {S("NUMLIVELLO"), p.level}, {S("DES"), S(p.des)}});
    }
}

} // namespace

void DeclareAttributeLookups(Module& m)
{
    Columns(m.table(S("CFCODSPESE")), S("*CODSPESE:t10 DESSPESE:t255")).lockStamp(S("CODSES"));
    Columns(m.table(S("CFTIPIIMPUTAZ")), S("*IDTIPOIMP:i APP:t1 CODTIPOIMP:t6 DESTIPOIMP:m255"))
        .values(S("APP"), {S("E"), S("S")})
        .lockStamp(S("CODSES"));
    for (const char* side : {"S", "E"})
        m.view(S("VWFRMCFTIPIIMPUTAZ") + S(side),
               S("SELECT t.IDTIPOIMP AS ID, t.IDTIPOIMP, t.CODTIPOIMP, ") + MlAs(S("DESTIPOIMP"), S("t")) +
                   S(", t.CODSES, t.TMSLOCK FROM CFTIPIIMPUTAZ t WHERE t.APP = '") + S(side) + S("'"));

    Columns(m.table(S("CFCONTITESORERIA")), S("*CODCONTO:t10 DESCONTO:m1023 FLDEFAULTS:f FLDEFAULTE:f")).lockStamp(S("CODSES"));
    // FLDEFAULT: 1 on an account that is the default of either side
    m.view(S("VWFRMCFCONTITESORERIA"),
           S("SELECT c.CODCONTO AS ID, c.CODCONTO, ") + MlAs(S("DESCONTO"), S("c")) +
               S(", COALESCE(c.FLDEFAULTE, 'N') AS FLDEFAULTE, COALESCE(c.FLDEFAULTS, 'N') AS FLDEFAULTS, "
                 "CASE WHEN c.FLDEFAULTE = 'S' OR c.FLDEFAULTS = 'S' THEN 1 ELSE 0 END AS FLDEFAULT, c.CODSES, c.TMSLOCK "
                 "FROM CFCONTITESORERIA c"));

    // One row per code of the plan at any of its five levels; CODESTESO is the code in full.
    Columns(m.table(S("CFDESPIANOFIN")), S("*IDDESPFIN:t20 APP:t1 CODICE:t30 CODESTESO:t30 NUMLIVELLO:i DES:m1023"))
        .index({S("NUMLIVELLO"), S("CODESTESO")});
    m.view(S("VWFRMCFDESPIANOFIN"),
           S("SELECT p.IDDESPFIN AS ID, p.IDDESPFIN, p.APP, p.CODICE, p.CODESTESO, p.NUMLIVELLO, ") + MlAs(S("DES"), S("p")) +
               S(" FROM CFDESPIANOFIN p"));
    m.demo(Demo);
}

} // namespace corvan::db::movements
