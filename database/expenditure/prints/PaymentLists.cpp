// The numbered lists of payment orders. fnCFStampaDistMand makes the year's next list at once (its
// number, its rows, the number on its orders and reductions) and fnCFStampaDistMandAnnulla annuls the
// year's last list and frees its number and orders; both run only for the session that holds the lock
// of the lists' table, so that two workstations never number lists at the same time. The list is kept
// by the form only once really printed or written to a file: else the form annuls it.

#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/expenditure/prints/CommitmentAvailability.h"
#include "database/expenditure/prints/ExpenditurePrintsDatabase.h"
#include "database/expenditure/prints/ExpenditureRegisters.h"
#include "database/expenditure/prints/MovementLists.h"
#include "database/expenditure/prints/PaymentNotices.h"
#include "database/expenditure/prints/OrdersByCode.h"
#include "database/expenditure/prints/OrdersJournal.h"
#include "database/expenditure/prints/TreasuryLists.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = QStringLiteral("pkGestStampeSpese");

// The lists' table is locked by this session (pkUtilityCont.fnRLkTab).
bool HoldsListLock(CallContext& c)
{
    const TreasuryListSide& side = PaymentListSide();
    return c.sql()
               .scalar(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = '*' AND CODSESSIONE = ?"), {side.lists, c.sessionCode()})
               .toLongLong() > 0;
}

int RefuseWithoutLock(CallContext& c)
{
    return c.fail(S("La tabella delle distinte non è bloccata da questa sessione: riprovare."));
}

void DeclarePaymentLists(Module& m)
{
    const TreasuryListSide& side = PaymentListSide();
    DeclareTreasuryListTables(m, side);
    // every list's printable rows (one per order detail, annulment or reduction) and heads
    m.view(S("VWPRNCFSTAMPADISTMAND"), RecordedListRows(side));
    m.view(S("VWPRNCFSTAMPADISTMANDTEST"), RecordedListHeads(side));
}

void RegisterPaymentLists()
{
    const TreasuryListSide& side = PaymentListSide();
    RegisterFunction(kPackage, S("fnCFStampaDistMand"),
                     {SessionParam(S("CODSES")), In(S("ESER"), ParamType::Integer), In(S("DTALAVORO"), ParamType::Date),
                      In(S("MANDDA"), ParamType::Integer), In(S("MANDA"), ParamType::Integer), In(S("DTADA"), ParamType::Date),
                      In(S("DTAA"), ParamType::Date), In(S("IDRUTENTE"), ParamType::Integer), In(S("IDRGRUTENTI"), ParamType::Integer),
                      Out(S("NUMDISTINTA")), Out(S("NUMMANDATI"))},
                     [&side](CallContext& c) {
                         if (!HoldsListLock(c))
                             return RefuseWithoutLock(c);
                         const int prepared = PrepareTreasuryList(c, side, c.value(S("ESER")),
                                                                  {c.value(S("MANDDA")), c.value(S("MANDA")), c.value(S("DTADA")),
                                                                   c.value(S("DTAA")), c.value(S("IDRUTENTE")), c.value(S("IDRGRUTENTI"))},
                                                                  S("NUMDISTINTA"), false);
                         if (prepared < 1)
                             return prepared;
                         const qint64 orders = c.sql()
                                                   .scalar(S("SELECT COUNT(DISTINCT IDMAND) FROM %1 WHERE CODSES = ?").arg(side.prepared),
                                                           {c.sessionCode()})
                                                   .toLongLong();
                         const int recorded = RecordTreasuryList(c, side);
                         if (recorded < 1)
                             return recorded;
                         c.setOutput(S("NUMMANDATI"), QString::number(orders));
                         return 1;
                     })
        .withoutLock(S("under the lock of the lists' table; writes only the list fields of printed orders, which no form edits"));
    RegisterFunction(kPackage, S("fnCFStampaDistMandAnnulla"),
                     {In(S("NUMDISTINTA"), ParamType::Integer), In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))},
                     [&side](CallContext& c) {
                         if (!HoldsListLock(c))
                             return RefuseWithoutLock(c);
                         return AnnulTreasuryList(c, side, c.value(S("NUMDISTINTA")), c.value(S("ESER")));
                     })
        .withoutLock(S("under the lock of the lists' table; writes only the list fields of printed orders"));
}

} // namespace

void RegisterExpenditurePrintsDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Module& m = DeclareModule(S("expenditureprints"), 1);
        DeclarePaymentLists(m);
        DeclareOrdersJournal(m, PaymentJournalSide());
        DeclareOrdersByCode(m, PaymentsByCodeSide());
        DeclareAvailabilityPrint(m, figures::Side::Expenditure);
        DeclareMovementLists(m);
        DeclarePaymentNotices(m);
        DeclareLiquidationList(m);
        DeclareCommitmentLedger(m);
        DeclarePurchaseOrderList(m);
        DeclareCalculatedItemsPrint(m);
        RegisterPaymentLists();
        RegisterOrdersJournal(PaymentJournalSide());
        RegisterOrdersByCode(PaymentsByCodeSide());
        RegisterAvailabilityPrint(figures::Side::Expenditure);
        RegisterMovementLists();
        RegisterLiquidationList();
        RegisterCommitmentLedger();
        RegisterPurchaseOrderList();
        RegisterCalculatedItemsPrint();
    });
}

} // namespace corvan::db
