// The three harmonised statements the finance office corrects before printing, row by row under a
// row lock: the fund for doubtful receivables by revenue type, the balance lines and the lines of
// the result of administration. The formation writes them from its own rows; the office's
// corrections then stand until the year is formed again.

#include "database/final_accounts/FinalAccountsInternal.h"
#include "database/final_accounts/FormationInternal.h"

#include "database/budget/preparation/DoubtfulDebtFund.h"
#include "database/budget/preparation/PreparationInternal.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

namespace corvan::db {

namespace {

// The Italian texts below carry accented letters, so the literals are decoded as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

// A year's total of a formation column over the rows that `where` names.
QString YearSum(const char* table, const char* column, const char* where = nullptr)
{
    // The result is SQL text with a placeholder where the year goes, which WriteLines binds later.
    // Conditions passed in `where` must name the summed rows by the alias x.
    return formation::FormedTotal(S(table), S(column), S("?"), where ? S(where) : QString());
}

// One printed line of a statement. The amounts are SQL expressions spliced into the insert, not
// figures.
struct Line {
    int number;
    const char* description;
    const char* sign;
    // With residues, a line needs either both of these or its own total, because the default total
    // is built from the two. Without residues the competence is inserted as it stands and must not
    // be empty.
    QString residues, competence;
    QString total = {}; // a line of the total column only (the cash), or a total that is not the sum of the two
};

// Replaces the year's lines of one statement, so running it again leaves no duplicates. Without
// residues the table has the single amount IMPORTO; with them it has competence, residues and
// total.
void WriteLines(SqlRunner& sql, const char* table, qint64 year, const std::vector<Line>& lines, bool withResidues)
{
    sql.exec(S("DELETE FROM %1 WHERE ESER = ?").arg(S(table)), {year});
    for (const Line& l : lines) {
        // These six values match the six leading placeholders of the insert. The line number is
        // given twice, once for NUMRIGA and once for ID.
        QVariantList values{year, l.number, l.number, S(l.description), S(l.sign), NewLockStamp()};
        QString amounts = l.competence;
        const auto orZero = [](const QString& a) { return a.isEmpty() ? S("0") : a; };
        // The order must follow the column list of the insert: competence, residues, total. An
        // empty amount becomes 0 so that the list keeps its three expressions.
        if (withResidues)
            amounts = S("%1, %2, %3").arg(orZero(l.competence), orZero(l.residues),
                                          l.total.isEmpty() ? S("(%1) + (%2)").arg(l.competence, l.residues) : l.total);
        // Counted on the finished text, because a default total repeats both amounts and their
        // placeholders. If competence and residues hold one each, the text holds four and the year
        // is bound four times after the six fixed values. A placeholder in an amount can therefore
        // stand for nothing but the year.
        for (int i = amounts.count(QLatin1Char('?')); i > 0; --i)
            values << year;
        // Rows are written with FLMODIFICAB 'S', the value RefuseFixedRow asks for before it lets
        // a correction through.
        sql.exec(S("INSERT INTO %1 (ESER, NUMRIGA, ID, DES, SEGNO, TMSLOCK, FLMODIFICAB, %2) VALUES (?, ?, ?, ?, ?, ?, 'S', %3)")
                     .arg(S(table), withResidues ? S("IMPCOMP, IMPRES, IMPTOT") : S("IMPORTO"), amounts),
                 values);
    }
}

// Update check shared by the three entities. It reads the flag from the stored row and refuses the
// write unless it is 'S'; a null flag counts as 'N'.
void RefuseFixedRow(EntityWrite& w)
{
    const QString table = w.table().name();
    // The fund table has the revenue type in its key, the two line tables do not. The values below
    // are added in the order of the placeholders of the chosen key.
    const bool fund = table == S("CFCONS118FSC");
    const QString key = fund ? S("ESER = ? AND UEB118 = ? AND NUMRIGA = ?") : S("ESER = ? AND NUMRIGA = ?");
    QVariantList values{w.value(S("ESER"))};
    if (fund)
        values << w.value(S("UEB118"));
    values << w.value(S("NUMRIGA"));
    if (w.sql().scalar(S("SELECT COALESCE(FLMODIFICAB, 'N') FROM %1 WHERE %2").arg(table, key), values).toString() != S("S"))
        w.refuse(S("La riga non è modificabile"));
}

// The fund of every formed year set aside again from its residues by the budget's rule (the
// five years before each year); a fund the office typed apart from the old minimum is kept, and
// the percentage follows the fund.
int RecomputeFund(CallContext& c)
{
    // The year asked for is used to check that its statement exists and in the message; the query
    // further down reads the rows of every year.
    SqlRunner& sql = c.sql();
    const qint64 year = *c.integer(S("ESER"));
    if (!sql.exists(S("SELECT 1 FROM CFCONS118FSC WHERE ESER = ?"), {year}))
        return c.fail(S("Non è stato generato il Bilancio consuntivo DLgs 118/2011 per l'anno %1").arg(year));
    // Comes before the rows are read, since the rewrite touches rows that other sessions may be
    // correcting one by one.
    RefuseHeldRows(c, S("CFCONS118FSC"));
    struct Row {
        qint64 year;
        QString type;
        qint64 number, residues, minimum, fund, typology;
    };
    // The rows are collected first, so the cursor is read to its end before the ratios are worked
    // out and the updates begin.
    std::vector<Row> rows;
    // The left join keeps a fund row whose type is not in the revenue register; its typology is
    // then 0.
    QSqlQuery q = sql.query(S("SELECT f.ESER, f.UEB118, f.NUMRIGA, COALESCE(f.IMPTOTRES, 0), COALESCE(f.IMPMINIMO, 0), "
                              "COALESCE(f.IMPFONDO, 0), COALESCE(u.IDCLASS2, 0) FROM CFCONS118FSC f "
                              "LEFT JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = f.UEB118 AND u.APP = 'E' ORDER BY f.ESER"),
                            {});
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toLongLong(),
                        q.value(4).toLongLong(), q.value(5).toLongLong(), q.value(6).toLongLong()});
    // Many rows share a year, so the ratios are worked out once per year and kept here.
    QHash<qint64, doubtfulfund::Ratios> ratios;
    const QString stamp = NewLockStamp();
    for (const Row& r : rows) {
        if (!ratios.contains(r.year))
            ratios.insert(r.year, doubtfulfund::CollectionRatios(sql, r.year));
        // The percentage is in hundredths of a percent, hence the divisor 10000: residues of
        // 200000 at 1250 (12.50%) give a minimum of 25000.
        const qint64 minimum = MulDivRound(r.residues, doubtfulfund::SetAsidePercentage(ratios[r.year].value(r.typology)), 10000);
        // A stored fund equal to the stored minimum counts as computed and moves with it. With an
        // old minimum of 1000 and a new one of 1200, a fund of 1000 becomes 1200 while a fund of
        // 1500 stays.
        const qint64 fund = r.fund != r.minimum ? r.fund : minimum;
        const qint64 share = doubtfulfund::ShareOf(fund, r.residues); // hundredths of a percent
        // The share becomes a decimal text with two padded digits: 1205 gives 12.05, which without
        // the padding would read 12.5.
        sql.later(S("UPDATE CFCONS118FSC SET IMPMINIMO = ?, IMPFONDO = ?, PERCACCANT = ?, TMSLOCK = ? WHERE ESER = ? AND UEB118 = ? "
                    "AND NUMRIGA = ?"),
                  {minimum, fund, QStringLiteral("%1.%2").arg(share / 100).arg(share % 100, 2, 10, QLatin1Char('0')), stamp, r.year,
                   r.type, r.number});
    }
    return 1;
}

} // namespace

