// The layout of the commitment wizard: the five pages and the buttons under them.

#include "expenditure/FrmNewImp.h"

#include "budget/structure/FramCapArt.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/FrameGenera.h"
#include "expenditure/PanelCastelletto.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementChoicePage.h"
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

using namespace table;

namespace {

// The captions below hold accented letters, as in "Responsabilità", so the literals have to be
// read as UTF-8.
QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Builds the pages and puts them in the stack in the order of their names. The header page must
// come before the detail page, because the latter is given the PCastelletto that the former
// creates.
void TFormNewImp::buildUi()
{
    auto* top = new QVBoxLayout(this);
    WizardPages = Named(new QStackedWidget(this), "WizardPages");
    TS1 = buildKindPage();
    TS2 = buildHeaderPage();
    TS3 = buildDetailPage();
    TS4 = buildLiquidationPage();
    FrameGenera = new TFrameGenera(TFrameGenera::Host::CommitmentWizard, WizardPages);
    // The generation page is only a holder: its whole content is the frame made just above, which
    // is handed to it.
    TS5 = movements::NewWizardFramePage(WizardPages, "TS5", FrameGenera);
    for (QWidget* p : {TS1, TS2, TS3, TS4, TS5})
        WizardPages->addWidget(p);
    // The stretch of 1 gives spare height to the pages and leaves the row of buttons at its own
    // height.
    top->addWidget(WizardPages, 1);

    movements::AddWizardButtons(this, top, BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine);
}

// The first page has a picture on the left and, on the right, the title with the language selector
// over two groups of choices: one for the kind of commitment, one for the kind of payment order.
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
    // The size is relative to the label's own font, so the title keeps its proportion when the
    // base font changes: from 9 points it becomes 15.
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
    // The label was created on the page, but adding it to the group's layout makes GBTipoImp its
    // parent, so it is hidden and shown together with the group.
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
    // The stretch takes the spare height, so the two groups stay at the top instead of spreading
    // apart.
    right->addStretch();
    row->addLayout(right, 1);
    return page;
}

QWidget* TFormNewImp::buildHeaderPage()
{
    // The data module may be absent. Each source then becomes null and the page is still built,
    // with combos that have no rows to offer.
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    auto* page = Named(new QWidget(WizardPages), "TS2");
    auto* row = new QHBoxLayout(page);
    GBTestata = Named(new QGroupBox(page), "GBTestata");
    auto* g = new QGridLayout(GBTestata);
    LEserImp = NewLabel(GBTestata, "LEserImp");
    EdtEserImp = Named(new controls::TCVEdit(GBTestata), "EdtEserImp");
    EdtEserImp->setMaxLength(4);
    // The year is for display only on this page, and so is the date further on: both are disabled.
    EdtEserImp->setEnabled(false);
    EdtEserImp->setMaximumWidth(60);
    LNumImp = NewLabel(GBTestata, "LNumImp");
    EdtNumImp = Named(new controls::TCVEdit(GBTestata), "EdtNumImp");
    // The mask and the maximum length agree on nine characters. If one is changed, the other has
    // to follow.
    EdtNumImp->SetEditMask(L("999999999"));
    EdtNumImp->setMaxLength(9);
    EdtNumImp->SetMandatory(true);
    EdtNumImp->setMaximumWidth(100);
    LDataImp = NewLabel(GBTestata, "LDataImp");
    EdtDataImp = Named(new controls::TCVDBDateTime(GBTestata), "EdtDataImp");
    EdtDataImp->setEnabled(false);
    LAttoImp = NewLabel(GBTestata, "LAttoImp");
    EdtIdAttoImp = Named(new controls::TCVEdit(GBTestata), "EdtIdAttoImp");
    // This edit is hidden and gets no cell in the grid below. What the user sees of the act is
    // EdtAttoImp, which is read-only and so can't be typed into.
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
    // A column of the combo is described as field, width and title, separated by tabs: here
    // DESDEST, 40 characters wide, under "Destinazione".
    EdtDest = Combo(GBTestata, "EdtDest", dm ? dm->DSDestUsoDest : nullptr, "IDDEST", {L("DESDEST\t40\tDestinazione")});
    LCapArtDest = NewLabel(GBTestata, "LCapArtDest");
    // The list shows chapter and U.E.B. side by side, while the value that the combo looks up is
    // IDDESTUSO.
    EdtCapArtDest = Combo(GBTestata, "EdtCapArtDest", dm ? dm->DsDestUsoCap : nullptr, "IDDESTUSO",
                          {L("CAPARTE\t20\tCap.\\Art."), L("UEBS\t10\tU.E.B.")});
    BtnDel = Named(new QToolButton(GBTestata), "BtnDel");
    BtnDel->setText(L("X"));
    LDesCapArtDest = NewLabel(GBTestata, "LDesCapArtDest");
    LDesCapArtDest->setWordWrap(true);

    // The chapter frame works on the session and the stored procedure of the data module, and like
    // the combos it gets null when there is none.
    FramCapArt = Named(new budget::TFramCapArt(dm ? dm->Session() : nullptr, dm ? dm->Proc() : nullptr, GBTestata), "FramCapArt");
    LCodGestImp = NewLabel(GBTestata, "LCodGestImp");
    EdtCodGestImp = Named(new controls::TCVEdit(GBTestata), "EdtCodGestImp");
    EdtCodGestImp->setMaxLength(4);
    EdtCodGestImp->setMaximumWidth(60);
    EdtDesCodGestImp = Named(new controls::TCVDBLookupCombo(GBTestata), "EdtDesCodGestImp");

    // The counter r moves on only with the last widget of a row, so labels use r and the widget
    // that ends the row uses r++. The nine rows take 0 to 8, which leaves r at 9 for the stretch.
    // A new row must keep to this, or two widgets share a cell.
    int r = 0;
    // Year, number and date have a layout of their own that spans the four columns, so their
    // widths don't dictate those of the rows below.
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
    // The code takes column 1 and its description columns 2 and 3. This is the one row that puts
    // three widgets straight into the grid.
    g->addWidget(EdtDesCodGestImp, r++, 2, 1, 2);
    g->addWidget(LDest, r, 0);
    g->addWidget(EdtDest, r++, 1, 1, 3);
    g->addWidget(LCapArtDest, r, 0);
    // The combo and the button that follows it share the cells of the field, with the spare width
    // going to the combo.
    auto* dest = new QHBoxLayout;
    dest->addWidget(EdtCapArtDest, 1);
    dest->addWidget(BtnDel);
    g->addLayout(dest, r++, 1, 1, 3);
    g->addWidget(LDesCapArtDest, r++, 1, 1, 3);
    // Column 3 takes the spare width and the row after the last takes the spare height, so the
    // fields stay together at the top left.
    g->setColumnStretch(3, 1);
    g->setRowStretch(r, 1);
    row->addWidget(GBTestata, 1);

    // This panel isn't only the header page's: buildDetailPage passes it on to the detail frame,
    // so it has to exist by then.
    PCastelletto = new TPanelCastelletto(TPanelCastelletto::Host::CommitmentWizard, page);
    row->addWidget(PCastelletto, 0, Qt::AlignTop);
    return page;
}

