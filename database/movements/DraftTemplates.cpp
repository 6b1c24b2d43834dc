// The folder of the templates of the acts' drafts (option PATHTEMPLATE) in the demo body: the samples
// that come with the sources.

#include "corvan_paths.h"
#include "database/movements/MovementsInternal.h"

#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

namespace corvan::db::movements {

void DeclareDraftTemplates(Module& m)
{
    m.demo([](DemoContext& d) {
        if (d.sql().exists(QStringLiteral("SELECT 1 FROM CFOPZIONI WHERE DESOPZIONE = 'PATHTEMPLATE'")))
            return;
        d.insert(QStringLiteral("CFOPZIONI"),
            { { QStringLiteral("DESOPZIONE"), QStringLiteral("PATHTEMPLATE") },
                { QStringLiteral("OPZIONE"), CorvanPath(CORVAN_DRAFT_TEMPLATES) },
                { QStringLiteral("DESESTESA"), QStringLiteral("Cartella dei modelli delle bozze degli atti") },
                { QStringLiteral("FLOMOGEN"), 0 }, { QStringLiteral("FLVISIBIL"), 1 } });
    });
}

} // namespace corvan::db::movements
