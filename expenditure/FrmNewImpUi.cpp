// The layout of the commitment wizard: the five pages and the buttons under them.

#include "expenditure/FrmNewImp.h"

#include "budget/structure/FramCapArt.h"
#include "core/controls/Captions.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/FrameGenera.h"
#include "expenditure/PanelCastelletto.h"
#include "movements/DMGestGenerale.h"
#include "movements/DialogHelpers.h"
#include "movements/WizardParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

using namespace movements::dialogs;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

void TFormNewImp::buildUi()
{
    auto* top = new QVBoxLayout(this);
    WizardPages = Named(new QStackedWidget(this), "WizardPages");
    TS1 = buildKindPage();
    TS2 = buildHeaderPage();
    TS3 = buildDetailPage();
    TS4 = buildLiquidationPage();
    TS5 = Named(new QWidget(WizardPages), "TS5");
    auto* l5 = new QVBoxLayout(TS5);
    l5->setContentsMargins(0, 0, 0, 0);
    FrameGenera = new TFrameGenera(TFrameGenera::Host::CommitmentWizard, TS5);
    l5->addWidget(FrameGenera);
    for (QWidget* p : {TS1, TS2, TS3, TS4, TS5})
        WizardPages->addWidget(p);
    top->addWidget(WizardPages, 1);

    const movements::WizardButtons b = movements::AddWizardButtons(this, top);
    BtnInfo = b.BtnInfo;
    BtnAnnulla = b.BtnAnnulla;
    BtnPrior = b.BtnPrior;
    BtnNext = b.BtnNext;
    BtnFine = b.BtnFine;
}

