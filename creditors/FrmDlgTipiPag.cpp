#include "creditors/FrmDlgTipiPag.h"

#include "core/base/MsgDlg.h"
#include "core/base/TextHelpers.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/Permissions.h"
#include "creditors/FrmQuietanzanti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace corvan {

namespace {
const QString kCaption = QStringLiteral("Gestione Modalità Pagamento");
const QString kPkg = QStringLiteral("PkGestServ");
const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");

QLineEdit* NamedEdit(QWidget* parent, const QString& name, int maxLength, const QString& pattern = QString(),
                     bool upper = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    if (!pattern.isEmpty()) e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    if (upper)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    return e;
}

QLabel* NamedLabel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

bool IsDomesticNation(const QString& nationKey) {
    const QString k = nationKey.trimmed();
    return k.isEmpty() || k == QLatin1String("1") || k == QLatin1String("144");
}

QString DomesticBbanText(const QString& cin, const QString& abi, const QString& cab, const QString& account) {
    return cin.trimmed() + abi.trimmed() + cab.trimmed() + PadLeft(account.trimmed(), 12, QLatin1Char('0'));
}

QString CheckDigitsText(const QString& digits) { return PadLeft(digits.trimmed(), 2, QLatin1Char('0')); }

QSqlRecord QueryFirstRow(TCVOraSession* session, const QString& sql, const QVariantList& values) {
    if (!session) return {};
    QSqlQuery q(session->database());
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec() || !q.next()) return {};
    return q.record();
}

TFormDlgModPagamenti::TFormDlgModPagamenti(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : QDialog(parent), m_session(session), m_proc(proc) {
    setObjectName(QStringLiteral("FormDlgModPagamenti"));
    setWindowTitle(kCaption);
    // The dialog is left only through Annulla and Conferma.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    m_methods = new TCVOraQuery(session,
                                QStringLiteral("SELECT * FROM VWFRMCFANAGRCREDTIPIPAG WHERE IDCREDDEB = :IDCREDDEB "
                                               "ORDER BY NUMPAG"),
                                this);
    m_methods->setMultiLanguageFields({QStringLiteral("DESTIPOPAG"), QStringLiteral("NOTE")});
    m_payees = new TCVOraQuery(session,
                               QStringLiteral("SELECT * FROM VWFRMCFQUIETANZANTI WHERE IDCREDDEB = :IDCREDDEB AND "
                                              "NUMPAG = :NUMPAG ORDER BY QUIETESTESO"),
                               this);
    m_payees->setKeyFields(QStringLiteral("IDCREDDEB;NUMPAG;IDQUIET"));
    m_payeesSource = new TDataSource(m_payees, this);
    buildUi();
}

TFormDlgModPagamenti::~TFormDlgModPagamenti() = default;

