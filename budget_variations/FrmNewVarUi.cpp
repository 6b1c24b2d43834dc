// The layout of the new-variation wizard: the header page, the two rows pages and the buttons.

#include "budget_variations/FrmNewVar.h"

#include "budget/structure/FramCapArt.h"
#include "budget_variations/DMVariazioni.h"
#include "budget_variations/VariationDialogParts.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "core/table/GridColours.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"
#include "movements/WizardParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

using table::Named;
using table::NewLabel;

namespace {

// Being local to this source file, it does not clash at link time with the function of the same
// name in the wizard's other source file.
QString L(const char* s) { return QString::fromUtf8(s); }

// A caption label kept by its source text.
QLabel* Caption(QWidget* parent, const char* text)
{
    // The source text and the translating function go along with the label, so that
    // RetranslateCaptions can set the text again after a change of language. The text must be
    // marked for translation where it is written.
    return TrCaption(new QLabel(parent), text, &TFormNewVar::tr);
}

// A label that shows a value; the name follows the layout.
// The widest code of a unit (UEB): its boxes show it whole in the font of the moment.
const QString WidestUnitCode = QStringLiteral("9999999");

// The width of an edit that shows `text` whole: its font, margins and frame.
int EditWidthFor(const QLineEdit* edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    // An edit drawn without a frame must not reserve room for one, so the line width is then zero.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    // the edit's own margin of two pixels each side and its cursor
    const QSize contents(edit->fontMetrics().horizontalAdvance(text) + 2 * 2 + 1 + margins.left() + margins.right(), edit->fontMetrics().height());
    // For a text 49 pixels wide and no text margins the contents are 49 + 4 + 1 = 54 pixels; the
    // style then adds what its own frame needs. The result holds for the font in force at the time
    // of the call.
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
}

// Builds the framed read-only label used for figures and codes. The width is a minimum, so a
// longer amount can still widen it within the layout.
QLabel* Value(QWidget* parent, const char* name, int minWidth = 90)
{
    QLabel* l = NewLabel(parent, name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(minWidth);
    return l;
}

controls::TCVwwDBGrid* Grid(QWidget* parent, const char* name, TDataSource* source, const QStringList& fields)
{
    auto* g = Named(new controls::TCVwwDBGrid(parent), name);
    // The source may be null when there is no data module; connectRows therefore tests it before
    // listening for scrolls.
    g->SetDataSource(source);
    g->SetColumns(fields);
    // Cells cannot be edited because rows are written by stored functions from the editors below
    // the grid. Whole-row, single selection matches this: the row shown in the editors is the
    // current one.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    table::ApplyGridColours(g);
    return g;
}

// The titles of the columns of the rows grids, by field; a grid shows those of its fields.
void Titles(controls::TCVwwDBGrid* grid, bool budget)
{
    // Field names and titles do not match word for word: STANZIATO is titled "Assestato", the
    // figure before the variation, and ASSESTATO is titled "Nuovo Assestato", the figure after it.
    // The CDC and PROG columns follow the same pattern. Only the DESCDC title depends on the kind.
    movements::form::SetColumnTitles(grid, {{"APPARTENENZA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Appartenenza")},
                                            {"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB")},
                                            {"UEB118", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB118")},
                                            {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")},
                                            {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
                                            {"DESANAGRCAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Capitolo")},
                                            {"DESVOCE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Voce Ec.")},
                                            {"STANZIATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assestato")},
                                            {"STANZIATOCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assestato")},
                                            {"STANZIATOPROG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assestato")},
                                            {"VARAUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var.(+)")},
                                            {"VARDIM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var.(-)")},
                                            {"ASSESTATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nuovo Assestato")},
                                            {"ASSESTATOPROG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nuovo Assestato")},
                                            {"TOTAPPLI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Av.\\Disav. Appli.")},
                                            {"FLCOPFPLUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cop. da FPV")},
                                            {"FLFONDOPLUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "FPV")},
                                            {"DESCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Centro di Responsabilità")},
                                            {"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. C. di C.")},
                                            {"DESCDC", budget ? QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")
                                                              : QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Centro di Costo")},
                                            {"DESPROGRAMMA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Programma")},
                                            {"DESPROGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progetto")}});
}

// An act's group: the clickable "Atto", the description, the clear button and the hidden id.
void ActRow(QWidget* parent, QGridLayout* g, int row, const char* link, const char* memo, const char* clear, const char* id,
            QPushButton*& lbl, controls::TCVMemo*& m, QPushButton*& del, controls::TCVEdit*& e)
{
    // The widgets are handed back through the reference parameters, so one routine serves the plan
    // act and the two budget acts and each call fills its own members.
    lbl = LookUpLink(parent, link, QT_TRANSLATE_NOOP("corvan::budget::TFormNewVar", "Atto"), &TFormNewVar::tr);
    SetTrCaption(lbl, QT_TRANSLATE_NOOP("corvan::budget::TFormNewVar", "Atto con data esecutivita' avvalorata"), &TFormNewVar::tr,
                 CaptionRole::ToolTip);
    m = Named(new controls::TCVMemo(parent), memo);
    m->SetMultiLanguage(true);
    // The description is shown, not typed; what the stored calls send is the id kept in the hidden
    // edit.
    m->setReadOnly(true);
    m->setMaximumHeight(48);
    del = Named(new QPushButton(parent), clear);
    del->setText(L("X"));
    SetTrCaption(del, QT_TRANSLATE_NOOP("corvan::budget::TFormNewVar", "Cancella"), &TFormNewVar::tr, CaptionRole::ToolTip);
    e = Named(new controls::TCVEdit(parent), id);
    // The id edit is left out of the grid and stays invisible, but as a child of the parent it is
    // destroyed with it.
    e->hide();
    g->addWidget(lbl, row, 0, Qt::AlignTop);
    g->addWidget(m, row, 1);
    g->addWidget(del, row, 2, Qt::AlignTop);
}

} // namespace

