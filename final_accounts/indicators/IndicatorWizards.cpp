/*
 * Runs the two-page wizard shared by the five indicator prints, taking their differences from an
 * IndicatorPrint. The first page picks a year; Next calls the print's stored function and filters
 * the list. The second page moves through that list and shows the rows of one key, for the chosen
 * year or one of the two before it. Amounts typed there are written to the table as soon as
 * editing ends. A print reads the rows through three queries of its own, so a pending correction
 * must be written first. While m_loading is set, signals from widgets being filled write and
 * reload nothing.
 */
#include "final_accounts/indicators/IndicatorWizards.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "budget/structure/DMTabBase.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/indicators/IndicatorPrints.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/LanguageOrderBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Empty unless SetDriver has been called; Run then hands the modal loop an empty callback.
TFormStampaIndicatori::Driver g_driver;

// Must be the same context as in the QT_TRANSLATE_NOOP marks of IndicatorPrints.cpp: with another
// one the lookup finds nothing and the source text is shown.
const char* const kContext = "corvan::final_accounts::TFormStampaIndicatori";

// For texts that arrive as data from an IndicatorPrint; literals written in this class go through
// tr().
QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

// The columns of the row query whose texts are kept in several languages.
QStringList LanguageColumns(const IndicatorPrint& p)
{
    // For the indispensable services this gives five columns: DESSER, then DESNUMEFFICA,
    // DESDENEFFICA, DESNUMEFFICI and DESDENEFFICI.
    QStringList c{L(p.description)};
    for (const IndicatorParameter& q : p.parameters)
        c << L(q.desNum) << L(q.desDen);
    return c;
}

// The numerator and denominator columns, which are the ones a user may correct. Results are left
// out because they are ratios shown as plain numbers.
QStringList AmountColumns(const IndicatorPrint& p)
{
    QStringList c;
    for (const IndicatorParameter& q : p.parameters)
        c << L(q.impNum) << L(q.impDen);
    return c;
}

// The amounts are typed so that showRow and PostCorrection can read them with asAmount(); the
// results are read as doubles by ResultText.
void TypeColumns(TCVOraQuery* q, const IndicatorPrint& p)
{
    for (const QString& c : AmountColumns(p))
        q->setColumnType(c, FieldType::Amount);
    for (const IndicatorParameter& r : p.parameters)
        q->setColumnType(L(r.result), FieldType::Number);
}


// "12,35" from a result of the view
QString ResultText(const TField* f)
{
    // A missing result is shown as blank, which keeps it apart from a real 0,00.
    if (!f || f->isNull())
        return QString();
    return QLocale(QLocale::Italian).toString(f->value().toDouble(), 'f', 2);
}

} // namespace

// Installs a callback that Run passes to the modal loop together with the open form. The former
// driver is returned so that the caller can put it back.
TFormStampaIndicatori::Driver TFormStampaIndicatori::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormStampaIndicatori::Run(const IndicatorPrint& print, const QString& caption)
{
    // Declared before the form so that it is destroyed after it: the form's queries use its
    // session and the year combo its data source.
    TDMConsuntivo dm;
    TFormStampaIndicatori form(print, &dm);
    form.setWindowTitle(caption);
    form.runModal(g_driver ? std::function<void()>([&form] { g_driver(form); }) : std::function<void()>());
}

// The five entry points differ only in the description they pass. Run creates a
// TFormStampaIndicatori in each case, so behaviour must vary through the description and not
// through overrides in these classes.
void TFormStampaServInd::ShowForm(const QString& caption, const QString&) { Run(IndispensableServicesPrint(), caption); }
void TFormStampaServDiv::ShowForm(const QString& caption, const QString&) { Run(OtherServicesPrint(), caption); }
void TFormStampaServDomInd::ShowForm(const QString& caption, const QString&) { Run(OnDemandServicesPrint(), caption); }
void TFormStampaIndFinEco::ShowForm(const QString& caption, const QString&) { Run(FinancialIndicatorsPrint(), caption); }
void TFormStampaIndEntrata::ShowForm(const QString& caption, const QString&) { Run(RevenueIndicatorsPrint(), caption); }

