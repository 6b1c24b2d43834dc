#pragma once
// The numbering of a year's commitments and the writing of a new commitment header, shared by the
// header insertion of the commitment wizard and by the generations that make commitments in bulk.
// One number per year: whoever writes commitments of a year holds the year's numbering first, so
// that two sessions numbering the same year queue up and never store the same number.

#include "values/Amount.h"
#include "database/engine/Function.h"

#include <QDate>
#include <QVariant>
#include <QVariantHash>

namespace corvan::db::commitments {

// Holds the numbering of `year` until the transaction ends (PostgreSQL; on SQLite the write
// transaction already holds the whole file).
void HoldNumbering(SqlRunner& sql, int year);
// The next free number of the year: one above the highest stored.
qint64 NextNumber(SqlRunner& sql, int year);
bool NumberTaken(SqlRunner& sql, int year, qint64 number);

// A commitment header as it is written. The centre columns come from the assignment CODCDR.
struct Header {
    int year = 0;
    qint64 number = 0;
    QDate date;
    QVariant act, subject, chapter, destination, managementCode;
    QVariant codCdr, numCdr, codResp;
    Amount amount;
};
// Writes it (the session as its writer) with the key given, or a new IDIMP when none is, and returns
// the key; the checks are the caller's.
qint64 InsertHeader(CallContext& c, const Header& h, qint64 id = 0);
// The row InsertHeader writes for the key given, for a generation that writes many at once.
QVariantHash HeaderValues(CallContext& c, const Header& h, qint64 id);
// The first of `n` new IDIMP reserved at once, for a generation that writes many headers.
qint64 ReserveKeys(SqlRunner& sql, int n);

// The date a commitment of `year` made today carries: today, or the first or last day of the year
// when today lies outside it.
QDate DateInYear(int year);

} // namespace corvan::db::commitments
