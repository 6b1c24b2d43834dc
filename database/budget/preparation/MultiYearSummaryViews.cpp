// The summaries of the multi-year budget: expenditure by title and intervention (the services'
// summary without the service), the programmes' totals by title, and the summary by programme of a
// session with its totals over every programme (TIPO "T1" for the consolidated and development
// parts, "T2" for their total, the programmes' total the deficit is added to).

#include "database/budget/preparation/PreparationInternal.h"

#include "database/engine/ColumnList.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kRows = QStringLiteral("CFPRNRIEPSPESEPERPRG");
const QString kTotals = QStringLiteral("CFPRNRIEPSPESEPERPRGTOT");

// The sums of the amount columns of a summary, as whole cents on both engines.
QString Sums(const QString& alias)
{
    QStringList out;
    for (const char* col : {"IMPCHIUSO", "IMPCORSO", "IMP1", "IMP2", "IMP3", "IMP4", "IMP5"})
        out << S("CAST(COALESCE(SUM(%1.%2), 0) AS BIGINT) AS %2").arg(alias, S(col));
    return out.join(S(", "));
}

QString Total(const QString& alias)
{
    return S("COALESCE(%1.IMP1, 0) + COALESCE(%1.IMP2, 0) + COALESCE(%1.IMP3, 0) AS IMPTOT").arg(alias);
}

QString Amounts(const QString& alias)
{
    return S("%1.IMPCHIUSO, %1.IMPCORSO, %1.IMP1, %1.IMP2, %1.IMP3, %1.IMP4, %1.IMP5, ").arg(alias) + Total(alias);
}

QString Kind(const QString& alias)
{
    return S("CASE %1.TIPO WHEN 'CO' THEN 'Consolidato' WHEN 'SV' THEN 'Sviluppo' WHEN 'T' THEN 'Totale' ELSE %1.TIPO END AS DESTIPO").arg(alias);
}

int ProgrammeSummary(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    SqlRunner& sql = c.sql();
    // a new print replaces the session's earlier rows
    for (const QString& t : {kRows, kTotals}) {
        sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(t), {c.sessionCode()});
        c.registerWorkTable(t);
    }
    const QString amounts = S("IMPCHIUSO, IMPCORSO, IMP1, IMP2, IMP3, IMP4, IMP5");
    sql.exec(S("INSERT INTO CFPRNRIEPSPESEPERPRG (CODSES, ESER, NOMPGMITA, PRG, NUMPGM, NOMPGM, NOMPGM__1, NOMPGM__2, NOMPGM__3, TIPO, ") +
                 amounts + S(") SELECT ?, x.ESER, x.NOMPGMITA, x.PRG, MAX(x.NUMPGM), MAX(x.NOMPGM), MAX(x.NOMPGM__1), MAX(x.NOMPGM__2), "
                             "MAX(x.NOMPGM__3), MAX(x.TIPO), ") +
                 Sums(S("x")) + S(" FROM CFSTAMPABILSPESEPERPRG x WHERE x.ESER = ? GROUP BY x.ESER, x.NOMPGMITA, x.PRG"),
             {c.sessionCode(), *year});
    sql.exec(S("INSERT INTO CFPRNRIEPSPESEPERPRGTOT (CODSES, ESER, PRG, TIPO, ") + amounts +
                 S(") SELECT ?, x.ESER, x.PRG, CASE WHEN x.PRG = 3 THEN 'T2' ELSE 'T1' END, ") + Sums(S("x")) +
                 S(" FROM CFPRNRIEPSPESEPERPRG x WHERE x.CODSES = ? GROUP BY x.ESER, x.PRG"),
             {c.sessionCode(), c.sessionCode()});
    return 1;
}

} // namespace

void DeclareMultiYearSummaryViews(Module& m)
{
    const QString amounts = S(" IMPCHIUSO:a IMPCORSO:a IMP1:a IMP2:a IMP3:a IMP4:a IMP5:a");
    Columns(m.table(kRows), S("*CODSES:i *ESER:i *NOMPGMITA:t255 *PRG:i NUMPGM:i NOMPGM:m1023 TIPO:t2") + amounts);
    Columns(m.table(kTotals), S("*CODSES:i *ESER:i *PRG:i TIPO:t2") + amounts);

    // the services' summary summed over the services of each title and intervention
    m.view(S("VWPRNRIEPPERINT"),
           S("SELECT CAST(x.ESER AS VARCHAR(40)) || '§' || x.CODTIT || '§' || x.CODINT || '§' || CAST(x.PRG AS VARCHAR(40)) AS ID, "
             "x.ESER, x.CODTIT, x.CODINT, ") +
               MlAs(S("DESTIT"), S("t")) + S(", ") + MlAs(S("DESINT"), S("i")) + S(", x.PRG, x.TIPO, ") + Kind(S("x")) +
               S(", x.ANNOCHIUSO, x.ANNOCORSO, ") + Amounts(S("x")) +
               S(" FROM (SELECT ESER, CODTIT, CODINT, PRG, MAX(TIPO) AS TIPO, MAX(ANNOCHIUSO) AS ANNOCHIUSO, MAX(ANNOCORSO) AS ANNOCORSO, ") +
               Sums(S("s")) +
               S(" FROM CFSTAMPABILRIEPPERSER s GROUP BY ESER, CODTIT, CODINT, PRG) x "
                 "LEFT JOIN CFTITOLI t ON t.APP = 'S' AND t.CODTIT = x.CODTIT "
                 "LEFT JOIN CFINTERVENTI i ON i.APP = 'S' AND i.CODTIT = x.CODTIT AND i.CODINT = x.CODINT"));
    // a programme's totals by title and part
    m.view(S("VWFRMCFSTAMPABILSPESEPERPRGTOT"),
           S("SELECT x.ESER, x.NUMPGM, x.NOMPGMITA, x.CODTIT, x.PRG, x.TIPO, ") + Amounts(S("x")) +
               S(" FROM (SELECT ESER, NUMPGM, NOMPGMITA, CODTIT, PRG, MAX(TIPO) AS TIPO, ") + Sums(S("s")) +
               S(" FROM CFSTAMPABILSPESEPERPRG s GROUP BY ESER, NUMPGM, NOMPGMITA, CODTIT, PRG) x"));
    // the session's rows: the print reads those of its session (CODSES)
    m.view(S("VWPRNRIEPSPESEPERPRG"), S("SELECT x.ESER, x.NUMPGM, ") + MlAs(S("NOMPGM"), S("x")) +
                                          S(", x.NOMPGMITA, x.PRG, x.TIPO, ") + Amounts(S("x")) + S(", x.CODSES FROM ") + kRows + S(" x"));
    m.view(S("VWPRNRIEPSPESEPERPRGTOT"),
           S("SELECT x.ESER, x.PRG, x.TIPO, ") + Amounts(S("x")) + S(", x.CODSES FROM ") + kTotals + S(" x"));

    RegisterFunction(S("PKCONTSTAMPA"), S("fnVwPRNRiepPerPrg"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))},
                     ProgrammeSummary);
}

} // namespace corvan::db
