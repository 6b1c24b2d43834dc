/*
 * Collects the year, the range of responsibility centres or managers, the kind of print and the
 * row order, then has the server prepare a view and prints it with a matching layout. Apri opens
 * the lists and sets the defaults through Inizializza, and it has to succeed before the dialog is
 * run. The click handlers keep the order fragments in members, which OrderFields joins when
 * InviaStampa fills the print data. PreparaTemplate then adjusts the chosen layout, while
 * StampaCopertina sends the cover from the same controls. The centre and manager lists belong to a
 * shared data module, the chapters to a module of the form's own.
 */
#include "budget/preparation/FrmStampaPEGManuale.h"

#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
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
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

// Literals are read as UTF-8, which the German cover texts with their umlauts depend on.
QString L(const char* s) { return QString::fromUtf8(s); }

const char* const kCover = "CopPEGManuale.rtm";

// The templates by kind of print (RGTipoStampa) and search: centre, manager.
const char* const kTemplates[3][2] = {
    {"RptPEGCDRM.rtm", "RptPEGRespM.rtm"},
    {"RptPEGCDRM_P.rtm", "RptPEGRespM_P.rtm"},
    {"RptPEGCDRM_C.rtm", "RptPEGRespM_C.rtm"},
};

} // namespace

TFormStampaPEGManuale::TFormStampaPEGManuale(QWidget* parent) : TBudgetPrintForm(L("FormStampaPEGManuale"), parent)
{
    // The module is counted: this Acquire is paired with the Release in the destructor, and the
    // look-up sources wired below come from it.
    m_dm = TDMTabBase::Acquire();
    m_peg = std::make_unique<TDMPEG>();
    // always the standard layouts
    SetCopiaPersonaleAmmessa(false);

    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    EdtEsercizio = new controls::TCVEdit(yearBox);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetEditMask(L("0000"));
    EdtEsercizio->setMaxLength(4);
    EdtEsercizio->SetMandatory(true);
    (new QVBoxLayout(yearBox))->addWidget(EdtEsercizio);
    Parametri->addWidget(yearBox);

    RGRicerca = new controls::TCVRadioGroup(this);
    RGRicerca->setObjectName(L("RGRicerca"));
    // The empty strings only fix how many items there are; retranslateUi writes their texts, so a
    // new item needs a line there too.
    RGRicerca->SetItems({QString(), QString()});
    RGRicerca->SetItemIndex(0);
    Parametri->addWidget(RGRicerca);

    auto* ranges = new QGroupBox(this);
    ranges->setObjectName(L("GBIntervalli"));
    auto* g = new QGridLayout(ranges);
    // Builds one end of a range as a grid row of link, edit and description. The edit, link and
    // label come in as references to pointers, so the call itself fills the form's members. Rows 0
    // and 1 are the centres, rows 2 and 3 the managers, and Inizializza enables only one pair at a
    // time.
    auto edit = [&](controls::TCVEdit*& e, const char* name, QPushButton*& link, const char* linkName, QLabel*& des, const char* desName,
                    int row, const char* caption, TDataSource* source, const char* field, const char* shown) {
        link = TrCaption(new QPushButton(ranges), caption, tr);
        link->setObjectName(QString::fromLatin1(linkName));
        link->setFlat(true);
        link->setAutoDefault(false);
        e = new controls::TCVEdit(ranges);
        e->setObjectName(QString::fromLatin1(name));
        e->SetEditMask(L("0000"));
        e->setMaxLength(4);
        e->SetMandatory(true);
        e->SetLookupSource(source);
        e->SetLookupField(QString::fromLatin1(field));
        e->SetValidateOnChange(true);
        e->EnabledValidation = true;
        des = new QLabel(ranges);
        des->setObjectName(QString::fromLatin1(desName));
        // The edit is tied to its description label and to the field shown there, so the form has
        // no code of its own to keep the two in step.
        e->SetShowLabel(des);
        e->ShowField = QString::fromLatin1(shown);
        g->addWidget(link, row, 0);
        g->addWidget(e, row, 1);
        g->addWidget(des, row, 2);
    };
    edit(EdtCodCdRInizio, "EdtCodCdRInizio", LblCdRInizio, "LblCdRInizio", LblDesCdRInizio, "LblDesCdRInizio", 0, QT_TR_NOOP("Da"),
         m_dm->DSCentriResp, "NUMCDR", "DESCDR");
    edit(EdtCodCdRFine, "EdtCodCdRFine", LblCdRFine, "LblCdRFine", LblDesCdRFine, "LblDesCdRFine", 1, QT_TR_NOOP("A"), m_dm->DSCentriResp,
         "NUMCDR", "DESCDR");
    edit(EdtCodRespInizio, "EdtCodRespInizio", LblRespInizio, "LblRespInizio", LblDesRespInizio, "LblDesRespInizio", 2, QT_TR_NOOP("Da"),
         m_dm->DSResponsabili, "CODRESP", "DESRESP");
    edit(EdtCodRespFine, "EdtCodRespFine", LblRespFine, "LblRespFine", LblDesRespFine, "LblDesRespFine", 3, QT_TR_NOOP("A"),
         m_dm->DSResponsabili, "CODRESP", "DESRESP");
    Parametri->addWidget(ranges);

    RGTipoStampa = new controls::TCVRadioGroup(this);
    RGTipoStampa->setObjectName(L("RGTipoStampa"));
    RGTipoStampa->SetItems({QString(), QString(), QString()});
    RGTipoStampa->SetItemIndex(0);
    Parametri->addWidget(RGTipoStampa);

    CBOrdinamento = AggiungiOrdinamento();

    BtnStampaAnteprima = AggiungiCopertina();

    // Each link hands its edit to lookUp together with the control that follows it: the start of a
    // range leads to its end, the end to the order combo.
    connect(LblCdRInizio, &QPushButton::clicked, this, [this] { lookUp(EdtCodCdRInizio, LblDesCdRInizio, true, EdtCodCdRFine); });
    connect(LblCdRFine, &QPushButton::clicked, this, [this] { lookUp(EdtCodCdRFine, LblDesCdRFine, true, CBOrdinamento); });
    connect(LblRespInizio, &QPushButton::clicked, this, [this] { lookUp(EdtCodRespInizio, LblDesRespInizio, false, EdtCodRespFine); });
    connect(LblRespFine, &QPushButton::clicked, this, [this] { lookUp(EdtCodRespFine, LblDesRespFine, false, CBOrdinamento); });
    for (int i = 0; i < 2; ++i)
        connect(RGRicerca->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice toggles two buttons, one off and one on; reacting only to the one
            // switched on runs the handler once per change.
            if (on)
                RGRicercaClick();
        });
    for (int i = 0; i < 3; ++i)
        connect(RGTipoStampa->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGTipoStampaClick();
        });
    connect(CBOrdinamento, &QComboBox::currentIndexChanged, this, [this] { CBOrdinamentoChange(); });
    connect(BtnStampaAnteprima, &QPushButton::clicked, this, [this] { StampaCopertina(); });
    m_orderPair = L("NUMCDR,CODRESP");
    // Has to come last: it dereferences nearly every control made above, and through
    // CBOrdinamentoChange it also sets the first order caption.
    retranslateUi();
}

