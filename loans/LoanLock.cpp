#include "loans/LoanLock.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "loans/DMMutui.h"
#include "loans/FrmEntiMut.h"

namespace corvan::loans {

bool TLoanLock::Take()
{
    if (RegisterHolds())
        return true;
    if (!m_locked.isEmpty())
        return true;
    const QString pos = table::Field(m_dm->MUANAGRMUTUI, "POSIZIONE");
    const QString stamp = table::Field(m_dm->MUANAGRMUTUI, "TMSLOCK");
    if (pos.isEmpty() || stamp.isEmpty())
        return false; // never asked with an empty stamp
    QStringList args{pos, GetSessionCode(), stamp, QStringLiteral("?")};
    if (!CallStoredFunction(LoansProc(), QStringLiteral("PkMutui"), QStringLiteral("fnMUAnagrMutuiRLkDph"), args))
        return false;
    m_locked = pos;
    return true;
}

void TLoanLock::Release()
{
    if (m_locked.isEmpty())
        return;
    QStringList args{m_locked, GetSessionCode()};
    m_locked.clear();
    CallStoredFunction(LoansProc(), QStringLiteral("PkMutui"), QStringLiteral("fnMUAnagrMutuiRls"), args);
    // the loan's stamp changed with the release
    table::RefreshKeepingPosition(m_dm->MUANAGRMUTUI);
}

} // namespace corvan::loans
