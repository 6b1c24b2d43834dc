/*
 * Sets up the link to the personnel schema from a service, a schema user and a password. The
 * constructor reads the option APPLPERSONALE and turns it into m_prefix, which decides whether the
 * link can be made at all and under which name the password is kept. Esegui then works in a fixed
 * order: check the fields, write service and user to the options, store the password, create the
 * link, test it. A failure in the checks, the options or the storing ends the run before the link
 * is touched.
 */
#include "treasury/FrmLinkDromal.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/shell/SecretStore.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "database/treasury/PayrollLinkCalls.h"
#include "treasury/CashSupport.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
TFormLinkDromal::Driver g_driver;

// Reads one option of the body by its description, which is bound as a parameter. The value is the
// part before the first double dagger (U+2021), trimmed: "E ‡ text" gives "E", and a value without
// that sign comes back whole. A missing row gives an empty text, the same as an empty option.
QString Option(const QString& name)
{
    TCVOraQuery q(TreasurySession(), L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = :NAME"));
    q.paramByName(L("NAME")).setAsString(name);
    q.open();
    const QString v = q.isEmpty() ? QString() : q.fieldByName(L("OPZIONE"))->asString().section(QChar(0x2021), 0, 0).trimmed();
    q.close();
    return v;
}

} // namespace

// Handing back the previous driver lets the caller restore it afterwards.
TFormLinkDromal::Driver TFormLinkDromal::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// The prefix is part of the name, so the passwords of the two personnel sources are kept apart.
// Changing this format would leave passwords already stored under names that are no longer looked
// up.
QString TFormLinkDromal::SecretName(const QString& prefix) { return L("personale/") + prefix; }

