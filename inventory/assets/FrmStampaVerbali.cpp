/*
 * Shows a dialog that selects consignment reports by kind, number and date and prints them for
 * consignees, sub-consignees or both. ShowForm finds or creates the two data modules and runs the
 * dialog. Stampa then calls preparaDati once, which has a database function build a view and opens
 * a master and a detail query on it, and stampaReport once for each group, which filters the same
 * master query and renders a template. Each finished document goes to the output hook if one is
 * set, otherwise to the printer or the preview. The destructor closes the queries before it drops
 * the session's views.
 */
#include "inventory/assets/FrmStampaVerbali.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/BodyHeading.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMStampeInv.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "platform/report/Render.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/MultiLang.h"
#include "values/TextHelpers.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

namespace {

// When set, it receives the form in place of exec(), so the dialog can be operated by code without
// a modal loop.
TFormStampaVerbali::Driver g_driver;
// When set, it receives each finished document together with the printer flag, and neither printer
// nor preview is used.
TFormStampaVerbali::Output g_output;

// The columns that hold text in more than one language. preparaDati uses the list twice, to
// declare them and to add their numbered fields, so a new column only has to be added here.
const QStringList kLanguageColumns { QStringLiteral("DESTIPOVERBALE"), QStringLiteral("DESCDC"), QStringLiteral("DENOMINAZ"),
    QStringLiteral("NOTE"), QStringLiteral("CATEGORIA") };

// Gives null when the movements module does not exist; stampaReport allows for that and falls back
// to the standard language menu.
TCVOraSession* Session()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm ? dm->Session() : nullptr;
}

} // namespace

// Returns the hook that was in place, so a caller can put it back afterwards. SetOutput works the
// same way.
TFormStampaVerbali::Driver TFormStampaVerbali::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

TFormStampaVerbali::Output TFormStampaVerbali::SetOutput(Output output)
{
    return std::exchange(g_output, std::move(output));
}

