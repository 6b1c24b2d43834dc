/*
 * Builds and drives the editor of one payment method of a creditor or debtor. The chosen type
 * carries a kind letter that decides which group is visible: bank, postal account, payees or
 * credit assignment. Typed bank codes and look-up choices both end as keys in m_bankKey and
 * m_branchKey, and the labels and read-only copies are filled from the records those keys or codes
 * find. loadMethodFields fills the controls from a stored row, and methodValues gathers them again
 * for the insert and update functions of PkGestServ. The controls exist only after
 * buildMethodGroups and buildNotes, which must run before the methods that use them.
 */
#include "creditors/PaymentMethodSupport.h"
#include "creditors/FramCredDeb.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"

#include "core/controls/CVColors.h"

#include "base/MsgDlg.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FrmLookUp.h"
#include "database/creditors/CreditorsCalls.h"
#include "values/MultiLang.h"
#include "values/TextHelpers.h"

#include <QCoreApplication>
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
const QString kPkg = QStringLiteral("PkGestServ");
// This text and the branch one below end in WHERE, so each caller must append a condition. Bank
// conditions can use the alias b.
const QString kBankSql = QStringLiteral("SELECT b.IDRBANCA, b.CODABI, b.DESBANCA, b.IDRNAZIONE, b.DESNAZIONE, b.CODPAESE "
                                        "FROM VWFRMCPBANCA b WHERE ");
const QString kBranchSql = QStringLiteral("SELECT IDRAGENZIA, IDRBANCA, CODCAB, DESAGENZIA, DESINDIRIZZO, CODPROVINCIA, "
                                          "CODBIC FROM VWFRMCPAGENZIA WHERE ");

// Descriptions may hold several languages; the first is shown.

// A caption that opens a look-up, drawn as a link.
QPushButton* LinkButton(QWidget* parent, const QString& name, const QString& text) {
    QPushButton* b = NamedButton(parent, name, text);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; color: blue; text-decoration: underline; text-align: left; }"
                                    "QPushButton:disabled { color: gray; }"));
    return b;
}

// The look-up grid shows only the labelled columns, under their captions.
void ShowOnlyColumns(TCVOraQuery* q, const QList<QPair<QString, QString>>& labels) {
    // The work is repeated at each opening, on the fields the data set then has. A column not
    // listed, such as the key IDRBANCA, is hidden but stays in the data set, where the look-up can
    // still return it. The labels are captured by value because the caller's list is gone by the
    // time the signal comes.
    QObject::connect(q, &TDataSet::afterOpen, q, [q, labels] {
        for (int i = 0; i < q->fieldCount(); ++i) {
            TField* f = q->fieldAt(i);
            bool shown = false;
            for (const auto& l : labels)
                if (f->fieldName().compare(l.first, Qt::CaseInsensitive) == 0) {
                    f->setDisplayLabel(l.second);
                    shown = true;
                }
            f->setVisible(shown);
        }
    });
}

const QString kIdrBanca = QStringLiteral("IDRBANCA");
const QString kIdrAgenzia = QStringLiteral("IDRAGENZIA");
} // namespace

// An empty key counts as domestic, so a nation that is not known yet is treated like the home
// country. Keys are compared as text after trimming: \"1\" and \"144\" match, \"01\" does not.
bool IsDomesticNation(const QString& nationKey) {
    const QString k = nationKey.trimmed();
    return k.isEmpty() || k == QLatin1String("1") || k == QLatin1String("144");
}

// Only the account is padded, to twelve characters; the other parts go in as they are. CIN X, ABI
// 01234, CAB 05678 and account 123 give X0123405678000000000123, which is 1 + 5 + 5 + 12 = 23
// characters.
QString DomesticBbanText(const QString& cin, const QString& abi, const QString& cab, const QString& account) {
    return cin.trimmed() + abi.trimmed() + cab.trimmed() + PadLeft(account.trimmed(), 12, QLatin1Char('0'));
}

// A single digit gets a leading zero, so 7 becomes 07.
QString CheckDigitsText(const QString& digits) { return PadLeft(digits.trimmed(), 2, QLatin1Char('0')); }

// Reads four neighbouring columns, one per language version, and joins them into one stored text:
// with first = 2 these are columns 2 to 5. The query must already stand on a row.
QString JoinedVersions(const QSqlQuery& query, int first) {
    QStringList versions;
    for (int i = first; i < first + 4; ++i) versions << query.value(i).toString();
    return JoinValues(versions);
}

// Binds the values by position, in the order of the question marks. No session, a failed statement
// and no row all give an empty record, so callers need only test isEmpty. Further rows are
// ignored, which is why a condition that may match several needs its own ORDER BY. The record is a
// copy and outlives the query.
QSqlRecord QueryFirstRow(TCVOraSession* session, const QString& sql, const QVariantList& values) {
    if (!session) return {};
    QSqlQuery q(session->database());
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec() || !q.next()) return {};
    return q.record();
}

// A maxLength of 0 leaves Qt's own limit in place, and an empty pattern means no validator. A
// pattern for an upper-case edit must still accept small letters, because the validator sees the
// key before the text is converted.
QLineEdit* NamedEdit(QWidget* parent, const QString& name, int maxLength, const QString& pattern, bool upper) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    if (!pattern.isEmpty()) e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    if (upper)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // textEdited comes only from the user's typing, not from setText, so this does not
            // call itself again and texts set by the program are left as they are. setText moves
            // the cursor to the end, so its position is put back for typing in the middle of the
            // text.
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

