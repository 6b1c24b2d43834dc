#pragma once
// What the annual and the multi-year budget detailed by chapter share: the session's view of the
// chosen chapters made by the server, the query of its chapters with the centre's and manager's
// descriptions, and its language and amount columns.

#include <QString>
#include <QStringList>

namespace corvan {
class TCVOraQuery;
}

namespace corvan::budget {

// The chapters asked for: side and the codes typed (empty: no restriction).
struct FiltriDettCap {
    bool revenue = true;
    QString centre, manager, title, category, resource, intervention;
};

// "pkContStampa"."fnVwPRNBilDettCap", kind "S" annual or "N" multi-year: the view's name; empty after
// the call's message, or for a name that is not an identifier.
QString CreaVistaDettCap(const QString& kind, const QString& year, const FiltriDettCap& f);

// Points the query at the view's chapters in budget code, chapter and article order, with the
// centre's and the manager's descriptions joined on their keys (a chapter prints once) and, for
// `moved`, only the chapters whose amounts add up to more than nothing.
void ApriCapitoliDettCap(TCVOraQuery* query, const QString& view, const FiltriDettCap& f, bool moved, bool multiYear);

// Points the query at the sums of every chapter of the view (moved or not) by title, or by title and
// category: SUMIMPACC, SUMASSESTATOPREV, SUMVARAUM, SUMVARDIM, SUMSTANZIATOPREV, SUMSTANZIATOPLUR1,
// SUMSTANZIATOPLUR2.
void ApriTotaliDettCap(TCVOraQuery* query, const QString& view, bool byCategory);

} // namespace corvan::budget
