/*
 * Prints the yearly budget: either one of seven official statements or a detailed budget by
 * chapter, chosen by the current tab. A change of tab, statement, language or year first sets the
 * bilingual folder, the print language and the template, or reloads stored parameters; the print
 * itself then starts from ApriStampa and comes back through InviaStampa. For an official
 * statement, StampaUfficiale prepares the data through stored functions where needed, opens the
 * data module's datasets for the year and hands them to the report as named pipelines, while
 * PreparaTemplate fills in headings and captions. The differential results take a detour: their
 * parameters are confirmed in a panel and saved before printing. The datasets are shared by the
 * statements, so filters set for one print have to be removed before the next.
 */
#include "budget/preparation/FrmStampaBilPrev.h"

#include "budget/preparation/DMStampePEG.h"
#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/preparation/FramDettCap.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportModel.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <algorithm>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

// Literals are read as UTF-8, which keeps the umlauts and accented letters of the German and
// Italian captions below intact.
QString L(const char* s) { return QString::fromUtf8(s); }

// The official statements, in the order of RGStampa.
enum Voce { Entrata = 0, RiepilogoSpese, QuadroRiassuntivo, RisultatiDiff, Spesa, FunzioniDelegate, UtilizzoContributi };

const char* const kCover = "CopPrevisione.rtm";
// Compared with the session's user name after that is put in upper case, so this constant has to
// stay in upper case too. A match switches revenue and expenditure to their own tables, templates
// and filters.
const char* const kCustomerUser = "DURIDAVODAV";

} // namespace

TFormStampaBilPrev::TFormStampaBilPrev(QWidget* parent) : TBudgetPrintForm(L("FormStampaBilPrev"), parent)
{
    // This acquisition is paired with the Release in the destructor; the two must stay balanced.
    m_tab = TDMTabBase::Acquire();
    m_dm = std::make_unique<TDMStampePEG>(this);

    auto* year = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    year->setObjectName(L("GBEsercizio"));
    auto* yl = new QHBoxLayout(year);
    DBLKEser = new QComboBox(year);
    DBLKEser->setObjectName(L("DBLKEser"));
    yl->addWidget(DBLKEser);
    RGMov = new controls::TCVRadioGroup(this);
    RGMov->setObjectName(L("RGMov"));
    RGMov->SetColumns(2);
    RGMov->SetItems({QString(), QString()});
    // Item 1 ("Tutti") is the default and adds no condition; ApriRighe restricts the rows to those
    // with amounts when item 0 is chosen.
    RGMov->SetItemIndex(1);
    yl->addWidget(RGMov);
    Parametri->addWidget(year);

    auto* state = new TFrQuadroConsuntivo(this);
    state->setObjectName(L("FrQuadroConsuntivo"));
    Parametri->addWidget(state);
    m_stato = state;

    // the language order of the bilingual statements; the frame's language is the detailed print's
    AggiungiOrdineLingue([this] { RGStampaClick(); });
    FrmFramLang1->setVisible(true);

    PGBilPrev = new QTabWidget(this);
    PGBilPrev->setObjectName(L("PGBilPrev"));
    Parametri->addWidget(PGBilPrev, 1);
    // The official page has to be added before the detailed one: retranslateUi titles the pages by
    // position and showEvent opens index 0.
    CreaUfficiali();
    CreaDettCap();

    BtnStampaAnteprima = AggiungiCopertina();
    connect(BtnStampaAnteprima, &QPushButton::clicked, this, [this] { StampaCopertina(); });

    // the year list: up to the year after the last approved budget, newest first
    CFAnno = new TCVOraQuery(BudgetSession(),
                             L("SELECT * FROM VWFRMESERPEG WHERE ESER <= (SELECT CAST(OPZIONE AS INTEGER) + 1 FROM CFOPZIONI "
                               "WHERE DESOPZIONE = 'ANNOAPPBIL') ORDER BY ESER DESC"),
                             this);
    CFAnno->setObjectName(L("CFAnno"));
    CFRisultatiDiff = new TCVOraQuery(BudgetSession(), L("SELECT * FROM CFRISULTATIDIFF WHERE ESER = :ESER"), this);
    CFRisultatiDiff->setObjectName(L("CFRisultatiDiff"));
    for (const char* a : {"IMPQUOTACAPIT", "IMPONERIURBANIZ", "IMPMUTUO", "IMPAVANZODEB", "IMPAVANZOSPESE"})
        CFRisultatiDiff->setColumnType(L(a), FieldType::Amount);
    // the multi-year restricted fund of revenue: the expenditure it covers in the year and the two after
    auto fund = [](const char* column, const char* year) {
        return QStringLiteral("(SELECT CAST(COALESCE(SUM(c.%1), 0) AS BIGINT) FROM VWFRMCFCAPITOLIPEG c WHERE c.APP = 'S' "
                              "AND c.FLCOPFPLUR = 'S' AND c.ESER = %2)")
            .arg(L(column), L(year));
    };
    // Gives one row for a year that has approved budget rows and none otherwise. For 2024, FPREV
    // sums ASSESTATO of 2024, while FPLURV1 and FPLURV2 sum STANZINI of 2025 and 2026. A year
    // without matching chapters yields 0 rather than null, through COALESCE.
    FPV = new TCVOraQuery(BudgetSession(),
                          L("SELECT e.ESER, ") + fund("ASSESTATO", "e.ESER") + L(" FPREV, ") + fund("STANZINI", "e.ESER + 1") +
                              L(" FPLURV1, ") + fund("STANZINI", "e.ESER + 2") +
                              L(" FPLURV2 FROM (SELECT DISTINCT ESER FROM CFBILANCIOPREVISIONE WHERE APP = 'S' AND ESER = :ESER) e"),
                          this);
    FPV->setObjectName(L("FPV"));
    for (const char* a : {"FPREV", "FPLURV1", "FPLURV2"})
        FPV->setColumnType(L(a), FieldType::Amount);

    // the differential results ask their parameters before either button prints
    disconnect(BtnAnteprima, &QPushButton::clicked, this, nullptr);
    // The base form's own click handlers are removed first. If they stayed connected, a click
    // would start the print directly as well as opening the parameter panel through ApriStampa.
    disconnect(BtnStampa, &QPushButton::clicked, this, nullptr);
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { ApriStampa(true); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { ApriStampa(false); });
    connect(DBLKEser, &QComboBox::currentIndexChanged, this, [this] { DBLKEserChange(); });
    connect(PGBilPrev, &QTabWidget::currentChanged, this, [this] { PGBilPrevChange(); });
    connect(FrmFramLang1->Italiano, &QAction::triggered, this, [this] { RGAppartenenzaClick(); });
    connect(FrmFramLang1->Tedesco, &QAction::triggered, this, [this] { RGAppartenenzaClick(); });
    // Captions are set last because retranslateUi touches the controls of both pages and of the
    // parameter panel, which must exist by then.
    retranslateUi();
}