// The dialog borrows both data modules and does not delete them. They must outlive it, since the
// destructor still closes the queries in prints.
TFormStampaVerbali::TFormStampaVerbali(TDMInventario* inventario, TDMStampeInv* prints, const QString& caption, const QString& user,
                                       const QString& idVerbale, QWidget* parent)
    : QDialog(parent), m_inv(inventario), m_prints(prints), m_caption(caption)
{
    setObjectName(L("FormStampaVerbali"));
    setWindowTitle(caption);
    auto* top = new QVBoxLayout(this);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP("Selezione"), tr);
    auto* form = new QFormLayout(group);
    CBTipo = Combo(group, "CBTipo", m_inv->DSTipiVerbale, "IDTIPOVERBALE", { L("DESTIPOVERBALE\t40\tDescrizione") });
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Tipo"), tr), CBTipo);
    EdtVerbI = Named(new controls::TCVEdit(group), "EdtVerbI");
    EdtVerbF = Named(new controls::TCVEdit(group), "EdtVerbF");
    auto* numbers = new QHBoxLayout;
    // "Da" and "A" choose the number among the reports
    for (auto [name, caption, edit] : { std::tuple { "LblVerbI", QT_TR_NOOP("Da"), EdtVerbI }, std::tuple { "LblVerbF", QT_TR_NOOP("A"), EdtVerbF } }) {
        QPushButton* link = LookUpLink(group, name, caption, tr);
        // The init-capture makes a copy of the edit pointer for the lambda, because C++17 does not
        // allow a structured binding to be captured by name. Each link thus keeps its own edit.
        connect(link, &QPushButton::clicked, this, [this, edit = edit] {
            table::TPar p;
            // The parameter carries the object name of the edit, so the same code serves both ends
            // of the range.
            p.AddParam(edit->objectName(), L("NUMVERBALE"), edit->GetText().trimmed(), L("OUT"));
            table::ShowLookUp(this, p, m_inv->DSVerbali, m_caption, QString());
        });
        numbers->addWidget(link);
        numbers->addWidget(edit);
    }
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Numero"), tr), numbers);
    EdtDataI = Named(new controls::TCVDBDateTime(group), "EdtDataI");
    EdtDataF = Named(new controls::TCVDBDateTime(group), "EdtDataF");
    auto* dates = new QHBoxLayout;
    dates->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Da"), tr));
    dates->addWidget(EdtDataI);
    dates->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("A"), tr));
    dates->addWidget(EdtDataF);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data"), tr), dates);
    RGSubCons = new QButtonGroup(group);
    auto* who = new QHBoxLayout;
    const char* choices[] = { QT_TR_NOOP("Consegnatario"), QT_TR_NOOP("Subconsegnatario"), QT_TR_NOOP("Entrambi") };
    // The button ids are 1, 2 and 3, not 0 to 2. They are passed to the database function and
    // compared in Stampa, so the order of the choices must not change.
    for (int i = 0; i < 3; ++i) {
        auto* r = TrCaption(new QRadioButton(group), choices[i], tr);
        r->setObjectName(QStringLiteral("RGSubCons%1").arg(i + 1));
        RGSubCons->addButton(r, i + 1);
        who->addWidget(r);
    }
    form->addRow(who);
    top->addWidget(group);
    auto* buttons = new QHBoxLayout;
    // The pointer is taken by reference, so each call fills the member as well as adding the
    // button to the row.
    const auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = TrCaption(Named(new QPushButton(this), name), text, tr);
        buttons->addWidget(b);
    };
    button(BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima"));
    button(BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"));
    button(BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona"));
    buttons->addStretch();
    button(BtnEsci, "BtnEsci", QT_TR_NOOP("Esci"));
    top->addLayout(buttons);
    StatusInfo = Named(new controls::TCVStatusBar(this), "StatusInfo");
    StatusInfo->AddPanel(L("Utente"), 200);
    StatusInfo->AddPanel(QString(), 200);
    StatusInfo->Panel(0)->setText(tr("UTENTE : ") + user);
    top->addWidget(StatusInfo);
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Stampa(false); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(true); });
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnEsci, &QPushButton::clicked, this, [this] { close(); });

    // The tables are opened before the reset and before locate, which both need their rows.
    m_inv->PITipiVerbale->open();
    m_inv->PIVerbali->open();
    Abbandona();
    // opened on one report: its number, date and kind name it alone
    if (!idVerbale.trimmed().isEmpty() && m_inv->PIVerbali->locate(L("IDVERBALE"), idVerbale.trimmed().toLongLong())) {
        // locate has left the table on the report that was asked for, so its fields can be read
        // directly. The number goes in both edits: report 17 gives the range 17 to 17.
        const QString number = Field(m_inv->PIVerbali, "NUMVERBALE");
        EdtVerbI->SetText(number);
        EdtVerbF->SetText(number);
        EdtDataI->SetDate(m_inv->PIVerbali->fieldByName(L("DTAVERBALE"))->asDate());
        EdtDataF->SetDate(m_inv->PIVerbali->fieldByName(L("DTAVERBALE"))->asDate());
        CBTipo->SetLookupValue(Field(m_inv->PIVerbali, "IDTIPOVERBALE"));
    }
    forms::HideWaitFrame();
}

// Both queries read from the view, so they are closed before it is dropped, the detail query first
// and then its master.
TFormStampaVerbali::~TFormStampaVerbali()
{
    m_prints->Query1->close();
    m_prints->Query->close();
    // the session's views go with the print
    if (movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance(); dm && dm->Proc() && !m_view.isEmpty()) {
        print::EliminaVista(dm->Proc(), GetSessionCode());
    }
}

// Blocks until the dialog is closed, unless a driver is set. A data module is created when the
// caller asks for one or when no instance exists yet.
void TFormStampaVerbali::ShowForm(const QString& caption, const QString& user, const QString& idVerbale, bool createInventario, bool createStampe)
{
    std::unique_ptr<TDMInventario> inv;
    std::unique_ptr<TDMStampeInv> prints;
    if (createInventario || !TDMInventario::instance())
        inv = std::make_unique<TDMInventario>(Session());
    if (createStampe || !TDMStampeInv::instance())
        prints = std::make_unique<TDMStampeInv>(Session());
    // The form is declared after the two owning pointers, so it is destroyed first and its
    // destructor still finds the modules alive.
    TFormStampaVerbali form(inv ? inv.get() : TDMInventario::instance(), prints ? prints.get() : TDMStampeInv::instance(), caption, user,
        idVerbale);
    if (g_driver)
        g_driver(form);
    else
        form.exec();
}

