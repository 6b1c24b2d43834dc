// The rows of the print of the availability of commitments (assessments), written for the calling
// session; one rule for both sides.
//
// Rules: the movements of the year on the side's chapters whose assignment has its centre and manager
// in their ranges, whose chapter (with its article, on the expenditure side, the two taken together)
// lies between the bounds and whose U.E.B. is in its range; one row per detail (creditor, debtor),
// with a cost-centre range (either bound may be left open) only the details of those centres. A
// commitment without details gives one row without a detail number; an assessment without details
// gives none. Everything stands as at the end of the reference date (none: as it stands now):
// movements and details dated after it, and movements cancelled by then, are left out; the head
// figure is the movement's committed (assessed) figure then, the line's the detail's, the drawn one
// what the orders took of the detail by then, net of the reductions made by then, and what is left
// the difference.
//
// Every chapter of the rows has one row of its figures at the reference date: on the expenditure side
// its own figures (committed, ordered, what is still to order, its appropriation, initial, with
// variations, the variations, and what is available), with a cost-centre range the sums of its lines
// beside its appropriation and availability; on the revenue side the sums of its lines, its
// appropriation and what the assessments standing at the date leave of it, which its lines carry too.
// The totals by U.E.B. (within the manager) and by centre add up their chapters.

#include "database/expenditure/prints/CommitmentAvailability.h"

#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Planner.h"
#include "database/engine/Schema.h"
#include "database/expenditure/prints/RevenuePrintSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// What a side's print is called and how its columns are named.
struct AvailabilitySide {
    figures::Side side;
    QString package, function, app, rows, chapters, view, firstView;
    QString id, number, date, detail, party;
    QString head, line, drawn, left, available; // the figures of a row
    QString total, totalDrawn, totalLeft;       // the same summed, in the totals
    bool articles, withoutDetails, ownChapterFigures;
};

const AvailabilitySide& SideOf(figures::Side side)
{
    static const AvailabilitySide expenditure{figures::Side::Expenditure,
                                              S("pkGestStampeSpese"), S("fnVWDispImpegni"), S("S"), S("CFPRNDISPIMP"), S("CFPRNDISPIMPCAP"),
                                              S("VWPRNDISPIMP"), S("VISTATEST"), S("IDIMP"), S("NUMIMP"), S("DATAIMP"), S("NUMDETTIMP"),
                                              S("CREDITORE"), S("TOT_TESTIMP"), S("TOT_IMP"), S("TOTMANDATI"), S("TOTDISPMAND"), S("DISPADIMP"),
                                              S("TOT_IMP"), S("TOTMANDATI"), S("TOTDISPMAND"), true, true, true};
    static const AvailabilitySide revenue{figures::Side::Revenue,
                                          S("pkGestStampeEntrate"), S("fnVWDispAccertamenti"), S("E"), S("CFPRNDISPACC"), S("CFPRNDISPACCCAP"),
                                          S("VWPRNDISPACC"), S("VISTADETT"), S("IDACC"), S("NUMACC"), S("DATAACC"), S("NUMDETTACC"),
                                          S("DEBITORE"), S("IMPTESTATA"), S("TOT_ACC"), S("TOTRISC"), S("TOTDISP"), S("DISPADACC"),
                                          S("TOTACC"), S("TOTRISC"), S("TOTDISP"), false, false, false};
    return side == figures::Side::Revenue ? revenue : expenditure;
}

QStringList RangeParams(const AvailabilitySide& s)
{
    QStringList p{S("CDRDA"), S("CDRA"), S("RESPDA"), S("RESPA"), S("CAPDA"), S("CAPA")};
    if (s.articles)
        p << S("ARTDA") << S("ARTA");
    return p << S("UEBDA") << S("UEBA");
}

// The texts each row shows of its chapter, its centre and manager: written once, in the chapter's row.
const QStringList& ChapterTexts()
{
    static const QStringList texts{S("DESCDR"), S("DESRESP"), S("DESANAGRCAP")};
    return texts;
}

const QString Figures = S("%1:a %2:a %3:a STANZINI:a STANZATT:a VARAUM:a VARDIM:a %4:a");

// The columns of a row as its view shows them, by name and type ("*" marks the key).
QStringList RowColumns(const AvailabilitySide& s)
{
    return (S("*CODSES:i *RIGA:i IDCAPITOLO:i NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 UEB:t20 CODVOCE:t10 CAP:i ART:i "
              "DESANAGRCAP:t4000 %1:i %2:i ESER:i %3:i %4:d OGGETTOTEST:t4000 %5:a IDCREDDEB:i %6:t255 CODCDC:t4 OGGETTODETT:t4000 ")
                .arg(s.id, s.detail, s.number, s.date, s.head, s.party) +
            Figures.arg(s.line, s.drawn, s.left, s.available))
        .split(QLatin1Char(' '));
}

