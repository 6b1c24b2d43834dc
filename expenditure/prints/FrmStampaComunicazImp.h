#pragma once
// TFormStampaComunicazImp: the commitment notices (COMUNICAIMP). The letter that tells one creditor
// of the commitments of a year taken in its favour, optionally of a range of numbers and of one
// act, with the protocol and date typed, the total, the statement of cover and the signature of the
// head of the financial service ("RptComunicaImpegni.rtm", personal layouts allowed). It reads the
// server's view of the notices and builds no view of the session.

#include "core/controls/ControlsFwd.h"
#include "expenditure/prints/RegisterPrintForm.h"

namespace corvan::expenditure {

class TDMGestSpese;

class TFormStampaComunicazImp : public TRegisterPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaComunicazImp(TDMGestSpese* data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // The year chosen: the commitments' look-ups offer only its commitments.
    void YearChanged();

    controls::TCVDBLookupCombo* LkpEsercizio = nullptr;
    controls::TCVEdit *EdtImpInizio = nullptr, *EdtImpFine = nullptr, *EdtCodCred = nullptr, *EdtNumProt = nullptr;
    QLabel *LblDesImpInizio = nullptr, *LblDesImpFine = nullptr, *LblDesCred = nullptr;
    controls::TCVDBDateTime* EdtData = nullptr;
    TCVOraQuery *CFAnno = nullptr, *CFAnagrCred = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaComunicazImp);
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    TDMGestSpese* m_data;
};

} // namespace corvan::expenditure
