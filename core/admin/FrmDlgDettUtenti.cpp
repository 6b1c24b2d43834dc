/*
 * Shows and edits one user's properties: data, security, group and type, report customisation,
 * links and a visibility query. Carica reads the row, the logged-in user and the edited one,
 * derives the rights and fills the fields; applyRights then decides what is enabled. The main
 * fields are written together by Aggiorna, whereas links, report right and query are written at
 * once by their own commands and reloaded. Two flags steer the signals: m_loading holds back date
 * previews while code fills fields, and m_queryEditing locks the main fields and buttons while the
 * query is edited.
 */
#include "core/admin/FrmDlgDettUtenti.h"
#include "core/controls/Captions.h"

#include "core/admin/FrmDlgDettPers.h"
#include "core/admin/FrmDlgPermessi.h"
#include "core/admin/FrmDlgRicerca.h"
#include "core/admin/VisibilityQuery.h"
#include "base/MsgDlg.h"
#include "values/Password.h"
#include "core/controls/CVEdit.h"
#include "core/main/FrmCambioPWD.h"
#include "core/main/FrmDMMain.h"
#include "core/shell/SecretStore.h"

#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace corvan {

namespace {
// One format for the fields and for the dates sent to the stored update, which receives the field
// text as it stands.
const QString DateFmt = QStringLiteral("dd/MM/yyyy");

// Turns "2024-03-15" into "15/03/2024"; a null or unreadable date becomes empty text, which the
// fields show as no date.
QString shown(const QVariant& isoDate)
{
    const QDate d = QDate::fromString(isoDate.toString(), Qt::ISODate);
    return d.isValid() ? d.toString(DateFmt) : QString();
}

QSqlDatabase adminDb()
{
    TCVStoredProc* proc = AdminStoredProc();
    return proc ? QSqlDatabase::database(proc->connectionName(), false) : QSqlDatabase();
}

// rec is assigned only on success, so a caller's record stays as it was when the query fails or
// the user is missing.
bool readRow(qint64 id, QSqlRecord& rec)
{
    QSqlQuery q(adminDb());
    q.prepare(QStringLiteral("SELECT * FROM vwfrmCFUTENTI WHERE IDRUTENTE = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return false;
    rec = q.record();
    return true;
}

bool hasTable(const QString& table)
{
    QSqlDatabase db = adminDb();
    for (const QString& t : db.tables(QSql::AllTables))
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A null stays empty text (PostgreSQL answers typed nulls, which would read as "0").
QString col(const QSqlRecord& r, const char* name)
{
    const QVariant v = r.value(QLatin1String(name));
    return v.isNull() ? QString() : v.toString();
}

// The mail-server password must be recovered to log in to the server: it is kept encrypted with the
// key outside the database, never in the reversible coding.
bool encryptedSecret(const QString& plain, QString& out)
{
    // True with an empty out means there is no password to store; false means encryption failed,
    // the user has been told and the save must stop.
    out.clear();
    if (plain.isEmpty())
        return true;
    try {
        out = shell::EncryptSecret(plain);
        return true;
    } catch (const std::exception& e) {
        ShowMsgDlg(QObject::tr("Proprietà"), QObject::tr("Impossibile cifrare la password del server di posta: %1").arg(QString::fromUtf8(e.what())),
            IconError, BtnOk);
        return false;
    }
}

controls::TCVEdit* upperEdit(QWidget* parent, const char* name)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(QLatin1String(name));
    // textEdited fires for typing and not for setText, so the handler does not call itself.
    // setText moves the cursor to the end, hence the saved position: an "x" typed after the second
    // letter of "ABCD" gives "ABXCD" with the cursor still behind the X.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}
} // namespace

// The stored update takes the whole row, so this reads the user and sends each value back
// unchanged except the group. The arguments must keep the same order as in
// TFormDlgDettUtenti::Aggiorna. The type goes back as stored, and so does the mail password, in
// its encoded form and without being decoded.
bool UpdateUserGroup(qint64 userId, const QString& group)
{
    QSqlRecord r;
    if (!readRow(userId, r))
        return false;
    QStringList args { QString::number(userId), group, col(r, "DESUTENTE"), col(r, "DESESTESA"), col(r, "DESEMAIL"),
        shown(r.value(QStringLiteral("DTARINNOVOPWD"))), col(r, "PERIODSCDPWD"), col(r, "FLMODPWD"),
        shown(r.value(QStringLiteral("DTAACCESUSER"))), col(r, "TIPUTENTE"), col(r, "DOMINIO"), col(r, "FLINSAUT"),
        col(r, "USERIDEMAIL"), col(r, "PSWIDEMAIL"), GetSessionCode() };
    // The call object can be dereferenced here because readRow has just succeeded over its
    // connection; without one it would have returned false.
    return CallStoredUpd(*AdminStoredProc(), QStringLiteral("pkContPerson"), QStringLiteral("CFUTENTI"), args);
}

// Builds the widgets first, connects the signals next and loads the data last. The order matters:
// Carica sets off the handlers, and these reach applyRights, which touches widgets from each
// section of the dialog.
TFormDlgDettUtenti::TFormDlgDettUtenti(qint64 userId, QWidget* parent)
    : QDialog(parent)
    , m_user(userId)
{
    setObjectName(QStringLiteral("FormDlgDettUtenti"));
    TrCaption(this, QT_TR_NOOP("Proprietà"), tr, CaptionRole::WindowTitle);
    auto* lay = new QVBoxLayout(this);

    m_banner = new QLabel(tr("U T E N T E    N O N    A T T I V O"), this);
    m_banner->setObjectName(QStringLiteral("LblNonAttivo"));
    m_banner->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Hidden until Carica finds INDATTIVO equal to "N".
    m_banner->setVisible(false);
    lay->addWidget(m_banner);

    // --- user's data
    m_dati = TrCaption(new QGroupBox(this), QT_TR_NOOP("DATI UTENTE"), tr);
    m_dati->setObjectName(QStringLiteral("GrpDatiUtente"));
    auto* fd = new QFormLayout(m_dati);
    m_nome = upperEdit(m_dati, "EdtNome");
    m_descr = upperEdit(m_dati, "EdtDescrizione");
    m_descr->SetMultiLanguage(true);
    // The editor is given the language order here, before Carica hands it the stored
    // multi-language text.
    m_descr->SetMultiLangSetting(AdminLanguageOrder());
    m_email = lineEdit(m_dati, "EdtEmail");
    m_inviaMail = TrCaption(new QPushButton(m_dati), QT_TR_NOOP("Invia Mail"), tr);
    m_inviaMail->setObjectName(QStringLiteral("BtnInviaMail"));
    auto* mailRow = new QHBoxLayout;
    mailRow->addWidget(m_email, 1);
    mailRow->addWidget(m_inviaMail);
    m_dominio = lineEdit(m_dati, "EdtDominio");
    connect(m_dominio, &QLineEdit::textEdited, m_dominio, [this](const QString& t) { m_dominio->setText(t.toUpper()); });
    m_insAut = TrCaption(new QCheckBox(m_dati), QT_TR_NOOP("Inserito in Automatico"), tr);
    m_insAut->setObjectName(QStringLiteral("ChkInsAut"));
    auto* posta = TrCaption(new QGroupBox(m_dati), QT_TR_NOOP("Dati autenticazione server di posta"), tr);
    auto* fp = new QFormLayout(posta);
    m_mailUser = lineEdit(posta, "EdtUserIdMail");
    m_mailPwd = lineEdit(posta, "EdtPwdMail");
    m_mailPwd->setEchoMode(QLineEdit::Password);
    fp->addRow(tr("UserId"), m_mailUser);
    fp->addRow(tr("Password"), m_mailPwd);
    fd->addRow(tr("Nome Utente"), m_nome);
    fd->addRow(tr("Descrizione Utente"), m_descr);
    fd->addRow(tr("E-Mail"), mailRow);
    fd->addRow(tr("Dominio"), m_dominio);
    fd->addRow(m_insAut);
    fd->addRow(posta);
    lay->addWidget(m_dati);

    // --- security
    m_sicurezza = TrCaption(new QGroupBox(this), QT_TR_NOOP("SICUREZZA"), tr);
    m_sicurezza->setObjectName(QStringLiteral("GrpSicurezza"));
    auto* fs = new QFormLayout(m_sicurezza);
    m_scadUtente = TrCaption(new QCheckBox(m_sicurezza), QT_TR_NOOP("Scadenza Utente"), tr);
    m_scadUtente->setObjectName(QStringLiteral("ChkScadUtente"));
    m_ultimoAccesso = lineEdit(m_sicurezza, "EdtUltimoAccesso");
    m_scadenzaUtente = lineEdit(m_sicurezza, "EdtScadenzaUtente");
    m_scadenzaUtente->setReadOnly(true);
    fs->addRow(m_scadUtente);
    fs->addRow(tr("Ultimo Accesso"), m_ultimoAccesso);
    fs->addRow(tr("Scadenza"), m_scadenzaUtente);
    m_scadPwd = TrCaption(new QCheckBox(m_sicurezza), QT_TR_NOOP("Scadenza Password"), tr);
    m_scadPwd->setObjectName(QStringLiteral("ChkScadPwd"));
    m_rinnovo = lineEdit(m_sicurezza, "EdtRinnovo");
    m_scadenza = lineEdit(m_sicurezza, "EdtScadenzaPwd");
    m_scadenza->setReadOnly(true);
    m_mesi = new QComboBox(m_sicurezza);
    m_mesi->setObjectName(QStringLiteral("CmbMesi"));
    // Two choices, so index 0 is 3 months and index 1 is 6; the code that selects by period relies
    // on this order.
    m_mesi->addItems({ QStringLiteral("3"), QStringLiteral("6") });
    fs->addRow(m_scadPwd);
    fs->addRow(tr("Rinnovo"), m_rinnovo);
    fs->addRow(tr("Scadenza"), m_scadenza);
    fs->addRow(tr("Mesi Durata"), m_mesi);
    m_tipo = new QComboBox(m_sicurezza);
    m_tipo->setObjectName(QStringLiteral("CmbTipo"));
    fs->addRow(tr(" Tipologia Utente "), m_tipo);
    m_gruppo = lineEdit(m_sicurezza, "EdtGruppo");
    m_gruppo->setReadOnly(true);
    m_btnGruppo = new QPushButton(QStringLiteral("..."), m_sicurezza);
    m_btnGruppo->setObjectName(QStringLiteral("BtnGruppo"));
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(m_gruppo, 1);
    groupRow->addWidget(m_btnGruppo);
    fs->addRow(tr(" Gruppo d'appartenenza"), groupRow);
    m_richiedi = TrCaption(new QCheckBox(m_sicurezza), QT_TR_NOOP("Richiedi Modifica Password"), tr);
    m_richiedi->setObjectName(QStringLiteral("ChkRichiediModifica"));
    fs->addRow(m_richiedi);
    m_ripristina = TrCaption(new QPushButton(m_sicurezza), QT_TR_NOOP(" Ripristina Password"), tr);
    m_ripristina->setObjectName(QStringLiteral("BtnRipristina"));
    m_cambio = TrCaption(new QPushButton(m_sicurezza), QT_TR_NOOP(" Cambio Password"), tr);
    m_cambio->setObjectName(QStringLiteral("BtnCambioPassword"));
    auto* pwdRow = new QHBoxLayout;
    pwdRow->addWidget(m_ripristina);
    pwdRow->addWidget(m_cambio);
    fs->addRow(pwdRow);
    lay->addWidget(m_sicurezza);

    // --- personalisations
    auto* pers = TrCaption(new QGroupBox(this), QT_TR_NOOP("PERSONALIZZAZIONI"), tr);
    auto* vp = new QVBoxLayout(pers);
    auto* stpRow = new QHBoxLayout;
    // The anchor is there to make the label clickable; its target is not used, as the handler
    // opens the dialog whatever the link says.
    m_linkStampe = new QLabel(QLatin1String("<a href=\"stampe\">%1</a>").arg(tr("POSSIBILITA' DI PERSONALIZZARE I REPORT")), pers);
    m_linkStampe->setObjectName(QStringLiteral("LblStampePers"));
    m_chkStampe = new QCheckBox(pers);
    m_chkStampe->setObjectName(QStringLiteral("ChkStampePers"));
    // The box just mirrors whether the right exists. It ignores mouse and focus instead of being
    // disabled, and it is refreshed after the link's dialog has closed.
    m_chkStampe->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chkStampe->setFocusPolicy(Qt::NoFocus);
    stpRow->addWidget(m_linkStampe);
    stpRow->addWidget(m_chkStampe);
    stpRow->addStretch();
    vp->addLayout(stpRow);
    connect(m_linkStampe, &QLabel::linkActivated, this, [this] { AdminGuarded(m_linkStampe, [this] { StampePersonalizzate(); }); });
    m_tabs = new QTabWidget(pers);
    m_tabs->setObjectName(QStringLiteral("TabPersonalizzazioni"));
    // The index is also the PersTab value and the position in m_lists, m_ids, m_add, m_remove and
    // the sources of CaricaPersonalizzazioni. A tab moved here has to move in each of them.
    const char* const captions[4] = { "Resp. WEB", "Resp. Castelletto", "Casse Economali", "Consegnatari" };
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget;
        auto* h = new QHBoxLayout(page);
        m_lists[i] = new QListWidget(page);
        m_lists[i]->setObjectName(QStringLiteral("ListPers%1").arg(i));
        auto* v = new QVBoxLayout;
        m_add[i] = TrCaption(new QPushButton(page), QT_TR_NOOP("AGGIUNGI "), tr);
        m_add[i]->setObjectName(QStringLiteral("BtnAggiungi%1").arg(i));
        m_remove[i] = TrCaption(new QPushButton(page), QT_TR_NOOP("RIMUOVI "), tr);
        m_remove[i]->setObjectName(QStringLiteral("BtnRimuovi%1").arg(i));
        v->addWidget(m_add[i]);
        v->addWidget(m_remove[i]);
        v->addStretch();
        h->addWidget(m_lists[i], 1);
        h->addLayout(v);
        m_tabs->addTab(page, tr(captions[i]));
        const auto tab = PersTab(i);
        // tab and i are captured by value because the loop variables are gone when the button is
        // clicked.
        connect(m_add[i], &QPushButton::clicked, this, [this, tab, i] { AdminGuarded(m_add[i], [this, tab] { AggiungiLink(tab); }); });
        connect(m_remove[i], &QPushButton::clicked, this, [this, tab, i] { AdminGuarded(m_remove[i], [this, tab] { RimuoviLink(tab); }); });
    }
    auto* qpage = new QWidget;
    auto* qh = new QHBoxLayout(qpage);
    m_query = new QPlainTextEdit(qpage);
    m_query->setObjectName(QStringLiteral("MemoQuery"));
    auto* qv = new QVBoxLayout;
    m_qAggMod = TrCaption(new QPushButton(qpage), QT_TR_NOOP("AGG./MOD,"), tr);
    m_qAggMod->setObjectName(QStringLiteral("BtnQueryAggMod"));
    // A click toggles a checkable button by itself; applyRights puts the checked state back in
    // line with m_queryEditing.
    m_qAggMod->setCheckable(true);
    m_qRimuovi = TrCaption(new QPushButton(qpage), QT_TR_NOOP("RIMUOVI "), tr);
    m_qRimuovi->setObjectName(QStringLiteral("BtnQueryRimuovi"));
    m_qConferma = TrCaption(new QPushButton(qpage), QT_TR_NOOP("CONFERMA"), tr);
    m_qConferma->setObjectName(QStringLiteral("BtnQueryConferma"));
    m_qAnnulla = TrCaption(new QPushButton(qpage), QT_TR_NOOP("ANNULLA"), tr);
    m_qAnnulla->setObjectName(QStringLiteral("BtnQueryAnnulla"));
    for (QPushButton* b : { m_qAggMod, m_qRimuovi, m_qConferma, m_qAnnulla })
        qv->addWidget(b);
    qv->addStretch();
    qh->addWidget(m_query, 1);
    qh->addLayout(qv);
    m_tabs->addTab(qpage, QString());
    SetTrCaption(qpage, QT_TR_NOOP("Query filtro gest."), tr, CaptionRole::TabTitle);
    connect(m_qAggMod, &QPushButton::clicked, this, [this] { AdminGuarded(m_qAggMod, [this] { QueryAggMod(); }); });
    connect(m_qRimuovi, &QPushButton::clicked, this, [this] { AdminGuarded(m_qRimuovi, [this] { QueryRimuovi(); }); });
    connect(m_qConferma, &QPushButton::clicked, this, [this] { AdminGuarded(m_qConferma, [this] { QueryConferma(); }); });
    connect(m_qAnnulla, &QPushButton::clicked, this, [this] { AdminGuarded(m_qAnnulla, [this] { QueryAnnulla(); }); });
    vp->addWidget(m_tabs);
    lay->addWidget(pers);

    // --- buttons
    auto* buttons = new QHBoxLayout;
    m_aggiorna = TrCaption(new QPushButton(this), QT_TR_NOOP("Aggiorna"), tr);
    m_aggiorna->setObjectName(QStringLiteral("BtnAggiorna"));
    m_aggiorna->setDefault(true);
    m_permessi = TrCaption(new QPushButton(this), QT_TR_NOOP(" &Permessi"), tr);
    m_permessi->setObjectName(QStringLiteral("BtnPermessi"));
    m_esci = TrCaption(new QPushButton(this), QT_TR_NOOP("Esci"), tr);
    m_esci->setObjectName(QStringLiteral("BtnEsci"));
    buttons->addStretch();
    buttons->addWidget(m_aggiorna);
    buttons->addWidget(m_permessi);
    buttons->addWidget(m_esci);
    lay->addLayout(buttons);

    connect(m_ripristina, &QPushButton::clicked, this, [this] { AdminGuarded(m_ripristina, [this] { RipristinaPassword(); }); });
    connect(m_cambio, &QPushButton::clicked, this, [this] { AdminGuarded(m_cambio, [this] { CambioPassword(); }); });
    connect(m_inviaMail, &QPushButton::clicked, this, [this] { AdminGuarded(m_inviaMail, [this] { InviaMail(); }); });
    connect(m_btnGruppo, &QPushButton::clicked, this, [this] { AdminGuarded(m_btnGruppo, [this] { ScegliGruppo(); }); });
    connect(m_permessi, &QPushButton::clicked, this, [this] { AdminGuarded(m_permessi, [this] { Permessi(); }); });
    // An exception in the save is shown and closes the dialog.
    connect(m_aggiorna, &QPushButton::clicked, this, [this] {
        // What is tested is whether an exception escaped, not the result of Aggiorna: a save
        // refused with false leaves the dialog open with the typed text.
        if (!AdminGuarded(m_aggiorna, [this] { Aggiorna(); }))
            reject();
    });
    connect(m_esci, &QPushButton::clicked, this, &QDialog::reject);
    // Carica and SetGroup also reach this through setText, so a new group name brings the type
    // list into line without a separate call.
    connect(m_gruppo, &QLineEdit::textChanged, this, &TFormDlgDettUtenti::groupTextChanged);

    connect(m_scadUtente, &QCheckBox::toggled, this, [this](bool on) {
        // Done even while loading, since the enabled state of the date field depends on the tick.
        applyRights();
        if (m_loading)
            return;
        // Ticking the box again brings the stored dates back. The expiry has to be set second:
        // writing the access date fires the preview handler, whose computed date would otherwise
        // replace the stored one.
        if (on && !col(m_row, "DTAACCESUSER").isEmpty()) {
            m_ultimoAccesso->setText(shown(m_row.value(QStringLiteral("DTAACCESUSER"))));
            m_scadenzaUtente->setText(shown(m_row.value(QStringLiteral("DTASCADUSER"))));
        } else if (on) {
            // With nothing stored the work date is proposed, and the change handler below fills in
            // the expiry: 15/03/2025 shows 15/09/2025.
            m_ultimoAccesso->setText(AdminWorkDate().toString(DateFmt));
        } else {
            m_ultimoAccesso->clear();
            m_scadenzaUtente->clear();
        }
    });
    connect(m_ultimoAccesso, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            updateUserExpiry();
    });
    connect(m_scadPwd, &QCheckBox::toggled, this, [this](bool on) {
        applyRights();
        if (m_loading)
            return;
        // Held while both date and months are written, so that a preview does not run between the
        // two or replace the stored expiry date.
        m_loading = true;
        if (on && !col(m_row, "DTARINNOVOPWD").isEmpty()) {
            m_rinnovo->setText(shown(m_row.value(QStringLiteral("DTARINNOVOPWD"))));
            m_scadenza->setText(shown(m_row.value(QStringLiteral("DTASCADPWD"))));
            const int period = m_row.value(QStringLiteral("PERIODSCDPWD")).toInt();
            // Maps the period to the list index: 3 gives 0, 6 gives 1, and another value selects
            // nothing.
            m_mesi->setCurrentIndex(period == 3 || period == 6 ? period / 3 - 1 : -1);
            m_loading = false;
            return;
        }
        if (on) {
            m_rinnovo->setText(AdminWorkDate().toString(DateFmt));
            // A new password expiry starts from the work date with the first choice, 3 months.
            m_mesi->setCurrentIndex(0);
        } else {
            m_rinnovo->clear();
            m_mesi->setCurrentIndex(-1);
        }
        m_loading = false;
        // Called by hand because the handlers were held back above. When the box has been unticked
        // it empties the expiry.
        updatePwdExpiry();
    });
    connect(m_rinnovo, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            updatePwdExpiry();
    });
    connect(m_mesi, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            updatePwdExpiry();
    });
    // Has to stay last: it needs the widgets built and the signals connected.
    Carica();
}

