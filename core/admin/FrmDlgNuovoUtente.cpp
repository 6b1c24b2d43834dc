/*
 * Builds the two dialogs that maintain users and their groups in the database reached through
 * AdminStoredProc. The user wizard keeps its page number in m_step: Avanti checks the page being
 * left, fills the summary before the last page and inserts the user from there, while Indietro
 * steps back. The chosen group decides which user types are on offer, so selectGroup and fillTypes
 * keep m_group, m_typeStart and the type box in step. The group dialog expects Nuovo or Proprieta
 * before it is shown, and a negative m_group means a group not stored yet. Members are moved at
 * once, but the description waits for Aggiorna.
 */
#include "core/admin/FrmDlgNuovoUtente.h"
#include "core/controls/Captions.h"

#include "core/admin/AdminSupport.h"
#include "core/admin/FrmDlgDettUtenti.h"
#include "core/admin/FrmDlgPermessi.h"
#include "core/admin/FrmDlgRicerca.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "values/Password.h"
#include "core/controls/CVEdit.h"

#include <QEvent>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QHeaderView>
#include <QVBoxLayout>

namespace corvan {

namespace {
const QString DateFmt = QStringLiteral("dd/MM/yyyy");

// What is typed goes into upper case, the cursor staying where it was.
void typeUpper(QLineEdit* e)
{
    // textEdited fires for typing but not for setText, so the slot does not call itself. setText
    // sends the cursor to the end, hence the saved position: typing b between A and C leaves the
    // cursor at 2, setText moves it to 3 and the last line brings it back to 2.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

// The parent owns the field, so callers keep a plain pointer. Upper case is off unless asked for,
// which matters to the password and e-mail fields made here: they keep what is typed.
QLineEdit* edit(QWidget* parent, const char* name, bool upper = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (upper)
        typeUpper(e);
    return e;
}

// A description in the languages of the session, typed in upper case where asked.
controls::TCVEdit* languageEdit(QWidget* parent, const char* name, bool upper)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Language mode and language order are set while the field is still empty, before a stored
    // text is loaded with SetText.
    e->SetMultiLanguage(true);
    e->SetMultiLangSetting(AdminLanguageOrder());
    if (upper)
        typeUpper(e);
    return e;
}
} // namespace

// Builds the four pages in the order m_step counts them, 0 to 3, then fills groups and types. The
// check boxes, dates and combo boxes are connected after that, so the starting values set here do
// not run their handlers.
TFormDlgNuovoUtente::TFormDlgNuovoUtente(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDlgNuovoUtente"));
    TrCaption(this, QT_TR_NOOP("Crea Nuovo Utente"), tr, CaptionRole::WindowTitle);
    auto* lay = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    lay->addWidget(m_pages);

    // The page has no parent at first; addWidget below hands it to the stack, which then owns it.
    // The other three pages follow the same pattern.
    auto* p1 = new QWidget;
    auto* f1 = new QFormLayout(p1);
    m_nome = edit(p1, "EdtNome", true);
    m_descr = languageEdit(p1, "EdtDescrizione", true);
    m_email = edit(p1, "EdtEmail");
    f1->addRow(tr("Nome Utente"), m_nome);
    f1->addRow(tr("Descrizione Utente"), m_descr);
    f1->addRow(tr("Indirizzo E-Mail"), m_email);
    m_pages->addWidget(p1);

    auto* p2 = new QWidget;
    auto* f2 = new QFormLayout(p2);
    m_gruppo = new QComboBox(p2);
    m_gruppo->setObjectName(QStringLiteral("CmbGruppo"));
    m_tipo = new QComboBox(p2);
    m_tipo->setObjectName(QStringLiteral("CmbTipo"));
    // TrCaption returns the widget it is given, so a button is created, captioned and stored in
    // one statement.
    m_seleziona = TrCaption(new QPushButton(p2), QT_TR_NOOP("&Seleziona"), tr);
    m_seleziona->setObjectName(QStringLiteral("BtnSeleziona"));
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(m_gruppo, 1);
    groupRow->addWidget(m_seleziona);
    f2->addRow(tr("Seleziona il gruppo di appartenenza"), groupRow);
    f2->addRow(tr("Tipologia Utente"), m_tipo);
    m_pages->addWidget(p2);

    auto* p3 = new QWidget;
    auto* f3 = new QFormLayout(p3);
    m_pwd = edit(p3, "EdtPassword");
    m_pwd->setEchoMode(QLineEdit::Password);
    m_conf = edit(p3, "EdtConferma");
    m_conf->setEchoMode(QLineEdit::Password);
    f3->addRow(tr("Inserisci la Password "), m_pwd);
    f3->addRow(tr("Conferma Password "), m_conf);
    m_scadUtente = TrCaption(new QCheckBox(p3), QT_TR_NOOP("Scadenza Utente"), tr);
    m_scadUtente->setObjectName(QStringLiteral("ChkScadUtente"));
    m_utCreaz = edit(p3, "EdtUtCreazione");
    m_utScad = edit(p3, "EdtUtScadenza");
    // Computed by updateUserExpiry from the creation date, so it is not typed. The password expiry
    // further down follows the same rule.
    m_utScad->setReadOnly(true);
    f3->addRow(m_scadUtente);
    f3->addRow(tr("Data Creazione"), m_utCreaz);
    f3->addRow(tr("Scadenza"), m_utScad);
    m_scadPwd = TrCaption(new QCheckBox(p3), QT_TR_NOOP("Scadenza Password"), tr);
    m_scadPwd->setObjectName(QStringLiteral("ChkScadPwd"));
    m_mesi = new QComboBox(p3);
    m_mesi->setObjectName(QStringLiteral("CmbMesi"));
    // The entries are read back as numbers: updatePwdExpiry turns the current text into months and
    // Avanti sends the same text to the server. An entry that is not a number would count as 0
    // months in the preview.
    m_mesi->addItems({ QStringLiteral("3"), QStringLiteral("6") });
    m_pwdCreaz = edit(p3, "EdtPwdCreazione");
    m_pwdScad = edit(p3, "EdtPwdScadenza");
    m_pwdScad->setReadOnly(true);
    m_richiedi = TrCaption(new QCheckBox(p3), QT_TR_NOOP("Richiedi Modifica Password"), tr);
    m_richiedi->setObjectName(QStringLiteral("ChkRichiediModifica"));
    f3->addRow(m_scadPwd);
    f3->addRow(tr("Durata in mesi"), m_mesi);
    f3->addRow(tr("Data Creazione"), m_pwdCreaz);
    f3->addRow(tr("Scadenza"), m_pwdScad);
    f3->addRow(m_richiedi);
    m_pages->addWidget(p3);

    auto* p4 = new QWidget;
    auto* v4 = new QVBoxLayout(p4);
    v4->addWidget(TrCaption(new QLabel(p4), QT_TR_NOOP(" CONTROLLO DATI INSERITI "), tr));
    // Stays empty until Avanti leaves the password page and writes the summary into it.
    m_riepilogo = new QLabel(p4);
    m_riepilogo->setObjectName(QStringLiteral("LblRiepilogo"));
    v4->addWidget(m_riepilogo);
    m_pages->addWidget(p4);

    auto* buttons = new QHBoxLayout;
    m_indietro = TrCaption(new QPushButton(this), QT_TR_NOOP("<< Indietro"), tr);
    m_indietro->setObjectName(QStringLiteral("BtnIndietro"));
    m_avanti = TrCaption(new QPushButton(this), QT_TR_NOOP("Avanti >>"), tr);
    m_avanti->setObjectName(QStringLiteral("BtnAvanti"));
    m_annulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    m_annulla->setObjectName(QStringLiteral("BtnAnnulla"));
    buttons->addWidget(m_indietro);
    buttons->addWidget(m_avanti);
    buttons->addWidget(m_annulla);
    lay->addLayout(buttons);
    connect(m_avanti, &QPushButton::clicked, this, [this] { AdminGuarded(m_avanti, [this] { Avanti(); }); });
    connect(m_indietro, &QPushButton::clicked, this, [this] { AdminGuarded(m_indietro, [this] { Indietro(); }); });
    connect(m_seleziona, &QPushButton::clicked, this, [this] { AdminGuarded(m_seleziona, [this] { Seleziona(); }); });
    connect(m_annulla, &QPushButton::clicked, this, &QDialog::reject);

    // Groups offered: every group to an administrator; a group leader only its own.
    const AdminUser logged = CurrentAdminUser();
    // Decides which groups are listed and also whether group, picker and type can be changed at
    // all.
    const bool admin = IsAdministratorType(logged.type);
    if (TCVStoredProc* proc = AdminStoredProc()) {
        // The false argument keeps Qt from opening the connection here; the query runs on the
        // connection the procedure object names.
        QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
        q.exec(QStringLiteral("SELECT IDRGRUTENTI, DESGRUTENTI FROM CFGRUTENTI ORDER BY IDRGRUTENTI"));
        while (q.next())
            if (admin || q.value(0).toLongLong() == logged.group)
                m_gruppo->addItem(q.value(1).toString(), q.value(0).toLongLong());
    }
    // An administrator starts on group 0, a group leader on the leader's own group. findData looks
    // for the id stored with an entry, not for a row number, and returns -1, an empty selection,
    // when the id is not listed.
    m_group = admin ? 0 : logged.group;
    m_gruppo->setCurrentIndex(m_gruppo->findData(m_group));
    m_gruppo->setEnabled(admin);
    m_seleziona->setEnabled(admin);
    m_tipo->setEnabled(admin);
    // Needs m_group to be set, because the first type on offer depends on it. The selection comes
    // afterwards, since filling the box clears it.
    fillTypes();
    m_tipo->setCurrentIndex(m_tipo->count() - 1);
    // activated is sent for a choice by the user and not for setCurrentIndex, so selectGroup can
    // set this same box without being called again.
    connect(m_gruppo, &QComboBox::activated, this, [this](int i) { selectGroup(m_gruppo->itemData(i).toLongLong()); });

    // These states match the unticked boxes; the toggled handlers below change them from here on.
    m_utCreaz->setEnabled(false);
    m_pwdCreaz->setEnabled(false);
    m_mesi->setEnabled(false);
    m_richiedi->setEnabled(false);
    connect(m_scadUtente, &QCheckBox::toggled, this, [this](bool on) {
        m_utCreaz->setEnabled(on);
        // Ticking proposes the work date and unticking empties the field. If that alters the text,
        // textChanged has already recomputed the expiry; the direct call below also covers a text
        // that stays the same.
        m_utCreaz->setText(on ? AdminWorkDate().toString(DateFmt) : QString());
        updateUserExpiry();
    });
    connect(m_utCreaz, &QLineEdit::textChanged, this, [this] { updateUserExpiry(); });
    connect(m_scadPwd, &QCheckBox::toggled, this, [this](bool on) {
        m_pwdCreaz->setEnabled(on);
        m_mesi->setEnabled(on);
        m_richiedi->setEnabled(on);
        // Avanti sends this box by its own state, without looking at m_scadPwd, so it must not
        // stay ticked while it is disabled.
        if (!on)
            m_richiedi->setChecked(false);
        m_pwdCreaz->setText(on ? AdminWorkDate().toString(DateFmt) : QString());
        updatePwdExpiry();
    });
    connect(m_pwdCreaz, &QLineEdit::textChanged, this, [this] { updatePwdExpiry(); });
    connect(m_mesi, &QComboBox::currentIndexChanged, this, [this] { updatePwdExpiry(); });

    m_pages->setCurrentIndex(0);
    m_indietro->setEnabled(false);
}

void TFormDlgNuovoUtente::fillTypes()
{
    // Row r of the box stands for type m_typeStart + r. With a start of 2 the box holds types 2
    // and 3, and row 1 is type 3. Avanti relies on this offset, so the two must change together.
    m_typeStart = UserTypeStartIndex(m_group);
    m_tipo->clear();
    for (int i = m_typeStart; i < 4; ++i)
        m_tipo->addItem(UserTypeLabels().at(i), UserTypeCodes().at(i));
}

void TFormDlgNuovoUtente::selectGroup(qint64 group)
{
    // Stored first because fillTypes reads m_group. Both the combo box and the picker end up here,
    // so the box is also moved to the group for a choice made in the picker.
    m_group = group;
    m_gruppo->setCurrentIndex(m_gruppo->findData(group));
    fillTypes();
    m_tipo->setEnabled(group != 1);
    // Groups above 1 start on the last type, the others on the first. For group 1 the box is
    // locked as well, so the first type offered is the one that will be sent.
    m_tipo->setCurrentIndex(group > 1 ? m_tipo->count() - 1 : 0);
}

void TFormDlgNuovoUtente::Seleziona()
{
    // The method is public, so it looks at the button itself: a user who may not change the group
    // gets no picker from a direct call either.
    if (!m_seleziona->isEnabled())
        return;
    TFormDlgRicerca picker(TFormDlgRicerca::Mode::Groups, this);
    // The picker starts on its first row.
    if (picker.exec() == QDialog::Accepted && picker.chosenId() >= 0)
        selectGroup(picker.chosenId());
}

void TFormDlgNuovoUtente::updateUserExpiry()
{
    // An incomplete date, such as 15/0, is not valid and blanks the expiry instead of leaving an
    // old one on view. The user expiry is previewed at a fixed 6 months, while the password takes
    // its months from the box.
    const QDate d = QDate::fromString(m_utCreaz->text(), DateFmt);
    m_utScad->setText(d.isValid() ? ExpiryPreview(d, 6).toString(DateFmt) : QString());
}

void TFormDlgNuovoUtente::updatePwdExpiry()
{
    // Runs after a change of the creation date, of the months or of the check box, so the preview
    // follows all three.
    const QDate d = QDate::fromString(m_pwdCreaz->text(), DateFmt);
    m_pwdScad->setText(d.isValid() ? ExpiryPreview(d, m_mesi->currentText().toInt()).toString(DateFmt) : QString());
}

void TFormDlgNuovoUtente::Avanti()
{
    // Works on the page being left. A failed check returns and so stays on that page, while break
    // leads to the common code at the end, which moves one page on.
    switch (m_step) {
    case 0:
        // Blanks alone count as empty, but the name goes to the server as typed, without trimming.
        if (m_nome->text().trimmed().isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Inserisci il nome utente!"), IconInfo, BtnOk);
            m_nome->setFocus();
            return;
        }
        break;
    case 1:
        break;
    case 2: {
        if (m_pwd->text().trimmed().isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Password Obbligatoria! "), IconInfo, BtnOk);
            m_pwd->setFocus();
            return;
        }
        // A short password is a question, not a refusal: 7 characters bring up the message, 8 do
        // not. Blanks at either end are left out of the count. Any answer but yes stays on the
        // page with both fields intact.
        if (m_pwd->text().trimmed().size() < 8
            && ShowMsgDlg(windowTitle(), tr("La parola chiave è costituita da meno di 8 caratteri. Sicuri di voler continuare ?"),
                   IconWarning, BtnSi | BtnNo)
                != ResultYes)
            return;
        // Compares the full texts, blanks included. Both fields are emptied, so the password has
        // to be typed twice again.
        if (m_pwd->text() != m_conf->text()) {
            ShowMsgDlg(windowTitle(), tr("La PASSWORD non è stata confermata correttamente!"), IconError, BtnOk);
            m_pwd->clear();
            m_conf->clear();
            m_pwd->setFocus();
            return;
        }
        // The last page is reached only through here, so the summary is rebuilt after each return
        // to an earlier page.
        m_riepilogo->setText(tr("UTENTE : ") + m_nome->text() + QLatin1Char('\n') + tr("DESCRIZIONE UTENTE : ") + m_descr->GetLanguageText()
            + QLatin1Char('\n') + tr("E-MAIL : ") + m_email->text() + QLatin1Char('\n') + tr("GRUPPO D'APPARTENENZA : ")
            + m_gruppo->currentText());
        TrCaption(m_avanti, QT_TR_NOOP("Aggiungi"), tr);
        break;
    }
    case 3: {
        TCVStoredProc* proc = AdminStoredProc();
        if (!proc)
            return;
        QString coded;
        try {
            // The two fields were found equal when the password page was left, so either would do.
            // An exception from the encoding ends in a message and the wizard stays on the
            // summary, with nothing sent yet.
            coded = EncodePassword(m_conf->text());
        } catch (const std::exception&) {
            ShowMsgDlg(windowTitle(), tr("La password contiene caratteri non ammessi"), IconError, BtnOk);
            return;
        }
        // Turns the row back into an index of the full type list: with m_typeStart 2, row 1 gives
        // 3. No selection falls back to 3, the last type.
        const int typeIndex = m_tipo->currentIndex() < 0 ? 3 : m_typeStart + m_tipo->currentIndex();
        // The values go by position. Creation dates are sent empty when their box is unticked,
        // while the months are sent either way. Index 13 is the ? slot, where the call leaves the
        // new id.
        QStringList args { QString::number(m_group), m_nome->text(), m_descr->GetText(), m_email->text(),
            m_scadPwd->isChecked() ? m_pwdCreaz->text() : QString(), m_mesi->currentText(),
            m_richiedi->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), m_scadUtente->isChecked() ? m_utCreaz->text() : QString(),
            UserTypeCodes().at(typeIndex), coded, QString(), QStringLiteral("N"), GetSessionCode(), QStringLiteral("?") };
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool added = CallStoredIns(*proc, QStringLiteral("pkContPerson"), QStringLiteral("CFUTENTI"), args);
        QApplication::restoreOverrideCursor();
        if (added) {
            // Stored before accept, so the caller can read newUserId once the dialog has closed.
            m_newId = args.at(13);
            ShowMsgDlg(windowTitle(), tr("Utente aggiunto correttamente"), IconNone, BtnOk);
            accept();
        } else {
            // A failed insert keeps the wizard on the summary, where the insert can be tried
            // again. Indietro puts the old caption back.
            TrCaption(m_annulla, QT_TR_NOOP("Fine"), tr);
        }
        // The last page never reaches the step counter below, so m_step stays at 3 or less and is
        // a valid page index.
        return;
    }
    }
    ++m_step;
    m_pages->setCurrentIndex(m_step);
    m_indietro->setEnabled(true);
}

