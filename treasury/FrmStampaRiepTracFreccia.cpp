/*
 * Asks the server to build two views for the chosen year, flow range, date range and booking
 * filter, then runs a report over them for preview or print. EseguiStampa drives the work: prepare
 * has the views made and points the data module's queries at them, and the runner turns the open
 * queries into a document. The queries belong to the data module, which may be shared with the
 * caller, while the view names are collected in m_views. The views outlive a single print:
 * closeData drops them when the dialog ends, after closing the queries that read them.
 */
#include "treasury/FrmStampaRiepTracFreccia.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/RightsPanel.h"
#include "database/treasury/FrecciaCalls.h"
#include "platform/report/ReportEngine.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "treasury/CashSupport.h"
#include "treasury/DmFreccia.h"
#include "values/TextHelpers.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// When set, this callback receives the form in place of the modal loop of exec().
TFormStampaRiepTracFreccia::Driver g_driver;

// The pattern's lower bound is 0, so the field can be emptied again; with digits = 4 it becomes
// [0-9]{0,4}. The validator is a child of the edit and is deleted with it.
controls::TCVEdit* DigitsEdit(QWidget* parent, const char* name, int digits)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(L(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,%1}").arg(digits)), e));
    return e;
}

} // namespace

// Hands back the previous driver, so that a caller can put it back afterwards.
TFormStampaRiepTracFreccia::Driver TFormStampaRiepTracFreccia::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormStampaRiepTracFreccia::ShowForm(const QString& caption, const QString& user, bool ownModule, TDmFreccia* dm)
{
    // Declared before the form and so destroyed after it: the form's destructor still closes
    // queries through m_dm. A null dm also leads to a module of our own, whatever ownModule says.
    std::unique_ptr<TDmFreccia> own;
    if (ownModule || !dm) {
        own = std::make_unique<TDmFreccia>(TreasurySession());
        dm = own.get();
    }
    TFormStampaRiepTracFreccia form(dm, caption, user);
    forms::HideWaitFrame();
    if (g_driver) {
        g_driver(form);
        // A driver may have closed the form itself; m_closed tells, and done() is then not called
        // a second time.
        if (!form.m_closed)
            form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

// Builds the widgets in code, then sets the language, then proposes a year. The form keeps dm as a
// plain pointer without owning it, so the module must outlive the form.
TFormStampaRiepTracFreccia::TFormStampaRiepTracFreccia(TDmFreccia* dm, const QString& caption, const QString& user, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_caption(caption), m_user(user)
{
    setObjectName(L("FormStampaRiepTracFreccia"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    EdtEser = DigitsEdit(this, "EdtEser", 4);
    EdtEser->SetMandatory(true);
    grid->addWidget(EdtEser, 0, 1);
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Tracciato da"), tr), 1, 0);
    EdtDaNumTrac = DigitsEdit(this, "EdtDaNumTrac", 9);
    grid->addWidget(EdtDaNumTrac, 1, 1);
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("a"), tr), 1, 2);
    EdtANumTrac = DigitsEdit(this, "EdtANumTrac", 9);
    grid->addWidget(EdtANumTrac, 1, 3);
    auto* dates = TrCaption(new QGroupBox(this), QT_TR_NOOP("Data Valuta Accredito"), tr);
    auto* dh = new QHBoxLayout(dates);
    dh->addWidget(TrCaption(new QLabel(dates), QT_TR_NOOP("Dal"), tr));
    EdtDaData = new controls::TCVDBDateTime(dates);
    EdtDaData->setObjectName(L("EdtDaData"));
    dh->addWidget(EdtDaData);
    dh->addWidget(TrCaption(new QLabel(dates), QT_TR_NOOP("Al"), tr));
    EdtAData = new controls::TCVDBDateTime(dates);
    EdtAData->setObjectName(L("EdtAData"));
    dh->addWidget(EdtAData);
    grid->addWidget(dates, 2, 0, 1, 4);
    auto* booking = new QGroupBox(this);
    booking->setObjectName(L("RGContab"));
    auto* bh = new QHBoxLayout(booking);
    auto* group = new QButtonGroup(booking);
    // Creates one choice, stores it in the member passed by reference and joins it to the
    // exclusive group, so that at most one filter is checked.
    const auto radio = [&](QRadioButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QRadioButton(booking), caption, tr);
        b->setObjectName(L(name));
        group->addButton(b);
        bh->addWidget(b);
    };
    radio(RbTutti, "RbTutti", QT_TR_NOOP("Tutti"));
    radio(RbContab, "RbContab", QT_TR_NOOP("Contabilizzate"));
    radio(RbNonContab, "RbNonContab", QT_TR_NOOP("Non Contabilizzate"));
    radio(RbIncongruenti, "RbIncongruenti", QT_TR_NOOP("Incongruenti"));
    // Checked from the start, so a print without any choice takes every booking state.
    RbTutti->setChecked(true);
    grid->addWidget(booking, 3, 0, 1, 4);
    root->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    BtnAnteprima = TrCaption(new QPushButton(this), QT_TR_NOOP("Anteprima"), tr);
    BtnAnteprima->setObjectName(L("BtnAnteprima"));
    BtnStampa = TrCaption(new QPushButton(this), QT_TR_NOOP("Stampa"), tr);
    BtnStampa->setObjectName(L("BtnStampa"));
    BtnChiudi = TrCaption(new QPushButton(this), QT_TR_NOOP("Chiudi"), tr);
    BtnChiudi->setObjectName(L("BtnChiudi"));
    for (QPushButton* b : {BtnAnteprima, BtnStampa, BtnChiudi}) {
        // Without this, Enter in one of the fields would press a button of the dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Utente"));
    root->addWidget(StatusBar);

    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    // accept() ends in done(), as reject() does, so closing by this button also releases the
    // queries and views.
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::accept);

    forms::ApplySessionLanguage(this);
    retranslateUi();
    // the year of the flows in use, else the latest with flows, else the working date's
    int year = m_dm->Year();
    // Three sources in turn, each tried only while the year is still 0 or less. The query is
    // opened only if it is not active, since a shared module may already have it open; an empty
    // result gives 0 and passes on to the working date.
    if (year <= 0) {
        TCVOraQuery* years = m_dm->CiAnniFreccia;
        if (!years->active())
            years->open();
        years->first();
        year = years->isEmpty() ? 0 : int(years->fieldByName(L("ESER"))->asInteger());
    }
    // A working date that does not parse gives an invalid QDate, whose year() is 0; the field then
    // stays blank for the user to fill.
    if (year <= 0 && DMMain)
        year = QDate::fromString(DMMain->WorkDate, L("dd/MM/yyyy")).year();
    if (year > 0)
        EdtEser->SetText(QString::number(year));
}

TFormStampaRiepTracFreccia::~TFormStampaRiepTracFreccia() { closeData(); }

// Gives the one-letter code that prepare sends to the server. T is the fallback and needs no test
// of RbTutti.
QString TFormStampaRiepTracFreccia::Filtro() const
{
    if (RbContab->isChecked())
        return L("C");
    if (RbNonContab->isChecked())
        return L("N");
    if (RbIncongruenti->isChecked())
        return L("I");
    return L("T");
}

// The server's views of the print for the fields, and the print's queries over them.
bool TFormStampaRiepTracFreccia::prepare()
{
    // The server does the filtering: ranges and booking filter go into the call, and the
    // selections below add no such conditions of their own.
    const auto out = Call<sf::fnVwPrnFreccia>(TreasuryProc(),
        { .ESER = sf::Integer::entered(EdtEser->GetText().trimmed()),
            .NUMTRACDA = sf::Integer::entered(EdtDaNumTrac->GetText().trimmed()),
            .NUMTRACA = sf::Integer::entered(EdtANumTrac->GetText().trimmed()),
            .DTADA = sf::Date::entered(BlankEmptyDate(EdtDaData->GetText())),
            .DTAA = sf::Date::entered(BlankEmptyDate(EdtAData->GetText())),
            .FILTRO = Filtro() });
    if (!out)
        return false;
    // The call returns the names of two views, one with the detail rows and one with the totals. A
    // view name cannot be a bind parameter, so both are joined into the SQL text, which is why
    // they are checked first.
    const QString detail = out->VWDETT.text(), totals = out->VWTOT.text();
    // a name that is not a view's never reaches a query
    if (!IsSqlIdentifier(detail) || !IsSqlIdentifier(totals)) {
        ShowMsgDlg(windowTitle(), tr("Preparazione della stampa non riuscita."), IconError, BtnOk);
        return false;
    }
    // Remembered for closeData. Each preview or print calls the server again, so names can pile
    // up; a name that comes back is kept once and so is dropped once.
    for (const QString& v : {detail, totals})
        if (!m_views.contains(v))
            m_views << v;
    // An earlier run may have left queries open on older views; they are closed before their text
    // changes.
    for (TCVOraQuery* q : {m_dm->CiStpRev, m_dm->CiStpAcc, m_dm->CiStpTotProgr, m_dm->CiStpTotTrac, m_dm->CiStmpRiepTracFreccia})
        q->close();
    // The order by flow and then by progressive number keeps the rows of a flow together in the
    // report.
    m_dm->CiStmpRiepTracFreccia->setSql(QStringList{L("Select * from ") + detail, L("order by numtrac,numprogr")});
    // Totals of a whole flow: the rows of one NumTrac are added up. Two rows with sumacc 100 and
    // 40 and sumrev 60 and 10 give SUMACC 140 and SUMREV 70.
    m_dm->CiStpTotTrac->setSql(QStringList{L("Select sum(sumacc) AS SUMACC, sum(sumrev) AS SUMREV from ") + totals, L("Where NumTrac =:NumTrac"),
                                           L("Group By NumTrac")});
    // Totals for one idfatt, read from the same view without adding up.
    m_dm->CiStpTotProgr->setSql(QStringList{L("Select sumacc, sumrev from ") + totals, L("Where IdFatt =:idfatt"), L("order by numtrac")});
    TCVOraQuery* rows = m_dm->CiStmpRiepTracFreccia;
    // Column types are declared before the queries open. The sums need it as well as the main
    // rows, because they appear under the aliases SUMACC and SUMREV.
    for (const char* a : {"IMPBOLLET", "IMPFATT", "IMPACCRED", "IMPTOT"})
        rows->setColumnType(L(a), FieldType::Amount);
    for (const char* d : {"DTAPAG", "DTAVALACCR", "DTAFAT", "DTAREG", "DTACREAZSUP", "DTAVALACCRTRAC"})
        rows->setColumnType(L(d), FieldType::Date);
    for (TCVOraQuery* q : {m_dm->CiStpTotTrac, m_dm->CiStpTotProgr})
        for (const char* a : {"SUMACC", "SUMREV"})
            q->setColumnType(L(a), FieldType::Amount);
    // The main rows open first, then the queries that go with them. CiStpAcc and CiStpRev keep the
    // SQL they have in the data module and are only reopened here.
    rows->open();
    for (TCVOraQuery* q : {m_dm->CiStpAcc, m_dm->CiStpRev, m_dm->CiStpTotProgr, m_dm->CiStpTotTrac})
        q->open();
    return true;
}

// Returns null on every failure. After the check of the year there is a single way out, so the
// queries are closed whether or not a document was made.
std::shared_ptr<report::Document> TFormStampaRiepTracFreccia::EseguiStampa()
{
    // Checked before the wait frame and the server call, so a missing year costs no view.
    if (EdtEser->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return {};
    }
    forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
    const bool prepared = prepare();
    // This form has no language panel to pass, unlike forms that let the user choose the print
    // language.
    const QChar language = PrintLanguageOf(nullptr);
    // The template is loaded only after a successful prepare; otherwise t stays null and the block
    // below is skipped. The final false asks for the standard layout.
    std::shared_ptr<report::ReportDefinition> t = prepared ? LoadFormTemplate(this, L("RptRiepTracFreccia.rtm"), language, false) : nullptr;
    // Hidden before the test of the rows, so that the messages below do not appear with the wait
    // frame still up.
    forms::HideWaitFrame();
    std::shared_ptr<report::Document> document;
    if (t) {
        // Only the main rows decide whether there is something to print; assessments, orders and
        // totals may be empty.
        if (m_dm->CiStmpRiepTracFreccia->isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        } else {
            const print::OptionSource& options = print::PrintOptions();
            const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
            if (auto* c = t->component(L("StemmaComune")))
                print::CaricaStemma(options, *c);
            // A template without this component is accepted. The heading is asked for in one
            // language, so its first entry is the whole text.
            if (auto* c = t->component(L("LabelComune")))
                c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
            // The pipelines read the open queries directly, so the queries must stay open until
            // run() has returned.
            report::DataSetPipeline rows(L("DBRiepilogo"), m_dm->CiStmpRiepTracFreccia);
            report::DataSetPipeline acc(L("DBAccertamenti"), m_dm->CiStpAcc);
            report::DataSetPipeline rev(L("DBReversali"), m_dm->CiStpRev);
            report::DataSetPipeline slipTotals(L("DBTotProgr"), m_dm->CiStpTotProgr);
            report::DataSetPipeline flowTotals(L("DBTotTrac"), m_dm->CiStpTotTrac);
            report::ReportRunner runner(t);
            for (report::DataSetPipeline* p : {&rows, &acc, &rev, &slipTotals, &flowTotals})
                runner.setPipeline(p);
            // On an error the document stays null and control still reaches the closing of the
            // queries.
            report::RunResult r = runner.run();
            if (!r)
                ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
            else
                document = r.document;
        }
    }
    // The views are not dropped here but stay listed in m_views until the form closes.
    for (TCVOraQuery* q : {m_dm->CiStpRev, m_dm->CiStpAcc, m_dm->CiStmpRiepTracFreccia})
        q->close();
    return document;
}

// Passes EseguiStampa as a callback; the last argument alone separates preview from print, so both
// go through the same checks and data.
bool TFormStampaRiepTracFreccia::Anteprima() { return ShowOrPrint(this, [this] { return EseguiStampa(); }, false); }

bool TFormStampaRiepTracFreccia::Stampa() { return ShowOrPrint(this, [this] { return EseguiStampa(); }, true); }

// Reached from done() and from the destructor, whichever comes first. The flag makes the second
// call do nothing, so the data module is not touched again.
void TFormStampaRiepTracFreccia::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    // Closed before the views are dropped, because three of these queries select from them.
    for (TCVOraQuery* q : {m_dm->CiStpRev, m_dm->CiStpAcc, m_dm->CiStpTotProgr, m_dm->CiStpTotTrac, m_dm->CiStmpRiepTracFreccia})
        q->close();
    DropPrintViews(m_views);
    m_views.clear();
}

// Every ordinary way of closing the dialog passes here, so the views go as soon as it ends and not
// only when the object is destroyed.
void TFormStampaRiepTracFreccia::done(int result)
{
    closeData();
    QDialog::done(result);
}

void TFormStampaRiepTracFreccia::retranslateUi()
{
    RetranslateCaptions(this);
    // The title is the caption given by the caller and is set again as it stands, not translated.
    setWindowTitle(m_caption);
    if (StatusBar->PanelCount() > 0)
        StatusBar->Panel(0)->setText(table::UserPanelText(m_user));
}

void TFormStampaRiepTracFreccia::changeEvent(QEvent* event)
{
    // A language switch while the form is open renews the captions; what the user has typed is
    // left alone.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