TFormStampaBilPrev::~TFormStampaBilPrev()
{
    // the lists another form had open stay open for it
    for (TCVOraQuery* q : std::as_const(m_opened))
        q->close();
    // The data module is destroyed before the shared tables are released, the reverse of the order
    // in which the constructor obtained them.
    m_dm.reset();
    TDMTabBase::Release();
}

// Builds the page of the official statements and, outside the tabs, the parameter panel of the
// differential results. The panel is a sibling of the tab control, so ApriStampa can hide the one
// and show the other.
void TFormStampaBilPrev::CreaUfficiali()
{
    TSStampa = new QWidget(PGBilPrev);
    TSStampa->setObjectName(L("TSStampa"));
    auto* v = new QVBoxLayout(TSStampa);
    RGStampa = new controls::TCVRadioGroup(TSStampa);
    RGStampa->setObjectName(L("RGStampa"));
    RGStampa->SetColumns(2);
    // Seven empty captions, filled by retranslateUi. Their positions are the values of Voce, and
    // TemplateName, StampaUfficiale and the cover titles all rely on that order.
    RGStampa->SetItems({QString(), QString(), QString(), QString(), QString(), QString(), QString()});
    // The first statement is selected before OnChange is connected, so RGStampaClick does not run
    // while the form is still half built.
    RGStampa->SetItemIndex(0);
    v->addWidget(RGStampa);
    RGValuta = new controls::TCVRadioGroup(TSStampa);
    RGValuta->setObjectName(L("RGValuta"));
    RGValuta->SetItems({QString(), QString()});
    RGValuta->SetItemIndex(1);
    // The currency choice stays hidden and disabled, fixed on item 1, the euro.
    RGValuta->setVisible(false);
    RGValuta->setEnabled(false);
    v->addWidget(RGValuta);
    PGBilPrev->addTab(TSStampa, QString());
    connect(RGStampa, &controls::TCVRadioGroup::OnChange, this, [this] { RGStampaClick(); });

    // the parameters of the differential results, shown in place of the pages
    PnlRisDiff = new QGroupBox(this);
    PnlRisDiff->setObjectName(L("PnlRisDiff"));
    auto* g = new QGridLayout(PnlRisDiff);
    int row = 0;
    // Adds one caption and amount edit as the next row of the grid and stores the edit in the
    // reference passed. The label is handed back when the caller asks for it, as for the last
    // field, whose caption must be hidden together with its edit.
    auto edit = [&](controls::TCVCurrencyEdit*& e, const char* name, const char* caption, QLabel** label = nullptr) {
        e = new controls::TCVCurrencyEdit(PnlRisDiff);
        e->setObjectName(QString::fromLatin1(name));
        e->SetText(L("0,00"));
        auto* l = TrCaption(new QLabel(PnlRisDiff), caption, tr);
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row++, 1);
        if (label)
            *label = l;
    };
    edit(EdtCapitale, "EdtCapitale", QT_TR_NOOP("Quote di capitale amm.to dei mutui"));
    edit(EdtQuote, "EdtQuote", QT_TR_NOOP("Quote di oneri di urbanizzazione"));
    edit(EdtPercentuale, "EdtPercentuale", QT_TR_NOOP("Quote di oneri di urbanizzazione (%)"));
    // The percentage is the one parameter with limits: it is kept between 0 and 100.
    EdtPercentuale->SetMaxValue(100);
    EdtPercentuale->SetMinValue(0);
    edit(EdtMutuo, "EdtMutuo", QT_TR_NOOP("Mutuo per debiti fuori bilancio"));
    edit(EdtAvanzo, "EdtAvanzo", QT_TR_NOOP("Avanzo di amministrazione per debiti fuori bilancio"));
    edit(EdtAvFinSpeseCorr, "EdtAvFinSpeseCorr", QT_TR_NOOP("Avanzo di amministrazione per il fin. di spese correnti"), &LblAvFinSpeseCorr);
    auto* buttons = new QHBoxLayout;
    BtnOk = TrCaption(new QPushButton(PnlRisDiff), QT_TR_NOOP("Conferma"), tr);
    BtnOk->setObjectName(L("BtnOk"));
    BtnCancella = TrCaption(new QPushButton(PnlRisDiff), QT_TR_NOOP("Annulla"), tr);
    BtnCancella->setObjectName(L("BtnCancella"));
    for (QPushButton* b : {BtnOk, BtnCancella}) {
        // Without this, Qt may let Enter in one of the amount edits press a button of the dialog
        // and confirm or cancel the panel by accident.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    g->addLayout(buttons, row, 0, 1, 2);
    PnlRisDiff->setVisible(false);
    Parametri->addWidget(PnlRisDiff);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { BtnCancellaClick(); });
}

// Runs the form modally from the stack: the call returns when the form is closed, and the
// destructor then closes the lists it had opened.
void TFormStampaBilPrev::ShowForm(QWidget* parent, const QString& caption, const QString& user)
{
    TFormStampaBilPrev form(parent);
    form.Setup(caption, user);
    form.exec();
}

