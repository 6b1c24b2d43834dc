/*
 * Builds and runs the SQL behind the budget detailed by chapter. CreaVistaDettCap has to run
 * first, because it returns the view name that the other two functions place after FROM; an empty
 * name must not reach them. Both work on the caller's query in the same way: they close it,
 * replace its text, mark its amount columns and leave it open.
 */
#include "budget/preparation/DettaglioCapitoli.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Shared by the chapter query, which uses these names as they are, and the totals query, which
// puts SUM in front of them. A name added here must also be a column of the view.
const char* const kAmounts[] = {"IMPACC", "ASSESTATOPREV", "VARAUM", "VARDIM", "STANZIATOPREV", "STANZIATOPLUR1", "STANZIATOPLUR2"};

} // namespace

QString CreaVistaDettCap(const QString& kind, const QString& year, const FiltriDettCap& f)
{
    // Arguments go by position: the "?" is the eleventh, so the result is read back at index 10,
    // and an argument added before it moves that index.
    QStringList args{kind,
                     year,
                     f.revenue ? L("E") : L("S"),
                     f.centre.trimmed(),
                     f.manager.trimmed(),
                     f.title.trimmed(),
                     f.category.trimmed(),
                     f.resource.trimmed(),
                     f.revenue ? QString() : f.intervention.trimmed(),
                     GetSessionCode(),
                     L("?")};
    if (!CallStoredFunction(BudgetProc(), L("pkContStampa"), L("fnVwPRNBilDettCap"), args))
        return QString();
    const QString view = args.value(10).trimmed();
    // The name is later joined into SQL text, where a table name can't be a bound parameter.
    return IsSqlIdentifier(view) ? view : QString();
}

void ApriCapitoliDettCap(TCVOraQuery* query, const QString& view, const FiltriDettCap& f, bool moved, bool multiYear)
{
    // A typed centre or manager adds only a description column and its join; the codes themselves
    // went to the server when the view was made.
    const bool centre = !f.centre.trimmed().isEmpty();
    QStringList columns;
    QString joins;
    if (centre) {
        // the centre's number and its description in every language, joined as language columns are
        columns << L("v.NUMCDR || ' - ' || COALESCE(d.DESCDR, '') || s.SEPARAT || COALESCE(d.DESCDR__1, '') || s.SEPARAT || "
                     "COALESCE(d.DESCDR__2, '') || s.SEPARAT || COALESCE(d.DESCDR__3, '') AS DESCDR");
        joins += L(" CROSS JOIN VWSELSEPARAT s LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = v.NUMCDR");
    }
    if (!f.manager.trimmed().isEmpty()) {
        columns << L("r.CODRESP || ' - ' || COALESCE(r.DESRESP, '') AS DESRESP");
        joins += L(" LEFT JOIN CFRESPONSABILI r ON r.CODRESP = v.CODRESP");
    }
    QString sql = L("SELECT v.*") + (columns.isEmpty() ? QString() : L(", ") + columns.join(L(", "))) + L(" FROM ") + view + L(" v") + joins;
    // The signed sum decides: 100 and -100 give 0 and drop the chapter. One with only 500 in
    // STANZIATOPLUR1 is kept just in the multi-year case.
    if (moved)
        sql += multiYear ? L(" WHERE ( COALESCE(v.IMPACC, 0) + COALESCE(v.ASSESTATOPREV, 0) + COALESCE(v.STANZIATOPREV, 0) + "
                             "COALESCE(v.STANZIATOPLUR1, 0) + COALESCE(v.STANZIATOPLUR2, 0) ) > 0")
                         : L(" WHERE ( COALESCE(v.IMPACC, 0) + COALESCE(v.ASSESTATOPREV, 0) + COALESCE(v.STANZIATOPREV, 0) ) > 0");
    sql += L(" ORDER BY v.UEB, v.CAP, v.ART");

    query->close();
    query->setSql(sql);
    QStringList languages = f.revenue ? QStringList{L("DESANAGRCAP"), L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESINT")}
                                      : QStringList{L("DESANAGRCAP"), L("DESTIT"), L("DESFNZ"), L("DESSER"), L("DESINT")};
    if (centre)
        languages << L("DESCDR");
    query->setLanguageFields(languages);
    for (const char* a : kAmounts)
        query->setColumnType(L(a), FieldType::Amount);
    query->open();
}

void ApriTotaliDettCap(TCVOraQuery* query, const QString& view, bool byCategory)
{
    QStringList sums;
    // COALESCE makes a group of nulls add up to 0 instead of null.
    for (const char* a : kAmounts)
        sums << QStringLiteral("CAST(SUM(COALESCE(%1, 0)) AS BIGINT) SUM%1").arg(L(a));
    const QString keys = byCategory ? L("CODTIT, CODCAT") : L("CODTIT");
    // Columns outside GROUP BY need an aggregate, hence MAX. Year 2025, title 1 and category 02
    // give the ID 2025102.
    const QString select = byCategory ? L("SELECT MAX(CAST(ESER AS VARCHAR(10)) || CODTIT || CODCAT) ID, MAX(ESER) ESER, CODTIT, CODCAT, ")
                                      : L("SELECT MAX(CAST(ESER AS VARCHAR(10)) || CODTIT) ID, MAX(ESER) ESER, CODTIT, "
                                          "MAX(SERVCONTOTERZI) SERVCONTOTERZI, ");
    query->close();
    query->setSql(select + sums.join(L(", ")) + L(" FROM ") + view + L(" GROUP BY ") + keys + L(" ORDER BY ") + keys);
    for (const char* a : kAmounts)
        query->setColumnType(L("SUM") + L(a), FieldType::Amount);
    query->open();
}

} // namespace corvan::budget
