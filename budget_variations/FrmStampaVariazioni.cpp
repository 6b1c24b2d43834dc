/*
 * Collects the filters for a printout of budget variations, has a stored function build views from
 * them, and turns those views into a laid-out document. A print runs in a fixed order: check the
 * year, call the stored function, open the data sets on the view names it returned, choose the
 * template, adapt it and run it through the report engine. The kind of print (11 or 12) and the
 * annex tick box steer the stored function, the queries and the template alike, so a change to one
 * of these means checking the others. The view names stay in members between the steps, and
 * closing the dialog drops the views if the form made its own data module.
 */
#include "budget_variations/FrmStampaVariazioni.h"

#include "budget/structure/DMTabBase.h"
#include "budget_variations/DMVariazioni.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportModel.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace corvan::budget {

namespace {

// Decodes as UTF-8, which the German captions with umlauts further down depend on.
QString L(const char* s) { return QString::fromUtf8(s); }

// Indexed by language digit, 0 to 3, so the order of the entries matters. The strings are only
// marked here; tr() translates them in retranslateUi, under the class name given as context.
const char* const kLanguages[] = {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaVariazioni", "Italiano"),
                                  QT_TRANSLATE_NOOP("corvan::budget::TFormStampaVariazioni", "Tedesco"),
                                  QT_TRANSLATE_NOOP("corvan::budget::TFormStampaVariazioni", "Ladino"),
                                  QT_TRANSLATE_NOOP("corvan::budget::TFormStampaVariazioni", "Francese")};

// The amount and date columns of the views, typed for both engines (SQLite hands back plain values).
void Tipi(TDataSet* ds, const char* amounts, const char* dates = "")
{
    // Skipping empty parts means a doubled blank in a list does not produce a column without a
    // name.
    for (const QString& n : QString::fromLatin1(amounts).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ds->setColumnType(n, FieldType::Amount);
    for (const QString& n : QString::fromLatin1(dates).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ds->setColumnType(n, FieldType::Date);
}

// Shared by print 11 and the classic form of print 12, which both go through PreparaDati.
const char* const kClassicAmounts = "STANZINI VARPREC VARAUM VARDIM RISULTANTE";
const char* const kAnnexAmounts = "VARAUM VARDIM VARAUMCAS VARDIMCAS PREVRESPRECVAR PREVCOMPPRECVAR PREVCASSAPRECVAR PREVRESCORRVAR "
                                  "PREVCOMPCORRVAR PREVCOMPCORRIMPVAR PREVCOMPCORRFPVVAR";
// Columns of the grand-totals view, which PreparaDati118 opens beside the rows.
const char* const kTotalsAmounts =
    "TOTGENRESPRECVAR TOTGENCOMPPRECVAR TOTGENCASSAPRECVAR TOTGENCASSACORRVAR TOTGENRESCORRVAR TOTGENCOMPCORRVAR TOTGENCOMPCORRIMPVAR TOTGENCOMPPRECVARFPV "
    "TOTGENCOMPCORRFPVVAR TOTGENCOMPPRECVARSC TOTGENCOMPCORRVARSC TOTGENCOMPPRECVARSCC TOTGENCOMPCORRVARSCC TOTGENCOMPPRECVARAVANZO "
    "TOTGENCOMPCORRVARAVANZO TOTGENCOMPPRECVARDISAVANZO TOTGENCOMPCORRVARDISAVANZO";

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Every kind other than 11 becomes 12, so the rest of the class has just two cases to tell apart.
// A null dm makes the form create its own module, and m_ownDm later decides in done() whether the
// views are dropped.
TFormStampaVariazioni::TFormStampaVariazioni(int kind, TDMVariazioni* dm, QWidget* parent)
    : TBudgetPrintForm(L("FormStampaVariazioni"), parent), m_dm(dm), m_ownDm(dm == nullptr), m_kind(kind == 11 ? 11 : 12)
{
    if (m_ownDm)
        m_dm = new TDMVariazioni(this);

    auto* grid = new QGridLayout;
    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    EdtEsercizio = new QComboBox(yearBox);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->setEditable(false);
    (new QVBoxLayout(yearBox))->addWidget(EdtEsercizio);
    grid->addWidget(yearBox, 0, 0);

    // Puts a from and a to control in one row behind their labels; the number range and both date
    // ranges share it.
    auto pair = [&](QGroupBox* box, QWidget* from, QWidget* to) {
        auto* g = new QGridLayout(box);
        g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Da"), tr), 0, 0);
        g->addWidget(from, 0, 1);
        g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("A"), tr), 0, 2);
        g->addWidget(to, 0, 3);
    };
    auto* numbers = TrCaption(new QGroupBox(this), QT_TR_NOOP("Numero "), tr);
    // The editor comes in as a reference to the member pointer, so the helper creates the control
    // and stores it in the form in one go.
    auto number = [&](controls::TCVEdit*& e, const char* name) {
        e = new controls::TCVEdit(numbers);
        e->setObjectName(QString::fromLatin1(name));
        e->SetEditMask(L("000000"));
    };
    number(NumVarIn, "NumVarIn");
    number(NumVarFin, "NumVarFin");
    pair(numbers, NumVarIn, NumVarFin);
    grid->addWidget(numbers, 0, 1);
    auto dates = [&](const char* caption, controls::TCVDBDateTime*& from, const char* fromName, controls::TCVDBDateTime*& to, const char* toName) {
        auto* box = TrCaption(new QGroupBox(this), caption, tr);
        from = new controls::TCVDBDateTime(box);
        from->setObjectName(QString::fromLatin1(fromName));
        to = new controls::TCVDBDateTime(box);
        to->setObjectName(QString::fromLatin1(toName));
        pair(box, from, to);
        return box;
    };
    grid->addWidget(dates(QT_TR_NOOP("Data inserimento"), DtVarIn, "DtVarIn", DtVarFin, "DtVarFin"), 1, 0);
    grid->addWidget(dates(QT_TR_NOOP("Data delibera"), DtaDelIn, "DtaDelIn", DtaDelFin, "DtaDelFin"), 1, 1);

    // The item texts are filled in by retranslateUi. Values runs parallel to the items, and its E
    // or S is what the queries later bind to APP, so items and values must keep the same order.
    RgpEntrSpese = new controls::TCVRadioGroup(this);
    RgpEntrSpese->setObjectName(L("RgpEntrSpese"));
    RgpEntrSpese->SetItems({QString(), QString()});
    RgpEntrSpese->Values = {L("E"), L("S")};
    RgpEntrSpese->SetItemIndex(0);
    // C stands for by chapter and U for by unit. PerUeb() tests for U, and the letter itself is
    // also passed to the stored function.
    RgpUebCap = new controls::TCVRadioGroup(this);
    RgpUebCap->setObjectName(L("RgpUebCap"));
    RgpUebCap->SetItems({QString(), QString()});
    RgpUebCap->Values = {L("C"), L("U")};
    RgpUebCap->SetItemIndex(0);
    grid->addWidget(RgpEntrSpese, 2, 0);
    grid->addWidget(RgpUebCap, 2, 1);
    Parametri->addLayout(grid);

    auto check = [&](QCheckBox*& c, const char* name, const char* caption) {
        c = TrCaption(new QCheckBox(this), caption, tr);
        c->setObjectName(QString::fromLatin1(name));
        Parametri->addWidget(c);
    };
    check(ChkCdc, "ChkCdc", QT_TR_NOOP("Centri di Costo"));
    check(Chk118, "Chk118", QT_TR_NOOP("D.lgs.118/2011"));
    check(ChkFPV, "ChkFPV", QT_TR_NOOP("Fondo Plur.Vincolato"));

    // the language order of a bilingual print
    ToolBarLang = new QToolBar(this);
    ToolBarLang->setObjectName(L("ToolBarLang"));
    BtnMultiLang = new QToolButton(ToolBarLang);
    BtnMultiLang->setObjectName(L("BtnMultiLang"));
    SpeedButton3 = new QToolButton(ToolBarLang);
    SpeedButton3->setObjectName(L("SpeedButton3"));
    SpeedButton3->setArrowType(Qt::DownArrow);
    ToolBarLang->addWidget(BtnMultiLang);
    ToolBarLang->addWidget(SpeedButton3);
    PMBiLang = new QMenu(this);
    PMBiLang->setObjectName(L("PMBiLang"));
    // An action group is exclusive by default, so checking one order unchecks the other;
    // LinguaMenu therefore looks at the second item alone.
    auto* order = new QActionGroup(PMBiLang);
    // The items start without text or data. ImpostaOpzioni gives them their language digits and
    // retranslateUi names them from those digits.
    for (int i = 0; i < 2; ++i) {
        QAction* a = PMBiLang->addAction(QString());
        a->setCheckable(true);
        a->setChecked(i == 0);
        order->addAction(a);
        PMBiLangItems << a;
        connect(a, &QAction::triggered, this, [this] { Chk118Click(); });
    }
    Parametri->addWidget(ToolBarLang);
    Parametri->addStretch();
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { PMBiLang->popup(BtnMultiLang->mapToGlobal(BtnMultiLang->rect().bottomLeft())); });
    connect(BtnMultiLang, &QToolButton::clicked, this, [this] { retranslateUi(); });