void TFormNewVar::buildUi()
{
    auto* top = new QVBoxLayout(this);
    // The stack must exist before the pages are built, because they take it as their parent.
    WizardPages = Named(new QStackedWidget(this), "WizardPages");
    TS1 = buildHeaderPage();
    WizardPages->addWidget(TS1);
    // Both rows pages are built whatever the kind of variation; connectRows later filters their
    // signals by kind. The builders also set Page, so TS2 and TS3 can be taken only after these
    // two calls.
    buildRowsPage(RowsPEG, false);
    buildRowsPage(RowsBil, true);
    TS2 = RowsPEG.Page;
    TS3 = RowsBil.Page;
    // The stack order is header, plan rows, budget rows.
    WizardPages->addWidget(TS2);
    WizardPages->addWidget(TS3);
    top->addWidget(WizardPages, 1);

    auto* bottom = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    // The shared helper creates the wizard buttons and returns them in one structure. They are
    // copied to members because retranslateUi passes them on again.
    const movements::WizardButtons b = movements::AddWizardButtons(this, buttons);
    BtnInfo = b.BtnInfo;
    BtnAnnulla = b.BtnAnnulla;
    BtnPrior = b.BtnPrior;
    BtnNext = b.BtnNext;
    BtnFine = b.BtnFine;
    bottom->addLayout(buttons, 1);
    FrmFramLang1 = Named(new forms::TFrmFramLang(this), "FrmFramLang1");
    bottom->addWidget(FrmFramLang1, 0, Qt::AlignBottom);
    top->addLayout(bottom);
    resize(980, 700);
}

