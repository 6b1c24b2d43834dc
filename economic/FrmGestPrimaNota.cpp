/*
 * Shows the journal entries in a list and opens one at a time for viewing, insertion or change.
 * m_mode drives the form: setMode swaps the list page and the entry page, sets what can be edited
 * and refreshes the buttons. The rows live in the queries of the data module, while m_reg is a
 * copy of the current list row and has to be reloaded when the cursor moves or the list is reread.
 * An entry is locked on the server before it is edited, and leaving the edit releases it or
 * deletes it if it has no lines. FormShow must run once after construction, as it opens the
 * queries.
 */
#include "economic/FrmGestPrimaNota.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/RightsPanel.h"
#include "economic/DMEconomica.h"
#include "economic/FramePrimaNotaCdC.h"
#include "economic/FrmDlgDettPrimaNota.h"
#include "economic/FrmDlgPrimaNota.h"
#include "movements/DMGestGenerale.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The form's modes: VISTE is the list, RICERCA one entry for reading, the other two one entry
// being edited. The last two also go to the dialogs as their mode, and TFormDlgPrimaNota compares
// the text, so the spelling must stay the same on both sides.
const QString kViste = QStringLiteral("VISTE");
const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");
// The rights text that replaces the user's own for a closed year.
const QString kReadOnly = QStringLiteral("10000");

// When set, ShowForm hands the shown form to this function instead of waiting in exec().
TFormGestPrimaNota::Driver g_driver;
bool g_open = false;

// ISO form for the query parameters of the list, unlike the day-first text the entry dialog sends
// to its stored calls.
QString Iso(const controls::TCVDBDateTime* d) { return d->IsEmpty() ? QString() : d->Date().toString(Qt::ISODate); }

} // namespace

void RegisterJournalForms()
{
    // The constants are taken by position: all entries or not, source id, source kind. value()
    // gives an empty QVariant for a missing one, so a command without constants opens with false,
    // an empty id and kind 0.
    CommandDispatcher::instance().RegisterShowForm(L("TFormGestPrimaNota.ShowForm"), [](const ShowFormArgs& a) {
        TFormGestPrimaNota::ShowForm(a.caption, a.user, a.rights, a.constants.value(0).toInt() != 0, a.constants.value(1).toString(),
                                     a.constants.value(2).toInt());
        return QVariant();
    });
}

// Returns the driver that was set before, so a caller can put it back when done.
TFormGestPrimaNota::Driver TFormGestPrimaNota::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormGestPrimaNota::ShowForm(const QString& caption, const QString& user, const QString& rights, bool allEntries, const QString& sourceId,
                                  int sourceKind)
{
    // One journal form at a time: a second request while the first is open does nothing.
    if (g_open)
        return;
    g_open = true;
    {
        // Declared before the form and so destroyed after it: the form keeps a plain pointer to
        // this module and does not own it.
        auto dm = std::make_unique<TDMEconomica>();
        TFormGestPrimaNota form(dm.get(), caption, user, rights, allEntries, sourceId.trimmed(), sourceKind);
        form.FormShow();
        if (g_driver) {
            form.show();
            g_driver(form);
            form.hide();
        } else {
            form.exec();
        }
    }
    // Cleared after the inner block, when the form and its data module are already gone, so the
    // next call starts from new ones.
    g_open = false;
}

