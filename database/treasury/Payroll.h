#pragma once
// The posting of payroll into payment and collection orders. The amounts that a personnel source
// gives for the budget wait as movements in CPDISPONIBMANDREV, one row per amount, grouped by pay
// year and pay group; one implementation serves the three packages of the sources, chosen by the
// body's option APPLPERSONALE:
//     "E" pkContabDromal  movements read from the sibling schema named by the option SCHEMADROMAL
//     "A" pkContabAmbrel  the same from SCHEMAAMBREL, without year and group in the calls
//     "P" pkContabPaghe   movements booked from a payroll file staged under kind P (LAYOUTS.md)
// A session takes the movements of a year and side with fn...RLkDph (the lock of the whole year's
// side, and its session code on the rows), marks some (FLSELEZIONE), has their availability checked
// and generates one order per marked movement through the expenditure's generation of liquidations
// and payment orders from a commitment, or the revenue's generation of collection orders from an
// assessment. The sibling schema's pay table is CPPAGHEMOV (its columns: PayrollSiblingColumns).

#include "values/Amount.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace corvan::db {

class Module;

// One payroll record of kind P, as its layout reads it; `error` says why the line is no record (also an
// amount beyond the program's limit, or a causale longer than the movement keeps: nothing is cut).
struct PayrollRecord {
    int year = 0;
    qint64 group = 0;
    QString body, side, beneficiary, beneficiaryName, costCentre, codGest, cause;
    std::optional<qint64> chapter, article, movementYear, movementNumber;
    qint64 cents = 0;
    QString dueDate; // ISO, empty when none
    QString error;
};

inline constexpr int PayrollRecordFixed = 144; // the fixed fields; the causale follows
inline constexpr int PayrollCauseSize = 2000;  // the longest causale (DESELAB)

PayrollRecord ParsePayrollRecord(const QString& line);

// The columns of the sibling schema's pay table CPPAGHEMOV, in the order the import reads them.
QString PayrollSiblingColumns();

// Declares CPDISPONIBMANDREV, its work table of years and groups, and registers the functions of
// pkContabDromal, pkContabAmbrel, pkContabPaghe and those of the personnel link in pkUtilityCont.
void DeclarePayroll(Module& m);

} // namespace corvan::db
