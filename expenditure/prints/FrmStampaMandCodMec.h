#pragma once
// TFormStampaMandCodMec: the payment orders of a range of years by mechanographic code (MANDCODMEC).

#include "movements/FrmStampaCodMec.h"

namespace corvan::expenditure {

class TDMGestSpese;

class TFormStampaMandCodMec : public movements::TFormStampaCodMec {
    Q_OBJECT
public:
    TFormStampaMandCodMec(TDMGestSpese* data, budget::TDMPEG* peg, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // the names of the list's controls
    controls::TCVEdit *&EdtMandInizio = EdtOrdInizio, *&EdtMandFine = EdtOrdFine;
    QLabel *&LblDesMandInizio = LblDesOrdInizio, *&LblDesMandFine = LblDesOrdFine;
};

} // namespace corvan::expenditure
