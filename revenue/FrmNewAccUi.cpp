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
#include "core/table/DialogHelpers.h"
#include "expenditure/FrameDettImp.h"
#include "movements/DMGestGenerale.h"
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

using namespace table;

void TFormNewAcc::buildUi()
{
    auto* top = new QVBoxLayout(this);
    WizardPages = Named(new QStackedWidget(this), "WizardPages");
    // The kind page comes back from the shared builder, which also fills in the label and the
    // radio group passed as its last two arguments.
    TS1 = addKindPage("LblTipoAcc", "RGTipoAcc", LblTipoAcc, RGTipoAcc);
    TS2 = addHeaderPage("TS2", TFrameTestataAcc::Host::AssessmentWizard);
    // This has to follow addHeaderPage, which creates the Testata the pointers are taken from.
    nameHeaderControls();
    TS3 = addDetailPage("TS3", "P3", expenditure::TFrameDettImp::Host::AssessmentWizard);
    P3 = m_detailColumn;
    TS4 = addGenerationPage("TS4");
    // The order of this list is the order of the page indexes in the stack, starting at 0.
    for (QWidget* p : {TS1, TS2, TS3, TS4})
        WizardPages->addWidget(p);
    top->addWidget(WizardPages, 1);

    movements::AddWizardButtons(this, top, BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine);
}

// Used by both wizards, here for TS2 and in TFormNewRev for TS3. It leaves m_headerPage, Testata
// and PCastelletto set for the rest of the run, and the header frame is given the panel so that
// the two work on the same figures.
QWidget* TAssessmentRun::addHeaderPage(const char* name, TFrameTestataAcc::Host host)
{
    m_headerPage = Named(new QWidget(WizardPages), name);
    auto* row = new QHBoxLayout(m_headerPage);
    Testata = new TFrameTestataAcc(host, m_headerPage);
    row->addWidget(Testata, 1);
    PCastelletto = new TPanelCastellettoAcc(m_headerPage);
    Testata->SetPanel(PCastelletto);
    row->addWidget(PCastelletto, 0, Qt::AlignTop);
    return m_headerPage;
}

QWidget* TAssessmentRun::addDetailPage(const char* name, const char* columnName, expenditure::TFrameDettImp::Host host)
{
    // The panel is handed on to the debtor rows, so addHeaderPage must have run before this. One
    // panel serves both pages and is moved between them.
    const DebtorRowsPage d = NewDebtorRowsPage(WizardPages, name, columnName, host, PCastelletto);
    m_detailColumn = d.column;
    FrameDettAcc = d.rows;
    return d.page;
}

QWidget* TAssessmentRun::addGenerationPage(const char* name)
{
    FrameGenera = new TFrameGeneraRev(WizardPages);
    return movements::NewWizardFramePage(WizardPages, name, FrameGenera);
}

// These are second pointers to widgets that belong to Testata, not copies. A value set through one
// shows in the header at once, and none may be used after Testata is gone.
void TFormNewAcc::nameHeaderControls()
{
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
}

} // namespace corvan::revenue
