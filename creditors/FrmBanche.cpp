#include "creditors/FrmBanche.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/Permissions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan {

namespace {
const QString kPkg = QStringLiteral("pkGestServ");
const QString kEntity = QStringLiteral("BancAgenz");
const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");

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
QString First(const QString& joined) { return joined.section(QChar(0x2021), 0, 0); }
} // namespace

TFormBanche::TFormBanche(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : QDialog(parent), m_session(session), m_proc(proc) {
    setObjectName(QStringLiteral("FormBanche"));
    m_banks = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCPBANCA ORDER BY DESBANCA"), this);
    m_banks->setMultiLanguageFields({QStringLiteral("DESBANCA"), QStringLiteral("DESNAZIONE")});
    m_banks->setKeyFields(QStringLiteral("IDRBANCA"));
    m_banksSource = new TDataSource(m_banks, this);
    m_branches = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCPAGENZIA WHERE IDRBANCA = :IDRBANCA "
                                                         "ORDER BY DESAGENZIA"),
                                 this);
    m_branches->setMultiLanguageFields({QStringLiteral("DESAGENZIA"), QStringLiteral("DESINDIRIZZO"), QStringLiteral("DESCOMUNE")});
    m_branches->setKeyFields(QStringLiteral("IDRAGENZIA"));
    m_branches->setMasterSource(m_banksSource);
    m_branches->setMasterFields(QStringLiteral("IDRBANCA"));
    m_branchesSource = new TDataSource(m_branches, this);

    auto* lay = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto* bankPage = new QWidget(Pages);
    auto* bankLay = new QVBoxLayout(bankPage);
    GrdBanche = new controls::TCVwwDBGrid(bankPage);
    GrdBanche->setObjectName(QStringLiteral("GrdBanche"));
    GrdBanche->SetDataSource(m_banksSource);
    GrdBanche->SetColumns({QStringLiteral("CODABI"), QStringLiteral("DESBANCA"), QStringLiteral("DESNAZIONE")});
    bankLay->addWidget(GrdBanche);
    auto* bankForm = new QFormLayout;
    EdtABI = NamedEdit(bankPage, QStringLiteral("EdtABI"), 5, QStringLiteral("[0-9]{0,5}"));
    EdtDesBanca = NamedEdit(bankPage, QStringLiteral("EdtDesBanca"), 200);
    CmbNazione = new QComboBox(bankPage);
    CmbNazione->setObjectName(QStringLiteral("CmbNazione"));
    bankForm->addRow(tr("A.B.I."), EdtABI);
    bankForm->addRow(tr("Denominazione"), EdtDesBanca);
    bankForm->addRow(tr("Nazione"), CmbNazione);
    bankLay->addLayout(bankForm);
    Pages->addTab(bankPage, tr("Banche"));

    auto* branchPage = new QWidget(Pages);
    auto* branchLay = new QVBoxLayout(branchPage);
    GrdAgenzie = new controls::TCVwwDBGrid(branchPage);
    GrdAgenzie->setObjectName(QStringLiteral("GrdAgenzie"));
    GrdAgenzie->SetDataSource(m_branchesSource);
    GrdAgenzie->SetColumns({QStringLiteral("CODCAB"), QStringLiteral("CODBIC"), QStringLiteral("DESAGENZIA"),
                            QStringLiteral("DESINDIRIZZO"), QStringLiteral("CODCAP"), QStringLiteral("DESCOMUNE"),
                            QStringLiteral("CODPROVINCIA")});
    branchLay->addWidget(GrdAgenzie);
    auto* branchForm = new QFormLayout;
    EdtCAB = NamedEdit(branchPage, QStringLiteral("EdtCAB"), 5, QStringLiteral("[0-9]{0,5}"));
    EdtDesAgenzia = NamedEdit(branchPage, QStringLiteral("EdtDesAgenzia"), 200);
    EdtBIC = NamedEdit(branchPage, QStringLiteral("EdtBIC"), 11);
    EdtIndirizzo = NamedEdit(branchPage, QStringLiteral("EdtIndirizzo"), 60);
    EdtCAP = NamedEdit(branchPage, QStringLiteral("EdtCAP"), 10);
    EdtComune = NamedEdit(branchPage, QStringLiteral("EdtComune"), 200);
    EdtProvincia = NamedEdit(branchPage, QStringLiteral("EdtProvincia"), 2);
    EdtIdCitta = NamedEdit(branchPage, QStringLiteral("EdtIdCitta"), 10);
    EdtIdCitta->hide();
    branchForm->addRow(tr("C.A.B."), EdtCAB);
    branchForm->addRow(tr("Descrizione"), EdtDesAgenzia);
    branchForm->addRow(tr("B.I.C. (Swift )"), EdtBIC);
    branchForm->addRow(tr("Indirizzo"), EdtIndirizzo);
    branchForm->addRow(tr("Comune"), EdtCAP);
    branchForm->addRow(QString(), EdtComune);
    branchForm->addRow(QString(), EdtProvincia);
    branchLay->addLayout(branchForm);
    Pages->addTab(branchPage, tr("Agenzie"));
    lay->addWidget(Pages);

    auto* buttons = new QHBoxLayout;
    BtnInserimento = NamedButton(this, QStringLiteral("BtnInserimento"), tr("Inserimento"));
    BtnModifica = NamedButton(this, QStringLiteral("BtnModifica"), tr("Modifica"));
    BtnCancella = NamedButton(this, QStringLiteral("BtnCancella"), tr("Cancella"));
    BtnAbbandona = NamedButton(this, QStringLiteral("BtnAbbandona"), tr("Abbandona"));
    BtnConferma = NamedButton(this, QStringLiteral("BtnConferma"), tr("Conferma"));
    for (QPushButton* b : {BtnInserimento, BtnModifica, BtnCancella, BtnAbbandona, BtnConferma}) buttons->addWidget(b);
    lay->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    lay->addWidget(StatusBar);

    connect(BtnInserimento, &QPushButton::clicked, this, &TFormBanche::Inserimento);
    connect(BtnModifica, &QPushButton::clicked, this, &TFormBanche::Modifica);
    connect(BtnCancella, &QPushButton::clicked, this, &TFormBanche::Cancella);
    connect(BtnAbbandona, &QPushButton::clicked, this, &TFormBanche::Abbandona);
    connect(BtnConferma, &QPushButton::clicked, this, &TFormBanche::Conferma);
    connect(m_banksSource, &TDataSource::scrolled, this, [this] {
        if (m_mode == kRicerca && !OnBranches()) LoadRecord();
    });
    connect(m_branchesSource, &TDataSource::scrolled, this, [this] {
        if (m_mode == kRicerca && OnBranches()) LoadRecord();
    });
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

