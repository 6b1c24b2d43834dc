#pragma once
// Payment orders made by a caller's own lines from one commitment, through the expenditure's generation
// from a commitment (staging, generation in the lines' order, confirmation), as the payroll movements
// and the loans' instalments post them; collection orders the same way from one assessment, through
// the revenue's generation. Any failure refuses the whole call, naming the line.

#include "database/engine/Function.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace corvan::db::generation {

// The date of the orders generated now for `year`: today when it falls in that year, else the
// year's nearer end (dd/mm/yyyy, as the generation takes it).
QString OrderDateIn(int year);

// One order to make: for its creditor, cost centre, act, subject and amount.
struct OrderLine {
    QString who; // names the line in a refusal ("Movimento 12")
    qint64 cents = 0;
    QVariant creditor, costCentre, act;
    QString subject;
};

// The order made of a line, with its number and year.
struct MadeOrder {
    QVariant id, number, year;
};

// One liquidation and payment order per line, all from `commitment` under the management code
// `codGest`: the commitment's details staged once and each line put on the first detail that still
// has its amount once the lines before it took theirs (the detail's centre checked and its manager
// taken as it stands now); the orders generated in the lines' order, dated `date`, and confirmed
// with `stamp`. Returns the order of each line, in the lines' order.
std::vector<MadeOrder> OrdersFromCommitment(CallContext& c, const QVariant& commitment, const QString& codGest, const std::vector<OrderLine>& lines,
                                            const QString& date, const QString& stamp);

enum class OrderSide { Expenditure, Revenue };

// The same for either side: payment orders from a commitment, or collection orders from an
// assessment. A revenue line takes the first detail that still has something to collect, raised by
// what it lacks (an increase variation that goes with the order), and needs its debtor; each order
// takes its line's act, subject and the detail's centre, the assessment's where those have none, and
// the destination of use `destination` (an id, or empty).
std::vector<MadeOrder> OrdersFromMovement(CallContext& c, OrderSide side, const QVariant& movement, const QString& codGest,
                                          const std::vector<OrderLine>& lines, const QString& date, const QString& stamp,
                                          const QString& destination = QString());

} // namespace corvan::db::generation
