/*
 * Maintains banks and their branches on two tabs, as a full table form or, through the derived
 * class at the end, as a smaller dialog. The branch query is a detail of the bank query, so the
 * current bank decides which branches are seen. m_mode steers everything: "RICERCA" searches and
 * shows, the other two modes write; SetMode checks rights and takes the lock, updateControls
 * adapts the widgets. Setup has to run before the form is shown. Conferma, Cancella and Abbandona
 * end a writing mode, reread the active data set and show its current row again.
 */
#include "creditors/PlacesSupport.h"
#include "core/controls/Captions.h"
#include "creditors/FrmBanche.h"

#include "base/MsgDlg.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "database/creditors/CreditorsCalls.h"

#include <QEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace corvan {

namespace
{
// The possible values of m_mode. They are also the texts updateControls writes into the status
// bar, so changing one changes what the user reads.
const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");
// The outside look-up of BIC codes opened by the link beside the BIC.
const QString kBicLookUpUrl = QStringLiteral("https://www.swift.com/standards/data-standards/bic-business-identifier-code");

// A maxLength of 0 or less sets no limit and an empty pattern sets no validator. The name is more
// than a label: Trova and ChooseCity pass objectName() of several edits as parameter names to the
// look-up.
QLineEdit* NamedEdit(QWidget* parent, const QString& name, int maxLength, const QString& pattern = QString()) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    if (!pattern.isEmpty()) e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}
// A real push button drawn as a link, so it can be enabled, disabled and connected like the
// others; updateControls relies on that for LnkComune.
QPushButton* Link(QWidget* parent, const QString& name, const QString& text) {
    QPushButton* b = NamedButton(parent, name, text);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("text-decoration: underline; color: blue; text-align: left"));
    return b;
}
} // namespace

TFormBanche::TFormBanche(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent) : TFormBanche(session, proc, parent, false) {}