// Builds the controls and connections without opening a query. The rights are kept twice:
// m_givenRights is what the caller passed and stays as it is, m_rightsText is what holds for the
// selected year.
TFormGestPrimaNota::TFormGestPrimaNota(TDMEconomica* dm, const QString& caption, const QString& user, const QString& rights, bool allEntries,
                                       const QString& sourceId, int sourceKind, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_caption(caption), m_user(user), m_givenRights(rights), m_rightsText(rights), m_allEntries(allEntries),
      m_sourceId(sourceId), m_kind(sourceKind)
{
    setObjectName(L("FormGestPrimaNota"));
    setWindowTitle(caption);
    m_rights = table::TRights::FromText(rights);
    auto* root = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(L("ToolBar"));
    const auto action = [this](const char* name, const QKeySequence& key = QKeySequence()) {
        auto* a = ToolBar->addAction(QString());
        a->setObjectName(L(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    BtnEsci = action("BtnEsci");
    BtnPrimo = action("BtnPrimo");
    BtnPrec = action("BtnPrec");
    BtnSucc = action("BtnSucc");
    BtnUltimo = action("BtnUltimo");
    BtnRimuoviFiltro = action("BtnRimuoviFiltro");
    BtnRimuoviFiltro->setCheckable(true);
    root->addWidget(ToolBar);

    auto* body = new QHBoxLayout;
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(L("PageControl"));
    TabLista = buildList();
    TabDettaglio = buildEntry();
    PageControl->addWidget(TabLista);
    PageControl->addWidget(TabDettaglio);
    body->addWidget(PageControl, 1);
    auto* side = new QVBoxLayout;
    const auto sideButton = [&](const char* name, const QKeySequence& key = QKeySequence()) {
        auto* b = new QPushButton(this);
        b->setObjectName(L(name));
        // Keeps Enter from pressing whichever side button has the focus.
        b->setAutoDefault(false);
        if (!key.isEmpty())
            b->setShortcut(key);
        side->addWidget(b);
        return b;
    };
    BtnCancella = sideButton("BtnCancella", Qt::Key_F5);
    BtnAbbandona = sideButton("BtnAbbandona");
    BtnConferma = sideButton("BtnConferma", Qt::Key_F10);
    BtnInserimento = sideButton("BtnInserimento", Qt::Key_F3);
    BtnModifica = sideButton("BtnModifica", Qt::Key_F4);
    BtnVisualizza = sideButton("BtnVisualizza", Qt::Key_F2);
    side->addStretch(1);
    body->addLayout(side);
    root->addLayout(body, 1);
    StatusBar = table::NewRightsStatusBar(this, {.rightsWidth = 200, .userWidth = 200, .modePanel = L("Modo"), .modeWidth = 120});
    root->addWidget(StatusBar);
    StatusBar->Panel(1)->setText(table::UserPanelText(user, table::UserBlanks::Two));

    connect(BtnEsci, &QAction::triggered, this, [this] { done(0); });
    // The four move buttons work on the list's cursor. In the entry page m_reg is then out of
    // date, so it is reloaded before being shown; the comma keeps both calls under the one
    // condition.
    connect(BtnPrimo, &QAction::triggered, this, [this] {
        m_dm->CEPrimaNotaMov->first();
        if (m_mode != kViste)
            reloadReg(), showEntry();
    });
    connect(BtnPrec, &QAction::triggered, this, [this] {
        m_dm->CEPrimaNotaMov->prior();
        if (m_mode != kViste)
            reloadReg(), showEntry();
    });
    connect(BtnSucc, &QAction::triggered, this, [this] {
        m_dm->CEPrimaNotaMov->next();
        if (m_mode != kViste)
            reloadReg(), showEntry();
    });
    connect(BtnUltimo, &QAction::triggered, this, [this] {
        m_dm->CEPrimaNotaMov->last();
        if (m_mode != kViste)
            reloadReg(), showEntry();
    });
    // toggled is also emitted when code changes the check, and Inserimento relies on that to widen
    // the list.
    connect(BtnRimuoviFiltro, &QAction::toggled, this, [this](bool down) { RimuoviFiltro(down); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnVisualizza, &QPushButton::clicked, this, [this] { Visualizza(); });
    // The labels under the lines and the cost centre tabs follow the current line, both when the
    // cursor moves and when the lines are read for the first time.
    connect(m_dm->CEDettPrimaNota, &TDataSet::afterScroll, this, [this] { showLine(); });
    connect(m_dm->CEDettPrimaNota, &TDataSet::afterOpen, this, [this] { showLine(); });
    // The buttons depend on the year of the current entry, which can differ from row to row.
    connect(m_dm->CEPrimaNotaMov, &TDataSet::afterScroll, this, [this] { updateButtons(); });
    retranslateUi();
    m_mode = kViste;
    updateButtons();
    resize(1000, 680);
}

TFormGestPrimaNota::~TFormGestPrimaNota() = default;

QWidget* TFormGestPrimaNota::buildList()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabLista"));
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* yearLabel = new QLabel(page);
    yearLabel->setObjectName(L("LblAnno"));
    DBLKEser = new controls::TCVDBLookupCombo(page);
    DBLKEser->setObjectName(L("DBLKEser"));
    DBLKEser->SetLookupTable(m_dm->DSAnno);
    DBLKEser->SetLookupField(L("ESER"));
    yearLabel->setBuddy(DBLKEser);
    top->addWidget(yearLabel);
    top->addWidget(DBLKEser);
    top->addStretch(1);
    v->addLayout(top);
    auto* search = new QGroupBox(page);
    search->setObjectName(L("GBRicerca"));
    auto* g = new QGridLayout(search);
    const auto label = [&](const char* name, int r, int c) {
        auto* l = new QLabel(search);
        l->setObjectName(L(name));
        g->addWidget(l, r, c);
        return l;
    };
    label("LblRicNumReg", 0, 0);
    EdtNumReg = new controls::TCVEdit(search);
    EdtNumReg->setObjectName(L("EdtNumReg"));
    // At most nine digits, so the number listCondition makes of the text cannot overflow.
    EdtNumReg->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), EdtNumReg));
    EdtNumReg->setMaxLength(9);
    g->addWidget(EdtNumReg, 0, 1);
    label("LblRicMovimento", 0, 2);
    DBLKMovimento = new controls::TCVDBLookupCombo(search);
    DBLKMovimento->setObjectName(L("DBLKMovimento"));
    DBLKMovimento->SetLookupTable(m_dm->DSFasiBil);
    DBLKMovimento->SetLookupField(L("IDFASEBILFIN"));
    DBLKMovimento->SetSelected({L("DESFASEBILFIN\t30\t")});
    g->addWidget(DBLKMovimento, 0, 3);
    label("LblRicDa", 1, 0);
    DtpDa = new controls::TCVDBDateTime(search);
    DtpDa->setObjectName(L("DtpDa"));
    // Both dates start empty, which listCondition reads as no limit on the date.
    DtpDa->SetDate(QDate());
    g->addWidget(DtpDa, 1, 1);
    label("LblRicA", 1, 2);
    DtpA = new controls::TCVDBDateTime(search);
    DtpA->setObjectName(L("DtpA"));
    DtpA->SetDate(QDate());
    g->addWidget(DtpA, 1, 3);
    BtnApplicaRicerca = new QPushButton(search);
    BtnApplicaRicerca->setObjectName(L("BtnApplicaRicerca"));
    BtnApplicaRicerca->setAutoDefault(false);
    g->addWidget(BtnApplicaRicerca, 0, 4, 2, 1);
    v->addWidget(search);
    DBGridMov = new controls::TCVwwDBGrid(page);
    DBGridMov->setObjectName(L("DBGridMov"));
    DBGridMov->SetDataSource(m_dm->DSPrimaNotaMov);
    v->addWidget(DBGridMov, 1);
    connect(BtnApplicaRicerca, &QPushButton::clicked, this, [this] { ApplicaRicerca(); });
    // done() closes the queries, the one behind this combo among them; m_closing keeps a change
    // caused by that from opening the list again.
    connect(DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_closing)
            SelectYear(DBLKEser->LookupValue());
    });
    connect(DBGridMov, &QAbstractItemView::doubleClicked, this, [this] { Visualizza(); });
    return page;
}