QWidget* TFormNewImp::buildKindPage()
{
    auto* page = Named(new QWidget(WizardPages), "TS1");
    auto* row = new QHBoxLayout(page);
    Image1 = movements::NewWizardPicture(page, "Image1", 180, 330);
    row->addWidget(Image1, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    fcLabel10 = NewLabel(page, "fcLabel10");
    QFont f = fcLabel10->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    fcLabel10->setFont(f);
    title->addWidget(fcLabel10, 1);
    FrmFramLang1 = Named(new forms::TFrmFramLang(page), "FrmFramLang1");
    title->addWidget(FrmFramLang1, 0, Qt::AlignTop);
    right->addLayout(title);
    right->addSpacing(12);

    LblTipoImp = NewLabel(page, "LblTipoImp");
    LblTipoImp->setWordWrap(true);
    GBTipoImp = Named(new QGroupBox(page), "GBTipoImp");
    auto* gi = new QVBoxLayout(GBTipoImp);
    RGTipoImp = Named(new controls::TCVRadioGroup(GBTipoImp), "RGTipoImp");
    gi->addWidget(LblTipoImp);
    gi->addWidget(RGTipoImp);
    right->addWidget(GBTipoImp);

    GBTipoMand = Named(new QGroupBox(page), "GBTipoMand");
    auto* gm = new QVBoxLayout(GBTipoMand);
    LblTipoMand = NewLabel(GBTipoMand, "LblTipoMand");
    LblTipoMand->setWordWrap(true);
    RGTipoMand = Named(new controls::TCVRadioGroup(GBTipoMand), "RGTipoMand");
    gm->addWidget(LblTipoMand);
    gm->addWidget(RGTipoMand);
    right->addWidget(GBTipoMand);
    right->addStretch();
    row->addLayout(right, 1);
    return page;
}

QWidget* TFormNewImp::buildHeaderPage()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    auto* page = Named(new QWidget(WizardPages), "TS2");
    auto* row = new QHBoxLayout(page);
    GBTestata = Named(new QGroupBox(page), "GBTestata");
    auto* g = new QGridLayout(GBTestata);
    LEserImp = NewLabel(GBTestata, "LEserImp");
    EdtEserImp = Named(new controls::TCVEdit(GBTestata), "EdtEserImp");
    EdtEserImp->setMaxLength(4);
    EdtEserImp->setEnabled(false);
    EdtEserImp->setMaximumWidth(60);
    LNumImp = NewLabel(GBTestata, "LNumImp");
    EdtNumImp = Named(new controls::TCVEdit(GBTestata), "EdtNumImp");
    EdtNumImp->SetEditMask(L("999999999"));
    EdtNumImp->setMaxLength(9);
    EdtNumImp->SetMandatory(true);
    EdtNumImp->setMaximumWidth(100);
    LDataImp = NewLabel(GBTestata, "LDataImp");
    EdtDataImp = Named(new controls::TCVDBDateTime(GBTestata), "EdtDataImp");
    EdtDataImp->setEnabled(false);
    LAttoImp = NewLabel(GBTestata, "LAttoImp");
    EdtIdAttoImp = Named(new controls::TCVEdit(GBTestata), "EdtIdAttoImp");
    EdtIdAttoImp->hide();
    EdtAttoImp = Named(new controls::TCVMemo(GBTestata), "EdtAttoImp");
    EdtAttoImp->SetMultiLanguage(true);
    EdtAttoImp->setReadOnly(true);
    EdtAttoImp->setMaximumHeight(44);
    LOggettoImp = NewLabel(GBTestata, "LOggettoImp");
    MOggettoImp = Named(new controls::TCVMemo(GBTestata), "MOggettoImp");
    MOggettoImp->SetMultiLanguage(true);
    MOggettoImp->setMaximumHeight(52);
    LImpImp = NewLabel(GBTestata, "LImpImp");
    EdtImpImp = Named(new controls::TCVCurrencyEdit(GBTestata), "EdtImpImp");
    EdtImpImp->SetMandatory(true);
    EdtImpImp->setMaximumWidth(160);

    LDest = NewLabel(GBTestata, "LDest");
    EdtDest = Combo(GBTestata, "EdtDest", dm ? dm->DSDestUsoDest : nullptr, "IDDEST", {L("DESDEST\t40\tDestinazione")});
    LCapArtDest = NewLabel(GBTestata, "LCapArtDest");
    EdtCapArtDest = Combo(GBTestata, "EdtCapArtDest", dm ? dm->DsDestUsoCap : nullptr, "IDDESTUSO",
                          {L("CAPARTE\t20\tCap.\\Art."), L("UEBS\t10\tU.E.B.")});
    BtnDel = Named(new QToolButton(GBTestata), "BtnDel");
    BtnDel->setText(L("X"));
    LDesCapArtDest = NewLabel(GBTestata, "LDesCapArtDest");
    LDesCapArtDest->setWordWrap(true);

    FramCapArt = Named(new budget::TFramCapArt(dm ? dm->Session() : nullptr, dm ? dm->Proc() : nullptr, GBTestata), "FramCapArt");
    LCodGestImp = NewLabel(GBTestata, "LCodGestImp");
    EdtCodGestImp = Named(new controls::TCVEdit(GBTestata), "EdtCodGestImp");
    EdtCodGestImp->setMaxLength(4);
    EdtCodGestImp->setMaximumWidth(60);
    EdtDesCodGestImp = Named(new controls::TCVDBLookupCombo(GBTestata), "EdtDesCodGestImp");

    int r = 0;
    auto* first = new QHBoxLayout;
    first->addWidget(LEserImp);
    first->addWidget(EdtEserImp);
    first->addSpacing(8);
    first->addWidget(LNumImp);
    first->addWidget(EdtNumImp);
    first->addSpacing(8);
    first->addWidget(LDataImp);
    first->addWidget(EdtDataImp);
    first->addStretch();
    g->addLayout(first, r++, 0, 1, 4);
    g->addWidget(LAttoImp, r, 0, Qt::AlignTop);
    g->addWidget(EdtAttoImp, r++, 1, 1, 3);
    g->addWidget(LOggettoImp, r, 0, Qt::AlignTop);
    g->addWidget(MOggettoImp, r++, 1, 1, 3);
    g->addWidget(LImpImp, r, 0);
    g->addWidget(EdtImpImp, r++, 1);
    g->addWidget(FramCapArt, r++, 0, 1, 4);
    g->addWidget(LCodGestImp, r, 0);
    g->addWidget(EdtCodGestImp, r, 1);
    g->addWidget(EdtDesCodGestImp, r++, 2, 1, 2);
    g->addWidget(LDest, r, 0);
    g->addWidget(EdtDest, r++, 1, 1, 3);
    g->addWidget(LCapArtDest, r, 0);
    auto* dest = new QHBoxLayout;
    dest->addWidget(EdtCapArtDest, 1);
    dest->addWidget(BtnDel);
    g->addLayout(dest, r++, 1, 1, 3);
    g->addWidget(LDesCapArtDest, r++, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(r, 1);
    row->addWidget(GBTestata, 1);

    PCastelletto = new TPanelCastelletto(TPanelCastelletto::Host::CommitmentWizard, page);
    row->addWidget(PCastelletto, 0, Qt::AlignTop);
    return page;
}

QWidget* TFormNewImp::buildDetailPage()
{
    auto* page = Named(new QWidget(WizardPages), "TS3");
    auto* row = new QHBoxLayout(page);
    FrameDettImp = new TFrameDettImp(TFrameDettImp::Host::CommitmentWizard, page);
    FrameDettImp->SetPanel(PCastelletto);
    row->addWidget(FrameDettImp, 1);
    return page;
}

QWidget* TFormNewImp::buildLiquidationPage()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    auto* page = Named(new QWidget(WizardPages), "TS4");
    auto* col = new QVBoxLayout(page);
    GBHead = Named(new QGroupBox(page), "GBHead");
    auto* head = new QVBoxLayout(GBHead);

    auto* year = new QHBoxLayout;
    LblEserLiq = NewLabel(GBHead, "LblEserLiq");
    DBLKEser = Combo(GBHead, "DBLKEser", DSEser, "ESER", {L("ESER\t6\tEsercizio")});
    DBLKEser->setMaximumWidth(120);
    year->addWidget(LblEserLiq);
    year->addWidget(DBLKEser);
    year->addStretch();
    BtnViewAll = Named(new QToolButton(GBHead), "BtnViewAll");
    BtnViewAll->setCheckable(true);
    BtnViewAll->setToolButtonStyle(Qt::ToolButtonTextOnly);
    year->addWidget(BtnViewAll);
    head->addLayout(year);

    auto* middle = new QHBoxLayout;
    PGGestSpese = Named(new QTabWidget(GBHead), "PGGestSpese");
    TSCDR = Named(new QWidget(PGGestSpese), "TSCDR");
    auto* cdr = new QVBoxLayout(TSCDR);
    DBTreeCDR = Named(new controls::TCVDBTreeView(TSCDR), "DBTreeCDR");
    DBTreeCDR->setHeaderHidden(true);
    DBTreeCDR->SetDataSource(DSLiqCDR, {L("NUMCDR"), L("DESCDR")});
    cdr->addWidget(DBTreeCDR, 1);
    auto* code = new QHBoxLayout;
    auto* lcode = NewLabel(TSCDR, "LCdRLiq");
    TrCaption(lcode, QT_TR_NOOP("Codice"), tr);
    EdtCdRLiq = Named(new controls::TCVEdit(TSCDR), "EdtCdRLiq");
    EdtCdRLiq->setMaximumWidth(60);
    CBCdRLiq = Combo(TSCDR, "CBCdRLiq", DSLiqCDR, "NUMCDR", {L("DESCDR\t40\tCentro di Responsabilità")});
    code->addWidget(lcode);
    code->addWidget(EdtCdRLiq);
    code->addWidget(CBCdRLiq, 1);
    cdr->addLayout(code);
    PGGestSpese->addTab(TSCDR, QString());
    PGGestSpese->setMaximumWidth(300);
    middle->addWidget(PGGestSpese);

    auto* list = new QVBoxLayout;
    GBRicerca = Named(new QGroupBox(GBHead), "GBRicerca");
    auto* search = new QHBoxLayout(GBRicerca);
    auto* lnum = NewLabel(GBRicerca, "LNumFlt");
    TrCaption(lnum, QT_TR_NOOP("Numero"), tr);
    EdtNumFlt = Named(new controls::TCVEdit(GBRicerca), "EdtNumFlt");
    EdtNumFlt->SetEditMask(L("999999999"));
    EdtNumFlt->setMaxLength(9);
    EdtNumFlt->setMaximumWidth(90);
    auto* ldata = NewLabel(GBRicerca, "LDataFlt");
    TrCaption(ldata, QT_TR_NOOP("Data"), tr);
    EdtDataFlt = Named(new controls::TCVDBDateTime(GBRicerca), "EdtDataFlt");
    auto* limp = NewLabel(GBRicerca, "LImpLiq");
    TrCaption(limp, QT_TR_NOOP("Importo"), tr);
    EdtImpLiq = Named(new controls::TCVCurrencyEdit(GBRicerca), "EdtImpLiq");
    EdtImpLiq->setMaximumWidth(130);
    BtnRicerca = Named(new QPushButton(GBRicerca), "BtnRicerca");
    for (QWidget* w : std::initializer_list<QWidget*>{lnum, EdtNumFlt, ldata, EdtDataFlt, limp, EdtImpLiq})
        search->addWidget(w);
    search->addStretch();
    search->addWidget(BtnRicerca);
    list->addWidget(GBRicerca);
    DBGrid = Named(new controls::TCVwwDBGrid(GBHead), "DBGrid");
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setMinimumHeight(140);
    list->addWidget(DBGrid, 1);
    PnlEmpty = NewLabel(GBHead, "PnlEmpty");
    PnlEmpty->setAlignment(Qt::AlignCenter);
    PnlEmpty->setStyleSheet(L("font-weight: bold; color: #000080;"));
    list->addWidget(PnlEmpty);
    middle->addLayout(list, 1);
    head->addLayout(middle, 1);
    col->addWidget(GBHead, 1);

    // the chosen liquidation, read-only
    auto* shown = Named(new QGroupBox(page), "GBLiq");
    auto* s = new QGridLayout(shown);
    const auto caption = [shown](const char* name, const char* text) {
        QLabel* l = NewLabel(shown, name);
        TrCaption(l, text, tr);
        return l;
    };
    DBEserLiq = NewLabel(shown, "DBEserLiq");
    DBNumLiq = NewLabel(shown, "DBNumLiq");
    DBDataLiq = NewLabel(shown, "DBDataLiq");
    DBImpLiq = NewLabel(shown, "DBImpLiq");
    DBAttoLiq = Named(new controls::TCVMemo(shown), "DBAttoLiq");
    DBOggettoLiq = Named(new controls::TCVMemo(shown), "DBOggettoLiq");
    for (controls::TCVMemo* m : {DBAttoLiq, DBOggettoLiq}) {
        m->SetMultiLanguage(true);
        m->setReadOnly(true);
        m->setMaximumHeight(40);
    }
    DBLkCdR = Combo(shown, "DBLkCdR", dm ? dm->DSCentriResp : nullptr, "NUMCDR", {L("DESCDR\t40\tCentro")});
    DBLkResp = Combo(shown, "DBLkResp", dm ? dm->DSResponsabili : nullptr, "CODRESP", {L("DESRESP\t40\tResponsabile")});
    DBLkCap = Combo(shown, "DBLkCap", dm ? dm->DSCapitoliPeg : nullptr, "IDCAPITOLO",
                    {L("CAP\t6\tCap."), L("ART\t4\tArt."), L("DESANAGRCAP\t40\tDescrizione")});
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkCdR, DBLkResp, DBLkCap})
        w->setEnabled(false);
    s->addWidget(caption("LEserLiqCap", QT_TR_NOOP("Esercizio :")), 0, 0);
    s->addWidget(DBEserLiq, 0, 1);
    s->addWidget(caption("LNumLiqCap", QT_TR_NOOP("Numero :")), 0, 2);
    s->addWidget(DBNumLiq, 0, 3);
    s->addWidget(caption("LDataLiqCap", QT_TR_NOOP("Data :")), 0, 4);
    s->addWidget(DBDataLiq, 0, 5);
    s->addWidget(caption("LImpLiqCap", QT_TR_NOOP("Importo :")), 0, 6);
    s->addWidget(DBImpLiq, 0, 7);
    s->addWidget(caption("LAttoLiqCap", QT_TR_NOOP("Atto")), 1, 0);
    s->addWidget(DBAttoLiq, 1, 1, 1, 7);
    s->addWidget(caption("LOggettoLiqCap", QT_TR_NOOP("Oggetto")), 2, 0);
    s->addWidget(DBOggettoLiq, 2, 1, 1, 7);
    s->addWidget(caption("LCdRLiqCap", QT_TR_NOOP("Centro :")), 3, 0);
    s->addWidget(DBLkCdR, 3, 1, 1, 3);
    s->addWidget(caption("LRespLiqCap", QT_TR_NOOP("Resp. :")), 3, 4);
    s->addWidget(DBLkResp, 3, 5, 1, 3);
    s->addWidget(caption("LCapLiqCap", QT_TR_NOOP("Capitolo :")), 4, 0);
    s->addWidget(DBLkCap, 4, 1, 1, 7);
    s->setColumnStretch(7, 1);
    col->addWidget(shown);
    return page;
}

} // namespace corvan::expenditure
