/*
 * Runs the loan register as a dialog with two pages: a filtered list of loans and a card with the
 * loan's data, its amortisation plan and the tabs Rata and Quote. ImpostaModo is the hub: it
 * settles the mode, takes or drops the loan's lock, picks the page and enables the fields. The
 * list in MUAnagrMutuiAll chooses the loan, and CaricaMutuo moves MUANAGRMUTUI to the same
 * position before the card is filled or locked. Writes go through stored functions, after which
 * the queries are read again. The constructor only builds the widgets, so Open must follow before
 * the dialog is shown.
 */
#include "loans/FrmAnagrMutuo.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/RightsPanel.h"
#include "database/loans/LoanCalls.h"
#include "loans/DMMutui.h"
#include "loans/FrameQuoteMutuo.h"
#include "loans/FrameRataMutuo.h"
#include "loans/FrmCapImpMutui.h"
#include "loans/FrmEntiMut.h"
#include "loans/FrmNumRateMutui.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = S("PkMutui");

} // namespace

TFormAnagrMutuo::TFormAnagrMutuo(TDMMutui* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_caption(caption), m_user(user), m_rights(table::TRights::FromText(rights))
{
    setObjectName(S("FormAnagrMutuo"));
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    btnFirst = ToolRowButton(this, tools, "btnFirst", QT_TR_NOOP("Primo"), tr);
    btnPrior = ToolRowButton(this, tools, "btnPrior", QT_TR_NOOP("Precedente"), tr);
    btnNext = ToolRowButton(this, tools, "btnNext", QT_TR_NOOP("Successivo"), tr);
    btnLast = ToolRowButton(this, tools, "btnLast", QT_TR_NOOP("Ultimo"), tr);
    BtnCapImpMutui = ToolRowButton(this, tools, "BtnCapImpMutui", QT_TR_NOOP("Aggancia Capitoli/Impegni"), tr);
    BtnDuplica = ToolRowButton(this, tools, "BtnDuplica", QT_TR_NOOP("Duplica Capitoli"), tr);
    BtnDuplicaCdcZorak = ToolRowButton(this, tools, "BtnDuplicaCdcZorak", QT_TR_NOOP("Duplica Cdc Zorak"), tr);
    tools->addStretch(1);
    auto* exit = ToolRowButton(this, tools, "btnUscita", QT_TR_NOOP("Uscita"), tr);
    outer->addLayout(tools);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    // the side bar's two pages: the register's commands and its special function
    SideBar = new QToolBox(this);
    SideBar->setObjectName(S("SideBar"));
    SideBar->setMinimumWidth(170);
    SideBar->setMaximumWidth(200);
    body->addWidget(SideBar);
    // Points to the layout of the side page started last, and the button helper adds to it.
    // sidePage must therefore run before the first button, and the order of the calls decides
    // which page a button lands on.
    QVBoxLayout* side = nullptr;
    const auto sidePage = [&](const char* name, const char* caption) {
        auto* page = new QWidget(SideBar);
        page->setObjectName(S(name));
        side = new QVBoxLayout(page);
        SideBar->addItem(page, QString());
        // The page is added with an empty title; the TabTitle role puts the caption on the tool
        // box item, so it is translated with the other captions.
        TrCaption(page, caption, tr, CaptionRole::TabTitle);
    };
    const auto button = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(S(name));
        side->addWidget(b);
        return b;
    };
    sidePage("TSMenuGestione", QT_TR_NOOP("Menù Gestione"));
    btnLookUp = button("btnLookUp", QT_TR_NOOP("Visualizza"));
    BtnInserimento = button("BtnInserimento", QT_TR_NOOP("Inserimento"));
    BtnModifica = button("BtnModifica", QT_TR_NOOP("Modifica"));
    BtnCancella = button("BtnCancella", QT_TR_NOOP("Cancella"));
    BtnAnnulla = button("BtnAnnulla", QT_TR_NOOP("Abbandona"));
    BtnConferma = button("BtnConferma", QT_TR_NOOP("Conferma"));
    side->addStretch(1);
    sidePage("TSFunzioniSpeciali", QT_TR_NOOP("Funzioni Speciali"));
    BtnSblocca = button("BtnSblocca", QT_TR_NOOP("Sblocca Posizione"));
    side->addStretch(1);

    // the main menu: each command the button of the same meaning, enabled with it
    auto* menu = new QMenuBar(this);
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    QAction* esci = TrCaption(file->addAction(QString()), QT_TR_NOOP("&Esci"), tr);
    esci->setObjectName(S("Esci1"));
    connect(esci, &QAction::triggered, this, [this] { Esci(); });
    QMenu* manage = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Gestione"), tr);
    // Each menu entry is tied to a push button. AbilitaPulsanti later copies the button's enabled
    // state to the action through m_menuCommands, so no menu entry needs a rule of its own.
    m_menuCommands = movements::form::AddButtonCommands(
        manage,
        {{"Trova1", QT_TR_NOOP("&Trova"), btnLookUp}, {"Inserisci1", QT_TR_NOOP("&Inserisci"), BtnInserimento},
         {"Modifica1", QT_TR_NOOP("&Modifica"), BtnModifica}, {"Cancella1", QT_TR_NOOP("&Cancella"), BtnCancella},
         {"Abbandona1", QT_TR_NOOP("&Abbandona"), BtnAnnulla}, {"Conferma1", QT_TR_NOOP("C&onferma"), BtnConferma}},
        tr);
    QMenu* help = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&?"), tr);
    TrCaption(help->addAction(QString()), QT_TR_NOOP("&Guida al prodotto"), tr)->setEnabled(false); // no help file is installed
    TrCaption(help->addAction(QString()), QT_TR_NOOP("Informazioni su..."), tr);
    outer->setMenuBar(menu);

    // The order of insertion matters: the list becomes index 0 and the card index 1, and
    // ImpostaModo selects them by these numbers.
    Pages = new QStackedWidget(this);
    body->addWidget(Pages, 1);
    // the list page
    auto* list = new QWidget(Pages);
    auto* lv = new QVBoxLayout(list);
    auto* criteria = TrCaption(new QGroupBox(list), QT_TR_NOOP("Criteri di ricerca"), tr);
    auto* cg = new QGridLayout(criteria);
    EdtPosFlt = new controls::TCVEdit(criteria);
    EdtPosFlt->setObjectName(S("EdtPosFlt"));
    EdtPosFlt->setMaxLength(20);
    EdtDesFlt = new controls::TCVEdit(criteria);
    EdtDesFlt->setObjectName(S("EdtDesFlt"));
    EdtEnteFlt = new controls::TCVEdit(criteria);
    EdtEnteFlt->setObjectName(S("EdtEnteFlt"));
    // Digits only, at most nine, so a full code still fits a 32-bit integer. An empty field is
    // accepted and means no criterion.
    EdtEnteFlt->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]{0,9}")), EdtEnteFlt));
    cg->addWidget(TrCaption(new QLabel(criteria), QT_TR_NOOP("Posizione"), tr), 0, 0);
    cg->addWidget(EdtPosFlt, 0, 1);
    cg->addWidget(TrCaption(new QLabel(criteria), QT_TR_NOOP("Descrizione Mutuo"), tr), 1, 0);
    cg->addWidget(EdtDesFlt, 1, 1);
    cg->addWidget(TrCaption(new QLabel(criteria), QT_TR_NOOP("Ente Mutuante"), tr), 2, 0);
    cg->addWidget(EdtEnteFlt, 2, 1);
    lv->addWidget(criteria);
    DBGrid = new controls::TCVwwDBGrid(list);
    DBGrid->setObjectName(S("DBGrid"));
    lv->addWidget(DBGrid, 1);
    Pages->addWidget(list);
    // the detail page
    auto* detail = new QWidget(Pages);
    auto* dv = new QVBoxLayout(detail);
    dv->setContentsMargins(0, 0, 0, 0);
    auto* data = TrCaption(new QGroupBox(detail), QT_TR_NOOP("Gestione Anagrafica Mutui"), tr);
    auto* g = new QGridLayout(data);
    EdtPos = new controls::TCVEdit(data);
    EdtPos->setObjectName(S("EdtPos"));
    EdtPos->setMaxLength(20);
    EdtPos->SetMandatory(true);
    EdtEnteMutuante = new controls::TCVEdit(data);
    EdtEnteMutuante->setObjectName(S("EdtEnteMutuante"));
    EdtEnteMutuante->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]{0,9}")), EdtEnteMutuante));
    EdtEnteMutuante->SetMandatory(true);
    EdtEnteMutuante->SetLookupSource(m_dm->DSMUENTIMUTUANTI);
    EdtEnteMutuante->SetLookupField(S("IDENTEMUTUANTE"));
    EdtEnteMutuante->SetValidateOnChange(true);
    EdtEnteMutuante->EnabledValidation = true;
    CBEnteMutuante = new controls::TCVDBLookupCombo(data);
    CBEnteMutuante->setObjectName(S("CBEnteMutuante"));
    CBEnteMutuante->SetLookupTable(m_dm->DSMUENTIMUTUANTI);
    CBEnteMutuante->SetLookupField(S("IDENTEMUTUANTE"));
    CBEnteMutuante->SetSelected({S("DESENTEMUTUANTE\t40\tEnte mutuante")});
    // The code edit and the combo mirror each other. Each side writes only when the values differ,
    // which ends the exchange after one round instead of letting the two signals call each other
    // forever. It also means that code elsewhere needs to set only the edit.
    connect(EdtEnteMutuante, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (CBEnteMutuante->LookupValue() != t)
            CBEnteMutuante->SetLookupValue(t);
    });
    connect(CBEnteMutuante, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (CBEnteMutuante->LookupValue() != EdtEnteMutuante->GetText())
            EdtEnteMutuante->SetText(CBEnteMutuante->LookupValue());
    });
    EdtDes = new controls::TCVEdit(data);
    EdtDes->setObjectName(S("EdtDes"));
    EdtDes->SetMandatory(true);
    EdtDes->SetMultiLanguage(true);
    EdtDes->setMaxLength(255);
    EdtDataConc = new controls::TCVDBDateTime(data);
    EdtDataConc->setObjectName(S("EdtDataConc"));
    EdtDataIn = new controls::TCVDBDateTime(data);
    EdtDataIn->setObjectName(S("EdtDataIn"));
    EdtAnni = new controls::TCVEdit(data);
    EdtAnni->setObjectName(S("EdtAnni"));
    EdtAnni->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]{0,4}")), EdtAnni));
    EdtSaggio = new controls::TCVEdit(data);
    EdtSaggio->setObjectName(S("EdtSaggio"));
    // Up to three digits, then optionally a comma and up to four decimals: 4,25 and 100 can be
    // typed, a decimal point or a fifth decimal cannot. CaricaMutuo brings the stored rate into
    // this same form.
    EdtSaggio->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]{0,3}(,[0-9]{0,4})?")), EdtSaggio));
    EdtImpCapNom = new controls::TCVCurrencyEdit(data);
    EdtImpCapNom->setObjectName(S("EdtImpCapNom"));
    CBImport = TrCaption(new QCheckBox(data), QT_TR_NOOP("Posizione Importata"), tr);
    CBImport->setObjectName(S("CBImport"));
    // Display only. The tick is set by CaricaMutuo from FLIMPORT and cleared by PulisciMutuo and
    // by a successful Sblocca.
    CBImport->setEnabled(false);
    // Puts the label in the given column and the field in the next one; the span counts only the
    // field's columns. For the description, column 0 and span 4 give a label in column 0 and a
    // field over columns 1 to 4.
    const auto line = [&](int row, int col, const char* caption, QWidget* w, int span = 1) {
        auto* l = TrCaption(new QLabel(data), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    line(0, 0, QT_TR_NOOP("Posizione"), EdtPos);
    line(0, 2, QT_TR_NOOP("Ente mutuante"), EdtEnteMutuante);
    g->addWidget(CBEnteMutuante, 0, 4);
    line(1, 0, QT_TR_NOOP("Descrizione"), EdtDes, 4);
    line(2, 0, QT_TR_NOOP("Data Conc."), EdtDataConc);
    line(2, 2, QT_TR_NOOP("Data Inizio"), EdtDataIn);
    // duration, rate and capital on one line, so the plan keeps the room
    line(3, 0, QT_TR_NOOP("Durata(Anni)"), EdtAnni);
    line(3, 2, QT_TR_NOOP("Saggio"), EdtSaggio);
    line(3, 4, QT_TR_NOOP("Capit. Nominale"), EdtImpCapNom);
    g->addWidget(CBImport, 2, 4, 1, 2);
    dv->addWidget(data);
    // the plan: its grid and its filter, its state, one tool bar for the instalment and the quotas
    m_planArea = new QWidget(detail);
    auto* pa = new QVBoxLayout(m_planArea);
    pa->setContentsMargins(0, 0, 0, 0);
    auto* planRow = new QHBoxLayout;
    DBGridPA = new controls::TCVwwDBGrid(m_planArea);
    DBGridPA->setObjectName(S("DBGridPA"));
    DBGridPA->setMinimumHeight(70);
    planRow->addWidget(DBGridPA, 1);
    auto* planSide = new QVBoxLayout;
    RGMand = TrCaption(new controls::TCVRadioGroup(m_planArea), QT_TR_NOOP("Visualizza"), tr);
    RGMand->setObjectName(S("RGMand"));
    // Three empty items are created here just to have the buttons; retranslateUi gives them their
    // texts.
    RGMand->SetItems({QString(), QString(), QString()});
    RGMand->SetItemIndex(0);
    planSide->addWidget(RGMand);
    planSide->addStretch(1);
    planRow->addLayout(planSide);
    pa->addLayout(planRow, 1);
    StatusBarPiano = new controls::TCVStatusBar(m_planArea);
    StatusBarPiano->setObjectName(S("StatusBarPiano"));
    // The panels are addressed by index from here on: 0 the title of the plan, 1 the mode of the
    // tab at work, 2 the outcome of the last write.
    StatusBarPiano->AddPanel(S("Piano"), 200);
    StatusBarPiano->AddPanel(S("StatoPiano"), 120);
    StatusBarPiano->AddPanel(S("Esito"));
    // the plan's state and its tool bar share one row, so the card fits a small screen
    auto* planBar = new QHBoxLayout;
    planBar->addWidget(StatusBarPiano, 1);
    const auto planButton = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(m_planArea), caption, tr);
        b->setObjectName(S(name));
        planBar->addWidget(b);
        return b;
    };
    BtnIns = planButton("BtnIns", QT_TR_NOOP("Inserimento"));
    BtnUpd = planButton("BtnUpd", QT_TR_NOOP("Modifica"));
    BtnDel = planButton("BtnDel", QT_TR_NOOP("Cancella"));
    BtnAnn = planButton("BtnAnn", QT_TR_NOOP("Annulla"));
    BtnConf = planButton("BtnConf", QT_TR_NOOP("Conferma"));
    BtnCalcPianoAmmCost = planButton("BtnCalcPianoAmmCost", QT_TR_NOOP("Calcolo Piano Rate Costanti"));
    pa->addLayout(planBar);
    PCDett = new QTabWidget(m_planArea);
    PCDett->setObjectName(S("PCDett"));
    // The frame receives the plan's grid so that it can disable it while an instalment is being
    // typed.
    Rata = new TFrameRataMutuo(m_dm, DBGridPA, PCDett);
    PCDett->addTab(Rata, QString());
    TrCaption(Rata, QT_TR_NOOP("Rata"), tr, CaptionRole::TabTitle);
    Quote = new TFrameQuoteMutuo(m_dm, PCDett);
    PCDett->addTab(Quote, QString());
    TrCaption(Quote, QT_TR_NOOP("Capitoli / Impegni"), tr, CaptionRole::TabTitle);
    pa->addWidget(PCDett);
    dv->addWidget(m_planArea, 1);
    // the tabs' own command rows give way to the plan's one tool bar; their exports to the grids' menus
    for (QWidget* w : std::initializer_list<QWidget*>{Rata->BtnIns, Rata->BtnUpd, Rata->BtnDel, Rata->BtnAnn, Rata->BtnConf, Rata->BtnHtml, Rata->BtnExcel,
                                                      Quote->BtnInserimento, Quote->BtnModifica, Quote->BtnCancella, Quote->BtnAnnulla,
                                                      Quote->BtnConferma, Quote->BtnHtml, Quote->BtnExcel})
        w->hide();
    // The menu entries click the hidden export buttons, so an export has one implementation.
    // QAbstractButton::click works on a hidden button but does nothing on a disabled one.
    const auto gridMenu = [this](controls::TCVwwDBGrid* grid, const char* html, QToolButton* toHtml, QToolButton* toExcel) {
        auto* popup = new QMenu(grid);
        connect(TrCaption(popup->addAction(QString()), html, tr), &QAction::triggered, toHtml, &QToolButton::click);
        connect(TrCaption(popup->addAction(QString()), QT_TR_NOOP("Excel"), tr), &QAction::triggered, toExcel, &QToolButton::click);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [grid, popup](const QPoint& at) { popup->popup(grid->mapToGlobal(at)); });
    };
    gridMenu(DBGridPA, QT_TR_NOOP("Htlm"), Rata->BtnHtml, Rata->BtnExcel);
    gridMenu(Quote->DBGridMand, QT_TR_NOOP("Html"), Quote->BtnHtml, Quote->BtnExcel);
    // The button's index is the filter number given to FiltraPiano, so the order of the three
    // items must match the meaning of those numbers.
    for (int i = 0; i < 3; ++i)
        connect(RGMand->ItemButton(i), &QAbstractButton::clicked, this, [this, i] { Quote->FiltraPiano(i); });
    // Either frame may change its mode or its buttons by itself, for instance when the plan
    // scrolls. The shared tool bar only mirrors them and must be worked out anew each time, as it
    // must when another tab is shown.
    connect(Rata, &TFrameRataMutuo::modeChanged, this, [this] { AbilitaPulsantiPiano(); });
    connect(Quote, &TFrameQuoteMutuo::modeChanged, this, [this] { AbilitaPulsantiPiano(); });
    connect(Rata, &TFrameRataMutuo::enablingChanged, this, [this] { AbilitaPulsantiPiano(); });
    connect(Quote, &TFrameQuoteMutuo::enablingChanged, this, [this] { AbilitaPulsantiPiano(); });
    connect(PCDett, &QTabWidget::currentChanged, this, [this] { AbilitaPulsantiPiano(); });
    // each command of the plan's tool bar works on the tab shown
    const auto onTab = [this](auto rata, auto quote) {
        // The tab is looked up at the click, not when the connection is made. The member pointers
        // are deduced as auto because the commands do not share one return type: Inserimento
        // returns bool and Annulla nothing. Any result is dropped here.
        return [this, rata, quote] {
            if (PCDett->currentWidget() == Rata)
                (Rata->*rata)();
            else
                (Quote->*quote)();
        };
    };
    connect(BtnIns, &QPushButton::clicked, this, onTab(&TFrameRataMutuo::Inserimento, &TFrameQuoteMutuo::Inserimento));
    connect(
        BtnUpd, &QPushButton::clicked, this, onTab(&TFrameRataMutuo::Modifica, &TFrameQuoteMutuo::Modifica));
    connect(BtnAnn, &QPushButton::clicked, this, onTab(&TFrameRataMutuo::Annulla, &TFrameQuoteMutuo::Annulla));
    // a write of the plan ends with its word beside the plan's state
    const auto written = [this](bool (TFrameRataMutuo::*rata)(), bool (TFrameQuoteMutuo::*quote)(),
                             const char* rataWord, const char* quoteWord) {
        return [this, rata, quote, rataWord, quoteWord] {
            const bool onRata = PCDett->currentWidget() == Rata;
            // The instalment number is read before the command runs, because a successful Conferma
            // or Cancella reloads the edits and may leave another row's number there. For a quota
            // it is the number of the instalment shown in the Rata tab.
            const QString number = Rata->EdtNRata->GetText().trimmed();
            // The outcome is written only when the command returns true; after a refusal or a
            // failure the panel keeps its text.
            if (onRata ? (Rata->*rata)() : (Quote->*quote)())
                StatusBarPiano->Panel(2)->setText(tr(onRata ? rataWord : quoteWord).arg(number));
        };
    };
    connect(BtnDel, &QPushButton::clicked, this,
        written(&TFrameRataMutuo::Cancella, &TFrameQuoteMutuo::Cancella, QT_TR_NOOP("Rata n. %1 cancellata."),
            QT_TR_NOOP("Quota della rata n. %1 cancellata.")));
    connect(BtnConf, &QPushButton::clicked, this,
        written(&TFrameRataMutuo::Conferma, &TFrameQuoteMutuo::Conferma, QT_TR_NOOP("Rata n. %1 salvata."),
            QT_TR_NOOP("Quota della rata n. %1 salvata.")));
    // Bound to pressed, which comes before clicked, so the old outcome is gone by the time the new
    // command starts.
    for (QPushButton* b : { BtnIns, BtnUpd })
        connect(b, &QPushButton::pressed, this, [this] { StatusBarPiano->Panel(2)->clear(); });
    Pages->addWidget(detail);

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->AddPanel(S("Permessi"), 120);
    StatusBar->AddPanel(S("Utente"), 200);
    StatusBar->AddPanel(S("Stato"), 120);
    StatusBar->AddPanel(S("Esito"));
    outer->addWidget(StatusBar);

    connect(btnLookUp, &QPushButton::clicked, this, [this] { Visualizza(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnSblocca, &QPushButton::clicked, this, [this] { Sblocca(); });
    connect(BtnCalcPianoAmmCost, &QPushButton::clicked, this, [this] { CalcolaPianoRateCostanti(); });
    connect(btnFirst, &QToolButton::clicked, this, [this] { Naviga(-2); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { Naviga(-1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { Naviga(1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { Naviga(2); });
    // The plan is read again once that dialog has closed, so the rows shown take in what may have
    // been changed there.
    connect(BtnCapImpMutui, &QToolButton::clicked, this, [this] {
        TFormCapImpMutui::ShowForm(this);
        table::RefreshKeepingPosition(m_dm->MUPIANIAMMORT);
    });
    connect(BtnDuplica, &QToolButton::clicked, this, [this] { TFormDlgDuplCapMutui::ShowForm(this); });
    connect(BtnDuplicaCdcZorak, &QToolButton::clicked, this, [this] { TFormDlgDuplCdcZorakMutui::ShowForm(this); });
    connect(exit, &QToolButton::clicked, this, [this] { Esci(); });
    // The position filters when the field is left, the other two at every change of text.
    // CondizioneRicerca compares the position as a whole, so a half-typed one would empty the
    // list.
    connect(EdtPosFlt, &controls::TCVEdit::OnExit, this, [this] { CondizioneRicerca(); });
    connect(EdtDesFlt, &QLineEdit::textChanged, this, [this] { CondizioneRicerca(); });
    connect(EdtEnteFlt, &QLineEdit::textChanged, this, [this] { CondizioneRicerca(); });
    // Needs the status bars, the radio group and the side buttons, so it closes the construction.
    retranslateUi();
}

TFormAnagrMutuo::~TFormAnagrMutuo()
{
    // The frames are closed before the queries, since ending a pending edit refreshes the plan and
    // the mandates.
    Rata->Close();
    Quote->Close();
    for (TCVOraQuery* q : {m_dm->MUMANDMUTUI, m_dm->MUPIANIAMMORT, m_dm->MUAnagrMutuiAll, m_dm->MUANAGRMUTUI, m_dm->MUENTIMUTUANTI})
        q->close();
}

// Called by every ImpostaModo as well as at construction, because some texts depend on the mode:
// btnLookUp reads Visualizza on the list and Ricerche on the card.
void TFormAnagrMutuo::retranslateUi()
{
    RetranslateCaptions(this);
    btnLookUp->setText(m_mode == ModeViste || m_mode.isEmpty() ? tr("Visualizza") : tr("Ricerche"));
    StatusBar->Panel(1)->setText(table::UserPanelText(m_user, table::UserBlanks::Two));
    StatusBar->Panel(2)->setText(m_mode);
    // The texts follow the filter numbers that the radio buttons pass to FiltraPiano: 0 all, 1
    // with a mandate, 2 without.
    const char* filters[] = {QT_TR_NOOP("Tutti"), QT_TR_NOOP("Con Mandato"), QT_TR_NOOP("Senza Mandato")};
    for (int i = 0; i < 3; ++i)
        RGMand->ItemButton(i)->setText(tr(filters[i]));
    StatusBarPiano->Panel(0)->setText(tr("Piano di ammortamento"));
}

// Second half of the setup: opens the queries, hands the frames their view of the register, titles
// the grid columns and ends on the list page.
void TFormAnagrMutuo::Open()
{
    // The rights become five digits in the order read, insert, modify, delete, print. A user who
    // may only read and modify gives 10100.
    table::ShowRightsPanel(StatusBar->Panel(0), QString(m_rights.read ? '1' : '0') + (m_rights.insert ? '1' : '0') + (m_rights.modify ? '1' : '0') +
                                             (m_rights.del ? '1' : '0') + (m_rights.print ? '1' : '0'));
    // The queries are opened before anything below uses them: the frames look at the plan and the
    // loan, and the column titles are set on the queries' fields.
    m_dm->MUENTIMUTUANTI->open();
    m_dm->MUANAGRMUTUI->open();
    m_dm->MUPIANIAMMORT->open();
    m_dm->MUAnagrMutuiAll->open();
    // The function is evaluated at each call, not now. It answers true only while this form is in
    // ModeModifica and holds a lock, so the frame can tell a lock already held by the register
    // from one it would have to take.
    Quote->SetRegister([this] { return m_mode == ModeModifica && !m_locked.isEmpty(); }, m_rights.modify);
    Quote->Open();
    // Rata also gets the import test, which it uses to fix the instalment number, to forbid
    // deletion and to warn before a change.
    Rata->SetRegister([this] { return m_mode == ModeModifica && !m_locked.isEmpty(); }, [this] { return PosizioneImportata(); }, m_rights.modify);
    const struct {
        const char* column;
        const char* title;
    } titles[] = {{"POSIZIONE", QT_TR_NOOP("Pos.")},          {"DESTIPOOPERA", QT_TR_NOOP("Descrizione")},
                  {"DTACONCESSIONE", QT_TR_NOOP("Data Conc.")}, {"DTAINIZIO", QT_TR_NOOP("Data Inizio")},
                  {"IDENTEMUTUANTE", QT_TR_NOOP("Cod.Ente Mut.")}, {"IMPCAPITALENOM", QT_TR_NOOP("Capit. Nominale")},
                  {"NUMDURATA", QT_TR_NOOP("Durata")},         {"PERCSAGGIO", QT_TR_NOOP("Saggio")}};
    QStringList columns;
    // One pass over the table sets each title and collects the column names, so the order of its
    // rows is the order of the columns in the grid.
    for (const auto& t : titles) {
        m_dm->MUAnagrMutuiAll->fieldByName(S(t.column))->setDisplayLabel(tr(t.title));
        columns << S(t.column);
    }
    DBGrid->SetDataSource(m_dm->DSAnagrMutuiAll);
    // The export menu is installed only while the grid has no custom menu, so a second call of
    // Open would not add another popup.
    if (DBGrid->contextMenuPolicy() != Qt::CustomContextMenu) {
        auto* popup = new QMenu(DBGrid);
        QAction* html = TrCaption(popup->addAction(QString()), QT_TR_NOOP("Html"), tr);
        QAction* excel = TrCaption(popup->addAction(QString()), QT_TR_NOOP("Excel"), tr);
        const auto exportList = [this, html, excel](movements::form::ExportFormat format) {
            movements::form::ExportMovementGrid(DBGrid, format, m_caption, {html, excel});
        };
        connect(html, &QAction::triggered, this, [exportList] { exportList(movements::form::ExportFormat::Html); });
        connect(excel, &QAction::triggered, this, [exportList] { exportList(movements::form::ExportFormat::Excel); });
        DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGrid, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) { popup->popup(DBGrid->mapToGlobal(at)); });
    }
    DBGrid->SetColumns(columns);
    const struct {
        const char* column;
        const char* title;
    } plan[] = {{"NUMERORATA", QT_TR_NOOP("N° Rata")},
                {"DATASCADRATA", QT_TR_NOOP("Data Scad.Rata")},
                {"IMPDEBITORES", QT_TR_NOOP("Debito Residuo")},
                {"IMPQUOTACAPIT", QT_TR_NOOP("Quota Capitale")},
                {"IMPQUOTAINTER", QT_TR_NOOP("Quota Interessi")}};
    columns.clear();
    for (const auto& t : plan) {
        m_dm->MUPIANIAMMORT->fieldByName(S(t.column))->setDisplayLabel(tr(t.title));
        columns << S(t.column);
    }
    DBGridPA->SetDataSource(m_dm->DSMUPIANIAMMORT);
    DBGridPA->SetColumns(columns);
    // The first real mode is set when queries, frames and grids are ready, since it works out the
    // state of all the buttons from them. The wait frame goes away only after that.
    ImpostaModo(ModeViste);
    forms::HideWaitFrame();
}

bool TFormAnagrMutuo::PosizioneImportata() const
{
    // The mode is tested first: during an insertion MUANAGRMUTUI may still stand on the loan shown
    // before, and its flag says nothing about the new one.
    return m_mode != ModeInserimento && table::Field(m_dm->MUANAGRMUTUI, "FLIMPORT") == QLatin1String("S");
}

// The list's filter: the criteria typed, compared on the client, so that nothing typed reaches the
// text of a query.
void TFormAnagrMutuo::CondizioneRicerca()
{
    // The position and the lender's code must match exactly, while the description is compared in
    // upper case and may occur anywhere: scuola finds Nuova Scuola.
    const QString position = EdtPosFlt->GetText().trimmed();
    const QString description = (EdtDesFlt->MultiLanguage() ? EdtDesFlt->GetLanguageText() : EdtDesFlt->GetText()).trimmed().toUpper();
    const QString lender = EdtEnteFlt->GetText().trimmed();
    TDataSet* list = m_dm->MUAnagrMutuiAll;
    // With no criterion the filter is switched off and the predicate dropped, so the whole list
    // returns.
    if (position.isEmpty() && description.isEmpty() && lender.isEmpty()) {
        list->setFiltered(false);
        list->setFilterPredicate({});
        return;
    }
    // The three texts are captured by value because the dataset keeps the predicate after this
    // method has returned. An empty criterion lets each row pass, and the ones filled in must all
    // hold.
    list->setFilterPredicate([position, description, lender](const TDataSet& d) {
        const auto text = [&d](const char* name) {
            // A null or absent field counts as empty text, so it fails any criterion that is
            // filled in.
            TField* f = d.findField(S(name));
            return f && !f->isNull() ? f->asString() : QString();
        };
        return (position.isEmpty() || text("POSIZIONE") == position) && (description.isEmpty() || text("DESTIPOOPERA").toUpper().contains(description)) &&
            (lender.isEmpty() || text("IDENTEMUTUANTE") == lender);
    });
    // The filter is turned on only after the new predicate is in place.
    list->setFiltered(true);
}

// Empties the card before an insertion, after a deletion or when no loan can be loaded. Clearing
// the lender's code also clears the combo through the textChanged connection.
void TFormAnagrMutuo::PulisciMutuo()
{
    for (controls::TCVEdit* e : {EdtPos, EdtEnteMutuante, EdtDes, EdtAnni, EdtSaggio})
        e->SetText(QString());
    // An invalid QDate stands for no date; values() turns it into an empty argument.
    EdtDataConc->SetDate(QDate());
    EdtDataIn->SetDate(QDate());
    EdtImpCapNom->SetText(QString());
    CBImport->setChecked(false);
    // The filter listens to the buttons' clicked signal, which a change of index from code does
    // not count on; FiltraPiano(0) is therefore called here so that the rows agree with the
    // button.
    if (RGMand->ItemIndex() != 0) {
        RGMand->SetItemIndex(0);
        Quote->FiltraPiano(0);
    }
}

// Takes the position from the list's current row and locates it in MUANAGRMUTUI, whose current
// record then serves lock(), PosizioneImportata and the Rata frame. Returns false with an empty
// card if the list has no row or the loan is not found.
bool TFormAnagrMutuo::CaricaMutuo()
{
    const QString position = table::Field(m_dm->MUAnagrMutuiAll, "POSIZIONE");
    if (position.isEmpty() || !m_dm->MUANAGRMUTUI->locate(S("POSIZIONE"), position)) {
        PulisciMutuo();
        return false;
    }
    TDataSet* loan = m_dm->MUANAGRMUTUI;
    EdtEnteMutuante->SetText(table::Field(loan, "IDENTEMUTUANTE"));
    EdtPos->SetText(position);
    EdtDes->SetText(table::Field(loan, "DESTIPOOPERA"));
    EdtDataConc->SetText(table::Field(loan, "DTACONCESSIONE"));
    EdtDataIn->SetText(table::Field(loan, "DTAINIZIO"));
    EdtAnni->SetText(table::Field(loan, "NUMDURATA"));
    // the rate as typed: up to four decimals, decimal comma
    QString rate = table::Field(loan, "PERCSAGGIO").replace(QLatin1Char('.'), QLatin1Char(','));
    // Trailing zeros go only when there is a decimal part: 4.2500 becomes 4,2500 and then 4,25,
    // and 3.0000 becomes 3, and loses the comma as well. Without the test for the comma a rate of
    // 10 would shrink to 1.
    if (rate.contains(QLatin1Char(','))) {
        while (rate.endsWith(QLatin1Char('0')))
            rate.chop(1);
        if (rate.endsWith(QLatin1Char(',')))
            rate.chop(1);
    }
    EdtSaggio->SetText(rate);
    EdtImpCapNom->SetText(table::Field(loan, "IMPCAPITALENOM"));
    CBImport->setChecked(table::Field(loan, "FLIMPORT") == QLatin1String("S"));
    // The new record may differ in its import flag and its place in the list, so the buttons are
    // worked out again even when the mode stays the same.
    AbilitaPulsanti();
    return true;
}

// Locks the current record of MUANAGRMUTUI, identified by its position and its TMSLOCK stamp. The
// caller must have located the right loan beforehand; CaricaMutuo does so.
bool TFormAnagrMutuo::lock()
{
    const QString position = table::Field(m_dm->MUANAGRMUTUI, "POSIZIONE");
    const QString stamp = table::Field(m_dm->MUANAGRMUTUI, "TMSLOCK");
    if (position.isEmpty() || stamp.isEmpty())
        return false; // never a lock on an empty stamp
    if (!Call<sf::fnMUAnagrMutuiRLkDph>(LoansProc(), { .POSIZIONE = position, .TMSLOCK = stamp }))
        return false;
    // Remembered only after the call has succeeded, so release() can never free a loan that this
    // form did not lock.
    m_locked = position;
    return true;
}

// May be called at any time and any number of times: it does nothing without a lock of its own.
// The position comes from m_locked, not from the current record, which may have moved since.
void TFormAnagrMutuo::release()
{
    if (m_locked.isEmpty())
        return; // only a row this form locked
    const QString position = m_locked;
    // Cleared before the call, so the form counts the lock as gone whatever the call returns.
    m_locked.clear();
    Call<sf::fnMUAnagrMutuiRls>(LoansProc(), { .POSIZIONE = position });
}

// All changes of mode pass here except the one in Esci, which is leaving the dialog. The mode
// reached may differ from the one asked for, so callers that depend on it must look at m_mode
// afterwards.
void TFormAnagrMutuo::ImpostaModo(const QString& mode)
{
    if (Quote->Mode() != TFrameQuoteMutuo::ModeRicerca)
        Quote->Annulla(); // an assignment being typed ends with the register's mode
    if (Rata->Mode() != TFrameRataMutuo::ModeRicerca)
        Rata->Annulla(); // and so does an instalment
    // a new change makes the last word stale
    if (mode == ModeModifica || mode == ModeInserimento)
        StatusBar->Panel(3)->clear();
    // ModeModifica holds only with a lock. Modifica normally brings one along; otherwise it is
    // taken here, and if that fails the card opens in ModeRicerca, read-only.
    m_mode = mode;
    if (mode == ModeModifica && m_locked.isEmpty() && !lock())
        m_mode = ModeRicerca;
    // Any mode but ModeModifica gives the lock back, so no path out of a change has to remember
    // it.
    if (m_mode != ModeModifica)
        release();
    Pages->setCurrentIndex(m_mode == ModeViste ? 0 : 1);
    const bool typing = m_mode == ModeInserimento || m_mode == ModeModifica;
    // Asked after m_mode has its final value, because PosizioneImportata looks at the mode too.
    const bool imported = PosizioneImportata();
    // The position is the loan's key and can be typed only for a new loan; the later calls rely on
    // EdtPos still naming the loan that was loaded.
    EdtPos->setEnabled(m_mode == ModeInserimento);
    EdtDes->setEnabled(typing);
    EdtImpCapNom->setEnabled(typing);
    // On an imported loan ModeModifica leaves only the description and the nominal capital open;
    // lender, dates, duration and rate stay as imported until Sblocca lifts the flag.
    for (QWidget* w : std::initializer_list<QWidget*>{EdtEnteMutuante, CBEnteMutuante, EdtDataConc, EdtDataIn, EdtAnni, EdtSaggio})
        w->setEnabled(m_mode == ModeInserimento || (m_mode == ModeModifica && !imported));
    // A loan being inserted has no plan yet, so the whole area is hidden until it is saved.
    m_planArea->setVisible(m_mode != ModeInserimento);
    RGMand->setEnabled(m_mode != ModeInserimento);
    AbilitaPulsanti();
    retranslateUi();
}

// Works out every command from rights, mode and list position. The main commands test their button
// before acting, so the conditions here are also what stops them when they are called from
// elsewhere.
void TFormAnagrMutuo::AbilitaPulsanti()
{
    const bool typing = m_mode == ModeInserimento || m_mode == ModeModifica;
    btnLookUp->setEnabled(m_rights.read && !typing);
    BtnInserimento->setEnabled(m_rights.insert && !typing);
    BtnModifica->setEnabled(m_rights.modify && !typing);
    // A loan can be deleted only from ModeModifica, that is, with its lock held.
    BtnCancella->setEnabled(m_rights.del && m_mode == ModeModifica);
    BtnAnnulla->setEnabled(typing);
    BtnConferma->setEnabled(typing);
    BtnSblocca->setEnabled(m_rights.del && m_mode == ModeRicerca && PosizioneImportata());
    BtnCapImpMutui->setEnabled(!typing);
    BtnDuplica->setEnabled(!typing);
    // the sibling product's centres only where the body keeps them
    BtnDuplicaCdcZorak->setEnabled(!GetSchemaZorak().isEmpty());
    // The menu copies the buttons and so must come after all of them have been set.
    for (const auto& [action, button] : m_menuCommands)
        action->setEnabled(button->isEnabled());
    TDataSet* list = m_dm->MUAnagrMutuiAll;
    const bool moving = (m_mode == ModeRicerca || m_mode == ModeViste) && list->active();
    // Record numbers count from 1. On row 1 of 5 only next and last are enabled, on row 5 only
    // first and prior. When moving is not allowed both numbers are 0 and all four buttons go off.
    const int at = moving ? list->recNo() : 0, count = moving ? list->recordCount() : 0;
    btnFirst->setEnabled(moving && at > 1);
    btnPrior->setEnabled(moving && at > 1);
    btnNext->setEnabled(moving && at < count);
    btnLast->setEnabled(moving && at < count);
    AbilitaPulsantiPiano();
}

// Gives the mode of the tab where something is being typed. While one tab is typing the other is
// hidden, so it is enough to ask Rata first and fall back on Quote.
QString TFormAnagrMutuo::ModoPiano() const
{
    if (Rata->Mode() != TFrameRataMutuo::ModeRicerca)
        return Rata->Mode();
    return Quote->Mode();
}

// The plan's one tool bar does what the tab shown allows; while an instalment or a quota is typed
// only its own tab is shown.
void TFormAnagrMutuo::AbilitaPulsantiPiano()
{
    if (!BtnIns)
        return; // still being built
    const bool onRata = PCDett->currentWidget() == Rata;
    // An instalment or quota can be started from the card, both in ModeRicerca and in
    // ModeModifica, but not from the list or during the insertion of a loan.
    const bool registerFree = m_mode != ModeViste && m_mode != ModeInserimento;
    const QString mode = ModoPiano();
    // Two conditions meet here: the register must allow it and the tab's own hidden button must be
    // enabled.
    BtnIns->setEnabled(registerFree && (onRata ? Rata->BtnIns : Quote->BtnInserimento)->isEnabled());
    BtnUpd->setEnabled(registerFree && (onRata ? Rata->BtnUpd : Quote->BtnModifica)->isEnabled());
    BtnDel->setEnabled((onRata ? Rata->BtnDel : Quote->BtnCancella)->isEnabled());
    BtnAnn->setEnabled(mode != TFrameRataMutuo::ModeRicerca);
    BtnConf->setEnabled(mode != TFrameRataMutuo::ModeRicerca);
    // A tab shows if it is typing itself or if the other one is idle. With Quote typing and Rata
    // idle, tab 0 disappears and tab 1 remains; with both idle both are shown.
    PCDett->setTabVisible(0, Rata->Mode() != TFrameRataMutuo::ModeRicerca || Quote->Mode() == TFrameQuoteMutuo::ModeRicerca);
    PCDett->setTabVisible(1, Quote->Mode() != TFrameQuoteMutuo::ModeRicerca || Rata->Mode() == TFrameRataMutuo::ModeRicerca);
    StatusBarPiano->Panel(1)->setText(mode);
}

// One button works both ways: from the card it returns to the list, from the list it opens the
// card of the current row.
void TFormAnagrMutuo::Visualizza()
{
    if (!btnLookUp->isEnabled())
        return;
    if (m_mode != ModeViste) {
        ImpostaModo(ModeViste);
        return;
    }
    // The loan is loaded before the mode changes, because ImpostaModo reads its import flag. If
    // nothing can be loaded the list stays in view.
    if (CaricaMutuo())
        ImpostaModo(ModeRicerca);
}

void TFormAnagrMutuo::Inserimento()
{
    if (!BtnInserimento->isEnabled())
        return;
    // Cleared while the previous mode still holds; ImpostaModo then opens the position and the
    // other fields for typing.
    PulisciMutuo();
    ImpostaModo(ModeInserimento);
}

bool TFormAnagrMutuo::Modifica()
{
    if (!BtnModifica->isEnabled())
        return false;
    // From the list the card has not been loaded yet, and lock() reads position and stamp from the
    // record that CaricaMutuo locates.
    if (m_mode == ModeViste && !CaricaMutuo())
        return false;
    // The lock comes before the mode. If it is refused from the list, the loan is still opened for
    // reading; from the card nothing changes.
    if (!lock()) {
        if (m_mode == ModeViste)
            ImpostaModo(ModeRicerca);
        return false;
    }
    ImpostaModo(ModeModifica);
    return m_mode == ModeModifica;
}

// Builds the arguments that insert and update have in common. They are passed by position, so the
// order must stay that of the stored functions; the session code closes the list.
QStringList TFormAnagrMutuo::values() const
{
    return {EdtPos->GetText().trimmed(),
            EdtEnteMutuante->GetText().trimmed(),
            EdtDataConc->Date().isValid() ? EdtDataConc->GetText() : QString(),
            EdtDes->GetText(),
            EdtImpCapNom->GetText().trimmed(),
            EdtDataIn->Date().isValid() ? EdtDataIn->GetText() : QString(),
            EdtAnni->GetText().trimmed(),
            EdtSaggio->GetText().trimmed(),
            GetSessionCode()};
}

// The single loan and the list are separate queries over the same data, so both are read again
// after a change, each keeping its row.
void TFormAnagrMutuo::refresh()
{
    table::RefreshKeepingPosition(m_dm->MUANAGRMUTUI);
    table::RefreshKeepingPosition(m_dm->MUAnagrMutuiAll);
}

// Returns false and leaves the mode and the typed values alone if a mandatory field is empty or
// the stored function fails.
bool TFormAnagrMutuo::Conferma()
{
    if (!BtnConferma->isEnabled() || !table::CheckMandatoryEdits(this))
        return false;
    QStringList args = values();
    const bool inserting = m_mode == ModeInserimento;
    // The insert takes one argument more than the update, a question mark as the place for an
    // output value, which is not used here.
    if (inserting)
        args << S("?");
    if (!CallStoredFunction(LoansProc(), kPackage, inserting ? S("fnMUAnagrMutuiIns") : S("fnMUAnagrMutuiUpd"), args))
        return false; // the state and what was typed stay
    m_locked.clear(); // the update ended the lock
    // Copied before the reload, which fills EdtPos again from the list's row.
    const QString position = EdtPos->GetText().trimmed();
    refresh();
    // CaricaMutuo starts from the list's current row, so the list has to be moved to the saved
    // loan first; this matters most after an insertion.
    m_dm->MUAnagrMutuiAll->locate(S("POSIZIONE"), position);
    CaricaMutuo();
    ImpostaModo(ModeRicerca);
    StatusBar->Panel(3)->setText(tr("Mutuo %1 salvato.").arg(position));
    return true;
}

void TFormAnagrMutuo::Abbandona()
{
    if (!BtnAnnulla->isEnabled())
        return;
    // Ends an insertion as well as a change. After an insertion there is no lock and release()
    // does nothing; the card then shows the loan on which the list stands, not an empty form.
    release();
    refresh();
    CaricaMutuo();
    ImpostaModo(ModeRicerca);
}

bool TFormAnagrMutuo::Cancella()
{
    if (!BtnCancella->isEnabled() || !m_rights.del)
        return false;
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    // Kept for the closing message, since PulisciMutuo empties the edit. In ModeModifica EdtPos
    // cannot be typed in, so it names the locked loan.
    const QString position = EdtPos->GetText().trimmed();
    QStringList args { position, GetSessionCode() };
    if (!CallStoredFunction(LoansProc(), kPackage, S("fnMUAnagrMutuiDel"), args))
        return false;
    // The locked row no longer exists. Forgetting it here keeps the change of mode below from
    // trying to release it.
    m_locked.clear();
    PulisciMutuo();
    refresh();
    ImpostaModo(ModeViste);
    StatusBar->Panel(3)->setText(tr("Mutuo %1 cancellato.").arg(position));
    return true;
}

// Removes the imported state of the loan shown, so that its remaining fields and its instalments
// can be changed like those of any other loan.
bool TFormAnagrMutuo::Sblocca()
{
    if (!BtnSblocca->isEnabled())
        return false;
    if (ShowMsgDlg(m_caption,
                   tr("Attenzione! Sbloccare la posizione selezionata significa renderla modificabile.") + S("\n\r") + tr("Sicuri di voler continuare?"),
                   IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    if (!lock())
        return false; // another session holds it: nothing to release
    QStringList args{EdtPos->GetText().trimmed(), GetSessionCode()};
    // Runs under the loan's lock although the form stays in ModeRicerca; the lock serves this one
    // call only.
    const bool ok = CallStoredFunction(LoansProc(), kPackage, S("fnMUAnagrMutuiSblocca"), args);
    if (ok) {
        CBImport->setChecked(false);
        // The record must be read again because PosizioneImportata looks at its FLIMPORT, not at
        // the check box.
        table::RefreshKeepingPosition(m_dm->MUANAGRMUTUI);
        m_dm->MUANAGRMUTUI->locate(S("POSIZIONE"), EdtPos->GetText().trimmed());
    }
    // Released whether the call succeeded or not. AbilitaPulsanti then turns off the command if
    // the loan no longer counts as imported.
    release();
    AbilitaPulsanti();
    return ok;
}

bool TFormAnagrMutuo::CalcolaPianoRateCostanti()
{
    QString number;
    // The small dialog returns the number of instalments through its first argument. If it is
    // cancelled nothing is calculated and nothing is read again.
    if (TFormNumRateMutui::ShowForm(number, this) != QDialog::Accepted)
        return false;
    QStringList args{EdtPos->GetText().trimmed(), number, GetSessionCode()};
    const bool ok = CallStoredFunction(LoansProc(), kPackage, S("fnMuPianiAmmRateCost"), args);
    if (ok)
        table::RefreshKeepingPosition(m_dm->MUPIANIAMMORT);
    // Loads the card again after a failure too, while the plan itself is read again only when the
    // calculation succeeded.
    CaricaMutuo();
    if (ok) {
        // the clerk is told the plan is made, and of how many instalments
        TCVOraQuery count(DMMain ? DMMain->Connection : nullptr,
            S("SELECT COUNT(*) AS N FROM MUPIANIAMMORT WHERE POSIZIONE = :POSIZIONE"));
        // The position is bound as a parameter and not joined into the SQL text. The count comes
        // from the table, so the message gives the rows really stored and not the number asked
        // for.
        count.paramByName(S("POSIZIONE")).setAsString(EdtPos->GetText().trimmed());
        count.open();
        ShowMsgDlg(m_caption,
            tr("Piano di ammortamento a rate costanti calcolato: %1 rate.")
                .arg(count.fieldByName(S("N"))->asString()),
            IconInfo, BtnOk);
    }
    return ok;
}

// The step is -2 for the first row, -1 for the previous, 1 for the next and 2 for the last, as
// bound to the four buttons.
void TFormAnagrMutuo::Naviga(int step)
{
    if (!movements::form::MoveList(m_dm->MUAnagrMutuiAll, step, btnFirst, btnPrior, btnNext, btnLast))
        return;
    // On the list only the current row moves; on the card the loan of the new row is loaded as
    // well.
    if (m_mode == ModeRicerca)
        CaricaMutuo();
    AbilitaPulsanti();
}

// The one way out of the dialog. It returns false, and the dialog stays open, if the user does not
// want to abandon what is being typed.
bool TFormAnagrMutuo::Esci()
{
    if ((m_mode == ModeInserimento || m_mode == ModeModifica) && !table::AskAbandon(m_caption))
        return false;
    release();
    // Set without ImpostaModo, as the dialog is going away. With the lock released and this mode
    // in place, closeEvent finds nothing left to ask about.
    m_mode = ModeViste;
    // Calls the base class on purpose: the override below leads back to Esci and would never end.
    QDialog::reject();
    return true;
}

// QDialog calls this for the Escape key, so that key gets the same question and the same release
// of the lock as the Uscita button.
void TFormAnagrMutuo::reject() { Esci(); }

void TFormAnagrMutuo::closeEvent(QCloseEvent* event)
{
    // Closing the window with a lock held or a loan being typed goes through Esci; if the user
    // declines, the event is ignored and the window remains. Otherwise it closes without a
    // question.
    if (!m_locked.isEmpty() || m_mode == ModeInserimento || m_mode == ModeModifica) {
        if (!Esci()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TFormAnagrMutuo::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // the shared look-ups as their defaults, before the register points some at its own
    if (movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance())
        g->RipristinaQuery();
    // Declared before the form, so it is destroyed after it: the form's destructor still refreshes
    // and closes the queries that belong to this object.
    TDMMutui dm(DMMain ? DMMain->Connection : nullptr);
    TFormAnagrMutuo form(&dm, caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

} // namespace corvan::loans
