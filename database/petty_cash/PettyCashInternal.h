#pragma once
// What the petty-cash module's files share: the two sides of the vouchers, each with its tables,
// package and the movement its lines are charged on.

#include "values/Amount.h"
#include "database/budget/structure/Figures.h"

#include <QString>

namespace corvan::db {
class Module;
class SqlRunner;
}

namespace corvan::db::pettycash {

struct VoucherSide {
    QString app;      // "S" expense, "E" revenue
    QString package;  // pkEconomatoSpese, pkEconomatoEntrate
    QString suffix;   // of the table names: SPESA, ENTRATA
    QString entity;   // of the function names: Spesa, Entrata
    QString movement; // what a line is charged on: IDIMP, IDACC
    figures::Side side;
    bool expense;     // the header names a requesting centre, a line a refunding payment order

    QString head() const { return QStringLiteral("ECBEC") + suffix; }
    QString lines() const { return QStringLiteral("ECDETTBEC") + suffix; }
    QString key() const { return QStringLiteral("IDBEC") + suffix; }
    QString headFn(const char* what) const { return QStringLiteral("fnECBEc") + entity + QString::fromLatin1(what); }
    QString lineFn(const char* what) const { return QStringLiteral("fnECDettBEc") + entity + QString::fromLatin1(what); }
};

// What a spending box holds in a year: draws less deposits, its voucher lines refunded by an order
// that stands and those still to refund, and what it still has (what it paid out and was not yet
// given back taken from what it drew).
struct SpendingCash {
    Amount total, refunded, open;
    Amount available() const { return total - open; }
};
SpendingCash SpendingCashOf(SqlRunner& sql, qint64 box, qint64 year);

const VoucherSide& Expense();
const VoucherSide& Revenue();

void RegisterBoxFunctions(Module& m);
void RegisterVoucherFunctions(Module& m);
// the draws and deposits: their views and functions
void DeclareFundViews(Module& m);
void RegisterFundFunctions();
// the statements of the vouchers
void DeclareStatementViews(Module& m);
void DeclareStatementByCommitmentView(Module& m);
void RegisterStatementFunctions();
// the yearly accounts of the advance and of the cash agent
void DeclareAccountViews(Module& m);
// the print data of the vouchers
void DeclareVoucherPrintRows(Module& m);
void RegisterVoucherPrintFunctions();
// the orders that settle a statement
void RegisterOrderFunctions();
// the voucher lines that take an invoice, for the invoice form
void DeclareInvoiceVoucherViews(Module& m);

} // namespace corvan::db::pettycash
