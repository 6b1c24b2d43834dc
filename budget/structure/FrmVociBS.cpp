/*
 * Sets up the expenditure pages on the queries of TDMTabBase and turns the edits into argument
 * lists for the stored calls. The selection runs down two branches from the titles: functions then
 * services, and interventions then economic items then management codes. Only the services page
 * accepts a mode; the others browse, search and print. While "Visualizza Tutti" is pressed the
 * services are not held to one function, so the keys for an update or delete come from the
 * selected row. The constructor adds the pages before the edits and the button, and some overrides
 * therefore test for null widgets.
 */
#include "budget/structure/FrmVociBS.h"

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
#include "core/table/FormTable.h"
#include "core/table/GridColours.h"

#include <QPushButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::budget {

namespace {
// Ties the services to the current title and function; SetPageRestricted switches this restriction
// off and on for the services page.
const QString kServicesCondition = QStringLiteral("APP = :APP AND CODTIT = :CODTIT AND CODCAT = :CODCAT");
QString L(const char* s) { return QString::fromLatin1(s); }
} // namespace

// The pages are added in the order of PageIndex, because ActivePage() and Pages().at() are
// compared with and indexed by those values. A page inserted in the middle needs its enum value in
// the same place.
TFormVociBS::TFormVociBS(QWidget* parent) : TFormVoci(parent)
{
    setObjectName(QStringLiteral("FormVociBS"));
    PTab->setObjectName(QStringLiteral("PTabSpesa"));
    TDMTabBase* dm = DM();
    // The titles have no master, so the side is fixed here as 'S'; the pages below receive it as
    // :APP.
    AddPage("TSTitoli", QT_TR_NOOP("Titoli"), L("0"), dm->CfTitoli, dm->DSTitoli, "DBGridTitoli",
            {L("APP"), L("CODTIT"), L("DESTIT"), L("SERVCONTOTERZI")}, L("APP = 'S'"));
    AddPage("TSFunzioni", QT_TR_NOOP("Funzioni"), L("1"), dm->CfCategorie, dm->DsCategorie, "DbGridCategorie",
            {L("CODTIT"), L("CODCAT"), L("DESCAT")}, L("APP = :APP AND CODTIT = :CODTIT"), dm->DSTitoli);
    AddPage("TSServizi", QT_TR_NOOP("Servizi"), L("2"), dm->CfServizi, dm->DsServizi, "DbGridServizi",
            {L("CODTIT"), L("CODCAT"), L("CODSER"), L("CODRESP"), L("DESSER")}, kServicesCondition, dm->DsCategorie);
    // Interventions hang on the titles, not on the services before them, so choosing another
    // service does not change this list.
    AddPage("TSInterventi", QT_TR_NOOP("Interventi"), L("3"), dm->CfInterventi, dm->DSInterventi, "DBGridInterventi",
            {L("CODTIT"), L("CODINT"), L("DESINT")}, L("APP = :APP AND CODTIT = :CODTIT "), dm->DSTitoli);
    AddPage("TSVociS", QT_TR_NOOP("Voci Economiche Spese"), L("4"), dm->CfVociEcSpese, dm->DSCfVociEcSpese, "DbGridVociS",
            {L("CODTIT"), L("CODINT"), L("CODVOCE"), L("DESVOCE")}, L("APP = :APP AND CODTIT = :CODTIT AND CODINT = :CODINT"),
            dm->DSInterventi);
    AddPage("TSCodGest", QT_TR_NOOP("Codici Gestionali"), L("5"), dm->CfCodGestS, dm->DSCodGestS, "DbGridCodGestS",
            {L("CODTIT"), L("CODINT"), L("CODVOCE"), L("CODGEST"), L("DESGEST"), L("DTAINIZIO"), L("DTAFINE")},
            L("APP = :APP AND CODTIT = :CODTIT AND CODINT = :CODINT AND CODVOCEESTESO = :CODVOCEESTESO"), dm->DSCfVociEcSpese);
    // Items whose FLATTIVO is N are struck out in grey. The value is read by row number, which
    // leaves the query's current row alone while the grid paints; without the field the rows keep
    // their normal look.
    table::ApplyGridColours(Pages().at(PgVociS).grid, [dm](int row, QStyleOptionViewItem& o) {
        TField* f = dm->CfVociEcSpese->findField(L("FLATTIVO"));
        if (f && dm->CfVociEcSpese->valueAt(row, f->index()).toString() == QLatin1String("N")) {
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
    EdtCodCat = AddEdit(PgFunzioni, "EdtCodCat", QT_TR_NOOP("Funzione"), L("CODCAT"), 1, 0, 2);
    EdtDesCat = AddEdit(PgFunzioni, "EdtDesCat", nullptr, L("DESCAT"), 1, 2);
    EdtDesCat->SetMultiLanguage(true);
    EdtCodSer = AddEdit(PgServizi, "EdtCodSer", QT_TR_NOOP("Servizio"), L("CODSER"), 2, 0, 2);
    // The pattern also accepts an empty text, so it is the mandatory flag that demands a code.
    EdtCodSer->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,2}")), EdtCodSer));
    EdtCodSer->SetMandatory(true);
    // The code is checked against the listed services together with the title and function edits;
    // OwnChecks triggers this check before an insert.
    CheckAmongListed(EdtCodSer, EdtCodTit, EdtCodCat, dm->DsServizi, L("CODSER"));
    EdtDesSer = AddEdit(PgServizi, "EdtDesSer", nullptr, L("DESSER"), 2, 2);
    EdtDesSer->SetMultiLanguage(true);
    EdtDesSer->SetMandatory(true);
    EdtDesSer->setAccessibleName(tr("Descrizione del servizio"));
    EdtCodResp = AddEdit(PgServizi, "EdtCodResp", nullptr, L("CODRESP"), 2, 4, 4);
    EdtCodResp->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), EdtCodResp));
    // a manager, when given, must be one of the managers; their name shows beside the code
    LblResponsabile = LookUpLink(EditPanel, "LblResponsabile", QT_TR_NOOP("Responsabile"), tr);
    EditGrid()->addWidget(LblResponsabile, 2, 4);
    LblDesResp = new QLabel(EditPanel);
    LblDesResp->setObjectName(QStringLiteral("LblDesResp"));
    EditGrid()->addWidget(LblDesResp, 2, 6);
    EdtCodResp->SetLookupSource(dm->DSResponsabili);
    EdtCodResp->SetLookupField(L("CODRESP"));
    EdtCodResp->ShowField = L("DESRESP");
    EdtCodResp->SetShowLabel(LblDesResp);
    // Validation on change keeps the manager's name in step with the code while it is typed.
    EdtCodResp->EnabledValidation = true;
    EdtCodResp->SetValidateOnChange(true);
    connect(LblResponsabile, &QPushButton::clicked, this, [this] { LookUpResponsabile(); });
    EdtCodInt = AddEdit(PgInterventi, "EdtCodInt", QT_TR_NOOP("Intervento"), L("CODINT"), 3, 0, 2);
    EdtDesInt = AddEdit(PgInterventi, "EdtDesInt", nullptr, L("DESINT"), 3, 2);
    EdtDesInt->SetMultiLanguage(true);
    EdtCodVoce = AddEdit(PgVociS, "EdtCodVoce", QT_TR_NOOP("Voce Economica"), L("CODVOCE"), 4, 0, 3);
    EdtCodGestS = AddEdit(PgCodGest, "EdtCodGestS", QT_TR_NOOP("Codice Gestionale"), L("CODGEST"), 5, 0, 10);
    EdtDtaInizio = AddEdit(PgCodGest, "EdtDtaInizio", QT_TR_NOOP("Dal"), L("DTAINIZIO"), 5, 2);
    EdtDtaFine = AddEdit(PgCodGest, "EdtDtaFine", QT_TR_NOOP("Al"), L("DTAFINE"), 5, 4);
    for (auto* e : {EdtCodTit, EdtCodCat, EdtCodInt, EdtCodVoce, EdtCodGestS})
        e->setReadOnly(true);
    // The check box is not bound to a field, so it is set again whenever the current title moves.
    // A closed or empty list, or a value other than S, leaves it unchecked.
    connect(dm->DSTitoli, &TDataSource::scrolled, this, [this] {
        CBConti->setChecked(DM()->CfTitoli->active() && !DM()->CfTitoli->isEmpty()
                            && DM()->CfTitoli->fieldValue(L("SERVCONTOTERZI")).toString() == QLatin1String("S"));
    });
    // the economic items of an intervention are those of the current title and intervention
    connect(dm->DSInterventi, &TDataSource::scrolled, this, [this] {
        TCVOraQuery* i = DM()->CfInterventi;
        if (!i->active() || i->isEmpty())
            return;
        // Title 1 with intervention 03, for example, gives APP = 'S' AND CODTIT = '1' AND CODINT =
        // '03'. Both values go into one arg call, so a percent sign in the first is not taken for
        // a placeholder.
        DM()->CfVociEcSpese->setFilter(QStringLiteral("APP = 'S' AND CODTIT = '%1' AND CODINT = '%2'")
                                           .arg(i->fieldValue(L("CODTIT")).toString(), i->fieldValue(L("CODINT")).toString()));
        DM()->CfVociEcSpese->setFiltered(true);
    });

    btnViewAll = TrCaption(new QToolButton(this), QT_TR_NOOP("Visualizza Tutti"), tr);
    btnViewAll->setObjectName(QStringLiteral("btnViewAll"));
    btnViewAll->setCheckable(true);
    // Hidden at first; PageChanged shows it on the services page only.
    btnViewAll->setVisible(false);
    EditGrid()->addWidget(btnViewAll, 2, 7);
    EditGrid()->setColumnStretch(3, 1); // the descriptions take the room the manager's name leaves
    // Pressed means unrestricted, hence the negation. The page test keeps a toggle from touching
    // the restriction while another page is active.
    connect(btnViewAll, &QToolButton::toggled, this, [this](bool pressed) {
        if (ActivePage() == PgServizi)
            SetPageRestricted(PgServizi, !pressed);
    });

    SetSearchSide(L("S"));
    AddSearch(-1, EdtCodTit, "CODTIT", "OUT");
    AddSearch(PgFunzioni, EdtCodCat, "CODCAT", "OUT");
    AddSearch(PgServizi, EdtCodSer, "CODSER", "OUT");
    AddSearch(PgInterventi, EdtCodInt, "CODINT", "OUT");
    // The intervention code is registered a second time, as INOUT, because an economic item is
    // identified within its intervention.
    AddSearch(PgVociS, EdtCodInt, "CODINT", "INOUT");
    AddSearch(PgVociS, EdtCodVoce, "CODVOCE", "OUT");
    SetEntity(QStringLiteral("PkContUEB"), QStringLiteral("TabBaseS"));
    SetStoredProc(BudgetProc());
    SetHasPrint(true);
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    // The managers stay open as long as the form lives, since both the validation of EdtCodResp
    // and the look-up read them.
    DM()->CfResponsabili->open();
}