TFormStampaIndicatori::TFormStampaIndicatori(const IndicatorPrint& print, TDMConsuntivo* dm, QWidget* parent)
    : print::TPrintWizard(L(print.objectName), dm->Session(), parent), m_print(print), m_dm(dm)
{
    TCVOraSession* session = dm->Session();
    // Common set-up of the wizard's queries. Besides the typed columns, each language column gets
    // four calculated fields numbered from 0, so DESSER yields DESSER__0 to DESSER__3.
    const auto query = [&](const QString& name, const QString& sql) {
        auto* q = new TCVOraQuery(session, sql, this);
        q->setObjectName(name);
        q->setMultiLanguageFields(LanguageColumns(print));
        TypeColumns(q, print);
        // the versions of each language, for the templates that print both
        for (const QString& c : LanguageColumns(print))
            for (int n = 0; n < 4; ++n)
                q->addCalcField(L("%1__%2").arg(c).arg(n), FieldType::Text, 1023);
        return q;
    };
    const QString view = L(print.view);
    // DISTINCT folds the view's rows into one entry per key and description: a service with NUMSER
    // 1 and 2 appears once, and the arrows step over services and not over rows.
    List = query(L(print.listName), L("SELECT DISTINCT %1 FROM %2 ORDER BY %3").arg(L(print.listColumns), view, L(print.listOrder)));
    // The list selects no parameter columns, so the description is its one text in several
    // languages.
    List->setMultiLanguageFields({L(print.description)});
    // Each query fetches a single row by its position within the key. With rows NUMSER 1 and 2,
    // OFFSET 0 gives the first and OFFSET 1 the second; a key with one row leaves the second query
    // empty. loadRows binds ESER and CHIAVE.
    for (int i = 0; i < print.rowsShown; ++i)
        RowQueries.push_back(query(L(print.rowQueryNames[i]), L("SELECT * FROM %1 WHERE ESER = :ESER AND %2 = :CHIAVE ORDER BY %3 LIMIT 1 OFFSET %4")
                                                                   .arg(view, L(print.listKey), L(print.rowKey))
                                                                   .arg(i)));
    // The three print queries share this statement; Document binds a different year to each.
    const QString year = L("SELECT * FROM %1 WHERE ESER = :ESER ORDER BY %2").arg(view, L(print.printOrder));
    Testata = query(L("Testata"), year);
    DettaglioPrec1 = query(L("DettaglioPrec1"), year);
    DettaglioPrec2 = query(L("DettaglioPrec2"), year);

    // TS1: the year
    TS1 = new QWidget(this);
    TS1->setObjectName(L("TS1"));
    auto* h1 = new QHBoxLayout(TS1);
    if (print.picture) {
        h1->addWidget(buildImage(TS1, L(print.picture)));
    }
    auto* v1 = new QVBoxLayout;
    auto* titleBox = new QGroupBox(TS1);
    titleBox->setObjectName(L("GBTitolo"));
    auto* tv = new QVBoxLayout(titleBox);
    m_title = new QLabel(titleBox);
    m_title->setObjectName(L("LblTitolo"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_title->setFont(bold);
    // the title may run over two lines
    m_title->setMinimumHeight(m_title->fontMetrics().lineSpacing() * 2 + 8);
    tv->addWidget(m_title);
    v1->addWidget(titleBox);
    m_prompt = new QLabel(TS1);
    m_prompt->setObjectName(L("LblPrompt"));
    v1->addWidget(m_prompt);
    CBEser = new controls::TCVDBLookupCombo(TS1);
    CBEser->setObjectName(L("CBEser"));
    CBEser->SetLookupTable(dm->DSAnno);
    CBEser->SetLookupField(L("ESER"));
    CBEser->SetSelected({L("ESER\t4\tEsercizio")});
    v1->addWidget(CBEser);
    // ChkRicalcola stays null for the other prints, so test it or the recalculation flag before
    // using it.
    if (print.recalculation) {
        ChkRicalcola = new QCheckBox(TS1);
        ChkRicalcola->setObjectName(L("ChkRicalcola"));
        v1->addWidget(ChkRicalcola);
    }
    v1->addStretch(1);
    h1->addLayout(v1, 1);
    // Without a year the filter text would end at "ESER = " and be no condition, so filtering is
    // switched off in that case.
    connect(CBEser, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        List->setFilter(L("ESER = ") + Year());
        List->setFiltered(!Year().isEmpty());
        refreshButtons();
    });

    // TS2: the rows of the year and their corrections
    TS2 = new QWidget(this);
    TS2->setObjectName(L("TS2"));
    auto* v2 = new QVBoxLayout(TS2);
    auto* top = new QHBoxLayout;
    LbEser = new QLabel(TS2);
    LbEser->setObjectName(L("LbEser"));
    LbEser->setFont(bold);
    top->addWidget(LbEser);
    top->addStretch(1);
    const print::LanguageOrderBar order = print::MakeLanguageOrderBar(TS2, true, "BtnMultiLang");
    ToolBarLang = order.bar;
    BtnMultiLang = order.button;
    PMBiLang = order.menu;
    top->addWidget(ToolBarLang);
    FrmFramLang1 = new forms::TFrmFramLang(TS2);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    // the financial and economic indicators offer every language of the body
    if (!print.recalculation && FrmFramLang1->Ladino)
        FrmFramLang1->Ladino->setEnabled(false);
    top->addWidget(FrmFramLang1);
    v2->addLayout(top);
    // The same condition decides in Document whether the language comes from this bar or from the
    // frame beside it; the two must change together.
    ToolBarLang->setVisible(print.bilingual && print::IsInstallazioneBilingue(print::PrintOptions()));

    auto* yearRow = new QHBoxLayout;
    auto* yearPrompt = new QLabel(TS2);
    yearPrompt->setObjectName(L("LblEserPrec"));
    yearRow->addWidget(yearPrompt);
    CBEserPrec = new QComboBox(TS2);
    CBEserPrec->setObjectName(L("CBEserPrec"));
    yearRow->addWidget(CBEserPrec);
    yearRow->addStretch(1);
    v2->addLayout(yearRow);
    // Emptying and filling the combo changes its index as well; m_loading keeps those changes from
    // reloading the rows.
    connect(CBEserPrec, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            applyListedYear();
    });

    auto* nav = new QHBoxLayout;
    LblDescrizione = new QLabel(TS2);
    LblDescrizione->setObjectName(L("LblDescrizione"));
    LblDescrizione->setFont(bold);
    LblDescrizione->setWordWrap(true);
    v2->addWidget(LblDescrizione);
    nav->addStretch(1);
    LblFrecce = new QLabel(TS2);
    LblFrecce->setObjectName(L("LblFrecce"));
    nav->addWidget(LblFrecce);
    // The step is a code and not a distance: -2 and 2 jump to the first and last entry, -1 and 1
    // move by one. Navigate decodes it.
    const auto arrow = [&](QPushButton*& b, const char* name, const char* text, int step) {
        b = new QPushButton(L(text), TS2);
        b->setObjectName(L(name));
        // An auto-default button in a dialog is pressed by Return, which here must merely end the
        // editing of an amount.
        b->setAutoDefault(false);
        nav->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, step] { Navigate(step); });
    };
    arrow(BtnPrimo, "BtnPrimo", "|<", -2);
    arrow(BtnPrecedente, "BtnPrecedente", "<", -1);
    arrow(BtnSuccessivo, "BtnSuccessivo", ">", 1);
    arrow(BtnUltimo, "BtnUltimo", ">|", 2);
    v2->addLayout(nav);

    // Sized before the loop so that the references into it stay valid. Index r stands for the same
    // row here and in RowQueries.
    Rows.resize(size_t(print.rowsShown));
    for (int r = 0; r < print.rowsShown; ++r) {
        RowPanel& row = Rows[size_t(r)];
        row.box = new QGroupBox(TS2);
        row.box->setObjectName(L("PnlRiga%1").arg(r + 1));
        auto* grid = new QGridLayout(row.box);
        // A child of the page and not of the row's box: it has to be visible exactly when that box
        // is hidden, and a hidden parent hides its children.
        row.absent = new QLabel(TS2);
        row.absent->setObjectName(L("LblNonPresenteRiga%1").arg(r + 1));
        for (size_t p = 0; p < print.parameters.size(); ++p) {
            ParameterPanel panel;
            panel.box = new QGroupBox(row.box);
            panel.box->setObjectName(L("Pnl%1%2").arg(L(print.parameters[p].name)).arg(r + 1));
            auto* g = new QGridLayout(panel.box);
            // Takes the panel's pointer by reference, creates the edit and stores it there. Names
            // join suffix, parameter and row number, as in EdtDesNumEffica1.
            const auto text = [&](controls::TCVEdit*& e, const char* suffix) {
                e = new controls::TCVEdit(panel.box);
                e->setObjectName(L("Edt%1%2%3").arg(L(suffix), L(print.parameters[p].name)).arg(r + 1));
                e->setReadOnly(true);
                // Descriptions and results cannot be edited, so the Tab key passes over them and
                // moves between the amounts.
                e->setFocusPolicy(Qt::NoFocus);
                e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 26);
            };
            const auto amount = [&](controls::TCVCurrencyEdit*& e, const char* suffix) {
                e = new controls::TCVCurrencyEdit(panel.box);
                e->setObjectName(L("Edt%1%2%3").arg(L(suffix), L(print.parameters[p].name)).arg(r + 1));
                e->SetShowSymbol(false);
                e->setMinimumWidth(e->fontMetrics().horizontalAdvance(L("9.999.999.999,99")) + 12);
                // Emitted on Return and when the edit loses the focus, so a correction needs no
                // save button. The row number is captured by value because the loop variable is
                // gone by then.
                connect(e, &QLineEdit::editingFinished, this, [this, r] {
                    if (!m_loading)
                        PostCorrection(r);
                });
            };
            text(panel.numerator, "DesNum");
            amount(panel.numeratorAmount, "ImpNum");
            text(panel.denominator, "DesDen");
            amount(panel.denominatorAmount, "ImpDen");
            text(panel.result, "Ris");
            panel.result->setAlignment(Qt::AlignRight);
            g->addWidget(panel.numerator, 0, 0);
            g->addWidget(panel.numeratorAmount, 0, 1);
            g->addWidget(panel.denominator, 1, 0);
            g->addWidget(panel.denominatorAmount, 1, 1);
            auto* resultLabel = new QLabel(panel.box);
            resultLabel->setObjectName(L("LblRisultato"));
            g->addWidget(resultLabel, 2, 0, Qt::AlignRight);
            g->addWidget(panel.result, 2, 1);
            g->setColumnStretch(0, 3);
            g->setColumnStretch(1, 1);
            // Shares the grid cell of the parameter's box; showRow makes at most one of the two
            // visible, so the layout keeps its columns.
            panel.absent = new QLabel(row.box);
            panel.absent->setObjectName(L("LblNonPresente%1%2").arg(L(print.parameters[p].name)).arg(r + 1));
            panel.absent->setAlignment(Qt::AlignCenter);
            // the parameters of a row side by side, so that two rows fit on a screen
            grid->addWidget(panel.box, 0, int(p));
            grid->addWidget(panel.absent, 0, int(p));
            // Copies pointers only: the widgets belong to their Qt parents. The panel must be
            // complete by now, since later changes to the local would not reach the row.
            row.parameters.push_back(panel);
        }
        v2->addWidget(row.box);
        v2->addWidget(row.absent);
    }
    v2->addStretch(1);
    auto* printRow = new QHBoxLayout;
    printRow->addStretch(1);
    BtnAnteprima = new QPushButton(TS2);
    BtnAnteprima->setObjectName(L("BtnAnteprima"));
    BtnAnteprima->setAutoDefault(false);
    BtnStampa = new QPushButton(TS2);
    BtnStampa->setObjectName(L("BtnStampa"));
    BtnStampa->setAutoDefault(false);
    printRow->addWidget(BtnAnteprima);
    printRow->addWidget(BtnStampa);
    v2->addLayout(printRow);
    fcStatusBarTs2 = new controls::TCVStatusBar(TS2);
    fcStatusBarTs2->setObjectName(L("fcStatusBarTs2"));
    fcStatusBarTs2->AddPanel(L("Hint"));
    v2->addWidget(fcStatusBarTs2);
    connect(BtnAnteprima, &QPushButton::clicked, this, &TFormStampaIndicatori::Anteprima);
    connect(BtnStampa, &QPushButton::clicked, this, &TFormStampaIndicatori::Stampa);

    buildFrame({TS1, TS2}, QString());
    resize(980, 640);
    // Comes after the pages are built because it fills labels, row panels and menu without testing
    // that they exist.
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormStampaIndicatori::~TFormStampaIndicatori()
{
    // Deleted here, while the list and the other members are still whole, because its OnChange
    // handler uses them. Year() tests the pointer, so after this it returns an empty string.
    delete CBEser;
    CBEser = nullptr;
}