void TFormDlgModPagamenti::buildUi() {
    auto* lay = new QVBoxLayout(this);
    auto* top = new QGroupBox(tr(" Tipologia di Pagamento "), this);
    auto* topLay = new QHBoxLayout(top);
    CmbTipoPag = new QComboBox(top);
    CmbTipoPag->setObjectName(QStringLiteral("CmbTipoPag"));
    ChkDefault = new QCheckBox(tr("DEFAULT"), top);
    ChkDefault->setObjectName(QStringLiteral("ChkDefault"));
    topLay->addWidget(new QLabel(tr("Tipo di pagamento"), top));
    topLay->addWidget(CmbTipoPag, 1);
    topLay->addWidget(ChkDefault);
    lay->addWidget(top);

    // Bank
    GrpBanca = new QGroupBox(tr(" Tramite Banca "), this);
    GrpBanca->setObjectName(QStringLiteral("GrpBanca"));
    auto* bank = new QFormLayout(GrpBanca);
    EdtABI = NamedEdit(GrpBanca, QStringLiteral("EdtABI"), 5, QStringLiteral("[0-9]{0,5}"));
    EdtCAB = NamedEdit(GrpBanca, QStringLiteral("EdtCAB"), 5, QStringLiteral("[0-9]{0,5}"));
    BtnClearBanca = NamedButton(GrpBanca, QStringLiteral("BtnClearBanca"), QStringLiteral("X"));
    BtnClearAgenzia = NamedButton(GrpBanca, QStringLiteral("BtnClearAgenzia"), QStringLiteral("X"));
    LblBanca = NamedLabel(GrpBanca, QStringLiteral("LblBanca"));
    LblAgenzia = NamedLabel(GrpBanca, QStringLiteral("LblAgenzia"));
    LblIndirizzo = NamedLabel(GrpBanca, QStringLiteral("LblIndirizzo"));
    LblProvincia = NamedLabel(GrpBanca, QStringLiteral("LblProvincia"));
    LblNazione = NamedLabel(GrpBanca, QStringLiteral("LblNazione"));
    LblBIC = NamedLabel(GrpBanca, QStringLiteral("LblBIC"));
    LblIBAN = NamedLabel(GrpBanca, QStringLiteral("LblIBAN"));
    auto* abiRow = new QHBoxLayout;
    abiRow->addWidget(BtnClearBanca);
    abiRow->addWidget(EdtABI);
    abiRow->addWidget(LblBanca, 1);
    bank->addRow(tr("Banca"), abiRow);
    auto* cabRow = new QHBoxLayout;
    cabRow->addWidget(BtnClearAgenzia);
    cabRow->addWidget(EdtCAB);
    cabRow->addWidget(LblAgenzia, 1);
    bank->addRow(tr("Agenzia"), cabRow);
    auto* addrRow = new QHBoxLayout;
    addrRow->addWidget(LblIndirizzo, 1);
    addrRow->addWidget(LblProvincia);
    bank->addRow(tr("Indirizzo"), addrRow);
    bank->addRow(tr("Nazione"), LblNazione);
    bank->addRow(tr("Cod. BIC (Swift)"), LblBIC);
    bank->addRow(tr("IBAN"), LblIBAN);
    auto* iban = new QHBoxLayout;
    EdtPaese = NamedEdit(GrpBanca, QStringLiteral("EdtPaese"), 2, QString(), true);
    EdtPaese->setReadOnly(true);
    EdtCheckDigit = NamedEdit(GrpBanca, QStringLiteral("EdtCheckDigit"), 2, QStringLiteral("[0-9]{0,2}"));
    BtnCalcolaCheckDigit = NamedButton(GrpBanca, QStringLiteral("BtnCalcolaCheckDigit"), tr("Calcola CheckDigit"));
    iban->addWidget(new QLabel(tr("Paese"), GrpBanca));
    iban->addWidget(EdtPaese);
    iban->addWidget(new QLabel(tr("Check Digit"), GrpBanca));
    iban->addWidget(EdtCheckDigit);
    iban->addWidget(BtnCalcolaCheckDigit);
    bank->addRow(tr(" Coordinata IBAN "), iban);
    PnlBBANItalia = new QWidget(GrpBanca);
    PnlBBANItalia->setObjectName(QStringLiteral("PnlBBANItalia"));
    auto* dom = new QHBoxLayout(PnlBBANItalia);
    dom->setContentsMargins(0, 0, 0, 0);
    EdtCIN = NamedEdit(PnlBBANItalia, QStringLiteral("EdtCIN"), 1, QStringLiteral("[A-Za-z]?"), true);
    BtnCalcolaCIN = NamedButton(PnlBBANItalia, QStringLiteral("BtnCalcolaCIN"), tr("Calcola CIN"));
    EdtABICopia = NamedEdit(PnlBBANItalia, QStringLiteral("EdtABICopia"), 5);
    EdtABICopia->setReadOnly(true);
    EdtCABCopia = NamedEdit(PnlBBANItalia, QStringLiteral("EdtCABCopia"), 5);
    EdtCABCopia->setReadOnly(true);
    EdtConto = NamedEdit(PnlBBANItalia, QStringLiteral("EdtConto"), 12, QStringLiteral("[A-Za-z0-9]{0,12}"), true);
    dom->addWidget(new QLabel(tr("CIN"), PnlBBANItalia));
    dom->addWidget(EdtCIN);
    dom->addWidget(BtnCalcolaCIN);
    dom->addWidget(new QLabel(tr("ABI"), PnlBBANItalia));
    dom->addWidget(EdtABICopia);
    dom->addWidget(new QLabel(tr("CAB"), PnlBBANItalia));
    dom->addWidget(EdtCABCopia);
    dom->addWidget(new QLabel(tr("Conto"), PnlBBANItalia));
    dom->addWidget(EdtConto, 1);
    EdtBBAN = NamedEdit(GrpBanca, QStringLiteral("EdtBBAN"), 34, QStringLiteral("[A-Za-z0-9]{0,34}"), true);
    auto* bbanBox = new QVBoxLayout;
    bbanBox->addWidget(PnlBBANItalia);
    bbanBox->addWidget(EdtBBAN);
    bank->addRow(tr(" Coordinata BBAN "), bbanBox);
    lay->addWidget(GrpBanca);

    // Postal account
    GrpPosta = new QGroupBox(tr(" Tramite Posta "), this);
    GrpPosta->setObjectName(QStringLiteral("GrpPosta"));
    auto* post = new QFormLayout(GrpPosta);
    EdtCCPost = NamedEdit(GrpPosta, QStringLiteral("EdtCCPost"), 20);
    post->addRow(tr("Conto Corrente Postale n°"), EdtCCPost);
    lay->addWidget(GrpPosta);

    // Payees
    GrpQuietanza = new QGroupBox(tr(" Quietanza "), this);
    GrpQuietanza->setObjectName(QStringLiteral("GrpQuietanza"));
    auto* payees = new QVBoxLayout(GrpQuietanza);
    auto* payeeButtons = new QHBoxLayout;
    BtnInsQuiet = NamedButton(GrpQuietanza, QStringLiteral("BtnInsQuiet"), tr("Inserimento"));
    BtnInsQuiet->setToolTip(tr("Inserisci quietanzante"));
    BtnModQuiet = NamedButton(GrpQuietanza, QStringLiteral("BtnModQuiet"), tr("Modifica"));
    BtnModQuiet->setToolTip(tr("Modifica quietanzante"));
    payeeButtons->addWidget(BtnInsQuiet);
    payeeButtons->addWidget(BtnModQuiet);
    payeeButtons->addStretch();
    payees->addLayout(payeeButtons);
    GrdQuietanzanti = new controls::TCVwwDBGrid(GrpQuietanza);
    GrdQuietanzanti->setObjectName(QStringLiteral("GrdQuietanzanti"));
    GrdQuietanzanti->SetDataSource(m_payeesSource);
    payees->addWidget(GrdQuietanzanti);
    lay->addWidget(GrpQuietanza);

    // Credit assignment
    GrpCessione = new QGroupBox(tr(" Cessione di Credito "), this);
    GrpCessione->setObjectName(QStringLiteral("GrpCessione"));
    auto* cc = new QFormLayout(GrpCessione);
    EdtIdCredDebCC = NamedEdit(GrpCessione, QStringLiteral("EdtIdCredDebCC"), 10, QStringLiteral("[0-9]{0,10}"));
    LblDenomCC = NamedLabel(GrpCessione, QStringLiteral("LblDenomCC"));
    CmbPagCC = new QComboBox(GrpCessione);
    CmbPagCC->setObjectName(QStringLiteral("CmbPagCC"));
    auto* ccRow = new QHBoxLayout;
    ccRow->addWidget(EdtIdCredDebCC);
    ccRow->addWidget(LblDenomCC, 1);
    cc->addRow(tr("Creditore"), ccRow);
    cc->addRow(tr("Pagamento"), CmbPagCC);
    lay->addWidget(GrpCessione);

    auto* notes = new QGroupBox(tr(" Annotazioni Pagamenti "), this);
    auto* notesLay = new QVBoxLayout(notes);
    MemNote = new QPlainTextEdit(notes);
    MemNote->setObjectName(QStringLiteral("MemNote"));
    MemNote->setMaximumHeight(60);
    notesLay->addWidget(MemNote);
    lay->addWidget(notes);

    auto* buttons = new QHBoxLayout;
    BtnAnnulla = NamedButton(this, QStringLiteral("BtnAnnulla"), tr("Annulla"));
    BtnConferma = NamedButton(this, QStringLiteral("BtnConferma"), tr("Conferma"));
    buttons->addStretch();
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnConferma);
    lay->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    lay->addWidget(StatusBar);

    GrpBanca->hide();
    GrpPosta->hide();
    GrpQuietanza->hide();
    GrpCessione->hide();

    connect(CmbTipoPag, &QComboBox::currentIndexChanged, this, [this] {
        showGroups();
        if (!m_loading && m_mode != kRicerca) {
            setPayeeMode(kRicerca);
            clearFields();
        }
    });
    connect(EdtABI, &QLineEdit::editingFinished, this, &TFormDlgModPagamenti::AbiExit);
    connect(EdtCAB, &QLineEdit::editingFinished, this, &TFormDlgModPagamenti::CabExit);
    connect(BtnClearBanca, &QPushButton::clicked, this, &TFormDlgModPagamenti::ClearBank);
    connect(BtnClearAgenzia, &QPushButton::clicked, this, &TFormDlgModPagamenti::ClearBranch);
    connect(BtnCalcolaCIN, &QPushButton::clicked, this, &TFormDlgModPagamenti::CalcolaCIN);
    connect(BtnCalcolaCheckDigit, &QPushButton::clicked, this, &TFormDlgModPagamenti::CalcolaCheckDigit);
    connect(BtnInsQuiet, &QPushButton::clicked, this, &TFormDlgModPagamenti::PayeeInsert);
    connect(BtnModQuiet, &QPushButton::clicked, this, &TFormDlgModPagamenti::PayeeModify);
    connect(BtnConferma, &QPushButton::clicked, this, &TFormDlgModPagamenti::Conferma);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormDlgModPagamenti::Annulla);
    connect(EdtIdCredDebCC, &QLineEdit::textChanged, this, &TFormDlgModPagamenti::assigneeChanged);
}

