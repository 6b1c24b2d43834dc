#pragma once
// TFormDlgAllegPag: The attachment key and the flag "S"/"N" of a payment-order detail, in and out; 1 on
// "Conferma". The edit takes the attachment's code, the combo holds its key.

#include "expenditure/FrmDlgCodVers.h"

class QCheckBox;

namespace corvan::expenditure {

class TFormDlgAllegPag : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    static int ShowForm(QString& idAllegPag, QString& flSommelex);

    QLabel* LblAlleg = nullptr;
    controls::TCVEdit* EdtCodAlleg = nullptr;
    controls::TCVDBLookupCombo* DbLkDesAlleg = nullptr;
    QToolButton* BtnDelAlleg = nullptr;
    QCheckBox* ChkSommeLex = nullptr;

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgAllegPag(QWidget* parent = nullptr);
    void EdtCodAllegChange();
    void DbLkDesAllegChange();

    bool m_syncing = false;
};

} // namespace corvan::expenditure
