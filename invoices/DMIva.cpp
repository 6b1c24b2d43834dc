#include "invoices/DMIva.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::invoices {

TDMIva::TDMIva(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMIva"));
    CfTipiRitenute = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCFTIPIRITENUTE ORDER BY CODTIPORIT"), this);
    CfTipiRitenute->setObjectName(QStringLiteral("CfTipiRitenute"));
    CfTipiRitenute->setKeyFields(QStringLiteral("IDTIPORIT"));
    CfTipiRitenute->setMultiLanguageFields({QStringLiteral("DESTIPORIT")});
    for (const char* rate : {"PERCASS", "PERCRIT", "PERCINPS", "PERCREG1", "PERCPROV1", "PERCCOM"})
        CfTipiRitenute->setColumnType(QString::fromLatin1(rate), FieldType::Number);
    DSTipiRitenute = new TDataSource(CfTipiRitenute, this);
    DSTipiRitenute->setObjectName(QStringLiteral("DSTipiRitenute"));
}

TDMIva::~TDMIva() = default;

} // namespace corvan::invoices
