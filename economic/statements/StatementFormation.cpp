/*
 * Forms the yearly statements: one dialog class serves the Conto Economico, the Conto del
 * Patrimonio and the Prospetto di Conciliazione, and its Kind decides which widgets exist, which
 * stored function runs and which table is counted. ShowForm of a derived class goes through Run,
 * then FormShow fills the years, and btnEseguiClick checks the input, calls the server and reports
 * the number of lines. The data sets belong to the data module passed in: FormShow opens them and
 * done closes them. Widgets of one kind stay null in the others, so shared code tests the pointer
 * or the kind first.
 */
#include "economic/statements/StatementFormation.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/RightsPanel.h"
#include "economic/DMEconomica.h"
#include "economic/statements/StatementOpen.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Shared by the three kinds and handed to RunStatementForm with every Run.
TFormFormazione::Driver g_driver;

} // namespace

// Gives back the driver that was in place, so a caller can restore it when finished.
TFormFormazione::Driver TFormFormazione::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormFormazione::Run(Kind kind, const QString& caption, const QString& user, const QString& rights)
{
    RunStatementForm<TFormFormazione>(kind, caption, user, rights, g_driver);
}

void TFormFormazioneContoEc::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Run(Kind::ContoEconomico, caption, user, rights);
}
void TFormFormazioneContoPat::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Run(Kind::ContoPatrimonio, caption, user, rights);
}
void TFormFormProspConc::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Run(Kind::Conciliazione, caption, user, rights);
}

