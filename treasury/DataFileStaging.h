#pragma once
// The staging of a received file's lines, shared by the import forms: each line through its package's
// fnCTTracciatiIns, in file order, numbered from 0.

#include <QString>
#include <QStringList>
#include <functional>

namespace corvan::treasury::datafiles {

// Stages the lines in order with package.fnCTTracciatiIns (the line, its number from 0, the kind when
// `kind` is not empty, the session code), stopping at the first call that fails (its diagnostic has
// been shown). Every so many lines, and after the last, `progress` hears how many are staged and the
// window's messages run. Returns how many lines were staged: all of them on success.
int StageFileLines(const QString& package, const QString& kind, const QStringList& lines,
                   const std::function<void(int staged, int total)>& progress = {});

} // namespace corvan::treasury::datafiles
