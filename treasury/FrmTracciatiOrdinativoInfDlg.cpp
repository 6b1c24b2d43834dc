/*
 * Asks for one mandatory date in a modal dialog and hands it back to the caller as text. ShowForm
 * builds the dialog, runs it through the modal loop or an installed driver, and reads the date
 * only if the dialog ended as accepted. The confirm button goes through Conferma, which refuses an
 * empty date and otherwise closes the dialog.
 */
#include "treasury/FrmTracciatiOrdinativoInfDlg.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/Captions.h"
#include "core/forms/FrameGestAttesa.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {
TFormDlgOrdinativo::Driver g_driver;
}

// The previous driver is moved out and returned so a caller can put it back; an empty one restores
// the modal loop.
TFormDlgOrdinativo::Driver TFormDlgOrdinativo::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormDlgOrdinativo::TFormDlgOrdinativo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDlgOrdinativo"));
    auto* root = new QVBoxLayout(this);
    LblNota = TrCaption(new QLabel(this), QT_TR_NOOP("Per effettuare la Certificazione è necessario che l'ordinativo\n"
                                                     "selezionato sia stato ricevuto e posto in pagamento\n\n"
                                                     "dalla Tesoreria in data"),
                        tr);
    LblNota->setObjectName(QStringLiteral("LblNota"));
    root->addWidget(LblNota);
    DtpCertificazione = new controls::TCVDBDateTime(this);
    DtpCertificazione->setObjectName(QStringLiteral("DtpCertificazione"));
    DtpCertificazione->SetMandatory(true);
    // A null QDate proposes no day, so the user has to enter one before Conferma accepts.
    DtpCertificazione->SetDate(QDate());
    LblNota->setBuddy(DtpCertificazione);
    root->addWidget(DtpCertificazione, 0, Qt::AlignLeft);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("&Conferma"), QT_TR_NOOP("&Esci"), tr, &BtnConferma, &BtnEsci));
    BtnEsci->setObjectName(QStringLiteral("BtnEsci"));
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

bool TFormDlgOrdinativo::ShowForm(QString* date, QWidget* parent)
{
    TFormDlgOrdinativo dialog(parent);
    if (g_driver)
        g_driver(dialog);
    else
        dialog.exec();
    // The outcome is read from result() because a driver returns nothing. A new QDialog starts as
    // rejected, so a driver that never accepts counts as a cancel and leaves the caller's date
    // unchanged.
    if (dialog.result() != QDialog::Accepted)
        return false;
    if (date)
        *date = dialog.DtpCertificazione->GetText();
    return true;
}

bool TFormDlgOrdinativo::Conferma()
{
    if (DtpCertificazione->IsEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Attenzione!La data di certificazione è obbligatoria"), IconInfo, BtnOk);
        return false;
    }
    accept();
    return true;
}

void TFormDlgOrdinativo::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("CERTIFICAZIONE TESORERIA"));
}

void TFormDlgOrdinativo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