void TFormDlgNuovoUtente::Indietro()
{
    if (m_step == 0)
        return;
    // Undoes what was changed on the way into the summary. The passwords are emptied, so they must
    // be typed again before the summary can come back.
    if (m_step == 3) {
        m_pwd->clear();
        m_conf->clear();
        TrCaption(m_annulla, QT_TR_NOOP("Annulla"), tr);
        TrCaption(m_avanti, QT_TR_NOOP("Avanti >>"), tr);
    }
    --m_step;
    m_pages->setCurrentIndex(m_step);
    m_indietro->setEnabled(m_step > 0);
}

// One form serves both uses: Nuovo or Proprieta then sets its title, its contents and the controls
// that are enabled.
TFormNuovoGruppo::TFormNuovoGruppo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormNuovoGruppo"));
    auto* f = new QFormLayout(this);
    m_nome = edit(this, "EdtNomeGruppo", true);
    m_descr = languageEdit(this, "EdtDescrizioneGruppo", false);
    f->addRow(tr("Nome Gruppo"), m_nome);
    f->addRow(tr("Descrizione "), m_descr);
    m_membri = new QTreeWidget(this);
    m_membri->setObjectName(QStringLiteral("TreeMembri"));
    m_membri->header()->hide();
    m_membri->setRootIsDecorated(false);
    f->addRow(tr("Membri"), m_membri);
    auto* members = new QHBoxLayout;
    m_aggiungi = TrCaption(new QPushButton(this), QT_TR_NOOP("A&ggiungi"), tr);
    m_aggiungi->setObjectName(QStringLiteral("BtnAggiungi"));
    m_rimuovi = TrCaption(new QPushButton(this), QT_TR_NOOP("&Rimuovi"), tr);
    m_rimuovi->setObjectName(QStringLiteral("BtnRimuovi"));
    m_profili = TrCaption(new QPushButton(this), QT_TR_NOOP("&Profili"), tr);
    m_profili->setObjectName(QStringLiteral("BtnProfili"));
    members->addWidget(m_aggiungi);
    members->addWidget(m_rimuovi);
    members->addWidget(m_profili);
    f->addRow(members);
    auto* aggiorna = TrCaption(new QPushButton(this), QT_TR_NOOP("Aggiorna"), tr);
    aggiorna->setObjectName(QStringLiteral("BtnAggiorna"));
    // As the default button it is also pressed by Enter in the name field.
    aggiorna->setDefault(true);
    auto* annulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    auto* esci = TrCaption(new QPushButton(this), QT_TR_NOOP("Esci"), tr);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(aggiorna);
    buttons->addWidget(annulla);
    buttons->addWidget(esci);
    f->addRow(buttons);
    connect(aggiorna, &QPushButton::clicked, this, [this, aggiorna] { AdminGuarded(aggiorna, [this] { Aggiorna(); }); });
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_aggiungi, &QPushButton::clicked, this, [this] { AdminGuarded(m_aggiungi, [this] { Aggiungi(); }); });
    connect(m_rimuovi, &QPushButton::clicked, this, [this] { AdminGuarded(m_rimuovi, [this] { Rimuovi(); }); });
    connect(m_profili, &QPushButton::clicked, this, [this] { AdminGuarded(m_profili, [this] { Profili(); }); });
}