// Closes the managers' list that the constructor opened.
TFormVociBS::~TFormVociBS() { DM()->CfResponsabili->close(); }

void TFormVociBS::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowVociForm<TFormVociBS>(caption, user, rights);
}

// Any named mode is accepted on the services page; an empty mode is refused there too.
bool TFormVociBS::ModeAllowed(const QString& mode) const
{
    // only this page is kept here
    if (ActivePage() != PgServizi)
        return false;
    return !mode.isEmpty();
}

// Brings the button in line with the page just entered. The null test covers calls made while the
// constructor is still adding pages, before the button exists.
void TFormVociBS::PageChanged()
{
    if (!btnViewAll)
        return;
    btnViewAll->setVisible(ActivePage() == PgServizi);
    // Without the blocker setChecked would emit toggled, and the handler would set the restriction
    // again from inside a mere refresh.
    const QSignalBlocker block(btnViewAll);
    btnViewAll->setChecked(!PageRestricted(PgServizi));
}

// The base class sets its controls first and the settings below then refine them. The widgets
// tested for null are created after the pages.
void TFormVociBS::UpdateControls()
{
    TFormVoci::UpdateControls();
    if (!EdtCodTit || !CBConti || !btnViewAll)
        return;
    const bool services = ActivePage() == PgServizi;
    // The last flag is the same right that Stampa asks for: print or special.
    ApplyItemControls({EdtCodTit, EdtCodCat, EdtCodSer, EdtCodInt, EdtCodVoce, EdtCodGestS},
                      {EdtDesTit, EdtDesCat, EdtDesSer, EdtDesInt, CBConti}, {services, services, true, Rights().print || Rights().special});
    // The manager's code stays enabled, whereas the validity dates of a management code are for
    // display only.
    EdtCodResp->setEnabled(true);
    EdtDtaInizio->setEnabled(false);
    EdtDtaFine->setEnabled(false);
}

