#include "treasury/FrmDlgSaldo.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/Captions.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "database/treasury/FinancialSituationCalls.h"
#include "treasury/CashSupport.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {
TFormDlgSaldo::Driver g_driver;
}

TFormDlgSaldo::Driver TFormDlgSaldo::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormDlgSaldo::TFormDlgSaldo(const QString& year, const QString& amount, QWidget* parent) : QDialog(parent), m_year(year)
{
    setObjectName(QStringLiteral("FormDlgSaldo"));
    auto* root = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    EdtImporto = new controls::TCVCurrencyEdit(this);
    EdtImporto->setObjectName(QStringLiteral("EdtImporto"));
    EdtImporto->SetMandatory(true);
    SetTrCaption(EdtImporto, QT_TR_NOOP("Specificare l'importo del saldo di cassa "), tr, CaptionRole::ToolTip);
    auto* label = TrCaption(new QLabel(this), QT_TR_NOOP("Importo"), tr);
    label->setBuddy(EdtImporto);
    row->addWidget(label);
    row->addWidget(EdtImporto, 1);
    root->addLayout(row);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("&Conferma"), QT_TR_NOOP("&Annulla"), tr, &BtnConferma, &BtnAnnulla));
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    EdtImporto->SetText(amount);
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

int TFormDlgSaldo::ShowForm(const QString& year, const QString& amount, QWidget* parent)
{
    TFormDlgSaldo dialog(year, amount, parent);
    // a driver answers as the user would: only "Conferma" closes with OK
    if (g_driver) {
        g_driver(dialog);
        return dialog.result();
    }
    return dialog.exec();
}

bool TFormDlgSaldo::Conferma()
{
    // the amount travels as its bare number
    if (!Call<sf::fnCFSaldiCassaInsUpd>(
            TreasuryProc(), { .ESER = sf::Integer::entered(m_year), .IMPORTO = EdtImporto->GetAmount() }))
        return false;
    accept();
    return true;
}

void TFormDlgSaldo::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Saldo di cassa iniziale al 01/01/") + m_year);
}

void TFormDlgSaldo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
