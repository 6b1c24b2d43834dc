#pragma once
// What the revenue list prints share in SQL: the chapter, centre and manager of a movement, what the
// treasurer collected on an order detail, who made an order, and the optional conditions of a print's
// criteria, each bound with its value.

#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace corvan::db::revenueprints {

// The chapter (c) of the movement head `h`, its register row (g), the chapter's assignment (ca), and
// the centre (cd) and manager (rs): the head's own, else those of the chapter's assignment.
inline QString ChapterJoins(const QString& h)
{
    return QStringLiteral(" LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = %1.IDCAPITOLO "
                          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                          "LEFT JOIN CFCENTRIRESPONSABILITA ca ON ca.CODCDR = c.CODCDR "
                          "LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = COALESCE(%1.NUMCDR, ca.NUMCDR) "
                          "LEFT JOIN CFRESPONSABILI rs ON rs.CODRESP = COALESCE(%1.CODRESP, ca.CODRESP)")
        .arg(h);
}

// NUMCDR, DESCDR, CODRESP, DESRESP and DESANAGRCAP over ChapterJoins.
inline QString CentreColumns(const QString& h)
{
    return QStringLiteral("COALESCE(%1.NUMCDR, ca.NUMCDR), %2, COALESCE(%1.CODRESP, ca.CODRESP), rs.DESRESP, %3")
        .arg(h, MlJoinSql(QStringLiteral("DESCDR"), QStringLiteral("cd")), MlJoinSql(QStringLiteral("DESANAGRCAP"), QStringLiteral("g")));
}

// What the treasurer collected on the collection-order detail `d` (the collections recorded on it).
inline QString CollectedOnDetail(const QString& d)
{
    return QStringLiteral("(SELECT COALESCE(SUM(zp.IMPRISC), 0) FROM CFDETTREVRISC zp WHERE zp.IDREV = %1.IDREV AND zp.NUMDETTREV = %1.NUMDETTREV)")
        .arg(d);
}

// What the treasurer collected on the orders not annulled that draw on the assessment detail `d`.
inline QString CollectedOnAssessmentDetail(const QString& d)
{
    return QStringLiteral("(SELECT COALESCE(SUM(zp.IMPRISC), 0) FROM CFDETTREVRISC zp JOIN CFDETTREVERSALI zm ON zm.IDREV = zp.IDREV "
                          "AND zm.NUMDETTREV = zp.NUMDETTREV JOIN CFREVERSALI zo ON zo.IDREV = zm.IDREV "
                          "WHERE zo.DTAANN IS NULL AND zm.IDACC = %1.IDACC AND zm.NUMDETTACC = %1.NUMDETTACC)")
        .arg(d);
}

// "2010010/101": the U.E.B. of the chapter `c` and its economic item.
inline QString UebEconomicItem(const QString& c)
{
    return QStringLiteral("COALESCE(%1.UEB, '') || '/' || COALESCE(%1.CODVOCE, '')").arg(c);
}

// The reductions of the collection-order detail `d`.
inline QString DetailReductions(const QString& d)
{
    return QStringLiteral("(SELECT COALESCE(SUM(COALESCE(zr.IMPDIMCOMP, 0) + COALESCE(zr.IMPDIMRES, 0)), 0) FROM CFSTORNIREV zr "
                          "WHERE zr.IDREV = %1.IDREV AND zr.NUMDETTREV = %1.NUMDETTREV)")
        .arg(d);
}

// The user who made the order `o`: the user of the session that wrote it.
inline QString OrderUser(const QString& o)
{
    return QStringLiteral("(SELECT zs.IDRUTENTE FROM CFSESSIONI zs WHERE zs.CODSESSIONE = %1.CODSES)").arg(o);
}

// "60/1": a chapter and its article.
inline QString ChapterArticle(const QString& c)
{
    return QStringLiteral("CAST(%1.CAP AS VARCHAR(12)) || '/' || CAST(%1.ART AS VARCHAR(6))").arg(c);
}

// A condition of the criteria with its bound values; a criterion left empty adds nothing.
struct Conditions {
    QString sql;
    QVariantList values;

