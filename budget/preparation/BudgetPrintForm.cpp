/*
 * Common dialog of the budget prints: it builds the buttons, the language menus and the parameter
 * area, and carries a print from its view to paper. The buttons set m_toPrinter or m_designing and
 * call InviaStampa; EseguiReport then takes a PrintData and goes either to ApriDesigner or through
 * PreparaReport to InviaDocumento, which read those flags and PrintLanguage. Rows come from the
 * data set named in PrintData or from m_stampe, which may be shared with the main data module.
 * Closing the dialog closes that table and drops the session's views.
 */
#include "budget/preparation/BudgetPrintForm.h"

#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"
#include "core/main/FrmDMMain.h"
#include "core/table/RightsPanel.h"
#include "print/DataSetPipeline.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "platform/report/TemplateEditor.h"
#include "platform/report/TemplateReader.h"
#include "platform/report/Value.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// While a print of the family is open the Ladin item of every language menu is off.
void EnableLadin(bool on)
{
    // Only frames that exist at this moment are reached, so the constructor calls this after it
    // has created its own FrmFramLang1.
    for (QWidget* w : QApplication::topLevelWidgets())
        for (forms::TFrmFramLang* f : w->findChildren<forms::TFrmFramLang*>())
            f->Ladino->setEnabled(on);
}

// The position is the language digit used across the form: 0 Italiano, 1 Tedesco, 2 Ladino, 3
// Francese. The macro only marks the texts for translation; retranslateUi translates them when it
// shows them.
const char* const kLanguages[] = {QT_TRANSLATE_NOOP("corvan::budget::TBudgetPrintForm", "Italiano"),
                                  QT_TRANSLATE_NOOP("corvan::budget::TBudgetPrintForm", "Tedesco"),
                                  QT_TRANSLATE_NOOP("corvan::budget::TBudgetPrintForm", "Ladino"),
                                  QT_TRANSLATE_NOOP("corvan::budget::TBudgetPrintForm", "Francese")};

// Override cursors form a stack in Qt, so each set needs its restore; the destructor does it on
// every way out of the block, early returns included.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TBudgetPrintForm::TBudgetPrintForm(const QString& objectName, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    // the main data module's print table when there is one; its after-close clears what a print set
    if (DMMain && DMMain->Stampe) {
        m_stampe = DMMain->Stampe;
    } else {
        // This table is a child of the dialog and goes with it, while the data module's table
        // above outlives the form. The other methods use m_stampe without knowing which of the two
        // they hold.
        m_stampe = new TCVOraTable(BudgetSession(), QString(), this);
        m_stampe->setObjectName(L("Stampe"));
    }

    auto* root = new QVBoxLayout(this);
    auto* bars = new QHBoxLayout;
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(L("ToolBar1"));
    ChkStpPers = TrCaption(new QCheckBox(ToolBar1), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    ToolBar1->addWidget(ChkStpPers);
    // Both bars start hidden; RefreshCustom decides when they show, and UsaCopiaPersonale reads
    // the hidden state of this one.
    ToolBar1->setVisible(false);
    TBModReport = new QToolBar(this);
    TBModReport->setObjectName(L("TBModReport"));
    BtnModReport = TrCaption(new QPushButton(TBModReport), QT_TR_NOOP("Modifica Report"), tr);
    BtnModReport->setObjectName(L("BtnModReport"));
    BtnModReport->setAutoDefault(false);
    TBModReport->addWidget(BtnModReport);
    TBModReport->setVisible(false);
    bars->addWidget(ToolBar1);
    bars->addWidget(TBModReport);
    bars->addStretch();
    root->addLayout(bars);

    auto* middle = new QHBoxLayout;
    // Left empty here: the Aggiungi methods append their fields to it, so the order of their calls
    // is the order on screen.
    Parametri = new QVBoxLayout;
    middle->addLayout(Parametri, 1);
    auto* side = new QVBoxLayout;
    // The pointer comes in by reference so that the member itself is set. With autoDefault off,
    // Enter in a parameter field does not press one of these buttons and start a print.
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        side->addWidget(b);
    };
    button(BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima"));
    button(BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"));
    button(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Abbandona"));
    side->addStretch();
    button(btnExit, "btnExit", QT_TR_NOOP("Esci"));
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    side->addWidget(FrmFramLang1);
    middle->addLayout(side);
    root->addLayout(middle);

    StatusInfo = new controls::TCVStatusBar(this);
    StatusInfo->setObjectName(L("StatusInfo"));
    StatusInfo->AddPanel(L("Utente"), 200);
    StatusInfo->AddPanel(L("Stato"));
    root->addWidget(StatusInfo);
    // the wait frame's own bar, so that hiding it leaves the panels of StatusInfo alone
    fcStatusBarDown = new controls::TCVStatusBar(this);
    fcStatusBarDown->setObjectName(L("fcStatusBarDown"));
    root->addWidget(fcStatusBarDown);
    // room for both panels of the status bar
    setMinimumWidth(560);

    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnModReport, &QPushButton::clicked, this, [this] { ModificaReport(); });
    // reject ends in done, so leaving by this button also closes the table and drops the session's
    // views.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Only these two are watched because they are the only items of the frame that PrintLanguage
    // looks at; another language can have other personal copies.
    for (QAction* a : {FrmFramLang1->Italiano, FrmFramLang1->Tedesco})
        connect(a, &QAction::triggered, this, [this] { RefreshCustom(); });
    forms::ApplySessionLanguage(this);
    EnableLadin(false);
}

TBudgetPrintForm::~TBudgetPrintForm()
{
    // The child widgets are still alive in this destructor body, so the walk over the open windows
    // can still reach this form's own frame.
    EnableLadin(true);
}

// The dialog owns the field and Parametri only places it; the caller keeps the returned pointer to
// read the year.
controls::TCVEdit* TBudgetPrintForm::AggiungiEsercizio()
{
    auto* edit = new controls::TCVEdit(this);
    edit->setObjectName(L("EdtEsercizio"));
    edit->SetEditMask(L("0000"));
    edit->setMaxLength(4);
    edit->SetMandatory(true);
    auto* label = TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr);
    label->setBuddy(edit);
    Parametri->addWidget(label);
    Parametri->addWidget(edit);
    return edit;
}