    // Connected only after all the controls exist, because Chk118Click touches the tick boxes and
    // the language menu; the SetItemIndex calls above therefore do not trigger it.
    for (controls::TCVRadioGroup* g : {RgpEntrSpese, RgpUebCap})
        connect(g, &controls::TCVRadioGroup::OnChange, this, [this] { Chk118Click(); });
    for (QCheckBox* c : {Chk118, ChkCdc})
        connect(c, &QCheckBox::clicked, this, [this] { Chk118Click(); });
    connect(EdtEsercizio, &QComboBox::currentIndexChanged, this, [this] { m_yearValid = EdtEsercizio->currentIndex() >= 0; });
    // the designer prepares this print's own data sets
    disconnect(BtnModReport, &QPushButton::clicked, this, nullptr);
    // The disconnect above removes every connection from this signal to the form, so it has to
    // come before this connect or it would remove the new handler as well.
    connect(BtnModReport, &QPushButton::clicked, this, [this] { BtnModReportClick(); });

    // These three sets have no query or table yet. PreparaDati supplies them once the stored
    // function has returned the view names.
    QQuadratura = new TCVOraQuery(BudgetSession(), QString(), this);
    QQuadratura->setObjectName(L("QQuadratura"));
    QAvanzo = new TCVOraQuery(BudgetSession(), QString(), this);
    QAvanzo->setObjectName(L("QAvanzo"));
    VwPrnVarBilCapCdc = new TCVOraTable(BudgetSession(), QString(), this);
    VwPrnVarBilCapCdc->setObjectName(L("VwPrnVarBilCapCdc"));

