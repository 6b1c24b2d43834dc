/*
 * Records the origin of a movable asset, with two pickers whose behaviour depends on whether
 * invoices and acts are linked records. A key written to EdtIdFatt or EdtIdAttoProv triggers
 * invoiceChanged() or actChanged(), which first clear the dependent fields and then refill them
 * from the register. The loading code relies on this and sets each key before the values that
 * belong to it. The dialog also changes the filter of the shared parties' query for its lifetime
 * and restores it in the destructor.
 */
#include "inventory/assets/dialogs/FrmDlgBMProven.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/dialogs/CardPickers.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/FrmDMInventario.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

namespace {

// Gives null when the movements module has no instance, so a caller that uses the query itself has
// to test the pointer, as actChanged() does.
TCVOraQuery* Acts()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm ? dm->CfAtti : nullptr;
}

} // namespace

// Here the key comes before the mode, while the base class takes the mode first. Both are QString,
// so swapped arguments would compile without a warning.
TFormDlgBMProven::TFormDlgBMProven(const QString& key, const QString& mode, QWidget* parent)
    : TCardDialog("FormDlgBMProven", mode, key, KindMovable, parent)
{
    TrCaption(this, QT_TR_NOOP("Provenienza"), tr, CaptionRole::WindowTitle);
    TDMInventario* dm = inv();
    // Names the package, the entity, the key column and the dataset once; save() then hands only
    // the values to saveRow().
    setRow("PkInventario", "PIBeniMobProven", "IDBENEMOBPROVEN", [dm] { return dm->PIBeniMobProven; });
    // every party may have supplied the asset
    m_previousFilter = dm->CFCredDeb->filterSql();
    // The filter in force was stored just before, since reading it after this call could give the
    // changed one.
    openAllParties();
    OpenIfClosed(dm->CIFatture);
    OpenIfClosed(Acts());

    auto* top = new QVBoxLayout(this);
    auto* supplier = new QHBoxLayout;
    EdtForn = Named(new controls::TCVEdit(this), "EdtForn");
    EdtForn->setMaxLength(9);
    EdtForn->SetLookupSource(dm->DSCredDeb);
    EdtForn->SetLookupField(L("IDCREDDEB"));
    CBForn = Combo(this, "CBForn", dm->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione") });
    supplier->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Fornitore"), tr));
    supplier->addWidget(EdtForn);
    supplier->addWidget(CBForn, 1);
    top->addLayout(supplier);

    // a box of its own for the invoice and for the act, each a picker with its label's caption
    const auto pickerBox = [&](const char* boxCaption, const char* labelCaption, const char* const (&names)[4], controls::TCVEdit*& key,
                               controls::TCVMemo*& description, QPushButton*& label, QPushButton*& clear) {
        auto* box = TrCaption(new QGroupBox(this), boxCaption, tr);
        // The helper returns the four widgets of a picker together; the references passed in store
        // them in the matching members, so one lambda serves both boxes.
        const Picker picker = PickerGroup(box, names[0], names[1], names[2], names[3]);
        key = picker.key;
        description = picker.description;
        label = TrCaption(picker.label, labelCaption, tr);
        clear = TrCaption(picker.clear, QT_TR_NOOP("Elimina la selezione"), tr, CaptionRole::ToolTip);
        top->addWidget(box);
    };
    pickerBox(QT_TR_NOOP("Fattura"), QT_TR_NOOP("Fattura"), { "EdtIdFatt", "EdtDesFat", "LbFatt", "BtnDelFat" }, EdtIdFatt, EdtDesFat, LbFatt, BtnDelFat);
    pickerBox(QT_TR_NOOP(" Atto (Delibera/Determina)"), QT_TR_NOOP("Atto"), { "EdtIdAttoProv", "EdtDesAttoProv", "LblAttoProv", "BtnDelAtto" },
              EdtIdAttoProv, EdtDesAttoProv, LblAttoProv, BtnDelAtto);

    auto* notes = new QFormLayout;
    NoteProv = Named(new controls::TCVMemo(this), "NoteProv");
    NoteProv->SetMultiLanguage(true);
    NoteProv->setMaximumHeight(60);
    notes->addRow(TrCaption(new QLabel(this), QT_TR_NOOP("Note"), tr), NoteProv);
    top->addLayout(notes);
    finishLayout(top);

    // Code and combo stand for one supplier. invoiceChanged() and the loading below write only to
    // EdtForn, while check() and save() read CBForn, so the two must stay in step.
    MirrorCodeAndCombo(this, EdtForn, CBForn, m_syncing);
    connect(EdtIdFatt, &QLineEdit::textChanged, this, [this] { invoiceChanged(); });
    connect(EdtIdAttoProv, &QLineEdit::textChanged, this, [this] { actChanged(); });
    connect(LbFatt, &QPushButton::clicked, this, [this] { ScegliFattura(); });
    connect(LblAttoProv, &QPushButton::clicked, this, [this] { ScegliAtto(); });
    connect(BtnDelFat, &QPushButton::clicked, this, [this] { EdtIdFatt->SetText(QString()); });
    connect(BtnDelAtto, &QPushButton::clicked, this, [this] { EdtIdAttoProv->SetText(QString()); });

    // linked invoices bring their supplier, linked acts their description
    const bool invoices = InvoicesLinked(), acts = ActsLinked();
    // With linked invoices the description and the supplier follow from the invoice, so they are
    // closed to typing. Without them both can be entered freely.
    LinkLook(LbFatt, invoices);
    EdtDesFat->setReadOnly(invoices);
    EdtForn->setEnabled(!invoices);
    CBForn->setEnabled(!invoices);
    LinkLook(LblAttoProv, acts);
    EdtDesAttoProv->setReadOnly(acts);

    if (!Editing())
        return;
    TDataSet* row = dm->PIBeniMobProven;
    // The key goes first because its signal empties the description. For linked acts the
    // register's text then stays; otherwise the row's own text is put in afterwards.
    EdtIdAttoProv->SetText(Field(row, "IDATTO"));
    if (!acts)
        EdtDesAttoProv->SetMLText(Field(row, "DESATTO"));
    EdtIdFatt->SetText(Field(row, "IDFATT"));
    if (!invoices)
        EdtDesFat->SetMLText(Field(row, "DESFATT"));
    // The row's supplier has to come after the invoice key, because invoiceChanged() clears
    // EdtForn and may put the invoice's supplier there. Set earlier, the stored supplier would be
    // lost.
    EdtForn->SetText(Field(row, "IDCREDDEB"));
    NoteProv->SetMLText(Field(row, "NOTE"));
}

// Runs however the dialog is closed, so the filter is restored after a cancel as well as after a
// save.
TFormDlgBMProven::~TFormDlgBMProven()
{
    // the shared parties' list is the register's again
    if (TDMInventario* dm = inv())
        dm->CFCredDeb->setFilterSql(m_previousFilter);
}

int TFormDlgBMProven::ShowForm(const QString& key, const QString& mode) { return Open<TFormDlgBMProven>(key, mode); }

// Clears supplier and description before searching, so an emptied or unknown invoice key leaves
// both blank and not those of the previous invoice.
void TFormDlgBMProven::invoiceChanged()
{
    EdtForn->SetText(QString());
    EdtDesFat->SetMLText(QString());
    const QString key = EdtIdFatt->GetText().trimmed();
    TCVOraQuery* invoices = inv()->CIFatture;
    if (key.isEmpty() || !invoices->active() || !invoices->locate(L("IDFATT"), key.toLongLong()))
        return;
    EdtDesFat->SetMLText(Field(invoices, "DESFATT"));
    EdtForn->SetText(Field(invoices, "IDCREDDEB"));
}

// Works like invoiceChanged() but touches only the description, as an act brings no supplier. It
// also copes with a missing acts query.
void TFormDlgBMProven::actChanged()
{
    EdtDesAttoProv->SetMLText(QString());
    const QString key = EdtIdAttoProv->GetText().trimmed();
    TCVOraQuery* acts = Acts();
    if (key.isEmpty() || !acts || !acts->active() || !acts->locate(L("IDATTO"), key.toLongLong()))
        return;
    EdtDesAttoProv->SetMLText(Field(acts, "DESESTESA"));
}

// The list offered comes from CIFattureACQ, opened on first use, whereas invoiceChanged() looks
// the chosen key up in CIFatture. An invoice found only in the first would leave description and
// supplier blank.
bool TFormDlgBMProven::ScegliFattura()
{
    table::TPar p;
    p.AddParam(L("EdtIdFatt"), L("IDFATT"), EdtIdFatt->GetText().trimmed(), L("INOUT"));
    OpenIfClosed(inv()->CIFattureACQ);
    return table::ShowLookUp(this, p, inv()->DSFattureACQ, windowTitle(), QString());
}

// Takes the act only when the form answers 1 and also gives a key other than 0; otherwise the act
// already chosen stays.
bool TFormDlgBMProven::ScegliAtto()
{
    qint64 id = 0;
    if (movements::TFormDlgAtti::ShowForm(id) != 1 || id == 0)
        return false;
    EdtIdAttoProv->SetText(QString::number(id));
    return true;
}

// One of the act, the invoice, their descriptions or the supplier is enough. Notes do not count:
// with a note typed and those five empty the result is false.
bool TFormDlgBMProven::check()
{
    // a row that says nothing of where the asset came from is not kept, without a word
    return !(EdtIdAttoProv->GetText().trimmed().isEmpty() && EdtDesAttoProv->GetMLText().trimmed().isEmpty() &&
        EdtIdFatt->GetText().trimmed().isEmpty() && EdtDesFat->GetMLText().trimmed().isEmpty() && CBForn->LookupValue().trimmed().isEmpty());
}

bool TFormDlgBMProven::save()
{
    // Positional values. Both the keys and the descriptions are sent, so a description typed
    // without a linked record is kept too.
    const QStringList values { AssetKey(), CBForn->LookupValue().trimmed(), EdtIdFatt->GetText().trimmed(), EdtDesFat->GetMLText().trimmed(),
        EdtIdAttoProv->GetText().trimmed(), EdtDesAttoProv->GetMLText().trimmed(), NoteProv->GetMLText().trimmed(), GetSessionCode() };
    return saveRow(values);
}

} // namespace corvan::inventory::dialogs