TFormStampaPEGManuale::~TFormStampaPEGManuale()
{
    // The form's own chapters module goes first, then the shared lists are closed while the
    // reference is still held; m_dm must not be used after Release.
    m_peg.reset();
    m_dm->CfCentriResp->close();
    m_dm->CfResponsabili->close();
    TDMTabBase::Release();
}

void TFormStampaPEGManuale::ShowForm(QWidget* owner, const QString& caption, const QString& user)
{
    TFormStampaPEGManuale form(owner);
    form.Setup(caption, user);
    // The dialog runs only when there is something to print. The owner's title goes along because
    // a failed Apri shows its message before this form has appeared.
    if (form.Apri(owner ? owner->windowTitle() : QString()))
        form.exec();
}

bool TFormStampaPEGManuale::Apri(const QString& ownerCaption)
{
    CBOrdinamento->setCurrentIndex(0);
    // the module may be another form's: read the lists as they are now
    for (TCVOraQuery* q : {m_dm->CfCentriResp, m_dm->CfResponsabili}) {
        q->close();
        q->open();
    }
    SetColumnTitles(m_dm->CfCentriResp);
    SetColumnTitles(m_dm->CfResponsabili);
    // The year has to be set before it is read just below, since the chapters are opened for that
    // year alone.
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
    const QString year = EdtEsercizio->GetText().trimmed();
    // The last argument is a placeholder: after the call, position 3 holds the name of the view to
    // open.
    QStringList args{year, year, GetSessionCode(), L("?")};
    bool chapters = false;
    // The returned name becomes a table name in a query, so it must have the form of an SQL
    // identifier. When the call fails or the name is refused, chapters stays false and the user
    // gets the same message as for an empty list.
    if (CallStoredFunction(BudgetProc(), L("pkViewForm"), L("fnVwFrmCfCapitoliPeg"), args) && IsSqlIdentifier(args.value(3))) {
        m_peg->CfCapitoliPEG->close();
        m_peg->CfCapitoliPEG->setTableName(args.value(3));
        m_peg->CfCapitoliPEG->open();
        chapters = !m_peg->CfCapitoliPEG->isEmpty();
    }
    m_orderPair = L("NUMCDR,CODRESP");
    if (m_dm->CfCentriResp->isEmpty() || m_dm->CfResponsabili->isEmpty() || !chapters) {
        forms::HideWaitFrame();
        ShowMsgDlg(ownerCaption, tr("Dati non trovati"), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    // A missing option becomes an empty text, which PreparaTemplate treats like every value other
    // than "N".
    m_codstpdlgs118 = print::PrintOptions().option(L("CODSTPDLGS118")).value_or(QString()).trimmed();
    Inizializza();
    return true;
}

// Every index except 1 counts as a search by centre, so the centre is also the fallback.
bool TFormStampaPEGManuale::perCentro() const { return RGRicerca->ItemIndex() != 1; }

// Puts the form back to its defaults for the search now selected. It also runs on each change of
// search, so the year, the kind of print, the order and both ranges already typed are lost then;
// the choice of search itself is left alone.
void TFormStampaPEGManuale::Inizializza()
{
    const bool centre = perCentro();
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodCdRInizio, EdtCodCdRFine, LblCdRInizio, LblCdRFine})
        w->setEnabled(centre);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodRespInizio, EdtCodRespFine, LblRespInizio, LblRespFine})
        w->setEnabled(!centre);
    {
        // With the combo's signal held back, the reset does not run CBOrdinamentoChange by itself;
        // the call below does it, and does it even when the index was already 0.
        const QSignalBlocker order(CBOrdinamento);
        CBOrdinamento->setCurrentIndex(0);
    }
    {
        const QSignalBlocker kind(RGTipoStampa);
        RGTipoStampa->SetItemIndex(0);
    }
    RGTipoStampaClick();
    CBOrdinamentoChange();
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
    // both ranges go to the server: the one of the other search is the full one
    EdtCodCdRInizio->SelectFirstValue();
    EdtCodCdRFine->SelectLastValue();
    EdtCodRespInizio->SelectFirstValue();
    EdtCodRespFine->SelectLastValue();
    // the descriptions of the ends
    for (controls::TCVEdit* e : {EdtCodCdRInizio, EdtCodCdRFine, EdtCodRespInizio, EdtCodRespFine})
        e->CheckValue();
}