    // Must run before retranslateUi, which builds the menu texts from the language digits stored
    // here.
    ImpostaOpzioni();
    retranslateUi();
}

TFormStampaVariazioni::~TFormStampaVariazioni() = default;

// With ownDataModule the form gets null and creates a module of its own; otherwise it shares the
// existing instance. Should that instance be null, the form again makes its own and takes on the
// dropping of the views. The form lives on the stack, so it is gone once exec() returns.
void TFormStampaVariazioni::ShowForm(const QString& caption, const QString& user, bool ownDataModule, int kind)
{
    TDMVariazioni* shared = ownDataModule ? nullptr : TDMVariazioni::instance();
    TFormStampaVariazioni form(kind, shared);
    form.Setup(caption, user);
    form.exec();
}

// Shows the language bar on bilingual installations only and loads the two language digits into
// the menu items. Without a usable option, or with a single language, the digits are 0 and 1.
void TFormStampaVariazioni::ImpostaOpzioni()
{
    const print::OptionSource& options = print::PrintOptions();
    const bool bilingual = InstallazioneBilingue();
    ToolBarLang->setVisible(bilingual);
    const QString digits = options.option(L("ORDCOLLANG")).value_or(QString());
    if (bilingual && digits.size() >= 3) {
        // the first and third characters are the two languages of the order
        const int first = digits.at(0).digitValue(), second = digits.at(2).digitValue();
        // An option of "1-0" gives the first item 1 and the second 0, whatever the middle
        // character is. A character that is not a digit yields -1, which LinguaMenu and
        // retranslateUi clamp to 0.
        PMBiLangItems[0]->setData(first);
        PMBiLangItems[1]->setData(second);
    } else {
        PMBiLangItems[0]->setData(0);
        PMBiLangItems[1]->setData(1);
    }
}

// Returns the print language as a digit character, taken from the leading language of the checked
// order. With data 0 and 1 and the second item checked the result is '1'; a single-language
// installation gets '0' whatever the menu holds.
QChar TFormStampaVariazioni::LinguaMenu() const
{
    if (!InstallazioneBilingue())
        return QLatin1Char('0');
    const int digit = PMBiLangItems[PMBiLangItems[1]->isChecked() ? 1 : 0]->data().toInt();
    return QChar(QLatin1Char('0').unicode() + std::clamp(digit, 0, 9));
}

bool TFormStampaVariazioni::Spesa() const { return RgpEntrSpese->GetValue() == QLatin1String("S"); }
bool TFormStampaVariazioni::PerUeb() const { return RgpUebCap->GetValue() == QLatin1String("U"); }

// Works from its arguments alone and returns the template file, a report name, whether it is an
// annex layout and whether it is by chapter. Kind 11 is settled first, so annex, fpv and
// provisional have no effect on it; the classic form of 12 likewise ignores the last two.
TFormStampaVariazioni::Layout TFormStampaVariazioni::Scegli(int kind, bool byUnit, bool spesa, bool bilingual, bool annex, bool fpv,
                                                            bool provisional)
{
    if (kind == 11)
        return byUnit ? Layout{spesa ? L("rptVarPerUebSpesa.rtm") : L("rptVarPerUeb.rtm"), spesa ? L("ppReport3") : L("ppReport2"), false, false}
            : bilingual ? Layout{spesa ? L("RptVariazioneS.rtm") : L("RptVariazioneE.rtm"), L("ppReport6"), false, true}
                        : Layout{L("RptVariazione.rtm"), L("ppReport1"), false, true};
    if (!annex)
        return byUnit ? Layout{spesa ? L("rptVarPerUebBIL.rtm") : L("rptVarPerUebBILEntrate.rtm"), spesa ? L("ppReport4") : L("ppReport5"), false, false}
            : bilingual ? Layout{spesa ? L("RptVariazioneBilS.rtm") : L("RptVariazioneBilE.rtm"), L("ppReport6"), false, true}
                        : Layout{L("RptVariazioneBil.rtm"), L("ppReport1"), false, true};
    // From here the names are assembled from parts. Expenditure by chapter gives
    // RptVarBilCapArt118Spesa.rtm, or RptVarBilProvCapArt118S.rtm when provisional; note that the
    // provisional names carry a single letter for the side where the others spell it out.
    const QString by = byUnit ? L("UEB118") : L("CapArt118");
    if (spesa && fpv) // the tied fund has no provisional variant
        return {L("RptVarBil") + by + L("SpesaFPV.rtm"), L("ReportVarBil") + by + L("SFPV"), true, !byUnit};
    const QString side = spesa ? L("S") : L("E");
    if (provisional)
        return {L("RptVarBilProv") + by + side + L(".rtm"), L("ReportVarBilProv") + by + side, true, !byUnit};
    return {L("RptVarBil") + by + (spesa ? L("Spesa") : L("Entrata")) + L(".rtm"), L("ReportVarBil") + by + side, true, !byUnit};
}

