#pragma once
// What the expenditure form's commands share: the stored call on the body's session and re-reading a
// list where it stood.

#include "core/data/DataFwd.h"

#include <QString>
#include <QStringList>

namespace corvan::expenditure::calls {

// package.function through the call of the shared look-ups' session; false (with the diagnostic
// shown) when it fails. The "?" slots of `args` receive the outputs.
bool Call(const QString& package, const QString& function, QStringList& args);
// Re-reads an open list keeping its row.
void Reread(TDataSet* dataSet);
bool IsEmpty(TDataSet* dataSet);

} // namespace corvan::expenditure::calls
