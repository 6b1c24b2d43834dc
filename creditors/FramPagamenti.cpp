#include "creditors/FramPagamenti.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FrmDlgTipiPag.h"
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

namespace corvan::creditors {

namespace {
const QString kPkg = QStringLiteral("PkGestServ");
const QString kCaption = QStringLiteral("Dati Pagamenti");
const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");
const QString kBankSql = QStringLiteral("SELECT b.IDRBANCA, b.CODABI, b.DESBANCA, b.IDRNAZIONE, b.DESNAZIONE, b.CODPAESE "
                                        "FROM VWFRMCPBANCA b WHERE ");
const QString kBranchSql = QStringLiteral("SELECT IDRAGENZIA, IDRBANCA, CODCAB, DESAGENZIA, DESINDIRIZZO, CODPROVINCIA, "
                                          "CODBIC FROM VWFRMCPAGENZIA WHERE ");

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength, const QString& pattern = QString(), bool upper = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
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

QLabel* Label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QString FirstVersion(const QVariant& v) { return v.toString().section(QChar(0x2021), 0, 0); }
} // namespace

TFramPagamenti::TFramPagamenti(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : QWidget(parent), m_session(session), m_proc(proc) {
    setObjectName(QStringLiteral("FramPagamenti"));
    m_methods = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCFANAGRCREDTIPIPAG WHERE IDCREDDEB = :IDCREDDEB ORDER BY NUMPAG"),
                                this);
    m_methods->setObjectName(QStringLiteral("CFElencoModPagamenti"));
    m_methods->setKeyFields(QStringLiteral("IDCREDDEB;NUMPAG"));
    m_methods->setMultiLanguageFields({QStringLiteral("DESTIPOPAG"), QStringLiteral("DESBANCA"), QStringLiteral("DESAGENZIA"),
                                       QStringLiteral("DESINDIRIZZO"), QStringLiteral("DESCOMUNE"), QStringLiteral("NOTE"),
                                       QStringLiteral("DESALLEG")});
    connect(m_methods, &TDataSet::afterOpen, this, [this] {
        if (TField* f = m_methods->findField(QStringLiteral("DESTIPOPAG"))) f->setDisplayLabel(QStringLiteral("Tipo Pagamento"));
        if (TField* f = m_methods->findField(QStringLiteral("DESPAGAMENTO"))) f->setDisplayLabel(QStringLiteral("Descrizione"));
        if (TField* f = m_methods->findField(QStringLiteral("FLDEFAULT"))) f->setDisplayLabel(QStringLiteral("Default"));
    });
    m_methodsSource = new TDataSource(m_methods, this);
    m_payees = new TCVOraQuery(session,
                               QStringLiteral("SELECT * FROM VWFRMCFQUIETANZANTI WHERE IDCREDDEB = :IDCREDDEB AND NUMPAG = :NUMPAG "
                                              "ORDER BY QUIETESTESO"),
                               this);
    m_payees->setObjectName(QStringLiteral("CFQuietanzanti"));
    m_payees->setKeyFields(QStringLiteral("IDCREDDEB;NUMPAG;IDQUIET"));
    m_payees->setColumnType(QStringLiteral("DTANAS"), FieldType::Date);
    connect(m_payees, &TDataSet::afterOpen, this, [this] {
        const QList<QPair<QString, QString>> labels = {{"COGNOME", "Cognome"}, {"NOME", "Nome"}, {"DTANAS", "Data Nasc."},
                                                       {"SESSO", "Sesso"}, {"CODFISC", "Cod. Fiscale"}};
        for (const auto& l : labels)
            if (TField* f = m_payees->findField(l.first)) f->setDisplayLabel(l.second);
    });
    m_payeesSource = new TDataSource(m_payees, this);
    buildUi();
    connect(m_methodsSource, &TDataSource::scrolled, this, [this] {
        if (m_mode == kRicerca && !m_loading) LoadMethod();
    });
}

TFramPagamenti::~TFramPagamenti() {
    releaseSubject();
    delete GrdModPagamenti;
    GrdModPagamenti = nullptr;
    delete GrdQuietanzanti;
    GrdQuietanzanti = nullptr;
}

void TFramPagamenti::buildUi() {
    auto* lay = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(tr("Codice:"), this));
    LblCodice = Label(this, "LblCodicePag");
    head->addWidget(LblCodice);
    head->addSpacing(20);
    head->addWidget(new QLabel(tr("Denominazione:"), this));
    LblDenominazione = Label(this, "LblDenominazionePag");
    head->addWidget(LblDenominazione, 1);
    lay->addLayout(head);
    lay->addWidget(new QLabel(tr("ELENCO MODALITA' DI PAGAMENTO"), this));
    GrdModPagamenti = new controls::TCVwwDBGrid(this);
    GrdModPagamenti->setObjectName(QStringLiteral("GrdModPagamenti"));
    GrdModPagamenti->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdModPagamenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdModPagamenti->SetDataSource(m_methodsSource);
    GrdModPagamenti->SetColumns({QStringLiteral("DESTIPOPAG"), QStringLiteral("DESPAGAMENTO"), QStringLiteral("FLDEFAULT")});
    GrdModPagamenti->setMaximumHeight(130);
    lay->addWidget(GrdModPagamenti);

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

