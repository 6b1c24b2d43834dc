/*
 * An edit obtains the loan's lock through Take and returns it through Release, with m_locked
 * remembering the position asked for. When the register already holds the lock nothing is
 * remembered, so Release leaves that lock alone.
 */
#include "loans/LoanLock.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "database/loans/LoanCalls.h"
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
    if (!Call<sf::fnMUAnagrMutuiRLkDph>(LoansProc(), { .POSIZIONE = pos, .TMSLOCK = stamp }))
        return false;
    m_locked = pos;
    return true;
}

void TLoanLock::Release()
{
    if (m_locked.isEmpty())
        return;
    // Copied and cleared before the call, so a second Release, such as the destructor's, finds
    // nothing to give back.
    const QString position = m_locked;
    m_locked.clear();
    Call<sf::fnMUAnagrMutuiRls>(LoansProc(), { .POSIZIONE = position });
    // the loan's stamp changed with the release
    table::RefreshKeepingPosition(m_dm->MUANAGRMUTUI);
}

} // namespace corvan::loans