// Loads what depends on the session each time the form is shown: year list, chapter lists,
// customer variant and statute. The order matters, since the year can be selected only after the
// list is filled and the captions need the statute before retranslateUi runs.
void TFormStampaBilPrev::showEvent(QShowEvent* event)
{
    // the lists the form reads, the customer variant and the special statute
    ApriElenco(CFAnno);
    // Signals are blocked while the list is refilled, otherwise clearing it and adding the first
    // year would run DBLKEserChange on a half-filled list.
    DBLKEser->blockSignals(true);
    DBLKEser->clear();
    for (bool ok = CFAnno->active() && !CFAnno->isEmpty() && (CFAnno->first(), true); ok && !CFAnno->eof(); CFAnno->next())
        DBLKEser->addItem(CFAnno->fieldByName(L("ESER"))->asString());
    DBLKEser->blockSignals(false);
    // Queries recorded in m_opened are the ones the destructor closes.
    TSBilDettCap->CaricaListe(&m_opened);
    // the session tells its schema user: the body's user name
    m_cliente = BudgetSession() && BudgetSession()->userName().toUpper() == QLatin1String(kCustomerUser);
    m_indStatSpeciale = print::GetIndStatSpeciale(print::PrintOptions());
    m_stato->MostraStatoBilancio(1);
    bool ok = false;
    // Proposes the year after the last approved budget: an option of 2023 selects 2024. When the
    // option is missing or not a number, the selection stays on the first entry, the newest year.
    const qint64 approved = print::PrintOptions().option(L("ANNOAPPBIL")).value_or(QString()).trimmed().toLongLong(&ok);
    if (ok)
        SetEsercizio(QString::number(approved + 1));
    // Bilingual installations do not use the surplus for current expenditure, so its edit and
    // label are hidden here; PreparaTemplate leaves the same figure out of the printed statement.
    const bool bilingual = InstallazioneBilingue();
    EdtAvFinSpeseCorr->setVisible(!bilingual);
    LblAvFinSpeseCorr->setVisible(!bilingual);
    // Repeated here because the caption of the delegated functions depends on m_indStatSpeciale,
    // which was still unread when the constructor set the texts.
    retranslateUi();
    PGBilPrev->setCurrentIndex(0);
    // Called explicitly because selecting page 0 emits no change when it is already current, and
    // the folder, language and template would then not be set.
    PGBilPrevChange();
    TBudgetPrintForm::showEvent(event);
}

QString TFormStampaBilPrev::Esercizio() const { return DBLKEser->currentText().trimmed(); }

// A year that is not in the list leaves the current selection as it is.
void TFormStampaBilPrev::SetEsercizio(const QString& year)
{
    const int i = DBLKEser->findText(year);
    if (i >= 0)
        DBLKEser->setCurrentIndex(i);
}

// Asks for the current page, not for its visibility, so the answer stays the same while the
// parameter panel hides the tabs.
bool TFormStampaBilPrev::Ufficiali() const { return PGBilPrev->currentWidget() == TSStampa; }

// The detailed print uses a single language. Installations with one language get '0'; the others
// get the code that GetLinguaMenu derives from the two checked states, 0 standing for Italian and
// 1 for German.
QChar TFormStampaBilPrev::LinguaDettaglio() const
{
    if (!InstallazioneBilingue())
        return QLatin1Char('0');
    print::LanguageMenu menu{{{0, FrmFramLang1->Italiano->isChecked()}, {1, FrmFramLang1->Tedesco->isChecked()}}};
    return print::GetLinguaMenu(&menu);
}

// Names the template for the current page, statement and customer variant. For the expenditure
// summary this is just the template of title 1; StampaUfficiale replaces it for titles 2 and 3.
QString TFormStampaBilPrev::TemplateName() const
{
    if (!Ufficiali())
        return TSBilDettCap->Entrata() ? L("RptBilPrevDettCapE.rtm") : L("RptBilPrevDettCapS.rtm");
    switch (RGStampa->ItemIndex()) {
    case RiepilogoSpese: return L("RptRiepGenS1.rtm");
    case QuadroRiassuntivo: return L("RptQdRias.rtm");
    case RisultatiDiff: return L("RptRisDiff.rtm");
    case Spesa: return m_cliente ? L("RptBilPrevSPelno.rtm") : L("RptBilPrevS.rtm");
    case FunzioniDelegate: return m_indStatSpeciale == QLatin1String("1") ? L("RptFunDelMorvento.rtm") : L("RptFunDel.rtm");
    case UtilizzoContributi: return L("RptUtContr.rtm");
    // Also reached when no statement is selected, so a name is returned in that case too.
    default: return m_cliente ? L("RptBilPrevEpELNO.rtm") : L("RptBilPrevE.rtm");
    }
}

// Prepares folder and language for the chosen statement, then refreshes the template choice, which
// depends on them. On the detailed page it does nothing, since RGAppartenenzaClick sets these
// values there. Choosing the differential results also loads their stored amounts.
void TFormStampaBilPrev::RGStampaClick()
{
    if (!Ufficiali())
        return;
    // the official statements print the bilingual layouts in the menu's language order
    SetCartellaBilingue(true);
    SetPrintLanguage(QChar());
    RefreshCustom();
    if (RGStampa->ItemIndex() == RisultatiDiff)
        CaricaRisultatiDiff();
}

// The counterpart of RGStampaClick for the detailed page. It is also connected to the language
// frame's actions, so it must return at once while the official page is current, or it would
// replace the bilingual folder with the single-language one.
void TFormStampaBilPrev::RGAppartenenzaClick()
{
    if (Ufficiali())
        return;
    // the detailed print: one language, the language frame's
    SetCartellaBilingue(false);
    SetPrintLanguage(LinguaDettaglio());
    AzzeraFiltri();
    RefreshCustom();
}

