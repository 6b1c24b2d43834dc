#include "expenditure/data/DMGestSpese.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expenditure/data/CoverageQueries.h"
#include "expenditure/data/MovementQueries.h"

namespace corvan::expenditure {

namespace {

TDMGestSpese* g_data = nullptr;
TDMVwGestSpese* g_views = nullptr;
QString L(const char* s) { return QString::fromUtf8(s); }

// The head views bring the act's text themselves.
QString WithAct(const char* view, const char* condition)
{
    return L("SELECT m.* FROM %1 m WHERE %2").arg(L(view), L(condition));
}

} // namespace

TDMGestSpese* TDMGestSpese::instance() { return g_data; }

TDMGestSpese::TDMGestSpese(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMGestSpese"));
    g_data = this;
    const QStringList object{L("OGGETTO"), L("DESESTESA")};
    CfImpegni = AddMovementQuery(this, session, L("CfImpegni"), WithAct("VWFRMCFIMP", "m.IDIMP = :IDIMP"), &DSImpegni, object);
    CfLiquidazioni = AddMovementQuery(this, session, L("CfLiquidazioni"), WithAct("VWFRMCFLIQPERDETT", "m.IDLIQ = :IDLIQ"),
                                      &DSLiquidazioni, object);
    // the order's view brings its act's text itself
    CfMandati = AddMovementQuery(this, session, L("CfMandati"), L("SELECT * FROM VWFRMCFMAND WHERE IDMAND = :IDMAND"), &DSMandati, object);
    CFDettImp = AddMovementQuery(this, session, L("CFDettImp"), L("SELECT * FROM VWFRMCFDETTIMP WHERE IDIMP = :IDIMP ORDER BY DENOMINAZ"),
                                 &DSDettImp, {L("OGGETTO")}, DSImpegni);
    CFVarImp = AddMovementQuery(this, session, L("CFVarImp"),
                                L("SELECT s.*, s.NUMSTORNOIMP AS ID FROM VWFRMCFSTORNIIMP s WHERE s.IDIMP = :IDIMP AND s.NUMDETTIMP = :NUMDETTIMP"),
                                &DSVarImp, {L("OGGETTO")}, DSDettImp);
    CFDettLiq = AddMovementQuery(this, session, L("CFDettLiq"), L("SELECT * FROM VWFRMCFDETTLIQ WHERE IDLIQ = :IDLIQ ORDER BY DENOMINAZ"),
                                 &DSDettLiq, {L("OGGETTO")}, DSLiquidazioni);
    // the row's own amount: the view's IMPINI is its liquidation detail's, for the register
    CfDettMan = AddMovementQuery(this, session, L("CfDettMan"),
                                 L("SELECT ID, IDIMP, NUMDETTIMP, IDLIQ, NUMDETTLIQ, IDMAND, NUMDETTMAND, DTAMOV, IDATTO, OGGETTO, NUMCDR, "
                                   "CODRESP, CODCDR, IDCREDDEB, DENOMINAZ, CODCDC, IMPDETTMAND AS IMPINI, IMPATTUALE, DISPMODIFIC "
                                   "FROM VWFRMCFDETTMAND WHERE IDMAND = :IDMAND ORDER BY NUMDETTMAND"),
                                 &DSDettMan, {L("OGGETTO")}, DSMandati);
    CfVarMan = AddMovementQuery(this, session, L("CfVarMan"),
                                L("SELECT s.*, s.NUMSTORNOMAND AS ID FROM VWFRMCFSTORNIMAND s WHERE s.IDMAND = :IDMAND "
                                  "AND s.NUMDETTMAND = :NUMDETTMAND ORDER BY s.DTAMOV"),
                                &DSVarMan, {L("OGGETTO")}, DSDettMan);
    CfInsDettLiq = AddMovementTable(this, session, L("CfInsDettLiq"), L("VWFRMCFDETTIMP"), L("IDIMP = :IDIMP AND DISPLIQ > 0"),
                                    L("DENOMINAZ"), &DSInsDettLiq, {L("OGGETTO")}, DSImpegni);
    CfInsDettLiq->addCalcField(L("IMGINDEX"), FieldType::Integer);
    CfInsDettLiq->addCalcField(L("LIQUIDATO"), FieldType::Amount);
    CfInsDettLiq->setOnCalcFields(&TDMGestSpese::CfInsDettLiqCalcFields);
    CfInsDettMan = AddMovementQuery(this, session, L("CfInsDettMan"),
                                    L("SELECT d.*, d.IMPINI AS LIQUIDATO, 0 AS IMGINDEX FROM VWFRMCFDETTLIQ d "
                                      "WHERE d.IDLIQ = :IDLIQ AND d.DISPMAND > 0 ORDER BY d.DENOMINAZ"),
                                    &DSInsDettMan, {L("OGGETTO")}, DSLiquidazioni);
    const CoverageQueries coverage = AddCoverageQueries(this, session, L("CFMANDPROVVCOPERT"), L("IDMAND"), DSMandati,
                                                        L("CFMandProvvCopert"), L("CFTotMandProvvCopert"), L("DsMandProvvCopert"));
    CFMandProvvCopert = coverage.rows;
    CFTotMandProvvCopert = coverage.total;
    DsMandProvvCopert = coverage.source;
}

TDMGestSpese::~TDMGestSpese()
{
    if (g_data == this)
        g_data = nullptr;
}

void TDMGestSpese::SetSession(TCVOraSession* session) { SetMovementSession(this, session); }

void TDMGestSpese::CfInsDettLiqCalcFields(TDataSet& dataSet)
{
    dataSet.fieldByName(L("IMGINDEX"))->setAsInteger(0);
    dataSet.fieldByName(L("LIQUIDATO"))
        ->setAsAmount(Amount::fromCents(dataSet.fieldByName(L("IMPEGNATO"))->asAmount().cents() -
                                        dataSet.fieldByName(L("DISPLIQ"))->asAmount().cents()));
}

TDMVwGestSpese* TDMVwGestSpese::instance() { return g_views; }

TDMVwGestSpese::TDMVwGestSpese(TCVOraSession* session, TDMGestSpese* data, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMVwGestSpese"));
    g_views = this;
    const QString chapter = L("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = :IDCAPITOLO");
    const QStringList languages{L("DESANAGRCAP")};
    CFImpPEG = AddMovementQuery(this, session, L("CFImpPEG"), chapter, &DSImpPEG, languages, data->DSImpegni);
    CFLiqPEG = AddMovementQuery(this, session, L("CFLiqPEG"), chapter, &DSLiqPEG, languages, data->DSLiquidazioni);
    CFManPEG = AddMovementQuery(this, session, L("CFManPEG"), chapter, &DSManPEG, languages, data->DSMandati);
}

TDMVwGestSpese::~TDMVwGestSpese()
{
    if (g_views == this)
        g_views = nullptr;
}

void TDMVwGestSpese::SetSession(TCVOraSession* session) { SetMovementSession(this, session); }

} // namespace corvan::expenditure
