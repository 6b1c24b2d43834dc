// The views the revenue form, its data modules and dialogs read: assessments and collection orders
// with their act, chapter and figures, the chapters that carry them, their detail, variation and
// reduction rows, the collection types, the re-imputations, the invoices' withholdings, the
// destinations of use and the treasury list. Every figure is computed from the rows (MovementSql.h):
// annulled collection orders count for nothing.

#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using movementsql::ActColumns;
using movementsql::ActJoin;

// A collection-order head, with the assessment (e) it draws on and its destination of use, both
// looked up for the rows read. DESCONTOTESOR: the description of the order's treasury account.
QString CollectionOrderHead(const QString& extraColumns, const QString& extraJoins)
{
    using movementsql::LookedUp;
    const auto assessment = [](const QString& expression) {
        return LookedUp(expression, S("CFACCERTAMENTI"), S("e"), S("e.IDACC = r.IDACC"));
    };
    return S("SELECT r.IDREV AS ID, r.IDREV, r.IDACC, r.ESER, r.NUMREV, r.DTAREV, r.DTAINIZIO, r.DTAFINE, ") + ActColumns(S("r.IDATTO")) +
        S(", ") + MlAs(S("OGGETTO"), S("r")) + S(", ") + MlAs(S("MOTIVAZANN"), S("r")) +
        S(", r.NUMDISTINTA, r.DTADISTINTA, r.IDREVSOST, r.IDCAPITOLO, zc.CAP, zc.ART, zc.UEB, ") +
        movementsql::ManagementCodeColumns(S("r"), true, S("CODGESTREV"), S("DESGESTREV")) +
        S(", zc.CODGEST AS CODGESTCAP, r.CODCDR, r.CODRESP, r.NUMCDR, r.DTASTAMPA, r.DTAANN, r.NUMDISANN, r.DTADISANN, r.IMPINI, "
          "COALESCE(r.FLFRUT, 'N') AS FLFRUT, r.IDDEST, ") +
        LookedUp(MlJoinSql(S("DESDEST"), S("zt")), S("CFDESTINAZIONI"), S("zt"), S("zt.IDDEST = r.IDDEST")) +
        S(" AS DESDEST, COALESCE(r.IMPDEST, 0) AS IMPDESTREV, ") + assessment(S("COALESCE(e.IMPDEST, 0)")) + S(" AS IMPDESTACC, ") +
        assessment(movementsql::DestinedLeft(S("e"))) +
        S(" AS DISPIMPDESTACC, r.BOLLO, r.CODSPESE, r.CODTIPOIMP, COALESCE(r.FLACOPERTURA, 'N') AS FLACOPERTURA, r.CODCONTOTESOR, ") +
        movementsql::TreasuryAccountDescription(S("r")) + S(", r.CODSES, r.TMSLOCK") + extraColumns + S(" FROM CFREVERSALI r") +
        movementsql::ManagementCodeJoins(S("r")) + ActJoin(S("r.IDATTO")) + extraJoins;
}

// The chapters of the collection orders, listed under the year of the order (ESERREV).
QString CollectionOrderChapters()
{
    return S("SELECT DISTINCT c.IDCAPITOLO AS ID, ") + movementsql::ChapterColumns() +
        S(", cr.CODRESP, o.ESER AS ESERREV FROM CFREVERSALI o JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = o.IDCAPITOLO "
          "LEFT JOIN CFCENTRIRESPONSABILITA cr ON cr.CODCDR = c.CODCDR") +
        movementsql::ChapterJoins();
}

} // namespace

