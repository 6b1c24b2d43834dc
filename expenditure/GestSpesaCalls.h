#pragma once
// What the expenditure form's commands share: the stored call on the body's session, the text of a
// field of a list's current row and re-reading a list where it stood.

#include "core/data/DataFwd.h"

#include <QString>
#include <QStringList>

namespace corvan::expenditure::calls {

// package.function through the call of the shared look-ups' session; false (with the diagnostic
// shown) when it fails. The "?" slots of `args` receive the outputs.
bool Call(const QString& package, const QString& function, QStringList& args);
// The trimmed text of a field of the current row; "" without a row or field.
QString Field(TDataSet* dataSet, const char* name);
// The same untrimmed (a multi-language text keeps all its languages).
QString Raw(TDataSet* dataSet, const char* name);
// Re-reads an open list keeping its row.
void Reread(TDataSet* dataSet);
bool IsEmpty(TDataSet* dataSet);

} // namespace corvan::expenditure::calls