QWidget* TFormNewVar::buildHeaderPage()
{
    auto* page = Named(new QWidget(WizardPages), "TS1");
    auto* row = new QHBoxLayout(page);
    auto* side = new QHBoxLayout;
    Image1 = movements::NewWizardPicture(page, "Image1", 180, 380);
    side->addWidget(Image1, 0, Qt::AlignTop);
    auto* caption = new movements::TVerticalLabel(page);
    caption->setObjectName(L("LblCaption"));
    QFont f = caption->font();
    // The size is relative to the default font, so a 9-point font gives a 17-point caption and the
    // proportion follows the user's settings.
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    caption->setFont(f);
    TrCaption(caption, QT_TR_NOOP("Variazioni al Bilancio"), tr);
    LblCaption = caption;
    side->addWidget(caption);
    row->addLayout(side);

    auto* right = new QVBoxLayout;
    // the plan's header
    GBVarPEG = TrCaption(Named(new QGroupBox(page), "GBVarPEG"), QT_TR_NOOP(" Variazioni al P.E.G. "), tr);
    auto* gp = new QGridLayout(GBVarPEG);
    LblIntroPEG = NewLabel(GBVarPEG, "LblIntroPEG");
    LblIntroPEG->setWordWrap(true);
    // The introduction spans the four columns of the grid; its text is set in retranslateUi
    // because it is joined from two translated parts.
    gp->addWidget(LblIntroPEG, 0, 0, 1, 4);
    gp->addWidget(Caption(GBVarPEG, QT_TR_NOOP("N°  :")), 1, 0);
    LblNumero = Value(GBVarPEG, "LblNumero");
    gp->addWidget(LblNumero, 1, 1);
    gp->addWidget(Caption(GBVarPEG, QT_TR_NOOP("Data ")), 2, 0);
    EdtDtaProp = Named(new controls::TCVDBDateTime(GBVarPEG), "EdtDtaProp");
    EdtDtaProp->SetMandatory(true);
    gp->addWidget(EdtDtaProp, 2, 1);
    gp->addWidget(Caption(GBVarPEG, QT_TR_NOOP("Esercizio :")), 3, 0);
    LblEser = Value(GBVarPEG, "LblEser");
    gp->addWidget(LblEser, 3, 1);
    RGApp = TrCaption(Named(new controls::TCVRadioGroup(GBVarPEG), "RGApp"), QT_TR_NOOP(" Appartenenza "), tr);
    // The codes run parallel to the items "Entrata" and "Spesa" set in retranslateUi: the first
    // item yields "E", the second "S". Changing one order without the other would swap the sides
    // passed to the chapter frame.
    RGApp->Values = {L("E"), L("S")};
    RGApp->SetColumns(2);
    gp->addWidget(RGApp, 4, 0, 1, 4);
    gp->addWidget(Caption(GBVarPEG, QT_TR_NOOP("UEB")), 5, 0);
    EdtUEB = Named(new controls::TCVEdit(GBVarPEG), "EdtUEB");
    // The mask, the maximum length of 7 and WidestUnitCode describe the same seven positions and
    // have to change together.
    EdtUEB->SetEditMask(L("9999999;1; "));
    EdtUEB->setMaxLength(7);
    EdtUEB->SetMandatory(true);
    // The width is fixed so that the code shows whole and the box does not stretch when the window
    // grows.
    EdtUEB->setFixedWidth(EditWidthFor(EdtUEB, WidestUnitCode));
    gp->addWidget(EdtUEB, 5, 1);
    TDMVariazioni* d = dm();
    // The column list is empty here and is supplied by retranslateUi, since the column titles need
    // translation. Without a data module the combo is created with no source.
    LkpUeb = table::Combo(GBVarPEG, "LkpUeb", d ? d->DSUeb : nullptr, "UEB", {});
    LkpUeb->SetMultiLanguage(true);
    LkpUeb->SetMandatory(true);
    // The typed code and the combo use the same source and the same UEB field, so the entry is
    // checked on leaving against the list the combo offers.
    EdtUEB->SetLookupSource(d ? d->DSUeb : nullptr);
    EdtUEB->SetLookupField(L("UEB"));
    EdtUEB->SetValidateOnExit(true);
    gp->addWidget(LkpUeb, 5, 2, 1, 2);
    auto* actBox = new QGridLayout;
    // The plan has one act, whose hidden id is sent with a chapter insert or update; the budget
    // has two.
    ActRow(GBVarPEG, actBox, 0, "LblAttoPEG", "EdtDesAttoPEG", "BtnDelAttoPEG", "EdtIdAttoPEG", LblAttoPEG, EdtDesAttoPEG, BtnDelAttoPEG,
           EdtIdAttoPEG);
    gp->addLayout(actBox, 6, 0, 1, 4);
    gp->setColumnStretch(3, 1);
    // The empty row below takes the spare height, which keeps the fields together at the top.
    gp->setRowStretch(7, 1);
    right->addWidget(GBVarPEG, 1);

    // the budget's header
    GBVarBil = Named(new QGroupBox(page), "GBVarBil");
    // This box holds its groups one below the other, unlike the plan's single grid, because the
    // proposal, the year and the two acts each have a frame of their own.
    auto* gb = new QVBoxLayout(GBVarBil);
    LblIntroBil = NewLabel(GBVarBil, "LblIntroBil");
    LblIntroBil->setWordWrap(true);
    gb->addWidget(LblIntroBil);
    auto* figures = new QHBoxLayout;
    auto* proposal = TrCaption(Named(new QGroupBox(GBVarBil), "GBPropostaBil"), QT_TR_NOOP(" Proposta di variazione "), tr);
    auto* pl = new QGridLayout(proposal);
    pl->addWidget(Caption(proposal, QT_TR_NOOP("N°  :")), 0, 0);
    LblNumeroBil = Value(proposal, "LblNumeroBil");
    pl->addWidget(LblNumeroBil, 0, 1);
    pl->addWidget(Caption(proposal, QT_TR_NOOP("Data ")), 1, 0);
    EdtDtaPropBil = Named(new controls::TCVDBDateTime(proposal), "EdtDtaPropBil");
    EdtDtaPropBil->SetMandatory(true);
    pl->addWidget(EdtDtaPropBil, 1, 1);
    figures->addWidget(proposal);
    auto* yearBox = TrCaption(Named(new QGroupBox(GBVarBil), "GBEserBil"), QT_TR_NOOP(" Esercizio della variazione "), tr);
    auto* yl = new QHBoxLayout(yearBox);
    LblEserBil = Value(yearBox, "LblEserBil");
    yl->addWidget(LblEserBil);
    figures->addWidget(yearBox, 0, Qt::AlignTop);
    figures->addStretch();
    gb->addLayout(figures);
    GBAttoDelibPEG = TrCaption(Named(new QGroupBox(GBVarBil), "GBAttoDelibPEG"), QT_TR_NOOP(" Atto PEG "), tr);
    auto* a1 = new QGridLayout(GBAttoDelibPEG);
    // The id kept here is the first of the two act ids the budget sends with a chapter row; the
    // one of the second group follows it. The stored calls depend on that order.
    ActRow(GBAttoDelibPEG, a1, 0, "LblDelibBil", "MDelibBil", "BtnDelAttoBil", "EdtIdDelibBil", LblDelibBil, MDelibBil, BtnDelAttoBil,
           EdtIdDelibBil);
    gb->addWidget(GBAttoDelibPEG);
    GBAttoDeterBIL = TrCaption(Named(new QGroupBox(GBVarBil), "GBAttoDeterBIL"), QT_TR_NOOP(" Atto Bilancio "), tr);
    auto* a2 = new QGridLayout(GBAttoDeterBIL);
    ActRow(GBAttoDeterBIL, a2, 0, "LblDeterBil", "MDeter", "BtndelDeter", "EdtIdDeter", LblDeterBil, MDeter, BtndelDeter, EdtIdDeter);
    gb->addWidget(GBAttoDeterBIL);
    gb->addStretch();
    right->addWidget(GBVarBil, 1);
    row->addLayout(right, 1);
    return page;
}