    GrpBanca = new QGroupBox(tr(" Tramite Banca "), this);
    GrpBanca->setObjectName(QStringLiteral("GrpBanca"));
    auto* bank = new QFormLayout(GrpBanca);
    EdtABI = Edit(GrpBanca, "EdtABI", 5, QStringLiteral("[0-9]{0,5}"));
    EdtCAB = Edit(GrpBanca, "EdtCAB", 5, QStringLiteral("[0-9]{0,5}"));
    BtnClearBanca = Button(GrpBanca, "BtnClearBanca", QStringLiteral("X"));
    BtnClearAgenzia = Button(GrpBanca, "BtnClearAgenzia", QStringLiteral("X"));
    LblBanca = Label(GrpBanca, "LblBanca");
    LblAgenzia = Label(GrpBanca, "LblAgenzia");
    LblIndirizzo = Label(GrpBanca, "LblIndirizzo");
    LblProvincia = Label(GrpBanca, "LblProvincia");
    LblNazione = Label(GrpBanca, "LblNazione");
    LblBIC = Label(GrpBanca, "LblBIC");
    LblIBAN = Label(GrpBanca, "LblIBAN");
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
    EdtPaese = Edit(GrpBanca, "EdtPaese", 2, QString(), true);
    EdtPaese->setReadOnly(true);
    EdtCheckDigit = Edit(GrpBanca, "EdtCheckDigit", 2, QStringLiteral("[0-9]{0,2}"));
    BtnCalcolaCheckDigit = Button(GrpBanca, "BtnCalcolaCheckDigit", tr("Calcola CheckDigit"));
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
    EdtCIN = Edit(PnlBBANItalia, "EdtCIN", 1, QStringLiteral("[A-Za-z]?"), true);
    BtnCalcolaCIN = Button(PnlBBANItalia, "BtnCalcolaCIN", tr("Calcola CIN"));
    EdtABICopia = Edit(PnlBBANItalia, "EdtABICopia", 5);
    EdtABICopia->setReadOnly(true);
    EdtCABCopia = Edit(PnlBBANItalia, "EdtCABCopia", 5);
    EdtCABCopia->setReadOnly(true);
    EdtConto = Edit(PnlBBANItalia, "EdtConto", 12, QStringLiteral("[A-Za-z0-9]{0,12}"), true);
    dom->addWidget(new QLabel(tr("CIN"), PnlBBANItalia));
    dom->addWidget(EdtCIN);
    dom->addWidget(BtnCalcolaCIN);
    dom->addWidget(new QLabel(tr("ABI"), PnlBBANItalia));
    dom->addWidget(EdtABICopia);
    dom->addWidget(new QLabel(tr("CAB"), PnlBBANItalia));
    dom->addWidget(EdtCABCopia);
    dom->addWidget(new QLabel(tr("Conto"), PnlBBANItalia));
    dom->addWidget(EdtConto, 1);
    EdtBBAN = Edit(GrpBanca, "EdtBBAN", 34, QStringLiteral("[A-Za-z0-9]{0,34}"), true);
    auto* bbanBox = new QVBoxLayout;
    bbanBox->addWidget(PnlBBANItalia);
    bbanBox->addWidget(EdtBBAN);
    bank->addRow(tr(" Coordinata BBAN "), bbanBox);
    lay->addWidget(GrpBanca);

    GrpPosta = new QGroupBox(tr(" Tramite Posta "), this);
    GrpPosta->setObjectName(QStringLiteral("GrpPosta"));
    auto* post = new QFormLayout(GrpPosta);
    EdtCCPost = Edit(GrpPosta, "EdtCCPost", 20);
    post->addRow(tr("Conto Corrente Postale n°"), EdtCCPost);
    lay->addWidget(GrpPosta);

