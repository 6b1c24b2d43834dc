/*
 * Edits one article row of an invoice, filled from the price list or by hand. Choosing a list
 * entry copies its code, description, rate and price into the fields, which stay separate from the
 * entry and are what save sends. The line amount is always price times quantity, recomputed when
 * either changes. A discount works on m_basePrice, the last price that did not itself come from a
 * discount, and m_discounting tells the two cases apart. load reuses the same handlers, so it sets
 * its fields in a fixed order.
 */
#include "invoices/FrmDlgDettArt.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DMIva.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

using table::AmountOf;
using table::Field;
using table::Named;
QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFormDlgDettArt::TFormDlgDettArt(const QString& idFatt, const QString& mode, QWidget* parent)
    : TDlgDettRow("FormDlgDettArt", idFatt, mode, parent)
{
    TDMIva* iva = Iva();
    m_list = new TDataSource(iva ? iva->CIListino : nullptr, this);
    m_rates = new TDataSource(iva ? iva->CIAliquote : nullptr, this);

    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    int r = 0;
    // Places the label on the current grid row, so it must be called before that row's last field,
    // which advances r.
    const auto label = [&](QLabel*& l) {
        l = new QLabel(this);
        g->addWidget(l, r, 0, Qt::AlignTop);
    };
    label(m_lblListino);
    EdtCodListino = Named(new controls::TCVEdit(this), "EdtCodListino");
    EdtCodListino->SetMandatory(true);
    EdtCodListino->setMaximumWidth(120);
    DBLkListino = table::Combo(this, "DBLkListino", m_list, "CODART",
        { L("DESDETTART\t40\tDescrizione"), L("CODART\t12\tCodice"), L("IMPUNI\t10\tPrezzo") });
    DBLkListino->SetMultiLanguage(true);
    DBLkListino->setMinimumWidth(300);
    g->addWidget(EdtCodListino, r, 1);
    g->addWidget(DBLkListino, r++, 2, 1, 3);
    label(m_lblCodArt);
    EdtCodArt = Named(new controls::TCVEdit(this), "EdtCodArt");
    EdtCodArt->SetMandatory(true);
    EdtCodArt->setMaxLength(20);
    EdtCodArt->setMaximumWidth(120);
    MDesArt = Named(new controls::TCVMemo(this), "MDesArt");
    MDesArt->SetMultiLanguage(true);
    MDesArt->setMaximumHeight(60);
    g->addWidget(EdtCodArt, r, 1, Qt::AlignTop);
    g->addWidget(MDesArt, r++, 2, 1, 3);
    label(m_lblAliq);
    EdtCodIva = Named(new controls::TCVEdit(this), "EdtCodIva");
    EdtCodIva->SetMandatory(true);
    EdtCodIva->setMaximumWidth(120);
    DBLkAliq = rateCombo("DBLkAliq", m_rates);
    g->addWidget(EdtCodIva, r, 1);
    g->addWidget(DBLkAliq, r++, 2, 1, 3);
    label(m_lblImpUni);
    EdtImpUni = Named(new controls::TCVCurrencyEdit(this), "EdtImpUni");
    g->addWidget(EdtImpUni, r, 1);
    m_lblSconto = new QLabel(this);
    g->addWidget(m_lblSconto, r, 2, Qt::AlignRight);
    SpinSconto = Named(new QSpinBox(this), "SpinSconto");
    // The range keeps the factor in Discounted between the whole price and zero, and never
    // negative.
    SpinSconto->setRange(0, 100);
    g->addWidget(SpinSconto, r++, 3);
    label(m_lblQuantita);
    EdtQuantita = Named(new controls::TCVCurrencyEdit(this), "EdtQuantita");
    EdtQuantita->SetShowSymbol(false);
    g->addWidget(EdtQuantita, r++, 1);
    label(m_lblImporto);
    EdtImporto = Named(new controls::TCVCurrencyEdit(this), "EdtImporto");
    // Disabled because it is worked out from price and quantity; it is not sent when the row is
    // saved either.
    EdtImporto->SetEnabled(false);
    g->addWidget(EdtImporto, r++, 1);
    g->setColumnStretch(4, 1);
    outer->addLayout(g);
    addFoot(outer);

    mirror(EdtCodListino, DBLkListino, [this] { entryChosen(); });
    mirror(EdtCodIva, DBLkAliq);
    connect(EdtImpUni, &QLineEdit::textChanged, this, [this] { priceChanged(); });
    connect(EdtQuantita, &QLineEdit::textChanged, this, [this] { computeAmount(); });
    // editingFinished comes on Enter or when the focus leaves, so a half-typed 15 does not first
    // discount by 1 percent.
    connect(SpinSconto, &QSpinBox::editingFinished, this, [this] { SpinScontoExit(); });

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgDettArt::retranslateUi()
{
    TDlgDettRow::retranslateUi();
    setWindowTitle(tr("Dettaglio Articolo"));
    m_lblListino->setText(tr("Cod. Listino"));
    m_lblCodArt->setText(tr("Cod. Articolo"));
    m_lblAliq->setText(tr("Aliquota"));
    m_lblImpUni->setText(tr("Imp. Unitario"));
    m_lblQuantita->setText(tr("Quantita'"));
    m_lblImporto->setText(tr("Importo"));
    m_lblSconto->setText(tr("Sconto %"));
}

// What is left of the price is passed as a percentage in ten-thousandths: a 15 percent discount
// gives 85 * 10000 = 850000, so 200.00 becomes 170.00.
Amount TFormDlgDettArt::Discounted(Amount price, int percent) { return price.percent(qint64(100 - percent) * 10000); }

void TFormDlgDettArt::entryChosen()
{
    TDMIva* iva = Iva();
    TDataSet* entry = iva ? iva->CIListino : nullptr;
    // With no entry selected the fields keep what they hold, so an article that is not in the
    // price list can still be typed by hand.
    if (DBLkListino->LookupValue().isEmpty() || !entry || !entry->active() || entry->isEmpty())
        return;
    // The values come from the current row of CIListino and not from the combo, so that row has to
    // be the chosen entry when this runs.
    EdtCodArt->SetText(Field(entry, "CODART"));
    MDesArt->SetMLText(Field(entry, "DESDETTART"));
    EdtCodIva->SetText(Field(entry, "IDALIQ"));
    // Goes through priceChanged, which makes the list price the new base for discounts.
    EdtImpUni->SetAmount(AmountOf(entry, "IMPUNI"));
    EdtQuantita->SetText(L("1,00"));
}

void TFormDlgDettArt::priceChanged()
{
    // A price written by SpinScontoExit must not become the base, or discounts would pile up: from
    // 100.00, 10 percent and then 20 percent would give 72.00 and not 80.00.
    if (!m_discounting)
        m_basePrice = EdtImpUni->GetAmount();
    computeAmount();
}

void TFormDlgDettArt::computeAmount()
{
    const Amount price = EdtImpUni->GetAmount();
    // A blank quantity or a zero price gives a zero amount. Otherwise 12.50 with quantity 3 gives
    // 37.50.
    const bool blank = EdtQuantita->text().trimmed().isEmpty();
    EdtImporto->SetAmount(price.isZero() || blank ? Amount() : price.timesRate(EdtQuantita->GetValue4()));
}

void TFormDlgDettArt::SpinScontoExit()
{
    // The flag is up only around SetAmount, whose change signal runs priceChanged at once.
    // Starting from the base makes the step repeatable, and a discount of 0 brings the full price
    // back.
    m_discounting = true;
    EdtImpUni->SetAmount(Discounted(m_basePrice, SpinSconto->value()));
    m_discounting = false;
    computeAmount();
}

void TFormDlgDettArt::load()
{
    TDMIva* iva = Iva();
    if (!iva)
        return;
    // the code locates its entry first, then the row's own values stand
    loadRow({iva->CIListino, iva->CIAliquote}, iva->CIDettArt,
            [this](TDataSet* row) {
                // May set off entryChosen, which would fill the fields with the list's present
                // values. The lines below then put back what the row itself holds.
                EdtCodListino->SetText(Field(row, "CODART"));
                EdtCodArt->SetText(Field(row, "CODART"));
                // The multi-language text goes in here and comes out through GetMLText in save, so
                // the other language versions are kept with the one shown.
                MDesArt->SetMLText(Field(row, "DESDETTART"));
                EdtCodIva->SetText(Field(row, "IDALIQ"));
                // The stored price becomes m_basePrice through priceChanged, so a discount given
                // while editing is taken from the price as saved.
                EdtImpUni->SetAmount(AmountOf(row, "IMPUNI"));
                EdtQuantita->SetText(Field(row, "QUANTITA"));
                // Last, because setting the price and the quantity has each time recomputed the
                // amount, and the stored one has to stand.
                EdtImporto->SetAmount(AmountOf(row, "IMPORTO"));
            },
            {EdtCodListino, DBLkListino});
}

bool TFormDlgDettArt::save()
{
    TDMIva* iva = Iva();
    // The discount has no argument of its own: it reaches the row only through the price already
    // reduced.
    const QString code = EdtCodArt->GetText().trimmed(), description = MDesArt->GetMLText(), price = EdtImpUni->GetText(),
                  rate = EdtCodIva->GetText().trimmed(), quantity = EdtQuantita->GetText();
    if (IsModifica()) {
        TDataSet* row = iva ? iva->CIDettArt : nullptr;
        // The row's key and its price list key come from the current row of CIDettArt, so an
        // update keeps the link to the original list entry whatever the combo shows. That row must
        // not move while the dialog is open.
        QStringList args{Field(row, "IDDETTART"), Field(row, "IDLISTINO"), code, description, price, rate, quantity, IdFatt(), GetSessionCode()};
        return CallStoredFunction(proc(), L("pkIVAFattAliqRit"), L("fnCIDettArtUpd"), args);
    }
    // the entry the code located, none for a code the price list does not hold
    const QString entry = DBLkListino->LookupValue().isEmpty() ? QString() : Field(iva ? iva->CIListino : nullptr, "IDLISTINO");
    // The order differs from the update: there is no row key, the list key leads, and one more
    // argument closes the list.
    QStringList args{entry, code, description, price, rate, quantity, IdFatt(), GetSessionCode(), L("?")};
    return CallStoredFunction(proc(), L("pkIVAFattAliqRit"), L("fnCIDettArtIns"), args);
}

int TFormDlgDettArt::ShowForm(const QString& idFatt, const QString& mode) { return Run<TFormDlgDettArt>(idFatt, mode); }

} // namespace corvan::invoices
