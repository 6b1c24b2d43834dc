// The residual items of a side at a reference date: the commitments (assessments) of the earlier
// years still open, as work rows of the session that asked and two views over them. Each movement
// carries what it was worth at the end of the year before the date's (its residue then), what the
// orders issued since (or, by choice, what the treasurer paid since) took of it, what it still waits
// for at the date, and the variation that balances the three (a cancellation within the year counts
// as a variation of all that was left). The summary adds the competence of the date's year chapter
// by chapter. Every figure comes from the one definitions of the figures.

#include "database/final_accounts/FinalAccountsInternal.h"

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/Figures.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QDate>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Work tables shared by Residues, which fills them, and DeclareResidues. The movements are filled
// on each completed run, the details for a detailed print, the competence for a summary that
// reaches the date's year.
const QString kMovements = QStringLiteral("CFRESIDUIMOV");
const QString kDetails = QStringLiteral("CFRESIDUIDETT");
const QString kCompetence = QStringLiteral("CFRESIDUICOMP");

// Dates are written into the SQL as ISO text, which sorts in date order, because the same day
// recurs many times inside the figure expressions and would otherwise need a bound value at each
// place.
QString Quoted(const QDate& d) { return S("'%1'").arg(d.toString(Qt::ISODate)); }

// The conditions of the criteria over the chapter `c` (and the movement `m` when given), their
// values bound in order.
struct Filter {
    // Conditions are appended with a leading AND, so the text must follow a first condition. Each
    // value is added together with its placeholder to keep the two in step.
    QString where;
    QVariantList values;
    // Both ends are inclusive, and a null end leaves that side open.
    void range(const QString& column, const QVariant& from, const QVariant& to)
    {
        if (!from.isNull()) {
            where += S(" AND %1 >= ?").arg(column);
            values << from;
        }
        if (!to.isNull()) {
            where += S(" AND %1 <= ?").arg(column);
            values << to;
        }
    }
};

// A range end that must be a whole number; false (and the message) for another text.
bool WholeNumber(CallContext& c, const char* name, QVariant& out)
{
    const QString text = c.text(S(name)).trimmed();
    // An empty criterion leaves `out` null, which range() takes as no limit.
    if (text.isEmpty())
        return true;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok) {
        c.fail(S("Valore non numerico per %1: %2").arg(S(name), text));
        return false;
    }
    out = n;
    return true;
}