// Only keeps what it is given; the control pointers have no widgets behind them until
// buildMethodGroups has run.
TPaymentMethodEditor::TPaymentMethodEditor(TCVOraSession* session, TCVStoredProc* proc, const QString& caption)
    : m_session(session), m_proc(proc), m_caption(caption) {}

// Creates the groups in the order they appear in the layout. The widgets and look-up queries are
// children of host, so Qt deletes them with it and the editor must not be used after host is gone.
// The payees' data source stays the caller's.
void TPaymentMethodEditor::buildMethodGroups(QWidget* host, QVBoxLayout* lay, TDataSource* payees) {
    auto* top = new QGroupBox(QObject::tr(" Tipologia di Pagamento "), host);
    auto* topLay = new QHBoxLayout(top);
    CmbTipoPag = new QComboBox(top);
    CmbTipoPag->setObjectName(QStringLiteral("CmbTipoPag"));
    ChkDefault = new QCheckBox(QObject::tr("DEFAULT"), top);
    ChkDefault->setObjectName(QStringLiteral("ChkDefault"));
    topLay->addWidget(new QLabel(QObject::tr("Tipo di pagamento"), top));
    topLay->addWidget(CmbTipoPag, 1);
    topLay->addWidget(ChkDefault);
    lay->addWidget(top);

    // Bank
    GrpBanca = new QGroupBox(QObject::tr(" Tramite Banca "), host);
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
    LnkBanca = LinkButton(GrpBanca, QStringLiteral("LnkBanca"), QObject::tr("Banca"));
    LnkAgenzia = LinkButton(GrpBanca, QStringLiteral("LnkAgenzia"), QObject::tr("Agenzia"));
    // This edit and EdtIdrAgenzia are hidden carriers of keys: the look-ups are given their object
    // names, read the starting key there and leave the chosen one there.
    EdtIdrBanca = NamedEdit(GrpBanca, QStringLiteral("EdtIdrBanca"), 0);
    EdtIdrBanca->hide();
    // the rows of bank and branch are headed by links: the edits carry their own names
    EdtABI->setAccessibleName(QObject::tr("Banca"));
    EdtCAB->setAccessibleName(QObject::tr("Agenzia"));
    EdtIdrAgenzia = NamedEdit(GrpBanca, QStringLiteral("EdtIdrAgenzia"), 0);
    EdtIdrAgenzia->hide();
    auto* abiRow = new QHBoxLayout;
    abiRow->addWidget(BtnClearBanca);
    abiRow->addWidget(EdtABI);
    abiRow->addWidget(LblBanca, 1);
    abiRow->addWidget(EdtIdrBanca);
    bank->addRow(LnkBanca, abiRow);
    auto* cabRow = new QHBoxLayout;
    cabRow->addWidget(BtnClearAgenzia);
    cabRow->addWidget(EdtCAB);
    cabRow->addWidget(LblAgenzia, 1);
    cabRow->addWidget(EdtIdrAgenzia);
    bank->addRow(LnkAgenzia, cabRow);
    auto* addrRow = new QHBoxLayout;
    addrRow->addWidget(LblIndirizzo, 1);
    addrRow->addWidget(LblProvincia);
    bank->addRow(QObject::tr("Indirizzo"), addrRow);
    bank->addRow(QObject::tr("Nazione"), LblNazione);
    bank->addRow(QObject::tr("Cod. BIC (Swift)"), LblBIC);
    bank->addRow(QObject::tr("IBAN"), LblIBAN);
    auto* iban = new QHBoxLayout;
    EdtPaese = NamedEdit(GrpBanca, QStringLiteral("EdtPaese"), 2, QString(), true);
    // The country comes from the bank's record in fillBank and cannot be typed, so it agrees with
    // the bank held.
    EdtPaese->setReadOnly(true);
    EdtCheckDigit = NamedEdit(GrpBanca, QStringLiteral("EdtCheckDigit"), 2, QStringLiteral("[0-9]{0,2}"));
    BtnCalcolaCheckDigit = NamedButton(GrpBanca, QStringLiteral("BtnCalcolaCheckDigit"), QObject::tr("Calcola CheckDigit"));
    iban->addWidget(new QLabel(QObject::tr("Paese"), GrpBanca));
    iban->addWidget(EdtPaese);
    iban->addWidget(new QLabel(QObject::tr("Check Digit"), GrpBanca));
    iban->addWidget(EdtCheckDigit);
    iban->addWidget(BtnCalcolaCheckDigit);
    bank->addRow(QObject::tr(" Coordinata IBAN "), iban);
    PnlBBANItalia = new QWidget(GrpBanca);
    PnlBBANItalia->setObjectName(QStringLiteral("PnlBBANItalia"));
    auto* dom = new QHBoxLayout(PnlBBANItalia);
    dom->setContentsMargins(0, 0, 0, 0);
    EdtCIN = NamedEdit(PnlBBANItalia, QStringLiteral("EdtCIN"), 1, QStringLiteral("[A-Za-z]?"), true);
    BtnCalcolaCIN = NamedButton(PnlBBANItalia, QStringLiteral("BtnCalcolaCIN"), QObject::tr("Calcola CIN"));
    // The copies are filled from the bank and branch records, not while the user types. The BBAN
    // and the calculations use them, so an ABI or CAB still being typed does not enter the
    // coordinates.
    EdtABICopia = NamedEdit(PnlBBANItalia, QStringLiteral("EdtABICopia"), 5);
    EdtABICopia->setReadOnly(true);
    EdtCABCopia = NamedEdit(PnlBBANItalia, QStringLiteral("EdtCABCopia"), 5);
    EdtCABCopia->setReadOnly(true);
    EdtConto = NamedEdit(PnlBBANItalia, QStringLiteral("EdtConto"), 12, QStringLiteral("[A-Za-z0-9]{0,12}"), true);
    dom->addWidget(new QLabel(QObject::tr("CIN"), PnlBBANItalia));
    dom->addWidget(EdtCIN);
    dom->addWidget(BtnCalcolaCIN);
    dom->addWidget(new QLabel(QObject::tr("ABI"), PnlBBANItalia));
    dom->addWidget(EdtABICopia);
    dom->addWidget(new QLabel(QObject::tr("CAB"), PnlBBANItalia));
    dom->addWidget(EdtCABCopia);
    dom->addWidget(new QLabel(QObject::tr("Conto"), PnlBBANItalia));
    dom->addWidget(EdtConto, 1);
    // Shares its form row with PnlBBANItalia; updateDomesticPanel shows one of the two and hides
    // the other.
    EdtBBAN = NamedEdit(GrpBanca, QStringLiteral("EdtBBAN"), 34, QStringLiteral("[A-Za-z0-9]{0,34}"), true);
    auto* bbanBox = new QVBoxLayout;
    bbanBox->addWidget(PnlBBANItalia);
    bbanBox->addWidget(EdtBBAN);
    bank->addRow(QObject::tr(" Coordinata BBAN "), bbanBox);
    lay->addWidget(GrpBanca);

    // What the links offer: every bank, and the branches (of the bank held, by the look-up's condition).
    m_host = host;
    // The look-up queries are only defined here, not opened, so building the form does not read
    // the whole list of banks and branches.
    m_banks = new TCVOraQuery(m_session, QStringLiteral("SELECT * FROM VWFRMCPBANCA ORDER BY DESBANCA"), host);
    m_banks->setObjectName(QStringLiteral("CFBanche"));
    m_banks->setMultiLanguageFields({QStringLiteral("DESBANCA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "DESNAZIONE")});
    m_banks->setColumnType(kIdrBanca, FieldType::Integer);
    ShowOnlyColumns(m_banks, {{QStringLiteral("CODABI"), QObject::tr("A.B.I.")},
                              {QStringLiteral("DESBANCA"), QObject::tr("Descr. Banca")},
                              {QStringLiteral("DESNAZIONE"), QObject::tr("Nazione")}});
    m_banksSource = new TDataSource(m_banks, host);
    m_branches = new TCVOraQuery(m_session, QStringLiteral("SELECT * FROM VWFRMCPAGENZIA ORDER BY DESAGENZIA"), host);
    m_branches->setObjectName(QStringLiteral("CFFiliali"));
    m_branches->setMultiLanguageFields({QStringLiteral("DESAGENZIA"), QStringLiteral("DESINDIRIZZO"), QStringLiteral("DESCOMUNE")});
    m_branches->setColumnType(kIdrBanca, FieldType::Integer);
    m_branches->setColumnType(kIdrAgenzia, FieldType::Integer);
    ShowOnlyColumns(m_branches, {{QStringLiteral("CODABI"), QObject::tr("A.B.I.")},
                                 {QStringLiteral("CODCAB"), QObject::tr("C.A.B.")},
                                 {QStringLiteral("CODBIC"), QObject::tr("B.I.C.")},
                                 {QStringLiteral("DESAGENZIA"), QObject::tr("Agenzia")},
                                 {QStringLiteral("DESINDIRIZZO"), QObject::tr("Indirizzo")},
                                 {QStringLiteral("CODCAP"), QObject::tr("C.A.P.")},
                                 {QStringLiteral("DESCOMUNE"), QObject::tr("Comune")},
                                 {QStringLiteral("CODPROVINCIA"), QObject::tr("Prov.")}});
    m_branchesSource = new TDataSource(m_branches, host);

    // Postal account
    GrpPosta = new QGroupBox(QObject::tr(" Tramite Posta "), host);
    GrpPosta->setObjectName(QStringLiteral("GrpPosta"));
    auto* post = new QFormLayout(GrpPosta);
    EdtCCPost = NamedEdit(GrpPosta, QStringLiteral("EdtCCPost"), 20);
    post->addRow(QObject::tr("Conto Corrente Postale n°"), EdtCCPost);
    lay->addWidget(GrpPosta);

    // Payees
    GrpQuietanza = new QGroupBox(QObject::tr(" Quietanza "), host);
    GrpQuietanza->setObjectName(QStringLiteral("GrpQuietanza"));
    GrpQuietanza->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* payeeLay = new QVBoxLayout(GrpQuietanza);
    auto* payeeButtons = new QHBoxLayout;
    BtnInsQuiet = NamedButton(GrpQuietanza, QStringLiteral("BtnInsQuiet"), QObject::tr("Inserimento"));
    BtnModQuiet = NamedButton(GrpQuietanza, QStringLiteral("BtnModQuiet"), QObject::tr("Modifica"));
    payeeButtons->addWidget(BtnInsQuiet);
    payeeButtons->addWidget(BtnModQuiet);
    payeeButtons->addStretch();
    payeeLay->addLayout(payeeButtons);
    GrdQuietanzanti = new controls::TCVwwDBGrid(GrpQuietanza);
    GrdQuietanzanti->setObjectName(QStringLiteral("GrdQuietanzanti"));
    GrdQuietanzanti->SetDataSource(payees);
    payeeLay->addWidget(GrdQuietanzanti);
    lay->addWidget(GrpQuietanza);

    // Credit assignment
    GrpCessione = new QGroupBox(QObject::tr(" Cessione di Credito "), host);
    GrpCessione->setObjectName(QStringLiteral("GrpCessione"));
    auto* cc = new QVBoxLayout(GrpCessione);
    // The assignee is chosen with the same kind of picker as a creditor. It gets its session
    // before Inizializza, and that call is left out when there is no session to read from.
    FramCredDebCC = new creditors::TFramCredDeb(GrpCessione);
    FramCredDebCC->setObjectName(QStringLiteral("FramCredDebCC"));
    FramCredDebCC->SetSession(m_session);
    cc->addWidget(FramCredDebCC);
    lay->addWidget(GrpCessione);
    // the assignee is a creditor
    if (m_session)
        FramCredDebCC->Inizializza(QStringLiteral("C"));
}

QString TPaymentMethodEditor::AssigneeCode() const { return FramCredDebCC->EdtIdCredDeb->GetText().trimmed(); }

// A method number means something only together with its subject. Without an assignee this is
// empty, so a choice left in the picker's list is not stored.
QString TPaymentMethodEditor::AssigneeMethod() const { return AssigneeCode().isEmpty() ? QString() : FramCredDebCC->NumPag().trimmed(); }

// The connections end with context, but the functions hold a pointer to this editor, so context
// must not outlive it. editingFinished also comes when an edit is left unchanged, so AbiExit and
// CabExit have to give the same result when run again on the same values.
void TPaymentMethodEditor::connectBankCommands(QObject* context) {
    QObject::connect(EdtABI, &QLineEdit::editingFinished, context, [this] { AbiExit(); });
    QObject::connect(EdtCAB, &QLineEdit::editingFinished, context, [this] { CabExit(); });
    QObject::connect(BtnClearBanca, &QPushButton::clicked, context, [this] { ClearBank(); });
    QObject::connect(BtnClearAgenzia, &QPushButton::clicked, context, [this] { ClearBranch(); });
    QObject::connect(LnkBanca, &QPushButton::clicked, context, [this] { LnkBancaClick(); });
    QObject::connect(LnkAgenzia, &QPushButton::clicked, context, [this] { LnkAgenziaClick(); });
    QObject::connect(BtnCalcolaCIN, &QPushButton::clicked, context, [this] { CalcolaCIN(); });
    QObject::connect(BtnCalcolaCheckDigit, &QPushButton::clicked, context, [this] { CalcolaCheckDigit(); });
}

// Built apart from the other groups, so the caller decides where the notes go. Clearing, loading
// and storing a method all use MemNote, so this must have run before them.
void TPaymentMethodEditor::buildNotes(QWidget* host, QVBoxLayout* lay) {
    auto* notes = new QGroupBox(QObject::tr(" Annotazioni Pagamenti "), host);
    auto* notesLay = new QVBoxLayout(notes);
    MemNote = new controls::TCVMemo(notes);
    MemNote->setObjectName(QStringLiteral("MemNote"));
    // one text per language of the body, joined only in storage
    MemNote->SetMultiLanguage(true);
    MemNote->setMaximumHeight(60);
    notesLay->addWidget(MemNote);
    lay->addWidget(notes);
}

// Index 0 is an empty entry without data, which stands for no type chosen. Each other entry
// carries a list of two texts, the type's code and its kind letter, for example 3 and B;
// methodValues takes the first and Kind the second. Without a session only the empty entry
// remains.
void TPaymentMethodEditor::fillTypes() {
    CmbTipoPag->clear();
    CmbTipoPag->addItem(QString(), QVariant());
    if (!m_session) return;
    TCVOraQuery types(m_session, QStringLiteral("SELECT * FROM VWFRMCFTIPIPAGAMENTO ORDER BY IDTIPOPAG"));
    types.setMultiLanguageFields({QStringLiteral("DESTIPOPAG")});
    types.open();
    for (types.first(); !types.eof(); types.next())
        CmbTipoPag->addItem(types.fieldByName(QStringLiteral("DESTIPOPAG"))->displayText(),
                            QStringList {types.fieldByName(QStringLiteral("IDTIPOPAG"))->asString(),
                                         types.fieldByName(QStringLiteral("CODENTEPAG"))->asString()});
}

// Searches by the type's code, the first text of the entry's data. An empty code finds the empty
// entry at index 0, whose missing list also reads as empty. When nothing matches, the current
// choice stays and false tells the caller that the type is not in the list.
bool TPaymentMethodEditor::selectListedType(const QString& idTipoPag) {
    for (int i = 0; i < CmbTipoPag->count(); ++i)
        if (CmbTipoPag->itemData(i).toStringList().value(0) == idTipoPag) {
            CmbTipoPag->setCurrentIndex(i);
            return true;
        }
    return false;
}

// Empty when no type is chosen, because value(1) of a missing list is an empty text; every
// comparison with a kind letter then fails.
QString TPaymentMethodEditor::Kind() const { return CmbTipoPag->currentData().toStringList().value(1); }

// A domestic bank's BBAN is put together from its parts each time, so it follows every change of
// CIN or account. For other banks the text typed in EdtBBAN counts.
QString TPaymentMethodEditor::BbanText() const {
    if (BankIsDomestic()) return DomesticBbanText(EdtCIN->text(), EdtABICopia->text(), EdtCABCopia->text(), EdtConto->text());
    return EdtBBAN->text().trimmed();
}

// B shows the bank, P the postal account, Q and C the payees, S the assignment; with another kind
// or none, all four groups are hidden. The mandatory marks depend on the kind as well, so
// SetEditing runs again with the mode it was last given.
void TPaymentMethodEditor::showKindGroups() {
    const QString kind = Kind();
    GrpBanca->setVisible(kind == QLatin1String("B"));
    GrpPosta->setVisible(kind == QLatin1String("P"));
    GrpQuietanza->setVisible(kind == QLatin1String("Q") || kind == QLatin1String("C"));
    GrpCessione->setVisible(kind == QLatin1String("S"));
    SetEditing(m_editing);
}

// Returns the first control that still needs a value, so the caller can point the user to it, or
// null when nothing is missing. The type is tested first because the other tests depend on its
// kind.
QWidget* TPaymentMethodEditor::MissingField() const {
    if (CmbTipoPag->currentIndex() <= 0) return CmbTipoPag;
    const QString kind = Kind();
    if (kind == QLatin1String("B")) {
        // The test is on the branch key, not on the text: a CAB that was typed but has not been
        // resolved to a branch still counts as missing.
        if (m_branchKey.isEmpty()) return EdtCAB;
        if (BankIsDomestic() && EdtConto->text().trimmed().isEmpty()) return EdtConto;
    }
    if (kind == QLatin1String("P") && EdtCCPost->text().trimmed().isEmpty()) return EdtCCPost;
    return nullptr;
}

// Sets only the mandatory marks, not whether the controls can be edited. The mode is kept in
// m_editing because a change of kind or bank moves the marks and has to repeat this with the same
// mode.
void TPaymentMethodEditor::SetEditing(bool editing) {
    m_editing = editing;
    const QString kind = Kind();
    controls::SetMandatoryMark(CmbTipoPag, editing);
    controls::SetMandatoryMark(EdtCAB, editing && kind == QLatin1String("B"));
    controls::SetMandatoryMark(EdtConto, editing && kind == QLatin1String("B") && BankIsDomestic());
    controls::SetMandatoryMark(EdtCCPost, editing && kind == QLatin1String("P"));
}

void TPaymentMethodEditor::clearMethodFields() {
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
    MemNote->SetMLText(QString());
    FramCredDebCC->HideGrid(true);
    FramCredDebCC->EdtIdCredDeb->SetText(QString());
    FramCredDebCC->EdtDenominazione->SetText(QString());
    FramCredDebCC->EdtDesPag->clear();
    // Runs after the assignee's code has been emptied, so the list of the assignee's methods ends
    // up disabled even while editing.
    enableAssignee(m_editing);
}

// Expects a row of kBankSql, and a session for the language texts. The key, the visible code and
// its read-only copy are set together, so they describe the same bank. The branch is not touched;
// callers that change the bank must deal with it.
void TPaymentMethodEditor::fillBank(const QSqlRecord& r) {
    EdtABI->setText(r.value(QStringLiteral("CODABI")).toString());
    EdtABICopia->setText(EdtABI->text());
    m_bankKey = r.value(QStringLiteral("IDRBANCA")).toString();
    LblBanca->setText(m_session->languageText(r.value(QStringLiteral("DESBANCA")).toString()));
    m_nationKey = r.value(QStringLiteral("IDRNAZIONE")).toString();
    LblNazione->setText(m_session->languageText(r.value(QStringLiteral("DESNAZIONE")).toString()));
    EdtPaese->setText(r.value(QStringLiteral("CODPAESE")).toString());
    // The panel and the account's mandatory mark depend on the nation, so both are renewed only
    // after the new one has been taken.
    updateDomesticPanel();
    SetEditing(m_editing); // a domestic bank asks for the account
}

// Expects a row of kBranchSql. m_branchKey is what gets stored for the method; the other values
// are for display, apart from the CAB copy, which also enters the domestic BBAN.
void TPaymentMethodEditor::fillBranch(const QSqlRecord& r) {
    EdtCAB->setText(r.value(QStringLiteral("CODCAB")).toString());
    EdtCABCopia->setText(EdtCAB->text());
    LblAgenzia->setText(m_session->languageText(r.value(QStringLiteral("DESAGENZIA")).toString()));
    LblIndirizzo->setText(m_session->languageText(r.value(QStringLiteral("DESINDIRIZZO")).toString()));
    LblProvincia->setText(r.value(QStringLiteral("CODPROVINCIA")).toString());
    LblBIC->setText(r.value(QStringLiteral("CODBIC")).toString());
    m_branchKey = r.value(QStringLiteral("IDRAGENZIA")).toString();
}

// Forgets the bank but leaves the branch fields alone, so that LnkAgenziaClick can change the bank
// while holding a newly chosen branch.
void TPaymentMethodEditor::clearBankFields() {
    EdtABI->clear();
    EdtABICopia->clear();
    m_bankKey.clear();
    LblBanca->clear();
    m_nationKey.clear();
    LblNazione->clear();
    EdtPaese->clear();
    updateDomesticPanel();
}

// Leaves the check digits and the CIN as they are; ClearBranch is the one that removes those too.
void TPaymentMethodEditor::clearBranchFields() {
    EdtCAB->clear();
    EdtCABCopia->clear();
    for (QLabel* l : {LblAgenzia, LblIndirizzo, LblProvincia, LblBIC}) l->clear();
    m_branchKey.clear();
}

void TPaymentMethodEditor::updateDomesticPanel() {
    const bool domestic = BankIsDomestic();
    PnlBBANItalia->setVisible(domestic);
    EdtBBAN->setVisible(!domestic);
}

// A typed ABI has precedence. With an empty edit the bank is read again by the key held, which
// keeps a bank that has no ABI when the user merely passes through the edit. With neither, or when
// nothing is found, the bank fields are emptied, including the code just typed.
void TPaymentMethodEditor::AbiExit() {
    const QString abi = EdtABI->text().trimmed();
    QSqlRecord r;
    // Should several banks share an ABI, the order makes the one with the lowest IDRBANCA the
    // result each time.
    if (!abi.isEmpty()) r = QueryFirstRow(m_session, kBankSql + QStringLiteral("b.CODABI = ? ORDER BY b.IDRBANCA"), {abi});
    else if (!m_bankKey.isEmpty()) r = QueryFirstRow(m_session, kBankSql + QStringLiteral("b.IDRBANCA = ?"), {m_bankKey.toLongLong()});
    if (!r.isEmpty()) fillBank(r);
    else clearBankFields();
    // Focus moves on to the branch, but only when its edit is on screen, as the bank group may be
    // hidden.
    if (EdtCAB->isVisible()) EdtCAB->setFocus();
}

// A typed CAB is looked for only within the bank held, since the same CAB can occur under several
// banks. An empty edit falls back to the branch key, as in AbiExit. If nothing is found the branch
// fields and the key are emptied, and MissingField then asks for the CAB again.
void TPaymentMethodEditor::CabExit() {
    const QString cab = EdtCAB->text().trimmed();
    QSqlRecord r;
    if (!cab.isEmpty())
        r = QueryFirstRow(m_session, kBranchSql + QStringLiteral("IDRBANCA = ? AND CODCAB = ?"), {m_bankKey.toLongLong(), cab});
    else if (!m_branchKey.isEmpty())
        r = QueryFirstRow(m_session, kBranchSql + QStringLiteral("IDRAGENZIA = ?"), {m_branchKey.toLongLong()});
    if (!r.isEmpty()) fillBranch(r);
    else clearBranchFields();
}

// A branch belongs to its bank, so clearing the bank clears the branch as well.
void TPaymentMethodEditor::ClearBank() {
    clearBankFields();
    ClearBranch();
}

// Check digits and CIN are calculated over the bank's coordinates and no longer hold once the
// branch is gone. The account is kept, as it may have been typed independently.
void TPaymentMethodEditor::ClearBranch() {
    clearBranchFields();
    EdtCheckDigit->clear();
    EdtCIN->clear();
}

// Returns true only when the user chose a bank. A disabled link or ABI edit stops it here too, so
// a direct call obeys the same rule as a click.
bool TPaymentMethodEditor::LnkBancaClick() {
    if (!m_session || !LnkBanca->isEnabled() || !EdtABI->isEnabled()) return false;
    // Kept for the comparison after the look-up: choosing the same bank again must not throw away
    // its branch.
    const QString before = m_bankKey;
    EdtIdrBanca->setText(m_bankKey);
    table::TPar par;
    // OUT marks the parameter that brings the chosen key back; the look-up writes it into the
    // hidden edit with this object name.
    par.AddParam(EdtIdrBanca->objectName(), kIdrBanca, m_bankKey, QStringLiteral("OUT"));
    const bool chosen = table::ShowLookUp(m_host, par, m_banksSource, m_caption,
                                          m_lookUpUser.isEmpty() ? table::LastLookUpUser() : m_lookUpUser);
    m_banks->close(); // read again next time: banks may be added meanwhile
    if (chosen) {
        m_bankKey = EdtIdrBanca->text().trimmed();
        // The bank is taken by the key chosen, not by an ABI typed before (a foreign bank has none).
        EdtABI->clear();
        // The ABI edit is empty by now, so AbiExit finds the bank by m_bankKey.
        AbiExit();
        // A branch of the bank held before does not belong to the new one.
        if (m_bankKey != before) ClearBranch();
    }
    updateDomesticPanel();
    return chosen;
}

// Lets the user choose a branch, limited to the bank held, and takes over the branch's bank when
// it differs. Nothing held in the editor's keys changes when the look-up is cancelled.
bool TPaymentMethodEditor::LnkAgenziaClick() {
    if (!m_session || !LnkAgenzia->isEnabled() || !EdtCAB->isEnabled()) return false;
    EdtIdrBanca->setText(m_bankKey);
    EdtIdrAgenzia->setText(m_branchKey);
    table::TPar par;
    // IN passes the bank as a condition on the list, while the branch below is the value to be
    // returned.
    par.AddParam(EdtIdrBanca->objectName(), kIdrBanca, m_bankKey, QStringLiteral("IN"));
    par.AddParam(EdtIdrAgenzia->objectName(), kIdrAgenzia, m_branchKey, QStringLiteral("OUT"));
    const bool chosen = table::ShowLookUp(m_host, par, m_branchesSource, m_caption,
                                          m_lookUpUser.isEmpty() ? table::LastLookUpUser() : m_lookUpUser);
    m_branches->close();
    if (!chosen) return false;
    // Both results are read from the hidden edits before any field is refilled. The bank has to be
    // settled first and the branch after it, so that the branch is shown next to its own bank.
    const QString bankOfBranch = EdtIdrBanca->text().trimmed();
    m_branchKey = EdtIdrAgenzia->text().trimmed();
    if (!bankOfBranch.isEmpty() && bankOfBranch != m_bankKey) {
        // Chosen with no bank held (or the bank's condition removed): the branch brings its bank.
        m_bankKey = bankOfBranch;
        EdtABI->clear();
        // With the ABI edit empty this loads the bank by its new key. It does not touch
        // m_branchKey, which CabExit needs below.
        AbiExit();
    }
    // Taken by the key chosen, not by a CAB typed before.
    EdtCAB->clear();
    // The CAB edit is empty, so the branch is read by m_branchKey and its own CAB is written back
    // into the edit.
    CabExit();
    return true;
}

// A stored method names only its branch, so the bank is found through the branch's IDRBANCA. The
// fields are filled only when both records exist; otherwise both sets are emptied, along with the
// branch key, rather than showing half of the coordinates.
void TPaymentMethodEditor::findBankOfBranch() {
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

// Fills the controls from the row on which methods stands, so the data set must be open and
// positioned. Bank and branch come first, as they decide whether the coordinates are domestic; the
// account, CIN, check digits and BBAN are then set from the row itself.
void TPaymentMethodEditor::loadMethodFields(TCVOraQuery* methods) {
    auto f = [methods](const char* name) { return methods->fieldByName(QLatin1String(name))->asString(); };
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
    // The IBAN is shown as stored; it is not put together again from the fields above.
    LblIBAN->setText(f("CODIBAN"));
    MemNote->SetMLText(f("NOTE"));
    // the assignee as the picker loads it by its code, then its method
    FramCredDebCC->EdtIdCredDeb->SetText(f("IDCREDDEBCC"));
    FramCredDebCC->EdtIdCredDebChange();
    // The picker's list must already hold the assignee's methods, so this search follows the
    // change of code. If the stored number is not in the list, the choice is left as the picker
    // made it.
    const int cc = FramCredDebCC->EdtDesPag->findData(f("NUMPAGCC"));
    if (cc >= 0) FramCredDebCC->EdtDesPag->setCurrentIndex(cc);
    // Needs the assignee's code to be loaded, since the list of methods is enabled only when there
    // is one.
    enableAssignee(m_editing);
    updateDomesticPanel();
}

// Sets the picker's parts one by one, because the list of payment methods needs more than the
// editing mode: without an assignee there is no method to choose.
void TPaymentMethodEditor::enableAssignee(bool editable) {
    FramCredDebCC->LCredDeb->setEnabled(editable);
    FramCredDebCC->EdtIdCredDeb->setEnabled(editable);
    FramCredDebCC->EdtDenominazione->setEnabled(editable);
    FramCredDebCC->EdtDesPag->setEnabled(editable && !AssigneeCode().isEmpty());
}

// Gives thirteen values in the order in which both the insert and the update function receive
// them, so a change of order or number here must be matched in both and in the index insertMethod
// reads. A domestic bank stores CIN and account and leaves the BBAN empty; another bank stores the
// BBAN and leaves those two empty. The bank itself is not among the values, since the branch key
// implies it.
QStringList TPaymentMethodEditor::methodValues(const QString& attachment, const QString& paymentCode) const {
    const bool domestic = BankIsDomestic();
    return {CmbTipoPag->currentData().toStringList().value(0),
            m_branchKey,
            CheckDigitsText(EdtCheckDigit->text()),
            domestic ? EdtCIN->text().trimmed() : QString(),
            domestic ? EdtConto->text().trimmed() : QString(),
            domestic ? QString() : BbanText(),
            EdtCCPost->text(),
            AssigneeCode(),
            AssigneeMethod(),
            attachment,
            ChkDefault->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
            MemNote->GetMLText().trimmed(),
            paymentCode};
}

// The IBAN made of what was typed (country, check digits, BBAN) is checked before it is stored, so a
// wrong check digit or a mistyped character of the coordinates never reaches the register.
bool TPaymentMethodEditor::checkTypedIban() {
    // Check digits are optional: without them, without a country or for another kind of payment
    // there is no IBAN to test and the method may be stored.
    if (Kind() != QLatin1String("B") || EdtCheckDigit->text().trimmed().isEmpty() || EdtPaese->text().trimmed().isEmpty())
        return true;
    const QString bban = BbanText();
    if (bban.isEmpty()) return true;
    // Country, two check digits and BBAN are joined without separators: IT, 7 and a BBAN starting
    // with X01234 give IT07X01234 and so on. A call without a result counts as a refusal.
    return Call<sf::fnControllaIBAN>(
        m_proc, { .IBAN = EdtPaese->text().trimmed() + CheckDigitsText(EdtCheckDigit->text()) + bban })
        .has_value();
}

// Stores a new method and returns its number in numPag, which is left unchanged when the check or
// the call fails.
bool TPaymentMethodEditor::insertMethod(const QString& subject, const QString& attachment, const QString& paymentCode,
                                        QString& numPag) {
    if (!checkTypedIban()) return false;
    QStringList args {subject};
    // The subject is argument 0, the thirteen method values are 1 to 13, the session code is 14,
    // and the question mark at 15 is the place for the new number.
    args << methodValues(attachment, paymentCode) << GetSessionCode() << QStringLiteral("?");
    if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredTipiPagIns"), args)) return false;
    // Index 15 is the output argument; it shifts if a value is added to methodValues.
    numPag = args.value(15);
    return true;
}

// Runs the same IBAN check as the insert. The method's number is already known, so it goes in
// second place after the subject and there is no output argument at the end.
bool TPaymentMethodEditor::updateMethod(const QString& subject, const QString& numPag, const QString& attachment,
                                        const QString& paymentCode) {
    if (!checkTypedIban()) return false;
    QStringList args {subject, numPag};
    args << methodValues(attachment, paymentCode) << GetSessionCode();
    return CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredTipiPagUpd"), args);
}

// Subject and number together name the method to delete; the session code comes last, as in the
// other two calls.
bool TPaymentMethodEditor::deleteMethod(const QString& subject, const QString& numPag) {
    QStringList args {subject, numPag, GetSessionCode()};
    return CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredTipiPagDel"), args);
}

// True means that the caller must stop. The payees are not counted here, so this is to be called
// only when there are none. Kind C shows the same payee grid but is not refused.
bool TPaymentMethodEditor::refusedWithoutPayee() {
    if (Kind() != QLatin1String("Q")) return false;
    ShowMsgDlg(m_caption,
               tr("Per questo tipo di pagamento bisogna indicare almeno un quietanzante: "
                              "usare \"Inserimento\" della quietanza."),
               IconWarning, BtnOk);
    return true;
}

// Needs the ABI and CAB of a bank and branch already found, since it reads the read-only copies,
// and an account. On a missing value or a failed call the CIN stays as it was.
bool TPaymentMethodEditor::CalcolaCIN() {
    const QString abi = EdtABICopia->text().trimmed();
    const QString cab = EdtCABCopia->text().trimmed();
    const QString account = EdtConto->text().trimmed();
    if (abi.isEmpty() || cab.isEmpty() || account.isEmpty()) {
        ShowMsgDlg(m_caption, tr("Attenzione. Per il calcolo bisogna specificare ABI,CAB e Conto."), IconWarning, BtnOk);
        return false;
    }
    const auto out = Call<sf::fnGeneraCIN>(m_proc, { .CODABI = abi, .CODCAB = cab, .CONTO = account });
    if (!out)
        return false;
    EdtCIN->setText(out->CIN.text());
    // The function also returns the full BBAN, which is kept in the general edit. For a domestic
    // bank that edit is hidden, and BbanText still builds the value from the parts.
    EdtBBAN->setText(out->BBAN.text());
    return true;
}

// Calculates the check digits over the country and the BBAN. A domestic bank must have all four
// parts, so the CIN has to be typed or calculated first; for any other bank a non-empty BBAN is
// enough. The digits change only when the call succeeds.
bool TPaymentMethodEditor::CalcolaCheckDigit() {
    const QString country = EdtPaese->text().trimmed();
    const bool complete = BankIsDomestic() ? !(EdtABICopia->text().trimmed().isEmpty() || EdtCABCopia->text().trimmed().isEmpty() ||
                                               EdtCIN->text().trimmed().isEmpty() || EdtConto->text().trimmed().isEmpty())
                                           : !EdtBBAN->text().trimmed().isEmpty();
    if (country.isEmpty() || !complete) {
        ShowMsgDlg(m_caption, tr("Attenzione. Per il calcolo bisogna specificare il cod. Paese e la coordinata BBAN."),
                   IconWarning, BtnOk);
        return false;
    }
    // BbanText gives the same text here as in checkTypedIban, account padding included, so the
    // digits are calculated over exactly what is checked before storing.
    const auto out = Call<sf::fnGeneraCheckDigit>(m_proc, { .CODPAESE = country, .BBAN = BbanText() });
    if (!out)
        return false;
    EdtCheckDigit->setText(out->CHECKDIGIT.text());
    return true;
}

} // namespace corvan
