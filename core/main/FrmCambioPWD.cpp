/*
 * Runs the password change dialog, either for the user already logged in (mode 1) or for one who
 * must first prove who they are (mode 0). In mode 0 VerificaUtente reconnects the shared data
 * module DMMain to the chosen body, opens a session there and unlocks the password fields; in mode
 * 1 they are unlocked from the start. Conferma then sends the coded old and new passwords to a
 * stored function for the current row of CFUtenti. However the dialog ends, done closes the
 * session that the verification opened.
 */
#include "core/main/FrmCambioPWD.h"
#include "core/controls/Captions.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/Password.h"
#include "values/TextHelpers.h"
#include "core/main/FrmDMMain.h"

#include <QEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan {

namespace {
QLineEdit* masked(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// Turns the exception EncodePassword throws for a text it can't code into an empty optional, so
// that callers can test the result and show a message of their own.
std::optional<QString> coded(const QString& plain)
{
    try {
        return EncodePassword(plain);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
} // namespace

TFormCambioPWD::TFormCambioPWD(int mode, QWidget* parent)
    : QDialog(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("FormCambioPWD"));
    TrCaption(this, QT_TR_NOOP("Cambia Password"), tr, CaptionRole::WindowTitle);
    auto* root = new QVBoxLayout(this);

    // All the log-in widgets are children of this frame, so hiding it in mode 1 or disabling it
    // after verification covers them in one step.
    PUtente = new QFrame(this);
    PUtente->setObjectName(QStringLiteral("PUtente"));
    PUtente->setFrameShape(QFrame::StyledPanel);
    auto* user = new QFormLayout(PUtente);
    EdtNome = new QLineEdit(PUtente);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    TrCaption(EdtNome, QT_TR_NOOP("Nome dell'utente"), tr, CaptionRole::ToolTip);
    EdtPassword = masked(PUtente, "EdtPassword");
    TrCaption(EdtPassword, QT_TR_NOOP("Parola chiave"), tr, CaptionRole::ToolTip);
    CBEnte = new QComboBox(PUtente);
    CBEnte->setObjectName(QStringLiteral("CBEnte"));
    BtnVerifica = TrCaption(new QPushButton(PUtente), QT_TR_NOOP("Verifica utente"), tr);
    BtnVerifica->setObjectName(QStringLiteral("BtnVerifica"));
    user->addRow(tr("Nome"), EdtNome);
    user->addRow(QStringLiteral("Password"), EdtPassword);
    user->addRow(tr("Ente"), CBEnte);
    user->addRow(QString(), BtnVerifica);
    root->addWidget(PUtente);
    connect(BtnVerifica, &QPushButton::clicked, this, [this] { VerificaUtente(); });

    auto* pwd = new QFormLayout;
    EdtVecchia = masked(this, "EdtVecchia");
    EdtNuova = masked(this, "EdtNuova");
    EdtConferma = masked(this, "EdtConferma");
    pwd->addRow(tr("Vecchia Password"), EdtVecchia);
    pwd->addRow(tr("Nuova Password"), EdtNuova);
    pwd->addRow(tr("Conferma Password"), EdtConferma);
    root->addLayout(pwd);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(QStringLiteral("BtnConferma"));
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
    buttons->addWidget(BtnConferma);
    buttons->addWidget(BtnAnnulla);
    root->addLayout(buttons);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    // The list shows DESCONNESSIONE as it is stored, because VerificaUtente looks the connection
    // up again by the chosen text. If the table is not open the list stays empty, and verification
    // then stops at its check for a chosen entry.
    if (m_mode == 0 && DMMain && DMMain->CFConnessioni->active()) {
        TDataSet* c = DMMain->CFConnessioni;
        for (c->first(); !c->eof(); c->next())
            CBEnte->addItem(c->fieldByName(QStringLiteral("DESCONNESSIONE"))->asString());
        c->first();
    }
    PUtente->setVisible(m_mode == 0);
    enablePasswords(m_mode == 1);
}

void TFormCambioPWD::enablePasswords(bool on)
{
    // The casts give the braced list a single element type, without which the loop does not
    // compile.
    for (QWidget* w : { static_cast<QWidget*>(EdtVecchia), static_cast<QWidget*>(EdtNuova), static_cast<QWidget*>(EdtConferma),
             static_cast<QWidget*>(BtnConferma) })
        w->setEnabled(on);
}

bool TFormCambioPWD::VerificaUtente()
{
    if (!DMMain)
        return false;
    const auto pwd = coded(EdtPassword->text());
    if (EdtNome->text().trimmed().isEmpty() || CBEnte->currentIndex() < 0 || !pwd) {
        ShowMsgDlg(windowTitle(), tr("Indicare nome, password ed ente"), IconWarning, BtnOk);
        return false;
    }
    TDataSet* conn = DMMain->CFConnessioni;
    if (!conn->active() || !conn->locate(QStringLiteral("DESCONNESSIONE"), CBEnte->currentText()))
        return false;
    try {
        // The connector reads the user name while connecting, so the old connection is dropped
        // first and the new name set before connecting again.
        DMMain->Connection->setConnected(false);
        DMMain->Connection->setUserName(conn->fieldByName(QStringLiteral("USERNAME"))->asString());
        DMMain->Connection->setConnected(true);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
        return false;
    }
    // Each connection gets a newly made name, so the stored calls must be pointed at it before the
    // next one runs.
    DMMain->BindStoredToConnection();
    const QDate today = QDate::currentDate();
    QStringList args { EdtNome->text().trimmed(), *pwd, QString::number(today.year()), FormatDate(today), GetLocalComputerName(),
        GetProgramVersionDigits(), QStringLiteral("0"), QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("?") };
    // The "?" in the last position, args[9], is the output slot: after a successful call it holds
    // the new session's code.
    if (!CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCfUtentiCnn"), args))
        return false;
    DMMain->SetSessionCode(args[9]);
    m_verifiedSession = args[9];
    // Reopened to read from the new connection. The row located here matters later: Conferma takes
    // IDRUTENTE from the current row of CFUtenti.
    DMMain->CFUtenti->close();
    DMMain->CFUtenti->open();
    DMMain->CFUtenti->locate(QStringLiteral("DESUTENTE"), EdtNome->text().trimmed(), LocateCaseInsensitive);
    DMMain->CFGruppi->close();
    DMMain->CFGruppi->open();
    DMMain->CFGruppi->locate(QStringLiteral("IDRGRUTENTI"), DMMain->CFUtenti->fieldByName(QStringLiteral("IDRGRUTENTI"))->value());
    // Locks the chosen user and body, so a second verification can't open another session over the
    // one that done has to end.
    PUtente->setEnabled(false);
    enablePasswords(true);
    EdtVecchia->setText(EdtPassword->text());
    EdtPassword->clear();
    return true;
}

bool TFormCambioPWD::Conferma()
{
    if (!DMMain || !DMMain->CFUtenti->active() || DMMain->CFUtenti->isEmpty())
        return false;
    // A short password is questioned, not refused. Blanks at either end don't count: " abc1234"
    // has 7 characters and brings up the question, "abc 1234" has 8 and passes.
    if (EdtNuova->text().trimmed().size() < 8
        && ShowMsgDlg(windowTitle(), tr("La parola chiave è costituita da meno di 8 caratteri. Sicuri di voler continuare ?"),
               IconWarning, BtnSi | BtnNo)
            != ResultYes)
        return false;
    // Compared without trimming, so a blank at the end of just one of the two fields counts as a
    // difference.
    if (EdtNuova->text() != EdtConferma->text()) {
        ShowMsgDlg(windowTitle(), tr("La nuova password non risulta correttamente confermata"), IconNone, BtnOk);
        return false;
    }
    const auto oldPwd = coded(EdtVecchia->text());
    const auto newPwd = coded(EdtNuova->text());
    if (!oldPwd || !newPwd) {
        ShowMsgDlg(windowTitle(), tr("La password contiene caratteri non ammessi"), IconError, BtnOk);
        return false;
    }
    QStringList args { DMMain->CFUtenti->fieldByName(QStringLiteral("IDRUTENTE"))->asString(), *oldPwd, *newPwd, GetSessionCode() };
    if (!CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCambioPWD"), args))
        return false;
    // Ends in done, as reject does, so the verification session is closed after a successful
    // change as well as after a cancel.
    accept();
    return true;
}

void TFormCambioPWD::done(int result)
{
    // The session opened only to verify the user ends with the dialog: the log-in window opens its own.
    if (m_mode == 0 && !m_verifiedSession.isEmpty() && DMMain) {
        // The code is copied to the arguments before the member is cleared; clearing it keeps
        // another call of done from ending the same session twice. The result is not checked, so
        // the dialog closes even if the call fails.
        QStringList args { m_verifiedSession };
        m_verifiedSession.clear();
        CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiDnn"), args);
        DMMain->SetSessionCode(QString());
        DMMain->CFUtenti->close();
        DMMain->CFGruppi->close();
    }
    QDialog::done(result);
}

int TFormCambioPWD::ShowForm(int mode, QWidget* parent)
{
    // Blocks until the dialog closes and returns the dialog code: Accepted only after a successful
    // change.
    TFormCambioPWD dlg(mode, parent);
    return dlg.exec();
}


void TFormCambioPWD::retranslateUi() { RetranslateCaptions(this); }

void TFormCambioPWD::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
