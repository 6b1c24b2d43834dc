/*
 * Runs a two-page dialog over the yearly rows of PISTAMPAMODULO8 and prints them. Avanti filters
 * the query to the year and has the server fill the rows; the second page then browses, edits or
 * recomputes them. Changes go through server functions reached by call, after which the query is
 * read again. m_mode separates browsing from editing and impostaModo keeps the controls in step
 * with it, while m_locked remembers the lock taken by Modifica until it is given back. Stampa must
 * run before Documento, because it obtains the view name the report reads.
 */
#include "inventory/assets/FrmStampaModulo8.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

namespace {

// When set, ShowForm hands the form to this function instead of running it modally.
TFormStampaModulo8::Driver g_driver;
// When set, it takes the place of both building the document and sending it in Stampa.
TFormStampaModulo8::Output g_output;

// The instance can be null; the constructor and call both test for that.
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// the row of the net worth, the one "Calcola" computes again
const QString kNetWorthRow = QStringLiteral("8");

} // namespace

// Installs the new function and returns the previous one, so a caller can put it back afterwards.
// SetOutput works the same way.
TFormStampaModulo8::Driver TFormStampaModulo8::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

TFormStampaModulo8::Output TFormStampaModulo8::SetOutput(Output output)
{
    return std::exchange(g_output, std::move(output));
}

