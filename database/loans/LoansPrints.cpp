// The views of the loan prints: each loan's yearly figures (instalment, capital and interest quota,
// the residual debt at the year's last instalment) and the quotas by chapter and unit; the session
// view of the yearly figures within the ranges of a print.

#include "database/loans/LoansDatabase.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"

namespace corvan::db::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QString Year(const QString& date) { return S("CAST(SUBSTR(%1, 1, 4) AS INTEGER)").arg(date); }

// The loan's columns with its lender, the lender's creditor and the years of its first and last
// instalment (aliases a, e, cr, f).
QString LoanColumns()
{
    return S("a.POSIZIONE, ") + MlAs(S("DESTIPOOPERA"), S("a")) + S(", a.IDENTEMUTUANTE, ") + MlAs(S("DESENTEMUTUANTE"), S("e")) +
        S(", e.IDCREDDEB, cr.DENOMINAZIONE AS DESCREDDEB, a.DTACONCESSIONE, a.DTAINIZIO, a.NUMDURATA, a.PERCSAGGIO, a.IMPCAPITALENOM, "
          "f.ANNOINIZIO, f.ANNOFINE");
}
// The joins of LoanColumns to the plan rows of alias p: each loan's years read once, not once a row.
const QString kLoanJoins = S("JOIN MUANAGRMUTUI a ON a.POSIZIONE = p.POSIZIONE LEFT JOIN MUENTIMUTUANTI e ON e.IDENTEMUTUANTE = a.IDENTEMUTUANTE "
                             "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = e.IDCREDDEB LEFT JOIN (SELECT POSIZIONE, ") +
    Year(S("MIN(DTASCADRATA)")) + S(" AS ANNOINIZIO, ") + Year(S("MAX(DTASCADRATA)")) +
    S(" AS ANNOFINE FROM MUPIANIAMMORT GROUP BY POSIZIONE) f ON f.POSIZIONE = a.POSIZIONE ");

QString YearlySql()
{
    return S("SELECT CAST(y.ESER AS VARCHAR(4)) || '/' || y.POSIZIONE AS ID, y.ESER, ") + LoanColumns() +
        S(", y.IMPRATAANNUALE, y.IMPQUOTACAPITANNUALE, y.IMPQUOTAINTERANNUALE, l.IMPDEBITORES AS IMPDEBITORESANNUALE FROM (SELECT ") +
        Year(S("p.DTASCADRATA")) +
        S(" AS ESER, p.POSIZIONE, CAST(SUM(COALESCE(p.IMPQUOTACAPIT, 0) + COALESCE(p.IMPQUOTAINTER, 0)) AS BIGINT) AS IMPRATAANNUALE, "
          "CAST(SUM(COALESCE(p.IMPQUOTACAPIT, 0)) AS BIGINT) AS IMPQUOTACAPITANNUALE, CAST(SUM(COALESCE(p.IMPQUOTAINTER, 0)) AS BIGINT) AS IMPQUOTAINTERANNUALE "
          "FROM MUPIANIAMMORT p GROUP BY ") +
        Year(S("p.DTASCADRATA")) + S(", p.POSIZIONE) y ") +
        // the residual of the year's last instalment (the highest number among those of its last due
        // date), numbered in one pass over the plan rather than searched for each year of each loan
        S("LEFT JOIN (SELECT POSIZIONE, ") + Year(S("DTASCADRATA")) +
        S(" AS ESER, IMPDEBITORES, ROW_NUMBER() OVER (PARTITION BY POSIZIONE, ") + Year(S("DTASCADRATA")) +
        S(" ORDER BY DTASCADRATA DESC, NUMRATA DESC) AS ULTIMA FROM MUPIANIAMMORT WHERE DTASCADRATA IS NOT NULL) l "
          "ON l.POSIZIONE = y.POSIZIONE AND l.ESER = y.ESER AND l.ULTIMA = 1 ") +
        QString(kLoanJoins).replace(S("a.POSIZIONE = p.POSIZIONE"), S("a.POSIZIONE = y.POSIZIONE"));
}