// Reads the controls at the moment of the call, so the result changes with them. The annex tick
// counts for kind 12 only.
TFormStampaVariazioni::Layout TFormStampaVariazioni::LayoutCorrente(bool provisional) const
{
    return Scegli(m_kind, PerUeb(), Spesa(), InstallazioneBilingue(), m_kind == 12 && Chk118->isChecked(), ChkFPV->isChecked(), provisional);
}

// Names the non-provisional layout on purpose: personal copies are looked up under this name, and
// Esegui compares the file it is about to print with it.
QString TFormStampaVariazioni::TemplateName() const { return LayoutCorrente(false).templateFile; }

bool TFormStampaVariazioni::EsisteTemplatePers() const
{
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    return print::EsisteReportPers(print::PrintOptions(), TemplateName(), &menu, false);
}

// Reloads the years each time the form is shown, then resets the filters and applies the annex
// option. The base class handler comes last and so finds the controls already filled.
void TFormStampaVariazioni::showEvent(QShowEvent* event)
{
    m_dm->CfEserStampa->close();
    m_dm->CfEserStampa->open();
    // Adding the first item to an empty combo box selects it. With the signals blocked, that
    // passing selection does not reach the handler that sets m_yearValid.
    EdtEsercizio->blockSignals(true);
    EdtEsercizio->clear();
    for (m_dm->CfEserStampa->first(); !m_dm->CfEserStampa->eof(); m_dm->CfEserStampa->next())
        EdtEsercizio->addItem(m_dm->CfEserStampa->fieldByName(L("ESER"))->asString());
    EdtEsercizio->blockSignals(false);
    // Needs the filled list, since it looks the current year up among the items.
    Abbandona();
    const bool annexActive = print::PrintOptions().option(L("ATTIVADLGS118")).value_or(QString()).trimmed() == QLatin1String("S");
    Chk118->setVisible(m_kind == 12);
    ChkFPV->setVisible(m_kind == 12);
    Chk118->setChecked(m_kind == 12 && annexActive);
    // setChecked does not emit clicked, so the dependent controls have to be brought up to date by
    // hand.
    Chk118Click();
    TBudgetPrintForm::showEvent(event);
}

// Puts the form back on the current year, entries and by chapter. If the year from the options is
// not in the list, findText returns -1, nothing is selected and m_yearValid is false until the
// user picks a year.
void TFormStampaVariazioni::Abbandona()
{
    const QString current = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed();
    EdtEsercizio->setCurrentIndex(EdtEsercizio->findText(current));
    // Set directly as well, because currentIndexChanged is not emitted when the index stays the
    // same.
    m_yearValid = EdtEsercizio->currentIndex() >= 0;
    ChkCdc->setChecked(false);
    NumVarIn->SetText(QString());
    NumVarFin->SetText(QString());
    DtVarIn->SetText(QString());
    DtVarFin->SetText(QString());
    RgpUebCap->SetItemIndex(0);
    RgpEntrSpese->SetItemIndex(0);
    Chk118Click();
}

// Brings the dependent controls, the print language and the custom-layout state into line after a
// change of side, grouping, annex or language order.
void TFormStampaVariazioni::Chk118Click()
{
    const bool annex = m_kind == 12 && Chk118->isChecked();
    ChkFPV->setEnabled(annex && Spesa());
    // Unticking the box as it is disabled lets CreaVista, PreparaDati118 and LayoutCorrente read
    // isChecked() alone.
    if (!ChkFPV->isEnabled())
        ChkFPV->setChecked(false);
    // Unlike the fund box, this one keeps its tick while disabled, which is why Veste also tests
    // isEnabled().
    ChkCdc->setEnabled(!annex && !PerUeb());
    SetPrintLanguage(LinguaMenu());
    RefreshCustom();
}

// Works the validity out again from the combo box and also refuses a blank text. Printing and the
// designer both stop here, before the database is called.
bool TFormStampaVariazioni::EdtEsercizioExit()
{
    m_yearValid = EdtEsercizio->currentIndex() >= 0 && !EdtEsercizio->currentText().trimmed().isEmpty();
    if (!m_yearValid)
        ShowMsgDlg(tr("Errore"), tr("Attenzione anno di pluriennale non valido, o anno non presente"), IconWarning, BtnOk);
    return m_yearValid;
}

void TFormStampaVariazioni::BtnModReportClick()
{
    if (!EdtEsercizioExit())
        return;
    // The flag must cover the whole ModificaReport call: InviaStampa118 reads it to rule out
    // provisional layouts, and Esegui to open the designer in place of printing.
    m_designer = true;
    ModificaReport();
    m_designer = false;
}

