// The chapter register (once for all years), the chapters of the management plan of each year, the
// views through which the chapter frame and the movement forms choose a chapter, and
// "pkViewForm.fnCapPEGFlt", which names the views a host form reads.

#include "database/budget/structure/StructureInternal.h"

namespace corvan::db::budget {

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// The last two characters of the economic item; SUBSTR with a negative start is not portable.
QString Voce(const QString& alias) { return QStringLiteral("SUBSTR(%1.CODVOCE, LENGTH(%1.CODVOCE) - 1)").arg(alias); }

} // namespace

// The unit label of a chapter row: UEB, "/", the voce, " Cop. FPV" when covered by the multi-year fund.
QString DesUebSql(const QString& ueb, const QString& voce, const QString& coveredFlag)
{
    return QStringLiteral("COALESCE(%1, '') || '/' || COALESCE(%2, '') || CASE WHEN %3 = 'S' THEN ' Cop. FPV' ELSE '' END")
        .arg(ueb, voce, coveredFlag);
}

void DeclareChapters(Module& m)
{
    // ID is the side, the chapter padded to 8 digits and the article padded to 3: written by the
    // register's writes, unique like the key it is made of.
    Columns(m.table(S("CFANAGRAFICACAPITOLI")),
            S("*APP:t1 *CAP:i *ART:i ID:t12 DESANAGRCAP:m1023 MASTRODARE:t4 CONTODARE:i MASTROAVERE:t4 CONTOAVERE:i "
              "FLFONDOPLUR:f"))
        .values(S("APP"), {S("E"), S("S")})
        .lockStamp(S("CODSES"))
        .index({S("ID")}, true);

    Columns(m.table(S("CFCAPITOLIPEG")),
            S("*IDCAPITOLO:i ESER:i APP:t1 CAP:i ART:i UEB:t20 CODVOCE:t10 CODGEST:t10 CODCDR:i "
              "CODTIT:t1 CODCAT:t2 CODFNZ:t2 CODRIS:t4 CODSER:t2 CODINT:t2 CODCDC:t4 IDPROGRAMMA:i "
              "RESCONS:a RESVARMAG:a RESVARDIM:a PROPOSTA:a STANZINI:a VARAUM:a VARDIM:a ASSESTANNPREC:a ASSESTANNPLUR:a "
              "IMPCASSA:a VARAUMCAS:a VARDIMCAS:a ASSESTCASSAPLUR:a CODDIVISA:t3 "
              "FLDELREG:f FLFONDICOM:f FLRILIVA:f FLUNATANTUM:f FLFONDOPLUR:f FLCOPFPLUR:f FLENTRNORICOR:f "
              "MEMO:t4000 NOTE:t4000 UEB118:t15 IDDESPFIN:t20 CODESTESO:t30 "
              "CODPFLIV1:i CODPFLIV2:i CODPFLIV3:i CODPFLIV4:i CODPFLIV5:i CODVOCE2:t10 IDCOFOG:i"))
        .values(S("APP"), {S("E"), S("S")})
        .references(S("CODCDR"), S("CFCENTRIRESPONSABILITA"))
        .lockStamp(S("CODSES"))
        .index({S("ESER"), S("APP"), S("CAP"), S("ART")})
        .index({S("CODCDR")})
        // the same chapter in the years before (its residues): the equal columns first, the year range last
        .index({S("APP"), S("CAP"), S("ART"), S("ESER")});

    // The chapter as the frame and the movement forms read it, with the amounts kept on the chapter.
    m.view(S("VWFRMCFCAPITOLIPEG"), ChapterRowsSql(S("COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0)"),
                                                   S("COALESCE(c.IMPCASSA, 0) + COALESCE(c.VARAUMCAS, 0) - COALESCE(c.VARDIMCAS, 0)")));

    // Centres that hold chapters, one row per assignment, year and side that has any.
    m.view(S("VWFRMCFCDRCONCAP"),
           S("SELECT DISTINCT a.NUMCDR AS ID, a.NUMCDR, ") + MlAs(S("DESCDR"), S("d")) +
               S(", a.CODCDR, a.CODRESP, c.ESER, c.APP FROM CFCAPITOLIPEG c "
                 "JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR"));
}