void TFormStampaBilPrev::PGBilPrevChange()
{
    const bool official = Ufficiali();
    BtnStampaAnteprima->setEnabled(official);
    // Both pages restart from their first choice after a change of tab. The click handlers are
    // then called directly below, so the print settings are renewed even if the index was already
    // 0.
    RGStampa->SetItemIndex(0);
    TSBilDettCap->RGAppartenenza->SetItemIndex(0);
    ToolBarLang->setEnabled(official);
    if (official) {
        AzzeraFiltri();
        RGStampaClick();
    } else {
        RGAppartenenzaClick();
    }
}

// Keeps the parameters in step with the year. The year list stays enabled while the panel is open,
// so a change there replaces amounts typed but not yet confirmed.
void TFormStampaBilPrev::DBLKEserChange()
{
    if (Ufficiali() && RGStampa->ItemIndex() == RisultatiDiff)
        CaricaRisultatiDiff();
}

// An open parameter panel is closed first, which brings back the tabs and the print buttons; the
// form then returns to the first statement.
void TFormStampaBilPrev::Abbandona()
{
    if (PnlRisDiff->isVisible())
        BtnCancellaClick();
    RGStampa->SetItemIndex(0);
    RGStampaClick();
}

// --- differential results -------------------------------------------------------------------------

void TFormStampaBilPrev::CaricaRisultatiDiff()
{
    // The query is closed so that it runs again with the new year. An empty or non-numeric year
    // binds null, which matches no row, and the edits then show zero.
    CFRisultatiDiff->close();
    bool ok = false;
    const qint64 year = Esercizio().toLongLong(&ok);
    CFRisultatiDiff->paramByName(L("ESER")).setValue(ok ? QVariant(year) : QVariant());
    CFRisultatiDiff->open();
    const bool found = !CFRisultatiDiff->isEmpty();
    auto amount = [&](controls::TCVCurrencyEdit* e, const char* field) {
        const TField* f = found ? CFRisultatiDiff->findField(L(field)) : nullptr;
        // Stored amounts are in cents and the edit counts in units of 1/Scale, hence the factor
        // Scale / 100. ValoriStampa divides by the same factor on the way back, so both must
        // change together. A missing row, field or value gives 0.
        e->SetValue4(f && !f->isNull() ? f->asAmount().cents() * (controls::TCVCurrencyEdit::Scale / 100) : 0);
    };
    amount(EdtCapitale, "IMPQUOTACAPIT");
    amount(EdtAvanzo, "IMPAVANZODEB");
    amount(EdtMutuo, "IMPMUTUO");
    amount(EdtQuote, "IMPONERIURBANIZ");
    amount(EdtAvFinSpeseCorr, "IMPAVANZOSPESE");
    const TField* p = found ? CFRisultatiDiff->findField(L("PERCONERIURBANIZ")) : nullptr;
    // The percentage is not an amount, so it is read as a floating-point number and skips the
    // conversion from cents.
    EdtPercentuale->SetValue(p && !p->isNull() ? p->asFloat() : 0);
}

// Passes the parameters by position, as the text shown in the edits. The sequence is that of the
// stored function and differs from the panel: the surplus and the loan come before the
// urbanisation quotas. Returns false when the call fails.
bool TFormStampaBilPrev::SalvaRisultatiDiff()
{
    QStringList args{Esercizio(),
                     EdtCapitale->GetText().trimmed(),
                     EdtAvanzo->GetText().trimmed(),
                     EdtMutuo->GetText().trimmed(),
                     EdtQuote->GetText().trimmed(),
                     EdtPercentuale->GetText().trimmed(),
                     EdtAvFinSpeseCorr->GetText().trimmed(),
                     GetSessionCode()};
    return CallStoredFunction(BudgetProc(), L("PkContStampa"), L("fnCFRisultatiDiffUpd"), args);
}

void TFormStampaBilPrev::BtnOkClick()
{
    // The panel has to be closed before printing, because InviaStampa refuses the differential
    // results while it is open.
    BtnCancellaClick();
    if (SalvaRisultatiDiff()) {
        // The base methods are called directly. ApriStampa would find the panel closed and open it
        // again instead of printing. If saving fails, nothing is printed.
        if (m_panelFromPreview)
            TBudgetPrintForm::Anteprima();
        else
            TBudgetPrintForm::Stampa();
    }
    // Runs after a failed save as well, so the query reflects what is actually stored.
    CFRisultatiDiff->refresh();
}

// Undoes exactly what ApriStampa changed to show the panel. It serves confirmation as well as
// cancelling and does not restore the typed amounts.
void TFormStampaBilPrev::BtnCancellaClick()
{
    PnlRisDiff->setVisible(false);
    PGBilPrev->setVisible(true);
    BtnAnteprima->setEnabled(true);
    BtnStampa->setEnabled(true);
    RGMov->setEnabled(true);
}

bool TFormStampaBilPrev::ApriStampa(bool preview)
{
    // the differential results ask their parameters first; the print follows "Conferma"
    if (Ufficiali() && RGStampa->ItemIndex() == RisultatiDiff && !PnlRisDiff->isVisible()) {
        // Remembers which button was pressed, so that BtnOkClick can go on with a preview or a
        // print.
        m_panelFromPreview = preview;
        // A preview reads the stored amounts again; the print button opens the panel with what the
        // edits already hold.
        if (preview)
            CaricaRisultatiDiff();
        PGBilPrev->setVisible(false);
        PnlRisDiff->setVisible(true);
        BtnAnteprima->setEnabled(false);
        BtnStampa->setEnabled(false);
        RGMov->setEnabled(false);
        // False here means that nothing has been printed yet: the real print starts from
        // BtnOkClick.
        return false;
    }
    return preview ? TBudgetPrintForm::Anteprima() : TBudgetPrintForm::Stampa();
}

// --- printing --------------------------------------------------------------------------------------

bool TFormStampaBilPrev::InviaStampa()
{
    if (!Ufficiali())
        return StampaDettCap();
    const int item = RGStampa->ItemIndex();
    // Tests isHidden rather than isVisible: it reflects the panel's own state even when the form
    // itself is not on screen.
    if (item == RisultatiDiff && !PnlRisDiff->isHidden())
        return false;
    SetCartellaBilingue(true);
    SetPrintLanguage(QChar());
    const bool printed = StampaUfficiale(item);
    // Closes the wait frame for every way out of StampaUfficiale, including the early returns
    // after a failed preparing call, which leave it open.
    forms::HideWaitFrame();
    return printed;
}

