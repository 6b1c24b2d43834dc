/*
 * Builds a dialog of print criteria for lists of residuals and turns the choices into one
 * positional argument list for a stored function, whose result views feed the report. Showing the
 * form fixes the classification in m_harmonised and opens the lookups; from there a change of side
 * reloads the ranges and cascades into the criterion and type handlers. PreparaDati makes the call
 * and opens the two tables, Pipelines hands them to the report and Adapt fits the template's texts
 * to the side and type. The printed years and those on the cover are read back from the same
 * argument list, so its order ties these methods together.
 */
#include "final_accounts/FrmStampaResidui.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportModel.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Column names that PreparaDati passes to TypeColumns for both tables, here the amounts and below
// the whole numbers. A column the views gain has to be entered in the right list to be typed with
// the others.
const QStringList kAmounts{L("IMPACCIMP"), L("IMPRISCPAG"), L("IMPRES"), L("IMPVAR"), L("ASSESTCOMP"), L("IMPACCIMPCOMP"), L("IMPRISCPAGCOMP"),
                           L("IMPRESCOMP")};
const QStringList kWhole{L("ID"), L("IDDETT"), L("IDCREDDEB"), L("CAP"), L("ART"), L("ESERCAP"), L("NUMERO"), L("NUMCDR"), L("IMPACCIMPLIRE"),
                         L("IMPRISCPAGLIRE"), L("IMPRESLIRE")};

// The captions of the levels by side and classification: earlier, harmonised.
const char* const kLevelsS[2][4] = {{QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Titolo"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Funzione"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Servizio"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Intervento")},
                                    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Missione"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Programma"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Titolo"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Macroaggreg.")}};
// The first index is m_harmonised used as 0 or 1, the second the level from the top. The strings
// are only marked for translation here; sideChanged sets them on the labels through SetTrCaption.
const char* const kLevelsE[2][3] = {{QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Titolo"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Categoria"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Risorsa")},
                                    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Titolo"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Tipologia"),
                                     QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaResidui", "Categoria")}};
// the fields of the levels in the budget-code queries
const char* const kLevelFieldsS[2][4] = {{"CODTIT", "CODCAT", "CODSER", "CODINT"}, {"CodMiss", "CodProgr", "CodTit", "CodMacroaggr"}};
// These names have to match the column aliases in the queries that InizializzaParametri writes,
// row by row. For the second revenue level, [0][1] gives CODCAT and [1][1] gives CodTipolog, while
// CodCat has moved to the third level.
const char* const kLevelFieldsE[2][3] = {{"CODTIT", "CODCAT", "CODRIS"}, {"CODTIT", "CodTipolog", "CodCat"}};

} // namespace

