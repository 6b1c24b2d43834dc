/*
 * Edits one VAT rate row of an invoice and keeps tax and difference in step with what is typed. A
 * change of rate code or taxable amount runs taxableChanged, which writes the computed tax and
 * then refreshes the difference; a tax typed by hand runs only taxChanged, so it stands and just
 * the difference moves. During loading m_loading holds back the two amount handlers, so stored
 * figures are shown as saved. save hands the texts of the fields to a stored function, one for
 * inserting and one for updating.
 */
#include "invoices/FrmDlgDettAliq.h"

#include "core/controls/CVCalcButton.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DMIva.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace corvan::invoices {

namespace {

using table::AmountOf;
using table::Field;
using table::Named;
QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFormDlgDettAliq::TFormDlgDettAliq(const QString& idFatt, const QString& mode, QWidget* parent)
    : TDlgDettRow("FormDlgDettAliq", idFatt, mode, parent)
{
    TDMIva* iva = Iva();
    m_rates = new TDataSource(iva ? iva->CIAliquote : nullptr, this);
    // Sums all rows of the invoice in the working table, the one being edited included.
    CfSumImp = lookup("CfSumImp",
                      L("SELECT SUM(IMPONIBILE) AS SIMPONIBILE, SUM(IMPOSTA) AS SIMPOSTA FROM CIFATTALIQTMP WHERE IDFATT = :Piffatt"), {},
                      nullptr, QString());
    CfSumImp->setColumnType(L("SIMPONIBILE"), FieldType::Amount);
    CfSumImp->setColumnType(L("SIMPOSTA"), FieldType::Amount);

    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    m_lblCodIva = new QLabel(this);
    EdtCodIva = Named(new controls::TCVEdit(this), "EdtCodIva");
    EdtCodIva->SetMandatory(true);
    EdtCodIva->setMaximumWidth(80);
    DBLkCBAliq = rateCombo("DBLkCBAliq", m_rates);
    DBLkCBAliq->SetMandatory(true);
    g->addWidget(m_lblCodIva, 0, 0);
    g->addWidget(EdtCodIva, 0, 1);
    g->addWidget(DBLkCBAliq, 0, 2, 1, 2);

    m_lblImponibile = new QLabel(this);
    EdtImponibile = Named(new controls::TCVCurrencyEdit(this), "EdtImponibile");
    BtnCalcImponibile = Named(new controls::TCVCalcButton(this), "BtnCalcImponibile");
    BtnCalcImponibile->SetEdit(EdtImponibile);
    auto* taxable = new QHBoxLayout;
    taxable->addWidget(EdtImponibile, 1);
    taxable->addWidget(BtnCalcImponibile);
    g->addWidget(m_lblImponibile, 1, 0);
    g->addLayout(taxable, 1, 1, 1, 2);

    m_lblImposta = new QLabel(this);
    EdtImposta = Named(new controls::TCVCurrencyEdit(this), "EdtImposta");
    g->addWidget(m_lblImposta, 2, 0);
    g->addWidget(EdtImposta, 2, 1, 1, 2);
    m_lblScarto = new QLabel(this);
    EdtScarto = Named(new controls::TCVCurrencyEdit(this), "EdtScarto");
    // Disabled because the value is always derived: it is the shown tax less the computed one.
    EdtScarto->SetEnabled(false);
    g->addWidget(m_lblScarto, 3, 0);
    g->addWidget(EdtScarto, 3, 1, 1, 2);
    m_lblTotImponibile = new QLabel(this);
    EdtTotImponibile = Named(new controls::TCVCurrencyEdit(this), "EdtTotImponibile");
    EdtTotImponibile->SetEnabled(false);
    g->addWidget(m_lblTotImponibile, 4, 0);
    g->addWidget(EdtTotImponibile, 4, 1, 1, 2);
    g->setColumnStretch(3, 1);
    outer->addLayout(g);
    addFoot(outer);

    mirror(EdtCodIva, DBLkCBAliq, [this] { taxableChanged(); });
    // Without the test on m_loading, setting the taxable amount from the row would recompute the
    // tax and the difference as if the clerk had typed it.
    connect(EdtImponibile, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            taxableChanged();
    });
    connect(EdtImposta, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            taxChanged();
    });

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgDettAliq::retranslateUi()
{
    TDlgDettRow::retranslateUi();
    setWindowTitle(tr("Dettaglio Aliquota"));
    m_lblCodIva->setText(tr("Cod. IVA"));
    m_lblImponibile->setText(tr("Imponibile"));
    m_lblImposta->setText(tr("Imposta"));
    m_lblScarto->setText(tr("Scarto"));
    m_lblTotImponibile->setText(tr("Totale imponibile"));
}