void TFormStampaIndicatori::retranslateUi()
{
    m_title->setText(Tr(m_print.title));
    m_prompt->setText(tr("Selezionare l'anno di riferimento della stampa"));
    if (ChkRicalcola)
        ChkRicalcola->setText(tr("Ricalcola importi"));
    // This label has no member and is found by its object name, which must stay the same as in the
    // constructor; the result is used without a test. LblRisultato below works the same way.
    TS2->findChild<QLabel*>(L("LblEserPrec"))->setText(tr("Selezionare gli anni precedenti per modificare i relativi importi"));
    LblFrecce->setText(tr("Utilizzare le frecce per scorrere i dati"));
    BtnAnteprima->setText(tr("Anteprima"));
    BtnStampa->setText(tr("Stampa"));
    BtnMultiLang->setToolTip(tr("Ordine di stampa delle lingue"));
    RetranslateCaptions(PMBiLang);
    for (size_t r = 0; r < Rows.size(); ++r) {
        Rows[r].absent->setText(tr("NON PRESENTE"));
        for (size_t p = 0; p < Rows[r].parameters.size(); ++p) {
            Rows[r].parameters[p].box->setTitle(Tr(m_print.parameters[p].caption));
            Rows[r].parameters[p].absent->setText(Tr(m_print.parameters[p].caption) + L(" : ") + tr("NON PRESENTE"));
            Rows[r].parameters[p].box->findChild<QLabel*>(L("LblRisultato"))->setText(tr("Risultato"));
        }
    }
    // The year is put in the label only once the second page has been reached; before that
    // enterSecondPage has yet to set it.
    if (!m_history.isEmpty() || WizardPages->currentWidget() == TS2)
        LbEser->setText(tr("ANNO DI RIFERIMENTO ") + Year());
}