// Opens the main rows of a statement for the chosen year. The condition in movimentati is added
// when RGMov is on item 0; an empty string means that the statement ignores that choice. For
// revenue the filter becomes "ESER = :ESER AND ( COALESCE(ESERCORSO, 0) + ... ) > 0", so rows
// whose amounts add up to zero are left out.
void TFormStampaBilPrev::ApriRighe(TCVOraDataSet* rows, const QString& movimentati)
{
    rows->close();
    QString filter = L("ESER = :ESER");
    if (!movimentati.isEmpty() && RGMov->ItemIndex() == 0)
        filter += L(" AND ") + movimentati;
    // The filter is replaced before the parameter is bound, because it is the filter that contains
    // :ESER.
    rows->setFilterSql(filter);
    rows->paramByName(L("ESER")).setValue(Esercizio().toLongLong());
    rows->open();
}

void TFormStampaBilPrev::ApriSulAnno(TCVOraDataSet* ds)
{
    // read whole for the year and linked by the template, not re-read for each row printed
    ds->close();
    // Without a master, the detail no longer follows the current main row and can be read once for
    // the whole year.
    ds->setMasterSource(nullptr);
    if (auto* q = qobject_cast<TCVOraQuery*>(ds)) {
        QString sql = q->sql();
        // Drops the restriction to the master's title, for which no value would be supplied any
        // more. The text must match to the letter, spaces included; on later prints it is already
        // gone and the replacement changes nothing.
        sql.replace(L(" AND SUBSTR(UEB, 1, 1) = :CODTIT"), QString());
        q->setSql(sql);
    } else {
        ds->setFilterSql(L("ESER = :ESER"));
    }
    ds->paramByName(L("ESER")).setValue(Esercizio().toLongLong());
    ds->open();
}

// Opens the surplus and deficit rows and their totals, each with its own filter. Both are closed
// first so that the new filters apply from the start; an empty filter text turns filtering off.
void TFormStampaBilPrev::ApriAvDisav(const QString& rowFilter, const QString& totFilter)
{
    for (TCVOraQuery* q : {m_dm->TblAvDisav, m_dm->TblTotAvDis})
        q->close();
    m_dm->TblAvDisav->setFilter(rowFilter);
    m_dm->TblAvDisav->setFiltered(!rowFilter.isEmpty());
    m_dm->TblTotAvDis->setFilter(totFilter);
    m_dm->TblTotAvDis->setFiltered(!totFilter.isEmpty());
    m_dm->TblAvDisav->open();
    m_dm->TblTotAvDis->open();
}

// Clears both the SQL filter and the dataset filter. Either one left behind would restrict the
// next statement, for example keeping an expenditure print on the surplus rows of revenue.
void TFormStampaBilPrev::ChiudiAvDisav()
{
    // the next statement finds the surplus and deficit rows unrestricted
    for (TCVOraQuery* q : {m_dm->TblAvDisav, m_dm->TblTotAvDis}) {
        q->close();
        q->setFilterSql(QString());
        q->setFilter(QString());
        q->setFiltered(false);
    }
}

report::MemoryPipeline* TFormStampaBilPrev::ValoriStampa()
{
    // the year, for the page headers (printed before the first row is read), and the capital quotas
    // that the second difference of the differential results takes away, in cents
    m_parametri = std::make_unique<report::MemoryPipeline>(
        L("ppParametri"), std::vector<report::MemoryPipeline::Field>{{L("ESER"), report::ValueType::Text}, {L("CAPITALE"), report::ValueType::Amount}});
    // The year is taken as text. The amount goes from the edit's units back to cents, the reverse
    // of the conversion in CaricaRisultatiDiff.
    m_parametri->addRow({report::Value(Esercizio()),
                         report::Value(Amount::fromCents(EdtCapitale->GetValue4() / (controls::TCVCurrencyEdit::Scale / 100)))});
    // The form keeps ownership through m_parametri. The pointer is valid until the next call
    // replaces the pipeline, so it must be fetched anew for each print.
    return m_parametri.get();
}

// Wraps the detail datasets in named pipelines, adds the year's parameters and runs the report.
// The wrappers live just as long as this call, while data keeps plain pointers to them, so a
// PrintData must not be printed again after it returns.
bool TFormStampaBilPrev::Esegui(PrintData& data, TCVOraDataSet* rows, const QList<QPair<QString, TCVOraDataSet*>>& others)
{
    std::vector<std::unique_ptr<report::DataSetPipeline>> pipes;
    for (const auto& [name, ds] : others) {
        // Datasets already opened by the caller keep their filters and rows; the others are opened
        // here.
        if (!ds->active())
            ds->open();
        pipes.push_back(std::make_unique<report::DataSetPipeline>(name, ds));
        data.otherPipelines.push_back(pipes.back().get());
    }
    data.otherPipelines.push_back(ValoriStampa());
    data.dataSet = rows;
    return EseguiReport(data);
}

