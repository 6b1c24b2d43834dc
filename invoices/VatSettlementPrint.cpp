/*
 * Builds the widgets VAT settlement forms have in common, opens the stored views of a run and
 * turns them into report documents. A form lays out its top bars, year, registers and payment box,
 * then fills the combos from opened queries; a typed number and its description keep each other in
 * step through signals. For a print, OpenSettlementViews must succeed first, because
 * RunSettlementReport reads the same Query, CFDettaglio and CFTestata of the data module and
 * shares their cursors. The cover is built separately and needs none of these views.
 */
#include "invoices/VatSettlementPrint.h"

#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "invoices/FrmDMStampeIva.h"
#include "invoices/FrmStampaLiqIVA.h"
#include "invoices/VatPrintCommon.h"
#include "invoices/VatTableForms.h"
#include "print/DataSetPipeline.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The captions keep the context they were first translated in.
#define VAT_CONTEXT "corvan::invoices::TFormStampaLiqIVA"
// Passed with each caption so that it can be translated again later. The context written in the
// QT_TRANSLATE_NOOP marks must stay the class name of this tr, or the lookup no longer finds the
// marked text.
constexpr TrFunction kTr = &TFormStampaLiqIVA::tr;

// The rows of a data set that satisfy `keep`, copied into a pipeline of their own.
std::unique_ptr<report::MemoryPipeline> CopyRows(const QString& name, TDataSet* d, const std::function<bool(TDataSet&)>& keep)
{
    // The pipeline moves the cursor of d itself, which is why keep can test *d and see the row
    // that source is about to copy.
    report::DataSetPipeline source(QString(), d);
    std::vector<report::MemoryPipeline::Field> fields;
    for (int i = 0; i < source.fieldCount(); ++i)
        fields.push_back({source.fieldName(i), source.fieldType(i)});
    auto out = std::make_unique<report::MemoryPipeline>(name, fields);
    for (bool more = source.first(); more; more = source.next()) {
        if (!keep(*d))
            continue;
        // Values are taken in the order of the field list above, since a row is matched to its
        // fields by position alone.
        std::vector<report::Value> row;
        for (int i = 0; i < source.fieldCount(); ++i)
            row.push_back(source.value(i));
        out->addRow(std::move(row));
    }
    // The copy has run d to its end; the rewind lets the next reader start from the first row.
    d->first();
    return out;
}

} // namespace

// Creates only the top bars. EdtEsercizio, the register fields and fcStatusBarDown stay null until
// the derived form builds them, so Year() must not be called before the year combo has been
// assigned.
TVatPrintForm::TVatPrintForm(TDMStampeIva* data, const char* name, QWidget* parent) : QDialog(parent), m_data(data)
{
    setObjectName(L(name));
    m_root = new QVBoxLayout(this);
    AddVatFormTop(this, m_root, ToolBar, FrmFramLang1, StatusInfo);
}

void TVatPrintForm::Setup(const QString& caption, const QString& user)
{
    m_caption = caption;
    m_user = user;
    setWindowTitle(caption);
    // userPrefix() is pure virtual in this class, so the user is written here, once the derived
    // form is complete, and not from the constructor.
    showUser();
}

void TVatPrintForm::showUser()
{
    // With no user the panel keeps whatever text it had.
    if (!m_user.isEmpty())
        StatusInfo->Panel(0)->setText(userPrefix() + m_user);
}

QChar TVatPrintForm::PrintLanguage() const { return print::PrintLanguageOf(FrmFramLang1); }
QString TVatPrintForm::Year() const { return EdtEsercizio->currentText().trimmed(); }