// An empty text has to become a null value: as an empty string it would pass for a real limit in
// range().
QVariant TextOf(CallContext& c, const char* name)
{
    const QString text = c.text(S(name)).trimmed();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Checks the request, builds the filters, clears the session's rows, writes the movements and then
// either their details or the competence, and returns the names of the views to read. The
// movements must come first because the details are selected from them.
int Residues(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString app = c.text(S("APP")).trimmed().toUpper();
    // The letter is later written straight into SQL text and into the view names, so nothing but
    // these two values may get past this point.
    if (app != S("E") && app != S("S"))
        return c.fail(S("Appartenenza non valida: 'E' entrata, 'S' spesa."));
    const figures::Side side = figures::SideOfApp(app);
    const figures::SideTables& t = figures::TablesOf(side);
    const QString mode = c.text(S("TIPORIF")).trimmed();
    if (mode != S("1") && mode != S("2"))
        return c.fail(S("Riferimento non valido: '1' reversale/mandato, '2' riscosso/pagato."));
    // Chooses what reduces a residue: the treasurer's payments or collections for '2', the orders
    // issued for '1'.
    const bool paid = mode == S("2");
    const QString kind = c.text(S("TIPOSTAMPA")).trimmed().toUpper();
    if (kind != S("S") && kind != S("D"))
        return c.fail(S("Tipologia di stampa non valida: 'S' sintetica, 'D' dettagliata."));
    const std::optional<qint64> fromYear = c.integer(S("ESERDA")), toYear = c.integer(S("ESERA"));
    if (!fromYear || !toYear)
        return c.fail(S("Indicare gli esercizi di inizio e di fine."));
    if (*fromYear > *toYear)
        return c.fail(S("L'esercizio di inizio segue quello di fine."));
    const std::optional<QDate> day = c.date(S("DTARIF"));
    if (!day)
        return c.fail(S("La data di riferimento è obbligatoria."));
    const int year = day->year();
    // The last year may equal the date's year but not follow it: 2024 with a date of 30/06/2023 is
    // refused.
    if (*toYear > year)
        return c.fail(S("Non è possibile calcolare i residui per una data inferiore al 01/01/%1").arg(*toYear));
    for (const QString& table : {t.head, t.orders, t.orderDetails})
        if (!sql.tableExists(table))
            return c.fail(S("La tabella %1 dei movimenti non c'è in questo ente.").arg(table));

    // the criteria on the chapters and the movements
    const bool harmonised = ReadOption(sql, S("CODSTPDLGS118")).toUpper() == S("S");
    // The chapter conditions (f) and the movement conditions (fm) are kept apart because the
    // competence query further down reads chapters without the alias m and can take f alone.
    Filter f, fm;
    QVariant n[14];
    // The order matters, since the code below picks the values by position: from at the even
    // index, to at the odd one, with chapters at 2 and 3, articles at 4 and 5, and levels from 6
    // on.
    const char* const numbers[] = {"CDRDA", "CDRA", "CAPDA", "CAPA", "ARTDA", "ARTA", "LIV1DA", "LIV1A", "LIV2DA", "LIV2A",
                                   "LIV3DA", "LIV3A", "LIV4DA", "LIV4A"};
    // WholeNumber has already set the message. This runs before the deletes, so a wrong number
    // leaves the session's earlier rows in place.
    for (int i = 0; i < 14; ++i)
        if (!WholeNumber(c, numbers[i], n[i]))
            return 0;
    // The application letter is the first value bound, for the first condition on the next line.
    f.values << app;
    f.where = S("c.APP = ?");
    // the centre and the manager are the movements'; the rest the chapters'
    fm.range(S("m.NUMCDR"), n[0], n[1]);
    fm.range(S("m.CODRESP"), TextOf(c, "RESPDA"), TextOf(c, "RESPA"));
    // chapter and article as one key: from 10/3 to 12/1 takes 11 with every article
    if (!n[2].isNull()) {
        f.where += S(" AND (c.CAP > ? OR (c.CAP = ? AND c.ART >= ?))");
        // A missing article means from article 0, the whole first chapter. An article given
        // without its chapter has no effect, as it is read nowhere else.
        f.values << n[2] << n[2] << (n[4].isNull() ? QVariant(0) : n[4]);
    }
    if (!n[3].isNull()) {
        f.where += S(" AND (c.CAP < ? OR (c.CAP = ? AND c.ART <= ?))");
        // A missing article means up to 999, so that the last chapter is taken with its articles
        // and not cut at the first.
        f.values << n[3] << n[3] << (n[5].isNull() ? QVariant(999) : n[5]);
    }
    f.range(harmonised ? S("c.UEB118") : S("c.UEB"), TextOf(c, "UEBDA"), TextOf(c, "UEBA"));
    f.range(S("c.CODVOCE"), TextOf(c, "VOCEDA"), TextOf(c, "VOCEA"));
    QString levelJoin;
    // With the harmonised scheme the four levels come from the joined view. A chapter with no
    // match there stays in unless a level is asked for, since a comparison with null fails.
    if (harmonised) {
        levelJoin = S(" LEFT JOIN VWFRMCFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118 AND u.APP = c.APP");
        // Level 1 takes values 6 and 7, level 4 takes 12 and 13.
        for (int l = 0; l < 4; ++l)
            f.range(S("u.CODICE%1").arg(l + 1), n[6 + 2 * l], n[7 + 2 * l]);
    } else {
        // Revenue has three levels in this scheme, so the fourth pair of limits is not applied to
        // it.
        const QStringList levels = side == figures::Side::Revenue ? QStringList{S("CODTIT"), S("CODCAT"), S("CODRIS")}
                                                                  : QStringList{S("CODTIT"), S("CODFNZ"), S("CODSER"), S("CODINT")};
        for (int l = 0; l < levels.size(); ++l)
            f.range(S("CAST(c.%1 AS INTEGER)").arg(levels[l]), n[6 + 2 * l], n[7 + 2 * l]);
    }

    const QString session = QString::number(c.sessionCode());
    // All three tables are cleared whatever the print asks for. The summary view also reads the
    // competence table, which this run may not fill, and would otherwise show rows of an earlier
    // request.
    for (const QString& table : {kMovements, kDetails, kCompetence}) {
        sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(table), {c.sessionCode()});
        c.registerWorkTable(table);
    }

    // the residues: movements of the years asked, before the date's, standing at the year's start
    const QDate before(year - 1, 12, 31);
    // d is the reference day and b the last day of the year before it; a residue is measured at b
    // and followed up to d.
    const QString d = Quoted(*day), b = Quoted(before);
    // The date's own year has no residues yet. With a date in 2024 and a last year of 2024 the
    // movements stop at 2023; if the first year is 2024 too, the range is empty and no movement is
    // written.
    const qint64 lastResidueYear = std::min<qint64>(*toYear, year - 1);
    // A movement without a date counts as standing. One cancelled after b still stood at the
    // year's start, so it is kept here and its cancellation shows up in the variation.
    const QString standing = S("COALESCE(m.%1, '') <= %2 AND (m.DTAANN IS NULL OR m.DTAANN > %2)").arg(t.date, b);
    const QString cancelled = S("(m.DTAANN IS NOT NULL AND m.DTAANN <= %1)").arg(d);
    // on payments the residue is what the treasurer had not paid yet; on orders every movement's
    // figures at both days are read set-wise, each table once
    QString initial, left, settled, figureJoins;
    // The three figures must share one basis. Mixing payments with orders would push the
    // difference between them into the variation.
    if (paid) {
        initial = S("(%1 - %2)").arg(figures::Committed(side, S("m"), b), figures::PaidAsAt(side, S("m"), b));
        left = S("CASE WHEN %1 THEN 0 ELSE (%2 - %3) END").arg(cancelled, figures::Committed(side, S("m"), d), figures::PaidAsAt(side, S("m"), d));
        settled = S("(%1 - %2)").arg(figures::PaidAsAt(side, S("m"), d), figures::PaidAsAt(side, S("m"), b));
    } else {
        // vb and vd hold the variations at the two days, ob and od the orders. The joins are left
        // joins because a movement may have neither. Each grouped query must give one row per
        // movement, or the joins would multiply the movements.
        for (const auto& [alias, grouped] : {std::pair{"vb", figures::VariationsByMovement(side, b)}, {"vd", figures::VariationsByMovement(side, d)},
                                             {"ob", figures::OrderedAsAtByMovement(side, b)}, {"od", figures::OrderedAsAtByMovement(side, d)}})
            figureJoins += S(" LEFT JOIN (%1) %2 ON %2.%3 = m.%3").arg(grouped, S(alias), t.key);
        initial = S("(%1 - COALESCE(ob.IMP, 0))").arg(figures::CommittedWith(S("m"), S("vb.IMP")));
        // A movement cancelled by the reference day has nothing left, whatever its amounts say.
        left = S("CASE WHEN %1 THEN 0 ELSE (%2 - COALESCE(od.IMP, 0)) END").arg(cancelled, figures::CommittedWith(S("m"), S("vd.IMP")));
        // With 1000 at the start, 300 ordered since and 650 left, the insert below writes a
        // variation of 650 + 300 - 1000 = -50. Had the movement been cancelled, nothing would be
        // left and the variation would be -700.
        settled = S("(COALESCE(od.IMP, 0) - COALESCE(ob.IMP, 0))");
    }
    const QString number = side == figures::Side::Revenue ? S("m.NUMACC") : S("m.NUMIMP");
    QVariantList values{c.sessionCode()};
    // The order follows the statement: session, chapter conditions, movement conditions, then the
    // two years. A condition added elsewhere in the text must have its value put at the matching
    // place.
    values << f.values << fm.values << *fromYear << lastResidueYear;
    // the variation balances the three in the same pass, and a movement where nothing was left and
    // nothing moved is no residue
    sql.exec(S("INSERT INTO %1 (CODSES, ID, UEB, CODVOCE, CAP, ART, IDCAPITOLO, ESERCAP, NUMERO, NUMCDR, CODRESP, OGGETTO, "
               "IMPACCIMP, IMPRISCPAG, IMPRES, IMPVAR) SELECT ?, q.ID, q.UEB, q.CODVOCE, q.CAP, q.ART, q.IDCAPITOLO, q.ESERCAP, q.NUMERO, "
               "q.NUMCDR, q.CODRESP, q.OGGETTO, q.IMPACCIMP, q.IMPRISCPAG, q.IMPRES, COALESCE(q.IMPRES, 0) + COALESCE(q.IMPRISCPAG, 0) - "
               "COALESCE(q.IMPACCIMP, 0) FROM (SELECT m.%2 AS ID, %3 AS UEB, c.CODVOCE, c.CAP, c.ART, c.IDCAPITOLO, c.ESER AS ESERCAP, "
               "%4 AS NUMERO, m.NUMCDR, m.CODRESP, m.OGGETTO, %5 AS IMPACCIMP, %6 AS IMPRISCPAG, %7 AS IMPRES FROM %8 m "
               "JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO%9%12 WHERE %10 AND c.ESER >= ? AND c.ESER <= ? AND %11) q "
               "WHERE COALESCE(q.IMPACCIMP, 0) <> 0 OR COALESCE(q.IMPRES, 0) <> 0 OR COALESCE(q.IMPRISCPAG, 0) <> 0")
                 .arg(kMovements, t.key, harmonised ? S("c.UEB118") : S("c.UEB"), number, initial, settled, left, t.head, levelJoin,
                      f.where + fm.where, standing, figureJoins),
             values);
    if (kind == S("D")) {
        // each creditor's (debtor's) detail of the residues
        QString dt, dl, ds, detailJoins;
        if (paid) {
            dt = S("(%1 - %2)").arg(figures::DetailCommitted(side, S("dd"), b), figures::PaidAsAt(side, S("dd"), b, true));
            // A detail has no cancellation test of its own and relies on the movement's row
            // already written: where that has nothing left, as after a cancellation, its details
            // show nothing left either.
            dl = S("CASE WHEN r.IMPRES = 0 THEN 0 ELSE (%1 - %2) END")
                     .arg(figures::DetailCommitted(side, S("dd"), d), figures::PaidAsAt(side, S("dd"), d, true));
            ds = S("(%1 - %2)").arg(figures::PaidAsAt(side, S("dd"), d, true), figures::PaidAsAt(side, S("dd"), b, true));
        } else {
            // on orders every detail's figures at both days are read set-wise, as the movements'
            const QString n = S("NUMDETT") + t.key.mid(2);
            // A detail is matched by its movement and its number together. The number's column is
            // named NUMDETT followed by the movement key without its first two letters.
            for (const auto& [alias, grouped] : {std::pair{"vb", figures::DetailVariationsByDetail(side, b)}, {"vd", figures::DetailVariationsByDetail(side, d)},
                                                 {"ob", figures::OrderedAsAtByMovement(side, b, true)}, {"od", figures::OrderedAsAtByMovement(side, d, true)}})
                detailJoins += S(" LEFT JOIN (%1) %2 ON %2.%3 = dd.%3 AND %2.%4 = dd.%4").arg(grouped, S(alias), t.key, n);
            dt = S("(%1 - COALESCE(ob.IMP, 0))").arg(figures::CommittedWith(S("dd"), S("vb.IMP")));
            dl = S("CASE WHEN r.IMPRES = 0 THEN 0 ELSE (%1 - COALESCE(od.IMP, 0)) END").arg(figures::CommittedWith(S("dd"), S("vd.IMP")));
            ds = S("(COALESCE(od.IMP, 0) - COALESCE(ob.IMP, 0))");
        }
        const QString details = side == figures::Side::Revenue ? S("CFDETTACCERTAMENTI") : S("CFDETTIMPEGNI");
        // The joined rows are the movements just written, so the criteria hold for the details
        // without being repeated. The settled amount goes in before the amount left, following the
        // column list.
        sql.exec(S("INSERT INTO %1 (CODSES, ID, IDDETT, IDCREDDEB, IMPACCIMP, IMPRISCPAG, IMPRES) SELECT r.CODSES, r.ID, dd.NUMDETT%2, dd.IDCREDDEB, "
                   "%3, %4, %5 FROM %6 r JOIN %7 dd ON dd.%8 = r.ID%9 WHERE r.CODSES = ?")
                     .arg(kDetails, t.key.mid(2), dt, ds, dl, kMovements, details, t.key, detailJoins),
                 {c.sessionCode()});
    } else if (*toYear == year) {
        // the competence of the date's year, chapter by chapter
        QVariantList chapterValues{c.sessionCode()};
        // The competence covers the date's year alone, so the year is bound once after the chapter
        // conditions.
        chapterValues << f.values << year;
        // On payments the chapter's figure is the sum over its movements dated by d and not
        // cancelled by d. Here fm is the alias of the movement table inside the subquery, not the
        // filter above.
        const QString ordered = paid ? S("(SELECT CAST(SUM(%1) AS BIGINT) FROM %2 fm WHERE fm.IDCAPITOLO = c.IDCAPITOLO AND COALESCE(fm.%3, '') <= %4 "
                                         "AND (fm.DTAANN IS NULL OR fm.DTAANN > %4))")
                                           .arg(figures::PaidAsAt(side, S("fm"), d), t.head, t.date, d)
                                     : S("(%1)").arg(figures::ChapterOrdered(side, S("c.IDCAPITOLO"), d));
        const QString committed = S("(%1)").arg(figures::ChapterCommitted(side, S("c.IDCAPITOLO"), d));
        // What is left is the committed amount less the settled one: 500 less 200 leaves 300. A
        // chapter without movements still gets its row, with zeros, so its appropriation is shown.
        sql.exec(S("INSERT INTO %1 (CODSES, IDCAPITOLO, UEB, CODVOCE, CAP, ART, ESERCAP, ASSESTCOMP, IMPACCIMPCOMP, IMPRISCPAGCOMP, IMPRESCOMP) "
                   "SELECT ?, c.IDCAPITOLO, %2, c.CODVOCE, c.CAP, c.ART, c.ESER, %3, COALESCE(%4, 0), COALESCE(%5, 0), COALESCE(%4, 0) - COALESCE(%5, 0) "
                   "FROM CFCAPITOLIPEG c%6 WHERE %7 AND c.ESER = ?")
                     .arg(kCompetence, harmonised ? S("c.UEB118") : S("c.UEB"), figures::Appropriation(S("c")), committed, ordered, levelJoin,
                          f.where),
                 chapterValues);
    }

    // A subquery in place of a join, so a chapter missing from the register keeps its row with an
    // empty name. The text expects the outer rows to be called r.
    const QString chapterName = S("(SELECT a.DESANAGRCAP FROM CFANAGRAFICACAPITOLI a WHERE a.APP = '%1' AND a.CAP = r.CAP AND a.ART = r.ART)").arg(app);
    const QString centreName = S("(SELECT x.DESCDR FROM CFDESCENTRIRESP x WHERE x.NUMCDR = r.NUMCDR)");
    if (kind == S("S")) {
        // The two halves are matched by column position, each with zeros in the other's amounts.
        // They cannot describe the same chapter and year twice, as residues stop before the date's
        // year and the competence is of that year. The session number is written into the text
        // because a view takes no bound values.
        c.setOutput(S("NOMEVISTAA"),
                    c.createSessionView(S("VWRESIDUISINT") + app,
                                        S("SELECT r.UEB, r.CODVOCE, r.CAP, r.ART, %1 AS DESANAGRCAP, r.ESERCAP, r.IMPACCIMP, r.IMPRISCPAG, r.IMPRES, "
                                          "r.IMPVAR, 0 AS AssestComp, 0 AS IMPACCIMPCOMP, 0 AS IMPRISCPAGCOMP, 0 AS IMPRESCOMP FROM "
                                          "(SELECT UEB, CODVOCE, CAP, ART, ESERCAP, CAST(SUM(IMPACCIMP) AS BIGINT) AS IMPACCIMP, "
                                          "CAST(SUM(IMPRISCPAG) AS BIGINT) AS IMPRISCPAG, CAST(SUM(IMPRES) AS BIGINT) AS IMPRES, "
                                          "CAST(SUM(IMPVAR) AS BIGINT) AS IMPVAR FROM %2 WHERE CODSES = %3 GROUP BY UEB, CODVOCE, CAP, ART, ESERCAP) r "
                                          "UNION ALL SELECT r.UEB, r.CODVOCE, r.CAP, r.ART, %1, r.ESERCAP, 0, 0, 0, 0, r.ASSESTCOMP, r.IMPACCIMPCOMP, "
                                          "r.IMPRISCPAGCOMP, r.IMPRESCOMP FROM %4 r WHERE r.CODSES = %3")
                                            .arg(chapterName, kMovements, session, kCompetence)));
        c.setOutput(S("NOMEVISTAB"), QString());
        return 1;
    }
    // Without the register the column is a typed null, which keeps the view in the same shape for
    // its reader.
    const QString creditor = FindTable(S("CFANAGRCREDDEB"))
        ? S("(SELECT cr.DENOMINAZIONE FROM CFANAGRCREDDEB cr WHERE cr.IDCREDDEB = r.IDCREDDEB)")
        : S("CAST(NULL AS VARCHAR(10))");
    // lire at the fixed rate of 1936,27 to the euro, rounded half away from zero
    const auto lire = [](const char* a) {
        // Amounts are in cents and the result in whole lire: 2 cents give (387254 + 5000) / 10000
        // = 39. Integer division cuts towards zero, so a negative amount is turned positive,
        // rounded and turned back: -2 gives -39, where adding 5000 directly would give -38.
        return S("CASE WHEN r.%1 < 0 THEN -((-r.%1 * 193627 + 5000) / 10000) ELSE (r.%1 * 193627 + 5000) / 10000 END AS %1LIRE").arg(S(a));
    };
    c.setOutput(S("NOMEVISTAA"), c.createSessionView(S("VWRESIDUIDETT") + app,
                                                     S("SELECT r.ID, r.IDDETT, r.IDCREDDEB, %1 AS DEBITORE, r.IMPACCIMP, %2, r.IMPRISCPAG, %3, "
                                                       "r.IMPRES, %4 FROM %5 r WHERE r.CODSES = %6")
                                                         .arg(creditor, lire("IMPACCIMP"), lire("IMPRISCPAG"), lire("IMPRES"), kDetails, session)));
    // The second view gives the movements that the details of the first belong to; the two are
    // matched by ID.
    c.setOutput(S("NOMEVISTAB"), c.createSessionView(S("VWRESIDUIMOV") + app,
                                                     S("SELECT r.ID, r.UEB, r.CODVOCE, r.CAP, r.ART, r.ESERCAP, r.NUMERO AS numero, r.NUMCDR AS numcdr, "
                                                       "r.CODRESP, r.OGGETTO, %1 AS DESANAGRCAP, r.OGGETTO AS DESESTESA, %2 AS DESCDR, r.IMPACCIMP, "
                                                       "r.IMPRISCPAG, r.IMPRES, r.IMPVAR FROM %3 r WHERE r.CODSES = %4")
                                                         .arg(chapterName, centreName, kMovements, session)));
    return 1;
}

} // namespace

