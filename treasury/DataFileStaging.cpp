/*
 * Packs a file's lines into one argument list and stages them with a single stored call, relaying
 * its progress to the caller.
 */
#include "treasury/DataFileStaging.h"

#include "core/data/CallFeedback.h"
#include "core/data/StoredCall.h"
#include "treasury/CashSupport.h"
#include "values/PackedLines.h"

namespace corvan::treasury::staging
{

QStringList StagingArguments(const QStringList& lines, const QString& kind, const QString& session)
{
    const PackedLines packed = PackLines(lines);
    QStringList args{packed.text, packed.lengths, QStringLiteral("0")};
    if (!kind.isEmpty())
        args << kind;
    // The session goes last: it is the fourth argument without a kind and the fifth with one.
    args << session;
    return args;
}

bool StageFileLines(const QString& package, const QString& kind, const QStringList& lines,
                    const std::function<void(int staged, int total)>& progress)
{
    if (lines.isEmpty()) {
        if (progress)
            progress(0, 0);
        return true;
    }
    QStringList args = StagingArguments(lines, kind, GetSessionCode());
    // A named local, so that the listener lives until the stored call below has returned.
    const TCallProgressScope listening([&progress](qint64 done, qint64 total) {
        if (progress)
            progress(int(done), int(total));
    });
    return CallStoredFunction(TreasuryProc(), package, QStringLiteral("fnCTTracciatiInsRighe"), args);
}

} // namespace corvan::treasury::staging