// Adds the form's own conditions before a save. The manager is optional: an empty code passes,
// while a code that fails validation is reported and stops the save.
bool TFormVociBS::OwnChecks()
{
    // the insert flag makes a code found among the listed services invalid; the mandatory check refuses it
    if (Mode() == table::ModeInserimento)
        controls::TCVEdit::Validate(EdtCodSer);
    if (!EdtCodResp->GetText().trimmed().isEmpty() && !controls::TCVEdit::Validate(EdtCodResp)) {
        table::ShowMandatoryMissing(Caption(), EdtCodResp);
        return false;
    }
    return true;
}

// Only services can be inserted, so the other pages have no field to offer.
QWidget* TFormVociBS::InsertFocus() const { return ActivePage() == PgServizi ? EdtCodSer : nullptr; }

// The base class empties the edits; the third-party check box is unticked separately, and only on
// the titles page it belongs to.
void TFormVociBS::ClearEdits()
{
    // nothing to empty among the management codes
    if (ActivePage() == PgCodGest)
        return;
    TFormVoci::ClearEdits();
    if (ActivePage() == PgTitoli)
        CBConti->setChecked(false);
}

// Returns false and leaves the edit untouched when the look-up is not confirmed. Otherwise the
// code is taken from the current row of the managers' list, so the look-up must leave that list on
// the chosen row.
bool TFormVociBS::LookUpResponsabile()
{
    table::TPar par;
    par.AddParam(EdtCodResp->objectName(), L("CodResp"), EdtCodResp->GetText().trimmed(), L("OUT"));
    if (!table::ShowLookUp(this, par, DM()->DSResponsabili, Caption(), UserName()))
        return false;
    EdtCodResp->SetText(DM()->CfResponsabili->fieldValue(L("CODRESP")).toString());
    return true;
}