void TVatPrintForm::changeEvent(QEvent* event)
{
    // Qt sends this event to widgets when a translator is installed or removed, so an open form
    // changes language without being rebuilt.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TVatPrintForm::addRegisterRows(QWidget* parent, QGridLayout* grid, const std::array<const char*, 3>& captions, TrFunction tr,
                                    const std::function<void()>& changed)
{
    // Index 0, 1 and 2 are A, V and C in the order fixed by AddVatRegisterRows. The named fields
    // are further pointers to the same widgets, so a change of that order has to be made in both
    // places.
    m_registers = AddVatRegisterRows(parent, grid, m_data, captions, tr, changed);
    EdtNumRegA = m_registers[0].edit;
    EdtNumRegV = m_registers[1].edit;
    EdtNumRegC = m_registers[2].edit;
    DBLkpDesRegA = m_registers[0].combo;
    DBLkpDesRegV = m_registers[1].combo;
    DBLkpDesRegC = m_registers[2].combo;
}

void TVatPrintForm::addCommands(std::initializer_list<TVatCommand> commands, TrFunction tr)
{
    auto* row = new QHBoxLayout;
    // c.button points at the form's own member, which receives the new button here; the form can
    // connect its signals only after this call.
    for (const TVatCommand& c : commands)
        *c.button = CommandButton(this, row, c.name, c.caption, tr);
    m_root->addLayout(row);
    fcStatusBarDown = new controls::TCVStatusBar(this);
    fcStatusBarDown->setObjectName(L("fcStatusBarDown"));
    m_root->addWidget(fcStatusBarDown);
}

void AddVatFormTop(QWidget* form, QVBoxLayout* root, QToolBar*& toolBar, forms::TFrmFramLang*& language, controls::TCVStatusBar*& status)
{
    // The status bar is created first but enters the layout last, below the row of tool bar and
    // language frame. The stretch of 1 gives the tool bar the spare width.
    status = new controls::TCVStatusBar(form);
    status->setObjectName(L("StatusInfo"));
    status->AddPanel(L("Utente"), 260);
    auto* top = new QHBoxLayout;
    toolBar = new QToolBar(form);
    toolBar->setObjectName(L("ToolBar"));
    top->addWidget(toolBar, 1);
    language = new forms::TFrmFramLang(form);
    language->setObjectName(L("FrmFramLang1"));
    top->addWidget(language);
    root->addLayout(top);
    root->addWidget(status);
}

