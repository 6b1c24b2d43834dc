#pragma once
// TFormTipiPagTesoreria: the payment types the treasurer knows (CTMODPAG), each with a four-digit code,
// a description in the body's languages and a payment indicator, and the body's payment types linked
// to it (CTCODTIPIPAG).

#include "treasury/PaymentCodingForm.h"

namespace corvan::treasury {

class TFormTipiPagTesoreria : public TPaymentCodingForm {
    Q_OBJECT
public:
    TFormTipiPagTesoreria(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    // The menu's TPPAGTES.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

} // namespace corvan::treasury
