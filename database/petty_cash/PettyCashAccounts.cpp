// The yearly accounts of the petty-cash office, month by month in two columns: the statement of the
// advance of the spending side (left "A": the draws shared to the boxes and the orders that refunded
// their vouchers; right "V": the vouchers paid and the deposits back into the treasury) and the
// account of the cash agent of the revenue side (left "R": the vouchers collected; right "V": the
// collection orders that took their money into the treasury). Each as detailed and summary views,
// for all boxes and per box (IDCASSA).

#include "database/budget/structure/ActTables.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashInternal.h"

namespace corvan::db::pettycash {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QString Month(const QString& date) { return S("CAST(SUBSTR(%1, 6, 2) AS INTEGER)").arg(date); }

// The rows of the advance, one per box: ESER, GRUPPO, PERIODO, DATA, OGGETTO, NUMERO, IMPORTO,
// ESTREMI, IDCASSA.
QString AdvanceRows()
{
    const QString orderAct = S("LEFT JOIN CFATTI at ON at.IDATTO = o.IDATTO LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = at.IDTIPOATTO ");
    return
        // the draws, each box its share
        S("SELECT s.ESER, 'A' AS GRUPPO, ") + Month(S("p.DTAPREL")) + S(" AS PERIODO, p.DTAPREL AS DATA, CASE WHEN o.IDMAND IS NULL THEN '") + ItalianGerman("Anticipazione", "Vorschuss") + S("' ELSE ") +
        MlJoinSql(S("OGGETTO"), S("o")) +
        S(" END AS OGGETTO, CAST(o.NUMMAND AS VARCHAR(81)) AS NUMERO, s.IMPASS AS IMPORTO, CAST(NULL AS VARCHAR(1247)) AS ESTREMI, s.IDCASSA "
          "FROM ECPRELMANDCAS s JOIN ECPRELMAND p ON p.IDPRELMAND = s.IDPRELMAND LEFT JOIN CFMANDATI o ON o.IDMAND = p.IDMAND WHERE p.APP = 'S' "
          "UNION ALL "
          // the orders that refunded the box's vouchers
          "SELECT b.ESER, 'A', ") +
        Month(S("o.DTAMAND")) + S(", o.DTAMAND, ") + MlJoinSql(S("OGGETTO"), S("o")) +
        S(", CAST(o.NUMMAND AS VARCHAR(81)), ") + figures::VoucherLinesSum(S("d")) + S(", CAST(NULL AS VARCHAR(1247)), b.IDCASSA "
          "FROM ECDETTBECSPESAMAND x JOIN ECDETTBECSPESA d ON d.IDBECSPESA = x.IDBECSPESA AND d.NUMDETTBEC = x.NUMDETTBEC "
          "JOIN ECBECSPESA b ON b.IDBECSPESA = d.IDBECSPESA JOIN CFMANDATI o ON o.IDMAND = x.IDMAND WHERE o.DTAANN IS NULL "
          "GROUP BY b.ESER, o.IDMAND, o.DTAMAND, o.NUMMAND, ") +
        MlJoinSql(S("OGGETTO"), S("o")) +
        S(", b.IDCASSA "
          "UNION ALL "
          // the vouchers paid, with the act of the order that refunded them
          "SELECT b.ESER, 'V', ") +
        Month(S("b.DTABEC")) + S(", b.DTABEC, ") + MlJoinSql(S("OGGETTO"), S("b")) +
        S(", CAST(b.NUMERO AS VARCHAR(81)), ") + figures::VoucherAmount(figures::Side::Expenditure, S("b")) + S(", (SELECT MIN(") +
        DesEstesaSql(S("at"), S("ta")) +
        S(") FROM ECDETTBECSPESAMAND x JOIN CFMANDATI o ON o.IDMAND = x.IDMAND ") + orderAct +
        S("WHERE x.IDBECSPESA = b.IDBECSPESA), b.IDCASSA FROM ECBECSPESA b "
          "UNION ALL "
          // the deposits back into the treasury, each box its share
          "SELECT s.ESER, 'V', ") +
        Month(S("p.DTAPREL")) + S(", p.DTAPREL, CASE WHEN r.IDREV IS NULL THEN '") + ItalianGerman("Versamento", "Einzahlung") + S("' ELSE ") +
        MlJoinSql(S("OGGETTO"), S("r")) + S(" END, CAST(r.NUMREV AS VARCHAR(81)), s.IMPASS, CAST(NULL AS VARCHAR(1247)), s.IDCASSA "
          "FROM ECPRELMANDCAS s JOIN ECPRELMAND p ON p.IDPRELMAND = s.IDPRELMAND LEFT JOIN CFREVERSALI r ON r.IDREV = p.IDREV WHERE p.APP = 'E'");
}

// The rows of the cash agent, one per box: ESER, GRUPPO, PERIODO, DATA, OGGETTO, NUMERO, IMPORTO,
// IDCASSA.
QString AgentRows()
{
    return S("SELECT b.ESER, 'R' AS GRUPPO, ") + Month(S("b.DTABEC")) + S(" AS PERIODO, b.DTABEC AS DATA, ") + MlJoinSql(S("OGGETTO"), S("b")) +
        S(" AS OGGETTO, CAST(b.NUMERO AS VARCHAR(81)) AS NUMERO, ") + figures::VoucherAmount(figures::Side::Revenue, S("b")) +
        S(" AS IMPORTO, b.IDCASSA FROM ECBECENTRATA b "
          "UNION ALL "
          "SELECT b.ESER, 'V', ") +
        Month(S("o.DTAREV")) + S(", o.DTAREV, ") + MlJoinSql(S("OGGETTO"), S("o")) +
        S(", CAST(o.NUMREV AS VARCHAR(81)), ") + figures::VoucherLinesSum(S("d")) + S(", b.IDCASSA FROM ECDETTBECENTRATA d "
          "JOIN ECBECENTRATA b ON b.IDBECENTRATA = d.IDBECENTRATA JOIN CFREVERSALI o ON o.IDREV = d.IDREV WHERE o.DTAANN IS NULL "
          "GROUP BY b.ESER, o.IDREV, o.DTAREV, o.NUMREV, ") +
        MlJoinSql(S("OGGETTO"), S("o")) + S(", b.IDCASSA");
}

// The detailed views for all boxes and per box, and the summary ones: per year, column and month,
// the total under the column's caption.
void DeclareAccount(Module& m, const QString& name, const QString& rows, const QString& columns, std::initializer_list<std::pair<const char*, QString>> captions)
{
    m.view(name + S("Cassa"), S("SELECT * FROM (") + rows + S(") x"));
    m.view(name, S("SELECT ") + columns + S(" FROM (") + rows + S(") x"));
    QString caption = S("CASE");
    for (const auto& [group, text] : captions)
        caption += S(" WHEN x.GRUPPO = '%1' THEN '%2'").arg(S(group), text);
    caption += S(" END");
    const QString summary = S("SELECT x.ESER, x.GRUPPO, x.PERIODO, ") + caption + S(" AS OGGETTO, CAST(SUM(x.IMPORTO) AS BIGINT) AS IMPORTO");
    m.view(name + S("GrCassa"), summary + S(", x.IDCASSA FROM (") + rows + S(") x GROUP BY x.ESER, x.GRUPPO, x.PERIODO, x.IDCASSA"));
    m.view(name + S("Gr"), summary + S(" FROM (") + rows + S(") x GROUP BY x.ESER, x.GRUPPO, x.PERIODO"));
}

} // namespace

void DeclareAccountViews(Module& m)
{
    DeclareAccount(m, S("VWPRNGESTANTPICCS"), AdvanceRows(), S("x.ESER, x.GRUPPO, x.PERIODO, x.DATA, x.OGGETTO, x.NUMERO, x.IMPORTO, x.ESTREMI"),
        { { "A", ItalianGerman("Anticipazioni e rimborsi periodici", "Vorschüsse und periodische Erstattungen") },
            { "V", ItalianGerman("Pagamenti e versamenti in tesoreria", "Zahlungen und Einzahlungen beim Schatzamt") } });
    DeclareAccount(m, S("VWPRNGESTAGENTECONT"), AgentRows(), S("x.ESER, x.GRUPPO, x.PERIODO, x.DATA, x.OGGETTO, x.NUMERO, x.IMPORTO"),
        { { "R", ItalianGerman("Riscossioni", "Einhebungen") }, { "V", ItalianGerman("Versamenti in tesoreria", "Einzahlungen beim Schatzamt") } });
}

} // namespace corvan::db::pettycash