QWidget* TFormGestPrimaNota::buildEntry()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabDettaglio"));
    auto* v = new QVBoxLayout(page);
    const auto label = [page](const char* name) {
        auto* l = new QLabel(page);
        l->setObjectName(L(name));
        return l;
    };
    auto* head = new QHBoxLayout;
    LblEser = label("LblEser");
    LblNumReg = label("LblNumReg");
    LblDataReg = label("LblDataReg");
    LblMovimento = label("LblMovimento");
    LblTipo = label("LblTipo");
    LblPeriodo = label("LblPeriodo");
    LblMetodo = label("LblMetodo");
    for (QLabel* l : {LblEser, LblNumReg, LblDataReg, LblMovimento, LblTipo, LblPeriodo, LblMetodo})
        head->addWidget(l);
    BtnDettagli = new QPushButton(page);
    BtnDettagli->setObjectName(L("BtnDettagli"));
    BtnDettagli->setAutoDefault(false);
    head->addWidget(BtnDettagli);
    v->addLayout(head);
    DBGridDett = new controls::TCVwwDBGrid(page);
    DBGridDett->setObjectName(L("DBGridDett"));
    DBGridDett->SetDataSource(m_dm->DSDettPrimaNota);
    DBGridDett->SetColumns({L("MASTRO"), L("CONTO"), L("DESCONTO"), L("IMPORTODARE"), L("IMPORTOAVERE")});
    v->addWidget(DBGridDett, 1);
    auto* line = new QGridLayout;
    LblMastro = label("LblMastro");
    LblDesMastro = label("LblDesMastro");
    LblConto = label("LblConto");
    LblDesConto = label("LblDesConto");
    LblSottoConto = label("LblSottoConto");
    LblDesSottoConto = label("LblDesSottoConto");
    LblDare = label("LblDare");
    LblAvere = label("LblAvere");
    line->addWidget(LblMastro, 0, 0);
    line->addWidget(LblDesMastro, 0, 1);
    line->addWidget(LblConto, 1, 0);
    line->addWidget(LblDesConto, 1, 1);
    line->addWidget(LblSottoConto, 2, 0);
    line->addWidget(LblDesSottoConto, 2, 1);
    line->addWidget(LblDare, 0, 2);
    line->addWidget(LblAvere, 1, 2);
    LblTotDare = label("LblTotDare");
    LblTotAvere = label("LblTotAvere");
    LblSbilancio = label("LblSbilancio");
    line->addWidget(LblTotDare, 0, 3);
    line->addWidget(LblTotAvere, 1, 3);
    line->addWidget(LblSbilancio, 2, 3);
    v->addLayout(line);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(page);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    BtnInsDett = button("BtnInsDett");
    BtnModDett = button("BtnModDett");
    BtnCancDett = button("BtnCancDett");
    BtnModTestata = button("BtnModTestata");
    buttons->addStretch(1);
    v->addLayout(buttons);
    PCCentri = new QTabWidget(page);
    PCCentri->setObjectName(L("PCCentri"));
    // Two frames of the same class, for the cost centres of two schemas. FormShow binds the second
    // and shows its tab just when the second schema is there.
    FramePNotaCdC1 = new TFramePNotaCdC(PCCentri);
    FramePNotaCdC1->setObjectName(L("FramePNotaCdC1"));
    FramePNotaCdC2 = new TFramePNotaCdC(PCCentri);
    FramePNotaCdC2->setObjectName(L("FramePNotaCdC2"));
    PCCentri->addTab(FramePNotaCdC1, QString());
    PCCentri->addTab(FramePNotaCdC2, QString());
    v->addWidget(PCCentri, 1);
    connect(BtnDettagli, &QPushButton::clicked, this, [this] { Dettagli(); });
    connect(BtnInsDett, &QPushButton::clicked, this, [this] { InserisciDettaglio(); });
    connect(BtnModDett, &QPushButton::clicked, this, [this] { ModificaDettaglio(); });
    connect(BtnCancDett, &QPushButton::clicked, this, [this] { CancellaDettaglio(); });
    connect(BtnModTestata, &QPushButton::clicked, this, [this] { ModificaTestata(); });
    return page;
}

// Sets the texts again from the current mode, so it serves the first display, a language change
// and a change of mode.
void TFormGestPrimaNota::retranslateUi()
{
    BtnEsci->setText(tr("Esci"));
    BtnPrimo->setText(tr("Primo"));
    BtnPrec->setText(tr("Precedente"));
    BtnSucc->setText(tr("Successivo"));
    BtnUltimo->setText(tr("Ultimo"));
    BtnRimuoviFiltro->setText(tr("Rimuovi filtro Finanziaria"));
    BtnCancella->setText(tr("Cancella"));
    BtnAbbandona->setText(tr("Abbandona"));
    BtnConferma->setText(tr("Conferma"));
    BtnInserimento->setText(tr("Inserimento"));
    BtnModifica->setText(tr("Modifica"));
    // The same button opens an entry from the list and goes back to the list from the view, so its
    // text depends on m_mode.
    BtnVisualizza->setText(m_mode == kRicerca ? tr("Ricerche") : tr("Visualizza"));
    findChild<QLabel*>(L("LblAnno"))->setText(tr("Esercizio"));
    findChild<QGroupBox*>(L("GBRicerca"))->setTitle(tr("Criteri di Ricerca"));
    findChild<QLabel*>(L("LblRicNumReg"))->setText(tr("Registrazione"));
    findChild<QLabel*>(L("LblRicMovimento"))->setText(tr("Movimento"));
    findChild<QLabel*>(L("LblRicDa"))->setText(tr("Da:"));
    findChild<QLabel*>(L("LblRicA"))->setText(tr("A:"));
    BtnApplicaRicerca->setText(tr("Applica Ricerca"));
    BtnDettagli->setText(tr("Dettagli"));
    BtnInsDett->setText(tr("Inserisci dettaglio "));
    BtnModDett->setText(tr("Modifica dettaglio "));
    BtnCancDett->setText(tr("Cancella dettaglio"));
    BtnModTestata->setText(tr("Modifica Testata"));
    PCCentri->setTabText(0, tr("Centri di Costo CORVAN"));
    PCCentri->setTabText(1, tr("Centri di Costo ZORAK"));
    // QT_TRANSLATE_NOOP marks the titles for translation in the context named here and passes the
    // source text on unchanged.
    DBGridMov->SetColumnTitles({{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio")},
                                {"NUMREG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Registrazione")},
                                {"DATAREG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                {"DESFASEBILFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Movimentazione")},
                                {"ESERNUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")},
                                {"TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo")},
                                {"SBILANCIATA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sbilanciata")}});
    DBGridDett->SetColumnTitles({{"MASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mastro")},
                                 {"CONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto")},
                                 {"DESCONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                                 {"IMPORTODARE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dare")},
                                 {"IMPORTOAVERE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Avere")}});
    // The entry's labels mix translated words with data, so they are composed again by showEntry.
    if (m_mode != kViste)
        showEntry();
}

