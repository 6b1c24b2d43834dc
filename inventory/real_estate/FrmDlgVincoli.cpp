#include "inventory/real_estate/FrmDlgVincoli.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmDMBeniImmob.h"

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
#include "inventory/assets/FrmDMInventario.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

TFormDlgVincoli::TFormDlgVincoli(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TCardDialog("FormDlgVincoli", mode, key, kind, parent)
{
    TDMInventario* dm = inv();
    TDMBeniImmob* bi = TDMBeniImmob::instance();
    setRow("PKInventarioBis", "PIVincoli", "IDVINCOLO", [] { return TDMBeniImmob::instance()->PIVincoli; });
    // every registered subject may hold a constraint
    openAllParties();
    const CardForm card = openForm(QT_TR_NOOP("Gestione Vincoli"), QT_TR_NOOP(" Dati del vincolo"), tr);
    const auto& [top, group, form] = card;
    RGFLCat = Named(new controls::TCVRadioGroup(group), "RGFLCat");
    RGFLCat->Values = { L("S"), L("G"), L("D") };
    RGFLCat->SetItems(QStringList(3));
    RGFLCat->SetColumns(3);
    form->addRow(RGFLCat);
    codeRow(card, QT_TR_NOOP("Cod."), tr, EdtTipoVinc, CBTipoVinc, "EdtTipoVinc", "CBTipoVinc", bi->DSTipiVincolo, "IDTIPOVINCOLO", { L("DESTIPOVINCOLO\t40\tDescrizione"), L("FLCATEGORIA\t4\tCat.") });
    EdtTipoVinc->SetMandatory(true);
    codeRow(card, QT_TR_NOOP("Titolare"), tr, EdtCredDeb, CBCredDeb, "EdtCredDeb", "CBCredDeb", dm->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione") });
    MNote = memoRow(card, "MNote", QT_TR_NOOP("Note"), 50, tr);
    top->addWidget(group);
    const auto period = [&](const char* caption, Picker& act, controls::TCVDBDateTime*& date, const char* dateName, const char* keyName,
                            const char* descriptionName, const char* labelName, const char* clearName) {
        auto* box = TrCaption(new QGroupBox(this), caption, tr);
        auto* v = new QVBoxLayout(box);
        auto* d = new QHBoxLayout;
        date = Named(new controls::TCVDBDateTime(box), dateName);
        d->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Data"), tr));
        d->addWidget(date);
        d->addStretch();
        v->addLayout(d);
        auto* actBox = new QGroupBox(box);
        act = ActPicker(actBox, keyName, descriptionName, labelName, clearName);
        v->addWidget(actBox);
        top->addWidget(box);
    };
    period(QT_TR_NOOP(" Inizio "), AttoInizio, EdtDataI, "EdtDataI", "EdtIdAttoI", "MDesAttoI", "LblAttoI", "BtnDelAttoI");
    period(QT_TR_NOOP(" Fine "), AttoFine, EdtDataF, "EdtDataF", "EdtIdAttoF", "MDesAttoF", "LblAttoF", "BtnDelAttoF");
    finishLayout(top);
    retranslateUi();

    OpenIfClosed(bi->PITipiVincolo);
    TDataSet* row = bi->PIVincoli;
    if (Editing()) {
        RGFLCat->SetValue(Field(row, "FLCATEGORIA"));
        filterTypes();
        EdtTipoVinc->SetText(Field(row, "IDTIPOVINCOLO"));
        EdtDataI->SetText(Shown(row, "DTAINIZIO"));
        EdtDataF->SetText(Shown(row, "DTAFINE"));
        AttoInizio.key->SetText(Field(row, "IDATTOCOSTITUZ"));
        AttoFine.key->SetText(Field(row, "IDATTOCESSAZ"));
        MNote->SetMLText(Field(row, "NOTE"));
        // the stored descriptions win over the acts'
        AttoInizio.description->SetMLText(Field(row, "DESATTOCOSTITUZ"));
        AttoFine.description->SetMLText(Field(row, "DESATTOCESSAZ"));
        EdtCredDeb->SetText(Field(row, "IDCREDDEB"));
    } else {
        RGFLCat->SetItemIndex(0);
        filterTypes();
    }
    connect(RGFLCat, &controls::TCVRadioGroup::OnChange, this, [this] { filterTypes(); });
}

TFormDlgVincoli::~TFormDlgVincoli()
{
    if (TDMBeniImmob* bi = TDMBeniImmob::instance()) {
        bi->PITipiVincolo->close();
        bi->PITipiVincolo->setFilterSql(QString());
    }
}

int TFormDlgVincoli::ShowForm(const QString& mode, const QString& key, int kind) { return Open<TFormDlgVincoli>(mode, key, kind); }

void TFormDlgVincoli::retranslateUi()
{
    TCardDialog::retranslateUi();
    if (!RGFLCat)
        return;
    const int index = RGFLCat->ItemIndex();
    RGFLCat->SetItems({ tr("Servitù"), tr("Gravami"), tr("Diritti") });
    RGFLCat->SetItemIndex(index);
}

void TFormDlgVincoli::filterTypes()
{
    TCVOraQuery* types = TDMBeniImmob::instance()->PITipiVincolo;
    const QString kept = EdtTipoVinc->GetText();
    types->close();
    types->setFilterSql(L("t.FLCATEGORIA = :FLCATEGORIA"));
    types->paramByName(L("FLCATEGORIA")).setValue(RGFLCat->GetValue());
    types->open();
    // the combo shows the type again when it is of the category
    EdtTipoVinc->SetText(QString());
    EdtTipoVinc->SetText(kept);
}

bool TFormDlgVincoli::check() { return table::CheckMandatoryEdits(this); }

bool TFormDlgVincoli::save()
{
    const QStringList values = OwnerArguments(Kind(), AssetKey()).mid(0, 4) +
        QStringList { EdtTipoVinc->GetText().trimmed(), EdtCredDeb->GetText().trimmed(), AttoInizio.key->GetText().trimmed(),
            AttoInizio.description->GetMLText().trimmed(), AttoFine.key->GetText().trimmed(), AttoFine.description->GetMLText().trimmed(),
            BlankEmptyDate(EdtDataI->GetText()), BlankEmptyDate(EdtDataF->GetText()), MNote->GetMLText().trimmed(), GetSessionCode() };
    return saveRow(values);
}

} // namespace corvan::inventory::dialogs