void TFormNuovoGruppo::Nuovo()
{
    TrCaption(this, QT_TR_NOOP("Nuovo Gruppo"), tr, CaptionRole::WindowTitle);
    m_group = -1;
    m_nome->setEnabled(true);
    m_nome->clear();
    m_storedDescr.clear();
    m_descr->SetText(QString());
    m_membri->clear();
    // Members and profile are stored against the id of the group, so these buttons stay off until
    // there is one.
    for (QPushButton* b : { m_aggiungi, m_rimuovi, m_profili })
        b->setEnabled(false);
}

void TFormNuovoGruppo::Proprieta(qint64 group)
{
    TrCaption(this, QT_TR_NOOP("Proprietà Gruppo"), tr, CaptionRole::WindowTitle);
    // Aggiorna also comes here right after an insert; setting the id is what turns the open dialog
    // from creating into editing, since isNew looks at nothing else.
    m_group = group;
    if (TCVStoredProc* proc = AdminStoredProc()) {
        QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
        q.prepare(QStringLiteral("SELECT DESGRUTENTI, DESESTESA, DESESTESA__1, DESESTESA__2, DESESTESA__3 FROM CFGRUTENTI "
                                 "WHERE IDRGRUTENTI = ?"));
        q.addBindValue(group);
        if (q.exec() && q.next()) {
            // A null column becomes an empty string, so JoinValues gets four parts in column order
            // and no language moves into the place of another.
            auto text = [&q](int c) { return q.isNull(c) ? QString() : q.value(c).toString(); };
            m_nome->setText(text(0));
            // Every language of the description, so that an update keeps the ones not shown.
            m_storedDescr = JoinValues({ text(1), text(2), text(3), text(4) });
            m_descr->SetText(m_storedDescr);
        }
    }
    // The name cannot be edited once the group exists, though Aggiorna still sends it back with
    // the update.
    m_nome->setEnabled(false);
    for (QPushButton* b : { m_aggiungi, m_rimuovi, m_profili })
        b->setEnabled(true);
    loadMembers();
}