void TFormGestPrimaNota::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Results come back in the same list: a caller marks the place with "?" and reads that index
// afterwards, as lock() does with args[3].
bool TFormGestPrimaNota::call(const char* function, QStringList& args, const char* package)
{
    return CallStoredFunction(m_dm->Proc(), L(package), L(function), args);
}

// Reads the year options, chooses the SQL of the list, opens it, and then opens the lines and cost
// centres that hang on it. Two early returns leave the form usable without a list: a missing
// current year and a source the server gives no view for.
void TFormGestPrimaNota::FormShow()
{
    m_schema.clear();
    m_movementSql.clear();
    BtnRimuoviFiltro->setEnabled(!m_allEntries);
    const QString current = DMMain ? DMMain->OptionText(L("ESERCORSO")).trimmed() : QString();
    // The closed year may be missing or not a number; the code that compares with it then takes no
    // year as closed.
    m_closedYear = DMMain ? DMMain->OptionText(L("ESERCONSCHIUSO")).trimmed() : QString();
    if (current.isEmpty()) {
        // Remembered because Inserimento and RimuoviFiltro have no year to work with in this
        // state; updateButtons and RimuoviFiltro test the flag.
        m_noYearOption = true;
        ShowMsgDlg(caption(), tr("Manca l'opzione ESERCORSO (esercizio in corso): la prima nota non può essere aperta."), IconWarning, BtnOk);
        updateButtons();
        return;
    }
    m_dm->CFAnno->open();
    TCVOraQuery* list = m_dm->CEPrimaNotaMov;
    if (m_allEntries) {
        list->setSql(TDMEconomica::AllEntriesSql() + L(" ORDER BY ESER, NUMREG"));
        // Set before openList runs, since listCondition limits the list of all entries to this
        // year.
        m_year = current;
        DBGridMov->SetColumns({L("ESER"), L("NUMREG"), L("DATAREG"), L("DESFASEBILFIN"), L("ESERNUM"), L("TIPO"), L("SBILANCIATA")});
    } else {
        // the source id goes into the slot of its kind
        QStringList args{QString(), QString(), QString(), QString(), QString(), QString(), GetSessionCode(), L("?")};
        // Kinds 2, 3, 4, 6 and 8 take slots 0 to 4 and the remaining ones slot 5: kind 6 puts the
        // source id into args[3]. The other slots stay empty.
        const int slot = m_kind == 2 ? 0 : m_kind == 3 ? 1 : m_kind == 4 ? 2 : m_kind == 6 ? 3 : m_kind == 8 ? 4 : 5;
        args[slot] = m_sourceId;
        // args[7] returns the name of a view. A name cannot be bound as a parameter and is joined
        // into the SQL text below, so it is accepted only if it is a plain identifier.
        if (!call("fnVwFRMPrimaNota", args, "pkViewForm") || args[7].trimmed().isEmpty() || !IsSqlIdentifier(args[7].trimmed())) {
            // the server said why; there is no list to open
            updateButtons();
            return;
        }
        // Kept in a member because RimuoviFiltro replaces the list's SQL and needs this one to go
        // back.
        m_movementSql = L("SELECT DISTINCT NUMREG, ESER, DATAREG, IDFASEBILFIN, DESFASEBILFIN, IDPRIMANOTA, IDCAPITOLO, TMSLOCK, FLTIPOREG, "
                          "IDPRIMANOTA AS ID, DTAINI, DTAFIN, ") +
                        TypeNameSql() + L(" AS TIPO FROM ") + args[7].trimmed() + L(", VWSELSEPARAT ORDER BY NUMREG");
        list->setSql(m_movementSql);
        DBGridMov->SetColumns({L("ESER"), L("NUMREG"), L("DATAREG"), L("DESFASEBILFIN"), L("TIPO")});
    }
    // Opened before the year is settled, because in the movement's list the year is taken from the
    // first row found.
    openList();
    // from a movement the year is that of its entries (the server made them with the movement), else the current one
    if (!m_allEntries) {
        m_year = list->active() && !list->isEmpty() ? list->fieldByName(L("ESER"))->asString().trimmed() : QString();
        if (m_year.isEmpty())
            m_year = current;
    }
    m_dm->CEDettPrimaNota->open();
    m_dm->CEFasiBilFin->open();
    // As detail of the lines, the cost centre query follows the current line.
    m_dm->CEPriNotCdC->setMasterSource(m_dm->DSDettPrimaNota);
    // False when the second schema is not to be had. m_schema then stays empty, and showLine and
    // refreshLines test it before they touch the second frame or its query.
    const bool zorak = m_dm->SetSchemaZorak(GetSchemaZorak());
    if (zorak) {
        m_schema = m_dm->SchemaZorak();
        m_dm->CEPriNotCdCZORAK->setMasterSource(m_dm->DSDettPrimaNota);
        m_dm->CGAzioni->setMasterSource(m_dm->DSDettPrimaNota);
        m_dm->CGAzioni->open();
    }
    FramePNotaCdC1->Bind(0, m_dm->DSPriNotCdC, m_dm->DSDettPrimaNota);
    m_dm->CEPriNotCdC->open();
    if (zorak) {
        FramePNotaCdC2->Bind(1, m_dm->DSPriNotCdCZORAK, m_dm->DSDettPrimaNota);
        m_dm->CEPriNotCdCZORAK->open();
    }
    PCCentri->setTabVisible(1, zorak);
    // from a movement the combo names the year of its entries
    DBLKEser->SetLookupValue(m_allEntries ? current : m_year);
    LblMetodo->setText(tr("Metodo") + L(" ") + (DMMain ? DMMain->OptionText(L("METODOCONTABILE")) : QString()));
    // Comes last: the buttons and texts it sets depend on the queries opened above.
    setMode(kViste);
}

