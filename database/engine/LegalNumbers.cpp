/*
 * Keeps one table of the document numberings that must not repeat, and builds from it the SQL that
 * guards them. Each entry names the table, the scope columns, the year, the number and the rows
 * held, and says whether an index, the key or the writer holds it. Schema declaration turns an
 * entry into a unique index, a writer's call checks its number against the rows already there, and
 * an upgrade looks for values that would stop the index from being made. The Italian fragments in
 * an entry are pasted into the refusals, so they must fit those sentences grammatically.
 */
#include "database/engine/LegalNumbers.h"

#include "database/engine/Serialise.h"

#include <QSqlQuery>

namespace corvan::db
{

namespace
{

// The literals hold accented letters and an ellipsis, which read as Latin-1 would come out
// garbled.
QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// Confirmed movements only: a generation's provisional ones stand above the year's numbers until
// their confirmation numbers them.
const char* const kConfirmed = "CODSESGEN IS NULL";

// An entry is ByIndex unless changed afterwards; a null `where` becomes an empty condition, so the
// numbering holds every row.
LegalNumber Number(const char* table, const char* year, const char* number, const char* documents,
    const char* which, const char* where = nullptr, QStringList scope = {})
{
    LegalNumber n;
    n.table = S(table);
    n.scope = std::move(scope);
    n.year = S(year);
    n.number = S(number);
    n.where = where ? S(where) : QString();
    n.documents = S(documents);
    n.which = S(which);
    return n;
}

// Marked so that UniqueNumber refuses it: the primary key already does the work of a second index.
LegalNumber ByKey(
    const char* table, const char* year, const char* number, const char* documents, const char* which)
{
    LegalNumber n = Number(table, year, number, documents, which);
    n.held = LegalNumber::Held::ByKey;
    return n;
}

} // namespace

const std::vector<LegalNumber>& LegalNumbers()
{
    static const std::vector<LegalNumber> numbers {
        Number("CFIMPEGNI", "ESER", "NUMIMP", "gli impegni", "d'impegno"),
        Number("CFLIQUIDAZIONI", "ESER", "NUMLIQ", "le liquidazioni", "di liquidazione", kConfirmed),
        Number("CFMANDATI", "ESER", "NUMMAND", "i mandati", "di mandato", kConfirmed),
        Number("CFACCERTAMENTI", "ESER", "NUMACC", "gli accertamenti", "d'accertamento"),
        Number("CFREVERSALI", "ESER", "NUMREV", "le reversali", "di reversale", kConfirmed),
        Number("CEPRIMANOTA", "ESER", "NUMREG", "le registrazioni di prima nota", "di registrazione"),
        Number("CIFATTURE", "ESER", "NUMPROT", "le fatture", "di protocollo", nullptr, { S("IDSEZIVA") }),
        Number("ECBECSPESA", "ESER", "NUMERO", "i buoni economali di spesa", "di buono"),
        Number("ECBECENTRATA", "ESER", "NUMERO", "i buoni economali di entrata", "di buono"),
        Number("CFIMPEGNIPLUR", "ESER", "NUMRIF", "gli impegni pluriennali", "di riferimento"),
        ByKey("CFSTAMPADISTMAND", "ESER", "NUMDISTINTA", "le distinte dei mandati", "di distinta"),
        ByKey("CFDISTINTEREV", "ESER", "NUMDISTINTA", "le distinte delle reversali", "di distinta"),
        ByKey("CF770RECH", "ESERDICH", "ID770RECH", "le certificazioni dei percipienti", "di certificazione"),
        [] {
            // The year here is an SQL expression, not a column: a DTAATTO beginning 2026 gives
            // '2026'. It works in the WHERE clauses below, while UniqueNumber refuses the entry
            // because it is ByWriter.
            LegalNumber n = Number("CFATTI", "SUBSTR(DTAATTO, 1, 4)", "NUMATTO", "gli atti", "d'atto",
                nullptr, { S("IDTIPOATTO") });
            n.held = LegalNumber::Held::ByWriter;
            return n;
        }(),
    };
    return numbers;
}

// The pointer stays good for the whole run, since the list is a static that is never changed.
const LegalNumber* FindLegalNumber(const QString& table)
{
    for (const LegalNumber& n : LegalNumbers())
        if (n.table.compare(table, Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

Table& UniqueNumber(Table& table)
{
    const LegalNumber* n = FindLegalNumber(table.name());
    if (!n || n->held != LegalNumber::Held::ByIndex)
        throw DbError(S("%1 non ha una numerazione con un indice proprio").arg(table.name()));
    return table.index(n->columns(), true, n->where);
}

// Takes the highest number plus one, so gaps are not filled: 1, 2 and 5 give 6, and an empty year
// gives 1. `scope` must hold one value for each column of n.scope, in that order, as they are
// bound by position. It takes no lock itself.
qint64 NextLegalNumber(SqlRunner& sql, const LegalNumber& n, const QVariantList& scope, const QVariant& year)
{
    // provisional rows count too: a number they hold is not proposed
    QStringList parts;
    for (const QString& column : n.scope)
        parts << column + S(" = ?");
    parts << n.year + S(" = ?");
    return sql
        .scalar(S("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE %3")
                    .arg(n.number, n.table, parts.join(S(" AND "))),
            QVariantList(scope) << year)
        .toLongLong();
}

void RequireUnusedNumber(CallContext& c, const LegalNumber& n, const QVariantList& scope,
    const QVariant& year, const QVariant& number, const QString& selfKey, const QVariant& self)
{
    SqlRunner& sql = c.sql();
    QString key = n.table;
    for (const QVariant& s : scope)
        key += S(".") + s.toString();
    // Must come before the look-up: otherwise two calls could both find the same number free and
    // both write it. The key carries the scope values, so sections number without waiting for each
    // other.
    SerialiseNumbering(sql, key, year.toInt());
    QStringList parts;
    for (const QString& column : n.scope)
        parts << column + S(" = ?");
    parts << n.year + S(" = ?") << n.number + S(" = ?");
    QVariantList values = QVariantList(scope) << year << number;
    // Without this a row saved again under its own number would be refused because of itself.
    if (!selfKey.isEmpty() && !self.isNull()) {
        parts << selfKey + S(" <> ?");
        values << self;
    }
    // n.where is not applied, so a number on a provisional row is refused too, in step with what
    // NextLegalNumber counts.
    if (!sql.exists(S("SELECT 1 FROM %1 WHERE %2").arg(n.table, parts.join(S(" AND "))), values))
        return;
    c.refuse(S("Il numero %1 %2/%3 è già stato usato: è proposto il numero %4")
                 .arg(n.which, number.toString(), year.toString())
                 .arg(NextLegalNumber(sql, n, scope, year)));
}

void RefuseRepeatedValues(
    SqlRunner& sql, const QString& table, const QStringList& columns, const QString& where)
{
    QStringList conditions;
    for (const QString& column : columns)
        conditions << column + S(" IS NOT NULL"); // nulls never clash in a unique index
    // The brackets keep an OR inside `where` from escaping the AND conditions around it.
    if (!where.isEmpty())
        conditions << S("(%1)").arg(where);
    const QString list = columns.join(S(", "));
    // Eleven groups are asked for where ten are shown: the eleventh only tells that there are
    // more, and becomes the ellipsis.
    QSqlQuery q = sql.query(
        S("SELECT %1, COUNT(*) FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1 LIMIT 11")
            .arg(list, table, conditions.join(S(" AND "))));
    QStringList repeated;
    const LegalNumber* n = FindLegalNumber(table);
    while (q.next()) {
        if (repeated.size() == 10) {
            repeated << S("…");
            break;
        }
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << q.value(i).toString();
        // "number/year" as the documents show it
        QString shown = values.join(S("/"));
        // Relies on the order of columns(): scope first, then year, then number last. For
        // CIFATTURE the values 3, 2026, 15 are shown as "15/2026 IDSEZIVA 3"; other column lists
        // keep their order, joined by slashes.
        if (n && columns == n->columns()) {
            shown = values.at(columns.size() - 1) + S("/") + values.at(columns.size() - 2);
            for (int i = 0; i < n->scope.size(); ++i)
                shown += S(" %1 %2").arg(n->scope.at(i), values.at(i));
        }
        repeated << S("%1 (%2 volte)").arg(shown, q.value(columns.size()).toString());
    }
    if (repeated.isEmpty())
        return;
    const QString what = n ? S("%1 (%2)").arg(n->documents, table) : S("le righe di %1").arg(table);
    const QString which = n ? S("i numeri") : S("i valori di %1").arg(list);
    throw DbError(S(
        "Aggiornamento dello schema non eseguito, nulla è stato cambiato: %1 ripetono %2 %3. Con la versione "
        "precedente del programma dare a ciascun documento ripetuto un numero non usato, poi ripetere "
        "l'aggiornamento.")
                      .arg(what, which, repeated.join(S(", "))));
}

} // namespace corvan::db
