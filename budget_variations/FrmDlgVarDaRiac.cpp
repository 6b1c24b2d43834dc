/*
 * Asks for a period and has the stored function fnCFVarBilDaRiacc prepare a budget variation for
 * it. ShowForm builds the dialog, Prepare fills in the year and the proposed dates, and then
 * either the modal loop or the driver held in g_driver decides the result. Confirming passes the
 * year, both dates and the session code to the database; that path closes the dialog with 1 only
 * when a variation number comes back, and cancelling closes it with 2.
 */
#include "budget_variations/FrmDlgVarDaRiac.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/Captions.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {
// Shared by the whole process; while it is empty, ShowForm runs the real modal loop.
TFormDlgVarDaRiac::Driver g_driver;
}

TFormDlgVarDaRiac::TFormDlgVarDaRiac(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDlgVarDaRiac"));
    auto* root = new QVBoxLayout(this);
    LblEsercizio = new QLabel(this);
    LblEsercizio->setObjectName(QStringLiteral("LblEsercizio"));
    root->addWidget(LblEsercizio);
    auto* dates = new QFormLayout;
    EdtDaData = new controls::TCVDBDateTime(this);
    EdtDaData->setObjectName(QStringLiteral("EdtDaData"));
    EdtAData = new controls::TCVDBDateTime(this);
    EdtAData->setObjectName(QStringLiteral("EdtAData"));
    dates->addRow(TrCaption(new QLabel(this), QT_TR_NOOP("da data:"), tr), EdtDaData);
    dates->addRow(TrCaption(new QLabel(this), QT_TR_NOOP("a data:"), tr), EdtAData);
    root->addLayout(dates);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), tr, &BtnConferma, &BtnAnnulla));
    connect(BtnConferma, &QPushButton::clicked, this, &TFormDlgVarDaRiac::BtnConfermaClick);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormDlgVarDaRiac::BtnAnnullaClick);
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgVarDaRiac::~TFormDlgVarDaRiac() = default;

TFormDlgVarDaRiac::Driver TFormDlgVarDaRiac::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    // A moved-from std::function has unspecified content, so g_driver is assigned again at once.
    g_driver = std::move(driver);
    return previous;
}

int TFormDlgVarDaRiac::ShowForm(const QString& year)
{
    TFormDlgVarDaRiac dialog;
    dialog.Prepare(year);
    return g_driver ? g_driver(dialog) : dialog.exec();
}

void TFormDlgVarDaRiac::Prepare(const QString& year)
{
    m_year = year.trimmed();
    // The text of LblEsercizio contains m_year, so it is rebuilt once the year is known.
    retranslateUi();
    const QString workDate = DMMain ? DMMain->WorkDate : QString();
    // The year is cut from positions 6 to 9 of the working date: "15/03/2024" gives "01/01/2024".
    // With a shorter text the field stays empty, and confirming is refused until it is filled.
    EdtDaData->SetText(workDate.size() >= 10 ? QStringLiteral("01/01/") + workDate.mid(6, 4) : QString());
    EdtAData->SetText(workDate);
}

void TFormDlgVarDaRiac::BtnConfermaClick()
{
    if (EdtDaData->GetText().isEmpty() || EdtAData->GetText().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Bisogna specificare entrambe le date"), IconInfo, BtnOk);
        return;
    }
    // The two "?" are slots for results; the variation number is read back from the first, at
    // index 4.
    QStringList args{m_year, EdtDaData->GetText(), EdtAData->GetText(), GetSessionCode(), QStringLiteral("?"), QStringLiteral("?")};
    if (!CallStoredFunction(BudgetProc(), QStringLiteral("pkGestVarBil"), QStringLiteral("fnCFVarBilDaRiacc"), args))
        return;
    const QString number = args.at(4).trimmed();
    // "0": nothing to re-assess in the period, the user may try another
    if (number.isEmpty() || number == QLatin1String("0"))
        return;
    ShowMsgDlg(windowTitle(), tr("E' stata predisposta la Variazione n. ") + number, IconInfo, BtnOk);
    done(1);
}

void TFormDlgVarDaRiac::BtnAnnullaClick() { done(2); }

void TFormDlgVarDaRiac::retranslateUi()
{
    setWindowTitle(tr("Imposta Variazione da Riaccertamento"));
    LblEsercizio->setText(tr("Esercizio  ") + m_year);
    RetranslateCaptions(this);
}

void TFormDlgVarDaRiac::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