namespace formation {

// Reads CFCONSE118 and CFCONSS118, so the year's rows must already be in those tables when this
// runs.
void WritePreparation118(SqlRunner& sql, qint64 year)
{
    // one fund row per revenue type, with the residues the year carries forward
    sql.exec(S("DELETE FROM CFCONS118FSC WHERE ESER = ?"), {year});
    // Minimum and fund both start at 0. Being equal, they count as untouched in RecomputeFund,
    // whose first run fills them. ID is a placeholder until the update below numbers the rows.
    sql.exec(S("INSERT INTO CFCONS118FSC (ESER, UEB118, NUMRIGA, ID, DES, IMPRESCORR, IMPRESPREC, IMPTOTRES, IMPMINIMO, IMPFONDO, PERCACCANT, "
               "FLMODIFICAB, TMSLOCK) SELECT t.ESER, t.UEB118, 1, 0, MAX(t.DESTIP), %1, %2, %3, 0, 0, 0, 'S', ? FROM CFCONSE118 t "
               "WHERE t.ESER = ? GROUP BY t.ESER, t.UEB118")
                 .arg(formation::FormedSum(S("t"), S("IMPRESCOMPRIP")), formation::FormedSum(S("t"), S("IMPRESPRECRIP")),
                      formation::FormedSum(S("t"), S("IMPRESTOTRIP"))),
             {NewLockStamp(), year});
    // the rows' identifiers in the order of their types
    sql.exec(S("UPDATE CFCONS118FSC SET ID = (SELECT COUNT(*) FROM CFCONS118FSC p WHERE p.ESER = CFCONS118FSC.ESER AND "
               "p.UEB118 <= CFCONS118FSC.UEB118) WHERE ESER = ?"),
             {year});
    const QString currentRevenue = YearSum("CFCONSE118", "IMPACC", "x.CODTIT IN (1, 2, 3)");
    // The fourth line is worked out from the sources, not from the three rows above it: revenue of
    // 1000 less 700 for title 1 and 100 for title 4 gives 200.
    WriteLines(sql, "CFCONS118EQBIL", year,
               {{1, "Entrate correnti (titoli 1, 2, 3)", "+", QString(), currentRevenue},
                {2, "Spese correnti (titolo 1)", "-", QString(), YearSum("CFCONSS118", "IMPIMP", "x.CODTIT = 1")},
                {3, "Rimborso prestiti (titolo 4)", "-", QString(), YearSum("CFCONSS118", "IMPIMP", "x.CODTIT = 4")},
                {4, "Equilibrio di parte corrente", "=", QString(),
                 currentRevenue + S(" - ") + YearSum("CFCONSS118", "IMPIMP", "x.CODTIT IN (1, 4)")}},
               false);
    // Cash moved in the year plus what it leaves open: 900 collected - 800 paid + 300 receivable -
    // 250 payable = 150.
    const QString result = YearSum("CFCONSE118", "IMPCOMPRISC") + S(" - ") + YearSum("CFCONSS118", "IMPCOMPPAG") + S(" + ") +
                           YearSum("CFCONSE118", "IMPRESCOMPRIP") + S(" - ") + YearSum("CFCONSS118", "IMPRESCOMPRIP");
    const QString resultResidues = YearSum("CFCONSE118", "IMPRESRISC") + S(" - ") + YearSum("CFCONSS118", "IMPRESPAG") + S(" + ") +
                                   YearSum("CFCONSE118", "IMPRESPRECRIP") + S(" - ") + YearSum("CFCONSS118", "IMPRESPRECRIP");
    const formation::Layout layout = formation::Layout::Harmonised;
    WriteLines(sql, "CFCONS118RISAMM", year,
               {{1, "Fondo di cassa al 1 gennaio", "+", QString(), QString(), formation::CashFundAtStart(layout, S("?"))},
                {2, "Riscossioni", "+", YearSum("CFCONSE118", "IMPRESRISC"), YearSum("CFCONSE118", "IMPCOMPRISC")},
                {3, "Pagamenti", "-", YearSum("CFCONSS118", "IMPRESPAG"), YearSum("CFCONSS118", "IMPCOMPPAG")},
                {4, "Fondo di cassa al 31 dicembre", "=", QString(), QString(), formation::CashAtEnd(layout, S("?"))},
                {5, "Pagamenti per azioni esecutive non regolarizzate al 31 dicembre", "-", QString(), QString(),
                 formation::UnregularisedPayments(S("?"))},
                {6, "Residui attivi", "+", YearSum("CFCONSE118", "IMPRESPRECRIP"), YearSum("CFCONSE118", "IMPRESCOMPRIP")},
                {7, "Residui passivi", "-", YearSum("CFCONSS118", "IMPRESPRECRIP"), YearSum("CFCONSS118", "IMPRESCOMPRIP")},
                {8, "Risultato di amministrazione", "=", resultResidues, result, formation::AdministrationResult(layout, S("?"))}},
               true);
}

} // namespace formation

