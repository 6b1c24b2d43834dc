// The views the expenditure form and its dialogs read: the movement heads of the three kinds with
// their act, chapter and figures, the chapters that carry movements of each kind, and the detail,
// variation and reduction rows; and the purchase orders and cost-centre splits of commitment details. Every figure is computed from the rows (MovementSql.h); annulled
// movements count for nothing.

#include "database/budget/structure/ActTables.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using movementsql::ActColumns;
using movementsql::ActJoin;
using movementsql::TreasuryAccountDescription;

// The head of a commitment (movementsql::CommitmentHead), of a liquidation and of a payment order:
// the columns the lists and the form's header read, the same in every list of a kind.
using movementsql::CommitmentHead;

// A liquidation stands on the chapter of its commitment.
QString LiquidationHead(const QString& extraColumns, const QString& extraJoins)
{
    return S("SELECT l.IDLIQ AS ID, l.IDLIQ, l.ESER, l.NUMLIQ, l.IDIMP, l.CODCDR, l.DTALIQ, ") + ActColumns(S("l.IDATTO")) + S(", ") +
        MlAs(S("OGGETTO"), S("l")) +
        S(", i.IDCAPITOLO, c.CAP, c.ART, c.UEB, l.NUMCDR, l.CODRESP, l.IMPINI, ") + movementsql::LiquidationToOrder(S("l")) +
        S(" AS IMPRES, l.DTAANN, l.CODSES, l.TMSLOCK") + extraColumns +
        S(" FROM CFLIQUIDAZIONI l LEFT JOIN CFIMPEGNI i ON i.IDIMP = l.IDIMP LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = i.IDCAPITOLO") +
        ActJoin(S("l.IDATTO")) + extraJoins;
}

// DESCONTOTESOR: the description of the order's treasury account.
QString PaymentOrderHead(const QString& extraColumns, const QString& extraJoins)
{
    return S("SELECT o.IDMAND AS ID, o.IDMAND, o.ESER, o.DTAINIZIO, o.DTAFINE, o.NUMMAND, o.IDLIQ, o.IDIMP, o.DTAMAND, ") +
        ActColumns(S("o.IDATTO")) + S(", ") + MlAs(S("OGGETTO"), S("o")) + S(", ") + MlAs(S("MOTIVAZANN"), S("o")) +
        S(", o.NUMDISTINTA, o.DTADISTINTA, o.IDMANDSOST, o.IDCAPITOLO, o.IDDESTUSO, zc.CAP, zc.ART, zc.UEB, ") +
        movementsql::ManagementCodeColumns(S("o"), false, S("CODGESTMAND"), S("DESGESTMAND")) +
        S(", zc.CODGEST AS CODGESTCAP, o.NUMCDR, o.CODRESP, o.CODCDR, o.DTASTAMPA, o.DTAANN, o.BOLLO, o.CODSPESE, o.CODTIPOIMP, "
          "o.IMPINI, o.DTASCAD, COALESCE(o.FLACOPERTURA, 'N') AS FLACOPERTURA, o.CODCONTOTESOR, ") +
        TreasuryAccountDescription(S("o")) + S(", o.CODSES, o.TMSLOCK") + extraColumns + S(" FROM CFMANDATI o") +
        movementsql::ManagementCodeJoins(S("o")) + ActJoin(S("o.IDATTO")) + extraJoins;
}

} // namespace