// Prepares and prints one official statement. Most cases choose main rows, details and heading
// names and then share the print at the end; the expenditure summary and the general summary run
// their own reports and return from their case. False means that nothing was printed.
bool TFormStampaBilPrev::StampaUfficiale(int item)
{
    m_item = item;
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    const QString y = Esercizio();
    // Without a year there is nothing to filter on. The wait frame is closed before the message,
    // so that it does not stay up behind the dialog.
    if (y.isEmpty()) {
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, MsgButton::BtnOk);
        return false;
    }
    const qint64 year = y.toLongLong();
    const QString yearFilter = L("ESER = %1").arg(year);
    PrintData data;
    data.templateFile = TemplateName();
    data.emptyTitle = windowTitle();
    QList<QPair<QString, TCVOraDataSet*>> others;
    TCVOraDataSet* rows = nullptr;
    // every preparing call is checked: after a failure its message is shown and nothing prints
    auto call = [&](const char* package, const char* function, QStringList args) {
        // Returns the arguments as the call left them, so output values can be read from the list.
        // An empty list signals failure, which is unambiguous because each caller passes at least
        // the year.
        if (CallStoredFunction(BudgetProc(), L(package), L(function), args))
            return args;
        return QStringList();
    };
    switch (item) {
    case Entrata: {
        rows = m_cliente ? static_cast<TCVOraDataSet*>(m_dm->TblStampaBilancioEPelno) : m_dm->TblStampaBilancioE;
        ApriRighe(rows, m_cliente ? L("( COALESCE(ESERCORSO, 0) + COALESCE(ESERCHIUSO, 0) + COALESCE(PREV1, 0) ) > 0")
                                  : L("( COALESCE(ESERCORSO, 0) + COALESCE(ESERCHIUSO, 0) + COALESCE(PREV1, 0) + COALESCE(PREV2, 0) ) > 0"));
        TCVOraDataSet* tit = m_cliente ? static_cast<TCVOraDataSet*>(m_dm->TblDettaglioTitEPelno) : m_dm->TblDettaglioTitE;
        TCVOraDataSet* cat = m_cliente ? static_cast<TCVOraDataSet*>(m_dm->TblDettaglioCatEPelno) : m_dm->TblDettaglioCatE;
        ApriSulAnno(tit);
        ApriSulAnno(cat);
        // The rows stop at ID 4, while the total takes in all surplus rows of the year. For 2024
        // the first filter reads "ESER = 2024 AND FLAVDISAV = 'A' AND ID < 5".
        ApriAvDisav(yearFilter + L(" AND FLAVDISAV = 'A' AND ID < 5"), yearFilter + L(" AND FLAVDISAV = 'A'"));
        others = {{L("DBDettaglioTit"), tit}, {L("DBDettaglioCat"), cat}, {L("DBAvDisav"), m_dm->TblAvDisav}, {L("ppTotAvDis"), m_dm->TblTotAvDis}};
        data.headingLabel = L("LabelPrevIta");
        data.coatOfArms = L("StemmaPrev");
        break;
    }
    case RiepilogoSpese: {
        // The rows of this summary are read after the stored function has succeeded; on failure
        // the statement stops here.
        QStringList done = call("PkContPEG", "fnPrnRiepBilPrevS", {y});
        if (done.isEmpty())
            return false;
        rows = m_dm->TblRiepGenSpese;
        rows->close();
        rows->setFilterSql(L("ESER = :ESER"));
        rows->paramByName(L("ESER")).setValue(year);
        m_dm->TblRiepGenSpese->setOrderBy(L("ESER, ID"));
        rows->open();
        // Checked before the filter by title, so the message appears when the year has no rows at
        // all, not when a single title is empty.
        if (rows->isEmpty()) {
            rows->close();
            forms::HideWaitFrame();
            ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, MsgButton::BtnOk | MsgButton::BtnDettagli);
            return false;
        }
        // one print per title; an empty title prints nothing and says nothing
        bool printed = false;
        const char* const templates[] = {"RptRiepGenS1.rtm", "RptRiepGenS2.rtm", "RptRiepGenS3.rtm"};
        for (int n = 1; n <= 3; ++n) {
            // The dataset is reopened for each title, so the report and the emptiness check see
            // the rows of that title alone.
            rows->close();
            rows->setFilter(L("CODTIT = '%1'").arg(n));
            rows->setFiltered(true);
            rows->open();
            if (rows->isEmpty())
                continue;
            // A fresh copy for each title: Esegui appends pipeline pointers that are no longer
            // valid after it returns, and they must not pile up in the shared data.
            PrintData one = data;
            one.templateFile = L(templates[n - 1]);
            // The template of title 1 names its heading and coat of arms differently from the
            // other two.
            one.headingLabel = n == 1 ? L("LabelComuneIta") : L("LComuneIta");
            one.coatOfArms = n == 1 ? L("StemmaComune") : L("SComune");
            // Esegui stands to the left of the "or" on purpose. With the operands swapped, a
            // printed title 1 would short-circuit the test and titles 2 and 3 would never run.
            printed = Esegui(one, rows, {}) || printed;
        }
        rows->close();
        // The title filter is removed so that the next summary starts from the rows of all titles.
        rows->setFilter(QString());
        rows->setFiltered(false);
        return printed;
    }
    case QuadroRiassuntivo: {
        // The third argument is a placeholder that the function replaces with the name of the view
        // to print, read back below as done.value(2).
        const QStringList done = call("PKCONTSTAMPA", "fnVwPRNQuaGenRias", {y, GetSessionCode(), L("?")});
        if (done.isEmpty())
            return false;
        data.view = done.value(2);
        data.keyFields = L("ESERE");
        data.orderFields = L("BLOCCOE;CODTITE;CODTITS");
        data.languageColumns = {L("DESTITE"), L("DESTITS")};
        data.amountColumns = {L("SUMPREV1E"), L("SUMPREV1S")};
        data.headingLabel = L("LabelQIta");
        data.coatOfArms = L("StemmaQ");
        FPV->close();
        FPV->paramByName(L("ESER")).setValue(year);
        FPV->open();
        ApriAvDisav(QString(), QString());
        // This list keeps the pipeline alive until EseguiReport returns, since data holds just a
        // pointer to it.
        std::vector<std::unique_ptr<report::DataSetPipeline>> pipes;
        pipes.push_back(std::make_unique<report::DataSetPipeline>(L("ppDBFPV"), FPV));
        data.otherPipelines.push_back(pipes.back().get());
        data.otherPipelines.push_back(ValoriStampa());
        // An empty view name skips the report, yet the queries opened above are still closed and
        // their filters cleared.
        const bool printed = !data.view.trimmed().isEmpty() && EseguiReport(data);
        FPV->close();
        ChiudiAvDisav();
        return printed;
    }
    case RisultatiDiff: {
        rows = m_dm->TblRisDiff;
        rows->close();
        // This table is selected by putting the year in ID, not in ESER, so ApriRighe cannot be
        // used. The typed parameters reach the report through ValoriStampa and PreparaTemplate.
        rows->setFilterSql(L("ID = :ID"));
        rows->paramByName(L("ID")).setValue(year);
        rows->open();
        data.headingLabel = L("LabelCIta");
        data.coatOfArms = L("StemmaC");
        break;
    }
    // Mirrors the revenue case with the deficit rows ('D') in place of the surplus. There is no
    // detail by category, and rows and totals share the same filter.
    case Spesa: {
        rows = m_cliente ? static_cast<TCVOraDataSet*>(m_dm->TblStampaBilancioSPelno) : m_dm->TblStampaBilancioS;
        ApriRighe(rows, m_cliente ? L("( COALESCE(ESERCORSO, 0) + COALESCE(ESERCHIUSO, 0) + COALESCE(PREV1, 0) ) > 0")
                                  : L("( COALESCE(ESERCORSO, 0) + COALESCE(ESERCHIUSO, 0) + COALESCE(PREV1, 0) + COALESCE(PREV2, 0) ) > 0"));
        TCVOraDataSet* tit = m_cliente ? static_cast<TCVOraDataSet*>(m_dm->TblDettaglioTitSPelno) : m_dm->TblDettaglioTitS;
        ApriSulAnno(tit);
        ApriAvDisav(yearFilter + L(" AND FLAVDISAV = 'D'"), yearFilter + L(" AND FLAVDISAV = 'D'"));
        others = {{L("DBDettaglioTit"), tit}, {L("DBAvDisav"), m_dm->TblAvDisav}, {L("ppTotAvDis"), m_dm->TblTotAvDis}};
        data.headingLabel = L("LblComuneIta");
        data.coatOfArms = L("Stemma");
        break;
    }
    case FunzioniDelegate:
    case UtilizzoContributi: {
        // The two statements differ in stored function, arguments and tables, but share the rest,
        // including the component names in the template.
        const bool delegated = item == FunzioniDelegate;
        const QStringList done = delegated ? call("PkContPEG", "fnPrnBilPrevDelReg", {y, L("S"), GetSessionCode()})
                                           : call("PkContPEG", "fnPrnBilPrevFondiCom", {y, GetSessionCode()});
        if (done.isEmpty())
            return false;
        rows = delegated ? m_dm->TblDelReg : m_dm->TblFondiCom;
        // The empty condition makes these two statements print all their rows, whatever RGMov
        // says.
        ApriRighe(rows, QString());
        TCVOraDataSet* tit = delegated ? m_dm->TblDettTitDelReg : m_dm->TblDettTitFondiCom;
        ApriSulAnno(tit);
        others = {{L("DBDettaglioTit"), tit}};
        data.headingLabel = L("LblComuneIta");
        data.coatOfArms = L("Stemma");
        break;
    }
    default:
        return false;
    }
    const bool printed = Esegui(data, rows, others);
    // Details are closed after the report has finished reading them. ChiudiAvDisav follows,
    // because closing alone would leave the surplus and deficit filters set.
    for (const auto& o : others)
        o.second->close();
    ChiudiAvDisav();
    rows->close();
    return printed;
}