void TFormBanche::ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& caption, const QString& user,
                           const QString& rights, QWidget* parent) {
    TFormBanche form(session, proc, parent);
    form.Setup(caption, user, rights);
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

void TFormBanche::Setup(const QString& caption, const QString& user, const QString& rights) {
    m_caption = caption;
    m_rights = rights;
    setWindowTitle(caption);
    const table::TPermissionsText p = table::PermissionsToText(rights);
    StatusBar->Panel(0)->setText(p.text);
    StatusBar->Panel(1)->setText(QStringLiteral("UTENTE : ") + user);
    CmbNazione->clear();
    CmbNazione->addItem(QString(), QString());
    QSqlQuery q(m_session->database());
    if (q.exec(QStringLiteral("SELECT IDRNAZIONE, DESNAZIONE, DESSIGLASTATO FROM CPNAZIONE WHERE INDATTIVO = 'S' "
                              "ORDER BY DESNAZIONE")))
        while (q.next())
            CmbNazione->addItem(First(q.value(1).toString()) + QStringLiteral(" - ") + q.value(2).toString(), q.value(0).toString());
    m_banks->open();
    m_branches->open();
    Pages->setCurrentIndex(0);
    SetMode(kRicerca);
    LoadRecord();
}

bool TFormBanche::OnBranches() const { return Pages->currentIndex() == 1; }
void TFormBanche::ShowBranches(bool on) { Pages->setCurrentIndex(on ? 1 : 0); }

QString TFormBanche::currentBank() const {
    return m_banks->active() && !m_banks->isEmpty() ? m_banks->fieldByName(QStringLiteral("IDRBANCA"))->asString() : QString();
}
QString TFormBanche::currentBranch() const {
    return m_branches->active() && !m_branches->isEmpty() ? m_branches->fieldByName(QStringLiteral("IDRAGENZIA"))->asString()
                                                          : QString();
}
QString TFormBanche::nationKey() const { return CmbNazione->currentData().toString(); }

bool TFormBanche::abiAllowed() const {
    const QString n = nationKey();
    return n == QLatin1String("1") || n == QLatin1String("144");
}

void TFormBanche::updateControls() {
    const table::TRights r = table::TRights::FromText(m_rights);
    const bool ricerca = m_mode == kRicerca;
    EdtABI->setEnabled(r.read && m_mode != kModifica && abiAllowed());
    // Branches of a bank without Italian coordinates have no CAB either.
    const QString bankNation = m_banks->active() && !m_banks->isEmpty()
                                   ? m_banks->fieldByName(QStringLiteral("IDRNAZIONE"))->asString() : QString();
    EdtCAB->setEnabled(r.read && m_mode != kModifica && (bankNation == QLatin1String("1") || bankNation == QLatin1String("144")));
    for (QWidget* w : std::initializer_list<QWidget*> {EdtDesBanca, CmbNazione, EdtBIC, EdtDesAgenzia, EdtIndirizzo, EdtCAP,
                                                       EdtComune, EdtProvincia})
        w->setEnabled(r.read && !ricerca);
    BtnInserimento->setEnabled(r.insert && ricerca);
    BtnModifica->setEnabled(r.modify && ricerca);
    BtnCancella->setEnabled(r.del && m_mode == kModifica);
    BtnAbbandona->setEnabled(!ricerca);
    BtnConferma->setEnabled(!ricerca);
    GrdBanche->setEnabled(m_mode != kModifica);
    GrdAgenzie->setEnabled(m_mode != kModifica);
    Pages->setTabEnabled(OnBranches() ? 0 : 1, ricerca);
    StatusBar->Panel(2)->setText(m_mode);
}

bool TFormBanche::SetMode(const QString& mode) {
    const table::TRights r = table::TRights::FromText(m_rights);
    if (mode == kInserimento && !r.insert) return false;
    if (mode == kModifica && !(r.modify || r.del)) return false;
    if (mode == kModifica) {
        TCVOraQuery* ds = OnBranches() ? m_branches : m_banks;
        const QString stamp = ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("TMSLOCK"))->asString() : QString();
        QStringList args {kindText(), currentBank(), currentBranch(), GetSessionCode(), stamp, QStringLiteral("?")};
        if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnBancAgenzRLkDph"), args)) {
            m_mode = kRicerca;
            updateControls();
            return false;
        }
    }
    m_mode = mode;
    updateControls();
    return true;
}

