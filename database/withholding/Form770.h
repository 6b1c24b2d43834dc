#pragma once
// Form 770: its tables and calls (package "pk770"), and the records of its data file, each once as a
// layout of the data-file records (database/invoices/CommunicationLayouts.h). LAYOUTS.md beside this
// file says where the layouts come from.

#include "database/invoices/CommunicationLayouts.h"

namespace corvan::db {

class CallContext;
class Module;

inline constexpr int WithholdingModuleVersion = 3;

// The records of the file: A (supply), B (front page), H (a certificate: one percipient and reason),
// J (the totals of a reason), Z (the counts); INDTRAC of their staged lines "A7" ... "Z7".
const QList<const RecordLayout*>& Form770Records();
const RecordLayout& Form770Record(char type);

// ESERDICH of the call, four digits; otherwise the call is refused.
int DeclarationYear(CallContext& c);

void DeclareForm770(Module& m);
void RegisterForm770();
void RegisterForm770File();

} // namespace corvan::db