int TFormDlgModPagamenti::ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& user, const QString& rights,
                                   const QString& mode, const QString& creditor, QString& numPag, QWidget* parent) {
    TFormDlgModPagamenti dlg(session, proc, parent);
    dlg.Setup(user, rights, mode, creditor, numPag);
    dlg.exec();
    if (dlg.m_result == 1 || dlg.m_methodWritten) numPag = dlg.m_numPag;
    return dlg.m_result;
}

void TFormDlgModPagamenti::Setup(const QString& user, const QString& rights, const QString& mode, const QString& creditor,
                                 const QString& numPag) {
    m_user = user;
    m_rights = rights;
    m_mode = mode;
    m_creditor = creditor.trimmed();
    m_numPag = mode == kModifica ? numPag.trimmed() : QString();
    m_payeeSaved = false;
    m_methodWritten = false;
    m_payeeMode = kRicerca;
    const table::TPermissionsText p = table::PermissionsToText(rights);
    StatusBar->Panel(0)->setText(p.text);
    StatusBar->Panel(1)->setText(QStringLiteral("UTENTE : ") + user);
    StatusBar->Panel(2)->setText(mode);

    m_loading = true;
    CmbTipoPag->clear();
    CmbTipoPag->addItem(QString(), QVariant());
    TCVOraQuery types(m_session, QStringLiteral("SELECT * FROM VWFRMCFTIPIPAGAMENTO ORDER BY IDTIPOPAG"));
    types.setMultiLanguageFields({QStringLiteral("DESTIPOPAG")});
    types.open();
    for (types.first(); !types.eof(); types.next())
        CmbTipoPag->addItem(types.fieldByName(QStringLiteral("DESTIPOPAG"))->asString(),
                            QStringList {types.fieldByName(QStringLiteral("IDTIPOPAG"))->asString(),
                                         types.fieldByName(QStringLiteral("CODENTEPAG"))->asString()});
    CmbTipoPag->setCurrentIndex(0);
    m_loading = false;

    filterMethods(m_mode == kModifica ? m_numPag : QStringLiteral("0"));
    clearFields();
    if (m_mode == kModifica) loadMethod();
    showGroups();
    updateDomesticPanel();
    setPayeeMode(kRicerca);
}

