#pragma once
// TFormDettFrecciaFatt: where the current sale invoice stands in the bank's payment-slip flows
// received (the flow, its file, the slip's progressive number, payment and value dates), with the
// body's SIA code and the invoice code printed on the slip. Read-only.

#include "core/forms/AttributeDialog.h"

#include <QList>

class QGroupBox;
class QLabel;

namespace corvan::invoices {

class TFormDettFrecciaFatt : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // The invoice current in the invoice form's CIFatture.
    static void ShowForm();

    explicit TFormDettFrecciaFatt(QWidget* parent = nullptr);
    ~TFormDettFrecciaFatt() override;

    // The invoice's slips in the flows (parameter IDFATT); the fields show its first row.
    TCVOraQuery* CIDettFreccia = nullptr;

    QGroupBox* GrpTracciato = nullptr;
    QLabel *LblEser = nullptr, *LblNumTrac = nullptr, *LblNomeSup = nullptr, *LblDtaCreazSup = nullptr, *LblNumProgr = nullptr,
           *LblDtaPag = nullptr, *LblDtaValAccr = nullptr, *LblCodSia = nullptr, *LblCodFatt = nullptr;
    QPushButton* BtnChiudi = nullptr;

    // Opens the flows of the invoice and shows them with the invoice's codes.
    void Show(const QString& idFatt, const QString& codSia, const QString& codFatt);
    void closeFlows();

protected:
    void retranslateUi() override;

private:
    QList<QLabel*> m_captions;
};

} // namespace corvan::invoices