void TFormNuovoGruppo::loadMembers()
{
    // Cleared before the checks, so a new group does not show the members of the one before.
    m_membri->clear();
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc || m_group < 0)
        return;
    QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
    q.prepare(QStringLiteral("SELECT IDRUTENTE, DESUTENTE FROM CFUTENTI WHERE IDRGRUTENTI = ? ORDER BY DESUTENTE"));
    q.addBindValue(m_group);
    if (q.exec())
        while (q.next()) {
            auto* it = new QTreeWidgetItem(m_membri, { q.value(1).toString() });
            // The user id travels with the row, because the row shows just the name; Rimuovi reads
            // the id back from here.
            it->setData(0, Qt::UserRole, q.value(0).toLongLong());
        }
}

QStringList TFormNuovoGruppo::Membri() const
{
    QStringList out;
    for (int i = 0; i < m_membri->topLevelItemCount(); ++i)
        out << m_membri->topLevelItem(i)->text(0);
    return out;
}

bool TFormNuovoGruppo::selectMembro(const QString& name)
{
    // Stops at the first row whose name matches exactly. Without a match the selection stays as it
    // was.
    for (int i = 0; i < m_membri->topLevelItemCount(); ++i)
        if (m_membri->topLevelItem(i)->text(0) == name) {
            m_membri->setCurrentItem(m_membri->topLevelItem(i));
            return true;
        }
    return false;
}

