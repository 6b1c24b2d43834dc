#pragma once
// The loan's lock for an edit of the plan or of its quotas: the register's own while it is in
// MODIFICA, else one asked against the loan's stamp and given back when the edit ends.

#include <QString>
#include <functional>

namespace corvan::loans {

class TDMMutui;

class TLoanLock {
public:
    explicit TLoanLock(TDMMutui* dm) : m_dm(dm) { }
    ~TLoanLock() { Release(); }

    // `registerLocked`: the register holds the loan's lock now.
    void SetRegister(std::function<bool()> registerLocked) { m_registerLocked = std::move(registerLocked); }
    bool RegisterHolds() const { return m_registerLocked && m_registerLocked(); }
    // The loan shown, locked for this edit unless the register holds it; false when refused.
    bool Take();
    // Gives back what Take asked (nothing when the register holds it).
    void Release();

private:
    TDMMutui* m_dm;
    std::function<bool()> m_registerLocked;
    QString m_locked; // the position asked by Take
};

} // namespace corvan::loans
