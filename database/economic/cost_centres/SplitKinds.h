#pragma once
// What the functions of the splits share: the two registers of centres, the movement kinds with their
// key columns, and the reading of a split's header and rows.

#include "database/engine/Function.h"

#include <optional>
#include <vector>

namespace corvan::db::cdc {

inline QString S(const char* s) { return QString::fromUtf8(s); }

struct Register {
    bool sibling = false;
    QString header;    // CFFINPERCDC / CFFINPERCDCZORAK
    QString rows;      // CFDETTFINPERCDC / CFDETTFINPERCDCZORAK
    QString id;        // IDFINPERCDC / IDFINPERCDCZORAK
    QString centre;    // CODCDC / CODCDCZORAK
    QString suffix;    // "" / "Zorak" in the functions' names
    QString journal;   // the journal's split rows: CEPRINOTCDC / CEPRINOTCDCZORAK
    QString journalCentre;
};

const Register& Own();
const Register& Sibling();

// A movement a split is kept for: its key columns on the header, the table that holds the movement
// (its existence is checked where the table is declared) and the columns of its key there.
struct MovementKind {
    int kind;
    std::vector<const char*> keys;
    const char* table;
    std::vector<const char*> tableKeys;
    bool textKey = false; // the loans' position
};
const std::vector<MovementKind>& Kinds();
// The header columns of the movement keys, in the order of the header insert.
const std::vector<const char*>& OwnKeyColumns();
const std::vector<const char*>& SiblingKeyColumns();

struct SplitRow {
    QString centre;
    QVariant action;
    qint64 cents = 0;
    qint64 rate4 = 0; // the percentage in ten-thousandths
};
struct Split {
    qint64 id = 0;
    qint64 totalCents = 0;
    bool byPercentage = false;
    QVariantHash keys; // the movement's key columns that are set
    std::vector<SplitRow> rows;
};
// The split of `id`; none when the header is missing.
std::optional<Split> ReadSplit(SqlRunner& sql, const Register& r, qint64 id);
// The header id of the movement's split (keys: column -> value); none when it has none.
std::optional<qint64> FindSplit(SqlRunner& sql, const Register& r, const QVariantHash& keys);

// The four-decimal text of a percentage read from a rate column.
qint64 Rate4(const QVariant& v);

// Writes onto the movement of `keys` a split of `total` shared out as `from` is; the new header's id.
qint64 CopySplit(CallContext& c, const Register& r, const Split& from, const QVariantHash& keys, qint64 total);

void RegisterSplitFunctions();
void RegisterRealignment();

} // namespace corvan::db::cdc