// Builds the WHERE condition and its parameters side by side, so each placeholder has its value.
// Year 2024 and number 15 give "ESER = :ESERLISTA AND NUMREG = :NUMREGRIC" with 2024 and 15; with
// no criterion the text is empty.
QString TFormGestPrimaNota::listCondition(QList<std::pair<QString, QVariant>>& params) const
{
    QStringList conds;
    // A movement's own list is not limited by year: its entries are already chosen by the view.
    // The limit applies to the list of all entries, also when it was reached by removing the
    // filter.
    if (!m_year.isEmpty() && (m_allEntries || BtnRimuoviFiltro->isChecked())) {
        conds << L("ESER = :ESERLISTA");
        params.append({L("ESERLISTA"), m_year.toLongLong()});
    }
    if (!EdtNumReg->GetText().trimmed().isEmpty()) {
        conds << L("NUMREG = :NUMREGRIC");
        params.append({L("NUMREGRIC"), EdtNumReg->GetText().trimmed().toLongLong()});
    }
    // The range needs both ends; with one date filled the criterion is left out. Both limits are
    // included.
    if (!DtpDa->IsEmpty() && !DtpA->IsEmpty()) {
        conds << L("DATAREG >= :DATADA AND DATAREG <= :DATAA");
        params.append({L("DATADA"), Iso(DtpDa)});
        params.append({L("DATAA"), Iso(DtpA)});
    }
    if (!DBLKMovimento->LookupValue().trimmed().isEmpty()) {
        conds << L("IDFASEBILFIN = :FASERIC");
        params.append({L("FASERIC"), DBLKMovimento->LookupValue().trimmed().toLongLong()});
    }
    return conds.join(L(" AND "));
}

// Reruns the list with the present criteria. The order counts: the filter text brings in the
// placeholders, so the parameters are set after it and before the query opens.
void TFormGestPrimaNota::openList()
{
    TCVOraQuery* list = m_dm->CEPrimaNotaMov;
    // No SQL means FormShow stopped early, and there is no list to open.
    if (list->sql().isEmpty())
        return;
    list->close();
    QList<std::pair<QString, QVariant>> params;
    list->setFilterSql(listCondition(params));
    for (const auto& [name, value] : params)
        list->paramByName(name).setValue(value);
    list->open();
    updateButtons();
}

// Changes the year of the list and, with it, the rights. A text that is not four characters long
// or not among the known years is ignored and leaves list and rights as they were.
void TFormGestPrimaNota::SelectYear(const QString& year)
{
    const QString y = year.trimmed();
    if (y.size() != 4 || !m_dm->CFAnno->active() || !m_dm->CFAnno->locate(L("ESER"), y.toLongLong()))
        return;
    m_year = y;
    bool closedOk = false;
    const int closed = m_closedYear.toInt(&closedOk);
    // Years after the closed one keep the user's rights, the others can just be read: with 2023
    // closed, 2024 is open while 2023 and 2022 are not.
    m_rightsText = !closedOk || y.toInt() > closed ? m_givenRights : kReadOnly;
    m_rights = table::TRights::FromText(m_rightsText);
    table::ShowRightsPanel(StatusBar->Panel(0), m_rightsText);
    openList();
}

// Passes nothing on: listCondition reads the criteria from their controls when the list is
// reopened.
void TFormGestPrimaNota::ApplicaRicerca() { openList(); }

// Switches between the movement's own entries and the entries of a whole year. It means nothing
// when the form was opened on all entries, nor without a current year.
void TFormGestPrimaNota::RimuoviFiltro(bool down)
{
    if (m_noYearOption || m_allEntries)
        return;
    TCVOraQuery* list = m_dm->CEPrimaNotaMov;
    list->close();
    if (down) {
        list->setSql(TDMEconomica::AllEntriesSql() + L(" ORDER BY ESER, NUMREG"));
        // Starts from the current year, so a caller that wants another one must select it
        // afterwards, as Inserimento does.
        m_year = DMMain ? DMMain->OptionText(L("ESERCORSO")).trimmed() : QString();
        DBLKEser->SetLookupValue(m_year);
    } else {
        list->setSql(m_movementSql);
        DBLKEser->SetLookupValue(QString());
    }
    // The check state has already changed when toggled is emitted, so listCondition sees the new
    // one and adds or drops the year.
    openList();
}

// Makes the change of mode complete: page, status text, editing of the cost centres, entry and
// buttons. m_reg must hold the right entry before the call, since showEntry displays it.
void TFormGestPrimaNota::setMode(const QString& mode)
{
    m_mode = mode;
    PageControl->setCurrentWidget(mode == kViste ? TabLista : TabDettaglio);
    StatusBar->Panel(2)->setText(mode);
    // A static setting, so one call covers both cost centre frames.
    TFramePNotaCdC::SetEditable(mode == kModifica || mode == kInserimento);
    if (mode != kViste)
        showEntry();
    // Needed after the mode is set, for the text of BtnVisualizza.
    retranslateUi();
    updateButtons();
}