// Builds the controls and connects the handlers, but reads no data: the classification is not
// known before OnShow. The acquired m_tabBase lends its lookup sources to several edits and is
// given back by the destructor.
TFormStampaResidui::TFormStampaResidui(QWidget* parent)
    : print::TPrintForm("FormStampaResidui", true, budget::BudgetSession(), budget::BudgetProc(), L("pkControlli"), parent),
      m_tabBase(budget::TDMTabBase::Acquire())
{
    UseTr(&TFormStampaResidui::tr);
    TCVOraSession* session = Session();
    m_years = new TCVOraQuery(session, L("SELECT ESER AS ID, ESER FROM VWFRMESERPEG ORDER BY ESER"), this);
    // These three start without SQL because their text depends on choices made later:
    // ImpostaIntervalli writes the chapter query for the side, InizializzaParametri the two
    // budget-code queries for the classification. The data sources can be tied to them already.
    m_chapters = new TCVOraQuery(session, QString(), this);
    m_pegRevenue = new TCVOraQuery(session, QString(), this);
    m_pegExpenditure = new TCVOraQuery(session, QString(), this);
    m_yearsSource = new TDataSource(m_years, this);
    m_chaptersSource = new TDataSource(m_chapters, this);
    m_pegRevenueSource = new TDataSource(m_pegRevenue, this);
    m_pegExpenditureSource = new TDataSource(m_pegExpenditure, this);
    CFTestata = new TCVOraTable(session, QString(), this);
    CFTestata->setObjectName(L("CFTestata"));
    CFDettaglio = new TCVOraTable(session, QString(), this);
    CFDettaglio->setObjectName(L("CFDettaglio"));
    DSTestata = new TDataSource(CFTestata, this);
    DSDettaglio = new TDataSource(CFDettaglio, this);

    // The order of the items matters as well as their values: Revenue() tests for index 0, while
    // Argomenti sends the letter itself.
    RGApp = AddRadio(QT_TR_NOOP(" Appartenenza "), "RGApp", {{QT_TR_NOOP("Entrata"), "E"}, {QT_TR_NOOP("Spesa"), "S"}});
    // the second and third type share their value: they differ by the item
    RGTipo = AddRadio(QT_TR_NOOP("  Tipologia di stampa "), "RGTipo",
                      {{QT_TR_NOOP("Sintetica"), "S"}, {QT_TR_NOOP("Sintetica con movimenti"), "D"}, {QT_TR_NOOP("Dettagliata con Cred/Deb"), "D"}});
    // Two grouping boxes share one place and typeChanged shows the one that suits the print type.
    // The values are spliced into template names, so CAP here leads to RptElencoResiduiCAP.rtm,
    // and Ordinamento relies on the order of the items.
    RGGruppiS = AddRadio(QT_TR_NOOP(" Raggruppamento "), "RGGruppiS", {{QT_TR_NOOP("Ueb"), "UEB"}, {QT_TR_NOOP("Capitolo"), "CAP"}});
    RGGruppiD = AddRadio(QT_TR_NOOP(" Raggruppamento "), "RGGruppiD",
                         {{QT_TR_NOOP("Ueb"), "UEB"}, {QT_TR_NOOP("Capitolo"), "CAP"}, {QT_TR_NOOP("Centro Responsabilità"), "CDR"},
                          {QT_TR_NOOP("Esercizio"), "ESER"}});
    RGParam = AddRadio(QT_TR_NOOP(" Criteri di ricerca "), "RGParam", {{QT_TR_NOOP("UEB"), "1"}, {QT_TR_NOOP("Titolo/Funzione/Servizio/Intervento"), "2"}});

    QGroupBox* yearBox = nullptr;
    QGridLayout* years = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio", &yearBox);
    AddLabel(years, 0, 0, "LblEserIn", QT_TR_NOOP("Da"));
    EdtEsercizioIn = new controls::TCVDBLookupCombo(yearBox);
    EdtEsercizioIn->setObjectName(L("EdtEsercizioIn"));
    years->addWidget(EdtEsercizioIn, 0, 1);
    AddLabel(years, 0, 2, "LblEserFin", QT_TR_NOOP("A"));
    EdtEsercizioFin = new controls::TCVDBLookupCombo(yearBox);
    EdtEsercizioFin->setObjectName(L("EdtEsercizioFin"));
    years->addWidget(EdtEsercizioFin, 0, 3);
    for (controls::TCVDBLookupCombo* c : {EdtEsercizioIn, EdtEsercizioFin}) {
        c->SetLookupTable(m_yearsSource);
        c->SetLookupField(L("ESER"));
    }

    QGroupBox* dateBox = nullptr;
    QGridLayout* date = AddBox(QT_TR_NOOP(" Data di riferimento "), "GBDataRif", &dateBox);
    EdtDataInizio = new controls::TCVDBDateTime(dateBox);
    EdtDataInizio->setObjectName(L("EdtDataInizio"));
    date->addWidget(EdtDataInizio, 0, 0);
    CBRevMand = TrCaption(new QCheckBox(dateBox), QT_TR_NOOP("Reversale/Mandato"), &TFormStampaResidui::tr);
    CBRevMand->setObjectName(L("CBRevMand"));
    CBRiscPag = TrCaption(new QCheckBox(dateBox), QT_TR_NOOP("Riscosso/Pagato"), &TFormStampaResidui::tr);
    CBRiscPag->setObjectName(L("CBRiscPag"));
    date->addWidget(CBRevMand, 0, 1);
    date->addWidget(CBRiscPag, 0, 2);
    // Set before the two connections exist. A new checkbox is unchecked, so the pair already
    // starts with exactly one tick.
    CBRevMand->setChecked(true);
    // one of the two, always
    connect(CBRevMand, &QCheckBox::toggled, this, [this](bool on) { CBRiscPag->setChecked(!on); });
    // The two handlers call each other but stop by themselves, since toggled is emitted only on a
    // real change. Ticking CBRiscPag clears CBRevMand, whose signal asks for CBRiscPag to be
    // ticked, which it already is.
    connect(CBRiscPag, &QCheckBox::toggled, this, [this](bool on) { CBRevMand->setChecked(!on); });

    const auto lookUp = [this](TDataSource* source, std::initializer_list<std::pair<QWidget*, const char*>> entries, QWidget* next) {
        table::TPar par;
        for (const auto& [control, field] : entries)
            Entry(par, control, field);
        LookUp(source, par, next);
    };
    // Adds one end of a range: a link that opens the lookup and the edit beside it, which is
    // stored in the member passed by reference. The click handlers copy lookUp and read the
    // members through this only when clicked, so they may name edits and labels that are created
    // further down.
    const auto pair = [&](QGridLayout* grid, int row, const char* link, const char* caption, controls::TCVEdit*& edit, const char* name, int digits,
                          std::function<void()> click) {
        AddLink(grid, row, 0, link, caption, std::move(click));
        edit = AddEdit(grid, row, 1, name, digits, true);
    };

    QGridLayout* chapter = AddBox(QT_TR_NOOP(" Capitolo/Articolo "), "GBCapitolo");
    pair(chapter, 0, "LblCapInizio", QT_TR_NOOP("Da"), CVECapitoloInizio, "CVECapitoloInizio", 8, [=, this] {
        lookUp(m_chaptersSource, {{CVECapitoloInizio, "CAP"}, {CVEArticoloInizio, "ART"}, {LblDesCapInizio, "DESANAGRCAP"}}, CVECapitoloFine);
    });
    pair(chapter, 1, "LblCapFine", QT_TR_NOOP("A"), CVECapitoloFine, "CVECapitoloFine", 8, [=, this] {
        lookUp(m_chaptersSource, {{CVECapitoloFine, "CAP"}, {CVEArticoloFine, "ART"}, {LblDesCapFine, "DESANAGRCAP"}}, CVECapitoloInizio);
    });
    CVEArticoloInizio = AddEdit(chapter, 0, 2, "CVEArticoloInizio", 3, true);
    CVEArticoloFine = AddEdit(chapter, 1, 2, "CVEArticoloFine", 3, true);
    LblDesCapInizio = AddLabel(chapter, 0, 3, "LblDesCapInizio");
    LblDesCapFine = AddLabel(chapter, 1, 3, "LblDesCapFine");
    chapter->setColumnStretch(3, 1);
    // Has to come after the four edits are created. Chapter and article look into the same query,
    // so a change of its SQL on a change of side reaches them all.
    for (auto [edit, field] : {std::pair{CVECapitoloInizio, "CAP"}, {CVECapitoloFine, "CAP"}, {CVEArticoloInizio, "ART"}, {CVEArticoloFine, "ART"}}) {
        edit->SetLookupSource(m_chaptersSource);
        edit->SetLookupField(L(field));
    }

    QGridLayout* ueb = AddBox(QT_TR_NOOP("Codice di Bilancio"), "GBUeb", &GBUeb);
    // No lookup source is set here: sideChanged assigns the revenue or the expenditure query. The
    // link therefore asks the edit for its source at the time of the click, and picks the field by
    // the classification in force then.
    pair(ueb, 0, "LblUebInizio", QT_TR_NOOP("Da"), CVEUEBInizio, "CVEUEBInizio", 0,
         [=, this] { lookUp(CVEUEBInizio->LookupSource(), {{CVEUEBInizio, m_harmonised ? "UEB118" : "UEB"}}, CVEUEBFine); });
    pair(ueb, 1, "LblUebFine", QT_TR_NOOP("A"), CVEUEBFine, "CVEUEBFine", 0,
         [=, this] { lookUp(CVEUEBFine->LookupSource(), {{CVEUEBFine, m_harmonised ? "UEB118" : "UEB"}}, CVEUEBInizio); });

    QGridLayout* levelsS = AddBox(QT_TR_NOOP(" Classificazione "), "GBLivelliS", &GBLivelliS);
    for (int l = 0; l < 4; ++l) {
        m_levelLabelsS[l] = AddLabel(levelsS, l, 0, ("LblLivelloS" + QByteArray::number(l + 1)).constData());
        for (int end = 0; end < 2; ++end) {
            // Each level takes two neighbouring slots, the start at 2*l and the end at 2*l+1. For
            // the third level, l = 2, the end edit is slot 5 and its link passes on slot 2*2+1-1 =
            // 4, the start of the same range. Argomenti sends the slots in this order.
            controls::TCVEdit*& e = LivelliS[2 * l + end];
            const QByteArray name = (end ? "LkpFineS" : "LkpInizioS") + QByteArray::number(l + 1);
            AddLink(levelsS, l, 1 + 2 * end, name.constData(), end ? QT_TR_NOOP("A") : QT_TR_NOOP("Da"), [=, this] {
                lookUp(m_pegExpenditureSource, {{LivelliS[2 * l + end], kLevelFieldsS[m_harmonised][l]}}, LivelliS[2 * l + 1 - end]);
            });
            e = AddEdit(levelsS, l, 2 + 2 * end, ((end ? "CVELivFineS" : "CVELivInizioS") + QByteArray::number(l + 1)).constData(), 2, true);
        }
    }
    QGridLayout* levelsE = AddBox(QT_TR_NOOP(" Classificazione "), "GBLivelliE", &GBLivelliE);
    for (int l = 0; l < 3; ++l) {
        m_levelLabelsE[l] = AddLabel(levelsE, l, 0, ("LblLivelloE" + QByteArray::number(l + 1)).constData());
        for (int end = 0; end < 2; ++end) {
            controls::TCVEdit*& e = LivelliE[2 * l + end];
            const QByteArray name = (end ? "LkpFineE" : "LkpInizioE") + QByteArray::number(l + 1);
            AddLink(levelsE, l, 1 + 2 * end, name.constData(), end ? QT_TR_NOOP("A") : QT_TR_NOOP("Da"), [=, this] {
                lookUp(m_pegRevenueSource, {{LivelliE[2 * l + end], kLevelFieldsE[m_harmonised][l]}}, LivelliE[2 * l + 1 - end]);
            });
            // The first revenue level is created with 1 digit and the other two with 4, whereas
            // the expenditure levels all have 2.
            e = AddEdit(levelsE, l, 2 + 2 * end, ((end ? "CVELivFineE" : "CVELivInizioE") + QByteArray::number(l + 1)).constData(), l ? 4 : 1, true);
        }
    }

    QGridLayout* cdr = AddBox(QT_TR_NOOP(" Centro di Responsabilità "), "GBCdr");
    pair(cdr, 0, "LkNumCdRIn", QT_TR_NOOP("Da"), CVENumCdRIn, "CVENumCdRIn", 8,
         [=, this] { lookUp(m_tabBase->DSCentriResp, {{CVENumCdRIn, "NUMCDR"}, {LblDesCdrInizio, "DESCDR"}}, nullptr); });
    pair(cdr, 1, "LkNumCdRFin", QT_TR_NOOP("A"), CVENumCdRFin, "CVENumCdRFin", 8,
         [=, this] { lookUp(m_tabBase->DSCentriResp, {{CVENumCdRFin, "NUMCDR"}, {LblDesCdrFine, "DESCDR"}}, nullptr); });
    LblDesCdrInizio = AddLabel(cdr, 0, 2, "LblDesCdrInizio");
    LblDesCdrFine = AddLabel(cdr, 1, 2, "LblDesCdrFine");
    cdr->setColumnStretch(2, 1);
    for (controls::TCVEdit* e : {CVENumCdRIn, CVENumCdRFin}) {
        e->SetLookupSource(m_tabBase->DSCentriResp);
        e->SetLookupField(L("NUMCDR"));
    }
    QGridLayout* resp = AddBox(QT_TR_NOOP(" Responsabile "), "GBResp");
    pair(resp, 0, "Label6", QT_TR_NOOP("Da"), EdtRespInizio, "EdtRespInizio", 8,
         [=, this] { lookUp(m_tabBase->DSResponsabili, {{EdtRespInizio, "CODRESP"}}, nullptr); });
    pair(resp, 1, "Label8", QT_TR_NOOP("A"), EdtRespFine, "EdtRespFine", 8,
         [=, this] { lookUp(m_tabBase->DSResponsabili, {{EdtRespFine, "CODRESP"}}, nullptr); });
    for (controls::TCVEdit* e : {EdtRespInizio, EdtRespFine}) {
        e->SetLookupSource(m_tabBase->DSResponsabili);
        e->SetLookupField(L("CODRESP"));
    }
    QGridLayout* voce = AddBox(QT_TR_NOOP(" Voce Economica "), "GBVoce", &GBVoce);
    pair(voce, 0, "LkpCodVoceInizio", QT_TR_NOOP("Da"), CVECodVoceInizio, "CVECodVoceInizio", 3,
         [=, this] { lookUp(CVECodVoceInizio->LookupSource(), {{CVECodVoceInizio, "CODVOCE"}}, CVECodVoceFine); });
    pair(voce, 1, "LkpCodVoceFine", QT_TR_NOOP("A"), CVECodVoceFine, "CVECodVoceFine", 3,
         [=, this] { lookUp(CVECodVoceFine->LookupSource(), {{CVECodVoceFine, "CODVOCE"}}, CVECodVoceInizio); });

    QGroupBox* optionsBox = nullptr;
    QGridLayout* options = AddBox(QT_TR_NOOP(" Opzioni "), "GBOpzioni", &optionsBox);
    // Left without a caption, because the text names a different level for revenue and for
    // expenditure; sideChanged sets it.
    CBEleTes = new QCheckBox(optionsBox);
    CBEleTes->setObjectName(L("CBEleTes"));
    CBFormato = TrCaption(new QCheckBox(optionsBox), QT_TR_NOOP("Formato ridotto"), &TFormStampaResidui::tr);
    CBFormato->setObjectName(L("CBFormato"));
    CkLiq = TrCaption(new QCheckBox(optionsBox), QT_TR_NOOP("Liquidazioni"), &TFormStampaResidui::tr);
    CkLiq->setObjectName(L("CkLiq"));
    options->addWidget(CBEleTes, 0, 0);
    options->addWidget(CBFormato, 1, 0);
    options->addWidget(CkLiq, 2, 0);
    // either of the two options, never both
    connect(CBFormato, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            CkLiq->setChecked(false);
        typeChanged();
    });
    // clicked is emitted for the user's action and not for setChecked, so clearing the other box,
    // or clearing either one in typeChanged, does not run these handlers again. The other box is
    // cleared first so that typeChanged sees the final state.
    connect(CkLiq, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            CBFormato->setChecked(false);
        typeChanged();
    });

    // two columns of criteria: the choices on the left, the ranges on the right
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{RGApp, RGTipo, RGGruppiS, RGGruppiD, RGParam, yearBox, dateBox, optionsBox}) {
        Criteria()->removeWidget(w);
        left->addWidget(w);
    }
    // The boxes are found by object name, so a name changed where the box is added must be changed
    // here too; findChild returns null for a name it does not find.
    for (const char* name : {"GBCapitolo", "GBUeb", "GBLivelliS", "GBLivelliE", "GBCdr", "GBResp", "GBVoce"}) {
        auto* w = findChild<QGroupBox*>(L(name));
        Criteria()->removeWidget(w);
        right->addWidget(w);
    }
    left->addStretch(1);
    right->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    Criteria()->addLayout(columns);

    BtnStampaAnteprima = TrCaption(ToolBar->addAction(QString()), QT_TR_NOOP("Stampa copertina"), &TFormStampaResidui::tr);
    BtnStampaAnteprima->setObjectName(L("BtnStampaAnteprima"));
    connect(BtnStampaAnteprima, &QAction::triggered, this, [this] { StampaCopertina(); });
    // Connected once the controls exist, as these handlers touch nearly the whole form. Both
    // grouping boxes lead to typeChanged because the two options depend on the chosen grouping.
    connect(RGApp, &controls::TCVRadioGroup::OnChange, this, [this] { sideChanged(); });
    connect(RGParam, &controls::TCVRadioGroup::OnChange, this, [this] { criterionChanged(); });
    connect(RGTipo, &controls::TCVRadioGroup::OnChange, this, [this] { typeChanged(); });
    connect(RGGruppiD, &controls::TCVRadioGroup::OnChange, this, [this] { typeChanged(); });
    connect(RGGruppiS, &controls::TCVRadioGroup::OnChange, this, [this] { typeChanged(); });
    retranslateUi();
}

