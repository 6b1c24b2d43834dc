/*
 * Form for the revenue items, with pages from titles down to management codes, of which only the
 * resources can be edited. Each page below the first is narrowed by the current row of a page
 * above it. On the resources page btnViewAll lifts that limit, and the title and category are then
 * taken from the resource's own row. The base class runs the modes and calls the overrides here
 * for permissions, checks and the arguments of the stored calls, whose positions args and
 * AfterInsert must agree on.
 */
#include "budget/structure/FrmVociBE.h"

#include "budget/structure/BaseTablePrints.h"
#include "budget/structure/DMTabBase.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/controls/CVStatusBar.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/GridColours.h"

#include <QPushButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::budget {

namespace {
// Shared by the resources and the economic items, which both hang on the category; the management
// codes extend it with the code of the item.
const QString kResourcesCondition = QStringLiteral("APP = :APP AND CODTIT = :CODTIT AND CODCAT = :CODCAT");
QString L(const char* s) { return QString::fromLatin1(s); }
} // namespace

// The pages come first because the grid colours, the edits and the searches refer to them by
// index. btnViewAll is made late, so PageChanged and UpdateControls return early as long as it is
// null.
TFormVociBE::TFormVociBE(QWidget* parent) : TFormVoci(parent)
{
    setObjectName(QStringLiteral("FormVociBE"));
    PTab->setObjectName(QStringLiteral("PTabEntrata"));
    TDMTabBase* dm = DM();
    AddPage("TSTitoli", QT_TR_NOOP("Titoli"), L("0"), dm->CfTitoli, dm->DSTitoli, "DBGridTitoli",
            {L("APP"), L("CODTIT"), L("DESTIT"), L("SERVCONTOTERZI")}, L("APP = 'E'"));
    AddPage("TSCategorie", QT_TR_NOOP("Categorie"), L("1"), dm->CfCategorie, dm->DsCategorie, "DbGridCategorie",
            {L("CODTIT"), L("CODCAT"), L("DESCAT")}, L("APP = :APP AND CODTIT = :CODTIT"), dm->DSTitoli);
    AddPage("TSRisorse", QT_TR_NOOP("Risorse"), L("2"), dm->CfRisorse, dm->DsRisorse, "DbGridRisorse",
            {L("CODTIT"), L("CODCAT"), L("CODRIS"), L("DESRISORSA")}, kResourcesCondition, dm->DsCategorie);
    AddPage("TSVociE", QT_TR_NOOP("Voci Economiche Entrate"), L("3"), dm->CfVociEcEntrate, dm->DSCfVociEcEntrate, "DbGridVociE",
            {L("CODTIT"), L("CODCAT"), L("CODVOCE"), L("DESVOCE")}, kResourcesCondition, dm->DsCategorie);
    AddPage("TSCodGest", QT_TR_NOOP("Codici Gestionali"), L("0"), dm->CfCodGestE, dm->DSCodGestE, "DbGridCodGestE",
            {L("CODTIT"), L("CODCAT"), L("CODVOCE"), L("CODGEST"), L("DESGEST"), L("DTAINIZIO"), L("DTAFINE")},
            kResourcesCondition + L(" AND CODVOCEESTESO = :CODVOCEESTESO"), dm->DSCfVociEcEntrate);
    // items no longer in use: grey and struck out
    table::ApplyGridColours(Pages().at(PgVociE).grid, [dm](int row, QStyleOptionViewItem& o) {
        // The row being painted need not be the current one, so the flag is read by row and column
        // index and not from the field's own value.
        TField* f = dm->CfVociEcEntrate->findField(L("FLATTIVO"));
        if (f && dm->CfVociEcEntrate->valueAt(row, f->index()).toString() == QLatin1String("N")) {
            o.font.setStrikeOut(true);
            o.palette.setColor(QPalette::Text, QColor(0x4E, 0x4E, 0x4E));
        }
    });

    EdtCodTit = AddEdit(PgTitoli, "EdtCodTit", QT_TR_NOOP("Titolo"), L("CODTIT"), 0, 0, 1);
    EdtDesTit = AddEdit(PgTitoli, "EdtDesTit", nullptr, L("DESTIT"), 0, 2);
    EdtDesTit->SetMultiLanguage(true);
    CBConti = TrCaption(new QCheckBox(EditPanel), QT_TR_NOOP("Conto Terzi"), tr);
    CBConti->setObjectName(QStringLiteral("CBConti"));
    EditGrid()->addWidget(CBConti, 0, 4);
    EdtCodCat = AddEdit(PgCategorie, "EdtCodCat", QT_TR_NOOP("Categoria"), L("CODCAT"), 1, 0, 2);
    EdtDesCat = AddEdit(PgCategorie, "EdtDesCat", nullptr, L("DESCAT"), 1, 2);
    EdtDesCat->SetMultiLanguage(true);
    EdtCodRis = AddEdit(PgRisorse, "EdtCodRis", QT_TR_NOOP("Risorsa"), L("CODRIS"), 2, 0, 4);
    // The pattern takes up to four digits and also accepts empty text; it is the mandatory setting
    // that refuses an empty code.
    EdtCodRis->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), EdtCodRis));
    EdtCodRis->SetMandatory(true);
    CheckAmongListed(EdtCodRis, EdtCodTit, EdtCodCat, dm->DsRisorse, L("CODRIS"));
    EdtDesRis = AddEdit(PgRisorse, "EdtDesRis", nullptr, L("DESRISORSA"), 2, 2);
    EdtDesRis->SetMultiLanguage(true);
    EdtDesRis->SetMandatory(true);
    EdtDesRis->setAccessibleName(tr("Descrizione della risorsa"));
    EdtCodVoce = AddEdit(PgVociE, "EdtCodVoce", QT_TR_NOOP("Voce Economica"), L("CODVOCE"), 3, 0, 3);
    EdtCodGestE = AddEdit(PgCodGest, "EdtCodGestE", QT_TR_NOOP("Codice Gestionale"), L("CODGEST"), 4, 0, 10);
    EdtDtaInizio = AddEdit(PgCodGest, "EdtDtaInizio", QT_TR_NOOP("Dal"), L("DTAINIZIO"), 4, 2);
    EdtDtaFine = AddEdit(PgCodGest, "EdtDtaFine", QT_TR_NOOP("Al"), L("DTAFINE"), 4, 4);
    // These codes belong to pages that are only browsed. The resource's code is left out of the
    // list because it is typed on insertion.
    for (auto* e : {EdtCodTit, EdtCodCat, EdtCodVoce, EdtCodGestE})
        e->setReadOnly(true);
    // The check box is not made by AddEdit, so it follows the current title by hand: "S" checks
    // it, while any other value, a closed query or no rows unchecks it.
    connect(dm->DSTitoli, &TDataSource::scrolled, this, [this] {
        CBConti->setChecked(DM()->CfTitoli->active() && !DM()->CfTitoli->isEmpty()
                            && DM()->CfTitoli->fieldValue(L("SERVCONTOTERZI")).toString() == QLatin1String("S"));
    });

    btnViewAll = TrCaption(new QToolButton(this), QT_TR_NOOP("Visualizza Tutti"), tr);
    btnViewAll->setObjectName(QStringLiteral("btnViewAll"));
    btnViewAll->setCheckable(true);
    btnViewAll->setVisible(false);
    EditGrid()->addWidget(btnViewAll, 2, 4);
    // A pressed button means that the resources are listed without regard to the current category.
    // The signal also comes from setChecked, which is why PageChanged blocks it.
    connect(btnViewAll, &QToolButton::toggled, this, [this](bool pressed) {
        if (ActivePage() != PgRisorse)
            return;
        SetPageRestricted(PgRisorse, !pressed);
        UpdateControls();
    });

    SetSearchSide(L("E"));
    AddSearch(-1, EdtCodTit, "CODTIT", "OUT");
    AddSearch(PgCategorie, EdtCodCat, "CODCAT", "OUT");
    AddSearch(PgRisorse, EdtCodRis, "CODRIS", "OUT");
    // The category's edit is registered a second time, for this page and as INOUT, since an
    // economic item is found by category and item code together.
    AddSearch(PgVociE, EdtCodCat, "CODCAT", "INOUT");
    AddSearch(PgVociE, EdtCodVoce, "CODVOCE", "OUT");
    SetEntity(QStringLiteral("PkContUEB"), QStringLiteral("TabBaseE"));
    SetStoredProc(BudgetProc());
    SetHasPrint(true);
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
}