    GrpQuietanza = new QGroupBox(tr(" Quietanza "), this);
    GrpQuietanza->setObjectName(QStringLiteral("GrpQuietanza"));
    auto* payees = new QVBoxLayout(GrpQuietanza);
    auto* payeeButtons = new QHBoxLayout;
    BtnInsQuiet = Button(GrpQuietanza, "BtnInsQuiet", tr("Inserimento"));
    BtnModQuiet = Button(GrpQuietanza, "BtnModQuiet", tr("Modifica"));
    payeeButtons->addWidget(BtnInsQuiet);
    payeeButtons->addWidget(BtnModQuiet);
    payeeButtons->addStretch();
    payees->addLayout(payeeButtons);
    GrdQuietanzanti = new controls::TCVwwDBGrid(GrpQuietanza);
    GrdQuietanzanti->setObjectName(QStringLiteral("GrdQuietanzanti"));
    GrdQuietanzanti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdQuietanzanti->SetDataSource(m_payeesSource);
    GrdQuietanzanti->SetColumns({QStringLiteral("COGNOME"), QStringLiteral("NOME"), QStringLiteral("DTANAS"), QStringLiteral("SESSO"),
                                 QStringLiteral("CODFISC")});
    payees->addWidget(GrdQuietanzanti);
    lay->addWidget(GrpQuietanza);

    GrpCessione = new QGroupBox(tr(" Cessione di Credito "), this);
    GrpCessione->setObjectName(QStringLiteral("GrpCessione"));
    auto* cc = new QFormLayout(GrpCessione);
    EdtIdCredDebCC = Edit(GrpCessione, "EdtIdCredDebCC", 10, QStringLiteral("[0-9]{0,10}"));
    LblDenomCC = Label(GrpCessione, "LblDenomCC");
    CmbPagCC = new QComboBox(GrpCessione);
    CmbPagCC->setObjectName(QStringLiteral("CmbPagCC"));
    auto* ccRow = new QHBoxLayout;
    ccRow->addWidget(EdtIdCredDebCC);
    ccRow->addWidget(LblDenomCC, 1);
    cc->addRow(tr("Creditore"), ccRow);
    cc->addRow(tr("Pagamento"), CmbPagCC);
    lay->addWidget(GrpCessione);

    GrpAllegati = new QGroupBox(this);
    GrpAllegati->setObjectName(QStringLiteral("GrpAllegati"));
    GrpAllegati->setToolTip(tr("Allegato al Pagamento/ Versamento"));
    auto* att = new QFormLayout(GrpAllegati);
    CmbAllegati = new QComboBox(GrpAllegati);
    CmbAllegati->setObjectName(QStringLiteral("CmbAllegati"));
    EdtIdAllegato = Edit(GrpAllegati, "EdtIdAllegato", 10, QStringLiteral("[0-9]{0,10}"));
    auto* attRow = new QHBoxLayout;
    attRow->addWidget(CmbAllegati, 1);
    attRow->addWidget(EdtIdAllegato);
    att->addRow(tr("Allegati ai pagamenti"), attRow);
    CmbVersamenti = new QComboBox(GrpAllegati);
    CmbVersamenti->setObjectName(QStringLiteral("CmbVersamenti"));
    EdtCodVers = Edit(GrpAllegati, "EdtCodVers", 10);
    auto* versRow = new QHBoxLayout;
    versRow->addWidget(CmbVersamenti, 1);
    versRow->addWidget(EdtCodVers);
    att->addRow(tr("Codice Versamento"), versRow);
    lay->addWidget(GrpAllegati);

    auto* notes = new QGroupBox(tr(" Annotazioni Pagamenti "), this);
    auto* notesLay = new QVBoxLayout(notes);
    MemNote = new QPlainTextEdit(notes);
    MemNote->setObjectName(QStringLiteral("MemNote"));
    MemNote->setMaximumHeight(60);
    notesLay->addWidget(MemNote);
    lay->addWidget(notes);
    lay->addStretch();

    showGroups();
    connect(CmbTipoPag, &QComboBox::currentIndexChanged, this, &TFramPagamenti::typeChanged);
    connect(EdtABI, &QLineEdit::editingFinished, this, &TFramPagamenti::AbiExit);
    connect(EdtCAB, &QLineEdit::editingFinished, this, &TFramPagamenti::CabExit);
    connect(BtnClearBanca, &QPushButton::clicked, this, &TFramPagamenti::ClearBank);
    connect(BtnClearAgenzia, &QPushButton::clicked, this, &TFramPagamenti::ClearBranch);
    connect(BtnCalcolaCIN, &QPushButton::clicked, this, &TFramPagamenti::CalcolaCIN);
    connect(BtnCalcolaCheckDigit, &QPushButton::clicked, this, &TFramPagamenti::CalcolaCheckDigit);
    connect(BtnInsQuiet, &QPushButton::clicked, this, &TFramPagamenti::PayeeInsert);
    connect(BtnModQuiet, &QPushButton::clicked, this, &TFramPagamenti::PayeeModify);
    connect(EdtIdCredDebCC, &QLineEdit::textChanged, this, &TFramPagamenti::assigneeChanged);
    connect(CmbPagCC, &QComboBox::currentIndexChanged, this, [this] {
        CmbPagCC->setEnabled(!EdtIdCredDebCC->text().trimmed().isEmpty() && m_mode != kRicerca);
    });
    connect(CmbAllegati, &QComboBox::activated, this, [this] { EdtIdAllegato->setText(CmbAllegati->currentData().toString()); });
    connect(EdtIdAllegato, &QLineEdit::textEdited, this, &TFramPagamenti::AttachmentKeyTyped);
    connect(CmbVersamenti, &QComboBox::activated, this, [this] {
        EdtCodVers->setText(CmbVersamenti->currentData(Qt::UserRole + 1).toString());
    });
    connect(EdtCodVers, &QLineEdit::editingFinished, this, &TFramPagamenti::PaymentCodeTyped);
    connect(GrdQuietanzanti, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_mainMode == kRicerca && m_mode == kRicerca) return;
        if (m_mainMode == QLatin1String("VISTE")) return;
        if (payeeCount() == 0) PayeeInsert();
        else PayeeModify();
    });
}

