// The tables and views of the economic statements and the demo body's link of its ledgers to the
// statements' lines.

#include "database/economic/statements/StatementsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Session.h"

namespace corvan::db::statements {

namespace {

void DemoRows(DemoContext& d)
{
    // the demo chart's ledgers and those the journal adds (net equity's, for the year's result); a
    // ledger of another body is linked by its administrator
    const struct { const char* ledger; int income; int balance;
    } links[] = { { "A1", 2, 0 }, { "B1", 13, 0 }, { "E1", 16, 0 }, { "A2", 0, 40 }, { "RATA", 0, 650 },
        { "RISA", 0, 660 }, { "RATP", 0, 1130 }, { "RISP", 0, 1140 }, { "PPA1", 0, 810 } };
    for (const auto& l : links) {
        if (!d.sql().exists(S("SELECT 1 FROM CFMASTRICONTABECONOMICA WHERE MASTRO = ?"), { S(l.ledger) })
            || d.sql().exists(S("SELECT 1 FROM CERIGHEMASTRI WHERE MASTRO = ?"), { S(l.ledger) }))
            continue;
        d.insert(S("CERIGHEMASTRI"), {{S("MASTRO"), S(l.ledger)},
                                      {S("IDCESTCONTOEC"), l.income ? QVariant(l.income) : QVariant()},
                                      {S("IDCESTCONTPATR"), l.balance ? QVariant(l.balance) : QVariant()}});
    }
}

} // namespace

void DeclareStatementsSchema(Module& m)
{
    // which line of each statement a ledger's accounts are carried to
    Columns(m.table(S("CERIGHEMASTRI")), S("*MASTRO:t4 IDCESTCONTOEC:i IDCESTCONTPATR:i")).references(S("MASTRO"), S("CFMASTRICONTABECONOMICA"));
    // the conto economico's accounts, of the whole body (no centre) or of one centre
    Columns(m.table(S("CECEC")), S("*IDCECEC:i ESER:i MASTRO:t4 CONTO:t40 CODCDC:t4 IMPORTO:a"))
        .lockStamp(S("CODSES"))
        .index({S("ESER"), S("CODCDC"), S("MASTRO"), S("CONTO")});
    Columns(m.table(S("CESTAMPACONTOEC")), S("ESER:i IDCESTCONTOEC:i CODCDC:t4 DESCR:m1023 PARZIALE:a TOTALE:a COMPLESSIVO:a"))
        .index({S("ESER"), S("CODCDC"), S("IDCESTCONTOEC")});
    // the conto del patrimonio's accounts (its print rows are CESTAMPACONTPATR)
    Columns(m.table(S("CECONTPATR")), S("*ESER:i *MASTRO:t4 *CONTO:t40 IMPPAR:a IMPCONSINI:a IMPVARFINAUM:a IMPVARFINDIM:a "
                                        "IMPALTRVARAUM:a IMPALTRVARDIM:a"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFSTAMPAPROSPCONCIL")),
            S("*ESER:i *APP:t1 *NUMRIGA:i DES:m1023 IMPACCIMP:a IMPRISCONTIINI:a IMPRISCONTIFIN:a IMPRATEIINI:a IMPRATEIFIN:a "
              "IMPRETTIFICHE:a RIFCE:m50 IMPCESOMMA:a NOTE:m2000 RIFCPATTIVO:m50 IMPCPATTIVO:a RIFCPPASSIVO:m50 IMPCPPASSIVO:a FLMODIFICA:t1"))
        .lockStamp(S("CODSES"));
    // the body lines of the session's certificates, read through the views of pkStampeXML
    Columns(m.table(S("CEXMLRIGHE")), S("TIPO:t2 NUMRIGA:i RIGAXML:t4000")).lockStamp(S("CODSES")).index({S("CODSES"), S("TIPO"), S("NUMRIGA")});

    m.view(S("VWFRMCECECDESCONTO"), S("SELECT c.IDCECEC, c.ESER, c.MASTRO, c.CONTO, c.CODCDC, ") + MlAs(S("DESCONTO"), S("a")) +
                                        S(", c.IMPORTO, c.CODSES, c.TMSLOCK FROM CECEC c "
                                          "LEFT JOIN CFCONTICONTABECONOMICA a ON a.MASTRO = c.MASTRO AND a.CONTO = c.CONTO"));
    // a centre gone from the register keeps its rows, without a name
    m.view(S("VWPRNCESTAMPACONTOEC"), S("SELECT s.ESER, s.IDCESTCONTOEC, ") + MlAs(S("DESCR"), S("s")) +
                                          S(", s.PARZIALE, s.TOTALE, s.COMPLESSIVO, s.CODCDC, ") +
                                          MlAs(S("DESCDC"), S("d")) +
                                          S(" FROM CESTAMPACONTOEC s LEFT JOIN CFCENTRIDICOSTORICAVO d ON d.CODCDC = s.CODCDC"));
    m.view(S("VWFRMCECONTPATRDESCONTO"), S("SELECT c.ESER, c.MASTRO, c.CONTO, ") + MlAs(S("DESCONTO"), S("a")) +
                                             S(", c.IMPPAR, c.IMPCONSINI, c.IMPVARFINAUM, c.IMPVARFINDIM, c.IMPALTRVARAUM, c.IMPALTRVARDIM, "
                                               "c.CODSES, c.TMSLOCK FROM CECONTPATR c "
                                               "LEFT JOIN CFCONTICONTABECONOMICA a ON a.MASTRO = c.MASTRO AND a.CONTO = c.CONTO"));
    m.view(S("VWPRNCFSTAMPAPROSPCONCIL"), S("SELECT p.ESER, p.APP, p.NUMRIGA, ") + MlAs(S("DES"), S("p")) +
                                              S(", p.IMPACCIMP, p.IMPRISCONTIINI, p.IMPRISCONTIFIN, p.IMPRATEIINI, p.IMPRATEIFIN, p.IMPRETTIFICHE, ") +
                                              MlAs(S("RIFCE"), S("p")) + S(", p.IMPCESOMMA, ") + MlAs(S("NOTE"), S("p")) + S(", ") +
                                              MlAs(S("RIFCPATTIVO"), S("p")) + S(", p.IMPCPATTIVO, ") + MlAs(S("RIFCPPASSIVO"), S("p")) +
                                              S(", p.IMPCPPASSIVO, p.FLMODIFICA, p.CODSES, p.TMSLOCK FROM CFSTAMPAPROSPCONCIL p"));
    m.demo(DemoRows);
}

} // namespace corvan::db::statements
