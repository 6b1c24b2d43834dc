/*
 * Builds one query on the view of treasury accounts and the data source that presents it. The
 * constructor only configures the query and leaves it closed, while retranslate titles or hides
 * the fields it finds, so it has an effect only when the query has fields, and must run again when
 * the language changes.
 */
#include "movements/DMTesoreria.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QCoreApplication>

namespace corvan::movements {

namespace {
// Latin-1 suits the plain ASCII names and SQL passed here; the label with a degree sign goes
// through translate instead, which reads UTF-8.
QString L(const char* s) { return QString::fromLatin1(s); }
}

TDMTesoreria::TDMTesoreria(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMTesoreria"));
    CFContiTesoreria
        = new TCVOraQuery(session, L("SELECT * FROM VWFRMCFCONTITESORERIA ORDER BY CODCONTO"), this);
    CFContiTesoreria->setObjectName(QStringLiteral("CFContiTesoreria"));
    CFContiTesoreria->setKeyFields(L("CODCONTO"));
    CFContiTesoreria->setMultiLanguageFields({L("DESCONTO")});
    // Both default columns are typed as flags here, before anything opens the query.
    for (const char* f : {"FLDEFAULTE", "FLDEFAULTS"})
        CFContiTesoreria->setColumnType(L(f), FieldType::Flag);
    DSContiTesoreria = new TDataSource(CFContiTesoreria, this);
    DSContiTesoreria->setObjectName(QStringLiteral("DSContiTesoreria"));
}

void TDMTesoreria::retranslate()
{
    const struct { const char* field; const char* label; } labels[] = {{"DESCONTO", QT_TRANSLATE_NOOP("corvan::movements::TDMTesoreria", "Descrizione")},
                                                                      {"CODCONTO", QT_TRANSLATE_NOOP("corvan::movements::TDMTesoreria", "N° Conto")},
                                                                      {"FLDEFAULTE", QT_TRANSLATE_NOOP("corvan::movements::TDMTesoreria", "Default Entrata")},
                                                                      {"FLDEFAULTS", QT_TRANSLATE_NOOP("corvan::movements::TDMTesoreria", "Default Spesa")}};
    // A column the query does not have is skipped, so calling this early does no harm.
    for (const auto& l : labels)
        if (TField* f = CFContiTesoreria->findField(L(l.field)))
            f->setDisplayLabel(QCoreApplication::translate("corvan::movements::TDMTesoreria", l.label));
    for (const char* hidden : {"FLDEFAULT", "CODSES", "TMSLOCK", "ID"})
        if (TField* f = CFContiTesoreria->findField(L(hidden)))
            f->setVisible(false);
}

} // namespace corvan::movements