// The dialog is closed before the release, since CloseData reaches into m_tabBase and must not run
// once this form's hold on it is gone. A virtual call made from here still resolves to this class.
TFormStampaResidui::~TFormStampaResidui()
{
    done(QDialog::Rejected);
    budget::TDMTabBase::Release();
}

void TFormStampaResidui::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaResidui form;
    Run(form, caption, user);
}

bool TFormStampaResidui::Revenue() const { return RGApp->ItemIndex() == 0; }
// 0 is the summary, 1 the summary with movements, 2 the detail by creditor or debtor. The form
// tests this index because types 1 and 2 have the same value and could not be told apart by it.
int TFormStampaResidui::PrintType() const { return RGTipo->ItemIndex(); }

// The order counts: the years must be open before InizializzaParametri selects one, and
// m_harmonised must be known before it chooses the SQL and the field names. An absent option reads
// as empty and so means the earlier classification; case and surrounding blanks are ignored.
void TFormStampaResidui::OnShow()
{
    m_years->open();
    m_tabBase->CfCentriResp->open();
    m_tabBase->CfResponsabili->open();
    m_harmonised = print::PrintOptions().option(L("CODSTPDLGS118")).value_or(QString()).trimmed().toUpper() == L("S");
    InizializzaParametri();
}

// Puts the form in its starting state. The budget-code queries are rewritten and opened before
// sideChanged runs, because that call picks the first and last values from them.
void TFormStampaResidui::InizializzaParametri()
{
    const QString year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed();
    m_pegRevenue->close();
    m_pegExpenditure->close();
    // Both variants deliver the columns that kLevelFieldsE names. In the earlier classification
    // the lower codes are cast to integers, so that 9 sorts before 10, which it would not do as
    // text.
    m_pegRevenue->setSql(m_harmonised
            ? L("SELECT UEB118 ID, codice1 CodTit, codice2 CodTipolog, codice3 CodCat, des3 DesCat, UEB118 "
                "FROM vwfrmcfanagraficaueb118 WHERE APP = 'E' ORDER BY CodTit, CodTipolog, CodCat, UEB118")
            : L("SELECT ID, CODTIT, CAST(CODCAT AS INTEGER) CODCAT, CAST(CODRIS AS INTEGER) CODRIS, DESRIS, "
                "UEB "
                "FROM vwfrmcfanagraficaueb WHERE APP = 'E' ORDER BY CODTIT, CODCAT, CODRIS, UEB"));
    m_pegExpenditure->setSql(m_harmonised
            ? L("SELECT UEB118 ID, codice1 CodMiss, codice2 CodProgr, codice3 CodTit, codice4 CodMacroaggr, "
                "UEB118, "
                "DES4 DesMacroaggr FROM vwfrmcfanagraficaueb118 WHERE APP = 'S' ORDER BY CodMiss, CodProgr, "
                "CodTit, CodMacroaggr, UEB118")
            : L("SELECT ID, CODTIT, CAST(CODCAT AS INTEGER) CODCAT, CAST(CODSER AS INTEGER) CODSER, "
                "CAST(CODINT AS INTEGER) CODINT, "
                "DESINT, UEB FROM vwfrmcfanagraficaueb WHERE APP = 'S' ORDER BY CODTIT, CODCAT, CODSER, "
                "CODINT, UEB"));
    m_pegRevenue->open();
    m_pegExpenditure->open();
    // Both ends start on the current financial year. Argomenti treats equal ends as a special case
    // and moves the start back one year, so this default asks for the residuals coming from the
    // year before.
    EdtEsercizioIn->SetLookupValue(year);
    EdtEsercizioFin->SetLookupValue(year);
    EdtDataInizio->SetDate(QDate::currentDate());
    CBRevMand->setChecked(true);
    CBEleTes->setChecked(false);
    // The field names are set here and not in sideChanged because they depend on the
    // classification alone, which does not change with the side.
    for (int l = 0; l < 4; ++l)
        for (int end = 0; end < 2; ++end)
            LivelliS[2 * l + end]->SetLookupField(L(kLevelFieldsS[m_harmonised][l]));
    for (int l = 0; l < 3; ++l)
        for (int end = 0; end < 2; ++end)
            LivelliE[2 * l + end]->SetLookupField(L(kLevelFieldsE[m_harmonised][l]));
    sideChanged();
    resetRange(CVENumCdRIn, CVENumCdRFin);
    resetRange(EdtRespInizio, EdtRespFine);
    typeChanged();
}