QComboBox* TBudgetPrintForm::AggiungiOrdinamento()
{
    auto* label = TrCaption(new QLabel(this), QT_TR_NOOP("Ordinamento"), tr);
    auto* combo = new QComboBox(this);
    combo->setObjectName(L("CBOrdinamento"));
    // Two blank entries, so that indexes 0 and 1 exist at once; their texts are up to the caller.
    combo->addItems({QString(), QString()});
    label->setBuddy(combo);
    Parametri->addWidget(label);
    Parametri->addWidget(combo);
    // The stretch takes the spare height, so whatever is added to Parametri after this call lands
    // at the bottom; the sort order therefore belongs last among the fields.
    Parametri->addStretch();
    return combo;
}

// The button comes back without a click handler; the caller connects it, for example to a call of
// InviaCopertina.
QPushButton* TBudgetPrintForm::AggiungiCopertina()
{
    auto* button = TrCaption(new QPushButton(this), QT_TR_NOOP("Stampa copertina"), tr);
    button->setObjectName(L("BtnStampaAnteprima"));
    button->setAutoDefault(false);
    Parametri->addWidget(button);
    return button;
}

// Swaps the frame's language menu for one that chooses which of two languages comes first. Once
// PMBiLang exists, PrintLanguage reads the order from it instead of from the frame. The two
// entries have no text until retranslateUi runs, so call this before Setup.
void TBudgetPrintForm::AggiungiOrdineLingue(const std::function<void()>& changed)
{
    // the frame's language menu is not this print's
    FrmFramLang1->setVisible(false);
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
    auto* order = new QActionGroup(PMBiLang);
    for (QAction** a : {&Italiano, &Tedesco}) {
        *a = PMBiLang->addAction(QString());
        (*a)->setCheckable(true);
        // A QActionGroup is exclusive by default, so checking one order unchecks the other and
        // PrintLanguage can decide by looking at Tedesco alone.
        order->addAction(*a);
        // The function is captured as a copy, because the reference parameter would be gone by the
        // time an entry is clicked.
        connect(*a, &QAction::triggered, this, [changed] {
            if (changed)
                changed();
        });
    }
    Italiano->setObjectName(L("Italiano"));
    Tedesco->setObjectName(L("Tedesco"));
    // setChecked does not emit triggered, so the caller's function is not run while the menu is
    // being built.
    Italiano->setChecked(true);
    Parametri->addWidget(ToolBarLang);
    auto popup = [this] { PMBiLang->popup(BtnMultiLang->mapToGlobal(BtnMultiLang->rect().bottomLeft())); };
    connect(SpeedButton3, &QToolButton::clicked, this, popup);
    connect(BtnMultiLang, &QToolButton::clicked, this, popup);

    const bool bilingual = InstallazioneBilingue();
    ToolBarLang->setVisible(bilingual);
    // the first and third characters of the order are the two languages, their digits the images
    const QString digits = print::PrintOptions().option(L("ORDCOLLANG")).value_or(QString());
    // With the value "1-0" Italiano holds 1 and Tedesco 0, so the two actions stand for first and
    // second order, not for fixed languages. A value such as "10" is too short and falls back to 0
    // and 1, as does an installation that is not bilingual.
    const bool given = bilingual && digits.size() >= 3 && digits.at(0).isDigit() && digits.at(2).isDigit();
    Italiano->setData(given ? digits.at(0).digitValue() : 0);
    Tedesco->setData(given ? digits.at(2).digitValue() : 1);
}

