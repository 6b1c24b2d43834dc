// The worksheets with which the centres prepare the plan of a year: every chapter of the chosen
// centres and managers with what the chapters form shows of it, and what the same chapter had, moved
// and ordered in the year before.
//
// The chapters come from the session's chapter view of the year (with what the year's multi-year
// commitments and assessments already hold on them), picked with bound values into work rows of the
// session; the print view reads the work rows, never the chapter view itself, which the chapters
// function and form may build again at any time.

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/Figures.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"

#include <QRegularExpression>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kRows = QStringLiteral("CFPRNPREDPEG");
const QString kView = QStringLiteral("VWPRNPREDPEG");

// What the year's orders (payment or collection) took on the chapter aliased `chapter`, annulled and
// unconfirmed generations left out; "0" where the order tables are not part of the schema.
QString OrderedSql(SqlRunner& sql, qint64 year, const QString& chapter, QString& joins)
{
    const struct {
        figures::Side side;
        const char* alias;
        const char* app;
    } orders[] = {{figures::Side::Expenditure, "om", "S"}, {figures::Side::Revenue, "orv", "E"}};
    QStringList whens;
    for (const auto& o : orders) {
        const QString table = figures::TablesOf(o.side).orders;
        if (!sql.tableExists(table))
            continue;
        // each order net of its reductions
        joins += QStringLiteral(" LEFT JOIN (SELECT fo.IDCAPITOLO, SUM(%1) AS IMP FROM %2 fo WHERE fo.DTAANN IS NULL AND fo.CODSESGEN IS NULL "
                                "AND fo.ESER = %3 GROUP BY fo.IDCAPITOLO) %4 ON %4.IDCAPITOLO = %5.IDCAPITOLO")
                     .arg(figures::OrderAmount(o.side, S("fo")), table, QString::number(year), S(o.alias), chapter);
        whens << QStringLiteral("WHEN %1.APP = '%2' THEN COALESCE(%3.IMP, 0)").arg(chapter, S(o.app), S(o.alias));
    }
    return whens.isEmpty() ? S("0") : QStringLiteral("CASE %1 ELSE 0 END").arg(whens.join(QLatin1Char(' ')));
}

// The year before's figures of each chapter, summed over the chapters that stand for the same one.
QString PreviousYearSql(SqlRunner& sql, qint64 year)
{
    QString joins;
    const QString committed = budget::CommittedAmountSql(sql, year, S("p"), joins);
    const QString ordered = OrderedSql(sql, year, S("p"), joins);
    return S("SELECT p.APP, p.CAP, p.ART, p.UEB, p.CODVOCE, p.CODCDR, CAST(SUM(COALESCE(p.STANZINI, 0)) AS BIGINT) AS STANZINIPREC, "
             "CAST(SUM(COALESCE(p.VARAUM, 0) - COALESCE(p.VARDIM, 0)) AS BIGINT) AS VARIAZIONIPREC, CAST(SUM(") +
        committed + S(") AS BIGINT) AS IMPACCPREC, CAST(SUM(") + ordered + S(") AS BIGINT) AS MANDREVPREC FROM CFCAPITOLIPEG p") + joins +
        QStringLiteral(" WHERE p.ESER = %1 GROUP BY p.APP, p.CAP, p.ART, p.UEB, p.CODVOCE, p.CODCDR").arg(year);
}

// SCTGRUPPO: the services-on-behalf-of-others flag of the first chapter of each side of a centre and
// manager, in the order the worksheets print them; the layouts show or hide the service and the
// intervention of the whole side by it.
QString PrintViewSql(SqlRunner& sql, qint64 year, bool harmonised, bool byCostCentre)
{
    return S("SELECT v.ID, v.ESER, v.APP, v.CAP, v.ART, v.UEB, v.DESANAGRCAP, v.MEMO, v.FLCOPFPLUR, v.SERVCONTOTERZI, "
             "FIRST_VALUE(v.SERVCONTOTERZI) OVER (PARTITION BY v.ESER, v.NUMCDR, v.CODRESP, v.APP ORDER BY ") +
        (byCostCentre ? S("v.CODCDC, ") : QString()) + S("v.CAP, v.ART, v.UEB) AS SCTGRUPPO, "
             "COALESCE(ke.DESTIT, ks.DESTIT) AS DESTIT, ke.DESCAT, ke.DESRIS, ks.DESFNZ, ks.DESSER, ks.DESINT, "
             "v.NUMCDR, v.DESCDR, v.CODRESP, v.DESRESP, pg.NUMPGM, ") +
        MlAs(S("NOMPGM"), S("pg")) + S(", v.CODCDC, ") + MlAs(S("DESCDC"), S("cc")) +
        S(", COALESCE(v.ATTUALE, 0) AS ATTUALE, COALESCE(w.IMPACC, 0) AS IMPACC, COALESCE(v.STANZINI, 0) AS STANZINI, "
          "COALESCE(v.VARAUM, 0) - COALESCE(v.VARDIM, 0) AS VARIAZIONI, COALESCE(v.PROPOSTA, 0) AS PROPOSTA, "
          "COALESCE(v.PROPOSTA, 0) - COALESCE(v.STANZINI, 0) AS DIFFERENZA, COALESCE(q.STANZINIPREC, 0) AS STANZINIPREC, "
          "COALESCE(q.VARIAZIONIPREC, 0) AS VARIAZIONIPREC, COALESCE(q.IMPACCPREC, 0) AS IMPACCPREC, "
          "COALESCE(q.MANDREVPREC, 0) AS MANDREVPREC FROM ") +
        kRows + S(" w JOIN VWFRMCFCAPITOLIPEG v ON v.IDCAPITOLO = w.IDCAPITOLO LEFT JOIN (") +
        ChapterClassSql(year, true, harmonised) + S(") ke ON ke.IDCAPITOLO = v.IDCAPITOLO LEFT JOIN (") +
        ChapterClassSql(year, false, harmonised) + S(") ks ON ks.IDCAPITOLO = v.IDCAPITOLO LEFT JOIN (") + PreviousYearSql(sql, year - 1) +
        S(") q ON ") + budget::SameChapterSql(S("q"), S("v")) +
        S(" LEFT JOIN CFPROGRAMMI pg ON pg.IDPROGRAMMA = v.IDPROGRAMMA LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = v.CODCDC "
          "WHERE w.CODSES = :CODSESSIONE");
}

