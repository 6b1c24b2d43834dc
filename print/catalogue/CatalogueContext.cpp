/*
 * Supplies the connection, call object, session user and options by trying the matching function
 * of one shared environment first and the main data module second. The environment is looked up
 * again on each call, so installing another one takes effect at once. Without a main module the
 * fallbacks give an invalid connection, a null pointer, an empty name or -1.
 */
#include "print/catalogue/CatalogueContext.h"

#include "core/main/FrmDMMain.h"

#include "base/SaveFileDialog.h"

namespace corvan::catalogue {
namespace {

// The body's options as the main data module holds them.
class MainOptions final : public print::OptionSource {
public:
    std::optional<QString> option(const QString& name, QChar language) const override
    {
        if (!DMMain || !DMMain->HasOption(name))
            return std::nullopt;
        // Only language '0' is answered here: asking for 'I' gives nullopt even when the option
        // exists.
        if (language != QLatin1Char('0'))
            return std::nullopt;
        return DMMain->OptionText(name, true);
    }
};

CatalogueEnvironment& Env()
{
    static CatalogueEnvironment e;
    return e;
}

bool UserRow()
{
    // The row must really exist, because the callers read fields from it straight away.
    return DMMain && DMMain->CFUtenti && DMMain->CFUtenti->active() && !DMMain->CFUtenti->isEmpty();
}

} // namespace

void SetCatalogueEnvironment(CatalogueEnvironment env)
{
    // The whole environment is replaced, not merged: a function set earlier and left empty now is
    // gone.
    Env() = std::move(env);
}

const CatalogueEnvironment& CurrentCatalogueEnvironment()
{
    return Env();
}

QSqlDatabase CatalogueDatabase()
{
    if (Env().database)
        return Env().database();
    if (DMMain && DMMain->Connection)
        return DMMain->Connection->database();
    return QSqlDatabase();
}

TCVStoredProc* CatalogueStoredProc()
{
    if (Env().storedProc)
        return Env().storedProc();
    return DMMain ? &DMMain->Stored : nullptr;
}

QString CatalogueUserName()
{
    if (Env().userName)
        return Env().userName();
    return UserRow() ? DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString() : QString();
}

qint64 CatalogueUserId()
{
    if (Env().userId)
        return Env().userId();
    return UserRow() ? DMMain->CFUtenti->fieldByName(QStringLiteral("IDRUTENTE"))->asInteger() : -1;
}

const print::OptionSource* CatalogueOptions()
{
    if (Env().options)
        return Env().options();
    // Static, so the pointer handed out stays valid after the call.
    static MainOptions main;
    return &main;
}

QString CatalogueBodyName()
{
    const print::OptionSource* o = CatalogueOptions();
    return o ? print::GetNomeEnte(*o) : QString();
}

QString CatalogueSaveFileName(QWidget* parent, const QString& title, const QString& filter)
{
    if (Env().saveFileName)
        return Env().saveFileName(parent, title, filter);
    // the overwrite question is the program's own
    return forms::AskSaveFileName(parent, {title, QString(), filter, QStringLiteral("xls"), false});
}

} // namespace corvan::catalogue