void TFormNuovoGruppo::Aggiungi()
{
    if (isNew())
        return;
    // Built before the check because its count tells whether there is anybody to offer; it appears
    // on screen only with exec.
    TFormDlgRicerca picker(TFormDlgRicerca::Mode::Users, this);
    // Users of group 0 can join; a group 0 itself has nobody to add.
    if (m_group == 0 || picker.count() == 0) {
        ShowMsgDlg(windowTitle(), tr("Nessun Utente disponibile!"), IconInfo, BtnOk);
        return;
    }
    if (picker.exec() == QDialog::Accepted && picker.chosenId() >= 0)
        AggiungiMembro(picker.chosenId());
}

bool TFormNuovoGruppo::AggiungiMembro(qint64 userId)
{
    // isNew is tested first, so the id -1 is not sent as a group. After a successful update the
    // list is read again, which keeps it in name order.
    if (isNew() || !UpdateUserGroup(userId, QString::number(m_group)))
        return false;
    loadMembers();
    return true;
}

bool TFormNuovoGruppo::Rimuovi()
{
    QTreeWidgetItem* it = m_membri->currentItem();
    // The tests run from left to right, so a missing selection ends the condition before the item
    // is read.
    if (isNew() || !it || !UpdateUserGroup(it->data(0, Qt::UserRole).toLongLong(), QStringLiteral("0")))
        return false;
    loadMembers();
    return true;
}