// The year chosen on the first page, which is the year of the print. Empty when nothing is
// selected.
QString TFormStampaIndicatori::Year() const { return CBEser ? CBEser->LookupValue().trimmed() : QString(); }

// The year whose rows are on screen for correction. It may be up to two years before Year() and
// has no effect on what is printed.
QString TFormStampaIndicatori::ListedYear() const { return CBEserPrec->currentText().trimmed(); }

void TFormStampaIndicatori::FormShow()
{
    // A window can be shown more than once; going through this again would throw the user back to
    // the first page.
    if (m_shown)
        return;
    m_shown = true;
    WizardPages->setCurrentWidget(TS1);
    table::OpenSafe(m_dm->CFAnno, windowTitle());
    table::OpenSafe(List, windowTitle());
    refreshButtons();
    forms::HideWaitFrame();
}

void TFormStampaIndicatori::refreshButtons()
{
    const bool first = WizardPages->currentWidget() == TS1;
    BtnNext->setEnabled(first && !Year().isEmpty());
    BtnPrior->setEnabled(!first);
}

// The page is switched first because refreshButtons reads the current page. Entering the second
// page always starts again from the chosen year and the first entry.
void TFormStampaIndicatori::goTo(QWidget* page)
{
    WizardPages->setCurrentWidget(page);
    if (page == TS2)
        enterSecondPage();
    refreshButtons();
}