void TFramPagamenti::fillLists() {
    m_loading = true;
    const QString type = CmbTipoPag->currentData().toStringList().value(0);
    CmbTipoPag->clear();
    CmbTipoPag->addItem(QString(), QVariant());
    CmbAllegati->clear();
    CmbAllegati->addItem(QString(), QString());
    CmbVersamenti->clear();
    CmbVersamenti->addItem(QString(), QString());
    if (m_session) {
        TCVOraQuery types(m_session, QStringLiteral("SELECT * FROM VWFRMCFTIPIPAGAMENTO ORDER BY IDTIPOPAG"));
        types.setMultiLanguageFields({QStringLiteral("DESTIPOPAG")});
        types.open();
        for (types.first(); !types.eof(); types.next())
            CmbTipoPag->addItem(types.fieldByName(QStringLiteral("DESTIPOPAG"))->asString(),
                                QStringList {types.fieldByName(QStringLiteral("IDTIPOPAG"))->asString(),
                                             types.fieldByName(QStringLiteral("CODENTEPAG"))->asString()});
        QSqlQuery q(m_session->database());
        if (q.exec(QStringLiteral("SELECT IDALLEGPAG, DESALLEG FROM CFALLEGPAG ORDER BY IDALLEGPAG")))
            while (q.next()) CmbAllegati->addItem(FirstVersion(q.value(1)), q.value(0).toString());
        if (q.exec(QStringLiteral("SELECT IDVERS, CODVERS, DESVERS FROM CFVERSAMENTI ORDER BY CODVERS")))
            while (q.next()) {
                CmbVersamenti->addItem(q.value(1).toString() + QStringLiteral(" - ") + FirstVersion(q.value(2)), q.value(0).toString());
                CmbVersamenti->setItemData(CmbVersamenti->count() - 1, q.value(1).toString(), Qt::UserRole + 1);
            }
    }
    SelectType(type);
    m_loading = false;
}

void TFramPagamenti::SetUser(const QString& user, const QString& rights) {
    m_user = user;
    m_rights = rights;
    updateButtons();
}

void TFramPagamenti::SetSubject(const QString& code, const QString& kind, const QString& name, const QString& mainMode) {
    if (m_mode != kRicerca && code.trimmed() != m_code) SetPaymentsMode(kRicerca);
    m_code = code.trimmed();
    m_kindOfSubject = kind;
    m_mainMode = mainMode;
    LblCodice->setText(m_code);
    LblDenominazione->setText(name);
    fillLists();
    openMethods();
    clearFields();
    LoadMethod();
    SetPaymentsMode(kRicerca);
}

void TFramPagamenti::openMethods() {
    m_methods->close();
    if (m_code.isEmpty()) return;
    m_methods->paramByName(QStringLiteral("IDCREDDEB")).setAsInteger(m_code.toLongLong());
    m_loading = true;
    m_methods->open();
    m_loading = false;
}

void TFramPagamenti::openPayees() {
    m_payees->close();
    if (m_code.isEmpty() || m_numPag.isEmpty()) return;
    m_payees->paramByName(QStringLiteral("IDCREDDEB")).setAsInteger(m_code.toLongLong());
    m_payees->paramByName(QStringLiteral("NUMPAG")).setAsInteger(m_numPag.toLongLong());
    m_payees->open();
}

void TFramPagamenti::refreshLists() {
    m_loading = true;
    table::RefreshKeepingPosition(m_methods);
    m_loading = false;
    openPayees();
}

void TFramPagamenti::locateMethod(const QString& numPag) {
    if (!m_methods->active() || numPag.isEmpty()) return;
    m_loading = true;
    m_methods->locate(QStringLiteral("NUMPAG"), numPag.toLongLong());
    m_loading = false;
}

int TFramPagamenti::payeeCount() const { return m_payees->active() ? m_payees->recordCount() : 0; }

bool TFramPagamenti::editing() const { return m_mode == kInserimento || m_mode == kModifica; }

QString TFramPagamenti::Kind() const { return CmbTipoPag->currentData().toStringList().value(1); }