// The columns of a chapter's figures, as its view shows them.
QStringList ChapterColumns(const AvailabilitySide& s)
{
    return (S("*CODSES:i *IDCAPITOLO:i NUMCDR:i CODRESP:t4 UEB:t20 CODVOCE:t10 CAP:i ART:i ") + Figures.arg(s.total, s.totalDrawn, s.totalLeft, s.available))
        .split(QLatin1Char(' '));
}

// The names of declared columns, each taken from `alias` or, for a text of the chapter, from `texts`.
QString Names(const QStringList& columns, const QString& alias, const QString& texts)
{
    QStringList names;
    for (const QString& column : columns) {
        const QString name = column.section(QLatin1Char(':'), 0, 0).remove(QLatin1Char('*'));
        names << (ChapterTexts().contains(name) ? texts : alias) + S(".") + name;
    }
    return names.join(S(", "));
}

int Prepare(CallContext& c, const AvailabilitySide& s)
{
    using namespace movementsql;
    SqlRunner& sql = c.sql();
    if (c.isNull(S("ESER")))
        return c.fail(S("L'esercizio è obbligatorio."));
    for (const QString& p : RangeParams(s))
        if (c.isNull(p))
            return c.fail(S("Gli intervalli dei centri, dei responsabili, dei capitoli e delle U.E.B. sono obbligatori."));
    const figures::SideTables& t = figures::TablesOf(s.side);
    revenueprints::Conditions w;
    w.add(S("c.ESER = ?"), {c.value(S("ESER"))});
    w.add(S("a.NUMCDR BETWEEN ? AND ?"), {c.value(S("CDRDA")), c.value(S("CDRA"))});
    w.add(S("a.CODRESP BETWEEN ? AND ?"), {c.text(S("RESPDA")).trimmed(), c.text(S("RESPA")).trimmed()});
    w.chapterBound(S("c"), c.value(S("CAPDA")), s.articles ? c.value(S("ARTDA")) : QVariant(), true);
    w.chapterBound(S("c"), c.value(S("CAPA")), s.articles ? c.value(S("ARTA")) : QVariant(), false);
    w.add(S("c.UEB BETWEEN ? AND ?"), {c.text(S("UEBDA")).trimmed(), c.text(S("UEBA")).trimmed()});
    w.ifSet(c.value(S("CDCDA")), S("d.CODCDC >= ?"));
    w.ifSet(c.value(S("CDCA")), S("d.CODCDC <= ?"));
    // the date as a column of the statement's own WITH query, so that the grouped figures bind no value
    const QString asAt = S("(SELECT p.D FROM p)");
    const QString detail = S("CASE WHEN d.%1 IS NULL THEN 0 ELSE %2 END").arg(s.detail);
    const QString committed = detail.arg(figures::CommittedWith(S("d"), S("zv.IMP")));
    const QString drawn = detail.arg(S("COALESCE(zd.IMP, 0)"));
    // the figures of every movement and detail grouped once, not worked out again for each row
    const QString byDetail = S(" AND %1.%2 = d.%2 AND %1.%3 = d.%3");
    const QString figuresJoined = S(" LEFT JOIN (%1) zm ON zm.%2 = m.%2 LEFT JOIN (%3) zv ON 1 = 1%4 LEFT JOIN (%5) zd ON 1 = 1%6")
                                      .arg(figures::VariationsByMovement(s.side, asAt), t.key, figures::DetailVariationsByDetail(s.side, asAt),
                                           byDetail.arg(S("zv"), t.key, s.detail), figures::OrderedAsAtByMovement(s.side, asAt, true),
                                           byDetail.arg(S("zd"), t.key, s.detail));
    const QString select =
        S("SELECT c.IDCAPITOLO, a.NUMCDR, a.CODRESP, c.UEB, c.CODVOCE, c.CAP, c.ART, m.%1, d.%2, m.ESER, "
          "m.%3, m.%4, ")
            .arg(t.key, s.detail, s.number, t.date) +
        MlJoinSql(S("OGGETTO"), S("m")) + S(", ") + figures::CommittedWith(S("m"), S("zm.IMP")) + S(", d.IDCREDDEB, cr.DENOMINAZIONE, d.CODCDC, ") +
        MlJoinSql(S("OGGETTO"), S("d")) + S(", ") + committed + S(" AS FLINE, ") + drawn + S(" AS FDRAWN") +
        S(" FROM p CROSS JOIN CFCAPITOLIPEG c "
          "JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
          "JOIN %1 m ON m.IDCAPITOLO = c.IDCAPITOLO AND m.ESER = c.ESER "
          "%2 %3 d ON d.%4 = m.%4 AND COALESCE(d.DTAMOV, '') <= p.D "
          "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB%7 "
          "WHERE c.APP = '%5' AND COALESCE(m.%6, '') <= p.D AND (m.DTAANN IS NULL OR m.DTAANN > p.D)")
            .arg(t.head, s.withoutDetails ? S("LEFT JOIN") : S("JOIN"), S("CFDETT") + t.head.mid(2), t.key, s.app, t.date, figuresJoined) +
        w.sql;
    const QVariant date = c.date(S("DTARIF")) ? c.value(S("DTARIF")) : QVariant(S("9999-12-31"));
    QVariantList values{date};
    values << w.values;
    revenueprints::StartRows(c, s.rows);
    // what is left, committed less drawn, as each row is written
    revenueprints::InsertNumbered(c, s.rows,
                                  S("IDCAPITOLO, NUMCDR, CODRESP, UEB, CODVOCE, CAP, ART, %1, %2, ESER, %3, %4, OGGETTOTEST, %5, IDCREDDEB, %6, "
                                    "CODCDC, OGGETTODETT, %7, %8, %9")
                                      .arg(s.id, s.detail, s.number, s.date, s.head, s.party, s.line, s.drawn, s.left),
                                  S("WITH p AS (SELECT CAST(? AS VARCHAR(10)) AS D) "), select,
                                  S("q.NUMCDR, q.CODRESP, q.UEB, q.CODVOCE, q.CAP, q.ART, q.%1, q.%2").arg(s.number, s.detail), values,
                                  S("q.FLINE - q.FDRAWN"));
    const QString session = QString::number(c.sessionCode());

    // each chapter of the rows once, with its figures worked out for all of them at once
    // the side's chapters of the year: a short list, where those of the rows would be read from every row
    const QString mine = S("%1.IDCAPITOLO IN (SELECT fk.IDCAPITOLO FROM CFCAPITOLIPEG fk WHERE fk.ESER = %2 AND fk.APP = '%3')")
                             .arg(S("%1"), QString::number(c.integer(S("ESER")).value_or(0)), s.app);
    // the date of the figures as a column of the statement's own WITH query: the set-wise figures bind no value
    const QString dated = S("(SELECT p.D FROM p)");
    const QString committedByChapter = figures::CommittedByChapter(s.side, mine.arg(S("fm")), dated);
    // a range of cost centres takes only the lines of its centres: the chapter then totals its lines
    const bool centres = [&] {
        for (const QString& p : {S("CDCDA"), S("CDCA")})
            if (!c.text(p).trimmed().isEmpty())
                return true;
        return false;
    }();
    const bool ownFigures = s.ownChapterFigures && !centres;
    const QString chapterCommitted = ownFigures ? S("COALESCE(zc.IMP, 0)") : S("k.FIMP");
    const QString chapterDrawn = ownFigures ? S("COALESCE(zo.IMP, 0)") : S("k.FDRAWN");
    const QString orderedJoin =
        ownFigures ? S(" LEFT JOIN (%1) zo ON zo.IDCAPITOLO = c.IDCAPITOLO").arg(figures::OrderedByChapter(s.side, mine.arg(S("fo")), dated)) : QString();
    revenueprints::StartRows(c, s.chapters);
    // the texts of the chapter, its centre and manager once for the chapter: its rows read them from here
    const QString texts = S(", %1, r.DESRESP, %2").arg(MlJoinSql(S("DESCDR"), S("cd")), MlJoinSql(S("DESANAGRCAP"), S("g")));
    const QString textsJoined = S(" LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = k.NUMCDR LEFT JOIN CFRESPONSABILI r ON r.CODRESP = k.CODRESP "
                                  "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART");
    sql.exec(S("INSERT INTO %1 (CODSES, IDCAPITOLO, NUMCDR, CODRESP, UEB, CODVOCE, CAP, ART, %2, %3, STANZINI, STANZATT, VARAUM, VARDIM, %4, "
               "DESCDR, DESRESP, DESANAGRCAP) ")
                     .arg(s.chapters, s.total, s.totalDrawn, s.available) +
                 S("WITH p AS (SELECT CAST(? AS VARCHAR(10)) AS D) "
                   "SELECT %1, c.IDCAPITOLO, k.NUMCDR, k.CODRESP, c.UEB, c.CODVOCE, c.CAP, c.ART, %2, %3, COALESCE(c.STANZINI, 0), %4, "
                   "COALESCE(c.VARAUM, 0), COALESCE(c.VARDIM, 0), %5")
                     .arg(session, chapterCommitted, chapterDrawn, figures::Appropriation(S("c")), figures::AvailableOf(S("c"), S("zc.IMP"))) +
                 texts +
                 S(" FROM CFCAPITOLIPEG c JOIN "
                   "(SELECT IDCAPITOLO, MIN(NUMCDR) AS NUMCDR, MIN(CODRESP) AS CODRESP, SUM(%1) AS FIMP, SUM(%2) AS FDRAWN FROM %3 "
                   "WHERE CODSES = ? GROUP BY IDCAPITOLO) k ON k.IDCAPITOLO = c.IDCAPITOLO "
                   "LEFT JOIN (%4) zc ON zc.IDCAPITOLO = c.IDCAPITOLO")
                     .arg(s.line, s.drawn, s.rows, committedByChapter) +
                 orderedJoin + textsJoined,
             {date, c.sessionCode()});
    // the rows and the chapters are joined from here on, by the updates below and by the views
    TakeStatistics(sql, {s.rows, s.chapters});
    // what is left of each chapter: committed less drawn
    sql.exec(S("UPDATE %1 SET %2 = %3 - %4 WHERE CODSES = ?").arg(s.chapters, s.totalLeft, s.total, s.totalDrawn), {c.sessionCode()});
    if (!s.ownChapterFigures) {
        // the lines carry their chapter's appropriation and what is left of it
        QStringList set;
        for (const QString& column : {S("STANZINI"), S("STANZATT"), s.available})
            set << S("%1 = (SELECT k.%1 FROM %2 k WHERE k.CODSES = %3.CODSES AND k.IDCAPITOLO = %3.IDCAPITOLO)").arg(column, s.chapters, s.rows);
        sql.exec(S("UPDATE %1 SET %2 WHERE CODSES = ?").arg(s.rows, set.join(S(", "))), {c.sessionCode()});
    }

    const QString own = S(" FROM %1 WHERE CODSES = :CODSESSIONE");
    const QString sums = S("CAST(SUM(%1) AS BIGINT) AS %1, CAST(SUM(%2) AS BIGINT) AS %2, CAST(SUM(%3) AS BIGINT) AS %3")
                             .arg(s.total, s.totalDrawn, s.totalLeft);
    // the rows with their chapter's texts, in the order of the rows' columns
    // (the rows lead, in their key's order, each finding its chapter: SQLite keeps the order of a CROSS JOIN)
    c.setOutput(s.firstView, c.createSessionView(s.view, S("SELECT %1 FROM %2 t CROSS JOIN %3 k WHERE t.CODSES = :CODSESSIONE "
                                                           "AND k.CODSES = t.CODSES AND k.IDCAPITOLO = t.IDCAPITOLO")
                                                             .arg(Names(RowColumns(s), S("t"), S("k")), s.rows, s.chapters)));
    c.setOutput(S("VISTACAP"), c.createSessionView(s.view + S("CAP"), S("SELECT ") + Names(ChapterColumns(s), S("k"), S("k")) + own.arg(s.chapters + S(" k"))));
    c.setOutput(S("VISTAUEB"), c.createSessionView(s.view + S("UEB"), S("SELECT NUMCDR, CODRESP, UEB, CODVOCE, ") + sums + own.arg(s.chapters) +
                                                                          S(" GROUP BY NUMCDR, CODRESP, UEB, CODVOCE")));
    c.setOutput(S("VISTACDR"), c.createSessionView(s.view + S("CDR"), S("SELECT NUMCDR, ") + sums + own.arg(s.chapters) + S(" GROUP BY NUMCDR")));
    return 1;
}

} // namespace