// The detail page holds nothing but the frame, which is tied to the panel created by
// buildHeaderPage.
QWidget* TFormNewImp::buildDetailPage()
{
    auto* page = Named(new QWidget(WizardPages), "TS3");
    auto* row = new QHBoxLayout(page);
    FrameDettImp = new TFrameDettImp(TFrameDettImp::Host::CommitmentWizard, page);
    FrameDettImp->SetPanel(PCastelletto);
    row->addWidget(FrameDettImp, 1);
    return page;
}

// The layout of this page comes from TMovementChoicePage, which is told the object names to use.
// The form adds the row with the code and description of the centre.
QWidget* TFormNewImp::buildLiquidationPage()
{
    auto* page = Named(new QWidget(WizardPages), "TS4");
    auto* col = new QVBoxLayout(page);
    movements::TMovementChoicePage::Names names{"PGGestSpese", "TSCDR", "DBTreeCDR", "EdtNumFlt", "DBGrid",
                                               "DBLkCdR",     "DBLkResp", "DBLkCap", "Liq"};
    // Set before the page is constructed, because the names are passed to its constructor. It asks
    // for the search by amount, which BtnRicercaClick reads through EdtImpLiq.
    names.amountSearch = true;
    PSceltaLiq = new movements::TMovementChoicePage(names, DSEser, page);
    col->addWidget(PSceltaLiq);
    movements::TMovementChoicePage* p = PSceltaLiq;
    // From here on the members of the form are second pointers to widgets that the choice page
    // made. They let the form's methods use their own names, and nothing new is created or owned
    // through them.
    GBHead = p->GBHead;
    GBRicerca = p->GBRicerca;
    LblEserLiq = p->LblEser;
    PnlEmpty = p->PnlEmpty;
    DBLKEser = p->DBLKEser;
    BtnViewAll = p->BtnViewAll;
    PGGestSpese = p->Tabs;
    TSCDR = p->TreePage;
    DBTreeCDR = p->Tree;
    EdtNumFlt = p->EdtNumFlt;
    EdtDataFlt = p->EdtDataFlt;
    EdtImpLiq = p->EdtImpFlt;
    BtnRicerca = p->BtnRicerca;
    DBGrid = p->Grid;
    DBEserLiq = p->DBEser;
    DBNumLiq = p->DBNum;
    DBDataLiq = p->DBData;
    DBImpLiq = p->DBImp;
    DBAttoLiq = p->DBAtto;
    DBOggettoLiq = p->DBOggetto;
    DBLkCdR = p->DBLkCdR;
    DBLkResp = p->DBLkResp;
    DBLkCap = p->DBLkCap;

    // the centres with liquidations of the year, and the code of one typed or chosen
    DBTreeCDR->SetDataSource(DSLiqCDR, {L("NUMCDR"), L("DESCDR")});
    auto* code = new QHBoxLayout;
    auto* lcode = NewLabel(TSCDR, "LCdRLiq");
    // QT_TR_NOOP only marks the word for the translators. The translation itself is done through
    // the tr passed beside it.
    TrCaption(lcode, QT_TR_NOOP("Codice"), tr);
    EdtCdRLiq = Named(new controls::TCVEdit(TSCDR), "EdtCdRLiq");
    EdtCdRLiq->setMaximumWidth(60);
    // The combo reads the same source as the tree, so both offer the same centres, and
    // DBTreeCDRChange can set it from the NUMCDR of the selected node.
    CBCdRLiq = Combo(TSCDR, "CBCdRLiq", DSLiqCDR, "NUMCDR", {L("DESCDR\t40\tCentro di Responsabilità")});
    code->addWidget(lcode);
    code->addWidget(EdtCdRLiq);
    code->addWidget(CBCdRLiq, 1);
    // The row is added to the layout of the tree's own page, so it is in view only while that page
    // is.
    p->TreePageLayout()->addLayout(code);
    return page;
}

} // namespace corvan::expenditure