// Decides the buttons from the rights, the mode and the current row. The methods behind some of
// them test isEnabled() first, so the rules here also guard the actions.
void TFormGestPrimaNota::updateButtons()
{
    TCVOraQuery* list = m_dm->CEPrimaNotaMov;
    const bool rows = list->active() && !list->isEmpty();
    // an entry of a closed year is only read, whatever list it is in
    table::TRights r = m_rights;
    bool ok = false;
    const int closed = m_closedYear.toInt(&ok);
    // The rights in m_rights belong to the selected year, but a movement's list can hold several
    // years: with 2023 closed, a row of 2022 is read-only here even if 2024 is selected.
    if (ok && rows && list->fieldByName(L("ESER"))->asInteger() <= closed)
        r = table::TRights::FromText(kReadOnly);
    const bool browsing = m_mode == kViste || m_mode == kRicerca, editing = m_mode == kModifica || m_mode == kInserimento;
    BtnVisualizza->setEnabled(r.read && browsing);
    BtnInserimento->setEnabled(r.insert && m_mode == kViste && !m_noYearOption && list->active());
    BtnModifica->setEnabled(r.modify && browsing && rows);
    // Deleting is offered in the change mode alone, when the entry has been locked.
    BtnCancella->setEnabled(r.del && m_mode == kModifica);
    for (QPushButton* b : {BtnAbbandona, BtnConferma, BtnInsDett, BtnModDett, BtnCancDett})
        b->setEnabled(editing);
    BtnModTestata->setEnabled(m_mode == kModifica);
    // No moving while an entry is being edited: the lock belongs to the entry in m_reg, and the
    // cursor has to stay on it.
    for (QAction* a : {BtnPrimo, BtnPrec, BtnSucc, BtnUltimo})
        a->setEnabled(browsing);
    BtnRimuoviFiltro->setEnabled(m_mode == kViste && !m_allEntries);
    // 11 is the phase the entry dialog gives to manual entries; lower ones come from a movement,
    // and those have details to show.
    BtnDettagli->setEnabled(!m_reg.IdFaseBilFin.isEmpty() && m_reg.IdFaseBilFin.toInt() < 11);
}

// Copies the current row, its lock stamp included, so the cursor must be on the wanted entry.
void TFormGestPrimaNota::reloadReg() { m_reg = TReg::FromRow(m_dm->CEPrimaNotaMov); }

void TFormGestPrimaNota::showEntry()
{
    LblEser->setText(tr("Esercizio") + L(" ") + m_reg.Eser);
    LblNumReg->setText(tr("Num. Reg.") + L(" ") + m_reg.NumReg);
    LblDataReg->setText(tr("Data Reg.") + L(" ") + m_reg.DataReg);
    LblMovimento->setText(m_reg.DesFaseBilFin);
    // The record keeps the type as a fixed Italian word: it is compared untranslated and
    // translated for display. A value that is neither of the two shows as Normale.
    const QString type = m_reg.Tipo == QLatin1String("Rateo") ? tr("Rateo") : m_reg.Tipo == QLatin1String("Risconto") ? tr("Risconto") : tr("Normale");
    LblTipo->setText(type);
    LblPeriodo->setVisible(m_reg.Tipo != QLatin1String("Normale"));
    LblPeriodo->setText(tr("dal") + L(" ") + m_reg.DtaIni + L(" ") + tr("al") + L(" ") + m_reg.DtaFin);
    showLine();
    Totals();
}

// Fills the labels from the current line, or blanks them in the list mode and when the entry has
// no lines. Signals of the lines query call it, so it has to cope with a query that is closed or
// empty.
void TFormGestPrimaNota::showLine()
{
    TCVOraQuery* d = m_dm->CEDettPrimaNota;
    const bool line = (m_mode == kRicerca || m_mode == kModifica || m_mode == kInserimento) && d->active() && !d->isEmpty();
    const auto text = [d](const char* f) { return d->fieldByName(L(f))->asString().trimmed(); };
    // A filled CAPOMASTRO means that CONTO is a sub-account, with its ledger and account in the
    // two CAPO fields; otherwise MASTRO and CONTO are shown and the sub-account stays blank.
    const bool sub = line && !text("CAPOMASTRO").isEmpty();
    LblMastro->setText(line ? (sub ? text("CAPOMASTRO") : text("MASTRO")) : QString());
    LblConto->setText(line ? (sub ? text("CAPOCONTO") : text("CONTO")) : QString());
    LblSottoConto->setText(sub ? text("CONTO") : QString());
    LblDesConto->setText(line ? d->fieldByName(L("DESCONTO"))->displayText() : QString());
    LblDare->setText(line ? FormatCurrency(d->fieldByName(L("IMPORTODARE"))->asAmount()) : QString());
    LblAvere->setText(line ? FormatCurrency(d->fieldByName(L("IMPORTOAVERE"))->asAmount()) : QString());
    // Cost centres are shown for lines on ledgers whose code starts with E, in either case; for
    // other lines the tabs are hidden and their totals not computed.
    const bool split = line && text("MASTRO").startsWith(QLatin1Char('E'), Qt::CaseInsensitive);
    FramePNotaCdC1->ShowByLine();
    if (!m_schema.isEmpty())
        FramePNotaCdC2->ShowByLine();
    PCCentri->setVisible(split);
    if (split) {
        FramePNotaCdC1->Total();
        if (!m_schema.isEmpty())
            FramePNotaCdC2->Total();
    }
}

// Adds up the lines of the entry and leaves the difference where Conferma finds it. A closed query
// gives zero totals.
void TFormGestPrimaNota::Totals()
{
    TCVOraQuery* d = m_dm->CEDettPrimaNota;
    Amount debit, credit;
    if (d->active()) {
        // The loop runs over the rows fetched so far, so without this a long entry would be summed
        // in part.
        d->fetchAll();
        const int dare = d->fieldByName(L("IMPORTODARE"))->index(), avere = d->fieldByName(L("IMPORTOAVERE"))->index();
        // Reads the rows by index without moving the cursor, so the user's line stays selected and
        // showLine is not set off for each row.
        for (int r = 0; r < d->fetchedRecordCount(); ++r) {
            // The raw value is in cents: 12345 stands for 123,45.
            debit += Amount::fromCents(d->valueAt(r, dare).toLongLong());
            credit += Amount::fromCents(d->valueAt(r, avere).toLongLong());
        }
    }
    LblTotDare->setText(tr("Totale dare :") + L(" ") + FormatCurrency(debit));
    LblTotAvere->setText(tr("Totale avere :") + L(" ") + FormatCurrency(credit));
    LblSbilancio->setText(tr("Sbilancio :") + L(" ") + FormatCurrency(debit - credit));
    // Kept in cents beside the formatted text, so Conferma can test it exactly without parsing the
    // label: debit 100,00 and credit 80,00 leave 2000 here.
    LblSbilancio->setProperty("imbalance", QVariant::fromValue<qlonglong>((debit - credit).cents()));
}