void DeclareExpenditureViews(Module& m)
{
    using namespace movementsql;

    // Purchase orders of a commitment detail, or of none yet, with their rows.
    Columns(m.table(S("CMORDINI")),
            S("*IDORDINE:i ESER:i NUMORDINE:i DTAORDINE:d DESORDINE:m1023 IMPTOTORD:a FLEVASO:f IDFATT:i IDIMP:i NUMDETTIMP:i"))
        .lockStamp(S("CODSES"))
        .index({S("IDIMP"), S("NUMDETTIMP")});
    Columns(m.table(S("CMDETTORDINI")), S("*IDORDINE:i *NUMDETTORD:i DESDETTORD:m1023 QTADETTORD:i IMPUNITA:a IMPDETTORD:a"))
        .lockStamp(S("CODSES"));
    // The split of a movement over cost centres, one header per movement: the body's own centres for
    // a commitment detail (IDIMP, NUMDETTIMP), an invoice (IDFATT) or an assessment detail (IDACC,
    // NUMDETTACC); the sibling product's centres (the ZORAK pair) for those and for the petty-cash
    // voucher details and the loans' instalments and orders. Rows by percentage (INDPRC "S") or by
    // amount; they repeat their header's movement, which the forms join on. Written by pkFinPerCdC
    // (database/economic/cost_centres).
    const QString movement = S(" IDIMP:i NUMDETTIMP:i IDFATT:i IDACC:i NUMDETTACC:i");
    DeclareTableSequence(Columns(m.table(S("CFFINPERCDC")), S("*IDFINPERCDC:i") + movement + S(" IMPORTO:a INDPRC:f"))
                             .lockStamp(S("CODSES"))
                             .index({S("IDIMP"), S("NUMDETTIMP")})
                             .index({S("IDACC"), S("NUMDETTACC")})
                             .index({S("IDFATT")}),
                         S("IDFINPERCDC"));
    Columns(m.table(S("CFDETTFINPERCDC")), S("*IDFINPERCDC:i *CODCDC:t4") + movement + S(" IMPORTO:a INDRILEVECON:f"))
        .rate(S("PRCIMPORTO"))
        .lockStamp(S("CODSES"))
        .index({S("IDIMP"), S("NUMDETTIMP")});
    DeclareTableSequence(Columns(m.table(S("CFFINPERCDCZORAK")),
                                 S("*IDFINPERCDCZORAK:i") + movement +
                                     S(" IDBECSPESA:i NUMDETTBECSPESA:i IDBECENTRATA:i NUMDETTBECENTRATA:i POSIZIONE:t20 NUMRATA:i "
                                       "IDMANDMUTUO:i IMPORTO:a INDPRC:f"))
                             .lockStamp(S("CODSES"))
                             .index({S("IDIMP"), S("NUMDETTIMP")})
                             .index({S("IDACC"), S("NUMDETTACC")})
                             .index({S("IDFATT")}),
                         S("IDFINPERCDCZORAK"));
    Columns(m.table(S("CFDETTFINPERCDCZORAK")),
            S("*IDFINPERCDCZORAK:i *CODCDCZORAK:t10 IDAZIONE:i") + movement + S(" IMPORTO:a INDRILEVECON:f"))
        .rate(S("PRCIMPORTO"))
        .lockStamp(S("CODSES"))
        .index({S("IDIMP"), S("NUMDETTIMP")});
    // Version 1 keyed the splits by the commitment detail alone; nothing wrote them, so they are made anew.
    m.upgradeStep(2, [](SqlRunner& sql) {
        for (const char* name : {"CFDETTFINPERCDC", "CFFINPERCDC"}) {
            const Table* t = FindTable(S(name));
            sql.execDirect(S("DROP TABLE ") + t->name());
            sql.execDirect(t->createSql(sql.engine()));
            for (const QString& index : t->indexSql())
                sql.execDirect(index);
        }
    });
    // Version 3 kept the own split of commitments and assessments only: the columns of the other
    // movements are added by the upgrade; rows written before name their header's movement too.
    m.upgradeStep(4, [](SqlRunner& sql) {
        for (const char* key : {"IDIMP", "NUMDETTIMP", "IDACC", "NUMDETTACC", "IDFATT"})
            sql.execDirect(S("UPDATE CFDETTFINPERCDC SET %1 = (SELECT h.%1 FROM CFFINPERCDC h WHERE h.IDFINPERCDC = "
                             "CFDETTFINPERCDC.IDFINPERCDC) WHERE %1 IS NULL")
                               .arg(S(key)));
    });

    m.view(S("VWFRMCFIMP"), CommitmentHead());
    // the chapter's figures beside its lists
    m.view(S("VWFIGURECAPS"), figures::ChapterFiguresView(figures::Side::Expenditure, movementsql::CommitmentToPay(S("fm"))));
    m.view(S("VWFRMCFLIQ"), LiquidationHead(QString(), QString()));
    // IMPATTUALE: what the order amounts to, net of the reductions of its details
    m.view(S("VWFRMCFMAND"),
           PaymentOrderHead(S(", ") + figures::OrderAmount(figures::Side::Expenditure, S("o")) + S(" AS IMPATTUALE"), QString()));
    // one row per detail: the detail filter and the creditor search read the detail's columns; the
    // forms read them with DISTINCT over the head columns
    m.view(S("VWFRMCFLIQPERDETT"),
           LiquidationHead(S(", zd.NUMDETTLIQ, zd.NUMDETTIMP, zd.IDCREDDEB"),
                           S(" LEFT JOIN CFDETTLIQUIDAZIONI zd ON zd.IDLIQ = l.IDLIQ")));
    m.view(S("VWFRMCFMANDPERDETT"),
           PaymentOrderHead(S(", zd.NUMDETTMAND, zd.NUMDETTLIQ, zd.IDCREDDEB"), S(" LEFT JOIN CFDETTMANDATI zd ON zd.IDMAND = o.IDMAND")));

    // What the wizards draw on: the commitments not annulled with a detail that still has something
    // to liquidate, the liquidations not annulled that still wait for payment orders, and the centres
    // of the year's liquidations.
    m.view(S("VWFRMCFIMPDISPLIQ"),
           CommitmentHead() + S(" WHERE i.DTAANN IS NULL AND EXISTS (SELECT 1 FROM CFDETTIMPEGNI zd WHERE zd.IDIMP = i.IDIMP AND ") +
               CommitmentDetailAmount(S("zd")) + S(" - ") + Liquidated(S("zd.IDIMP"), S("zd.NUMDETTIMP")) + S(" > 0)"));
    m.view(S("VWFRMCFLIQDISPMAND"), LiquidationHead(QString(), QString()) + S(" WHERE l.DTAANN IS NULL AND ") + LiquidationToOrder(S("l")) + S(" > 0"));
    m.view(S("VWFRMCFLIQCDR"),
           S("SELECT DISTINCT l.NUMCDR AS ID, l.ESER, l.NUMCDR, ") + MlAs(S("DESCDR"), S("d")) +
               S(" FROM CFLIQUIDAZIONI l JOIN CFDESCENTRIRESP d ON d.NUMCDR = l.NUMCDR WHERE l.DTAANN IS NULL"));

    // The chapters that carry movements of each kind. Liquidations stand on their commitment's chapter
    // and are listed under the year of the liquidation (ESERLIQ), payment orders under theirs (ESERMAND).
    // CODRESP: the manager of the chapter's assignment; every expenditure chapter is listed, FLCONIMP "S"
    // on those that carry commitments (the form shows only those unless asked for all)
    m.view(S("VWFRMCFIMPCAP"), ChaptersWithMovements(S("S"), S("FLCONIMP"), S("CFIMPEGNI")));
    m.view(S("VWFRMCFLIQCAP"),
           S("SELECT DISTINCT c.IDCAPITOLO AS ID, ") + ChapterColumns() +
               S(", l.ESER AS ESERLIQ FROM CFLIQUIDAZIONI l JOIN CFIMPEGNI i ON i.IDIMP = l.IDIMP "
                 "JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = i.IDCAPITOLO") + ChapterJoins());
    m.view(S("VWFRMCFMANDCAP"),
           S("SELECT DISTINCT c.IDCAPITOLO AS ID, ") + ChapterColumns() +
               S(", o.ESER AS ESERMAND FROM CFMANDATI o JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = o.IDCAPITOLO") + ChapterJoins());

    // A commitment detail: IMPEGNATO is its amount with its variations, DISPLIQ what the liquidations
    // not annulled leave of it, DISPMAND what the payment orders not annulled leave of it. Creditor,
    // centre and chapter are looked up for the rows read, so that a condition on the commitments (IDIMP
    // IN a list of them) still reaches the details' key with the joins of that list.
    const QString committed = CommitmentDetailAmount(S("d"));
    m.view(S("VWFRMCFDETTIMP"),
           S("SELECT d.IDIMP, d.NUMDETTIMP, d.IDIMP || '§' || d.NUMDETTIMP AS ID, d.DTAMOV, ") + ActColumns(S("d.IDATTO")) + S(", ") +
               MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("d")) +
               S(", d.CODCDR, d.NUMCDR, d.CODRESP, d.IDCREDDEB, ") +
               LookedUp(S("cr.DENOMINAZIONE"), S("CFANAGRCREDDEB"), S("cr"), S("cr.IDCREDDEB = d.IDCREDDEB")) + S(" AS DENOMINAZ, d.CODCDC, ") +
               LookedUp(MlJoinSql(S("DESCDC"), S("cc")), S("CFCENTRIDICOSTORICAVO"), S("cc"), S("cc.CODCDC = d.CODCDC")) + S(" AS DESCDC") +
               S(", COALESCE(d.FLAUT, 'N') AS FLAUT, COALESCE(d.FLAUTSC, 'N') AS FLAUTSC, d.IMPINI, ") + committed + S(" AS IMPEGNATO, ") +
               committed + S(" - ") + Liquidated(S("d.IDIMP"), S("d.NUMDETTIMP")) + S(" AS DISPLIQ, ") + committed + S(" - ") +
               DrawnByOrders(S("CFDETTMANDATI"), S("CFMANDATI"), S("CFSTORNIMAND"), S("IDMAND"), S("NUMDETTMAND"), S("IDIMP"),
                             S("NUMDETTIMP"), S("d.IDIMP"), S("d.NUMDETTIMP")) +
               S(" AS DISPMAND, d.CODCIG, d.CODCUP, ") + LookedUp(S("i.IDCAPITOLO"), S("CFIMPEGNI"), S("i"), S("i.IDIMP = d.IDIMP")) +
               S(" AS IDCAPITOLO, d.CODSES, d.TMSLOCK FROM CFDETTIMPEGNI d") + ActJoin(S("d.IDATTO")));
    m.view(S("VWFRMCFSTORNIIMP"),
           S("SELECT s.IDIMP, s.NUMDETTIMP, s.NUMSTORNOIMP, s.ESER, s.DTAMOV, s.IDTIPOVAR, v.FLTIPOVAR, ") + MlAs(S("DESTIPOVAR"), S("v")) +
               S(", ") + ActColumns(S("s.IDATTO")) + S(", ") + MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("s")) +
               S(", s.CODCDR, s.NUMCDR, s.CODRESP, s.IMPVAR, s.CODSES, s.TMSLOCK FROM CFSTORNIIMP s "
                 "LEFT JOIN CFTIPIVAR v ON v.IDTIPOVAR = s.IDTIPOVAR") +
               ActJoin(S("s.IDATTO")));

    // A liquidation detail: MANDATO is what the orders not annulled take of it (net of their
    // reductions), DISPMAND what is left; DISPMODIFIC the most the row may take, its own amount and
    // what its commitment detail has still free.
    const QString ordered = Ordered(S("dl.IDLIQ"), S("dl.NUMDETTLIQ"));
    m.view(S("VWFRMCFDETTLIQ"),
           S("SELECT dl.IDLIQ, dl.NUMDETTLIQ, dl.IDLIQ || '§' || dl.NUMDETTLIQ AS ID, dl.IDIMP, dl.NUMDETTIMP, "
             "COALESCE(dl.DTAMOV, l.DTALIQ) AS DTAMOV, ") +
               ActColumns(S("COALESCE(dl.IDATTO, l.IDATTO)")) + S(", ") + MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") +
               MlAs(S("OGGETTO"), S("dl")) + S(", ") + MlAs(S("NOTE"), S("dl")) +
               S(", COALESCE(dl.CODCDR, l.CODCDR) AS CODCDR, COALESCE(dl.NUMCDR, l.NUMCDR) AS NUMCDR, "
                 "COALESCE(dl.CODRESP, l.CODRESP) AS CODRESP, dl.IDCREDDEB, cr.DENOMINAZIONE AS DENOMINAZ, dl.CODCDC, dl.IMPINI, ") +
               ordered + S(" AS MANDATO, dl.IMPINI - ") + ordered + S(" AS DISPMAND, dl.IMPINI + ") + CommitmentDetailAmount(S("di")) +
               S(" - ") + Liquidated(S("dl.IDIMP"), S("dl.NUMDETTIMP")) +
               S(" AS DISPMODIFIC, l.DTAANN, dl.CODSES, dl.TMSLOCK FROM CFDETTLIQUIDAZIONI dl "
                 "JOIN CFLIQUIDAZIONI l ON l.IDLIQ = dl.IDLIQ "
                 "LEFT JOIN CFDETTIMPEGNI di ON di.IDIMP = dl.IDIMP AND di.NUMDETTIMP = dl.NUMDETTIMP "
                 "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = dl.IDCREDDEB") +
               ActJoin(S("COALESCE(dl.IDATTO, l.IDATTO)")));

    // A payment-order detail for its creditor, with the payment method it pays by. IMPINI, TOTMAND and
    // DISPMAND are its liquidation detail's (the register's order dialog shows them); IMPDETTMAND is
    // the row's own amount, IMPATTUALE that amount net of its reductions and DISPMODIFIC the most it
    // may take.
    const QString orderedOfRow = Ordered(S("d.IDLIQ"), S("d.NUMDETTLIQ"));
    m.view(S("VWFRMCFDETTMAND"),
           S("SELECT d.IDIMP, d.NUMDETTIMP, d.IDLIQ, d.NUMDETTLIQ, d.IDMAND, d.NUMDETTMAND, "
             "d.IDMAND || '§' || d.NUMDETTMAND AS ID, o.ESER, o.NUMMAND, COALESCE(d.DTAMOV, o.DTAMAND) AS DTAMOV, ") +
               ActColumns(S("COALESCE(d.IDATTO, o.IDATTO)")) + S(", o.DTAANN, ") + MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") +
               MlAs(S("OGGETTO"), S("d")) +
               S(", COALESCE(d.NUMCDR, o.NUMCDR, l.NUMCDR) AS NUMCDR, COALESCE(d.CODRESP, o.CODRESP, l.CODRESP) AS CODRESP, "
                 "COALESCE(d.CODCDR, o.CODCDR, l.CODCDR) AS CODCDR, d.CODCDC, d.IDCREDDEB, cr.DENOMINAZIONE AS DENOMINAZ, "
                 "d.IMPINI AS IMPDETTMAND, ") +
               OrderDetailAmount(S("d")) + S(" AS IMPATTUALE, d.IMPINI + COALESCE(dl.IMPINI, 0) - ") + orderedOfRow +
               S(" AS DISPMODIFIC, COALESCE(dl.IMPINI, d.IMPINI) AS IMPINI, ") + orderedOfRow + S(" AS TOTMAND, COALESCE(dl.IMPINI, d.IMPINI) - ") +
               orderedOfRow +
               S(" AS DISPMAND, p.CODABI, p.CODCAB, p.CCBANC, p.CCPOST, d.IDTIPOPAG, d.NOTE, ") + MlAs(S("DESTIPOPAG"), S("t")) +
               S(", t.CODENTEPAG, d.IDALLEGPAG, d.CODVERS, COALESCE(d.FLSOMMELEX, 'N') AS FLSOMMELEX, d.IDCREDDEBCC, "
                 "cc.DENOMINAZIONE AS DENOMINAZCC, d.CODCUP, d.CODCIG, d.CODSES, d.TMSLOCK, p.CODIBAN FROM CFDETTMANDATI d "
                 "JOIN CFMANDATI o ON o.IDMAND = d.IDMAND "
                 "LEFT JOIN CFLIQUIDAZIONI l ON l.IDLIQ = d.IDLIQ "
                 "LEFT JOIN CFDETTLIQUIDAZIONI dl ON dl.IDLIQ = d.IDLIQ AND dl.NUMDETTLIQ = d.NUMDETTLIQ "
                 "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
                 "LEFT JOIN CFANAGRCREDDEB cc ON cc.IDCREDDEB = d.IDCREDDEBCC "
                 "LEFT JOIN CFTIPIPAGAMENTO t ON t.IDTIPOPAG = d.IDTIPOPAG "
                 "LEFT JOIN VWFRMCFANAGRCREDTIPIPAG p ON p.IDCREDDEB = d.IDCREDDEB AND p.NUMPAG = d.NUMPAG") +
               ActJoin(S("COALESCE(d.IDATTO, o.IDATTO)")));
    // IMPCOMP and IMPRES: the reduction on competence and on residues
    m.view(S("VWFRMCFSTORNIMAND"),
           S("SELECT s.IDMAND, s.NUMDETTMAND, s.NUMSTORNOMAND, s.ESER, s.DTAMOV, s.IDTIPOVAR, ") + MlAs(S("DESTIPOVAR"), S("v")) + S(", ") +
               ActColumns(S("s.IDATTO")) + S(", ") + MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("s")) +
               S(", s.CODCDR, s.NUMCDR, s.CODRESP, COALESCE(s.IMPDIMCOMP, 0) + COALESCE(s.IMPDIMRES, 0) AS IMPSTORNO, "
                 "s.IMPDIMCOMP, s.IMPDIMRES, COALESCE(s.IMPDIMCOMP, 0) AS IMPCOMP, COALESCE(s.IMPDIMRES, 0) AS IMPRES, "
                 "s.NUMDISSTOR, s.DTADISSTOR, s.CODSES, s.TMSLOCK FROM CFSTORNIMAND s LEFT JOIN CFTIPIVAR v ON v.IDTIPOVAR = s.IDTIPOVAR") +
               ActJoin(S("s.IDATTO")));
    // The printed payment orders that a treasury list still has to carry: those in no list yet, those
    // annulled after their list whose annulment is in no list, and those with a reduction in no list.
    m.view(S("VWPRNSTAMPADISTMAND"), TreasuryListPending(S("CFMANDATI"), S("IDMAND"), S("NUMMAND"), S("DTAMAND"), S("CFSTORNIMAND"), S("NUMSTORNOMAND")));
}

} // namespace corvan::db
