#pragma once
// The record layouts of the customers and suppliers data files (LAYOUTS.md beside this file gives
// them as tables): each record once as a list of fields (position, length, kind), a composer that
// lays values into a record, and the check that every line of a file satisfies its record before it
// is staged (and, by the tests, once it is read back from disk).

#include <QList>
#include <QString>
#include <QVariant>

namespace corvan::db {

enum class FieldKind {
    Text,   // A: left-aligned, blank-padded, Windows-1252 characters without control codes
    Number, // N: right-aligned, zero-padded digits
    Date,   // D: DDMMYYYY, or all blanks when there is none
    Signed, // S: "+" or "-" then zero-padded cents
    Fixed,  // F: exactly the layout's value
    Filler, // blanks
};

struct LayoutField {
    const char* name;
    int position; // from 1
    int length;
    FieldKind kind;
    const char* fixed = nullptr; // the value of a Fixed field
};

struct RecordLayout {
    const char* kind;  // INDTRAC of its staged lines ("AS" ...); "E" for the list file's line
    int length;        // characters of a whole record
    QList<LayoutField> fields;

    const LayoutField* field(const QString& name) const;
};

// The list file ("ElencoClientiFornitori<year>.ECF"): one record per document.
const RecordLayout& ListRecord();
// The communication file: A (supply), B (front page), C (issued), D (received), E (totals), Z (end).
const RecordLayout& CommunicationRecord(char type);
const QList<const RecordLayout*>& CommunicationRecords();

// A record of the layout with the values by field name; a field without a value is blank (a Number
// zero). A value that does not fit its field, or a text with a character Windows-1252 lacks, throws
// Refusal naming `where` and the field, so that a file never carries a cut value.
QString ComposeRecord(const RecordLayout& layout, const QVariantHash& values, const QString& where);

// Empty when the line satisfies the layout; otherwise what is wrong, naming the field and position.
// `trimmed`: the line may have lost its trailing blanks (the list file).
QString CheckRecord(const RecordLayout& layout, const QString& line, bool trimmed = false);

} // namespace corvan::db