// A closed query counts as an entry without lines.
bool TFormGestPrimaNota::hasLines() const { return m_dm->CEDettPrimaNota->active() && !m_dm->CEDettPrimaNota->isEmpty(); }

// The lines are reread first and their cost centres after them, since these depend on the current
// line; the labels and totals come last, from the new data.
void TFormGestPrimaNota::refreshLines()
{
    if (m_dm->CEDettPrimaNota->active())
        m_dm->CEDettPrimaNota->refresh();
    if (m_dm->CEPriNotCdC->active())
        m_dm->CEPriNotCdC->refresh();
    if (!m_schema.isEmpty() && m_dm->CEPriNotCdCZORAK->active())
        m_dm->CEPriNotCdCZORAK->refresh();
    showLine();
    Totals();
}

// Takes the server's lock on the entry in m_reg by presenting the stamp read with the row. Without
// a stamp it gives up before calling. On success the new stamp replaces the old one, so reloadReg
// has to come before this call, not after it.
bool TFormGestPrimaNota::lock()
{
    QStringList args{m_reg.IdPrimaNota, GetSessionCode(), m_reg.TmsLock, L("?")};
    if (m_reg.TmsLock.isEmpty() || !call("fnCEPrimaNotaRLkDph", args))
        return false;
    m_reg.TmsLock = args[3];
    return true;
}

// Works both ways: from the view back to the list, and from the list into the entry under the
// cursor. While editing it does nothing.
void TFormGestPrimaNota::Visualizza()
{
    if (m_mode == kRicerca) {
        setMode(kViste);
        return;
    }
    if (m_mode != kViste || !m_dm->CEPrimaNotaMov->active() || m_dm->CEPrimaNotaMov->isEmpty())
        return;
    reloadReg();
    setMode(kRicerca);
}

// Creates an entry through the dialog, finds it in the list and goes on in the insertion mode with
// the entry locked. The dialog writes to the database itself, so the work here is to bring the
// list and the new row together.
void TFormGestPrimaNota::Inserimento()
{
    if (m_mode != kViste || !BtnInserimento->isEnabled())
        return;
    if (m_year.isEmpty()) {
        ShowMsgDlg(caption(), tr("Esercizio non specificato."), IconWarning, BtnOk);
        return;
    }
    // The search criteria are cleared because the locate further down looks in the list, and a
    // criterion could hide the new entry.
    EdtNumReg->SetText(QString());
    DtpDa->SetDate(QDate());
    DtpA->SetDate(QDate());
    DBLKMovimento->SetLookupValue(QString());
    openList();
    // The key is taken from the server before the dialog opens, because the dialog writes and
    // undoes its steps under it.
    QStringList next{L("?")};
    if (!call("fnCEPrimaNotaNextVal", next))
        return;
    TReg reg;
    reg.IdPrimaNota = next[0];
    if (TFormDlgPrimaNota::ShowForm(kInserimento, reg, m_year) != 1) {
        // Reread after a cancel or an abort too, as the dialog may have stored rows and removed
        // them again.
        openList();
        return;
    }
    openList();
    TCVOraQuery* list = m_dm->CEPrimaNotaMov;
    bool found = list->locate(L("IDPRIMANOTA"), reg.IdPrimaNota.toLongLong());
    if (!found && !m_allEntries && !BtnRimuoviFiltro->isChecked()) {
        // a manual entry is none of the movement's own: the list widens to the entries of its year
        const QString year = m_year;
        // Sets off RimuoviFiltro, which puts m_year back to the current year; that is why the year
        // was saved first and is selected again below.
        BtnRimuoviFiltro->setChecked(true);
        DBLKEser->SetLookupValue(year);
        // Called directly, so the list is reopened for this year without relying on the combo to
        // report a change.
        SelectYear(year);
        found = list->locate(L("IDPRIMANOTA"), reg.IdPrimaNota.toLongLong());
    }
    if (!found) {
        // an entry the form cannot complete is not kept without lines
        QStringList args{reg.IdPrimaNota, GetSessionCode()};
        call("fnCEPrimaNotaDel", args);
        openList();
        return;
    }
    // Brings in the stamp of the stored row, which lock() needs. If the lock is refused the form
    // stays on the list and the entry is kept.
    reloadReg();
    if (lock())
        setMode(kInserimento);
}

// Starts editing the entry under the cursor, from the list or from the view. The row is copied
// first, then locked, and the mode changes only once the lock is held.
void TFormGestPrimaNota::Modifica()
{
    if (!BtnModifica->isEnabled() || !m_dm->CEPrimaNotaMov->active() || m_dm->CEPrimaNotaMov->isEmpty())
        return;
    reloadReg();
    if (!lock())
        return;
    setMode(kModifica);
    // Reread now that the entry is locked, so that editing starts from the lines as they are
    // stored.
    refreshLines();
}

void TFormGestPrimaNota::ModificaTestata()
{
    if (m_mode != kModifica)
        return;
    // The dialog gets a copy, so m_reg stays as it was if the change is given up.
    TReg reg = m_reg;
    if (TFormDlgPrimaNota::ShowForm(kModifica, reg, m_year) == 1) {
        // The fresh data is read from the list and not taken from the copy, so fields set by the
        // server, the lock stamp among them, are right.
        m_dm->CEPrimaNotaMov->refresh();
        m_dm->CEPrimaNotaMov->locate(L("IDPRIMANOTA"), m_reg.IdPrimaNota.toLongLong());
        reloadReg();
        // After a changed header the form leaves the edit and shows the entry for reading; a
        // cancelled change stays in the edit mode.
        setMode(kRicerca);
    }
    updateButtons();
    refreshLines();
}

