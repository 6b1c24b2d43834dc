#pragma once
// TFormDlgRevSostitutiva: the link between a collection order and the cancelled order it replaces,
// written through pkGestEntrateRev.

#include "movements/FrmDlgSostitutivo.h"

namespace corvan::revenue {

class TFormDlgRevSostitutiva : public movements::TFormDlgSostitutivo {
    Q_OBJECT
public:
    static void ShowForm(const QString& eser, const QString& idRev, const QString& tmsLock, const QString& idRevSost, int page,
                         const QString& caption, const QString& user, const QString& rights);

    controls::TCVEdit*& EdtIdRevAnn = EdtIdAnn;
    TCVOraQuery*& CFReversali = CFOrders;
    TCVOraQuery*& CFDettRev = CFDett;

protected:
    movements::TSubstituteTexts kindTexts() const override;

private:
    explicit TFormDlgRevSostitutiva(QWidget* parent = nullptr);
};

} // namespace corvan::revenue