// Fills in the loaded template before it prints. Each component is looked up by name and skipped
// when the template lacks it, so one routine serves official and detailed layouts alike.
void TFormStampaBilPrev::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool german = PrintLanguage() == QLatin1Char('1');
    if (CartellaBilingue()) {
        // the heading in the second language beside the first
        QString second = data.headingLabel;
        // The second heading follows a naming rule: LabelPrevIta has its counterpart in
        // LabelPrevDeu. A heading label must therefore contain "Ita" and have a "Deu" twin to be
        // filled in.
        second.replace(L("Ita"), L("Deu"));
        if (auto* c = report.component(second))
            c->text = print::GetIntestazioneEnteLingue(options, true, &menu).value(1);
    }
    // the detailed print's summary page carries the heading and coat of arms again
    for (const char* side : {"", "S"}) {
        // Covers two names, LblComuneItaRiepBDC and the same with a final S; the coat of arms
        // below follows the same pattern.
        if (auto* c = report.component(L("LblComuneItaRiepBDC") + L(side)))
            c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
        if (auto* c = report.component(L("StemmaRiepBDC") + L(side)))
            print::CaricaStemma(options, *c);
    }
    // the restriction captions of the detailed print
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it)
        if (auto* c = report.component(it.key()))
            c->text = it.value();
    // What follows concerns the differential results alone; their template is recognised by its
    // file name.
    if (data.templateFile != QLatin1String("RptRisDiff.rtm"))
        return;
    // the revenue rows' captions by the kind of body; the parameters as typed
    const QString kind = print::GetSiglaTipoEnte(options).trimmed();
    // Kinds C and P count one revenue title more: their first caption ends in "I - II - III" and
    // the second adds title IV. Other kinds get "I - II" and stop at title III.
    const bool wide = kind == QLatin1String("C") || kind == QLatin1String("P");
    const QString t1 = wide ? L("Entrate titolo I - II - III") : L("Entrate titolo I - II");
    const QString t2 = wide ? L("(av. + titoli I + II + III + IV)") : L("(av. + titoli I + II + III)");
    const QString t3 = wide ? L("Einnahmen I - II - III") : L("Einnahmen I - II");
    const QString t4 = wide ? L("(Übersch.+I.+II.+III.+IV.Titel)") : L("(Übersch.+I.+II.+III.Titel)");
    const bool bilingual = CartellaBilingue();
    // In a single-language print the first two labels carry the chosen language. In a bilingual
    // one they stay Italian, and labels 3 and 4 supply the German beside them.
    const QHash<QString, QString> texts{{L("ppLblTitoli1"), german && !bilingual ? t3 : t1},
                                        {L("ppLblTitoli2"), german && !bilingual ? t4 : t2},
                                        {L("ppLblTitoli3"), t3},
                                        {L("ppLblTitoli4"), t4},
                                        {L("ppPercentualeita"), L("(") + EdtPercentuale->GetText().trimmed() + L(" %)")},
                                        {L("ppPercentualedeu"), L("(") + EdtPercentuale->GetText().trimmed() + L(" %)")},
                                        {L("ppCapitale"), EdtCapitale->GetText().trimmed()},
                                        {L("ppQuote"), EdtQuote->GetText().trimmed()},
                                        {L("ppAvanzo"), EdtAvanzo->GetText().trimmed()},
                                        {L("ppMutuo"), EdtMutuo->GetText().trimmed()},
                                        {L("ppAvFinSpeseCorr"), bilingual ? QString() : EdtAvFinSpeseCorr->GetText().trimmed()}};
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (auto* c = report.component(it.key()))
            c->text = it.value();
    // The bilingual layout does not show the surplus for current expenditure, so its captions and
    // amount are hidden, as showEvent does with the edit.
    if (bilingual)
        for (const char* hidden : {"ppLblAvFinita", "ppLblAvFindeu", "ppLblAvFin", "ppAvFinSpeseCorr"})
            if (auto* c = report.component(L(hidden)))
                c->visible = false;
}