void DeclareResidues(Module& m)
{
    // The session is part of the key of the three tables, so two users can hold the same movement
    // or chapter at once.
    Columns(m.table(kMovements), S("*CODSES:i *ID:i UEB:t20 CODVOCE:t10 CAP:i ART:i IDCAPITOLO:i ESERCAP:i NUMERO:i NUMCDR:i CODRESP:t4 "
                                   "OGGETTO:m1000 IMPACCIMP:a IMPRISCPAG:a IMPRES:a IMPVAR:a"));
    Columns(m.table(kDetails), S("*CODSES:i *ID:i *IDDETT:i IDCREDDEB:i IMPACCIMP:a IMPRISCPAG:a IMPRES:a"));
    Columns(m.table(kCompetence), S("*CODSES:i *IDCAPITOLO:i UEB:t20 CODVOCE:t10 CAP:i ART:i ESERCAP:i ASSESTCOMP:a IMPACCIMPCOMP:a "
                                    "IMPRISCPAGCOMP:a IMPRESCOMP:a"));
    // The numeric limits are declared without a type and reach Residues as text, where WholeNumber
    // can name the wrong one in its message.
    std::vector<Param> params{In(S("TIPORIF")), In(S("ESERDA")), In(S("ESERA")), In(S("CDRDA")), In(S("CDRA")), In(S("RESPDA")), In(S("RESPA")),
                              In(S("APP")), In(S("TIPOSTAMPA"))};
    // Adds LIV1DA, LIV1A and so on up to LIV4A, the names that Residues reads by position in its
    // list.
    for (int l = 1; l <= 4; ++l)
        params.insert(params.end(), {In(S("LIV%1DA").arg(l)), In(S("LIV%1A").arg(l))});
    params.insert(params.end(), {In(S("CAPDA")), In(S("CAPA")), In(S("ARTDA")), In(S("ARTA")), In(S("UEBDA")), In(S("UEBA")), In(S("VOCEDA")),
                                 In(S("VOCEA")), In(S("DTARIF"), ParamType::Date), In(S("FLELETES")), SessionParam(S("CODSES")),
                                 Out(S("NOMEVISTAA")), Out(S("NOMEVISTAB"))});
    RegisterFunction(S("pkControlli"), S("fnVWResidui"), params, Residues).withoutLock(S("work rows of the calling session only"));
}

} // namespace corvan::db