// A preview in a read-only field; the save sends the renewal date and the months, not this date.
// It goes empty when the date cannot be read, no period is chosen or the box is unticked. Renewal
// on 30/11/2025 with 3 months shows 28/02/2026.
void TFormDlgDettUtenti::updatePwdExpiry()
{
    const QDate d = QDate::fromString(m_rinnovo->text(), DateFmt);
    const int months = m_mesi->currentIndex() < 0 ? 0 : m_mesi->currentText().toInt();
    m_scadenza->setText(d.isValid() && months > 0 && m_scadPwd->isChecked() ? ExpiryPreview(d, months).toString(DateFmt) : QString());
}

// The same preview for the account, with a fixed period of six months from the last access:
// 31/08/2025 shows 28/02/2026.
void TFormDlgDettUtenti::updateUserExpiry()
{
    const QDate d = QDate::fromString(m_ultimoAccesso->text(), DateFmt);
    m_scadenzaUtente->setText(d.isValid() && m_scadUtente->isChecked() ? ExpiryPreview(d, 6).toString(DateFmt) : QString());
}

// m_group must already hold the group to show. m_typeStart is kept as the distance between a list
// index and its place in UserTypeCodes: for group 5 it is 2, so list index 0 is C and index 1 is
// U. Filling selects the first row by itself, so callers choose the type afterwards.
void TFormDlgDettUtenti::fillTypes()
{
    m_typeStart = UserTypeStartIndex(m_group);
    m_tipo->clear();
    for (int i = m_typeStart; i < 4; ++i)
        m_tipo->addItem(UserTypeLabels().at(i), UserTypeCodes().at(i));
}