// One row per assigned quota: the capital quota of the plan row, each interest assignment.
QString QuotasSql()
{
    // the chapter with what its heading prints: description, responsibility centre, manager, economic item
    const QString chapter = S(", k.UEB, ") + MlAs(S("DESUEB"), S("u")) +
        S(", k.IDCAPITOLO, k.CAP, k.ART, k.CAP * 1000 + k.ART AS CAPART, v.DESANAGRCAP, v.NUMCDR, v.DESCDR, v.CODRESP, v.DESRESP, k.CODVOCE2, ");
    const QString chapterJoins = S("LEFT JOIN CFCAPITOLIPEG k ON k.IDCAPITOLO = %1 LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = k.UEB AND u.APP = k.APP "
                                   "LEFT JOIN VWFRMCAPPEGDES v ON v.IDCAPITOLO = k.IDCAPITOLO ");
    return S("SELECT 'C' || p.POSIZIONE || '/' || CAST(p.NUMRATA AS VARCHAR(10)) AS ID, ") + Year(S("p.DTASCADRATA")) +
        S(" AS ESER, p.NUMRATA, p.DTASCADRATA, ") + LoanColumns() + chapter +
        S("'Quota Capitale' AS ETICHETTA, p.IMPQUOTACAPIT AS IMPQUOTA FROM MUPIANIAMMORT p ") + kLoanJoins + chapterJoins.arg(S("p.IDCAPQUOTACAPIT")) +
        S("WHERE p.IDCAPQUOTACAPIT IS NOT NULL UNION ALL SELECT 'I' || CAST(q.IDMANDMUTUO AS VARCHAR(20)), ") + Year(S("p.DTASCADRATA")) + S(" AS ESER, p.NUMRATA, p.DTASCADRATA, ") + LoanColumns() +
        chapter + S("'Quota Interessi' AS ETICHETTA, q.IMPCAPQUOTAINTER AS IMPQUOTA FROM MUMANDMUTUI q JOIN MUPIANIAMMORT p ON p.POSIZIONE = q.POSIZIONE "
                    "AND p.NUMRATA = q.NUMRATA ") +
        kLoanJoins + chapterJoins.arg(S("q.IDCAPQUOTAINTER")) + S("WHERE q.IDCAPQUOTAINTER IS NOT NULL");
}

// fnVwPRNElencoMutui: the yearly figures of the loans within the ranges, positions compared as the
// texts they are (their order as keys), every bound left empty open.
int YearlyView(CallContext& c)
{
    QStringList where;
    const auto bound = [&](const char* arg, const char* column, const char* op, bool number) {
        const QString v = c.text(S(arg)).trimmed();
        if (v.isEmpty())
            return true;
        bool ok = true;
        const qint64 n = number ? v.toLongLong(&ok) : 0;
        if (!ok)
            return false;
        where << S("%1 %2 %3").arg(S(column), S(op), number ? QString::number(n) : S("'") + QString(v).replace(S("'"), S("''")) + S("'"));
        return true;
    };
    if (!bound("ESERIN", "ESER", ">=", true) || !bound("ESERFIN", "ESER", "<=", true) || !bound("ENTEIN", "IDENTEMUTUANTE", ">=", true) ||
        !bound("ENTEFIN", "IDENTEMUTUANTE", "<=", true))
        return c.fail(S("Criteri di stampa non validi."));
    bound("POSIN", "POSIZIONE", ">=", false);
    bound("POSFIN", "POSIZIONE", "<=", false);
    const QString sql = S("SELECT * FROM VWPRNELENCOMUTUI") + (where.isEmpty() ? QString() : S(" WHERE ") + where.join(S(" AND ")));
    c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNMUTUI"), sql));
    return 1;
}

} // namespace

void RegisterPrintFunctions(Module& m)
{
    m.view(S("VWPRNELENCOMUTUI"), YearlySql());
    m.view(S("VWPRNELENCOMUTUIUEB"), QuotasSql());
    RegisterFunction(kPackage, S("fnVwPRNElencoMutui"),
                     {In(S("ESERIN")), In(S("ESERFIN")), In(S("ENTEIN")), In(S("ENTEFIN")), In(S("POSIN")), In(S("POSFIN")), SessionParam(), Out(S("NOMEVISTA"))},
                     YearlyView);
}

} // namespace corvan::db::loans
