#pragma once
// The movements chained below one another, as the lock pairs and the deletions see them: on the
// expenditure side a commitment, the liquidations drawn on it and the payment orders that pay them;
// on the revenue side an assessment and the collection orders drawn on it.

#include "database/engine/Function.h"

#include <QString>
#include <vector>

namespace corvan::db::chain {

enum class Kind { Commitment, Liquidation, PaymentOrder, Assessment, CollectionOrder };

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
// The movements of `ids`, read for update a few hundred to a statement, in the order given; refused
// as Movement refuses.
std::vector<Link> Movements(CallContext& c, Kind k, const QVariantList& ids);
// The movements that stand on it: a commitment's liquidations (by their header or a detail) and the
// orders that pay them or the commitment; a liquidation's orders; an assessment's collection orders
// (by their header or a detail); nothing for an order.
std::vector<Link> Below(CallContext& c, Kind k, const QVariant& id);

// Refuses (throws) when another live session holds the movement, naming the movement and the user.
void RefuseHeldByOthers(CallContext& c, const Link& l);
// The same for each of them, asked all at once.
void RefuseHeldByOthers(CallContext& c, const std::vector<Link>& links);
// The key text of the movement in the lock table.
QString LockKeyOf(const Link& l);

// The lock pair of a movement of the forms' modify mode, on the call's first argument (the movement's
// key) and its TMSLOCK: the lock checks the stamp the form read, refuses what another live session
// holds of the movement and of those standing on it, takes them all and gives the movement's stamp in
// TMSLOCKATTUALE. The release gives back what the lock took, as the chain stands now.
int LockChain(CallContext& c, Kind k);
int ReleaseChain(CallContext& c, Kind k);
// The second lock of an order (payment or collection order) on its chapter, as the order or the
// movement above it names it; it needs the order's own lock. Outputs TMSLOCKATTUALE (the order's
// stamp) and, when declared, TMSLOCKUEB (the chapter's).
int LockOrderChapter(CallContext& c, Kind order);
int ReleaseOrderChapter(CallContext& c, Kind order);
// The same release for the order `id`, while the order is still there to name its chapter.
void ReleaseChapterOfOrder(CallContext& c, Kind order, const QVariant& id);

} // namespace corvan::db::chain
