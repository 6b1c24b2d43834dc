/*
 * Records a disposal of units of a movable asset and hands the answer back to the caller. The
 * constructor builds the form and, when editing, loads the current row of PIBeniMobCessaz; check()
 * guards the mandatory fields and save() calls the insert or update function. The state that
 * function answers is kept in m_value, from where ShowForm() passes it out together with the date.
 */
#include "inventory/assets/dialogs/FrmDlgCessazBM.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace corvan::inventory::dialogs {

TFormDlgCessazBM::TFormDlgCessazBM(const QString& mode, const QString& key, QWidget* parent)
    : TCardDialog("FormDlgCessazBM", mode, key, KindMovable, parent)
{
    // only "Conferma" and "Annulla" end it
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    TDMInventario* dm = inv();
    setRow("PKInventario", "PIBeniMobCessaz", "IDBENEMOBCESSAZ", [dm] { return dm->PIBeniMobCessaz; });
    TDMPatrimonio* pat = TDMPatrimonio::instance();
    OpenIfClosed(pat->PIMOTIVICESSAZ);
    OpenIfClosed(dm->CIFatture);
    const CardForm card = openForm(QT_TR_NOOP("Cessazione"), QT_TR_NOOP(" Dati della cessazione"), tr);
    const auto& [top, group, form] = card;
    EdtDataCess = Named(new controls::TCVDBDateTime(group), "EdtDataCess");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data"), tr), EdtDataCess);
    EdtQta = Named(new QSpinBox(group), "EdtQta");
    EdtQta->setRange(1, 10000000);
    EdtQta->setValue(1);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Quantita'"), tr), EdtQta);
    RGTipo = Named(new controls::TCVRadioGroup(group), "RGTipo");
    RGTipo->SetColumns(2);
    // These codes pair by position with the captions in retranslateUi(): A with the first, F with
    // the second. Reordering one list alone would store the wrong type.
    RGTipo->Values = { L("A"), L("F") };
    form->addRow(RGTipo);
    codeRow(card, QT_TR_NOOP("Motivo"), tr, EdtMotivo, CBMotivo, "EdtMotivo", "CBMotivo", pat->DSMOTIVICESSAZ, "IDMOTIVOCESSAZ", { L("DESMOTIVOCESSAZ\t40\tDescrizione") });
    NoteCess = memoRow(card, "NoteCess", QT_TR_NOOP("Note"), 50, tr);
    Atto = actGroup(card, "EdtIdAttoCess", "EdtDesAttoCess", "LblAttoCess", "BtnDelAttoCess");
    auto* bill = TrCaption(new QGroupBox(this), QT_TR_NOOP("Fattura"), tr);
    // The picker works on the sales invoices of DSFattureVEN, since the invoice here is the one by
    // which the asset was sold.
    Fattura = InvoiceByDescription(bill, dm->DSFattureVEN, "EdtIdFattCess", "EdtDesFattCess", "LbFattCess", "BtnDelFattCess");
    top->addWidget(bill);
    finishLayout(top);
    // Must follow the creation of RGTipo, whose captions are set there; the default type is chosen
    // after that.
    retranslateUi();
    RGTipo->SetValue(L("A"));
    EdtDataCess->setFocus();

    if (Editing()) {
        TDataSet* row = dm->PIBeniMobCessaz;
        RGTipo->SetValue(Field(row, "FLTIPO"));
        EdtQta->setValue(qMax(1, Field(row, "QUANTITA").toInt()));
        EdtDataCess->SetText(Shown(row, "DTACESSAZ"));
        EdtMotivo->SetText(Field(row, "IDMOTIVOCESSAZ"));
        // a key set after its description brings the register's description of today
        Atto.description->SetMLText(Field(row, "DESATTO"));
        // A description may be stored without a key. The key field is then left untouched and the
        // row's own text stays.
        if (!Field(row, "IDATTO").isEmpty())
            Atto.key->SetText(Field(row, "IDATTO"));
        Fattura.description->SetMLText(Field(row, "DESFATT"));
        if (!Field(row, "IDFATT").isEmpty())
            Fattura.key->SetText(Field(row, "IDFATT"));
        NoteCess->SetMLText(Field(row, "NOTE"));
    }
}

// The owner of the patrimony module is declared before the dialog, so it is destroyed after it and
// the data sources used by the combos outlive them. Both outputs are read after run(), while the
// dialog still exists.
int TFormDlgCessazBM::ShowForm(const QString& mode, const QString& key, QString& value, QString& date)
{
    const std::unique_ptr<TDMPatrimonio> own = OwnPatrimonio();
    TFormDlgCessazBM dialog(mode, key);
    const int result = dialog.run();
    value = dialog.OutValue();
    date = BlankEmptyDate(dialog.EdtDataCess->GetText());
    return result;
}

// The base class retranslates first; the radio captions are then set again from the current
// language.
void TFormDlgCessazBM::retranslateUi()
{
    TCardDialog::retranslateUi();
    RetitleRadio(RGTipo, { tr("Attesa di cessazione"), tr("Cessazione") });
}

// The date is tested here with a message of its own; the remaining mandatory fields are left to
// the shared check, whose answer decides.
bool TFormDlgCessazBM::check()
{
    if (EdtDataCess->IsEmpty()) {
        say(tr("Dati obbligatori non inseriti o errati"), IconWarning);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

bool TFormDlgCessazBM::save()
{
    // Twelve entries at first, the last a placeholder for an answer. An update puts the row's key
    // in front and an insert adds a second placeholder at the end, so either way there are 13 and
    // the last has index 12.
    QStringList args { AssetKey(), EdtQta->text(), RGTipo->GetValue(), CBMotivo->LookupValue().trimmed(), BlankEmptyDate(EdtDataCess->GetText()),
        Fattura.key->GetText().trimmed(), Fattura.description->GetMLText().trimmed(), Atto.key->GetText().trimmed(),
        Atto.description->GetMLText().trimmed(), NoteCess->GetMLText().trimmed(), GetSessionCode(), L("?") };
    if (Editing())
        args.prepend(editedKey());
    else
        args << L("?");
    // On failure m_value keeps its former content, so a caller never receives a state from a write
    // that did not succeed.
    if (!call("PkInventario", Editing() ? "fnPIBeniMobCessazUpd" : "fnPIBeniMobCessazIns", args))
        return false;
    // Index 12 is the asset's state for both functions; adding or removing an argument above
    // shifts it.
    m_value = args.value(12);
    return true;
}

} // namespace corvan::inventory::dialogs