TFormStampaModulo8::TFormStampaModulo8(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormStampaModulo8"));
    // CustomizeWindowHint with only the title hint leaves out the close button. The dialog is left
    // through its own buttons or the Escape key, which all end in done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TCVOraSession* session = General() ? General()->Session() : nullptr;
    // TMSLOCK is not shown in the grid but must stay in the select: Modifica and Calcola pass it
    // to the server when they ask for the lock. NUMRIGA is needed too, to address the row to
    // update and to recognise the net worth row.
    PIStampaModulo8 = sql::Make(this, session, "PIStampaModulo8",
        L("SELECT t.ESER, t.NUMRIGA, ") + sql::Joined("t", "DES") + L(", t.IMPGENNAIO, t.IMPDICEMBRE, t.CODSES, t.FLATTPASS, t.TMSLOCK FROM PISTAMPAMODULO8 t") +
            sql::Separator() + L(" ORDER BY t.NUMRIGA"),
        &DSStampaModulo8, { L("DES") }, "ESER;NUMRIGA", "DSStampaModulo8");
    PIStampaModulo8->setColumnType(L("IMPGENNAIO"), FieldType::Amount);
    PIStampaModulo8->setColumnType(L("IMPDICEMBRE"), FieldType::Amount);
    PIStampaModulo8->setColumnType(L("NUMRIGA"), FieldType::Integer);

    auto* root = new QVBoxLayout(this);
    Pages = Named(new QStackedWidget(this), "PageControl");
    root->addWidget(Pages, 1);

    // page one: the year
    auto* first = Named(new QWidget(Pages), "TS1");
    auto* firstLayout = new QVBoxLayout(first);
    auto* group = TrCaption(new QGroupBox(first), QT_TR_NOOP("Stampa Modulo 8 : Riassunto generale degli inventari"), tr);
    auto* groupLayout = new QVBoxLayout(group);
    auto* text = TrCaption(new QLabel(group), QT_TR_NOOP("Riassunto generale degli inventari : specificare l'esercizio per cui si vuole effettuare la stampa"), tr);
    text->setWordWrap(true);
    groupLayout->addWidget(text);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Esercizio"), tr));
    EdtEser = Named(new QLineEdit(group), "EdtEser");
    EdtEser->setMaxLength(4);
    // Typing is limited to at most four digits. The pattern also accepts an empty field, and
    // abilitaWizard then disables BtnNext.
    EdtEser->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), EdtEser));
    yearRow->addWidget(EdtEser);
    yearRow->addStretch();
    groupLayout->addLayout(yearRow);
    firstLayout->addWidget(group);
    firstLayout->addStretch();
    Pages->addWidget(first);

    // page two: the rows
    auto* second = Named(new QWidget(Pages), "TS2");
    auto* secondLayout = new QHBoxLayout(second);
    auto* bar = TrCaption(new QGroupBox(second), QT_TR_NOOP("Menù Gestione"), tr);
    auto* barLayout = new QVBoxLayout(bar);
    BtnAbbandona = TrCaption(Named(new QPushButton(bar), "BtnAbbandona"), QT_TR_NOOP("Abbandona"), tr);
    BtnAbbandona->setEnabled(false);
    BtnAnteprima = TrCaption(Named(new QPushButton(bar), "BtnAnteprima"), QT_TR_NOOP("Anteprima"), tr);
    BtnStampa = TrCaption(Named(new QPushButton(bar), "BtnStampa"), QT_TR_NOOP("Stampa"), tr);
    for (QPushButton* b : { BtnAbbandona, BtnAnteprima, BtnStampa })
        barLayout->addWidget(b);
    barLayout->addStretch();
    secondLayout->addWidget(bar);
    auto* rows = new QVBoxLayout;
    auto* heading = new QHBoxLayout;
    heading->addWidget(TrCaption(new QLabel(second), QT_TR_NOOP("ESERCIZIO"), tr));
    LbEser = Named(new QLabel(second), "LbEser");
    heading->addWidget(LbEser);
    heading->addStretch();
    LanguageOrder
        = print::MakeLanguageOrderBar(second, print::IsInstallazioneBilingue(print::PrintOptions()));
    heading->addWidget(LanguageOrder.bar);
    rows->addLayout(heading);
    DBGrid = Named(new controls::TCVwwDBGrid(second), "DBGrid");
    DBGrid->SetDataSource(DSStampaModulo8);
    DBGrid->SetColumns({ L("DES"), L("IMPGENNAIO"), L("IMPDICEMBRE") });
    DBGrid->SetColumnTitles({ { "DES", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") },
        { "IMPGENNAIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Valore all'1/1") },
        { "IMPDICEMBRE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Valore al 31/12") } });
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows->addWidget(DBGrid, 1);
    auto* data = TrCaption(new QGroupBox(second), QT_TR_NOOP("Dati dell'attività/passività"), tr);
    auto* form = new QFormLayout(data);
    MAttivita = Named(new controls::TCVMemo(data), "MAttivita");
    MAttivita->SetMultiLanguage(true);
    // The description is for display only; Conferma sends the row number and the two amounts.
    MAttivita->setReadOnly(true);
    MAttivita->setMaximumHeight(50);
    form->addRow(TrCaption(new QLabel(data), QT_TR_NOOP("Descrizione"), tr), MAttivita);
    EdtImpGen = Named(new controls::TCVCurrencyEdit(data), "EdtImpGen");
    form->addRow(TrCaption(new QLabel(data), QT_TR_NOOP("Valore all'1/1"), tr), EdtImpGen);
    EdtImpDic = Named(new controls::TCVCurrencyEdit(data), "EdtImpDic");
    form->addRow(TrCaption(new QLabel(data), QT_TR_NOOP("Valore al 31/12"), tr), EdtImpDic);
    auto* edits = new QHBoxLayout;
    BtnUpd = TrCaption(Named(new QPushButton(data), "BtnUpd"), QT_TR_NOOP("Modifica"), tr);
    BtnAnn = TrCaption(Named(new QPushButton(data), "BtnAnn"), QT_TR_NOOP("Annulla"), tr);
    BtnConf = TrCaption(Named(new QPushButton(data), "BtnConf"), QT_TR_NOOP("Conferma"), tr);
    BtnCalcola = TrCaption(Named(new QPushButton(data), "BtnCalcola"), QT_TR_NOOP("Calcola"), tr);
    TrCaption(BtnCalcola, QT_TR_NOOP("Calcola gli importi del debito"), tr, CaptionRole::ToolTip);
    for (QPushButton* b : { BtnUpd, BtnAnn, BtnConf, BtnCalcola })
        edits->addWidget(b);
    form->addRow(edits);
    rows->addWidget(data);
    secondLayout->addLayout(rows, 1);
    Pages->addWidget(second);

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->AddPanel(L("Utente"), 200);
    StatusBar->AddPanel(L("Stato"), 120);
    root->addWidget(StatusBar);
    auto* buttons = new QHBoxLayout;
    BtnInfo = TrCaption(Named(new QPushButton(this), "BtnInfo"), QT_TR_NOOP("I&nformazioni"), tr);
    BtnAnnullaWiz = TrCaption(Named(new QPushButton(this), "BtnAnnulla"), QT_TR_NOOP("Annulla"), tr);
    BtnPrior = TrCaption(Named(new QPushButton(this), "BtnPrior"), QT_TR_NOOP("< &Indietro"), tr);
    BtnNext = TrCaption(Named(new QPushButton(this), "BtnNext"), QT_TR_NOOP("&Avanti >"), tr);
    BtnFine = TrCaption(Named(new QPushButton(this), "BtnFine"), QT_TR_NOOP("&Fine"), tr);
    BtnNext->setDefault(true);
    buttons->addWidget(BtnInfo);
    buttons->addStretch();
    for (QPushButton* b : { BtnAnnullaWiz, BtnPrior, BtnNext, BtnFine })
        buttons->addWidget(b);
    root->addLayout(buttons);

    connect(EdtEser, &QLineEdit::textChanged, this, [this] { abilitaWizard(); });
    connect(BtnAnnullaWiz, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { accept(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { Indietro(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { Avanti(); });
    connect(BtnUpd, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnAnn, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(BtnConf, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnCalcola, &QPushButton::clicked, this, [this] { Calcola(); });
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Stampa(true); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(false); });
    // Following the cursor only while browsing keeps a scroll during an edit from overwriting the
    // amounts being typed.
    connect(PIStampaModulo8, &TDataSet::afterScroll, this, [this] {
        if (m_mode == ModeRicerca)
            mostraRiga();
    });
    // Must come after the status bar has its panels, because retranslateUi writes the mode into
    // one of them.
    retranslateUi();
    Pages->setCurrentIndex(0);
    // the year in course, which the clerk may change
    EdtEser->setText(QString::number(CurrentWorkDate().year()));
    abilitaWizard();
    resize(760, 520);
}

// Last chance to give back a lock still held, either because an earlier release failed or because
// the form was dropped without passing through done, as can happen when a driver runs it.
TFormStampaModulo8::~TFormStampaModulo8()
{
    if (m_locked) {
        QStringList args { anno(), GetSessionCode() };
        call("fnPIStampaModulo8Rls", args);
    }
    PIStampaModulo8->close();
}

void TFormStampaModulo8::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Stampa Modulo 8 : Riassunto generale degli inventari"));
    // opened without a user: the panel stays empty
    StatusBar->Panel(1)->setText(m_mode);
}

// Captions follow a language change while the dialog is open; the event still goes on to QDialog.
void TFormStampaModulo8::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

int TFormStampaModulo8::Page() const { return Pages->currentIndex(); }

// Read from the field each time, not stored. The field sits on the first page, so while the second
// is shown the user cannot change it away from the year of the loaded rows.
QString TFormStampaModulo8::anno() const { return EdtEser->text().trimmed(); }

// Calls a function of the pkInventStampe package. The arguments are taken by reference because
// results come back in them: Stampa reads the view name from the place where it had put "?".
// Without the data module it returns false and calls nothing.
bool TFormStampaModulo8::call(const char* function, QStringList& args)
{
    movements::TDMGestGenerale* g = General();
    return g && CallStoredFunction(g->Proc(), L("pkInventStampe"), L(function), args);
}

// Works from the current page and the year text, so it has to be called after the page has been
// switched, as Avanti and Indietro do.
void TFormStampaModulo8::abilitaWizard()
{
    const bool first = Page() == 0;
    BtnPrior->setEnabled(!first);
    BtnNext->setEnabled(first && !anno().isEmpty());
    BtnFine->setEnabled(!first);
    BtnAnnullaWiz->setEnabled(true);
}

bool TFormStampaModulo8::Avanti()
{
    bool number = false;
    // The conversion is checked here as well, because this method is public and text set by code
    // does not pass through the validator.
    const int year = anno().toInt(&number);
    if (Page() != 0 || !number)
        return false;
    PIStampaModulo8->close();
    // The filter is set while the query is closed, so the open that follows reads just this year.
    PIStampaModulo8->setFilterSql(L("t.ESER = %1").arg(year));
    PIStampaModulo8->open();
    // The query is opened before any computation to learn whether the year already has rows. An
    // empty year is computed without asking; otherwise the user decides, and any answer but yes
    // keeps the present rows.
    bool compute = PIStampaModulo8->isEmpty();
    if (!compute)
        compute = ShowMsgDlg(windowTitle(), tr("Dati già presenti.Vuoi ricalcolarli?"), IconInfo, BtnSi | BtnNo) == ResultYes;
    if (compute) {
        QStringList args { anno(), GetSessionCode() };
        if (!call("fnPIStampaModulo8Iniz", args))
            return false;
    }
    // The query was opened before the computation, so without this refresh a year that was empty
    // would still show no rows.
    table::RefreshKeepingPosition(PIStampaModulo8);
    Pages->setCurrentIndex(1);
    LbEser->setText(anno());
    // Comes after the refresh, because it also fills the detail fields from the current row.
    impostaModo(ModeRicerca);
    abilitaWizard();
    return true;
}

void TFormStampaModulo8::Indietro()
{
    // The edit is cancelled before the first page returns, since the release sends the year in the
    // field and that must still be the year that was locked.
    if (m_mode == ModeModifica)
        Annulla();
    Pages->setCurrentIndex(0);
    abilitaWizard();
}

// The single place where the mode changes. The grid is disabled during an edit, so the user cannot
// move off the row whose amounts are in the fields.
void TFormStampaModulo8::impostaModo(const QString& mode)
{
    m_mode = mode;
    StatusBar->Panel(1)->setText(mode);
    const bool browse = mode == ModeRicerca;
    for (QWidget* w : std::initializer_list<QWidget*> { BtnAnteprima, BtnStampa, BtnUpd, DBGrid })
        w->setEnabled(browse);
    for (QWidget* w : std::initializer_list<QWidget*> { BtnAnn, BtnConf, EdtImpGen, EdtImpDic })
        w->setEnabled(!browse);
    // Runs after m_mode is set, because the state of BtnCalcola depends on it. It also reloads the
    // fields from the row: an edit starts from the stored amounts, and leaving one drops whatever
    // was typed and not saved.
    mostraRiga();
}

void TFormStampaModulo8::mostraRiga()
{
    MAttivita->SetMLText(Field(PIStampaModulo8, "DES"));
    EdtImpGen->SetText(Shown(PIStampaModulo8, "IMPGENNAIO"));
    EdtImpDic->SetText(Shown(PIStampaModulo8, "IMPDICEMBRE"));
    // The row number is compared as text with "8", and the button is on only while browsing that
    // row.
    BtnCalcola->setEnabled(m_mode == ModeRicerca && Field(PIStampaModulo8, "NUMRIGA") == kNetWorthRow);
}

void TFormStampaModulo8::Modifica()
{
    if (m_mode != ModeRicerca || PIStampaModulo8->isEmpty())
        return;
    // The row's TMSLOCK goes along with the lock request, so the server receives the stamp of the
    // row as it was read here. The "?" marks a returned value, which is not used here.
    QStringList args { anno(), GetSessionCode(), Field(PIStampaModulo8, "TMSLOCK"), L("?") };
    if (!call("fnPIStampaModulo8RLkDph", args))
        return;
    // Set only once the server has granted the lock, so a refusal leaves the form browsing with
    // nothing to release.
    m_locked = true;
    impostaModo(ModeModifica);
}

bool TFormStampaModulo8::Conferma()
{
    if (m_mode != ModeModifica)
        return false;
    // The typed amounts must be collected before impostaModo runs, because that call reloads both
    // fields from the dataset.
    QStringList args { anno(), Field(PIStampaModulo8, "NUMRIGA"), EdtImpGen->GetText(), EdtImpDic->GetText(), GetSessionCode() };
    const bool saved = call("fnPIStampaModulo8Upd", args);
    if (saved) {
        m_locked = false; // the update ended the lock
        // Reading the rows again before the mode changes makes the fields show the saved amounts,
        // and brings in the current TMSLOCK for the next lock request.
        table::RefreshKeepingPosition(PIStampaModulo8);
    } else {
        // a refused update does not keep the rows locked for everybody else
        QStringList release { anno(), GetSessionCode() };
        // If the release fails too, m_locked stays true and the destructor tries again.
        if (call("fnPIStampaModulo8Rls", release))
            m_locked = false;
    }
    // Editing ends whether or not the update was accepted; after a refusal the stored amounts
    // replace the typed ones.
    impostaModo(ModeRicerca);
    return saved;
}

// Gives back the lock and returns to browsing even when the release fails, in which case m_locked
// stays set for the destructor. Outside an edit it does nothing.
void TFormStampaModulo8::Annulla()
{
    if (m_mode != ModeModifica)
        return;
    QStringList args { anno(), GetSessionCode() };
    if (call("fnPIStampaModulo8Rls", args))
        m_locked = false;
    impostaModo(ModeRicerca);
}

void TFormStampaModulo8::Calcola()
{
    // The same condition that enables the button, tested again because the method can be called
    // directly.
    if (m_mode != ModeRicerca || Field(PIStampaModulo8, "NUMRIGA") != kNetWorthRow)
        return;
    // The question comes before the lock, so the rows are not held while the user is deciding.
    if (ShowMsgDlg(windowTitle(), tr("Vuoi sostituire gli importi presenti con quelli calcolati?"), IconInfo, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList lock { anno(), GetSessionCode(), Field(PIStampaModulo8, "TMSLOCK"), L("?") };
    if (!call("fnPIStampaModulo8RLkDph", lock))
        return;
    QStringList args { anno(), GetSessionCode() };
    if (!call("fnPIStampaModulo8PatrNetto", args)) {
        // the computation refused: the rows are not left locked
        QStringList release { anno(), GetSessionCode() };
        call("fnPIStampaModulo8Rls", release);
        return;
    }
    // The server has changed the stored amounts, so the rows are read again and then copied into
    // the detail fields, which are not bound to the dataset.
    table::RefreshKeepingPosition(PIStampaModulo8);
    mostraRiga();
}

// Allowed only on the second page and outside an edit, so amounts typed but not yet confirmed
// cannot be mistaken for printed ones.
bool TFormStampaModulo8::Stampa(bool preview)
{
    if (Page() != 1 || m_mode != ModeRicerca)
        return false;
    // Index 0 is the year, 1 the session code and 2 the placeholder that comes back as the name of
    // the view, which is why value(2) is read below.
    QStringList args { anno(), GetSessionCode(), L("?") };
    if (!call("fnVwPRNModulo8", args))
        return false;
    ViewName = args.value(2);
    // Whether there is something to print is judged from the rows of the dialog, not by opening
    // the view.
    if (PIStampaModulo8->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconInfo, BtnOk);
        return false;
    }
    if (g_output)
        return g_output(*this, preview);
    const std::shared_ptr<report::Document> doc = Documento();
    // A null document means Documento stopped, so nothing is sent and the result is false. The
    // last argument is true for printing and false for a preview.
    return doc && print::SendDocument(this, doc, !preview);
}

std::shared_ptr<report::Document> TFormStampaModulo8::Documento()
{
    // both languages side by side in a bilingual installation, the Italian layout otherwise
    std::shared_ptr<report::ReportDefinition> t = print::IsInstallazioneBilingue(print::PrintOptions())
        ? print::LoadBilingualTemplate(this, L("RptModulo8.rtm"), false)
        : print::LoadFormTemplate(this, L("RptModulo8.rtm"), QLatin1Char('0'), false);
    // Both conditions are tested before the template is dereferenced below. The view name is empty
    // until Stampa has succeeded once.
    if (!t || ViewName.isEmpty())
        return {};
    if (print::IsInstallazioneBilingue(print::PrintOptions()))
        print::AdattaReportBilingue(print::PrintOptions(), *t, LanguageOrder.FirstLanguage());
    // both languages of each row, read from the view as the rows stand now
    TCVOraTable rows(PIStampaModulo8->session());
    // Naming the table and opening it can both throw, so they share one handler that shows the
    // message and returns null.
    try {
        rows.setTableName(ViewName); // refused unless a plain name
        // The report is ordered by FLATTPASS first and by row number within it, whereas the grid
        // is ordered by row number alone.
        rows.setOrderFields(L("FLATTPASS;NUMRIGA"));
        rows.setColumnType(L("IMPGENNAIO"), FieldType::Amount);
        rows.setColumnType(L("IMPDICEMBRE"), FieldType::Amount);
        rows.setColumnType(L("NUMRIGA"), FieldType::Integer);
        rows.open();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
        return {};
    }
    // The pipeline points to the local table and the runner to the local pipeline. Their order of
    // declaration matters: they are destroyed in reverse, so neither pointer is left dangling
    // while its user exists.
    report::DataSetPipeline pipeline(L("DBPipeline"), &rows);
    report::ReportRunner runner(t);
    runner.setPipeline(&pipeline);
    const report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

// accept and reject both arrive here, so closing during an edit discards it and releases the lock,
// even through the Fine button. This happens before the base class ends the dialog.
void TFormStampaModulo8::done(int result)
{
    if (m_mode == ModeModifica)
        Annulla();
    QDialog::done(result);
}

void TFormStampaModulo8::ShowForm()
{
    TFormStampaModulo8 form;
    // A driver gets the fully built form without exec. When it returns, the form is destroyed, and
    // its destructor releases a lock still marked as held.
    if (g_driver) {
        g_driver(form);
        return;
    }
    form.exec();
}

void RegisterModulo8Form()
{
    // The menu arguments are ignored, as the form takes its starting year from the work date, and
    // the empty QVariant means there is no result to hand back.
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaModulo8.ShowForm"), [](const ShowFormArgs&) {
        TFormStampaModulo8::ShowForm();
        return QVariant();
    });
}

} // namespace corvan::inventory