// Also used to refresh after the password commands, so it replaces whatever the fields hold with
// the stored values. When the row cannot be read the dialog is left as it was.
void TFormDlgDettUtenti::Carica()
{
    QSqlRecord r;
    if (!readRow(m_user, r))
        return;
    // The row and the rights are set before any widget, because ticking the boxes below fires
    // handlers that call applyRights, and that reads both.
    m_row = r;
    m_logged = CurrentAdminUser();
    m_edited = ReadAdminUser(m_user);
    m_rights = ComputePropertiesRights(m_logged, m_edited);
    // From here the handlers leave the dates alone, so the stored expiry dates are shown and not
    // recomputed ones.
    m_loading = true;
    m_banner->setVisible(col(r, "INDATTIVO") == QLatin1String("N"));
    m_nome->setText(col(r, "DESUTENTE"));
    m_descr->SetText(col(r, "DESESTESA"));
    m_dominio->setText(col(r, "DOMINIO"));
    m_email->setText(col(r, "DESEMAIL"));
    m_mailUser->setText(col(r, "USERIDEMAIL"));
    m_insAut->setChecked(col(r, "FLINSAUT") == QLatin1String("S"));
    // The field gets the recovered password, as Aggiorna encrypts whatever the field holds when it
    // saves.
    m_mailPwd->setText(shell::RecoverStoredPassword(col(r, "PSWIDEMAIL")));

    // There is no flag for the expiry: a stored access date is what ticks the box. The password
    // expiry below works the same way with its renewal date.
    const bool user = !col(r, "DTAACCESUSER").isEmpty();
    m_scadUtente->setChecked(user);
    m_ultimoAccesso->setText(user ? shown(r.value(QStringLiteral("DTAACCESUSER"))) : QString());
    m_scadenzaUtente->setText(user ? shown(r.value(QStringLiteral("DTASCADUSER"))) : QString());

    const bool pwd = !col(r, "DTARINNOVOPWD").isEmpty();
    m_scadPwd->setChecked(pwd);
    m_rinnovo->setText(pwd ? shown(r.value(QStringLiteral("DTARINNOVOPWD"))) : QString());
    m_scadenza->setText(pwd ? shown(r.value(QStringLiteral("DTASCADPWD"))) : QString());
    const int period = r.value(QStringLiteral("PERIODSCDPWD")).toInt();
    // 6 / 3 - 1 selects index 1; a period other than 3 or 6 leaves the list without a choice.
    m_mesi->setCurrentIndex(pwd && (period == 3 || period == 6) ? period / 3 - 1 : -1);
    if (pwd)
        m_richiedi->setChecked(col(r, "FLMODPWD") == QLatin1String("S"));

    // Set before fillTypes, which picks the offered types from it.
    m_group = r.value(QStringLiteral("IDRGRUTENTI")).toLongLong();
    fillTypes();
    // A stored type that the group does not offer gives -1, no selection. groupTextChanged, called
    // further down, has the last word for a group that fixes the type.
    m_tipo->setCurrentIndex(m_tipo->findData(col(r, "TIPUTENTE")));
    QSqlQuery g(adminDb());
    g.prepare(QStringLiteral("SELECT DESGRUTENTI FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"));
    g.addBindValue(m_group);
    m_gruppo->setText(g.exec() && g.next() ? g.value(0).toString() : QString());
    m_loading = false;
    // Called explicitly because setText sends no signal when the group name is the same as before,
    // as on a refresh.
    groupTextChanged();
    CaricaPersonalizzazioni();
    // Comes last, when the row, rights, group and type list are complete.
    applyRights();
}