QString TFormDlgModPagamenti::Kind() const {
    const QStringList d = CmbTipoPag->currentData().toStringList();
    return d.value(1);
}

void TFormDlgModPagamenti::filterMethods(const QString& numPag) {
    m_methods->close();
    m_methods->setFilterSql(numPag.isEmpty() ? QString() : QStringLiteral("NUMPAG = :NUMPAG"));
    m_methods->paramByName(QStringLiteral("IDCREDDEB")).setValue(m_creditor.toLongLong());
    if (!numPag.isEmpty()) m_methods->paramByName(QStringLiteral("NUMPAG")).setValue(numPag.toLongLong());
    m_methods->open();
    m_payees->close();
    m_payees->paramByName(QStringLiteral("IDCREDDEB")).setValue(m_creditor.toLongLong());
    m_payees->paramByName(QStringLiteral("NUMPAG")).setValue(numPag.isEmpty() ? 0 : numPag.toLongLong());
    m_payees->open();
}

void TFormDlgModPagamenti::refreshLists() {
    table::RefreshKeepingPosition(m_methods);
    table::RefreshKeepingPosition(m_payees);
}

int TFormDlgModPagamenti::payeeCount() const { return m_payees->active() ? m_payees->recordCount() : 0; }

void TFormDlgModPagamenti::showGroups() {
    const QString kind = Kind();
    GrpBanca->setVisible(kind == QLatin1String("B"));
    GrpPosta->setVisible(kind == QLatin1String("P"));
    GrpQuietanza->setVisible(kind == QLatin1String("Q") || kind == QLatin1String("C"));
    GrpCessione->setVisible(kind == QLatin1String("S"));
    updateButtons();
}

