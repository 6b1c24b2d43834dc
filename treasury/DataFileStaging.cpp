#include "treasury/DataFileStaging.h"

#include "core/data/StoredCall.h"
#include "treasury/CashSupport.h"

#include <QCoreApplication>

namespace corvan::treasury::datafiles {

namespace {
// the progress is shown and the window's messages let run every so many lines
constexpr int kProgressEvery = 100;
}

int StageFileLines(const QString& package, const QString& kind, const QStringList& lines,
                   const std::function<void(int staged, int total)>& progress)
{
    const QString session = GetSessionCode();
    for (int i = 0; i < lines.size(); ++i) {
        QStringList args{lines.at(i), QString::number(i)};
        if (!kind.isEmpty())
            args << kind;
        args << session;
        if (!CallStoredFunction(TreasuryProc(), package, QStringLiteral("fnCTTracciatiIns"), args))
            return i;
        if ((i + 1) % kProgressEvery == 0 || i + 1 == lines.size()) {
            if (progress)
                progress(i + 1, int(lines.size()));
            QCoreApplication::processEvents();
        }
    }
    return int(lines.size());
}

} // namespace corvan::treasury::datafiles