// The administrators' group and the group of no group fix the type: known by their names, and by their
// ids 1 and 0, whatever the body has called them.
int TFormDlgDettUtenti::fixedTypeIndex() const
{
    // The result indexes UserTypeLabels, not the list on screen: 1 is the administrator, 3 the
    // plain user and -1 leaves the type free. An id decides only when a group name is shown, so a
    // group that could not be read fixes nothing.
    const QString g = m_gruppo->text().trimmed().toUpper();
    if (g == QLatin1String("ADMINISTRATOR") || (m_group == 1 && !g.isEmpty()))
        return 1;
    if (g == QLatin1String("NON ASSEGNATI") || (m_group == 0 && !g.isEmpty()))
        return 3;
    return -1;
}

void TFormDlgDettUtenti::groupTextChanged()
{
    const int fixed = fixedTypeIndex();
    // Searched by label because the list starts at m_typeStart: for group 1 label 1 stands at list
    // index 0, and for group 0 label 3 stands at index 0 too.
    if (fixed >= 0)
        m_tipo->setCurrentIndex(m_tipo->findText(UserTypeLabels().at(fixed)));
    m_tipo->setEnabled(fixed < 0 && m_rights.tipoGruppo && !m_queryEditing);
}

// Enabled states are worked out again from the rights, the stored row, the tick boxes and the
// query flags, so it can be called after any change without knowing the state before. A new
// control with a right of its own belongs here.
void TFormDlgDettUtenti::applyRights()
{
    const PropertiesRights& r = m_rights;
    const bool free = !m_queryEditing; // editing the query holds the rest of the dialog
    // Read from the stored row and not from the tick box, so ticking the box does not lock the
    // name before it has been saved and loaded again.
    const bool insAut = col(m_row, "FLINSAUT") == QLatin1String("S");
    m_nome->setEnabled(free && r.identita && !insAut);
    m_descr->setEnabled(free && r.identita);
    for (QWidget* w : std::initializer_list<QWidget*> { m_email, m_inviaMail, m_mailUser, m_mailPwd })
        w->setEnabled(free && r.datiUtente);
    m_dominio->setEnabled(free && r.dominio);
    m_insAut->setEnabled(free && r.dominio);
    m_dati->setEnabled(free);
    // Disabling a group box disables what is inside it, so the security fields below test their
    // right alone and still stay locked during query editing.
    m_sicurezza->setEnabled(free);
    m_scadUtente->setEnabled(r.sicurezza);
    m_ultimoAccesso->setEnabled(r.sicurezza && m_scadUtente->isChecked());
    m_scadPwd->setEnabled(r.sicurezza);
    m_rinnovo->setEnabled(r.sicurezza && m_scadPwd->isChecked());
    m_mesi->setEnabled(r.sicurezza && m_scadPwd->isChecked());
    m_btnGruppo->setEnabled(r.tipoGruppo);
    m_tipo->setEnabled(r.tipoGruppo && fixedTypeIndex() < 0);
    m_richiedi->setEnabled(r.richiedi);
    m_ripristina->setEnabled(r.ripristina);
    m_cambio->setEnabled(!insAut);
    m_permessi->setEnabled(free && r.permessi);
    m_aggiorna->setEnabled(free && r.aggiorna);
    m_esci->setEnabled(free);
    m_linkStampe->setEnabled(free && r.linkStampe);
    // These do not depend on free, so links can be added and removed while the query is being
    // edited.
    for (int i = 0; i < 4; ++i) {
        m_add[i]->setEnabled(r.collegamenti);
        m_remove[i]->setEnabled(r.collegamenti);
    }
    m_query->setEnabled(m_queryEditing);
    m_qAggMod->setEnabled(r.collegamenti);
    // Undoes the toggle of the click itself: pressing the button a second time during editing
    // leaves it down.
    m_qAggMod->setChecked(m_queryEditing);
    m_qConferma->setEnabled(r.collegamenti && m_queryEditing);
    m_qRimuovi->setEnabled(r.collegamenti && !m_queryEditing);
    // Also enabled after a confirmed query, through m_queryAnnulla, until the button is pressed
    // once.
    m_qAnnulla->setEnabled(r.collegamenti && (m_queryEditing || m_queryAnnulla));
}