    void add(const QString& condition, const QVariantList& bound = {})
    {
        sql += QStringLiteral(" AND ") + condition;
        values << bound;
    }
    void ifSet(const QVariant& value, const QString& condition)
    {
        if (!value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
            add(condition, {value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value});
    }
    // expr within `from` and `to`, each bound only when given.
    void between(const QVariant& from, const QVariant& to, const QString& expr)
    {
        ifSet(from, expr + QStringLiteral(" >= ?"));
        ifSet(to, expr + QStringLiteral(" <= ?"));
    }
    // A bound on a chapter and its article taken together ("60/1" to "62/3"): an article left empty
    // takes in every article of its chapter; no chapter, no bound.
    void chapterBound(const QString& c, const QVariant& chapter, const QVariant& article, bool lower)
    {
        if (chapter.isNull())
            return;
        const QString op = lower ? QStringLiteral(">") : QStringLiteral("<");
        if (article.isNull())
            add(QStringLiteral("%1.CAP %2= ?").arg(c, op), {chapter});
        else
            add(QStringLiteral("(%1.CAP %2 ? OR (%1.CAP = ? AND %1.ART %2= ?))").arg(c, op), {chapter, chapter, article});
    }
};

// The criteria the lists of a side's movements and orders share over the head `h` (its key `key`,
// its details in `details`) and its chapter c: the chapter and its article (CAP, ART) and a creditor
// (debtor) one of its details names (IDCREDDEB).
inline void ChapterAndPartyConditions(Conditions& w, const CallContext& c, const QString& h, const QString& key, const QString& details)
{
    const auto p = [](const char* name) { return QString::fromLatin1(name); };
    w.ifSet(c.value(p("CAP")), p("c.CAP = ?"));
    w.ifSet(c.value(p("ART")), p("c.ART = ?"));
    w.ifSet(c.value(p("IDCREDDEB")), QStringLiteral("EXISTS (SELECT 1 FROM %1 zd WHERE zd.%2 = %3.%2 AND zd.IDCREDDEB = ?)").arg(details, key, h));
}

// The cancelled orders of a list ("S") or the others ("N", or nothing said) by the flag `flag`;
// false after the call's refusal of another answer, with `refusal`.
inline bool CancelledOrders(CallContext& c, Conditions& w, const QString& flag, const QString& o, const QString& refusal)
{
    const QString annulled = c.text(flag).trimmed().toUpper();
    if (!annulled.isEmpty() && annulled != QLatin1String("S") && annulled != QLatin1String("N")) {
        c.fail(refusal);
        return false;
    }
    w.add(annulled == QLatin1String("S") ? QStringLiteral("%1.DTAANN IS NOT NULL").arg(o) : QStringLiteral("%1.DTAANN IS NULL").arg(o));
    return true;
}

// The totals view of a list of orders: LIVELLO "T" once for all of them, "U" once for each user who
// made them (IDRUTENTE of the list's rows t), each with `columns` over `from` (the rows t and what
// they join).
inline QString LevelTotals(const QString& from, const QString& columns)
{
    return QStringLiteral("SELECT 'T' AS LIVELLO, CAST(NULL AS BIGINT) AS IDRUTENTE, %1%2 UNION ALL SELECT 'U', t.IDRUTENTE, %1%2 GROUP BY t.IDRUTENTE")
        .arg(columns, from);
}

// The ranges the journal and the ledger share over the movement `h` and its chapter c: numbers
// (the parameters `numbers` + "DA" and "A"), dates of `dateColumn` (DTADA, DTAA), chapters and
// articles (CAPDA, ARTDA, CAPA, ARTA) and U.E.B. (UEBDA, UEBA).
inline void AddRanges(Conditions& w, const CallContext& c, const QString& h, const QString& numbers, const QString& numberColumn,
                      const QString& dateColumn)
{
    const auto p = [](const char* name) { return QString::fromLatin1(name); };
    w.ifSet(c.value(numbers + p("DA")), QStringLiteral("%1.%2 >= ?").arg(h, numberColumn));
    w.ifSet(c.value(numbers + p("A")), QStringLiteral("%1.%2 <= ?").arg(h, numberColumn));
    w.ifSet(c.value(p("DTADA")), QStringLiteral("%1.%2 >= ?").arg(h, dateColumn));
    w.ifSet(c.value(p("DTAA")), QStringLiteral("%1.%2 <= ?").arg(h, dateColumn));
    w.chapterBound(p("c"), c.value(p("CAPDA")), c.value(p("ARTDA")), true);
    w.chapterBound(p("c"), c.value(p("CAPA")), c.value(p("ARTA")), false);
    w.ifSet(c.value(p("UEBDA")), p("c.UEB >= ?"));
    w.ifSet(c.value(p("UEBA")), p("c.UEB <= ?"));
}

// A print's rows of `table` for the calling session: its earlier ones go, the new ones go with the
// session's views.
inline void StartRows(CallContext& c, const QString& table)
{
    c.sql().exec(QStringLiteral("DELETE FROM %1 WHERE CODSES = ?").arg(table), {c.sessionCode()});
    c.registerWorkTable(table);
}

// Writes the rows of `select` (alias q) into `table` for the calling session: `columns` names the
// table's columns after CODSES and RIGA, filled by q's columns and then by `extra` (over q), and RIGA
// numbers the rows from 1 in `order` (over q). `with` is a WITH clause the select reads; `values` bind
// the "?" of the two in order.
inline void InsertNumbered(CallContext& c, const QString& table, const QString& columns, const QString& with, const QString& select,
                           const QString& order, const QVariantList& values, const QString& extra = QString())
{
    SqlRunner& sql = c.sql();
    const QString head = QStringLiteral("INSERT INTO %1 (CODSES, RIGA, %2) ").arg(table, columns);
    const QString session = QString::number(c.sessionCode());
    const QString more = extra.isEmpty() ? QString() : QStringLiteral(", ") + extra;
    if (sql.engine() == EngineKind::SQLite) {
        // SQLite numbers rows in a window far more slowly than it sorts them: sorted into a scratch
        // table of the connection, the rows take their number from its row ids, 1 on (the table is
        // emptied, never dropped: a list still reading on the connection would forbid that)
        const QString scratch = QStringLiteral("temp.%1ORD").arg(table);
        const QString sorted = QStringLiteral("%1SELECT q.* FROM (%2) q ORDER BY %3").arg(with, select, order);
        sql.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 AS %2 LIMIT 0").arg(scratch, sorted), values);
        sql.exec(QStringLiteral("DELETE FROM %1").arg(scratch));
        sql.exec(QStringLiteral("INSERT INTO %1 %2").arg(scratch, sorted), values);
        sql.exec(head + QStringLiteral("SELECT %1, q.rowid, q.*%2 FROM %3 q").arg(session, more, scratch));
        sql.exec(QStringLiteral("DELETE FROM %1").arg(scratch));
        return;
    }
    sql.exec(head + QStringLiteral("%1SELECT %2, ROW_NUMBER() OVER (ORDER BY %3), q.*%4 FROM (%5) q").arg(with, session, order, more, select), values);
}

// The session's rows of `table` as t, for a session view.
inline QString OwnRows(const QString& table) { return QStringLiteral(" FROM %1 t WHERE t.CODSES = :CODSESSIONE").arg(table); }

} // namespace corvan::db::revenueprints
