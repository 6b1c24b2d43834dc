#include "revenue/data/DMGestEntrata.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expenditure/data/CoverageQueries.h"
#include "expenditure/data/MovementQueries.h"

namespace corvan::revenue {

namespace {

TDMGestEntrata* g_data = nullptr;
TDMVwGestEntrata* g_views = nullptr;
QString L(const char* s) { return QString::fromUtf8(s); }
using expenditure::AddMovementQuery;

} // namespace

TDMGestEntrata* TDMGestEntrata::instance() { return g_data; }

TDMGestEntrata::TDMGestEntrata(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMGestEntrata"));
    g_data = this;
    const QStringList object{L("OGGETTO"), L("DESESTESA")};
    CfAccertamenti = AddMovementQuery(this, session, L("CfAccertamenti"),
                                      L("SELECT m.*, a.DESESTESA FROM VWFRMCFACC m LEFT JOIN VWFRMCFATTI a ON a.IDATTO = m.IDATTO "
                                        "WHERE m.IDACC = :IDACC"),
                                      &DSAccertamenti, object);
    CfReversali = AddMovementQuery(this, session, L("CfReversali"), L("SELECT * FROM VWFRMCFREV WHERE IDREV = :IDREV"), &DSReversali, object);
    CFDettAcc = AddMovementQuery(this, session, L("CFDettAcc"), L("SELECT * FROM VWFRMCFDETTACC WHERE IDACC = :IDACC ORDER BY DENOMINAZIONE"),
                                 &DSDettAcc, {L("OGGETTO")}, DSAccertamenti);
    CFVarAcc = AddMovementQuery(this, session, L("CFVarAcc"),
                                L("SELECT v.*, v.NUMVARACC AS ID FROM VWFRMCFVARACC v WHERE v.IDACC = :IDACC AND v.NUMDETTACC = :NUMDETTACC"),
                                &DSVarAcc, {L("OGGETTO")}, DSDettAcc);
    // the row's own amount: the view's IMPINI is its assessment detail's, for the register
    CFDettRev = AddMovementQuery(this, session, L("CFDettRev"),
                                 L("SELECT ID, IDREV, NUMDETTREV, IDACC, NUMDETTACC, DTAMOV, IDATTO, OGGETTO, NUMCDR, CODRESP, CODCDR, "
                                   "IDCREDDEB, DENOMINAZIONE, IMPDETTREV AS IMPINI, IMPATTUALE, DISPMODIFIC "
                                   "FROM VWFRMCFDETTREV WHERE IDREV = :IDREV ORDER BY NUMDETTREV"),
                                 &DSDettRev, {L("OGGETTO")}, DSReversali);
    CfVarRev = AddMovementQuery(this, session, L("CfVarRev"),
                                L("SELECT s.*, s.NUMSTORNOREV AS ID FROM VWFRMCFSTORNIREV s WHERE s.IDREV = :IDREV AND s.NUMDETTREV = :NUMDETTREV"),
                                &DSVarRev, {L("OGGETTO")}, DSDettRev);
    CfInsDettRev = expenditure::AddMovementTable(this, session, L("CfInsDettRev"), L("VWFRMCFDETTACC"), L("IDACC = :IDACC AND DISPREV > 0"),
                                                 L("DENOMINAZIONE"), &DSInsDettRev, {L("OGGETTO")}, DSAccertamenti);
    CfInsDettRev->addCalcField(L("IMGINDEX"), FieldType::Integer);
    CfInsDettRev->addCalcField(L("REVERSATO"), FieldType::Amount);
    CfInsDettRev->setOnCalcFields(&TDMGestEntrata::CfInsDettRevCalcFields);
    const expenditure::CoverageQueries coverage = expenditure::AddCoverageQueries(
        this, session, L("CFREVPROVVCOPERT"), L("IDREV"), DSReversali, L("CFRevProvvCopert"), L("CFTotRevProvvCopert"), L("DsRevProvvCopert"));
    CFRevProvvCopert = coverage.rows;
    CFTotRevProvvCopert = coverage.total;
    DsRevProvvCopert = coverage.source;
}

TDMGestEntrata::~TDMGestEntrata()
{
    if (g_data == this)
        g_data = nullptr;
}

void TDMGestEntrata::SetSession(TCVOraSession* session) { expenditure::SetMovementSession(this, session); }

void TDMGestEntrata::CfInsDettRevCalcFields(TDataSet& dataSet)
{
    dataSet.fieldByName(L("IMGINDEX"))->setAsInteger(0);
    dataSet.fieldByName(L("REVERSATO"))
        ->setAsAmount(Amount::fromCents(dataSet.fieldByName(L("ACCERTATO"))->asAmount().cents() -
                                        dataSet.fieldByName(L("DISPREV"))->asAmount().cents()));
}

TDMVwGestEntrata* TDMVwGestEntrata::instance() { return g_views; }

TDMVwGestEntrata::TDMVwGestEntrata(TCVOraSession* session, TDMGestEntrata* data, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMVwGestEntrata"));
    g_views = this;
    const QString chapter = L("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = :IDCAPITOLO");
    CFAccPEG = AddMovementQuery(this, session, L("CFAccPEG"), chapter, &DSAccPEG, {L("DESANAGRCAP")}, data->DSAccertamenti);
    CFRevPEG = AddMovementQuery(this, session, L("CFRevPEG"), chapter, &DSRevPEG, {L("DESANAGRCAP")}, data->DSReversali);
}

TDMVwGestEntrata::~TDMVwGestEntrata()
{
    if (g_views == this)
        g_views = nullptr;
}

void TDMVwGestEntrata::SetSession(TCVOraSession* session) { expenditure::SetMovementSession(this, session); }

} // namespace corvan::revenue