void TFormStampaIndicatori::BtnNextClick()
{
    if (WizardPages->currentWidget() != TS1 || Year().isEmpty())
        return;
    // The year alone, as in 2023, or for the financial indicators the year followed by S or N from
    // the check box.
    QStringList args{Year()};
    if (m_print.recalculation)
        args << (ChkRicalcola->isChecked() ? L("S") : L("N"));
    forms::ShowWaitFrame(StatusInfo, forms::WaitWorking);
    // Runs before the queries are read again, so that they show what the function left in the
    // database. On failure the wizard stays on the first page, with the wait frame already taken
    // down.
    const bool ok = CallStoredFunction(budget::BudgetProc(), L("PkStampeChiusura"), L(m_print.function), args);
    forms::HideWaitFrame();
    if (!ok)
        return;
    List->setFilter(L("ESER = ") + Year());
    List->setFiltered(true);
    // An open query is refreshed and a closed list is opened. The three print queries may still be
    // closed, and then stay so: they need a year, which Document binds.
    for (TCVOraQuery* q : {List, Testata, DettaglioPrec1, DettaglioPrec2})
        if (q->active())
            table::RefreshKeep(q, windowTitle());
        else if (q == List)
            table::OpenSafe(q, windowTitle());
    // Tested after filtering, so a list with rows of other years still counts as empty and the
    // second page is not entered.
    if (!List->active() || List->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati per l'anno selezionato"), IconInfo, BtnOk);
        return;
    }
    m_history << TS1;
    goTo(TS2);
}