// Cancelling keeps the search by centre or manager as it was, because Inizializza only reads it.
void TFormStampaPEGManuale::Abbandona()
{
    CBOrdinamento->setCurrentIndex(0);
    Inizializza();
}

void TFormStampaPEGManuale::RGRicercaClick() { Inizializza(); }

// Sets the pair of sort fields and the caption printed on the cover. The field of the current
// search leads: by manager and description the pair is DESRESP,DESCdR, by centre it is
// DESCdR,DESRESP. An index other than 1 means order by code.
void TFormStampaPEGManuale::CBOrdinamentoChange()
{
    const bool centre = perCentro();
    if (CBOrdinamento->currentIndex() == 1) {
        m_orderPair = centre ? L("DESCdR,DESRESP") : L("DESRESP,DESCdR");
        m_orderCaption = tr("Ordinato per descr. C. di R./Resp");
    } else {
        m_orderPair = centre ? L("NUMCDR,CODRESP") : L("CODRESP,NUMCDR");
        m_orderCaption = tr("Ordinato per cod. C. di R./Resp.");
    }
}

// The fragment carries its own trailing comma, so that OrderFields can join the pieces whether it
// is there or empty.
void TFormStampaPEGManuale::RGTipoStampaClick() { m_cdcPart = RGTipoStampa->ItemIndex() == 2 ? L("CODCDC,") : QString(); }

