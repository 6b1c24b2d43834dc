/*
 * Lets the user print one year's rows by centre or by manager, in full or grouped by chapter, and
 * a cover for that print. Open loads the two look-up lists and resets the choices; the radio
 * buttons and the ordering then keep m_orderList and m_orderText in step with the screen.
 * PrintData sends the choices to a stored function, which hands back the name of the source to
 * select from, while PrintSetup and PrepareCover read the same choices for the labels. Setup has
 * to come before Open, and Open before a print, because the ranges take their values from the
 * lists it opens.
 */
#include "budget/structure/FrmStampaPEGResp.h"

#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

// UTF-8, because the German cover titles and one range caption hold accented letters.
QString L(const char* s) { return QString::fromUtf8(s); }
// Base names of the amount columns; the authorising print reads each with SUM in front, so
// STANZINI becomes SUMSTANZINI.
const char* const kAmounts[] = {"STANZINI", "ATTUALE", "IMPACC", "OBIETTIVO", "IMPCASSA", "IMPCASSAATT"};

// The cover's words for one grouping in one language, kept as literals until PrepareCover converts
// them.
struct CoverTexts {
    const char* title;
    const char* search;
};

} // namespace

TFormStampaPEGResp::TFormStampaPEGResp(bool, QWidget* parent) : TFormStampaBase(parent)
{
    setObjectName(L("FormStampaPEGResp"));
    // the chapters form's module is used as it is; the menu's form holds one of its own
    m_dm = TDMTabBase::Acquire();
    // Has no SQL until PrintData learns what to select from; the form is its parent and deletes
    // it.
    m_stampe = new TCVOraQuery(BudgetSession(), QString(), this);
    m_stampe->setObjectName(L("Stampe"));
    m_stampe->setKeyFields(L("ESER"));

    // The base has already laid out its own controls in a vertical box: the tool bar goes in at 0
    // and the year and radio row at 1, above them.
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(L("ToolBar1"));
    ChkStpPers = TrCaption(new QCheckBox(ToolBar1), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    ToolBar1->addWidget(ChkStpPers);
    // Stays hidden until RefreshCustom finds a customised template.
    ToolBar1->setVisible(false);
    root->insertWidget(0, ToolBar1);

    auto* top = new QHBoxLayout;
    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    EdtEsercizio = new controls::TCVEdit(yearBox);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetEditMask(L("0000"));
    EdtEsercizio->SetMandatory(true);
    (new QVBoxLayout(yearBox))->addWidget(EdtEsercizio);
    top->addWidget(yearBox);
    // Builds a box with two radio buttons and stores all three in the members passed by reference.
    // The box is the parent of its buttons, so each pair excludes only its own partner.
    auto radios = [&](QGroupBox*& box, const char* name, const char* caption, QRadioButton*& a, const char* aName, const char* aText,
                      QRadioButton*& b, const char* bName, const char* bText) {
        box = TrCaption(new QGroupBox(this), caption, tr);
        box->setObjectName(QString::fromLatin1(name));
        auto* v = new QVBoxLayout(box);
        for (auto [button, objectName, text] : {std::tuple{&a, aName, aText}, std::tuple{&b, bName, bText}}) {
            *button = TrCaption(new QRadioButton(box), text, tr);
            (*button)->setObjectName(QString::fromLatin1(objectName));
            v->addWidget(*button);
        }
        // Checked before the toggled handlers are connected: Reset would otherwise run here, when
        // the ranges it indexes don't exist yet.
        a->setChecked(true);
        top->addWidget(box);
    };
    radios(RGTipoStampa, "RGTipoStampa", QT_TR_NOOP(" Stampa "), RBGestionale, "RBGestionale",
           QT_TR_NOOP("Con tutti gli articoli ( Gestionale )"), RBAutorizzatorio, "RBAutorizzatorio",
           QT_TR_NOOP("Raggruppato per capitoli ( Autorizzatorio )"));
    radios(RGRicerca, "RGRicerca", QT_TR_NOOP(" Ricerca "), RBCentro, "RBCentro", QT_TR_NOOP("Centro di Resp."), RBResp, "RBResp",
           QT_TR_NOOP("Responsabile"));
    root->insertLayout(1, top);

    // both ranges go to the server whatever the grouping: the look-ups and the first and last values
    // come from the module's centres and managers; the base translates their captions
    const int centres = AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Centro di Responsabilità "), "EdtCodCdRInizio", "EdtCodCdRFine", L("VWFRMCFDESCENTRIRESP"),
                                 L("NUMCDR"), L("DESCDR"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), m_dm->DSCentriResp, false);
    const int managers = AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Responsabile "), "EdtCodRespInizio", "EdtCodRespFine", L("VWFRMCFRESPONSABILI"),
                                  L("CODRESP"), L("DESRESP"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), m_dm->DSResponsabili, false);
    // Ties both edits of a range to the module's list and to the code column they pick from.
    for (auto [range, source, field] : {std::tuple{centres, m_dm->DSCentriResp, "NUMCDR"}, std::tuple{managers, m_dm->DSResponsabili, "CODRESP"}})
        for (controls::TCVEdit* e : {Ranges().at(range).start, Ranges().at(range).end}) {
            e->SetLookupSource(source);
            e->SetLookupField(L(field));
        }
    // Reset addresses the ranges as 0 for centres and 1 for managers, so the order of the two
    // AddRange calls must not change.
    EdtCodCdRInizio = Ranges().at(centres).start;
    EdtCodCdRFine = Ranges().at(centres).end;
    EdtCodRespInizio = Ranges().at(managers).start;
    EdtCodRespFine = Ranges().at(managers).end;
    // The SQL part is left blank because SetOrdinamento builds the order from the index and the
    // grouping. Position matters: 0 is by code, 1 by description.
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Codice del C. di R./Resp."), QString());
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Descrizione del C. di R./Resp."), QString());
    BtnStampaAnteprima = AddButton("BtnStampaAnteprima", QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Stampa copertina"));

    connect(BtnStampaAnteprima, &QPushButton::clicked, this, [this] { StampaCopertina(); });
    // A change of choice toggles two buttons, one off and one on; acting on the one switched on
    // gives a single reset per change.
    for (QRadioButton* r : {RBGestionale, RBAutorizzatorio, RBCentro, RBResp})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !m_resetting) {
                Reset();
                RefreshCustom();
            }
        });
    // Connected after the items are added, so filling the combo box does not call SetOrdinamento.
    connect(CBOrdinamento, &QComboBox::currentIndexChanged, this, [this](int i) { SetOrdinamento(i); });
    // A customised template may exist in one language and not in the other, so the check is
    // repeated.
    for (QAction* a : {FrmFramLang->Italiano, FrmFramLang->Tedesco})
        connect(a, &QAction::triggered, this, [this] { RefreshCustom(); });
    retranslateOwn();
}

