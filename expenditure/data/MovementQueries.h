#pragma once
// How the movement data modules of expenditure, revenue and petty cash make their queries: named,
// on the module's session, typed for the amount and date columns of the movement views (SQLite gives
// untyped values), with their data source and master.

#include "core/data/DataFwd.h"

#include <QString>
#include <QStringList>

class QObject;

namespace corvan::expenditure {

// A query named `name` with its data source "DS" + the name (or `sourceName`).
TCVOraQuery* AddMovementQuery(QObject* owner, TCVOraSession* session, const QString& name, const QString& sql,
                              TDataSource** source, const QStringList& languages = {}, TDataSource* master = nullptr,
                              const QString& key = QStringLiteral("ID"), const QString& sourceName = QString());
// A table data set over a view with a fixed condition (its parameters bound by the master).
TCVOraTable* AddMovementTable(QObject* owner, TCVOraSession* session, const QString& name, const QString& view,
                              const QString& condition, const QString& order, TDataSource** source,
                              const QStringList& languages, TDataSource* master);
// Declares the amount and date columns that the movement views share.
void TypeMovementColumns(TCVOraDataSet* dataSet);
// Every query and table of `owner` closed and put on `session`.
void SetMovementSession(QObject* owner, TCVOraSession* session);

// The petty cash's list of commitments with what each has left (VWFRMCFIMP), which the commitment
// picker shows in its mode "B": the petty cash's data module hands it in while it lives.
struct PettyCashCommitmentList {
    TCVOraTable* rows = nullptr;
    TDataSource* source = nullptr;
};
PettyCashCommitmentList PettyCashCommitments();
void SetPettyCashCommitments(PettyCashCommitmentList list);

} // namespace corvan::expenditure