// Prints the cover of the selected statement. The bilingual folder is requested first and its
// state then read back, because that decides between one language and both.
bool TFormStampaBilPrev::StampaCopertina()
{
    SetCartellaBilingue(true);
    SetPrintLanguage(QChar());
    // Indexed by the statement's position, so the entries must keep the order of RGStampa.
    const struct {
        const char *it, *de;
    } titles[] = {{"Parte I - Entrate", "I. Teil - Einnahmen"},
                  {"Riepilogo generale delle spese", "Allgemeine zusammenfassung der ausgaben"},
                  {"Quadro Generale Riassuntivo", "Allgemeine zusammenfassung"},
                  {"Risultati Differenziali", "Vergleichsergebnisse"},
                  {"Parte II - Spesa", "II. Teil - Ausgaben"},
                  {"Funzioni Delegate dalla Regione", "Von der autonomen provinz übertragene befugnisse"},
                  {"Utilizzo di Contributi e Trasferimenti", "Verwendung der beiträge und zuweisungen"}};
    // Keeps the index inside the table of titles: with no selection, -1 becomes 0 and the revenue
    // cover is printed.
    const int item = qBound(0, RGStampa->ItemIndex(), 6);
    const bool bilingual = CartellaBilingue();
    const bool german = !bilingual && PrintLanguage() == QLatin1Char('1');
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const QStringList heading = print::GetIntestazioneEnteLingue(print::PrintOptions(), bilingual, &menu);
    QHash<QString, QString> texts{{L("ppLblDtaLavoro"), CurrentWorkDate().toString(L("dd/MM/yyyy"))},
                                  {L("ppEsercizio"), Esercizio()},
                                  {L("ppTipoStampa"), L(german ? titles[item].de : titles[item].it)},
                                  {L("LabelFirstPageComuneIta"), heading.value(0)}};
    // The second-language texts are added for the bilingual cover, where heading holds the German
    // name of the body at position 1.
    if (bilingual) {
        texts.insert(L("ppEsercizio_d"), Esercizio());
        texts.insert(L("ppTipoStampa_d"), L(titles[item].de));
        texts.insert(L("LabelFirstPageComuneDeu"), heading.value(1));
    }
    return InviaCopertina(L(kCover), texts);
}

// Sets the texts that depend on the language. It runs from the constructor and again from
// showEvent, so it must give the same result however often it is called.
void TFormStampaBilPrev::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    DBLKEser->setToolTip(tr("Esercizio di cui stampare il bilancio"));
    RGMov->ItemButton(0)->setText(tr("Movimentati"));
    RGMov->ItemButton(1)->setText(tr("Tutti"));
    PGBilPrev->setTabText(0, tr("Ufficiali"));
    PGBilPrev->setTabText(1, tr("Bilancio dettagliato per Capitolo"));
    RGStampa->setToolTip(tr("Tipo di stampa"));
    RGStampa->ItemButton(0)->setText(tr("Entrata"));
    RGStampa->ItemButton(1)->setText(tr("Riepilogo generale delle spese"));
    RGStampa->ItemButton(2)->setText(tr("Quadro generale riassuntivo"));
    RGStampa->ItemButton(3)->setText(tr("Risultati differenziali"));
    RGStampa->ItemButton(4)->setText(tr("Spesa"));
    RGStampa->ItemButton(5)->setText(m_indStatSpeciale == QLatin1String("1") ? tr("Funzioni delegate dalla provincia autonoma")
                                                                             : tr("Funzioni delegate dalla regione"));
    RGStampa->ItemButton(6)->setText(tr("Utilizzo di contributi e trasferimenti"));
    // two columns wide enough for the longest statement name of the current language
    int widest = 0;
    // The loop covers the seven statements; adding one means extending this limit, the captions
    // above and the bound in StampaCopertina.
    for (int i = 0; i < 7; ++i)
        widest = std::max(widest, RGStampa->ItemButton(i)->sizeHint().width());
    // Two equal columns plus 40 pixels for spacing and borders: a widest caption of 250 pixels
    // gives a minimum width of 540.
    RGStampa->setMinimumWidth(widest * 2 + 40);
    RGValuta->setTitle(tr(" Valuta "));
    RGValuta->ItemButton(0)->setText(tr("Lire £"));
    RGValuta->ItemButton(1)->setText(tr("Euro €"));
    static_cast<QGroupBox*>(PnlRisDiff)->setTitle(tr("Risultati Differenziali"));
    BtnOk->setToolTip(tr("Conferma stampa"));
    BtnCancella->setToolTip(tr("Annulla stampa"));
    BtnStampaAnteprima->setToolTip(tr("Stampa copertina"));
    TSBilDettCap->retranslateUi();
}

} // namespace corvan::budget