bool TFormStampaVariazioni::InviaStampa()
{
    if (!EdtEsercizioExit())
        return false;
    return m_kind == 12 && Chk118->isChecked() ? InviaStampa118() : InviaStampaClassica();
}

// Passes the filters to the stored function and reads the names of the views it built from the
// same argument list. Returns false if the call fails or the main view's name is not a valid SQL
// identifier.
bool TFormStampaVariazioni::CreaVista(QString& view)
{
    view.clear();
    // These eight arguments, indexes 0 to 7, are common to all three functions. What is appended
    // after them differs, and so do the indexes of the results.
    QStringList args{EdtEsercizio->currentText().trimmed(), NumVarIn->GetText().trimmed(), NumVarFin->GetText().trimmed(), DtVarIn->GetText(),
                     DtVarFin->GetText(), DtaDelIn->GetText(), DtaDelFin->GetText(), RgpUebCap->GetValue()};
    const bool annex = m_kind == 12 && Chk118->isChecked();
    QString function;
    if (m_kind == 11) {
        function = L("fnVWPRNVarPEG");
        args << RgpEntrSpese->GetValue() << GetSessionCode() << L("?") << L("?");
    } else if (annex) {
        function = L("fnVWPRNVarBil118");
        args << (ChkFPV->isChecked() ? L("S") : L("N")) << GetSessionCode() << L("?") << L("?") << L("?");
    } else {
        function = L("fnVWPRNVarBil");
        args << GetSessionCode() << L("?") << L("?") << L("?");
    }
    if (!CallStoredFunction(BudgetProc(), L("pkStampeVariazioni"), function, args))
        return false;
    // The indexes follow from what was appended above. Print 11 adds the side at 8 and the session
    // at 9, so its results are at 10 and 11. The annex adds the fund flag at 8 and the session at
    // 9, with results at 10 to 12. The classic 12 adds only the session at 8, with results at 9 to
    // 11. An argument added in one case shifts these numbers.
    if (m_kind == 11) {
        m_mainView = args.value(10);
        m_cdcView = args.value(11);
    } else if (annex) {
        m_mainView = args.value(10);
        m_totalsView = args.value(11);
        // An empty answer counts as N, which leads to the ordinary layout.
        m_provisional = args.value(12).trimmed().isEmpty() ? L("N") : args.value(12).trimmed();
    } else {
        m_mainView = args.value(9);
        m_cdcView = args.value(10);
        m_surplusView = args.value(11);
    }
    // Remembers the names for done() to drop. A member not refreshed in this run may still hold a
    // name from an earlier one, and the contains test keeps it from being listed twice.
    for (const QString& v : {m_mainView, m_cdcView, m_surplusView, m_totalsView})
        if (IsSqlIdentifier(v) && !m_views.contains(v))
            m_views << v;
    // an odd name never reaches a query
    if (!IsSqlIdentifier(m_mainView))
        m_mainView.clear();
    view = m_mainView;
    return !view.isEmpty();
}

