#pragma once
// The budget's data files for the treasurer and the public authorities, composed on the server and
// staged in CTTRACCIATI (database/treasury/LAYOUTS.md gives their records):
// pkTracTesorBilVar.fnTracVarBil (budget variations, kind V), fnTracBilVoci (budget items, kind V),
// fnTracBilImpo (budget amounts, kind I) and fnTracFinPub (public finance, kind FP). Each replaces what
// the session staged before for its kind. They read the chapters and the budget variations by SQL
// text: the budget's modules declare those tables.

#include <QString>

namespace corvan::db {

// The kind of the public-finance lines.
inline const QString PublicFinanceKind = QStringLiteral("FP");

// Registers the four functions. Idempotent.
void RegisterBudgetFiles();

} // namespace corvan::db