// Widens a range to all that its lookup holds. The edits need their source and field set and the
// source open beforehand, which is why the callers run after that setup.
void TFormStampaResidui::resetRange(controls::TCVEdit* from, controls::TCVEdit* to)
{
    from->SelectFirstValue();
    to->SelectLastValue();
    from->Validate();
    to->Validate();
}

// Reloads the chapters of the chosen side, then widens the ranges that belong to it. The value put
// into the SQL text is one of two fixed letters, never something typed by the user.
void TFormStampaResidui::ImpostaIntervalli()
{
    const QString app = Revenue() ? L("E") : L("S");
    m_chapters->close();
    m_chapters->setSql(L(
        "SELECT APP, CAP, ART, DESANAGRCAP, ID FROM CFANAGRAFICACAPITOLI WHERE APP = '%1' ORDER BY CAP, ART")
                           .arg(app));
    m_chapters->setLanguageFields({L("DESANAGRCAP")});
    m_chapters->open();
    std::vector<std::pair<controls::TCVEdit*, controls::TCVEdit*>> ranges{
        {CVECapitoloInizio, CVECapitoloFine}, {CVEArticoloInizio, CVEArticoloFine}, {CVEUEBInizio, CVEUEBFine}, {CVECodVoceInizio, CVECodVoceFine}};
    if (Revenue())
        for (int l = 0; l < 3; ++l)
            ranges.emplace_back(LivelliE[2 * l], LivelliE[2 * l + 1]);
    else
        for (int l = 0; l < 4; ++l)
            ranges.emplace_back(LivelliS[2 * l], LivelliS[2 * l + 1]);
    // One test decides for the whole set: if the side has no chapters, the articles, budget codes,
    // economic items and levels also become 0 to 0, whatever their own lookups hold.
    const bool none = m_chapters->isEmpty();
    for (const auto& [from, to] : ranges) {
        if (none) {
            from->SetText(L("0"));
            to->SetText(L("0"));
            from->Validate();
            to->Validate();
        } else {
            resetRange(from, to);
        }
    }
}

