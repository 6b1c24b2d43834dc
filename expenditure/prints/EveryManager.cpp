/*
 * Lends a shared query another statement without a master, then restores the saved pair.
 */
#include "expenditure/prints/EveryManager.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::expenditure {

void TEveryManager::Offer()
{
    m_managers->close();
    // Saved only once: a repeated Offer() would otherwise take the replacement statement for the
    // query's own.
    if (!m_offered) {
        m_offered = true;
        m_sql = m_managers->sql();
        m_master = m_managers->masterSource();
    }
    m_managers->setMasterSource(nullptr);
    m_managers->setSql(QStringLiteral("SELECT * FROM VWFRMCFCENTRIRESP ORDER BY FLDIRIGENTE DESC ,CODRESP, CODCDR"));
    m_managers->open();
}

void TEveryManager::GiveBack()
{
    m_managers->close();
    if (!m_offered)
        return;
    m_managers->setSql(m_sql);
    m_managers->setMasterSource(m_master);
}

} // namespace corvan::expenditure
