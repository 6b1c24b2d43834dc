// The views of the register's history page over the movements of a subject: commitments,
// liquidations and payment orders, assessments and collection orders (the movement lists themselves
// are declared by the expenditure and revenue modules, the invoices and their links by the invoices
// module), their acts, and the invoices linked to them.

#include "database/budget/structure/ActTables.h"
#include "database/creditors/CreditorsInternal.h"
#include "database/engine/ColumnList.h"

namespace corvan::db::creditors {

namespace {

// The act as one line: "DETERMINA n. 12 del 2024-03-01".
QString ActText(const QString& alias) {
    return QStringLiteral("CASE WHEN %1.IDATTO IS NULL THEN NULL ELSE COALESCE(ta.DESTIPOATTO, '') || ' n. ' || "
                          "COALESCE(CAST(%1.NUMATTO AS VARCHAR(12)), '') || ' del ' || COALESCE(%1.DTAATTO, '') END")
        .arg(alias);
}

} // namespace

void DeclareHistory(Module& m);

void DeclareMovements(Module& m) {
    DeclareActTables(m);
    DeclareHeaderVariationTables(m);

    const QString act = QStringLiteral(" LEFT JOIN CFATTI at ON at.IDATTO = %1.IDATTO LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = at.IDTIPOATTO ");
    const QString actText = ActText(QStringLiteral("at"));

    m.view(QStringLiteral("VWFRMIMPEGNIPERCRED"),
           QStringLiteral("SELECT i.ESER, i.NUMIMP, d.NUMDETTIMP, i.DTAIMP, ") + actText + QStringLiteral(" AS DESESTESA, ") +
               MlAs(QStringLiteral("OGGETTO"), QStringLiteral("i")) +
               QStringLiteral(", i.IMPINI, c.CAP, c.ART, c.UEB, i.IDIMP, d.IDCREDDEB, d.IMPINI AS IMPCRED "
                              "FROM CFDETTIMPEGNI d JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP "
                              "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = i.IDCAPITOLO") +
               act.arg(QStringLiteral("i")));
    m.view(QStringLiteral("VWFRMCFLIQESERCRED"),
           QStringLiteral("SELECT l.ESER, i.ESER AS ESERIMP, i.NUMIMP, l.NUMLIQ, l.DTALIQ, ") + actText +
               QStringLiteral(" AS DESESTESA, ") + MlAs(QStringLiteral("OGGETTO"), QStringLiteral("l")) +
               QStringLiteral(", d.IMPINI, d.IDCREDDEB, l.IDLIQ, d.IDIMP, d.NUMDETTIMP, d.NUMDETTLIQ "
                              "FROM CFDETTLIQUIDAZIONI d JOIN CFLIQUIDAZIONI l ON l.IDLIQ = d.IDLIQ "
                              "LEFT JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP") +
               act.arg(QStringLiteral("l")));
    m.view(QStringLiteral("VWFRMCFMANDESERCRED"),
           QStringLiteral("SELECT o.ESER, d.IDIMP, i.ESER AS ESERIMP, l.ESER AS ESERLIQ, i.NUMIMP, d.NUMDETTIMP, l.NUMLIQ, "
                          "d.NUMDETTLIQ, o.NUMMAND, d.NUMDETTMAND, d.IMPINI AS IMPDETTMAND, o.DTAMAND, ") +
               actText + QStringLiteral(" AS DESESTESA, ") + MlAs(QStringLiteral("OGGETTO"), QStringLiteral("o")) +
               QStringLiteral(", o.IMPINI, d.IDCREDDEB, o.IDMAND, o.DTAANN, d.IDLIQ "
                              "FROM CFDETTMANDATI d JOIN CFMANDATI o ON o.IDMAND = d.IDMAND "
                              "LEFT JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP LEFT JOIN CFLIQUIDAZIONI l ON l.IDLIQ = d.IDLIQ") +
               act.arg(QStringLiteral("o")));
    m.view(QStringLiteral("VWFRMACCERTPERDEB"),
           QStringLiteral("SELECT e.ESER, e.NUMACC, e.DTAACC, c.CAP, c.ART, c.UEB, ") + actText + QStringLiteral(" AS DESESTESA, ") +
               MlAs(QStringLiteral("OGGETTO"), QStringLiteral("e")) +
               QStringLiteral(", e.IMPINI, d.IMPINI AS IMPCRED, e.IDACC, d.NUMDETTACC, d.IDCREDDEB "
                              "FROM CFDETTACCERTAMENTI d JOIN CFACCERTAMENTI e ON e.IDACC = d.IDACC "
                              "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = e.IDCAPITOLO") +
               act.arg(QStringLiteral("e")));
    m.view(QStringLiteral("VWFRMCFREVESERDEB"),
           QStringLiteral("SELECT r.ESER, e.ESER AS ESERACC, e.NUMACC, r.NUMREV, r.DTAREV, ") + actText +
               QStringLiteral(" AS DESESTESA, ") + MlAs(QStringLiteral("OGGETTO"), QStringLiteral("r")) +
               QStringLiteral(", r.IMPINI, d.IDCREDDEB, r.DTAANN, d.IDACC, r.IDREV, d.NUMDETTACC, d.NUMDETTREV "
                              "FROM CFDETTREVERSALI d JOIN CFREVERSALI r ON r.IDREV = d.IDREV "
                              "LEFT JOIN CFACCERTAMENTI e ON e.IDACC = d.IDACC") +
               act.arg(QStringLiteral("r")));
    DeclareHistory(m);
}

} // namespace corvan::db::creditors