bool TBudgetPrintForm::ApriElenco(TDataSet* list)
{
    // Closing first makes open read the rows again; the titles follow because the columns have to
    // be there. An empty list is left open, and the caller must stop on false.
    list->close();
    list->open();
    SetColumnTitles(list);
    if (!list->isEmpty())
        return true;
    forms::HideWaitFrame();
    // the menu gives no owner window: the box carries the form's caption
    ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
    return false;
}

void TBudgetPrintForm::CercaEstremo(controls::TCVEdit* edit, QLabel* des, TDataSource* source, const QString& keyField,
                                    const QString& desField, QWidget* next)
{
    edit->setFocus();
    // IN carries the text already typed as the starting value for keyField; OUT names the label
    // that is to receive desField.
    table::TPar par;
    par.AddParam(edit->objectName(), keyField, edit->GetText().trimmed(), L("IN"));
    par.AddParam(des->objectName(), desField, QString(), L("OUT"));
    // The focus moves on only when the look-up returns true; otherwise it was last given to the
    // field being searched.
    if (table::ShowLookUp(this, par, source, windowTitle(), QString()) && next)
        next->setFocus();
}

void TBudgetPrintForm::Setup(const QString& caption, const QString& user)
{
    // Both texts are kept as given, since retranslateUi builds the title and the user panel from
    // them again after each change of language.
    m_caption = caption;
    m_user = user;
    retranslateUi();
}

void TBudgetPrintForm::VersioniDiStampa(TCVOraDataSet* ds, const QStringList& columns) const
{
    // The digit is copied into the handlers, so a language chosen later has no effect on them
    // until the next ApriStampe installs new ones. Columns that the data set lacks are skipped,
    // and a value with no version in the print's language falls back to its normal display text.
    const QChar digit = PrintLanguage();
    for (const QString& name : columns)
        if (TField* f = ds->findField(name))
            f->setOnGetText([ds, digit](const TField& field) {
                const QString version = ds->versionOf(digit, field.asString());
                return version.isEmpty() ? ds->languageDisplayText(field.asString()) : version;
            });
}

bool TBudgetPrintForm::InstallazioneBilingue() const { return print::IsInstallazioneBilingue(print::PrintOptions()); }

QChar TBudgetPrintForm::PrintLanguage() const
{
    // The sources are asked in order of precedence: a language set in m_language, then '0' for an
    // installation with one language, then the order menu, and last the frame's menu.
    if (!m_language.isNull())
        return m_language;
    if (!InstallazioneBilingue())
        return QLatin1Char('0');
    if (PMBiLang) {
        // The checked entry carries its digit as data: 1 becomes the character '1'. The clamp
        // keeps the result a single digit.
        const int digit = (Tedesco->isChecked() ? Tedesco : Italiano)->data().toInt();
        return QChar(QLatin1Char('0').unicode() + std::clamp(digit, 0, 9));
    }
    print::LanguageMenu menu{{{0, FrmFramLang1->Italiano->isChecked()}, {1, FrmFramLang1->Tedesco->isChecked()}}};
    return print::GetLinguaMenu(&menu);
}