void TFormNewVar::buildRowsPage(RowsPage& r, bool budget)
{
    // The two pages share this builder but give their widgets different object names, so a search
    // by name finds one widget and not its twin on the other page.
    r.Page = Named(new QWidget(WizardPages), budget ? "TS3" : "TS2");
    auto* v = new QVBoxLayout(r.Page);
    auto* head = new QHBoxLayout;
    // Adds a caption and its value to the header line and returns the value label for the page
    // structure. It captures by reference and is used only while this method runs.
    auto headLabel = [&](const char* caption, const char* name) {
        head->addWidget(Caption(r.Page, caption));
        // The width set below takes the larger of two figures: with a code 49 pixels wide, a frame
        // of 1 and no margin, 49 + 2 + 6 = 57 stays under 60, so 60 holds; a code of 70 pixels
        // gives 78.
        QLabel* l = Value(r.Page, name, 60);
        // a unit's code shows whole, as the other values do
        l->setMinimumWidth(qMax(60, l->fontMetrics().horizontalAdvance(WidestUnitCode) + 2 * l->frameWidth() + 2 * l->margin() + 6));
        head->addWidget(l);
        head->addSpacing(10);
        return l;
    };
    r.LblEsercizio = headLabel(QT_TR_NOOP("Esercizio :"), budget ? "LblEsercizioVarBil" : "LblEsercizioVar");
    r.LblNumero = headLabel(QT_TR_NOOP("N° :"), budget ? "LblNumeroVarBil" : "LblNumeroVar");
    r.LblData = headLabel(QT_TR_NOOP("Data  :"), budget ? "LblDataVarBil" : "LblDataVar");
    // A plan variation has one side and one unit for the whole, chosen on the header page, so they
    // stand here. Budget rows each carry their own, shown in the grid and on the detail sub-pages;
    // there these two pointers stay unset.
    if (!budget) {
        r.LblApp = headLabel(QT_TR_NOOP("Appartenenza :"), "LblAppVar");
        r.LblUeb = headLabel(QT_TR_NOOP("UEB :"), "LblUebVar");
    }
    head->addStretch();
    r.BtnControlloQuad = TrCaption(Named(new QPushButton(r.Page), budget ? "BtnControlloQuadBil" : "BtnControlloQuad"),
                                   QT_TR_NOOP("Controllo Quadratura"), tr);
    head->addWidget(r.BtnControlloQuad);
    if (budget)
        r.BtnControlloQuad->setEnabled(false);
    v->addLayout(head);
    r.PC = Named(new QTabWidget(r.Page), budget ? "PCVarBil" : "PCVar");
    // The tabs must be added in this order: the tab index serves directly as index into Sub and as
    // the argument of SubPageRows. The titles are empty until retranslateRows sets them.
    r.PC->addTab(buildChapterSub(r, budget), QString());
    r.PC->addTab(buildDetailSub(r, SubCentriCosto, budget), QString());
    r.PC->addTab(buildDetailSub(r, SubProgrammi, budget), QString());
    v->addWidget(r.PC, 1);
}

namespace {

// The tool row of a sub-page: insert (its own caption), "Modifica", "Cancella", "Annulla", "Conferma".
void ToolRow(QWidget* parent, QBoxLayout* row, TFormNewVar::SubPageControls& s, const char* suffix, const char* insert)
{
    // The suffix tells the buttons of the six sub-pages apart: "BtnModifica" with "CdCBil" becomes
    // "BtnModificaCdCBil". The returned array lives until the end of the statement, long enough
    // for the pointer passed to ToolRowButton.
    auto name = [suffix](const char* base) { return QByteArray(base) + suffix; };
    s.BtnInserimento = ToolRowButton(parent, row, name("BtnInserimento").constData(), insert, &TFormNewVar::tr);
    s.BtnModifica = ToolRowButton(parent, row, name("BtnModifica").constData(), QT_TRANSLATE_NOOP("corvan::budget::TFormNewVar", "Modifica"),
                                  &TFormNewVar::tr);
    s.BtnCancella = ToolRowButton(parent, row, name("BtnCancella").constData(), QT_TRANSLATE_NOOP("corvan::budget::TFormNewVar", "Cancella"),
                                  &TFormNewVar::tr);
    s.BtnAnnulla = ToolRowButton(parent, row, name("BtnAnnulla").constData(), QT_TRANSLATE_NOOP("corvan::budget::TFormNewVar", "Annulla"),
                                 &TFormNewVar::tr);
    s.BtnConferma = ToolRowButton(parent, row, name("BtnConferma").constData(), QT_TRANSLATE_NOOP("corvan::budget::TFormNewVar", "Conferma"),
                                  &TFormNewVar::tr);
}

} // namespace

