#include "inventory/real_estate/FrmDlgUtenze.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmDMBeniImmob.h"

#include "values/TextHelpers.h"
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
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

TFormDlgUtenze::TFormDlgUtenze(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TCardDialog("FormDlgUtenze", mode, key, kind, parent)
{
    TrCaption(this, QT_TR_NOOP("Utenza"), tr, CaptionRole::WindowTitle);
    TDMInventario* dm = inv();
    dm->CFCredDeb->setFilterSql(QString());
    OpenIfClosed(dm->CFCredDeb);

    auto* top = new QVBoxLayout(this);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati dell'utenza"), tr);
    auto* form = new QFormLayout(group);
    const CodePair supplier =
        CodeAndCombo(group, "EdtEnte", "CBEnte", dm->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione"), L("IDCREDDEB\t10\tCodice") }, m_syncing);
    EdtEnte = supplier.edit;
    CBEnte = supplier.combo;
    EdtEnte->SetMandatory(true);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Ente Erogatore"), tr), supplier.row);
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

int TFormDlgUtenze::ShowForm(const QString& mode, const QString& key, int kind)
{
    TFormDlgUtenze dialog(mode, key, kind);
    return dialog.run();
}

bool TFormDlgUtenze::check() { return table::CheckMandatoryEdits(this); }

bool TFormDlgUtenze::save()
{
    const QStringList values = OwnerArguments(Kind(), AssetKey()).mid(0, 4) +
        QStringList { EdtEnte->GetText().trimmed(), MIntest->toPlainText().trimmed(), EdtCodContr->GetText().trimmed(), EdtCodCliente->GetText().trimmed(),
            EdtMatrCont->GetText().trimmed(), BlankEmptyDate(EdtDataI->GetText()), BlankEmptyDate(EdtDataF->GetText()), MNote->GetMLText().trimmed(),
            GetSessionCode() };
    return insertOrUpdate("PKInventarioBis", "PIUtenze", values, Field(TDMBeniImmob::instance()->PIUtenze, "IDUTENZA"));
}

bool TFormDlgUtenze::release()
{
    return releaseRow("PKInventarioBis", "PIUtenze", Field(TDMBeniImmob::instance()->PIUtenze, "IDUTENZA"));
}

} // namespace corvan::inventory::dialogs
