#pragma once
// The arithmetic of the VAT settlement (package "pkStampeIVA"), shared by the periodic settlement and
// by the quarterly, cumulative and annual ones: the amount lines of the VAT-relevant sections of a span
// of dates, their settlement in cents, and the amount rows a run writes. Amounts are cents, shares are
// ten-thousandths of a percent.

#include "database/engine/Function.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QVariantHash>
#include <QVariantList>
#include <optional>
#include <vector>

namespace corvan::db::vat {

// One amount line of the span: a rate row of an invoice or the takings of a rate.
struct Line {
    qint64 section = 0;
    QChar side;         // 'A' purchases, 'V' sales, 'C' takings
    qint64 docType = 0; // 0 for the takings
    qint64 rate = 0;    // IDALIQ
    QChar group;        // 'S' not taxable, exempt, out of scope; 'Z' compensated; 'N' the others
    qint64 taxable = 0, tax = 0;
    qint64 nonDeductible4 = 0; // share of a non-deductible rate
    qint64 compensation4 = 0;  // share of a compensated rate
};

struct Inputs {
    qint64 advance = 0, credit = 0;
    std::optional<qint64> proRata4; // typed for the whole run
};

struct Figures {
    qint64 purchases = 0, purchasesProRata = 0, salesTakings = 0, compensation = 0, credits = 0, debits = 0, balance = 0;
    qint64 advance = 0, credit = 0;
    std::optional<qint64> proRata4;
};

struct Descriptions {
    QHash<qint64, QString> rates, docTypes, sections;
};

// The lines registered from `from` up to `to` (ISO, the end excluded) of the VAT-relevant sections of
// the three registers (of every register when the list is empty).
std::vector<Line> Lines(SqlRunner& sql, const QString& from, const QString& to, const QVariantList& registers);
// The settlement of the lines; the pro-rata of a purchase section is that of CIPRORATA for the year,
// unless one was typed.
Figures Settle(SqlRunner& sql, const std::vector<Line>& lines, int year, const Inputs& in);
// credits = advance + credit + purchases after pro-rata + compensation; balance = debits - credits.
void Balance(Figures& f);
Descriptions ReadDescriptions(SqlRunner& sql);
// The amount rows of a run into `table` (the columns of CIRIEPLIQSEZ): by exemption group, document
// type and rate (and section when asked).
void WriteRows(CallContext& c, const QString& table, qint64 run, const std::vector<Line>& lines, bool bySection, const Descriptions& d);
// "40" or "40.5000" for a share in ten-thousandths.
QString Rate4Text(qint64 r4);

// The figure columns of a settlement row (ACCVER ... DEBIVA, PERCPRORATA) with their values.
QVariantHash FigureValues(const Figures& f);
// The registers' descriptions joined by " - ", in each language (joined by the separator).
QString RegisterNames(SqlRunner& sql, const QVariantList& registers);

// The columns of a settlement table after its own ones, and those of its amount rows, as Columns()
// reads them; the settlement tables add PERCPRORATA as a rate.
inline const char* const kFigureColumns = "ACCVER:a CREDIVAPREC:a IVAPERACQ:a IVAPERACQPROR:a TOTIVAVENDCOR:a TOTIVACOMP:a TOTIVACRED:a "
                                          "TOTIVADEB:a TOTIVAVERS:a CREDIVASUCC:a DEBIVA:a";
// ESENZIONE "S" not taxable, exempt or out of scope, "Z" subject to compensation, "N" the others;
// TIPDOC the document type (0 the takings).
inline const char* const kAmountRowColumns = "*ID:i IDLIQPERIOD:i CODSES:i IDSEZIVA:i DESSEZ:m255 ESENZIONE:t1 TIPDOC:i DESTIPDOC:m255 IDALIQ:i "
                                             "DESIVA:m255 IMPONIBILE:a IMPOSTA:a";

// The parameters the settlement functions share.
struct SettlementParams {
    Param year, a, v, t, type, period, agency, date, advance, credit, proRata;
};
SettlementParams MakeSettlementParams();

// The inputs of the print calls, refused with a diagnostic when wrong.
QString PrintType(CallContext& c);
int RequireYear(CallContext& c);
// IDREGIVAA, IDREGIVAV, IDREGIVAC; with `check` each one given must be of its kind, and with
// `required` one at least given.
QVariantList Registers(CallContext& c, bool check, bool required = true);
// ACCVER, CREDIVA and, when asked, PRORATA (0 to 100).
Inputs ReadInputs(CallContext& c, bool withProRata);

} // namespace corvan::db::vat