// The two ends of a range as sent; an empty end sets no limit.
struct Range {
    QString from, to;
};

} // namespace

void DeclarePegWorksheetViews(Module& m)
{
    Columns(m.table(kRows), S("*CODSES:i *IDCAPITOLO:i IMPACC:a"));

    RegisterFunction(S("PKCONTSTAMPA"), S("fnVWPRNPredPEG"),
                     {In(S("ESER")), In(S("TIPO")), In(S("CDRDA")), In(S("CDRA")), In(S("RESPDA")), In(S("RESPA")), SessionParam(S("CODSES")),
                      Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         bool ok = false;
                         const qint64 year = c.text(S("ESER")).trimmed().toLongLong(&ok);
                         if (!ok || year < 1900 || year > 2999)
                             return c.fail(S("Esercizio non valido: indicare l'anno del P.E.G. (quattro cifre)."));
                         const QString kind = c.text(S("TIPO")).trimmed();
                         if (kind != S("0") && kind != S("1") && kind != S("2"))
                             return c.fail(S("Tipo di stampa non valido: '0' senza dettagli, '1' per centro di costo, '2' per programmi."));
                         QString where = S(" WHERE 1 = 1");
                         QVariantList values;
                         const Range centres{c.text(S("CDRDA")).trimmed(), c.text(S("CDRA")).trimmed()};
                         qint64 numbers[2] = {0, 0};
                         const QString* centreEnds[] = {&centres.from, &centres.to};
                         for (int i = 0; i < 2; ++i) {
                             if (centreEnds[i]->isEmpty())
                                 continue;
                             numbers[i] = centreEnds[i]->toLongLong(&ok);
                             if (!ok || numbers[i] < 0)
                                 return c.fail(S("Centro di responsabilità non valido: %1").arg(*centreEnds[i]));
                             where += i == 0 ? S(" AND v.NUMCDR >= ?") : S(" AND v.NUMCDR <= ?");
                             values << numbers[i];
                         }
                         if (!centres.from.isEmpty() && !centres.to.isEmpty() && numbers[0] > numbers[1])
                             return c.fail(S("Il centro di responsabilità iniziale (%1) segue quello finale (%2).").arg(centres.from, centres.to));
                         static const QRegularExpression code(S("^[0-9A-Za-z]{1,4}$"));
                         const Range managers{c.text(S("RESPDA")).trimmed(), c.text(S("RESPA")).trimmed()};
                         const QString* managerEnds[] = {&managers.from, &managers.to};
                         for (int i = 0; i < 2; ++i) {
                             if (managerEnds[i]->isEmpty())
                                 continue;
                             if (!code.match(*managerEnds[i]).hasMatch())
                                 return c.fail(S("Responsabile non valido: %1").arg(*managerEnds[i]));
                             where += i == 0 ? S(" AND v.CODRESP >= ?") : S(" AND v.CODRESP <= ?");
                             values << *managerEnds[i];
                         }
                         if (!managers.from.isEmpty() && !managers.to.isEmpty() && managers.from > managers.to)
                             return c.fail(S("Il responsabile iniziale (%1) segue quello finale (%2).").arg(managers.from, managers.to));

                         const CallResult chapters = c.call(S("pkViewForm"), S("fnVwFrmCfCapitoliPeg"),
                                                            {QString::number(year), QString::number(year), QString::number(c.sessionCode()), S("?")});
                         if (chapters.result < 1)
                             return c.fail(chapters.errDiag);
                         const QString chapterView = chapters.values.value(3).trimmed();
                         if (chapterView.isEmpty() || !IsValidIdentifier(chapterView))
                             return c.fail(S("La vista dei capitoli del P.E.G. %1 non è stata creata.").arg(year));

                         sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kRows), {c.sessionCode()});
                         c.registerWorkTable(kRows);
                         values.prepend(c.sessionCode());
                         sql.exec(S("INSERT INTO %1 (CODSES, IDCAPITOLO, IMPACC) SELECT ?, v.IDCAPITOLO, v.IMPACC FROM %2 v").arg(kRows, chapterView) + where,
                                  values);
                         const bool harmonised = ReadOption(sql, S("CODSTPDLGS118")).toUpper() == S("S");
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(kView, PrintViewSql(sql, year, harmonised, kind == S("1"))));
                         return 1;
                     });
}

} // namespace corvan::db
