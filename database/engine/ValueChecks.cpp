/*
 * Checks the values of a row against what its table declares before the row is written, and checks
 * that nothing refers to a row before it is deleted. Each check works from the table's column
 * declarations and throws a Refusal at the first value that fails. References can be verified in
 * three ways: CheckDeclaredValues queries each one at once, or hands it to a ReferenceChecks that
 * later asks for many together in check(), or ReferenceConditionsSql turns them into conditions
 * for the caller's own statement. All three find the column referred to through referencedColumn,
 * so they agree on what a reference means.
 */
#include "database/engine/ValueChecks.h"
#include "database/engine/ReferenceConditions.h"

#include "database/engine/Function.h"
#include "values/Formats.h"
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace corvan::db {

namespace {
// Text that does not parse as an ISO date comes back unchanged, so a refusal can still quote what
// was entered.
QString shownDate(const QString& iso)
{
    const auto d = ParseIsoDate(iso);
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : iso;
}

// A declared column wins; otherwise the target's primary key is used, which must then be a single
// column. The Body schema is searched before the Common one. Failure is a DbError and not a
// Refusal, because the declaration is at fault and not the user's value.
QString referencedColumn(const Table& owner, const Column& c)
{
    if (!c.refColumn.isEmpty())
        return c.refColumn;
    const Table* ref = FindTable(c.refTable, SchemaKind::Body);
    if (!ref)
        ref = FindTable(c.refTable, SchemaKind::Common);
    if (!ref || ref->primaryKeyColumns().size() != 1)
        throw DbError(QStringLiteral("Riferimento di %1.%2 a %3 senza colonna").arg(owner.name(), c.name, c.refTable));
    return ref->primaryKeyColumns().first();
}
} // namespace

bool IsValidEmailAddress(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]{2,63}$"));
    return text.size() <= 254 && re.match(text).hasMatch();
}

bool IsItalianPostcode(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{5}$"));
    return re.match(text).hasMatch();
}

// Empty text splits into one empty version and so counts as blank; a single version with visible
// text makes the result false.
bool EveryVersionBlank(const QString& text)
{
    const QStringList versions = text.split(LangSeparator);
    return std::all_of(
        versions.begin(), versions.end(), [](const QString& v) { return v.trimmed().isEmpty(); });
}

void CheckKeyValues(const Table& table, const QVariantHash& values, const QString& givenByEngine)
{
    for (const QString& key : table.primaryKeyColumns()) {
        // a key the INSERT itself takes from the engine's sequence is not among the values yet
        if (key == givenByEngine)
            continue;
        // A key absent from the hash yields an invalid QVariant, which is null too, so it is
        // refused like an explicit null.
        const QVariant v = values.value(key);
        const bool text = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
        if (v.isNull() || (text && v.toString().isEmpty()))
            throw Refusal(QStringLiteral("Campo obbligatorio non valorizzato: %1").arg(key));
        if (table.find(key)->type != ColumnType::Integer)
            continue;
        // Integer variants pass as they are. Text must parse as a 64-bit integer, and a floating
        // value must have no fraction: 3.0 passes, 3.5 is refused. The 9.2e18 bound stays just
        // under the 64-bit limit of about 9.223e18.
        bool whole = true;
        if (text)
            v.toString().toLongLong(&whole);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            whole = std::isfinite(v.toDouble()) && std::trunc(v.toDouble()) == v.toDouble()
                && std::abs(v.toDouble()) < 9.2e18;
        if (!whole)
            throw Refusal(QStringLiteral("Numero non valido per %1: '%2'").arg(key, v.toString()));
    }
}

namespace
{
QString missingReference(const QString& column, const QString& value, const QString& table)
{
    return QStringLiteral("Riferimento inesistente: %1 %2 non esiste in %3").arg(column, value, table);
}

QString existsSql(const QString& table, const QString& column)
{
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column);
}
} // namespace

// Runs no query, but resolves the referenced column now, so a faulty declaration throws here and
// not in check().
void ReferenceChecks::add(const Table& table, const Column& column, const QVariant& value)
{
    m_refs.push_back({ column.refTable, referencedColumn(table, column), column.name, value });
}

