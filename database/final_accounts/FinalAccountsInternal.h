#pragma once
// What the parts of the final account's module declare for the module and share among themselves.

#include <QString>
#include <QStringList>

namespace corvan::db {

class CallContext;
class Module;

// pkStampeXML: the content lines of the certificates of the account of the budget.
void DeclareCertificateViews(Module& m);
// The summaries of the account of the budget by title and the year's management result.
void DeclareBudgetAccountPrints(Module& m);
// The summary tables: their additional data, views, pkCONTGEN's writes and certificate lines.
void DeclareSummaryTables(Module& m);
// The structural deficit parameters of a year and their certificate lines.
void DeclareDeficitParameters(Module& m);
// pkControlli.fnVWResidui: the residual items at a date in work rows and views of the session.
void DeclareResidues(Module& m);
// The views of the harmonised statements of a formed year.
void DeclareStatements118(Module& m);
// The list of resources of a formed year, its corrections under the year's lock and its certificate lines.
void DeclareResourceList(Module& m);
// pkCertificati: the budget's and the final account's certificates staged for the session.
void DeclareCertificates(Module& m);
// Writes the session's certificate lines of `kind` (CFXMLRIGHE) and names the session's view over
// them in the output VISTA.
int PublishCertificateLines(CallContext& c, const QString& kind, const QStringList& lines);
// An amount of a certificate line as the schemas want it: <tag>1234,56</tag>.
QString AmountElement(const QString& tag, qint64 cents);

} // namespace corvan::db
