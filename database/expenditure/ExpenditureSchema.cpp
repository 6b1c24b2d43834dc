// The expenditure movements: commitments, liquidations and payment orders with their detail rows,
// the variations of commitment details and the reductions of payment-order details, and the views
// that compute what each detail still has available from the rows themselves.

#include "database/expenditure/ExpenditureDatabase.h"
#include "database/expenditure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void Declare(Module& m)
{
    // The centre columns of a movement or detail: assignment, centre and manager.
    const QString org = S(" CODCDR:i NUMCDR:i CODRESP:t4 ");
    // IDDESTUSO: the destination of use of the chapter that finances the commitment
    Columns(m.table(S("CFIMPEGNI")),
            S("*IDIMP:i ESER:i NUMIMP:i DTAIMP:d IDATTO:i IDCAPITOLO:i OGGETTO:m1000 IMPINI:a DTAANN:d CODGEST:t10 IDDESTUSO:i") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCAPITOLO")})
        .index({S("IDDESTUSO")});
    Columns(m.table(S("CFDETTIMPEGNI")),
            S("*IDIMP:i *NUMDETTIMP:i DTAMOV:d IDATTO:i IDCREDDEB:i OGGETTO:m1000 CODCDC:t4 FLAUT:f FLAUTSC:f IMPINI:a CODCUP:t15 CODCIG:t10") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")});
    Columns(m.table(S("CFSTORNIIMP")),
            S("*IDIMP:i *NUMDETTIMP:i *NUMSTORNOIMP:i ESER:i DTAMOV:d IDTIPOVAR:i IDATTO:i OGGETTO:m1000 IMPVAR:a") + org)
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFLIQUIDAZIONI")),
            S("*IDLIQ:i ESER:i NUMLIQ:i DTALIQ:d IDIMP:i IDATTO:i OGGETTO:m1000 IMPINI:a IMPRES:a DTAANN:d") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDIMP")});
    Columns(m.table(S("CFDETTLIQUIDAZIONI")),
            S("*IDLIQ:i *NUMDETTLIQ:i IDIMP:i NUMDETTIMP:i DTAMOV:d IDATTO:i IDCREDDEB:i OGGETTO:m1000 CODCDC:t4 IMPINI:a") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")})
        .index({S("IDIMP"), S("NUMDETTIMP")});
    Columns(m.table(S("CFMANDATI")),
            S("*IDMAND:i ESER:i NUMMAND:i DTAMAND:d IDLIQ:i IDIMP:i IDCAPITOLO:i IDATTO:i OGGETTO:m1000 "
              "IMPINI:a DTASTAMPA:d DTAANN:d MOTIVAZANN:t255 NUMDISTINTA:i DTADISTINTA:d DTASCAD:d "
              "CODGEST:t10 FLACOPERTURA:f CODCONTOTESOR:t10 BOLLO:t1 CODSPESE:t10 CODTIPOIMP:t6") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCAPITOLO")});
    Columns(m.table(S("CFDETTMANDATI")),
            S("*IDMAND:i *NUMDETTMAND:i IDLIQ:i NUMDETTLIQ:i IDIMP:i NUMDETTIMP:i DTAMOV:d IDATTO:i IDCREDDEB:i NUMPAG:i "
              "IDTIPOPAG:i OGGETTO:m1000 CODCDC:t4 IMPINI:a NOTE:t255 "
              "IDALLEGPAG:i FLSOMMELEX:f CODVERS:t10 CODCUP:t15 CODCIG:t10 IDDESPFIN:t20 SIGLACOFOG:t8") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")})
        .index({S("IDLIQ"), S("NUMDETTLIQ")})
        .index({S("IDIMP"), S("NUMDETTIMP")});
    Columns(m.table(S("CFSTORNIMAND")),
            S("*IDMAND:i *NUMDETTMAND:i *NUMSTORNOMAND:i ESER:i DTAMOV:d IDTIPOVAR:i IDATTO:i OGGETTO:m1000 "
              "IMPDIMCOMP:a IMPDIMRES:a") + org)
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFDETTMANDPAG")), S("*IDMAND:i *NUMDETTMAND:i DTAPAG:d"));

    // The forms' modify mode locks the movement through these; their details, variations and
    // reductions are written under that lock (DetailFunctions.cpp).
    m.entity(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI")).generatedKey();
    m.entity(S("PkGestSpeseLiq"), S("CfLiquidazioni"), S("CFLIQUIDAZIONI")).generatedKey();
    m.entity(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI")).generatedKey();

    const QString act = S(" LEFT JOIN CFATTI at ON at.IDATTO = %1 LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = at.IDTIPOATTO ");

    // IMPRES: what is still to pay on it
    m.view(S("VWFRMCFIMP"),
           S("SELECT i.IDIMP AS ID, i.IDIMP, i.ESER, i.NUMIMP, i.DTAIMP, i.IDATTO, ") + MlAs(S("OGGETTO"), S("i")) +
               S(", i.CODCDR, i.NUMCDR, i.CODRESP, i.IDCAPITOLO, i.IMPINI, i.DTAANN, i.CODSES, i.TMSLOCK, ") +
               movementsql::ManagementCodeColumns(S("i"), false, S("CODGESTIMP"), S("DESGESTIMP")) + S(", ") +
               movementsql::CommitmentToPay(S("i")) + S(" AS IMPRES FROM CFIMPEGNI i") +
               movementsql::ManagementCodeJoins(S("i"), false, MlJoinSql(S("DESGEST"), S("g"))));
    m.view(S("VWFRMCFLIQPERDETT"),
           S("SELECT l.IDLIQ AS ID, l.IDLIQ, l.ESER, l.NUMLIQ, l.DTALIQ, l.IDIMP, l.IDATTO, ") + MlAs(S("OGGETTO"), S("l")) +
               S(", l.CODCDR, l.NUMCDR, l.CODRESP, i.IDCAPITOLO, l.IMPINI, l.DTAANN, l.CODSES, l.TMSLOCK "
                 "FROM CFLIQUIDAZIONI l LEFT JOIN CFIMPEGNI i ON i.IDIMP = l.IDIMP"));

    // A commitment detail: IMPEGNATO is its amount with its variations, DISPLIQ what the liquidations
    // not annulled leave of it.
    m.view(S("VWFRMCFDETTIMP"),
           S("SELECT d.IDIMP, d.NUMDETTIMP, d.IDIMP || '§' || d.NUMDETTIMP AS ID, d.DTAMOV, d.IDATTO, ") +
               MlAs(S("OGGETTO"), S("d")) +
               S(", d.CODCDR, d.NUMCDR, d.CODRESP, d.IDCREDDEB, a.DENOMINAZIONE AS DENOMINAZ, d.CODCDC, d.FLAUT, d.FLAUTSC, "
                 "d.IMPINI, ") + movementsql::CommitmentDetailAmount(S("d")) + S(" AS IMPEGNATO, ") +
               movementsql::CommitmentDetailAmount(S("d")) + S(" - ") + movementsql::Liquidated(S("d.IDIMP"), S("d.NUMDETTIMP")) +
               S(" AS DISPLIQ, i.IDCAPITOLO, d.CODSES, d.TMSLOCK FROM CFDETTIMPEGNI d JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP "
                 "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = d.IDCREDDEB"));
    m.view(S("VWFRMCFSTORNIIMP"),
           S("SELECT s.IDIMP, s.NUMDETTIMP, s.NUMSTORNOIMP, s.ESER, s.DTAMOV, s.IDTIPOVAR, v.FLTIPOVAR, s.IDATTO, ") +
               MlAs(S("OGGETTO"), S("s")) +
               S(", s.CODCDR, s.NUMCDR, s.CODRESP, s.IMPVAR, s.CODSES, s.TMSLOCK FROM CFSTORNIIMP s "
                 "LEFT JOIN CFTIPIVAR v ON v.IDTIPOVAR = s.IDTIPOVAR"));

    // A liquidation detail: MANDATO is what the orders not annulled take of it (net of their
    // reductions), DISPMAND what is left; DISPMODIFIC the most the row may take, its own amount and
    // what its commitment detail has still free.
    const QString ordered = movementsql::Ordered(S("dl.IDLIQ"), S("dl.NUMDETTLIQ"));
    m.view(S("VWFRMCFDETTLIQ"),
           S("SELECT dl.IDLIQ, dl.NUMDETTLIQ, dl.IDLIQ || '§' || dl.NUMDETTLIQ AS ID, dl.IDIMP, dl.NUMDETTIMP, "
             "COALESCE(dl.DTAMOV, l.DTALIQ) AS DTAMOV, COALESCE(dl.IDATTO, l.IDATTO) AS IDATTO, ") +
               MlAs(S("OGGETTO"), S("dl")) +
               S(", COALESCE(dl.CODCDR, l.CODCDR) AS CODCDR, COALESCE(dl.NUMCDR, l.NUMCDR) AS NUMCDR, "
                 "COALESCE(dl.CODRESP, l.CODRESP) AS CODRESP, dl.IDCREDDEB, a.DENOMINAZIONE AS DENOMINAZ, dl.CODCDC, dl.IMPINI, ") +
               ordered + S(" AS MANDATO, dl.IMPINI - ") + ordered + S(" AS DISPMAND, dl.IMPINI + ") +
               movementsql::CommitmentDetailAmount(S("di")) + S(" - ") + movementsql::Liquidated(S("dl.IDIMP"), S("dl.NUMDETTIMP")) +
               S(" AS DISPMODIFIC, l.DTAANN, dl.CODSES, dl.TMSLOCK FROM CFDETTLIQUIDAZIONI dl "
                 "JOIN CFLIQUIDAZIONI l ON l.IDLIQ = dl.IDLIQ "
                 "LEFT JOIN CFDETTIMPEGNI di ON di.IDIMP = dl.IDIMP AND di.NUMDETTIMP = dl.NUMDETTIMP "
                 "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = dl.IDCREDDEB"));

    // A payment-order detail for its creditor, with the payment method it pays by. IMPINI, TOTMAND and
    // DISPMAND are its liquidation detail's (the register's order dialog shows them); IMPDETTMAND is
    // the row's own amount and DISPMODIFIC the most it may take.
    const QString orderedOfRow = movementsql::Ordered(S("d.IDLIQ"), S("d.NUMDETTLIQ"));
    m.view(S("VWFRMCFDETTMAND"),
           S("SELECT d.IDIMP, d.NUMDETTIMP, d.IDLIQ, d.NUMDETTLIQ, d.IDMAND, d.NUMDETTMAND, "
             "d.IDMAND || '§' || d.NUMDETTMAND AS ID, o.ESER, o.NUMMAND, "
             "COALESCE(d.DTAMOV, o.DTAMAND) AS DTAMOV, COALESCE(d.IDATTO, o.IDATTO) AS IDATTO, at.NUMATTO, o.DTAANN, at.DTAATTO, ") +
               MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("d")) +
               S(", COALESCE(d.NUMCDR, o.NUMCDR, l.NUMCDR) AS NUMCDR, COALESCE(d.CODRESP, o.CODRESP, l.CODRESP) AS CODRESP, "
                 "COALESCE(d.CODCDR, o.CODCDR, l.CODCDR) AS CODCDR, d.CODCDC, d.IDCREDDEB, a.DENOMINAZIONE AS DENOMINAZ, "
                 "d.IMPINI AS IMPDETTMAND, ") + movementsql::OrderDetailAmount(S("d")) + S(" AS IMPATTUALE, "
                 "d.IMPINI + COALESCE(dl.IMPINI, 0) - ") + orderedOfRow + S(" AS DISPMODIFIC, "
                 "COALESCE(dl.IMPINI, d.IMPINI) AS IMPINI, ") + orderedOfRow + S(" AS TOTMAND, "
                 "COALESCE(dl.IMPINI, d.IMPINI) - ") + orderedOfRow + S(" AS DISPMAND, "
                 "p.CODABI, p.CODCAB, p.CCBANC, p.CCPOST, d.IDTIPOPAG, d.NOTE, ") +
               MlAs(S("DESTIPOPAG"), S("t")) +
               S(", t.CODENTEPAG, d.CODSES, d.TMSLOCK, p.CODIBAN FROM CFDETTMANDATI d "
                 "JOIN CFMANDATI o ON o.IDMAND = d.IDMAND "
                 "LEFT JOIN CFLIQUIDAZIONI l ON l.IDLIQ = d.IDLIQ "
                 "LEFT JOIN CFDETTLIQUIDAZIONI dl ON dl.IDLIQ = d.IDLIQ AND dl.NUMDETTLIQ = d.NUMDETTLIQ "
                 "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = d.IDCREDDEB "
                 "LEFT JOIN CFTIPIPAGAMENTO t ON t.IDTIPOPAG = d.IDTIPOPAG "
                 "LEFT JOIN VWFRMCFANAGRCREDTIPIPAG p ON p.IDCREDDEB = d.IDCREDDEB AND p.NUMPAG = d.NUMPAG") +
               act.arg(S("COALESCE(d.IDATTO, o.IDATTO)")));
    m.view(S("VWFRMCFSTORNIMAND"),
           S("SELECT s.IDMAND, s.NUMDETTMAND, s.NUMSTORNOMAND, s.ESER, s.DTAMOV, s.IDTIPOVAR, s.IDATTO, ") +
               MlAs(S("OGGETTO"), S("s")) +
               S(", s.CODCDR, s.NUMCDR, s.CODRESP, COALESCE(s.IMPDIMCOMP, 0) + COALESCE(s.IMPDIMRES, 0) AS IMPSTORNO, "
                 "s.IMPDIMCOMP, s.IMPDIMRES, s.CODSES, s.TMSLOCK FROM CFSTORNIMAND s"));
}

} // namespace

void DeclareClassLinks(Module& m);
void RegisterMovementDeletions();

void DeclareExpenditureSchema()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Module& m = DeclareModule(S("expenditure"), 1);
        Declare(m);
        DeclareClassLinks(m);
        // after the entities: they replace the generic deletions of the movements
        RegisterMovementDeletions();
    });
}

} // namespace corvan::db
