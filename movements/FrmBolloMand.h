#pragma once
// TFormBolloMand: the stamp duty, the charge code and the imputation type of a payment or collection
// order, or only the stamp duty (and the charge code) of a movement being prepared.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/forms/AttributeDialog.h"

class QGroupBox;

namespace corvan::movements {

class TFormBolloMand : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // side "S" or "E" chooses the imputation types; an empty side offers none.
    TFormBolloMand(const QString& stamp, bool showCharge, bool showImputation, const QString& side, QWidget* parent = nullptr);

    // With 1: the stamp-duty value and the trimmed codes.
    static int ShowForm(bool showCharge, bool showImputation, const QString& side, QString& stamp, QString& charge,
                        QString& imputation);
    static int ShowFormBollo(bool showCharge, QString& stamp, QString& charge);

    controls::TCVRadioGroup* RGBollo = nullptr;
    QGroupBox *GbCodSpesa = nullptr, *GbTpImputaz = nullptr;
    controls::TCVEdit *EdtCodSpese = nullptr, *EdtCodTpImputaz = nullptr;
    controls::TCVDBLookupCombo *EdtDesCodSpese = nullptr, *EdtDesTpImputaz = nullptr;
    TCVOraQuery *CFCODSPESA = nullptr, *CFTipiImputaz = nullptr;

protected:
    void retranslateUi() override;

private:
    int present(QString& stamp, QString& charge, QString* imputation);
};

} // namespace corvan::movements