void TFormDlgModPagamenti::clearFields() {
    EdtABI->clear();
    EdtCAB->clear();
    EdtABICopia->clear();
    EdtCABCopia->clear();
    m_branchKey.clear();
    m_nationKey.clear();
    for (QLabel* l : {LblBanca, LblAgenzia, LblIndirizzo, LblProvincia, LblNazione, LblBIC, LblIBAN}) l->clear();
    EdtPaese->clear();
    EdtCheckDigit->clear();
    EdtCIN->clear();
    EdtConto->clear();
    EdtCCPost->clear();
    MemNote->clear();
    EdtIdCredDebCC->clear();
    LblDenomCC->clear();
    CmbPagCC->clear();
    CmbPagCC->setEnabled(false);
    ChkDefault->setChecked(m_mode == kInserimento);
    GrdQuietanzanti->setVisible(m_mode != kInserimento || m_methodWritten);
}

void TFormDlgModPagamenti::fillBank(const QSqlRecord& r) {
    EdtABI->setText(r.value(QStringLiteral("CODABI")).toString());
    EdtABICopia->setText(EdtABI->text());
    m_bankKey = r.value(QStringLiteral("IDRBANCA")).toString();
    LblBanca->setText(r.value(QStringLiteral("DESBANCA")).toString().section(QChar(0x2021), 0, 0));
    m_nationKey = r.value(QStringLiteral("IDRNAZIONE")).toString();
    LblNazione->setText(r.value(QStringLiteral("DESNAZIONE")).toString().section(QChar(0x2021), 0, 0));
    EdtPaese->setText(r.value(QStringLiteral("CODPAESE")).toString());
    updateDomesticPanel();
}

void TFormDlgModPagamenti::fillBranch(const QSqlRecord& r) {
    EdtCAB->setText(r.value(QStringLiteral("CODCAB")).toString());
    EdtCABCopia->setText(EdtCAB->text());
    LblAgenzia->setText(r.value(QStringLiteral("DESAGENZIA")).toString().section(QChar(0x2021), 0, 0));
    LblIndirizzo->setText(r.value(QStringLiteral("DESINDIRIZZO")).toString().section(QChar(0x2021), 0, 0));
    LblProvincia->setText(r.value(QStringLiteral("CODPROVINCIA")).toString());
    LblBIC->setText(r.value(QStringLiteral("CODBIC")).toString());
    m_branchKey = r.value(QStringLiteral("IDRAGENZIA")).toString();
}

void TFormDlgModPagamenti::clearBankFields() {
    EdtABI->clear();
    EdtABICopia->clear();
    m_bankKey.clear();
    LblBanca->clear();
    m_nationKey.clear();
    LblNazione->clear();
    EdtPaese->clear();
    updateDomesticPanel();
}

void TFormDlgModPagamenti::clearBranchFields() {
    EdtCAB->clear();
    EdtCABCopia->clear();
    LblAgenzia->clear();
    LblIndirizzo->clear();
    LblProvincia->clear();
    LblBIC->clear();
    m_branchKey.clear();
}

void TFormDlgModPagamenti::updateDomesticPanel() {
    const bool domestic = BankIsDomestic();
    PnlBBANItalia->setVisible(domestic);
    EdtBBAN->setVisible(!domestic);
}

static const QString kBankSql = QStringLiteral("SELECT b.IDRBANCA, b.CODABI, b.DESBANCA, b.IDRNAZIONE, b.DESNAZIONE, b.CODPAESE "
                                               "FROM VWFRMCPBANCA b WHERE ");
