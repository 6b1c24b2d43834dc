/*
 * A small modal dialog asks for a whole number and hands it back as text. Conferma closes it only
 * once the text has passed the range check, while Annulla empties the field and rejects. ShowForm
 * builds the dialog, runs it or the driver set beforehand, and copies the text out on acceptance.
 */
#include "loans/FrmNumRateMutui.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvan::loans {

namespace {
std::function<int(TFormNumRateMutui&)>& Driver()
{
    // Empty until SetDriver fills it, so ShowForm falls back to exec(); one instance serves both
    // of them.
    static std::function<int(TFormNumRateMutui&)> d;
    return d;
}
} // namespace

TFormNumRateMutui::TFormNumRateMutui(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormNumRateMutui"));
    auto* g = new QGridLayout(this);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Inserire il numero di rate"), tr), 0, 0);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("annuali da rimborsare"), tr), 1, 0);
    EdtNumRate = new QLineEdit(this);
    EdtNumRate->setObjectName(QStringLiteral("EdtNumRate"));
    g->addWidget(EdtNumRate, 0, 1, 2, 1);
    auto* row = new QHBoxLayout;
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(QStringLiteral("BtnConferma"));
    row->addStretch(1);
    row->addWidget(BtnAnnulla);
    row->addWidget(BtnConferma);
    g->addLayout(row, 2, 0, 1, 2);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    retranslateUi();
}

void TFormNumRateMutui::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Numero di rate annuali"));
}

bool TFormNumRateMutui::Conferma()
{
    bool ok = false;
    const int n = EdtNumRate->text().trimmed().toInt(&ok);
    // An empty or non-numeric text leaves ok false; "0" and "13" convert but fall outside the
    // range. In each case accept() is not reached and the dialog stays open for another try.
    if (!ok || n < 1 || n > 12) {
        ShowMsgDlg(windowTitle(), tr("Attenzione: il numero di rate annuali da rimborsare deve essere compreso fra 1 e 12."), IconWarning, BtnOk);
        return false;
    }
    accept();
    return true;
}

void TFormNumRateMutui::Annulla()
{
    EdtNumRate->clear();
    reject();
}

void TFormNumRateMutui::SetDriver(std::function<int(TFormNumRateMutui&)> driver) { Driver() = std::move(driver); }

int TFormNumRateMutui::ShowForm(QString& number, QWidget* parent)
{
    TFormNumRateMutui form(parent);
    const int result = Driver() ? Driver()(form) : form.exec();
    // After a cancel the caller's number keeps its former value.
    if (result == QDialog::Accepted)
        number = form.EdtNumRate->text().trimmed();
    return result;
}

} // namespace corvan::loans
