#pragma once
// The declared checks of a table's columns (Schema.h), run by every write of a declared table: the
// generic entity functions, InsertRow, and the hand-written functions that update rows themselves.
//
//     QVariantHash v { {"IDRNAZIONE", 1}, {"EMAIL", "a@b.it"} };
//     CheckDeclaredValues(c.sql(), TableOf("CFANAGRCREDDEB"), v);   // throws Refusal with the reason

#include "database/engine/Schema.h"
#include <QVariantHash>
#include <vector>

namespace corvan::db {

// The references of many rows' values to other tables' rows, checked together: one question per
// referenced table and few hundred values rather than one per row.
class ReferenceChecks
{
public:
    // Keeps the reference of `value` (not null) in `column` of `table` to be checked.
    void add(const Table& table, const Column& column, const QVariant& value);
    bool isEmpty() const { return m_refs.empty(); }
    // Refuses (Refusal) the first reference kept whose row does not exist, as CheckDeclaredValues
    // would have refused it; then forgets them all.
    void check(SqlRunner& sql);

private:
    struct Ref {
        QString table, column, name; // referenced table and column; the referring column
        QVariant value;
    };
    std::vector<Ref> m_refs;
};

// Refuses (Refusal) a flag outside its values (normalised to upper case), a date outside its years,
// a negative value where the column is a count, an e-mail address that is not one, and a reference to
// a row that does not exist. Columns not in `values` are not looked at; null passes. With `references`
// the references are kept there instead, for a check of many rows at once.
void CheckDeclaredValues(
    SqlRunner& sql, const Table& table, QVariantHash& values, ReferenceChecks* references = nullptr);
// Refuses a row to insert without a value for each key column, or with an integer key that is not a
// whole number: SQLite would give an empty row-id key one of its own, and keep a text key as text.
void CheckKeyValues(const Table& table, const QVariantHash& values, const QString& givenByEngine = QString());
// Refuses deleting a row that another declared table still names.
void CheckNotReferenced(SqlRunner& sql, const Table& table, const QVariantHash& keyValues);

// "nome@dominio.it": one "@", a local part of the usual characters, a domain of two labels or more.
bool IsValidEmailAddress(const QString& text);
// Five digits.
bool IsItalianPostcode(const QString& text);
// No language version of a (possibly multi-language) text holds more than blanks: a compulsory
// subject or description given so is not given.
bool EveryVersionBlank(const QString& text);

} // namespace corvan::db
