// The layout of the assessment wizard: its four pages and the buttons under them.

#include "revenue/FrmNewAcc.h"

#include "budget/structure/FramCapArt.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/forms/FrameGestAttesa.h"
#include "expenditure/FrameDettImp.h"
#include "movements/DMGestGenerale.h"
#include "movements/DialogHelpers.h"
#include "movements/WizardParts.h"
#include "revenue/FrameTestataAcc.h"
#include "revenue/FrmNewAccPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include "revenue/FrameGeneraRev.h"

#include <QVBoxLayout>

namespace corvan::revenue {

using namespace movements::dialogs;

void TFormNewAcc::buildUi()
{
    auto* top = new QVBoxLayout(this);
    WizardPages = Named(new QStackedWidget(this), "WizardPages");
    TS1 = addKindPage("LblTipoAcc", "RGTipoAcc", LblTipoAcc, RGTipoAcc);
    TS2 = buildHeaderPage();
    TS3 = buildDetailPage();
    FrameGenera = new TFrameGeneraRev(WizardPages);
    TS4 = movements::NewWizardFramePage(WizardPages, "TS4", FrameGenera);
    for (QWidget* p : {TS1, TS2, TS3, TS4})
        WizardPages->addWidget(p);
    m_headerPage = TS2;
    m_detailColumn = P3;
    top->addWidget(WizardPages, 1);

    movements::AddWizardButtons(this, top, BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine);
}

QWidget* TFormNewAcc::buildHeaderPage()
{
    auto* page = Named(new QWidget(WizardPages), "TS2");
    auto* row = new QHBoxLayout(page);
    Testata = new TFrameTestataAcc(TFrameTestataAcc::Host::AssessmentWizard, page);
    row->addWidget(Testata, 1);
    LblImpDest = Testata->LblImpDest;
    EdtEserAcc = Testata->EdtEser;
    EdtNumAcc = Testata->EdtNum;
    EdtIdAtto = Testata->EdtIdAtto;
    EdtCodGestAcc = Testata->EdtCodGestAcc;
    EdtDataAcc = Testata->EdtData;
    EdtAttoAcc = Testata->EdtAtto;
    MOggettoAcc = Testata->MOggetto;
    EdtImpAcc = Testata->EdtImp;
    EdtImpDest = Testata->EdtImpDest;
    FramCapArt = Testata->FramCapArt;
    CFCodGestCap = Testata->CFCodGestCap;

    PCastelletto = new TPanelCastellettoAcc(page);
    Testata->SetPanel(PCastelletto);
    row->addWidget(PCastelletto, 0, Qt::AlignTop);
    return page;
}

QWidget* TFormNewAcc::buildDetailPage()
{
    const DebtorRowsPage d = NewDebtorRowsPage(WizardPages, "TS3", "P3", expenditure::TFrameDettImp::Host::AssessmentWizard, PCastelletto);
    P3 = d.column;
    FrameDettAcc = d.rows;
    return d.page;
}

} // namespace corvan::revenue