// Goes back to the first choice, Consegnatario, so one radio button is always checked after a
// reset. The constructor also calls it, before it fills in a report passed by the caller.
void TFormStampaVerbali::Abbandona()
{
    RGSubCons->button(1)->setChecked(true);
    for (controls::TCVEdit* e : { EdtVerbI, EdtVerbF })
        e->SetText(QString());
    EdtDataI->SetDate(QDate());
    EdtDataF->SetDate(QDate());
    CBTipo->SetLookupValue(QString());
}

// Returns false without a message of its own when there is no procedure, the call fails or no view
// name comes back. On true both queries are open and m_view names the view they read.
bool TFormStampaVerbali::preparaDati()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // The arguments are positional: kind, number range, date range, the radio id, the session code
    // and the slot for the result. The slot is the eighth item, so the view name is read back at
    // index 7; an argument added before it moves that index.
    QStringList args { CBTipo->LookupValue().trimmed(), EdtVerbI->GetText().trimmed(), EdtVerbF->GetText().trimmed(), BlankEmptyDate(EdtDataI->GetText()),
        BlankEmptyDate(EdtDataF->GetText()), QString::number(RGSubCons->checkedId()), GetSessionCode(), L("?") };
    if (!dm || !dm->Proc() || !CallStoredFunction(dm->Proc(), L("pkInventStampe"), L("fnVwPRNVerbale"), args))
        return false;
    m_view = args.value(7).trimmed();
    // an empty name never reaches a query
    if (m_view.isEmpty())
        return false;
    // The query belongs to the data module and may still be open from an earlier print, so it is
    // closed before its text is changed.
    TCVOraQuery* q = m_prints->Query;
    q->close();
    // LOCALIZZAZ is left out of the list, so DISTINCT merges rows that differ only in location;
    // Query1 reads the locations apart. CODCONS joins the consignee id and the cost centre code
    // with the separator: 12, '-' and 'A1' give '12-A1'. The view name is concatenated because a
    // table name cannot be a bind parameter.
    q->setSql(L("SELECT DISTINCT IDBENE, IDVERBALE, IDTIPOVERBALE, DESTIPOVERBALE, NUMVERBALE, DTAVERBALE, NOTE, IDCREDDEB, DESCREDDEB, "
                "FLSUBCONSEGN, PERCAPPARTEN, CODCDC, DESCDC, CATEGORIA, PROGRINVENT, DENOMINAZ, QTACONSEGNA, IMPUNITACONSEGNA, "
                "IMPTOTALECONSEGNA, IMPTOTATTCONSEGNA, COALESCE(CAST(IDCREDDEB AS VARCHAR(12)), '') || SEPARAT || COALESCE(CODCDC, '') AS CODCONS "
                "FROM ") +
              m_view + L(", VWSELSEPARAT ORDER BY FLSUBCONSEGN, IDVERBALE, CODCONS, PROGRINVENT"));
    q->setLanguageFields(kLanguageColumns);
    // Adds two calculated fields for each language column, such as NOTE__0 and NOTE__1, ten in
    // all. The findField test keeps a second print from the same dialog from adding them again.
    for (const QString& c : kLanguageColumns)
        for (int n = 0; n < 2; ++n)
            if (!q->findField(c + QStringLiteral("__%1").arg(n)))
                q->addCalcField(c + QStringLiteral("__%1").arg(n), FieldType::Text, 4000);
    q->setColumnType(L("DTAVERBALE"), FieldType::Date);
    // Removes filters left from an earlier use, so the query opens on all the rows of the new
    // view.
    q->setFilterSql(QString());
    q->setFiltered(false);
    q->open();
    TCVOraQuery* loc = m_prints->Query1;
    loc->close();
    // The three parameters have the names of master columns, so the detail query shows the
    // locations of the asset on the current master row. It is opened after the master for that
    // reason.
    loc->setMasterSource(m_prints->DSQuery);
    loc->setSql(L("SELECT LOCALIZZAZ FROM ") + m_view + L(" WHERE IDVERBALE = :IDVERBALE AND CATEGORIA = :CATEGORIA AND IDBENE = :IDBENE"));
    loc->setFilterSql(QString());
    loc->open();
    return true;
}

