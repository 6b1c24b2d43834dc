// The views of the harmonised statements of a formed year, read by their print form: sums of the
// harmonised formation's rows (CFCONSE118, CFCONSS118) by the classification each statement prints,
// and the year's tied fund and surplus or deficit beside them. The amounts are those the formation
// took from the one definitions of the figures; a view only adds them up.

#include "database/final_accounts/FinalAccountsInternal.h"
#include "database/final_accounts/FormationInternal.h"

#include "database/engine/Schema.h"

#include <QStringList>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const char* const kRevenueAmounts = "IMPRES IMPASSEST IMPASSESTCAS IMPRESRISC IMPCOMPRISC IMPTOTRISC IMPRIACRES IMPACC IMPMAGMINCAS "
                                    "IMPMAGMINCOMP IMPRESPRECRIP IMPRESCOMPRIP IMPRESTOTRIP";
const char* const kExpenditureAmounts = "IMPRES IMPASSEST IMPASSESTCAS IMPRESPAG IMPCOMPPAG IMPTOTPAG IMPRIACRES IMPIMP IMPRESPRECRIP "
                                        "IMPRESCOMPRIP IMPRESTOTRIP IMPFPV IMPECOCOMP";

// One statement: its view, the formation table it sums, the codes it groups by (each with its
// description where it has one) and the rows it takes.
struct Statement {
    const char* view;
    bool revenue;
    const char* keys; // "CODE:DESCRIPTION" or "CODE"
    const char* where;
};

const Statement kStatements[] = {
    {"VWPRNCFCONSE118", true, "CODTIT:DESTIT CODTIP:DESTIP", ""},
    {"VWPRNCFCONSETIT118", true, "CODTIT:DESTIT", ""},
    {"VWPRNCFCONSS118", false, "CODMIS:DESMIS CODPROGR:DESPROGR CODTIT:DESTIT", ""},
    {"VWPRNCFCONSSMIS118", false, "CODMIS:DESMIS", ""},
    {"VWPRNCFCONSSTIT118", false, "CODTIT:DESTIT", ""},
    {"VWPRNCFCONSFPV118", false, "CODMIS:DESMIS CODPROGR:DESPROGR", ""},
    {"VWPRNCFCONSECAT118", true, "CODTIT:DESTIT CODTIP:DESTIP CODCAT:DESCAT", ""},
    {"VWPRNCFCONSSMACCORR118", false, "CODMIS:DESMIS CODPROGR:DESPROGR CODMACR:DESMACR", "CODTIT = 1"},
    {"VWPRNCFCONSSMACCAPFIN118", false, "CODMIS:DESMIS CODPROGR:DESPROGR CODTIT:DESTIT CODMACR:DESMACR", "CODTIT IN (2, 3)"},
    {"VWPRNCFCONSSMACRIMB118", false, "CODMIS:DESMIS CODPROGR:DESPROGR CODMACR:DESMACR", "CODTIT = 4"},
    {"VWPRNCFCONSSMACSERVCTERZI118", false, "CODMIS:DESMIS CODPROGR:DESPROGR CODMACR:DESMACR", "CODTIT = 7"},
    {"VWPRNCFCONSSRIEPMAC118", false, "CODTIT:DESTIT CODMACR:DESMACR", ""},
    {"VWPRNCFCONSEACCPLUR118", true, "CODTIT:DESTIT CODTIP:DESTIP", ""},
    {"VWPRNCFCONSSIMPPLUR118", false, "CODTIT:DESTIT CODMACR:DESMACR", ""},
    {"VWPRNCFCONSSFUNDELREG118", false, "CODMIS:DESMIS CODPROGR:DESPROGR CODTIT:DESTIT", "FLDELREG = 'S'"},
    {"VWPRNCFCONSSFONDIUE118", false, "CODMIS:DESMIS CODPROGR:DESPROGR CODTIT:DESTIT", "FLFONDICOM = 'S'"},
};

QString Sums(const char* amounts, const char* alias = "t")
{
    QStringList out;
    for (const QString& a : S(amounts).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << S("CAST(SUM(COALESCE(%1.%2, 0)) AS BIGINT) AS %2").arg(S(alias), a);
    return out.join(S(", "));
}

QString StatementSql(const Statement& s)
{
    QStringList select{S("t.ESER")}, group{S("t.ESER")};
    for (const QString& key : S(s.keys).split(QLatin1Char(' '))) {
        const QStringList parts = key.split(QLatin1Char(':'));
        for (const QString& column : parts) {
            // a description is the same on every row of its code; MAX keeps the grouping on the codes
            select << (column == parts.first() ? S("t.") + column : S("MAX(t.%1) AS %1").arg(column));
            if (column == parts.first())
                group << S("t.") + column;
        }
    }
    return S("SELECT %1, %2 FROM %3 t%4 GROUP BY %5")
        .arg(select.join(S(", ")), Sums(s.revenue ? kRevenueAmounts : kExpenditureAmounts), s.revenue ? S("CFCONSE118") : S("CFCONSS118"),
             *s.where ? S(" WHERE ") + S(s.where) : QString(), group.join(S(", ")));
}

} // namespace