// Opens the rows of a classic print and the sets beside them. The view name is joined into the SQL
// text because an identifier cannot be a bound parameter, so it must have passed the check in
// CreaVista first.
bool TFormStampaVariazioni::PreparaDati(const QString& view)
{
    const bool bilingual = InstallazioneBilingue();
    const bool byUnit = PerUeb();
    const QString number = m_kind == 12 ? L("NUMVARBIL") : L("NUMVARPEG");
    TCVOraQuery* q = m_dm->VistaStampaVariazioni;
    q->close();
    QString sql = L("SELECT * FROM ") + view;
    // Print 11 by unit is the one case without the APP filter. The parameter is set further down
    // under the same condition, since it exists only if the clause does.
    const bool bySide = m_kind == 12 || !byUnit;
    if (bySide)
        sql += L(" WHERE APP = :APP");
    // By chapter, print 11 ends up with ORDER BY NUMVARPEG, APP, CAP, ART and print 12 with
    // NUMVARBIL in front instead.
    sql += byUnit ? (m_kind == 12 ? L(" ORDER BY NUMVARBIL, UEB") : L(" ORDER BY UEB")) : L(" ORDER BY ") + number + L(", APP, CAP, ART");
    // Plain column names, without a language suffix; the list stays empty for a single language.
    // Veste later looks for the suffixed form of a field, such as OGGETTO__1.
    QStringList languages;
    if (bilingual) {
        if (!byUnit)
            languages = {L("OGGETTO"), L("DESTIPOATTO"), L("DESANAGRCAP"), L("DESTIT"), L("DESCAT"), L("DESRISORSA"), L("DESINT")};
        else if (m_kind == 11 && !Spesa())
            languages = {L("OGGETTO"), L("DESTIPOATTO"), L("DESTIT"), L("DESCAT"), L("DESRISORSA")};
        else if (m_kind == 11)
            languages = {L("OGGETTO"), L("DESTIPOATTO"), L("DESTIT"), L("DESFNZ"), L("DESSER"), L("DESINT")};
        else
            languages = {L("OGGETTO"), L("DESTIPOATTO"), L("DESTIT"), L("DESCAT"), L("DESRISORSA"), L("DESINT")};
    }
    q->setLanguageFields(languages);
    q->setSql(sql);
    if (bySide)
        q->paramByName(L("APP")).setAsString(RgpEntrSpese->GetValue());
    Tipi(q, kClassicAmounts, "DATA DTAATTO DTADELIBERA");
    q->open();

    // the balance and surplus of each variation, both sides, for the budget's footer
    QQuadratura->close();
    QAvanzo->close();
    if (m_kind == 12) {
        // Builds three sums for one side, with the side as the ending of each name: E gives
        // SUMVARAUME, SUMVARDIME and TOTALEE. Those names appear again in the Tipi call below and
        // must match. The CASE puts both sides of a variation on a single row.
        auto sums = [&](const char* side) {
            const QString s = QString::fromLatin1(side);
            return QStringLiteral("CAST(COALESCE(SUM(CASE WHEN v.APP = '%1' THEN v.VARAUM ELSE 0 END), 0) AS BIGINT) AS SUMVARAUM%1, "
                                  "CAST(COALESCE(SUM(CASE WHEN v.APP = '%1' THEN v.VARDIM ELSE 0 END), 0) AS BIGINT) AS SUMVARDIM%1, "
                                  "CAST(COALESCE(SUM(CASE WHEN v.APP = '%1' THEN v.VARAUM - v.VARDIM ELSE 0 END), 0) AS BIGINT) AS TOTALE%1")
                .arg(s);
        };
        // SALDO counts net increases of entries as positive and those of expenditure as negative.
        // Entries up 100 and down 20 give 80, expenditure up 90 and down 10 gives 10 - 90 = -80,
        // so the balance is 0.
        const QString balance = L("SELECT v.NUMVARBIL, v.ESER, ") + sums("E") + L(", ") + sums("S") +
            L(", CAST(COALESCE(SUM(CASE WHEN v.APP = 'E' THEN v.VARAUM - v.VARDIM ELSE v.VARDIM - v.VARAUM END), 0) AS BIGINT) AS SALDO FROM ") +
            view + L(" v GROUP BY v.NUMVARBIL, v.ESER");
        // the applied surplus beside the balance, so that the layout weighs one against the other
        QString surplus;
        QString columns = L("q.*");
        if (IsSqlIdentifier(m_surplusView)) {
            // A left join keeps the variations that have no surplus row, and COALESCE turns their
            // missing amounts into 0.
            surplus = L(" LEFT JOIN ") + m_surplusView + L(" s ON s.NUMVARBIL = q.NUMVARBIL AND s.ESER = q.ESER");
            for (const char* c : {"VINCOLATO", "FINANZ", "FONDO", "NONVINC", "DISAV"})
                columns += QStringLiteral(", COALESCE(s.%1, 0) AS %1").arg(QLatin1String(c));
        }
        // The sums are grouped inside q before the join, so joined surplus rows cannot inflate
        // them.
        QQuadratura->setSql(L("SELECT ") + columns + L(" FROM (") + balance + L(") q") + surplus);
        Tipi(QQuadratura, "SUMVARAUME SUMVARDIME TOTALEE SUMVARAUMS SUMVARDIMS TOTALES SALDO VINCOLATO FINANZ FONDO NONVINC DISAV");
        QQuadratura->open();
        if (IsSqlIdentifier(m_surplusView)) {
            QAvanzo->setSql(L("SELECT * FROM ") + m_surplusView + L(" ORDER BY NUMVARBIL"));
            Tipi(QAvanzo, "VINCOLATO FINANZ FONDO NONVINC DISAV");
            QAvanzo->open();
        }
    }
    VwPrnVarBilCapCdc->close();
    // Cost-centre lines exist by chapter only. In the other cases the set stays closed, and Esegui
    // then binds no pipeline for it.
    if (!byUnit && IsSqlIdentifier(m_cdcView)) {
        VwPrnVarBilCapCdc->setTableName(m_cdcView);
        VwPrnVarBilCapCdc->setKeyFields(L("ID;") + (m_kind == 12 ? L("NUMVARBILCDC") : L("NUMVARPEGCDC")));
        VwPrnVarBilCapCdc->setLanguageFields(bilingual ? QStringList{L("DESCDC")} : QStringList());
        Tipi(VwPrnVarBilCapCdc, "VARAUM VARDIM");
        VwPrnVarBilCapCdc->open();
    }
    // Only the main query decides the result; the balance, surplus and cost-centre sets may be
    // closed without stopping the print.
    return q->active();
}