void DeclarePreparation118(Module& m)
{
    const QString rowOf = S("ID:i DES:t1023 SEGNO:t1 FLMODIFICAB:t1 ");
    // The key columns here are the ones RefuseFixedRow searches by, so a change of key must be
    // made in both places.
    Columns(m.table(S("CFCONS118FSC")), S("*ESER:i *UEB118:t15 *NUMRIGA:i ID:i DES:t1023 IMPRESCORR:a IMPRESPREC:a IMPTOTRES:a IMPMINIMO:a "
                                          "IMPFONDO:a FLMODIFICAB:t1"))
        .rate(S("PERCACCANT"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFCONS118EQBIL")), S("*ESER:i *NUMRIGA:i ") + rowOf + S("IMPORTO:a")).lockStamp(S("CODSES"));
    Columns(m.table(S("CFCONS118RISAMM")), S("*ESER:i *NUMRIGA:i ") + rowOf + S("IMPCOMP:a IMPRES:a IMPTOT:a")).lockStamp(S("CODSES"));
    const QString package = S("PKSTAMPECHIUSURA");
    // A fund typed here that differs from the minimum is what RecomputeFund later recognises and
    // keeps; the minimum and the percentage are overwritten by that run.
    m.entity(package, S("CFCons118FSC"), S("CFCONS118FSC")).upd({S("IMPMINIMO"), S("IMPFONDO"), S("PERCACCANT")}).check(RefuseFixedRow);
    m.entity(package, S("CFCons118EqBil"), S("CFCONS118EQBIL")).upd({S("IMPORTO")}).check(RefuseFixedRow);
    // The total is the one column open to correction; competence and residues stay as formed.
    m.entity(package, S("CFCons118RisAmm"), S("CFCONS118RISAMM")).upd({S("IMPTOT")}).check(RefuseFixedRow);
    RegisterFunction(package, S("fnGenerazCons118FSC"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, RecomputeFund)
        .withoutLock(S("every year's fund rewritten at once, refused while another session holds one of its rows"));
}

} // namespace corvan::db