// Sends the dialog's main fields in one stored update. False means nothing was accepted: no call
// object, no right, a failed encryption or a refused update.
bool TFormDlgDettUtenti::Aggiorna()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc || !m_rights.aggiorna)
        return false;
    // A type the list does not offer for the group (M anywhere, C in group 0) keeps the stored one.
    const QString type = m_tipo->currentIndex() < 0 ? col(m_row, "TIPUTENTE") : UserTypeCodes().at(m_typeStart + m_tipo->currentIndex());
    const bool pwd = m_scadPwd->isChecked();
    QString mailPassword;
    // Leaves before the update, so a failed encryption cannot overwrite the stored mail password.
    if (!encryptedSecret(m_mailPwd->text(), mailPassword))
        return false;
    // Arguments go by position, in the order UpdateUserGroup also uses. Type A forces group 1
    // whatever group is shown. An unticked expiry sends empty text for its date, and for the
    // months too, so the text in a disabled field is not sent. KeepOtherLanguages merges the
    // description shown into the stored versions.
    QStringList args { QString::number(m_user), type == QLatin1String("A") ? QStringLiteral("1") : QString::number(m_group),
        m_nome->text(), KeepOtherLanguages(col(m_row, "DESESTESA"), m_descr->GetText()), m_email->text(), pwd ? m_rinnovo->text() : QString(),
        pwd && m_mesi->currentIndex() >= 0 ? m_mesi->currentText() : QString(),
        m_richiedi->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), m_scadUtente->isChecked() ? m_ultimoAccesso->text() : QString(),
        type, m_dominio->text(), m_insAut->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), m_mailUser->text(),
        mailPassword, GetSessionCode() };
    if (!CallStoredUpd(*proc, QStringLiteral("pkContPerson"), QStringLiteral("CFUTENTI"), args))
        return false; // what was typed stays
    accept();
    return true;
}

