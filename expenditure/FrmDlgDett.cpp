/*
 * Takes quantity, unit amount and description for a new order line and writes it through a stored
 * function. Changes to the quantity or unit amount run RecomputeAmount, which shows their product
 * in a read-only field, and confirming sends that field with the rest. The dialog ends with 1 only
 * after the write has succeeded and the order lines have been reloaded.
 */
#include "expenditure/FrmDlgDett.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "expenditure/data/DMGestSpese.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
using table::Named;
} // namespace

TFormDlgDett::TFormDlgDett(QWidget* parent) : TAttributeDialog(L("FormDlgDett"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    auto* outer = new QVBoxLayout(this);
    GrpDettaglio = Named(new QGroupBox(this), "GrpDettaglio");
    auto* g = new QGridLayout(GrpDettaglio);
    LblQta = Named(new QLabel(GrpDettaglio), "LblQta");
    EdtQta = Named(new QSpinBox(GrpDettaglio), "EdtQta");
    // A minimum of 1 keeps a zero or negative quantity from being entered.
    EdtQta->setRange(1, 999999999);
    EdtQta->setValue(1);
    LblImpUni = Named(new QLabel(GrpDettaglio), "LblImpUni");
    EdtImpUni = Named(new controls::TCVCurrencyEdit(GrpDettaglio), "EdtImpUni");
    EdtImpUni->SetMandatory(true);
    LblImporto = Named(new QLabel(GrpDettaglio), "LblImporto");
    EdtImporto = Named(new controls::TCVCurrencyEdit(GrpDettaglio), "EdtImporto");
    EdtImporto->setReadOnly(true);
    LblDesDett = Named(new QLabel(GrpDettaglio), "LblDesDett");
    EdtDesDett = Named(new controls::TCVMemo(GrpDettaglio), "EdtDesDett");
    EdtDesDett->SetMultiLanguage(true);
    g->addWidget(LblQta, 0, 0);
    g->addWidget(EdtQta, 0, 1);
    g->addWidget(LblImpUni, 0, 2);
    g->addWidget(EdtImpUni, 0, 3);
    g->addWidget(LblImporto, 1, 2);
    g->addWidget(EdtImporto, 1, 3);
    g->addWidget(LblDesDett, 2, 0, Qt::AlignTop);
    g->addWidget(EdtDesDett, 2, 1, 1, 3);
    outer->addWidget(GrpDettaglio);
    addButtons(outer);
    // Removes what addButtons connected from this button to the dialog. Otherwise a click could
    // also run the inherited handling beside BtnConfermaClick, and end the dialog although the
    // write was refused.
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(EdtQta, &QSpinBox::valueChanged, this, [this] { RecomputeAmount(); });
    connect(EdtImpUni, &QLineEdit::textChanged, this, [this] { RecomputeAmount(); });
    // The starting quantity was set before the signals were connected, so the first amount has to
    // be worked out explicitly.
    RecomputeAmount();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgDett::retranslateUi()
{
    GrpDettaglio->setTitle(tr(" Dettaglio Ordine "));
    LblQta->setText(tr("Quantita'"));
    LblImpUni->setText(tr("Imp. Unitario"));
    LblImporto->setText(tr("Importo"));
    LblDesDett->setText(tr("Descr."));
    BtnConferma->setText(tr("Conferma"));
    BtnAnnulla->setText(tr("Annulla"));
}

Amount TFormDlgDett::LineAmount(int quantity, Amount unit)
{
    std::int64_t cents = 0;
    // Works in whole cents: 3 pieces at 12.50 are 3 * 1250 = 3750 cents, or 37.50. The built-in
    // reports a product beyond 64 bits, which then gives zero rather than a wrapped amount; at
    // quantity 999999999 that happens above about 92 million per piece.
    if (unit.cents() <= 0 || quantity <= 0 || __builtin_mul_overflow(unit.cents(), std::int64_t(quantity), &cents))
        return Amount();
    return Amount::fromCents(cents);
}

void TFormDlgDett::RecomputeAmount() { EdtImporto->SetAmount(LineAmount(EdtQta->value(), EdtImpUni->GetAmount())); }

void TFormDlgDett::BtnConfermaClick()
{
    TDMGestSpese* data = TDMGestSpese::instance();
    if (!data)
        return;
    // The arguments are positional and must keep this order. The order id is read from the current
    // row of CMOrdini, so that row decides which order gets the line.
    QStringList args { table::Field(data->CMOrdini, "IDORDINE"), EdtDesDett->GetMLText(),
        QString::number(EdtQta->value()), EdtImpUni->GetText(), EdtImporto->GetText(), GetSessionCode(),
        L("?") };
    // A failed call returns with the dialog still open and the entries intact, so they can be
    // corrected and sent again.
    if (!CallStoredFunction(proc(), L("pkMagazzino"), L("fnCMDettOrdiniIns"), args))
        return;
    // Done before closing, so the caller's list already holds the new line.
    table::RefreshKeepingPosition(data->CMDettOrd);
    done(1);
}

int TFormDlgDett::ShowForm()
{
    TFormDlgDett dialog;
    return dialog.run();
}

} // namespace corvan::expenditure
