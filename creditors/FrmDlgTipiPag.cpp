/*
 * Inserts or changes one payment method of a creditor, together with its payees. Setup takes the
 * mode, loads the type list and, for a change, the stored method; Conferma then inserts or updates
 * it through the inherited editor. A payee needs the number of a stored method, so PayeeInsert may
 * write a new method early and delete it again if no payee follows. m_methodWritten and
 * m_payeeSaved record how far this has gone and decide which buttons work and what ShowForm hands
 * back.
 */
#include "creditors/FrmDlgTipiPag.h"
#include "creditors/FramCredDeb.h"

#include "core/controls/Captions.h"
#include "core/forms/FrameGestAttesa.h"
#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/FrmQuietanzanti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan {

namespace {
const QString kCaption = QStringLiteral("Gestione Modalità Pagamento");
// The modes are compared as text and also shown in the status bar, so callers must pass exactly
// these words.
const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");
} // namespace

TFormDlgModPagamenti::TFormDlgModPagamenti(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : QDialog(parent), TPaymentMethodEditor(session, proc, kCaption) {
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
    // Runs after buildUi, when the widgets it applies to exist.
    forms::ApplySessionLanguage(this);
}

TFormDlgModPagamenti::~TFormDlgModPagamenti() = default;

void TFormDlgModPagamenti::buildUi() {
    auto* lay = new QVBoxLayout(this);
    buildMethodGroups(this, lay, m_payeesSource);
    // buildMethodGroups must have run before this, since it is what creates the payee buttons.
    TrCaption(BtnInsQuiet, QT_TR_NOOP("Inserisci quietanzante"), tr, CaptionRole::ToolTip);
    TrCaption(BtnModQuiet, QT_TR_NOOP("Modifica quietanzante"), tr, CaptionRole::ToolTip);
    buildNotes(this, lay);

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

    // Choosing another type shows its groups and clears what was typed for the previous one.
    // m_loading holds the clearing back while Setup and loadMethod select a type themselves.
    connect(CmbTipoPag, &QComboBox::currentIndexChanged, this, [this] {
        showGroups();
        if (!m_loading && m_mode != kRicerca) {
            setPayeeMode(kRicerca);
            clearFields();
        }
    });
    connectBankCommands(this);
    connect(BtnInsQuiet, &QPushButton::clicked, this, &TFormDlgModPagamenti::PayeeInsert);
    connect(BtnModQuiet, &QPushButton::clicked, this, &TFormDlgModPagamenti::PayeeModify);
    connect(BtnConferma, &QPushButton::clicked, this, &TFormDlgModPagamenti::Conferma);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormDlgModPagamenti::Annulla);
    connect(FramCredDebCC, &creditors::TFramCredDeb::creditorChanged, this, [this] { enableAssignee(m_mode != kRicerca); });
}

int TFormDlgModPagamenti::ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& user, const QString& rights,
                                   const QString& mode, const QString& creditor, QString& numPag, QWidget* parent) {
    TFormDlgModPagamenti dlg(session, proc, parent);
    dlg.Setup(user, rights, mode, creditor, numPag);
    dlg.exec();
    // The number is handed back not only after a confirmation but also when a method written early
    // is still stored, so that the caller learns of the new row.
    if (dlg.m_result == 1 || dlg.m_methodWritten) numPag = dlg.m_numPag;
    return dlg.m_result;
}

void TFormDlgModPagamenti::Setup(const QString& user, const QString& rights, const QString& mode, const QString& creditor,
                                 const QString& numPag) {
    m_user = user;
    m_rights = rights;
    m_mode = mode;
    m_creditor = creditor.trimmed();
    // A number is kept only for a change. An insert starts without one and gets it from
    // insertMethod.
    m_numPag = mode == kModifica ? numPag.trimmed() : QString();
    m_payeeSaved = false;
    m_methodWritten = false;
    m_payeeMode = kRicerca;
    table::ShowRightsAndUser(StatusBar, rights, user);
    StatusBar->Panel(2)->setText(mode);
    SetEditing(mode != kRicerca);

    // Filling and resetting the list changes its index, and the handler must not clear fields at
    // that point.
    m_loading = true;
    fillTypes();
    CmbTipoPag->setCurrentIndex(0);
    m_loading = false;

    // "0" is passed for a new method because empty text would remove the filter and load all of
    // the creditor's methods.
    filterMethods(m_mode == kModifica ? m_numPag : QStringLiteral("0"));
    clearFields();
    if (m_mode == kModifica) loadMethod();
    showGroups();
    updateDomesticPanel();
    setPayeeMode(kRicerca);
}

