#pragma once
// The code tables that payment orders carry: CUP codes of public projects (CFCUP), CIG codes of
// tenders (CFCIG), and the entities of "pkGestSpeseMand" that keep them and the register's payment
// attachments (CFALLEGPAG) and payment codes (CFVERSAMENTI); the administrative acts, their types and
// the variation types, with the views of the shared look-ups.

namespace corvan::db {

// Declares the module "movements". Idempotent; registers the creditors and budget structure modules first.
void RegisterMovementsDatabase();

} // namespace corvan::db