// Returns the temporary password, or empty text when the question is declined or the call fails.
QString TFormDlgDettUtenti::RipristinaPassword()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return {};
    QString once;
    // The reset gives a one-time password, never the user name.
    if (ShowMsgDlg(windowTitle(),
            tr("Attenzione! Questa operazione imposterà una password temporanea, che l'utente dovrà cambiare al prossimo accesso.")
                + QStringLiteral("\n\r") + tr("Sicuri di voler continuare?"),
            IconWarning, BtnSi | BtnNo)
        == ResultYes) {
        // The "?" holds the place of the function's output: the call gets the list by reference
        // and the new password is read back from index 3.
        QStringList args { QString::number(m_user), QString(), GetSessionCode(), QStringLiteral("?") };
        if (CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fnRipristinaPWD"), args)) {
            once = args.at(3);
            // Shown once, to who reset it; kept nowhere.
            ShowMsgDlg(windowTitle(), tr("Password temporanea: ") + once, IconInfo, BtnOk);
        }
    }
    // Runs after a refusal as well, so the fields show the stored values again in either case.
    Carica();
    return once;
}

void TFormDlgDettUtenti::CambioPassword()
{
    // The logged-in user's own password, whoever is shown here.
    if (DMMain)
        TFormCambioPWD::ShowForm(1, this);
    Carica();
}