// The queries are closed while the module is still held; Release pairs with the Acquire in the
// constructor.
TFormStampaPEGResp::~TFormStampaPEGResp()
{
    m_stampe->close();
    m_dm->CfCentriResp->close();
    m_dm->CfResponsabili->close();
    TDMTabBase::Release();
}

void TFormStampaPEGResp::ShowForm(const QString& caption, const QString& user, bool ownTabBase)
{
    TFormStampaPEGResp form(ownTabBase);
    form.Setup(caption, user);
    if (form.Open())
        form.exec();
}

// m_caption is stored first because retranslateOwn builds the window title from it.
void TFormStampaPEGResp::Setup(const QString& caption, const QString& user)
{
    m_caption = caption;
    TFormStampaBase::Setup(caption, user);
    retranslateOwn();
}

// Both lists must have rows: a single empty one is enough to refuse the print.
bool TFormStampaPEGResp::Open()
{
    m_orderList = L("CODCDR,CODRESP,APP");
    // Opened before Reset, which picks the first and last values of the ranges.
    m_dm->CfResponsabili->open();
    m_dm->CfCentriResp->open();
    SetColumnTitles(m_dm->CfResponsabili);
    SetColumnTitles(m_dm->CfCentriResp);
    if (m_dm->CfResponsabili->isEmpty() || m_dm->CfCentriResp->isEmpty()) {
        // On this path showEvent is never reached, so the wait frame has to be hidden here, before
        // the message.
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    Reset();
    RefreshCustom();
    return true;
}

void TFormStampaPEGResp::showEvent(QShowEvent* event)
{
    forms::HideWaitFrame();
    TFormStampaBase::showEvent(event);
}

bool TFormStampaPEGResp::ByManager() const { return RBResp->isChecked(); }

// Checking a button that was not checked fires its handler, so the ranges and the ordering are
// reset as if the user had clicked.
void TFormStampaPEGResp::SetByManager(bool on) { (on ? RBResp : RBCentro)->setChecked(true); }

// The letter goes to the stored function and also decides the template, the amount columns and the
// sort columns.
QString TFormStampaPEGResp::Kind() const { return RBAutorizzatorio->isChecked() ? L("A") : L("G"); }

// Any value other than "A" selects "G".
void TFormStampaPEGResp::SetKind(const QString& kind) { (kind == QLatin1String("A") ? RBAutorizzatorio : RBGestionale)->setChecked(true); }

// Restores the ordering and both ranges for the current grouping, leaving the radio buttons as
// they are. Besides Open and Abbandona, a change of grouping or kind runs it, so codes typed
// before such a change are lost.
void TFormStampaPEGResp::Reset()
{
    // While this is set the radio handlers do nothing, so Reset cannot be entered again through
    // them.
    m_resetting = true;
    const bool manager = ByManager();
    Ranges().at(0).box->setEnabled(!manager);
    Ranges().at(1).box->setEnabled(manager);
    CBOrdinamento->setCurrentIndex(0);
    // Called directly because setCurrentIndex sends no signal when the index is already 0. Going
    // from centre to manager at index 0 must still turn CODCDR,CODRESP,APP into
    // CODRESP,CODCDR,APP.
    SetOrdinamento(0);
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
    // the range of the other grouping spans everything
    for (const Range& r : Ranges()) {
        r.start->SelectFirstValue();
        r.end->SelectLastValue();
        // the descriptions follow the edits
        emit r.start->editingFinished();
        emit r.end->editingFinished();
    }
    m_resetting = false;
}

// The column of the chosen grouping leads the list and the other one follows. Any index but 1
// means by code. The result depends on the grouping too, so it must be called again when that
// changes.
void TFormStampaPEGResp::SetOrdinamento(int index)
{
    const bool manager = ByManager();
    if (index == 1) {
        m_orderText = tr("Ordinato per descr. C. di R./Resp");
        m_orderList = manager ? L("DESRESP,DESCDR,APP") : L("DESCDR,DESRESP,APP");
    } else {
        m_orderText = tr("Ordinato per cod. C. di R./Resp.");
        m_orderList = manager ? L("CODRESP,CODCDR,APP") : L("CODCDR,CODRESP,APP");
    }
}

// Grouping and kind give four templates: by manager with kind "A" it is RptPEGRespA.rtm, by centre
// with "G" RptPEGCDRG.rtm.
QString TFormStampaPEGResp::TemplateFile() const
{
    const bool authorising = Kind() == QLatin1String("A");
    if (ByManager())
        return authorising ? L("RptPEGRespA.rtm") : L("RptPEGRespG.rtm");
    return authorising ? L("RptPEGCDRA.rtm") : L("RptPEGCDRG.rtm");
}

// Offers the customised print only if a template exists for the current grouping, kind and
// language, and then ticks it by default. Must run after each change of one of these.
void TFormStampaPEGResp::RefreshCustom()
{
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool custom = print::EsisteReportPers(print::PrintOptions(), TemplateFile(), &menu, false);
    ToolBar1->setVisible(custom);
    ChkStpPers->setChecked(custom);
}

// Returns the opened query, or nullptr after telling the user that there is nothing to print.
TDataSet* TFormStampaPEGResp::PrintData()
{
    const bool authorising = Kind() == QLatin1String("A");
    // Positions matter: year, centre range, manager range, kind, session, then at index 7 the
    // place where the function returns its source name. The disabled range is sent too, with the
    // first and last values Reset gave it.
    QStringList args{EdtEsercizio->GetText().trimmed(), EdtCodCdRInizio->GetText().trimmed(), EdtCodCdRFine->GetText().trimmed(),
                     EdtCodRespInizio->GetText().trimmed(), EdtCodRespFine->GetText().trimmed(), Kind(), GetSessionCode(), L("?")};
    m_stampe->close();
    // A failed call and a blank name are treated alike, since neither leaves anything to select
    // from.
    if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnVwPRNPEGPerCdR"), args) || args.value(7).trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk | BtnDettagli);
        return nullptr;
    }
    m_stampe->setSql(L("SELECT * FROM ") + args.value(7));
    // By centre and code, kind "G" sorts by ESER,CODCDR,CODRESP,APP,CAP,ART,UEB; kind "A" has one
    // row per chapter and so leaves out ART.
    m_stampe->setOrderBy(L("ESER,") + m_orderList + (authorising ? L(",CAP,UEB") : L(",CAP,ART,UEB")));
    for (const char* a : kAmounts)
        m_stampe->setColumnType(authorising ? L("SUM") + QString::fromLatin1(a) : QString::fromLatin1(a), FieldType::Amount);
    m_stampe->setMultiLanguageFields({L("DESANAGRCAP"), L("DESCDR")});
    m_stampe->open();
    return m_stampe;
}