QString ChapterRowsSql(const QString& adjusted, const QString& adjustedCash)
{
    QString chapter = S("SELECT c.IDCAPITOLO AS ID, c.IDCAPITOLO, c.ESER, c.APP, c.CAP, c.ART, ") + MlAs(S("DESANAGRCAP"), S("g")) +
        S(", c.UEB, c.CODVOCE, ") + Voce(S("c")) + S(" AS CODV, ") +
        DesUebSql(S("c.UEB"), Voce(S("c")), S("c.FLCOPFPLUR")) +
        S(" AS DESUEB, c.UEB118, COALESCE(c.FLCOPFPLUR, 'N') AS FLCOPFPLUR, "
          "a.NUMCDR, ") + MlAs(S("DESCDR"), S("d")) +
        S(", a.CODRESP, r.DESRESP, c.CODCDR, c.CODGEST, c.CODTIT, c.CODCAT, c.CODFNZ, c.CODRIS, c.CODSER, c.CODINT, "
          "c.CODCDC, c.IDPROGRAMMA, COALESCE(t.SERVCONTOTERZI, 'N') AS SERVCONTOTERZI, "
          "c.PROPOSTA, c.STANZINI, COALESCE(c.VARAUM, 0) AS VARAUM, COALESCE(c.VARDIM, 0) AS VARDIM, "
          "COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) AS ATTUALE, ") +
        adjusted + S(" AS ASSESTATO, c.ASSESTANNPREC, c.ASSESTANNPLUR, COALESCE(c.IMPCASSA, 0) AS IMPCASSA, "
          "COALESCE(c.VARAUMCAS, 0) AS VARAUMCAS, COALESCE(c.VARDIMCAS, 0) AS VARDIMCAS, ") +
        adjustedCash + S(" AS ASSESTATOCASSA, COALESCE(c.ASSESTCASSAPLUR, 0) AS ASSESTCASSAPLUR, "
          "COALESCE(c.FLFONDOPLUR, 'N') AS FLFONDOPLUR, COALESCE(c.FLENTRNORICOR, 'N') AS FLENTRNORICOR, "
          "COALESCE(c.FLDELREG, 'N') AS FLDELREG, COALESCE(c.FLFONDICOM, 'N') AS FLFONDICOM, "
          "COALESCE(c.FLRILIVA, 'N') AS FLRILIVA, COALESCE(c.FLUNATANTUM, 'N') AS FLUNATANTUM, c.MEMO, c.NOTE");
    QString joins;
    for (int n = 1; n <= 4; ++n) {
        const QString a = QStringLiteral("k%1").arg(n);
        chapter += QStringLiteral(", u.IDCLASS%1, %2.CODICE AS CODICE%1, CAST(%2.CODICE AS VARCHAR(10)) AS CODSTR%1").arg(n).arg(a);
        joins += QStringLiteral(" LEFT JOIN CFCLASSIF118 %1 ON %1.ID = u.IDCLASS%2").arg(a).arg(n);
    }
    chapter += S(", c.IDDESPFIN, c.CODESTESO, c.CODPFLIV1, c.CODPFLIV2, c.CODPFLIV3, c.CODPFLIV4, c.CODPFLIV5, c.CODVOCE2, "
                 "c.IDCOFOG, c.CODSES, c.TMSLOCK "
                 "FROM CFCAPITOLIPEG c "
                 "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                 "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                 "LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR "
                 "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP "
                 "LEFT JOIN CFTITOLI t ON t.APP = c.APP AND t.CODTIT = c.CODTIT "
                 "LEFT JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118") +
        joins;
    return chapter;
}

void DeclareChapterFunctions()
{
    // Every host form reads the design views: the body has no rule that narrows the chapters or the
    // centres of one form, so the host's name only comes along for such a rule.
    RegisterFunction(QStringLiteral("pkViewForm"), QStringLiteral("fnCapPEGFlt"),
                     {SessionParam(QStringLiteral("CODSES")), In(QStringLiteral("NOMEFORM")), Out(QStringLiteral("VISTACAP")),
                      Out(QStringLiteral("VISTACDR"))},
                     [](CallContext& c) {
                         c.setOutput(QStringLiteral("VISTACAP"), QStringLiteral("VWFRMCFCAPITOLIPEG"));
                         c.setOutput(QStringLiteral("VISTACDR"), QStringLiteral("VWFRMCFCDRCONCAP"));
                         return 1;
                     });
}

} // namespace corvan::db::budget
