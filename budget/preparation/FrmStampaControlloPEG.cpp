/*
 * Prints the initial appropriation of the plan chapters for a year and a range of responsibility
 * centres, revenue first and expenditure second. ShowForm opens the centre list and shows the
 * dialog only when that succeeds. A print checks the edits, has one stored function prepare two
 * views under the session code, then sends each view through StampaAppartenenza to the same
 * template, whose amount fields PreparaTemplate points at that side's column. The chosen order and
 * the last side's caption stay in members, from which the cover page is filled.
 */
#include "budget/preparation/FrmStampaControlloPEG.h"

#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const char* const kTemplate = "RptControlloPEG.rtm";
const char* const kCover = "CopControlloPEG.rtm";

} // namespace

// Builds the parameter boxes on the shared data module. Acquire comes first because the centre
// edits take their look-up source from m_dm; the destructor gives it back with Release.
TFormStampaControlloPEG::TFormStampaControlloPEG(QWidget* parent) : TBudgetPrintForm(L("FormStampaControlloPEG"), parent)
{
    m_dm = TDMTabBase::Acquire();
    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    EdtEsercizio = new controls::TCVEdit(yearBox);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetEditMask(L("0000"));
    EdtEsercizio->setMaxLength(4);
    EdtEsercizio->SetMandatory(true);
    (new QVBoxLayout(yearBox))->addWidget(EdtEsercizio);
    Parametri->addWidget(yearBox);

    auto* box = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Centro di Responsabilità "), tr);
    box->setObjectName(L("GBCdR"));
    auto* g = new QGridLayout(box);
    // Builds one row of the range and returns its "..." button, leaving the edit and the
    // description label in the members passed by reference. The click is connected by the caller,
    // since each row sends the focus to a different next field.
    auto edit = [&](controls::TCVEdit*& e, const char* name, QLabel*& des, const char* desName, int row, const char* caption) {
        e = new controls::TCVEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->SetEditMask(L("0000"));
        e->SetMandatory(true);
        e->SetLookupSource(m_dm->DSCentriResp);
        e->SetLookupField(L("NUMCDR"));
        des = new QLabel(box);
        des->setObjectName(QString::fromLatin1(desName));
        auto* l = TrCaption(new QLabel(box), caption, tr);
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        g->addWidget(des, row, 2);
        auto* find = new QPushButton(L("..."), box);
        find->setObjectName(QString::fromLatin1(name) + L("Find"));
        find->setMaximumWidth(28);
        find->setAutoDefault(false);
        g->addWidget(find, row, 3);
        return find;
    };
    QPushButton* from = edit(EdtCodCdRInizio, "EdtCodCdRInizio", LblDesCdRInizio, "LblDesCdRInizio", 0, QT_TR_NOOP("Da"));
    QPushButton* to = edit(EdtCodCdRFine, "EdtCodCdRFine", LblDesCdRFine, "LblDesCdRFine", 1, QT_TR_NOOP("A"));
    connect(from, &QPushButton::clicked, this, [this] { lookUp(EdtCodCdRInizio, LblDesCdRInizio, EdtCodCdRFine); });
    connect(to, &QPushButton::clicked, this, [this] { lookUp(EdtCodCdRFine, LblDesCdRFine, EdtEsercizio); });
    Parametri->addWidget(box);

    CBOrdinamento = AggiungiOrdinamento();
    connect(CBOrdinamento, &QComboBox::currentIndexChanged, this, [this] { CBOrdinamentoChange(); });

    BtnStampaAnteprima = AggiungiCopertina();
    connect(BtnStampaAnteprima, &QPushButton::clicked, this, [this] { StampaCopertina(); });

    // the standard layouts only: no custom copy, no editor
    SetCopiaPersonaleAmmessa(false);
    m_orderFields = L("CODCDR");
    retranslateUi();
}

TFormStampaControlloPEG::~TFormStampaControlloPEG()
{
    // The centre list belongs to the shared module, so it is closed here while this form still
    // holds the module; after Release the pointer may no longer be used.
    m_dm->CfCentriResp->close();
    TDMTabBase::Release();
}

void TFormStampaControlloPEG::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaControlloPEG form;
    form.Setup(caption, user);
    if (form.Apri())
        form.exec();
}

bool TFormStampaControlloPEG::Apri()
{
    if (!ApriElenco(m_dm->CfCentriResp))
        return false;
    // The defaults come after the opening because the first and last centre are read from the open
    // list.
    Inizializza();
    return true;
}

void TFormStampaControlloPEG::Inizializza()
{
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
    EdtCodCdRInizio->SelectFirstValue();
    EdtCodCdRFine->SelectLastValue();
}

void TFormStampaControlloPEG::Abbandona()
{
    // setCurrentIndex signals only when the index really changes, so the explicit call below
    // refreshes the order even when the first entry was already selected.
    CBOrdinamento->setCurrentIndex(0);
    CBOrdinamentoChange();
    Inizializza();
}

// Sets the sort fields and their caption together. Index 1 sorts by description with the code as
// tie-breaker, so centres with equal descriptions stay apart; any other index, including -1 for no
// selection, falls back to the code.
void TFormStampaControlloPEG::CBOrdinamentoChange()
{
    const bool german = PrintLanguage() == QLatin1Char('1');
    if (CBOrdinamento->currentIndex() == 1) {
        m_orderFields = L("DESCDR,CODCDR");
        m_orderCaption = german ? L("Nach Beschr. der Verantwortungsstelle geordnet") : L("Ordinato per descr. centro di resp.");
    } else {
        m_orderFields = L("CODCDR");
        m_orderCaption = german ? L("Nach Kenn. der Verantwortungsstelle geordnet") : L("Ordinato per cod. centro di resp.");
    }
}