// A rate of 22 percent arrives as 220000, so 100.05 gives 22.011 and comes out as 22.01.
Amount TFormDlgDettAliq::Tax(Amount taxable, qint64 rate4) { return taxable.percent(rate4); }

qint64 TFormDlgDettAliq::rate() const
{
    TDMIva* iva = Iva();
    const QString code = EdtCodIva->GetText().trimmed();
    // The search also leaves the shared CIAliquote on the row of the code, which the lines below
    // read. A blank or unknown code counts as rate 0, so the computed tax becomes zero.
    if (!iva || code.isEmpty() || !locateText(iva->CIAliquote, L("IDALIQ"), code))
        return 0;
    TField* f = iva->CIAliquote->findField(L("ALIQ"));
    // ALIQ is a percentage: 5.5 becomes 55000. Rounding instead of truncating keeps a
    // floating-point value a hair under the whole number from losing a unit.
    return f && !f->isNull() ? std::llround(f->asFloat() * 10000) : 0;
}

Amount TFormDlgDettAliq::computedTax() const { return Tax(EdtImponibile->GetAmount(), rate()); }

void TFormDlgDettAliq::taxableChanged()
{
    // A tax typed by hand is lost here, since a new taxable amount or code starts again from the
    // computed tax.
    const Amount tax = computedTax();
    if (EdtImposta->GetAmount() != tax)
        EdtImposta->SetAmount(tax);
    // Needed when the tax box keeps its value and so raises no signal. With 100.00 at 22 percent
    // and 22.01 typed, the difference is 0.01; changing the taxable amount to 100.05 computes
    // 22.01, the box stays as it is, and the difference still has to drop to 0.00.
    taxChanged();
}

void TFormDlgDettAliq::taxChanged()
{
    // Positive when the shown tax is above the computed one: 22.01 against 22.00 gives 0.01. The
    // test for empty text below makes a zero difference appear in a box that was still blank.
    const Amount difference = EdtImposta->GetAmount() - computedTax();
    if (EdtScarto->GetAmount() != difference || EdtScarto->text().isEmpty())
        EdtScarto->SetAmount(difference);
}

void TFormDlgDettAliq::load()
{
    TDMIva* iva = Iva();
    if (!iva)
        return;
    loadRow({iva->CIAliquote}, iva->CIFattAliq,
            [this](TDataSet* row) {
                // The code goes first and the amounts after it, so that whatever the code sets off
                // is overwritten by the stored figures.
                EdtCodIva->SetText(Field(row, "IDALIQ"));
                EdtImponibile->SetAmount(AmountOf(row, "IMPONIBILE"));
                EdtImposta->SetAmount(AmountOf(row, "IMPOSTA"));
                EdtScarto->SetAmount(AmountOf(row, "VALSCARTO"));
            },
            {EdtCodIva, DBLkCBAliq});
    if (!IsModifica())
        return;
    CfSumImp->close();
    CfSumImp->paramByName(L("Piffatt")).setValue(IdFatt().toLongLong());
    CfSumImp->open();
    // Read once at loading, so the total does not follow what is typed in the dialog. On an insert
    // it is not filled.
    EdtTotImponibile->SetAmount(AmountOf(CfSumImp, "SIMPONIBILE"));
}

bool TFormDlgDettAliq::save()
{
    // Both stored functions get the same list in the same order, so a change to it has to suit the
    // two of them. The amounts go as the text shown in the fields.
    QStringList args{IdFatt(),
                     EdtCodIva->GetText().trimmed(),
                     L("0"),
                     EdtImponibile->GetText(),
                     EdtImposta->GetText(),
                     EdtScarto->GetText(),
                     GetSessionCode()};
    return CallStoredFunction(proc(), L("pkIVAFattAliqRit"), IsModifica() ? L("fnCIFattAliqTmpUpd") : L("fnCIFattAliqTmpIns"), args);
}

void TFormDlgDettAliq::unload() { CfSumImp->close(); }

int TFormDlgDettAliq::ShowForm(const QString& idFatt, const QString& mode) { return Run<TFormDlgDettAliq>(idFatt, mode); }

} // namespace corvan::invoices
