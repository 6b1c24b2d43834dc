#pragma once
// The move of a commitment or an assessment to another chapter of the same side and year, with the
// movements linked to it and the centre of the new chapter, in the one transaction of the call.

#include <QString>

namespace corvan::db {

// "S": fnCFImpegniCapUpd (commitment, chapter, management code, destination of use, session);
// "E": fnCFAccertamentiCapUpd (assessment, chapter, management code, destined amount, session).
void RegisterChapterChangeFunction(const QString& package, const QString& name, const QString& app);

} // namespace corvan::db