// Builds the window once for its kind. The notice and the cost centre box exist only for
// ContoEconomico, the Entrata/Spesa choice only for Conciliazione. The data module is used but not
// owned, and must outlive the form. No data set is opened here; that waits for FormShow.
TFormFormazione::TFormFormazione(Kind kind, TDMEconomica* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_dm(dm), m_caption(caption), m_user(user), m_rights(rights)
{
    setObjectName(kind == Kind::ContoEconomico ? L("FormFormazioneContoEc") : kind == Kind::ContoPatrimonio ? L("FormFormazioneContoPat")
                                                                                                             : L("FormFormProspConc"));
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    // QT_TR_NOOP marks the text for Qt's translation tools but leaves it untranslated, so
    // TrCaption receives the source text together with tr.
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    QAction* esci = TrCaption(file->addAction(QString()), QT_TR_NOOP("&Esci"), tr);
    QMenu* help = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&?"), tr);
    TrCaption(help->addAction(QString()), QT_TR_NOOP("&Guida al prodotto"), tr);
    TrCaption(help->addAction(QString()), QT_TR_NOOP("Informazioni su..."), tr);
    root->setMenuBar(menu);
    auto* tools = new QToolBar(this);
    btnExit = TrCaption(tools->addAction(QString()), QT_TR_NOOP("Esci"), tr);
    btnExit->setObjectName(L("btnExit"));
    btnHelp = TrCaption(tools->addAction(QString()), QT_TR_NOOP("Guida"), tr);
    btnHelp->setObjectName(L("btnHelp"));
    root->addWidget(tools);
    fcStatusBar1 = table::NewRightsStatusBar(this, {.rightsWidth = 220, .userWidth = 200, .modePanel = QString()}, L("fcStatusBar1"));
    root->addWidget(fcStatusBar1);

    if (kind == Kind::ContoEconomico) {
        m_notice = new QLabel(this);
        m_notice->setObjectName(L("LblAvviso"));
        m_notice->setWordWrap(true);
        root->addWidget(m_notice);
    }
    auto* grid = new QGridLayout;
    m_yearLabel = new QLabel(this);
    EdtAnno = new controls::TCVDBLookupCombo(this);
    EdtAnno->setObjectName(L("EdtAnno"));
    EdtAnno->SetLookupTable(m_dm->DSAnno);
    EdtAnno->SetLookupField(L("ESER"));
    m_yearLabel->setBuddy(EdtAnno);
    grid->addWidget(m_yearLabel, 0, 0);
    grid->addWidget(EdtAnno, 0, 1);
    root->addLayout(grid);
    if (kind == Kind::ContoEconomico) {
        auto* box = TrCaption(new QGroupBox(this), QT_TR_NOOP("Conto Economico per Centro di Costo"), tr);
        auto* g = new QGridLayout(box);
        ChkCdc = TrCaption(new QCheckBox(box), QT_TR_NOOP("Conto Economico per Centro di Costo"), tr);
        ChkCdc->setObjectName(L("ChkCdc"));
        EdtCodCdC = new controls::TCVEdit(box);
        EdtCodCdC->setObjectName(L("EdtCodCdC"));
        EdtCodCdC->SetEditMask(L("9999"));
        EdtCodCdC->SetLookupSource(m_dm->DSCentriCostoRicavo);
        EdtCodCdC->SetLookupField(L("CODCDC"));
        EdtCodCdC->SetMandatory(true);
        EdtCodCdC->SetValidateOnExit(true);
        LkDesCdC = new controls::TCVDBLookupCombo(box);
        LkDesCdC->setObjectName(L("LkDesCdC"));
        LkDesCdC->SetLookupTable(m_dm->DSCentriCostoRicavo);
        LkDesCdC->SetLookupField(L("CODCDC"));
        LkDesCdC->SetMultiLanguage(true);
        g->addWidget(ChkCdc, 0, 0, 1, 2);
        g->addWidget(EdtCodCdC, 1, 0);
        g->addWidget(LkDesCdC, 1, 1);
        root->addWidget(box);
        // clicked is not emitted when code changes the check mark; code that does so has to call
        // ChkCdcClick itself, as FormShow does for the initial state.
        connect(ChkCdc, &QCheckBox::clicked, this, &TFormFormazione::ChkCdcClick);
        // The code field and the description list show the same cost centre and update each other.
        // m_syncing stops the echo: a choice here sets the code, whose textChanged would otherwise
        // set this list again.
        connect(LkDesCdC, &controls::TCVDBLookupCombo::OnChange, this, [this] {
            if (m_syncing)
                return;
            m_syncing = true;
            EdtCodCdC->SetText(LkDesCdC->LookupValue());
            m_syncing = false;
        });
        // textChanged also fires when code sets the text, unlike textEdited, so this direction
        // needs the same guard. The text is trimmed so that blanks around a code do not spoil the
        // lookup.
        connect(EdtCodCdC, &QLineEdit::textChanged, this, [this] {
            if (m_syncing)
                return;
            m_syncing = true;
            LkDesCdC->SetLookupValue(EdtCodCdC->GetText().trimmed());
            m_syncing = false;
        });
    }
    if (kind == Kind::Conciliazione) {
        RGApp = new controls::TCVRadioGroup(this);
        RGApp->setObjectName(L("RGApp"));
        RGApp->SetItems({tr("Entrata"), tr("Spesa"), tr("Entrambi")});
        // Runs parallel to the items: Entrata gives E, Spesa gives S, and Entrambi, the choice at
        // the start, gives an empty string. The value goes to the stored function as it is, so
        // both lists must keep the same order.
        RGApp->Values = {L("E"), L("S"), QString()};
        RGApp->SetItemIndex(2);
        root->addWidget(RGApp);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnEsegui = TrCaption(new QPushButton(this), QT_TR_NOOP("Esegui"), tr);
    btnEsegui->setObjectName(L("btnEsegui"));
    btnEsci = TrCaption(new QPushButton(this), QT_TR_NOOP("Esci"), tr);
    btnEsci->setObjectName(L("btnEsci"));
    buttons->addWidget(btnEsegui);
    buttons->addWidget(btnEsci);
    root->addLayout(buttons);
    fcStatusBar = new controls::TCVStatusBar(this);
    fcStatusBar->setObjectName(L("fcStatusBar"));
    fcStatusBar->AddPanel(QString(), 300);
    root->addWidget(fcStatusBar);

    connect(btnEsegui, &QPushButton::clicked, this, &TFormFormazione::btnEseguiClick);
    // All the exits use close, which QDialog turns into reject and then done, where the data sets
    // are closed.
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::close);
    connect(btnExit, &QAction::triggered, this, &QDialog::close);
    connect(esci, &QAction::triggered, this, &QDialog::close);
    retranslateUi();
}

TFormFormazione::~TFormFormazione() = default;

// Sets every text that depends on the language or the kind. It ends the constructor and runs again
// at each language change, so it must keep what the user has chosen.
void TFormFormazione::retranslateUi()
{
    RetranslateCaptions(this);
    // The title is the caption given by the caller, not a translated text, so it is put back after
    // the captions are renewed.
    setWindowTitle(m_caption);
    if (m_notice)
        m_notice->setText(tr("Elaborazione dei conti di prima nota per la formazione del conto economico.") + QLatin1Char('\n') +
                          tr("Tutte le elaborazioni e le modifiche effettuate saranno SOVRASCRITTE."));
    m_yearLabel->setText(m_kind == Kind::ContoEconomico ? tr("Anno") : tr("Anno P.E.G."));
    if (RGApp) {
        // The items are replaced to translate them, so the chosen index is saved and set again;
        // with Spesa chosen, index 1 stays chosen under its new text.
        const int chosen = RGApp->ItemIndex();
        RGApp->SetItems({tr("Entrata"), tr("Spesa"), tr("Entrambi")});
        RGApp->SetItemIndex(chosen);
    }
    table::ShowRightsAndUser(fcStatusBar1, m_rights, m_user);
}

void TFormFormazione::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange when a translator is installed or removed. The base class gets the
    // event in either case.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Prepares the form for use: years to choose from, first year proposed, cost centres where needed,
// and the run button according to the rights.
void TFormFormazione::FormShow()
{
    // the years after the last closed final account
    m_dm->CFAnno->close();
    const QString closed = StatementOption("ESERCONSCHIUSO");
    bool ok = false;
    const qint64 year = closed.toLongLong(&ok);
    // With 2023 as the last closed year the filter is ESER > 2023. An empty or non-numeric option
    // gives no filter, so every year is offered. The filter is set while the data set is closed
    // and takes effect with the open that follows.
    m_dm->CFAnno->setFilterSql(ok ? L("ESER > %1").arg(year) : QString());
    m_dm->CFAnno->open();
    m_dm->CFAnno->first();
    // Proposes the first row's year; with no year available the list is left without a choice.
    EdtAnno->SetLookupValue(m_dm->CFAnno->isEmpty() ? QString() : m_dm->CFAnno->fieldValue(L("ESER")).toString());
    if (m_kind == Kind::ContoEconomico) {
        m_dm->CfCentriCostoRicavo->open();
        // Nothing has been clicked yet, so this call brings the two cost centre fields in line
        // with the check mark.
        ChkCdcClick();
    }
    // Positions count from zero: the second or third character of the rights must be 1. So 01000
    // enables the button and 10011 does not; a string too short for either position leaves it
    // disabled.
    btnEsegui->setEnabled(m_rights.mid(1, 1) == QLatin1String("1") || m_rights.mid(2, 1) == QLatin1String("1"));
    forms::HideWaitFrame();
}

// Must be called only for ContoEconomico, the one kind that has these widgets. Removing the check
// mark also empties both fields, so no centre stays behind in a disabled field.
void TFormFormazione::ChkCdcClick()
{
    const bool on = ChkCdc->isChecked();
    EdtCodCdC->setEnabled(on);
    LkDesCdC->setEnabled(on);
    if (!on) {
        EdtCodCdC->SetText(QString());
        LkDesCdC->SetLookupValue(QString());
    }
}

// Blocks the run and exit buttons while the server works and shows the wait frame on the status
// bar. The release does not look at the rights again: btnEseguiClick gets this far only if the
// button was enabled beforehand.
void TFormFormazione::setBusy(bool busy)
{
    btnEsegui->setEnabled(!busy);
    btnEsci->setEnabled(!busy);
    btnExit->setEnabled(!busy);
    if (busy)
        forms::ShowWaitFrame(fcStatusBar, forms::WaitWorking);
    else
        forms::HideWaitFrame();
}

void TFormFormazione::btnEseguiClick()
{
    // A disabled button sends no click, but the method can also be called directly; this keeps the
    // rights and the busy state in force there too.
    if (!btnEsegui->isEnabled())
        return;
    const QString year = EdtAnno->LookupValue().trimmed();
    // ChkCdc is null outside ContoEconomico, hence the test before its use. An empty centre means
    // the statement is not limited to one; with the box checked, an empty code stops the run
    // below.
    const QString centre = ChkCdc && ChkCdc->isChecked() ? EdtCodCdC->GetText().trimmed() : QString();
    if (ChkCdc && ChkCdc->isChecked() && centre.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Bisogna Selezionare un centro di costro o deselezionare la scelta relativa"), IconWarning, BtnOk);
        return;
    }
    // ContoEconomico is not asked about: its notice already warns that earlier work will be
    // overwritten.
    if (m_kind != Kind::ContoEconomico) {
        const QString table = m_kind == Kind::ContoPatrimonio ? L("CECONTPATR") : L("CFSTAMPAPROSPCONCIL");
        m_dm->QueryTmp->close();
        // A bind variable cannot stand for a table name, so the name, one of two literals, is put
        // into the text while the year is bound.
        m_dm->QueryTmp->setSql(L("SELECT COUNT(*) AS N FROM %1 WHERE ESER = :ESER").arg(table));
        m_dm->QueryTmp->paramByName(L("ESER")).setAsInteger(year.toLongLong());
        m_dm->QueryTmp->open();
        const bool formed = m_dm->QueryTmp->fieldValue(L("N")).toLongLong() > 0;
        m_dm->QueryTmp->close();
        const QString question = m_kind == Kind::ContoPatrimonio
                                     ? tr("Il conto patrimoniale per l'anno scelto è stato già calcolato. Vuoi ricalcolarlo?")
                                     : tr("Il prospetto di conciliazione per l'anno scelto è stato già calcolato. Vuoi ricalcolarlo?");
        // Any answer other than Si leaves, and since the busy state is not yet set there is
        // nothing to undo.
        if (formed && ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
            return;
    }
    setBusy(true);
    QStringList args;
    QString package = L("pkEcon"), function;
    // The arguments are positional, so their order must match the stored function's. For 2024 with
    // Entrambi chosen, Conciliazione passes 2024, an empty string and the session code.
    switch (m_kind) {
    case Kind::ContoEconomico:
        function = L("fnCEStampaContoEconomico");
        args = {year, centre, L("S"), L("?")};
        break;
    case Kind::ContoPatrimonio:
        function = L("fnCEStampaContoPatrimoniale");
        args = {year, L("S"), L("?")};
        break;
    case Kind::Conciliazione:
        package = L("pkStampeChiusura");
        function = L("fnCFStampaProspConcilForm");
        args = {year, RGApp->GetValue(), GetSessionCode()};
        break;
    }
    const bool formed = CallStoredFunction(m_dm->Proc(), package, function, args);
    // Released before the result is looked at, so a failed call also gives the buttons back and
    // removes the wait frame.
    setBusy(false);
    if (!formed)
        return;
    // the word at the end: how many lines the statement of the year now has
    const QString table = m_kind == Kind::ContoEconomico ? L("CESTAMPACONTOEC") : m_kind == Kind::ContoPatrimonio ? L("CESTAMPACONTPATR")
                                                                                                           : L("CFSTAMPAPROSPCONCIL");
    // QueryTmp is the module's shared scratch query: it is closed before it gets a new text, and
    // again once the count has been copied out.
    m_dm->QueryTmp->close();
    m_dm->QueryTmp->setSql(L("SELECT COUNT(*) AS N FROM %1 WHERE ESER = :ESER").arg(table));
    m_dm->QueryTmp->paramByName(L("ESER")).setAsInteger(year.toLongLong());
    m_dm->QueryTmp->open();
    const qlonglong lines = m_dm->QueryTmp->fieldValue(L("N")).toLongLong();
    m_dm->QueryTmp->close();
    const QString what = m_kind == Kind::ContoEconomico    ? tr("Conto economico %1 formato: %2 righe.")
                         : m_kind == Kind::ContoPatrimonio ? tr("Conto del patrimonio %1 formato: %2 righe.")
                                                           : tr("Prospetto di conciliazione %1 formato: %2 righe.");
    // Each arg fills the lowest marker left, so the year must come first: 2024 and 35 lines give
    // "Conto economico 2024 formato: 35 righe."
    ShowMsgDlg(windowTitle(), what.arg(year).arg(lines), IconInfo, BtnOk);
}

// Accept, reject and close all end here. The data module can outlive the form, so its data sets
// are closed explicitly; the cost centres are closed for every kind, though only ContoEconomico
// opens them.
void TFormFormazione::done(int result)
{
    // whatever closes the form
    m_dm->CFAnno->close();
    m_dm->CfCentriCostoRicavo->close();
    QDialog::done(result);
}

} // namespace corvan::economic