void TFormVociBE::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowVociForm<TFormVociBE>(caption, user, rights);
}

void TFormVociBE::ShowFormCapitoli(const QString& caption, const QString& user, bool, const QString& rights)
{
    ShowVociForm<TFormVociBE>(caption, user, rights);
}

// Insertion is refused while all the resources are listed, because rowOr would then put the new
// one under the title and category of whichever row is current.
bool TFormVociBE::ModeAllowed(const QString& mode) const
{
    // only this page is kept here
    if (ActivePage() != PgRisorse)
        return false;
    return mode != table::ModeInserimento || !btnViewAll->isChecked();
}

// The button shows the state the resources page was left in. Unblocked, setChecked would run the
// toggled handler, which would set the restriction again.
void TFormVociBE::PageChanged()
{
    if (!btnViewAll)
        return;
    btnViewAll->setVisible(ActivePage() == PgRisorse);
    const QSignalBlocker block(btnViewAll);
    btnViewAll->setChecked(!PageRestricted(PgRisorse));
    UpdateControls();
}

void TFormVociBE::UpdateControls()
{
    TFormVoci::UpdateControls();
    if (!EdtCodTit || !CBConti || !btnViewAll)
        return;
    const bool resources = ActivePage() == PgRisorse;
    // The first flag follows the rule ModeAllowed has for insertion, so that command and mode
    // agree. The next two need only the resources page, and the last only the print right.
    ApplyItemControls({EdtCodTit, EdtCodCat, EdtCodRis, EdtCodVoce, EdtCodGestE}, {EdtDesTit, EdtDesCat, EdtDesRis, CBConti},
                      {resources && !btnViewAll->isChecked(), resources, resources, Rights().print});
    EdtDtaInizio->setEnabled(false);
    EdtDtaFine->setEnabled(false);
}