void TFormBanche::clearEdits() {
    if (OnBranches()) {
        for (QLineEdit* e : {EdtCAB, EdtDesAgenzia, EdtBIC, EdtIndirizzo, EdtCAP, EdtComune, EdtProvincia, EdtIdCitta}) e->clear();
    } else {
        EdtABI->clear();
        EdtDesBanca->clear();
        CmbNazione->setCurrentIndex(0);
    }
}

void TFormBanche::LoadRecord() {
    if (m_mode == kInserimento) return;
    if (OnBranches()) {
        if (!m_branches->active() || m_branches->isEmpty()) {
            clearEdits();
            return;
        }
        auto f = [this](const char* n) { return m_branches->fieldByName(QLatin1String(n))->asString(); };
        EdtCAB->setText(f("CODCAB"));
        EdtBIC->setText(f("CODBIC"));
        EdtDesAgenzia->setText(f("DESAGENZIA"));
        EdtIndirizzo->setText(f("DESINDIRIZZO"));
        EdtCAP->setText(f("CODCAP"));
        EdtComune->setText(f("DESCOMUNE"));
        EdtProvincia->setText(f("CODPROVINCIA"));
        EdtIdCitta->setText(f("IDRCITTA"));
    } else {
        if (!m_banks->active() || m_banks->isEmpty()) {
            clearEdits();
            return;
        }
        EdtABI->setText(m_banks->fieldByName(QStringLiteral("CODABI"))->asString());
        EdtDesBanca->setText(m_banks->fieldByName(QStringLiteral("DESBANCA"))->asString());
        const int i = CmbNazione->findData(m_banks->fieldByName(QStringLiteral("IDRNAZIONE"))->asString());
        const QString abi = EdtABI->text();
        CmbNazione->setCurrentIndex(i < 0 ? 0 : i);
        EdtABI->setText(abi);
    }
    updateControls();
}

void TFormBanche::Inserimento() {
    if (!SetMode(kInserimento)) return;
    clearEdits();
}

bool TFormBanche::Modifica() {
    TCVOraQuery* ds = OnBranches() ? m_branches : m_banks;
    if (!ds->active() || ds->isEmpty()) {
        ShowMsgDlg(m_caption, QStringLiteral("Nessun dato selezionato"), IconWarning, BtnOk);
        return false;
    }
    if (!SetMode(kModifica)) return false;
    LoadRecord();
    return true;
}