// The annex counterpart of PreparaDati: the same main query object with other columns, the side
// filter in every case, and a grand-totals table beside it.
bool TFormStampaVariazioni::PreparaDati118(const QString& view)
{
    const bool byUnit = PerUeb();
    TCVOraQuery* q = m_dm->VistaStampaVariazioni;
    q->close();
    q->setLanguageFields(!InstallazioneBilingue() ? QStringList()
                         : byUnit                 ? QStringList{L("OGGETTO"), L("DESTIPOATTO"), L("DES1"), L("DES2"), L("DES3")}
                                                  : QStringList{L("OGGETTO"), L("DESTIPOATTO"), L("DESANAGRCAP"), L("DES1"), L("DES2"), L("DES3"), L("DES4")});
    q->setSql(L("SELECT * FROM ") + view + L(" WHERE APP = :APP") +
              (byUnit ? L(" ORDER BY APP, NUMVARBIL, CODICE1, CODICE2, CODICE3") : L(" ORDER BY APP, NUMVARBIL, UEB118, CAPITOLO")));
    q->paramByName(L("APP")).setAsString(RgpEntrSpese->GetValue());
    Tipi(q, kAnnexAmounts);
    q->open();
    TCVOraTable* totals = m_dm->VwPrnVarTotGen;
    totals->close();
    // The fund layouts go without grand totals. Closing the table first matters, because Esegui
    // binds whatever is active and would otherwise pick up the totals of an earlier print.
    if (!ChkFPV->isChecked() && IsSqlIdentifier(m_totalsView)) {
        totals->setTableName(m_totalsView);
        totals->setKeyFields(L("APP;NUMVARBIL"));
        totals->setOrderFields(L("APP;NUMVARBIL"));
        Tipi(totals, kTotalsAmounts);
        totals->open();
    }
    return q->active();
}

bool TFormStampaVariazioni::InviaStampaClassica()
{
    QString view;
    if (!CreaVista(view)) {
        forms::HideWaitFrame();
        return false;
    }
    if (!PreparaDati(view))
        return false;
    return Esegui(LayoutCorrente(false));
}

// The layout is chosen last because m_provisional is only known once CreaVista has returned. Every
// value other than N asks for the provisional layout.
bool TFormStampaVariazioni::InviaStampa118()
{
    QString view;
    if (!CreaVista(view)) {
        forms::HideWaitFrame();
        return false;
    }
    if (!PreparaDati118(view))
        return false;
    // the designer never offers the provisional layouts
    return Esegui(LayoutCorrente(!m_designer && m_provisional != QLatin1String("N")));
}

// Adapts a loaded template to the current choices by looking components up by name. Each lookup is
// tested for null, so a template lacking a component is left alone there. Both the print and the
// designer's preview go through this method.
void TFormStampaVariazioni::Veste(report::ReportDefinition& report, const Layout& layout)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool bilingual = InstallazioneBilingue();
    const bool german = PrintLanguage() == QLatin1Char('1');
    // the cost-centre lines only when asked, and never by unit
    for (const char* name : {"ppSubReport3", "ppSubReport4"})
        if (auto* c = report.component(L(name)))
            c->visible = layout.byChapter && ChkCdc->isChecked() && ChkCdc->isEnabled();
    // the plan's classic layouts of a single-language installation carry no heading
    const bool heading = layout.annex || bilingual || m_kind == 12;
    if (auto* c = report.component(L("LabelComune")))
        c->text = heading ? print::GetIntestazioneEnteLingue(options, false, &menu).value(0) : QString();
    if (auto* c = report.component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    if (layout.byChapter && !layout.annex) {
        // the act's number is never printed by chapter, only the insertion date
        for (const char* name : {"ppNumDelibera", "ppLblNumDelibera", "ppLblAtto"})
            if (auto* c = report.component(L(name)))
                c->visible = false;
        if (auto* c = report.component(L("ppLblData")))
            c->text = german ? L("Eingefügt am :") : L("Inserita il :");
        // A single-language installation uses one template by chapter for both sides, so the title
        // has to name the side. Bilingual ones have a template per side and keep their own title.
        if (!bilingual)
            if (auto* c = report.component(L("ppTitolo")))
                c->text = german ? (Spesa() ? L("ÄNDERUNGEN AUF KAPITEL - AUSGABEN") : L("ÄNDERUNGEN AUF KAPITEL - EINNAHMEN"))
                                 : (Spesa() ? L("SITUAZIONI VARIAZIONI SU CAPITOLO PER SPESA") : L("SITUAZIONI VARIAZIONI SU CAPITOLO PER ENTRATA"));
    }
    if (bilingual) {
        // the descriptions in the print's language, whatever the user's
        const QString suffix = L("__") + PrintLanguage();
        // With print language 1, a component on OGGETTO is moved to OGGETTO__1 only if the rows or
        // the cost-centre lines are open and have that column. Amounts and other fields without a
        // language version keep their name.
        auto version = [&](const report::Component& c) {
            for (TDataSet* ds : std::initializer_list<TDataSet*>{m_dm->VistaStampaVariazioni, VwPrnVarBilCapCdc})
                if (ds->active() && ds->findField(c.field + suffix))
                    return true;
            return false;
        };
        // A std::function rather than a plain lambda, because it calls itself to reach the
        // components of nested subreports.
        std::function<void(report::ReportDefinition&)> walk = [&](report::ReportDefinition& d) {
            for (report::Band* b : d.allBands())
                for (report::Component& c : b->components) {
                    if (!c.field.isEmpty() && version(c))
                        c.field += suffix;
                    if (c.sub)
                        walk(*c.sub);
                }
        };
        walk(report);
    }
    if (bilingual && !layout.annex)
        print::AdattaReportBilingue(options, report, PrintLanguage());
    else
        print::ApplicaFormatoValuta(report);
}