void TBudgetPrintForm::RefreshCustom()
{
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    // One missing copy is enough to refuse: with two templates of which only one has a personal
    // copy, custom ends false, the bar hides and the box is unticked. After a false the && skips
    // the remaining searches.
    bool custom = m_customAllowed;
    if (custom)
        for (const QString& name : TemplateNames())
            custom = custom && print::EsisteReportPers(print::PrintOptions(), name, &menu, CartellaBilingue());
    ToolBar1->setVisible(custom);
    // Each refresh overwrites what the user ticked by hand, so a change of language returns the
    // box to the state of the copies found.
    ChkStpPers->setChecked(custom);
    // Does not depend on custom: a user entitled to personal prints must reach the designer also
    // when there is no copy yet, to make the first one.
    TBModReport->setVisible(m_customAllowed && print::IsUtenteStampePers(BudgetSession(), GetSessionCode()));
}

void TBudgetPrintForm::SetCopiaPersonaleAmmessa(bool allowed)
{
    // Stored first, because RefreshCustom reads it to set both bars.
    m_customAllowed = allowed;
    RefreshCustom();
}

bool TBudgetPrintForm::UsaCopiaPersonale() const
{
    if (!m_customAllowed)
        return false;
    // While designing, the tick box is ignored and the copy counts as soon as it exists for the
    // current template.
    if (m_designing) {
        const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
        return print::EsisteReportPers(print::PrintOptions(), TemplateName(), &menu, CartellaBilingue());
    }
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // dialog is not on screen, and the personal copy would be passed over.
    return !ToolBar1->isHidden() && ChkStpPers->isChecked();
}

bool TBudgetPrintForm::Anteprima()
{
    // Set before InviaStampa because InviaDocumento reads it at the end of the chain to choose
    // between preview and printer.
    m_toPrinter = false;
    WaitCursor wait;
    return InviaStampa();
}

bool TBudgetPrintForm::Stampa()
{
    m_toPrinter = true;
    WaitCursor wait;
    return InviaStampa();
}

void TBudgetPrintForm::ModificaReport()
{
    m_toPrinter = false;
    // This flag turns the same InviaStampa into a call of the designer, by way of EseguiReport. It
    // must be cleared afterwards, or the next preview would open the designer again.
    m_designing = true;
    {
        // The inner block ends the wait cursor before the bars are refreshed.
        WaitCursor wait;
        InviaStampa();
    }
    m_designing = false;
    // a custom copy saved in the designer shows at once
    RefreshCustom();
}

bool TBudgetPrintForm::ApriStampe(const PrintData& data)
{
    m_stampe->close();
    // an empty view name never reaches a query
    const QString view = data.view.trimmed();
    // The name becomes part of the SQL text, where a table name cannot be bound as a parameter, so
    // only a plain identifier goes on. On this early return the table is closed but still carries
    // the settings of the previous print.
    if (view.isEmpty() || !IsSqlIdentifier(view))
        return false;
    // The table may have served another print, so these settings are all assigned again, empty
    // ones included, before it opens.
    m_stampe->setOrderFields(data.orderFields);
    m_stampe->setTableName(view);
    m_stampe->setKeyFields(data.keyFields);
    m_stampe->setLanguageFields(InstallazioneBilingue() ? data.languageColumns : QStringList());
    for (const QString& a : data.amountColumns)
        m_stampe->setColumnType(a, FieldType::Amount);
    // The filter text goes in before its values, since paramByName looks up the parameters that
    // this text names.
    m_stampe->setFilterSql(data.filterSql);
    for (auto it = data.filterValues.cbegin(); it != data.filterValues.cend(); ++it)
        m_stampe->paramByName(it.key()).setValue(it.value());
    m_stampe->setFilter(data.rowFilter);
    // Switched off for an empty rowFilter, so that the row filter of an earlier print does not
    // stay in force.
    m_stampe->setFiltered(!data.rowFilter.isEmpty());
    m_stampe->open();
    // The handlers hang on the fields, so they are installed only once the table is open.
    if (m_stampe->active() && data.printLanguageVersions && InstallazioneBilingue())
        VersioniDiStampa(m_stampe, data.languageColumns);
    return m_stampe->active();
}