void ReferenceChecks::check(SqlRunner& sql)
{
    // Taking the list out first leaves the object empty even if a query or a refusal throws below,
    // so a later check() sees only references added since.
    std::vector<Ref> refs;
    refs.swap(m_refs);
    // the distinct values of each referenced column, asked a few hundred at once, all the questions
    // going out together
    struct Target {
        QString table, column;
        QSet<QString> texts; // asked, then found
        QVariantList values;
        std::vector<SqlRunner::Pending> asked;
    };
    QHash<QString, Target> targets;
    const auto targetOf = [&](const Ref& r) -> Target& {
        Target& t = targets[r.table + QLatin1Char('.') + r.column];
        if (t.table.isEmpty()) {
            t.table = r.table;
            t.column = r.column;
        }
        return t;
    };
    for (const Ref& r : refs) {
        Target& t = targetOf(r);
        // Values are compared as text, so the number 7 and the text "7" are asked once, bound in
        // whichever form came first.
        if (!t.texts.contains(r.value.toString())) {
            t.texts.insert(r.value.toString());
            t.values << r.value;
        }
    }
    // 1200 distinct values of one column become three questions, of 500, 500 and 200 values.
    static constexpr qsizetype Batch = 500;
    for (Target& t : targets) {
        for (qsizetype from = 0; from < t.values.size(); from += Batch) {
            const QVariantList part = t.values.mid(from, Batch);
            t.asked.push_back(
                sql.ask(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (?%3)")
                            .arg(t.column, t.table, QStringLiteral(", ?").repeated(part.size() - 1)),
                    part));
        }
        // From here the set holds the values found, no longer those asked; it must be emptied
        // before the answers are read.
        t.texts.clear();
    }
    // Answers are read in a separate loop, after the last ask(), because reading one earlier would
    // force an exchange before the other questions had joined it.
    for (Target& t : targets)
        for (const SqlRunner::Pending& p : t.asked)
            for (const QVariantList& row : p.rows())
                t.texts.insert(row.value(0).toString());
    // Walking the references in the order they were added makes the refusal name the first missing
    // one, whatever the order of the hash.
    for (const Ref& r : refs) {
        Target& t = targetOf(r);
        const QString text = r.value.toString();
        if (t.texts.contains(text))
            continue;
        // a value the engine matches in a way of its own (a number against a text) is asked alone
        if (!sql.exists(existsSql(r.table, r.column), { r.value }))
            throw Refusal(missingReference(r.name, text, r.table));
        t.texts.insert(text);
    }
}

// Each condition starts with " AND", so the result must follow an existing condition, and is empty
// when no reference has a value. Values are appended to `binds` in the order of their
// placeholders, so the caller must already have added those of the preceding text.
QString ReferenceConditionsSql(const Table& table, const QVariantHash& values, QVariantList& binds)
{
    QString out;
    for (const Column& c : table.columns()) {
        if (c.refTable.isEmpty())
            continue;
        const auto it = values.constFind(c.name);
        if (it == values.constEnd() || it->isNull() || it->toString().isEmpty())
            continue;
        out += QStringLiteral(" AND EXISTS (%1)").arg(existsSql(c.refTable, referencedColumn(table, c)));
        binds << *it;
    }
    return out;
}

// May rewrite `values`, so it has to run before they are bound. Null and empty values are skipped:
// whether a column is mandatory is not decided here. With `references` given, references are only
// collected, and the caller must still run its check().
void CheckDeclaredValues(
    SqlRunner& sql, const Table& table, QVariantHash& values, ReferenceChecks* references)
{
    for (const Column& c : table.columns()) {
        // most columns declare no check: their values are not even turned into text
        if (c.allowed.isEmpty() && c.type != ColumnType::Date && c.rule == ValueRule::None && c.refTable.isEmpty())
            continue;
        const auto it = values.find(c.name);
        if (it == values.end() || it->isNull())
            continue;
        const QString text = it->toString();
        if (text.isEmpty())
            continue;
        if (!c.allowed.isEmpty()) {
            // With "S" allowed, " s " is accepted and stored as "S". The comparison is exact after
            // upper-casing, so the declared list must itself be in upper case.
            const QString upper = text.trimmed().toUpper();
            if (!c.allowed.contains(upper))
                throw Refusal(QStringLiteral("Valore non ammesso per %1: '%2' (ammessi: %3)")
                                  .arg(c.name, text, c.allowed.join(QStringLiteral(", "))));
            *it = upper;
        }
        if (c.type == ColumnType::Date) {
            const auto d = ParseIsoDate(text);
            // Both years are inclusive.
            if (!d || d->year() < c.firstYear || d->year() > c.lastYear)
                throw Refusal(QStringLiteral("Data fuori dall'intervallo ammesso per %1: %2 (dal %3 al %4)")
                                  .arg(c.name, shownDate(text))
                                  .arg(c.firstYear)
                                  .arg(c.lastYear));
        }
        if (c.rule == ValueRule::NonNegative && it->toLongLong() < 0)
            throw Refusal(QStringLiteral("Il valore di %1 non può essere negativo: %2").arg(c.name, text));
        if (c.rule == ValueRule::Email && !IsValidEmailAddress(text.trimmed()))
            throw Refusal(QStringLiteral("Indirizzo di posta elettronica non valido per %1: '%2'").arg(c.name, text));
        if (c.refTable.isEmpty())
            continue;
        // Uses the value in the hash and not `text`, so a value normalised above is looked up in
        // the form that will be stored.
        if (references)
            references->add(table, c, *it);
        else if (!sql.exists(existsSql(c.refTable, referencedColumn(table, c)), { *it }))
            throw Refusal(missingReference(c.name, text, c.refTable));
    }
}

// Asks one query per column that refers to this table and stops at the first that finds a row.
// `keyValues` must hold every column referred to, not just the primary key, since one that is
// missing is passed over.
void CheckNotReferenced(SqlRunner& sql, const Table& table, const QVariantHash& keyValues)
{
    for (const auto& [other, column] : table.referencedBy()) {
        const QString key = referencedColumn(*other, *column);
        const auto it = keyValues.find(key);
        if (it == keyValues.end() || it->isNull())
            continue;
        if (sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(other->name(), column->name), { *it }))
            throw Refusal(QStringLiteral("Il record è indicato in %1 (%2): non è possibile cancellarlo").arg(other->name(), column->name));
    }
}

} // namespace corvan::db
