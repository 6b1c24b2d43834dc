#pragma once
// TFormEntiMut: the lending bodies, each with its description and the creditor its instalments are
// paid to; the code is given by the database. A body is changed under its lock.

#include "core/table/FormTable.h"

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVEdit;
}

namespace corvan::loans {

class TDMMutui;

class TFormEntiMut : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormEntiMut(TDMMutui* dm, QWidget* parent = nullptr);
    ~TFormEntiMut() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    controls::TCVEdit* EdtCodMutuo = nullptr;
    controls::TCVEdit* EdtDesMutuo = nullptr;
    controls::TCVEdit* EdtIdCred = nullptr;
    controls::TCVDBLookupCombo* CBIdCred = nullptr;

protected:
    TStoredCall InsCall() const override;
    TStoredCall UpdCall() const override;
    void retranslateUi() override;

private:
    TDMMutui* m_dm;
};

// The call object of the loan forms (the main data module's).
TCVStoredProc* LoansProc();

} // namespace corvan::loans