// Refits the form to revenue or expenditure. Sources and fields are switched first, then
// ImpostaIntervalli picks values from them, and the other two handlers come last because they read
// the side and may widen or clear what was just set.
void TFormStampaResidui::sideChanged()
{
    const bool revenue = Revenue();
    SetTrCaption(RGParam->ItemButton(0), m_harmonised ? QT_TR_NOOP("UEB D.Lgs 118/2011") : QT_TR_NOOP("UEB"), &TFormStampaResidui::tr);
    SetTrCaption(RGParam->ItemButton(1),
                 m_harmonised ? (revenue ? QT_TR_NOOP("Titolo/Tipologia/Categoria") : QT_TR_NOOP("Missione/Programmi/Titolo/Macroaggr."))
                              : (revenue ? QT_TR_NOOP("Titolo/Categoria/Risorsa") : QT_TR_NOOP("Titolo/Funzione/Servizio/Intervento")),
                 &TFormStampaResidui::tr);
    SetTrCaption(CBEleTes, revenue ? QT_TR_NOOP("UEB118 raggruppato per Tipologia") : QT_TR_NOOP("UEB118 raggruppato per Titolo"),
                 &TFormStampaResidui::tr);
    for (int l = 0; l < 4; ++l)
        SetTrCaption(m_levelLabelsS[l], kLevelsS[m_harmonised][l], &TFormStampaResidui::tr);
    for (int l = 0; l < 3; ++l)
        SetTrCaption(m_levelLabelsE[l], kLevelsE[m_harmonised][l], &TFormStampaResidui::tr);
    CBEleTes->setVisible(m_harmonised);
    GBVoce->setVisible(!m_harmonised);
    GBLivelliE->setVisible(revenue);
    GBLivelliS->setVisible(!revenue);
    TDataSource* peg = revenue ? m_pegRevenueSource : m_pegExpenditureSource;
    for (controls::TCVEdit* e : {CVEUEBInizio, CVEUEBFine}) {
        e->SetLookupSource(peg);
        e->SetLookupField(m_harmonised ? L("UEB118") : L("UEB"));
    }
    for (controls::TCVEdit* e : {CVECodVoceInizio, CVECodVoceFine}) {
        e->SetLookupSource(revenue ? m_tabBase->DSCfVociEcEntrate : m_tabBase->DSCfVociEcSpese);
        e->SetLookupField(L("CODVOCE"));
    }
    // Both sets of levels get their source although only one box is visible, because
    // criterionChanged also resets the edits of the side not shown.
    for (controls::TCVEdit* e : LivelliS)
        e->SetLookupSource(m_pegExpenditureSource);
    for (controls::TCVEdit* e : LivelliE)
        e->SetLookupSource(m_pegRevenueSource);
    (revenue ? m_tabBase->CfVociEcEntrate : m_tabBase->CfVociEcSpese)->open();
    RetranslateCaptions(this);
    ImpostaIntervalli();
    criterionChanged();
    typeChanged();
}

