#include "inventory/assets/dialogs/FrmDlgAssic.h"

#include "inventory/assets/FormUsings.h"
#include "values/TextHelpers.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/dialogs/CardPickers.h"
#include "movements/DialogHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

TFormDlgAssic::TFormDlgAssic(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TCardDialog("FormDlgAssic", mode, key, kind, parent)
{
    TrCaption(this, QT_TR_NOOP("Assicurazione"), tr, CaptionRole::WindowTitle);
    TDMInventario* dm = inv();
    // every party may insure: no custodians' condition is left on the shared list
    dm->CFCredDeb->setFilterSql(QString());
    OpenIfClosed(dm->CFCredDeb);

    auto* top = new QVBoxLayout(this);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati dell'assicurazione"), tr);
    auto* form = new QFormLayout(group);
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
    EdtDataI = Named(new controls::TCVDBDateTime(group), "EdtDataI");
    EdtDataF = Named(new controls::TCVDBDateTime(group), "EdtDataF");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data inizio"), tr), EdtDataI);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data fine"), tr), EdtDataF);
    MNote = Named(new controls::TCVMemo(group), "MNote");
    MNote->SetMultiLanguage(true);
    MNote->setMaximumHeight(60);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Note"), tr), MNote);
    top->addWidget(group);
    finishLayout(top);
    MirrorCodeAndCombo(this, EdtEnte, CBEnte, m_syncing);
    // the holder and the notes keep to their columns' sizes as they are typed
    KeepToSize(MAssic, 255);
    KeepToSize(MNote, 500);

    TDataSet* row = dm->PIAssicuraz;
    if (Editing()) {
        EdtEnte->SetText(Field(row, "IDCREDDEB"));
        MAssic->setPlainText(Field(row, "DESINTESTAT"));
        EdtPolizza->SetText(Field(row, "NUMPOLIZZA"));
        EdtValAss->SetText(Field(row, "IMPVALASSICUR").isEmpty() ? QString() : Shown(row, "IMPVALASSICUR"));
        EdtDataI->SetText(Shown(row, "DTAINIZIO"));
        EdtDataF->SetText(Shown(row, "DTAFINE"));
        MNote->SetMLText(Field(row, "NOTE"));
    } else {
        EdtDataI->SetText(NextStartDate(dm->Session(), L("PIASSICURAZ"), kind, key));
    }
}

int TFormDlgAssic::ShowForm(const QString& mode, const QString& key, int kind)
{
    TFormDlgAssic dialog(mode, key, kind);
    return dialog.run();
}

bool TFormDlgAssic::check() { return table::CheckMandatoryEdits(this); }

bool TFormDlgAssic::save()
{
    const QStringList values = InsuranceOwnerArguments(Kind(), AssetKey()) +
        QStringList { EdtEnte->GetText().trimmed(), MAssic->toPlainText().trimmed(), EdtPolizza->GetText().trimmed(), EdtValAss->GetText().trimmed(),
            BlankEmptyDate(EdtDataI->GetText()), BlankEmptyDate(EdtDataF->GetText()), MNote->GetMLText().trimmed(), GetSessionCode() };
    return insertOrUpdate("PkInventario", "PIAssicuraz", values, Field(inv()->PIAssicuraz, "IDASSICURAZ"));
}

bool TFormDlgAssic::release() { return releaseRow("PKInventario", "PIAssicuraz", Field(inv()->PIAssicuraz, "IDASSICURAZ")); }

} // namespace corvan::inventory::dialogs