bool TFormBanche::mandatoryFilled() {
    bool ok = true;
    if (OnBranches()) {
        ok = !EdtDesAgenzia->text().trimmed().isEmpty() && !EdtCAP->text().trimmed().isEmpty() &&
             !EdtComune->text().trimmed().isEmpty() && (!EdtCAB->isEnabled() || !EdtCAB->text().trimmed().isEmpty());
    } else {
        ok = !EdtDesBanca->text().trimmed().isEmpty() && (!EdtABI->isEnabled() || !EdtABI->text().trimmed().isEmpty());
        // In insert mode an ABI must not exist yet.
        if (ok && m_mode == kInserimento && !EdtABI->text().trimmed().isEmpty()) {
            QSqlQuery q(m_session->database());
            q.prepare(QStringLiteral("SELECT 1 FROM CPBANCA WHERE CODABI = ?"));
            q.addBindValue(EdtABI->text().trimmed());
            if (q.exec() && q.next()) ok = false;
        }
    }
    if (!ok) ShowMsgDlg(m_caption, QStringLiteral("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
    return ok;
}

bool TFormBanche::Conferma() {
    if (m_mode == kRicerca) return false;
    if (!mandatoryFilled()) return false;
    const bool branches = OnBranches();
    const QString abi = abiAllowed() ? EdtABI->text().trimmed() : QString();
    bool ok = false;
    QString newKey;
    if (m_mode == kModifica) {
        const QString branchBank = branches && !m_branches->isEmpty()
                                       ? m_branches->fieldByName(QStringLiteral("IDRBANCA"))->asString() : QString();
        QStringList args {kindText(), currentBank(), abi, EdtDesBanca->text().trimmed(), nationKey(), currentBranch(),
                          branchBank, EdtCAB->text().trimmed(), EdtDesAgenzia->text().trimmed(),
                          EdtIndirizzo->text().trimmed(), EdtCAP->text().trimmed(), EdtComune->text().trimmed(),
                          EdtProvincia->text().trimmed().toUpper(), EdtBIC->text().trimmed().toUpper(),
                          EdtIdCitta->text().trimmed(), GetSessionCode()};
        ok = CallStoredUpd(*m_proc, kPkg, kEntity, args);
    } else {
        QStringList args {kindText(), abi, EdtDesBanca->text().trimmed(), nationKey(), currentBank(),
                          EdtCAB->text().trimmed(), EdtDesAgenzia->text().trimmed(), EdtIndirizzo->text().trimmed(),
                          EdtCAP->text().trimmed(), EdtComune->text().trimmed(), EdtProvincia->text().trimmed().toUpper(),
                          EdtBIC->text().trimmed().toUpper(), EdtIdCitta->text().trimmed(), GetSessionCode(),
                          QStringLiteral("?"), QStringLiteral("?")};
        ok = CallStoredIns(*m_proc, kPkg, kEntity, args);
        if (ok) newKey = branches ? args.value(15) : args.value(14);
    }
    // The call has shown its diagnostics; the form returns to "RICERCA" all the same.
    m_mode = kRicerca;
    TCVOraQuery* ds = branches ? m_branches : m_banks;
    table::RefreshKeepingPosition(ds);
    if (!newKey.isEmpty())
        ds->locate(branches ? QStringLiteral("IDRAGENZIA") : QStringLiteral("IDRBANCA"), QVariant(newKey.toLongLong()));
    updateControls();
    LoadRecord();
    return ok;
}

bool TFormBanche::Abbandona() {
    if (m_mode != kRicerca) {
        QStringList args {kindText(), currentBank(), currentBranch(), GetSessionCode()};
        if (!CallStoredFunction(m_proc, kPkg, QStringLiteral("fnBancAgenzRls"), args)) {
            table::RefreshKeepingPosition(OnBranches() ? m_branches : m_banks);
            return false;
        }
        m_mode = kRicerca;
        clearEdits();
    }
    table::RefreshKeepingPosition(OnBranches() ? m_branches : m_banks);
    updateControls();
    LoadRecord();
    return true;
}

bool TFormBanche::Cancella() {
    if (m_mode != kModifica) return false;
    if (ShowMsgDlg(QStringLiteral("Banche"), QStringLiteral("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList args {kindText(), currentBank(), currentBranch(), GetSessionCode()};
    if (!CallStoredDel(*m_proc, kPkg, kEntity, args)) return false;
    m_mode = kRicerca;
    clearEdits();
    table::RefreshKeepingPosition(OnBranches() ? m_branches : m_banks);
    updateControls();
    LoadRecord();
    return true;
}

bool TFormBanche::CloseForm() {
    if (m_mode != kRicerca) {
        if (ShowMsgDlg(m_caption, QStringLiteral(" Annullare l'operazione in corso ?"), IconWarning, BtnAnnulla | BtnOk) != ResultOk)
            return false;
        QStringList args {kindText(), currentBank(), currentBranch(), GetSessionCode()};
        CallStoredFunction(m_proc, kPkg, QStringLiteral("fnBancAgenzRls"), args);
        m_mode = kRicerca;
    }
    m_branches->close();
    m_banks->close();
    return true;
}

void TFormBanche::closeEvent(QCloseEvent* event) {
    if (CloseForm()) event->accept();
    else event->ignore();
}

} // namespace corvan
