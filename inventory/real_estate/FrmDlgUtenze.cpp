#include "inventory/real_estate/FrmDlgUtenze.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmDMBeniImmob.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/dialogs/CardPickers.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

TFormDlgUtenze::TFormDlgUtenze(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TCardDialog("FormDlgUtenze", mode, key, kind, parent)
{
    setRow("PKInventarioBis", "PIUtenze", "IDUTENZA", [] { return TDMBeniImmob::instance()->PIUtenze; });
    openAllParties();
    const CardForm card = openForm(QT_TR_NOOP("Utenza"), QT_TR_NOOP(" Dati dell'utenza"), tr);
    const auto& [top, group, form] = card;
    codeRow(card, QT_TR_NOOP("Ente Erogatore"), tr, EdtEnte, CBEnte, "EdtEnte", "CBEnte", inv()->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione"), L("IDCREDDEB\t10\tCodice") });
    EdtEnte->SetMandatory(true);
    MIntest = Named(new controls::TCVMemo(group), "MIntest");
    MIntest->setMaximumHeight(50);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Intestatario dell'Utenza"), tr), MIntest);
    const auto code = [&](const char* name, const char* caption) {
        auto* e = Named(new controls::TCVEdit(group), name);
        e->setMaxLength(30);
        form->addRow(TrCaption(new QLabel(group), caption, tr), e);
        return e;
    };
    EdtCodContr = code("EdtCodContr", QT_TR_NOOP("Cod. Contratto"));
    EdtCodCliente = code("EdtCodCliente", QT_TR_NOOP("Cod. Cliente"));
    EdtMatrCont = code("EdtMatrCont", QT_TR_NOOP("Matricola Contatore"));
    periodRows(card, EdtDataI, EdtDataF);
    MNote = memoRow(card, "MNote", QT_TR_NOOP("Note"), 60, tr);
    top->addWidget(group);
    finishLayout(top);
    // the holder and the notes keep to their columns' sizes as they are typed
    KeepToSize(MIntest, 255);
    KeepToSize(MNote, 500);

    if (Editing()) {
        TDataSet* row = TDMBeniImmob::instance()->PIUtenze;
        EdtEnte->SetText(Field(row, "IDCREDDEB"));
        MIntest->setPlainText(Field(row, "DESINTESTAT"));
        EdtCodContr->SetText(Field(row, "CODCONTRATTO"));
        EdtCodCliente->SetText(Field(row, "CODCLIENTE"));
        EdtMatrCont->SetText(Field(row, "MATRICCONTATORE"));
        EdtDataI->SetText(Shown(row, "DTAINIZIO"));
        EdtDataF->SetText(Shown(row, "DTAFINE"));
        MNote->SetMLText(Field(row, "NOTE"));
    }
}

int TFormDlgUtenze::ShowForm(const QString& mode, const QString& key, int kind) { return Open<TFormDlgUtenze>(mode, key, kind); }

bool TFormDlgUtenze::check() { return table::CheckMandatoryEdits(this); }

bool TFormDlgUtenze::save()
{
    const QStringList values = OwnerArguments(Kind(), AssetKey()).mid(0, 4) +
        QStringList { EdtEnte->GetText().trimmed(), MIntest->toPlainText().trimmed(), EdtCodContr->GetText().trimmed(), EdtCodCliente->GetText().trimmed(),
            EdtMatrCont->GetText().trimmed(), BlankEmptyDate(EdtDataI->GetText()), BlankEmptyDate(EdtDataF->GetText()), MNote->GetMLText().trimmed(),
            GetSessionCode() };
    return saveRow(values);
}

} // namespace corvan::inventory::dialogs