QWidget* TFormNewVar::buildChapterSub(RowsPage& r, bool budget)
{
    // The controls go into the entry of this sub-page, where the code shared by both kinds finds
    // them. Those that exist for one kind only are left unset for the other, and users of them
    // test the pointer.
    SubPageControls& s = r.Sub[SubCapitoli];
    TDMVariazioni* d = dm();
    const char* suffix = budget ? "CapBil" : "Cap";
    s.Tab = Named(new QWidget(r.PC), budget ? "TabSheet2" : "TSCap");
    auto* v = new QVBoxLayout(s.Tab);
    auto* tools = new QHBoxLayout;
    ToolRow(s.Tab, tools, s, suffix, QT_TR_NOOP("Nuovo dettaglio di variazione"));
    // The surplus applies to budget rows alone; on the plan page the button stays null and
    // connectRows and enableSubPages skip it.
    if (budget)
        r.BtnAvanzo = ToolRowButton(s.Tab, tools, "BtnAvanzo", QT_TR_NOOP("Applica Avanzo\\Disavanzo"), tr,
                                    QT_TR_NOOP("Applica l'avanzo di amministrazione"));
    tools->addStretch();
    v->addLayout(tools);
    // The budget grid starts with side and unit, which vary from row to row, and adds the applied
    // surplus and the two flag columns. The plan grid leaves them out.
    if (budget)
        s.Grid = Grid(s.Tab, "DBGridCapBil", d ? d->DSVarBilCap : nullptr,
                      {L("APPARTENENZA"), L("UEB"), L("UEB118"), L("CAP"), L("ART"), L("DESANAGRCAP"), L("DESVOCE"), L("STANZIATO"),
                       L("VARAUM"), L("VARDIM"), L("ASSESTATO"), L("TOTAPPLI"), L("FLCOPFPLUR"), L("FLFONDOPLUR")});
    else
        s.Grid = Grid(s.Tab, "DBGridCap", d ? d->DSVarPEGCap : nullptr,
                      {L("CAP"), L("ART"), L("DESANAGRCAP"), L("DESVOCE"), L("STANZIATO"), L("VARAUM"), L("VARDIM"), L("ASSESTATO")});
    Titles(s.Grid, budget);
    v->addWidget(s.Grid, 1);

    auto* edit = new QHBoxLayout;
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    // The frame works with the session and the procedure object of the general data module, and
    // gets null for both when that module is missing.
    r.Frame = Named(new TFramCapArt(g ? g->Session() : nullptr, g ? g->Proc() : nullptr, s.Tab), budget ? "FramCapArtBIL" : "FramCapArtPEG");
    if (budget) {
        // The panel joins the side and the chapter frame, so enableSubPages can lock the choice of
        // chapter with one call. The plan page has no panel and locks the frame itself.
        r.Panel5 = Named(new QWidget(s.Tab), "Panel5");
        auto* p = new QVBoxLayout(r.Panel5);
        p->setContentsMargins(0, 0, 0, 0);
        r.RGAppBil = Named(new controls::TCVRadioGroup(r.Panel5), "RGAppBil");
        // These are the same codes that the frame's own group uses, as RGAppBilChange copies the
        // value from one to the other.
        r.RGAppBil->Values = {L("E"), L("S")};
        r.RGAppBil->SetColumns(2);
        p->addWidget(r.RGAppBil);
        // The frame was created as a child of the tab. It has to move under the panel, because
        // disabling a widget disables its children and the lock on the panel would otherwise miss
        // it.
        r.Frame->setParent(r.Panel5);
        p->addWidget(r.Frame);
        edit->addWidget(r.Panel5, 1);
    } else {
        edit->addWidget(r.Frame, 1);
    }
    auto* amounts = new QGridLayout;
    int row = 0;
    // The line number is captured by reference and read at the time of the call, so it has to be
    // advanced between two calls or the second pair would cover the first.
    auto pair = [&](const char* caption, QWidget* w, int col = 0) {
        amounts->addWidget(Caption(s.Tab, caption), row, col);
        amounts->addWidget(w, row, col + 1);
    };
    s.VarAum = AmountEdit(s.Tab, budget ? "VarAumCapBil" : "VarAumCap");
    s.VarDim = AmountEdit(s.Tab, budget ? "VarDimCapBil" : "VarDimCap");
    s.LblAssestato = Value(s.Tab, budget ? "LblAssestatoBil" : "LblAssestato");
    s.LblNuovoAssestato = Value(s.Tab, budget ? "LblNuovoAssestatoBil" : "LblNuovoAssestato");
    // A read-only label in spite of its name; CalcolaImportiCapitolo fills it together with the
    // one below, and both are cleared when the chapter changes.
    r.EdtImpAcc = Value(s.Tab, budget ? "EdtImpAccBil" : "EdtImpAccPEG");
    r.LblImpDest = Value(s.Tab, budget ? "LblImpDestBil" : "LblImpDestPeg");
    pair(QT_TR_NOOP("Assestato"), s.LblAssestato);
    ++row;
    pair(QT_TR_NOOP("Aumento"), s.VarAum);
    ++row;
    pair(QT_TR_NOOP("Diminuzione"), s.VarDim);
    ++row;
    pair(QT_TR_NOOP("Nuovo Assestato"), s.LblNuovoAssestato);
    ++row;
    pair(QT_TR_NOOP("Imp./Acc."), r.EdtImpAcc);
    ++row;
    pair(QT_TR_NOOP("Imp. Dest."), r.LblImpDest);
    ++row;
    if (budget) {
        auto* cash = TrCaption(Named(new QGroupBox(s.Tab), "GBCassa"), QT_TR_NOOP(" Cassa "), tr);
        auto* c = new QGridLayout(cash);
        // The cash controls are created here only, which is why the shared code tests VarAumCassa
        // before it touches the pair.
        r.LblAssestatoCassa = Value(cash, "LblAssestatoCassa");
        r.VarAumCassa = AmountEdit(cash, "VarAumCassa");
        r.VarDimCassa = AmountEdit(cash, "VarDimCassa");
        r.LblNuovoAssestCassa = Value(cash, "LblNuovoAssestCassa");
        const std::pair<const char*, QWidget*> lines[] = {{QT_TR_NOOP("Assestato"), r.LblAssestatoCassa},
                                                          {QT_TR_NOOP("Aumento"), r.VarAumCassa},
                                                          {QT_TR_NOOP("Diminuzione"), r.VarDimCassa},
                                                          {QT_TR_NOOP("Nuovo Assestato"), r.LblNuovoAssestCassa}};
        int cr = 0;
        // The row counter is advanced in the second statement, so caption and control land on the
        // same line.
        for (auto [text, w] : lines) {
            c->addWidget(Caption(cash, text), cr, 0);
            c->addWidget(w, cr++, 1);
        }
        // The cash box covers rows 0 to 3 in columns 2 and 3, beside the four lines from
        // "Assestato" to "Nuovo Assestato". The applied surplus follows in row 4, level with
        // "Imp./Acc.".
        amounts->addWidget(cash, 0, 2, 4, 2);
        r.EdtAvanzo = Value(s.Tab, "EdtAvanzo");
        amounts->addWidget(Caption(s.Tab, QT_TR_NOOP("Av.\\Disav. applicato")), 4, 2);
        amounts->addWidget(r.EdtAvanzo, 4, 3);
    }
    edit->addLayout(amounts);
    v->addLayout(edit);

    auto* foot = new QHBoxLayout;
    // The footer has to match the two branches of AggiornaTotali: the budget writes to LblMagg,
    // LblMinn and EdtTotAvanzo, the plan to Foot and LblTot. The labels of the other kind are not
    // created.
    if (budget) {
        foot->addWidget(Caption(s.Tab, QT_TR_NOOP("Maggiore E. -Maggiore S. :")));
        s.LblMagg = Value(s.Tab, "LblMaggCap");
        foot->addWidget(s.LblMagg);
        foot->addWidget(Caption(s.Tab, QT_TR_NOOP("Minore E. -Minore S. :")));
        s.LblMinn = Value(s.Tab, "LblMinnCap");
        foot->addWidget(s.LblMinn);
        foot->addWidget(Caption(s.Tab, QT_TR_NOOP("Tot. Av.\\Disav. applicato :")));
        r.EdtTotAvanzo = Value(s.Tab, "EdtTotAvanzo");
        foot->addWidget(r.EdtTotAvanzo);
    } else {
        for (int i = 0; i < 4; ++i) {
            // The names run from LblFootCap1 to LblFootCap4, in the order of the columns
            // AggiornaTotali sums: before, increases, decreases, after.
            s.Foot[i] = Value(s.Tab, QByteArray("LblFootCap" + QByteArray::number(i + 1)).constData());
            foot->addWidget(s.Foot[i]);
        }
        foot->addSpacing(12);
        foot->addWidget(Caption(s.Tab, QT_TR_NOOP("Differenza per Capitolo :")));
        s.LblTot = Value(s.Tab, "LblTotCap");
        foot->addWidget(s.LblTot);
    }
    foot->addStretch();
    v->addLayout(foot);
    return s.Tab;
}