// Chooses between budget code and classification levels, and enables only the level box of the
// current side.
void TFormStampaResidui::criterionChanged()
{
    const bool levels = RGParam->ItemIndex() == 1;
    GBLivelliS->setEnabled(levels && !Revenue());
    GBLivelliE->setEnabled(levels && Revenue());
    GBUeb->setEnabled(!levels);
    // a group switched off holds its whole range
    if (levels)
        resetRange(CVEUEBInizio, CVEUEBFine);
    // With levels chosen on the revenue side, this resets the expenditure edits and the next block
    // leaves the revenue ones as entered. The reset of the budget code above matters most:
    // Argomenti sends that range in either case, so a narrow one left behind would still limit the
    // list.
    if (!levels || Revenue())
        for (int l = 0; l < 4; ++l)
            resetRange(LivelliS[2 * l], LivelliS[2 * l + 1]);
    if (!levels || !Revenue())
        for (int l = 0; l < 3; ++l)
            resetRange(LivelliE[2 * l], LivelliE[2 * l + 1]);
}

// Keeps the grouping box and the two options in line with the type, grouping and side. An option
// that no longer applies is also unticked, so that it does not come back ticked when it next
// becomes available.
void TFormStampaResidui::typeChanged()
{
    const bool summary = PrintType() == 0;
    RGGruppiD->setVisible(!summary);
    RGGruppiD->setEnabled(!summary);
    RGGruppiS->setVisible(summary);
    RGGruppiS->setEnabled(summary);
    const bool byChapter = !summary && RGGruppiD->ItemIndex() == 1;
    CBFormato->setEnabled(PrintType() == 1 && byChapter);
    if (!CBFormato->isEnabled())
        CBFormato->setChecked(false);
    // Liquidations are offered only for expenditure grouped by chapter, in either detailed type.
    // isVisible() is also false while the form itself is hidden, so a call made at that time
    // clears the tick even if the box is due to be shown.
    CkLiq->setVisible(byChapter && !Revenue());
    if (!CkLiq->isVisible())
        CkLiq->setChecked(false);
}

