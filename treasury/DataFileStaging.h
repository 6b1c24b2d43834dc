#pragma once
// The staging of a received file's lines, shared by the import forms: the whole file in one call of its
// package's fnCTTracciatiInsRighe, in file order, numbered from 0.

#include <QString>
#include <QStringList>
#include <functional>

namespace corvan::treasury::staging
{

// The arguments of package.fnCTTracciatiInsRighe for `lines`: the lines packed (PackLines), their
// lengths, the number of the first (0), the kind when `kind` is not empty, and `session`.
QStringList StagingArguments(const QStringList& lines, const QString& kind, const QString& session);

// Stages the lines with package.fnCTTracciatiInsRighe in one transaction: all of them, or none when a
// line is refused (the diagnostic, which names the line, has been shown). While the call runs,
// `progress` hears how many are staged and the status it sets is painted at once. True when the file
// was staged whole (at once for no lines).
bool StageFileLines(const QString& package, const QString& kind, const QStringList& lines,
                    const std::function<void(int staged, int total)>& progress = {});

} // namespace corvan::treasury::staging
