#pragma once
// The code tables that payment orders carry: CUP codes of public projects (CFCUP), CIG codes of
// tenders (CFCIG), and the entities of "pkGestSpeseMand" that keep them and the register's payment
// attachments (CFALLEGPAG) and payment codes (CFVERSAMENTI).

namespace corvan::db {

// Declares the module "movements". Idempotent; registers the creditors module first.
void RegisterMovementsDatabase();

} // namespace corvan::db