TCVOraDataSet* TBudgetPrintForm::ApriDati(const PrintData& data)
{
    if (!data.dataSet)
        return ApriStampe(data) ? m_stampe : nullptr;
    // A data set the form has already opened is used as it stands and not read again. A null
    // result means that no rows could be opened.
    if (!data.dataSet->active())
        data.dataSet->open();
    return data.dataSet->active() ? data.dataSet : nullptr;
}

void TBudgetPrintForm::VestiTemplate(report::ReportDefinition& report, const PrintData& data)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    // The form's own changes come first; heading, coat of arms, currency format and bilingual
    // layout are then applied on top. Print and designer preview both pass through here, which
    // keeps them alike. A label or image the template lacks is skipped.
    PreparaTemplate(report, data);
    if (auto* c = report.component(data.headingLabel))
        c->text = print::GetIntestazioneEnteLingue(options, CartellaBilingue(), &menu).value(0);
    if (auto* c = report.component(data.coatOfArms))
        print::CaricaStemma(options, *c);
    print::ApplicaFormatoValuta(report);
    if (CartellaBilingue())
        print::AdattaReportBilingue(options, report, PrintLanguage());
}

void TBudgetPrintForm::AvvisoDatiNonTrovati(const PrintData& data, const QString& reportTitle)
{
    forms::HideWaitFrame();
    ShowMsgDlg(data.emptyTitle.isEmpty() ? reportTitle : data.emptyTitle,
               data.emptyMessage.isEmpty() ? tr("Dati non trovati") : data.emptyMessage, IconWarning, BtnOk);
}

std::shared_ptr<report::Document> TBudgetPrintForm::PreparaReport(const PrintData& data, QString* title)
{
    // Template first, then rows, then the run: a missing template is reported before any data is
    // opened. A null result means the user has already been told why, so callers show nothing
    // more.
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    // one language per print: the folder of the print's language, the bilingual one only where the form asks
    const bool custom = UsaCopiaPersonale();
    const bool bilingual = CartellaBilingue();
    m_templatePath = print::TemplatePath(options, data.templateFile, &menu, bilingual, custom);
    // A path that was not found is turned into a failed TemplateResult with its own text, so one
    // check below covers both a missing file and one that does not load.
    report::TemplateResult t = m_templatePath.isEmpty()
        ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, data.templateFile, &menu, bilingual, custom)}
        : report::loadTemplate(m_templatePath);
    if (!t) {
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return {};
    }
    // Filled as soon as the template is loaded, so the caller has the title even when no rows are
    // found.
    if (title)
        *title = t.report->title;
    TCVOraDataSet* rowsSet = ApriDati(data);
    // A table that did not open and one without rows end in the same notice.
    if (!rowsSet || rowsSet->isEmpty()) {
        (data.dataSet ? data.dataSet : m_stampe)->close();
        AvvisoDatiNonTrovati(data, t.report->title);
        return {};
    }
    VestiTemplate(*t.report, data);
    forms::HideWaitFrame();
    // Built after VestiTemplate, so it takes the pipeline name as the dressed template leaves it.
    report::DataSetPipeline rows(t.report->pipeline, rowsSet);
    report::ReportRunner runner(t.report);
    runner.setPipeline(&rows);
    for (report::DataPipeline* p : data.otherPipelines)
        runner.setPipeline(p);
    report::RunResult r = runner.run();
    // Closed before the outcome is looked at, so a failed run does not leave the rows open.
    rowsSet->close();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

