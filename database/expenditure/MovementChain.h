#pragma once
// The movements of expenditure chained below one another (a commitment, the liquidations drawn on
// it, the payment orders that pay them), as the lock pairs and the deletions see them.

#include "database/engine/Function.h"

#include <QString>
#include <vector>

namespace corvan::db::chain {

enum class Kind { Commitment, Liquidation, PaymentOrder };

struct KindInfo {
    QString table, key, number; // CFIMPEGNI, IDIMP, NUMIMP
    QString name;               // "L'impegno", as a message starts
};
const KindInfo& Info(Kind k);

// One movement of the chain: its table and key, its stamp as it is now, and how a message names it.
struct Link {
    Kind kind;
    QVariant id;
    QString stamp;
    QString label; // "La liquidazione n. 5/2026"
};

// The movement itself, read for update; refused when it is gone.
Link Movement(CallContext& c, Kind k, const QVariant& id);
// The movements that stand on it: a commitment's liquidations (by their header or a detail) and the
// orders that pay them or the commitment; a liquidation's orders; nothing for an order.
std::vector<Link> Below(CallContext& c, Kind k, const QVariant& id);

// Refuses (throws) when another live session holds the movement, naming the movement and the user.
void RefuseHeldByOthers(CallContext& c, const Link& l);
// The same for each of them, asked all at once.
void RefuseHeldByOthers(CallContext& c, const std::vector<Link>& links);
// The key text of the movement in the lock table.
QString LockKeyOf(const Link& l);

} // namespace corvan::db::chain
