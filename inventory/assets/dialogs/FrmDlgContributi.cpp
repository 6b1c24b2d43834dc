/*
 * Builds the card for one contribution, fills it from the current row when editing and turns the
 * fields into the positional arguments of a stored call. The constructor registers the row with
 * the base card first, since save() hands its values to the base's saveRow(). check() refuses a
 * contribution without a date or an amount.
 */
#include "inventory/assets/dialogs/FrmDlgContributi.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

TFormDlgContributi::TFormDlgContributi(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TCardDialog("FormDlgContributi", mode, key, kind, parent)
{
    // The dataset is passed as a function, so it is looked up at each call and comes back null
    // without an inventory module.
    setRow("PkInventario", "PIContributi", "IDCONTRIBUTO", [this] { return inv() ? inv()->PIContributi : nullptr; });
    const CardForm card = openForm(QT_TR_NOOP("Contributo"), QT_TR_NOOP(" Dati del contributo"), tr);
    const auto& [top, group, form] = card;
    EdtData = Named(new controls::TCVDBDateTime(group), "EdtData");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data"), tr), EdtData);
    EdtImporto = Named(new controls::TCVCurrencyEdit(group), "EdtImporto");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Importo"), tr), EdtImporto);
    EdtAnno = Named(new controls::TCVEdit(group), "EdtAnno");
    EdtAnno->setMaxLength(4);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Anno inizio ammortamento"), tr), EdtAnno);
    MNoteVarBen = memoRow(card, "MNoteVarBen", QT_TR_NOOP("Descrizione"), 70, tr);
    top->addWidget(group);
    finishLayout(top);

    TDataSet* row = inv() ? inv()->PIContributi : nullptr;
    if (Editing() && row) {
        EdtData->SetText(Shown(row, "DTACONTR"));
        EdtAnno->SetText(Field(row, "ANNOINIAMMORT"));
        MNoteVarBen->SetMLText(Field(row, "DESCRCONTR"));
        // A missing amount stays an empty text and does not go through the formatting of Shown().
        EdtImporto->SetText(Field(row, "IMPORTO").isEmpty() ? QString() : Shown(row, "IMPORTO"));
    }
}

int TFormDlgContributi::ShowForm(const QString& mode, const QString& key, int kind) { return Open<TFormDlgContributi>(mode, key, kind); }

bool TFormDlgContributi::check()
{
    // An amount of zero counts as not entered; the year and the description may stay blank.
    if (EdtData->IsEmpty() || EdtImporto->GetValue4() == 0) {
        say(tr("Dati obbligatori non inseriti o errati: specificare la data e l'importo."), IconWarning);
        return false;
    }
    return true;
}

bool TFormDlgContributi::save()
{
    // The order is part of the call: owner arguments, date, year, description, amount, session
    // code.
    const QStringList values = OwnerArguments(Kind(), AssetKey()) +
        QStringList { BlankEmptyDate(EdtData->GetText()), EdtAnno->GetText().trimmed(), MNoteVarBen->GetMLText().trimmed(),
            EdtImporto->GetText(), GetSessionCode() };
    return saveRow(values);
}

} // namespace corvan::inventory::dialogs