bool TFramPagamenti::BankIsDomestic() const { return IsDomesticNation(m_nationKey); }

QString TFramPagamenti::BbanText() const {
    if (BankIsDomestic()) return DomesticBbanText(EdtCIN->text(), EdtABICopia->text(), EdtCABCopia->text(), EdtConto->text());
    return EdtBBAN->text().trimmed();
}

void TFramPagamenti::SelectType(const QString& idTipoPag) {
    for (int i = 0; i < CmbTipoPag->count(); ++i)
        if (CmbTipoPag->itemData(i).toStringList().value(0) == idTipoPag) {
            CmbTipoPag->setCurrentIndex(i);
            return;
        }
    CmbTipoPag->setCurrentIndex(0);
}

void TFramPagamenti::showGroups() {
    const QString kind = CmbTipoPag->currentIndex() > 0 ? Kind() : QString();
    GrpBanca->setVisible(kind == QLatin1String("B"));
    GrpPosta->setVisible(kind == QLatin1String("P"));
    GrpQuietanza->setVisible(kind == QLatin1String("Q") || kind == QLatin1String("C"));
    GrpCessione->setVisible(kind == QLatin1String("S"));
}

void TFramPagamenti::typeChanged() {
    showGroups();
    if (m_loading || m_mode == kRicerca) return;
    setPayeeMode(kRicerca);
    clearFields();
    ChkDefault->setChecked(m_mode == kInserimento);
}

void TFramPagamenti::clearFields() {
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
    updateDomesticPanel();
}

void TFramPagamenti::fillBank(const QSqlRecord& r) {
    EdtABI->setText(r.value(QStringLiteral("CODABI")).toString());
    EdtABICopia->setText(EdtABI->text());
    m_bankKey = r.value(QStringLiteral("IDRBANCA")).toString();
    LblBanca->setText(FirstVersion(r.value(QStringLiteral("DESBANCA"))));
    m_nationKey = r.value(QStringLiteral("IDRNAZIONE")).toString();
    LblNazione->setText(FirstVersion(r.value(QStringLiteral("DESNAZIONE"))));
    EdtPaese->setText(r.value(QStringLiteral("CODPAESE")).toString());
    updateDomesticPanel();
}

void TFramPagamenti::fillBranch(const QSqlRecord& r) {
    EdtCAB->setText(r.value(QStringLiteral("CODCAB")).toString());
    EdtCABCopia->setText(EdtCAB->text());
    LblAgenzia->setText(FirstVersion(r.value(QStringLiteral("DESAGENZIA"))));
    LblIndirizzo->setText(FirstVersion(r.value(QStringLiteral("DESINDIRIZZO"))));
    LblProvincia->setText(r.value(QStringLiteral("CODPROVINCIA")).toString());
    LblBIC->setText(r.value(QStringLiteral("CODBIC")).toString());
    m_branchKey = r.value(QStringLiteral("IDRAGENZIA")).toString();
}

void TFramPagamenti::clearBankFields() {
    EdtABI->clear();
    EdtABICopia->clear();
    m_bankKey.clear();
    LblBanca->clear();
    m_nationKey.clear();
    LblNazione->clear();
    EdtPaese->clear();
    updateDomesticPanel();
}

void TFramPagamenti::clearBranchFields() {
    EdtCAB->clear();
    EdtCABCopia->clear();
    for (QLabel* l : {LblAgenzia, LblIndirizzo, LblProvincia, LblBIC}) l->clear();
    m_branchKey.clear();
}

void TFramPagamenti::updateDomesticPanel() {
    const bool domestic = BankIsDomestic();
    PnlBBANItalia->setVisible(domestic);
    EdtBBAN->setVisible(!domestic);
}

void TFramPagamenti::AbiExit() {
    const QString abi = EdtABI->text().trimmed();
    QSqlRecord r;
    if (!abi.isEmpty()) r = QueryFirstRow(m_session, kBankSql + QStringLiteral("b.CODABI = ? ORDER BY b.IDRBANCA"), {abi});
    else if (!m_bankKey.isEmpty()) r = QueryFirstRow(m_session, kBankSql + QStringLiteral("b.IDRBANCA = ?"), {m_bankKey.toLongLong()});
    if (!r.isEmpty()) fillBank(r);
    else clearBankFields();
    if (EdtCAB->isVisible()) EdtCAB->setFocus();
}

void TFramPagamenti::CabExit() {
    const QString cab = EdtCAB->text().trimmed();
    QSqlRecord r;
    if (!cab.isEmpty())
        r = QueryFirstRow(m_session, kBranchSql + QStringLiteral("IDRBANCA = ? AND CODCAB = ?"), {m_bankKey.toLongLong(), cab});
    else if (!m_branchKey.isEmpty())
        r = QueryFirstRow(m_session, kBranchSql + QStringLiteral("IDRAGENZIA = ?"), {m_branchKey.toLongLong()});
    if (!r.isEmpty()) fillBranch(r);
    else clearBranchFields();
}

