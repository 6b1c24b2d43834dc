#pragma once
// Petty cash (module "petty_cash"): the boxes of both sides and the users they are linked to, the
// reasons of the voucher lines, the expense and revenue vouchers with their lines, the draws and
// deposits that fund the spending boxes and their shares over the boxes. Packages pkGestCassaEcon
// (boxes, cash positions, shares), PkGestServ (reasons), pkEconomatoSpese and pkEconomatoEntrate
// (vouchers and lines).

namespace corvan::db {

// Declares the module after the creditors one, whose subjects the boxes and vouchers name, and the
// expenditure and revenue ones, whose commitments and assessments the lines are charged on. Idempotent.
void RegisterPettyCashDatabase();

} // namespace corvan::db