// Reopens both queries for the creditor. With number 7 the methods are limited to NUMPAG 7 and the
// payees are those of method 7; with empty text all methods are listed and the payees are asked
// for number 0. The filter must be set before its :NUMPAG parameter can be given a value.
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
    showKindGroups();
    updateButtons();
}

// A new method starts ticked as the default. The payee grid stays hidden on insert until the
// method is stored, as there can be no payees before that.
void TFormDlgModPagamenti::clearFields() {
    clearMethodFields();
    ChkDefault->setChecked(m_mode == kInserimento);
    GrdQuietanzanti->setVisible(m_mode != kInserimento || m_methodWritten);
}

// The order matters: the type is selected first, then the fields are cleared, and only then are
// the stored values loaded, or clearing would wipe them. With no row found nothing is touched.
void TFormDlgModPagamenti::loadMethod() {
    if (!m_methods->active() || m_methods->isEmpty()) return;
    auto f = [this](const char* name) { return m_methods->fieldByName(QLatin1String(name))->asString(); };
    m_numPag = f("NUMPAG");
    const QString type = f("IDTIPOPAG");
    m_loading = true;
    selectListedType(type);
    m_loading = false;
    clearFields();
    loadMethodFields(m_methods);
    GrdQuietanzanti->setVisible(true);
}

void TFormDlgModPagamenti::setPayeeMode(const QString& mode) {
    m_payeeMode = mode;
    updateButtons();
}

// All four buttons are off while the payee dialog is open, because m_payeeMode is then not search.
// Annulla also stays off once a payee has been saved, since that can't be undone here. For kind
// "Q" Conferma needs at least one payee: with 0 it is disabled, with 1 it is enabled.
void TFormDlgModPagamenti::updateButtons() {
    const bool editing = m_mode != kRicerca && m_payeeMode == kRicerca;
    const int payees = payeeCount();
    BtnModQuiet->setEnabled(editing && payees > 0);
    BtnInsQuiet->setEnabled(editing);
    BtnAnnulla->setEnabled(editing && !m_payeeSaved);
    BtnConferma->setEnabled(editing && (Kind() != QLatin1String("Q") || payees > 0));
}

void TFormDlgModPagamenti::PayeeInsert() {
    bool wroteNow = false;
    if (m_mode == kInserimento && !m_methodWritten) {
        // The payee has to refer to an existing method number, so the method is stored now. If
        // that fails, the payee dialog isn't opened.
        if (!insertMethod(m_creditor, QString(), QString(), m_numPag)) {
            setPayeeMode(kRicerca);
            return;
        }
        m_methodWritten = wroteNow = true;
        // Points both lists at the new number, so that the payee about to be added will show up.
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
        // The lists are refreshed before the count, so the decision rests on what is stored. If
        // the method was inserted as number 7 and the payee dialog is cancelled with 0 payees,
        // method 7 is deleted and its number forgotten. With one payee already saved it stays.
        refreshLists();
        if ((wroteNow || m_methodWritten) && m_mode == kInserimento && payeeCount() == 0) {
            // If the deletion fails, the flag and number are kept, so the next attempt uses the
            // stored method and doesn't insert another.
            if (deleteMethod(m_creditor, m_numPag)) {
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

// Saves according to the mode and closes with 1. When a method of kind "Q" or "C" was already
// written for its first payee, it closes without inserting again. A refused insert or update
// leaves the dialog open, and in search mode there is nothing to save.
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
        if (refusedWithoutPayee()) return false;
        if (!insertMethod(m_creditor, QString(), QString(), m_numPag)) return false;
        m_result = 1;
        done(1);
        return true;
    }
    if (m_mode == kModifica) {
        const QString zero = QStringLiteral("0");
        if (!updateMethod(m_creditor, m_numPag, zero, zero)) return false;
        m_result = 1;
        done(1);
        return true;
    }
    return false;
}

// Writes and deletes nothing; taking back a method stored early is the work of PayeeInsert.
void TFormDlgModPagamenti::Annulla() {
    m_result = 2;
    done(2);
}

// m_loading isn't set here, so a change of type clears the fields just as a choice by the user
// does.
void TFormDlgModPagamenti::SelectType(const QString& idTipoPag) { selectListedType(idTipoPag); }

} // namespace corvan