void TFormStampaIndicatori::BtnPriorClick()
{
    if (m_history.isEmpty())
        return;
    // a correction whose edit still has the focus is written before the page goes
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    // Returns to the page that BtnNextClick put in the history, removing it so that the next
    // forward move starts clean.
    goTo(m_history.takeLast());
}

void TFormStampaIndicatori::BtnAnnullaClick() { done(QDialog::Rejected); }

// Escape and closing the window take the same way out as the cancel button. That one calls done()
// because calling reject() would come back here without end.
void TFormStampaIndicatori::reject() { BtnAnnullaClick(); }

void TFormStampaIndicatori::enterSecondPage()
{
    LbEser->setText(tr("ANNO DI RIFERIMENTO ") + Year());
    // Each change of index below would otherwise load the rows; they are loaded once, after the
    // flag is cleared.
    m_loading = true;
    CBEserPrec->clear();
    const int year = Year().toInt();
    // For 2023 the combo offers 2023, 2022 and 2021, the same three years that Document prints.
    for (int y = year; y >= year - 2; --y)
        CBEserPrec->addItem(QString::number(y));
    CBEserPrec->setCurrentIndex(0);
    m_loading = false;
    applyListedYear();
}

// The list is filtered on the listed year before the rows are loaded, because loadRows takes the
// key from its current entry. The position starts again at the first entry, as another year may
// lack the former key.
void TFormStampaIndicatori::applyListedYear()
{
    List->setFilter(L("ESER = ") + ListedYear());
    List->setFiltered(true);
    List->first();
    loadRows();
}

void TFormStampaIndicatori::Navigate(int step)
{
    if (!List->active() || List->isEmpty())
        return;
    if (step == -2)
        List->first();
    else if (step == -1)
        List->prior();
    else if (step == 1)
        List->next();
    else
        List->last();
    loadRows();
}

// Record numbers count from 1. With five entries and the first current, only the two forward
// arrows are enabled; an empty list disables all four.
void TFormStampaIndicatori::refreshArrows()
{
    const bool any = List->active() && !List->isEmpty();
    int count = 0;
    int at = 0;
    if (any) {
        count = List->recordCount();
        at = List->recNo();
    }
    BtnPrimo->setEnabled(any && at > 1);
    BtnPrecedente->setEnabled(any && at > 1);
    BtnSuccessivo->setEnabled(any && at < count);
    BtnUltimo->setEnabled(any && at < count);
}

// Brings the description, the row panels and the arrows in line with the list's current entry.
// Must be called after each move of the list or change of the listed year.
void TFormStampaIndicatori::loadRows()
{
    const bool any = List->active() && !List->isEmpty();
    LblDescrizione->setText(any ? table::ShownText(List->findField(L(m_print.description))) : QString());
    for (size_t r = 0; r < RowQueries.size(); ++r) {
        TCVOraQuery* q = RowQueries[r];
        // Closed before the new year and key are bound. With no entry in the list it stays closed,
        // and showRow then presents the row as absent.
        q->close();
        q->paramByName(L("ESER")).setValue(ListedYear().toLongLong());
        q->paramByName(L("CHIAVE")).setValue(any ? List->fieldByName(L(m_print.listKey))->value() : QVariant());
        if (any)
            table::OpenSafe(q, windowTitle());
        showRow(int(r));
    }
    refreshArrows();
}