QComboBox* AddVatYearBox(QWidget* form, QBoxLayout* into)
{
    auto* box = TrCaption(new QGroupBox(form), QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", " Esercizio "), kTr);
    auto* years = new QComboBox(box);
    years->setObjectName(L("EdtEsercizio"));
    (new QHBoxLayout(box))->addWidget(years);
    into->addWidget(box);
    return years;
}

void FillVatYears(QComboBox* years, TCVOraQuery* plan)
{
    // Clearing and refilling would announce index changes, and Qt selects the first item added to
    // an empty combo by itself. The blocker keeps handlers from running on these passing states.
    const QSignalBlocker block(years);
    years->clear();
    for (plan->first(); !plan->eof(); plan->next())
        years->addItem(plan->fieldByName(L("ESER"))->asString());
}

// Belongs after FillVatYears, whose clear() would drop a year added here. As no signal goes out,
// whatever depends on the year has to be refreshed by the caller.
void ChooseCurrentYear(QComboBox* years)
{
    const QString year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed();
    const QSignalBlocker block(years);
    int i = years->findText(year);
    // With 2022 and 2023 listed and the option at 2024, findText gives -1, 2024 is appended and i
    // becomes 2. With an empty option i normally stays -1 and no year is selected.
    if (i < 0 && !year.isEmpty()) {
        years->addItem(year);
        i = years->count() - 1;
    }
    years->setCurrentIndex(i);
}

controls::TCVRadioGroup* AddVatPrintType(QWidget* form, QBoxLayout* into)
{
    auto* g = TrCaption(new controls::TCVRadioGroup(form), QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Tipo Stampa"), kTr);
    g->setObjectName(L("RGTipoStampa"));
    g->Values = {L("P"), L("B"), L("R")};
    into->addWidget(g);
    return g;
}

controls::TCVCurrencyEdit* AddVatAmount(QGridLayout* grid, QWidget* parent, const char* name, const char* caption, int row, TrFunction tr)
{
    grid->addWidget(TrCaption(new QLabel(parent), caption, tr), row, 0);
    auto* e = new controls::TCVCurrencyEdit(parent);
    e->setObjectName(L(name));
    grid->addWidget(e, row, 1);
    return e;
}

// The form owns this object, and the queries and data sources are its children. Box is a child of
// the form but is put in no layout here, so the form has to place it. No query is opened yet: the
// look-ups and OpenBanca do that when needed.
TVatPayment::TVatPayment(TCVOraSession* session, QWidget* form) : QObject(form), m_form(form)
{
    // Takes the member by reference, so one call both sets the field and returns the widget for
    // the grid.
    const auto label = [](QLabel*& l, const char* name, QWidget* parent) {
        l = new QLabel(parent);
        l->setObjectName(L(name));
        return l;
    };
    Box = TrCaption(new QGroupBox(form), QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Versamento"), kTr);
    Box->setObjectName(L("GBVersamento"));
    auto* pg = new QGridLayout(Box);
    pg->addWidget(TrCaption(new QLabel(Box), QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Data"), kTr), 0, 0);
    DataVersamento = new controls::TCVDBDateTime(Box);
    DataVersamento->setObjectName(L("DataVersamento"));
    pg->addWidget(DataVersamento, 0, 1);
    LblBanca = LookUpLink(Box, "LblBanca", QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Banca"), kTr);
    pg->addWidget(LblBanca, 1, 0);
    pg->addWidget(label(LblDesBanca, "LblDesBanca", Box), 1, 1);
    pg->addWidget(label(LblCodAbi, "LblCodAbi", Box), 1, 2);
    pg->addWidget(label(LblNazione, "LblNazione", Box), 1, 3);
    pg->addWidget(BtnCancBanca = CommandButton(Box, "BtnCancBanca", QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "X"), kTr), 1, 4);
    LblAgenzia = LookUpLink(Box, "LblAgenzia", QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Agenzia"), kTr);
    pg->addWidget(LblAgenzia, 2, 0);
    pg->addWidget(label(LblDesAgenzia, "LblDesAgenzia", Box), 2, 1);
    pg->addWidget(label(LblCodCab, "LblCodCab", Box), 2, 2);
    pg->addWidget(label(LblCodBic, "LblCodBic", Box), 2, 3);
    pg->addWidget(BtnCancAgenzia = CommandButton(Box, "BtnCancAgenzia", QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "X"), kTr), 2, 4);
    // Holds the key of the chosen branch, while the labels hold only what the user reads. It is in
    // no layout because it is never shown by this box.
    EdtIdAgenzia = new controls::TCVEdit(Box);
    EdtIdAgenzia->setObjectName(L("EdtIdAgenzia"));
    EdtIdAgenzia->hide();
    SetTrCaption(BtnCancBanca, QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Cancella la banca"), kTr, CaptionRole::ToolTip);
    SetTrCaption(BtnCancAgenzia, QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Cancella l'agenzia"), kTr, CaptionRole::ToolTip);

    // Assigns query and data source together, so that the look-up showing the source and the code
    // reading the query work on one cursor.
    const auto query = [this, session](TCVOraQuery*& q, TDataSource*& s, const char* name, const QString& sql, const QStringList& languages) {
        q = new TCVOraQuery(session, sql, this);
        q->setObjectName(L(name));
        q->setMultiLanguageFields(languages);
        s = new TDataSource(q, this);
    };
    query(CFBanche, DSBanche, "CFBanche", L("SELECT * FROM VWFRMCPBANCA ORDER BY CODABI"), {L("DESBANCA"), L("DESNAZIONE")});
    query(CFFiliali, DSFiliali, "CFFiliali", L("SELECT * FROM VWFRMCPAGENZIA ORDER BY CODCAB"), {L("DESAGENZIA"), L("DESINDIRIZZO"), L("DESCOMUNE")});
    query(QBanca, DSBanca, "QBanca", L("SELECT a.IDRAGENZIA, b.CODABI, b.DESBANCA, a.CODCAB, a.DESAGENZIA FROM VWFRMCPAGENZIA a "
                                       "JOIN VWFRMCPBANCA b ON b.IDRBANCA = a.IDRBANCA WHERE a.IDRAGENZIA = :IDRAGENZIA"),
          {L("DESBANCA"), L("DESAGENZIA")});
    connect(BtnCancBanca, &QPushButton::clicked, this, &TVatPayment::CancellaBanca);
    connect(BtnCancAgenzia, &QPushButton::clicked, this, &TVatPayment::CancellaAgenzia);
}

// The chosen row is read from CFBanche itself after the look-up returns. When the look-up gives
// false, the labels and the branch stay as they were. CFBanche is left open on purpose:
// SceltaAgenzia takes the bank's key from its current row.
bool TVatPayment::SceltaBanca(const QString& caption, const QString& user)
{
    CFBanche->close();
    CFBanche->open();
    table::TPar par;
    par.AddParam(L("LblDesBanca"), L("DESBANCA"), LblDesBanca->text(), L("OUT"));
    if (!table::ShowLookUp(m_form, par, DSBanche, caption, user))
        return false;
    LblDesBanca->setText(CFBanche->fieldByName(L("DESBANCA"))->asString());
    LblCodAbi->setText(CFBanche->fieldByName(L("CODABI"))->asString());
    LblNazione->setText(CFBanche->fieldByName(L("DESNAZIONE"))->asString());
    // A branch belongs to one bank, so the earlier branch must not survive a new choice of bank.
    CancellaAgenzia();
    return true;
}

bool TVatPayment::SceltaAgenzia(const QString& caption, const QString& user)
{
    // The query can still be open after CancellaBanca, which only empties the labels; the test on
    // LblCodAbi is what then stops a branch being chosen without a bank.
    if (!CFBanche->active() || CFBanche->isEmpty() || LblCodAbi->text().isEmpty())
        return false;
    CFFiliali->close();
    // The parameter :IDRBANCA occurs only in this filter, not in the base SQL, so the filter has
    // to be set before the parameter is given its value, and both before open().
    CFFiliali->setFilterSql(L("IDRBANCA = :IDRBANCA"));
    CFFiliali->paramByName(L("IDRBANCA")).setValue(CFBanche->fieldByName(L("IDRBANCA"))->value());
    CFFiliali->open();
    table::TPar par;
    par.AddParam(L("EdtIdAgenzia"), L("IDRAGENZIA"), EdtIdAgenzia->GetText(), L("OUT"));
    if (!table::ShowLookUp(m_form, par, DSFiliali, caption, user))
        return false;
    EdtIdAgenzia->SetText(CFFiliali->fieldByName(L("IDRAGENZIA"))->asString());
    LblDesAgenzia->setText(CFFiliali->fieldByName(L("DESAGENZIA"))->asString());
    LblCodBic->setText(CFFiliali->fieldByName(L("CODBIC"))->asString());
    LblCodCab->setText(CFFiliali->fieldByName(L("CODCAB"))->asString());
    return true;
}

void TVatPayment::CancellaBanca()
{
    for (QLabel* l : {LblDesBanca, LblCodAbi, LblNazione})
        l->clear();
    // Clearing the bank alone would leave BranchKey() returning a branch with no bank shown beside
    // it.
    CancellaAgenzia();
}

void TVatPayment::CancellaAgenzia()
{
    for (QLabel* l : {LblDesAgenzia, LblCodCab, LblCodBic})
        l->clear();
    // BranchKey() reads this edit, so emptying it is what really removes the choice; the labels
    // are display only.
    EdtIdAgenzia->SetText(QString());
}

// Switches only the controls the user can act on. The chosen bank and branch are kept, so
// BranchKey() still returns a key while the box is disabled.
void TVatPayment::SetEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LblBanca, LblAgenzia, BtnCancBanca, BtnCancAgenzia, DataVersamento})
        w->setEnabled(on);
}

QString TVatPayment::BranchKey() const { return EdtIdAgenzia->GetText().trimmed(); }

bool TVatPayment::OpenBanca()
{
    QBanca->close();
    // The parameter is a number: "17" is bound as 17, and an empty key as -1 so that the query can
    // still be opened without a branch. The result then tells whether a row was found.
    QBanca->paramByName(L("IDRAGENZIA")).setValue(BranchKey().isEmpty() ? QVariant(-1) : QVariant(BranchKey().toLongLong()));
    QBanca->open();
    return !QBanca->isEmpty();
}

// The labels and the branch key stay. SceltaAgenzia returns false after this until SceltaBanca has
// opened the banks again.
void TVatPayment::Close()
{
    for (TCVOraQuery* q : {CFFiliali, CFBanche, QBanca})
        q->close();
}

TVatRegisterChoices AddVatRegisterRows(QWidget* parent, QGridLayout* grid, TDMStampeIva* data, const std::array<const char*, 3>& captions,
                                       TrFunction tr, const std::function<void()>& changed)
{
    const struct {
        const char *editName, *comboName;
        TDataSource* source;
        TCVOraQuery* query;
    } kinds[] = {{"EdtNumRegA", "DBLkpDesRegA", data->DsCIRegIvaA, data->CIREGIVAA},
                 {"EdtNumRegV", "DBLkpDesRegV", data->DsCiRegIvaV, data->CIREGIVAV},
                 {"EdtNumRegC", "DBLkpDesRegC", data->DsCiRegIvaC, data->CIREGIVAC}};
    TVatRegisterChoices out;
    // Read once before the loop, because each added row raises rowCount(): with 2 rows present the
    // registers go to rows 2, 3 and 4. An empty QGridLayout already reports one row, so there they
    // start at row 1.
    const int first = grid->rowCount();
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(TrCaption(new QLabel(parent), captions[k], tr), first + k, 0);
        auto* e = CodeEdit(parent, kinds[k].editName, L("999999999"));
        e->SetLookupSource(kinds[k].source);
        e->SetLookupField(L("NUMREG"));
        e->EnabledValidation = true;
        e->SetValidateOnChange(true);
        auto* c = new QComboBox(parent);
        c->setObjectName(L(kinds[k].comboName));
        c->setMinimumWidth(c->fontMetrics().averageCharWidth() * 40);
        grid->addWidget(e, first + k, 1);
        grid->addWidget(c, first + k, 2);
        TCVOraQuery* query = kinds[k].query;
        out[k] = {e, c, query};
        // the description chosen writes its number; a number typed shows its description
        QObject::connect(c, &QComboBox::activated, parent, [e, c] { e->SetText(c->currentData().toString()); });
        // Runs for typed text and for text set by code. The item data are the numbers as strings,
        // so the match is on text: with "12" in the list, "012" finds nothing, gives -1 and blanks
        // the description.
        QObject::connect(e, &QLineEdit::textChanged, parent, [e, c, query, changed] {
            const int i = c->findData(e->GetText().trimmed());
            c->setCurrentIndex(i);
            // The list is moved to the chosen register before changed runs, so that a callback
            // reading the query finds its row. changed also runs for a number that is incomplete
            // or unknown.
            if (i >= 0 && query->active())
                query->locate(L("NUMREG"), e->GetText().trimmed().toLongLong());
            if (changed)
                changed();
        });
    }
    return out;
}

// Needs the register queries open and leaves each cursor past its last row. Call it before
// ProposeOnlyRegisters, whose number is looked up in these items to show its description.
void FillVatRegisterCombos(const TVatRegisterChoices& choices)
{
    for (const TVatRegisterChoice& c : choices) {
        c.combo->clear();
        for (c.registers->first(); !c.registers->eof(); c.registers->next())
            c.combo->addItem(c.registers->languageDisplayText(c.registers->fieldByName(L("DESREG"))->asString()),
                             c.registers->fieldByName(L("NUMREG"))->asString());
        // Undoes Qt's own selection of the first item, which would show a description with no
        // number chosen.
        c.combo->setCurrentIndex(-1);
    }
}

void ProposeOnlyRegisters(const TVatRegisterChoices& choices, bool on)
{
    for (const TVatRegisterChoice& c : choices) {
        // Lists of 1, 3 and 0 registers give a number for the first and an empty edit for the
        // other two. A closed list counts as having none to propose.
        const bool only = on && c.registers->active() && c.registers->recordCount() == 1;
        // Filling the combos leaves the cursor past the end, where the single row could not be
        // read.
        if (only)
            c.registers->first();
        // Setting the text goes through the edit's textChanged handler, so the description and the
        // form's callback follow without further code.
        c.edit->SetText(only ? c.registers->fieldByName(L("NUMREG"))->asString() : QString());
    }
}

bool VatRegisterGiven(const TVatRegisterChoice& choice)
{
    const bool typed = !choice.edit->GetText().trimmed().isEmpty();
    // An empty number is accepted only when the list is open and has no rows. A list that is
    // closed, or null, says nothing about the body's registers and gives false.
    if (!typed)
        return choice.registers && choice.registers->active() && choice.registers->isEmpty();
    return choice.edit->Validate();
}

QString VatRegisterId(const TVatRegisterChoice& choice)
{
    const QString number = choice.edit->GetText().trimmed();
    // locate is tested last, so an empty number or a closed list leaves the cursor alone. When it
    // succeeds, the query stays on the register found and the id is read from that row.
    if (number.isEmpty() || !choice.registers->active() || !choice.registers->locate(L("NUMREG"), number.toLongLong()))
        return QString();
    return choice.registers->fieldByName(L("IDREGIVA"))->asString();
}

// Query is the master and CFDettaglio its detail: moving Query to another group changes the
// amounts seen. CFTestata is given no master here. By section, two sections with two exemption
// values each give at most four groups.
bool OpenSettlementViews(TDMStampeIva* data, const QString& detail, const QString& summary, bool bySection)
{
    // Both names are checked before anything is closed or changed, since a view name cannot be
    // bound as a parameter and detail is joined into the SQL text below.
    if (!IsSqlIdentifier(detail) || !IsSqlIdentifier(summary))
        return false;
    data->Query->close();
    // The left join keeps groups whose section has no row in CISEZIVA; their CODAERARIA is then
    // null.
    data->Query->setSql(bySection ? L("SELECT DISTINCT d.ESENZIONE, d.IDSEZIVA, d.DESSEZ, s.CODAERARIA FROM ") + detail +
                                        L(" d LEFT JOIN CISEZIVA s ON s.IDSEZIVA = d.IDSEZIVA ORDER BY d.IDSEZIVA, d.ESENZIONE")
                                  : L("SELECT DISTINCT ESENZIONE FROM ") + detail + L(" ORDER BY ESENZIONE"));
    data->Query->setLanguageFields(bySection ? QStringList{L("DESSEZ")} : QStringList());
    data->Query->open();
    data->CFDettaglio->close();
    data->CFDettaglio->setMasterSource(data->DSQuery);
    // Master and detail fields are paired by position, so both lists must name the same columns in
    // the same order as each other.
    data->CFDettaglio->setMasterFields(bySection ? L("IDSEZIVA;ESENZIONE") : L("ESENZIONE"));
    data->CFDettaglio->setDetailFields(bySection ? L("IDSEZIVA;ESENZIONE") : L("ESENZIONE"));
    // The order starts with the link fields, then puts the document types in descending order and
    // the rates ascending within them. A failure here or in the summary returns false with Query
    // already open on the new groups.
    if (!OpenVatView(data->CFDettaglio, detail, bySection ? L("IDSEZIVA;ESENZIONE;TIPDOC DESC;IDALIQ") : L("ESENZIONE;TIPDOC DESC;IDALIQ"), L("ID"),
                     bySection ? QStringList{L("DESTIPDOC"), L("DESIVA"), L("DESSEZ")} : QStringList{L("DESTIPDOC"), L("DESIVA")}))
        return false;
    return OpenVatView(data->CFTestata, summary, bySection ? L("IDSEZIVA") : L("IDLIQPERIOD"), L("IDLIQPERIOD"), {});
}

// Changes the loaded definition itself, so it has to be called before the report is run. Bands are
// all visited because the parts of the box are known only by the prefix of their names.
void ShowPaymentBox(report::ReportDefinition& r, bool on)
{
    for (report::Band* b : r.allBands())
        for (report::Component& c : b->components)
            if (c.name.startsWith(L("ppRegBanca")))
                c.visible = on;
}

// The bank query, when given, must already be open, since nothing here opens it. The pipelines are
// locals handed over by address and have to live until run() has returned.
std::shared_ptr<report::Document> RunSettlementReport(QWidget* form, const std::shared_ptr<report::ReportDefinition>& t, TDMStampeIva* data,
                                                      TCVOraQuery* bank, const QString& proRata, bool withAmounts, bool groupWhenEmpty)
{
    report::ReportRunner runner(t);
    report::DataSetPipeline queried(L("DBTestata"), data->Query), detail(L("DBDettaglio"), data->CFDettaglio),
        summary(L("DBRiepilogo"), data->CFTestata);
    std::unique_ptr<report::DataSetPipeline> banca = bank ? std::make_unique<report::DataSetPipeline>(L("DBBanca"), bank) : nullptr;
    // no amounts: one block without a group, so that the summary prints
    report::MemoryPipeline none(L("DBTestata"), {{L("ESENZIONE"), report::ValueType::Text}, {L("IDSEZIVA"), report::ValueType::Integer},
                                                 {L("DESSEZ"), report::ValueType::Text}, {L("CODAERARIA"), report::ValueType::Text}});
    none.addRow({report::Value(QString()), report::Value(), report::Value(QString()), report::Value(QString())});
    // Both candidates are named DBTestata, so the template finds its main data under one name
    // whichever is used. The stand-by row has empty texts and a null section.
    report::DataPipeline& main = groupWhenEmpty && data->Query->isEmpty() ? static_cast<report::DataPipeline&>(none) : queried;
    // the whole of a settlement by section is its row without a section
    std::unique_ptr<report::MemoryPipeline> whole = CopyRows(L("DBTotale"), data->CFTestata, [](TDataSet& d) {
        const TField* section = d.findField(L("IDSEZIVA"));
        return !section || section->isNull();
    });
    runner.setPipeline(&main);
    runner.setPipeline(&summary);
    runner.setPipeline(whole.get());
    // Without amounts neither the detail nor the bank is bound, even if a bank query was passed.
    if (withAmounts) {
        runner.setPipeline(&detail);
        if (banca)
            runner.setPipeline(banca.get());
    }
    runner.setParameter(L("PRORATA"), proRata);
    report::RunResult r = runner.run();
    // The run moves Query through the groups. Rewinding it, on success and failure alike, also
    // brings the linked detail back to the first group.
    data->Query->first();
    if (!r) {
        ShowMsgDlg(form->windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

std::shared_ptr<report::Document> BuildSettlementCover(QWidget* form, QChar language, const QString& year, const QString& period,
                                                       const QString& printType)
{
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(form, L("CopLiqIVA.rtm"), language, false);
    if (!t)
        return {};
    SetVatHeading(*t, language);
    // A template without one of these components is accepted: that text is simply left out.
    const auto set = [&t](const char* name, const QString& text) {
        if (report::Component* c = t->component(L(name)))
            c->text = text;
    };
    set("ppLblAnno", year);
    set("ppLblPeriodo", period);
    set("ppLblDtaLavoro", CurrentWorkDate().toString(L("dd/MM/yyyy")));
    set("ppLblTipo", printType);
    // The cover has no data of its own, so the pipeline name the template asks for is answered
    // with one that has no fields and no rows.
    report::MemoryPipeline none(t->pipeline, {});
    report::ReportRunner runner(t);
    runner.setPipeline(&none);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(form->windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

} // namespace corvan::invoices
