#pragma once
// TFormTipiPagOrdinativi: the payment types of the electronic order flow (CTTIPIPAGINF), in the codes
// of the flow's standard, and the body's payment types coded onto each (CTCODIFICAPAGINF), which the
// flow's generation reads. Their descriptions are the standard's: once saved, only a user of type "M"
// changes them or deletes a type.

#include "treasury/PaymentCodingForm.h"

namespace corvan::treasury {

class TFormTipiPagOrdinativi : public TPaymentCodingForm {
    Q_OBJECT
public:
    TFormTipiPagOrdinativi(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    // The menu's PAGINF.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

protected:
    bool DescriptionEditable() const override;
    bool DeleteAllowed() const override;

private:
    bool m_master = false; // the user is of type "M"
};

} // namespace corvan::treasury