void TFramPagamenti::ClearBank() {
    clearBankFields();
    ClearBranch();
}

void TFramPagamenti::ClearBranch() {
    clearBranchFields();
    EdtCheckDigit->clear();
    EdtCIN->clear();
}

void TFramPagamenti::findBankOfBranch() {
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

void TFramPagamenti::LoadMethod() {
    if (m_kindOfSubject == QLatin1String("D") || !m_methods->active() || m_methods->isEmpty()) {
        m_numPag.clear();
        openPayees();
        updateButtons();
        return;
    }
    auto f = [this](const char* name) { return m_methods->fieldByName(QLatin1String(name))->asString(); };
    m_numPag = f("NUMPAG");
    m_loading = true;
    SelectType(f("IDTIPOPAG"));
    showGroups();
    const int att = CmbAllegati->findData(f("IDALLEGPAG"));
    CmbAllegati->setCurrentIndex(qMax(0, att));
    EdtIdAllegato->setText(f("IDALLEGPAG"));
    const int vers = CmbVersamenti->findData(f("IDVERS"));
    CmbVersamenti->setCurrentIndex(qMax(0, vers));
    EdtCodVers->setText(f("CODVERS"));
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
    MemNote->setPlainText(f("NOTE"));
    EdtIdCredDebCC->setText(f("IDCREDDEBCC"));
    const int cc = CmbPagCC->findData(f("NUMPAGCC"));
    if (cc >= 0) CmbPagCC->setCurrentIndex(cc);
    updateDomesticPanel();
    openPayees();
    updateButtons();
}

void TFramPagamenti::assigneeChanged() {
    const QString code = EdtIdCredDebCC->text().trimmed();
    CmbPagCC->clear();
    LblDenomCC->clear();
    if (!code.isEmpty() && m_session) {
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

void TFramPagamenti::AttachmentKeyTyped() {
    const int i = CmbAllegati->findData(EdtIdAllegato->text().trimmed());
    CmbAllegati->setCurrentIndex(qMax(0, i));
}

void TFramPagamenti::PaymentCodeTyped() {
    const QString code = EdtCodVers->text().trimmed();
    int found = 0;
    if (!code.isEmpty())
        for (int i = 1; i < CmbVersamenti->count(); ++i)
            if (CmbVersamenti->itemData(i, Qt::UserRole + 1).toString() == code) found = i;
    CmbVersamenti->setCurrentIndex(found);
}

// --- modes and locks

bool TFramPagamenti::lockSubject() {
    if (m_locked) return true;
    if (m_code.isEmpty() || !m_proc) return false;
    // The stamp is the row's present one.
    const QSqlRecord row = QueryFirstRow(m_session, QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"),
                                         {m_code.toLongLong()});
    QStringList args {m_code, GetSessionCode(), row.value(0).toString(), QStringLiteral("?")};
    if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredDebRlkDph"), args)) return false;
    m_locked = true;
    return true;
}

bool TFramPagamenti::releaseSubject() {
    if (!m_locked || !m_proc) return true;
    QStringList args {m_code, GetSessionCode()};
    const bool ok = CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredDebRls"), args);
    if (ok) m_locked = false;
    return ok;
}

bool TFramPagamenti::SetPaymentsMode(const QString& mode) {
    if (mode != kRicerca && !lockSubject()) return false;
    m_mode = mode;
    const bool ed = editing();
    for (QWidget* w : std::initializer_list<QWidget*> {CmbTipoPag, ChkDefault, CmbAllegati, EdtIdAllegato, CmbVersamenti, EdtCodVers,
                                                       EdtIdCredDebCC, BtnClearBanca, BtnClearAgenzia, EdtABI, EdtCAB, EdtConto,
                                                       EdtCIN, EdtCCPost, BtnCalcolaCheckDigit, BtnCalcolaCIN, EdtCheckDigit, EdtBBAN})
        w->setEnabled(ed);
    CmbPagCC->setEnabled(ed && !EdtIdCredDebCC->text().trimmed().isEmpty());
    MemNote->setReadOnly(!ed);
    // The list must not move while a method is edited.
    GrdModPagamenti->setEnabled(!ed);
    GrdQuietanzanti->setVisible(m_mode != kInserimento || m_methodWritten);
    GrpQuietanza->setMaximumHeight(GrdQuietanzanti->isVisibleTo(GrpQuietanza) ? 131 : 44);
    updateButtons();
    emit ModeChanged(m_mode);
    return true;
}

void TFramPagamenti::setPayeeMode(const QString& mode) {
    m_payeeMode = mode;
    updateButtons();
}

void TFramPagamenti::updateButtons() {
    const bool ed = editing() && m_payeeMode == kRicerca;
    BtnModQuiet->setEnabled(ed && payeeCount() > 0);
    BtnInsQuiet->setEnabled(ed);
}

bool TFramPagamenti::CanInsert() const { return right(2) && !editing() && !m_code.isEmpty() && m_kindOfSubject != QLatin1String("D"); }
bool TFramPagamenti::CanModify() const { return right(3) && !editing() && !m_numPag.isEmpty(); }
bool TFramPagamenti::CanDelete() const { return right(4) && m_mode == kModifica; }
bool TFramPagamenti::CanConfirm() const { return editing() && m_payeeMode == kRicerca; }

// --- commands

bool TFramPagamenti::Inserimento() {
    if (!CanInsert()) return false;
    m_methodWritten = false;
    if (!SetPaymentsMode(kInserimento)) return false;
    m_numPag.clear();
    openPayees();
    m_loading = true;
    CmbTipoPag->setCurrentIndex(0);
    CmbAllegati->setCurrentIndex(0);
    CmbVersamenti->setCurrentIndex(0);
    m_loading = false;
    EdtIdAllegato->clear();
    EdtCodVers->clear();
    clearFields();
    showGroups();
    ChkDefault->setChecked(true);
    return true;
}

bool TFramPagamenti::Modifica() {
    if (!CanModify()) return false;
    m_methodWritten = false;
    if (!SetPaymentsMode(kModifica)) return false;
    LoadMethod();
    SetPaymentsMode(kModifica);
    return true;
}

QStringList TFramPagamenti::methodValues() const {
    const bool domestic = BankIsDomestic();
    return {CmbTipoPag->currentData().toStringList().value(0),
            m_branchKey,
            CheckDigitsText(EdtCheckDigit->text()),
            domestic ? EdtCIN->text().trimmed() : QString(),
            domestic ? EdtConto->text().trimmed() : QString(),
            domestic ? QString() : BbanText(),
            EdtCCPost->text(),
            EdtIdCredDebCC->text().trimmed(),
            CmbPagCC->currentData().toString().trimmed(),
            CmbAllegati->currentData().toString(),
            ChkDefault->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
            MemNote->toPlainText().trimmed(),
            CmbVersamenti->currentData().toString()};
}

// The IBAN made of what was typed is checked before it is stored.
bool TFramPagamenti::checkTypedIban() {
    if (Kind() != QLatin1String("B") || EdtCheckDigit->text().trimmed().isEmpty() || EdtPaese->text().trimmed().isEmpty())
        return true;
    const QString bban = BbanText();
    if (bban.isEmpty()) return true;
    QStringList args {EdtPaese->text().trimmed() + CheckDigitsText(EdtCheckDigit->text()) + bban};
    return CallStoredFunction(m_proc, kPkg, QStringLiteral("fnControllaIBAN"), args);
}

bool TFramPagamenti::insertMethod() {
    if (!checkTypedIban()) return false;
    QStringList args {m_code};
    args << methodValues() << GetSessionCode() << QStringLiteral("?");
    if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredTipiPagIns"), args)) return false;
    m_numPag = args.value(15);
    return true;
}

bool TFramPagamenti::deleteMethod(const QString& numPag) {
    QStringList args {m_code, numPag, GetSessionCode()};
    return CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredTipiPagDel"), args);
}

bool TFramPagamenti::CalcolaCIN() {
    const QString abi = EdtABICopia->text().trimmed();
    const QString cab = EdtCABCopia->text().trimmed();
    const QString account = EdtConto->text().trimmed();
    if (abi.isEmpty() || cab.isEmpty() || account.isEmpty()) {
        ShowMsgDlg(kCaption, QStringLiteral("Attenzione. Per il calcolo bisogna specificare ABI,CAB e Conto."), IconWarning, BtnOk);
        return false;
    }
    QStringList args {abi, cab, account, QStringLiteral("?"), QStringLiteral("?")};
    if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnGeneraCIN"), args)) return false;
    EdtCIN->setText(args.value(3));
    EdtBBAN->setText(args.value(4));
    return true;
}

bool TFramPagamenti::CalcolaCheckDigit() {
    const QString country = EdtPaese->text().trimmed();
    const bool complete = BankIsDomestic() ? !(EdtABICopia->text().trimmed().isEmpty() || EdtCABCopia->text().trimmed().isEmpty() ||
                                               EdtCIN->text().trimmed().isEmpty() || EdtConto->text().trimmed().isEmpty())
                                           : !EdtBBAN->text().trimmed().isEmpty();
    if (country.isEmpty() || !complete) {
        ShowMsgDlg(kCaption, QStringLiteral("Attenzione. Per il calcolo bisogna specificare il cod. Paese e la coordinata BBAN."),
                   IconWarning, BtnOk);
        return false;
    }
    QStringList args {country, BbanText(), QStringLiteral("?"), QStringLiteral("?")};
    if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnGeneraCheckDigit"), args)) return false;
    EdtCheckDigit->setText(args.value(2));
    return true;
}

bool TFramPagamenti::Cancella() {
    if (!CanDelete()) return false;
    if (ShowMsgDlg(kCaption, QStringLiteral("Confermi la cancellazione ?"), IconDel, BtnAnnulla | BtnOk) != ResultOk) return false;
    if (!deleteMethod(m_numPag)) return false;
    releaseSubject();
    m_numPag.clear();
    refreshLists();
    SetPaymentsMode(kRicerca);
    LoadMethod();
    emit Saved();
    return true;
}

bool TFramPagamenti::Conferma() {
    if (!editing()) return false;
    const QString kind = Kind();
    const bool bank = GrpBanca->isVisibleTo(this);
    const bool missing = CmbTipoPag->currentIndex() <= 0 || (bank && m_branchKey.isEmpty()) ||
                         (bank && BankIsDomestic() && EdtConto->text().trimmed().isEmpty()) ||
                         (kind == QLatin1String("P") && EdtCCPost->text().trimmed().isEmpty());
    if (missing) {
        ShowMsgDlg(kCaption, QStringLiteral("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    const bool payeeKind = kind == QLatin1String("Q") || kind == QLatin1String("C");
    if (m_mode == kModifica) {
        if (!checkTypedIban()) return false;
        QStringList args {m_code, m_numPag};
        args << methodValues() << GetSessionCode();
        if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredTipiPagUpd"), args)) return false;
    } else if (!(payeeKind && m_methodWritten)) {
        // A method that needs a payee is written by its first payee: without one nothing would be saved.
        if (kind == QLatin1String("Q")) {
            ShowMsgDlg(kCaption,
                       QStringLiteral("Per questo tipo di pagamento bisogna indicare almeno un quietanzante: "
                                      "usare \"Inserimento\" della quietanza."),
                       IconWarning, BtnOk);
            return false;
        }
        if (!insertMethod()) return false;
    }
    releaseSubject();
    m_methodWritten = false;
    const QString num = m_numPag;
    m_mode = kRicerca;
    refreshLists();
    locateMethod(num);
    SetPaymentsMode(kRicerca);
    LoadMethod();
    emit Saved();
    return true;
}

void TFramPagamenti::Abbandona() {
    if (m_mainMode == kInserimento) {
        // The first method of a new subject: the subject goes too, and its page comes back with what was typed.
        QStringList args {m_code, GetSessionCode()};
        if (!CallStoredDel(*m_proc, kPkg, QStringLiteral("CfAnagrCredDeb"), args)) return;
        m_locked = false; // the delete released it
        m_methodWritten = false;
        m_code.clear();
        m_mode = kRicerca;
        openMethods();
        SetPaymentsMode(kRicerca);
        emit NewSubjectAbandoned();
        return;
    }
    if (!editing()) return;
    if (!releaseSubject()) return;
    m_methodWritten = false;
    m_mode = kRicerca;
    refreshLists();
    SetPaymentsMode(kRicerca);
    LoadMethod();
    if (m_mainMode == kModifica) emit WideningAbandoned();
}

void TFramPagamenti::PayeeInsert() {
    if (!editing()) return;
    bool wroteNow = false;
    if (m_mode == kInserimento && !m_methodWritten) {
        if (!insertMethod()) return;
        m_methodWritten = wroteNow = true;
        refreshLists();
        locateMethod(m_numPag);
    }
    setPayeeMode(kInserimento);
    const int r = TFormDlgQuietanza::ShowForm(m_session, m_proc, m_user, m_rights, kInserimento, m_code, m_numPag, QString(), this);
    setPayeeMode(kRicerca);
    if (r == 1) {
        refreshLists();
        GrdQuietanzanti->setVisible(true);
        GrpQuietanza->setMaximumHeight(131);
        Conferma();
        return;
    }
    openPayees();
    if (wroteNow && payeeCount() == 0) {
        // Cancelling the first payee takes back the method it would have written.
        if (deleteMethod(m_numPag)) {
            m_methodWritten = false;
            m_numPag.clear();
        }
        refreshLists();
        Abbandona();
    }
}

void TFramPagamenti::PayeeModify() {
    if (!editing() || payeeCount() == 0) return;
    setPayeeMode(kModifica);
    const QString idQuiet = m_payees->fieldByName(QStringLiteral("IDQUIET"))->asString();
    if (TFormDlgQuietanza::ShowForm(m_session, m_proc, m_user, m_rights, kModifica, m_code, m_numPag, idQuiet, this) == 1) {
        refreshLists();
        GrdQuietanzanti->setVisible(true);
    }
    setPayeeMode(kRicerca);
    Conferma();
}

} // namespace corvan::creditors
