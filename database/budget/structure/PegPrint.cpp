// The rows of the management-plan print by centre or by manager, written for the calling session.
//
// Rules: the chapters of the year whose assignment has its centre number in the range of centres and
// its manager in the range of managers (both ranges apply); CODCDR of a row is the centre's number.
// STANZINI is the initial appropriation, ATTUALE the appropriation with its variations, IMPACC what
// the year's commitments (expenditure) or assessments (revenue) not annulled take, OBIETTIVO the
// amount proposed for the chapter, IMPCASSA the initial cash appropriation and IMPCASSAATT the cash
// with its variations. Kind "A" sums the articles of a chapter and UEB (no article, the amounts
// named SUM...).

#include "database/budget/structure/StructureInternal.h"

namespace corvan::db::budget {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kRows = QStringLiteral("CFPRNPEGPERCDR");
const char* const kAmounts[] = {"STANZINI", "ATTUALE", "IMPACC", "OBIETTIVO", "IMPCASSA", "IMPCASSAATT"};

} // namespace

void DeclarePlanPrint(Module& m)
{
    Columns(m.table(kRows), S("*CODSES:i *RIGA:i ESER:i APP:t1 CODCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 CAP:i ART:i UEB:t20 "
                              "DESANAGRCAP:t4000 STANZINI:a ATTUALE:a IMPACC:a OBIETTIVO:a IMPCASSA:a IMPCASSAATT:a"));

    RegisterFunction(S("PKCONTSTAMPA"), S("fnVwPRNPEGPerCdR"),
                     {In(S("ESER"), ParamType::Integer), In(S("CDRDA"), ParamType::Integer), In(S("CDRA"), ParamType::Integer),
                      In(S("RESPDA")), In(S("RESPA")), In(S("TIPO")), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const std::optional<qint64> year = c.integer(S("ESER"));
                         if (!year)
                             return c.fail(S("L'esercizio è obbligatorio."));
                         const QString kind = c.text(S("TIPO")).trimmed().toUpper();
                         if (kind != QLatin1String("G") && kind != QLatin1String("A"))
                             return c.fail(S("Tipo di stampa non valido: 'G' gestionale o 'A' autorizzatorio."));
                         for (const char* p : {"CDRDA", "CDRA", "RESPDA", "RESPA"})
                             if (c.isNull(S(p)))
                                 return c.fail(S("Gli intervalli dei centri e dei responsabili sono obbligatori."));
                         const bool byArticle = kind == QLatin1String("G");
                         QString joins;
                         const QString impacc = CommittedAmountSql(sql, *year, S("c"), joins);
                         const QString amounts[] = {
                             S("COALESCE(c.STANZINI, 0)"),
                             S("COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0)"),
                             impacc,
                             S("COALESCE(c.PROPOSTA, 0)"),
                             S("COALESCE(c.IMPCASSA, 0)"),
                             S("COALESCE(c.IMPCASSA, 0) + COALESCE(c.VARAUMCAS, 0) - COALESCE(c.VARDIMCAS, 0)"),
                         };
                         const QString article = byArticle ? S("c.ART") : S("CAST(NULL AS INTEGER)");
                         auto pick = [byArticle](const QString& e) { return byArticle ? e : S("MIN(") + e + S(")"); };
                         QString select = S("SELECT c.ESER AS ESER, c.APP AS APP, a.NUMCDR AS NUMCDR, a.CODRESP AS CODRESP, c.CAP AS CAP, ") + article +
                             S(" AS ART, c.UEB AS UEB, ") + pick(MlJoinSql(S("DESANAGRCAP"), S("g"))) + S(" AS DESANAGRCAP, ") +
                             pick(MlJoinSql(S("DESCDR"), S("d"))) + S(" AS DESCDR, ") + pick(S("r.DESRESP")) + S(" AS DESRESP");
                         for (int i = 0; i < 6; ++i)
                             select += S(", ") + (byArticle ? amounts[i] : S("SUM(") + amounts[i] + S(")")) + S(" AS ") + S(kAmounts[i]);
                         select += S(" FROM CFCAPITOLIPEG c JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                                     "LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP "
                                     "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART") +
                             joins + S(" WHERE c.ESER = ? AND a.NUMCDR BETWEEN ? AND ? AND a.CODRESP BETWEEN ? AND ?");
                         if (!byArticle)
                             select += S(" GROUP BY c.ESER, c.APP, a.NUMCDR, a.CODRESP, c.CAP, c.UEB");
                         sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kRows), {c.sessionCode()});
                         c.registerWorkTable(kRows);
                         // RIGA numbers the rows in the chapters' order; the print orders them itself
                         sql.exec(S("INSERT INTO %1 (CODSES, RIGA, ESER, APP, CODCDR, CODRESP, CAP, ART, UEB, DESANAGRCAP, DESCDR, DESRESP, "
                                    "STANZINI, ATTUALE, IMPACC, OBIETTIVO, IMPCASSA, IMPCASSAATT) "
                                    "SELECT %2, ROW_NUMBER() OVER (ORDER BY q.APP, q.NUMCDR, q.CODRESP, q.CAP, q.ART, q.UEB), q.* FROM (%3) q")
                                      .arg(kRows)
                                      .arg(c.sessionCode())
                                      .arg(select),
                                  {*year, c.value(S("CDRDA")), c.value(S("CDRA")), c.text(S("RESPDA")).trimmed(), c.text(S("RESPA")).trimmed()});
                         QStringList columns{S("CODSES"), S("RIGA"), S("ESER"), S("APP"), S("CODCDR"), S("DESCDR"), S("CODRESP"), S("DESRESP"),
                                             S("CAP"), S("ART"), S("UEB"), S("DESANAGRCAP")};
                         for (const char* a : kAmounts)
                             columns << (byArticle ? S(a) : S("%1 AS SUM%1").arg(S(a)));
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNPEGPERCDR"), S("SELECT ") + columns.join(S(", ")) + S(" FROM ") + kRows +
                                                                                                  S(" WHERE CODSES = :CODSESSIONE")));
                         return 1;
                     });
}

} // namespace corvan::db::budget
