/*
 * Sets up the linked queries for the payment-slip flows and for their summary print. In the
 * browsing chain each query hangs on the data source of the one before it: the flow gives its
 * slips, the slip the assessments of its invoice, the assessment its orders. SetYear drives the
 * top of that chain by binding ESER and reopening. The print has a second chain rooted in
 * CiStmpRiepTracFreccia, whose SQL is empty here and has to be set before it is opened.
 */
#include "treasury/DmFreccia.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expenditure/data/MovementQueries.h"

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Works by column name: the first list is typed as amounts, the second as dates.
void Types(TCVOraQuery* q, std::initializer_list<const char*> amounts, std::initializer_list<const char*> dates)
{
    for (const char* a : amounts)
        q->setColumnType(L(a), FieldType::Amount);
    for (const char* d : dates)
        q->setColumnType(L(d), FieldType::Date);
}

} // namespace

TDmFreccia::TDmFreccia(TCVOraSession* session, QObject* parent) : QObject(parent), m_session(session)
{
    setObjectName(L("DmFreccia"));
    using expenditure::AddMovementQuery;
    CiAnniFreccia = AddMovementQuery(this, session, L("CiAnniFreccia"), L("SELECT DISTINCT ESER FROM CIFRECCIA ORDER BY ESER DESC"),
                                     &DSAnniFreccia, {}, nullptr, L("ESER"), L("DSAnniFreccia"));
    // A flow is identified by ESER and NUMTRAC together, which is why the slips below bind both
    // from the current flow.
    CIFRECCIA = AddMovementQuery(this, session, L("CIFRECCIA"), L("SELECT * FROM VWFRMCIFRECCIA WHERE ESER = :ESER"), &DSCIFRECCIA, {}, nullptr,
                                 L("ESER;NUMTRAC"), L("DSCIFRECCIA"));
    CIFRECCIA->setOrderBy(L("NUMTRAC"));
    Types(CIFRECCIA, {"IMPTOT", "IMPACCRED", "IMPORTO"}, {"DTACREAZTRAC", "DTACREAZSUP", "DTAVALACCR", "DTAPAGINC"});
    // NUMTRAC is repeated as ID to serve as the look-up key; the year is fixed by the parameter,
    // so the number is enough to pick a flow.
    CiFrecciaFiltro = AddMovementQuery(this, session, L("CiFrecciaFiltro"),
                                       L("SELECT CIFRECCIA.*, CIFRECCIA.NUMTRAC AS ID FROM CIFRECCIA WHERE ESER = :ESER"), &DSFrecciaFiltro, {},
                                       nullptr, L("ID"), L("DSFrecciaFiltro"));
    CiFrecciaFiltro->setOrderBy(L("NUMTRAC"));
    CIDettFrecciaFat = AddMovementQuery(this, session, L("CIDettFrecciaFat"),
                                        L("SELECT * FROM VWFRMCIDETTFRECCIAFAT WHERE NUMTRAC = :NUMTRAC AND ESER = :ESER"), &DSDettFrecciaFat,
                                        {L("NOTE"), L("DESCITTA"), L("DESSEZ"), L("DESMODALITAPAG"), L("TIPOPAG")}, DSCIFRECCIA,
                                        L("ESER;NUMTRAC;NUMPROGR"), L("DSDettFrecciaFat"));
    CIDettFrecciaFat->setOrderBy(L("NUMPROGR"));
    Types(CIDettFrecciaFat, {"IMPBOLLET", "IMPFATT"}, {"DTAVALACCR", "DTAPAG", "DTAPROTGEN", "DTAFAT", "DTASCAD", "DTAREG"});
    CIDettFrecciaAcc = AddMovementQuery(this, session, L("CIDettFrecciaAcc"), L("SELECT * FROM VWFRMCIDETTFRECCIAACC WHERE IDFATT = :IDFATT"),
                                        &DSDettFrecciaAcc, {L("DESESTESA"), L("OGGETTO"), L("DESCDR"), L("DESCDC")}, DSDettFrecciaFat, L("ID"),
                                        L("DSDettFrecciaAcc"));
    CIDettFrecciaAcc->setOrderBy(L("ESER, NUMACC, NUMDETTACC"));
    Types(CIDettFrecciaAcc, {"IMPINI"}, {"DTAACC"});
    // the orders that carry this invoice's link on from the assessment, not those of its other invoices
    CIDettFrecciaRev = AddMovementQuery(this, session, L("CIDettFrecciaRev"),
                                        L("SELECT * FROM VWFRMCIDETTFRECCIAREV WHERE IDACC = :IDACC AND IDFATT = :IDFATT"), &DSDettFrecciaRev,
                                        {L("DESESTESA"), L("OGGETTO"), L("DESCDR")}, DSDettFrecciaAcc, L("ID"), L("DSDettFrecciaRev"));
    CIDettFrecciaRev->setOrderBy(L("ESER, NUMREV, NUMDETTREV"));
    Types(CIDettFrecciaRev, {"IMPINI"}, {"DTAREV", "DTASTAMPA", "DTADISTINTA"});

    // The two total queries below name this one's data source as their master although none of the
    // three has SQL yet; the links are ready when the print supplies the texts.
    CiStmpRiepTracFreccia = AddMovementQuery(this, session, L("CiStmpRiepTracFreccia"), QString(), &DSStmpRiepTracFreccia,
                                             {L("DESSEZ"), L("NOTE"), L("DESCITTA")}, nullptr, L("ESER;NUMTRAC;NUMPROGR"),
                                             L("DSStmpRiepTracFreccia"));
    CiStpTotTrac = AddMovementQuery(this, session, L("CiStpTotTrac"), QString(), &DSStpTotTrac, {}, DSStmpRiepTracFreccia, L("NUMTRAC"),
                                    L("DSStpTotTrac"));
    CiStpTotProgr = AddMovementQuery(this, session, L("CiStpTotProgr"), QString(), &DSStpTotProgr, {}, DSStmpRiepTracFreccia, L("NUMTRAC"),
                                     L("DSStpTotProgr"));
    CiStpAcc = AddMovementQuery(this, session, L("CiStpAcc"), L("SELECT * FROM VWFRMCIDETTFRECCIAACC WHERE IDFATT = :IDFATT"), &DSStpAcc,
                                {L("DESESTESA"), L("OGGETTO"), L("DESCDR"), L("DESCDC")}, DSStmpRiepTracFreccia, L("ID"), L("DSStpAcc"));
    CiStpAcc->setOrderBy(L("ESER, NUMACC, NUMDETTACC"));
    // the print lists a slip's orders after its assessments: those of its invoice
    CiStpRev = AddMovementQuery(this, session, L("CiStpRev"), L("SELECT * FROM VWFRMCIDETTFRECCIAREV WHERE IDFATT = :IDFATT"), &DSStpRev,
                                {L("DESESTESA"), L("OGGETTO"), L("DESCDR")}, DSStmpRiepTracFreccia, L("ID"), L("DSStpRev"));
    CiStpRev->setOrderBy(L("ESER, NUMREV, NUMDETTREV"));
    // One call serves both queries, so both date names are passed to each: DTAACC is the
    // assessments' date and DTAREV the orders' date, as in the browsing chain.
    for (TCVOraQuery* q : {CiStpAcc, CiStpRev})
        Types(q, {"IMPINI"}, {"DTAACC", "DTAREV"});
}

TDmFreccia::~TDmFreccia() { CloseAll(); }

void TDmFreccia::SetYear(int year)
{
    m_year = year;
    for (TCVOraQuery* q : {CIFRECCIA, CiFrecciaFiltro}) {
        // The new year is bound while the query is closed and takes effect with the reopening. The
        // list of years does not depend on it and is left alone.
        q->close();
        q->paramByName(L("ESER")).setAsInteger(year);
        q->open();
    }
}

void TDmFreccia::CloseAll()
{
    // Details are listed before their masters, so no detail is still following a master when that
    // master closes.
    for (TCVOraQuery* q : {CiStpRev, CiStpAcc, CiStpTotProgr, CiStpTotTrac, CiStmpRiepTracFreccia, CIDettFrecciaRev, CIDettFrecciaAcc,
                           CIDettFrecciaFat, CiFrecciaFiltro, CIFRECCIA, CiAnniFreccia})
        if (q)
            q->close();
}

} // namespace corvan::treasury
