#pragma once
// The numbered lists (distinte) with which the body hands its printed orders to the treasurer, one
// engine for both sides: the payment orders' lists and the collection orders' lists differ only in
// their tables and columns, named here.

#include "database/budget/structure/Figures.h"

#include <QString>
#include <QVariant>

namespace corvan::db {

class CallContext;
class Module;

struct TreasuryListSide {
    figures::Side side;
    // the recorded lists and their rows, the list a session prepares, the lists it reprints
    QString lists, listRows, prepared, reprint;
    // the list tables' columns of the amounts of competence and of residues
    QString competence, residues;
    // the session views of the rows and of the heads
    QString rowsView, headsView;
    // the orders in the diagnostics: "delle reversali", "La reversale %1", "Le reversali %1 sono cambiate",
    // "le reversali sono state tutte escluse"
    QString plural, one, changed, allLeftOut;
};

const TreasuryListSide& PaymentListSide();
const TreasuryListSide& CollectionListSide();

// The conditions a candidate row is chosen by; empty ones are left out.
struct TreasuryListFilters {
    QVariant firstNumber, lastNumber, firstDate, lastDate, user, group;
};

// Declares the list tables of the side.
void DeclareTreasuryListTables(Module& m, const TreasuryListSide& s);
// Prepares the year's next list for the session from the candidates; the number goes to output
// `numberOut`; with `views` the session views of the rows and heads go to VISTADETT and VISTATEST.
int PrepareTreasuryList(CallContext& c, const TreasuryListSide& s, const QVariant& year, const TreasuryListFilters& f,
                        const QString& numberOut, bool views);
// Selects the recorded lists of the year between the numbers for the session's reprint views.
int SelectTreasuryListsForReprint(CallContext& c, const TreasuryListSide& s, const QVariant& year, const QVariant& first,
                                  const QVariant& last);
// Leaves an order out of the session's prepared list (none: puts every one back).
int LeaveOutOfTreasuryList(CallContext& c, const TreasuryListSide& s, const QVariant& order);
// Records the session's prepared list: the list, its rows, its number on the orders and reductions.
int RecordTreasuryList(CallContext& c, const TreasuryListSide& s);
// Discards the session's prepared list of that number, or annuls the year's last recorded list.
int AnnulTreasuryList(CallContext& c, const TreasuryListSide& s, const QVariant& number, const QVariant& year);
// The printable rows of the recorded lists (every session), and their heads with the totals.
QString RecordedListRows(const TreasuryListSide& s);
QString RecordedListHeads(const TreasuryListSide& s);

} // namespace corvan::db