TablePrintSetup TFormStampaPEGResp::PrintSetup() const
{
    TablePrintSetup setup;
    setup.parameters.insert(L("ORDINAMENTO"), m_orderText);
    // one language per print: the folder of the print's language, never the bilingual one
    setup.ownLanguageFolder = true;
    // isHidden tests the tool bar's own flag, whereas isVisible would also be false whenever the
    // form itself is not on screen. The tick counts only while the bar is offered.
    setup.custom = !ToolBar1->isHidden() && ChkStpPers->isChecked();
    setup.currencyFormat = true;
    return setup;
}

// Returns an empty pointer if the template cannot be loaded. Codes come from the range of the
// chosen grouping: by manager, ppCodInizio takes EdtCodRespInizio.
std::shared_ptr<report::Document> TFormStampaPEGResp::PrepareCover()
{
    const QChar language = PrintLanguage();
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L("CopPegResp.rtm"), language, false);
    if (!t)
        return {};
    const bool german = language == QLatin1Char('1');
    const bool manager = ByManager();
    // the cover's words are the print's, in the language of the print
    const CoverTexts italian = manager ? CoverTexts{"Stampa P.E.G. per Resp.", "Resp."} : CoverTexts{"Stampa P.E.G. per C. di R.", "C. di R."};
    const CoverTexts deutsch = manager
        ? CoverTexts{"Druck betreffend den Haushaltsvollzugsplan für den Verantwortlichen", "Verantwortlichen"}
        : CoverTexts{"Druck betreffend den Haushaltsvollzugsplan für die Verantwortungsstelle", "Kostenstelle"};
    const CoverTexts& words = german ? deutsch : italian;
    const bool authorising = Kind() == QLatin1String("A");
    return print::RunCover(this, t, language,
                           {{L("ppTitolo"), L(words.title)},
                            {L("ppRicerca"), L(words.search)},
                            {L("ppTipo"), german ? (authorising ? L("Die Berechtigungen betreffend ") : L("Gebarung"))
                                                 : (authorising ? L("Autorizzatorio") : L("Gestionale"))},
                            {L("ppCodInizio"), (manager ? EdtCodRespInizio : EdtCodCdRInizio)->GetText().trimmed()},
                            {L("ppCodFine"), (manager ? EdtCodRespFine : EdtCodCdRFine)->GetText().trimmed()},
                            {L("ppEser"), EdtEsercizio->GetText().trimmed()},
                            {L("LabelOrdinamento"), m_orderText},
                            {L("ppLblDtaLavoro"), QDate::currentDate().toString(L("dd/MM/yyyy"))}});
}

// True means the cover was shown or printed; a missing template or any print outcome other than
// Printed gives false.
bool TFormStampaPEGResp::StampaCopertina()
{
    std::shared_ptr<report::Document> doc = PrepareCover();
    if (!doc)
        return false;
    // before any Anteprima or Stampa the cover goes to the screen
    if (!ToPrinter()) {
        report::showPreview(doc, this);
        return true;
    }
    QString error;
    return report::printDocument(*doc, this, true, &error) == report::PrintOutcome::Printed;
}

void TFormStampaPEGResp::Abbandona()
{
    CBOrdinamento->setCurrentIndex(0);
    Reset();
}

// The title is put together from pieces, so it is rebuilt here after the captions: caption "X"
// gives " Stampa X" in Italian.
void TFormStampaPEGResp::retranslateOwn()
{
    RetranslateCaptions(this);
    setWindowTitle(L(" ") + tr("Stampa") + L(" ") + m_caption);
}

// The base goes first, so that this form's title is the last one set.
void TFormStampaPEGResp::changeEvent(QEvent* event)
{
    TFormStampaBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateOwn();
}

} // namespace corvan::budget
