#include "petty_cash/data/DMEconomato.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expenditure/data/MovementQueries.h"

namespace corvan::petty_cash {

namespace {
TDMEconomato* g_instance = nullptr;
}

TDMEconomato* TDMEconomato::instance() { return g_instance; }

TDMEconomato::TDMEconomato(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMEconomato"));
    g_instance = this;
    VwFrmCfImpCap = expenditure::AddMovementQuery(this, session, QStringLiteral("VwFrmCfImpCap"),
                                                  QStringLiteral("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = :IDCAPITOLO"),
                                                  &DSVwFrmCfImpCap, {QStringLiteral("DESANAGRCAP")});
    VWFRMCFIMP = expenditure::AddMovementTable(this, session, QStringLiteral("VWFRMCFIMP"), QStringLiteral("VWFRMCFIMPDISP"), QString(),
                                               QStringLiteral("ESER;NUMIMP"), &DsVWFRMCFIMP,
                                               {QStringLiteral("DESESTESA"), QStringLiteral("OGGETTO")}, nullptr);
    VWFRMCFIMP->setColumnType(QStringLiteral("DISPONIB"), FieldType::Amount);
}

TDMEconomato::~TDMEconomato()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void TDMEconomato::SetSession(TCVOraSession* session) { expenditure::SetMovementSession(this, session); }

} // namespace corvan::petty_cash