// With all services listed, the selected row may belong to another title and function than the
// edits. If the edits show title 1 and function 01 but the row is under 2 and 08, an update or
// delete must send 2 and 08. An insert uses the edits, because the new service has no row yet.
QString TFormVociBS::rowOr(const char* column, controls::TCVEdit* edit) const
{
    if (btnViewAll->isChecked() && Mode() != table::ModeInserimento && !DM()->CfServizi->isEmpty())
        return DM()->CfServizi->fieldValue(L(column)).toString().trimmed();
    return edit->GetText().trimmed();
}

// The arguments are positional. AfterInsert reads 2 (title), 5 (function) and 7 (service), and the
// two empty strings keep the session code at 14, so adding or moving an entry affects both the
// stored call and that method.
QStringList TFormVociBS::args() const
{
    return {Active().level,
            QStringLiteral("S"),
            rowOr("CODTIT", EdtCodTit),
            EdtDesTit->GetText(),
            CBConti->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
            rowOr("CODCAT", EdtCodCat),
            EdtDesCat->GetText(),
            EdtCodSer->GetText().trimmed(),
            EdtCodResp->GetText().trimmed(),
            EdtDesSer->GetText(),
            EdtCodInt->GetText().trimmed(),
            EdtDesInt->GetText(),
            QString(),
            QString(),
            GetSessionCode()};
}

// Insert and update send the same list.
QStringList TFormVociBS::InsArgs() const { return args(); }
QStringList TFormVociBS::UpdArgs() const { return args(); }

// A delete needs only the level, the side and the key codes, without descriptions.
QStringList TFormVociBS::DelArgs() const
{
    return {Active().level, QStringLiteral("S"), rowOr("CODTIT", EdtCodTit), rowOr("CODCAT", EdtCodCat),
            EdtCodSer->GetText().trimmed(), EdtCodInt->GetText().trimmed(), EdtCodVoce->GetText().trimmed(), GetSessionCode()};
}

// Moves to the new service through its composite ID, built from the positions of args(): title 1,
// function 01 and service 05 give S§1§01§05. The codes must be spelled as in the list for the row
// to be found.
void TFormVociBS::AfterInsert(const QStringList& a)
{
    DM()->CfServizi->locate(QStringLiteral("ID"), QStringList{QStringLiteral("S"), a.value(2), a.value(5), a.value(7)}.join(QStringLiteral("§")));
}

// Prints the list of the active page and does nothing without the print or special right. The grid
// is hidden during the call and shown again afterwards, so an early return added between the two
// would leave it hidden.
void TFormVociBS::Stampa()
{
    if (!Rights().print && !Rights().special)
        return;
    // the print takes the wait frame away when it shows
    forms::ShowWaitFrame(fcStatusBar, forms::WaitPrinting);
    Active().grid->hide();
    switch (ActivePage()) {
    case PgTitoli: TFormStampaTit::ShowForm(Caption(), UserName()); break;
    case PgFunzioni: TFormStampaCatFun::ShowForm(Caption(), UserName()); break;
    case PgServizi: TFormStampaServ::ShowPrintForm(Caption(), UserName()); break;
    case PgInterventi: TFormStampaInt::ShowForm(Caption(), UserName()); break;
    // The prints of economic items and management codes take the side as an argument, here S for
    // expenditure.
    case PgVociS: TFormStampaVociEc::ShowForm(Caption(), UserName(), QStringLiteral("S")); break;
    default: TFormStampaCodGestionali::ShowForm(Caption(), UserName(), QStringLiteral("S")); break;
    }
    Active().grid->show();
}

} // namespace corvan::budget