// The result is true in every case, because the refusal comes from the mandatory check. Changes
// are left out: there the resource's own code is naturally among those listed.
bool TFormVociBE::OwnChecks()
{
    // the insert flag makes a code found among the listed resources invalid; the mandatory check refuses it
    if (Mode() == table::ModeInserimento)
        controls::TCVEdit::Validate(EdtCodRis);
    return true;
}

QWidget* TFormVociBE::InsertFocus() const { return EdtCodRis; }

void TFormVociBE::ClearEdits()
{
    TFormVoci::ClearEdits();
    CBConti->setChecked(false);
}

// Gives the title or category a stored call must use. With all resources listed, the edits may
// show another title: for a resource of title 3, while the titles page stands on 1, the row gives
// "3" and the edit "1". When the list is restricted or empty, the edit's text is used.
QString TFormVociBE::rowOr(const char* column, controls::TCVEdit* edit) const
{
    if (btnViewAll->isChecked() && !DM()->CfRisorse->isEmpty())
        return DM()->CfRisorse->fieldValue(L(column)).toString().trimmed();
    return edit->GetText().trimmed();
}

// Insertion and change share this list, and the order is part of the call. Title, category and
// resource code are at 2, 5 and 7, where AfterInsert reads them; the two empty strings hold places
// for which this form has no value.
QStringList TFormVociBE::args() const
{
    return {Active().level,
            QStringLiteral("E"),
            rowOr("CODTIT", EdtCodTit),
            EdtDesTit->GetText(),
            CBConti->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
            rowOr("CODCAT", EdtCodCat),
            EdtDesCat->GetText(),
            EdtCodRis->GetText().trimmed(),
            EdtDesRis->GetText(),
            QString(),
            QString(),
            GetSessionCode()};
}

QStringList TFormVociBE::InsArgs() const { return args(); }
QStringList TFormVociBE::UpdArgs() const { return args(); }

// A shorter list than args, with the codes but no descriptions, so its positions differ.
QStringList TFormVociBE::DelArgs() const
{
    return {Active().level, QStringLiteral("E"), rowOr("CODTIT", EdtCodTit), rowOr("CODCAT", EdtCodCat),
            EdtCodRis->GetText().trimmed(), EdtCodVoce->GetText().trimmed(), GetSessionCode()};
}

// Moves to the new resource by its ID, the side and the three codes joined by the section sign:
// title 1, category 2 and resource 0010 give E§1§2§0010. The indexes are those of args, so both
// must change together.
void TFormVociBE::AfterInsert(const QStringList& a)
{
    DM()->CfRisorse->locate(QStringLiteral("ID"), QStringList{QStringLiteral("E"), a.value(2), a.value(5), a.value(7)}.join(QStringLiteral("§")));
}

void TFormVociBE::Stampa()
{
    // The return comes before the wait frame is shown, since without a print nothing would take it
    // away.
    if (!Rights().print)
        return;
    // the print takes the wait frame away when it shows
    forms::ShowWaitFrame(fcStatusBar, forms::WaitPrinting);
    // The grid stays hidden until the chosen print's ShowForm returns. The active page picks the
    // print, the management codes falling under default, and "E" names the revenue side.
    Active().grid->hide();
    switch (ActivePage()) {
    case PgTitoli: TFormStampaTit::ShowForm(Caption(), UserName()); break;
    case PgCategorie: TFormStampaCatFun::ShowForm(Caption(), UserName()); break;
    case PgRisorse: TFormStampaRis::ShowForm(Caption(), UserName()); break;
    case PgVociE: TFormStampaVociEc::ShowForm(Caption(), UserName(), QStringLiteral("E")); break;
    default: TFormStampaCodGestionali::ShowForm(Caption(), UserName(), QStringLiteral("E")); break;
    }
    Active().grid->show();
}

} // namespace corvan::budget