static const QString kBranchSql = QStringLiteral("SELECT IDRAGENZIA, IDRBANCA, CODCAB, DESAGENZIA, DESINDIRIZZO, CODPROVINCIA, "
                                                 "CODBIC FROM VWFRMCPAGENZIA WHERE ");

void TFormDlgModPagamenti::AbiExit() {
    const QString abi = EdtABI->text().trimmed();
    QSqlRecord r;
    if (!abi.isEmpty())
        r = QueryFirstRow(m_session, kBankSql + QStringLiteral("b.CODABI = ? ORDER BY b.IDRBANCA"), {abi});
    else if (!m_bankKey.isEmpty())
        r = QueryFirstRow(m_session, kBankSql + QStringLiteral("b.IDRBANCA = ?"), {m_bankKey.toLongLong()});
    if (!r.isEmpty()) fillBank(r);
    else clearBankFields();
    if (EdtCAB->isVisible()) EdtCAB->setFocus();
}

void TFormDlgModPagamenti::CabExit() {
    const QString cab = EdtCAB->text().trimmed();
    QSqlRecord r;
    if (!cab.isEmpty())
        r = QueryFirstRow(m_session, kBranchSql + QStringLiteral("IDRBANCA = ? AND CODCAB = ?"), {m_bankKey.toLongLong(), cab});
    else if (!m_branchKey.isEmpty())
        r = QueryFirstRow(m_session, kBranchSql + QStringLiteral("IDRAGENZIA = ?"), {m_branchKey.toLongLong()});
    if (!r.isEmpty()) fillBranch(r);
    else clearBranchFields();
}

void TFormDlgModPagamenti::ClearBank() {
    clearBankFields();
    ClearBranch();
}

void TFormDlgModPagamenti::ClearBranch() {
    clearBranchFields();
    EdtCheckDigit->clear();
    EdtCIN->clear();
}

void TFormDlgModPagamenti::findBankOfBranch() {
    const QSqlRecord branch = QueryFirstRow(m_session, kBranchSql + QStringLiteral("IDRAGENZIA = ?"), {m_branchKey.toLongLong()});
    const QSqlRecord bank = branch.isEmpty() ? QSqlRecord()
                                             : QueryFirstRow(m_session, kBankSql + QStringLiteral("b.IDRBANCA = ?"),
                                                             {branch.value(QStringLiteral("IDRBANCA")).toLongLong()});
    if (bank.isEmpty()) {
        clearBankFields();
        clearBranchFields();
        return;
    }
    fillBank(bank);
    fillBranch(branch);
}

void TFormDlgModPagamenti::loadMethod() {
    if (!m_methods->active() || m_methods->isEmpty()) return;
    auto f = [this](const char* name) { return m_methods->fieldByName(QLatin1String(name))->asString(); };
    m_numPag = f("NUMPAG");
    const QString type = f("IDTIPOPAG");
    m_loading = true;
    for (int i = 0; i < CmbTipoPag->count(); ++i)
        if (CmbTipoPag->itemData(i).toStringList().value(0) == type) CmbTipoPag->setCurrentIndex(i);
    m_loading = false;
    clearFields();
    ChkDefault->setChecked(f("FLDEFAULT") == QLatin1String("S"));
    m_branchKey = f("IDRAGENZIA");
    if (!m_branchKey.isEmpty()) findBankOfBranch();
    else {
        clearBankFields();
        clearBranchFields();
    }
    EdtConto->setText(f("CCBANC"));
    EdtCIN->setText(f("CIN"));
    EdtCheckDigit->setText(f("CHECKDIGIT"));
    EdtBBAN->setText(f("BBAN"));
    EdtCCPost->setText(f("CCPOST"));
    LblIBAN->setText(f("CODIBAN"));
    MemNote->setPlainText(m_methods->fieldByName(QStringLiteral("NOTE"))->asString());
    EdtIdCredDebCC->setText(f("IDCREDDEBCC"));
    const QString ccNum = f("NUMPAGCC");
    for (int i = 0; i < CmbPagCC->count(); ++i)
        if (CmbPagCC->itemData(i).toString() == ccNum) CmbPagCC->setCurrentIndex(i);
    GrdQuietanzanti->setVisible(true);
    updateDomesticPanel();
}

