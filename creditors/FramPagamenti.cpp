/*
 * Shows the payment methods of one subject with the payees of the current method, and lets the
 * user insert, change or delete a method. SetSubject opens the list and LoadMethod copies the
 * current row into the edits; Inserimento or Modifica then locks the subject, and Conferma,
 * Cancella or Abbandona ends the edit and returns to search mode. m_numPag names the method whose
 * payees are open, and m_loading silences the scroll and type handlers while the code itself moves
 * the list or the combos. PayeeInsert may store a new method ahead of Conferma, which
 * m_methodWritten records.
 */
#include "creditors/FramPagamenti.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"

#include "base/MsgDlg.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "creditors/FrmDlgTipiPag.h"
#include "creditors/FramCredDeb.h"
#include "creditors/FrmQuietanzanti.h"

#include <QCoreApplication>
#include <QEvent>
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
// These words are the values of m_mode and m_payeeMode and are also compared with the main mode
// passed by the host, so their text must match the host's exactly.
const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength, const QString& pattern = QString()) {
    return NamedEdit(parent, QString::fromLatin1(name), maxLength, pattern);
}

} // namespace

TFramPagamenti::TFramPagamenti(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : QWidget(parent), TPaymentMethodEditor(session, proc, kCaption) {
    setObjectName(QStringLiteral("FramPagamenti"));
    m_methods = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCFANAGRCREDTIPIPAG WHERE IDCREDDEB = :IDCREDDEB ORDER BY NUMPAG"),
                                this);
    m_methods->setObjectName(QStringLiteral("CFElencoModPagamenti"));
    m_methods->setKeyFields(QStringLiteral("IDCREDDEB;NUMPAG"));
    m_methods->setMultiLanguageFields({QStringLiteral("DESTIPOPAG"), QStringLiteral("DESBANCA"), QStringLiteral("DESAGENZIA"),
                                       QStringLiteral("DESINDIRIZZO"), QStringLiteral("DESCOMUNE"), QStringLiteral("NOTE"),
                                       QStringLiteral("DESALLEG")});
    // The fields can be looked up once the query is open, so the titles are set after each
    // opening; a column that is not found is skipped.
    connect(m_methods, &TDataSet::afterOpen, this, [this] {
        if (TField* f = m_methods->findField(QStringLiteral("DESTIPOPAG"))) f->setDisplayLabel(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Pagamento"));
        if (TField* f = m_methods->findField(QStringLiteral("DESPAGAMENTO"))) f->setDisplayLabel(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione"));
        if (TField* f = m_methods->findField(QStringLiteral("FLDEFAULT"))) f->setDisplayLabel(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Default"));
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
    // The grids are bound to the two data sources inside buildUi, so the sources must exist before
    // it. The scroll handler is connected after it, because LoadMethod writes to the widgets it
    // creates.
    buildUi();
    connect(m_methodsSource, &TDataSource::scrolled, this, [this] {
        // Rows reached by the user in search mode are loaded. Moves made by the code under
        // m_loading are not, as its callers load the method themselves once everything is in
        // place.
        if (m_mode == kRicerca && !m_loading) LoadMethod();
    });
}

TFramPagamenti::~TFramPagamenti() {
    // The lock is given back while the frame is still whole. The grids are then deleted by hand
    // because Qt deletes children in the order they were added, which would destroy the queries
    // and their sources before the grids that show them.
    releaseSubject();
    delete GrdModPagamenti;
    GrdModPagamenti = nullptr;
    delete GrdQuietanzanti;
    GrdQuietanzanti = nullptr;
}

void TFramPagamenti::buildUi() {
    auto* lay = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Codice:"), tr));
    LblCodice = NamedLabel(this, QStringLiteral("LblCodicePag"));
    head->addWidget(LblCodice);
    head->addSpacing(20);
    head->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Denominazione:"), tr));
    LblDenominazione = NamedLabel(this, QStringLiteral("LblDenominazionePag"));
    head->addWidget(LblDenominazione, 1);
    lay->addLayout(head);
    lay->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("ELENCO MODALITA' DI PAGAMENTO"), tr));
    GrdModPagamenti = new controls::TCVwwDBGrid(this);
    GrdModPagamenti->setObjectName(QStringLiteral("GrdModPagamenti"));
    GrdModPagamenti->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdModPagamenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdModPagamenti->SetDataSource(m_methodsSource);
    GrdModPagamenti->SetColumns({QStringLiteral("DESTIPOPAG"), QStringLiteral("DESPAGAMENTO"), QStringLiteral("FLDEFAULT")});
    GrdModPagamenti->setMaximumHeight(130);
    lay->addWidget(GrdModPagamenti);

    // Must come before the lines below, which already use the payee grid, the type combo and the
    // buttons.
    buildMethodGroups(this, lay, m_payeesSource);
    GrdQuietanzanti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdQuietanzanti->SetColumns({QStringLiteral("COGNOME"), QStringLiteral("NOME"), QStringLiteral("DTANAS"), QStringLiteral("SESSO"),
                                 QStringLiteral("CODFISC")});

    GrpAllegati = new QGroupBox(this);
    GrpAllegati->setObjectName(QStringLiteral("GrpAllegati"));
    TrCaption(GrpAllegati, QT_TR_NOOP("Allegato al Pagamento/ Versamento"), tr, CaptionRole::ToolTip);
    auto* att = new QFormLayout(GrpAllegati);
    CmbAllegati = new QComboBox(GrpAllegati);
    CmbAllegati->setObjectName(QStringLiteral("CmbAllegati"));
    // The pattern also admits an empty text, so the key can be cleared.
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

    buildNotes(this, lay);
    lay->addStretch();

    showGroups();
    // Connected after the first showGroups, so building the frame does not run typeChanged.
    connect(CmbTipoPag, &QComboBox::currentIndexChanged, this, &TFramPagamenti::typeChanged);
    connectBankCommands(this);
    connect(BtnInsQuiet, &QPushButton::clicked, this, &TFramPagamenti::PayeeInsert);
    connect(BtnModQuiet, &QPushButton::clicked, this, &TFramPagamenti::PayeeModify);
    connect(FramCredDebCC, &TFramCredDeb::creditorChanged, this, [this] { enableAssignee(editing()); });
    // Combo and edit follow each other without a loop: activated and textEdited are emitted for
    // the user's actions only, not when setCurrentIndex or setText is called by the code.
    connect(CmbAllegati, &QComboBox::activated, this, [this] { EdtIdAllegato->setText(CmbAllegati->currentData().toString()); });
    connect(EdtIdAllegato, &QLineEdit::textEdited, this, &TFramPagamenti::AttachmentKeyTyped);
    connect(CmbVersamenti, &QComboBox::activated, this, [this] {
        EdtCodVers->setText(CmbVersamenti->currentData(Qt::UserRole + 1).toString());
    });
    connect(EdtCodVers, &QLineEdit::editingFinished, this, &TFramPagamenti::PaymentCodeTyped);
    connect(GrdQuietanzanti, &QAbstractItemView::doubleClicked, this, [this] {
        // With host and frame both in search, or with the host in "VISTE", a double click does
        // nothing. Otherwise it modifies the current payee, or inserts one when the list is empty;
        // both commands still return at once unless a method is being edited.
        if (m_mainMode == kRicerca && m_mode == kRicerca) return;
        if (m_mainMode == QLatin1String("VISTE")) return;
        if (payeeCount() == 0) PayeeInsert();
        else PayeeModify();
    });
}

void TFramPagamenti::fillLists() {
    m_loading = true;
    // The selected type is remembered by its identifier, the first entry of the item's data,
    // because refilling the combo loses the selection; SelectType puts it back at the end.
    const QString type = CmbTipoPag->currentData().toStringList().value(0);
    CmbAllegati->clear();
    // Index 0 of both combos is an empty choice, which the rest of the class uses for "none" and
    // for a value not found.
    CmbAllegati->addItem(QString(), QString());
    CmbVersamenti->clear();
    CmbVersamenti->addItem(QString(), QString());
    fillTypes();
    if (m_session) {
        QSqlQuery q(m_session->database());
        // the descriptions in the session's language, from the columns of their versions
        if (q.exec(QStringLiteral("SELECT IDALLEGPAG, DESALLEG, DESALLEG__1, DESALLEG__2, DESALLEG__3 FROM CFALLEGPAG ORDER BY IDALLEGPAG")))
            while (q.next()) CmbAllegati->addItem(m_session->languageText(JoinedVersions(q, 1)), q.value(0).toString());
        if (q.exec(QStringLiteral("SELECT IDVERS, CODVERS, DESVERS, DESVERS__1, DESVERS__2, DESVERS__3 FROM CFVERSAMENTI ORDER BY CODVERS")))
            while (q.next()) {
                // Each item carries two values: the identifier as its normal data, which is what
                // gets saved, and the code under UserRole + 1, which is what the user types. A row
                // with code 12 and description "Rata" reads "12 - Rata" and has "12" in the second
                // role.
                CmbVersamenti->addItem(q.value(1).toString() + QStringLiteral(" - ") + m_session->languageText(JoinedVersions(q, 2)),
                                       q.value(0).toString());
                CmbVersamenti->setItemData(CmbVersamenti->count() - 1, q.value(1).toString(), Qt::UserRole + 1);
            }
    }
    SelectType(type);
    m_loading = false;
}

void TFramPagamenti::SetUser(const QString& user, const QString& rights) {
    m_user = user;
    m_lookUpUser = user;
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
    // The lists are filled before LoadMethod, which selects the row's type, attachment and payment
    // code among their items.
    fillLists();
    openMethods();
    clearFields();
    LoadMethod();
    SetPaymentsMode(kRicerca);
}

void TFramPagamenti::openMethods() {
    m_methods->close();
    // Without a subject the query stays closed, which empties the list; Abbandona relies on this
    // after clearing m_code.
    if (m_code.isEmpty()) return;
    m_methods->paramByName(QStringLiteral("IDCREDDEB")).setAsInteger(m_code.toLongLong());
    m_loading = true;
    m_methods->open();
    m_loading = false;
}

// Follows m_numPag, not the row of the methods grid, so m_numPag must be set or cleared before the
// call. With no number, as for a new method, the query stays closed and payeeCount gives 0.
void TFramPagamenti::openPayees() {
    m_payees->close();
    if (m_code.isEmpty() || m_numPag.isEmpty()) return;
    m_payees->paramByName(QStringLiteral("IDCREDDEB")).setAsInteger(m_code.toLongLong());
    m_payees->paramByName(QStringLiteral("NUMPAG")).setAsInteger(m_numPag.toLongLong());
    m_payees->open();
}

void TFramPagamenti::refreshLists() {
    // Refreshing may move the current row; without the flag the scroll handler could load another
    // method and change m_numPag before openPayees uses it.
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

void TFramPagamenti::RefreshPayees() {
    if (m_payees->active()) table::RefreshKeepingPosition(m_payees);
    else openPayees();
    updateButtons();
}

int TFramPagamenti::payeeCount() const { return m_payees->active() ? m_payees->recordCount() : 0; }

bool TFramPagamenti::editing() const { return m_mode == kInserimento || m_mode == kModifica; }

void TFramPagamenti::SelectType(const QString& idTipoPag) {
    // A type that is not in the list, or an empty one, falls back to the first item.
    if (!selectListedType(idTipoPag)) CmbTipoPag->setCurrentIndex(0);
}

void TFramPagamenti::showGroups() { showKindGroups(); }

// The visible groups follow the type in any mode, but the fields are emptied only when the type
// changes during an edit, since bank or payee data of the former type no longer apply. The default
// box ends up checked for a new method and unchecked for an existing one.
void TFramPagamenti::typeChanged() {
    showGroups();
    if (m_loading || m_mode == kRicerca) return;
    setPayeeMode(kRicerca);
    clearFields();
    ChkDefault->setChecked(m_mode == kInserimento);
}

void TFramPagamenti::clearFields() {
    clearMethodFields();
    updateDomesticPanel();
}

// Copies the current row into the edits and makes it the method the other commands work on. Kind
// "D", a closed list or an empty one leaves m_numPag empty, which closes the payees and makes
// CanModify false.
void TFramPagamenti::LoadMethod() {
    if (m_kindOfSubject == QLatin1String("D") || !m_methods->active() || m_methods->isEmpty()) {
        m_numPag.clear();
        openPayees();
        updateButtons();
        return;
    }
    auto f = [this](const char* name) { return m_methods->fieldByName(QLatin1String(name))->asString(); };
    m_numPag = f("NUMPAG");
    // The type is selected under m_loading, so typeChanged does not empty the fields or touch the
    // payee mode. showGroups is called directly because the combo emits no signal when the type is
    // the same as before.
    m_loading = true;
    SelectType(f("IDTIPOPAG"));
    showGroups();
    const int att = CmbAllegati->findData(f("IDALLEGPAG"));
    // findData gives -1 for a key that is not listed, and qMax turns it into 0, the empty choice,
    // while the edit still shows the row's key.
    CmbAllegati->setCurrentIndex(qMax(0, att));
    EdtIdAllegato->setText(f("IDALLEGPAG"));
    const int vers = CmbVersamenti->findData(f("IDVERS"));
    CmbVersamenti->setCurrentIndex(qMax(0, vers));
    EdtCodVers->setText(f("CODVERS"));
    m_loading = false;
    // Fields are emptied first so that nothing of the previous method remains where the new one
    // has no value.
    clearFields();
    loadMethodFields(m_methods);
    openPayees();
    updateButtons();
}

void TFramPagamenti::AttachmentKeyTyped() {
    const int i = CmbAllegati->findData(EdtIdAllegato->text().trimmed());
    CmbAllegati->setCurrentIndex(qMax(0, i));
}

void TFramPagamenti::PaymentCodeTyped() {
    const QString code = EdtCodVers->text().trimmed();
    // Starts from the empty choice, so an empty or unknown code selects none. The loop skips item
    // 0 and does not stop at a match: if items 2 and 5 had the same code, 5 would be selected.
    int found = 0;
    if (!code.isEmpty())
        for (int i = 1; i < CmbVersamenti->count(); ++i)
            if (CmbVersamenti->itemData(i, Qt::UserRole + 1).toString() == code) found = i;
    CmbVersamenti->setCurrentIndex(found);
}

// --- modes and locks

bool TFramPagamenti::lockSubject() {
    // A lock already held is enough, so SetPaymentsMode can be called repeatedly during one edit
    // without asking the database again.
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

// True also when there is nothing to release. After a failed call m_locked stays set, so a later
// call tries again. The call sends m_code, which must still name the locked subject.
bool TFramPagamenti::releaseSubject() {
    if (!m_locked || !m_proc) return true;
    QStringList args {m_code, GetSessionCode()};
    const bool ok = CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredDebRls"), args);
    if (ok) m_locked = false;
    return ok;
}

// Applies a mode to the widgets and tells the host. Leaving search needs the lock, and a refusal
// returns before anything changes. Going back to search does not release the lock; that is a step
// of the caller.
bool TFramPagamenti::SetPaymentsMode(const QString& mode) {
    if (mode != kRicerca && !lockSubject()) return false;
    m_mode = mode;
    const bool ed = editing();
    for (QWidget* w : std::initializer_list<QWidget*> {CmbTipoPag, ChkDefault, CmbAllegati, EdtIdAllegato, CmbVersamenti, EdtCodVers,
                                                       BtnClearBanca, BtnClearAgenzia, LnkBanca, LnkAgenzia, EdtABI,
                                                       EdtCAB, EdtConto,
                                                       EdtCIN, EdtCCPost, BtnCalcolaCheckDigit, BtnCalcolaCIN, EdtCheckDigit, EdtBBAN})
        w->setEnabled(ed);
    enableAssignee(ed);
    MemNote->setReadOnly(!ed);
    // The list must not move while a method is edited.
    GrdModPagamenti->setEnabled(!ed);
    SetEditing(ed);
    // The payee list is hidden for a new method until it is stored, as payees need its number.
    // m_methodWritten must therefore be up to date before this call.
    GrdQuietanzanti->setVisible(m_mode != kInserimento || m_methodWritten);
    // without its list (a method not written yet) the box is as high as its buttons need
    GrpQuietanza->setMaximumHeight(GrdQuietanzanti->isVisibleTo(GrpQuietanza) ? 131 : QWIDGETSIZE_MAX);
    updateButtons();
    emit ModeChanged(m_mode);
    return true;
}

void TFramPagamenti::setPayeeMode(const QString& mode) {
    m_payeeMode = mode;
    updateButtons();
}

void TFramPagamenti::updateButtons() {
    // While the payee dialog is open m_payeeMode is not search, so neither button can start a
    // second one; CanConfirm applies the same condition.
    const bool ed = editing() && m_payeeMode == kRicerca;
    BtnModQuiet->setEnabled(ed && payeeCount() > 0);
    BtnInsQuiet->setEnabled(ed);
}

bool TFramPagamenti::CanInsert() const { return right(2) && !editing() && !m_code.isEmpty() && m_kindOfSubject != QLatin1String("D"); }
bool TFramPagamenti::CanModify() const { return right(3) && !editing() && !m_numPag.isEmpty(); }
// Deleting is offered only from within a change, so the subject is already locked when Cancella
// runs.
bool TFramPagamenti::CanDelete() const { return right(4) && m_mode == kModifica; }
bool TFramPagamenti::CanConfirm() const { return editing() && m_payeeMode == kRicerca; }

// --- commands

bool TFramPagamenti::Inserimento() {
    if (!CanInsert()) return false;
    // Reset before the mode is set, which reads it to hide the payee list.
    m_methodWritten = false;
    if (!SetPaymentsMode(kInserimento)) return false;
    // Cleared only once the lock is granted, so a refusal leaves the method shown as it was.
    // Reopening the payees without a number then empties their list.
    m_numPag.clear();
    openPayees();
    // Keeps typeChanged from clearing the fields midway; they are emptied once, below, after the
    // combos are reset.
    m_loading = true;
    CmbTipoPag->setCurrentIndex(0);
    CmbAllegati->setCurrentIndex(0);
    CmbVersamenti->setCurrentIndex(0);
    m_loading = false;
    EdtIdAllegato->clear();
    EdtCodVers->clear();
    clearFields();
    // Needed when the type was already at index 0, since no change signal is emitted then.
    showGroups();
    ChkDefault->setChecked(true);
    return true;
}

bool TFramPagamenti::Modifica() {
    if (!CanModify()) return false;
    m_methodWritten = false;
    // This first call takes the lock or gives up. LoadMethod then fills the fields again from the
    // current row, and the second call sets the enabled states anew on what was loaded.
    if (!SetPaymentsMode(kModifica)) return false;
    LoadMethod();
    SetPaymentsMode(kModifica);
    return true;
}

// The identifiers come from the combos, not from the edits beside them. Callers read m_numPag
// afterwards as the number of the stored method.
bool TFramPagamenti::insertCurrentMethod() {
    return insertMethod(m_code, CmbAllegati->currentData().toString(), CmbVersamenti->currentData().toString(), m_numPag);
}

bool TFramPagamenti::Cancella() {
    if (!CanDelete()) return false;
    if (ShowMsgDlg(kCaption, tr("Confermi la cancellazione ?"), IconDel, BtnAnnulla | BtnOk) != ResultOk) return false;
    if (!deleteMethod(m_code, m_numPag)) return false;
    releaseSubject();
    // Cleared before the refresh, so the payees of the deleted method are not opened again;
    // LoadMethod then takes the number of the row that is now current.
    m_numPag.clear();
    refreshLists();
    SetPaymentsMode(kRicerca);
    LoadMethod();
    emit Saved();
    return true;
}

// Checks the mandatory fields, writes the method if that is still to be done, then releases the
// lock and shows the saved row. Any refusal returns false with the edit still open and the lock
// held.
bool TFramPagamenti::Conferma() {
    if (!editing()) return false;
    const QString kind = Kind();
    if (QWidget* missing = MissingField()) {
        table::ShowMandatoryMissing(kCaption, missing);
        return false;
    }
    // For these two kinds PayeeInsert may already have stored the method. With kind "Q" and
    // m_methodWritten true, both writing branches are skipped, because a second insert would store
    // the method twice.
    const bool payeeKind = kind == QLatin1String("Q") || kind == QLatin1String("C");
    if (m_mode == kModifica) {
        if (!updateMethod(m_code, m_numPag, CmbAllegati->currentData().toString(), CmbVersamenti->currentData().toString()))
            return false;
    } else if (!(payeeKind && m_methodWritten)) {
        // A method that needs a payee is written by its first payee: without one nothing would be saved.
        if (refusedWithoutPayee()) return false;
        if (!insertCurrentMethod()) return false;
    }
    releaseSubject();
    m_methodWritten = false;
    // LoadMethod shows whichever row is current, so the saved one must be found first: after
    // saving method 3, the list is refreshed, moved to 3 and only then loaded.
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
    // Tested before editing(), so abandoning a new subject works whatever mode the frame is in. If
    // the delete fails, everything stays as it is.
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
    // If the lock cannot be released the edit stays open, and the user can abandon again.
    if (!releaseSubject()) return;
    m_methodWritten = false;
    m_mode = kRicerca;
    refreshLists();
    SetPaymentsMode(kRicerca);
    LoadMethod();
    if (m_mainMode == kModifica) emit WideningAbandoned();
}

// Opens the payee dialog, which needs a method number, so a new method is stored first. If the
// dialog returns 1, Conferma closes the whole edit: it finds m_methodWritten set and does not
// insert again.
void TFramPagamenti::PayeeInsert() {
    if (!editing()) return;
    // Tells a method stored by this very call from one stored earlier; only the former may be
    // taken back on cancel.
    bool wroteNow = false;
    if (m_mode == kInserimento && !m_methodWritten) {
        if (!insertCurrentMethod()) return;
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
    // Read again so that payeeCount reflects what is really stored after the dialog was closed
    // without a payee being confirmed.
    openPayees();
    if (wroteNow && payeeCount() == 0) {
        // Cancelling the first payee takes back the method it would have written.
        if (deleteMethod(m_code, m_numPag)) {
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
    // Read before the dialog opens, while the payee chosen in the list is still the current row.
    const QString idQuiet = m_payees->fieldByName(QStringLiteral("IDQUIET"))->asString();
    if (TFormDlgQuietanza::ShowForm(m_session, m_proc, m_user, m_rights, kModifica, m_code, m_numPag, idQuiet, this) == 1) {
        refreshLists();
        GrdQuietanzanti->setVisible(true);
    }
    setPayeeMode(kRicerca);
    Conferma();
}


void TFramPagamenti::retranslateUi() { RetranslateCaptions(this); }

void TFramPagamenti::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed; the base class still has to
    // receive it.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace corvan::creditors