void DeclareRevenueViews(Module& m)
{
    using namespace movementsql;

    // IMPINI: the assessment with its variations; IMPRES what is still to collect on it; DISPIMPDEST
    // what its collection orders leave of its destined amount.
    m.view(S("VWFRMCFACC"), AssessmentHead());
    // the chapter's figures beside its lists
    m.view(S("VWFIGURECAPE"), figures::ChapterFiguresView(figures::Side::Revenue, AssessmentToCollect(S("fm"))));
    // The re-imputed assessments with the one of the old year they come from.
    m.view(S("VWFRMCFVARACCTESTREIMP"),
           S("SELECT x.IDACCNEW, x.IDACCOLD, o.ESER AS ESEROLD, o.NUMACC AS NUMACCOLD, n.ESER AS ESERNEW, n.NUMACC AS NUMACCNEW, "
             "x.DTAREIMP, x.CODSES, x.TMSLOCK FROM CFVARACCTESTREIMP x JOIN CFACCERTAMENTI o ON o.IDACC = x.IDACCOLD "
             "JOIN CFACCERTAMENTI n ON n.IDACC = x.IDACCNEW"));

    // An assessment detail: ACCERTATO is its amount with its variations, DISPREV what the collection
    // orders not annulled leave of it.
    const QString assessed = AssessmentDetailAmount(S("d"));
    m.view(S("VWFRMCFDETTACC"),
           S("SELECT d.IDACC, d.NUMDETTACC, d.IDACC || '§' || d.NUMDETTACC AS ID, e.ESER, e.NUMACC, e.DTAACC, d.DTAMOV, ") +
               ActColumns(S("d.IDATTO")) + S(", ") + MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("d")) +
               S(", d.CODCDR, d.NUMCDR, d.CODRESP, d.IDCREDDEB, cr.DENOMINAZIONE, d.CODCDC, ") + MlAs(S("DESCDC"), S("cc")) +
               S(", COALESCE(d.FLAUT, 'N') AS FLAUT, COALESCE(d.FLAUTSC, 'N') AS FLAUTSC, d.IMPINI, ") + assessed + S(" AS ACCERTATO, ") +
               assessed + S(" - ") + Collected(S("d.IDACC"), S("d.NUMDETTACC")) +
               S(" AS DISPREV, e.IDCAPITOLO, d.CODSES, d.TMSLOCK FROM CFDETTACCERTAMENTI d JOIN CFACCERTAMENTI e ON e.IDACC = d.IDACC "
                 "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = d.CODCDC") +
               ActJoin(S("d.IDATTO")));
    // AUMCOMP ... DIMRES: the increase and decrease on competence and on residues; IMPVAR the one filled.
    m.view(S("VWFRMCFVARACC"),
           S("SELECT v.IDACC, v.NUMDETTACC, v.NUMVARACC, v.ESER, v.DTAMOV, v.IDTIPOVAR, t.FLTIPOVAR, ") + MlAs(S("DESTIPOVAR"), S("t")) +
               S(", ") + ActColumns(S("v.IDATTO")) + S(", ") + MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("v")) +
               S(", v.CODCDR, v.NUMCDR, v.CODRESP, COALESCE(v.IMPAUMCOMP, 0) + COALESCE(v.IMPDIMCOMP, 0) + COALESCE(v.IMPAUMRES, 0) "
                 "+ COALESCE(v.IMPDIMRES, 0) AS IMPVAR, v.IMPAUMCOMP, v.IMPDIMCOMP, v.IMPAUMRES, v.IMPDIMRES, "
                 "COALESCE(v.IMPAUMCOMP, 0) AS AUMCOMP, COALESCE(v.IMPDIMCOMP, 0) AS DIMCOMP, COALESCE(v.IMPAUMRES, 0) AS AUMRES, "
                 "COALESCE(v.IMPDIMRES, 0) AS DIMRES, COALESCE(v.FLRESIDUO, 'N') AS FLRESIDUO, v.CODSES, v.TMSLOCK "
                 "FROM CFVARACC v LEFT JOIN CFTIPIVAR t ON t.IDTIPOVAR = v.IDTIPOVAR") +
               ActJoin(S("v.IDATTO")));

    // IMPATTUALE: what the order amounts to, net of the reductions of its details
    m.view(S("VWFRMCFREV"), CollectionOrderHead(S(", ") + figures::OrderAmount(figures::Side::Revenue, S("r")) + S(" AS IMPATTUALE"), QString()));
    // one row per detail: the detail filter and the debtor search read the detail's columns; the form
    // reads them with DISTINCT over the head columns
    m.view(S("VWFRMCFREVPERDETT"),
           CollectionOrderHead(S(", zd.NUMDETTREV, zd.NUMDETTACC, zd.IDCREDDEB"), S(" LEFT JOIN CFDETTREVERSALI zd ON zd.IDREV = r.IDREV")));

    // The chapters that carry movements: every revenue chapter with FLCONACC "S" on those with
    // assessments, and the chapters of the collection orders under the order's year.
    m.view(S("VWFRMCFACCCAP"), ChaptersWithMovements(S("E"), S("FLCONACC"), S("CFACCERTAMENTI")));
    m.view(S("VWFRMCFREVCAP"), CollectionOrderChapters());

    m.view(S("VWFRMCFTIPIRISCOSSIONE"),
           S("SELECT t.IDTIPORISC AS ID, t.IDTIPORISC, t.CODTIPORISC, ") + MlAs(S("DESTIPORISC"), S("t")) +
               S(", COALESCE(t.FLTIPORISC, 'N') AS FLTIPORISC, t.CODSES, t.TMSLOCK FROM CFTIPIRISCOSSIONE t"));

    // A collection-order detail. IMPINI, TOTREV and DISPREV are its assessment detail's (the register's
    // order dialog shows them); IMPDETTREV is the row's own amount, IMPATTUALE that amount net of its
    // reductions and DISPMODIFIC the most it may take.
    const QString collected = Collected(S("d.IDACC"), S("d.NUMDETTACC"));
    const QString detailAssessed = AssessmentDetailAmount(S("da"));
    m.view(S("VWFRMCFDETTREV"),
           S("SELECT d.IDREV, d.NUMDETTREV, d.IDREV || '§' || d.NUMDETTREV AS ID, d.IDACC, d.NUMDETTACC, "
             "d.IDMAND, d.NUMDETTMAND, d.IDTIPORIT, d.IDMANDDAREV, d.NUMDETTMANDDAREV, r.ESER, r.NUMREV, "
             "COALESCE(d.DTAMOV, r.DTAREV) AS DTAMOV, ") +
               ActColumns(S("COALESCE(d.IDATTO, r.IDATTO)")) + S(", ") + MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("d")) +
               S(", COALESCE(d.CODCDR, r.CODCDR) AS CODCDR, COALESCE(d.NUMCDR, r.NUMCDR) AS NUMCDR, "
                 "COALESCE(d.CODRESP, r.CODRESP) AS CODRESP, d.IDCREDDEB, d.CODCDC, cr.DENOMINAZIONE, d.IMPINI AS IMPDETTREV, ") +
               CollectionDetailAmount(S("d")) + S(" AS IMPATTUALE, COALESCE(da.IMPINI, d.IMPINI) AS IMPINI, ") + collected +
               S(" AS TOTREV, d.IMPINI + ") + detailAssessed + S(" - ") + collected + S(" AS DISPMODIFIC, ") + detailAssessed + S(" - ") +
               collected + S(" AS DISPREV, d.NOTE, d.IDTIPORISC, tr.CODTIPORISC, ") + MlAs(S("DESTIPORISC"), S("tr")) +
               S(", COALESCE(tr.FLTIPORISC, 'N') AS FLTIPORISC, d.NOTERISC, r.DTAANN, d.CODSES, d.TMSLOCK FROM CFDETTREVERSALI d "
                 "JOIN CFREVERSALI r ON r.IDREV = d.IDREV "
                 "LEFT JOIN CFDETTACCERTAMENTI da ON da.IDACC = d.IDACC AND da.NUMDETTACC = d.NUMDETTACC "
                 "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
                 "LEFT JOIN CFTIPIRISCOSSIONE tr ON tr.IDTIPORISC = d.IDTIPORISC") +
               ActJoin(S("COALESCE(d.IDATTO, r.IDATTO)")));
    // IMPCOMP and IMPRES: the reduction on competence and on residues; NUMDISSTOR, DTADISSTOR the
    // treasury list that carries it.
    m.view(S("VWFRMCFSTORNIREV"),
           S("SELECT s.IDREV, s.NUMDETTREV, s.NUMSTORNOREV, s.ESER, s.DTAMOV, s.IDTIPOVAR, ") + MlAs(S("DESTIPOVAR"), S("v")) + S(", ") +
               ActColumns(S("s.IDATTO")) + S(", ") + MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("s")) +
               S(", s.CODCDR, s.NUMCDR, s.CODRESP, COALESCE(s.IMPDIMCOMP, 0) + COALESCE(s.IMPDIMRES, 0) AS IMPSTORNO, "
                 "s.IMPDIMCOMP, s.IMPDIMRES, COALESCE(s.IMPDIMCOMP, 0) AS IMPCOMP, COALESCE(s.IMPDIMRES, 0) AS IMPRES, "
                 "s.NUMDISSTOR, s.DTADISSTOR, s.CODSES, s.TMSLOCK FROM CFSTORNIREV s LEFT JOIN CFTIPIVAR v ON v.IDTIPOVAR = s.IDTIPOVAR") +
               ActJoin(S("s.IDATTO")));

    // The withholdings of the invoices linked to a collection-order detail; IMPRITREV the part of the
    // invoice's withholding that falls on the linked amount, rounded to the cent.
    m.view(S("VWFRMREVFATRIT"),
           S("SELECT x.IDREV, x.NUMDETTREV, x.IDFATFIN, f.IDFATT, x.IMPFIN, f.IMPFATT, COALESCE(f.IMPRIT, 0) AS IMPRIT, "
             "CASE WHEN COALESCE(f.IMPFATT, 0) = 0 THEN 0 ELSE (2 * COALESCE(f.IMPRIT, 0) * COALESCE(x.IMPFIN, 0) + f.IMPFATT) "
             "/ (2 * f.IMPFATT) END AS IMPRITREV FROM CFFATFIN x JOIN CIFATTURE f ON f.IDFATT = x.IDFATT WHERE x.IDREV IS NOT NULL"));

    // Every destination once with no chapter (IDCAPITOLOE null), and again for each revenue chapter
    // destined to it.
    m.view(S("VWFRMCFDESTUSOCAP"),
           S("SELECT CAST(d.IDDEST AS VARCHAR(20)) || '§' AS ID, d.IDDEST, ") + MlAs(S("DESDEST"), S("d")) +
               S(", CAST(NULL AS BIGINT) AS IDCAPITOLOE FROM CFDESTINAZIONI d UNION "
                 "SELECT DISTINCT CAST(d.IDDEST AS VARCHAR(20)) || '§' || CAST(u.IDCAPITOLOE AS VARCHAR(20)) AS ID, d.IDDEST, ") +
               MlAs(S("DESDEST"), S("d")) + S(", u.IDCAPITOLOE FROM CFDESTUSO u JOIN CFDESTINAZIONI d ON d.IDDEST = u.IDDEST"));

    m.view(S("VWPRNSTAMPADISTREV"),
           TreasuryListPending(S("CFREVERSALI"), S("IDREV"), S("NUMREV"), S("DTAREV"), S("CFSTORNIREV"), S("NUMSTORNOREV")));
}

} // namespace corvan::db