namespace corvan::db::creditors {

// The rest of what the history of a subject reads: the links of an invoice to each kind of movement
// and the liquidations of a commitment detail (the invoice list with what was paid and what is still
// due is the invoices module's VWFRMCIFATTURE, the petty-cash vouchers the petty-cash module's views).
void DeclareHistory(Module& m) {
    const QString notes = QStringLiteral("(SELECT COALESCE(SUM(n.IMPFATT), 0) FROM CIFATTURE n WHERE n.IDFATTCRED = f.IDFATT)");
    // An invoice with the link that ties it to a movement; IMP is its total with its credit notes.
    m.view(QStringLiteral("VWFRMCFFATTFIN"),
           QStringLiteral("SELECT f.IDFATT, f.IDSEZIVA, f.IDTIPDOC, f.ESER, f.NUMPROT, f.NUMPROTGEN, f.DTAREG, f.DTAPROTGEN, "
                          "f.IDCREDDEB, f.NUMFAT, f.NUMFATBIS, f.DTAFAT, f.DTASCAD, f.IMPFATT, f.NUMCDR, f.IMPRIT, f.FLESIGIB, ") +
               MlAs(QStringLiteral("NOTE"), QStringLiteral("f")) +
               QStringLiteral(", f.NUMREGDEF, f.CODDIVISA, f.IDFATTCRED, f.FLPROTFATBOL, f.NOTEPAG, f.DTAANN, f.MOTIVAZANN, "
                              "f.FLACQVEN, x.IDFATFIN, x.IMPFIN, x.IDIMP, x.NUMDETTIMP, x.IDLIQ, x.NUMDETTLIQ, x.IDMAND, "
                              "x.NUMDETTMAND, x.IDACC, x.NUMDETTACC, x.IDREV, x.NUMDETTREV, x.TMSLOCK AS TMSLOCKFATFIN, f.IMPFATT + ") +
               notes + QStringLiteral(" AS IMP FROM CIFATTURE f JOIN CFFATFIN x ON x.IDFATT = f.IDFATT"));

    // The movements an invoice is linked to, one view per kind: the movement, its detail and both objects.
    struct Link {
        const char* view;
        const char* head;   // header table
        const char* detail; // detail table
        const char* id;     // key of the movement
        const char* num;    // detail number column
        const char* number; // movement number
        const char* date;   // movement date
        bool chapter;
        bool detailObject;  // the detail has its own object
    };
    const Link links[] = {
        {"VWFRMFATTIMP", "CFIMPEGNI", "CFDETTIMPEGNI", "IDIMP", "NUMDETTIMP", "NUMIMP", "DTAIMP", true, true},
        {"VWFRMFATTLIQ", "CFLIQUIDAZIONI", "CFDETTLIQUIDAZIONI", "IDLIQ", "NUMDETTLIQ", "NUMLIQ", "DTALIQ", false, false},
        {"VWFRMFATTMAND", "CFMANDATI", "CFDETTMANDATI", "IDMAND", "NUMDETTMAND", "NUMMAND", "DTAMAND", false, true},
        {"VWFRMFATTACC", "CFACCERTAMENTI", "CFDETTACCERTAMENTI", "IDACC", "NUMDETTACC", "NUMACC", "DTAACC", true, true},
        {"VWFRMFATTREV", "CFREVERSALI", "CFDETTREVERSALI", "IDREV", "NUMDETTREV", "NUMREV", "DTAREV", false, true},
    };
    for (const Link& l : links) {
        const QString id = QString::fromLatin1(l.id);
        const QString num = QString::fromLatin1(l.num);
        QString sql = QStringLiteral("SELECT DISTINCT x.IDFATT, x.%1, x.%2, h.%3 AS DTAMOV, h.%3, ")
                          .arg(id, num, QString::fromLatin1(l.date)) +
                      MlAs(QStringLiteral("OGGETTO"), l.detailObject ? QStringLiteral("d") : QStringLiteral("h"), QStringLiteral("OGGETTODETT")) +
                      QStringLiteral(", ") +
                      MlAs(QStringLiteral("OGGETTO"), QStringLiteral("h"), QStringLiteral("OGGETTOTEST")) +
                      QStringLiteral(", d.IMPINI AS IMPDETT, h.IMPINI AS IMPTEST, h.ESER, h.%1").arg(QString::fromLatin1(l.number));
        if (l.chapter) sql += QStringLiteral(", c.CAP, c.ART, c.UEB");
        sql += QStringLiteral(" FROM CFFATFIN x JOIN %1 h ON h.%3 = x.%3 LEFT JOIN %2 d ON d.%3 = x.%3 AND d.%4 = x.%4")
                   .arg(QString::fromLatin1(l.head), QString::fromLatin1(l.detail), id, num);
        if (l.chapter) sql += QStringLiteral(" LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = h.IDCAPITOLO");
        m.view(QString::fromLatin1(l.view), sql);
    }
}

} // namespace corvan::db::creditors
