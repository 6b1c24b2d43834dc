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
    TS1 = buildKindPage();
    TS2 = buildHeaderPage();
    TS3 = buildDetailPage();
    TS4 = Named(new QWidget(WizardPages), "TS4");
    auto* l4 = new QVBoxLayout(TS4);
    l4->setContentsMargins(0, 0, 0, 0);
    FrameGenera = new TFrameGeneraRev(TS4);
    l4->addWidget(FrameGenera);
    for (QWidget* p : {TS1, TS2, TS3, TS4})
        WizardPages->addWidget(p);
    top->addWidget(WizardPages, 1);

    const movements::WizardButtons b = movements::AddWizardButtons(this, top);
    BtnInfo = b.BtnInfo;
    BtnAnnulla = b.BtnAnnulla;
    BtnPrior = b.BtnPrior;
    BtnNext = b.BtnNext;
    BtnFine = b.BtnFine;
}

QWidget* TFormNewAcc::buildKindPage()
{
    auto* page = Named(new QWidget(WizardPages), "TS1");
    auto* row = new QHBoxLayout(page);
    auto* band = new QHBoxLayout;
    Image1 = movements::NewWizardPicture(page, "Image1", 180, 330);
    band->addWidget(Image1);
    fcLabel10 = Named(new movements::TVerticalLabel(page), "fcLabel10");
    QFont f = fcLabel10->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    fcLabel10->setFont(f);
    band->addWidget(fcLabel10);
    row->addLayout(band);

    auto* right = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    title->addStretch();
    FrmFramLang1 = Named(new forms::TFrmFramLang(page), "FrmFramLang1");
    title->addWidget(FrmFramLang1, 0, Qt::AlignTop);
    right->addLayout(title);
    LblTipoAcc = NewLabel(page, "LblTipoAcc");
    LblTipoAcc->setWordWrap(true);
    right->addWidget(LblTipoAcc);
    RGTipoAcc = Named(new controls::TCVRadioGroup(page), "RGTipoAcc");
    right->addWidget(RGTipoAcc);
    right->addStretch();
    row->addLayout(right, 1);
    return page;
}

