#pragma once
// TFormDlgMandSostitutivo: the link between a payment order and the cancelled order it replaces,
// written through pkGestSpeseMand.

#include "movements/FrmDlgSostitutivo.h"

namespace corvan::expenditure {

class TFormDlgMandSostitutivo : public movements::TFormDlgSostitutivo {
    Q_OBJECT
public:
    static void ShowForm(const QString& eser, const QString& idMand, const QString& tmsLock, const QString& idMandSost, int page,
                         const QString& caption, const QString& user, const QString& rights);

    controls::TCVEdit*& EdtIdMandAnn = EdtIdAnn;
    TCVOraQuery*& CFMandati = CFOrders;
    TCVOraQuery*& CFDettMand = CFDett;

protected:
    movements::TSubstituteTexts kindTexts() const override;

private:
    explicit TFormDlgMandSostitutivo(QWidget* parent = nullptr);
};

} // namespace corvan::expenditure