void TFormDlgModPagamenti::assigneeChanged() {
    const QString code = EdtIdCredDebCC->text().trimmed();
    CmbPagCC->clear();
    LblDenomCC->clear();
    if (!code.isEmpty()) {
        const QSqlRecord who = QueryFirstRow(m_session, QStringLiteral("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"),
                                             {code.toLongLong()});
        LblDenomCC->setText(who.value(0).toString());
        QSqlQuery q(m_session->database());
        q.prepare(QStringLiteral("SELECT NUMPAG, DESPAGAMENTO FROM VWFRMCFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? ORDER BY NUMPAG"));
        q.addBindValue(code.toLongLong());
        if (q.exec())
            while (q.next()) CmbPagCC->addItem(q.value(1).toString(), q.value(0).toString());
    }
    CmbPagCC->setEnabled(!code.isEmpty() && m_mode != kRicerca);
}

void TFormDlgModPagamenti::setPayeeMode(const QString& mode) {
    m_payeeMode = mode;
    updateButtons();
}

void TFormDlgModPagamenti::updateButtons() {
    const bool editing = m_mode != kRicerca && m_payeeMode == kRicerca;
    const int payees = payeeCount();
    BtnModQuiet->setEnabled(editing && payees > 0);
    BtnInsQuiet->setEnabled(editing);
    BtnAnnulla->setEnabled(editing && !m_payeeSaved);
    BtnConferma->setEnabled(editing && (Kind() != QLatin1String("Q") || payees > 0));
}

QString TFormDlgModPagamenti::BbanText() const {
    if (BankIsDomestic()) return DomesticBbanText(EdtCIN->text(), EdtABICopia->text(), EdtCABCopia->text(), EdtConto->text());
    return EdtBBAN->text().trimmed();
}

QStringList TFormDlgModPagamenti::methodValues(bool insert) const {
    const bool domestic = BankIsDomestic();
    const QString empty = insert ? QString() : QStringLiteral("0");
    return {CmbTipoPag->currentData().toStringList().value(0),
            m_branchKey,
            CheckDigitsText(EdtCheckDigit->text()),
            domestic ? EdtCIN->text().trimmed() : QString(),
            domestic ? EdtConto->text().trimmed() : QString(),
            domestic ? QString() : BbanText(),
            EdtCCPost->text(),
            EdtIdCredDebCC->text().trimmed(),
            CmbPagCC->currentData().toString().trimmed(),
            empty,
            ChkDefault->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
            MemNote->toPlainText().trimmed(),
            empty};
}

bool TFormDlgModPagamenti::CalcolaCIN() {
    const QString abi = EdtABICopia->text().trimmed();
    const QString cab = EdtCABCopia->text().trimmed();
    const QString account = EdtConto->text().trimmed();
    if (abi.isEmpty() || cab.isEmpty() || account.isEmpty()) {
        ShowMsgDlg(windowTitle(), QStringLiteral("Attenzione. Per il calcolo bisogna specificare ABI,CAB e Conto."), IconWarning, BtnOk);
        return false;
    }
    QStringList args {abi, cab, account, QStringLiteral("?"), QStringLiteral("?")};
    if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnGeneraCIN"), args)) return false;
    EdtCIN->setText(args.value(3));
    EdtBBAN->setText(args.value(4));
    return true;
}

bool TFormDlgModPagamenti::CalcolaCheckDigit() {
    const QString country = EdtPaese->text().trimmed();
    const bool domestic = BankIsDomestic();
    const bool complete = domestic ? !(EdtABICopia->text().trimmed().isEmpty() || EdtCABCopia->text().trimmed().isEmpty() ||
                                       EdtCIN->text().trimmed().isEmpty() || EdtConto->text().trimmed().isEmpty())
                                   : !EdtBBAN->text().trimmed().isEmpty();
    if (country.isEmpty() || !complete) {
        ShowMsgDlg(windowTitle(), QStringLiteral("Attenzione. Per il calcolo bisogna specificare il cod. Paese e la coordinata BBAN."),
                   IconWarning, BtnOk);
        return false;
    }
    QStringList args {country, BbanText(), QStringLiteral("?"), QStringLiteral("?")};
    if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnGeneraCheckDigit"), args)) return false;
    EdtCheckDigit->setText(args.value(2));
    return true;
}