// Fills one row's panel from its query without touching the database. It also serves to put the
// stored amounts back after a failed write.
void TFormStampaIndicatori::showRow(int row)
{
    TCVOraQuery* q = RowQueries[size_t(row)];
    RowPanel& panel = Rows[size_t(row)];
    const bool present = q->active() && !q->isEmpty();
    panel.box->setVisible(present);
    panel.absent->setVisible(!present);
    // A plain flag and not a counter: it is cleared at the end, so a caller cannot count on its
    // own setting surviving this call.
    m_loading = true;
    for (size_t p = 0; p < m_print.parameters.size(); ++p) {
        const IndicatorParameter& def = m_print.parameters[p];
        ParameterPanel& e = panel.parameters[p];
        const QString numerator = present ? table::ShownText(q->findField(L(def.desNum))) : QString();
        // a parameter without a numerator's description is not one of the row's
        const bool shown = present && (!numerator.trimmed().isEmpty() || !m_print.hidesAbsent);
        e.box->setVisible(shown);
        // Shown just when the row exists but lacks this parameter; for a missing row the label of
        // the whole row is enough.
        e.absent->setVisible(present && !shown);
        e.numerator->SetText(numerator);
        e.denominator->SetText(present ? table::ShownText(q->findField(L(def.desDen))) : QString());
        // a description too long for its box is read from its start
        for (controls::TCVEdit* d : {e.numerator, e.denominator}) {
            d->setCursorPosition(0);
            d->setToolTip(d->text());
        }
        e.numeratorAmount->SetAmount(present ? q->fieldByName(L(def.impNum))->asAmount() : Amount());
        e.denominatorAmount->SetAmount(present ? q->fieldByName(L(def.impDen))->asAmount() : Amount());
        // With percent set, the result is followed by a space and the text of PERCENTO.
        e.result->SetText(present ? ResultText(q->findField(L(def.result)))
                    + (m_print.percent ? L(" ") + table::Field(q, "PERCENTO") : QString())
                                  : QString());
    }
    m_loading = false;
}

// Writes the row's amounts if at least one differs from what was read. True also covers the cases
// with nothing to write; false means that the database refused the update.
bool TFormStampaIndicatori::PostCorrection(int row)
{
    TCVOraQuery* q = RowQueries[size_t(row)];
    if (!q->active() || q->isEmpty())
        return true;
    QStringList sets;
    QVariantList values;
    bool changed = false;
    for (size_t p = 0; p < m_print.parameters.size(); ++p) {
        const IndicatorParameter& def = m_print.parameters[p];
        const ParameterPanel& e = Rows[size_t(row)].parameters[p];
        // Every amount column goes into the statement, changed or not. For an indispensable
        // service that makes four assignments, from IMPNUMEFFICA to IMPDENEFFICI, and one
        // statement per correction.
        for (const auto& [column, edit] : {std::pair{def.impNum, e.numeratorAmount}, std::pair{def.impDen, e.denominatorAmount}}) {
            const Amount typed = edit->GetAmount();
            changed = changed || typed != q->fieldByName(L(column))->asAmount();
            sets << L("%1 = ?").arg(L(column));
            // Bound as whole cents: 12,35 goes to the column as 1235.
            values << QVariant::fromValue<qlonglong>(typed.cents());
        }
    }
    // Editing also ends when the user merely passes through a field, and that must not cause an
    // update.
    if (!changed)
        return true;
    // the row query's own update: the table's row of the year and key shown
    QSqlQuery update(m_dm->Session()->database());
    // Table and column names come from the constant description and the values are bound. The
    // placeholders go by position: first the amounts in the order of sets, then the year, then the
    // key.
    update.prepare(L("UPDATE %1 SET %2 WHERE ESER = ? AND %3 = ?").arg(L(m_print.table), sets.join(L(", ")), L(m_print.rowKey)));
    for (const QVariant& v : values)
        update.addBindValue(v);
    update.addBindValue(q->fieldByName(L("ESER"))->value());
    // The row key and not the list key: two rows of a service share CODSER, and an update by that
    // would change both. Year and key come from the loaded record, so the row written is the one
    // shown.
    update.addBindValue(q->fieldByName(L(m_print.rowKey))->value());
    if (!update.exec()) {
        ShowMsgDlg(windowTitle(), update.lastError().text(), IconError, BtnOk);
        // Puts the amounts last read back into the edits, so that the screen does not keep figures
        // that were not stored.
        showRow(row);
        return false;
    }
    // Read again from the view before showing, so that the result and percentage displayed are
    // those the view gives for the new amounts.
    table::RefreshKeep(q, windowTitle());
    showRow(row);
    return true;
}

