/*
 * Builds the controls with which the asset card dialogs choose an act, an invoice or a coded
 * entry. In the act and invoice pickers a hidden key edit is the centre: choosing or clearing
 * changes its text, and its textChanged handler empties the display and refills it from the
 * look-up row with that key. The look-ups are queries shared through the data modules, and finding
 * a key moves their current row. The code rows instead pair a visible edit with a combo on the
 * same source and leave the mirroring to a shared helper.
 */
#include "inventory/assets/dialogs/CardPickers.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace corvan::inventory::dialogs {

namespace {

TCVOraQuery* Acts()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm ? dm->CfAtti : nullptr;
}

TCVOraQuery* Invoices() { return TDMInventario::instance() ? TDMInventario::instance()->CIFatture : nullptr; }

// The invoices' look-up stands on the key; false when it is empty or not found.
bool OnInvoice(const QString& key)
{
    // On success the shared invoices query is left on the row found, and the callers read their
    // fields from it straight afterwards. Nothing may move the query in between.
    TCVOraQuery* invoices = Invoices();
    if (key.trimmed().isEmpty() || !invoices)
        return false;
    OpenIfClosed(invoices);
    return invoices->locate(L("IDFATT"), key.trimmed().toLongLong());
}

// These are free functions without a tr() of their own, so the captions are looked up in the
// context of TCardDialog. The macros below repeat the name as a literal because lupdate reads it
// from the source text.
constexpr const char* CTX = "corvan::inventory::dialogs::TCardDialog";

} // namespace

// Without the main data module, acts and invoices count as not linked.
bool ActsLinked() { return DMMain && DMMain->ModuloAttiPresente(); }
bool InvoicesLinked() { return DMMain && DMMain->ModuloFatturePresente(); }

void LinkLook(QPushButton* label, bool on)
{
    label->setEnabled(on);
    // Turning the look off sets an empty style sheet, which removes the red underlined text set
    // earlier.
    label->setStyleSheet(on ? L("QPushButton:enabled { color: red; text-decoration: underline; }") : QString());
}

Picker PickerGroup(QGroupBox* group, const char* keyName, const char* descriptionName, const char* labelName, const char* clearName)
{
    // The values follow the order of the fields in Picker: key, description, label, clear.
    // Changing one order means changing the other.
    Picker p { Named(new controls::TCVEdit(group), keyName), Named(new controls::TCVMemo(group), descriptionName),
        Named(new QPushButton(group), labelName), Named(new QPushButton(QStringLiteral("X"), group), clearName) };
    // The edit is hidden but still works as the picker's value: setting its text sets off the
    // handlers connected to textChanged.
    p.key->hide();
    p.description->setMaximumHeight(50);
    p.label->setFlat(true);
    p.clear->setFixedWidth(24);
    auto* h = new QHBoxLayout(group);
    h->addWidget(p.label, 0, Qt::AlignTop);
    h->addWidget(p.description, 1);
    h->addWidget(p.clear, 0, Qt::AlignTop);
    h->addWidget(p.key);
    return p;
}

