/*
 * Builds the four queries of the centre classification on the budget session, each with its data
 * source, and opens none of them. The latest module built is reachable through Instance until it
 * is destroyed.
 */
#include "budget/structure/DMClassificazCDC.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"


namespace corvan::budget {

namespace {

TDMClassificazCDC* g_instance = nullptr;

QString L(const char* s) { return QString::fromLatin1(s); }

// The source pointer is written without a test, so it must not be null.
TCVOraQuery* Query(QObject* owner, const char* name, const QString& sql, TDataSource** source, const QStringList& languages)
{
    auto* q = new TCVOraQuery(BudgetSession(), sql, owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setKeyFields(L("ID"));
    q->setMultiLanguageFields(languages);
    *source = new TDataSource(q, owner);
    return q;
}

} // namespace

TDMClassificazCDC* TDMClassificazCDC::Instance() { return g_instance; }

TDMClassificazCDC::TDMClassificazCDC(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMClassificazCDC"));
    CFTIPICDC = Query(this, "CFTIPICDC", L("SELECT * FROM VWFRMCFTIPICDC"), &DSTIPICDC, {L("DESTIPOCDC")});
    CFGRUPPICDC = Query(this, "CFGRUPPICDC", L("SELECT * FROM VWFRMCFGRUPPICDC"), &DSGRUPPICDC, {L("DESGRUPPOCDC"), L("DESTIPOCDC")});
    CFCDCTIPICDCg = Query(this, "CFCDCTIPICDCg",
                          L("SELECT * FROM VWFRMCFCDCTIPICDC WHERE CODTIPOCDC = :CODTIPOCDC AND CODGRUPPOCDC = :CODGRUPPOCDC ORDER BY CODCDC"),
                          &DSCDCTIPICDCg, {L("DESCDC")});
    // The current group row supplies both :CODTIPOCDC and :CODGRUPPOCDC, so moving in the groups
    // changes the centres listed.
    CFCDCTIPICDCg->setMasterSource(DSGRUPPICDC);
    CFCentriCostoRicavo = Query(this, "CFCentriCostoRicavo", L("SELECT * FROM VWFRMCFCENTRIDICOSTORICAVO ORDER BY CODCDC, CODRESP, DESCDC"),
                                &DSCentriCostoRicavo, {L("DESCDC")});
    g_instance = this;
}

TDMClassificazCDC::~TDMClassificazCDC()
{
    // If a newer module has taken the pointer, destroying the older one must leave it in place.
    if (g_instance == this)
        g_instance = nullptr;
}

} // namespace corvan::budget
