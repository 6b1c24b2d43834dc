/*
 * Builds the modal dialog that asks for the ADMIN password twice, and wraps it round the making of
 * the demo body. PreparaEnteDemo passes db::MakeEmbeddedDemoIfMissing a callback that supplies the
 * password, and turns its return code and a local flag into one bool. Conferma guards accept(), so
 * Password() is read only after both fields have matched.
 */
#include "app/FrmPrimoAvvio.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "database/tool/CorvanDbTool.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace corvan
{

namespace
{
QLineEdit* masked(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}
} // namespace

TFrmPrimoAvvio::TFrmPrimoAvvio(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrimoAvvio"));
    // QT_TR_NOOP only marks the Italian text for extraction; the translating is left to tr, handed
    // over beside it.
    TrCaption(this, QT_TR_NOOP("Primo avvio"), tr, CaptionRole::WindowTitle);
    auto* root = new QVBoxLayout(this);
    auto* intro = TrCaption(new QLabel(this),
        QT_TR_NOOP("Creazione dell'ente dimostrativo: password da dare all'amministratore ADMIN"), tr);
    intro->setWordWrap(true);
    root->addWidget(intro);
    auto* form = new QFormLayout;
    EdtPassword = masked(this, "EdtPassword");
    EdtConferma = masked(this, "EdtConferma");
    form->addRow(TrCaption(new QLabel(this), QT_TR_NOOP("Password"), tr), EdtPassword);
    form->addRow(TrCaption(new QLabel(this), QT_TR_NOOP("Ripetere la password"), tr), EdtConferma);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(QStringLiteral("BtnConferma"));
    // Enter in either field presses this button, so it goes through the checks of Conferma().
    BtnConferma->setDefault(true);
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
    buttons->addWidget(BtnConferma);
    buttons->addWidget(BtnAnnulla);
    root->addLayout(buttons);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    // Escape and closing the window also end exec() with Rejected, which PreparaEnteDemo takes as
    // giving up.
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrmPrimoAvvio::Password() const
{
    return EdtPassword->text();
}

bool TFrmPrimoAvvio::Conferma()
{
    QString problem;
    // Emptiness is tested first: two empty fields are equal and would otherwise be accepted.
    if (EdtPassword->text().isEmpty())
        problem = tr("La password dell'amministratore non può essere vuota");
    else if (EdtConferma->text() != EdtPassword->text())
        problem = tr("Le due password non coincidono");
    if (!problem.isEmpty()) {
        ShowMsgDlg(windowTitle(), problem, IconWarning, BtnOk);
        // Only the repetition is cleared; the first field keeps its text and takes the focus.
        EdtConferma->clear();
        EdtPassword->setFocus();
        return false;
    }
    accept();
    return true;
}

bool TFrmPrimoAvvio::PreparaEnteDemo(QWidget* parent)
{
    // Separates a cancelled dialog from a failed creation, so that giving up shows no error box.
    bool gaveUp = false;
    QString said, failure;
    QTextStream out(&said), err(&failure);
    const int rc = db::MakeEmbeddedDemoIfMissing(
        [&] {
            const QString given = qEnvironmentVariable("CORVAN_ADMIN_PASSWORD");
            // A variable that is set but empty counts as absent, and the dialog is shown.
            if (!given.isEmpty())
                return given;
            TFrmPrimoAvvio dialog(parent);
            if (dialog.exec() != QDialog::Accepted) {
                gaveUp = true;
                return QString();
            }
            return dialog.Password();
        },
        out, err);
    out.flush();
    err.flush();
    // what the tool says of a body made goes where ./run shows it
    if (!said.isEmpty())
        std::fputs(said.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    // Success gives true and giving up gives false, both silently; any other non-zero code goes on
    // to the error box.
    if (rc == 0 || gaveUp)
        return rc == 0;
    ShowMsgDlg(tr("Primo avvio"), tr("Impossibile creare l'ente dimostrativo:\n%1").arg(failure.trimmed()),
        IconError, BtnOk);
    return false;
}

void TFrmPrimoAvvio::retranslateUi()
{
    RetranslateCaptions(this);
}

void TFrmPrimoAvvio::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
