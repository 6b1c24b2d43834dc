// The row tables of the variations and the views the variation forms read.

#include "database/budget/variations/VariationsInternal.h"

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/Figures.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"

namespace corvan::db {

namespace {

// Builds the SQL text of the variation tables and of the views over them, and registers both on a
// Module. The same builders run once for the plan and once for the budget: a VariationKind
// supplies the table, key and view names, and its budget flag adds the cash, act and surplus
// columns. The larger views nest a select, so that the inner one computes base figure, increase
// and decrease under aliases and the outer one does the arithmetic on them. The builders share
// fixed aliases, above all v for the variation row and c for its chapter, so a renamed alias has
// to change in each of them.
QString S(const char* s) { return QString::fromUtf8(s); }

// A sum of amounts as a whole number of cents on both engines (PostgreSQL sums BIGINT as NUMERIC).
QString SumCents(const QString& expr) { return QStringLiteral("CAST(COALESCE(SUM(%1), 0) AS BIGINT)").arg(expr); }

// The chapter of a row with its register description, centre and manager.
QString ChapterJoins()
{
    // The text starts with a space and expects the variation row under the alias v just before it.
    // The chapter is an inner join, so a row without its chapter drops out of the views, while the
    // left joins keep a row whose centre or manager is not set. The centre comes first (a),
    // because both its description (d) and its manager (r) are reached through it.
    return S(" JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = v.IDCAPITOLO "
             "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
             "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
             "LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR "
             "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP");
}

QString RowsView(const VariationKind& k)
{
    // Each branch ends with a comma and a space because the next columns are appended directly.
    const QString header = k.budget ? S("v.IDVARBIL, v.ESER, v.NUMVARBIL, v.DTAVARBIL, v.NUMDELIBERA, v.DTADELIBERA, v.ORGDELIBERA, "
                                        "v.NUMDELIBCOR, v.DTADELIBCOR, v.IDATTOCAP, v.IDATTOUEB, v.DTASTORNO, v.FLPROVV, ")
                                    : S("v.IDVARPEG, v.ESER, v.NUMVARPEG, v.DTAVARPEG, v.NUMDELIBERA, v.DTADELIBERA, v.DTASTORNO, v.IDATTO, ");
    // Increase and decrease are coalesced because one null would turn the outer sum into null.
    // With STANZIATO 110000, no increase and a decrease of 3000, ASSESTATO comes to 107000.
    QString cols = header +
        S("v.UEB, v.APP, c.CAP, c.ART, ") +
        (k.budget ? S("c.UEB118, COALESCE(c.FLCOPFPLUR, 'N') AS FLCOPFPLUR, COALESCE(c.FLFONDOPLUR, 'N') AS FLFONDOPLUR, ") : QString()) +
        figures::VariedAppropriation(S("c"), false, k.table, k.id, S("v")) +
        S(" AS STANZIATO, COALESCE(v.VARAUM, 0) AS VARAUM, COALESCE(v.VARDIM, 0) AS VARDIM, ");
    // The applied surplus is a subquery and not a join, so a row with several surplus types still
    // appears once. Types applying 3000, 1000 and 200 cents give a TOTAPPLI of 4200, and a row
    // with none gives 0.
    if (k.budget)
        cols += figures::VariedAppropriation(S("c"), true, k.table, k.id, S("v")) +
            S(" AS ASSESTATOCASSA, COALESCE(v.VARAUMCAS, 0) AS VARAUMCAS, COALESCE(v.VARDIMCAS, 0) AS VARDIMCAS, "
              "(SELECT ") + SumCents(S("av.APPLI")) + S(" FROM CFVARBILAV av WHERE av.IDVARBIL = v.IDVARBIL) AS TOTAPPLI, ");
    // Both item catalogues are joined on the same CODVOCE, so the side of the chapter decides
    // which of the two descriptions is shown.
    cols += S("v.IDCAPITOLO, a.CODRESP, a.NUMCDR, ") + MlAs(S("DESANAGRCAP"), S("g")) + S(", c.CODVOCE, CASE WHEN c.APP = 'E' THEN ") +
        MlJoinSql(S("DESVOCE"), S("ve")) + S(" ELSE ") + MlJoinSql(S("DESVOCE"), S("vs")) +
        S(" END AS DESVOCE, ") + DestinedSql(S("c")) + S(" AS IMPDEST, v.CODSES, v.TMSLOCK");
    const QString inner = S("SELECT ") + cols + S(" FROM ") + k.table + S(" v") + ChapterJoins() +
        S(" LEFT JOIN CFVOCIECENTRATE ve ON ve.CODVOCEESTESO = c.CODVOCE LEFT JOIN CFVOCIECSPESE vs ON vs.CODVOCEESTESO = c.CODVOCE");
    const QString cash = k.budget ? S(", b.ASSESTATOCASSA + b.VARAUMCAS - b.VARDIMCAS AS ASSESTATOCASSANEW") : QString();
    return S("SELECT b.*, b.STANZIATO + b.VARAUM - b.VARDIM AS ASSESTATO") + cash + S(" FROM (") + inner + S(") b");
}

// Starts from the cost-centre rows (x) and reaches the variation row by its id; the chapter is the
// one on the variation row, not the copy kept in x. The plan's own split (s) is a left join, so a
// centre that the variation names but the split lacks is still listed.
QString CdcView(const VariationKind& k)
{
    const QString inner = S("SELECT v.IDCAPITOLO, v.UEB, v.APP, c.CAP, c.ART, x.CODCDC, ") + MlAs(S("DESCDC"), S("k")) +
        S(", ") + figures::VariedShare(S("s.IMPSTA"), S("v.IDCAPITOLO"), S("CDC"), S("CODCDC"), S("x.CODCDC"), k.table, k.id, S("v")) +
        S(" AS STANZIATOCDC, v.ESER, v.") + k.number + S(", COALESCE(x.VARAUM, 0) AS VARAUM, COALESCE(x.VARDIM, 0) AS VARDIM, v.") + k.id +
        S(", x.") + k.cdcNumber() + S(", c.CODCDR, a.NUMCDR, ") + MlAs(S("DESCDR"), S("d")) + S(", a.CODRESP, r.DESRESP FROM ") +
        k.cdcTable() + S(" x JOIN ") + k.table + S(" v ON v.") + k.id + S(" = x.") + k.id + ChapterJoins() +
        S(" LEFT JOIN CFCENTRIDICOSTORICAVO k ON k.CODCDC = x.CODCDC "
          "LEFT JOIN CFPEGPERCDC s ON s.IDCAPITOLO = v.IDCAPITOLO AND s.CODCDC = x.CODCDC");
    return S("SELECT b.*, b.STANZIATOCDC + b.VARAUM - b.VARDIM AS ASSESTATO FROM (") + inner + S(") b");
}

// Joins only the chapter, without centre or manager, and reaches the programme through the
// project. Project and programme both have a DESCRI, so each gets its own output name; the outer
// b.* needs them distinct.
QString PrgView(const VariationKind& k)
{
    const QString inner = S("SELECT v.IDCAPITOLO, c.CAP, c.ART, x.IDPROGETTO, v.APP, ") + MlAs(S("DESCRI"), S("t"), S("DESPROGETTO")) +
        S(", t.IDPROGRAMMA, ") + MlAs(S("DESCRI"), S("pg"), S("DESPROGRAMMA")) + S(", v.") + k.id + S(", x.") + k.prgNumber() +
        S(", v.ESER, v.") + k.number + S(", ") +
        figures::VariedShare(S("s.STANZINI"), S("v.IDCAPITOLO"), S("PRG"), S("IDPROGETTO"), S("x.IDPROGETTO"), k.table, k.id, S("v")) +
        S(" AS STANZIATOPROG, COALESCE(x.VARAUM, 0) AS VARAUM, COALESCE(x.VARDIM, 0) AS VARDIM, ") + MlAs(S("NOMPGT"), S("t")) + S(", ") +
        MlAs(S("NOMPGM"), S("pg")) + (k.budget ? S(", COALESCE(c.FLCOPFPLUR, 'N') AS FLCOPFPLUR") : QString()) + S(" FROM ") +
        k.prgTable() + S(" x JOIN ") + k.table + S(" v ON v.") + k.id + S(" = x.") + k.id +
        S(" JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = v.IDCAPITOLO "
          "LEFT JOIN CFPROGETTI t ON t.IDPROGETTO = x.IDPROGETTO LEFT JOIN CFPROGRAMMI pg ON pg.IDPROGRAMMA = t.IDPROGRAMMA "
          "LEFT JOIN CFPEGPERPROGR s ON s.IDCAPITOLO = v.IDCAPITOLO AND s.IDPROGETTO = x.IDPROGETTO");
    return S("SELECT b.*, b.STANZIATOPROG + b.VARAUM - b.VARDIM AS ASSESTATOPROG FROM (") + inner + S(") b");
}

// One row per chapter row: its change and what its cost-centre and programme rows add up to.
QString BalanceByChapter(const VariationKind& k)
{
    // Each detail table is summed in its own subquery. Joining both would pair every cost-centre
    // row with every programme row and inflate the sums. A chapter increase of 10000 with a single
    // centre row of 6000 gives VAR 10000 and VARCDC 6000, which leaves 4000 not split; no detail
    // rows give 0.
    auto details = [&](const QString& table) {
        return S("(SELECT ") + SumCents(S("COALESCE(x.VARAUM, 0) - COALESCE(x.VARDIM, 0)")) +
            QStringLiteral(" FROM %1 x WHERE x.%2 = v.%2)").arg(table, k.id);
    };
    return S("SELECT v.ESER, v.") + k.number + S(", v.IDCAPITOLO, COALESCE(v.VARAUM, 0) - COALESCE(v.VARDIM, 0) AS VAR, ") +
        details(k.cdcTable()) + S(" AS VARCDC, ") + details(k.prgTable()) +
        S(" AS VARPRG, c.CAP, c.ART, v.APP, v.UEB, ") + MlAs(S("DESANAGRCAP"), S("g")) + S(" FROM ") + k.table +
        S(" v JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = v.IDCAPITOLO "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART");
}

void DeclareViews(Module& m, const VariationKind& k)
{
    const QString v = k.suffix;
    m.view(S("VWFRMCFVAR") + v, RowsView(k));
    m.view(S("VWFRMCFVAR") + v + S("CDC"), CdcView(k));
    m.view(S("VWFRMCFVAR") + v + S("PRG"), PrgView(k));

    // The lists below start from the variation rows, so they offer only centres, managers and
    // chapters that some variation uses. DISTINCT folds repeated uses within a year into one line,
    // and the null filters remove what the left joins leave empty.
    const QString rows = S(" FROM ") + k.table + S(" v") + ChapterJoins();
    m.view(S("VWFRMCENTRIRESPVAR") + v,
           S("SELECT DISTINCT a.NUMCDR, ") + MlAs(S("DESCDR"), S("d")) + S(", v.ESER") + rows + S(" WHERE a.NUMCDR IS NOT NULL"));
    m.view(S("VWFRMRESPVAR") + v, S("SELECT DISTINCT r.CODRESP, r.DESRESP, v.ESER") + rows + S(" WHERE r.CODRESP IS NOT NULL"));
    m.view(S("VWFRMCAPPEGVAR") + v,
           S("SELECT DISTINCT c.APP, c.IDCAPITOLO, c.UEB, c.CAP, c.ART, ") + MlAs(S("DESANAGRCAP"), S("g")) + S(", v.ESER, c.UEB118") + rows);
    // A row with only the number or only the date of its resolution is still listed.
    m.view(S("VWFRMDELIBVAR") + v, S("SELECT DISTINCT ESER, NUMDELIBERA, DTADELIBERA") +
                                       (k.budget ? S(", NUMDELIBCOR, DTADELIBCOR") : QString()) + S(" FROM ") + k.table +
                                       S(" WHERE NUMDELIBERA IS NOT NULL OR DTADELIBERA IS NOT NULL"));

    const QString byChapter = BalanceByChapter(k);
    m.view(S("VWFRMCFVAR") + v + S("QUADRCAP"), byChapter);
    // The totals are net: chapter changes of 10000 and -4000 give a VAR of 6000. Opposite gaps in
    // two chapters can cancel here, so only the view by chapter shows where a split is off.
    m.view(S("VWFRMCFVAR") + v + S("QUADRTOT"), S("SELECT ESER, ") + k.number +
                                                    S(", ") + SumCents(S("VAR")) + S(" AS VAR, ") + SumCents(S("VARCDC")) + S(" AS VARCDC, ") +
                                                    SumCents(S("VARPRG")) + S(" AS VARPRG FROM (") + byChapter +
                                                    S(") q GROUP BY ESER, ") + k.number);
}

// The description of a project of the plan in each language, its name where it has none.
QString ProjectDescriptionSql()
{
    QStringList versions;
    // An empty description counts as missing and gives way to the name in the same language. The
    // last fallback is needed because a null operand would make the whole concatenation null.
    for (const QString& suffix : {QString(), S("__1"), S("__2"), S("__3")})
        versions << QStringLiteral("COALESCE(NULLIF(t.DESCRI%1, ''), t.NOMPGT%1, '')").arg(suffix);
    // The separators are written even around empty versions, so each language keeps its position.
    // The separator goes inside a quoted SQL literal and must not contain a single quote.
    return S("(") + versions.join(S(" || '") + LangSeparator + S("' || ")) + S(")");
}

} // namespace

// The alias must belong to the query around this subquery. The side picks the column to match:
// revenue by IDCAPITOLOE, expenditure by IDCAPITOLOS. A chapter without destinations gets 0, not
// null.
QString DestinedSql(const QString& chapter)
{
    return QStringLiteral("(SELECT %2 FROM CFDESTUSO u WHERE (%1.APP = 'E' AND u.IDCAPITOLOE = %1.IDCAPITOLO) "
                          "OR (%1.APP = 'S' AND u.IDCAPITOLOS = %1.IDCAPITOLO))")
        .arg(chapter, SumCents(S("u.IMPDEST")));
}

void DeclareVariationTables(Module& m)
{
    for (const VariationKind* k : {&PegKind(), &BilKind()}) {
        const QString own = k->budget ? S("VARAUMCAS:a VARDIMCAS:a ORGDELIBERA:t255 NUMDELIBCOR:t10 DTADELIBCOR:d IDATTOCAP:i IDATTOUEB:i FLPROVV:f")
                                      : S("IDATTO:i");
        // A variation has no header table: it is the set of rows sharing ESER and number, each
        // with its own id, so date and resolution are repeated on each row. That is why the index
        // on the pair is not the key. CODSES, which RowsView reads, comes from the lock stamp and
        // not from the column list.
        Columns(m.table(k->table), S("*") + k->id + S(":i ESER:i ") + k->number + S(":i ") + k->date +
                                       S(":d APP:t1 UEB:t20 IDCAPITOLO:i VARAUM:a VARDIM:a NUMDELIBERA:t10 DTADELIBERA:d DTASTORNO:d ") + own)
            .values(S("APP"), {S("E"), S("S")})
            .references(S("IDCAPITOLO"), S("CFCAPITOLIPEG"))
            .lockStamp(S("CODSES"))
            .index({S("ESER"), k->number})
            .index({S("IDCAPITOLO")});
        // A split row is identified by the id of its variation row plus its own number, so the
        // same centre is not excluded by the key from appearing twice under one row.
        Columns(m.table(k->cdcTable()), S("*") + k->id + S(":i *") + k->cdcNumber() + S(":i CODCDC:t4 IDCAPITOLO:i VARAUM:a VARDIM:a"))
            .references(k->id, k->table)
            .lockStamp(S("CODSES"));
        Columns(m.table(k->prgTable()), S("*") + k->id + S(":i *") + k->prgNumber() + S(":i IDPROGETTO:i IDCAPITOLO:i VARAUM:a VARDIM:a"))
            .references(k->id, k->table)
            .lockStamp(S("CODSES"));
    }
    // the surplus (types up to 4) or deficit (type 5) applied on a budget row
    Columns(m.table(S("CFVARBILAV")), S("*IDVARBIL:i *CODTIPOAVDISAV:i APPLI:a")).references(S("IDVARBIL"), S("CFVARBIL"));
}

void DeclareVariationViews(Module& m)
{
    DeclareViews(m, PegKind());
    DeclareViews(m, BilKind());

    // The chapters the variation wizard offers, as the chapter frame reads them, adjusted by the
    // posted variations of the plan and of the budget (the budget's alone move the cash).
    m.view(S("VWFRMCFCAPITOLIPEGVAR"),
           budget::ChapterRowsSql(figures::VariedAppropriation(S("c")), figures::VariedAppropriation(S("c"), true)));
    // The programmes and projects a chapter's programme split names.
    m.view(S("VWFRMCFPROGETTICAP"),
           S("SELECT t.IDPROGRAMMA, s.IDCAPITOLO, c.ESER, g.NUMPGM, ") + MlAs(S("NOMPGM"), S("g")) + S(", s.IDPROGETTO, t.NUMPGT, ") +
               ProjectDescriptionSql() +
               S(" AS DESCRI FROM CFPEGPERPROGR s JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = s.IDCAPITOLO "
                 "JOIN CFPROGETTI t ON t.IDPROGETTO = s.IDPROGETTO LEFT JOIN CFPROGRAMMI g ON g.IDPROGRAMMA = t.IDPROGRAMMA"));
    m.view(S("CFTIPIAVDISAV"), SurplusKindsSql());
}

} // namespace corvan::db
