/*
 * Builds the card for one extraordinary maintenance, fills it from the current row of PIManuStr
 * when it is opened to edit, and writes it back as one positional list of values. The constructor
 * creates all the controls first and loads them afterwards, so the row's values replace the
 * defaults set during layout. save() hands the list to saveRow with the asset's owner arguments in
 * front, then refreshes PIManuStr if it is open. ShowForm keeps the TDMPatrimonio module alive
 * around the dialog, whose destructor still uses it.
 */
#include "inventory/assets/dialogs/FrmDlgManStr.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "values/TextHelpers.h"

#include <memory>

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

TFormDlgManStr::TFormDlgManStr(const QString& mode, const QString& key, const QString& invoice, int kind, QWidget* parent)
    : TCardDialog("FormDlgManStr", mode, key, kind, parent)
{
    setReleasing(Releasing::BeforeAnnulla);
    TDMInventario* dm = inv();
    // The lambda reads dm->PIManuStr each time it is called instead of fixing the query pointer
    // now. It holds dm itself by value, so the data module has to outlive the dialog.
    setRow("PKInventario", "PIManutStr", "IDMANUTSTR", [dm] { return dm->PIManuStr; });
    const CardForm card = openForm(QT_TR_NOOP("Manutenzione Straordinaria"), QT_TR_NOOP(" Dati della manutenzione"), tr);
    const auto& [top, group, form] = card;
    const CodePair type = MaintenanceTypeRow(group, form, QT_TR_NOOP("Tipo Manut."), tr, m_syncing);
    EdtTipoManut = type.edit;
    CBTipoManut = type.combo;
    codeRow(card, QT_TR_NOOP("Esecutore"), tr, EdtEsec, CBEsec, "EdtEsec", "CBEsec", dm->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione") });
    codeRow(card, QT_TR_NOOP("Funzionario"), tr, EdtFunz, CBFunz, "EdtFunz", "CBFunz", dm->DSFunzionari, "IDFUNZIONARIO", { L("DENOMINAZIONE\t40\tDenominazione") });
    EdtDataInizioL = Named(new controls::TCVDBDateTime(group), "EdtDataInizioL");
    EdtDataFineL = Named(new controls::TCVDBDateTime(group), "EdtDataFineL");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data Inizio Lavori"), tr), EdtDataInizioL);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data Fine Lavori"), tr), EdtDataFineL);
    EdtImpCosto = Named(new controls::TCVCurrencyEdit(group), "EdtImpCosto");
    EdtImpCosto->SetMandatory(true);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Costo"), tr), EdtImpCosto);
    EdtPercRiv = Named(new controls::TCVCurrencyEdit(group), "EdtPercRiv");
    EdtPercRiv->SetPercentage(true);
    // A new maintenance starts with no revaluation; when editing, the row's PERCRIVALUT replaces
    // this text further down.
    EdtPercRiv->SetText(L("0,00"));
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Perc. di rivalutazione"), tr), EdtPercRiv);
    MNote = memoRow(card, "MNote", QT_TR_NOOP("Note"), 50, tr);
    Atto = actGroup(card, "EdtIdAttoMS", "EdtDesAttoMS", "LblAttoMS", "BtnDelAtto");
    auto* bill = new QGroupBox(this);
    Fattura = InvoiceByNumber(bill);
    connect(Fattura.LblFattura, &QPushButton::clicked, this, [this] { Fattura.choose(this); });
    top->addWidget(bill);
    finishLayout(top);
    // the percentage never goes past the whole cost
    connect(EdtPercRiv, &QLineEdit::editingFinished, this, [this] {
        // GetValue4 returns the number multiplied by Scale, hence the scaled limit: 100,01 is cut
        // to 100,00, while 100,00 stays as typed. editingFinished comes from the user leaving the
        // field or pressing Enter, so a percentage loaded with SetText does not pass through here.
        if (EdtPercRiv->GetValue4() > 100 * controls::TCVCurrencyEdit::Scale)
            EdtPercRiv->SetText(L("100,00"));
    });

    if (Editing()) {
        // The values come from wherever the query's cursor stands, without a search by key, so the
        // caller must have PIManuStr on the row to be changed.
        TDataSet* row = dm->PIManuStr;
        EdtTipoManut->SetText(Field(row, "IDTIPOMANUT"));
        MNote->SetMLText(Field(row, "NOTE"));
        // The key goes in before the description: in the opposite order, a description brought in
        // by the key could replace the stored one.
        Atto.key->SetText(Field(row, "IDATTO"));
        // the stored description wins over the act's
        Atto.description->SetMLText(Field(row, "DESATTO"));
        EdtFunz->SetText(Field(row, "IDFUNZIONARIO"));
        EdtEsec->SetText(Field(row, "IDCREDDEB"));
        // This has to run before the test after the block, which reads the edit and not the row: a
        // stored IDFATT stays, a blank one lets the invoice passed to the constructor in.
        Fattura.EdtIdFatt->SetText(Field(row, "IDFATT"));
        EdtDataInizioL->SetText(Shown(row, "DTAINIZIOLAV"));
        EdtDataFineL->SetText(Shown(row, "DTAFINELAV"));
        EdtPercRiv->SetText(Shown(row, "PERCRIVALUT"));
        // A missing cost stays blank and does not become a formatted zero, so the mandatory field
        // can still be told apart from a real cost of 0,00.
        EdtImpCosto->SetText(Field(row, "IMPCOSTO").isEmpty() ? QString() : Shown(row, "IMPCOSTO"));
    }
    // a maintenance keeps its own invoice; a new one, or one without, takes the invoice it was opened from
    if ((!Editing() || Fattura.EdtIdFatt->GetText().trimmed().isEmpty()) && !invoice.trimmed().isEmpty())
        Fattura.EdtIdFatt->SetText(invoice.trimmed());
}