// Renders one template over the rows with the given flag. It returns null, after showing a
// message, when there are no such rows, the template cannot be found or loaded, or the run fails.
std::shared_ptr<report::Document> TFormStampaVerbali::stampaReport(const QString& file, const QString& flag)
{
    const print::OptionSource& options = print::PrintOptions();
    const bool bilingual = print::IsInstallazioneBilingue(options);
    TCVOraQuery* q = m_prints->Query;
    // The predicate stays on the query after this method returns, so the lambda holds its own copy
    // of the flag and not a reference.
    q->setFilterPredicate([flag](const TDataSet& d) { return d.fieldByName(QStringLiteral("FLSUBCONSEGN"))->asString() == flag; });
    q->setFiltered(true);
    q->first();
    if (q->isEmpty()) {
        ShowMsgDlg(m_caption, tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    // one language: the session's; two: Italian and German in their order
    TCVOraSession* session = Session();
    const print::LanguageMenu menu = bilingual || !session ? print::LanguageMenu::standard()
                                                           : print::LanguageMenu::forLanguage(CurrentLanguageDigit(session->multiLangOrd()));
    const QString path = print::TemplatePath(options, file, &menu, bilingual, false);
    // A missing path is turned into the same result type as a failed load, so a single test below
    // reports both.
    report::TemplateResult t = path.isEmpty() ? report::TemplateResult { nullptr, print::TemplateNotFoundText(options, file, &menu, bilingual, false) }
                                              : report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(m_caption, t.error, IconError, BtnOk);
        return {};
    }
    // The heading and the bilingual changes are made on the loaded template, so they must come
    // before the runner uses it.
    FillBodyHeading(options, *t.report, menu, bilingual);
    if (bilingual)
        print::AdattaReportBilingue(options, *t.report, QLatin1Char('0'));
    // The names are those the template uses to find its data. The pipelines are local and passed
    // by address, so they have to stay alive until run() has finished.
    report::DataSetPipeline rows(L("DBPipeline"), q);
    report::DataSetPipeline places(L("DBPipeLoc"), m_prints->Query1);
    report::ReportRunner runner(t.report);
    runner.setPipeline(&rows);
    runner.setPipeline(&places);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(m_caption, r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

// Returns the documents that were produced, none to two. An empty list can mean a missing choice,
// a failed preparation or no data; the first and the last have already been reported to the user.
std::vector<std::shared_ptr<report::Document>> TFormStampaVerbali::Stampa(bool printer)
{
    std::vector<std::shared_ptr<report::Document>> documents;
    const int who = RGSubCons->checkedId();
    // checkedId gives -1 when no button is checked, and the valid ids start at 1.
    if (who < 1) {
        ShowMsgDlg(m_caption, tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return documents;
    }
    forms::ShowWaitFrame(StatusInfo, 2);
    if (preparaDati()) {
        // Pairs each radio id with its template and with the FLSUBCONSEGN value it prints. Id 3
        // has no entry because it means both: with 2 only the "S" print runs, with 3 first "N" and
        // then "S".
        const std::pair<int, std::pair<const char*, const char*>> prints[] = { { 1, { "RptVerbaleCons.rtm", "N" } },
            { 2, { "RptVerbaleSubCons.rtm", "S" } } };
        for (const auto& [kind, print] : prints) {
            if (who != kind && who != 3)
                continue;
            // A null document only skips its own group, so with both chosen the sub-consignee
            // print is still tried when the first has no rows.
            if (std::shared_ptr<report::Document> doc = stampaReport(L(print.first), L(print.second))) {
                documents.push_back(doc);
                if (g_output)
                    g_output(doc, printer);
                else if (printer)
                    report::printDocument(*doc, this);
                else
                    report::showPreview(doc, this);
            }
        }
        // Lifts the filter set by the last group, so the query shows all its rows again.
        m_prints->Query->setFiltered(false);
    }
    // Reached whether or not the preparation succeeded, so the wait frame does not stay on screen.
    forms::HideWaitFrame();
    return documents;
}

void TFormStampaVerbali::retranslateUi() { RetranslateCaptions(this); }

// Captions are renewed on a language change while the dialog is open; the event still goes on to
// QDialog for its own handling.
void TFormStampaVerbali::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::inventory
