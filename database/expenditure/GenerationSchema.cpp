// The staging rows of the generation of liquidations and payment orders (Generation.h): the rows of
// a commitment's details (CFGENERALIQMAND), of a liquidation's details (CFGENERAMAND) and of their
// invoices (CFGENFATFIN), each keyed by the session that made it, and the views over the invoices.
// The session's own views of the two staging tables are made by pkViewForm (GenerationStaging.cpp).

#include "database/budget/structure/ActTables.h"
#include "database/engine/ColumnList.h"
#include "database/expenditure/Generation.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

} // namespace

QString generation::InvoiceColumns()
{
    return S("g.IDGENFATFIN, g.IDFATT, f.NUMPROT, f.DTAREG, f.NUMFAT, f.DTAFAT, f.DTASCAD, f.IMPFATT, d.DTAMOV, ") +
        MlAs(S("OGGETTO"), S("d")) + S(", g.IMPGEST, g.IMPFIN, g.CODSES, f.IDCREDDEB, f.TMSLOCK, ") + MlAs(S("NOTE"), S("f"));
}

void DeclareGenerationSchema(Module& m)
{
    // The centre columns and the creditor of a row; what was available when the rows were made
    // (the generation reads it again); the movements made by the generation (…GEN) and their numbers.
    const QString row = S(" IDCREDDEB:i CODCDC:t4 CODCDR:i NUMCDR:i CODRESP:t4 FLSELEZIONE:f ");
    Columns(m.table(S("CFGENERALIQMAND")),
            S("*ID:i CODSES:i IDIMP:i NUMDETTIMP:i") + row +
                S("IDATTODETTLIQMAND:i OGGDETTLIQMAND:m1000 IMPLIQMAND:a DISPLIQMAND:a DISPLIQMANDNOFAT:a "
                  "IDLIQGEN:i NUMDETTLIQGEN:i NUMLIQ:i IDMANDGEN:i NUMDETTMANDGEN:i NUMMAND:i DTALIQMAND:d"))
        .index({S("CODSES"), S("IDIMP"), S("NUMDETTIMP")});
    Columns(m.table(S("CFGENERAMAND")),
            S("*ID:i CODSES:i IDLIQ:i NUMDETTLIQ:i IDIMP:i NUMDETTIMP:i") + row +
                S("IDATTODETTMAND:i OGGDETTMAND:m1000 IMPMAND:a DISPMAND:a DISPMANDNOFAT:a "
                  "IDMANDGEN:i NUMDETTMANDGEN:i NUMMAND:i DTAMAND:d"))
        .index({S("CODSES"), S("IDLIQ"), S("NUMDETTLIQ")});
    // One row per invoice link of a source detail that has an open amount: FLDALIQ "S" for a
    // liquidation detail, "N" for a commitment detail, "A" for an assessment detail; IMPGEST what the link had open, IMPFIN what
    // this generation takes of it; IDFATFINGEN the link that carries it to the generated movement
    // (the link itself when it went whole, else the part split off it).
    Columns(m.table(generation::kInvoiceStaging),
            S("*IDGENFATFIN:i CODSES:i FLDALIQ:f IDFATT:i IDFATFIN:i IDIMP:i NUMDETTIMP:i IDLIQ:i NUMDETTLIQ:i "
              "IDACC:i NUMDETTACC:i IMPGEST:a IMPFIN:a IDFATFINGEN:i"))
        .index({S("CODSES"), S("IDIMP"), S("NUMDETTIMP")})
        .index({S("CODSES"), S("IDACC"), S("NUMDETTACC")})
        .index({S("CODSES"), S("IDLIQ"), S("NUMDETTLIQ")});

    // DISPLIQ and DISPMAND: what is still to be liquidated (ordered) of the invoice on the detail.
    m.view(S("VWFRMCFGENFATFINIMP"),
           S("SELECT ") + generation::InvoiceColumns() +
               S(", g.IDIMP, g.NUMDETTIMP, i.ESER, i.NUMIMP, i.DTAIMP, g.IMPGEST AS DISPLIQ FROM CFGENFATFIN g "
                 "JOIN CIFATTURE f ON f.IDFATT = g.IDFATT "
                 "LEFT JOIN CFDETTIMPEGNI d ON d.IDIMP = g.IDIMP AND d.NUMDETTIMP = g.NUMDETTIMP "
                 "LEFT JOIN CFIMPEGNI i ON i.IDIMP = g.IDIMP WHERE g.FLDALIQ = 'N'"));
    m.view(S("VWFRMCFGENFATFINLIQ"),
           S("SELECT ") + generation::InvoiceColumns() +
               S(", g.IDLIQ, g.NUMDETTLIQ, g.IDIMP, g.NUMDETTIMP, i.ESER, i.NUMIMP, i.DTAIMP, l.NUMLIQ, l.DTALIQ, "
                 "g.IMPGEST AS DISPMAND FROM CFGENFATFIN g JOIN CIFATTURE f ON f.IDFATT = g.IDFATT "
                 "LEFT JOIN CFDETTLIQUIDAZIONI d ON d.IDLIQ = g.IDLIQ AND d.NUMDETTLIQ = g.NUMDETTLIQ "
                 "LEFT JOIN CFLIQUIDAZIONI l ON l.IDLIQ = g.IDLIQ "
                 "LEFT JOIN CFIMPEGNI i ON i.IDIMP = g.IDIMP WHERE g.FLDALIQ = 'S'"));
}

// The session's view of a staging table: every column the wizard's lists read, with the creditor's
// name and the act's text.
QString GenerationSessionViewSql(const generation::Source& s)
{
    QString keys, numbers;
    if (s.fromLiquidation()) {
        keys = S("g.IDLIQ, g.NUMDETTLIQ, g.IDIMP, g.NUMDETTIMP");
        numbers = S("l.NUMLIQ, g.NUMMAND, g.DTAMAND, g.DTAMAND AS DTALIQMAND, g.IDMANDGEN AS IDMAND");
    } else {
        keys = S("g.IDIMP, g.NUMDETTIMP");
        numbers = S("g.NUMLIQ, g.NUMMAND, g.DTALIQMAND, g.DTALIQMAND AS DTAMAND, g.IDLIQGEN AS IDLIQ, g.IDMANDGEN AS IDMAND");
    }
    return S("SELECT g.ID, %1, cr.DENOMINAZIONE AS NOMINATIVO, g.IDCREDDEB, g.CODCDC, g.NUMCDR, g.CODCDR, g.CODRESP, %2 AS DESESTESA, "
             "g.FLSELEZIONE, g.%3, %4, g.%5, g.%6, g.%7, %8, g.CODSES FROM %9 g "
             "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = g.IDCREDDEB "
             "LEFT JOIN CFATTI a ON a.IDATTO = g.%3 LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO")
               .arg(keys, DesEstesaSql(), s.act, MlAs(s.subject, S("g")), s.amount, s.available, s.noInvoices, numbers, s.staging) +
        (s.fromLiquidation() ? S(" LEFT JOIN CFLIQUIDAZIONI l ON l.IDLIQ = g.IDLIQ") : QString()) + S(" WHERE g.CODSES = :CODSESSIONE");
}

} // namespace corvan::db
