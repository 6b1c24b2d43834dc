#pragma once
// What the ledgers of commitments and of assessments share: the criteria of a year's movements and
// of their details, the subject of a ledger row and the total of the movements' initial amounts.

#include "database/expenditure/prints/RevenuePrintSql.h"

namespace corvan::db::revenueprints {

// The criteria of the ledger of the year ESER over the movement `h` (its number `numberColumn` in the
// range `numbers` + "DA"/"A", its date `dateColumn`), its chapter c and its detail d: the creditor
// (debtor) IDCREDDEB and the cost centres CDCDA, CDCA; a movement without a detail that meets them is
// left out. False, with the call refused, for a missing year or dates the wrong way round.
inline bool LedgerCriteria(CallContext& c, Conditions& w, const QString& h, const QString& numbers, const QString& numberColumn,
                           const QString& dateColumn)
{
    const auto p = [](const char* name) { return QString::fromLatin1(name); };
    if (c.isNull(p("ESER"))) {
        c.fail(QString::fromUtf8("L'esercizio è obbligatorio."));
        return false;
    }
    if (c.date(p("DTADA")) && c.date(p("DTAA")) && *c.date(p("DTAA")) < *c.date(p("DTADA"))) {
        c.fail(p("La data di fine precede la data di inizio."));
        return false;
    }
    w.add(QStringLiteral("%1.ESER = ?").arg(h), {c.value(p("ESER"))});
    AddRanges(w, c, h, numbers, numberColumn, dateColumn);
    w.ifSet(c.value(p("IDCREDDEB")), p("d.IDCREDDEB = ?"));
    w.ifSet(c.value(p("CDCDA")), p("d.CODCDC >= ?"));
    w.ifSet(c.value(p("CDCA")), p("d.CODCDC <= ?"));
    return true;
}

// The subject of the ledger row of the movement `h` and its detail d: the detail's own, else the movement's.
inline QString LedgerSubject(const QString& h)
{
    return QStringLiteral("CASE WHEN COALESCE(d.OGGETTO, '') = '' THEN %1 ELSE %2 END")
        .arg(MlJoinSql(QStringLiteral("OGGETTO"), h), MlJoinSql(QStringLiteral("OGGETTO"), QStringLiteral("d")));
}

// The session view's query of the ledger's total (IMPINITESTTOT): the initial amounts `initial` of the
// movements (by `key`) of the session's rows of `table`, each once.
inline QString LedgerTotal(const QString& table, const QString& key, const QString& initial)
{
    return QStringLiteral("SELECT CAST(COALESCE(SUM(x.IMP), 0) AS BIGINT) AS IMPINITESTTOT FROM (SELECT t.%1, MAX(t.%2) AS IMP%3 GROUP BY t.%1) x")
        .arg(key, initial, OwnRows(table));
}

} // namespace corvan::db::revenueprints