// Builds both variants; dialog decides the object name, the hidden buttons and grids, and later
// many rules through m_dialog. The queries are created here but opened in Setup.
TFormBanche::TFormBanche(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent, bool dialog)
    : QDialog(parent), m_dialog(dialog), m_session(session), m_proc(proc) {
    setObjectName(dialog ? QStringLiteral("FormDlgBanca") : QStringLiteral("FormBanche"));
    m_banks = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCPBANCA ORDER BY DESBANCA"), this);
    m_banks->setObjectName(QStringLiteral("CFBanche"));
    // These fields hold a text per language. displayText() gives the one of the session and
    // asString() the stored value, a difference that Conferma needs to keep the other languages.
    m_banks->setMultiLanguageFields({QStringLiteral("DESBANCA"), QStringLiteral("DESNAZIONE")});
    m_banks->setKeyFields(QStringLiteral("IDRBANCA"));
    m_banksSource = new TDataSource(m_banks, this);
    m_branches = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCPAGENZIA WHERE IDRBANCA = :IDRBANCA "
                                                         "ORDER BY DESAGENZIA"),
                                 this);
    m_branches->setObjectName(QStringLiteral("CFFiliali"));
    m_branches->setMultiLanguageFields({QStringLiteral("DESAGENZIA"), QStringLiteral("DESINDIRIZZO"), QStringLiteral("DESCOMUNE")});
    m_branches->setKeyFields(QStringLiteral("IDRAGENZIA"));
    // Ties :IDRBANCA of the branch query to the current row of the banks: moving to another bank
    // changes the branches offered.
    m_branches->setMasterSource(m_banksSource);
    m_branches->setMasterFields(QStringLiteral("IDRBANCA"));
    m_branchesSource = new TDataSource(m_branches, this);

    auto* lay = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    BtnTrova = NamedButton(this, QStringLiteral("BtnTrova"), tr("Trova"));
    BtnInserimento = NamedButton(this, QStringLiteral("BtnInserimento"), tr("Inserimento"));
    BtnModifica = NamedButton(this, QStringLiteral("BtnModifica"), tr("Modifica"));
    BtnCancella = NamedButton(this, QStringLiteral("BtnCancella"), tr("Cancella"));
    BtnAbbandona = NamedButton(this, QStringLiteral("BtnAbbandona"), dialog ? tr("Annulla") : tr("Abbandona"));
    BtnConferma = NamedButton(this, QStringLiteral("BtnConferma"), tr("Conferma"));
    BtnPrimo = NamedButton(this, QStringLiteral("BtnPrimo"), QStringLiteral("|<"));
    BtnPrecedente = NamedButton(this, QStringLiteral("BtnPrecedente"), QStringLiteral("<"));
    BtnSuccessivo = NamedButton(this, QStringLiteral("BtnSuccessivo"), QStringLiteral(">"));
    BtnUltimo = NamedButton(this, QStringLiteral("BtnUltimo"), QStringLiteral(">|"));
    BtnAggiorna = NamedButton(this, QStringLiteral("BtnAggiorna"), tr("Aggiorna"));
    BtnStampa = NamedButton(this, QStringLiteral("BtnStampa"), tr("Stampa"));
    BtnStampa->setEnabled(false);
    BtnEsci = NamedButton(this, QStringLiteral("BtnEsci"), tr("Esci"));
    for (QPushButton* b : {BtnTrova, BtnInserimento, BtnModifica, BtnCancella, BtnAbbandona, BtnConferma}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {BtnPrimo, BtnPrecedente, BtnSuccessivo, BtnUltimo, BtnAggiorna, BtnStampa, BtnEsci}) {
        buttons->addWidget(b);
        // The dialog has no navigation, refresh or print buttons; its way out besides Esc is "Esci".
        b->setVisible(!dialog || b == BtnEsci);
    }
    lay->addLayout(buttons);

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto* bankPage = new QWidget(Pages);
    auto* bankLay = new QVBoxLayout(bankPage);
    GrdBanche = new controls::TCVwwDBGrid(bankPage);
    GrdBanche->setObjectName(QStringLiteral("GrdBanche"));
    GrdBanche->SetDataSource(m_banksSource);
    GrdBanche->SetColumns({QStringLiteral("CODABI"), QStringLiteral("DESBANCA"), QStringLiteral("DESNAZIONE")});
    // Changes go through the edits and the stored functions. With the default triggers a double
    // click could also open a cell editor, while here it starts Modifica.
    GrdBanche->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bankLay->addWidget(GrdBanche);
    auto* bankForm = new QFormLayout;
    // The pattern takes digits only and accepts fewer than five, even none, so a code can be typed
    // step by step. Whether it may stay empty is decided in mandatoryFilled.
    EdtABI = NamedEdit(bankPage, QStringLiteral("EdtABI"), 5, QStringLiteral("[0-9]{0,5}"));
    EdtDesBanca = NamedEdit(bankPage, QStringLiteral("EdtDesBanca"), 200);
    CmbNazione = new QComboBox(bankPage);
    CmbNazione->setObjectName(QStringLiteral("CmbNazione"));
    bankForm->addRow(tr("A.B.I."), EdtABI);
    bankForm->addRow(tr("Denominazione"), EdtDesBanca);
    bankForm->addRow(tr("Nazione"), CmbNazione);
    bankLay->addLayout(bankForm);
    Pages->addTab(bankPage, QString());
    SetTrCaption(bankPage, QT_TR_NOOP("Banche"), tr, CaptionRole::TabTitle);

    auto* branchPage = new QWidget(Pages);
    auto* branchLay = new QVBoxLayout(branchPage);
    GrdAgenzie = new controls::TCVwwDBGrid(branchPage);
    GrdAgenzie->setObjectName(QStringLiteral("GrdAgenzie"));
    GrdAgenzie->SetDataSource(m_branchesSource);
    GrdAgenzie->SetColumns({QStringLiteral("CODCAB"), QStringLiteral("CODBIC"), QStringLiteral("DESAGENZIA"),
                            QStringLiteral("DESINDIRIZZO"), QStringLiteral("CODCAP"), QStringLiteral("DESCOMUNE"),
                            QStringLiteral("CODPROVINCIA")});
    GrdAgenzie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    branchLay->addWidget(GrdAgenzie);
    auto* branchForm = new QFormLayout;
    EdtCAB = NamedEdit(branchPage, QStringLiteral("EdtCAB"), 5, QStringLiteral("[0-9]{0,5}"));
    EdtDesAgenzia = NamedEdit(branchPage, QStringLiteral("EdtDesAgenzia"), 200);
    EdtBIC = NamedEdit(branchPage, QStringLiteral("EdtBIC"), 11);
    EdtIndirizzo = NamedEdit(branchPage, QStringLiteral("EdtIndirizzo"), 60);
    EdtCAP = NamedEdit(branchPage, QStringLiteral("EdtCAP"), 10, QStringLiteral("[A-Za-z0-9]{0,10}"));
    EdtComune = NamedEdit(branchPage, QStringLiteral("EdtComune"), 200);
    EdtProvincia = NamedEdit(branchPage, QStringLiteral("EdtProvincia"), 2, QStringLiteral("[A-Za-z0-9]{0,2}"));
    // Two hidden edits carry what the user does not see of the chosen municipality: its key and
    // its INDESTERO flag. They are edits because ChooseCity hands their names to the look-up and
    // reads the result from them.
    EdtIdCitta = NamedEdit(branchPage, QStringLiteral("EdtIdCitta"), 10);
    EdtIdCitta->hide();
    EdtIndEstero = NamedEdit(branchPage, QStringLiteral("EdtIndEstero"), 1);
    EdtIndEstero->hide();
    LnkComune = Link(branchPage, QStringLiteral("LnkComune"), tr("Comune"));
    // the row's caption is a link: the edits carry their own names
    EdtCAP->setAccessibleName(tr("C.A.P."));
    EdtComune->setAccessibleName(tr("Comune"));
    EdtProvincia->setAccessibleName(tr("Provincia"));
    LnkBic = Link(branchPage, QStringLiteral("LnkBic"), tr("Ricerca B.I.C."));
    auto* bicRow = new QHBoxLayout;
    bicRow->addWidget(EdtBIC, 1);
    bicRow->addWidget(LnkBic);
    auto* cityRow = new QHBoxLayout;
    cityRow->addWidget(EdtCAP);
    cityRow->addWidget(EdtComune, 1);
    cityRow->addWidget(EdtProvincia);
    branchForm->addRow(tr("C.A.B."), EdtCAB);
    branchForm->addRow(tr("Descrizione"), EdtDesAgenzia);
    branchForm->addRow(tr("B.I.C. (Swift )"), bicRow);
    branchForm->addRow(tr("Indirizzo"), EdtIndirizzo);
    branchForm->addRow(LnkComune, cityRow);
    branchLay->addLayout(branchForm);
    // Must stay the second page: OnBranches recognises the branches by tab index 1, and that
    // answer selects data set, grid and fields throughout the form.
    Pages->addTab(branchPage, QString());
    SetTrCaption(branchPage, QT_TR_NOOP("Agenzie"), tr, CaptionRole::TabTitle);
    lay->addWidget(Pages);
    // The dialog's lists only give the current rows.
    if (dialog) {
        GrdBanche->hide();
        GrdAgenzie->hide();
    }

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    lay->addWidget(StatusBar);

    // Codes are turned to capitals while typed. textEdited does not fire for setText, so the
    // handler does not call itself.
    for (QLineEdit* e : {EdtBIC, EdtProvincia})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) e->setText(t.toUpper());
        });
    // eventFilter waits for these edits to lose the focus, to complete the municipality or, in the
    // dialog, to find the bank or branch of the typed code.
    for (QLineEdit* e : {EdtCAP, EdtComune, EdtProvincia, EdtABI, EdtCAB}) e->installEventFilter(this);

    connect(BtnTrova, &QPushButton::clicked, this, &TFormBanche::Trova);
    connect(BtnInserimento, &QPushButton::clicked, this, &TFormBanche::Inserimento);
    connect(BtnModifica, &QPushButton::clicked, this, &TFormBanche::Modifica);
    connect(BtnCancella, &QPushButton::clicked, this, &TFormBanche::Cancella);
    connect(BtnAbbandona, &QPushButton::clicked, this, &TFormBanche::Abbandona);
    connect(BtnConferma, &QPushButton::clicked, this, &TFormBanche::Conferma);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::close);
    connect(LnkComune, &QPushButton::clicked, this, &TFormBanche::ChooseCity);
    connect(LnkBic, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(kBicLookUpUrl)); });
    // Evaluated at each click, not once here, so the navigation and refresh buttons act on the tab
    // shown at that moment.
    auto active = [this] { return OnBranches() ? m_branches : m_banks; };
    connect(BtnPrimo, &QPushButton::clicked, this, [active] { active()->first(); });
    connect(BtnPrecedente, &QPushButton::clicked, this, [active] { active()->prior(); });
    connect(BtnSuccessivo, &QPushButton::clicked, this, [active] { active()->next(); });
    connect(BtnUltimo, &QPushButton::clicked, this, [active] { active()->last(); });
    connect(BtnAggiorna, &QPushButton::clicked, this, [this, active] {
        table::RefreshKeepingPosition(active());
        LoadRecord();
    });
    // The grid remains enabled in "INSERIMENTO", so the mode is tested here: a double click must
    // not turn a half-typed new bank into a change of an existing one.
    connect(GrdBanche, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_mode == kRicerca) Modifica();
    });
    connect(GrdAgenzie, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_mode == kRicerca) Modifica();
    });
    // Moving to another bank also renews its branches, so both sources can report a scroll for one
    // step. Each handler therefore loads only when its own tab is shown, and only in "RICERCA",
    // where no typed text can be lost.
    connect(m_banksSource, &TDataSource::scrolled, this, [this] {
        if (m_mode == kRicerca && !OnBranches()) LoadRecord();
    });
    connect(m_branchesSource, &TDataSource::scrolled, this, [this] {
        if (m_mode == kRicerca && OnBranches()) LoadRecord();
    });
    // The edits of the other page may still show an earlier row, so they are loaded on arrival.
    // updateControls must follow in any case, because it also decides which tab can be clicked.
    connect(Pages, &QTabWidget::currentChanged, this, [this] {
        if (m_mode == kRicerca) LoadRecord();
        updateControls();
    });
    // A nation without Italian coordinates has no ABI.
    connect(CmbNazione, &QComboBox::currentIndexChanged, this, [this] {
        if (!abiAllowed()) EdtABI->clear();
        updateControls();
    });
}