void TFormGestPrimaNota::Cancella()
{
    if (m_mode != kModifica || !BtnCancella->isEnabled())
        return;
    if (ShowMsgDlg(caption(), tr("Sicuri di voler cancellare la Prima Nota"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args{m_reg.IdPrimaNota, GetSessionCode()};
    // Deletes the entry with its lines. If the server refuses, the edit goes on with the entry as
    // it was.
    if (!call("fnCEPrimaNotaDelCasc", args))
        return;
    openList();
    setMode(kViste);
}

// An entry without lines is not kept; one with lines is let go.
bool TFormGestPrimaNota::releaseOrDrop()
{
    QStringList args{m_reg.IdPrimaNota, GetSessionCode()};
    // The result matters to the callers: on false Abbandona and done() stay in the edit mode,
    // since the entry is still held.
    return hasLines() ? call("fnCEPrimaNotaRls", args) : call("fnCEPrimaNotaDel", args);
}

// Leaves the edit without confirming. Lines already deleted or changed through server calls are
// not brought back; the entry is let go as it now stands.
void TFormGestPrimaNota::Abbandona()
{
    if (m_mode != kModifica && m_mode != kInserimento)
        return;
    if (ShowMsgDlg(caption(), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    if (!releaseOrDrop())
        return;
    openList();
    setMode(kViste);
}

// Ends the edit by releasing the lock; the lines were stored as they were entered. Returns true
// once the release has succeeded.
bool TFormGestPrimaNota::Conferma()
{
    if (m_mode != kModifica && m_mode != kInserimento)
        return false;
    if (!hasLines()) {
        ShowMsgDlg(caption(), tr("Errore! Non può essere inserita una registrazione senza dettagli"), IconError, BtnOk);
        return false;
    }
    Totals();
    // An imbalance is reported but does not stop the confirmation.
    if (LblSbilancio->property("imbalance").toLongLong() != 0)
        ShowMsgDlg(caption(), tr("Attenzione! Sbilancio della registrazione, gli importi dei dettagli non quadrano"), IconInfo, BtnOk);
    // Saved because the reload below takes the stamp from the list's row, which may be empty; the
    // one held before is then put back.
    const QString stamp = m_reg.TmsLock;
    if (m_dm->CEPrimaNotaMov->locate(L("IDPRIMANOTA"), m_reg.IdPrimaNota.toLongLong()))
        reloadReg();
    if (m_reg.TmsLock.isEmpty())
        m_reg.TmsLock = stamp;
    QStringList args{m_reg.IdPrimaNota, GetSessionCode()};
    if (!call("fnCEPrimaNotaRls", args))
        return false;
    // the list shows the entry as its lines now leave it (its imbalance mark among them)
    const qint64 id = m_reg.IdPrimaNota.toLongLong();
    // Reopening the list loses the position, so the entry is looked up again by its key before it
    // is shown.
    openList();
    if (m_dm->CEPrimaNotaMov->locate(L("IDPRIMANOTA"), id))
        reloadReg();
    setMode(kRicerca);
    return true;
}

void TFormGestPrimaNota::InserisciDettaglio()
{
    if (m_mode != kModifica && m_mode != kInserimento)
        return;
    // A local copy goes to the dialog, so m_reg keeps its key whatever the dialog does with the
    // argument.
    QString id = m_reg.IdPrimaNota;
    TFormDlgDettPrimaNota::ShowForm(id, QString(), kInserimento);
    // Done whatever the dialog's outcome, as its result is not looked at here.
    refreshLines();
}

void TFormGestPrimaNota::ModificaDettaglio()
{
    if ((m_mode != kModifica && m_mode != kInserimento) || !hasLines())
        return;
    QString id = m_reg.IdPrimaNota;
    const QString line = m_dm->CEDettPrimaNota->fieldByName(L("IDRIGHEPRINOT"))->asString();
    // The line is identified before the dialog opens, and the queries are reread just when the
    // change was confirmed.
    if (TFormDlgDettPrimaNota::ShowForm(id, line, kModifica) == 1)
        refreshLines();
    // The setting is static and shared, so it is stated again after the dialog; this method runs
    // in the edit modes alone, where true is the right value.
    TFramePNotaCdC::SetEditable(true);
    Totals();
}

void TFormGestPrimaNota::CancellaDettaglio()
{
    if ((m_mode != kModifica && m_mode != kInserimento) || !hasLines())
        return;
    if (ShowMsgDlg(caption(), tr("Sicuri di voler cancellare il dettaglio selezionato?"), IconWarning, BtnSi | BtnNo) == ResultYes) {
        QStringList args{m_dm->CEDettPrimaNota->fieldByName(L("IDRIGHEPRINOT"))->asString(), GetSessionCode()};
        // Takes effect on the server at once, without waiting for Conferma; the lines are then
        // reread whether or not it succeeded.
        call("fnCERighePriNotDel", args);
        refreshLines();
    }
    Totals();
}

void TFormGestPrimaNota::Dettagli()
{
    // The same rule that enables the button, repeated because the method can be called without it.
    if (!m_reg.IdFaseBilFin.isEmpty() && m_reg.IdFaseBilFin.toInt() < 11)
        TFormDlgDettMovPNot::ShowForm(m_reg.IdFaseBilFin, m_reg.IdPrimaNota);
}

void TFormGestPrimaNota::closeEvent(QCloseEvent* event)
{
    // The window's own close is refused and done() decides: if the user answers no, the form
    // simply stays open.
    event->ignore();
    done(0);
}

// The common way out: Esci, the window's close button and Esc, which QDialog turns into reject(),
// end here. An entry under edit is settled first, and a refusal by the user or the server keeps
// the form open.
void TFormGestPrimaNota::done(int result)
{
    if (m_mode == kModifica || m_mode == kInserimento) {
        if (ShowMsgDlg(caption(), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
            return;
        // the lock goes in both modes: no entry stays held once the form is closed
        if (!releaseOrDrop())
            return;
        // From here nothing is being edited, so a further call would not ask again.
        m_mode = kViste;
    }
    // Set before the queries close, for the sake of the year combo's handler.
    m_closing = true;
    // The cost centre queries are closed before the lines they depend on, and the lines before the
    // list.
    for (TCVOraQuery* q : {m_dm->CGAzioni, m_dm->CEPriNotCdCZORAK, m_dm->CEPriNotCdC, m_dm->CEFasiBilFin, m_dm->CEDettPrimaNota,
                           m_dm->CEPrimaNotaMov, m_dm->CFAnno})
        q->close();
    QDialog::done(result);
}

} // namespace corvan::economic
