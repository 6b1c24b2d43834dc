#include "inventory/real_estate/FrmDlgStatiLav.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmDMBeniImmob.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FrmDMInventario.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

TFormDlgStatiLav::TFormDlgStatiLav(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TCardDialog("FormDlgStatiLav", mode, key, kind, parent)
{
    setRow("PkInventarioBis", "PIStatiAvanzLav", "IDSTATOAVANZLAV", [] { return TDMBeniImmob::instance()->PIAvanzLav; });
    TDMInventario* dm = inv();
    OpenIfClosed(dm->CIFatture);
    const CardForm card = openForm(QT_TR_NOOP("Stato lavori"), QT_TR_NOOP(" Dati dello stato di avanzamento"), tr);
    const auto& [top, group, form] = card;
    EdtDataAvLav = Named(new controls::TCVDBDateTime(group), "EdtDataAvLav");
    EdtDataAvLav->SetMandatory(true);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data"), tr), EdtDataAvLav);
    EdtImporto = Named(new controls::TCVCurrencyEdit(group), "EdtImporto");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Importo"), tr), EdtImporto);
    MNote = memoRow(card, "MNote", QT_TR_NOOP("Note"), 60, tr);
    top->addWidget(group);
    auto* bill = new QGroupBox(this);
    Fattura = InvoiceByDescription(bill, dm->DSFattureACQ, "EdtIdFatt", "MDesFatt", "LblFattura", "BtnDelFatt");
    top->addWidget(bill);
    finishLayout(top);
    // an invoice chosen bills its whole amount
    connect(Fattura.key, &QLineEdit::textChanged, this, [this] {
        TCVOraQuery* invoices = inv()->CIFatture;
        const QString id = Fattura.key->GetText().trimmed();
        if (!id.isEmpty() && invoices->active() && invoices->locate(L("IDFATT"), id.toLongLong()))
            EdtImporto->SetText(Shown(invoices, "IMPFATT"));
    });
    const bool linked = InvoicesLinked();
    Fattura.label->setEnabled(linked);
    Fattura.clear->setEnabled(linked);

    if (Editing()) {
        TDataSet* row = TDMBeniImmob::instance()->PIAvanzLav;
        // the key first: its own amount and description come after the invoice's
        Fattura.key->SetText(Field(row, "IDFATT"));
        Fattura.description->SetMLText(Field(row, "DESFATT"));
        EdtDataAvLav->SetText(Shown(row, "DTAAVANZLAV"));
        EdtImporto->SetText(Field(row, "IMPAVANZLAV").isEmpty() ? QString() : Shown(row, "IMPAVANZLAV"));
        MNote->SetMLText(Field(row, "NOTE"));
    }
}

int TFormDlgStatiLav::ShowForm(const QString& mode, const QString& key, int kind) { return Open<TFormDlgStatiLav>(mode, key, kind); }

bool TFormDlgStatiLav::check()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    if (EdtDataAvLav->GetText().trimmed().isEmpty() || BlankEmptyDate(EdtDataAvLav->GetText()).isEmpty()) {
        say(tr("Dati obbligatori non inseriti o errati."), IconWarning);
        return false;
    }
    return true;
}

bool TFormDlgStatiLav::save()
{
    const QStringList owners = OwnerArguments(Kind(), AssetKey());
    // land is never built: it fills no slot
    const QStringList values = QStringList { owners.at(0), owners.at(2), owners.at(3) } +
        QStringList { Fattura.key->GetText().trimmed(), BlankEmptyDate(EdtDataAvLav->GetText()), EdtImporto->GetText(),
            Fattura.description->GetMLText().trimmed(), MNote->GetMLText().trimmed(), GetSessionCode() };
    return saveRow(values);
}

} // namespace corvan::inventory::dialogs