QString TFormStampaControlloPEG::SideCaption(const QString& side) const
{
    // the print's words follow the language of the print, not the user's
    const bool german = PrintLanguage() == QLatin1Char('1');
    if (side == QLatin1String("E"))
        return german ? L("Einnahmen ") : L("Entrate ");
    return german ? L("Ausgabe ") : L("Spesa ");
}

QString TFormStampaControlloPEG::TemplateName() const { return L(kTemplate); }

void TFormStampaControlloPEG::lookUp(controls::TCVEdit* edit, QLabel* des, QWidget* next)
{
    CercaEstremo(edit, des, m_dm->DSCentriResp, L("NumCdR"), L("DesCdR"), next);
}

bool TFormStampaControlloPEG::InviaStampa()
{
    // Moving the focus away lets the edit being typed in finish its focus-out handling before its
    // value is checked and read.
    CBOrdinamento->setFocus();
    if (!table::CheckMandatoryEdits(this))
        return false;
    // Run again because the print language may have changed since the order was chosen, and the
    // caption depends on it.
    CBOrdinamentoChange();
    // The two "?" are output places, filled by the call: position 5 receives the expenditure view
    // and position 6 the revenue view, so the revenue report below reads the later one first.
    QStringList args{EdtEsercizio->GetText().trimmed(), QString(), EdtCodCdRInizio->GetText().trimmed(),
                     EdtCodCdRFine->GetText().trimmed(), GetSessionCode(), L("?"), L("?")};
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnVwPRNPEG"), args)) {
        forms::HideWaitFrame();
        return false;
    }
    PrintData data;
    data.keyFields = L("APP");
    // The report wants semicolons between the fields: ordering by description turns
    // "ESER,DESCDR,CODCDR,CAP,ART" into "ESER;DESCDR;CODCDR;CAP;ART".
    data.orderFields = QString(L("ESER,") + m_orderFields + L(",CAP,ART")).replace(QLatin1Char(','), QLatin1Char(';'));
    data.templateFile = L(kTemplate);
    data.view = args.value(6);
    data.languageColumns = {L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESCDR"), L("DESANAGRCAP")};
    data.amountColumns = {L("STANZINIRIS")};
    bool printed = StampaAppartenenza(L("E"), data);
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    // The same PrintData serves the second side: key, order and template stay, while view,
    // language columns and amount column must all be replaced.
    data.view = args.value(5);
    data.languageColumns = {L("DESTIT"), L("DESFNZ"), L("DESSER"), L("DESINT"), L("DESCDR"), L("DESANAGRCAP"), L("DESVOCE")};
    data.amountColumns = {L("STANZINIINT")};
    // The call stands left of the || so that the expenditure report runs even when revenue has
    // printed. The result is true when at least one side printed.
    printed = StampaAppartenenza(L("S"), data) || printed;
    return printed;
}

bool TFormStampaControlloPEG::StampaAppartenenza(const QString& side, const PrintData& data)
{
    // Kept in the member because the cover page prints it as well as the message: "Entrate " and
    // "- Dati non trovati" join into "Entrate - Dati non trovati".
    m_sideCaption = SideCaption(side);
    PrintData d = data;
    d.emptyTitle = tr("Stampa Controllo PEG");
    // the side caption keeps its trailing blank
    d.emptyMessage = m_sideCaption + tr("- Dati non trovati");
    return EseguiReport(d);
}

void TFormStampaControlloPEG::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    // one layout for both sides: the article's amount and the centre's total read the side's field
    const QString amount = data.amountColumns.value(0);
    for (const char* name : {"ppImporto", "ppTotale"})
        if (auto* c = report.component(L(name))) {
            // The field is STANZINIRIS for revenue and STANZINIINT for expenditure. The expression
            // is emptied so that the component takes its value from the field alone; a layout
            // lacking either component is left as it is.
            c->field = amount;
            c->expr.clear();
        }
}

bool TFormStampaControlloPEG::StampaCopertina()
{
    // Brings the order caption into the current print language before it goes on the cover.
    CBOrdinamentoChange();
    return InviaCopertina(L(kCover), {{L("ppLblDtaLavoro"), QDate::currentDate().toString(L("dd/MM/yyyy"))},
                                       {L("LabelOrdinamento"), m_orderCaption},
                                       {L("ppEser"), EdtEsercizio->GetText().trimmed()},
                                       {L("ppCodInizio"), EdtCodCdRInizio->GetText().trimmed()},
                                       {L("ppCodFine"), EdtCodCdRFine->GetText().trimmed()},
                                       {L("ppApp"), m_sideCaption}});
}

void TFormStampaControlloPEG::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    EdtEsercizio->setToolTip(tr("Esercizio"));
    CBOrdinamento->setToolTip(tr("Campo rispetto al quale ordinare"));
    // Texts only are replaced, so the two entries must already be in the combo and the selected
    // index survives a change of language.
    CBOrdinamento->setItemText(0, tr("Codice del C. di R."));
    CBOrdinamento->setItemText(1, tr("Descrizione del C. di R."));
    BtnStampaAnteprima->setToolTip(tr("Stampa copertina"));
}

} // namespace corvan::budget
