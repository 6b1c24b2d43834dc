#pragma once
// The one row a correcting form holds under its lock: asked by the entity's RLkDph with the stamp the
// row was read with (never without one), written by its Upd, which gives the lock back itself, and
// otherwise given back by its Rls. The form never releases a row it did not lock.

#include <QString>
#include <QStringList>
#include <functional>

namespace corvan {
class TCVStoredProc;
}

namespace corvan::table {

class TRowLock {
public:
    // `proc` gives the stored-call object at each call; `package` holds the entities' functions.
    TRowLock(std::function<TCVStoredProc*()> proc, QString package);

    // Locks the row of `entity` named by `keys` (the year first) with the stamp it was read with;
    // `tag` (a page, say) tells the caller's rows apart. A missing stamp is refused under `caption`.
    bool Lock(int tag, const QString& entity, const QStringList& keys, const QString& stamp, const QString& caption);
    // Gives the held row back; false when nothing was held or the server refused.
    bool Release();
    // Writes the held row with `values` after its keys; the lock is gone only when the write succeeded.
    bool Update(const QStringList& values);

    bool Held() const { return m_tag >= 0; }
    int Tag() const { return m_tag; }

private:
    bool call(const char* operation, QStringList args) const;

    std::function<TCVStoredProc*()> m_proc;
    QString m_package;
    int m_tag = -1;
    QString m_entity;
    QStringList m_keys;
};

} // namespace corvan::table