// The special templates are tested before the general pattern. Type 1 by CAP with the reduced
// format gives RptResDettCapSint.rtm; without either option the same grouping falls through to
// RptResiduiDettCAP.rtm, and CDR to RptResiduiDettCDR.rtm.
QString TFormStampaResidui::TemplateName() const
{
    if (PrintType() == 0)
        return L("RptElencoResidui%1.rtm").arg(RGGruppiS->Values.value(RGGruppiS->ItemIndex()));
    const QString group = RGGruppiD->Values.value(RGGruppiD->ItemIndex());
    if (group == L("ESER"))
        return L("RptResDetEserVal.rtm");
    if (group == L("CAP") && CBFormato->isChecked() && PrintType() == 1)
        return L("RptResDettCapSint.rtm");
    if (group == L("CAP") && CkLiq->isChecked() && !Revenue())
        return L("RptResiduiDettCapLiq.rtm");
    return L("RptResiduiDett%1.rtm").arg(group);
}

QString TFormStampaResidui::endYear() const { return EdtEsercizioFin->LookupValue().trimmed(); }

// An empty year or date stops the print without a message of its own. The reference date must fall
// after the end of the year before the final one: with a final year of 2024, 31/12/2023 is refused
// and 01/01/2024 passes. The date is tested for emptiness first so that an empty one does not
// raise this warning.
bool TFormStampaResidui::Check()
{
    const QString from = EdtEsercizioIn->LookupValue().trimmed(), to = endYear();
    if (from.isEmpty() || to.isEmpty())
        return false;
    if (!EdtDataInizio->IsEmpty() && EdtDataInizio->Date() <= QDate(to.toInt() - 1, 12, 31)) {
        ShowMsgDlg(Caption(), tr("Non è possibile calcolare i residui per una data inferiore al 01/01/") + to, IconWarning, BtnOk);
        return false;
    }
    if (EdtDataInizio->IsEmpty())
        return false;
    return table::CheckMandatoryEdits(this);
}

// Builds the call's arguments by position. Adapt and Copertina read the years back from places 1
// and 2, so anything inserted ahead of them has to be followed up there.
QStringList TFormStampaResidui::Argomenti() const
{
    const auto text = [](const controls::TCVEdit* e) { return e->GetText().trimmed(); };
    const QString from = EdtEsercizioIn->LookupValue().trimmed(), to = endYear();
    const QString before = QString::number(to.toInt() - 1);
    // Equal ends move the start to the year before, and only the summary keeps the final year. For
    // 2020 to 2024 the summary sends 2020 and 2024, the other types 2020 and 2023; for 2024 alone
    // they send 2023 and 2024, or 2023 and 2023. Types 1 and 2 send the same value too, so their
    // difference lies in order, template and layout.
    QStringList args{CBRevMand->isChecked() ? L("1") : L("2"), from != to ? from : before, PrintType() == 0 ? to : before,
                     text(CVENumCdRIn), text(CVENumCdRFin), text(EdtRespInizio), text(EdtRespFine), Revenue() ? L("E") : L("S"),
                     RGTipo->Values.value(RGTipo->ItemIndex())};
    const bool levels = RGParam->ItemIndex() == 1;
    // Eight places are filled whatever the choice, to keep the later positions fixed. Revenue has
    // three levels and uses six, leaving the last two empty; with the budget-code criterion all
    // eight are empty.
    for (int i = 0; i < 8; ++i) {
        if (!levels)
            args << QString();
        else if (Revenue())
            args << (i < 6 ? text(LivelliE[i]) : QString());
        else
            args << text(LivelliS[i]);
    }
    for (const controls::TCVEdit* e : {CVECapitoloInizio, CVECapitoloFine, CVEArticoloInizio, CVEArticoloFine, CVEUEBInizio, CVEUEBFine,
                                       CVECodVoceInizio, CVECodVoceFine})
        args << text(e);
    // Nine arguments, eight levels and eight range ends come before this line, 25 in all, so the
    // date is at place 25 counting from 0 and the two question marks at 28 and 29. PreparaDati
    // names those two positions in its call.
    args << EdtDataInizio->GetText().trimmed() << (CBEleTes->isChecked() ? L("S") : L("N")) << GetSessionCode() << L("?") << L("?");
    return args;
}

// The sort keys start with the field of the chosen grouping, so that the rows of a group stay
// together. The cases follow the item order of RGGruppiD; the last one, by year, puts the movement
// number ahead of the other keys for type 1 and at the end for type 2.
QString TFormStampaResidui::Ordinamento() const
{
    if (PrintType() == 0)
        return RGGruppiS->ItemIndex() == 0 ? L("UEB,CODVOCE,CAP,ART,ESERCAP") : L("CAP,ART,UEB,CODVOCE,ESERCAP");
    switch (RGGruppiD->ItemIndex()) {
    case 0: return L("UEB,CODVOCE,CAP,ART,ESERCAP,numero,numcdr");
    case 1: return L("CAP,ART,UEB,CODVOCE,ESERCAP,numero,numcdr");
    case 2: return L("numcdr,ESERCAP,numero,UEB,CODVOCE,CAP,ART");
    default: return PrintType() == 1 ? L("ESERCAP,numero") : L("ESERCAP,numcdr,UEB,CODVOCE,CAP,ART,numero");
    }
}

