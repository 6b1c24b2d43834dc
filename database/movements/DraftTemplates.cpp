// The folder of the templates of the acts' drafts (option PATHTEMPLATE) in the demo body: the samples
// that come with the program, among its files.

#include "database/movements/MovementsInternal.h"
#include "values/ProgramFiles.h"

#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QDir>

namespace corvan::db::movements {

void DeclareDraftTemplates(Module& m)
{
    m.demo([](DemoContext& d) {
        if (d.sql().exists(QStringLiteral("SELECT 1 FROM CFOPZIONI WHERE DESOPZIONE = 'PATHTEMPLATE'")))
            return;
        d.insert(QStringLiteral("CFOPZIONI"),
            { { QStringLiteral("DESOPZIONE"), QStringLiteral("PATHTEMPLATE") },
                { QStringLiteral("OPZIONE"),
                    QDir(ProgramFilesFolder()).filePath(QStringLiteral("templates")) },
                { QStringLiteral("DESESTESA"),
                    QStringLiteral("Cartella dei modelli delle bozze degli atti") },
                { QStringLiteral("FLOMOGEN"), 0 }, { QStringLiteral("FLVISIBIL"), 1 } });
    });
}

} // namespace corvan::db::movements