// The server's codes do not follow the position of the items: the second item gives "2" and the
// third gives "1". Reordering the buttons means changing this, kTemplates and RGTipoStampaClick
// together.
QString TFormStampaPEGManuale::TipoStampa() const
{
    switch (RGTipoStampa->ItemIndex()) {
    case 1: return L("2");
    case 2: return L("1");
    default: return L("0");
    }
}

QString TFormStampaPEGManuale::TemplateName() const
{
    // The index is kept within the rows of the table. The row is the item's position, not the code
    // from TipoStampa: item 2 with the search by manager gives RptPEGRespM_C.rtm.
    const int kind = qBound(0, RGTipoStampa->ItemIndex(), 2);
    return L(kTemplates[kind][perCentro() ? 0 : 1]);
}

// By centre, in code order and for cost centres, the result is
// ESER,NUMCDR,CODRESP,APP,CODCDC,CAP,ART,UEB.
QString TFormStampaPEGManuale::OrderFields() const { return L("ESER,") + m_orderPair + L(",APP,") + m_cdcPart + L("CAP,ART,UEB"); }

void TFormStampaPEGManuale::lookUp(controls::TCVEdit* edit, QLabel* des, bool centre, QWidget* next)
{
    if (centre)
        CercaEstremo(edit, des, m_dm->DSCentriResp, L("NumCdR"), L("DesCdR"), next);
    else
        CercaEstremo(edit, des, m_dm->DSResponsabili, L("CodResp"), L("DesResp"), next);
}

bool TFormStampaPEGManuale::InviaStampa()
{
    // The destructor hides the wait frame on every way out of the method, early returns included.
    struct WaitFrame {
        ~WaitFrame() { forms::HideWaitFrame(); }
    } waitFrame;
    // Takes the focus off the edit being typed in before the fields are checked and read.
    CBOrdinamento->setFocus();
    if (!table::CheckMandatoryEdits(this))
        return false;
    // Both fragments are worked out again from the controls, so the order sent cannot lag behind
    // what is selected.
    CBOrdinamentoChange();
    RGTipoStampaClick();
    const QString kind = TipoStampa();
    // The positions matter: year, kind, the two centres, the two managers, session, and a
    // placeholder at position 7 that holds the view's name after the call.
    QStringList args{EdtEsercizio->GetText().trimmed(),   kind, EdtCodCdRInizio->GetText().trimmed(), EdtCodCdRFine->GetText().trimmed(),
                     EdtCodRespInizio->GetText().trimmed(), EdtCodRespFine->GetText().trimmed(), GetSessionCode(), L("?")};
    if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnVWPRNPredPEG"), args))
        return false;
    PrintData data;
    data.view = args.value(7);
    data.keyFields = L("ESER");
    // The print data wants its fields separated by semicolons, while OrderFields gives commas.
    data.orderFields = OrderFields().replace(QLatin1Char(','), QLatin1Char(';'));
    data.templateFile = TemplateName();
    data.languageColumns = {L("MEMO"),   L("DESANAGRCAP"), L("DESTIT"), L("DESCAT"), L("DESRIS"),
                            L("DESFNZ"), L("DESSER"),      L("DESINT"), L("DESCDR"), L("DESRESP")};
    // The description of the cost centre or of the programme is added only for the kind of print
    // that uses it, so these tests must follow the codes of TipoStampa.
    if (kind == QLatin1String("1"))
        data.languageColumns << L("DESCDC");
    else if (kind == QLatin1String("2"))
        data.languageColumns << L("NOMPGM");
    data.amountColumns = {L("ATTUALE"),      L("IMPACC"),         L("STANZINI"),   L("VARIAZIONI"), L("PROPOSTA"), L("DIFFERENZA"),
                          L("STANZINIPREC"), L("VARIAZIONIPREC"), L("IMPACCPREC"), L("MANDREVPREC")};
    return EseguiReport(data);
}