// Needs the data sets already opened by one of the PreparaDati methods. Binds them to their
// pipelines, then opens the designer or loads, adapts and runs the template. Each path hides the
// wait frame before it shows a message or the designer.
bool TFormStampaVariazioni::Esegui(const Layout& layout)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    m_lastTemplate = layout.templateFile;
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    TCVOraQuery* rows = m_dm->VistaStampaVariazioni;
    // the pipelines as the layouts name them
    std::vector<std::unique_ptr<report::DataSetPipeline>> pipes;
    // The vector owns the pipelines, while the preview and the runner receive bare pointers, so it
    // has to outlive both. Closed sets are skipped, and their pipeline is simply absent from the
    // report.
    auto bind = [&](const QString& name, TDataSet* ds) {
        if (ds->active())
            pipes.push_back(std::make_unique<report::DataSetPipeline>(name, ds));
    };
    bind(layout.annex ? L("DBVarBil118") : L("ppDBPipeline1"), rows);
    bind(L("ppDBPipeline3"), VwPrnVarBilCapCdc);
    bind(L("ppDBPipeline5"), QQuadratura);
    bind(L("ppDBPipeline6"), QAvanzo);
    bind(L("DBVarTotGen"), m_dm->VwPrnVarTotGen);

    if (m_designer) {
        forms::HideWaitFrame();
        report::TemplatePreviewData preview;
        for (auto& p : pipes)
            preview.pipelines.push_back(p.get());
        // Takes the layout by copy, so the callback does not depend on the reference passed to
        // this method.
        preview.prepare = [this, layout](report::ReportDefinition& r) { Veste(r, layout); };
        if (rows->isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
            return false;
        }
        return print::EditPersonalLayout(windowTitle(), options, layout.templateFile, PrintLanguage(), this, preview);
    }

    // A personal copy replaces the standard layout only. A provisional layout with a file name of
    // its own fails the comparison and is printed from the ordinary template.
    const bool custom = UsaCopiaPersonale() && layout.templateFile == TemplateName();
    const QString path = print::TemplatePath(options, layout.templateFile, &menu, false, custom);
    // A template that was not found becomes a result with no report and a text, so it takes the
    // same error branch as one that fails to load.
    report::TemplateResult t = path.isEmpty()
        ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, layout.templateFile, &menu, false, custom)}
        : report::loadTemplate(path);
    if (!t) {
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return false;
    }
    Veste(*t.report, layout);
    forms::HideWaitFrame();
    if (rows->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    report::ReportRunner runner(t.report);
    for (auto& p : pipes)
        runner.setPipeline(p.get());
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return false;
    }
    return InviaDocumento(r.document);
}

// QDialog sends both accept and reject through done(), so the clean-up here runs either way.
void TFormStampaVariazioni::done(int result)
{
    m_dm->CfEserStampa->close();
    // The sets are closed before the views are dropped, since they read from them.
    for (TDataSet* ds : std::initializer_list<TDataSet*>{m_dm->VistaStampaVariazioni, m_dm->VwPrnVarTotGen, QQuadratura, QAvanzo, VwPrnVarBilCapCdc})
        ds->close();
    // a print with a module of its own drops the views it made, and only those: the session's other
    // forms may still read views of theirs; opened from the variations form, the views are that form's
    if (m_ownDm)
        for (const QString& view : std::as_const(m_views))
            print::EliminaVista(BudgetProc(), view);
    // Cleared even when the views were left in place, so that a form shown again starts with an
    // empty list.
    m_views.clear();
    QDialog::done(result);
}

void TFormStampaVariazioni::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    EdtEsercizio->setToolTip(tr("Esercizio di cui stampare le variazioni"));
    RgpEntrSpese->setTitle(tr(" Stampa per "));
    // Button 0 must remain the entries and button 1 the expenditure, to match the E and S set in
    // the constructor.
    RgpEntrSpese->ItemButton(0)->setText(tr("Entrata"));
    RgpEntrSpese->ItemButton(1)->setText(tr("Spesa"));
    RgpUebCap->setTitle(tr(" Distinto per "));
    RgpUebCap->ItemButton(0)->setText(tr("Capitolo\\Articolo"));
    RgpUebCap->ItemButton(1)->setText(tr("Codice Meccanografico "));
    BtnMultiLang->setToolTip(tr("Ordine di stampa delle lingue"));
    BtnMultiLang->setText(tr("Lingue"));
    // Each item shows its own language first and the other item's second: digits 0 and 1 give
    // Italiano/Tedesco and Tedesco/Italiano, in their translated form.
    for (int i = 0; i < 2; ++i) {
        const int first = PMBiLangItems[i]->data().toInt(), second = PMBiLangItems[1 - i]->data().toInt();
        // The clamp keeps the index within the four names, so the -1 of an unreadable digit falls
        // on the first one.
        auto name = [](int digit) { return tr(kLanguages[std::clamp(digit, 0, 3)]); };
        PMBiLangItems[i]->setText(name(first) + L("/") + name(second));
    }
}

} // namespace corvan::budget