print::LanguageMenu TFormStampaIndicatori::languageMenu() const
{
    const QList<QAction*> items = PMBiLang->actions();
    // An index past the end yields a null action, which counts as unchecked, so a menu with fewer
    // than two entries is accepted.
    return print::LanguageMenu{{{0, items.value(0) && items[0]->isChecked()}, {1, items.value(1) && items[1]->isChecked()}}};
}

// Builds the report from freshly opened queries, independent of the year and entry shown on the
// second page. An empty pointer means that a query, the template, the data or the run failed.
std::shared_ptr<report::Document> TFormStampaIndicatori::Document()
{
    const qint64 year = Year().toLongLong();
    // For 2023 the main set reads 2023 and the two others 2022 and 2021.
    const QList<std::pair<TCVOraQuery*, qint64>> sets{{Testata, year}, {DettaglioPrec1, year - 1}, {DettaglioPrec2, year - 2}};
    for (const auto& [q, y] : sets) {
        q->close();
        q->paramByName(L("ESER")).setValue(y);
        if (!table::OpenSafe(q, windowTitle()))
            return {};
    }
    const print::OptionSource& options = print::PrintOptions();
    const bool bilingual = m_print.bilingual && print::IsInstallazioneBilingue(options);
    const print::LanguageMenu order = languageMenu();
    const QChar language = bilingual ? print::GetLinguaMenu(&order) : print::PrintLanguageOf(FrmFramLang1);
    std::shared_ptr<report::ReportDefinition> t = bilingual ? print::LoadBilingualTemplate(this, L(m_print.templateName), false)
                                                            : print::LoadFormTemplate(this, L(m_print.templateName), language, false);
    if (!t)
        return {};
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    // A template may lack the coat of arms or the heading; either is filled only where the
    // component exists.
    if (auto* c = t->component(L("StemmaFirstPageComuneReportAux")))
        print::CaricaStemma(options, *c);
    if (auto* c = t->component(L("LabelComuneItaReportAux")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    // Only the chosen year must have rows; the two earlier ones may be empty and the print still
    // goes on.
    if (Testata->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    if (bilingual)
        print::AdattaReportBilingue(options, *t, language);
    // Declared before the runner, which is given their addresses, so they outlive it. The names of
    // the earlier years' pipelines are repeated below when they are registered and must match.
    report::DataSetPipeline main(L("DBPipeline"), Testata), prec1(L("DBPipePrec1"), DettaglioPrec1), prec2(L("DBPipePrec2"), DettaglioPrec2);
    report::ReportRunner runner(t);
    runner.setPipeline(&main);
    runner.setPipeline(L("DBPipePrec1"), &prec1);
    runner.setPipeline(L("DBPipePrec2"), &prec2);
    runner.setParameter(L("ANNO"), report::Value(std::int64_t(year)));
    runner.setParameter(L("ANNOPREC1"), report::Value(std::int64_t(year - 1)));
    runner.setParameter(L("ANNOPREC2"), report::Value(std::int64_t(year - 2)));
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

namespace {

// The wait frame of the second page around a print; the template and its data as the first page chose.
bool Printing(TFormStampaIndicatori& form, controls::TCVStatusBar* bar, bool printer)
{
    // a correction whose edit still has the focus is written before the print reads the rows
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    forms::ShowWaitFrame(bar, forms::WaitPrinting);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor and the wait frame are restored whatever this returns, and before the document is
    // sent to preview or printer.
    std::shared_ptr<report::Document> doc = form.Document();
    QApplication::restoreOverrideCursor();
    forms::HideWaitFrame();
    return print::SendDocument(&form, doc, printer);
}

} // namespace

// Preview and print build the document in the same way; the last argument alone chooses between
// them.
bool TFormStampaIndicatori::Anteprima() { return Printing(*this, fcStatusBarTs2, false); }

bool TFormStampaIndicatori::Stampa() { return Printing(*this, fcStatusBarTs2, true); }

} // namespace corvan::final_accounts
