/*
 * Runs the register of creditors and debtors as a search list and a tabbed record in one dialog,
 * driven by the mode in m_mode. The list query picks the subject, LoadRecord finds the same code
 * in the full record query and fills the edits, and Conferma turns the edits into arguments for
 * the stored functions. SetMainMode is the gate between modes: it checks rights, takes or releases
 * the record lock, then refreshes tabs, fields and commands. The queries belong to a shared data
 * module, so closeData gives them back with their default filters.
 */
#include "creditors/FrmDebCred.h"
#include "creditors/NationList.h"
#include "core/controls/ScrollPage.h"
#include "core/controls/Captions.h"
#include "core/forms/FrameGestAttesa.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/CreditorsOptions.h"
#include "creditors/CreditorsPaymentForms.h" // [payments pages]
#include "creditors/FramPagamenti.h"
#include "creditors/FramUfficiIPA.h"
#include "creditors/FrmBanche.h"
#include "creditors/FrmDMServizi.h"
#include "creditors/FrmDlgComuni.h"
#include "creditors/FrmDlgRuoliInv.h"
#include "creditors/FrmStampaCredDeb.h"
#include "creditors/PlacesSupport.h"
#include "database/creditors/CreditorsCalls.h"
#include "values/Formats.h"

#include <QCoreApplication>
#include <QEvent>
#include <QButtonGroup>
#include <QHeaderView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QHash>
#include <QScreen>
#include <QSet>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::creditors {

using controls::TCVEdit;

namespace {

const QString kPk = QStringLiteral("PkGestServ");
// Position of the offices tab in the order buildUi adds them: 0 subject, 1 payments, 2 accounting,
// 3 offices. The other positions are written as plain numbers in this file, so a new tab in
// between would shift them all.
constexpr int kOfficesPage = 3;
// Guarded pointer to the form that ShowForm runs. It becomes null when that form is destroyed,
// which lets ShowForm open a new one.
QPointer<TFormDebCred> g_open;

// The list model draws disabled subjects struck out.
class StrikeDelegate : public QStyledItemDelegate {
public:
    StrikeDelegate(const TFormDebCred* form, QObject* parent) : QStyledItemDelegate(parent), m_form(form) { }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Column 0 of the list must stay IDCREDDEB: whichever column is being painted, the code is
        // read from there, as the raw value and not the displayed text.
        const qint64 code = index.sibling(index.row(), 0).data(DataSetModel::ValueRole).toLongLong();
        if (m_form->IsStruckOut(code))
            option->font.setStrikeOut(true);
    }

private:
    const TFormDebCred* m_form;
};

// The object name matters beyond styling: ClearRecord spares the edits whose name ends in "Ric",
// and PlaceCaptions drops the first three letters to name a caption. A maxLength of 0 leaves the
// default limit.
TCVEdit* Edit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = new TCVEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The captions over the postcode, municipality and province edits of a place, on the row above them.
void PlaceCaptions(QGridLayout* grid, int row, std::initializer_list<TCVEdit*> edits, TrFunction tr)
{
    static const char* const captions[] = {QT_TRANSLATE_NOOP("corvan::creditors::TFormDebCred", "C.A.P."),
                                           QT_TRANSLATE_NOOP("corvan::creditors::TFormDebCred", "Comune"),
                                           QT_TRANSLATE_NOOP("corvan::creditors::TFormDebCred", "Prov.")};
    int col = 1;
    // Columns start at 1 because column 0 holds the row's own label, hence the col - 1 for the
    // text. The edits must come as postcode, municipality, province and be no more than three, the
    // size of the caption array. EdtCapRes, for example, gets a label named CaptionCapRes.
    for (TCVEdit* e : edits) {
        auto* l = TrCaption(new QLabel(e->parentWidget()), captions[col - 1], tr);
        l->setObjectName(QStringLiteral("Caption") + e->objectName().mid(3));
        l->setBuddy(e);
        l->setStyleSheet(QStringLiteral("color: #505050;"));
        grid->addWidget(l, row, col++);
    }
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, TrFunction tr)
{
    auto* r = TrCaption(new QRadioButton(parent), caption, tr);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// The shapes the fiscal code and the VAT number may take while typed. A rule limits typing only:
// a stored value is always shown whole, whatever its shape.
const QString kCfPerson = QStringLiteral("[A-Za-z]{0,6}|[A-Za-z]{6}[0-9]{0,2}|[A-Za-z]{6}[0-9]{2}[A-Za-z]|"
                                         "[A-Za-z]{6}[0-9]{2}[A-Za-z][0-9]{0,2}|[A-Za-z]{6}[0-9]{2}[A-Za-z][0-9]{2}[A-Za-z]|"
                                         "[A-Za-z]{6}[0-9]{2}[A-Za-z][0-9]{2}[A-Za-z][0-9]{0,3}|"
                                         "[A-Za-z]{6}[0-9]{2}[A-Za-z][0-9]{2}[A-Za-z][0-9]{3}[A-Za-z]");
// Omocodia: the digit positions may hold their substitution letters.
const QString kCfOmocode = QStringLiteral("[A-Za-z]{0,6}|[A-Za-z]{6}[A-Za-z0-9]{0,2}|[A-Za-z]{6}[A-Za-z0-9]{2}[A-Za-z]|"
                                          "[A-Za-z]{6}[A-Za-z0-9]{2}[A-Za-z][A-Za-z0-9]{0,2}|"
                                          "[A-Za-z]{6}[A-Za-z0-9]{2}[A-Za-z][A-Za-z0-9]{2}[A-Za-z][A-Za-z0-9]{0,3}|"
                                          "[A-Za-z]{6}[A-Za-z0-9]{2}[A-Za-z][A-Za-z0-9]{2}[A-Za-z][A-Za-z0-9]{3}[A-Za-z]");
// A legal person's code (11 digits, or 16 characters): letters or digits.
const QString kCfOther = QStringLiteral("[A-Za-z0-9]{0,16}");
// The lower bound of 0 lets the field be empty or half typed; the exact length of 11 is tested
// only in ControllaPartitaIva.
const QString kVatItalian = QStringLiteral("[0-9]{0,11}");
const QString kVatForeign = QStringLiteral("[A-Za-z0-9]{0,30}");

// An empty pattern removes the validator and leaves only the length limit. The pattern is also
// kept in the "typingRule" property, which LoadRecord reads to know which rule is in force.
void SetTypingRule(TCVEdit* e, const QString& pattern, int maxLength)
{
    e->setMaxLength(maxLength);
    e->setValidator(pattern.isEmpty() ? nullptr : new QRegularExpressionValidator(QRegularExpression(pattern), e));
    e->setProperty("typingRule", pattern);
}

} // namespace