// With a driver set there is no modal loop, and the form is closed here as rejected once the
// driver returns.
void TFormLinkDromal::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormLinkDromal form(caption, user, rights);
    forms::HideWaitFrame();
    if (g_driver) {
        g_driver(form);
        form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

TFormLinkDromal::TFormLinkDromal(const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : QDialog(parent), m_caption(caption), m_user(user), m_rights(rights)
{
    setObjectName(L("FormLinkDromal"));
    const QString appl = Option(L("APPLPERSONALE"));
    // "E" gives DBDROMAL and "A" gives DBAMBREL. Anything else, a lower-case letter or a missing
    // option included, leaves the prefix empty, which disables "Esegui" and shows the red notice.
    m_prefix = appl == QLatin1String("E") ? L("DBDROMAL") : appl == QLatin1String("A") ? L("DBAMBREL") : QString();

    auto* root = new QVBoxLayout(this);
    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Collegamento"), tr));
    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Gestione Personale"), tr));
    MemoAvvertenze = new QPlainTextEdit(this);
    MemoAvvertenze->setObjectName(L("MemoAvvertenze"));
    MemoAvvertenze->setReadOnly(true);
    root->addWidget(MemoAvvertenze);
    LblSorgente = new QLabel(this);
    LblSorgente->setObjectName(L("LblSorgente"));
    LblSorgente->setStyleSheet(L("color: red; font-weight: bold"));
    root->addWidget(LblSorgente);
    auto* g = new QGridLayout;
    // Adds a grid row with label and edit. The edit is taken by reference to the pointer, so the
    // call fills the member itself.
    const auto field = [&](int row, const char* caption, QLineEdit*& edit, const char* name) {
        g->addWidget(TrCaption(new QLabel(this), caption, tr), row, 0);
        edit = new QLineEdit(this);
        edit->setObjectName(L(name));
        g->addWidget(edit, row, 1);
    };
    field(0, QT_TR_NOOP(" Servizio "), EdtServizio, "EdtServizio");
    field(1, QT_TR_NOOP(" Utente "), EdtUtente, "EdtUtente");
    field(2, QT_TR_NOOP(" Password "), EdtPassword, "EdtPassword");
    EdtPassword->setEchoMode(QLineEdit::Password);
    root->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnEsegui = TrCaption(new QPushButton(this), QT_TR_NOOP("Esegui"), tr);
    BtnEsegui->setObjectName(L("BtnEsegui"));
    SetTrCaption(BtnEsegui, QT_TR_NOOP("Crea il collegamento con DROMAL"), tr, CaptionRole::ToolTip);
    BtnEsci = TrCaption(new QPushButton(this), QT_TR_NOOP("Esci"), tr);
    BtnEsci->setObjectName(L("BtnEsci"));
    // Without auto-default, Enter in one of the edits does not start the link or close the form.
    for (QPushButton* b : {BtnEsegui, BtnEsci}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    auto* status = new QHBoxLayout;
    LblPermessi = new QLabel(this);
    LblPermessi->setObjectName(L("LblPermessi"));
    LblUtente = new QLabel(this);
    LblUtente->setObjectName(L("LblUtente"));
    status->addWidget(LblPermessi);
    status->addWidget(LblUtente, 1);
    root->addLayout(status);
    table::ShowRightsPanel(LblPermessi, rights);
    const table::TRights r = table::TRights::FromText(rights);
    // Either the insert or the modify right is enough, but a configured source is needed as well.
    BtnEsegui->setEnabled((r.insert || r.modify) && !m_prefix.isEmpty());
    connect(BtnEsegui, &QPushButton::clicked, this, [this] { Esegui(); });
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    forms::ApplySessionLanguage(this);
    // Comes last because it writes to labels created above and reads m_prefix.
    retranslateUi();
}

void TFormLinkDromal::Esegui()
{
    // Checked again although the button is disabled in this case: Esegui is public and can be
    // called without the button.
    if (m_prefix.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Nessuna sorgente del personale è configurata (opzione APPLPERSONALE)."), IconWarning, BtnOk);
        return;
    }
    // Service and user are used trimmed. The password is trimmed for the empty test alone: three
    // blanks are refused, while " ab " is stored with its blanks.
    const QString service = EdtServizio->text().trimmed(), user = EdtUtente->text().trimmed();
    if (service.isEmpty() || user.isEmpty() || EdtPassword->text().trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("I campi obbligatori non avvalorati"), IconWarning, BtnOk);
        return;
    }
    // Service and user go to the server here, the password does not. If the call fails, the stored
    // password and the link stay as they are.
    if (!Call<sf::fnAggCFOpzioniDromal>(TreasuryProc(), { .SERVIZIO = service, .UTENTE = user }))
        return;
    const QString name = SecretName(m_prefix);
    // Asks before replacing when a password is already stored under this name. Any answer but yes
    // keeps that password and makes no link call.
    if (shell::HasSecret(name) &&
        ShowMsgDlg(windowTitle(), tr("Il collegamento è già presente. \n\rSicuri di volerlo sostituire?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    // Draws the window at once, since the event loop does not run during the calls that follow.
    repaint();
    try {
        // kept as typed, encrypted, in the store only: it never travels to the server
        shell::StoreSecret(name, EdtPassword->text());
    } catch (const std::runtime_error&) {
        // Without a stored password the link is not attempted. The message leaves out the
        // exception's text.
        ShowMsgDlg(windowTitle(), tr("Impossibile conservare la password nell'archivio protetto del programma."), IconError, BtnOk);
        return;
    }
    Call<sf::fnCPDBLinkPaghe>(TreasuryProc(), {});
    // Success is reported on the strength of this test call, made after the link has been created.
    if (Call<sf::fnCPDBLinkPagheTest>(TreasuryProc(), {}))
        ShowMsgDlg(windowTitle(), tr("Il collegamento è stato creato correttamente"), IconInfo, BtnOk);
}

// RetranslateCaptions handles the captions registered through TrCaption and SetTrCaption. The
// texts below depend on data or are put together from parts, so they are set again by hand on each
// language change.
void TFormLinkDromal::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption.isEmpty() ? tr("Collegamenti") : m_caption);
    LblUtente->setText(table::UserPanelText(m_user));
    LblSorgente->setText(m_prefix.isEmpty() ? tr("Nessuna sorgente del personale è configurata (opzione APPLPERSONALE).") : QString());
    // The label takes up room in the layout only while there is no source to report.
    LblSorgente->setVisible(m_prefix.isEmpty());
    // Each sentence is translated separately and the line breaks stay outside the translated
    // texts.
    MemoAvvertenze->setPlainText(tr("ATTENZIONE!\nLE SEGUENTI OPERAZIONI DEVONO ESSERE ESEGUITE CON L'AIUTO DELL'ASSISTENZA") + L("\n\n") +
                                 tr("Prima di creare il collegamento alla gestione del personale bisogna eseguire le seguenti operazioni:") +
                                 L("\n") + tr("1. Sul server del database di CORVAN creare lo schema della gestione del personale") + L("\n") +
                                 tr("2. Indicare qui il servizio e l'utente (lo schema) della gestione del personale"));
}

// The texts are renewed first, then the base class gets the event, as it does for every other
// type.
void TFormLinkDromal::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
