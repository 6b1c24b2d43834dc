/*
 * Turns lock, release and update requests into calls of stored functions and remembers the one row
 * a successful lock covers. A tag of zero or more marks the row as held. Update and Release do
 * nothing without it, and both send the keys that Lock stored.
 */
#include "core/table/RowLock.h"

#include "base/MsgDlg.h"
#include "core/data/StoredCall.h"

#include <QCoreApplication>

namespace corvan::table {

TRowLock::TRowLock(std::function<TCVStoredProc*()> proc, QString package) : m_proc(std::move(proc)), m_package(std::move(package)) { }

bool TRowLock::call(const char* operation, QStringList args) const
{
    // Entity "TstNazione" with operation "Rls" calls fnTstNazioneRls.
    return CallStoredFunction(m_proc(), m_package, QStringLiteral("fn") + m_entity + QString::fromLatin1(operation), args);
}

bool TRowLock::Lock(int tag, const QString& entity, const QStringList& keys, const QString& stamp, const QString& caption)
{
    if (stamp.isEmpty()) {
        ShowMsgDlg(caption,
                   QCoreApplication::translate("corvan::table::TRowLock",
                                               "La riga non è stata letta completamente: aggiornare i dati e riprovare."),
                   IconWarning, BtnOk);
        return false;
    }
    m_entity = entity;
    if (!call("RLkDph", QStringList(keys) << GetSessionCode() << stamp << QStringLiteral("?")))
        return false;
    m_tag = tag;
    m_keys = keys;
    return true;
}

bool TRowLock::Release()
{
    if (!Held()) // nothing of ours to give back
        return false;
    // Built before the keys are cleared. The row stops counting as held even if the call then
    // fails, so a second Release returns false.
    const QStringList args = QStringList(m_keys) << GetSessionCode();
    m_tag = -1;
    m_keys.clear();
    return call("Rls", args);
}

bool TRowLock::Update(const QStringList& values)
{
    if (!Held())
        return false;
    if (!call("Upd", QStringList(m_keys) << values << GetSessionCode()))
        return false;
    m_tag = -1;
    m_keys.clear();
    return true;
}

} // namespace corvan::table