QWidget* TFormNewVar::buildDetailSub(RowsPage& r, int sub, bool budget)
{
    // One builder makes four sub-pages, cost centres and programmes for each kind. Sub decides the
    // grid and the combos, budget decides the data sources, the names and the footer.
    SubPageControls& s = r.Sub[sub];
    TDMVariazioni* d = dm();
    const bool cdc = sub == SubCentriCosto;
    // The suffix ends the names built below: "LblCapitolo" becomes "LblCapitoloCdC" on the plan's
    // cost-centre page and "LblCapitoloPrgBil" on the budget's programme page.
    const char* suffix = cdc ? (budget ? "CdCBil" : "CdC") : (budget ? "PrgBil" : "Prg");
    s.Tab = Named(new QWidget(r.PC), cdc ? (budget ? "TabSheet3" : "TSCDC") : (budget ? "TabSheet4" : "TSPRG"));
    auto* v = new QVBoxLayout(s.Tab);
    auto* tools = new QHBoxLayout;
    ToolRow(s.Tab, tools, s, suffix, cdc ? QT_TR_NOOP("Assegnazione a Centro di Costo") : QT_TR_NOOP("Assegnazione a Programma"));
    s.BtnViewAll = ToolRowButton(s.Tab, tools, (QByteArray("BtnViewAll") + suffix).constData(), QT_TR_NOOP("Visualizza tutti"), tr);
    // The button must be checkable, or the toggled signal that connectRows listens to would not be
    // sent. Its state is also read by enableSubPages to block insert and edit.
    s.BtnViewAll->setCheckable(true);
    tools->addStretch();
    v->addLayout(tools);

    if (cdc) {
        // The plan grid also names the chapter, article and responsibility centre of each detail;
        // the budget grid starts with the cost centre itself.
        s.Grid = budget ? Grid(s.Tab, "DBGridCCRBil", d ? d->DSCdCVarBIL : nullptr,
                               {L("CODCDC"), L("DESCDC"), L("STANZIATOCDC"), L("VARAUM"), L("VARDIM"), L("ASSESTATO")})
                        : Grid(s.Tab, "DBGridCCR", d ? d->DSCdcVarPeg : nullptr,
                               {L("CAP"), L("ART"), L("DESCDR"), L("DESCDC"), L("STANZIATOCDC"), L("VARAUM"), L("VARDIM"), L("ASSESTATO")});
        Titles(s.Grid, budget);
    } else {
        // The six columns are common to both kinds; the plan puts CAP and ART before them and so
        // shows eight.
        const QStringList tail{L("DESPROGRAMMA"), L("DESPROGETTO"), L("STANZIATOPROG"), L("VARAUM"), L("VARDIM"), L("ASSESTATOPROG")};
        s.Grid = budget ? Grid(s.Tab, "DBGridProgBil", d ? d->DSPrgVarBIL : nullptr, tail)
                        : Grid(s.Tab, "DBGridProg", d ? d->DSPrgVarPeg : nullptr, QStringList{L("CAP"), L("ART")} + tail);
        Titles(s.Grid, budget);
    }
    v->addWidget(s.Grid, 1);

    // the chapter row the detail belongs to
    auto* chapter = new QGridLayout;
    auto named = [&](const char* base) { return QByteArray(base) + suffix; };
    int row = 0;
    // The label pointer is passed by reference, so the call stores the new label straight in its
    // member. The label covers columns 1 to 3, and the line number advances after use.
    auto line = [&](const char* caption, QLabel*& target, const QByteArray& name) {
        chapter->addWidget(Caption(s.Tab, caption), row, 0);
        target = Value(s.Tab, name.constData(), 200);
        chapter->addWidget(target, row++, 1, 1, 3);
    };
    // On the plan page these two labels stay unset, since side and unit stand in the page header;
    // clearSubPage tests for that.
    if (budget) {
        line(QT_TR_NOOP("Appartenenza"), s.LblApp, named("LblApp"));
        line(QT_TR_NOOP("UEB"), s.LblUeb, named("LblUeb"));
    }
    // the names the layout gives the centre and manager of the cost-centre sub-page
    line(QT_TR_NOOP("Centro di Responsabilità"), s.LblCdR,
         cdc ? QByteArray(budget ? "LblCdRCdC" : "LbCdRCdCPEG") : named("LblCdR"));
    line(QT_TR_NOOP("Responsabile"), s.LblResp, cdc ? QByteArray(budget ? "LblRespCdC" : "LbRespCdCPEG") : named("LblResp"));
    line(QT_TR_NOOP("Capitolo"), s.LblCapitolo, named("LblCapitolo"));
    line(QT_TR_NOOP("Voce Ec."), s.LblVoce, named("LblVoce"));
    // The increase and the decrease of the chapter share one line, in columns 0 to 1 and 2 to 3,
    // which is why the labels above span three columns.
    chapter->addWidget(Caption(s.Tab, QT_TR_NOOP("Var.(+)")), row, 0);
    s.LblAumCap = Value(s.Tab, named("LblAumCap").constData());
    chapter->addWidget(s.LblAumCap, row, 1);
    chapter->addWidget(Caption(s.Tab, QT_TR_NOOP("Var.(-)")), row, 2);
    s.LblDimCap = Value(s.Tab, named("LblDimCap").constData());
    chapter->addWidget(s.LblDimCap, row++, 3);

    auto* detail = new QGridLayout;
    int dr = 0;
    if (cdc) {
        movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
        // The first combo holds the cost centre here and the programme on the other sub-page; the
        // shared code tells them apart by the sub-page. The second combo stays unset here, so
        // loops over the pair test it.
        s.Lk1 = table::Combo(
            s.Tab, budget ? "LkCdCBil" : "LkCdc", g ? g->DSCentroCostoRicavo : nullptr, "CODCDC", {});
        s.Lk1->SetMultiLanguage(true);
        detail->addWidget(Caption(s.Tab, QT_TR_NOOP("Centro di Costo")), dr, 0);
        detail->addWidget(s.Lk1, dr++, 1);
    } else {
        s.Lk1 = table::Combo(
            s.Tab, budget ? "LkPrgmBil" : "LkPrgm", d ? d->DSProgrammi : nullptr, "IDPROGRAMMA", {});
        s.Lk1->SetMultiLanguage(true);
        // The project is what the stored calls send and what the "Assestato" is looked up by. Its
        // list follows the programme located by LkPrgmChange.
        s.Lk2 = table::Combo(
            s.Tab, budget ? "LkPrgtBil" : "LkPrgt", d ? d->DSProgetti : nullptr, "IDPROGETTO", {});
        s.Lk2->SetMultiLanguage(true);
        detail->addWidget(Caption(s.Tab, QT_TR_NOOP("Programma")), dr, 0);
        detail->addWidget(s.Lk1, dr++, 1);
        detail->addWidget(Caption(s.Tab, QT_TR_NOOP("Progetto")), dr, 0);
        detail->addWidget(s.Lk2, dr++, 1);
    }
    // The four controls are created before the array that lays them out, because the array copies
    // their pointers. The first and the last are labels filled from the detail row, the two
    // between are the editors.
    s.LblAssestato = Value(s.Tab, named("LblAssestato").constData());
    s.VarAum = AmountEdit(s.Tab, cdc ? (budget ? "VarAumCdCBil" : "VarAumCCR") : (budget ? "VarAumProgBil" : "VarAumProg"));
    s.VarDim = AmountEdit(s.Tab, cdc ? (budget ? "VarDimCdCBil" : "VarDimCCR") : (budget ? "VarDimProgBil" : "VarDimProg"));
    s.LblNuovoAssestato = Value(s.Tab, named("LblNuovoAssestato").constData());
    const std::pair<const char*, QWidget*> lines[] = {{QT_TR_NOOP("Assestato"), s.LblAssestato},
                                                      {QT_TR_NOOP("Aumento"), s.VarAum},
                                                      {QT_TR_NOOP("Diminuzione"), s.VarDim},
                                                      {QT_TR_NOOP("Nuovo Assestato"), s.LblNuovoAssestato}};
    for (auto [text, w] : lines) {
        detail->addWidget(Caption(s.Tab, text), dr, 0);
        detail->addWidget(w, dr++, 1);
    }
    auto* boxes = new QHBoxLayout;
    boxes->addLayout(chapter, 1);
    boxes->addLayout(detail, 1);
    v->addLayout(boxes);

    auto* foot = new QHBoxLayout;
    // Same division as on the chapter sub-page, but without a surplus total, as surplus belongs to
    // chapter rows.
    if (budget) {
        foot->addWidget(Caption(s.Tab, QT_TR_NOOP("Maggiore E. -Maggiore S. :")));
        s.LblMagg = Value(s.Tab, named("LblMagg").constData());
        foot->addWidget(s.LblMagg);
        foot->addWidget(Caption(s.Tab, QT_TR_NOOP("Minore E. -Minore S. :")));
        s.LblMinn = Value(s.Tab, named("LblMinn").constData());
        foot->addWidget(s.LblMinn);
    } else {
        for (int i = 0; i < 4; ++i) {
            // The four labels take their sums from the detail rows, in the column order of the
            // matching line in AggiornaTotali.
            s.Foot[i] = Value(s.Tab, (named("LblFoot") + QByteArray::number(i + 1)).constData());
            foot->addWidget(s.Foot[i]);
        }
        foot->addSpacing(12);
        foot->addWidget(Caption(s.Tab, cdc ? QT_TR_NOOP("Differenza per C.di Costo R. :") : QT_TR_NOOP("Differenza per Programmi :")));
        s.LblTot = Value(s.Tab, cdc ? "LblTotCdC" : "LblTotPrg");
        foot->addWidget(s.LblTot);
    }
    foot->addStretch();
    v->addLayout(foot);
    return s.Tab;
}