void TFormNuovoGruppo::Profili()
{
    if (!isNew())
        TFormDlgPermessi::Execute(TFormDlgPermessi::Mode::Group, m_group, this);
}

void TFormNuovoGruppo::Aggiorna()
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return;
    // The first press on a new group inserts it and keeps the dialog open. The next press takes
    // the update path below and closes the dialog if the call succeeds.
    if (isNew()) {
        if (m_nome->text().trimmed().isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Inserisci il Nome del Gruppo"), IconInfo, BtnOk);
            m_nome->setFocus();
            return;
        }
        // Index 3 is the slot that holds the new group id after the call.
        QStringList args { m_nome->text(), m_descr->GetText(), GetSessionCode(), QStringLiteral("?") };
        if (CallStoredIns(*proc, QStringLiteral("pkContPerson"), QStringLiteral("CFGRUTENTI"), args)) {
            // Stays open on the new group, ready for its members and profile.
            Proprieta(args.at(3).toLongLong());
        }
        return;
    }
    // Merges the edited description into the languages that Proprieta read, so m_storedDescr must
    // belong to the group in m_group.
    QStringList args { QString::number(m_group), m_nome->text(), KeepOtherLanguages(m_storedDescr, m_descr->GetText()), GetSessionCode() };
    if (CallStoredUpd(*proc, QStringLiteral("pkContPerson"), QStringLiteral("CFGRUTENTI"), args))
        accept();
}


void TFormDlgNuovoUtente::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgNuovoUtente::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. It goes on to QDialog in
    // either case.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
