// The general summary of the classification of expenditure of a year: for every title, function and
// service what the year's chapters committed, one column per intervention (IMP1 to IMP11, with the
// interventions' names of the title in DES1 to DES11) and the service's total (TOT, every
// intervention). Work rows of the session that asked; its close deletes them.

#include "database/final_accounts/FormationInternal.h"

#include "database/budget/preparation/PreparationInternal.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int kInterventions = 11;
const char* const kRows = "CFRIEPGENCLASSS";

int Summarise(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year < 1900 || *year > 9998)
        return c.fail(S("Campi obbligatori non inseriti o errati"));
    SqlRunner& sql = c.sql();
    const QString session = QString::number(c.sessionCode());
    c.registerWorkTable(S(kRows));
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(S(kRows)), {c.sessionCode()});
    const QString end = S("'%1-12-31'").arg(*year);
    QStringList columns{S("CODSES"), S("ESER"), S("CODTIT"), S("DESTIT"), S("CODCAT"), S("DESCAT"), S("CODSER"), S("DESSER")};
    QStringList sums, names;
    for (int i = 1; i <= kInterventions; ++i) {
        sums << S("CAST(SUM(CASE WHEN LTRIM(k.CODINT, '0') = '%1' THEN COALESCE(f.IMP, 0) ELSE 0 END) AS BIGINT) AS IMP%1").arg(i);
        names << S("(SELECT MIN(%1) FROM CFINTERVENTI i WHERE i.APP = 'S' AND i.CODTIT = g.CODTIT AND LTRIM(i.CODINT, '0') = '%2')")
                     .arg(MlJoinSql(S("DESINT"), S("i")))
                     .arg(i);
        columns << S("IMP%1").arg(i);
    }
    columns << S("TOT");
    for (int i = 1; i <= kInterventions; ++i)
        columns << S("DES%1").arg(i);
    QStringList amounts;
    for (int i = 1; i <= kInterventions; ++i)
        amounts << S("g.IMP%1").arg(i);
    // each chapter's committed figure from its one definition, summed by service and intervention
    const QString grouped = S("SELECT k.CODTIT, MIN(k.DESTIT) AS DESTIT, k.CODFNZ AS CODCAT, MIN(k.DESFNZ) AS DESCAT, k.CODSER, "
                              "MIN(k.DESSER) AS DESSER, %1, CAST(SUM(COALESCE(f.IMP, 0)) AS BIGINT) AS TOT FROM (%2) k LEFT JOIN (%3) f "
                              "ON f.IDCAPITOLO = k.IDCAPITOLO WHERE k.CODTIT IS NOT NULL GROUP BY k.CODTIT, k.CODFNZ, k.CODSER")
                                .arg(sums.join(S(", ")), ChapterClassSql(*year, false, false),
                                     figures::CommittedByChapter(figures::Side::Expenditure, QString(), end));
    sql.exec(S("INSERT INTO %1 (%2) SELECT %3, %4, g.CODTIT, g.DESTIT, g.CODCAT, g.DESCAT, g.CODSER, g.DESSER, %5, g.TOT, %6 FROM (%7) g")
                 .arg(S(kRows), columns.join(S(", ")), session, QString::number(*year), amounts.join(S(", ")), names.join(S(", ")), grouped));
    return 1;
}

int DeleteRows(CallContext& c)
{
    c.sql().exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(S(kRows)), {c.sessionCode()});
    return 1;
}

} // namespace

void DeclareClassificationSummary(Module& m)
{
    QString columns = S("CODSES:i ESER:i CODTIT:t1 DESTIT:t1023 CODCAT:t2 DESCAT:t1023 CODSER:t2 DESSER:t1023");
    for (int i = 1; i <= kInterventions; ++i)
        columns += S(" IMP%1:a").arg(i);
    columns += S(" TOT:a");
    for (int i = 1; i <= kInterventions; ++i)
        columns += S(" DES%1:t1023").arg(i);
    Columns(m.table(S(kRows)), columns).index({S("CODSES"), S("CODTIT")});
    m.view(S("VWPRNCFRIEPGENCLASSS"), S("SELECT t.* FROM CFRIEPGENCLASSS t"));
    const QString own = S("work rows of the calling session only");
    RegisterFunction(S("PKSTAMPECHIUSURA"), S("fnPrnRiepGenClassS"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, Summarise)
        .withoutLock(own);
    RegisterFunction(S("PKSTAMPECHIUSURA"), S("fnCFRiepGenClassSDel"), {SessionParam(S("CODSES"))}, DeleteRows).withoutLock(own);
}

} // namespace corvan::db