void TFormDlgDettUtenti::InviaMail()
{
    // Qt's offscreen platform has no desktop, so no mail program is started there.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + m_email->text().trimmed() + QStringLiteral("?Subject=&body=")));
}

// Changes the dialog only; the group is written when Aggiorna runs. A group that cannot be read
// changes nothing.
void TFormDlgDettUtenti::SetGroup(qint64 group)
{
    QSqlQuery g(adminDb());
    g.prepare(QStringLiteral("SELECT DESGRUTENTI FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"));
    g.addBindValue(group);
    if (!g.exec() || !g.next())
        return;
    // The order counts: fillTypes reads m_group, and writing the group name below fires
    // groupTextChanged, which searches the refilled list.
    m_group = group;
    fillTypes();
    // Proposes the lowest type for an ordinary group: group 5 offers C and U, so index 1 selects
    // U. Group 1 gets its first entry, A, and group 0 its single entry, U.
    m_tipo->setCurrentIndex(group > 1 ? m_tipo->count() - 1 : 0);
    m_gruppo->setText(g.value(0).toString());
    applyRights();
}

void TFormDlgDettUtenti::ScegliGruppo()
{
    if (!m_rights.tipoGruppo)
        return;
    TFormDlgRicerca picker(TFormDlgRicerca::Mode::Groups, this);
    picker.select(m_group);
    // A negative id means no group was chosen, so the current one stays.
    if (picker.exec() == QDialog::Accepted && picker.chosenId() >= 0)
        SetGroup(picker.chosenId());
}

void TFormDlgDettUtenti::Permessi()
{
    if (m_rights.permessi)
        TFormDlgPermessi::Execute(TFormDlgPermessi::Mode::User, m_user, this);
}

// ------------------------------------------------------------------------------ personalisations

QListWidget* TFormDlgDettUtenti::list(PersTab tab) const { return tab < TabQuery ? m_lists[tab] : nullptr; }

// Returns the lines as displayed, prefix included; the query tab has no list and gives an empty
// result.
QStringList TFormDlgDettUtenti::Links(PersTab tab) const
{
    QStringList out;
    if (QListWidget* l = list(tab))
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
    return out;
}

// Reloads the four link lists, the report tick and, when it is not being edited, the query. Each
// select returns row id, code and description in that order, and the loop relies on it.
void TFormDlgDettUtenti::CaricaPersonalizzazioni()
{
    QSqlDatabase db = adminDb();
    // Where the table is missing an empty literal stands in for the subquery, so the select still
    // runs and the line shows the code alone, such as "Resp: 12 - ". MIN keeps the subquery to one
    // row if a code occurs more than once.
    const QString resp = hasTable(QStringLiteral("CFRESPONSABILI"))
        ? QStringLiteral("(SELECT MIN(r.DESRESP) FROM CFRESPONSABILI r WHERE r.CODRESP = p.CODRESP)")
        : QStringLiteral("''");
    const QString cassa = hasTable(QStringLiteral("ECCASSE")) ? QStringLiteral("(SELECT MIN(c.DESCASSA) FROM ECCASSE c WHERE c.IDCASSA = p.IDCASSA)")
                                                              : QStringLiteral("''");
    const QString cons = hasTable(QStringLiteral("CFANAGRCREDDEB"))
        ? QStringLiteral("(SELECT MIN(RTRIM(COALESCE(a.RAGSOC, '') || COALESCE(a.COGNOME, '') || ' ' || COALESCE(a.NOME, ''))) "
                         "FROM CFANAGRCREDDEB a WHERE a.IDCREDDEB = p.IDCREDDEB)")
        : QStringLiteral("''");
    struct Source {
        QString prefix;
        QString sql;
    };
    // The two officer lists read the same column and differ by kind: rows with a null TIPOPERS for
    // the first, 'FILTRORESP' for the second. Consignees are sorted by column 3, their name, the
    // others by code.
    const Source sources[4] = {
        { tr("Resp: "), QStringLiteral("SELECT p.IDUTENTEPERS, p.CODRESP, %1 FROM CFUTENTIPERS p WHERE p.IDRUTENTE = ? AND p.CODRESP IS NOT NULL "
                                       "AND p.TIPOPERS IS NULL ORDER BY p.CODRESP")
                            .arg(resp) },
        { tr("Resp: "), QStringLiteral("SELECT p.IDUTENTEPERS, p.CODRESP, %1 FROM CFUTENTIPERS p WHERE p.IDRUTENTE = ? "
                                       "AND p.TIPOPERS = 'FILTRORESP' ORDER BY p.CODRESP")
                            .arg(resp) },
        { tr("Cassa : "), QStringLiteral("SELECT p.IDUTENTEPERS, p.IDCASSA, %1 FROM CFUTENTIPERS p WHERE p.IDRUTENTE = ? "
                                         "AND p.IDCASSA IS NOT NULL ORDER BY p.IDCASSA")
                              .arg(cassa) },
        { tr("Consegnatario : "), QStringLiteral("SELECT p.IDUTENTEPERS, p.IDCREDDEB, %1 AS DENOMINAZIONE FROM CFUTENTIPERS p WHERE "
                                                 "p.IDRUTENTE = ? AND p.IDCREDDEB IS NOT NULL ORDER BY 3")
                                      .arg(cons) },
    };
    for (int i = 0; i < 4; ++i) {
        const int keep = m_lists[i]->currentRow();
        m_lists[i]->clear();
        // m_ids runs parallel to the list: entry n is the row id behind line n, which RimuoviLink
        // deletes by. Both are emptied before the query, so a failed one leaves them equally
        // empty.
        m_ids[i].clear();
        QSqlQuery q(db);
        q.prepare(sources[i].sql);
        q.addBindValue(m_user);
        if (!q.exec())
            continue;
        while (q.next()) {
            m_lists[i]->addItem(sources[i].prefix + q.value(1).toString() + QStringLiteral(" - ") + AdminDisplayText(q.value(2).toString()));
            m_ids[i] << q.value(0);
        }
        if (m_lists[i]->count())
            m_lists[i]->setCurrentRow(std::clamp(keep, 0, m_lists[i]->count() - 1));
    }
    m_chkStampe->setChecked(HasStampePers());
    // The link tabs stay usable during query editing and their reload passes here; without the
    // test it would wipe the text being typed.
    if (!m_queryEditing)
        loadQuery();
}