// The IBAN made of what was typed (country, check digits, BBAN) is checked before it is stored, so a
// wrong check digit or a mistyped character of the coordinates never reaches the register.
bool TFormDlgModPagamenti::checkTypedIban() {
    if (Kind() != QLatin1String("B") || EdtCheckDigit->text().trimmed().isEmpty() || EdtPaese->text().trimmed().isEmpty())
        return true;
    const QString bban = BbanText();
    if (bban.isEmpty()) return true;
    QStringList args {EdtPaese->text().trimmed() + CheckDigitsText(EdtCheckDigit->text()) + bban};
    return CallStoredFunction(m_proc, kPkg, QStringLiteral("fnControllaIBAN"), args);
}

bool TFormDlgModPagamenti::insertMethod() {
    if (!checkTypedIban()) return false;
    QStringList args {m_creditor};
    args << methodValues(true) << GetSessionCode() << QStringLiteral("?");
    if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredTipiPagIns"), args)) return false;
    m_numPag = args.value(15);
    return true;
}

void TFormDlgModPagamenti::PayeeInsert() {
    bool wroteNow = false;
    if (m_mode == kInserimento && !m_methodWritten) {
        if (!insertMethod()) {
            setPayeeMode(kRicerca);
            return;
        }
        m_methodWritten = wroteNow = true;
        filterMethods(m_numPag);
    }
    setPayeeMode(kInserimento);
    const int r = TFormDlgQuietanza::ShowForm(m_session, m_proc, m_user, m_rights, kInserimento, m_creditor, m_numPag,
                                              QString(), this);
    if (r == 1) {
        m_payeeSaved = true;
        refreshLists();
        GrdQuietanzanti->setVisible(true);
        GrdQuietanzanti->setFocus();
    } else {
        refreshLists();
        if ((wroteNow || m_methodWritten) && m_mode == kInserimento && payeeCount() == 0) {
            QStringList args {m_creditor, m_numPag, GetSessionCode()};
            if (CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredTipiPagDel"), args)) {
                m_methodWritten = false;
                m_numPag.clear();
                filterMethods(QStringLiteral("0"));
            }
        }
    }
    setPayeeMode(kRicerca);
}

void TFormDlgModPagamenti::PayeeModify() {
    if (payeeCount() == 0) return;
    setPayeeMode(kModifica);
    const QString idQuiet = m_payees->fieldByName(QStringLiteral("IDQUIET"))->asString();
    if (TFormDlgQuietanza::ShowForm(m_session, m_proc, m_user, m_rights, kModifica, m_creditor, m_numPag, idQuiet, this) == 1) {
        m_payeeSaved = true;
        refreshLists();
        GrdQuietanzanti->setVisible(true);
    }
    setPayeeMode(kRicerca);
}

bool TFormDlgModPagamenti::Conferma() {
    const QString kind = Kind();
    const bool payeeKind = kind == QLatin1String("Q") || kind == QLatin1String("C");
    if (m_mode == kInserimento) {
        if (payeeKind && m_methodWritten) {
            m_result = 1;
            done(1);
            return true;
        }
        // A payee kind that needs a payee is written by its first payee: without one there is nothing to save.
        if (kind == QLatin1String("Q")) {
            ShowMsgDlg(windowTitle(),
                       QStringLiteral("Per questo tipo di pagamento bisogna indicare almeno un quietanzante: "
                                      "usare \"Inserimento\" della quietanza."),
                       IconWarning, BtnOk);
            return false;
        }
        if (!insertMethod()) return false;
        m_result = 1;
        done(1);
        return true;
    }
    if (m_mode == kModifica) {
        if (!checkTypedIban()) return false;
        QStringList args {m_creditor, m_numPag};
        args << methodValues(false) << GetSessionCode();
        if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredTipiPagUpd"), args)) return false;
        m_result = 1;
        done(1);
        return true;
    }
    return false;
}

void TFormDlgModPagamenti::Annulla() {
    m_result = 2;
    done(2);
}

} // namespace corvan

namespace corvan {

void TFormDlgModPagamenti::SelectType(const QString& idTipoPag) {
    for (int i = 0; i < CmbTipoPag->count(); ++i)
        if (CmbTipoPag->itemData(i).toStringList().value(0) == idTipoPag) {
            CmbTipoPag->setCurrentIndex(i);
            return;
        }
}

} // namespace corvan
