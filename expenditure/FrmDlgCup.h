#pragma once
// TFormDlgCup: CUP and CIG of a payment-order or commitment detail, in and out; 1 on "Conferma". The
// codes typed come back trimmed, whether the code tables have them or not.

#include "expenditure/FrmDlgCodVers.h"

namespace corvan::expenditure {

class TFormDlgCup : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    static int ShowForm(QString& codCup, QString& codCig);

    QLabel *LblCup = nullptr, *LblCig = nullptr;
    controls::TCVEdit *EdtCodCup = nullptr, *EdtCodCig = nullptr;
    controls::TCVDBLookupCombo *DbLkDesCup = nullptr, *DbLkDesCig = nullptr;
    QToolButton *BtnDelCup = nullptr, *BtnDelCig = nullptr;

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgCup(QWidget* parent = nullptr);
};

} // namespace corvan::expenditure
