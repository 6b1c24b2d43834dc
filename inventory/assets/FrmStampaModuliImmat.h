#pragma once
// TFormStampaModuliImmat: the statutory inventory modules of the intangible and financial assets at a
// reference date within a range of inventory numbers: module 5 the titles, participations and bonds,
// 6 the credits, 7 the debts (of a nature, or all), 9 the goods deposited by third parties (of a class,
// or all). The server writes each module's rows for the session and names the view they are read through.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "platform/report/Value.h"
#include "print/PrintForm.h"

namespace corvan::inventory {

class TFormStampaModuliImmat : public print::TPrintForm {
    Q_OBJECT
public:
    // `module`: '5', '6', '7' or '9'.
    TFormStampaModuliImmat(QChar module, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, QChar module);

    QChar Module() const { return m_module; }

    controls::TCVEdit *EdtProgIni = nullptr, *EdtProgFin = nullptr;
    controls::TCVDBDateTime* EdtDataRif = nullptr;
    controls::TCVDBLookupCombo *CBNatBene = nullptr, *CBClasse = nullptr;
    QGroupBox *GBNatBene = nullptr, *GBClasse = nullptr;
    TCVOraQuery *QProgressivi = nullptr, *CFNatBene = nullptr, *PIBMClasse = nullptr;
    TCVOraTable* PiStampa = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaModuliImmat);
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    QChar m_module;
    // printed amounts carry no currency sign while the form is open
    report::BlankCurrencySymbol m_noCurrencySign;
};

void RegisterIntangiblePrintForms();

} // namespace corvan::inventory