QWidget* TFormNewAcc::buildHeaderPage()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    auto* page = Named(new QWidget(WizardPages), "TS2");
    auto* row = new QHBoxLayout(page);
    GBTestata = Named(new QGroupBox(page), "GBTestata");
    auto* g = new QGridLayout(GBTestata);
    LEserAcc = NewLabel(GBTestata, "LEserAcc");
    EdtEserAcc = Named(new controls::TCVEdit(GBTestata), "EdtEserAcc");
    EdtEserAcc->SetEditMask(QStringLiteral("0000"));
    EdtEserAcc->setMaxLength(4);
    EdtEserAcc->setReadOnly(true);
    EdtEserAcc->setMaximumWidth(60);
    LNumAcc = NewLabel(GBTestata, "LNumAcc");
    EdtNumAcc = Named(new controls::TCVEdit(GBTestata), "EdtNumAcc");
    EdtNumAcc->SetEditMask(QStringLiteral("999999999"));
    EdtNumAcc->setMaxLength(9);
    EdtNumAcc->SetMandatory(true);
    EdtNumAcc->setMaximumWidth(100);
    LDataAcc = NewLabel(GBTestata, "LDataAcc");
    EdtDataAcc = Named(new controls::TCVDBDateTime(GBTestata), "EdtDataAcc");
    EdtDataAcc->setEnabled(false);
    LKAttoAcc = NewLabel(GBTestata, "LKAttoAcc");
    EdtIdAtto = Named(new controls::TCVEdit(GBTestata), "EdtIdAtto");
    EdtIdAtto->hide();
    EdtAttoAcc = Named(new controls::TCVMemo(GBTestata), "EdtAttoAcc");
    EdtAttoAcc->SetMultiLanguage(true);
    EdtAttoAcc->setReadOnly(true);
    EdtAttoAcc->setMaximumHeight(44);
    LOggettoAcc = NewLabel(GBTestata, "LOggettoAcc");
    MOggettoAcc = Named(new controls::TCVMemo(GBTestata), "MOggettoAcc");
    MOggettoAcc->SetMultiLanguage(true);
    MOggettoAcc->setMaximumHeight(52);
    LImpAcc = NewLabel(GBTestata, "LImpAcc");
    EdtImpAcc = Named(new controls::TCVCurrencyEdit(GBTestata), "EdtImpAcc");
    EdtImpAcc->SetMandatory(true);
    EdtImpAcc->SetZeroEmpty(true);
    EdtImpAcc->setMaximumWidth(160);
    LblImpDest = NewLabel(GBTestata, "LblImpDest");
    EdtImpDest = Named(new controls::TCVCurrencyEdit(GBTestata), "EdtImpDest");
    EdtImpDest->SetZeroEmpty(true);
    EdtImpDest->setMaximumWidth(160);

    FramCapArt = Named(new budget::TFramCapArt(dm ? dm->Session() : nullptr, dm ? dm->Proc() : nullptr, GBTestata), "FramCapArt");
    LCodGestAcc = NewLabel(GBTestata, "LCodGestAcc");
    EdtCodGestAcc = Named(new controls::TCVEdit(GBTestata), "EdtCodGestAcc");
    EdtCodGestAcc->SetEditMask(QStringLiteral("9999"));
    EdtCodGestAcc->setMaxLength(4);
    EdtCodGestAcc->setMaximumWidth(60);
    EdtDesCodGestAcc = Named(new controls::TCVDBLookupCombo(GBTestata), "EdtDesCodGestAcc");

    int r = 0;
    auto* first = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{LEserAcc, EdtEserAcc, LNumAcc, EdtNumAcc, LDataAcc, EdtDataAcc})
        first->addWidget(w);
    first->addStretch();
    g->addLayout(first, r++, 0, 1, 4);
    g->addWidget(LKAttoAcc, r, 0, Qt::AlignTop);
    g->addWidget(EdtAttoAcc, r++, 1, 1, 3);
    g->addWidget(LOggettoAcc, r, 0, Qt::AlignTop);
    g->addWidget(MOggettoAcc, r++, 1, 1, 3);
    g->addWidget(LImpAcc, r, 0);
    g->addWidget(EdtImpAcc, r, 1);
    g->addWidget(LblImpDest, r, 2, Qt::AlignRight);
    g->addWidget(EdtImpDest, r++, 3, Qt::AlignLeft);
    g->addWidget(FramCapArt, r++, 0, 1, 4);
    g->addWidget(LCodGestAcc, r, 0);
    g->addWidget(EdtCodGestAcc, r, 1);
    g->addWidget(EdtDesCodGestAcc, r++, 2, 1, 2);
    g->setColumnStretch(3, 1);
    g->setRowStretch(r, 1);
    row->addWidget(GBTestata, 1);

    PCastelletto = new TPanelCastellettoAcc(page);
    row->addWidget(PCastelletto, 0, Qt::AlignTop);
    return page;
}

QWidget* TFormNewAcc::buildDetailPage()
{
    auto* page = Named(new QWidget(WizardPages), "TS3");
    auto* row = new QHBoxLayout(page);
    P3 = Named(new QWidget(page), "P3");
    auto* left = new QVBoxLayout(P3);
    left->setContentsMargins(0, 20, 0, 0);
    P3->setFixedWidth(300);
    row->addWidget(P3);
    FrameDettAcc = new expenditure::TFrameDettImp(expenditure::TFrameDettImp::Host::AssessmentWizard, page);
    FrameDettAcc->SetPanel(PCastelletto);
    row->addWidget(FrameDettAcc, 1);
    return page;
}

} // namespace corvan::revenue
