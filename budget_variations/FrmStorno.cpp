/*
 * Asks for a reversal date in a modal dialog and hands it back as text with a result code. The
 * static entry point builds the dialog, runs it and reads the date field afterwards, so both
 * button handlers must leave the field in its final state before they close.
 */
#include "budget_variations/FrmStorno.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/Captions.h"
#include "core/forms/FrameGestAttesa.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {
// Shared by every run of the dialog; while empty, the modal loop is used.
TFormStorno::Driver g_driver;
}

TFormStorno::TFormStorno(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormStorno"));
    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    LblStorno = TrCaption(new QLabel(this), QT_TR_NOOP("La variazione scelta verrà stornata in riferimento alla seguete data  : "), tr);
    LblStorno->setObjectName(QStringLiteral("LblStorno"));
    EdtDataStorno = new controls::TCVDBDateTime(this);
    EdtDataStorno->setObjectName(QStringLiteral("EdtDataStorno"));
    EdtDataStorno->SetText(QString());
    line->addWidget(LblStorno);
    line->addWidget(EdtDataStorno);
    root->addLayout(line);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), tr, &BtnConferma, &BtnAnnulla));
    connect(BtnConferma, &QPushButton::clicked, this, &TFormStorno::BtnConfermaClick);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormStorno::BtnAnnullaClick);
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormStorno::~TFormStorno() = default;

TFormStorno::Driver TFormStorno::SetDriver(Driver driver)
{
    // The old driver is moved out before the new one overwrites it, so a caller can put it back
    // later.
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

int TFormStorno::ShowForm(QString& date)
{
    TFormStorno dialog;
    const int result = g_driver ? g_driver(dialog) : dialog.exec();
    // Read whatever the result: after a cancel this overwrites the caller's date with the emptied
    // field.
    date = dialog.EdtDataStorno->GetText();
    return result;
}

void TFormStorno::BtnConfermaClick()
{
    if (EdtDataStorno->GetText().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("La data di storno non è avvalorata"), IconWarning, BtnOk);
        // Returning without done() keeps the dialog open for another try.
        return;
    }
    done(1);
}

void TFormStorno::BtnAnnullaClick()
{
    // Must precede done(), or a date typed before cancelling would reach the caller.
    EdtDataStorno->SetText(QString());
    done(2);
}

// Qt also calls this for Escape; without it those exits would return 0 and keep the typed date.
void TFormStorno::reject() { BtnAnnullaClick(); }

void TFormStorno::retranslateUi()
{
    setWindowTitle(tr("Storno "));
    RetranslateCaptions(this);
}

void TFormStorno::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