// Components are found by name and skipped when the layout lacks them, so one method serves all
// six templates.
void TFormStampaPEGManuale::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    Q_UNUSED(data);
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    // the layouts without details name the heading and the coat of arms apart
    if (auto* c = report.component(L("LblComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    if (auto* c = report.component(L("StmComune")))
        print::CaricaStemma(options, *c);
    for (const char* name : {"LblCodBil", "LblCodBil1"})
        if (auto* c = report.component(L(name)))
            c->text = m_codstpdlgs118 == QLatin1String("N") ? L("UEB") : L("UEB118");
}

// Prints the cover from the current controls alone; no stored function is called and the mandatory
// fields are not checked here.
bool TFormStampaPEGManuale::StampaCopertina()
{
    CBOrdinamentoChange();
    const bool centre = perCentro();
    // The date is the work date of the main module when there is one, otherwise today's.
    QHash<QString, QString> texts{
        {L("ppLblDtaLavoro"), DMMain && !DMMain->WorkDate.isEmpty() ? DMMain->WorkDate : QDate::currentDate().toString(L("dd/MM/yyyy"))},
        {L("LabelOrdinamento"), m_orderCaption},
        {L("ppEser"), EdtEsercizio->GetText().trimmed()},
        {L("ppCodInizio"), (centre ? EdtCodCdRInizio : EdtCodRespInizio)->GetText().trimmed()},
        {L("ppCodFine"), (centre ? EdtCodCdRFine : EdtCodRespFine)->GetText().trimmed()},
    };
    // the cover's words follow the language of the print
    const QChar language = PrintLanguage();
    // Both '0' and '-' give the Italian words and '1' the German ones. For another language the
    // title and the search caption are not passed at all.
    if (language == QLatin1Char('0') || language == QLatin1Char('-')) {
        texts.insert(L("ppTitolo"), centre ? L("Stampa P.E.G. per C. di R.") : L("Stampa P.E.G. per Resp."));
        texts.insert(L("ppRicerca"), centre ? L("C. di R.") : L("Resp."));
    } else if (language == QLatin1Char('1')) {
        texts.insert(L("ppTitolo"), centre ? L("Druck betreffend den Haushaltsvollzugsplan für die Verantwortungsstelle")
                                           : L("Druck betreffend den Haushaltsvollzugsplan für den Verantwortlichen"));
        texts.insert(L("ppRicerca"), centre ? L("VERANTWORTUNGSSTELLE") : L("Verantwortlichen"));
    }
    return InviaCopertina(L(kCover), texts);
}

// Closes the three queries as soon as the dialog ends, whatever the result; Apri has to run again
// before the form can be used once more.
void TFormStampaPEGManuale::done(int result)
{
    m_dm->CfCentriResp->close();
    m_dm->CfResponsabili->close();
    m_peg->CfCapitoliPEG->close();
    TBudgetPrintForm::done(result);
}

void TFormStampaPEGManuale::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    EdtEsercizio->setToolTip(tr("Esercizio del PEG"));
    RGRicerca->setTitle(tr(" Ricerca "));
    RGRicerca->ItemButton(0)->setText(tr("Centro di Resp."));
    RGRicerca->ItemButton(1)->setText(tr("Responsabile"));
    EdtCodCdRInizio->setToolTip(tr("Codice iniziale del C. di R."));
    EdtCodCdRFine->setToolTip(tr("Codice finale del C. di R."));
    EdtCodRespInizio->setToolTip(tr("Codice iniziale del Resp."));
    EdtCodRespFine->setToolTip(tr("Codice finale del Resp."));
    RGTipoStampa->setTitle(tr(" Stampa "));
    RGTipoStampa->ItemButton(0)->setText(tr("Senza Dettagli"));
    RGTipoStampa->ItemButton(1)->setText(tr("Stato attuazione Programmi"));
    RGTipoStampa->ItemButton(2)->setText(tr("Stampa per Centro di Costo"));
    CBOrdinamento->setItemText(0, tr("Codice del C. di R./Resp."));
    CBOrdinamento->setItemText(1, tr("Descrizione del C. di R./Resp."));
    BtnStampaAnteprima->setToolTip(tr("Stampa copertina"));
    // The order caption is a translated text kept in a member, so it has to be rebuilt after a
    // change of language.
    CBOrdinamentoChange();
}

} // namespace corvan::budget