TFormDlgManStr::~TFormDlgManStr()
{
    // The module may not exist when the dialog is destroyed, so the instance is tested before the
    // list of maintenance types is closed.
    if (TDMPatrimonio* pat = TDMPatrimonio::instance())
        pat->PITipiManut->close();
}

int TFormDlgManStr::ShowForm(const QString& mode, const QString& key, const QString& invoice, int kind)
{
    // Declared before the dialog on purpose: locals are destroyed in reverse order, so the
    // dialog's destructor runs while the module held here still exists.
    const std::unique_ptr<TDMPatrimonio> own = OwnPatrimonio();
    TFormDlgManStr dialog(mode, key, invoice, kind);
    return dialog.run();
}

bool TFormDlgManStr::check() { return table::CheckMandatoryEdits(this); }

bool TFormDlgManStr::save()
{
    // The order is part of the call and differs from the order on the form: the official comes
    // after the cost and the percentage, and the session code closes the list. A field added or
    // moved here must match the parameters of the stored function.
    const QStringList values = OwnerArguments(Kind(), AssetKey()) +
        QStringList { EdtTipoManut->GetText().trimmed(), Atto.key->GetText().trimmed(), Atto.description->GetMLText().trimmed(),
            EdtEsec->GetText().trimmed(), Fattura.EdtIdFatt->GetText().trimmed(), BlankEmptyDate(EdtDataInizioL->GetText()),
            BlankEmptyDate(EdtDataFineL->GetText()), EdtImpCosto->GetText(), EdtPercRiv->GetText().trimmed(), EdtFunz->GetText().trimmed(),
            MNote->GetMLText().trimmed(), GetSessionCode() };
    // A failed write leaves before the refresh, so the list keeps the rows and position it had.
    if (!saveRow(values))
        return false;
    // the caller's list is up to date when the dialog returns
    if (inv()->PIManuStr->active())
        table::RefreshKeepingPosition(inv()->PIManuStr);
    return true;
}

} // namespace corvan::inventory::dialogs
