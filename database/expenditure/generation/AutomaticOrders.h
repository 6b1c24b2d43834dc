#pragma once
// The two sides of the bulk generation of orders from automatic movements: what differs between
// payment orders from commitment details and collection orders from assessment details.

#include "database/budget/structure/Figures.h"
#include "database/engine/Function.h"
#include "database/expenditure/MovementChain.h"

#include <QString>

namespace corvan::db::bulk {

struct Side {
    QString letter;                              // "S" expenditure, "E" revenue
    figures::Side figures;
    chain::Kind movement, order;
    QString head, key, number, date;             // CFIMPEGNI, IDIMP, NUMIMP, DTAIMP
    QString details, detailNumber;               // CFDETTIMPEGNI, NUMDETTIMP
    QString orders, orderKey, orderNumber, orderDate, orderDetails, orderDetailNumber; // CFMANDATI ...
    QString codes;                               // the management codes of the side
    QString creditorAs, codeDescriptionAs;       // DENOMINAZ, DESGESTMAND as the lists name them
    QString movementName;                        // "l'impegno"
};
const Side& Expenditure();
const Side& Revenue();
// The side of a call's "S" or "E"; refuses any other.
const Side& SideOf(CallContext& c, const QString& letter);

// The session's selection rows (one per movement detail), shared by both sides.
inline const QString kSelectionRows = QStringLiteral("CFGENMANDREVAUTSC");

} // namespace corvan::db::bulk