bool TFormStampaResidui::PreparaDati()
{
    // the detail follows no header of an earlier list, and nothing stale is left open on the views
    // the call replaces
    CFDettaglio->close();
    CFDettaglio->setMasterSource(nullptr);
    // 28 and 29 are the places of the two question marks that end the argument list. If an
    // argument is added or removed, both numbers must move with it.
    if (!CallPrintFunction(L("fnVWResidui"), Argomenti(), {28, 29}, {CFTestata, CFDettaglio}))
        return false;
    for (TCVOraTable* t : {CFTestata, CFDettaglio})
        TypeColumns(t, kAmounts, {}, kWhole, {L("DEBITORE"), L("OGGETTO"), L("DESCDR"), L("DESESTESA"), L("DESANAGRCAP"), L("UEB"), L("CODVOCE")});
    // Ordinamento separates its fields with commas, while the lists given to OpenOnView use
    // semicolons.
    const QString order = Ordinamento().replace(QLatin1Char(','), QLatin1Char(';'));
    // The summary opens the header table on the first view and leaves the detail closed. The other
    // types take the header from the second view and the detail from the first, limited to rows
    // with an amount above zero; if the header fails to open, the detail is not tried.
    if (PrintType() == 0)
        return OpenOnView(CFTestata, Views().value(0), order, L("UEB;CODVOCE;CAP;ART;ESERCAP"), {L("DESANAGRCAP")});
    return OpenOnView(CFTestata, Views().value(1), order, L("ID"), {L("OGGETTO"), L("DESANAGRCAP"), L("DESESTESA"), L("DESCDR")}) &&
        OpenOnView(CFDettaglio, Views().value(0), L("ID;IDDETT"), L("ID;IDDETT"), {}, L("ImpAccImp > 0"));
}

// Only the header decides whether there is something to print; a table that is not open counts as
// no data.
bool TFormStampaResidui::HasData() { return CFTestata->active() && !CFTestata->isEmpty(); }

// The pipeline names are a contract with the templates, and Adapt looks for DBDettaglio by name.
// The summary gets no detail pipeline because its detail table was never opened.
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaResidui::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTestata"), CFTestata));
    if (PrintType() != 0)
        p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDettaglio"), CFDettaglio));
    return p;
}

// Rewrites the template's texts for the side and type before it is printed.
void TFormStampaResidui::Adapt(report::ReportDefinition& t)
{
    const bool revenue = Revenue(), summary = PrintType() == 0;
    // A component that the template lacks is skipped, so one list of captions can serve all the
    // templates that TemplateName may return.
    const auto set = [&](const char* name, const QString& text) {
        if (auto* c = t.component(L(name)))
            c->text = text;
    };
    if (PrintType() == 1)
        set("Titolo", tr("Elenco residui con movimenti:Anno"));
    set("LblAccImp", revenue ? tr("Accertamento") : tr("Impegno"));
    set("ImpA", tr("Iniziale"));
    set("ImpB", revenue ? tr("Riscosso") : tr("Pagato"));
    set("ImpC", revenue ? tr("Da Riscuotere") : tr("Da Pagare"));
    set("LblCredDeb", revenue ? tr("Debitore") : tr("Creditore"));
    // The summary alone has this second set of amount captions, which stands beside the four set
    // above.
    if (summary) {
        set("ImpAC", tr("Assestato"));
        set("ImpBC", revenue ? tr("Accertato") : tr("Impegnato"));
        set("ImpDC", revenue ? tr("Riscosso") : tr("Pagato"));
        set("ImpCC", revenue ? tr("Da Riscuotere") : tr("Da pagare"));
    }
    // Shows the years sent to the stored function, not those picked in the form: with 2024 at both
    // ends the summary reads "2023 a 2024 - Entrata" for revenue.
    const QStringList args = Argomenti();
    set("ppLblAnnoApp", args.value(1) + L(" a ") + args.value(2) + L(" - ") + (revenue ? tr("Entrata") : tr("Spesa")));
    // each movement's creditors come from the detail read once and linked by the movement, rather
    // than from a query per movement; a custom copy of a template without the link gets it too
    for (report::Band* b : t.allBands())
        for (report::Component& c : b->components)
            if (c.sub && c.link.isEmpty() && c.pipeline.compare(L("DBDettaglio"), Qt::CaseInsensitive) == 0)
                c.link = L("ID=ID");
    // the summary with the movements prints the movements alone
    if (t.detail)
        t.detail->visible = PrintType() != 1;
}

// Fills the cover with the work date and the two years of the argument list, so that they agree
// with the title of the list itself. The result is null if the template cannot be loaded, and the
// caller has to test for that.
std::shared_ptr<report::Document> TFormStampaResidui::Copertina()
{
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L("CopStampaResidui.rtm"), PrintLanguage(), false);
    if (!t)
        return {};
    const QStringList args = Argomenti();
    return print::RunCover(this, t, PrintLanguage(),
                           {{L("ppLblDtaLavoro"), CurrentWorkDate().toString(L("dd/MM/yyyy"))}, {L("ppLblEserIn"), args.value(1)},
                            {L("ppLblEserFin"), args.value(2)}});
}

// The cover follows the way the last list went out: as a preview, which counts as success, or
// straight to the printer. Only a failure that brings an error text is reported; other outcomes
// short of a finished print just return false.
bool TFormStampaResidui::StampaCopertina()
{
    std::shared_ptr<report::Document> doc = Copertina();
    if (!doc)
        return false;
    if (!LastSentToPrinter()) {
        report::showPreview(doc, this);
        return true;
    }
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
    return o == report::PrintOutcome::Printed;
}

// Closes the detail before its header and then the lookups. The query objects live on with the
// form, and showing it again reopens them through OnShow and the methods it calls.
void TFormStampaResidui::CloseData()
{
    CFDettaglio->close();
    CFTestata->close();
    m_years->close();
    m_chapters->close();
    m_pegRevenue->close();
    m_pegExpenditure->close();
    m_tabBase->CfCentriResp->close();
    m_tabBase->CfResponsabili->close();
}

} // namespace corvan::final_accounts