Picker ActPicker(QGroupBox* group, const char* keyName, const char* descriptionName, const char* labelName, const char* clearName)
{
    const Picker p = PickerGroup(group, keyName, descriptionName, labelName, clearName);
    p.description->SetMultiLanguage(true);
    // Opened here because the handler below looks up an act only while the query is active.
    OpenIfClosed(Acts());
    TrCaptionIn(p.label, QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardDialog", "Atto"), CTX);
    TrCaptionIn(p.clear, QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardDialog", "Elimina la selezione"), CTX, CaptionRole::ToolTip);
    // The description is emptied first, so a key that is empty or not found does not leave the
    // previous act's text on show. Code that fills both must therefore set the key before the
    // description, or the key's change wipes the text. The lambda copies the struct, which holds
    // only pointers.
    QObject::connect(p.key, &QLineEdit::textChanged, group, [p] {
        p.description->SetMLText(QString());
        const QString key = p.key->GetText().trimmed();
        TCVOraQuery* acts = Acts();
        if (!key.isEmpty() && acts && acts->active() && acts->locate(L("IDATTO"), key.toLongLong()))
            p.description->SetMLText(Field(acts, "DESESTESA"));
    });
    QObject::connect(p.label, &QPushButton::clicked, group, [p] {
        qint64 id = 0;
        // Only result 1 with a non-zero id changes the key; otherwise the present act stays.
        // Setting the key is enough, as the handler above then fills the description.
        if (movements::TFormDlgAtti::ShowForm(id) == 1 && id != 0)
            p.key->SetText(QString::number(id));
    });
    QObject::connect(p.clear, &QPushButton::clicked, group, [p] { p.key->SetText(QString()); });
    LinkLook(p.label, ActsLinked());
    // When acts are not linked the label is disabled and the description becomes free text to type
    // in.
    p.description->setReadOnly(ActsLinked());
    return p;
}

Picker InvoiceByDescription(QGroupBox* group, TDataSource* source, const char* keyName, const char* descriptionName, const char* labelName,
                            const char* clearName)
{
    const Picker p = PickerGroup(group, keyName, descriptionName, labelName, clearName);
    p.description->SetMultiLanguage(true);
    TrCaptionIn(p.label, QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardDialog", "Fattura"), CTX);
    TrCaptionIn(p.clear, QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardDialog", "Elimina la selezione"), CTX, CaptionRole::ToolTip);
    // As with the acts, a change of key wipes the description before the look-up, so the key has
    // to be set first and any typed text after it.
    QObject::connect(p.key, &QLineEdit::textChanged, group, [p] {
        p.description->SetMLText(QString());
        if (OnInvoice(p.key->GetText()))
            p.description->SetMLText(Field(Invoices(), "DESFATT"));
    });
    QObject::connect(p.label, &QPushButton::clicked, group, [p, group, source, keyName] {
        table::TPar par;
        // The parameter pairs the control named keyName with the column IDFATT and passes the
        // present key in. keyName is captured as a pointer, so it must outlive the group, as a
        // string literal does.
        par.AddParam(L(keyName), L("IDFATT"), p.key->GetText().trimmed(), L("INOUT"));
        if (source && source->dataSet())
            OpenIfClosed(source->dataSet());
        table::ShowLookUp(group->window(), par, source, group->window()->windowTitle(), QString());
    });
    QObject::connect(p.clear, &QPushButton::clicked, group, [p] { p.key->SetText(QString()); });
    LinkLook(p.label, InvoicesLinked());
    p.description->setReadOnly(InvoicesLinked());
    return p;
}

InvoiceRow InvoiceByNumber(QGroupBox* group)
{
    InvoiceRow r { Named(new controls::TCVEdit(group), "EdtIdFatt"), Named(new QPushButton(group), "LblFattura"),
        Named(new QPushButton(QStringLiteral("X"), group), "BtnDelFattura"), Named(new QLabel(group), "DBNumFatt"),
        Named(new QLabel(group), "DBDataFatt"), Named(new QLabel(group), "DBImpFatt") };
    r.EdtIdFatt->hide();
    r.BtnDelFattura->setFixedWidth(24);
    // The label is enabled whether or not invoices are linked, unlike in InvoiceByDescription().
    // Its click is not connected here: the dialog does that and calls choose().
    LinkLook(r.LblFattura, true);
    TrCaptionIn(r.LblFattura, QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardDialog", "Fattura n°"), CTX);
    TrCaptionIn(r.BtnDelFattura, QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardDialog", "Elimina la selezione"), CTX, CaptionRole::ToolTip);
    auto* h = new QHBoxLayout(group);
    h->addWidget(r.LblFattura);
    h->addWidget(r.DBNumFatt, 1);
    h->addWidget(TrCaptionIn(new QLabel(group), QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardDialog", "del"), CTX));
    h->addWidget(r.DBDataFatt, 1);
    h->addWidget(TrCaptionIn(new QLabel(group), QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardDialog", "Importo"), CTX));
    h->addWidget(r.DBImpFatt, 1);
    h->addWidget(r.BtnDelFattura);
    h->addWidget(r.EdtIdFatt);
    for (QLabel* l : { r.DBNumFatt, r.DBDataFatt, r.DBImpFatt })
        l->setFrameShape(QFrame::StyledPanel);
    // The three labels are cleared before the search, so an unknown key shows blanks and not the
    // previous invoice. Once OnInvoice() succeeds, all three values come from the same current
    // row.
    QObject::connect(r.EdtIdFatt, &QLineEdit::textChanged, group, [r] {
        for (QLabel* l : { r.DBNumFatt, r.DBDataFatt, r.DBImpFatt })
            l->clear();
        if (!OnInvoice(r.EdtIdFatt->GetText()))
            return;
        r.DBNumFatt->setText(Shown(Invoices(), "NUMFAT"));
        r.DBDataFatt->setText(Shown(Invoices(), "DTAFAT"));
        r.DBImpFatt->setText(Shown(Invoices(), "IMPFATT"));
    });
    QObject::connect(r.BtnDelFattura, &QPushButton::clicked, group, [r] { r.EdtIdFatt->SetText(QString()); });
    return r;
}

bool InvoiceRow::choose(QWidget* dialog) const
{
    TDMInventario* dm = TDMInventario::instance();
    if (!dm)
        return false;
    table::TPar par;
    // The name must match the one InvoiceByNumber() gives the key edit. The direction is OUT with
    // an empty value, so the search does not start from the present key. It runs on CIFattureACQ,
    // while the labels are filled from CIFatture.
    par.AddParam(L("EdtIdFatt"), L("IDFATT"), QString(), L("OUT"));
    OpenIfClosed(dm->CIFattureACQ);
    return table::ShowLookUp(dialog, par, dm->DSFattureACQ, dialog->windowTitle(), QString());
}

void KeepToSize(controls::TCVMemo* memo, int size)
{
    // setPlainText() fires textChanged again, but the nested call finds the text within the limit
    // and stops. With size 5, "abcdef" is cut to "abcde", and then 5 > 5 is false. The size counts
    // QString's UTF-16 units, not bytes, and must not be negative.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, size] {
        if (memo->toPlainText().size() > size)
            memo->setPlainText(memo->toPlainText().left(size));
    });
}

CodePair CodeAndCombo(QWidget* parent, const char* editName, const char* comboName, TDataSource* source, const char* key,
                      const QStringList& shown, bool& syncing)
{
    // The row layout is created without a parent, so the caller must add it to a form or layout,
    // which then takes ownership.
    CodePair p { Named(new controls::TCVEdit(parent), editName), Combo(parent, comboName, source, key, shown), new QHBoxLayout };
    p.edit->setMaxLength(9);
    // The pattern also accepts an empty text, so the code can be cleared. Nine digits give at most
    // 999999999, which still fits a 32-bit int.
    p.edit->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]*")), p.edit));
    p.edit->setMaximumWidth(90);
    p.edit->SetLookupSource(source);
    p.edit->SetLookupField(L(key));
    p.row->addWidget(p.edit);
    p.row->addWidget(p.combo, 1);
    // Edit and combo work on the same source and key field, which lets the code in one stand for
    // the row chosen in the other.
    MirrorCodeAndCombo(parent, p.edit, p.combo, syncing);
    return p;
}

CodePair MaintenanceTypeRow(QWidget* group, QFormLayout* form, const char* caption, TrFunction tr, bool& syncing)
{
    // Both modules must exist before this call, as they are used directly; OwnPatrimonio() makes
    // the heritage one when none is open.
    TDMInventario* dm = TDMInventario::instance();
    TDMPatrimonio* pat = TDMPatrimonio::instance();
    // The parties' list is shared, so a filter left on it is removed before the dialog offers it.
    dm->CFCredDeb->setFilterSql(QString());
    OpenIfClosed(dm->CFCredDeb);
    OpenIfClosed(dm->PIFunzionari);
    OpenIfClosed(pat->PITipiManut);
    // The types are opened above, before the combo that lists them is built.
    const CodePair type =
        CodeAndCombo(group, "EdtTipoManut", "CBTipoManut", pat->DSTipiManut, "IDTIPOMANUT", { L("DESTIPOMANUT\t40\tDescrizione") }, syncing);
    type.edit->SetMandatory(true);
    type.edit->EnabledValidation = true;
    form->addRow(TrCaption(new QLabel(group), caption, tr), type.row);
    return type;
}

} // namespace corvan::inventory::dialogs