// The edits are child widgets and are deleted after this body, in the base class. Taking the
// filter off first keeps their last focus events from being routed to a form that is going down.
TFormBanche::~TFormBanche() {
    for (QLineEdit* e : {EdtCAP, EdtComune, EdtProvincia, EdtABI, EdtCAB}) e->removeEventFilter(this);
}

// Runs the form modally on the stack: exec() returns when it is closed, and the form is destroyed
// on leaving. The session and the procedure must therefore live at least that long.
void TFormBanche::ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& caption, const QString& user,
                           const QString& rights, QWidget* parent) {
    TFormBanche form(session, proc, parent);
    form.Setup(caption, user, rights);
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// Rights and caption are stored first because filling the nations already runs updateControls,
// through the combo box's handler. The nations come before the data sets are shown, since
// LoadRecord looks the bank's nation up in that list.
void TFormBanche::Setup(const QString& caption, const QString& user, const QString& rights) {
    m_caption = caption;
    m_rights = rights;
    m_user = user;
    setWindowTitle(caption);
    table::ShowRightsAndUser(StatusBar, rights, user);
    CmbNazione->clear();
    // Index 0 is the blank nation with an empty key. clearEdits returns to it, and LoadRecord uses
    // it when the bank's nation is not in the list.
    CmbNazione->addItem(QString(), QString());
    // Lists the nations marked active, with the name in the session's language and the key as item
    // data. If the query fails, the blank entry is the whole list.
    QSqlQuery q(m_session->database());
    if (q.exec(QStringLiteral("SELECT IDRNAZIONE, DESNAZIONE, DESSIGLASTATO FROM CPNAZIONE WHERE INDATTIVO = 'S' "
                              "ORDER BY DESNAZIONE")))
        while (q.next())
            CmbNazione->addItem(m_session->languageText(q.value(1).toString()) + QStringLiteral(" - ") + q.value(2).toString(), q.value(0).toString());
    // The master opens first, as the branches take their parameter from its current row.
    m_banks->open();
    m_branches->open();
    // the captions of the lists, which the look-ups of the two pages show too
    creditors::SetLabels(m_banks, {{QStringLiteral("CODABI"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "A.B.I.")}, {QStringLiteral("DESBANCA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Banca")},
                        {QStringLiteral("DESNAZIONE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nazione")}, {QStringLiteral("CODPAESE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Paese")}});
    creditors::SetLabels(m_branches, {{QStringLiteral("CODCAB"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.A.B.")}, {QStringLiteral("CODBIC"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "B.I.C.")},
                           {QStringLiteral("DESAGENZIA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Agenzia")}, {QStringLiteral("DESINDIRIZZO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Indirizzo")},
                           {QStringLiteral("CODCAP"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.A.P.")}, {QStringLiteral("DESCOMUNE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Comune")},
                           {QStringLiteral("CODPROVINCIA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Prov.")}, {QStringLiteral("DESBANCA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Banca")},
                           {QStringLiteral("CODABI"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "A.B.I.")}});
    Pages->setCurrentIndex(0);
    m_mode = kRicerca;
    // Needed besides LoadRecord, which returns without updating the controls when the data set is
    // empty.
    updateControls();
    LoadRecord();
}

bool TFormBanche::OnBranches() const { return Pages->currentIndex() == 1; }
void TFormBanche::ShowBranches(bool on) { Pages->setCurrentIndex(on ? 1 : 0); }

// Empty when the query is closed or has no rows; the stored calls, releaseLock among them, then
// get an empty key through sf::Integer::entered.
QString TFormBanche::currentBank() const {
    return m_banks->active() && !m_banks->isEmpty() ? m_banks->fieldByName(QStringLiteral("IDRBANCA"))->asString() : QString();
}
QString TFormBanche::currentBranch() const {
    return m_branches->active() && !m_branches->isEmpty() ? m_branches->fieldByName(QStringLiteral("IDRAGENZIA"))->asString()
                                                          : QString();
}
QString TFormBanche::nationKey() const { return CmbNazione->currentData().toString(); }

// Italian coordinates: nations 1 and 144 in the table form, nation 1 only in the dialog.
static bool ItalianNation(const QString& n, bool dialog) {
    // With nation "144" the table form gives true and the dialog false; "1" gives true in both,
    // and an empty key gives false.
    return n == QLatin1String("1") || (!dialog && n == QLatin1String("144"));
}

// Judges the nation now chosen in the combo box, not the one stored with the bank, so the ABI edit
// follows the choice at once.
bool TFormBanche::abiAllowed() const { return ItalianNation(nationKey(), m_dialog); }

// Sets all that depends on mode, rights, tab and nation in one place. Code that changes m_mode
// directly has to call it afterwards, or buttons and edits keep the state of the old mode.
void TFormBanche::updateControls() {
    const table::TRights r = table::TRights::FromText(m_rights);
    const bool ricerca = m_mode == kRicerca;
    // The ABI can be typed in "RICERCA" as a search key and in "INSERIMENTO" as data, but not in
    // "MODIFICA". mandatoryFilled asks for it just when this edit is enabled, so the condition
    // also decides whether it is required.
    EdtABI->setEnabled(r.read && m_mode != kModifica && abiAllowed());
    // Branches of a bank without Italian coordinates have no CAB either.
    const QString bankNation = m_banks->active() && !m_banks->isEmpty()
                                   ? m_banks->fieldByName(QStringLiteral("IDRNAZIONE"))->asString() : QString();
    // Uses the nation stored with the current bank, unlike the ABI, since the combo box belongs to
    // the other page. Without a current bank the nation is empty and the CAB is disabled.
    EdtCAB->setEnabled(r.read && m_mode != kModifica && ItalianNation(bankNation, m_dialog));
    for (QWidget* w : std::initializer_list<QWidget*> {EdtDesBanca, CmbNazione, EdtBIC, EdtDesAgenzia, EdtIndirizzo, EdtCAP,
                                                       EdtComune, EdtProvincia, LnkComune})
        w->setEnabled(r.read && !ricerca);
    BtnTrova->setEnabled(r.read && ricerca);
    BtnInserimento->setEnabled(r.insert && ricerca);
    BtnModifica->setEnabled(r.modify && ricerca);
    // Deleting needs the lock taken on entering "MODIFICA", so the button waits for that mode
    // instead of "RICERCA".
    BtnCancella->setEnabled(r.del && m_mode == kModifica);
    BtnAbbandona->setEnabled(!ricerca);
    BtnConferma->setEnabled(!ricerca);
    GrdBanche->setEnabled(m_mode != kModifica);
    GrdAgenzie->setEnabled(m_mode != kModifica);
    // While a record is being written the other tab cannot be chosen. OnBranches therefore gives
    // the same answer from SetMode up to Conferma, Cancella or Abbandona.
    Pages->setTabEnabled(OnBranches() ? 0 : 1, ricerca);
    StatusBar->Panel(2)->setText(m_mode);
    // what Conferma asks for is marked while a record is typed
    const bool branches = OnBranches();
    controls::SetMandatoryMark(EdtABI, !ricerca && !branches);
    controls::SetMandatoryMark(EdtDesBanca, !ricerca && !branches && !m_dialog);
    for (QWidget* w : std::initializer_list<QWidget*> {EdtCAB, EdtDesAgenzia, EdtCAP, EdtComune})
        controls::SetMandatoryMark(w, !ricerca && branches);
    controls::SetMandatoryMark(EdtProvincia, !ricerca && branches && m_provinceMandatory);
}

// Returns false when the rights do not allow the mode or the lock is refused; the callers then
// stop before they touch the edits. "INSERIMENTO" needs no lock.
bool TFormBanche::SetMode(const QString& mode) {
    const table::TRights r = table::TRights::FromText(m_rights);
    // The dialog takes any mode asked; its buttons follow the rights.
    if (!m_dialog && mode == kInserimento && !r.insert) return false;
    // The right to delete is enough to enter "MODIFICA", because Cancella works from that mode
    // alone.
    if (!m_dialog && mode == kModifica && !(r.modify || r.del)) return false;
    if (mode == kModifica) {
        TCVOraQuery* ds = OnBranches() ? m_branches : m_banks;
        // The TMSLOCK of the row as last read goes with the lock request; it is empty when there
        // is no row.
        const QString stamp = ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("TMSLOCK"))->asString() : QString();
        if (!Call<sf::fnBancAgenzRLkDph>(m_proc,
                { .TIPO = kindText(),
                    .IDRBANCA = sf::Integer::entered(currentBank()),
                    .IDRAGENZIA = sf::Integer::entered(currentBranch()),
                    .TMSLOCK = stamp })) {
            // A refused lock leaves the form in "RICERCA", whatever the mode was before.
            m_mode = kRicerca;
            updateControls();
            return false;
        }
    }
    m_mode = mode;
    updateControls();
    return true;
}

// Empties the page shown. In the table form the other page keeps its texts, which LoadRecord
// renews when its tab is opened.
void TFormBanche::clearEdits() {
    const bool bankPage = !OnBranches();
    if (bankPage) {
        EdtABI->clear();
        EdtDesBanca->clear();
        // Moving to the blank nation runs the combo box's handler, which clears the ABI as well
        // and updates the controls.
        CmbNazione->setCurrentIndex(0);
    }
    // The dialog empties the branch with its bank.
    if (!bankPage || m_dialog) {
        for (QLineEdit* e : {EdtCAB, EdtDesAgenzia, EdtBIC, EdtIndirizzo, EdtCAP, EdtComune, EdtProvincia, EdtIdCitta, EdtIndEstero})
            e->clear();
        // The municipality's key and flag have just been emptied, so the province is no longer
        // required and its mark must go too.
        m_provinceMandatory = false;
        controls::SetMandatoryMark(EdtProvincia, m_mode != kRicerca && OnBranches() && m_provinceMandatory);
    }
}

// Derives the rule for the province from the municipality's key: INDESTERO "N" makes it mandatory,
// any other value does not. With no key, a failed query or an unknown key the flag stays empty, so
// the province is optional.
void TFormBanche::setProvinceMandatoryFromCity() {
    const QString id = EdtIdCitta->text().trimmed();
    EdtIndEstero->clear();
    if (!id.isEmpty()) {
        QSqlQuery q(m_session->database());
        q.prepare(QStringLiteral("SELECT INDESTERO FROM VWFRMCPCITTA WHERE IDRCITTA = ?"));
        q.addBindValue(id.toLongLong());
        if (q.exec() && q.next()) EdtIndEstero->setText(q.value(0).toString());
    }
    m_provinceMandatory = EdtIndEstero->text() == QLatin1String("N");
    controls::SetMandatoryMark(EdtProvincia, m_mode != kRicerca && OnBranches() && m_provinceMandatory);
}

// Copies the current row of the active data set into the edits, or empties them when there is no
// row. In "INSERIMENTO" it does nothing, so that a refresh or a scroll cannot overwrite a new
// record being typed.
void TFormBanche::LoadRecord() {
    if (m_mode == kInserimento) return;
    if (OnBranches()) {
        if (!m_branches->active() || m_branches->isEmpty()) {
            clearEdits();
            return;
        }
        // the names show in the session's language, as the grids show them
        auto f = [this](const char* n) { return m_branches->fieldByName(QLatin1String(n))->displayText(); };
        EdtCAB->setText(f("CODCAB"));
        EdtBIC->setText(f("CODBIC"));
        EdtDesAgenzia->setText(f("DESAGENZIA"));
        EdtIndirizzo->setText(f("DESINDIRIZZO"));
        EdtCAP->setText(f("CODCAP"));
        EdtComune->setText(f("DESCOMUNE"));
        EdtProvincia->setText(f("CODPROVINCIA"));
        EdtIdCitta->setText(f("IDRCITTA"));
        // Must follow the line that fills EdtIdCitta, because the key is read from that edit.
        setProvinceMandatoryFromCity();
    } else {
        if (!m_banks->active() || m_banks->isEmpty()) {
            clearEdits();
            return;
        }
        EdtABI->setText(m_banks->fieldByName(QStringLiteral("CODABI"))->asString());
        EdtDesBanca->setText(m_banks->fieldByName(QStringLiteral("DESBANCA"))->displayText());
        const int i = CmbNazione->findData(m_banks->fieldByName(QStringLiteral("IDRNAZIONE"))->asString());
        // Choosing the nation can clear the ABI through the combo box's handler. The stored code
        // is kept aside and written back afterwards, so the edit shows what the bank really has.
        const QString abi = EdtABI->text();
        CmbNazione->setCurrentIndex(i < 0 ? 0 : i);
        EdtABI->setText(abi);
    }
    updateControls();
}

// The mode is set before the edits are cleared: a refusal leaves the shown record in place, and
// the new mode keeps the scroll caused by first() from loading a row into the empty edits. A new
// branch belongs to the current bank, which is not moved here.
void TFormBanche::Inserimento() {
    if (!SetMode(kInserimento)) return;
    clearEdits();
    TCVOraQuery* ds = OnBranches() ? m_branches : m_banks;
    if (ds->active() && !m_dialog) ds->first();
}

// Asks the table itself instead of searching the open data set, so a bank saved since the last
// refresh is found too. An empty code or a failed query counts as not found.
bool TFormBanche::abiExists(const QString& abi) const {
    if (abi.isEmpty()) return false;
    QSqlQuery q(m_session->database());
    q.prepare(QStringLiteral("SELECT 1 FROM CPBANCA WHERE CODABI = ?"));
    q.addBindValue(abi);
    return q.exec() && q.next();
}

bool TFormBanche::Modifica() {
    TCVOraQuery* ds = OnBranches() ? m_branches : m_banks;
    bool any = ds->active() && !ds->isEmpty();
    if (m_dialog) {
        // The dialog edits the bank whose ABI was found, or the branch it stands on.
        if (OnBranches()) {
            any = !currentBranch().isEmpty();
        } else {
            const QString abi = EdtABI->text().trimmed();
            // The typed code must exist and also be that of the current row. If the row has
            // "01005" and "02008" was typed without the row moving there, the change is refused
            // instead of opening the wrong bank.
            any = any && abiExists(abi) && m_banks->fieldByName(QStringLiteral("CODABI"))->asString() == abi;
        }
    }
    if (!any) {
        ShowMsgDlg(m_caption, tr("Nessun dato selezionato"), IconWarning, BtnOk);
        return false;
    }
    if (!SetMode(kModifica)) return false;
    // Shows the stored values of the row just locked and drops whatever was typed in the edits as
    // a search key.
    LoadRecord();
    return true;
}

// Checks the fields of the active page in their order and stops at the first problem. A code
// already in use is reported through the same message as a missing one.
bool TFormBanche::mandatoryFilled() {
    // the first field missing or wrong, named in the message
    QWidget* missing = nullptr;
    // Keeps the first field found empty; later calls leave it as it is. Blanks alone count as
    // empty.
    auto need = [&missing](QLineEdit* e, bool asked) {
        if (!missing && asked && e->text().trimmed().isEmpty()) missing = e;
    };
    if (OnBranches()) {
        // A disabled CAB belongs to a bank without Italian coordinates and is not asked for.
        need(EdtCAB, EdtCAB->isEnabled());
        need(EdtDesAgenzia, true);
        need(EdtCAP, true);
        need(EdtComune, true);
        need(EdtProvincia, m_provinceMandatory);
        // In insert mode a CAB must not exist yet among the bank's branches.
        const QString cab = EdtCAB->text().trimmed();
        // Limited to insertion, since a changed branch would find its own code. The search
        // includes the bank: CAB "01600" under one bank does not prevent "01600" under another.
        if (!missing && m_mode == kInserimento && !cab.isEmpty()) {
            QSqlQuery q(m_session->database());
            q.prepare(QStringLiteral("SELECT 1 FROM CPAGENZIA WHERE IDRBANCA = ? AND CODCAB = ?"));
            q.addBindValue(currentBank().toLongLong());
            q.addBindValue(cab);
            if (q.exec() && q.next()) missing = EdtCAB;
        }
    } else {
        need(EdtABI, EdtABI->isEnabled());
        // The dialog does not ask for the bank's description.
        need(EdtDesBanca, !m_dialog);
        // In insert mode an ABI must not exist yet.
        if (!missing && m_mode == kInserimento && abiExists(EdtABI->text().trimmed())) missing = EdtABI;
    }
    if (missing) table::ShowMandatoryMissing(m_caption, missing);
    return !missing;
}

// In "RICERCA" this is a search. Otherwise it checks the fields, writes through the stored
// function for the mode, and rereads the data set. The result tells whether the write succeeded,
// but the form leaves the writing mode in both cases; only a failed check keeps it there.
bool TFormBanche::Conferma() {
    if (m_mode == kRicerca) return Trova();
    if (!mandatoryFilled()) return false;
    const bool branches = OnBranches();
    // For a nation without Italian coordinates an empty ABI is sent, whatever the edit contains.
    const QString abi = abiAllowed() ? EdtABI->text().trimmed() : QString();
    bool ok = false;
    QString newKey;
    if (m_mode == kModifica) {
        // The bank as recorded in the branch row itself, sent beside the current bank; empty on
        // the bank page.
        const QString branchBank = branches && !m_branches->isEmpty()
                                       ? m_branches->fieldByName(QStringLiteral("IDRBANCA"))->asString() : QString();
        // a name edited in one language keeps the others
        auto typed = [this](TCVOraQuery* ds, const char* field, QLineEdit* edit) {
            // Takes the stored text with all its languages, not the displayed one. Passing just
            // the typed text to the function would lose the other languages.
            const QString stored = ds->isEmpty() ? QString() : ds->fieldByName(QLatin1String(field))->asString();
            return m_session->withTypedVersion(stored, edit->text().trimmed());
        };
        const bool bank = !branches;
        // One function serves banks and branches, with kindText() saying which is meant, so the
        // fields of both pages are sent. The merging of languages is done for the page being
        // edited; the other page's texts go as they stand.
        ok = Call<sf::fnBancAgenzUpd>(*m_proc,
            { .TIPO = kindText(),
                .IDRBANCA = sf::Integer::entered(currentBank()),
                .CODABI = abi,
                .DESBANCA = bank ? typed(m_banks, "DESBANCA", EdtDesBanca) : EdtDesBanca->text().trimmed(),
                .IDRNAZIONE = sf::Integer::entered(nationKey()),
                .IDRAGENZIA = sf::Integer::entered(currentBranch()),
                .IDRBANCAAGENZIA = sf::Integer::entered(branchBank),
                .CODCAB = EdtCAB->text().trimmed(),
                .DESAGENZIA
                = branches ? typed(m_branches, "DESAGENZIA", EdtDesAgenzia) : EdtDesAgenzia->text().trimmed(),
                .DESINDIRIZZO
                = branches ? typed(m_branches, "DESINDIRIZZO", EdtIndirizzo) : EdtIndirizzo->text().trimmed(),
                .CODCAP = EdtCAP->text().trimmed(),
                .DESCOMUNE
                = branches ? typed(m_branches, "DESCOMUNE", EdtComune) : EdtComune->text().trimmed(),
                .CODPROVINCIA = EdtProvincia->text().trimmed().toUpper(),
                .CODBIC = EdtBIC->text().trimmed().toUpper(),
                .IDRCITTA = sf::Integer::entered(EdtIdCitta->text().trimmed()) })
                 .has_value();
    } else {
        // A new record has no stored versions to preserve, so the names go as typed. The current
        // bank goes along as the owner of a new branch.
        const auto out = Call<sf::fnBancAgenzIns>(*m_proc,
            { .TIPO = kindText(),
                .CODABI = abi,
                .DESBANCA = EdtDesBanca->text().trimmed(),
                .IDRNAZIONE = sf::Integer::entered(nationKey()),
                .IDRBANCA = sf::Integer::entered(currentBank()),
                .CODCAB = EdtCAB->text().trimmed(),
                .DESAGENZIA = EdtDesAgenzia->text().trimmed(),
                .DESINDIRIZZO = EdtIndirizzo->text().trimmed(),
                .CODCAP = EdtCAP->text().trimmed(),
                .DESCOMUNE = EdtComune->text().trimmed(),
                .CODPROVINCIA = EdtProvincia->text().trimmed().toUpper(),
                .CODBIC = EdtBIC->text().trimmed().toUpper(),
                .IDRCITTA = sf::Integer::entered(EdtIdCitta->text().trimmed()) });
        ok = out.has_value();
        // The dialog does not move to the new record.
        if (ok && !m_dialog)
            newKey = branches ? out->NUOVAAGENZIA.text() : out->NUOVABANCA.text();
    }
    // The call has shown its diagnostics; the form returns to "RICERCA" all the same.
    m_mode = kRicerca;
    // branches was read before the write, so data set and key field match the record just handled.
    TCVOraQuery* ds = branches ? m_branches : m_banks;
    table::RefreshKeepingPosition(ds);
    // Done after the refresh, because the new row is not in the data set before it. newKey is
    // empty after an update, a failure or an insertion from the dialog, and the position kept by
    // the refresh then stands.
    if (!newKey.isEmpty())
        ds->locate(branches ? QStringLiteral("IDRAGENZIA") : QStringLiteral("IDRBANCA"), QVariant(newKey.toLongLong()));
    updateControls();
    LoadRecord();
    return ok;
}

// Identifies the lock by the current rows, so it must run while they are still the ones SetMode
// locked: before any refresh, move or closing of the data sets.
bool TFormBanche::releaseLock() {
    return Call<sf::fnBancAgenzRls>(m_proc,
        { .TIPO = kindText(),
            .IDRBANCA = sf::Integer::entered(currentBank()),
            .IDRAGENZIA = sf::Integer::entered(currentBranch()) })
        .has_value();
}

bool TFormBanche::Abbandona() {
    if (m_dialog) {
        // "Annulla": the lock of "MODIFICA" goes back, then "RICERCA" whatever the release answered.
        const bool ok = m_mode != kModifica || releaseLock();
        m_mode = kRicerca;
        table::RefreshKeepingPosition(OnBranches() ? m_branches : m_banks);
        clearEdits();
        updateControls();
        return ok;
    }
    // In the table form a refused release keeps the mode and what was typed, and returns false.
    // The refresh in that branch cannot disturb the edits, since the scroll handlers load in
    // "RICERCA" only.
    if (m_mode != kRicerca) {
        if (!releaseLock()) {
            table::RefreshKeepingPosition(OnBranches() ? m_branches : m_banks);
            return false;
        }
        m_mode = kRicerca;
        clearEdits();
    }
    table::RefreshKeepingPosition(OnBranches() ? m_branches : m_banks);
    updateControls();
    LoadRecord();
    (OnBranches() ? GrdAgenzie : GrdBanche)->setFocus();
    return true;
}

// Needs "MODIFICA", so the row is locked. If the user declines or the function refuses, the form
// stays in that mode with its lock.
bool TFormBanche::Cancella() {
    if (m_mode != kModifica) return false;
    if (ShowMsgDlg(tr("Banche"), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    if (!Call<sf::fnBancAgenzDel>(*m_proc,
            { .TIPO = kindText(),
                .IDRBANCA = sf::Integer::entered(currentBank()),
                .IDRAGENZIA = sf::Integer::entered(currentBranch()) }))
        return false;
    // Set before the refresh so that the form counts as searching when the rows change. LoadRecord
    // then shows the row that became current, or empty edits if none is left.
    m_mode = kRicerca;
    clearEdits();
    table::RefreshKeepingPosition(OnBranches() ? m_branches : m_banks);
    updateControls();
    LoadRecord();
    return true;
}

bool TFormBanche::Trova() {
    // The dialog may search from the middle of a change. The lock goes back first, while the
    // current row is still the locked one; an insertion has none to return.
    if (m_dialog && m_mode != kRicerca) {
        if (m_mode == kModifica) releaseLock();
        m_mode = kRicerca;
        updateControls();
    }
    // In the table form a search during writing is refused, so the typed record is not replaced by
    // the chosen one.
    if (m_mode != kRicerca) return false;
    const bool branches = OnBranches();
    table::TPar par;
    if (branches) {
        // Only the current bank's branches are offered.
        par.AddParam(QStringLiteral("IdrBanca"), QStringLiteral("IDRBANCA"), currentBank(), QStringLiteral("IN"), true);
        par.AddParam(EdtCAB->objectName(), QStringLiteral("CODCAB"), EdtCAB->text().trimmed(), QStringLiteral("OUT"));
    } else {
        par.AddParam(EdtABI->objectName(), QStringLiteral("CODABI"), EdtABI->text().trimmed(), QStringLiteral("OUT"));
    }
    controls::TCVwwDBGrid* grid = branches ? GrdAgenzie : GrdBanche;
    // The look-up works on the same data source as this grid, which is hidden meanwhile. In the
    // dialog it was hidden from the start and stays so.
    grid->hide();
    const bool chosen = table::ShowLookUp(this, par, branches ? m_branchesSource : m_banksSource, m_caption, m_user);
    if (!m_dialog) grid->show();
    if (chosen) {
        grid->setFocus();
        // The chosen row is now the current one; the look-up returned at most its code, so the
        // remaining edits are filled here. After a cancelled look-up nothing is loaded.
        LoadRecord();
    }
    return chosen;
}

// Created at the first request and reused afterwards, so the municipalities are not read by users
// who never open the list. CloseForm closes the query, and the next request opens it again.
// Opening can throw, which ChooseCity catches.
TDataSource* TFormBanche::citiesSource() {
    if (!m_cities) {
        m_cities = new TCVOraQuery(m_session, QStringLiteral("SELECT * FROM VWFRMCPCITTA ORDER BY DESCITTA"), this);
        m_cities->setObjectName(QStringLiteral("CFComuni"));
        m_cities->setMultiLanguageFields({QStringLiteral("DESCITTA")});
        m_citiesSource = new TDataSource(m_cities, this);
        m_citiesSource->setObjectName(QStringLiteral("DSComuni"));
    }
    if (!m_cities->active()) m_cities->open();
    return m_citiesSource;
}

// Completes the municipality when one of its three edits is left: a single match fills all of them
// with key and flag, no match removes the key, and with several the edits stay as typed. An empty
// edit starts no search.
void TFormBanche::CityExit(QLineEdit* left) {
    if (m_mode == kRicerca) return;
    if (left->text().trimmed().isEmpty()) return;
    // The last argument says which edit was left, although the contents of all three are handed
    // over.
    const QList<QStringList> rows = creditors::MatchMunicipalities(m_session->database(), EdtCAP->text(), EdtComune->text(), EdtProvincia->text(),
        left == EdtCAP ? creditors::PlaceField::Postcode : left == EdtComune ? creditors::PlaceField::Name : creditors::PlaceField::Province);
    if (rows.size() == 1) {
        // Each row holds, in this order, key, postcode, name, province and foreign flag. The name
        // comes in its stored form and is reduced to the session's language.
        EdtIdCitta->setText(rows[0][0]);
        EdtCAP->setText(rows[0][1]);
        EdtComune->setText(m_session->languageText(rows[0][2]));
        EdtProvincia->setText(rows[0][3]);
        EdtIndEstero->setText(rows[0][4]);
    } else if (rows.isEmpty()) {
        // Not a known municipality: no key goes with the branch.
        EdtIdCitta->clear();
        EdtIndEstero->clear();
    }
    // Worked out again in each case. After no match the flag is empty, so the province becomes
    // optional.
    m_provinceMandatory = EdtIndEstero->text() == QLatin1String("N");
    controls::SetMandatoryMark(EdtProvincia, m_mode != kRicerca && OnBranches() && m_provinceMandatory);
}

// Lets the user pick the municipality from the whole list, with the typed values handed over as
// parameters. The result is read back from the edits bearing those names. Not available in
// "RICERCA".
bool TFormBanche::ChooseCity() {
    if (m_mode == kRicerca) return false;
    table::TPar par;
    par.AddParam(EdtCAP->objectName(), QStringLiteral("CODCAP"), EdtCAP->text().trimmed(), QStringLiteral("OUT"));
    par.AddParam(EdtProvincia->objectName(), QStringLiteral("DESSIGLAPROV"), EdtProvincia->text().trimmed(), QStringLiteral("OUT"));
    par.AddParam(EdtComune->objectName(), QStringLiteral("DESCITTA"), EdtComune->text().trimmed(), QStringLiteral("OUT"));
    par.AddParam(EdtIdCitta->objectName(), QStringLiteral("IDRCITTA"), EdtIdCitta->text().trimmed(), QStringLiteral("OUT"));
    // The dialog takes no foreign flag from the choice and keeps the province's rule as it was.
    if (!m_dialog)
        par.AddParam(EdtIndEstero->objectName(), QStringLiteral("INDESTERO"), EdtIndEstero->text().trimmed(), QStringLiteral("OUT"));
    TDataSource* source = nullptr;
    try {
        // Opening the municipalities can fail in the database. The message is shown here, so the
        // exception does not leave the click handler, and the edits remain as they were.
        source = citiesSource();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(m_caption, e.message(), IconError, BtnOk);
        return false;
    }
    const bool chosen = table::ShowLookUp(this, par, source, m_caption, m_user);
    if (chosen) {
        // The chosen name arrives in its stored form with its languages, so it is reduced to the
        // session's one.
        EdtComune->setText(m_session->languageText(EdtComune->text()));
        if (!m_dialog) m_provinceMandatory = EdtIndEstero->text() == QLatin1String("N");
        controls::SetMandatoryMark(EdtProvincia, m_mode != kRicerca && OnBranches() && m_provinceMandatory);
    }
    return chosen;
}

bool TFormBanche::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // m_dialog is true only for objects built by TFormDlgBanca's constructor, which is what
        // makes the casts below valid. The event is then passed on, so the edit still handles its
        // own loss of focus.
        auto* e = qobject_cast<QLineEdit*>(watched);
        // The dialog looks the municipality up from its postcode only.
        if (e == EdtCAP || (!m_dialog && (e == EdtComune || e == EdtProvincia))) CityExit(e);
        else if (m_dialog && e == EdtABI) static_cast<TFormDlgBanca*>(this)->AbiExit();
        else if (m_dialog && e == EdtCAB) static_cast<TFormDlgBanca*>(this)->CabExit();
    }
    return QDialog::eventFilter(watched, event);
}

// True when the form may close. Declining the question keeps mode, lock and typed text.
bool TFormBanche::CloseForm() {
    if (m_mode != kRicerca) {
        const QString question = m_dialog ? tr("Annullare l'operazione in corso ?")
                                          : tr(" Annullare l'operazione in corso ?");
        if (!table::AskAbandon(m_caption, question)) return false;
        // Comes before the data sets are closed, because the release reads the keys from their
        // current rows. An insertion holds no lock.
        if (m_mode == kModifica) releaseLock();
        m_mode = kRicerca;
    }
    // The dialog leaves its data sets to the register form.
    if (!m_dialog) {
        // The detail closes before its master, the reverse of the opening in Setup.
        m_branches->close();
        m_banks->close();
        // Still null if the municipalities were never asked for.
        if (m_cities) m_cities->close();
    }
    return true;
}

// Closing by the window's frame and by "Esci" both pass here, so neither skips the question about
// unfinished work.
void TFormBanche::closeEvent(QCloseEvent* event) {
    if (CloseForm()) event->accept();
    else event->ignore();
}

// ------------------------------------------------------------------ dialog

TFormDlgBanca::TFormDlgBanca(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent) : TFormBanche(session, proc, parent, true) {}

// Same preparation as the table form, but not maximized.
void TFormDlgBanca::ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& caption, const QString& user,
                             const QString& rights, QWidget* parent) {
    TFormDlgBanca dlg(session, proc, parent);
    dlg.Setup(caption, user, rights);
    dlg.exec();
}

// Leaving the ABI in "RICERCA" moves to the bank with that code and shows it. While writing, the
// code is data and must not move the row. An empty or unknown code changes nothing.
void TFormDlgBanca::AbiExit() {
    if (Mode() != QLatin1String("RICERCA") || OnBranches()) return;
    const QString abi = EdtABI->text().trimmed();
    if (abi.isEmpty() || !abiExists(abi)) return;
    // The bank of that code, and with it only its branches.
    if (Banks()->locate(QStringLiteral("CODABI"), abi)) LoadRecord();
}

// Searches the branches of the current bank alone, as the data set holds no others. A CAB that
// exists only under another bank is not found, and the edits stay as they are.
void TFormDlgBanca::CabExit() {
    if (Mode() != QLatin1String("RICERCA") || !OnBranches()) return;
    const QString cab = EdtCAB->text().trimmed();
    if (cab.isEmpty() || !Branches()->active()) return;
    if (Branches()->locate(QStringLiteral("CODCAB"), cab)) LoadRecord();
}


void TFormBanche::retranslateUi() { RetranslateCaptions(this); }

void TFormBanche::changeEvent(QEvent* event)
{
    // Captions are renewed before the base class handles the event, which it receives for every
    // type.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