void DeclareAvailabilityPrint(Module& m, figures::Side side)
{
    const AvailabilitySide& s = SideOf(side);
    QStringList rows;
    for (const QString& column : RowColumns(s))
        if (!ChapterTexts().contains(column.section(QLatin1Char(':'), 0, 0)))
            rows << column;
    Columns(m.table(s.rows), rows.join(QLatin1Char(' ')));
    Columns(m.table(s.chapters), ChapterColumns(s).join(QLatin1Char(' ')) + S(" DESCDR:t4000 DESRESP:t255 DESANAGRCAP:t4000"));
}

void RegisterAvailabilityPrint(figures::Side side)
{
    const AvailabilitySide& s = SideOf(side);
    std::vector<Param> params{SessionParam(S("CODSES")), In(S("ESER"), ParamType::Integer)};
    for (const QString& p : RangeParams(s))
        params.push_back(p.startsWith(S("RESP")) || p.startsWith(S("UEB")) ? In(p) : In(p, ParamType::Integer));
    for (const QString& p : {S("CDCDA"), S("CDCA")})
        params.push_back(In(p));
    params.push_back(In(S("DTARIF"), ParamType::Date));
    for (const QString& out : {s.firstView, S("VISTACAP"), S("VISTAUEB"), S("VISTACDR")})
        params.push_back(Out(out));
    RegisterFunction(s.package, s.function, params, [&s](CallContext& c) { return Prepare(c, s); });
}

} // namespace corvan::db
