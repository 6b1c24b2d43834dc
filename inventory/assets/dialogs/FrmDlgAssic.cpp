/*
 * Edits one insurance of an asset: insurer, holder, policy number, insured value, period and
 * notes. The constructor names the row's table and stored package, builds the fields, and fills
 * them from the list's current row or proposes a start date for a new one. ShowForm opens the
 * dialog; check and save supply the validation and the ordered values that the base class's
 * saveRow receives.
 */
#include "inventory/assets/dialogs/FrmDlgAssic.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/dialogs/CardPickers.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

// When modifying, the values come from the current row of PIAssicuraz, so the list must already
// stand on the row to edit.
TFormDlgAssic::TFormDlgAssic(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TCardDialog("FormDlgAssic", mode, key, kind, parent)
{
    TDMInventario* dm = inv();
    // The last argument is a function returning the query, and the lambda copies the module
    // pointer, so it does not depend on this constructor's locals.
    setRow("PKInventario", "PIAssicuraz", "IDASSICURAZ", [dm] { return dm->PIAssicuraz; });
    // every party may insure: no custodians' condition is left on the shared list
    openAllParties();
    const CardForm card = openForm(QT_TR_NOOP("Assicurazione"), QT_TR_NOOP(" Dati dell'assicurazione"), tr);
    const auto& [top, group, form] = card;
    EdtEnte = Named(new controls::TCVEdit(group), "EdtEnte");
    EdtEnte->setMaxLength(9);
    EdtEnte->SetMandatory(true);
    EdtEnte->SetLookupSource(dm->DSCredDeb);
    EdtEnte->SetLookupField(L("IDCREDDEB"));
    CBEnte = Combo(group, "CBEnte", dm->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione"), L("IDCREDDEB\t10\tCodice") });
    auto* insurer = new QHBoxLayout;
    insurer->addWidget(EdtEnte);
    insurer->addWidget(CBEnte, 1);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Ente Assicuratore"), tr), insurer);
    MAssic = Named(new controls::TCVMemo(group), "MAssic");
    MAssic->setMaximumHeight(50);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Intestatario dell'Assicurazione"), tr), MAssic);
    EdtPolizza = Named(new controls::TCVEdit(group), "EdtPolizza");
    EdtPolizza->setMaxLength(30);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Num. Polizza"), tr), EdtPolizza);
    EdtValAss = Named(new controls::TCVCurrencyEdit(group), "EdtValAss");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Val. Assicurato"), tr), EdtValAss);
    periodRows(card, EdtDataI, EdtDataF);
    MNote = memoRow(card, "MNote", QT_TR_NOOP("Note"), 60, tr);
    top->addWidget(group);
    finishLayout(top);
    // Keeps the typed code and the combo on the same party. It is connected before the code is
    // filled in below.
    MirrorCodeAndCombo(this, EdtEnte, CBEnte, m_syncing);
    // the holder and the notes keep to their columns' sizes as they are typed
    KeepToSize(MAssic, 255);
    KeepToSize(MNote, 500);

    TDataSet* row = dm->PIAssicuraz;
    if (Editing()) {
        EdtEnte->SetText(Field(row, "IDCREDDEB"));
        MAssic->setPlainText(Field(row, "DESINTESTAT"));
        EdtPolizza->SetText(Field(row, "NUMPOLIZZA"));
        // A missing value leaves the field blank, so the user can tell it from an insured value of
        // zero.
        EdtValAss->SetText(Field(row, "IMPVALASSICUR").isEmpty() ? QString() : Shown(row, "IMPVALASSICUR"));
        EdtDataI->SetText(Shown(row, "DTAINIZIO"));
        EdtDataF->SetText(Shown(row, "DTAFINE"));
        MNote->SetMLText(Field(row, "NOTE"));
    } else {
        // Worked out from the insurances stored for the same owner, hence the kind and key; the
        // user may still change it.
        EdtDataI->SetText(NextStartDate(dm->Session(), L("PIASSICURAZ"), kind, key));
    }
}

int TFormDlgAssic::ShowForm(const QString& mode, const QString& key, int kind) { return Open<TFormDlgAssic>(mode, key, kind); }

// Checks only the fields marked mandatory, such as the insurer's code set so in the constructor.
bool TFormDlgAssic::check() { return table::CheckMandatoryEdits(this); }

// The values are matched by position: the owner's arguments first, then the fields, and the
// session code last. A field added or moved here needs the same change in the stored function's
// parameters.
bool TFormDlgAssic::save()
{
    const QStringList values = InsuranceOwnerArguments(Kind(), AssetKey()) +
        QStringList { EdtEnte->GetText().trimmed(), MAssic->toPlainText().trimmed(), EdtPolizza->GetText().trimmed(), EdtValAss->GetText().trimmed(),
            BlankEmptyDate(EdtDataI->GetText()), BlankEmptyDate(EdtDataF->GetText()), MNote->GetMLText().trimmed(), GetSessionCode() };
    return saveRow(values);
}

} // namespace corvan::inventory::dialogs