void DeclareStatements118(Module& m)
{
    for (const Statement& s : kStatements)
        m.view(S(s.view), StatementSql(s));

    // both sides by title, revenue first (GRUPPO 1: CODTIT; 2: CODTITS); no line of a fund
    m.view(S("VWPRNCONS118QGENRIAS"),
           S("SELECT t.ESER, 1 AS GRUPPO, t.CODTIT, 0 AS CODTITS, 'N' AS FLFONDO, MAX(t.DESTIT) AS DESTIT, "
             "CAST(SUM(COALESCE(t.IMPASSEST, 0)) AS BIGINT) AS IMPASSEST, CAST(SUM(COALESCE(t.IMPACC, 0)) AS BIGINT) AS IMPORTO, "
             "CAST(SUM(COALESCE(t.IMPTOTRISC, 0)) AS BIGINT) AS IMPCASSA FROM CFCONSE118 t GROUP BY t.ESER, t.CODTIT "
             "UNION ALL SELECT t.ESER, 2, 0, t.CODTIT, 'N', MAX(t.DESTIT), CAST(SUM(COALESCE(t.IMPASSEST, 0)) AS BIGINT), "
             "CAST(SUM(COALESCE(t.IMPIMP, 0)) AS BIGINT), CAST(SUM(COALESCE(t.IMPTOTPAG, 0)) AS BIGINT) FROM CFCONSS118 t GROUP BY t.ESER, t.CODTIT"));

    // the three statements the office corrects, as corrected
    m.view(S("VWPRNCFCONSEQBIL118"), S("SELECT t.* FROM CFCONS118EQBIL t"));
    m.view(S("VWPRNCFCONSRISAMM118"), S("SELECT t.* FROM CFCONS118RISAMM t"));
    m.view(S("VWPRNCFCONSFSC118"), S("SELECT t.* FROM CFCONS118FSC t"));
    // the forecasts by the harmonised unit, revenue ("E") and expenditure ("S")
    m.view(S("VWPRNCFCONSPFIN118"),
           S("SELECT t.ESER, 'E' AS APP, t.UEB118 AS CODICE, 1 AS NUMLIVELLO, MAX(t.DESTIP) AS DESCRIZIONE, "
             "CAST(SUM(COALESCE(t.IMPASSEST, 0)) AS BIGINT) AS IMPASSEST, CAST(SUM(COALESCE(t.IMPASSESTCAS, 0)) AS BIGINT) AS IMPASSESTCAS "
             "FROM CFCONSE118 t GROUP BY t.ESER, t.UEB118 UNION ALL SELECT t.ESER, 'S', t.UEB118, 1, MAX(t.DESMACR), "
             "CAST(SUM(COALESCE(t.IMPASSEST, 0)) AS BIGINT), CAST(SUM(COALESCE(t.IMPASSESTCAS, 0)) AS BIGINT) FROM CFCONSS118 t "
             "GROUP BY t.ESER, t.UEB118"));

    // the tied fund that enters a year's revenue: what the year before set aside for current (title 1)
    // and capital (title 2) expenditure
    m.view(S("VWPRNFPVCONSE118"),
           S("SELECT t.ESER + 1 AS ESER, CAST(SUM(CASE WHEN t.CODTIT = 1 THEN COALESCE(t.IMPFPV, 0) ELSE 0 END) AS BIGINT) AS FPVCONS_TIT1, "
             "CAST(SUM(CASE WHEN t.CODTIT = 2 THEN COALESCE(t.IMPFPV, 0) ELSE 0 END) AS BIGINT) AS FPVCONS_TIT2 FROM CFCONSS118 t GROUP BY t.ESER"));
    // the cash fund at 1 January of each year with a harmonised account or a recorded balance, the
    // year before's beside it, and the cash at 31 December
    m.view(S("VWPRNSALDICASSA118"),
           S("SELECT y.ESER, %1 AS IMPORTO, %2 AS IMPORTOPREC, %3 AS IMPORTOFINE FROM (SELECT ESER FROM CFCONSE118 UNION SELECT ESER FROM CFCONSS118 "
             "UNION SELECT ESER FROM CFSALDICASSA) y")
               .arg(formation::CashFundAtStart(formation::Layout::Harmonised, S("y.ESER")),
                    formation::CashFundAtStart(formation::Layout::Harmonised, S("(y.ESER - 1)")),
                    formation::CashAtEnd(formation::Layout::Harmonised, S("y.ESER"))));
    // the surplus applied and the deficit of the year, from the budget's rows
    for (const auto& [view, flag] : {std::pair{"VWPRNAVANZO118", "A"}, std::pair{"VWPRNDISAVANZO118", "D"}})
        m.view(S(view), S("SELECT a.ESER, CAST(SUM(COALESCE(a.IMPPREV, 0)) AS BIGINT) AS IMPAPPLPREV, "
                          "CAST(SUM(COALESCE(a.IMPATTUALEPREV, 0)) AS BIGINT) AS IMPATTUALEPREV FROM VWPRNAVDISAV118 a "
                          "WHERE a.FLAVDISAV = '%1' GROUP BY a.ESER")
                            .arg(S(flag)));
}

} // namespace corvan::db