// The order matters. The module is acquired first because buildUi ties the grid and the code edit
// to its data sources; the controls must exist before openData fills the combos; and SetMainMode
// needs the tabs and the status bar. The payment pages are installed after that, into the slots
// buildUi left for them.
TFormDebCred::TFormDebCred(const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : QDialog(parent), m_caption(caption), m_user(user), m_rights(rights)
{
    setObjectName(QStringLiteral("FormDebCred"));
    setWindowTitle(caption);
    // Must exist before the grid paints, since its delegate looks up each row here.
    m_disabled = new QSet<qint64>();
    m_dm = TDMServizi::Acquire();
    buildUi();
    table::ShowRightsAndUser(StatusBar, rights.left(5), user, table::UserBlanks::Two);
    openData();
    PgcRecord->setCurrentIndex(0);
    SetMainMode(ModeViste);
    // [payments pages] "Dati Pagamenti" and "Situazione Contabile" come from the payment forms.
    m_pages = InstallRegisterPages(this, user, rights);
    forms::ApplySessionLanguage(this);
    // wide enough for every command where the screen allows it
    int commands = FrameLang->sizeHint().width() + 40;
    // Only buttons sitting directly in the tool bar are added up; the search on the whole form
    // also returns buttons of the record pages, which the parent's name filters out.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->parentWidget() && b->parentWidget()->objectName() == QLatin1String("BarComandi"))
            commands += b->sizeHint().width() + 4;
    const QScreen* screen = this->screen();
    const int room = screen ? screen->availableGeometry().width() : commands;
    // The width is the room the commands need, cut to the screen, but not below the layout's own
    // hint. Commands needing 1700 on a screen 1366 wide give 1366, and the rest goes to the tool
    // bar's overflow menu.
    resize(qMax(sizeHint().width(), qMin(commands, room)), sizeHint().height());
}

TFormDebCred::~TFormDebCred()
{
    // the pages filter the buttons' events, which the dialog's hiding sends after this body
    delete m_pages;
    // closeEvent sets m_closing once it has released the lock and closed the data. If the form
    // ends without passing through it, both are done here.
    if (!m_closing) {
        releaseLock();
        closeData();
    }
    // The grids keep their layout on destruction: they go before the module's data sets.
    delete GrdLista;
    GrdLista = nullptr;
    delete FramUffici;
    FramUffici = nullptr;
    // After the grid, whose delegate reads this set while painting.
    delete m_disabled;
    // Last, because it may delete the module together with the data sets that the grid and the
    // offices frame were using.
    TDMServizi::Release();
}

TFormDebCred* TFormDebCred::OpenInstance() { return g_open; }

// Modal and single: exec returns when the form closes, and a call made while one is open does
// nothing. The form lives on the stack, so its destructor runs on return and clears g_open.
void TFormDebCred::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    if (g_open)
        return;
    TFormDebCred form(caption, user, rights);
    g_open = &form;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

void TFormDebCred::closeEvent(QCloseEvent* event)
{
    if (FramUffici && FramUffici->Editing())
        FramUffici->Abbandona();
    // If the lock cannot be released the form stays open, so the subject is not left locked with
    // nobody editing it.
    if (m_mode == ModeModificaReg && !releaseLock()) {
        event->ignore();
        return;
    }
    // Set before the data is closed, so the destructor does not repeat the work.
    m_closing = true;
    closeData();
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- layout

void TFormDebCred::buildUi()
{
    auto* root = new QVBoxLayout(this);
    // The commands sit in a tool bar so that on a narrow screen the last ones move into its
    // overflow menu instead of widening the window past the screen.
    auto* top = new QHBoxLayout();
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("BarComandi"));
    bar->setStyleSheet(QStringLiteral("QToolBar { border: none; spacing: 4px; }"));
    // Takes the button member by reference, so one call creates the button, stores it, puts it in
    // the bar and connects it. The bar becomes its parent, which the width calculation in the
    // constructor relies on.
    auto btn = [&](QPushButton*& b, const char* name, const char* caption, auto slot) {
        b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    btn(BtnVisualizza, "BtnVisualizza", QT_TR_NOOP("Visualizza"), [this] { Visualizza(); });
    btn(BtnInserimento, "BtnInserimento", QT_TR_NOOP("Inserimento"), [this] { Inserimento(); });
    btn(BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica"), [this] { Modifica(); });
    btn(BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella"), [this] { Cancella(); });
    btn(BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona"), [this] { Abbandona(); });
    btn(BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma"), [this] { Conferma(); });
    btn(BtnComuni, "BtnComuni", QT_TR_NOOP("Comuni"), [this] { TFormDlgComuni::ShowForm(m_caption, m_user, m_rights); });
    btn(BtnBanche, "BtnBanche", QT_TR_NOOP("Banche"), [this] {
        if (TDMServizi::Session() && TDMServizi::Proc())
            TFormDlgBanca::ShowForm(TDMServizi::Session(), TDMServizi::Proc(), m_caption, m_user, m_rights, this);
    });
    btn(BtnAbilita, "BtnAbilita", QT_TR_NOOP("Abilita/Disabilita"), [this] { AbilitaDisabilita(); });
    btn(BtnRuoli, "BtnRuoli", QT_TR_NOOP("Ruoli"), [this] { Ruoli(); });
    btn(BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"), [this] { Stampa(); });
    btn(BtnAggiorna, "BtnAggiorna", QT_TR_NOOP("Aggiorna"), [this] { Aggiorna(); });
    btn(BtnPrimo, "BtnPrimo", QT_TR_NOOP("|<"), [this] { navigate(0); });
    btn(BtnPrecedente, "BtnPrecedente", QT_TR_NOOP("<"), [this] { navigate(1); });
    btn(BtnSuccessivo, "BtnSuccessivo", QT_TR_NOOP(">"), [this] { navigate(2); });
    btn(BtnUltimo, "BtnUltimo", QT_TR_NOOP(">|"), [this] { navigate(3); });
    btn(BtnEsci, "BtnEsci", QT_TR_NOOP("Esci"), [this] { Esci(); });
    // the arrows need no more room than their two characters
    for (QPushButton* b : { BtnPrimo, BtnPrecedente, BtnSuccessivo, BtnUltimo })
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("M>|M")) + 8);
    top->addWidget(bar, 1);
    // outside the tool bar: it shows and hides itself with the body's languages
    FrameLang = new forms::TFrmFramLang(this);
    top->addWidget(FrameLang);
    root->addLayout(top);

    PgcMain = new QStackedWidget(this);
    PgcMain->setObjectName(QStringLiteral("PgcMain"));
    root->addWidget(PgcMain, 1);

    // --- list page
    auto* list = new QWidget(PgcMain);
    list->setObjectName(QStringLiteral("TabLista"));
    auto* ll = new QVBoxLayout(list);
    auto* crit = TrCaption(new QGroupBox(list), QT_TR_NOOP(" Criteri di Ricerca "), tr);
    auto* cl = new QGridLayout(crit);
    // Each change of a criterion runs the search at once; there is no separate search command.
    auto chk = [&](QCheckBox*& c, const char* name, const char* caption, int row, int col) {
        c = TrCaption(new QCheckBox(crit), caption, tr);
        c->setObjectName(QString::fromLatin1(name));
        cl->addWidget(c, row, col);
        connect(c, &QCheckBox::toggled, this, [this] { ApplySearch(); });
    };
    chk(ChkEntrambi, "ChkEntrambi", QT_TR_NOOP("Entrambi"), 0, 0);
    chk(ChkCreditori, "ChkCreditori", QT_TR_NOOP("Creditori"), 0, 1);
    chk(ChkDebitori, "ChkDebitori", QT_TR_NOOP("Debitori"), 0, 2);
    chk(ChkTutti, "ChkTutti", QT_TR_NOOP("Tutti"), 0, 3);
    chk(ChkDipendenti, "ChkDipendenti", QT_TR_NOOP("Dipendenti"), 1, 0);
    chk(ChkEconomo, "ChkEconomo", QT_TR_NOOP("Economo"), 1, 1);
    chk(ChkConsegnatario, "ChkConsegnatario", QT_TR_NOOP("Consegnatario"), 1, 2);
    chk(ChkConcessionario, "ChkConcessionario", QT_TR_NOOP("Concessionario"), 1, 3);
    chk(ChkFunzionario, "ChkFunzionario", QT_TR_NOOP("Funzionario"), 1, 4);
    // Checked with the signals off because ApplySearch would otherwise run now, before the radio
    // groups and edits it reads have been created.
    ChkTutti->blockSignals(true);
    ChkTutti->setChecked(true);
    ChkTutti->blockSignals(false);
    for (QCheckBox* c : {ChkEntrambi, ChkCreditori, ChkDebitori})
        c->setEnabled(false);
    // While "Tutti" is on, the three kind boxes are off and disabled. They are cleared silently,
    // so that switching "Tutti" on does not start a search for each box that was set.
    connect(ChkTutti, &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox* c : {ChkEntrambi, ChkCreditori, ChkDebitori}) {
            c->setEnabled(!on);
            if (on) {
                c->blockSignals(true);
                c->setChecked(false);
                c->blockSignals(false);
            }
        }
    });
    // The position in the caption list becomes the button's id, and SearchCondition uses that id
    // to choose the value: in RgTipoRic 0 is no restriction, 1 "F", 2 "G" and 3 "D". New captions
    // must keep this correspondence.
    auto radios = [&](QButtonGroup*& g, const char* name, const std::vector<const char*>& captions, int row) {
        g = new QButtonGroup(crit);
        g->setObjectName(QString::fromLatin1(name));
        auto* box = new QHBoxLayout();
        for (int i = 0; i < int(captions.size()); ++i) {
            auto* r = TrCaption(new QRadioButton(crit), captions[i], tr);
            r->setObjectName(QString::fromLatin1(name) + QString::number(i));
            g->addButton(r, i);
            box->addWidget(r);
        }
        // Done before the connection below, so the initial choice starts no search.
        g->button(0)->setChecked(true);
        cl->addLayout(box, row, 0, 1, 5);
        // A change of choice signals twice, once for the button going off and once for the one
        // coming on; only the second runs the search.
        connect(g, &QButtonGroup::idToggled, this, [this](int, bool on) { if (on) ApplySearch(); });
    };
    radios(RgTipoRic, "RgTipoRic", {QT_TR_NOOP("Tutti"), QT_TR_NOOP("Fisica"), QT_TR_NOOP("Giuridica"), QT_TR_NOOP("Diversi")}, 2);
    radios(RgAttivoRic, "RgAttivoRic", {QT_TR_NOOP("Tutti"), QT_TR_NOOP("Abilitati"), QT_TR_NOOP("Disabilitati")}, 3);
    EdtCodiceRic = Edit(crit, "EdtCodiceRic", 9);
    EdtDenominazioneRic = Edit(crit, "EdtDenominazioneRic");
    EdtCodFiscRic = Edit(crit, "EdtCodFiscRic");
    EdtPartIvaRic = Edit(crit, "EdtPartIvaRic");
    LblCredDeb = TrCaption(new QLabel(crit), QT_TR_NOOP("Cred./Deb."), tr);
    LblCredDeb->setObjectName(QStringLiteral("LblCredDeb"));
    LblCredDeb->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the clicks on this label and on the two municipality labels
    // are caught in eventFilter.
    LblCredDeb->installEventFilter(this);
    cl->addWidget(LblCredDeb, 4, 0);
    cl->addWidget(EdtCodiceRic, 4, 1);
    cl->addWidget(EdtDenominazioneRic, 4, 2, 1, 3);
    cl->addWidget(TrCaption(new QLabel(crit), QT_TR_NOOP("Cod. Fiscale"), tr), 5, 0);
    cl->addWidget(EdtCodFiscRic, 5, 1);
    cl->addWidget(TrCaption(new QLabel(crit), QT_TR_NOOP("Part. IVA"), tr), 5, 2);
    cl->addWidget(EdtPartIvaRic, 5, 3);
    // the code typed is checked against the list the criteria give
    EdtCodiceRic->SetLookupSource(m_dm->DSDesAnCredDeb);
    EdtCodiceRic->SetLookupField(QStringLiteral("IDCREDDEB"));
    EdtCodiceRic->EnabledValidation = true;
    connect(EdtCodiceRic, &TCVEdit::OnExit, this, [this] { CodeSearchExit(); });
    for (TCVEdit* e : {EdtDenominazioneRic, EdtCodFiscRic, EdtPartIvaRic})
        connect(e, &TCVEdit::OnExit, this, [this] { ApplySearch(); });
    ll->addWidget(crit);
    GrdLista = new controls::TCVwwDBGrid(list);
    GrdLista->setObjectName(QStringLiteral("GrdLista"));
    GrdLista->SetDataSource(m_dm->DSDesAnCredDeb);
    GrdLista->SetColumns({QStringLiteral("IDCREDDEB"), QStringLiteral("DENOMINAZIONE"), QStringLiteral("FLCREDDEB"),
                          QStringLiteral("CODFISC"), QStringLiteral("PARTIVA")});
    GrdLista->setItemDelegate(new StrikeDelegate(this, GrdLista));
    connect(GrdLista, &QAbstractItemView::doubleClicked, this, [this] { if (m_mode == ModeViste) Visualizza(); });
    ll->addWidget(GrdLista, 1);
    PgcMain->addWidget(list);

    // --- record page
    auto* rec = new QWidget(PgcMain);
    rec->setObjectName(QStringLiteral("TabRecord"));
    auto* rl = new QVBoxLayout(rec);
    PgcRecord = new QTabWidget(rec);
    PgcRecord->setObjectName(QStringLiteral("PgcRecord"));
    rl->addWidget(PgcRecord);
    PgcMain->addWidget(rec);

    auto* subj = new QWidget(PgcRecord);
    subj->setObjectName(QStringLiteral("TabAnagrafica"));
    auto* sl = new QVBoxLayout(subj);
    auto* head = new QHBoxLayout();
    LblCodice = new QLabel(subj);
    LblCodice->setObjectName(QStringLiteral("LblCodice"));
    LblDisabilitato = TrCaption(new QLabel(subj), QT_TR_NOOP("Disabilitato"), tr);
    LblDisabilitato->setObjectName(QStringLiteral("LblDisabilitato"));
    LblDisabilitato->setStyleSheet(QStringLiteral("color: red"));
    head->addWidget(LblCodice);
    head->addWidget(LblDisabilitato);
    auto* gTipo = TrCaption(new QGroupBox(subj), QT_TR_NOOP(" Tipo "), tr);
    auto* tl = new QHBoxLayout(gTipo);
    RbFisica = Radio(gTipo, "RbFisica", QT_TR_NOOP("Fisica"), tr);
    RbGiuridica = Radio(gTipo, "RbGiuridica", QT_TR_NOOP("Giuridica"), tr);
    RbDiversi = Radio(gTipo, "RbDiversi", QT_TR_NOOP("Diversi"), tr);
    for (auto* r : {RbFisica, RbGiuridica, RbDiversi}) {
        tl->addWidget(r);
        // Reacts only to the button coming on, once per change. During loading it stays quiet,
        // because LoadRecord calls typeChanged itself at the right moment.
        connect(r, &QRadioButton::toggled, this, [this](bool on) { if (on && !m_loading) typeChanged(); });
    }
    auto* gSogg = TrCaption(new QGroupBox(subj), QT_TR_NOOP(" Soggetto "), tr);
    auto* kl = new QHBoxLayout(gSogg);
    RbCreditore = Radio(gSogg, "RbCreditore", QT_TR_NOOP("Creditore"), tr);
    RbDebitore = Radio(gSogg, "RbDebitore", QT_TR_NOOP("Debitore"), tr);
    RbEntrambi = Radio(gSogg, "RbEntrambi", QT_TR_NOOP("Entrambi"), tr);
    for (auto* r : {RbCreditore, RbDebitore, RbEntrambi})
        kl->addWidget(r);
    ChkAvviso = TrCaption(new QCheckBox(subj), QT_TR_NOOP("Invio avviso di pagamento"), tr);
    ChkAvviso->setObjectName(QStringLiteral("ChkAvviso"));
    head->addWidget(gTipo);
    head->addWidget(gSogg);
    head->addWidget(ChkAvviso);
    CmbLingua = new QComboBox(subj);
    CmbLingua->setObjectName(QStringLiteral("CmbLingua"));
    CmbLingua->hide();
    head->addWidget(CmbLingua);
    sl->addLayout(head);

    auto* gId = TrCaption(new QGroupBox(subj), QT_TR_NOOP(" Dati Identificativi "), tr);
    auto* il = new QGridLayout(gId);
    LblCognome = TrCaption(new QLabel(gId), QT_TR_NOOP("Cognome"), tr);
    EdtCognome = Edit(gId, "EdtCognome", 45);
    EdtRagSoc = Edit(gId, "EdtRagSoc", 255);
    EdtNome = Edit(gId, "EdtNome", 45);
    EdtTelefono = Edit(gId, "EdtTelefono", 20);
    EdtCellulare = Edit(gId, "EdtCellulare", 20);
    EdtFax = Edit(gId, "EdtFax", 20);
    EdtEmail = Edit(gId, "EdtEmail", 50);
    il->addWidget(LblCognome, 0, 0);
    il->addWidget(EdtCognome, 0, 1);
    il->addWidget(EdtRagSoc, 0, 2);
    il->addWidget(TrCaption(new QLabel(gId), QT_TR_NOOP("Nome"), tr), 0, 3);
    il->addWidget(EdtNome, 0, 4);
    il->addWidget(TrCaption(new QLabel(gId), QT_TR_NOOP("Telefono"), tr), 1, 0);
    il->addWidget(EdtTelefono, 1, 1);
    il->addWidget(TrCaption(new QLabel(gId), QT_TR_NOOP("Cellulare"), tr), 1, 2);
    il->addWidget(EdtCellulare, 1, 3);
    il->addWidget(TrCaption(new QLabel(gId), QT_TR_NOOP("Fax"), tr), 2, 0);
    il->addWidget(EdtFax, 2, 1);
    il->addWidget(TrCaption(new QLabel(gId), QT_TR_NOOP("e-mail"), tr), 2, 2);
    il->addWidget(EdtEmail, 2, 3);
    sl->addWidget(gId);

    GrpPersonaFisica = TrCaption(new QGroupBox(subj), QT_TR_NOOP(" Dati Persona Fisica "), tr);
    GrpPersonaFisica->setObjectName(QStringLiteral("GrpPersonaFisica"));
    auto* pl = new QGridLayout(GrpPersonaFisica);
    EdtDataNascita = Edit(GrpPersonaFisica, "EdtDataNascita", 10);
    EdtDataNascita->SetEditMask(QStringLiteral("99/99/9999"));
    RbMaschio = Radio(GrpPersonaFisica, "RbMaschio", QT_TR_NOOP("Maschio"), tr);
    RbFemmina = Radio(GrpPersonaFisica, "RbFemmina", QT_TR_NOOP("Femmina"), tr);
    // The sex and birthplace buttons share one parent, and Qt makes radio buttons of the same
    // parent exclude each other. Separate groups keep the two choices independent.
    auto* sexGroup = new QButtonGroup(GrpPersonaFisica);
    sexGroup->addButton(RbMaschio);
    sexGroup->addButton(RbFemmina);
    RbNascItaliana = Radio(GrpPersonaFisica, "RbNascItaliana", QT_TR_NOOP("Italiana"), tr);
    RbNascEstera = Radio(GrpPersonaFisica, "RbNascEstera", QT_TR_NOOP("Estera"), tr);
    auto* birthGroup = new QButtonGroup(GrpPersonaFisica);
    birthGroup->addButton(RbNascItaliana);
    birthGroup->addButton(RbNascEstera);
    // One connection is enough for both directions, since this button toggles whenever the choice
    // between the two changes.
    connect(RbNascEstera, &QRadioButton::toggled, this, [this] { if (!m_loading) birthLocationChanged(); });
    EdtCapNascita = Edit(GrpPersonaFisica, "EdtCapNascita", 10);
    EdtComuneNascita = Edit(GrpPersonaFisica, "EdtComuneNascita");
    EdtProvNascita = Edit(GrpPersonaFisica, "EdtProvNascita", 2);
    CmbStatoNascita = new QComboBox(GrpPersonaFisica);
    CmbStatoNascita->setObjectName(QStringLiteral("CmbStatoNascita"));
    pl->addWidget(TrCaption(new QLabel(GrpPersonaFisica), QT_TR_NOOP("Data di Nascita"), tr), 0, 0);
    pl->addWidget(EdtDataNascita, 0, 1);
    pl->addWidget(RbMaschio, 0, 2);
    pl->addWidget(RbFemmina, 0, 3);
    pl->addWidget(TrCaption(new QLabel(GrpPersonaFisica), QT_TR_NOOP(" Località di nascita "), tr), 1, 0);
    pl->addWidget(RbNascItaliana, 1, 1);
    pl->addWidget(RbNascEstera, 1, 2);
    LblComuneNascita = TrCaption(new QLabel(GrpPersonaFisica), QT_TR_NOOP("Comune di Nascita"), tr);
    LblComuneNascita->setObjectName(QStringLiteral("LblComuneNascita"));
    LblComuneNascita->setCursor(Qt::PointingHandCursor);
    LblComuneNascita->installEventFilter(this);
    PlaceCaptions(pl, 2, {EdtCapNascita, EdtComuneNascita, EdtProvNascita}, tr);
    pl->addWidget(LblComuneNascita, 3, 0);
    pl->addWidget(EdtCapNascita, 3, 1);
    pl->addWidget(EdtComuneNascita, 3, 2);
    pl->addWidget(EdtProvNascita, 3, 3);
    pl->addWidget(TrCaption(new QLabel(GrpPersonaFisica), QT_TR_NOOP("Stato Estero"), tr), 4, 0);
    pl->addWidget(CmbStatoNascita, 4, 1, 1, 3);
    for (TCVEdit* e : {EdtCapNascita, EdtComuneNascita, EdtProvNascita})
        connect(e, &TCVEdit::OnExit, this, [this, e] { BirthPlaceExit(e); });
    sl->addWidget(GrpPersonaFisica);

    GrpFiscali = TrCaption(new QGroupBox(subj), QT_TR_NOOP(" Dati Fiscali "), tr);
    GrpFiscali->setObjectName(QStringLiteral("GrpFiscali"));
    auto* fl = new QGridLayout(GrpFiscali);
    EdtCodFisc = Edit(GrpFiscali, "EdtCodFisc", 30);
    // textEdited fires for typing and not for SetText, so the correction does not call itself.
    // Setting the text moves the cursor to the end, so its position is put back for users who
    // correct a letter in the middle.
    connect(EdtCodFisc, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int at = EdtCodFisc->cursorPosition();
            EdtCodFisc->setText(text.toUpper());
            EdtCodFisc->setCursorPosition(at);
        }
    });
    EdtPartIva = Edit(GrpFiscali, "EdtPartIva", 30);
    RbNazItaliana = Radio(GrpFiscali, "RbNazItaliana", QT_TR_NOOP("Italiana"), tr);
    RbNazEstera = Radio(GrpFiscali, "RbNazEstera", QT_TR_NOOP("Estera"), tr);
    auto* natGroup = new QButtonGroup(GrpFiscali);
    natGroup->addButton(RbNazItaliana);
    natGroup->addButton(RbNazEstera);
    connect(RbNazEstera, &QRadioButton::toggled, this, [this] { if (!m_loading) nationalityChanged(); });
    CmbNazioneFisc = new QComboBox(GrpFiscali);
    CmbNazioneFisc->setObjectName(QStringLiteral("CmbNazioneFisc"));
    EdtCodPaese = Edit(GrpFiscali, "EdtCodPaese", 2);
    EdtCodPaese->setReadOnly(true);
    // The country code is never typed: it follows the chosen nation, read from the extra role
    // stored with each entry.
    connect(CmbNazioneFisc, &QComboBox::currentIndexChanged, this, [this] {
        EdtCodPaese->SetText(CmbNazioneFisc->currentData(kCountryCodeRole).toString());
    });
    BtnCalcolaCF = TrCaption(new QPushButton(GrpFiscali), QT_TR_NOOP("Calcola codice fiscale"), tr);
    BtnCalcolaCF->setObjectName(QStringLiteral("BtnCalcolaCF"));
    BtnOmocodice = TrCaption(new QPushButton(GrpFiscali), QT_TR_NOOP("Omocodice"), tr);
    BtnOmocodice->setObjectName(QStringLiteral("BtnOmocodice"));
    BtnControllaPIva = TrCaption(new QPushButton(GrpFiscali), QT_TR_NOOP("Controlla la correttezza della Partita IVA"), tr);
    BtnControllaPIva->setObjectName(QStringLiteral("BtnControllaPIva"));
    connect(BtnCalcolaCF, &QPushButton::clicked, this, [this] { CalcolaCodiceFiscale(); });
    connect(BtnOmocodice, &QPushButton::clicked, this, [this] { Omocodice(); });
    connect(BtnControllaPIva, &QPushButton::clicked, this, [this] { ControllaPartitaIva(); });
    fl->addWidget(TrCaption(new QLabel(GrpFiscali), QT_TR_NOOP("Cod. Fiscale"), tr), 0, 0);
    fl->addWidget(EdtCodFisc, 0, 1);
    fl->addWidget(BtnCalcolaCF, 0, 2);
    fl->addWidget(BtnOmocodice, 0, 3);
    fl->addWidget(TrCaption(new QLabel(GrpFiscali), QT_TR_NOOP("Part. IVA"), tr), 1, 0);
    fl->addWidget(EdtPartIva, 1, 1);
    fl->addWidget(BtnControllaPIva, 1, 2, 1, 2);
    fl->addWidget(TrCaption(new QLabel(GrpFiscali), QT_TR_NOOP(" Nazionalità "), tr), 2, 0);
    fl->addWidget(RbNazItaliana, 2, 1);
    fl->addWidget(RbNazEstera, 2, 2);
    fl->addWidget(TrCaption(new QLabel(GrpFiscali), QT_TR_NOOP("Nazione"), tr), 3, 0);
    fl->addWidget(CmbNazioneFisc, 3, 1, 1, 2);
    fl->addWidget(EdtCodPaese, 3, 3);
    sl->addWidget(GrpFiscali);

    GrpResidenza = TrCaption(new QGroupBox(subj), QT_TR_NOOP(" Residenza "), tr);
    GrpResidenza->setObjectName(QStringLiteral("GrpResidenza"));
    auto* al = new QGridLayout(GrpResidenza);
    EdtIndirizzo = Edit(GrpResidenza, "EdtIndirizzo", 85);
    EdtCapRes = Edit(GrpResidenza, "EdtCapRes", 10);
    EdtComuneRes = Edit(GrpResidenza, "EdtComuneRes");
    EdtProvRes = Edit(GrpResidenza, "EdtProvRes", 2);
    al->addWidget(TrCaption(new QLabel(GrpResidenza), QT_TR_NOOP("Indirizzo"), tr), 0, 0);
    al->addWidget(EdtIndirizzo, 0, 1, 1, 3);
    LblComuneRes = TrCaption(new QLabel(GrpResidenza), QT_TR_NOOP("Comune"), tr);
    LblComuneRes->setObjectName(QStringLiteral("LblComuneRes"));
    LblComuneRes->setCursor(Qt::PointingHandCursor);
    LblComuneRes->installEventFilter(this);
    PlaceCaptions(al, 1, {EdtCapRes, EdtComuneRes, EdtProvRes}, tr);
    al->addWidget(LblComuneRes, 2, 0);
    al->addWidget(EdtCapRes, 2, 1);
    al->addWidget(EdtComuneRes, 2, 2);
    al->addWidget(EdtProvRes, 2, 3);
    for (TCVEdit* e : {EdtCapRes, EdtComuneRes, EdtProvRes})
        connect(e, &TCVEdit::OnExit, this, [this, e] { ResidencePlaceExit(e); });
    sl->addWidget(GrpResidenza);

    auto* gNote = TrCaption(new QGroupBox(subj), QT_TR_NOOP(" Annotazioni "), tr);
    auto* nl = new QVBoxLayout(gNote);
    EdtNote = Edit(gNote, "EdtNote", 1023);
    // one text per language of the body, joined only in storage
    EdtNote->SetMultiLanguage(true);
    nl->addWidget(EdtNote);
    sl->addWidget(gNote);
    sl->addStretch(1);
    controls::ScrollPageContents(subj);
    PgcRecord->addTab(subj, QString());
    SetTrCaption(subj, QT_TR_NOOP("Anagrafica Creditore/Debitore"), tr, CaptionRole::TabTitle);

    // Slots of the payments and history frames.
    m_paymentsSlot = new QWidget(PgcRecord);
    m_paymentsSlot->setObjectName(QStringLiteral("TabPagamenti"));
    new QVBoxLayout(m_paymentsSlot);
    PgcRecord->addTab(m_paymentsSlot, QString());
    SetTrCaption(m_paymentsSlot, QT_TR_NOOP("Dati Pagamenti"), tr, CaptionRole::TabTitle);
    m_historySlot = new QWidget(PgcRecord);
    m_historySlot->setObjectName(QStringLiteral("TabStorico"));
    new QVBoxLayout(m_historySlot);
    PgcRecord->addTab(m_historySlot, QString());
    SetTrCaption(m_historySlot, QT_TR_NOOP("Situazione Contabile"), tr, CaptionRole::TabTitle);
    auto* ipa = new QWidget(PgcRecord);
    ipa->setObjectName(QStringLiteral("TabUfficiIPA"));
    auto* ipl = new QVBoxLayout(ipa);
    FramUffici = new TFramUfficiIPA(ipa);
    ipl->addWidget(FramUffici);
    // The offices frame has modes of its own, so the form's buttons must be worked out again
    // whenever they change.
    connect(FramUffici, &TFramUfficiIPA::ModeChanged, this, [this] { updateCommands(); });
    PgcRecord->addTab(ipa, QString());
    SetTrCaption(ipa, QT_TR_NOOP("Uffici IPA"), tr, CaptionRole::TabTitle);
    connect(PgcRecord, &QTabWidget::currentChanged, this, [this](int page) {
        // Leaving the offices page gives up an office being edited.
        if (page != kOfficesPage && FramUffici && FramUffici->Editing())
            FramUffici->Abbandona();
        updateCommands();
    });

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->AddPanel(QString(), 160);
    StatusBar->AddPanel(QString(), 200);
    // Panel 2 shows the current mode, written by SetMainMode or, on the offices page, by
    // updateCommands.
    StatusBar->AddPanel(QString(), 160);
    // the wait frame's text and animation take the last panel and come after it: the mode stays
    StatusBar->AddPanel(QStringLiteral("Hint"));
    root->addWidget(StatusBar);
}

// The frame must end up inside this slot: refreshPayees later looks for it among the slot's
// children.
void TFormDebCred::SetPaymentsFrame(QWidget* frame)
{
    frame->setParent(m_paymentsSlot);
    m_paymentsSlot->layout()->addWidget(frame);
}

void TFormDebCred::SetHistoryFrame(QWidget* frame)
{
    frame->setParent(m_historySlot);
    m_historySlot->layout()->addWidget(frame);
    // the figures of both sides are taller than a small screen leaves them
    controls::ScrollPageContents(m_historySlot);
}

// ---------------------------------------------------------------- data

void TFormDebCred::openData()
{
    m_dm->CFDesAnCredDeb->close();
    // The module's default condition hides disabled and replaced subjects, while this form lists
    // them too and strikes out the disabled ones. The filter is changed with the query closed, and
    // closeData puts the defaults back.
    m_dm->CFDesAnCredDeb->setFilterSql(QString());
    m_dm->CFDesAnCredDeb->open();
    m_dm->CFAnagrCredDeb->close();
    m_dm->CFAnagrCredDeb->setFilterSql(QString());
    m_dm->CFAnagrCredDeb->open();
    SetLabels(m_dm->CFDesAnCredDeb, {{QStringLiteral("IDCREDDEB"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Cred./Deb.")},
                                     {QStringLiteral("DENOMINAZIONE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione")},
                                     {QStringLiteral("FLCREDDEB"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Soggetto")},
                                     {QStringLiteral("CODFISC"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Fiscale")},
                                     {QStringLiteral("PARTIVA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Part. IVA")}});
    m_dm->CPNazioni->close();
    // Italy, key 1, is left out: for birthplace and nationality it is chosen with the "Italiana"
    // buttons, and the combos serve only the foreign case.
    m_dm->CPNazioni->setFilterSql(QStringLiteral(" IDRNAZIONE <> 1 "));
    m_dm->CPNazioni->open();
    // The entries are copied into both combos here, so a change of language needs renameNations to
    // reach them.
    fillNations(CmbStatoNascita);
    fillNations(CmbNazioneFisc);
    if (TCVOraSession* session = TDMServizi::Session())
        connect(session, &TCVOraSession::onLanguageChange, this, [this] { renameNations(); });
    fillLanguages();
    m_dm->CIUfficiIPA->open();
    loadDisabled();
}

// Undoes openData. The nations lose the condition that hid Italy, because other forms sharing the
// query need the full list.
void TFormDebCred::closeData()
{
    if (!m_dm)
        return;
    m_dm->CFDesAnCredDeb->close();
    m_dm->CFAnagrCredDeb->close();
    m_dm->CPNazioni->close();
    m_dm->CPNazioni->setFilterSql(QString());
    m_dm->CIUfficiIPA->close();
    // Another holder of the module sees the subjects as the module gives them.
    m_dm->RestoreDefaultFilters();
}

void TFormDebCred::fillNations(QComboBox* box) { FillNations(box, m_dm->CPNazioni); }

// The nations' names follow the language the user switches to; the choice stays.
void TFormDebCred::renameNations()
{
    for (QComboBox* box : {CmbStatoNascita, CmbNazioneFisc})
        RenameNations(box, m_dm->CPNazioni);
}

// Only a bilingual installation fills the combo; elsewhere it stays empty and hidden, and other
// methods take a count of zero to mean that no language is chosen. Each entry carries its language
// digit as data, which is what gets stored and searched.
void TFormDebCred::fillLanguages()
{
    CmbLingua->clear();
    const TServiziOptions options;
    if (print::IsInstallazioneBilingue(options)) {
        // A language is offered when its digit is followed by "S" in this option, and the digit
        // that opens the text is the preselected one. With "1S0S2N3N" the combo offers IT and DEU
        // and starts on DEU.
        const QString order = options.option(QStringLiteral("ORDCOLLANG")).value_or(QString());
        const char* names[] = {"IT", "DEU", "LAD", "FR"};
        for (int d = 0; d < 4; ++d)
            if (order.contains(QString::number(d) + QLatin1Char('S')))
                CmbLingua->addItem(QString::fromLatin1(names[d]), d);
        if (CmbLingua->count() > 0) {
            const QChar first = order.isEmpty() ? QChar() : order.at(0);
            // If the opening digit is not among the languages offered, findData gives -1 and the
            // first entry is taken instead.
            CmbLingua->setCurrentIndex(first.isDigit() ? qMax(0, CmbLingua->findData(first.digitValue())) : 0);
        }
    }
    CmbLingua->setVisible(CmbLingua->count() > 0);
}

// Turns the language digit into the letter sent to the database: 0 gives I, 1 D, 2 L and 3 F.
// LoadRecord holds the reverse mapping, so the two must change together.
QString TFormDebCred::languageLetter() const
{
    if (CmbLingua->count() == 0 || CmbLingua->currentIndex() < 0)
        return {};
    static const char* letters[] = {"I", "D", "L", "F"};
    const int d = CmbLingua->currentData().toInt();
    return d >= 0 && d < 4 ? QString::fromLatin1(letters[d]) : QString();
}

// The disabled codes are kept in memory because the delegate asks for them at each cell it paints.
// The set is emptied first, so after a failed query no row is struck out. It has to be called
// again after anything that may enable or disable a subject.
void TFormDebCred::loadDisabled()
{
    m_disabled->clear();
    TCVOraSession* s = TDMServizi::Session();
    if (!s)
        return;
    QSqlQuery q(s->database());
    if (q.exec(QStringLiteral("SELECT IDCREDDEB FROM CFANAGRCREDDEB WHERE INDATTIVO = 'N'")))
        while (q.next())
            m_disabled->insert(q.value(0).toLongLong());
    if (GrdLista)
        GrdLista->viewport()->update();
}

bool TFormDebCred::IsStruckOut(qint64 code) const { return m_disabled->contains(code); }

// Value of a column in the current full record, or an empty text when the query is closed, has no
// rows or lacks the column. Callers cannot tell these cases from a column that is really empty.
QString TFormDebCred::field(const QString& name) const
{
    TCVOraQuery* q = m_dm->CFAnagrCredDeb;
    if (!q->active() || q->isEmpty())
        return {};
    TField* f = q->findField(name);
    return f ? f->asString() : QString();
}

// During an insertion the code is the one Conferma received from the insert function, not that of
// the row the record query happens to stand on.
QString TFormDebCred::CurrentCode() const
{
    if (m_mode == ModeInserimentoReg)
        return m_newCode;
    return field(QStringLiteral("IDCREDDEB"));
}

bool TFormDebCred::locateRecord(const QString& code)
{
    if (code.isEmpty())
        return false;
    return m_dm->CFAnagrCredDeb->locate(QStringLiteral("IDCREDDEB"), code.toLongLong());
}

// ---------------------------------------------------------------- modes

bool TFormDebCred::SetMainMode(const QString& mode)
{
    // A refused mode leaves m_mode as it was, but the tabs, fields and commands are refreshed all
    // the same, so the screen matches the mode really in force. The caller learns of the refusal
    // from the result.
    bool accepted = mode == ModeRicercaReg || mode == ModeViste;
    if (mode == ModeInserimentoReg)
        accepted = right(2);
    // Deleting starts from this mode too, so right 4 is enough to enter it. The lock is taken only
    // when coming from another mode; asking for the mode already held must not lock twice.
    // lockCurrent still sees the old mode, which tells it where to read the code.
    if (mode == ModeModificaReg)
        accepted = (right(3) || right(4)) && (m_mode == ModeModificaReg || lockCurrent());
    if (accepted) {
        // Worked out before m_mode changes. After a save or a deletion m_lockedCode is already
        // empty, and releaseLock then does nothing.
        const bool modifyEnds = m_mode == ModeModificaReg && mode != ModeModificaReg;
        if (modifyEnds)
            releaseLock();
        m_mode = mode;
        // what the edit or another user changed on the subject's payees shows from now on
        if (modifyEnds)
            refreshPayees();
    }
    PgcMain->setCurrentIndex(m_mode == ModeViste ? 0 : 1);
    // The list needs only the first tab. While editing, only the current tab stays, so the user
    // cannot leave a half-edited page; when searching, all of them are offered.
    for (int i = 0; i < PgcRecord->count(); ++i) {
        bool visible = true;
        if (m_mode == ModeViste)
            visible = i == 0;
        else if (editing())
            visible = i == PgcRecord->currentIndex();
        PgcRecord->setTabVisible(i, visible);
    }
    // After the loop, which has just made the payments tab visible again and would undo this
    // choice.
    applyKindTabs();
    applyFieldsByMode();
    StatusBar->Panel(2)->setText(m_mode);
    updateCommands();
    return accepted;
}

// Sets the buttons from three things: the rights, the mode and the current page. The general rules
// come first, then the offices page overrides some of them, so the order of the two blocks
// matters. It has to run after any change of mode, page, type or nationality.
void TFormDebCred::updateCommands()
{
    const bool ed = editing();
    const int page = PgcRecord->currentIndex();
    BtnVisualizza->setEnabled(right(1) && !ed);
    // One button goes both ways: from the list it opens the record, from the record it returns to
    // the searches.
    TrCaption(BtnVisualizza, m_mode == ModeViste ? QT_TR_NOOP("Visualizza") : QT_TR_NOOP("Ricerche"), tr);
    BtnInserimento->setEnabled(right(2) && !ed);
    // Page 2 shows the accounting situation and takes no changes, so modifying is not offered
    // there.
    BtnModifica->setEnabled(right(3) && !ed && page != 2);
    // A subject can be deleted only while it is open for modification, that is while this form
    // holds its lock.
    BtnCancella->setEnabled(right(4) && m_mode == ModeModificaReg && page == 0);
    BtnAbbandona->setEnabled(ed);
    BtnConferma->setEnabled(ed);
    BtnStampa->setEnabled(right(5) && !ed);
    BtnComuni->setEnabled(right(6) && !ed);
    BtnBanche->setEnabled(right(6) && !ed);
    BtnAbilita->setEnabled(right(6) && m_mode == ModeRicercaReg && page == 0);
    BtnRuoli->setEnabled(right(6) && m_mode == ModeRicercaReg);
    if (page == kOfficesPage && m_mode == ModeRicercaReg && FramUffici) {
        // The offices page runs its own modes inside the record shown.
        const QString om = FramUffici->Mode();
        const bool search = om == ModeRicercaReg;
        const bool officeEditing = FramUffici->Editing();
        BtnVisualizza->setEnabled(right(1) && !officeEditing);
        BtnInserimento->setEnabled(right(2) && search);
        BtnModifica->setEnabled(right(3) && search && FramUffici->OfficeCount() > 0);
        BtnCancella->setEnabled(right(4) && om == ModeModificaReg);
        BtnAbbandona->setEnabled(officeEditing);
        BtnConferma->setEnabled(officeEditing);
        BtnRuoli->setEnabled(right(6) && !officeEditing);
        BtnStampa->setEnabled(right(5) && !officeEditing);
        StatusBar->Panel(2)->setText(om);
    }
    const bool fisica = RbFisica->isChecked();
    // The calculation and the letter substitution concern natural persons only, and the
    // calculation also requires Italian nationality. Checking the VAT number needs no more than an
    // editing mode.
    BtnOmocodice->setEnabled(fisica && ed);
    BtnCalcolaCF->setEnabled(fisica && RbNazItaliana->isChecked() && ed);
    BtnControllaPIva->setEnabled(ed);
    updateNavigation();
}

// The payments tab is not hidden while it is the current one, since QTabWidget would then jump to
// another page by itself.
void TFormDebCred::applyKindTabs()
{
    // A debtor has no payment methods: the page is offered only to the other kinds while searching.
    if (m_mode == ModeRicercaReg && PgcRecord->currentIndex() != 1)
        PgcRecord->setTabVisible(1, kind() != QLatin1String("D"));
}

// Records count from 1, so on record 1 of 3 only the forward arrows are on and on record 3 only
// the backward ones. A closed or empty list gives no position to move to and turns all four off.
void TFormDebCred::updateNavigation()
{
    const bool on = m_mode == ModeViste || m_mode == ModeRicercaReg;
    TCVOraQuery* l = m_dm->CFDesAnCredDeb;
    const int rec = l->active() ? l->recNo() : 0;
    const int count = l->active() ? l->recordCount() : 0;
    BtnPrimo->setEnabled(on && rec > 1);
    BtnPrecedente->setEnabled(on && rec > 1);
    BtnSuccessivo->setEnabled(on && rec < count);
    BtnUltimo->setEnabled(on && rec < count);
}

// The argument is the arrow's position: 0 first, 1 previous, 2 next, anything else last. The
// list's cursor moves in both modes; when the record is shown, LoadRecord then brings the new
// subject into the edits.
void TFormDebCred::navigate(int how)
{
    if (m_mode != ModeViste && m_mode != ModeRicercaReg)
        return;
    // Before the subject changes under it, the offices frame goes back to searching.
    if (FramUffici)
        FramUffici->SetSearchMode();
    TCVOraQuery* l = m_dm->CFDesAnCredDeb;
    switch (how) {
    case 0: l->first(); break;
    case 1: l->prior(); break;
    case 2: l->next(); break;
    default: l->last(); break;
    }
    if (m_mode == ModeRicercaReg)
        LoadRecord();
    updateNavigation();
}

void TFormDebCred::applyFieldsByMode()
{
    const bool ed = editing();
    for (QRadioButton* r : {RbFisica, RbGiuridica, RbDiversi, RbMaschio, RbFemmina, RbNascItaliana, RbNascEstera,
                            RbNazItaliana, RbNazEstera})
        r->setEnabled(ed);
    ChkAvviso->setEnabled(ed);
    CmbLingua->setEnabled(m_mode == ModeInserimentoReg || (m_mode == ModeModificaReg && CmbLingua->count() > 0));
    for (TCVEdit* e : {EdtCognome, EdtRagSoc, EdtNome, EdtTelefono, EdtCellulare, EdtFax, EdtEmail, EdtDataNascita,
                       EdtCodFisc, EdtPartIva, EdtIndirizzo, EdtCapRes, EdtComuneRes, EdtProvRes})
        e->setEnabled(ed);
    // The notes are made read-only rather than disabled, so a long text can still be scrolled and
    // copied.
    EdtNote->setReadOnly(!ed);
    // Birthplace and foreign state exclude each other: only the side matching the chosen button
    // can be edited.
    const bool foreignBirth = RbNascEstera->isChecked();
    for (TCVEdit* e : {EdtCapNascita, EdtComuneNascita, EdtProvNascita})
        e->setEnabled(ed && !foreignBirth);
    CmbStatoNascita->setEnabled(ed && foreignBirth);
    CmbNazioneFisc->setEnabled(ed && RbNazEstera->isChecked());
    EdtCodPaese->setEnabled(ed && RbNazEstera->isChecked());
    // A creditor or a debtor may only become a subject of both kinds.
    if (m_mode == ModeInserimentoReg) {
        for (QRadioButton* r : {RbCreditore, RbDebitore, RbEntrambi})
            r->setEnabled(true);
    } else if (m_mode == ModeModificaReg) {
        // Only the current choice and "Entrambi" stay enabled. A creditor can remain one or become
        // both but not turn into a debtor, and a subject of both kinds can no longer go back to
        // one.
        RbCreditore->setEnabled(RbCreditore->isChecked());
        RbDebitore->setEnabled(RbDebitore->isChecked());
        RbEntrambi->setEnabled(true);
    } else {
        for (QRadioButton* r : {RbCreditore, RbDebitore, RbEntrambi})
            r->setEnabled(false);
    }
}

// Adapts captions, visible fields and mandatory marks to F, G or D. The fiscal code is emptied
// because its allowed shape depends on the type, so code that loads a record must call this before
// it fills that edit.
void TFormDebCred::typeChanged()
{
    const QString t = type();
    TrCaption(LblCognome, t == QLatin1String("F") ? QT_TR_NOOP("Cognome") : t == QLatin1String("G") ? QT_TR_NOOP("Ragione Sociale") : QT_TR_NOOP("Diversi"), tr);
    EdtCodFisc->SetText(QString());
    applyCodeRules();
    TrCaption(GrpResidenza, t == QLatin1String("F") ? QT_TR_NOOP(" Residenza ") : QT_TR_NOOP(" Domicilio Fiscale "), tr);
    const bool fisica = t == QLatin1String("F");
    EdtCognome->setVisible(fisica);
    EdtNome->setVisible(fisica);
    EdtRagSoc->setVisible(!fisica);
    // The mandatory marks move together with the visibility; a hidden edit left mandatory would
    // block the confirmation with nothing on screen to fill in.
    EdtCognome->SetMandatory(fisica);
    EdtNome->SetMandatory(fisica);
    EdtRagSoc->SetMandatory(!fisica);
    const bool legal = t == QLatin1String("G");
    // A legal person must have a full address, while for the other types it is optional.
    EdtIndirizzo->SetMandatory(legal);
    EdtCapRes->SetMandatory(legal);
    EdtComuneRes->SetMandatory(legal);
    EdtCodFisc->SetMandatory(fisica);
    GrpPersonaFisica->setVisible(fisica);
    GrpFiscali->setVisible(t != QLatin1String("D"));
    updateCommands();
}

// The fiscal code is emptied because Italian and foreign codes follow different typing rules.
// Going back to Italian also drops the nation; the country code is cleared explicitly, since the
// combo sends no signal if it already stood on the first entry.
void TFormDebCred::nationalityChanged()
{
    EdtCodFisc->SetText(QString());
    if (RbNazItaliana->isChecked()) {
        CmbNazioneFisc->setCurrentIndex(0);
        EdtCodPaese->SetText(QString());
    }
    applyCodeRules();
    applyFieldsByMode();
    updateCommands();
}

// Sets the typing limits from type and nationality. An Italian VAT number takes 11 digits, a
// foreign one up to 30 letters or digits. For the fiscal code the type is looked at first: the
// pattern of a person applies only to an Italian natural person, and a foreign one is limited in
// length alone.
void TFormDebCred::applyCodeRules()
{
    const bool foreign = RbNazEstera->isChecked();
    SetTypingRule(EdtPartIva, foreign ? kVatForeign : kVatItalian, foreign ? 30 : 11);
    if (type() != QLatin1String("F"))
        SetTypingRule(EdtCodFisc, kCfOther, 16);
    else if (foreign)
        SetTypingRule(EdtCodFisc, QString(), 30);
    else
        SetTypingRule(EdtCodFisc, kCfPerson, 16);
}

// Empties the side that no longer applies, including the municipality's key, which has no control
// of its own and would otherwise outlive the three texts it belongs to.
void TFormDebCred::birthLocationChanged()
{
    if (RbNascEstera->isChecked()) {
        for (TCVEdit* e : {EdtCapNascita, EdtComuneNascita, EdtProvNascita})
            e->SetText(QString());
        m_idCittaNas.clear();
    } else {
        CmbStatoNascita->setCurrentIndex(0);
    }
    applyFieldsByMode();
}

// Falls back to "F" when no button is checked, unlike kind, which then returns an empty text that
// Conferma refuses.
QString TFormDebCred::type() const
{
    return RbGiuridica->isChecked() ? QStringLiteral("G") : RbDiversi->isChecked() ? QStringLiteral("D") : QStringLiteral("F");
}

QString TFormDebCred::kind() const
{
    return RbCreditore->isChecked() ? QStringLiteral("C")
           : RbDebitore->isChecked() ? QStringLiteral("D")
           : RbEntrambi->isChecked() ? QStringLiteral("E") : QString();
}

// ---------------------------------------------------------------- record

void TFormDebCred::LoadRecord()
{
    // The list's cursor decides which subject is shown, and the record query is moved to the same
    // code. If the code is missing there, the query may be older than the list, so it is read
    // again once; if the code is still not found the edits stay as they were.
    TCVOraQuery* l = m_dm->CFDesAnCredDeb;
    if (!l->active() || l->isEmpty())
        return;
    const QString code = l->fieldByName(QStringLiteral("IDCREDDEB"))->asString();
    if (!locateRecord(code)) {
        table::RefreshKeepingPosition(m_dm->CFAnagrCredDeb);
        if (!locateRecord(code))
            return;
    }
    // While this is set, the toggle slots and the exit handlers of the place edits do nothing;
    // otherwise they would clear fields that are being filled here.
    m_loading = true;
    const QString t = field(QStringLiteral("FLTIPOSOGG"));
    (t == QLatin1String("G") ? RbGiuridica : t == QLatin1String("D") ? RbDiversi : RbFisica)->setChecked(true);
    m_loading = false;
    // Comes before the edits are filled because it empties the fiscal code. It is called outright,
    // since the buttons do not toggle when the new subject has the same type as the last one.
    typeChanged();
    m_loading = true;
    LblDisabilitato->setVisible(field(QStringLiteral("INDATTIVO")) != QLatin1String("S"));
    LblCodice->setText(code);
    ChkAvviso->setChecked(field(QStringLiteral("FLAVVPAG")) == QLatin1String("S"));
    if (CmbLingua->count() > 0) {
        // The stored indicator, as a letter sent by this form or a language digit.
        const QString stored = field(QStringLiteral("INDLINGUA")).trimmed().toUpper();
        // Reverse of languageLetter: "D" and "1" both give 1, which is then looked up among the
        // entries' data. An empty or unknown value gives 0, and a language not offered falls back
        // to the first entry.
        const int digit = stored == QLatin1String("I") ? 0 : stored == QLatin1String("D") ? 1 : stored == QLatin1String("L") ? 2
                          : stored == QLatin1String("F") ? 3 : stored.size() == 1 && stored[0].isDigit() ? stored[0].digitValue() : 0;
        CmbLingua->setCurrentIndex(qMax(0, CmbLingua->findData(digit)));
    }
    const QString k = field(QStringLiteral("FLCREDDEB"));
    (k == QLatin1String("D") ? RbDebitore : k == QLatin1String("E") ? RbEntrambi : RbCreditore)->setChecked(true);
    applyKindTabs();
    (field(QStringLiteral("FLESTERO")) == QLatin1String("S") ? RbNazEstera : RbNazItaliana)->setChecked(true);
    CmbNazioneFisc->setCurrentIndex(qMax(0, CmbNazioneFisc->findData(field(QStringLiteral("IDRNAZIONEFISC")))));
    // Set by hand because the combo stays silent when two subjects in a row have the same nation.
    EdtCodPaese->SetText(CmbNazioneFisc->currentData(kCountryCodeRole).toString());
    // Needs the type and nationality buttons already set, and has to come before the fiscal code,
    // whose text is compared below with the rule now in force.
    applyCodeRules();
    EdtTelefono->SetText(field(QStringLiteral("TELEFONO")));
    EdtCellulare->SetText(field(QStringLiteral("CELLULARE")));
    EdtFax->SetText(field(QStringLiteral("FAX")));
    EdtEmail->SetText(field(QStringLiteral("EMAIL")));
    EdtCodFisc->SetText(field(QStringLiteral("CODFISC")));
    // A code with substitution letters keeps the rule that lets it be edited.
    if (EdtCodFisc->property("typingRule").toString() == kCfPerson &&
        !QRegularExpression(QRegularExpression::anchoredPattern(kCfPerson)).match(EdtCodFisc->GetText()).hasMatch())
        SetTypingRule(EdtCodFisc, kCfOmocode, 16);
    EdtPartIva->SetText(field(QStringLiteral("PARTIVA")));
    EdtNote->SetText(field(QStringLiteral("NOTE")));
    EdtRagSoc->SetText(field(QStringLiteral("RAGSOC")));
    EdtCognome->SetText(field(QStringLiteral("COGNOME")));
    EdtNome->SetText(field(QStringLiteral("NOME")));
    EdtDataNascita->SetText(IsoDateToDisplay(field(QStringLiteral("DTANAS"))));
    (field(QStringLiteral("SESSO")) == QLatin1String("F") ? RbFemmina : RbMaschio)->setChecked(true);
    m_idCittaNas = field(QStringLiteral("IDRCITTANAS"));
    // A stored birth nation means a foreign birthplace; without one the birth is taken as Italian
    // and the municipality is used.
    const QString nation = field(QStringLiteral("IDRNAZIONE"));
    (nation.isEmpty() ? RbNascItaliana : RbNascEstera)->setChecked(true);
    CmbStatoNascita->setCurrentIndex(qMax(0, CmbStatoNascita->findData(nation)));
    EdtCapNascita->SetText(QString());
    EdtComuneNascita->SetText(QString());
    EdtProvNascita->SetText(QString());
    TCVOraSession* s = TDMServizi::Session();
    // Fills a place from its key, for birth and residence alike. The edits are emptied before the
    // call, so an empty key or one not found leaves them blank. The name is read outside a data
    // set and so has to pass through LanguageText to show a single language.
    auto city = [&](const QString& id, TCVEdit* cap, TCVEdit* name, TCVEdit* prov) {
        if (id.isEmpty() || !s)
            return;
        QSqlQuery q(s->database());
        q.prepare(QStringLiteral("SELECT CODCAP, DESCITTA, DESSIGLAPROV FROM VWFRMCPCITTA WHERE IDRCITTA = ?"));
        q.addBindValue(id.toLongLong());
        if (q.exec() && q.next()) {
            cap->SetText(q.value(0).toString());
            name->SetText(TDMServizi::LanguageText(q.value(1).toString()));
            prov->SetText(q.value(2).toString());
        }
    };
    city(m_idCittaNas, EdtCapNascita, EdtComuneNascita, EdtProvNascita);
    EdtIndirizzo->SetText(field(QStringLiteral("INDIRIZZO")));
    m_idCittaRes = field(QStringLiteral("IDRCITTARES"));
    EdtCapRes->SetText(QString());
    EdtComuneRes->SetText(QString());
    EdtProvRes->SetText(QString());
    city(m_idCittaRes, EdtCapRes, EdtComuneRes, EdtProvRes);
    // The postcode stored with the subject wins over the municipality's, because
    // ResidencePlaceExit accepts postcodes that the municipality table does not have.
    if (!field(QStringLiteral("CODCAP")).isEmpty())
        EdtCapRes->SetText(field(QStringLiteral("CODCAP")));
    m_loading = false;
    // After the buttons are set, since the birthplace and nation fields are enabled according to
    // them.
    applyFieldsByMode();
    if (FramUffici)
        FramUffici->SetCreditor(code, field(QStringLiteral("DENOMINAZIONE")));
}

// Prepares the page for a new subject: an Italian natural person, creditor, with the payment
// notice on. typeChanged runs once at the end, when the loading flag is off, to match captions and
// mandatory marks to that type.
void TFormDebCred::ClearRecord()
{
    m_loading = true;
    LblCodice->clear();
    LblDisabilitato->setVisible(false);
    RbFisica->setChecked(true);
    RbCreditore->setChecked(true);
    ChkAvviso->setChecked(true);
    fillLanguages();
    RbMaschio->setChecked(true);
    RbNascItaliana->setChecked(true);
    RbNazItaliana->setChecked(true);
    // The search reaches every edit below this form, so the criteria are told apart by the "Ric"
    // ending of their names and left alone.
    for (TCVEdit* e : findChildren<TCVEdit*>())
        if (!e->objectName().endsWith(QLatin1String("Ric")))
            e->SetText(QString());
    CmbStatoNascita->setCurrentIndex(0);
    CmbNazioneFisc->setCurrentIndex(0);
    m_idCittaNas.clear();
    m_idCittaRes.clear();
    m_loading = false;
    typeChanged();
    if (FramUffici)
        FramUffici->SetCreditor(QString());
}

// Completes the birthplace from whichever of its three edits was just left. Emptying one empties
// the whole place and its key, so the texts on screen and m_idCittaNas cannot point to different
// municipalities.
void TFormDebCred::BirthPlaceExit(TCVEdit* left)
{
    if (m_loading)
        return;
    auto clear = [&] {
        EdtCapNascita->SetText(QString());
        EdtComuneNascita->SetText(QString());
        EdtProvNascita->SetText(QString());
        m_idCittaNas.clear();
    };
    if (left->GetText().trimmed().isEmpty()) {
        clear();
        return;
    }
    TCVOraSession* s = TDMServizi::Session();
    if (!s)
        return;
    // The edit just left is passed on as the field the search should start from, together with the
    // text of all three.
    const MunicipalityMatch found = FindMunicipalities(s->database(), EdtCapNascita->GetText(), EdtComuneNascita->GetText(), EdtProvNascita->GetText(),
        left == EdtCapNascita ? PlaceField::Postcode : left == EdtComuneNascita ? PlaceField::Name : PlaceField::Province);
    const QList<QStringList>& rows = found.rows;
    if (rows.size() == 1) {
        // Each row holds key, postcode, name and province in this order. The name may contain
        // several languages, so it is reduced to one for display.
        m_idCittaNas = rows[0][0];
        EdtCapNascita->SetText(rows[0][1]);
        EdtComuneNascita->SetText(TDMServizi::LanguageText(rows[0][2]));
        EdtProvNascita->SetText(rows[0][3]);
        return;
    }
    if (rows.isEmpty()) {
        clear();
        return;
    }
    // Several municipalities: the user chooses among them; closing without a choice empties the place.
    if (!PickCity(found.condition, EdtCapNascita, EdtComuneNascita, EdtProvNascita, m_idCittaNas))
        clear();
}

// Unlike the birthplace, the residence may keep a postcode that is not in the table, so the
// postcode edit is left alone wherever the match fails. If one edit is left empty, the name, the
// province and the key are dropped.
void TFormDebCred::ResidencePlaceExit(TCVEdit* left)
{
    if (m_loading)
        return;
    if (left->GetText().trimmed().isEmpty()) {
        EdtComuneRes->SetText(QString());
        EdtProvRes->SetText(QString());
        m_idCittaRes.clear();
        return;
    }
    TCVOraSession* s = TDMServizi::Session();
    if (!s)
        return;
    const QString cap = EdtCapRes->GetText().trimmed().toUpper();
    // Runs the same search with or without the postcode; the name and the province are read afresh
    // at each call.
    const auto query = [&](bool withCap) {
        return MunicipalitiesOf(s->database(), MunicipalityWhere(withCap ? cap : QString(), EdtComuneRes->GetText(), EdtProvRes->GetText()));
    };
    QList<QStringList> rows = query(true);
    bool capKnown = true;
    if (rows.isEmpty() && !cap.isEmpty()) {
        // A postcode not in the table is kept as typed.
        capKnown = false;
        if (left == EdtCapRes)
            return;
        rows = query(false);
    }
    if (rows.size() == 1) {
        m_idCittaRes = rows[0][0];
        if (capKnown || cap.isEmpty())
            EdtCapRes->SetText(rows[0][1]);
        EdtComuneRes->SetText(TDMServizi::LanguageText(rows[0][2]));
        EdtProvRes->SetText(rows[0][3]);
    } else if (rows.isEmpty()) {
        EdtComuneRes->SetText(QString());
        EdtProvRes->SetText(QString());
        m_idCittaRes.clear();
    } else {
        // Several municipalities; an unknown postcode stays as typed whatever is chosen.
        const QString typedCap = EdtCapRes->GetText();
        const bool chosen = PickCity(MunicipalityWhere(capKnown ? cap : QString(), EdtComuneRes->GetText(), EdtProvRes->GetText()), EdtCapRes,
                                     EdtComuneRes, EdtProvRes, m_idCittaRes);
        if (!chosen) {
            EdtComuneRes->SetText(QString());
            EdtProvRes->SetText(QString());
            m_idCittaRes.clear();
        }
        // PickCity overwrites the postcode when a choice is made, so the typed one is put back if
        // it was unknown to the table, and also when nothing was chosen.
        if (!chosen || !capKnown)
            EdtCapRes->SetText(typedCap);
    }
}

// Lets the user choose a municipality and writes the three edits and the key together, or none of
// them when the dialog is left without a choice. It borrows the shared municipality query, so the
// filter and the open state found on entry are remembered here and restored at the end.
bool TFormDebCred::PickCity(const MunicipalityCondition& condition, TCVEdit* cap, TCVEdit* name, TCVEdit* prov, QString& id)
{
    TCVOraQuery* c = m_dm->CFComuni;
    const bool wasOpen = c->active();
    const QString ownFilter = c->filterSql();
    NarrowMunicipalities(c, condition);
    bool chosen = false;
    try {
        c->open();
        table::TPar params;
        params.AddParam(cap->objectName(), QStringLiteral("CODCAP"), QString(), QStringLiteral("OUT"));
        params.AddParam(prov->objectName(), QStringLiteral("DESSIGLAPROV"), QString(), QStringLiteral("OUT"));
        params.AddParam(name->objectName(), QStringLiteral("DESCITTA"), QString(), QStringLiteral("OUT"));
        // The test for an empty list keeps the lines below from reading a row that is not there.
        chosen = table::ShowLookUp(this, params, m_dm->DSComuni, m_caption, m_user) && !c->isEmpty();
        if (chosen) {
            id = c->fieldByName(QStringLiteral("IDRCITTA"))->asString();
            cap->SetText(c->fieldByName(QStringLiteral("CODCAP"))->asString());
            // DESCITTA is declared as a multi-language column, so the text meant for display is
            // taken; the other two have a single value.
            name->SetText(c->fieldByName(QStringLiteral("DESCITTA"))->displayText());
            prov->SetText(c->fieldByName(QStringLiteral("DESSIGLAPROV"))->asString());
        }
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(m_caption, e.message(), IconError, BtnOk);
        chosen = false;
    }
    // The municipalities go back as they were.
    c->close();
    c->setFilterSql(ownFilter);
    if (wasOpen)
        c->open();
    return chosen;
}

// Receives the mouse events of the three clickable labels and returns true for the clicks it
// handles, which ends their processing. All other events go on to the base class.
bool TFormDebCred::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == LblCredDeb) {
        LblCredDebClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == LblComuneNascita || watched == LblComuneRes)) {
        const bool birth = watched == LblComuneNascita;
        // The click is swallowed without effect when nothing is being edited, or when the
        // birthplace is foreign and its edits are disabled.
        if (!editing() || (birth && RbNascEstera->isChecked()))
            return true;
        // The empty condition offers all municipalities, whatever is already typed in the edits.
        if (birth)
            PickCity({}, EdtCapNascita, EdtComuneNascita, EdtProvNascita, m_idCittaNas);
        else
            PickCity({}, EdtCapRes, EdtComuneRes, EdtProvRes, m_idCittaRes);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- list

QString TFormDebCred::SearchCondition() const
{
    // Builds the text of the condition only; ApplySearch supplies the values for the parameters
    // named here, so the names must agree in both methods. With no criterion set the result is
    // empty and the list is not restricted.
    QString cond;
    // With "Creditori" and "Debitori" checked this gives (FLCREDDEB in ('C','D')). If "Tutti" is
    // off but none of the three boxes is on, no condition on the kind is added.
    if (!ChkTutti->isChecked()) {
        QStringList kinds;
        if (ChkEntrambi->isChecked()) kinds << QStringLiteral("'E'");
        if (ChkCreditori->isChecked()) kinds << QStringLiteral("'C'");
        if (ChkDebitori->isChecked()) kinds << QStringLiteral("'D'");
        if (!kinds.isEmpty())
            cond = table::AppendAndCondition(cond, QStringLiteral("(FLCREDDEB in (") + kinds.join(QLatin1Char(',')) + QStringLiteral("))"));
    }
    // Indexed by the radio button's id. Position 0 is "Tutti" and is never read, because the
    // condition is added only for ids above 0.
    static const char* types[] = {"", "F", "G", "D"};
    const int t = RgTipoRic->checkedId();
    if (t > 0)
        cond = table::AppendAndCondition(cond, QStringLiteral("( FLTIPOSOGG = '%1' )").arg(QLatin1String(types[t])));
    // Id 1 asks for the enabled subjects, "S", and id 2 for the disabled ones, "N".
    const int a = RgAttivoRic->checkedId();
    if (a > 0)
        cond = table::AppendAndCondition(cond, QStringLiteral("( INDATTIVO = '%1' )").arg(a == 1 ? QLatin1Char('S') : QLatin1Char('N')));
    if (ChkDipendenti->isChecked()) cond = table::AppendAndCondition(cond, QStringLiteral("( FLECONDIP = 'D' )"));
    if (ChkEconomo->isChecked()) cond = table::AppendAndCondition(cond, QStringLiteral("( FLECONOMO = 'S' )"));
    if (ChkConsegnatario->isChecked()) cond = table::AppendAndCondition(cond, QStringLiteral("( FLCONSEGNAT = 'S' )"));
    if (ChkConcessionario->isChecked()) cond = table::AppendAndCondition(cond, QStringLiteral("( FLCONCESSION = 'S' )"));
    if (ChkFunzionario->isChecked()) cond = table::AppendAndCondition(cond, QStringLiteral("( FLFUNZIONARIO = 'S' )"));
    // What the user typed only ever goes in as a bound value.
    if (!EdtCodiceRic->GetText().trimmed().isEmpty())
        cond = table::AppendAndCondition(cond, QStringLiteral("( IDCREDDEB = :PCODICE )"));
    // The escape character declared here has to be the one EscapedForLike puts before special
    // characters, so that a percent sign typed by the user is searched as such.
    if (!EdtDenominazioneRic->GetText().trimmed().isEmpty())
        cond = table::AppendAndCondition(cond, QStringLiteral("( UPPER(DENOMINAZIONE) LIKE :PDENOMINAZIONE ESCAPE '!' )"));
    if (!EdtCodFiscRic->GetText().trimmed().isEmpty())
        cond = table::AppendAndCondition(cond, QStringLiteral("( UPPER(CODFISC) LIKE :PCODFISC ESCAPE '!' )"));
    if (!EdtPartIvaRic->GetText().trimmed().isEmpty())
        cond = table::AppendAndCondition(cond, QStringLiteral("( PARTIVA LIKE :PPARTIVA ESCAPE '!' )"));
    return cond;
}

// Runs the list again with the current criteria. The steps depend on each other: the query is
// closed, the new condition brings its parameters into being, they get their values, and only then
// is it opened.
void TFormDebCred::ApplySearch()
{
    if (!m_dm)
        return;
    TCVOraQuery* l = m_dm->CFDesAnCredDeb;
    l->close();
    l->setFilterSql(SearchCondition());
    auto bind = [&](const char* name, const QVariant& v) {
        // A parameter exists only when its criterion is in use, so a name that is not found is
        // passed over.
        if (TParam* p = l->findParam(QString::fromLatin1(name)))
            p->setValue(v);
    };
    bool codeOk = false;
    const qlonglong code = EdtCodiceRic->GetText().trimmed().toLongLong(&codeOk);
    // The condition on the code is present even if the text is not a number, so its parameter
    // still needs a value; -1 takes that place.
    bind("PCODICE", codeOk ? QVariant(code) : QVariant(qlonglong(-1)));
    // Typing "rossi" binds %ROSSI%, found anywhere in the column. The upper case matches the UPPER
    // in the condition; the VAT number below is compared as typed because its condition has no
    // UPPER.
    auto contains = [](const QString& s) { return QStringLiteral("%") + EscapedForLike(s.trimmed().toUpper()) + QStringLiteral("%"); };
    bind("PDENOMINAZIONE", contains(EdtDenominazioneRic->GetText()));
    bind("PCODFISC", contains(EdtCodFiscRic->GetText()));
    bind("PPARTIVA", QStringLiteral("%") + EscapedForLike(EdtPartIvaRic->GetText().trimmed()) + QStringLiteral("%"));
    l->open();
    // The code is checked against the list just opened, so this cannot come earlier.
    EdtCodiceRic->Validate();
    updateNavigation();
}

// Refused while a record is being edited, as a search would move the list away from the subject on
// screen. The parameter bears the name of the code edit, through which the chosen code comes back
// before CodeSearchExit reads it.
bool TFormDebCred::LblCredDebClick()
{
    if (!m_dm || editing())
        return false;
    table::TPar params;
    params.AddParam(QStringLiteral("EdtCodiceRic"), QStringLiteral("IDCREDDEB"), EdtCodiceRic->GetText().trimmed(), QStringLiteral("OUT"));
    if (!table::ShowLookUp(this, params, m_dm->DSDesAnCredDeb, m_caption, m_user))
        return false;
    // the code chosen is a criterion like one typed: its name comes with it and the list follows
    CodeSearchExit();
    return true;
}

void TFormDebCred::ResetSearch()
{
    for (QCheckBox* c : {ChkDipendenti, ChkEconomo}) {
        c->blockSignals(true);
        c->setChecked(false);
        c->blockSignals(false);
    }
    RgTipoRic->blockSignals(true);
    // Changed with the signals off, since each change would otherwise run a search of its own
    // while the other criteria are still the old ones.
    RgTipoRic->button(0)->setChecked(true);
    RgTipoRic->blockSignals(false);
    RgAttivoRic->blockSignals(true);
    RgAttivoRic->button(0)->setChecked(true);
    RgAttivoRic->blockSignals(false);
    // Left with its signals on, because its own handler is what clears and disables the three kind
    // boxes.
    ChkTutti->setChecked(true);
    for (TCVEdit* e : {EdtCodiceRic, EdtDenominazioneRic, EdtCodFiscRic, EdtPartIvaRic})
        e->SetText(QString());
    ApplySearch();
}

// Treats what was typed in the code edit in one of three ways: empty also clears the name, a text
// that is no number moves to the name edit, and a number brings in the name of that subject. For a
// number not in the view the name stays as it is. The search runs in all three cases.
void TFormDebCred::CodeSearchExit()
{
    const QString code = EdtCodiceRic->GetText().trimmed();
    bool number = false;
    code.toLongLong(&number);
    if (code.isEmpty()) {
        EdtDenominazioneRic->SetText(QString());
    } else if (!number) {
        // a name typed where the code goes: the search is by that name
        EdtCodiceRic->SetText(QString());
        EdtDenominazioneRic->SetText(code);
    } else if (TCVOraSession* s = TDMServizi::Session()) {
        QSqlQuery q(s->database());
        q.prepare(QStringLiteral("SELECT DENOMINAZIONE FROM VWFRMCFDESANCREDDEB WHERE IDCREDDEB = ?"));
        q.addBindValue(code.toLongLong());
        if (q.exec() && q.next())
            EdtDenominazioneRic->SetText(q.value(0).toString());
    }
    ApplySearch();
}

// ---------------------------------------------------------------- commands

void TFormDebCred::Visualizza()
{
    // From the list it opens the current subject; from a record it goes back to the list.
    // LoadRecord comes before the change of mode, because the tabs and buttons depend on the
    // subject's kind and type.
    if (m_mode == ModeViste) {
        if (m_dm->CFDesAnCredDeb->isEmpty())
            return;
        LoadRecord();
        SetMainMode(ModeRicercaReg);
    } else if (!editing()) {
        if (FramUffici)
            FramUffici->SetSearchMode();
        // The list and the struck-out codes are read again on the way back, so changes made in the
        // record show at once.
        table::RefreshKeepingPosition(m_dm->CFDesAnCredDeb);
        loadDisabled();
        SetMainMode(ModeViste);
    }
}

void TFormDebCred::Inserimento()
{
    if (!right(2) || editing())
        return;
    // On the offices page the command adds an office to the subject shown, not a new subject.
    if (PgcRecord->currentIndex() == kOfficesPage && m_mode == ModeRicercaReg) {
        FramUffici->Inserimento();
        updateCommands();
        return;
    }
    // The page is chosen first because SetMainMode leaves only the current tab visible in an
    // editing mode.
    PgcRecord->setCurrentIndex(0);
    ClearRecord();
    ResetSearch();
    SetMainMode(ModeInserimentoReg);
}

bool TFormDebCred::Modifica()
{
    // From the list the state of the subject is read in the list query, as the record query may
    // stand on another subject until LoadRecord has run.
    TCVOraQuery* l = m_mode == ModeViste ? m_dm->CFDesAnCredDeb : m_dm->CFAnagrCredDeb;
    if (!l->active() || l->isEmpty())
        return false;
    if (l->fieldByName(QStringLiteral("INDATTIVO"))->asString() == QLatin1String("N")) {
        ShowMsgDlg(m_caption, tr("Il cred./deb. selezionato è disabilitato: non è possibile modificarlo."),
                   IconWarning, BtnOk);
        return false;
    }
    // Brings the record into the edits before it is locked, since coming from the list they may
    // still show another subject.
    if (m_mode == ModeViste)
        LoadRecord();
    if (FramUffici)
        FramUffici->SetSearchMode();
    if (PgcRecord->currentIndex() == kOfficesPage && FramUffici->OfficeCount() > 0) {
        const bool ok = FramUffici->Modifica();
        updateCommands();
        return ok;
    }
    // Kept for Conferma, which needs the kind as it was before the user could change it.
    m_kindAtModify = kind();
    return SetMainMode(ModeModificaReg);
}

// Takes the database lock on the subject. SetMainMode uses it for modifying, and AbilitaDisabilita
// and Ruoli use it for their own short changes. It fails without a message of its own when there
// is no code or the record has disappeared.
bool TFormDebCred::lockCurrent()
{
    // Read before the refresh below. From the list the list's own row counts, because the record
    // query may be on a different subject.
    const QString code = m_mode == ModeViste ? m_dm->CFDesAnCredDeb->fieldByName(QStringLiteral("IDCREDDEB"))->asString()
                                             : CurrentCode();
    if (code.isEmpty() || !TDMServizi::Proc())
        return false;
    // The stamp must be the row's present one.
    table::RefreshKeepingPosition(m_dm->CFAnagrCredDeb);
    if (!locateRecord(code))
        return false;
    QStringList args{code, GetSessionCode(), field(QStringLiteral("TMSLOCK")), QStringLiteral("?")};
    if (!CallStoredFunction(TDMServizi::Proc(), kPk, QStringLiteral("fnCFAnagrCredDebRlkDph"), args))
        return false;
    // Set only after the function has succeeded, so a filled m_lockedCode means that this form
    // holds a lock.
    m_lockedCode = code;
    return true;
}

// With no lock held it succeeds without calling the database, so it may be called more than once.
// If the call fails the code is kept, which lets the caller stop and the release be tried again.
bool TFormDebCred::releaseLock()
{
    if (m_lockedCode.isEmpty() || !TDMServizi::Proc())
        return true;
    QStringList args{m_lockedCode, GetSessionCode()};
    const bool ok = CallStoredFunction(TDMServizi::Proc(), kPk, QStringLiteral("fnCFAnagrCredDebRls"), args);
    if (ok)
        m_lockedCode.clear();
    return ok;
}

// The subject's values in the order of the insert and update functions, which differ only in what
// Conferma puts before and after them. Conferma also reads some by position: 0 is the kind, 3 to 5
// the names, 16 the fiscal code and 17 the VAT number. Adding a value in between means changing
// those indexes too.
QStringList TFormDebCred::subjectValues() const
{
    const QString t = type();
    const bool fisica = t == QLatin1String("F");
    const bool foreignBirth = RbNascEstera->isChecked();
    const bool foreignNat = RbNazEstera->isChecked();
    auto txt = [](TCVEdit* e) { return e->GetText().trimmed(); };
    QString sex;
    // Values that do not belong to the type go as empty texts, even if a hidden edit still holds
    // something from before the type was changed.
    if (fisica)
        sex = RbFemmina->isChecked() ? QStringLiteral("F") : RbMaschio->isChecked() ? QStringLiteral("M") : QString();
    return {kind(),
            t,
            ChkAvviso->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
            fisica ? QString() : txt(EdtRagSoc),
            fisica ? txt(EdtCognome) : QString(),
            fisica ? txt(EdtNome) : QString(),
            txt(EdtTelefono),
            txt(EdtCellulare),
            txt(EdtFax),
            txt(EdtEmail),
            sex,
            fisica ? txt(EdtDataNascita) : QString(),
            fisica && !foreignBirth ? m_idCittaNas : QString(),
            fisica && foreignBirth ? CmbStatoNascita->currentData().toString() : QString(),
            txt(EdtIndirizzo),
            m_idCittaRes,
            t == QLatin1String("D") ? QString() : txt(EdtCodFisc).toUpper(),
            t == QLatin1String("D") ? QString() : txt(EdtPartIva),
            foreignNat ? QStringLiteral("S") : QStringLiteral("N"),
            foreignNat ? CmbNazioneFisc->currentData().toString() : QString(),
            EdtNote->GetText().trimmed(),
            txt(EdtCapRes),
            languageLetter()};
}

bool TFormDebCred::Conferma()
{
    // An office being edited is saved by its own frame, and the subject's checks and functions
    // below are not reached.
    if (PgcRecord->currentIndex() == kOfficesPage && FramUffici->Editing()) {
        if (!FramUffici->Conferma()) {
            updateCommands();
            return false;
        }
        // The subject shown again with its offices, the office just written current.
        LoadRecord();
        SetMainMode(ModeRicercaReg);
        return true;
    }
    if (!editing())
        return false;
    if (!table::CheckMandatoryEdits(this))
        return false;
    // The kind is chosen with buttons, which the check of the mandatory edits does not cover.
    if (kind().isEmpty()) {
        ShowMsgDlg(m_caption, tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    const QString t = type();
    // Only a warning: a legal person without a VAT number can be saved once the user has agreed.
    if (t == QLatin1String("G") && EdtPartIva->GetText().trimmed().isEmpty()) {
        if (ShowMsgDlg(m_caption, tr("Si sta tentando di inserire una persona giuridica senza specificare la partita IVA.\n\r"
                                                 "Si è sicuri di voler procedere?"),
                       IconWarning, BtnAnnulla | BtnOk) != ResultOk)
            return false;
    }
    TCVStoredProc* proc = TDMServizi::Proc();
    if (!proc)
        return false;
    const QStringList v = subjectValues();
    const bool fisica = t == QLatin1String("F");
    // A new subject is compared with every other: its code is not sent.
    if (!Call<sf::fnCFAnagrCredDebEsiste>(proc,
            { .IDCREDDEB = sf::Integer::entered(m_mode == ModeInserimentoReg ? QString() : CurrentCode()),
                .FLTIPOSOGG = t,
                .RAGSOC = fisica ? QString() : v[3],
                .COGNOME = fisica ? v[4] : QString(),
                .NOME = fisica ? v[5] : QString(),
                .CODFISC = v[16],
                .PARTIVA = v[17] }))
        return false;
    QString code;
    bool toPayments = false;
    if (m_mode == ModeInserimentoReg) {
        QStringList args = v;
        args << GetSessionCode() << QStringLiteral("?");
        if (!CallStoredFunction(proc, kPk, QStringLiteral("fnCFAnagrCredDebIns"), args))
            return false;
        // The "?" added as last argument is replaced by the code the database gave the new
        // subject. It goes to m_newCode as well, because CurrentCode answers from there as long as
        // the mode is insertion.
        code = args.last();
        m_newCode = code;
        // Any new subject that can be a creditor goes on to its payment methods; a pure debtor has
        // none.
        toPayments = v[0] != QLatin1String("D");
    } else {
        code = CurrentCode();
        QStringList args{code};
        args << v << GetSessionCode();
        if (!CallStoredFunction(proc, kPk, QStringLiteral("fnCFAnagrCredDebUpd"), args))
            return false;
        m_lockedCode.clear(); // the update releases it
        // When modifying, the payments page follows only if a debtor, "D", has just become a
        // subject of both kinds, "E"; from "C" to "E" the payment methods could already be
        // entered.
        toPayments = m_kindAtModify == QLatin1String("D") && v[0] == QLatin1String("E");
    }
    afterSave(code, toPayments);
    return true;
}

// Reads both queries again and places them on the saved subject, which a new name may have moved
// in the sort order. Then it goes either to the payments page with the mode unchanged or back to
// the record in search mode.
void TFormDebCred::afterSave(const QString& code, bool toPayments)
{
    table::RefreshKeepingPosition(m_dm->CFDesAnCredDeb);
    table::RefreshKeepingPosition(m_dm->CFAnagrCredDeb);
    m_dm->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), code.toLongLong());
    locateRecord(code);
    loadDisabled();
    if (toPayments) {
        // The payment methods of the new creditor come next.
        PgcRecord->setTabVisible(1, true); // a hidden page cannot become current
        // The page is made current before SetMainMode, which in an editing mode hides every other
        // tab.
        PgcRecord->setCurrentIndex(1);
        SetMainMode(m_mode);
        return;
    }
    const QString before = m_mode;
    // Set directly because LoadRecord enables the fields and chooses the tabs by the mode, and
    // here it has to see the one that comes after saving.
    m_mode = ModeRicercaReg;
    Q_UNUSED(before);
    LoadRecord();
    SetMainMode(ModeRicercaReg);
}

// Gives up the innermost edit first: an office in progress ends alone and the subject stays as it
// is. For the subject itself the user is asked before anything is lost.
void TFormDebCred::Abbandona()
{
    if (FramUffici && FramUffici->Editing()) {
        FramUffici->Abbandona();
        updateCommands();
        return;
    }
    if (!editing())
        return;
    if (!table::AskAbandon(m_caption))
        return;
    if (m_mode == ModeInserimentoReg) {
        PgcRecord->setCurrentIndex(0);
        SetMainMode(ModeViste);
        return;
    }
    // If the lock cannot be released the form remains in modification, with what was typed still
    // in the edits.
    if (!releaseLock())
        return;
    PgcRecord->setCurrentIndex(0);
    // Writes the stored values over what the user typed, before the fields are closed to editing.
    LoadRecord();
    SetMainMode(ModeRicercaReg);
}

bool TFormDebCred::Cancella()
{
    // On the offices page the command removes the office open for modification, never the subject.
    if (PgcRecord->currentIndex() == kOfficesPage && FramUffici->Mode() == ModeModificaReg) {
        if (!right(4))
            return false;
        const bool ok = FramUffici->Cancella();
        updateCommands();
        return ok;
    }
    if (m_mode != ModeModificaReg || PgcRecord->currentIndex() != 0 || !right(4))
        return false;
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnAnnulla | BtnOk) != ResultOk)
        return false;
    QStringList args{CurrentCode(), GetSessionCode()};
    if (!CallStoredDel(*TDMServizi::Proc(), kPk, QStringLiteral("CfAnagrCredDeb"), args))
        return false;
    // The subject no longer exists, so there is nothing to unlock; clearing the code keeps
    // SetMainMode from asking for a release.
    m_lockedCode.clear();
    // Both queries are read again before the list is shown, so that the deleted subject appears in
    // neither.
    table::RefreshKeepingPosition(m_dm->CFAnagrCredDeb);
    table::RefreshKeepingPosition(m_dm->CFDesAnCredDeb);
    SetMainMode(ModeViste);
    return true;
}

void TFormDebCred::AbilitaDisabilita()
{
    if (m_mode != ModeRicercaReg || !right(6))
        return;
    // Decides both the question and the value written: an enabled subject gets "N", a disabled one
    // "S".
    const bool enabled = field(QStringLiteral("INDATTIVO")) == QLatin1String("S");
    const QString text = tr("Attenzione!Il creditore selezionato verrà ") +
                         (enabled ? tr("Disabilitato.") : tr("Abilitato.")) + QStringLiteral("\n\r") +
                         tr(" Sicuri di voler continuare?");
    if (ShowMsgDlg(m_caption, text, IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    // Remembered because the refreshes below may move the cursors; the list is then placed on this
    // code again.
    const QString code = CurrentCode();
    if (!lockCurrent())
        return;
    Call<sf::fnCFAnCredDebAttUpd>(TDMServizi::Proc(),
        { .IDCREDDEB = sf::Integer::entered(code),
            .NONUSATO = QString(),
            .INDATTIVO = enabled ? QStringLiteral("N") : QStringLiteral("S") });
    // The lock taken for the change is not kept.
    releaseLock();
    table::RefreshKeepingPosition(m_dm->CFAnagrCredDeb);
    table::RefreshKeepingPosition(m_dm->CFDesAnCredDeb);
    m_dm->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), code.toLongLong());
    loadDisabled();
    LoadRecord();
}

// The dialog works on the current record, so the lock is taken first. A result of 1 means the
// roles were written; any other result leaves the lock with this form, which has to give it back.
void TFormDebCred::Ruoli()
{
    if (m_mode != ModeRicercaReg || !right(6))
        return;
    const QString code = CurrentCode();
    if (!lockCurrent())
        return;
    if (TFormDlgRuoliInv::ShowForm(m_dm->CFAnagrCredDeb) != 1) {
        // Nothing changed: the lock taken for the dialog goes back.
        releaseLock();
        return;
    }
    m_lockedCode.clear(); // the roles function released it
    table::RefreshKeepingPosition(m_dm->CFAnagrCredDeb);
    table::RefreshKeepingPosition(m_dm->CFDesAnCredDeb);
    m_dm->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), code.toLongLong());
    locateRecord(code);
    if (m_mode == ModeRicercaReg)
        LoadRecord();
}

// The database computes the code from name, sex, date and place of birth. The place is one key
// with two meanings, a nation for a foreign birth and a municipality otherwise, and FLLUOGO tells
// which: "S" or "I". If the function fails, the edit is emptied so that no code of earlier data
// remains.
void TFormDebCred::CalcolaCodiceFiscale()
{
    const bool foreign = RbNascEstera->isChecked();
    const QString place = foreign ? CmbStatoNascita->currentData().toString() : m_idCittaNas;
    // The place is tested by its key, not by the text shown: a municipality that was never matched
    // to a row counts as missing.
    if (EdtDataNascita->GetText().trimmed().isEmpty() || EdtCognome->GetText().trimmed().isEmpty() ||
        EdtNome->GetText().trimmed().isEmpty() || place.isEmpty()) {
        ShowMsgDlg(m_caption, tr("Attenzione! Dati insufficienti per il calcolo del codice fiscale. Bisogna specificare "
                                             "Cognome, Nome , Data e luogo di nascita"),
                   IconWarning, BtnOk);
        return;
    }
    const QString sex = RbFemmina->isChecked() ? QStringLiteral("F") : RbMaschio->isChecked() ? QStringLiteral("M") : QString();
    const auto out = TDMServizi::Proc() ? Call<sf::fnCalcCf>(TDMServizi::Proc(),
                         { .COGNOME = EdtCognome->GetText().trimmed(),
                             .NOME = EdtNome->GetText().trimmed(),
                             .SESSO = sex,
                             .DTANAS = sf::Date::entered(EdtDataNascita->GetText().trimmed()),
                             .IDLUOGO = sf::Integer::entered(place),
                             .FLLUOGO = foreign ? QStringLiteral("S") : QStringLiteral("I") })
                                        : std::nullopt;
    if (out)
        EdtCodFisc->SetText(out->CODFISC.text());
    else
        EdtCodFisc->SetText(QString());
}

// Only widens what may be typed, so that letters are accepted where the normal pattern wants
// digits; the text is not changed. The rule lasts until the type, the nationality or the record
// changes and the rules are set again.
void TFormDebCred::Omocodice()
{
    SetTypingRule(EdtCodFisc, kCfOmocode, 16);
}

// Tells the user whether the number is well formed; it changes nothing and Conferma does not
// depend on it. An empty edit gives no message.
void TFormDebCred::ControllaPartitaIva()
{
    const QString v = EdtPartIva->GetText().trimmed();
    if (v.isEmpty())
        return;
    QString msg;
    if (v.size() != 11) {
        msg = tr("La lunghezza della partita IVA non è corretta: la partita \n\rIVA dovrebbe essere lunga esattamente 11 caratteri.");
    } else if (std::any_of(v.begin(), v.end(), [](QChar c) { return c < QLatin1Char('0') || c > QLatin1Char('9'); })) {
        msg = tr("La partita IVA contiene dei caratteri non ammessi: \n\rla partita IVA dovrebbe contenere solo cifre.");
    } else {
        // The digits at odd indexes count double, less 9 when that gives 10 or more. For
        // 0123456789 the even indexes add up to 20 and the odd ones to 2 + 6 + 1 + 5 + 9 = 23, in
        // all 43. The check digit is then 10 - 3 = 7, so 01234567897 is correct.
        int sum = 0;
        for (int i = 0; i < 10; ++i) {
            int d = v[i].digitValue();
            if (i % 2 == 1) {
                d *= 2;
                if (d >= 10)
                    d -= 9;
            }
            sum += d;
        }
        // The outer remainder covers a sum that ends in 0: 10 - 0 gives 10, which has to become
        // check digit 0.
        msg = (10 - sum % 10) % 10 == v[10].digitValue() ? tr("Partita Iva corretta.")
                                                         : tr("La partita IVA non è valida: il codice di controllo non corrisponde.");
    }
    ShowMsgDlg(m_caption, msg, IconWarning, BtnOk);
}

void TFormDebCred::Aggiorna()
{
    refreshPayees();
    table::RefreshKeepingPosition(m_dm->CFAnagrCredDeb);
    table::RefreshKeepingPosition(m_dm->CFDesAnCredDeb);
    loadDisabled();
}

// Looks the payments frame up by type inside its slot, so it does nothing while no such frame has
// been placed there.
void TFormDebCred::refreshPayees()
{
    if (auto* payments = m_paymentsSlot ? m_paymentsSlot->findChild<TFramPagamenti*>() : nullptr)
        payments->RefreshPayees();
}

void TFormDebCred::Esci()
{
    if (FramUffici && FramUffici->Editing())
        FramUffici->Abbandona();
    if (editing())
        Abbandona();
    if (m_mode == ModeModificaReg)
        releaseLock();
    close();
}

void TFormDebCred::Stampa()
{
    if (!right(5) || editing())
        return;
    // "STAMPA IN CORSO" while the print window prepares its data; it goes when the window shows.
    forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
    // Takes the wait frame away on any way out of the method, an exception included.
    auto hide = qScopeGuard([] { forms::HideWaitFrame(); });
    TFormStampaCredDeb::ShowForm(m_caption, m_user);
    // The print lent the list out without its conditions: the search goes back as it was.
    ApplySearch();
}


// Renews the captions registered for translation and rebuilds the rights and user panels, whose
// text is composed in code.
void TFormDebCred::retranslateUi()
{
    RetranslateCaptions(this);
    table::ShowRightsAndUser(StatusBar, m_rights.left(5), m_user, table::UserBlanks::Two);
    if (GrdLista)
        GrdLista->horizontalHeader()->viewport()->update();
}

void TFormDebCred::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed; the base class still gets it
    // afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::creditors