void TFormNewVar::retranslateUi()
{
    // This renews the captions registered with their source text. What follows has to be set by
    // hand: texts joined from parts, the title that depends on the kind, radio items, combo
    // columns and tabs.
    RetranslateCaptions(this);
    movements::RetranslateWizardButtons({BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine});
    if (m_kind == KindPEG)
        setWindowTitle(tr("Autocomposizione Variazioni al P.E.G."));
    else if (m_kind == KindBil)
        setWindowTitle(tr("Autocomposizione Variazioni al Bilancio"));
    else
        setWindowTitle(tr("Autocomposizione Variazioni "));
    LblIntroPEG->setText(tr("Inserimento guidato per la variazione al P.E.G. : ") + QLatin1Char('\n') +
                         tr("Specificare i dati e la tipologia e andare avanti"));
    LblIntroBil->setText(tr("Inserimento guidato per la variazione al bilancio : ") + QLatin1Char('\n') +
                         tr("Specificare i dati e la tipologia e andare avanti"));
    {
        // Replacing the items could report a change of side that the user did not make, so signals
        // are blocked until the former choice is restored.
        const QSignalBlocker block(RGApp);
        const int side = RGApp->ItemIndex();
        RGApp->SetItems({tr("Entrata"), tr("Spesa")});
        // With nothing chosen yet the index is negative, for instance -1, and becomes 0, so
        // "Entrata" with code "E" is the starting side. An existing choice survives the change of
        // language.
        RGApp->SetItemIndex(side < 0 ? 0 : side);
    }
    // Each entry holds field, width and title, parted by tabs, and only the title is translated.
    // The field names must match the columns of the list.
    LkpUeb->SetSelected({L("DESUEB\t60\t") + tr("Descrizione"), L("UEB\t10\t") + tr("UEB")});
    retranslateRows(RowsPEG, false);
    retranslateRows(RowsBil, true);
}

