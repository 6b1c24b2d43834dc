#pragma once
// The two sides of the treasury's cash: the payments of payment orders and the collections of
// collection orders. Both are recorded the same way, one row per payment or collection of an order
// detail, and differ only in their names and their words.

#include "database/engine/Sql.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

namespace corvan::db {

class Module;

struct CashSide {
    const char* package;     // of the order's functions: "pkGestSpeseMand"
    const char* entity;      // of the single movements' functions: "CFDettMandPag"
    const char* orders;      // CFMANDATI
    const char* details;     // CFDETTMANDATI
    const char* reductions;  // CFSTORNIMAND
    const char* movements;   // CFDETTMANDPAG
    const char* orderKey;    // IDMAND
    const char* detailNum;   // NUMDETTMAND
    const char* movementKey; // IDDETTMANDPAG
    const char* number;      // NUMMAND
    const char* orderDate;   // DTAMAND
    const char* date;        // DTAPAG
    const char* amount;      // IMPPAG
    const char* bulkIns;     // fnPagamentiIns
    const char* bulkDel;     // fnPagamentiDel
    // the words of the messages
    const char* theOrder;      // "Il mandato"
    const char* ofTheOrder;    // "del mandato"
    const char* ordersWord;    // "mandati"
    const char* theMovement;   // "Il pagamento"
    const char* movementsWord; // "pagamenti"
    const char* toDo;          // "da pagare"
    const char* notReady;      // "non è stato stampato o non è in una distinta"
    const char* annulled;      // "è annullato"
    const char* nothingDue;    // the refusal of a range with nothing to record
    const char* futureDate;    // the refusal of a date after today

    // The amount of a detail row (alias `d`) net of its reductions, and what its movements add up to
    // (null when it has none).
    QString detailAmount(const QString& d) const;
    QString recorded(const QString& d) const;
};

const CashSide& PaymentSide();
const CashSide& CollectionSide();

// An order's detail as a payment or collection of it is checked.
struct CashDetail {
    QString number; // "n. 12/2026"
    bool printed = false, listed = false, annulled = false;
    qint64 amount = 0;   // net of its reductions
    qint64 recorded = 0; // its movements, less the one excepted
    QVariant listDate;
};

// Keeps the writers of one side's payments or collections apart until the call's transaction ends,
// so that two sessions recording on the same detail at once cannot both find it due (on SQLite the
// write transaction already does). Taken before a detail is read to be checked.
void SerialiseMovements(SqlRunner& sql, const CashSide& side);
// The detail `num` of the order `id`, its movement `except` left out of what is recorded.
std::optional<CashDetail> ReadCashDetail(SqlRunner& sql, const CashSide& side, const QVariant& id, const QVariant& num,
                                         const QVariant& except = QVariant());
// Every detail of the orders given, in one question: rows as CashDetailFrom(row) reads them, then
// the order's key and the detail's number.
SqlRunner::Pending AskCashDetails(SqlRunner& sql, const CashSide& side, const QVariantList& orderIds);
CashDetail CashDetailFrom(const QVariantList& row);
// Why a movement of `cents` at `date` may not be recorded on the detail (read as above): it must exist,
// be of an order printed, in a list and not annulled, dated and not after today, above zero and,
// when `bounded`, no more than the detail still lacks. Empty when it may.
QString MovementRefusal(const CashSide& side, const std::optional<CashDetail>& detail, const QVariant& id, const QVariant& num,
                        const std::optional<QDate>& date, std::optional<qint64> cents, bool bounded);
// Writes one payment or collection of the detail (checked by the caller); its key.
qint64 RecordMovement(SqlRunner& sql, const CashSide& side, const QVariant& id, const QVariant& num, const QVariant& isoDate, qint64 cents,
                      const QVariant& object, qint64 session);
// The row RecordMovement writes, under a key taken by the caller (ReserveIds of the movements' table).
QVariantHash MovementRow(const CashSide& side, qint64 key, const QVariant& id, const QVariant& num, const QVariant& isoDate, qint64 cents,
                         const QVariant& object, qint64 session);

// The views of the recording forms and of the lists (CashViews.cpp), the functions of single
// movements and of ranges (CashMovements.cpp), the lists' print (CashListPrint.cpp) and the financial
// situation (FinancialSituation.cpp).
void DeclareCashViews(Module& m);
void RegisterCashMovementFunctions();
void RegisterCashListPrint();
void RegisterFinancialSituation();

} // namespace corvan::db