bool TFormDlgDettUtenti::HasStampePers() const { return !PersonalisationRowId(m_user, QStringLiteral("STPPERS")).isEmpty(); }

// The dialog opened writes the row itself, so an accepted result just calls for a reload. The true
// and false passed for the officers choose between the web list and the filter list.
bool TFormDlgDettUtenti::AggiungiLink(PersTab tab)
{
    if (!m_rights.collegamenti || tab >= TabQuery)
        return false;
    int result = QDialog::Rejected;
    switch (tab) {
    case TabRespWeb:
        result = TFormDlgDettRespUt::ShowForm(m_user, true, this);
        break;
    case TabRespCastelletto:
        result = TFormDlgDettRespUt::ShowForm(m_user, false, this);
        break;
    case TabCasse:
        result = TFormDlgDettCassaUt::ShowForm(m_user, this);
        break;
    case TabConsegnatari:
        result = TFormDlgDettConsUt::ShowForm(m_user, this);
        break;
    case TabQuery:
        break;
    }
    if (result == QDialog::Accepted)
        CaricaPersonalizzazioni();
    return result == QDialog::Accepted;
}

// A negative line means the selected one, or the first when none is selected. The lists are
// reloaded only after a successful delete, so on a refusal lines and ids still match.
bool TFormDlgDettUtenti::RimuoviLink(PersTab tab, int line)
{
    QListWidget* l = list(tab);
    TCVStoredProc* proc = AdminStoredProc();
    if (!m_rights.collegamenti || !l || !proc || l->count() == 0)
        return false;
    const int row = line >= 0 ? line : std::max(0, l->currentRow());
    if (row >= m_ids[tab].size())
        return false;
    QStringList args { m_ids[tab].at(row).toString(), GetSessionCode() };
    if (!CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiPersDel"), args))
        return false;
    CaricaPersonalizzazioni();
    return true;
}

void TFormDlgDettUtenti::StampePersonalizzate()
{
    if (!m_rights.linkStampe)
        return;
    TFormDlgDettPermessiSpec::ShowForm(m_user, this);
    // Read again from the database whichever way the dialog was closed.
    m_chkStampe->setChecked(HasStampePers());
}

// Takes the row with the lowest id, the same one PersonalisationRowId finds, so the query shown is
// the one QueryRimuovi deletes.
void TFormDlgDettUtenti::loadQuery()
{
    QSqlQuery q(adminDb());
    q.prepare(QStringLiteral("SELECT SQLVISIB FROM CFUTENTIPERS WHERE IDRUTENTE = ? AND TIPOPERS = 'VISIBGEST' ORDER BY IDUTENTEPERS"));
    q.addBindValue(m_user);
    m_query->setPlainText(q.exec() && q.next() ? q.value(0).toString() : QString());
}

void TFormDlgDettUtenti::setQueryEditing(bool on)
{
    m_queryEditing = on;
    applyRights();
}

// Opens the text for editing, with the start of a one-column select when there is none yet.
// Nothing is written before QueryConferma.
void TFormDlgDettUtenti::QueryAggMod()
{
    if (!m_rights.collegamenti)
        return;
    if (m_query->toPlainText().isEmpty())
        m_query->setPlainText(QStringLiteral("select IDCAPITOLO from "));
    setQueryEditing(true);
}

// Checks the text by running it, then stores it. A failed check or a refused call leaves editing
// on, so the text can be corrected.
bool TFormDlgDettUtenti::QueryConferma()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc || !m_queryEditing)
        return false;
    const QString sql = m_query->toPlainText();
    // Valid only when it runs, read-only, and gives one column; the database's own error is not shown.
    const VisibilityResult check = RunVisibilityQuery(adminDb(), sql);
    if (!check.ok || check.columns != 1) {
        ShowMsgDlg(windowTitle(), tr("Query non valida o restituisce più di una colonna come risultato"), IconError, BtnOk);
        return false;
    }
    QStringList args { QString::number(m_user), QString(), QString(), QString(), sql, QStringLiteral("VISIBGEST"), GetSessionCode() };
    if (!CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiPersIns"), args))
        return false; // still editing
    // Both flags change before the reload: applyRights reads m_queryAnnulla, and
    // CaricaPersonalizzazioni skips the query as long as editing is on.
    m_queryAnnulla = true;
    setQueryEditing(false);
    CaricaPersonalizzazioni();
    return true;
}

// Drops the typed text by reading the stored query again; it writes nothing to the database.
void TFormDlgDettUtenti::QueryAnnulla()
{
    m_queryAnnulla = false;
    setQueryEditing(false);
    loadQuery();
}

// Deletes one row, found afresh by kind. The id is looked up now and not remembered, because
// QueryConferma may have stored a query since the dialog opened.
bool TFormDlgDettUtenti::QueryRimuovi()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc || !m_rights.collegamenti || m_queryEditing)
        return false;
    const QString id = PersonalisationRowId(m_user, QStringLiteral("VISIBGEST"));
    if (id.isEmpty())
        return false;
    QStringList args { id, GetSessionCode() };
    if (!CallStoredFunction(*proc, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiPersDel"), args))
        return false;
    // The reload that follows fills the field again if the user has another row of this kind.
    m_query->clear();
    CaricaPersonalizzazioni();
    return true;
}


void TFormDlgDettUtenti::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgDettUtenti::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