void TFormNewVar::retranslateRows(RowsPage& r, bool budget)
{
    // The tabs were added without text, so this call also gives them their first titles.
    r.PC->setTabText(SubCapitoli, tr("Capitoli"));
    r.PC->setTabText(SubCentriCosto, tr("Centri di Costo"));
    r.PC->setTabText(SubProgrammi, tr("Programmi"));
    if (budget) {
        // The group is connected to RGAppBilChange, which would pass the side on to the chapter
        // frame; the block keeps a change of language from doing that.
        const QSignalBlocker block(r.RGAppBil);
        const int side = r.RGAppBil->ItemIndex();
        r.RGAppBil->SetItems({tr("Entrata"), tr("Spesa")});
        r.RGAppBil->SetItemIndex(side < 0 ? 0 : side);
    }
    // The key columns IDPROGRAMMA and IDPROGETTO are left out of the columns shown: the user sees
    // name and number, while the stored calls work with the id.
    r.Sub[SubCentriCosto].Lk1->SetSelected({L("DESCDC\t40\t") + tr("Centro di Costo Ricavo"), L("CODCDC\t10\t") + tr("Codice")});
    r.Sub[SubProgrammi].Lk1->SetSelected({L("NOMPGM\t40\t") + tr("Programma"), L("NUMPGM\t8\t") + tr("Numero")});
    r.Sub[SubProgrammi].Lk2->SetSelected({L("DESCRI\t40\t") + tr("Progetto"), L("NUMPGT\t8\t") + tr("Numero")});
}

} // namespace corvan::budget