bool TBudgetPrintForm::ApriDesigner(const PrintData& data)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool bilingual = CartellaBilingue();
    // The standard template is loaded here only for the name of its pipeline, whatever personal
    // copy exists. If it cannot be loaded, the pipeline gets an empty name and the designer opens
    // all the same.
    const QString standard = print::TemplatePath(options, data.templateFile, &menu, bilingual, false);
    report::TemplateResult t = standard.isEmpty() ? report::TemplateResult{} : report::loadTemplate(standard);
    // the preview reads the rows the server prepared, as the print would
    TCVOraDataSet* rowsSet = ApriDati(data);
    forms::HideWaitFrame();
    std::unique_ptr<report::DataSetPipeline> rows;
    report::TemplatePreviewData preview;
    // Missing rows do not stop the designer: the layout can still be edited, with no pipelines for
    // the preview.
    if (rowsSet) {
        rows = std::make_unique<report::DataSetPipeline>(t ? t.report->pipeline : QString(), rowsSet);
        preview.pipelines.push_back(rows.get());
        preview.pipelines.insert(preview.pipelines.end(), data.otherPipelines.begin(), data.otherPipelines.end());
    }
    // data is held by reference, so this function must not be called after ApriDesigner has
    // returned.
    preview.prepare = [this, &data](report::ReportDefinition& r) { VestiTemplate(r, data); };
    const bool saved = print::EditPersonalLayout(windowTitle(), options, data.templateFile, PrintLanguage(), this, preview, bilingual);
    // The pipeline reads from the data set, so it goes before the set is closed.
    rows.reset();
    (data.dataSet ? data.dataSet : m_stampe)->close();
    return saved;
}

bool TBudgetPrintForm::EseguiReport(const PrintData& data, bool designer)
{
    // Either the caller's argument or a running ModificaReport leads to the designer; the result
    // then says whether a layout was saved, not whether something was printed.
    if (designer || m_designing)
        return ApriDesigner(data);
    std::shared_ptr<report::Document> doc = PreparaReport(data);
    return doc && InviaDocumento(doc);
}

bool TBudgetPrintForm::InviaDocumento(const std::shared_ptr<report::Document>& doc)
{
    if (!doc)
        return false;
    if (!m_toPrinter) {
        // In preview mode true means only that the document was shown.
        report::showPreview(doc, this);
        return true;
    }
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
    // Only a failure with a text brings up a box; any other outcome short of Printed returns false
    // in silence.
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
    return o == report::PrintOutcome::Printed;
}

bool TBudgetPrintForm::InviaCopertina(const QString& templateFile, const QHash<QString, QString>& texts)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    // The two false arguments keep a cover to the standard template, outside the bilingual folder
    // and without a personal copy. Its texts come from the caller, so no print table is opened.
    const QString path = print::TemplatePath(options, templateFile, &menu, false, false);
    report::TemplateResult t = path.isEmpty()
        ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, templateFile, &menu, false, false)}
        : report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return false;
    }
    std::shared_ptr<report::Document> doc = print::RunCover(this, t.report, PrintLanguage(), texts);
    return doc && InviaDocumento(doc);
}

void TBudgetPrintForm::done(int result)
{
    // The table may be reading one of the views that fnDropVw removes, so it is closed first.
    // Without a session code the call is left out.
    m_stampe->close();
    // every view and work row of the session's prints goes, printed or not
    QStringList args{GetSessionCode()};
    if (!args.value(0).isEmpty())
        CallStoredFunction(BudgetProc(), L("pkUtilityCont"), L("fnDropVw"), args);
    QDialog::done(result);
}

void TBudgetPrintForm::showEvent(QShowEvent* event)
{
    // Takes down a wait frame still up from the opening, so that it does not stay in front of the
    // form.
    forms::HideWaitFrame();
    QDialog::showEvent(event);
}

void TBudgetPrintForm::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
    // Both panels are written below, so fewer than two would make Panel(1) reach past the end.
    if (StatusInfo->PanelCount() > 1) {
        StatusInfo->Panel(0)->setText(table::UserPanelText(m_user));
        StatusInfo->Panel(1)->setText(tr("Gestione Stampa"));
    }
    if (PMBiLang) {
        BtnMultiLang->setToolTip(tr("Ordine di stampa delle lingue"));
        BtnMultiLang->setText(tr("Lingue"));
        // The clamp keeps the index within kLanguages: a digit of 7 would show as Francese.
        auto name = [](int digit) { return tr(kLanguages[std::clamp(digit, 0, 3)]); };
        const int first = Italiano->data().toInt(), second = Tedesco->data().toInt();
        // With the digits 0 and 1 the entries read Italiano/Tedesco and Tedesco/Italiano, the
        // language printed first in front.
        Italiano->setText(name(first) + L("/") + name(second));
        Tedesco->setText(name(second) + L("/") + name(first));
    }
}

void TBudgetPrintForm::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so an open form changes its
    // texts without being reopened.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
